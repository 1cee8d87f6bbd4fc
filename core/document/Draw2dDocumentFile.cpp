/*
 * Opens and closes a flat drawing file and reads or writes the directory that tells where its
 * sections lie. MakeDirectory turns the GUID table into empty entries, and WriteDirectory puts
 * entries out in the same form that Open reads: a count, then GUID, offset and length for each.
 * Open must read the version record first, because the directory follows it directly in the
 * stream. The object owns the open file through m_file, which alone decides whether it counts as
 * open.
 */
#include "Draw2dDocumentFile.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(Draw2dDocumentFile, CObject)

namespace {

// The sections in index order.
const char* const kSectionGuids[Draw2dDocumentFile::SectionCount] = {
    "68259162-BFAA-4208-BF55-05A2093C3273", // file information
    "F072720F-DDDB-41DF-87A9-5A2D2C046800", // drawing data
    "A4266A4B-F2AC-41F1-A744-36F967F60C09", // colour table
    "DD59ED50-727A-42E8-9626-6230CDA48B32", // line-type table
    "26301C6A-673F-4384-A685-7CEB1E734DBA", // line-width table
    "6C0085D5-9133-4BDC-A1A5-6ADF42A098FD", // layer table
    "BF00BB04-7417-41B1-8DFE-C46407D6B311", // component definitions
    "7AE1266F-086F-4504-801E-EC3C37BE71AD", // plot setting
    "DD48314B-DBA7-43B0-A4F4-68B200879A2F", // point-marker setting
    "F6AA47B1-3A71-4AA4-A264-8A41B93AA6AE", // text setting
    "7AEA1E08-83A2-4A05-8F38-524C4BECE68B", // lead setting
    "54739650-9034-4F9B-9683-BA3984E032B6", // balloon setting
    "FF715BB6-6B45-4F1D-A63F-E9E0C33C2D53", // dimension setting
    "BAE274E3-6B24-4C9F-B7C1-5EDDF5DBB559", // hatch setting
    "DB2948BB-1A28-4FF4-A464-1BB3BF68ABCB", // drawings
    "8808A8BC-A81A-414B-9E42-FC0A0DBFC188", // features
    "CA57735B-D0B5-4B1E-85B3-BE9BC2B1DCD4", // view list
    "6BF87D34-81A1-4354-B0A7-E28A6FB0CFB0", // general setting styles
    "C81BF569-C556-41E8-876E-433CEFC7CC5B", // point-marker setting styles
    "0818A7C7-1B38-41B1-BD8C-FB5EA5BD77BC", // text setting styles
    "D6D9A5B4-D84A-4715-A7E0-D984EA6BFA38", // lead setting styles
    "D0E0DD32-223A-4467-8E83-17ABA688E98A", // balloon setting styles
    "311AD499-6898-4DA1-B77B-390B30AA9D2E", // dimension setting styles
    "DFB91FA5-7C18-4513-89E9-44B7D3435F34", // hatch setting styles
};

// The platform's GUID layout: the 32-bit and the two 16-bit fields little-endian, then the
// last 8 bytes as written.
std::array<BYTE, 16> ParseGuid(const char* text)
{
    unsigned d1 = 0, d2 = 0, d3 = 0;
    unsigned b[8] = {};
    std::sscanf(text, "%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x", &d1, &d2, &d3, &b[0], &b[1], &b[2], &b[3], &b[4],
        &b[5], &b[6], &b[7]);
    std::array<BYTE, 16> guid{};
    // The lowest byte goes first: a first field of 11223344 is stored as 44 33 22 11. Shifting
    // keeps this the same whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i)
        guid[i] = static_cast<BYTE>(d1 >> (8 * i));
    guid[4] = static_cast<BYTE>(d2);
    guid[5] = static_cast<BYTE>(d2 >> 8);
    guid[6] = static_cast<BYTE>(d3);
    guid[7] = static_cast<BYTE>(d3 >> 8);
    for (int i = 0; i < 8; ++i)
        guid[8 + i] = static_cast<BYTE>(b[i]);
    return guid;
}

} // namespace

Draw2dDocumentFile::Draw2dDocumentFile()
    : m_accessType(FileAccessNone)
{
}

Draw2dDocumentFile::~Draw2dDocumentFile()
{
    // Abort closes the file without throwing, which a destructor must not do.
    if (m_file)
        m_file->Abort();
}

std::vector<Draw2dDocumentFile::SectionEntry> Draw2dDocumentFile::MakeDirectory()
{
    std::vector<SectionEntry> directory(SectionCount);
    for (int i = 0; i < SectionCount; ++i)
        directory[static_cast<size_t>(i)].guid = ParseGuid(kSectionGuids[i]);
    return directory;
}

void Draw2dDocumentFile::WriteDirectory(CArchive& ar, const std::vector<SectionEntry>& directory)
{
    ar << static_cast<int32_t>(directory.size());
    for (const SectionEntry& entry : directory) {
        // Field by field this makes 16 + 4 + 4 = 24 bytes, the EntrySize that Open counts with; a
        // change here has to be made there too.
        ar.Write(entry.guid.data(), static_cast<UINT>(entry.guid.size()));
        ar << entry.offset << entry.length;
    }
}

int Draw2dDocumentFile::Open(const CString& path, FileAccessType access)
{
    if (IsOpen())
        return 0;
    m_accessType = FileAccessNone;
    const std::string native = CStringToUtf8(path);
    auto file = std::make_unique<CFile>();
    CFileException error;
    // Any access other than read-write is treated as read-only.
    FileAccessType opened = access == FileAccessReadWrite ? FileAccessReadWrite : FileAccessReadOnly;
    const UINT flags = access == FileAccessReadWrite ? CFile::modeReadWrite | CFile::shareDenyWrite
                                                     : CFile::modeRead | CFile::shareDenyNone;
    if (!file->Open(native.c_str(), flags, &error)) {
        // Only a refused access or a sharing conflict is worth a second try for reading; a missing
        // file, for example, ends here with 0.
        if (error.m_cause != CFileException::accessDenied && error.m_cause != CFileException::sharingViolation)
            return 0;
        // The second try denies nothing to others, since denying writers would clash with the one
        // that already has the file open.
        if (!file->Open(native.c_str(), CFile::modeRead | CFile::shareDenyNone))
            return 0;
        opened = FileAccessReadOnly;
    }
    // Handed over before anything is read, so that Close can release the file on each failure
    // below.
    m_file = std::move(file);
    m_accessType = opened;

    // A file that is refused is not kept open (nor locked).
    try {
        CArchive ar(m_file.get(), CArchive::load | CArchive::bNoFlushOnDelete, 4096);
        m_version.SerializeOld(ar);
        if (!m_version.IsKV2DrawFile() || m_version.IsUnknownVersion()) {
            Close();
            return 0;
        }
        int32_t count = 0;
        ar >> count;
        // Tested before the vector is sized, so a damaged count cannot ask for a huge allocation.
        // The product is taken in 64 bits: 200,000,000 entries would need 4,800,000,000 bytes,
        // more than 32 bits hold.
        if (count < 0 || ar.GetRemaining() < static_cast<ULONGLONG>(count) * EntrySize) {
            Close();
            return 0;
        }
        std::vector<SectionEntry> directory(static_cast<size_t>(count));
        for (SectionEntry& entry : directory) {
            // Read reports a short read through its result instead of throwing, so the end of the
            // file is turned into an exception here.
            if (ar.Read(entry.guid.data(), static_cast<UINT>(entry.guid.size())) != entry.guid.size())
                AfxThrowArchiveException(CArchiveException::endOfFile);
            ar >> entry.offset >> entry.length;
        }
        // Replaced only when all entries are read; a failed open leaves the earlier directory in
        // place.
        m_directory = std::move(directory);
        ar.Close();
    } catch (CException*) {
        Close();
        throw;
    }
    m_path = path;
    return 1;
}

int Draw2dDocumentFile::Close()
{
    if (!m_file)
        return 0;
    // Asked before Abort, after which the file would no longer report itself as open.
    const int wasOpen = m_file->IsOpen() ? 1 : 0;
    m_file->Abort();
    m_file.reset();
    return wasOpen;
}
