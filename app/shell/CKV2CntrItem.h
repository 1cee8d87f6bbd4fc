// The container item of an embedded-object feature in a drawing document.
#pragma once

#include "CKV2OleClientItem.h"

class CKV2Doc;
class Draw2dDocument;

/// The item class of the drawing documents' embedded objects (CKV2Doc registers it with its
/// model, so that Draw2dDocument::CreateOleClientItem makes it). It keeps the object's frame
/// in step with the extent the object reports. Items stay passive: nothing activates them and
/// nothing on this platform raises their change reactions, which are kept all the same.
class CKV2CntrItem : public CKV2OleClientItem {
    DECLARE_SERIAL(CKV2CntrItem)
public:
    explicit CKV2CntrItem(CKV2Doc* container = nullptr);
    ~CKV2CntrItem() override;

    /// The drawing document the item belongs to, or null.
    CKV2Doc* GetKV2Doc() const;

    /// The cached extent × 0.01 as width and height in mm; 1, or 0 (both 0) when no extent
    /// is cached.
    int GetExtentMM(double& width, double& height) const;
    /// Takes a new cached extent over: the stored extent follows it, and the item's feature
    /// gets it as its size when it had none yet, or is scaled in proportion to the change.
    /// 0 without a cached extent, else 1.
    int SyncExtentToFeature();

    /// Changed and aspect changed sync the extent; closed redraws; a state change to open or
    /// active clears the undo history first.
    void OnChange(OLE_NOTIFICATION nCode, DWORD dwParam) override;

private:
    Draw2dDocument* GetDrawDocument() const;
};
