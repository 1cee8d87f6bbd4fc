#include "FeatureOperationInfo.h"

#include "CKV2OleClientItem.h"
#include "Image2dFeature.h"
#include "OleObject2dFeature.h"
#include "OperationHistoryManager.h"

IMPLEMENT_DYNCREATE(FeatureOperationInfo, OperationInfoBase)

namespace {

// A record's copy keeps everything, attributes and component values included, so that an
// undo gives back the feature as it was. An image copy gets an image of its own and no
// edited image.
Feature2dBase* CopyRecordFeature(const Feature2dBase* feature)
{
    if (feature == nullptr)
        return nullptr;
    Feature2dBase* copy = feature->CopyObject(Feature2dBase::CopyAllParts);
    if (auto* image = dynamic_cast<Image2dFeature*>(copy)) {
        image->SetEditedImage(nullptr);
        image->CloneImage();
    }
    return copy;
}

void DeleteRecordFeature(Feature2dBase* feature)
{
    if (auto* image = dynamic_cast<Image2dFeature*>(feature))
        image->DeleteImage();
    delete feature;
}

} // namespace

FeatureOperationInfo::FeatureOperationInfo()
    : m_kind(KindAdded), m_recordID(-1), m_feature(nullptr), m_drawingID(-1)
{
}

FeatureOperationInfo::~FeatureOperationInfo()
{
    DeleteRecordFeature(m_feature);
}

void FeatureOperationInfo::SetAddOperation(const Feature2dBase* feature, int drawingID, const Bnd_Box2d& box)
{
    SetOperation(KindAdded, feature, drawingID, box);
}

void FeatureOperationInfo::SetUpdateOperation(const Feature2dBase* feature, int drawingID, const Bnd_Box2d& box)
{
    SetOperation(KindChanged, feature, drawingID, box);
}

void FeatureOperationInfo::SetDeleteOperation(const Feature2dBase* feature, int drawingID, const Bnd_Box2d& box)
{
    SetOperation(KindDeleted, feature, drawingID, box);
}

void FeatureOperationInfo::SetOperation(int kind, const Feature2dBase* feature, int drawingID, const Bnd_Box2d& box)
{
    StoreFeature(feature);
    m_kind = kind;
    m_recordID = feature ? feature->GetRecordID() : -1;
    m_drawingID = drawingID;
    m_box = box;
}

void FeatureOperationInfo::StoreFeature(const Feature2dBase* feature)
{
    DeleteRecordFeature(m_feature);
    m_feature = nullptr;
    m_feature = CopyRecordFeature(feature);
}

void FeatureOperationInfo::Copy(const OperationInfoBase* other)
{
    const auto* source = dynamic_cast<const FeatureOperationInfo*>(other);
    if (source == nullptr || source == this)
        return;
    StoreFeature(source->m_feature);
    m_kind = source->m_kind;
    m_recordID = source->m_recordID;
    m_box = source->m_box;
    m_drawingID = source->m_drawingID;
}

void FeatureOperationInfo::ClearOperation(OperationHistoryManager* history)
{
    const auto* ole = dynamic_cast<const OleObject2dFeature*>(m_feature);
    if (history && ole && ole->GetContainerItem())
        history->ReleaseOleClientItem(ole->GetContainerItem());
}
