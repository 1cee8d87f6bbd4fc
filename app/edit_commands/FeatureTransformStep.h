// The transform-and-store step that the commands carrying features share.
#pragma once

#include "Mfc.h"

#include <gp_Pnt2d.hxx>

#include <memory>

class CKV2OleClientItem;
class CommandBase;
class Draw2dDocument;
class Draw2dView;
class DrawingFeatureBase;
class Feature2dBase;
class TransformFeature;

/// One undo step of an edit command that stores transformed features: the move, copy, rotate
/// and scale commands, and the cut-move, mirror, arranged-copy and paste commands after them.
///
/// The constructor opens one unnamed undo step on the command's document; Close (or the
/// destructor) ends it and then redraws every feature once (UpdateAllFeatures(1)), however
/// many features were stored. Between the two, a command works feature by feature:
///  1. the points it holds in world (paper) coordinates are taken into the feature's own
///     drawing with ToDrawing (or MakeTransform), so that a feature of a part drawing moves by
///     the paper distance expressed in that drawing's scale and origin;
///  2. Transformed builds the transformed copy and checks it the way every such command must
///     (a lead rebuilt, a hatch's region still valid, a dimension recomputed);
///  3. Replace stores the copy under the feature's record id, or Add stores it as a new
///     feature of a drawing (an OLE object then gets an item of its own).
/// A feature that fails any of these stays as it was; the others are still stored in the same
/// step, and the caller decides what the failure means (no message is shown here).
/// TransformFeatures runs these steps over a list of record ids for the plain move or copy.
class FeatureTransformStep {
public:
    /// What Add did with a copy.
    enum AddResult : int {
        AddRefused = 0, ///< the document refused the copy
        AddStored = 1, ///< stored under a new record id
        AddSkipped = 2, ///< an OLE object whose item could not be cloned: nothing stored
    };
    /// Whether TransformFeatures replaces the features or adds copies of them.
    enum StoreMode : int {
        StoreInPlace = 0,
        StoreCopies = 1,
    };

    /// Opens the undo step on the document of the command's manager (nothing without one).
    explicit FeatureTransformStep(CommandBase& command);
    FeatureTransformStep(const FeatureTransformStep&) = delete;
    FeatureTransformStep& operator=(const FeatureTransformStep&) = delete;
    /// Close, when not yet closed.
    ~FeatureTransformStep();

    /// Ends the undo step (a step that recorded nothing leaves none) and redraws all features
    /// once; later calls do nothing.
    void Close();
    /// Ends the undo step without redrawing, so that a caller may still undo it before Close:
    /// 1 when it recorded a step, 0 when it recorded nothing or was not open.
    int EndUndo();

    /// The command's document, or null.
    Draw2dDocument* GetDocument() const { return m_document; }

    /// A point of the active drawing in world coordinates, through the manager's active view,
    /// else through the active drawing's own conversion.
    static gp_Pnt2d ActiveToWorld(const CommandBase& command, const gp_Pnt2d& local);

    /// A world point in the coordinates of the drawing, through the active view
    /// (Draw2dView::ConvertPointWorldToLocal); through the drawing's own conversion when no
    /// drawing view is active.
    gp_Pnt2d ToDrawing(const DrawingFeatureBase* drawing, const gp_Pnt2d& world) const;
    /// The transform of the move commands for a feature of the drawing: scaled by scale X and
    /// scale Y and turned by the angle (degrees) about the world origin point, which lands on
    /// the world locate point, both taken into the drawing first. The size scale is scale X;
    /// scales and angle are used as they are in every drawing.
    TransformFeature MakeTransform(const DrawingFeatureBase* drawing, const gp_Pnt2d& worldOrigin, double scaleX,
        double scaleY, double angle, const gp_Pnt2d& worldLocate) const;

    /// The transformed copy of the feature, checked: a lead is rebuilt (UpdateLeadFeature with
    /// its own setting), a hatch must still have a valid region, a dimension is recomputed
    /// with its own setting (UpdateDimensionFeature(copy, null, 0, 1.0, 1.0)); other types
    /// (balloons and texts too) are taken as transformed. Null when the type has no transform
    /// rule, the rule fails or a check fails.
    static std::unique_ptr<Feature2dBase> Transformed(const TransformFeature& transform, const Feature2dBase& feature);

    /// Replaces the feature under the record id with a copy of the given one, keeping the old
    /// feature's attributes and without redrawing (UpdateFeature(id, copy, 0, 3)): 1 when
    /// stored, 0 when refused (a feature that is not editable, for one).
    int Replace(int recordID, const Feature2dBase& copy);
    /// Adds a copy of the feature to the drawing without redrawing (AddFeature(copy, drawing,
    /// 0)), with the feature's layer, style and attributes. An OLE object's copy first gets an
    /// item of its own: one of the document's item class (Draw2dDocument::CreateOleClientItem),
    /// cloned from the feature's item (COleClientItem::CreateCloneFrom) with its extent taken
    /// over (UpdateItemExtent). A clone that fails deletes the new item and answers
    /// AddSkipped; a refused copy deletes it too. The feature passed in is left as given.
    int Add(Feature2dBase& copy, const DrawingFeatureBase* drawing);
    /// A new item of the document's item class (Draw2dDocument::CreateOleClientItem) holding
    /// a clone of the source item's object (COleClientItem::CreateCloneFrom), its extent taken
    /// over (UpdateItemExtent); the caller's. Null, with nothing left behind, when no item can
    /// be made or the clone fails.
    static CKV2OleClientItem* CloneOleItem(Draw2dDocument& document, const CKV2OleClientItem& source);
    /// Adds a copy of a feature of another document (the source) to the target's drawing with
    /// Draw2dDocument::AddFeature(feature, drawing, source, redraw), which carries over the
    /// layer, line type, user hatch pattern and component definition it uses. An OLE object
    /// first gets a clone of its item made in the target (CloneOleItem); the target gives the
    /// stored feature an item of its own, so the clone goes again either way. The new record
    /// id, or -1 when the clone fails or the target refuses the copy.
    static int AddFromDocument(Draw2dDocument& target, const Feature2dBase& feature, const DrawingFeatureBase* drawing,
        const Draw2dDocument& source, int redraw);

    /// The move or copy of the listed features, in list order: each feature is transformed in
    /// its own drawing (MakeTransform with the world base and placement points) and checked
    /// (Transformed), then replaced under its record id or added to its drawing beside the
    /// source. Records whose feature is gone are skipped, and so are OLE objects whose item
    /// could not be cloned. 1 when every other feature was stored, else 0 (the features that
    /// failed stay as they were).
    int TransformFeatures(const CDWordArray& recordIDs, const gp_Pnt2d& worldBase, double scaleX, double scaleY,
        double angle, const gp_Pnt2d& worldPlace, StoreMode mode);

private:
    Draw2dDocument* m_document;
    const Draw2dView* m_view;
    bool m_open;
};
