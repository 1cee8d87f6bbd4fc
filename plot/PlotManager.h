// Plotting one drawing of a document onto a printer page.
#pragma once

#include "GdiplusEnums.h"
#include "Mfc.h"

#include <Bnd_Box2d.hxx>

#include <cstdint>

// Open CASCADE types passed by reference only.
class gp_Dir2d;
class gp_Pnt2d;
template <class TheItemType>
class NCollection_Sequence;
typedef NCollection_Sequence<gp_Pnt2d> TColgp_SequenceOfPnt2d;

enum HatchPatternType : int32_t;
enum LocateAlignment : int32_t;
enum TextOrientType : int32_t;

class Arrow2dFeature;
class BSplineCurve2dFeature;
class Circle2dFeature;
class Arc2dFeature;
class DeviceContext;
class Draw2dDocument;
class DrawingFeatureBase;
class Ellipse2dFeature;
class EllipseArc2dFeature;
class Feature2dBase;
class Hatch2dFeature;
class Image2dFeature;
class InfiniteLine2dFeature;
class Line2dFeature;
class OleObject2dFeature;
class PointMarker2dFeature;
class Polyline2dFeature;
class Region2dFeature;
class SemiInfiniteLine2dFeature;
class Text2dFeature;
typedef DeviceContext* HDC;

namespace Gdiplus {
class Font;
class FontFamily;
class Graphics;
class GraphicsPath;
class HatchBrush;
class Matrix;
class Pen;
class Region;
class SolidBrush;
class StringFormat;
} // namespace Gdiplus

/// Draws one drawing of a document onto a page through GDI+: the paper with every printable
/// part drawing placed on it, or one part drawing alone in its own coordinates. Nothing is
/// kept between calls: each PlotOut walks the document's features again.
///
/// The frame (BeginPlotOut) works in millimetres of the drawing with Y up. It opens a graphics
/// container, so its transform applies before the caller's world transform, its clip stays
/// within the caller's clip, and all of it is undone when PlotOut returns. Inside the frame the
/// page unit is millimetres at page scale 1 whatever the caller's: a print preview zooms and
/// scrolls the page with its world transform. The device context is only asked for the page
/// measures (GetDeviceCaps): the printer's own, also when the graphics draws elsewhere.
///
/// While framed, the drawing routines read the document, the graphics and the visible box
/// from the object. Each routine gets one primitive feature (resolved out of compound
/// features, and for the paper already placed by its part drawing's scale, angle and origin);
/// results are not collected. The routines answer 1 when the paint call succeeded and 0 when
/// a guard refused the input or the call failed (its status then stays in the graphics).
///
/// Pens carry the feature's width in world units, so lines scale with the plot; with widths
/// not printable every pen is the device's thinnest line. Curves go to the graphics as paths
/// of arcs and ellipses, so a vector target keeps them curves.
class PlotManager : public CObject {
    DECLARE_DYNAMIC(PlotManager)
public:
    PlotManager();
    /// Frees nothing: everything the object points to is borrowed.
    ~PlotManager() override;
    PlotManager(const PlotManager&) = delete;
    PlotManager& operator=(const PlotManager&) = delete;

    /// Plots the drawing (the paper when its type is 1, else that part drawing) onto the
    /// graphics, with the printer's device context for the page measures: always 1. Nothing
    /// is drawn for a null graphics or context or an empty output box. The graphics' state is
    /// the caller's again afterwards, and the object idle.
    int PlotOut(const Draw2dDocument* document, const DrawingFeatureBase* drawing, Gdiplus::Graphics* graphics,
        HDC deviceContext);

    // Marker and arrow shapes at a point, framed only (0 outside PlotOut). Sizes are world
    // lengths, angles degrees counter-clockwise. Marker lines are hairlines without dashes;
    // arrow lines have the given width and no dashes; fills are monochrome-converted.
    /// A diamond one device pixel across each way, whatever the size.
    int DrawDotMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point);
    /// Three strokes of the size through the point, 60 degrees apart.
    int DrawAsteriskMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle);
    /// Two strokes: + when upright, else x.
    int DrawXMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle, int upright);
    int DrawCircleMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle, int filled);
    int DrawSquareMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle, int filled);
    /// Equilateral, of the size as its height, its centroid on the point and its apex up at angle 0.
    int DrawTriangleMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle,
        int filled);
    /// A head 3 sizes long and 1 wide pointing along the angle: style 0 and 3 closed outline,
    /// 1 filled, 2 open. Nothing (0) for a size not above 0, as for every arrow shape.
    int DrawArrowArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& tip, double size, double angle,
        int style);
    int DrawBoxArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& point, double size, double angle,
        int filled);
    int DrawDotArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& point, double size, int filled);
    /// Two quarter arcs meeting at the point: 1 only when both were drawn.
    int DrawIntegralArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& point, double size,
        double angle);
    int DrawSlashArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& point, double size, double angle);

    /// A text at its point, framed only: each character measured alone with the process's
    /// text measurer at the height (millimetres) and set beside the one before with the space
    /// and width ratio, each line placed by the alignment and the line pitch (line space plus
    /// the font's line spacing), slanted, mirrored, turned by the angle and moved to the point.
    /// A line is one run of the face's glyphs under its placement, so a printer or PDF keeps
    /// it as text; outline texts, and characters the face lacks, go as paths. Filled with the
    /// colour, or for outline texts traced with the thinnest pen (monochrome applies). 1 when
    /// drawn; 0 for an empty text or when no font or paint can be made.
    int DrawText(COLORREF color, BYTE alpha, const CString& text, const gp_Pnt2d& point, LocateAlignment alignment,
        double layoutWidth, double layoutHeight, TextOrientType orientation, double angle, const CString& fontName,
        double height, double widthRatio, double space, double lineSpace, int bold, double slant, int outline,
        int reverseTopBottom, int reverseLeftRight, int wrap);
    /// Fills the region with a built-in hatch style, its lines in the foreground and its gaps
    /// in the background, both with the alpha and never monochrome: 1 when filled.
    int DrawHatchPattern(COLORREF background, COLORREF foreground, BYTE alpha, HatchPatternType type,
        const Gdiplus::Region* region);

    // Font helpers; the caller deletes the result.
    /// The installed family of the face, or of "ＭＳ ゴシック" when the face is not installed;
    /// null for an empty name or when neither is.
    static Gdiplus::FontFamily* CreateFontFamily(const CString& name);
    /// A font of the face's family at the em size in millimetres, of "ＭＳ ゴシック" when the
    /// family lacks an upright face of the weight; null for an empty name, a size not above 0
    /// or when no family is installed.
    static Gdiplus::Font* CreateFontA(const CString& name, double size, int bold);
    /// The string format's alignments (and for vertical writing its direction flags) for an
    /// alignment code; 0, and the format unchanged, for a code outside 0 to 8.
    static int SetTextAlignment(LocateAlignment alignment, TextOrientType orientation, Gdiplus::StringFormat& format);

protected:
    /// Sets up the frame: 1, or 0 (no container opened) for a null argument, an empty output
    /// box or a page the box cannot be fitted to.
    int BeginPlotOut(Gdiplus::Graphics* graphics, HDC deviceContext);
    /// Closes the container and forgets the graphics, context and visible box: 1.
    int EndPlotOut();

    /// The physical page, the printable area and the printable area's offset from the sheet's
    /// top-left corner, in millimetres (0 for a device without resolution).
    void GetDeviceSize(double& width, double& height) const;
    void GetDeviceDrawSize(double& width, double& height) const;
    void GetDeviceOffset(double& x, double& y) const;
    /// The part of the drawing to plot by the plot setting's range mode: the paper (0), the
    /// features' extent with at least 2 units of margin (1), the drawing's print range or the
    /// paper when it has none (2); empty for other modes or no features.
    void GetOutputBox(Bnd_Box2d& box) const;

    /// The walk by drawing kind; each returns 1.
    int PlotOutDrawDocument();
    int PlotOutPaperFeature();
    int PlotOutPartDrawingFeature();
    /// One feature of the drawing: primitives to their routine, leaders, balloons and
    /// dimensions resolved one level, groups and components fully; 0 for a type with no
    /// routine (regions among them) and for null.
    int PlotOutFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature);
    /// One primitive to its drawing routine; 0 for a type with no routine.
    int PlotOutFeature(const Feature2dBase* feature);
    /// The resolver's callbacks: user1 the PlotManager, user2 null or the part drawing's
    /// TransformFeature (paper walk). Parts on unprintable layers are skipped; always 1.
    static int PlotOutResolveFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature, void* user1,
        void* user2);
    static int PlotOutResolvePaperFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature,
        void* user1, void* user2);

    // Colours: black for every colour when the plot setting converts to monochrome.
    COLORREF ConvertColor(COLORREF color) const;
    /// (1 - t) x 255 for a transparency t of 0 to 1.
    static BYTE ConvertTransparency(float transparency);
    /// The same number: the built-in patterns are numbered as the hatch styles.
    static Gdiplus::HatchStyle ConvertToGdiPlusHatchStyle(HatchPatternType type);

    // Creators: the caller deletes the result.
    /// The pen of a line: monochrome, the width (0 when widths are not printable), the dash
    /// pattern by the document's line-pitch modes, caps and joins by its cap and join modes.
    /// Null for a negative width.
    Gdiplus::Pen* CreatePen(COLORREF color, BYTE alpha, double width, const CArray<double, double>* dashPattern) const;
    /// Monochrome only when convert is not 0.
    Gdiplus::SolidBrush* CreateSolidBrush(COLORREF color, BYTE alpha, int convert) const;
    /// Never monochrome: the pattern's lines in the foreground, its gaps in the background.
    Gdiplus::HatchBrush* CreateHatchBrush(Gdiplus::HatchStyle style, COLORREF background, COLORREF foreground,
        BYTE alpha) const;

    // Primitives in world coordinates. Angles are normalised to [0, 360); an arc runs from
    // its start to its end angle the way its clockwise flag says, so equal angles draw nothing.
    /// Nothing (0) when the ends are equal.
    int DrawLine(COLORREF color, BYTE alpha, double width, const CArray<double, double>* dashPattern,
        const gp_Pnt2d& start, const gp_Pnt2d& end);
    /// One figure, closed when the last point equals the first; 0 under 2 points.
    int DrawPolyline(COLORREF color, BYTE alpha, double width, const CArray<double, double>* dashPattern,
        const TColgp_SequenceOfPnt2d& points);
    /// 0 for a radius not above 0, as for every ellipse.
    int DrawEllipse(COLORREF color, BYTE alpha, double width, const CArray<double, double>* dashPattern,
        const gp_Pnt2d& center, double majorRadius, double minorRadius, double angle);
    int FillEllipse(COLORREF color, BYTE alpha, const gp_Pnt2d& center, double majorRadius, double minorRadius,
        double angle);
    int DrawEllipseArc(COLORREF color, BYTE alpha, double width, const CArray<double, double>* dashPattern,
        const gp_Pnt2d& center, double majorRadius, double minorRadius, double angle, double startAngle,
        double endAngle, int clockwise);
    int DrawCircle(COLORREF color, BYTE alpha, double width, const CArray<double, double>* dashPattern,
        const gp_Pnt2d& center, double radius);
    int FillCircle(COLORREF color, BYTE alpha, const gp_Pnt2d& center, double radius);
    int DrawArc(COLORREF color, BYTE alpha, double width, const CArray<double, double>* dashPattern,
        const gp_Pnt2d& center, double radius, double startAngle, double endAngle, int clockwise);
    /// Alternate fill; 0 under 2 points.
    int FillPolygon(COLORREF color, BYTE alpha, const TColgp_SequenceOfPnt2d& points, int convert);
    int FillRegion(COLORREF color, BYTE alpha, const Gdiplus::Region* region);
    /// Across the visible box; 0 when the line misses it or only touches it.
    int DrawInfiniteLine(COLORREF color, BYTE alpha, double width, const CArray<double, double>* dashPattern,
        const gp_Pnt2d& point, const gp_Dir2d& direction);
    /// From the start (or where it enters the visible box) to where it leaves it.
    int DrawSemiInfiniteLine(COLORREF color, BYTE alpha, double width, const CArray<double, double>* dashPattern,
        const gp_Pnt2d& point, const gp_Dir2d& direction);

    // Region paths.
    /// Adds one boundary edge (line, polyline, circle, arc, ellipse, elliptic arc, B-spline):
    /// 1, or 0 when nothing was added (an arc of zero sweep, another type).
    int AddPath(Gdiplus::GraphicsPath* path, const Feature2dBase* edge) const;
    /// The region's edges in order, winding fill; null without edges. The caller deletes it.
    Gdiplus::GraphicsPath* CreatePath(const Region2dFeature* region) const;
    /// Null without a path. The caller deletes it.
    Gdiplus::Region* CreateRegion(const Region2dFeature* region) const;

    // The drawing routines, one per primitive type, with the feature's effective colour,
    // width and line type. Virtual: a subclass may see every primitive the walk hands over.
    virtual int DrawPointMarkerFeature(const PointMarker2dFeature* feature);
    virtual int DrawLineFeature(const Line2dFeature* feature);
    virtual int DrawPolylineFeature(const Polyline2dFeature* feature);
    virtual int DrawCircleFeature(const Circle2dFeature* feature);
    virtual int DrawArcFeature(const Arc2dFeature* feature);
    virtual int DrawEllipseFeature(const Ellipse2dFeature* feature);
    virtual int DrawEllipseArcFeature(const EllipseArc2dFeature* feature);
    virtual int DrawBSplineCurveFeature(const BSplineCurve2dFeature* feature);
    virtual int DrawTextFeature(const Text2dFeature* feature);
    virtual int DrawInfiniteLineFeature(const InfiniteLine2dFeature* feature);
    virtual int DrawSemiInfiniteLineFeature(const SemiInfiniteLine2dFeature* feature);
    virtual int DrawArrowFeature(const Arrow2dFeature* feature);
    virtual int DrawHatchFeature(const Hatch2dFeature* feature);
    virtual int DrawImageFeature(const Image2dFeature* feature);
    virtual int DrawOleObjectFeature(const OleObject2dFeature* feature);
    /// The outline of a region (hatch boundaries): 1 without drawing when its display flag is
    /// clear; 0 without edges or when an arc edge has zero sweep.
    virtual int DrawRegionFeature(const Region2dFeature* feature);

    // The user-defined fills of a hatch inside its area (its outer region less its holes),
    // clipped to the area and with the frame's clip back afterwards. 1 when drawn; 0 for a
    // pattern the document lacks, a lattice with no cells or a fill of too many lines or
    // copies, which is not drawn.
    /// The line families, each across the area's bounding rectangle.
    int DrawLinePatternHatchFeature(const Hatch2dFeature* feature, Gdiplus::Region* area);
    /// The motif on every lattice point from which it can reach the area.
    int DrawShapePatternHatchFeature(const Hatch2dFeature* feature, Gdiplus::Region* area);

    const Draw2dDocument* m_document = nullptr;
    const DrawingFeatureBase* m_drawing = nullptr;
    Gdiplus::Graphics* m_graphics = nullptr;
    HDC m_deviceContext = nullptr;
    Gdiplus::GraphicsContainer m_container = 0;
    /// The drawing's plane that falls inside the printable area (world coordinates).
    Bnd_Box2d m_visibleBox;

private:
    // Device pixels of one GetDeviceCaps index in millimetres along the resolution index.
    double DeviceMillimetres(int index, int resolutionIndex) const;
    int IsPrintableLayer(int layerID) const;

    // Device pixels of a world length along x, and the world length of device pixels.
    double DevicePixels(double worldLength) const;
    double WorldLength(double devicePixels) const;
    // The feature's effective colour, width and dash pattern.
    void GetFeaturePen(const Feature2dBase* feature, COLORREF& color, double& width,
        CArray<double, double>& dashPattern) const;
    // Strokes or fills a path with a new pen or brush.
    int StrokePath(COLORREF color, BYTE alpha, double width, const CArray<double, double>* dashPattern,
        const Gdiplus::GraphicsPath& path);
    int FillPath(COLORREF color, BYTE alpha, int convert, const Gdiplus::GraphicsPath& path);
    // One edge onto a path; zeroSweep tells an arc of no sweep from an edge of no shape.
    int AddEdge(Gdiplus::GraphicsPath* path, const Feature2dBase* edge, double tolerance, bool& zeroSweep) const;
    // Sets the world transform so that the rectangle (0, 0, width, height), y down, fills the
    // parallelogram of the upper-left (fourth), upper-right (third) and lower-left (first)
    // corners; the previous transform is returned for restoring.
    bool PlaceOnCorners(const TColgp_SequenceOfPnt2d& corners, double width, double height,
        Gdiplus::Matrix& previous);
};
