/*
 * Keeps a tree of named streams and storages in memory, each storage owning its elements through
 * unique pointers. Lookups and replacements go through IndexOf, a linear search that ignores case;
 * the creating methods check the name first and then let Place find or add the slot. Pointers
 * handed out belong to the storage: they survive the adding or sorting of other elements, but not
 * the replacement or removal of their own.
 */
#include "StorageTree.h"

#include <QString>

#include <algorithm>
#include <cctype>

// Copies the whole tree below. An element without a stream must have a storage, which is
// dereferenced unchecked.
CStorage::CStorage(const CStorage& other)
    : m_name(other.m_name), m_clsid(other.m_clsid)
{
    m_elements.reserve(other.m_elements.size());
    for (const Element& element : other.m_elements) {
        Element copy;
        if (element.stream)
            copy.stream = std::make_unique<CStorageStream>(*element.stream);
        else
            copy.storage = std::make_unique<CStorage>(*element.storage);
        m_elements.push_back(std::move(copy));
    }
}

CStorage& CStorage::operator=(const CStorage& other)
{
    if (this != &other) {
        // The full copy comes before anything is released, so a storage can be assigned from one
        // inside itself. The move then takes over the copy, name included.
        CStorage copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CStorage::~CStorage() = default;

bool CStorage::IsValidName(const std::string& name)
{
    if (name.empty() || name.find_first_of("/\\:!") != std::string::npos)
        return false;
    // Bytes that are not UTF-8 decode to replacement characters, so converting back and comparing
    // exposes them.
    const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    // A name that is no valid UTF-8 cannot be spelled in UTF-16.
    if (text.toUtf8() != QByteArray(name.data(), static_cast<qsizetype>(name.size())))
        return false;
    // The size is in UTF-16 units, so a character outside the basic plane counts twice.
    return text.size() <= 31;
}

// Identical bytes and pure ASCII are settled without building strings; other names are compared
// unit by unit after decoding.
bool CStorage::NamesEqual(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    bool ascii = true;
    for (char c : a)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    for (char c : b)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
    const QString x = QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()));
    const QString y = QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i)
        if (x[i].toUpper() != y[i].toUpper())
            return false;
    return true;
}

int CStorage::IndexOf(const std::string& name) const
{
    for (size_t i = 0; i < m_elements.size(); ++i)
        if (NamesEqual(m_elements[i].Name(), name))
            return static_cast<int>(i);
    return -1;
}

CStorageStream* CStorage::FindStream(const std::string& name)
{
    const int index = IndexOf(name);
    // An element of the other kind has a null stream pointer, so it gives null just like a missing
    // name.
    return index < 0 ? nullptr : m_elements[static_cast<size_t>(index)].stream.get();
}

const CStorageStream* CStorage::FindStream(const std::string& name) const
{
    const int index = IndexOf(name);
    return index < 0 ? nullptr : m_elements[static_cast<size_t>(index)].stream.get();
}

CStorage* CStorage::FindStorage(const std::string& name)
{
    const int index = IndexOf(name);
    return index < 0 ? nullptr : m_elements[static_cast<size_t>(index)].storage.get();
}

const CStorage* CStorage::FindStorage(const std::string& name) const
{
    const int index = IndexOf(name);
    return index < 0 ? nullptr : m_elements[static_cast<size_t>(index)].storage.get();
}

// An existing slot is emptied of either kind and keeps its index; otherwise one is appended. The
// caller must fill it before the next lookup, because Name() dereferences one of the two pointers.
CStorage::Element& CStorage::Place(const std::string& name)
{
    const int index = IndexOf(name);
    if (index >= 0) {
        Element& element = m_elements[static_cast<size_t>(index)];
        element.stream.reset();
        element.storage.reset();
        return element;
    }
    m_elements.emplace_back();
    return m_elements.back();
}

CStorageStream* CStorage::CreateStream(const std::string& name)
{
    if (!IsValidName(name))
        return nullptr;
    Element& element = Place(name);
    element.stream = std::make_unique<CStorageStream>(name);
    return element.stream.get();
}

CStorage* CStorage::CreateStorage(const std::string& name)
{
    if (!IsValidName(name))
        return nullptr;
    Element& element = Place(name);
    element.storage = std::make_unique<CStorage>(name);
    return element.storage.get();
}

CStorage* CStorage::CopyStorage(const CStorage& storage)
{
    if (!IsValidName(storage.GetName()))
        return nullptr;
    // Copied before Place runs, since the source may be the very element being replaced, or lie
    // inside it, and would be freed there.
    auto copy = std::make_unique<CStorage>(storage);
    Element& element = Place(storage.GetName());
    element.storage = std::move(copy);
    return element.storage.get();
}

BOOL CStorage::DestroyElement(const std::string& name)
{
    const int index = IndexOf(name);
    if (index < 0)
        return FALSE;
    m_elements.erase(m_elements.begin() + index);
    return TRUE;
}

// The storage keeps its own name.
void CStorage::Clear()
{
    m_elements.clear();
    m_clsid = CLSID();
}

bool CStorage::operator==(const CStorage& other) const
{
    if (m_name != other.m_name || m_clsid != other.m_clsid || m_elements.size() != other.m_elements.size())
        return false;
    for (const Element& a : m_elements) {
        // The lookup ignores case, but the comparison below wants exact spelling: "Data" finds
        // "DATA" and still counts as different. Storages recurse through this operator.
        const int index = other.IndexOf(a.Name());
        if (index < 0)
            return false;
        const Element& b = other.m_elements[static_cast<size_t>(index)];
        if (a.stream ? !(b.stream && *a.stream == *b.stream) : !(b.storage && *a.storage == *b.storage))
            return false;
    }
    return true;
}

// Length decides before letters, so "b" comes before "aa".
bool CStorage::NameLess(const std::string& a, const std::string& b)
{
    const QString x = QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())).toUpper();
    const QString y = QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())).toUpper();
    if (x.size() != y.size())
        return x.size() < y.size();
    return std::lexicographical_compare(x.utf16(), x.utf16() + x.size(), y.utf16(), y.utf16() + y.size());
}

// Leaves the elements where they are and does not descend into storages; the indexes hold until
// elements are removed or sorted.
std::vector<size_t> CStorage::GetSortedOrder() const
{
    std::vector<size_t> order(m_elements.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return NameLess(m_elements[a].Name(), m_elements[b].Name()); });
    return order;
}

// Indexes obtained earlier no longer match afterwards, but the streams and storages themselves do
// not move in memory.
void CStorage::SortElements()
{
    std::stable_sort(m_elements.begin(), m_elements.end(), [](const Element& a, const Element& b) { return NameLess(a.Name(), b.Name()); });
    for (Element& element : m_elements)
        if (element.storage)
            element.storage->SortElements();
}
