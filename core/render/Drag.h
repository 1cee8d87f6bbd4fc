// The preview of features that a command moves, copies, turns or scales, following the pointer.
#pragma once

#include "Mfc.h"

#include <Bnd_Box2d.hxx>
#include <gp_Pnt2d.hxx>

#include <memory>
#include <vector>

class Draw2dDocument;
class Draw2dView;
class DrawingFeatureBase;
class Feature2dBase;
class Graphic2dDataCreator;
class Graphic2dDataList;

/// Keeps copies of the dragged features in their drawings' coordinates and turns them once into
/// translucent display primitives in world coordinates, scaled and turned about the base point.
/// Each pointer move then only places those primitives (from the base point to the pointer,
/// turned about it) and draws them with the view's graphic manager, inside the view's
/// temporary-feature bracket; the placed box is registered so that RestoreView erases it. Any
/// change of base point, scales, angle or features drops the preview (IsEmptyDragData nonzero).
class Drag : public CObject {
    DECLARE_DYNAMIC(Drag)
public:
    /// The alpha of every preview primitive.
    static constexpr BYTE PreviewAlpha = 200;
    /// The break test is asked after every this many primitives.
    static constexpr int BreakInterval = 200;
    /// The frame colour of a dragged image or OLE object.
    static constexpr COLORREF FrameColor = 0x00FF00;

    Drag();
    ~Drag() override;
    Drag(const Drag&) = delete;
    Drag& operator=(const Drag&) = delete;

    /// Appends the drawing with an own copy of the feature and drops the preview. An image or
    /// an OLE object is kept as a green polyline along its bounds, so that only its frame is
    /// dragged. A null feature is ignored.
    void AddFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature);
    /// Deletes the copies; the preview stays until it is dropped.
    void ClearFeature();
    /// Deletes the copies for which the test (given the copy's drawing, never dereferenced by
    /// the drag, and the copy) answers true, and drops the preview when any went: the number
    /// deleted.
    template <class Test>
    int RemoveFeatures(Test test)
    {
        const size_t before = m_features.size();
        std::erase_if(m_features, [&](const DraggedFeature& f) { return test(f.drawing, f.copy.get()); });
        const int removed = static_cast<int>(before - m_features.size());
        if (removed > 0)
            ClearDragData();
        return removed;
    }
    /// Nothing within 1e-7 of the base point; else drops the preview and stores the point: 1.
    int SetOrigin(const gp_Pnt2d& origin);
    /// Drops the preview for any other value; stores the value either way: 1.
    int SetAngle(double angle);
    /// Nothing for the stored factors; else drops the preview and stores both: 1.
    int SetScale(double scaleX, double scaleY);
    /// Drops the preview; nothing while it is empty.
    void ClearDragData();
    int IsEmptyDragData() const { return m_empty; }

    /// Builds the preview of the features with the view's conversions and the document's tables:
    /// 1 (the preview stays empty without features); 0 without a view.
    int CalculateDragData(const Draw2dDocument* document, const Draw2dView* view);
    /// Draws the preview moved from the base point to the point and turned by the angle
    /// (degrees, counter-clockwise) about it, and registers its box for RestoreView: the AND of
    /// the drawing results, 0 without a preview. Stops early when the break test answers 0.
    int DrawDrag(const Draw2dDocument* document, Draw2dView* view, const gp_Pnt2d& point, double angle);

    const gp_Pnt2d& GetOrigin() const { return m_origin; }
    double GetAngle() const { return m_angle; }
    void GetScale(double& scaleX, double& scaleY) const
    {
        scaleX = m_scaleX;
        scaleY = m_scaleY;
    }
    int GetFeatureSize() const { return static_cast<int>(m_features.size()); }
    const Feature2dBase* GetFeature(int index) const { return m_features.at(static_cast<size_t>(index)).copy.get(); }
    int GetDragDataSize() const { return static_cast<int>(m_dragData.size()); }
    const Graphic2dDataList* GetDragData(int index) const { return m_dragData.at(static_cast<size_t>(index)).get(); }
    /// The union of the boxes of the preview features, world coordinates.
    const Bnd_Box2d& GetDragBox() const { return m_box; }

private:
    struct DraggedFeature {
        const DrawingFeatureBase* drawing;
        std::unique_ptr<Feature2dBase> copy;
    };

    // 0 (break) when input that ends the preview was noted since the drawing began.
    int BreakDrawDrag(const Draw2dView* view) const;
    // Appends the display primitives and the box of one world feature.
    void AddDragData(const Draw2dView* view, const Graphic2dDataCreator& creator,
        const DrawingFeatureBase* drawing, const Feature2dBase* local, long recordID);
    // Registers the placed box, its open sides from the view's world rectangle.
    void RegisterPlacedBox(Draw2dView* view, const gp_Pnt2d& point, double angle) const;

    gp_Pnt2d m_origin;
    double m_scaleX;
    double m_scaleY;
    double m_angle;
    int m_empty;
    Bnd_Box2d m_box;
    std::vector<DraggedFeature> m_features;
    std::vector<std::unique_ptr<Graphic2dDataList>> m_dragData;
    // Of the preview primitives: the widest pen (world) and whether a point marker is among them,
    // for the margin of the erased area.
    double m_maxPenWidth = 0.0;
    bool m_hasPointMarker = false;
};
