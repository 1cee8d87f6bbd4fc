// The server side of a document: the refresh of its embedded presentations.
#pragma once

#include "OleDocument.h"

class COleServerItem;

typedef LONG_PTR LPARAM;

// What a presentation shows.
enum DVASPECT : int32_t {
    DVASPECT_CONTENT = 1,
    DVASPECT_THUMBNAIL = 2,
    DVASPECT_ICON = 4,
    DVASPECT_DOCPRINT = 8,
};

/// A document that is also an object server. There are no server items here: the program's
/// document class derives from it and learns of changes through the virtual operations (the
/// modified flag is the document's, CDocument).
class COleServerDoc : public COleDocument {
    DECLARE_DYNAMIC(COleServerDoc)
public:
    COleServerDoc() = default;
    ~COleServerDoc() override;

    /// Tells the containers showing this document to refresh; the base does nothing.
    virtual void UpdateAllItems(COleServerItem* pSender, LPARAM lHint = 0, CObject* pHint = nullptr,
        DVASPECT nDrawAspect = DVASPECT_CONTENT);
};
