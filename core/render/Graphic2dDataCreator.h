#pragma once

#include "Mfc.h"

class Arc2dFeature;
class Arrow2dFeature;
class BSplineCurve2dFeature;
class Circle2dFeature;
class ColorFeatureTable;
class DrawingFeatureBase;
class Ellipse2dFeature;
class EllipseArc2dFeature;
class Feature2dBase;
class Graphic2dBase;
class Graphic2dDataList;
class Graphic2dHatchBase;
class Graphic2dRegion;
class Hatch2dFeature;
class HatchPatternTable;
class Image2dFeature;
class InfiniteLine2dFeature;
class LayerFeature;
class LayerFeatureTable;
class Line2dFeature;
class LineHatchPattern;
class LineTypeFeatureTable;
class LineWidthFeatureTable;
class OleObject2dFeature;
class PointMarker2dFeature;
class Polyline2dFeature;
class Region2dFeature;
class SemiInfiniteLine2dFeature;
class ShapeHatchPattern;
class Text2dFeature;
class TransformFeature;

/// Turns features into display primitives, resolving their colour, line-type and line-width
/// numbers (0 by layer, -1 the feature's own value, any other a table entry) through the
/// document's tables. Composites are exploded by the feature resolver and give the primitives
/// of their pieces; a hatch gives one hatch primitive with its boundary, holes and fill laid
/// out. The creator borrows the five tables (all may be null, then read as empty) and keeps
/// no state between calls.
class Graphic2dDataCreator {
public:
    Graphic2dDataCreator();
    Graphic2dDataCreator(const ColorFeatureTable* colors, const LineTypeFeatureTable* lineTypes,
        const LineWidthFeatureTable* lineWidths, const LayerFeatureTable* layers, const HatchPatternTable* patterns);
    Graphic2dDataCreator(const Graphic2dDataCreator& other) = default;
    Graphic2dDataCreator& operator=(const Graphic2dDataCreator& other) = default;
    virtual ~Graphic2dDataCreator();

    void SetColorFeatureTable(const ColorFeatureTable* table) { m_colorTable = table; }
    void SetLineTypeFeatureTable(const LineTypeFeatureTable* table) { m_lineTypeTable = table; }
    void SetLineWidthFeatureTable(const LineWidthFeatureTable* table) { m_lineWidthTable = table; }
    void SetLayerFeatureTable(const LayerFeatureTable* table) { m_layerTable = table; }

    /// The one primitive of a primitive feature, owned by the caller; null for composites,
    /// Bezier curves, unknown types and a B-spline whose curve cannot be made.
    Graphic2dBase* CreateGraphicDataFromFeature(const Feature2dBase* feature) const;
    /// Appends every primitive the feature gives, composites exploded.
    void CreateGraphicDataListFromFeature(const Feature2dBase* feature, Graphic2dDataList* list) const;
    /// A new list (record id -1) filled as above, owned by the caller.
    Graphic2dDataList* CreateGraphicDataListFromFeature(const Feature2dBase* feature) const;
    /// The list form through a temporary creator over the tables.
    static Graphic2dDataList* CreateGraphicDataFromFeature(const Feature2dBase* feature,
        const ColorFeatureTable* colors, const LineTypeFeatureTable* lineTypes, const LineWidthFeatureTable* lineWidths,
        const LayerFeatureTable* layers, const HatchPatternTable* patterns);

protected:
    Graphic2dBase* CreatePointMarkerGraphicDataFromFeature(const PointMarker2dFeature* feature) const;
    Graphic2dBase* CreateLineGraphicDataFromFeature(const Line2dFeature* feature) const;
    Graphic2dBase* CreatePolylineGraphicDataFromFeature(const Polyline2dFeature* feature) const;
    Graphic2dBase* CreateCircleGraphicDataFromFeature(const Circle2dFeature* feature) const;
    Graphic2dBase* CreateArcGraphicDataFromFeature(const Arc2dFeature* feature) const;
    Graphic2dBase* CreateEllipseGraphicDataFromFeature(const Ellipse2dFeature* feature) const;
    Graphic2dBase* CreateEllipseArcGraphicDataFromFeature(const EllipseArc2dFeature* feature) const;
    Graphic2dBase* CreateBSplineCurveGraphicDataFromFeature(const BSplineCurve2dFeature* feature) const;
    Graphic2dBase* CreateTextGraphicDataFromFeature(const Text2dFeature* feature) const;
    Graphic2dBase* CreateInfiniteLineGraphicDataFromFeature(const InfiniteLine2dFeature* feature) const;
    Graphic2dBase* CreateSemiInfiniteLineGraphicDataFromFeature(const SemiInfiniteLine2dFeature* feature) const;
    Graphic2dBase* CreateArrowGraphicDataFromFeature(const Arrow2dFeature* feature) const;
    /// Null for a hatch type other than solid, pattern and user-defined.
    Graphic2dBase* CreateHatchGraphicDataFromFeature(const Hatch2dFeature* feature) const;
    Graphic2dBase* CreateImageGraphicDataFromFeature(const Image2dFeature* feature) const;
    Graphic2dBase* CreateOleObjectGraphicDataFromFeature(const OleObject2dFeature* feature) const;
    /// One region primitive whose edges carry the region's attributes (the list form explodes
    /// regions into their edges instead).
    Graphic2dBase* CreateRegionGraphicDataFromFeature(const Region2dFeature* feature) const;

    /// Record id and layer id, then the pen.
    void CreateBaseGraphicDataFromFeature(const Feature2dBase* feature, Graphic2dBase* data) const;
    /// Colour, dash pattern and pen width. A number 0 reads the layer's number, a layer group's
    /// too; a layer the table lacks gives the own colour, a solid line and the own width.
    void SetFeatureBasePenInfo(const Feature2dBase* feature, Graphic2dBase* data) const;

    // Single values, for hatch patterns, pattern lines and backgrounds: here a layer group,
    // like a layer the table lacks, gives the own colour, a solid line and the own width.
    COLORREF GetFeatureColor(short colorNo, COLORREF color, long layerID) const;
    COLORREF GetFeatureColor(const Feature2dBase* feature) const;
    /// Empties the array first.
    void GetFeatureLineTypeArray(short lineTypeNo, long layerID, CArray<double, double>& pitches) const;
    void GetFeatureLineTypeArray(const Feature2dBase* feature, CArray<double, double>& pitches) const;
    double GetFeatureLineWidth(short widthNo, double width, long layerID) const;
    double GetFeatureLineWidth(const Feature2dBase* feature) const;

    /// The resolver's callback: appends the feature's primitives to the list user1 with the
    /// creator user2; always 1.
    static int CreateGraphicDataFromResolveFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature,
        void* list, void* creator);

private:
    // The base pen of the feature's numbers read as if it lay on the layer.
    void SetPenInfo(const Feature2dBase* feature, long layerID, Graphic2dBase* data) const;
    // The layer a number 0 refers to; null when the table lacks it.
    const LayerFeature* FindLayer(long layerID) const;
    // The table's colour of the number; black outside the table.
    COLORREF TableColor(short colorNo) const;
    // The table's width of the number; 0 outside the table.
    double TableWidth(short widthNo) const;
    void TableLineType(short lineTypeNo, CArray<double, double>& pitches) const;

    void SetUserDefinedPattern(const Hatch2dFeature* hatch, Graphic2dHatchBase* data) const;
    void SetShapePattern(const Hatch2dFeature* hatch, const ShapeHatchPattern* pattern, const TransformFeature& transform,
        Graphic2dHatchBase* data) const;
    void SetLinePattern(const Hatch2dFeature* hatch, const LineHatchPattern* pattern, const TransformFeature& transform,
        Graphic2dHatchBase* data) const;
    // The region's pen and display flag on the primitive, and its edges with the attributes of
    // edgeOwner; the region is read as if it lay on layerID.
    void FillRegion(const Region2dFeature* region, int layerID, const Feature2dBase* edgeOwner,
        Graphic2dRegion* data) const;

    const ColorFeatureTable* m_colorTable;
    const LineTypeFeatureTable* m_lineTypeTable;
    const LineWidthFeatureTable* m_lineWidthTable;
    const LayerFeatureTable* m_layerTable;
    const HatchPatternTable* m_hatchPatternTable;
};
