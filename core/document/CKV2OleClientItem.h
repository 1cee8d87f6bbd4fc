#pragma once

#include "Mfc.h"
#include "OleClientItem.h"

class COleDocument;

// The client item of an OLE object feature: knows the record id of the feature that shows
// it and the object's extent in mm, and saves that extent after the platform's record. The
// program derives its own item class from it.
class CKV2OleClientItem : public COleClientItem {
    DECLARE_SERIAL(CKV2OleClientItem)
public:
    explicit CKV2OleClientItem(COleDocument* container = nullptr);
    ~CKV2OleClientItem() override;

    // The platform's record, then double item width, double item height.
    void Serialize(CArchive& ar) override;

    // Adds the item to the document's item list; 1.
    virtual int SetContainerDocument(COleDocument* document);

    LONG GetRecordID() const { return m_recordID; }
    void SetRecordID(LONG recordID) { m_recordID = recordID; }
    double GetItemWidth() const { return m_itemWidth; }
    double GetItemHeight() const { return m_itemHeight; }

    // The cached extent in mm; 0 (both 0) when the object has none.
    int GetServerExtent(double& width, double& height);
    // Stores the cached extent as the item's width and height; 0 without one.
    int UpdateItemExtent();
    // Takes a copy of the other item's object: stored bytes, cached picture, cached extent and
    // the item's width and height. The record id and the document stay.
    void CopyItemData(const CKV2OleClientItem& other);

private:
    LONG m_recordID;
    double m_itemWidth;
    double m_itemHeight;
};
