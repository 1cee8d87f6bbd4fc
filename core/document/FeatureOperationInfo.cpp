/*
 * Makes one feature change reversible by keeping a private copy of the feature and playing it back
 * into the document. The Set calls fill the record; Undo and Redo then delete, restore or exchange
 * according to m_kind, which they leave unchanged. For a change, each call swaps the copy with the
 * document's state, so the same step serves both directions.
 */
#include "FeatureOperationInfo.h"

#include "CKV2OleClientItem.h"
#include "Draw2dDocument.h"
#include "OleObject2dFeature.h"
#include "OperationHistoryManager.h"
#include "OwnedFeature.h"

IMPLEMENT_DYNCREATE(FeatureOperationInfo, OperationInfoBase)

FeatureOperationInfo::FeatureOperationInfo()
    : m_kind(KindAdded), m_recordID(-1), m_feature(nullptr), m_drawingID(-1)
{
}

FeatureOperationInfo::~FeatureOperationInfo()
{
    OwnedFeature::Destroy(m_feature);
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
    // A null feature gives the id -1, on which Undo and Redo return 0 without touching the
    // document.
    m_recordID = feature ? feature->GetRecordID() : -1;
    m_drawingID = drawingID;
    m_box = box;
}

// The old copy goes before the new one is made, so the argument must not be this record's own
// m_feature.
void FeatureOperationInfo::StoreFeature(const Feature2dBase* feature)
{
    OwnedFeature::Destroy(m_feature);
    // Should the copying throw, the destructor then finds null and not a pointer already
    // destroyed.
    m_feature = nullptr;
    m_feature = OwnedFeature::Copy(feature, Feature2dBase::CopyAllParts);
}

void FeatureOperationInfo::Copy(const OperationInfoBase* other)
{
    const auto* source = dynamic_cast<const FeatureOperationInfo*>(other);
    // Copying a record onto itself would destroy the feature about to be copied. A record of
    // another type is ignored.
    if (source == nullptr || source == this)
        return;
    StoreFeature(source->m_feature);
    m_kind = source->m_kind;
    m_recordID = source->m_recordID;
    m_box = source->m_box;
    m_drawingID = source->m_drawingID;
}

int FeatureOperationInfo::Undo(Draw2dDocument* document)
{
    if (document == nullptr || m_recordID == -1)
        return 0;
    switch (m_kind) {
    case KindAdded:
        return document->DeleteFeature(m_recordID, 0);
    case KindChanged:
        return Exchange(document);
    case KindDeleted:
        return document->RestoreFeature(m_recordID, m_feature, 0) == 1 ? 1 : 0;
    default:
        return 0;
    }
}

int FeatureOperationInfo::Redo(Draw2dDocument* document)
{
    if (document == nullptr || m_recordID == -1)
        return 0;
    switch (m_kind) {
    case KindAdded:
        return document->RestoreFeature(m_recordID, m_feature, 0) == 1 ? 1 : 0;
    case KindChanged:
        return Exchange(document);
    case KindDeleted:
        return document->DeleteFeature(m_recordID, 0);
    default:
        return 0;
    }
}

// The document's feature and the stored one change places. When the stored one cannot go
// back, the document's feature is put back as it was, so nothing is lost.
int FeatureOperationInfo::Exchange(Draw2dDocument* document)
{
    const Feature2dBase* current = document->GetFeature(m_recordID);
    if (current == nullptr || m_feature == nullptr)
        return 0;
    // The document's state has to be copied before the delete, after which current must no longer
    // be used.
    Feature2dBase* taken = OwnedFeature::Copy(current, Feature2dBase::CopyAllParts);
    if (!document->DeleteFeature(m_recordID, 0)) {
        OwnedFeature::Destroy(taken);
        return 0;
    }
    if (document->RestoreFeature(m_recordID, m_feature, 0) != 1) {
        document->RestoreFeature(m_recordID, taken, 0);
        OwnedFeature::Destroy(taken);
        return 0;
    }
    // The old copy is given up only now that the restore has succeeded; the state just replaced
    // becomes what the next call puts back.
    OwnedFeature::Destroy(m_feature);
    m_feature = taken;
    // The box follows the feature now in the document, not the stored copy.
    m_box = document->GetFeatureBox(m_recordID);
    return 1;
}

// The destructor does not tell the history anything, so the item has to be released through this
// call before the record goes. Other features, and a null m_feature, fail the cast and need
// nothing.
void FeatureOperationInfo::ClearOperation(OperationHistoryManager* history)
{
    const auto* ole = dynamic_cast<const OleObject2dFeature*>(m_feature);
    if (history && ole && ole->GetContainerItem())
        history->ReleaseOleClientItem(ole->GetContainerItem());
}
