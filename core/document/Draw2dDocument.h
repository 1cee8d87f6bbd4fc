// The drawing model of one document.
#pragma once

#include "FeatureEnumerateProc.h"
#include "FeatureTypes.h"
#include "LineDisplayModes.h"
#include "Mfc.h"
#include "SelectionFilter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Open CASCADE types passed by reference only.
class Bnd_Box2d;
class gp_Pnt2d;
template <class TheItemType>
class NCollection_Sequence;
typedef NCollection_Sequence<gp_Pnt2d> TColgp_SequenceOfPnt2d;
template <class TheKeyType>
class NCollection_DefaultHasher;
template <class TheKeyType, class Hasher>
class NCollection_Map;
typedef NCollection_Map<int, NCollection_DefaultHasher<int>> TColStd_MapOfInteger;

// Enumerations of the drawings, named here without their headers.
enum DrawingFeatureState : int32_t;
enum LayerFeatureState : int;
enum PaperSizeType : int32_t;
enum PaperOrientType : int32_t;
enum FileAccessType : int;

class BalloonSetting;
class BalloonSettingStyles;
class CKV2OleClientItem;
class COleClientItem;
class COleServerDoc;
class ColorFeatureTable;
class DimensionSetting;
class DimensionSettingStyles;
class DrawComponent2dFeature;
class DrawComponent2dFeatureDefine;
class DrawComponent2dFeatureDefineTable;
class DrawGroup2dFeature;
class DrawGroup2dFeatureTable;
class Draw2dDocumentFile;
class DrawViewInfo;
class DrawingFeatureBase;
class Feature2dBase;
class Feature2dList;
class FeatureAttribute;
class FeatureSettingBase;
class FeatureSettingStylesBase;
class FeatureRecordInfo;
class FeatureRecordLayerList;
class FeatureRecordTable;
class GeneralFeatureSetting;
class GeneralFeatureSettingStyles;
class GridSetting;
class Hatch2dFeature;
class HatchPatternBase;
class HatchPatternTable;
class HatchSetting;
class HatchSettingStyles;
class KV2FileVersion;
class KV2ProductVersion;
class LayerFeature;
class LayerFeatureTable;
class LeadSetting;
class LeadSettingStyles;
class LineTypeFeatureTable;
class LineWidthFeatureTable;
class NotifyInfoBase;
class OperationHistoryManager;
class OperationInfoBase;
class Paper2dFeature;
class PartDrawing2dFeature;
class PlotSetting;
class PointMarkerSetting;
class PointMarkerSettingStyles;
class SelectionManager;
class FeatureSpatialIndex;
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
    // Geometry tools that reach the drawings and records themselves.
    friend class FeatureTrimming;
    friend class RegionSearcher;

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
    /// 1 between BeginUndoOperation and EndUndoOperation.
    int IsUndoOperationOpen() const;
    int Undo(int count);
    int Redo(int count);
    int CanUndo() const;
    int CanRedo() const;
    void ClearUndoRedoHistory();

    // Drawings. Names are 1 to 256 bytes, unique without regard to letter case; a document
    // holds one paper and at most 0x7FFF drawings.
    /// Adds a part drawing (1:1, origin (0, 0), angle 0) last in display order without
    /// activating it: its id, or -1 for a full document or a name that is empty, too long or
    /// taken. A null name takes GetNewPartDrawingName.
    int AddPartDrawingFeature(const char* name);
    /// "部分図 1", "部分図 2", ...: the first that no part drawing has.
    CString GetNewPartDrawingName() const;
    /// Puts a deleted part drawing back (settings only, no features) under its own id and at
    /// the display position; the second argument is not used. 0 for a full document, a name
    /// that is bad or taken, or an id in use. Records nothing.
    int RestorePartDrawingFeature(const PartDrawing2dFeature* snapshot, int, int position);
    /// Deletes a part drawing: its features first (each recorded as a deletion), then the
    /// drawing. An active drawing hands the activity to the first drawing in display order
    /// (the second when it was the first). 0 for the paper or an unknown name.
    int DeleteDrawingFeature(const CString& name, int redraw);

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

    // Changing a drawing: each records the drawing's old settings, reports the change and
    // marks the owner modified, and refuses (0) what the drawing's own setter refuses.
    /// 1 without any change when the new name is the old one as given; 0 for a name another
    /// drawing has, letter case ignored (so a change of case alone is refused).
    int SetDrawingName(const CString& oldName, const CString& newName);
    int SetDrawingState(const CString& name, DrawingFeatureState state, int redraw);
    int SetDrawingPrintable(const CString& name, int printable);
    int SetDrawingGridSetting(const CString& name, const GridSetting& setting, int redraw);
    int SetDrawingPrintRange(const CString& name, const Bnd_Box2d& range);
    int SetPaperSizeType(PaperSizeType type, int redraw);
    int SetPaperOrientType(PaperOrientType orient, int redraw);
    int SetPaperSize(double width, double height, int redraw);
    /// The part-drawing setters refuse the paper's name.
    int SetPartDrawingScale(const CString& name, double numeratorX, double denominatorX, int separateY,
        double numeratorY, double denominatorY, int redraw);
    int SetPartDrawingOrigin(const CString& name, const gp_Pnt2d& origin, int redraw);
    int SetPartDrawingAngle(const CString& name, double angle, int redraw);
    /// Takes every setting of the given drawing but its id; records nothing. 0 for settings of
    /// the other drawing type, a bad name or one another drawing has.
    int SetDrawingFeature(const CString& name, const DrawingFeatureBase* settings, int redraw);

    // Display order: index 0 is drawn first.
    /// Moves the drawing to the position: 0 for its own position, one outside the list or an
    /// unknown id. Always redraws.
    int SetDrawingDisplayOrder(int drawingID, int position);
    /// Puts the drawings in the order of the ids: 0 unless the list names every drawing once.
    /// Always redraws.
    int SetDrawingDisplayOrderList(const CDWordArray& drawingIDs);
    /// The display position; -1 when no drawing has the id or name.
    int GetDrawingDisplayOrder(int drawingID) const;
    int GetDrawingDisplayOrder(const CString& name) const;
    /// The ids in display order; 1.
    int GetDrawingDisplayOrderList(CDWordArray& drawingIDs) const;
    /// The drawing after the one of the id (the first for -1 or an unknown id), or null after
    /// the last.
    const DrawingFeatureBase* GetNextDrawingFeatureByDisplayOrder(int drawingID) const;
    /// The drawing before the one of the id (the last for -1 or an unknown id), or null before
    /// the first.
    const DrawingFeatureBase* GetPrevDrawingFeatureByDisplayOrder(int drawingID) const;
    /// The drawing at the display position; null outside 0 to count - 1.
    const DrawingFeatureBase* GetDrawingFeatureByDisplayOrder(int position) const;
    /// Compares the int32 id at key with the id of the drawing whose pointer is at element.
    static int CompareSearchDrawingID(const void* key, const void* element);

    // Changing features (record ids come from this document's record table; a record id of 0
    // raises CInvalidArgException in each operation that takes one).
    /// Stores a full copy of the feature last in the drawing: the new record id, or -1 with
    /// nothing changed for a drawing not of this document, a feature that fails validation or
    /// the attribute check, a component without definition, a group or hatch whose members or
    /// pattern are missing, or when no feature number is left.
    int AddFeature(const Feature2dBase* feature, const DrawingFeatureBase* drawing, int redraw);
    /// The drawing by name, letter case ignored.
    int AddFeature(const Feature2dBase* feature, const CString& drawingName, int redraw);
    /// Replaces the feature of the record in place, keeping record id and feature number.
    /// Without copy flag 4 the stored attributes stay; with it the new ones are checked (-1
    /// when refused). 0 for an invalid feature, one whose links or pattern this document
    /// lacks, or a record that is not editable.
    int UpdateFeature(int recordID, const Feature2dBase* feature, int redraw, WORD copyFlags);
    /// 1, or 0 when the record's feature is gone already or its drawing is missing.
    int DeleteFeature(int recordID, int redraw);
    /// Puts a copy of the feature back, last in the record's drawing, under the deleted
    /// record's id and number; nothing is recorded. -1 for an invalid feature; 0 when the
    /// record is live, its drawing is missing or a link or pattern is missing.
    int RestoreFeature(int recordID, const Feature2dBase* feature, int redraw);
    /// 1 when the user attributes (or a component's values, checked against the template of
    /// this document's definition) are acceptable; groups check every member.
    int CheckFeatureAttribute(const Feature2dBase* feature) const;
    /// The fully resolved primitives of the feature; the caller owns the list.
    static Feature2dList* CreateResolveData(const DrawingFeatureBase* drawing, const Feature2dBase* feature);

    // Features by record id.
    /// The stored feature; null when it is deleted or its drawing no longer exists.
    const Feature2dBase* GetFeature(int recordID) const;
    /// 1 when the record's drawing is the drawing; when no drawing has the record's drawing
    /// id, 1 for a null drawing only.
    int IsExistFeature(const DrawingFeatureBase* drawing, int recordID) const;
    /// -1 when GetFeature is null.
    int GetFeatureType(int recordID) const;
    const DrawingFeatureBase* GetParentDrawingFeature(int recordID) const;
    int IsSelectedFeature(int recordID) const;
    int IsDeletedFeature(int recordID) const;
    /// 1 when the id names a record of this document, live or deleted; 0 for any other value
    /// (never raises). Ids kept across a reset of the document fail it.
    int IsFeatureRecordID(int recordID) const;
    int GetFeatureLayerID(int recordID) const;
    int GetFeatureNo(int recordID) const;
    /// The primitives of a compound feature; null for the others.
    const Feature2dList* GetResolveData(int recordID) const;
    /// The box in the drawing's coordinates, and the significant points (emptied when none).
    const Bnd_Box2d& GetFeatureBox(int recordID) const;
    void GetFeatureBox(int recordID, Bnd_Box2d& box) const;
    void GetFeatureBox(int recordID, Bnd_Box2d& box, TColgp_SequenceOfPnt2d& points) const;
    const TColgp_SequenceOfPnt2d* GetFeaturePoints(int recordID) const;
    void GetFeaturePoints(int recordID, TColgp_SequenceOfPnt2d& points) const;

    // States of drawings, layers and features.
    /// The display (or editable) bit is set, or the drawing is the active one.
    int IsDisplayDrawingFeature(const DrawingFeatureBase* drawing) const;
    int IsEditableDrawingFeature(const DrawingFeatureBase* drawing) const;
    /// 1 for the current layer; 0 for layer id 0 otherwise; else the layer table's answer.
    int IsDisplayLayerID(int layerID) const;
    int IsEditableLayerID(int layerID) const;
    /// A live feature whose layer (unless 0 or current) and drawing (unless active) are
    /// displayed (display set) or editable (display 0).
    int IsFeatureSelectable(int recordID, int display) const;
    int IsFeatureEditable(int recordID) const;

    // Effective attributes: a number 0 takes the layer's; a layer group, or a layer id the
    // table lacks, gives -1 and so the object's own colour or width.
    short GetFeatureColorNo(short colorNo, int layerID) const;
    short GetFeatureColorNo(const Feature2dBase* feature) const;
    /// Entry 1 to the last of the colour table, -1 the own colour, anything else black.
    COLORREF GetFeatureColor(short colorNo, COLORREF ownColor, int layerID) const;
    COLORREF GetFeatureColor(const Feature2dBase* feature) const;
    short GetFeatureLineTypeNo(short lineTypeNo, int layerID) const;
    short GetFeatureLineTypeNo(const Feature2dBase* feature) const;
    /// The dash and gap lengths of the effective line type (emptied first).
    void GetFeatureLineTypeArray(short lineTypeNo, int layerID, CArray<double, double>& lengths) const;
    void GetFeatureLineTypeArray(const Feature2dBase* feature, CArray<double, double>& lengths) const;
    short GetFeatureLineWidthNo(short lineWidthNo, int layerID) const;
    short GetFeatureLineWidthNo(const Feature2dBase* feature) const;
    /// Entry 0 to the last of the width table, -1 the own width, anything else 0.0.
    double GetFeatureLineWidth(short lineWidthNo, double ownWidth, int layerID) const;
    double GetFeatureLineWidth(const Feature2dBase* feature) const;

    // Walks in drawing order (drawings in display order, features in list order). -1 starts
    // a walk and ends it; a deleted record goes on from the first feature of its drawing.
    /// The whole document. A record whose drawing no longer exists raises
    /// CInvalidArgException.
    int GetNextFeatureRecordID(int recordID) const;
    /// The whole document, only what lies on the layer (a group or component on layer 0
    /// lies on the layers of its resolved features).
    int GetNextFeatureRecordID(int layerID, int recordID) const;
    /// One drawing; -1 for a record of another drawing.
    int GetNextFeatureRecordID(const DrawingFeatureBase* drawing, int recordID) const;
    int GetNextFeatureRecordID(const DrawingFeatureBase* drawing, int layerID, int recordID) const;
    /// The record ids of the drawing grouped by the layers in display order: 1; 0 for an
    /// unknown drawing; 2 when the break procedure (asked before every 30th feature) answers 0.
    int GetFeatureRecordListInDisplayOrder(int drawingID, FeatureRecordLayerList& list,
        FeatureWalkBreakProc breakProc) const;
    /// The same over all drawings in display order.
    int GetFeatureRecordListInDisplayOrder(FeatureRecordLayerList& list, FeatureWalkBreakProc breakProc) const;
    /// Where a listing in display order stands between two calls: the drawing, by its place
    /// among the document's drawings, and the position of the last feature listed in it (-1:
    /// none yet). Node positions stay, so the place holds while the document is unchanged.
    struct FeatureListingPlace {
        int drawing = 0;
        int position = -1;
    };
    /// Goes on with the list of GetFeatureRecordListInDisplayOrder (of one drawing, or of all
    /// for drawingID -1) from the place: 1 once the list is whole; 3 when over, asked before
    /// each feature, answered true, the place then telling where to go on (over lets a call
    /// list a feature at least, or the list never ends); 0 for an unknown drawing. A place at
    /// its start begins the list afresh.
    int ContinueFeatureRecordListInDisplayOrder(int drawingID, FeatureRecordLayerList& list,
        FeatureListingPlace& place, const std::function<bool()>& over) const;
    /// Calls the procedure per layer in display order, then per feature on it: 1, or 0 when
    /// the procedure stops the walk (or for an unknown drawing).
    int EnumerateFeatureRecordIDInDisplayOrder(int drawingID, FeatureRecordEnumerateProc proc, void* user1,
        void* user2) const;
    int EnumerateFeatureRecordIDInDisplayOrder(FeatureRecordEnumerateProc proc, void* user1, void* user2) const;
    /// The display order of the feature's layer and of its drawing; 1.
    int GetFeatureDisplayOrder(const Feature2dBase* feature, int& layerOrder, int& drawingOrder) const;

    // Boxes; infinite lines and rays are left out.
    /// The drawing's features in its own coordinates.
    void GetDrawingFeatureBox(const DrawingFeatureBase* drawing, Bnd_Box2d& box) const;
    /// Every feature of the document in paper coordinates.
    void GetAllFeatureBox(Bnd_Box2d& box) const;
    /// For the paper the whole document; for a part drawing its own features in its own
    /// coordinates.
    void GetAllFeatureBox(const DrawingFeatureBase* drawing, Bnd_Box2d& box) const;

    // Current attributes of new features, held in the general setting. Setting one records
    // the old number, reports it and ends the current general style; an equal value changes
    // nothing.
    short GetCurrentColorNo() const;
    short GetCurrentLineTypeNo() const;
    short GetCurrentLineWidthNo() const;
    /// -1 and the own colour for a current colour of -1; else the number and 0.
    void GetCurrentColor(short& number, COLORREF& color) const;
    /// -1 and the own width for a current width of -1; else the number and 0.13.
    void GetCurrentLineWidth(short& number, double& width) const;
    /// 0 to 256.
    int SetCurrentColorNo(short number);
    /// A number of the line-type table.
    int SetCurrentLineTypeNo(short number);
    /// 0, or 1 to the width table's entry count less 1.
    int SetCurrentLineWidthNo(short number);

    // Display modes of lines: no record, no notice, not marked modified. An unchanged mode
    // does nothing; a new one redraws when asked.
    /// 0 to 2.
    int SetLineWidthDisplayMode(LineWidthDisplayMode mode, int redraw);
    /// 0 to 2.
    int SetLinePitchDisplayMode(LinePitchDisplayMode mode, int redraw);
    /// 0 to 3.
    int SetLineCapMode(LineCapMode mode, int redraw);
    /// 0 to 2.
    int SetLineJoinMode(LineJoinMode mode, int redraw);
    void SetLinkLineWidthOfFeature(LinePitchProportionalMode mode);
    /// 0 < width < 1e15 mm.
    int SetStandardLineWidth(double width);

    // Whole tables, checked by the table's IsValidTable; features keep their numbers.
    int SetColorFeatureTable(const ColorFeatureTable* table, int redraw);
    /// The record also keeps the link mode and the standard line width.
    int SetLineTypeFeatureTable(const LineTypeFeatureTable* table, int redraw);
    int SetLineWidthFeatureTable(const LineWidthFeatureTable* table, int redraw);
    void GetColorFeatureTable(ColorFeatureTable& table) const;
    void GetLineTypeFeatureTable(LineTypeFeatureTable& table) const;
    void GetLineWidthFeatureTable(LineWidthFeatureTable& table) const;

    /// Takes every field of the setting; no record, no notice; 1.
    int SetPlotSetting(const PlotSetting& setting);

    // The selection filter of the picks: off and empty in a new document, never saved. The
    // setters record nothing, send nothing and leave the owner unmodified.
    /// The filter becomes a copy of the given one: 1; 0 for null.
    int SetSelectionFilter(const SelectionFilter* filter);
    /// Switches the filter on for any non-zero mode: 1.
    int SetSelectionFilterMode(int mode);
    int GetSelectionFilterMode() const { return m_selectionFilter.GetSelectionFilterMode(); }
    const SelectionFilter* GetSelectionFilter() const { return &m_selectionFilter; }

    /// The document's selection, for its whole life.
    SelectionManager* GetSelectionManager() const { return m_selectionManager.get(); }
    /// The boxes of the live records per drawing, kept wherever the records' display data is
    /// set or cleared; the picks use it.
    const FeatureSpatialIndex* GetFeatureSpatialIndex() const { return m_spatialIndex.get(); }
    /// Brackets the adding of many features at once (a file read, an import): the spatial
    /// index packs their boxes once, at the end, instead of one by one. Does not nest.
    void BeginFeatureBulkLoad();
    void EndFeatureBulkLoad();

protected:
    /// Empties what names features by their record ids (the selection, quietly, and the
    /// spatial index): called wherever the record table is cleared or renumbered.
    void ResetRecordDependents();

private:
    friend class FeatureSelector;
    friend class SelectionManager;

    SelectionFilter m_selectionFilter;
    std::unique_ptr<SelectionManager> m_selectionManager;
    std::unique_ptr<FeatureSpatialIndex> m_spatialIndex;

public:
    // User hatch patterns: recorded and marked modified, never reported.
    /// The new pattern's id, or -1 as the table refuses it.
    LONG AddHatchPattern(const HatchPatternBase* pattern);
    /// 0 for an unknown id, an invalid pattern or a name another pattern has.
    int SetHatchPattern(LONG id, const HatchPatternBase* pattern, int redraw);
    int SetHatchPatternName(LONG id, const CString& name);
    /// Puts a deleted pattern back under its own id and redraws; records nothing.
    int RestoreHatchPattern(const HatchPatternBase* pattern);
    /// 0 for a pattern in use or an unknown id.
    int DeleteHatchPattern(LONG id);
    /// 1 when the hatch setting, a hatch style, a component definition or a drawing uses it.
    int IsHatchPatternUsed(LONG id) const;
    /// 1 for a hatch of the user pattern, or a group with a member that uses it.
    int IsHatchPatternUsed(const Feature2dBase* feature, LONG id) const;

    // Named styles of the general setting (colour, line type, line width).
    /// Adds or replaces the style: 0 for an invalid setting or a name of 0 or more than 256
    /// bytes. The current attributes stay, also when the style is the current one.
    int SetGeneralFeatureSettingStyle(const CString& name, const GeneralFeatureSetting* setting);
    /// Nothing for an unknown name.
    void DeleteGeneralFeatureSettingStyle(const CString& name);
    /// Makes the style current and the current attributes its values; an empty name only
    /// ends the current style. 0 for a name over 256 bytes or one no style has.
    int SetCurrentGeneralFeatureSettingStyleName(const CString& name);

    // The settings of new features of the other kinds. Replacing one takes the whole setting,
    // records the old one with the family's current style name, ends the current style and
    // reports the setting; 0 for a setting its class refuses.
    int SetPointMarkerSetting(const PointMarkerSetting& setting);
    int SetTextSetting(const TextSetting& setting);
    int SetLeadSetting(const LeadSetting& setting);
    int SetBalloonSetting(const BalloonSetting& setting);
    int SetDimensionSetting(const DimensionSetting& setting);
    /// Also 0 for a user pattern that the pattern table lacks.
    int SetHatchSetting(const HatchSetting& setting);

    // Named styles of the other families, with the rules of the general family: adding or
    // changing leaves the setting alone; choosing gives the setting the style's values.
    int SetPointMarkerSettingStyle(const CString& name, const PointMarkerSetting* setting);
    void DeletePointMarkerSettingStyle(const CString& name);
    int SetCurrentPointMarkerSettingStyleName(const CString& name);
    int SetTextSettingStyle(const CString& name, const TextSetting* setting);
    void DeleteTextSettingStyle(const CString& name);
    int SetCurrentTextSettingStyleName(const CString& name);
    int SetLeadSettingStyle(const CString& name, const LeadSetting* setting);
    void DeleteLeadSettingStyle(const CString& name);
    int SetCurrentLeadSettingStyleName(const CString& name);
    int SetBalloonSettingStyle(const CString& name, const BalloonSetting* setting);
    void DeleteBalloonSettingStyle(const CString& name);
    int SetCurrentBalloonSettingStyleName(const CString& name);
    int SetDimensionSettingStyle(const CString& name, const DimensionSetting* setting);
    void DeleteDimensionSettingStyle(const CString& name);
    int SetCurrentDimensionSettingStyleName(const CString& name);
    int SetHatchSettingStyle(const CString& name, const HatchSetting* setting);
    void DeleteHatchSettingStyle(const CString& name);
    int SetCurrentHatchSettingStyleName(const CString& name);
    /// Brings the document's collection of the same class in line with an edited copy, through
    /// the operations above (each recorded and reported): changed styles replaced, new ones
    /// added, the current style chosen again, the missing ones deleted. A collection of no
    /// family's class does nothing.
    void UpdateFeatureSettingStyles(const FeatureSettingStylesBase* styles);
    /// Gives a family's setting and current style name back as they were, in one change that
    /// is reported and not recorded: the undo of a replaced setting or of a newly chosen style,
    /// exact even when the style was edited after it was chosen. The families are those of
    /// FeatureSettingStylesOperationInfo. 0 for a setting the family refuses (a hatch setting
    /// also for a missing user pattern) or a name no style has.
    int RestoreFeatureSetting(int family, const FeatureSettingBase* setting, const CString& styleName);

    // Layers. Every change is recorded, reported and marks the owner modified; an id the
    // table lacks, and whatever the table refuses, gives 0 (-1 when adding) with nothing
    // recorded or reported. Flags and settings given to a layer group reach every layer
    // below it.
    /// The template's name, flags and numbers; its id, or -1 for a new one.
    long AddLayer(long parent, const LayerFeature& layer);
    long AddLayer(long parent, const char* name, LayerFeatureState state);
    /// A layer of state 0; -1 unless the parent is a layer group.
    long AddLayer(const char* name, long parent);
    /// -1 unless the parent is a layer group.
    long AddLayerGroup(const char* name, long parent);
    /// Finds or makes the groups of the path and its last element as a layer: that layer's id;
    /// -1 for an empty path or a refused element (those made before it stay). The path splits
    /// as GetLayerIDFromPath splits it.
    long AddLayerPath(const CString& path, char separator);
    int MoveInLayer(long layer, long group, long after, int redraw);
    int MoveAfterLayer(long layer, long other, int redraw);
    int MoveBeforeLayer(long layer, long other, int redraw);
    int SetLayerState(long id, LayerFeatureState state, int redraw);
    int SetLayerPrintable(long id, int printable);
    int SetLayerHide(long id, int hide, int redraw);
    int SetLayerColorNo(long id, short colorNo, int redraw);
    int SetLayerLineTypeNo(long id, short lineTypeNo, int redraw);
    int SetLayerLineWidthNo(long id, short lineWidthNo, int redraw);
    int SetLayerName(long id, const CString& name);
    /// Deletes the layer, or the group with everything below it, with the features on those
    /// layers (each recorded as a deletion). 0 when the current layer is among them, when they
    /// are all the layers of the table, or when a component definition or a group's member
    /// uses one of them.
    int DeleteLayer(long id, int redraw);
    /// Takes the table as it is, unchecked and unrecorded: 0 only for null.
    int SetLayerTable(const LayerFeatureTable* table, int redraw);
    /// 0 for an unknown id or a layer group; 1 with nothing else done for the current layer.
    int SetCurrentLayerID(long id, int redraw);

    // What the drawing uses. A number 0 counts as the number of the feature's layer, so the
    // maps hold the numbers drawn; a placed component's layer, and a group's, stands in for the
    // layers of its members unless it is 0.
    /// Empties the map and adds the numbers of the features of all drawings: the map's size.
    int GetUsedFeatureColorNoMap(TColStd_MapOfInteger& numbers) const;
    int GetUsedFeatureLineTypeNoMap(TColStd_MapOfInteger& numbers) const;
    int GetUsedFeatureLineWidthNoMap(TColStd_MapOfInteger& numbers) const;
    /// Adds the numbers of one feature: 0.
    int GetUsedFeatureColorNoMap(const Feature2dBase* feature, TColStd_MapOfInteger& numbers) const;
    int GetUsedFeatureLineTypeNoMap(const Feature2dBase* feature, TColStd_MapOfInteger& numbers) const;
    int GetUsedFeatureLineWidthNoMap(const Feature2dBase* feature, TColStd_MapOfInteger& numbers) const;
    /// 1 when a setting, a setting style, a layer, a component definition, a user hatch
    /// pattern or a feature of a drawing names the line type.
    int IsUsedLineTypeNo(short number) const;
    int IsUsedLineTypeNo(const Feature2dBase* feature, short number) const;
    /// Placed components among the members are followed into their definitions.
    int IsUsedLineTypeNo(const DrawComponent2dFeatureDefine* define, short number) const;
    /// 1 when a feature of a drawing or of a component definition lies on the layer, or on a
    /// layer below the group.
    int IsLayerIdUsed(long id) const;
    /// A component by its own layer; a group by its own layer and its members'.
    int IsLayerIdUsed(const Feature2dBase* feature, long id) const;
    /// As IsLayerIdUsed without the component definitions.
    int IsExistFeatureInLayer(long id) const;
    /// The features of the drawings on the layer; a group or component on layer 0 counts its
    /// members on it instead (one level).
    int GetFeatureCountByLayer(long id) const;
    /// The fonts of the texts of the drawings, then of the component definitions, each once
    /// (case counting) in the order met; with vertical set, a vertical text's font is listed
    /// with "@" in front. The count.
    int GetUsedTextFontNames(CStringArray& names, int vertical) const;

    // Component definitions. Each change is recorded, reported (DrawComponentNotifyInfo) and
    // marks the owner modified.
    /// The new definition's id; -1 for a template CheckDrawComponentDefineAttribute refuses,
    /// or as the table refuses the definition.
    long AddDrawComponentDefine(const DrawComponent2dFeatureDefine* define);
    /// 0 for a definition in use or one the table does not delete.
    int DeleteDrawComponentDefine(long id);
    /// Puts a deleted definition back under its own id; records nothing.
    int RestoreDrawComponentDefine(const DrawComponent2dFeatureDefine* define);
    /// Replaces the content of the definition, keeping its id: recorded, not reported. For the
    /// attribute values of its nested components; placed components are not resolved again.
    int SetDrawComponentDefine(long id, const DrawComponent2dFeatureDefine* define);
    /// The table's answer: 0 for an unknown id, the current name or a name that is taken.
    int SetDrawComponentDefineName(long id, const CString& name);
    /// Sets the template and the prompt flag. The values of the items the new template drops
    /// are removed from every placed component first (recorded as feature changes). 0, with
    /// nothing changed, for an unknown id or a template the checks or the table refuse.
    int SetDrawComponentDefineAttribute(long id, const FeatureAttribute& attribute, BOOL prompt);
    /// 1 when every item has a name and no two items share an id or a name (case ignored).
    int CheckDrawComponentDefineAttribute(const FeatureAttribute& attribute) const;
    /// Removes the values of the ids from every placed component of the definition: in the
    /// drawings (also in groups) as recorded feature changes, in the other definitions as
    /// recorded content changes. 1.
    int RemoveDrawComponentAttributeValue(long id, const CDWordArray& attributeIds);
    /// 1 when another definition nests the definition or a feature of a drawing places it,
    /// also inside a group.
    int IsDrawComponentIdUsed(long id) const;
    int IsDrawComponentIdUsed(const Feature2dBase* feature, long id) const;
    /// Appends the ids of the definitions with a member on the layer (for a layer group, on
    /// the entries below it first): the array's size.
    int FindComponentDefineIDUsingLayer(long layerId, CDWordArray& ids) const;
    /// 1 when a member of the group, at any depth, lies on the layer (the member groups' own
    /// layers aside).
    int IsUsedDrawGroupLayerID(const DrawGroup2dFeature* group, long layerId) const;
    /// The same over every group of every drawing; for a layer group, over the layers below it.
    int IsUsedDrawGroupLayerID(long layerId) const;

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

    // Features, hatch patterns and component definitions taken from another document (pasting,
    // importing). What they refer to is carried over by name into this document's tables,
    // each through the recorded and reported operation that adds it; the source is only read.
    /// Adds a copy without attributes fitted by OnBeforeAddFeature: the record id, or -1 as
    /// the plain AddFeature refuses or when the fitting fails (what was carried over stays).
    /// An embedded object gets a client item of this document holding a copy of the source
    /// item's object; the source's item is never written. Without an owner the new item, like
    /// every item of such a document, is the caller's (through the stored feature).
    int AddFeature(const Feature2dBase* feature, const DrawingFeatureBase* drawing, const Draw2dDocument* source,
        int redraw);
    /// The id of this document's pattern of the other's pattern's name (letter case ignored),
    /// else of a fitted copy added here; -1 for an id the other lacks or a fitting that fails.
    LONG AddHatchPattern(const Draw2dDocument* other, LONG id);
    /// The id of this document's definition of the source definition's name (letter case
    /// ignored), else of a fitted copy added here, the definitions it nests imported first; -1
    /// for an id the source lacks, a template CheckDrawComponentDefineAttribute refuses, or a
    /// member that cannot be fitted.
    long AddDrawComponentDefine(const Draw2dDocument* source, long id);

protected:
    /// Fits a copy taken from the source: its layer, then by type the hatch's user pattern and
    /// regions, a group's members, a component's definition, or the line type. 1, or 0.
    int OnBeforeAddFeature(Feature2dBase* copy, const Draw2dDocument* source);
    /// Gives the feature this document's layer of the source layer's path, making the missing
    /// groups and the layer with the source layer's settings. Regions and layer 0 stay. 0 for
    /// a layer the source lacks or a refused step.
    int AddFeatureLayer(Feature2dBase* feature, const Draw2dDocument* source);
    /// Maps the feature's line type into this document; the types drawn through their parts
    /// (points, texts, arrows, leads, balloons, hatches, dimensions, groups, components) and
    /// the numbers 0 and -1 stay. 0 when the number cannot be mapped.
    int AddFeatureLineType(Feature2dBase* feature, const Draw2dDocument* source);
    /// This document's number of the source line type's name, added (recorded, reported) when
    /// missing; -1 for a negative number, one the source lacks or a refused addition.
    short AddFeatureLineType(const Draw2dDocument* source, short number);

public:
    // The native drawing archive: the version records, the drawing data, the style tables,
    // the settings and styles, the drawings with their features and the view list.
    /// Writes every record at the current version (the file version record becomes 2.0) and
    /// flushes: 1. Errors come as the archive's exceptions. A null view list writes none.
    int SaveToArchive(CArchive& ar, DrawViewInfo* views);
    /// Reads a drawing of any version up to 2.0, with the repairs and checks of the older
    /// versions, and makes the feature records: 1. 0, with the document untouched, for an
    /// archive that is not loading. A foreign or newer file raises CKV2ArchiveException, a
    /// damaged one CArchiveException (or a file or memory exception); after any of them the
    /// document holds no drawing and no record.
    int LoadFromArchive(CArchive& ar, DrawViewInfo* views);
    /// The records after the version records, from the drawing data to the view list (a null
    /// list stands for an empty one).
    void SerializeRecords(CArchive& ar, DWORD version, DrawViewInfo* views);
    /// Current layer, display modes, cap and join modes, link mode and standard width.
    void SerializeDrawData(CArchive& ar, DWORD version);
    /// The drawings in display order, each with its features.
    void SerializeDrawingFeature(CArchive& ar, DWORD version);
    // The records of the owned objects, one each.
    void SerializeColorTable(CArchive& ar);
    void SerializeLineTypeTable(CArchive& ar);
    void SerializeLineWidthTable(CArchive& ar);
    void SerializeLayerTable(CArchive& ar);
    void SerializeComponentDefineTable(CArchive& ar, DWORD version);
    /// Nothing below version 1.80.
    void SerializeHatchPatternTable(CArchive& ar, DWORD version);
    void SerializeGeneralFeatureSetting(CArchive& ar, DWORD version);
    void SerializePointMarkerSetting(CArchive& ar, DWORD version);
    void SerializeTextSetting(CArchive& ar, DWORD version);
    void SerializeLeadSetting(CArchive& ar, DWORD version);
    void SerializeBalloonSetting(CArchive& ar, DWORD version);
    void SerializeDimensionSetting(CArchive& ar, DWORD version);
    void SerializeHatchSetting(CArchive& ar, DWORD version);
    void SerializePlotSetting(CArchive& ar, DWORD version);
    void SerializeGeneralFeatureSettingStyles(CArchive& ar, DWORD version);
    void SerializePointMarkerSettingStyles(CArchive& ar, DWORD version);
    void SerializeTextSettingStyles(CArchive& ar, DWORD version);
    void SerializeLeadSettingStyles(CArchive& ar, DWORD version);
    void SerializeBalloonSettingStyles(CArchive& ar, DWORD version);
    void SerializeDimensionSettingStyles(CArchive& ar, DWORD version);
    void SerializeHatchSettingStyles(CArchive& ar, DWORD version);
    /// Copies the record into the document (the one written by the next save).
    void SetProductVersion(const KV2ProductVersion& version);
    /// Makes the record of every feature of every drawing, keeping the feature numbers: 1.
    int LoadRecord();
    /// Clears the record table, the group names and the history, then makes every feature's
    /// record anew with its feature number kept: all record ids change. 1.
    int CompressDrawData();

    // The old flat drawing file: one open at a time, owned by the document.
    /// 0 when a flat-file object exists already (open or not); else the result of the open:
    /// 1, or 0 for a file that cannot be opened or whose directory is longer than the file.
    /// A foreign or newer file raises CKV2ArchiveException.
    int OpenDrawFlatFile(const CString& path, FileAccessType access);
    /// Closes the file and deletes the object: 1 when a file was open; 0 without an object.
    int CloseDrawFlatFile();
    int IsOpenDrawFlatFile() const;
    /// The open file's version record: 1 (0 without a flat-file object).
    int GetDrawFileVersion(KV2FileVersion& version) const;
    /// 0 without a flat-file object.
    FileAccessType GetDrawFlatFileAccessType() const;
    /// Reads the open file into the emptied document: 1; 0 when no file is open. Errors come
    /// as the archive's exceptions (a directory that lacks a section the version needs, or a
    /// section outside the file, as CArchiveException), after which the document holds no
    /// drawing and no record.
    int LoadDrawData(DrawViewInfo* views);
    /// Writes the document as a flat file, replacing the target whole: 1. 0, with no file
    /// changed, for a read-only open file of that path, a target locked by another writer,
    /// too little disk space or a failed write.
    int SaveDrawData(const CString& path, DrawViewInfo* views);
    /// The product version record and an int32 0 (ignored on reading).
    void SerializeOldDrawFileInfo(CArchive& ar);
    /// The drawings section; below 1.60 with the display order, the view list built from the
    /// drawings (appended to the given one) and the drawings numbered by file position.
    void SerializeOldDrawingFeature(CArchive& ar, DWORD version, DrawViewInfo* views);
    /// The features section: one block per drawing.
    void SerializeOldShapeFeature(CArchive& ar, DWORD version);

protected:
    /// The bytes free to the user where the path lies: 0 when not known.
    virtual BOOL GetFreeDiskSpace(const CString& path, ULONGLONG& available) const;

    std::unique_ptr<Draw2dDocumentFile> m_flatFile;

private:
    // The checks after the drawings were read: exactly one paper (else the archive's
    // exception); an active id that names no drawing becomes the paper's.
    void FinishLoadedDrawings(int activeID);
    // Section index of the flat file, in the archive's direction.
    void SerializeFlatSection(int index, CArchive& ar, DWORD version, DrawViewInfo* views);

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
    /// Deletes the part drawing of the id as DeleteDrawingFeature(name, 0) does.
    int DeleteDrawingFeature(int drawingID);

    // Setting styles by family: 0 general, 1 point marker, 2 text, 3 leader, 4 balloon,
    // 5 dimension, 6 hatch (the families of FeatureSettingStylesOperationInfo). The named
    // operations of each family come here after their own checks.
    FeatureSettingStylesBase* GetFeatureSettingStyles(int family) const;
    FeatureSettingBase* GetFamilySetting(int family) const;
    int SetFeatureSettingStyle(int family, const CString& name, const FeatureSettingBase* setting);
    void DeleteFeatureSettingStyle(int family, const CString& name);
    int SetCurrentFeatureSettingStyleName(int family, const CString& name);
    // The steps of UpdateFeatureSettingStyles. Changing returns the result of the last change
    // made, 0 when none was; the current style is chosen again when the names differ or force
    // is set; the styles missing from the given collection are deleted last.
    int CompareAndChangeStyle(const FeatureSettingStylesBase* styles);
    void CompareAndAddStyle(const FeatureSettingStylesBase* styles);
    void ChangeCurrentStyleName(const FeatureSettingStylesBase* styles, int force);
    void CompareAndRemoveStyle(const FeatureSettingStylesBase* styles);
    /// The family whose collection is of the class of the given one; -1 for none.
    int GetFeatureSettingStylesFamily(const FeatureSettingStylesBase* styles) const;

    /// Appends the fonts of one feature that the array lacks.
    void GetUsedTextFontNames(const Feature2dBase* feature, CStringArray& names, int vertical) const;

    // Features.
    /// Registers the stored feature (the per-type step), makes its record, with a new feature
    /// number or keeping its own, and fills the record's display data: the record id, or -1.
    int AddFeatureRecord(Feature2dBase* stored, const DrawingFeatureBase* drawing, int position, int newNumber);
    /// Makes the records of the features of a loaded drawing, keeping their numbers. A
    /// feature whose record cannot be made is removed from the drawing. 1.
    int AddDrawingFeatureRecord(DrawingFeatureBase* drawing);
    /// Resolves (compound types), boxes and points (texts, components, images, OLE objects)
    /// the stored feature into its record. 1.
    int SetFeatureDisplayData(int recordID, const DrawingFeatureBase* drawing, const Feature2dBase* stored);
    /// Empties the node and destroys its feature with its image data; the record stays. 0 for
    /// an empty node.
    int DeleteFeature(DrawingFeatureBase* drawing, int position);
    /// 0 for a hatch of a user-defined pattern that the pattern table lacks.
    int AddHatchFeature(Hatch2dFeature* hatch);
    /// Removes the features whose layer is missing or a layer group, and the groups this
    /// leaves empty; records and sends nothing (used before the records of a load are made).
    void CheckFeatureLayer();
    /// The stored feature of a live record and its drawing; null when there is none.
    Feature2dBase* GetStoredFeature(int recordID, DrawingFeatureBase** drawing = nullptr) const;
    const FeatureRecordInfo* GetFeatureRecord(int recordID) const;

    // Groups and components entering the document.
    /// Links the component to this document's definition of its id: 0 when there is none.
    int AddDrawComponentFeature(DrawComponent2dFeature* component);
    /// Removes the values of the ids from a placed component of the definition, or from the
    /// members of a group at any depth: whether any was removed.
    int RemoveDrawComponentAttributeValue(Feature2dBase* feature, long id, const CDWordArray& attributeIds);
    /// Checks and links the members of the group at any depth: 0 at the first component
    /// without definition or hatch without its user pattern.
    int AddDrawGroupFeature(DrawGroup2dFeature* group);
    /// Removes the group's name from the group name table.
    int RemoveDrawGroupFeature(const DrawGroup2dFeature* group);
    /// Removes the members on missing layers or layer groups, and member groups left empty.
    void CheckDrawGroupFeatureLayer(DrawGroup2dFeature* group);

    /// Adds the box of the feature's record to the box (user2); infinite lines and rays add
    /// nothing. user1 is the document.
    static int GetAllFeatureBox(const DrawingFeatureBase* drawing, const Feature2dBase* feature, void* user1,
        void* user2);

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

private:
    // 1 to 256 bytes.
    static bool IsValidDrawingName(const CString& name);
    // Removes a part drawing with its features (each recorded) and records its deletion.
    int RemovePartDrawing(DrawingFeatureBase* drawing, int redraw);
    // The common steps of the drawing setters: the old settings recorded once the setter
    // accepted, a redraw when asked, the notice and the modified mark.
    template <class Setter>
    int ChangeDrawing(DrawingFeatureBase* drawing, int redraw, Setter setter);
    PartDrawing2dFeature* GetPartDrawing(const CString& name) const;
    Paper2dFeature* GetPaperForChange() const;
    void SendDrawingNotice(int code, DrawingFeatureBase* drawing, int index = 0);
    // Kind 1 to 3 of DrawDataOperationInfo: colour, line type or line width.
    int SetCurrentNumber(int kind, short number);
    // The style's values become the family's setting, with the family's notices.
    void ApplySettingStyle(int family, const FeatureSettingBase* style);
    // The steps of the setting replacements, once the setting was checked.
    int ReplaceFamilySetting(int family, const FeatureSettingBase& setting);
    // False for a hatch setting of a user pattern that the pattern table lacks.
    bool HasUserPattern(int family, const FeatureSettingBase* setting) const;

    // The common steps of the layer mutators: the notice (for codes 8 to 13 the flag tells a
    // group), the modified mark and the redraw, before or after the notice.
    void EndLayerChange(int code, long layerID, long secondID, long thirdID, int redraw, bool redrawFirst);
    // The whole table recorded once the change was made.
    template <class Change>
    int ChangeLayerTable(Change change);
    // A layer's entry recorded as the record kind; a group's change is recorded with the whole
    // table, since the group's entry does not hold the values of its layers.
    template <class Change>
    int ChangeLayerEntry(long id, int kind, Change change);
    long AddLayerEntry(long parent, bool group, const char* name, const LayerFeature* layer,
        LayerFeatureState state);
    // The plain layers an id stands for: the layer, or every layer below the group.
    void GetConcernedLayers(long id, CDWordArray& layers) const;

    // Calls visit(feature) for the features of every drawing in display order, or of every
    // component definition, until it answers true: whether one did. Defined in
    // Draw2dDocumentVisit.h.
    template <class Visit>
    bool AnyDrawingFeature(Visit&& visit) const;
    template <class Visit>
    bool AnyDefineFeature(Visit&& visit) const;

    // The usage walks: one feature's numbers of the kind (0 colour, 1 line type, 2 line
    // width), with the layer that stands in for the feature's own unless it is 0.
    void AddUsedNumbers(const Feature2dBase* feature, int kind, long layerID, TColStd_MapOfInteger& numbers) const;
    int GetUsedNumberMap(int kind, TColStd_MapOfInteger& numbers) const;

    // Links or checks what a stored copy refers to; an image gets its edited image. 0 when
    // this document lacks a component's definition, a group member's or a hatch's pattern.
    int PrepareStoredFeature(Feature2dBase* stored);
    void ReleaseDeletedClientItem(CKV2OleClientItem* item);
    // UpdateFeature, which refuses a record that is not editable when editableOnly is set.
    int UpdateStoredFeature(int recordID, const Feature2dBase* feature, int redraw, WORD copyFlags, bool editableOnly);
    // Redraws when asked, sends the feature notice and marks the owner modified.
    void EndFeatureChange(int redraw, int code, int recordID);

    bool IsFeatureOnLayer(const Feature2dBase* feature, int layerID) const;
    bool IsRecordOnLayer(const FeatureRecordInfo* record, int recordID, int layerID) const;
    // The record id of the next live feature after the position (-1: from the first), on
    // the layer when one is given; -1 at the end.
    int NextRecordInDrawing(const DrawingFeatureBase* drawing, int position, const int* layerID) const;
    int NextRecordInDocument(int recordID, const int* layerID) const;
    int NextRecordOfDrawing(const DrawingFeatureBase* drawing, int recordID, const int* layerID) const;
    bool ListDrawingFeatures(const DrawingFeatureBase* drawing, FeatureRecordLayerList& list,
        FeatureWalkBreakProc breakProc, int& count) const;
    // Lists one feature under its layer, or a group or component on layer 0 under each layer
    // of its resolved features; layers is scratch space.
    void ListDrawingFeature(const Feature2dBase* feature, FeatureRecordLayerList& list, std::vector<int>& layers) const;
    bool EnumerateDrawingLayer(const DrawingFeatureBase* drawing, int layerID, FeatureRecordEnumerateProc proc,
        void* user1, void* user2) const;
};
