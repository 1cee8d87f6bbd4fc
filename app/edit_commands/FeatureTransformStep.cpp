/*
 * Carries features through a geometric transform and stores the results in a document under one
 * undo step. The constructor takes document and view from the command's manager and begins the
 * step; the storing calls work on that document until Close ends the step, redraws and drops the
 * pointer. A feature goes from MakeTransform, which expresses the world points in its own drawing,
 * through Transformed, which builds and checks a copy, to Replace or Add. CloneOleItem and
 * AddFromDocument are static and work without an open step.
 */
#include "FeatureTransformStep.h"

#include "CKV2OleClientItem.h"
#include "CommandBase.h"
#include "CommandManager.h"
#include "Dimension2dFeatureBase.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "FeatureCreator.h"
#include "Hatch2dFeature.h"
#include "Lead2dFeature.h"
#include "OleObject2dFeature.h"
#include "TransformFeature.h"

namespace {

// A range test, so it holds only while the dimension types are numbered without a gap from linear
// to parallel. Transformed casts to Dimension2dFeatureBase on its word, so a type inserted between
// the two must derive from that class.
bool IsDimension(FeatureType type)
{
    return type >= FeatureTypeLinearDimension && type <= FeatureTypeParallelDimension;
}

} // namespace

FeatureTransformStep::FeatureTransformStep(CommandBase& command)
    : m_document(nullptr), m_view(nullptr), m_open(false)
{
    const CommandManager* manager = command.GetManager();
    // Without a manager the document stays null, and Replace, Add and TransformFeatures then
    // report failure instead of storing.
    if (manager == nullptr)
        return;
    m_document = manager->GetDraw2dDocument();
    m_view = manager->GetDraw2dView();
    // A step already open (a caller's) is the caller's to close.
    if (m_document != nullptr)
        m_open = m_document->BeginUndoOperation(nullptr) != 0;
}

FeatureTransformStep::~FeatureTransformStep()
{
    Close();
}

void FeatureTransformStep::Close()
{
    if (m_document == nullptr)
        return;
    EndUndo();
    m_document->UpdateAllFeatures(1);
    // The null pointer turns the destructor's Close into a no-op after an explicit one, and makes
    // later Replace and Add calls fail.
    m_document = nullptr;
}

int FeatureTransformStep::EndUndo()
{
    if (m_document == nullptr || !m_open)
        return 0;
    // Cleared before the step is ended, so that the EndUndo inside Close does not end a second
    // step, perhaps a caller's, after a command has called EndUndo itself.
    m_open = false;
    return m_document->EndUndoOperation() == 1 ? 1 : 0;
}

gp_Pnt2d FeatureTransformStep::ActiveToWorld(const CommandBase& command, const gp_Pnt2d& local)
{
    gp_Pnt2d world = local;
    const CommandManager* manager = command.GetManager();
    // A nonzero answer means the view conversion filled in the world point. The drawing's own
    // conversion is tried only after a zero; with neither available the point comes back
    // unchanged.
    if (manager == nullptr || manager->ConvertPointLocalToWorld(local, world))
        return world;
    if (const Draw2dDocument* document = manager->GetDraw2dDocument()) {
        if (const DrawingFeatureBase* active = document->GetActiveDrawingFeature())
            active->ConvertPointLocalToWorld(local, world);
    }
    return world;
}

gp_Pnt2d FeatureTransformStep::ToDrawing(const DrawingFeatureBase* drawing, const gp_Pnt2d& world) const
{
    gp_Pnt2d local = world;
    if (drawing == nullptr)
        return local;
    if (m_view != nullptr)
        m_view->ConvertPointWorldToLocal(drawing, world, local);
    else
        drawing->ConvertPointWorldToLocal(world, local);
    return local;
}

TransformFeature FeatureTransformStep::MakeTransform(const DrawingFeatureBase* drawing, const gp_Pnt2d& worldOrigin,
    double scaleX, double scaleY, double angle, const gp_Pnt2d& worldLocate) const
{
    // Scale X goes in twice, the second time as the size scale: scales 2 and 3 pass 2, 3, 2, so
    // sizes double whatever scale Y is.
    return TransformFeature(ToDrawing(drawing, worldOrigin), scaleX, scaleY, scaleX, angle,
        ToDrawing(drawing, worldLocate));
}

std::unique_ptr<Feature2dBase> FeatureTransformStep::Transformed(const TransformFeature& transform,
    const Feature2dBase& feature)
{
    // Null for a type without a rule or a failed rule: that feature fails and stays.
    std::unique_ptr<Feature2dBase> copy(transform.Transformed(&feature));
    if (!copy)
        return nullptr;
    const FeatureType type = copy->GetFeatureType();
    if (type == FeatureTypeLead) {
        if (!FeatureCreator::UpdateLeadFeature(static_cast<Lead2dFeature*>(copy.get()), nullptr))
            return nullptr;
    } else if (type == FeatureTypeHatch) {
        if (!static_cast<const Hatch2dFeature*>(copy.get())->IsValidRegion())
            return nullptr;
    } else if (IsDimension(type)) {
        if (!FeatureCreator::UpdateDimensionFeature(static_cast<Dimension2dFeatureBase*>(copy.get()), nullptr, 0,
                1.0, 1.0))
            return nullptr;
    }
    return copy;
}

int FeatureTransformStep::Replace(int recordID, const Feature2dBase& copy)
{
    if (m_document == nullptr)
        return 0;
    return m_document->UpdateFeature(recordID, &copy, 0, Feature2dBase::CopyWithoutAttributes) == 1 ? 1 : 0;
}

int FeatureTransformStep::Add(Feature2dBase& copy, const DrawingFeatureBase* drawing)
{
    if (m_document == nullptr)
        return AddRefused;
    auto* ole = dynamic_cast<OleObject2dFeature*>(&copy);
    CKV2OleClientItem* source = ole != nullptr ? ole->GetContainerItem() : nullptr;
    CKV2OleClientItem* own = nullptr;
    if (source != nullptr) {
        own = CloneOleItem(*m_document, *source);
        if (own == nullptr)
            return AddSkipped;
        ole->SetContainerItem(own);
    }
    const int recordID = m_document->AddFeature(&copy, drawing, 0);
    // The caller's feature gets its former item back on success and on refusal alike, and before
    // the clone may be deleted below; otherwise a refused copy would keep a pointer to a deleted
    // item.
    if (ole != nullptr)
        ole->SetContainerItem(source);
    if (recordID == -1) {
        if (own != nullptr)
            own->Delete(TRUE);
        return AddRefused;
    }
    return AddStored;
}

CKV2OleClientItem* FeatureTransformStep::CloneOleItem(Draw2dDocument& document, const CKV2OleClientItem& source)
{
    CKV2OleClientItem* own = document.CreateOleClientItem();
    if (own == nullptr)
        return nullptr;
    if (!own->CreateCloneFrom(&source)) {
        // The item already exists in the document at this point, so a failed clone must remove it
        // or an empty item would remain.
        own->Delete(TRUE);
        return nullptr;
    }
    own->UpdateItemExtent();
    return own;
}

int FeatureTransformStep::AddFromDocument(Draw2dDocument& target, const Feature2dBase& feature,
    const DrawingFeatureBase* drawing, const Draw2dDocument& source, int redraw)
{
    const auto* ole = feature.GetFeatureType() == FeatureTypeOleObject
        ? dynamic_cast<const OleObject2dFeature*>(&feature)
        : nullptr;
    CKV2OleClientItem* sourceItem = ole ? ole->GetContainerItem() : nullptr;
    if (sourceItem == nullptr)
        return target.AddFeature(&feature, drawing, &source, redraw);
    CKV2OleClientItem* clone = CloneOleItem(target, *sourceItem);
    if (clone == nullptr)
        return -1;
    // The feature is const, so the clone is set on a private copy. If no copy can be made, the
    // cast yields null, the record id stays -1 and the clone is still deleted below.
    std::unique_ptr<Feature2dBase> copy(feature.CopyObject(Feature2dBase::CopyAllParts));
    auto* oleCopy = dynamic_cast<OleObject2dFeature*>(copy.get());
    int recordID = -1;
    if (oleCopy != nullptr) {
        oleCopy->SetContainerItem(clone);
        recordID = target.AddFeature(oleCopy, drawing, &source, redraw);
        // The copy is dropped without its item: the clone is deleted here.
        oleCopy->SetContainerItem(nullptr);
    }
    clone->Delete(TRUE);
    return recordID;
}

int FeatureTransformStep::TransformFeatures(const CDWordArray& recordIDs, const gp_Pnt2d& worldBase, double scaleX,
    double scaleY, double angle, const gp_Pnt2d& worldPlace, StoreMode mode)
{
    if (m_document == nullptr)
        return 0;
    int stored = 1;
    for (INT_PTR i = 0; i < recordIDs.GetSize(); ++i) {
        const int recordID = static_cast<int>(recordIDs[i]);
        const Feature2dBase* feature = m_document->GetFeature(recordID);
        if (feature == nullptr)
            continue;
        const DrawingFeatureBase* drawing = m_document->GetParentDrawingFeature(recordID);
        // Built anew for each record, because the listed features may lie in different drawings
        // and the same world points then have different local coordinates.
        const TransformFeature transform = MakeTransform(drawing, worldBase, scaleX, scaleY, angle, worldPlace);
        std::unique_ptr<Feature2dBase> copy = Transformed(transform, *feature);
        if (!copy) {
            stored = 0;
            continue;
        }
        if (mode == StoreInPlace) {
            // A failure is remembered but does not end the loop. With three ids of which the
            // second is gone and the third is refused, the first is stored, the second is passed
            // over and the result is 0. An empty list gives 1.
            if (!Replace(recordID, *copy))
                stored = 0;
        } else if (Add(*copy, drawing) == AddRefused) {
            stored = 0;
        }
    }
    return stored;
}
