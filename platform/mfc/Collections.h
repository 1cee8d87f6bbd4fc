// MFC's array, list and map collections, as thin wrappers over the standard library.
// An index or position out of range raises CInvalidArgException.
#pragma once

#include "Archive.h"
#include "Exceptions.h"
#include "MfcString.h"
#include "Object.h"

#include <cmath>
#include <list>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// An empty type whose pointers serve as opaque tokens. CList casts node addresses to it and CMap
// slot numbers, so a position means something only to the collection that gave it and must not be
// dereferenced.
struct __POSITION { };
typedef __POSITION* POSITION;

/// MFC's CArray: a growable array of values.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    CArray() = default;
    virtual ~CArray() = default;
    CArray(const CArray&) = default;
    CArray& operator=(const CArray&) = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_data.empty(); }
    // Added elements are value-initialised, zero for numbers and pointers. nGrowBy is ignored, as
    // the vector picks its own growth.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        (void)nGrowBy;
        if (nNewSize < 0)
            AfxThrowInvalidArgException();
        m_data.resize(static_cast<size_t>(nNewSize));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_data[Check(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_data[Check(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_data[Check(nIndex)] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_data[Check(nIndex)]; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_data[Check(nIndex)]; }
    const TYPE& operator[](INT_PTR nIndex) const { return m_data[Check(nIndex)]; }
    TYPE& operator[](INT_PTR nIndex) { return m_data[Check(nIndex)]; }
    const TYPE* GetData() const { return m_data.data(); }
    TYPE* GetData() { return m_data.data(); }

    // An index past the end first lengthens the array: with 2 elements, nIndex 5 gives size 6,
    // slots 2 to 4 being value-initialised.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
    {
        if (nIndex < 0)
            AfxThrowInvalidArgException();
        if (nIndex >= GetSize())
            m_data.resize(static_cast<size_t>(nIndex) + 1);
        m_data[static_cast<size_t>(nIndex)] = newElement;
    }
    INT_PTR Add(ARG_TYPE newElement)
    {
        m_data.push_back(newElement);
        return GetSize() - 1;
    }
    INT_PTR Append(const CArray& src)
    {
        const INT_PTR old = GetSize();
        m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        return old;
    }
    void Copy(const CArray& src) { m_data = src.m_data; }
    // An index past the end is allowed: with 2 elements, InsertAt(4, x, 3) resizes to 4, then puts
    // x at 4, 5 and 6.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount < 0)
            AfxThrowInvalidArgException();
        if (nIndex > GetSize())
            m_data.resize(static_cast<size_t>(nIndex));
        m_data.insert(m_data.begin() + nIndex, static_cast<size_t>(nCount), newElement);
    }
    // Unlike the element overload, a start past the end throws; one equal to the size appends.
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray)
    {
        if (pNewArray == nullptr || nStartIndex < 0 || nStartIndex > GetSize())
            AfxThrowInvalidArgException();
        m_data.insert(m_data.begin() + nStartIndex, pNewArray->m_data.begin(), pNewArray->m_data.end());
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount < 0 || nIndex + nCount > GetSize())
            AfxThrowInvalidArgException();
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

    /// Count, then the elements: raw bytes for plain values, archive forms for strings.
    /// Not virtual, so that arrays of types without archive operators still compile.
    void Serialize(CArchive& ar)
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD>(m_data.size()));
            // The raw form is the memory image of the elements, so changing the layout of TYPE
            // changes the stored format. Pointers are trivially copyable too, so this branch would
            // store bare addresses.
            if constexpr (std::is_trivially_copyable_v<TYPE>) {
                if (!m_data.empty())
                    ar.Write(m_data.data(), static_cast<UINT>(m_data.size() * sizeof(TYPE)));
            } else {
                for (const TYPE& e : m_data)
                    ar << e;
            }
        } else {
            if constexpr (std::is_trivially_copyable_v<TYPE>) {
                const DWORD n = ar.ReadCountChecked(sizeof(TYPE));
                m_data.resize(n);
                // A short read throws when the array has already been resized to n, so its former
                // content is not restored.
                if (n && ar.Read(m_data.data(), static_cast<UINT>(n * sizeof(TYPE))) != n * sizeof(TYPE))
                    AfxThrowArchiveException(CArchiveException::endOfFile);
                // The test is if constexpr, since std::isfinite need not compile for structs. When
                // the archive asks for finite values, one NaN or infinity rejects the load.
                if constexpr (std::is_floating_point_v<TYPE>) {
                    if (ar.IsFiniteValuesOnly()) {
                        for (const TYPE& e : m_data)
                            if (!std::isfinite(e))
                                AfxThrowArchiveException(CArchiveException::genericException);
                    }
                }
            } else {
                // An exception from operator>> leaves the array holding the elements read before
                // it.
                const DWORD n = ar.ReadCountChecked(1);
                m_data.clear();
                for (DWORD i = 0; i < n; ++i) {
                    TYPE e{};
                    ar >> e;
                    m_data.push_back(std::move(e));
                }
            }
        }
    }

    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

protected:
    // The negative test must precede the cast, which would turn -1 into a huge unsigned subscript.
    size_t Check(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= GetSize())
            AfxThrowInvalidArgException();
        return static_cast<size_t>(nIndex);
    }
    std::vector<TYPE> m_data;
};

class CPtrArray : public CArray<void*, void*> { };
class CByteArray : public CArray<BYTE, BYTE> { };
class CWordArray : public CArray<WORD, WORD> { };
class CDWordArray : public CArray<DWORD, DWORD> { };
class CUIntArray : public CArray<UINT, UINT> { };
class CStringArray : public CArray<CString, const char*> {
public:
    INT_PTR Add(const CString& s)
    {
        m_data.push_back(s);
        return GetSize() - 1;
    }
    INT_PTR Add(const char* s) { return Add(CString(s)); }
};

/// Array of CObject pointers; written as a count and each object with WriteObject.
class CObArray : public CArray<CObject*, CObject*> {
public:
    // Hides the inherited Serialize, which would write pointer values as raw bytes. Neither is
    // virtual, so it must be called on a CObArray, not through a base reference.
    void Serialize(CArchive& ar)
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD>(m_data.size()));
            for (CObject* p : m_data)
                ar << p;
        } else {
            const DWORD n = ar.ReadCountChecked(2);
            // Drops the old pointers without deleting their objects: the array does not own what
            // it points to.
            m_data.clear();
            for (DWORD i = 0; i < n; ++i) {
                CObject* p = nullptr;
                ar >> p;
                m_data.push_back(p);
            }
        }
    }
};

/// MFC's CList: a doubly linked list walked with POSITION values.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList {
public:
    CList() = default;
    virtual ~CList() { RemoveAll(); }
    // The list owns its nodes, and a member-wise copy would have both lists delete the same ones.
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return Node(GetHeadPosition())->data; }
    const TYPE& GetHead() const { return Node(GetHeadPosition())->data; }
    TYPE& GetTail() { return Node(GetTailPosition())->data; }
    const TYPE& GetTail() const { return Node(GetTailPosition())->data; }

    // Copies the value out before RemoveAt frees its node. On an empty list the null head position
    // makes Node throw.
    TYPE RemoveHead()
    {
        POSITION pos = GetHeadPosition();
        TYPE v = Node(pos)->data;
        RemoveAt(pos);
        return v;
    }
    TYPE RemoveTail()
    {
        POSITION pos = GetTailPosition();
        TYPE v = Node(pos)->data;
        RemoveAt(pos);
        return v;
    }

    POSITION AddHead(ARG_TYPE newElement) { return InsertNode(nullptr, m_pHead, newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertNode(m_pTail, nullptr, newElement); }
    void AddTail(const CList* pNewList)
    {
        for (POSITION pos = pNewList->GetHeadPosition(); pos;)
            AddTail(pNewList->GetNext(pos));
    }
    // Walks the source from its tail so that its order survives repeated insertion at the head:
    // {1, 2} put before {3} adds 2, then 1, giving {1, 2, 3}.
    void AddHead(const CList* pNewList)
    {
        for (POSITION pos = pNewList->GetTailPosition(); pos;)
            AddHead(pNewList->GetPrev(pos));
    }

    void RemoveAll()
    {
        CNode* p = m_pHead;
        while (p) {
            CNode* next = p->next;
            delete p;
            p = next;
        }
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
    }

    POSITION GetHeadPosition() const { return reinterpret_cast<POSITION>(m_pHead); }
    POSITION GetTailPosition() const { return reinterpret_cast<POSITION>(m_pTail); }
    // Moves the position on, to null after the last node, and returns the element it was at. To
    // remove that element during a walk, save its position before the call.
    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* p = Node(rPosition);
        rPosition = reinterpret_cast<POSITION>(p->next);
        return p->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        CNode* p = Node(rPosition);
        rPosition = reinterpret_cast<POSITION>(p->next);
        return p->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* p = Node(rPosition);
        rPosition = reinterpret_cast<POSITION>(p->prev);
        return p->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        CNode* p = Node(rPosition);
        rPosition = reinterpret_cast<POSITION>(p->prev);
        return p->data;
    }
    TYPE& GetAt(POSITION position) { return Node(position)->data; }
    const TYPE& GetAt(POSITION position) const { return Node(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { Node(pos)->data = newElement; }
    // The neighbours, or the head and tail pointers at the ends, are linked past the node before
    // it is freed. Removing the only node leaves both ends null. Positions of other nodes stay
    // valid.
    void RemoveAt(POSITION position)
    {
        CNode* p = Node(position);
        (p->prev ? p->prev->next : m_pHead) = p->next;
        (p->next ? p->next->prev : m_pTail) = p->prev;
        delete p;
        --m_nCount;
    }
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        if (position == nullptr)
            return AddHead(newElement);
        CNode* p = Node(position);
        return InsertNode(p->prev, p, newElement);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        if (position == nullptr)
            return AddTail(newElement);
        CNode* p = Node(position);
        return InsertNode(p, p->next, newElement);
    }
    // Searches linearly with operator== and starts behind startAfter, so passing the last hit back
    // finds the next one.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        CNode* p = startAfter ? Node(startAfter)->next : m_pHead;
        for (; p; p = p->next) {
            if (p->data == searchValue)
                return reinterpret_cast<POSITION>(p);
        }
        return nullptr;
    }
    // Walks from the head. An index out of range gives null here, not an exception.
    POSITION FindIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        CNode* p = m_pHead;
        while (nIndex-- > 0)
            p = p->next;
        return reinterpret_cast<POSITION>(p);
    }

private:
    struct CNode {
        CNode* next;
        CNode* prev;
        TYPE data;
    };
    // Catches null only: the position must belong to a live node of the same list.
    static CNode* Node(POSITION pos)
    {
        if (pos == nullptr)
            AfxThrowInvalidArgException();
        return reinterpret_cast<CNode*>(pos);
    }
    // Serves every insertion. prev and next must be adjacent, null standing for an end of the
    // list; on an empty list both are null and the node becomes head and tail.
    POSITION InsertNode(CNode* prev, CNode* next, ARG_TYPE value)
    {
        CNode* p = new CNode{next, prev, value};
        (prev ? prev->next : m_pHead) = p;
        (next ? next->prev : m_pTail) = p;
        ++m_nCount;
        return reinterpret_cast<POSITION>(p);
    }

    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};

class CPtrList : public CList<void*, void*> { };
class CObList : public CList<CObject*, CObject*> { };
class CStringList : public CList<CString, const CString&> { };

/// MFC's CMap: a hash map walked with POSITION values (order unspecified).
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
public:
    CMap() = default;
    virtual ~CMap() = default;

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_entries.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_entries.empty(); }

    // On a miss rValue keeps the caller's former value, so the result has to be tested.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        auto it = m_index.find(KEY(key));
        if (it == m_index.end())
            return FALSE;
        rValue = m_entries[it->second].second;
        return TRUE;
    }
    // Adds an absent key with a value-initialised value, so even a read can grow the map. The
    // reference points into m_entries and can dangle after a later insertion or removal.
    VALUE& operator[](ARG_KEY key)
    {
        KEY k(key);
        auto it = m_index.find(k);
        if (it != m_index.end())
            return m_entries[it->second].second;
        m_index.emplace(k, m_entries.size());
        m_entries.emplace_back(k, VALUE{});
        return m_entries.back().second;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key)
    {
        auto it = m_index.find(KEY(key));
        if (it == m_index.end())
            return FALSE;
        const size_t i = it->second;
        m_index.erase(it);
        // Fills the gap with the last entry and corrects its slot number, so no other slot
        // changes. With A, B, C in slots 0 to 2, removing A leaves C, B. The last entry itself
        // must skip this, or its key would return to m_index.
        if (i + 1 != m_entries.size()) {
            m_entries[i] = std::move(m_entries.back());
            m_index[m_entries[i].first] = i;
        }
        m_entries.pop_back();
        return TRUE;
    }
    void RemoveAll()
    {
        m_entries.clear();
        m_index.clear();
    }
    // Positions are slot numbers plus one, which keeps 0 free as the null that marks an empty map
    // or the end.
    POSITION GetStartPosition() const
    {
        return m_entries.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
    }
    // With 2 entries the position goes 1, 2, null. RemoveKey during a walk can move the last entry
    // into a slot already visited, and the walk then misses it.
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        const uintptr_t i = reinterpret_cast<uintptr_t>(rNextPosition);
        if (i == 0 || i > m_entries.size())
            AfxThrowInvalidArgException();
        rKey = m_entries[i - 1].first;
        rValue = m_entries[i - 1].second;
        rNextPosition = i < m_entries.size() ? reinterpret_cast<POSITION>(i + 1) : nullptr;
    }

private:
    // Holds the pairs densely for walking, while m_index maps each key to its slot. Both must
    // change together, with one entry for each key.
    std::vector<std::pair<KEY, VALUE>> m_entries;
    std::unordered_map<KEY, size_t> m_index;
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> { };
class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> { };
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> { };
class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> { };
class CMapStringToPtr : public CMap<CString, const char*, void*, void*> { };
class CMapStringToOb : public CMap<CString, const char*, CObject*, CObject*> { };
class CMapStringToString : public CMap<CString, const char*, CString, const char*> { };
