// The drawing model of one document.
#pragma once

#include "FeatureTypes.h"
#include "LineDisplayModes.h"
#include "Mfc.h"

#include <memory>
#include <vector>

class BalloonSetting;
class BalloonSettingStyles;
class CKV2OleClientItem;
class COleClientItem;
class COleServerDoc;
class ColorFeatureTable;
class DimensionSetting;
class DimensionSettingStyles;
class DrawComponent2dFeatureDefineTable;
class DrawGroup2dFeatureTable;
class DrawingFeatureBase;
class FeatureRecordTable;
class GeneralFeatureSetting;
class GeneralFeatureSettingStyles;
class HatchPatternTable;
class HatchSetting;
class HatchSettingStyles;
class KV2FileVersion;
class KV2ProductVersion;
class LayerFeatureTable;
class LeadSetting;
class LeadSettingStyles;
class LineTypeFeatureTable;
class LineWidthFeatureTable;
class NotifyInfoBase;
class OperationHistoryManager;
class OperationInfoBase;
class Paper2dFeature;
class PlotSetting;
class PointMarkerSetting;
class PointMarkerSettingStyles;
class TextSetting;
class TextSettingStyles;

/// The notice callback: the notice and the user value given with it; the result is ignored.
/// The notice lives only for the call.
typedef int (*NotifyInfoProc)(NotifyInfoBase* notice, void* user);

/// The whole drawing model of one document and the only way to change it: the paper and the
/// part drawings with their features, the feature record table, the style tables, the
/// feature settings and setting styles, the drawing modes and the undo history. Every change
/// is reported to one notice callback and marks the owning server document modified; changes
/// made while an undo step is open are recorded in it.
///
/// Each changing operation follows one pattern: check the arguments (a refusal returns 0, or
/// -1 for an id, and records and reports nothing); record what the change destroys while a
/// step is open (IsRecordingOperation, AddOperation); apply the change; send its notice;
/// mark the owner modified (MarkOwnerModified); redraw when the redraw flag asks for it.
class Draw2dDocument {
public:
    enum : int {
        MaxDrawingCount = 0x7FFF,
        MaxDrawingNameLength = 256, // bytes
    };

    /// Builds every owned object and ends as a new empty drawing (InitDocument). The owner
    /// may be null (documents of the converters).
    explicit Draw2dDocument(COleServerDoc* owner = nullptr);
    Draw2dDocument(const Draw2dDocument&) = delete;
    Draw2dDocument& operator=(const Draw2dDocument&) = delete;
    /// Destroys everything it owns; sends nothing.
    virtual ~Draw2dDocument();

    /// Empties the model and adds the paper "用紙" (id 0, A3 landscape) as the active drawing.
    /// The feature settings, setting styles, plot setting, hatch patterns and the line cap
    /// and join modes stay.
    void InitDocument();
    /// Takes the source's tables, settings, styles, modes, current layer and active drawing
    /// id, but no drawing: afterwards this document holds none. Sends and records nothing.
    void CopyDocument(const Draw2dDocument* source);
    /// Sends a redraw-everything notice and refreshes the owner's embedded presentations.
    /// The argument is not used.
    void UpdateAllFeatures(int redraw);

    COleServerDoc* GetServerDocument() const { return m_owner; }
    /// A new client item of the recorded class whose container is the owner; the caller's.
    CKV2OleClientItem* CreateOleClientItem();
    /// Records the class of the client items to create: CKV2OleClientItem or a creatable
    /// class derived from it; any other class is ignored.
    void SetCntrItemRTC(CRuntimeClass* itemClass);
    /// 1 when a live OLE object feature of a drawing shows the item.
    int IsOleClientItemUsed(const COleClientItem* item) const;

    /// 1 for the features displayed through their resolved primitives: leads, balloons,
    /// regions, dimensions, groups and components.
    static int IsCompoundFeature(FeatureType type);

    int GetDrawingFeatureCount() const { return static_cast<int>(m_drawings.size()); }
    int GetPartFeatureCount() const;
    /// Live features of all drawings together.
    int GetFeatureCount() const;

    // Notices.
    /// A null function switches notices off.
    void SetNotifyFunction(NotifyInfoProc function, void* user);
    void SendNotifyInfo(NotifyInfoBase* notice);

    // The undo bracket: one Begin/End pair is one undo step.
    int BeginUndoOperation(const char* name);
    int EndUndoOperation();
    int Undo(int count);
    int Redo(int count);
    int CanUndo() const;
    int CanRedo() const;
    void ClearUndoRedoHistory();

    // Drawings.
    /// Makes the drawing active (1 when it already is, with nothing sent); 0 for a drawing
    /// that is not one of this document's.
    int ActivateDrawingFeature(const DrawingFeatureBase* drawing, int redraw);
    int ActivateDrawingFeature(const CString& name, int redraw);
    const DrawingFeatureBase* GetActiveDrawingFeature() const;
    int GetActiveDrawingID() const { return m_activeDrawingID; }
    /// By name without regard to letter case, or by id; null when there is none.
    const DrawingFeatureBase* GetDrawingFeatureByName(const CString& name) const;
    const DrawingFeatureBase* GetDrawingFeatureByID(int drawingID) const;
    int IsDrawingFeatureExists(const CString& name) const;
    int IsDrawingFeatureExists(const DrawingFeatureBase* drawing) const;
    int IsDrawingFeatureExists(int drawingID) const;
    const Paper2dFeature* GetPaperFeature() const;
    int GetPaperFeatureID() const;
    /// 0 x 0 for a document without paper.
    void GetPaperSize(double& width, double& height) const;

    // Read access to the document's own objects.
    const ColorFeatureTable* GetColorFeatureTable() const { return m_colorTable.get(); }
    const LineTypeFeatureTable* GetLineTypeFeatureTable() const { return m_lineTypeTable.get(); }
    const LineWidthFeatureTable* GetLineWidthFeatureTable() const { return m_lineWidthTable.get(); }
    const LayerFeatureTable* GetLayerTable() const { return m_layerTable.get(); }
    const HatchPatternTable* GetHatchPatternTable() const { return m_hatchPatternTable.get(); }
    const DrawComponent2dFeatureDefineTable* GetComponentDefineTable() const { return m_componentDefineTable.get(); }
    const GeneralFeatureSetting* GetGeneralFeatureSetting() const { return m_generalSetting.get(); }
    const PointMarkerSetting* GetPointMarkerSetting() const { return m_pointMarkerSetting.get(); }
    const TextSetting* GetTextSetting() const { return m_textSetting.get(); }
    const LeadSetting* GetLeadSetting() const { return m_leadSetting.get(); }
    const BalloonSetting* GetBalloonSetting() const { return m_balloonSetting.get(); }
    const DimensionSetting* GetDimensionSetting() const { return m_dimensionSetting.get(); }
    const HatchSetting* GetHatchSetting() const { return m_hatchSetting.get(); }
    const PlotSetting* GetPlotSetting() const { return m_plotSetting.get(); }
    const GeneralFeatureSettingStyles* GetGeneralFeatureSettingStyles() const { return m_generalStyles.get(); }
    const PointMarkerSettingStyles* GetPointMarkerSettingStyles() const { return m_pointMarkerStyles.get(); }
    const TextSettingStyles* GetTextSettingStyles() const { return m_textStyles.get(); }
    const LeadSettingStyles* GetLeadSettingStyles() const { return m_leadStyles.get(); }
    const BalloonSettingStyles* GetBalloonSettingStyles() const { return m_balloonStyles.get(); }
    const DimensionSettingStyles* GetDimensionSettingStyles() const { return m_dimensionStyles.get(); }
    const HatchSettingStyles* GetHatchSettingStyles() const { return m_hatchStyles.get(); }
    const KV2ProductVersion* GetProductVersion() const { return m_productVersion.get(); }
    const KV2FileVersion* GetFileVersion() const { return m_fileVersion.get(); }

    int GetCurrentLayerID() const { return m_currentLayerID; }
    LineWidthDisplayMode GetLineWidthDisplayMode() const { return m_lineWidthDisplayMode; }
    LinePitchDisplayMode GetLinePitchDisplayMode() const { return m_linePitchDisplayMode; }
    LinePitchProportionalMode GetLinkLineWidthOfFeature() const { return m_linkLineWidth; }
    double GetStandardLineWidth() const { return m_standardLineWidth; }
    LineCapMode GetLineCapMode() const { return m_lineCapMode; }
    LineJoinMode GetLineJoinMode() const { return m_lineJoinMode; }

protected:
    /// Empties the model: drawings, records, layers, colour, line-type and line-width tables,
    /// component definitions, group names and the history. Sends nothing.
    void ClearAllObjects();

    // The steps of the mutator pattern.
    /// A step is open: the change is to be recorded.
    int IsRecordingOperation() const;
    /// Stores a copy of the record in the open step.
    int AddOperation(const OperationInfoBase& record);
    /// The owner's SetModifiedFlag(TRUE), when there is an owner.
    void MarkOwnerModified();

    // Drawings.
    /// Adds the paper with its defaults: its id; 0 when there is a paper already; -1 for a
    /// name of 0 or more than 256 bytes. Sends code 1, records nothing, marks nothing.
    int AddPaper(const CString& name);
    /// Takes the drawing over with a new id, last in display order: its id. -1, with the
    /// drawing still the caller's, for null or when no id is left.
    int AddDrawingFeature(DrawingFeatureBase* drawing);
    /// 0 for the first drawing, else one above the largest id; a free id when that is taken;
    /// -1 when none is left.
    int GetNewDrawingID() const;
    /// Destroys every drawing with its features; no drawing is active afterwards.
    void DeleteAllDrawingFeatures();
    DrawingFeatureBase* GetDrawingFeature(const CString& name) const;
    DrawingFeatureBase* GetDrawingFeature(int drawingID) const;
    int GetDrawingIDFromName(const CString& name) const;
    /// The id of the part drawing, or of the paper, of exactly that name; -1 when none.
    int GetPartIDFromName(const CString& name) const;
    int GetPaperIDFromName(const CString& name) const;
    /// Display position of the drawing; -1 when it is not this document's.
    int FindDrawingIndex(const DrawingFeatureBase* drawing) const;

    OperationHistoryManager* GetOperationHistoryManager() const { return m_history.get(); }
    FeatureRecordTable* GetFeatureRecordTable() const { return m_recordTable.get(); }

    // The owned objects are never null between construction and destruction.
    std::unique_ptr<FeatureRecordTable> m_recordTable;
    std::unique_ptr<OperationHistoryManager> m_history;
    std::unique_ptr<DrawGroup2dFeatureTable> m_groupTable;
    COleServerDoc* m_owner;
    NotifyInfoProc m_notifyFunction;
    void* m_notifyUser;
    CRuntimeClass* m_clientItemClass;
    std::unique_ptr<KV2ProductVersion> m_productVersion;
    std::unique_ptr<KV2FileVersion> m_fileVersion;
    int m_currentLayerID;
    LineWidthDisplayMode m_lineWidthDisplayMode;
    LinePitchDisplayMode m_linePitchDisplayMode;
    LinePitchProportionalMode m_linkLineWidth;
    double m_standardLineWidth;
    LineCapMode m_lineCapMode;
    LineJoinMode m_lineJoinMode;
    std::vector<DrawingFeatureBase*> m_drawings; // owned, in display order
    int m_activeDrawingID;
    std::unique_ptr<ColorFeatureTable> m_colorTable;
    std::unique_ptr<LineTypeFeatureTable> m_lineTypeTable;
    std::unique_ptr<LineWidthFeatureTable> m_lineWidthTable;
    std::unique_ptr<LayerFeatureTable> m_layerTable;
    std::unique_ptr<DrawComponent2dFeatureDefineTable> m_componentDefineTable;
    std::unique_ptr<HatchPatternTable> m_hatchPatternTable;
    std::unique_ptr<GeneralFeatureSetting> m_generalSetting;
    std::unique_ptr<PointMarkerSetting> m_pointMarkerSetting;
    std::unique_ptr<TextSetting> m_textSetting;
    std::unique_ptr<LeadSetting> m_leadSetting;
    std::unique_ptr<BalloonSetting> m_balloonSetting;
    std::unique_ptr<DimensionSetting> m_dimensionSetting;
    std::unique_ptr<HatchSetting> m_hatchSetting;
    std::unique_ptr<PlotSetting> m_plotSetting;
    std::unique_ptr<GeneralFeatureSettingStyles> m_generalStyles;
    std::unique_ptr<PointMarkerSettingStyles> m_pointMarkerStyles;
    std::unique_ptr<TextSettingStyles> m_textStyles;
    std::unique_ptr<LeadSettingStyles> m_leadStyles;
    std::unique_ptr<BalloonSettingStyles> m_balloonStyles;
    std::unique_ptr<DimensionSettingStyles> m_dimensionStyles;
    std::unique_ptr<HatchSettingStyles> m_hatchStyles;
};
