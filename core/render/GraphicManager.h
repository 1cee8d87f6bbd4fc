// The one renderer of the core: its coordinate spaces, drawing passes, pens and display
// modes, the drawing operations and primitive dispatch, and text measurement.
#pragma once

#include "CharacterRange.h"
#include "DeviceContext.h"
#include "FeatureTypes.h"
#include "GdiplusEnums.h"
#include "GdiplusTypes.h"
#include "HatchPatternType.h"
#include "Mfc.h"
#include "TextMeasurer.h"

#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>

#include <memory>
#include <vector>

namespace Gdiplus {
class Bitmap;
class CachedBitmap;
class FontFamily;
class Graphics;
class GraphicsPath;
class HatchBrush;
class Image;
class LinearGradientBrush;
class Matrix;
class Pen;
class Region;
class SolidBrush;
class StringFormat;
} // namespace Gdiplus

#include "LineDisplayModes.h"

class Graphic2dArc;
class Graphic2dArrow;
class Graphic2dBase;
class Graphic2dBSplineCurve;
class Graphic2dDataList;
class Graphic2dEllipse;
class Graphic2dHatchBase;
class Graphic2dImage;
class Graphic2dInfiniteLine;
class Graphic2dLine;
class Graphic2dLinePatternHatch;
class Graphic2dOleObject;
class Graphic2dPointMarker;
class Graphic2dPolyline;
class Graphic2dRegion;
class Graphic2dShapePatternHatch;
class Graphic2dText;

enum LineSmoothingMode : int {
    LineSmoothingNone = 0,
    LineSmoothingAntiAlias = 1,
};

enum TextRenderingHintMode : int {
    TextRenderingHintDefault = 0,
    TextRenderingHintAntiAliased = 1,
    TextRenderingHintClearType = 2,
};

// A callback asked while a long image draws: nonzero to go on.
typedef int (*ImageAbortProc)(void* context);

/// Draws display primitives into a view, a bitmap or a printer, and measures text.
///
/// It maps a rectangle of world coordinates onto a device of a given pixel size, keeping the
/// world rectangle at the device's aspect ratio. Device y grows downward, world y upward.
/// Three ratios tie the spaces together: the scale (screen millimetres per world unit), the
/// page-to-device ratio (pixels per screen millimetre) and pixels per world unit.
class GraphicManager : public CObject {
    DECLARE_DYNAMIC(GraphicManager)
public:
    GraphicManager();
    ~GraphicManager() override;
    GraphicManager(const GraphicManager&) = delete;
    GraphicManager& operator=(const GraphicManager&) = delete;

    // ---- Spaces and conversions (GraphicManager.cpp) ----

    /// FALSE for a size that is not positive. A new size keeps the world rectangle's top-left
    /// corner and its pixels per unit, so a larger device shows more of the drawing.
    int SetDeviceSize(int width, int height);
    void GetDeviceSize(int& width, int& height) const;
    /// Shows the box of the two corners, widened to the device's aspect ratio about its centre.
    /// FALSE, and nothing changed, for a box thinner than 1e-7 or not below 1e15.
    int SetWorldSpace(const gp_Pnt2d& p1, const gp_Pnt2d& p2);
    void GetWorldSpace(gp_Pnt2d& min, gp_Pnt2d& max) const;
    /// Zooms about the centre so that one world unit is `scale` screen millimetres.
    int SetScale(double scale);
    double GetScale() const { return m_scale; }
    double GetRatioWorldtoPage() const { return m_scale; }
    double GetRatioPageToDevice() const { return m_ratioPageToDevice; }
    /// Device pixels per world unit.
    double GetRatioWorldToDevice() const { return m_ratioWorldToDevice; }

    void ConvertPointWorldToDevice(const gp_Pnt2d& world, Gdiplus::PointF& device) const;
    /// Leaves the output unchanged while pixels per unit is below 1e-7.
    void ConvertPointDeviceToWorld(const Gdiplus::PointF& device, gp_Pnt2d& world) const;
    float ConvertLengthWorldToDevice(double length) const;
    /// The pixel count itself while pixels per unit is 0.
    double ConvertLengthDeviceToWorld(int length) const;
    /// The length itself while the scale is 0.
    double ConvertLengthPageToWorld(double length) const;
    float ConvertLengthPageToDevice(double length) const;

    /// The width in world units under the width display mode; 0 for a negative width.
    double ConvertLineWidth(double width) const;
    /// The alpha of a transparency fraction: (1 − t) × 255, truncated.
    static BYTE ConvertTransparency(float transparency);
    /// White for black (0) while the convert-colour mode is on, else the colour.
    COLORREF ConvertColor(COLORREF color) const;

    // ---- Drawing passes (GraphicManagerPass.cpp) ----
    // Each pass first needs the three ratios strictly between 1e-7 and 1e15.

    /// A new graphics on the device context, owned by the manager.
    int BeginDraw(HDC hdc);
    /// The caller's graphics (a printer's or a picture's), not owned.
    int BeginDraw(Gdiplus::Graphics* graphics);
    /// A graphics on the offscreen picture, made at the device size when there is none.
    int BeginDrawOffscreen(HDC hdc);
    int EndDraw();
    /// FALSE without an offscreen picture.
    int EndDrawOffscreen();
    /// Copies the offscreen picture to the device context: with useRedrawClip only the
    /// registered areas (FALSE when none are), else what the context's clip allows. The
    /// redraw clip is emptied.
    int DrawOffscreen(HDC hdc, int useRedrawClip);
    /// A new copy of the offscreen picture that the caller deletes; null without one.
    Gdiplus::Bitmap* GetOffscreenBitmap() const;
    /// Hands the offscreen picture over to the caller, who owns it; the next offscreen pass
    /// makes a new one (not cleared when opaque). Null without a picture or during a pass.
    std::unique_ptr<Gdiplus::Bitmap> TakeOffscreenBitmap();
    /// Takes back a picture that TakeOffscreenBitmap handed over, for the next offscreen pass
    /// to draw over instead of a new one (whose memory costs its first touch); only while the
    /// manager has none, and only an opaque picture of the device's size for a manager whose
    /// passes paint every pixel (SetOpaqueOffscreen). Others are deleted. FALSE when not taken.
    int ReuseOffscreenBitmap(std::unique_ptr<Gdiplus::Bitmap> bitmap);
    int IsOffscreenCreated() const { return m_offscreenBitmap ? TRUE : FALSE; }
    /// The rows of a new opaque offscreen picture not yet cleared: its memory is untouched, and
    /// the first touch costs far more than drawing over it later. 0 for a picture drawn before.
    int GetUnclearedOffscreenRows() const { return m_unclearedOffscreenRows; }
    /// During an offscreen pass, clears the next band of a new picture (rows of at most 64 KiB,
    /// or one row) to white, so that its first touch is spread over steps of bounded cost. The
    /// rows still uncleared.
    int ClearOffscreenBand();
    Gdiplus::Graphics* GetGraphics() const { return m_graphics; }
    /// Fills the whole current graphics with the colour, opaque and unconverted.
    int DrawClear(COLORREF color);

    // Areas restored from the offscreen picture by the next DrawOffscreen(hdc, TRUE), in
    // device pixels: a rectangle grown by one pixel on every side; a path widened by its pen
    // width + 4; a region as it is. Always TRUE.
    int AddRedrawClip(const Gdiplus::RectF& rect);
    int AddRedrawClip(const Gdiplus::GraphicsPath* path, float penWidth);
    int AddRedrawClip(const Gdiplus::Region* region);
    Gdiplus::Region& GetClipRegion() { return *m_clipRegion; }
    const Gdiplus::Region& GetClipRegion() const { return *m_clipRegion; }
    /// While on, the drawing operations register what they paint.
    void SetClipAddMode(int mode) { m_clipAddMode = mode; }
    int IsClipAddMode() const { return m_clipAddMode; }
    /// For a caller whose every offscreen pass paints each pixel (a view's background): the
    /// offscreen picture is made opaque and is not cleared first, and a window of the same
    /// format takes it without a converted copy.
    void SetOpaqueOffscreen(int opaque) { m_opaqueOffscreen = opaque != 0; }

    // ---- Display modes (GraphicManagerPass.cpp) ----
    // Each setter stores the value and returns the previous one.
    int SetLineWidthDisplayMode(int mode);
    int SetLinePitchDisplayMode(int mode);
    int SetLinePitchProportionalMode(int mode);
    int SetLineSmoothingMode(int mode);
    int SetTextRenderingHintMode(int mode);
    /// 0 flat, 1 square ends with flat dashes, 2 round, 3 triangle; others act as 2.
    int SetLineCapMode(int mode);
    /// 0 mitre-clipped, 1 bevel, 2 round; others act as 2.
    int SetLineJoinMode(int mode);
    /// −1, and no change, for a value not above 0.
    double SetBaseLineWidth(double width);
    double SetLineScale(double scale);
    double GetLineScale() const { return m_lineScale; }
    int GetLineSmoothingMode() const { return m_lineSmoothingMode; }
    void SetConvertColorMode(int mode) { m_convertColorMode = mode; }
    int GetConvertColorMode() const { return m_convertColorMode; }
    void SetSelectionColor(COLORREF color) { m_selectionColor = color; }
    COLORREF GetSelectionColor() const { return m_selectionColor; }
    /// Stored for the view; image drawing is not interrupted.
    void SetImageAbortProc(ImageAbortProc proc, void* context);
    static int DrawImageAbort(void* context);

    Gdiplus::Pen* GetPen() const { return m_pen.get(); }
    Gdiplus::SolidBrush* GetSolidBrush() const { return m_solidBrush.get(); }

    // ---- Shapes (GraphicManagerDraw.cpp) ----
    // World points and lengths; angles in degrees counter-clockwise. Outlines set the pen from
    // colour, alpha, width and the optional dash pitches; fills set the solid brush. TRUE when
    // the last drawing call succeeded; FALSE for degenerate input, outside a pass or on failure.

    int DrawLine(COLORREF color, BYTE alpha, double width, const CArray<double, double>* pitches,
        const gp_Pnt2d& start, const gp_Pnt2d& end);
    int DrawRectangle(COLORREF color, BYTE alpha, double width, const CArray<double, double>* pitches,
        const gp_Pnt2d& corner, const gp_Pnt2d& opposite);
    int DrawPolyline(COLORREF color, BYTE alpha, double width, const CArray<double, double>* pitches,
        const gp_Pnt2d* points, int count);
    int FillPolygon(COLORREF color, BYTE alpha, const gp_Pnt2d* points, int count);
    /// The rectangle of the lower-left corner, width and height.
    int FillRectangle(COLORREF color, BYTE alpha, const gp_Pnt2d& corner, double width, double height);
    /// A linear gradient from (color, alpha) at start to (color2, alpha2) at end.
    int FillRectangle(COLORREF color, BYTE alpha, const gp_Pnt2d& start, COLORREF color2, BYTE alpha2,
        const gp_Pnt2d& end, const gp_Pnt2d& corner, double width, double height);
    int DrawEllipse(COLORREF color, BYTE alpha, double width, const CArray<double, double>* pitches,
        const gp_Pnt2d& center, double radiusX, double radiusY, double rotation);
    int FillEllipse(COLORREF color, BYTE alpha, const gp_Pnt2d& center, double radiusX, double radiusY,
        double rotation);
    /// Counter-clockwise from the start to the end angle unless clockwise; equal angles draw nothing.
    int DrawEllipseArc(COLORREF color, BYTE alpha, double width, const CArray<double, double>* pitches,
        const gp_Pnt2d& center, double radiusX, double radiusY, double rotation, double startAngle,
        double endAngle, int clockwise);
    int DrawCircle(COLORREF color, BYTE alpha, double width, const CArray<double, double>* pitches,
        const gp_Pnt2d& center, double radius);
    int FillCircle(COLORREF color, BYTE alpha, const gp_Pnt2d& center, double radius);
    int DrawArc(COLORREF color, BYTE alpha, double width, const CArray<double, double>* pitches,
        const gp_Pnt2d& center, double radius, double startAngle, double endAngle, int clockwise);
    /// Clipped to the world space.
    int DrawInfiniteLine(COLORREF color, BYTE alpha, double width, const CArray<double, double>* pitches,
        const gp_Pnt2d& point, const gp_Dir2d& direction);
    int DrawSemiInfiniteLine(COLORREF color, BYTE alpha, double width, const CArray<double, double>* pitches,
        const gp_Pnt2d& point, const gp_Dir2d& direction);

    /// The four-pixel diamond around the point's pixel.
    int DrawDotMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point);
    /// A circle of a fixed pixel diameter centred on the device position of a world point.
    int DrawDotMarker(COLORREF color, BYTE alpha, int diameter, const gp_Pnt2d& point, int fill);
    int DrawAsteriskMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle);
    int DrawXMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle, int plus);
    int DrawSquareMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle, int fill);
    int DrawTriangleMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle, int fill);
    int DrawCircleMarker(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle, int fill);

    /// Kind 0 and 3 closed outline, 1 filled, 2 open (two barbs); 3s long, s wide.
    int DrawArrowArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& tip, double size, double angle,
        int kind);
    int DrawBoxArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& center, double size, double angle,
        int fill);
    int DrawSlashArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& point, double size, double angle);
    int DrawDotArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& center, double size, int fill);
    int DrawIntegralArrow(COLORREF color, BYTE alpha, double width, const gp_Pnt2d& point, double size,
        double angle);

    // ---- Primitives (GraphicManagerData.cpp) ----
    // A selected primitive is drawn in the selection colour with its own alpha.

    int DrawGraphicData(Graphic2dBase* data);
    /// Every primitive is drawn, even after a failure; the AND of the results, FALSE when empty.
    int DrawGraphicDataList(Graphic2dDataList* list);
    int DrawPointMarkerGraphicData(Graphic2dPointMarker* data);
    int DrawLineGraphicData(Graphic2dLine* data);
    int DrawPolylineGraphicData(Graphic2dPolyline* data);
    int DrawArcGraphicData(Graphic2dArc* data);
    int DrawEllipseGraphicData(Graphic2dEllipse* data);
    int DrawBSplineCurveGraphicData(Graphic2dBSplineCurve* data);
    int DrawInfiniteLineGraphicData(Graphic2dInfiniteLine* data);
    int DrawArrowGraphicData(Graphic2dArrow* data);
    int DrawImageGraphicData(Graphic2dImage* data);
    int DrawOleObjectGraphicData(Graphic2dOleObject* data);
    /// DrawText with the primitive's values.
    int DrawTextGraphicData(const Graphic2dText* data);

    // ---- Regions and hatches (GraphicManagerHatch.cpp) ----
    // Regions are device paths of their edges filled with the winding rule.

    /// The same number.
    static Gdiplus::HatchStyle ConvertToGdiPlusHatchStyle(HatchPatternType type);
    /// Fills with the solid brush; registers the region in clip-add mode.
    int FillRegion(COLORREF color, BYTE alpha, const Gdiplus::Region* region);
    /// Fills with the pattern's lines in the foreground colour on the background colour.
    int FillRegion(COLORREF background, COLORREF foreground, BYTE alpha, HatchPatternType type,
        const Gdiplus::Region* region);
    /// Fills a device path with the solid brush; registers nothing.
    int FillPath(COLORREF color, BYTE alpha, const Gdiplus::GraphicsPath* path);
    /// The outline of a region whose display flag is on (TRUE, drawing nothing, when it is off).
    int DrawRegionGraphicData(const Graphic2dRegion* data);
    /// The fill inside the outer region less the holes, then the outlines, then the selection
    /// cover. FALSE when the outer region gives no path, else the AND of the fill and outlines.
    int DrawHatchGraphicData(const Graphic2dHatchBase* data);

    // ---- Text drawing (GraphicManagerTextDraw.cpp) ----

    /// Paints the glyph outlines of a text laid out as GetTextSize measures it (filled, or
    /// outlined with the thinnest pen). FALSE for an empty text, one under a pixel high, or
    /// when no font family resolves; TRUE once the font exists.
    int DrawText(COLORREF color, BYTE alpha, const CString& text, const gp_Pnt2d& point, LocateAlignment alignment,
        double layoutWidth, double layoutHeight, TextOrientType orientation, double angle, const CString& face,
        double height, double widthRatio, double space, double lineSpace, int bold, double slant, int outline,
        int reverseTopBottom, int reverseLeftRight, int wrap);
    /// Sets a string format's alignments (and, for vertical writing, its direction flags) for
    /// an alignment code; FALSE, and the format unchanged, for any other code.
    static int SetTextAlignment(LocateAlignment alignment, TextOrientType orientation, Gdiplus::StringFormat& format);

    // ---- Text (GraphicManagerText.cpp) ----
    // Texts are laid out one character at a time: each character is measured alone, so the
    // width ratio, character space, slant and vertical writing are applied here and not by the
    // platform's text layout. Lengths are in the unit of the text height (millimetres).

    // The design-unit metrics of a face; FALSE when no font of the face (or the fallback) exists.
    static int GetFontMetrics(const CString& face, int bold, int& emHeight, int& cellAscent, int& cellDescent);
    // The cell ascent and descent of the font at the em height; -1 when no font can be made.
    static float GetTextCellAscent(const CString& face, float height, int bold);
    static float GetTextCellDescent(const CString& face, float height, int bold);

    // Breaks a UTF-16 text into lines that fit the layout width (vertical writing: height); a
    // layout length of 0 or less breaks only at CR LF and LF. FALSE for an empty text or when
    // the font cannot be made.
    static int CalculateTextLayout(const CString& face, float height, int bold, float layoutWidth, float layoutHeight,
        float widthRatio, float space, float slant, TextOrientType orientation,
        const char16_t* text, std::vector<Gdiplus::CharacterRange>& lines);

    // The width and height of the laid-out text before rotation and, when corners is given,
    // the five points of its extent (lower left, lower right, upper right, upper left, lower
    // left) rotated by the angle about the point. The outputs are zeroed first; FALSE for an
    // empty text or when the font cannot be made.
    static int GetTextSize(const CString& text, const gp_Pnt2d& point, LocateAlignment alignment, double layoutWidth,
        double layoutHeight, TextOrientType orientation, double angle, const CString& face,
        double height, double widthRatio, double space, double lineSpace, int bold, double slant,
        int wrap, double& width, double& textHeight, TColgp_SequenceOfPnt2d* corners);

protected:
    /// Grows the width or the height to the device's aspect ratio.
    int CorrectWorldSpace(double& width, double& height) const;

    /// A bitmap of the device size; FALSE when the size is not set.
    int CreateOffscreenBitmap(HDC hdc);
    /// Drops the offscreen picture (ending a pass on it) and empties the redraw clip; TRUE.
    int ClearOffscreenBitmap();
    int ClearCachedBitmap();

    /// Width in world units; pitches are the line type's dash pattern, dash first, or null.
    /// FALSE for a negative width.
    int SetPen(COLORREF color, BYTE alpha, double width, const CArray<double, double>* pitches);
    int SetSolidBrush(COLORREF color, BYTE alpha);
    /// A new brush from p1 (c1) to p2 (c2), repeating; the caller deletes it.
    Gdiplus::LinearGradientBrush* CreateLinearGradientBrush(COLORREF c1, BYTE a1, const Gdiplus::PointF& p1,
        COLORREF c2, BYTE a2, const Gdiplus::PointF& p2) const;
    /// The pen's width in device pixels, as SetPen last set it.
    float GetPenPixelWidth() const;

    /// Strokes a device path with the pen as set, registering it in clip-add mode; TRUE when
    /// the drawing call succeeded.
    int DrawAndRegister(const Gdiplus::GraphicsPath& path);
    /// The world point in device pixels, in double precision.
    void WorldToDeviceExact(const gp_Pnt2d& world, double& x, double& y) const;

    // The measuring font of the face at the em height; null for an empty face, a height that
    // is not positive, or when neither the face nor the fallback face exists.
    static std::unique_ptr<TextMeasureFont> CreateFont(const CString& face, float height, int bold);
    // The installed family that draws the face (itself, its substitute or the fallback's);
    // null for an empty face or when none resolves.
    static std::unique_ptr<Gdiplus::FontFamily> CreateFontFamily(const CString& face);
    // The closed rectangle from the point to point + (width, height) for alignment 0, five
    // zero points for any other; the angle is not applied. TRUE.
    static int GetTextLayoutBounds(const Gdiplus::PointF& point, LocateAlignment alignment, float width, float height,
        double angle, CArray<Gdiplus::PointF, Gdiplus::PointF>& bounds);

    /// A new brush of the style, its lines in the foreground colour and its gaps in the
    /// background colour (the only one converted), both with the alpha; the caller deletes it.
    Gdiplus::HatchBrush* CreateHatchBrush(Gdiplus::HatchStyle style, COLORREF background, COLORREF foreground,
        BYTE alpha) const;
    /// Appends one edge in device pixels, continuing the open figure. FALSE, nothing appended,
    /// for a kind that is not an edge, an arc of sweep 0 or an edge that gives no points.
    int AddPath(Gdiplus::GraphicsPath* path, const Graphic2dBase* edge) const;
    /// The winding path of a region's edges; null without edges or points.
    std::unique_ptr<Gdiplus::GraphicsPath> CreatePath(const Graphic2dRegion* data) const;
    std::unique_ptr<Gdiplus::Region> CreateRegion(const Graphic2dRegion* data) const;
    /// The outer region less every inner region that gives one; null without an outer path.
    std::unique_ptr<Gdiplus::Region> CreateHatchRegion(const Graphic2dHatchBase* data) const;
    /// The families of parallel lines, clipped to the region. FALSE, drawing nothing, for a
    /// spacing not above 1e-7 or more lines than the limit.
    int DrawLinePatternHatchGraphicData(const Graphic2dLinePatternHatch* data, const Gdiplus::Region* region);
    /// Copies of the shape on its lattice, clipped to the region. FALSE, drawing nothing, for
    /// parallel directions, a spacing not above 1e-7, a degenerate box or more copies than the
    /// limit.
    int DrawShapePatternHatchGraphicData(const Graphic2dShapePatternHatch* data, const Gdiplus::Region* region);

private:
    // The scale and both pixel ratios strictly between 1e-7 and 1e15.
    bool HasDrawableSpaces() const;
    // Applies the smoothing mode to the current graphics.
    void ApplySmoothingMode();
    // Smoothing, text hint and page unit of a new pass.
    void SetUpGraphics(bool offscreen);
    void ApplyLineCapMode();
    void ApplyLineJoinMode();
    // A colour of the pen or a brush: converted, with the alpha.
    Gdiplus::Color MakeColor(COLORREF color, BYTE alpha) const;
    COLORREF PrimitiveColor(const Graphic2dBase* data) const;
    // Strokes device points (closed: back to the first) with the pen as set. Points far beyond
    // the device are clipped to it first, each piece keeping its place in the dash pattern.
    int StrokeDevicePoints(const std::vector<double>& xy, bool closed);
    // Fills the device polygon with the solid brush as set (alternate rule), clipped to the
    // device when it reaches far beyond; the drawn bounds in bounds.
    int FillDevicePolygon(const std::vector<double>& xy, Gdiplus::RectF* bounds);
    // The device points of the elliptic arc between two parametric angles (degrees, world sense),
    // finely only where it passes near the device.
    std::vector<double> FlattenEllipseArc(const gp_Pnt2d& center, double radiusX, double radiusY, double rotation,
        double fromAngle, double toAngle) const;
    // The marker's segment of length size through the point, vertical before turning by angle.
    int DrawMarkerStroke(COLORREF color, BYTE alpha, const gp_Pnt2d& point, double size, double angle);
    int DrawPolygonShape(COLORREF color, BYTE alpha, double width, const gp_Pnt2d* points, int count, int fill);
    int DrawImageOnCorners(Gdiplus::Image* image, const TColgp_SequenceOfPnt2d& corners);
    // Sets the graphics' transform so that the rectangle (0, 0, width, height) lands on the
    // corners' parallelogram (upper left on the 4th, upper right on the 3rd, lower left on the
    // 1st) in double precision; the transform it replaced in previous. FALSE without corners.
    bool PlaceOnCorners(const TColgp_SequenceOfPnt2d& corners, double width, double height,
        Gdiplus::Matrix& previous);
    // A device path of a shape made about the origin, turned by minus the rotation and moved
    // to the device centre.
    static void PlaceOnDevice(Gdiplus::GraphicsPath& path, double rotation, double cx, double cy);
    // The world box of the part of the region's bounds that lies on the device; false when
    // none does.
    bool GetVisibleWorldBox(const Gdiplus::Region& region, double& xMin, double& yMin, double& xMax,
        double& yMax) const;

    Gdiplus::Graphics* m_graphics;
    int m_ownsGraphics;
    bool m_offscreenPass;
    std::unique_ptr<Gdiplus::Pen> m_pen;
    float m_penPixelWidth;
    std::unique_ptr<Gdiplus::SolidBrush> m_solidBrush;
    COLORREF m_selectionColor;
    std::unique_ptr<Gdiplus::Bitmap> m_offscreenBitmap;
    bool m_opaqueOffscreen = false;
    int m_unclearedOffscreenRows = 0; // from the bottom of a new opaque picture
    std::unique_ptr<Gdiplus::CachedBitmap> m_cachedBitmap;
    std::unique_ptr<Gdiplus::Region> m_clipRegion;
    double m_baseLineWidth;
    int m_lineWidthDisplayMode;
    int m_linePitchDisplayMode;
    int m_linePitchProportionalMode;
    int m_lineSmoothingMode;
    int m_textRenderingHintMode;
    int m_lineCapMode;
    int m_lineJoinMode;
    double m_lineScale;
    int m_convertColorMode;
    int m_clipAddMode;
    ImageAbortProc m_imageAbortProc;
    void* m_imageAbortContext;

    int m_deviceWidth;
    int m_deviceHeight;
    double m_deviceWidthMM;
    double m_deviceHeightMM;
    gp_Pnt2d m_worldMin;
    gp_Pnt2d m_worldMax;
    double m_scale;
    double m_ratioPageToDevice;
    double m_ratioWorldToDevice;
};
