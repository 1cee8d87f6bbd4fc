#pragma once

// The fuzz harness of the compound-file reader: the bytes go to the storage reader, then every
// property-set stream found goes to the property-set reader. Only the reader's refusal of a
// damaged file ends a read cleanly, and a refused file must leave the tree untouched. What is
// read must write and read back equal. Shared by the libFuzzer entry and the replay test.

#include "CompoundFile.h"
#include "Exceptions.h"
#include "PropertySet.h"

#include <cstddef>
#include <cstdint>

namespace kv2fuzz {

enum ReadOutcome : int {
    Read = 0,
    Refused = 1, // the reader's file exception of a damaged file
    Finding = 2, // anything else
};

inline bool ReadPropertySets(const CStorage& storage)
{
    for (size_t i = 0; i < storage.GetElementCount(); ++i) {
        if (const CStorage* sub = storage.GetStorageAt(i)) {
            if (!ReadPropertySets(*sub))
                return false;
            continue;
        }
        const CStorageStream* stream = storage.GetStreamAt(i);
        if (stream->GetName().empty() || stream->GetName()[0] != '\005')
            continue;
        CPropertySet set;
        if (!set.Parse(stream->GetData().data(), stream->GetSize()))
            continue;
        for (const CPropertySection& section : set.sections) {
            section.GetCodePage();
            for (const StoredProperty& property : section.properties) {
                section.GetValue(property.id);
                section.GetName(property.id);
            }
        }
        // A set that was read writes a set that reads.
        const std::vector<BYTE> bytes = set.Serialize();
        CPropertySet again;
        if (!again.Parse(bytes.data(), bytes.size()) || again.sections.size() != set.sections.size())
            return false;
    }
    return true;
}

inline ReadOutcome ReadCompoundFile(const uint8_t* data, size_t size)
{
    try {
        CStorage tree;
        tree.CreateStream("Untouched");
        try {
            CCompoundFile::ReadMemory(data, size, tree);
        } catch (CFileException* e) {
            const bool damaged = e->m_cause == CFileException::invalidFile;
            e->Delete();
            if (!damaged || tree.GetElementCount() != 1 || tree.FindStream("Untouched") == nullptr)
                return Finding;
            return Refused;
        }
        if (!ReadPropertySets(tree))
            return Finding;
        const std::vector<BYTE> bytes = CCompoundFile::WriteMemory(tree);
        CStorage again;
        CCompoundFile::ReadMemory(bytes.data(), bytes.size(), again);
        return again == tree ? Read : Finding;
    } catch (CException* e) {
        e->Delete();
        return Finding;
    } catch (...) {
        return Finding;
    }
}

} // namespace kv2fuzz
