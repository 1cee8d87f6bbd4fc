// A compound file held in memory: storages with their class identifiers, holding streams and
// further storages, as the file's directory names them.
#pragma once

#include "types.h"

#include <memory>
#include <string>
#include <vector>

/// A named run of bytes inside a storage.
class CStorageStream {
public:
    explicit CStorageStream(std::string name, std::vector<BYTE> data = {})
        : m_name(std::move(name)), m_data(std::move(data)) { }

    /// The name as spelled in the file (UTF-8).
    const std::string& GetName() const { return m_name; }
    const std::vector<BYTE>& GetData() const { return m_data; }
    std::vector<BYTE>& GetData() { return m_data; }
    void SetData(std::vector<BYTE> data) { m_data = std::move(data); }
    size_t GetSize() const { return m_data.size(); }

    bool operator==(const CStorageStream& other) const { return m_name == other.m_name && m_data == other.m_data; }

private:
    std::string m_name;
    std::vector<BYTE> m_data;
};

/// A storage: a class identifier and an ordered list of streams and sub-storages. Names are
/// looked up without regard to case, as compound files compare them, and keep the spelling
/// they were given. Elements keep their order; a replaced element keeps its place.
class CStorage {
public:
    explicit CStorage(std::string name = {})
        : m_name(std::move(name)) { }
    CStorage(const CStorage& other);
    CStorage& operator=(const CStorage& other);
    CStorage(CStorage&&) noexcept = default;
    CStorage& operator=(CStorage&&) noexcept = default;
    ~CStorage();

    /// The name as spelled in the file (UTF-8); the root's is not written.
    const std::string& GetName() const { return m_name; }
    const CLSID& GetClassID() const { return m_clsid; }
    void SetClassID(const CLSID& clsid) { m_clsid = clsid; }

    /// The stream or storage of that name, or null (also when the name is the other kind's).
    CStorageStream* FindStream(const std::string& name);
    const CStorageStream* FindStream(const std::string& name) const;
    CStorage* FindStorage(const std::string& name);
    const CStorage* FindStorage(const std::string& name) const;
    bool HasElement(const std::string& name) const { return IndexOf(name) >= 0; }

    /// An empty stream of that name, in place of any element of that name (in its place, with
    /// the old spelling dropped for the new one); null for a name a compound file cannot hold.
    CStorageStream* CreateStream(const std::string& name);
    /// As CreateStream, for an empty storage.
    CStorage* CreateStorage(const std::string& name);
    /// Puts a copy of the storage in place of any element of that name; null for a bad name.
    CStorage* CopyStorage(const CStorage& storage);
    /// FALSE when there is no element of that name.
    BOOL DestroyElement(const std::string& name);
    /// Drops every element and the class identifier.
    void Clear();

    /// The elements in order: each is a stream or a storage.
    size_t GetElementCount() const { return m_elements.size(); }
    const CStorageStream* GetStreamAt(size_t index) const { return m_elements[index].stream.get(); }
    CStorageStream* GetStreamAt(size_t index) { return m_elements[index].stream.get(); }
    const CStorage* GetStorageAt(size_t index) const { return m_elements[index].storage.get(); }
    CStorage* GetStorageAt(size_t index) { return m_elements[index].storage.get(); }

    /// Equal names (exact spelling), class identifiers and elements; a compound file keeps
    /// no order of elements, so order does not count.
    bool operator==(const CStorage& other) const;

    /// The element indexes in the order of a compound file's directory (NameLess).
    std::vector<size_t> GetSortedOrder() const;
    /// Puts the elements, in every storage below too, in that order.
    void SortElements();

    /// What a compound file holds as an element name: 1 to 31 UTF-16 units, none of them
    /// '/', '\\', ':' or '!'.
    static bool IsValidName(const std::string& name);
    /// Name comparison of compound files: equal when equal after simple upper-casing.
    static bool NamesEqual(const std::string& a, const std::string& b);
    /// The directory's order of names: shorter first (in UTF-16 units), then by the upper-cased
    /// units.
    static bool NameLess(const std::string& a, const std::string& b);

private:
    struct Element {
        std::unique_ptr<CStorageStream> stream;
        std::unique_ptr<CStorage> storage;
        const std::string& Name() const { return stream ? stream->GetName() : storage->GetName(); }
    };
    int IndexOf(const std::string& name) const;
    Element& Place(const std::string& name);

    std::string m_name;
    CLSID m_clsid;
    std::vector<Element> m_elements;
};
