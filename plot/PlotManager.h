// Plotting one drawing of a document onto a printer page.
#pragma once

#include "GdiplusEnums.h"
#include "Mfc.h"

#include <Bnd_Box2d.hxx>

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
class SemiInfiniteLine2dFeature;
class Text2dFeature;
typedef DeviceContext* HDC;

namespace Gdiplus {
class Graphics;
}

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
/// results are not collected.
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

    // The drawing routines, one per primitive type. Virtual: a subclass may see every
    // primitive the walk hands over. Until they draw, each answers 0.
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
};
