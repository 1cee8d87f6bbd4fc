/*
 * Creates, resets, copies and destroys the drawing model of a document, and connects it to its
 * surroundings: the notice callback, the owning server document, the OLE client items and the undo
 * history. The constructor builds the owned objects and then runs InitDocument, which empties the
 * model through ClearAllObjects and adds an active paper. CopyDocument starts from the same
 * emptying. Undo calls are passed on to m_history, which keeps the state of the steps. The order
 * of building, emptying and destroying matters, because features, records, definitions and history
 * steps refer to one another.
 */
#include "Draw2dDocument.h"

#include "BalloonSetting.h"
#include "BalloonSettingStyles.h"
#include "CKV2OleClientItem.h"
#include "ColorFeatureTable.h"
#include "DimensionSetting.h"
#include "DimensionSettingStyles.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "Draw2dDocumentFile.h"
#include "DrawGroup2dFeatureTable.h"
#include "DrawingFeatureBase.h"
#include "FeatureSpatialIndex.h"
#include "FeatureRecordTable.h"
#include "GeneralFeatureSetting.h"
#include "GeneralFeatureSettingStyles.h"
#include "HatchPatternTable.h"
#include "HatchSetting.h"
#include "HatchSettingStyles.h"
#include "KV2FileVersion.h"
#include "KV2ProductVersion.h"
#include "LayerFeatureTable.h"
#include "LeadSetting.h"
#include "LeadSettingStyles.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "NotifyInfo.h"
#include "OleObject2dFeature.h"
#include "OleServerDoc.h"
#include "OperationHistoryManager.h"
#include "OperationInfoBase.h"
#include "Paper2dFeature.h"
#include "PlotSetting.h"
#include "PointMarkerSetting.h"
#include "PointMarkerSettingStyles.h"
#include "SelectionManager.h"
#include "TextSetting.h"
#include "TextSettingStyles.h"

namespace {

// In millimetres; shared by the constructor and InitDocument so that a new and a reset document
// agree.
constexpr double kDefaultStandardLineWidth = 0.5;

} // namespace

Draw2dDocument::Draw2dDocument(COleServerDoc* owner)
    : m_owner(owner),
      m_notifyFunction(nullptr),
      m_notifyUser(nullptr),
      m_clientItemClass(RUNTIME_CLASS(CKV2OleClientItem)),
      m_currentLayerID(-1),
      m_lineWidthDisplayMode(LineWidthDisplayWorld),
      m_linePitchDisplayMode(LinePitchDisplayWorld),
      m_linkLineWidth(LinePitchProportionalBaseWidth),
      m_standardLineWidth(kDefaultStandardLineWidth),
      m_lineCapMode(LineCapModeRound),
      m_lineJoinMode(LineJoinModeRound),
      m_activeDrawingID(-1)
{
    // The selection manager and the history receive this document while most of its tables are
    // still null, so their constructors must not reach for them.
    m_selectionManager = std::make_unique<SelectionManager>(this);
    m_spatialIndex = std::make_unique<FeatureSpatialIndex>();
    m_history = std::make_unique<OperationHistoryManager>(this);
    m_recordTable = std::make_unique<FeatureRecordTable>();
    m_layerTable = std::make_unique<LayerFeatureTable>();
    m_colorTable = std::make_unique<ColorFeatureTable>();
    m_lineTypeTable = std::make_unique<LineTypeFeatureTable>();
    m_lineWidthTable = std::make_unique<LineWidthFeatureTable>();
    m_componentDefineTable = std::make_unique<DrawComponent2dFeatureDefineTable>();
    m_groupTable = std::make_unique<DrawGroup2dFeatureTable>();
    m_hatchPatternTable = std::make_unique<HatchPatternTable>();
    m_plotSetting = std::make_unique<PlotSetting>();
    m_generalSetting = std::make_unique<GeneralFeatureSetting>();
    m_pointMarkerSetting = std::make_unique<PointMarkerSetting>();
    m_textSetting = std::make_unique<TextSetting>();
    m_leadSetting = std::make_unique<LeadSetting>();
    m_balloonSetting = std::make_unique<BalloonSetting>();
    m_dimensionSetting = std::make_unique<DimensionSetting>();
    m_hatchSetting = std::make_unique<HatchSetting>();
    m_generalStyles = std::make_unique<GeneralFeatureSettingStyles>();
    m_pointMarkerStyles = std::make_unique<PointMarkerSettingStyles>();
    m_textStyles = std::make_unique<TextSettingStyles>();
    m_leadStyles = std::make_unique<LeadSettingStyles>();
    m_balloonStyles = std::make_unique<BalloonSettingStyles>();
    m_dimensionStyles = std::make_unique<DimensionSettingStyles>();
    m_hatchStyles = std::make_unique<HatchSettingStyles>();
    m_productVersion = std::make_unique<KV2ProductVersion>();
    m_fileVersion = std::make_unique<KV2FileVersion>();
    // Has to come last: the reset dereferences the tables, the selection and the history made
    // above.
    InitDocument();
}

// The history goes while the drawings still exist, so that dropping its steps can see which
// client items live features still show; placed components go before their definitions.
Draw2dDocument::~Draw2dDocument()
{
    m_selectionManager.reset();
    m_history.reset();
    m_layerTable.reset();
    m_colorTable.reset();
    m_lineTypeTable.reset();
    m_lineWidthTable.reset();
    m_generalSetting.reset();
    m_pointMarkerSetting.reset();
    m_textSetting.reset();
    m_leadSetting.reset();
    m_balloonSetting.reset();
    m_dimensionSetting.reset();
    m_hatchSetting.reset();
    m_plotSetting.reset();
    m_generalStyles.reset();
    m_pointMarkerStyles.reset();
    m_textStyles.reset();
    m_leadStyles.reset();
    m_balloonStyles.reset();
    m_dimensionStyles.reset();
    m_hatchStyles.reset();
    m_recordTable.reset();
    // The record, layer and style tables are gone by now, so destroying the drawings must not
    // depend on them.
    DeleteAllDrawingFeatures();
    m_componentDefineTable.reset();
    m_groupTable.reset();
    // The spatial index and the version records are not reset here; they go with the remaining
    // members after this body.
    m_hatchPatternTable.reset();
}

void Draw2dDocument::InitDocument()
{
    m_standardLineWidth = kDefaultStandardLineWidth;
    m_activeDrawingID = -1;
    m_currentLayerID = -1;
    m_lineWidthDisplayMode = LineWidthDisplayWorld;
    m_linePitchDisplayMode = LinePitchDisplayWorld;
    m_linkLineWidth = LinePitchProportionalBaseWidth;
    ClearAllObjects();
    // The paper can be added only after the clearing, since AddPaper refuses a second one.
    AddPaper(CStringFromUtf8("用紙"));
    // AddPaper returns an id, while activation here takes the drawing itself, so the paper is
    // looked up in the list.
    for (DrawingFeatureBase* drawing : m_drawings) {
        if (drawing->IsPaperFeature()) {
            ActivateDrawingFeature(drawing, 1);
            break;
        }
    }
}

void Draw2dDocument::ClearAllObjects()
{
    // Drawings go first, so that no placed component outlives the definitions deleted further
    // down.
    DeleteAllDrawingFeatures();
    m_recordTable->RemoveAll();
    // The selection and the spatial index still hold ids of the records just removed, so they are
    // emptied before anything can look those ids up.
    ResetRecordDependents();
    m_layerTable->InitLayerTable();
    m_colorTable->InitializeColors();
    m_lineTypeTable->InitializeLineTypes();
    m_lineWidthTable->InitializeLineWidths();
    m_componentDefineTable->DeleteAllDefines();
    m_groupTable->DeleteAllGroups();
    m_history->ClearHistory();
}

void Draw2dDocument::CopyDocument(const Draw2dDocument* source)
{
    // Copying a document onto itself must stop here, because the clearing below would destroy the
    // source.
    if (source == nullptr || source == this)
        return;
    // The record and group tables stay empty afterwards, as the features they describe are not
    // copied. The owner, the notice callback and the client item class remain this document's own.
    ClearAllObjects();
    m_currentLayerID = source->m_currentLayerID;
    m_lineWidthDisplayMode = source->m_lineWidthDisplayMode;
    m_linePitchDisplayMode = source->m_linePitchDisplayMode;
    m_linkLineWidth = source->m_linkLineWidth;
    m_standardLineWidth = source->m_standardLineWidth;
    m_lineCapMode = source->m_lineCapMode;
    m_lineJoinMode = source->m_lineJoinMode;
    // The id belongs to a drawing of the source; it names nothing here until this document has a
    // drawing with that id.
    m_activeDrawingID = source->m_activeDrawingID;
    *m_colorTable = *source->m_colorTable;
    *m_lineTypeTable = *source->m_lineTypeTable;
    *m_lineWidthTable = *source->m_lineWidthTable;
    *m_layerTable = *source->m_layerTable;
    *m_componentDefineTable = *source->m_componentDefineTable;
    *m_hatchPatternTable = *source->m_hatchPatternTable;
    *m_generalSetting = *source->m_generalSetting;
    *m_pointMarkerSetting = *source->m_pointMarkerSetting;
    *m_textSetting = *source->m_textSetting;
    *m_leadSetting = *source->m_leadSetting;
    *m_balloonSetting = *source->m_balloonSetting;
    *m_dimensionSetting = *source->m_dimensionSetting;
    *m_hatchSetting = *source->m_hatchSetting;
    *m_plotSetting = *source->m_plotSetting;
    *m_generalStyles = *source->m_generalStyles;
    *m_pointMarkerStyles = *source->m_pointMarkerStyles;
    *m_textStyles = *source->m_textStyles;
    *m_leadStyles = *source->m_leadStyles;
    *m_balloonStyles = *source->m_balloonStyles;
    *m_dimensionStyles = *source->m_dimensionStyles;
    *m_hatchStyles = *source->m_hatchStyles;
}

void Draw2dDocument::UpdateAllFeatures(int)
{
    UpdatedViewInfo notice;
    SendNotifyInfo(&notice);
    // The notice above goes out either way; only the refresh of embedded items needs an owner.
    if (m_owner)
        m_owner->UpdateAllItems(nullptr, 0, nullptr, DVASPECT_CONTENT);
}

CKV2OleClientItem* Draw2dDocument::CreateOleClientItem()
{
    // The runtime class builds the item without arguments, so it has no container until
    // SetContainerDocument is called below.
    CObject* object = m_clientItemClass->CreateObject();
    auto* item = dynamic_cast<CKV2OleClientItem*>(object);
    if (item == nullptr) {
        // Reached when creation failed or gave an object of another class; deleting it avoids a
        // leak, and deleting null does nothing.
        delete object;
        return nullptr;
    }
    // With a null owner nothing is added to an item list, and the returned pointer may be the only
    // hold on the item.
    item->SetContainerDocument(m_owner);
    return item;
}

void Draw2dDocument::SetCntrItemRTC(CRuntimeClass* itemClass)
{
    // A class without a creation function cannot be built by CreateObject, so it is refused here
    // and the class recorded earlier stays in use.
    if (itemClass && itemClass->m_pfnCreateObject && itemClass->IsDerivedFrom(RUNTIME_CLASS(CKV2OleClientItem)))
        m_clientItemClass = itemClass;
}

int Draw2dDocument::IsOleClientItemUsed(const COleClientItem* item) const
{
    if (item == nullptr)
        return 0;
    for (const DrawingFeatureBase* drawing : m_drawings) {
        // Position -1 both starts the walk and marks its end.
        for (int pos = drawing->GetNextFeaturePosition(-1); pos != -1; pos = drawing->GetNextFeaturePosition(pos)) {
            const auto* ole = dynamic_cast<const OleObject2dFeature*>(drawing->GetFeature(pos));
            // Items are compared by address. Only features stored in a drawing count; one kept
            // solely in an undo step does not make its item used.
            if (ole && ole->GetContainerItem() == item)
                return 1;
        }
    }
    return 0;
}

int Draw2dDocument::IsCompoundFeature(FeatureType type)
{
    // A feature type added later falls to the default and is treated as plain until it is listed
    // here.
    switch (type) {
    case FeatureTypeLead:
    case FeatureTypeBalloon:
    case FeatureTypeRegion:
    case FeatureTypeLinearDimension:
    case FeatureTypeRadiusDimension:
    case FeatureTypeDiameterDimension:
    case FeatureTypeAngularDimension:
    case FeatureTypeArcDimension:
    case FeatureTypeParallelDimension:
    case FeatureTypeDrawGroup:
    case FeatureTypeDrawComponent:
        return 1;
    default:
        return 0;
    }
}

int Draw2dDocument::GetPartFeatureCount() const
{
    int count = 0;
    // The answers are summed, so IsPartFeature has to return exactly 0 or 1; the paper adds
    // nothing.
    for (const DrawingFeatureBase* drawing : m_drawings)
        count += drawing->IsPartFeature();
    return count;
}

int Draw2dDocument::GetFeatureCount() const
{
    int count = 0;
    for (const DrawingFeatureBase* drawing : m_drawings)
        count += drawing->GetFeatureCount();
    return count;
}

void Draw2dDocument::SetNotifyFunction(NotifyInfoProc function, void* user)
{
    // Function and user value are replaced together, so a new callback never receives the value
    // meant for the previous one.
    m_notifyFunction = function;
    m_notifyUser = user;
}

void Draw2dDocument::SendNotifyInfo(NotifyInfoBase* notice)
{
    // The call is direct: the sender continues only after the callback returns, which is why a
    // notice can be a local variable, as in UpdateAllFeatures.
    if (m_notifyFunction && notice)
        m_notifyFunction(notice, m_notifyUser);
}

int Draw2dDocument::IsRecordingOperation() const
{
    // Changing operations ask this before they build a record, so outside an open step a change
    // leaves nothing to undo.
    return m_history->IsOperating();
}

int Draw2dDocument::AddOperation(const OperationInfoBase& record)
{
    return m_history->AddOperation(&record);
}

void Draw2dDocument::MarkOwnerModified()
{
    // A document without an owner has no modified flag to set, and its changes pass silently here.
    if (m_owner)
        m_owner->SetModifiedFlag(TRUE);
}

int Draw2dDocument::BeginUndoOperation(const char* name)
{
    // The name and the result pass straight through, as do the counts of Undo and Redo below; the
    // document adds no check, so the history decides what is refused.
    return m_history->BeginOperationGroup(name);
}

int Draw2dDocument::IsUndoOperationOpen() const
{
    // Callers and the changing operations read the same state: a step shows as open exactly when
    // changes are being recorded.
    return IsRecordingOperation();
}

int Draw2dDocument::EndUndoOperation()
{
    return m_history->EndOperationGroup();
}

int Draw2dDocument::Undo(int count)
{
    return m_history->Undo(count);
}

int Draw2dDocument::Redo(int count)
{
    return m_history->Redo(count);
}

int Draw2dDocument::CanUndo() const
{
    return m_history->CanUndo();
}

int Draw2dDocument::CanRedo() const
{
    return m_history->CanRedo();
}

void Draw2dDocument::ClearUndoRedoHistory()
{
    // ClearAllObjects ends with this same call, so a reset or freshly copied document has no
    // earlier steps to undo.
    m_history->ClearHistory();
}
