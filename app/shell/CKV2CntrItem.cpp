#include "CKV2CntrItem.h"

#include "CKV2Doc.h"
#include "Draw2dDocument.h"
#include "OleObject2dFeature.h"

#include <memory>

// Written with every item a document stores; the flag lets the reader see the schema.
IMPLEMENT_SERIAL(CKV2CntrItem, CKV2OleClientItem, VERSIONABLE_SCHEMA | 170)

namespace {

// The cached extent is in 0.01 mm.
constexpr double kMillimetersPerExtentUnit = 0.01;
// An item extent at most this small was never stored.
constexpr double kNoExtent = 1e-7;

} // namespace

CKV2CntrItem::CKV2CntrItem(CKV2Doc* container)
    : CKV2OleClientItem(container)
{
}

CKV2CntrItem::~CKV2CntrItem() = default;

CKV2Doc* CKV2CntrItem::GetKV2Doc() const
{
    return dynamic_cast<CKV2Doc*>(GetDocument());
}

Draw2dDocument* CKV2CntrItem::GetDrawDocument() const
{
    const CKV2Doc* document = GetKV2Doc();
    return document ? document->GetDrawDocument() : nullptr;
}

int CKV2CntrItem::GetExtentMM(double& width, double& height) const
{
    width = 0.0;
    height = 0.0;
    SIZE extent;
    if (!GetCachedExtent(&extent))
        return 0;
    width = extent.cx * kMillimetersPerExtentUnit;
    height = extent.cy * kMillimetersPerExtentUnit;
    return 1;
}

int CKV2CntrItem::SyncExtentToFeature()
{
    double width = 0.0, height = 0.0;
    if (!GetExtentMM(width, height))
        return 0;
    Draw2dDocument* model = GetDrawDocument();
    const double oldWidth = GetItemWidth();
    const double oldHeight = GetItemHeight();
    if (width == oldWidth && height == oldHeight) {
        if (model)
            model->UpdateAllFeatures(1);
        return 1;
    }
    UpdateItemExtent();
    if (GetRecordID() == -1 || model == nullptr)
        return 1;
    // A record whose feature went (deleted, undone) has nothing to resize.
    const auto* feature = dynamic_cast<const OleObject2dFeature*>(model->GetFeature(GetRecordID()));
    if (feature == nullptr)
        return 1;
    std::unique_ptr<Feature2dBase> copy(feature->CopyObject(Feature2dBase::CopyAllParts));
    auto* frame = static_cast<OleObject2dFeature*>(copy.get());
    if (oldWidth <= kNoExtent || oldHeight <= kNoExtent) {
        // The first extent the object reports becomes the frame's size.
        frame->SetWidth(width);
        frame->SetHeight(height);
        model->UpdateFeature(GetRecordID(), frame, 1, Feature2dBase::CopyWithoutAttributes);
    } else if (!IsInPlaceActive()) {
        // A later one scales the frame as the object grew or shrank; edited in place, the
        // frame keeps its size.
        frame->SetWidth(feature->GetWidth() / oldWidth * width);
        frame->SetHeight(feature->GetHeight() / oldHeight * height);
        model->UpdateFeature(GetRecordID(), frame, 0, Feature2dBase::CopyWithoutAttributes);
    }
    model->UpdateAllFeatures(1);
    return 1;
}

void CKV2CntrItem::OnChange(OLE_NOTIFICATION nCode, DWORD dwParam)
{
    CKV2OleClientItem::OnChange(nCode, dwParam);
    Draw2dDocument* model = GetDrawDocument();
    switch (nCode) {
    case OLE_CHANGED:
    case OLE_CHANGED_ASPECT:
        SyncExtentToFeature();
        break;
    case OLE_CLOSED:
        if (model)
            model->UpdateAllFeatures(1);
        break;
    case OLE_CHANGED_STATE:
        if (model == nullptr)
            break;
        // Undo would reach into the object while it runs.
        if (dwParam == openState || dwParam == activeState)
            model->ClearUndoRedoHistory();
        model->UpdateAllFeatures(1);
        break;
    default:
        break;
    }
}
