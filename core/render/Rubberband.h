// The preview of a command's next result, drawn over a view and registered for erasing.
#pragma once

#include "Mfc.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

class Draw2dDocument;
class Draw2dView;
class DrawingFeatureBase;
class Feature2dBase;

/// Draws lines, rectangles, polylines and whole features through a view's graphic manager with
/// its clip-add mode on, so that RestoreView erases exactly what was drawn. Used between the
/// view's BeginDrawTemporaryFeature and EndDrawTemporaryFeature; idle (no view) outside its own
/// BeginDraw and EndDraw. Coordinates are the view's world coordinates.
class Rubberband : public CObject {
    DECLARE_DYNAMIC(Rubberband)
public:
    Rubberband();
    ~Rubberband() override;
    Rubberband(const Rubberband&) = delete;
    Rubberband& operator=(const Rubberband&) = delete;

    /// Stores the view and document (neither owned) and switches clip-add on: 1.
    int BeginDraw(Draw2dView* view, const Draw2dDocument* document);
    /// Switches clip-add off and forgets both: always 0 (nothing happens while idle).
    int EndDraw();
    int IsDrawing() const { return m_view != nullptr ? 1 : 0; }

    // The thinnest solid line in the colour, opaque, at line scale 1: the manager's answer,
    // 0 while idle.
    int DrawLine(COLORREF colour, const gp_Pnt2d& p1, const gp_Pnt2d& p2);
    int DrawRectangle(COLORREF colour, const gp_Pnt2d& p1, const gp_Pnt2d& p2);
    /// 0 for an empty sequence.
    int DrawPolyline(COLORREF colour, const TColgp_SequenceOfPnt2d& points);
    /// A feature in the local coordinates of the drawing, in its own style with the alpha of
    /// the transparency; leads and dimensions are drawn as their resolved primitives. 0 for a
    /// feature that fails validation, one that cannot be converted, or while idle.
    int DrawFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature, double transparency);

private:
    // A world feature.
    int DrawFeature(const Feature2dBase* feature, double transparency);

    Draw2dView* m_view;
    const Draw2dDocument* m_document;
};
