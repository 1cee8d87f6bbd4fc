#pragma once

#include "Graphic2dBase.h"

/// The display primitives of one feature, in creation order, and the feature's record id.
/// The list owns its primitives.
class Graphic2dDataList {
public:
    Graphic2dDataList();
    virtual ~Graphic2dDataList();
    Graphic2dDataList(const Graphic2dDataList&) = delete;
    Graphic2dDataList& operator=(const Graphic2dDataList&) = delete;

    /// Appends the primitive, taking ownership; the new element's index.
    int Add(Graphic2dBase* data);
    /// Raise CInvalidArgException for an index outside the list.
    Graphic2dBase* GetAt(int index) const;
    Graphic2dBase* operator[](int index) const { return GetAt(index); }
    int GetSize() const { return static_cast<int>(m_data.GetSize()); }
    long GetRecordID() const { return m_recordID; }
    void SetRecordID(long recordID) { m_recordID = recordID; }

    /// Deletes every primitive.
    void RemoveAll();
    /// Replaces the primitives by copies of the source's and takes its record id; nothing
    /// when source is this list.
    void Copy(const Graphic2dDataList* source);
    /// A new list made by Copy; the caller owns it.
    Graphic2dDataList* CopyObject() const;

private:
    CPtrArray m_data;
    int32_t m_recordID;
};
