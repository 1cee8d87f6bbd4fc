// The drawing engine behind one drawing window: its spaces and the conversions between them.
#pragma once

#include "GraphicManager.h"
#include "Mfc.h"

#include <Bnd_Box2d.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Trsf2d.hxx>

class CDocument;
class Draw2dDocument;
class Draw2dViewWindow;
class DrawingFeatureBase;
class Feature2dBase;

/// One view of a document: the drawing it shows (the paper or one part drawing), its active
/// drawing, and the graphic manager that maps its world space onto the window. Four spaces
/// meet here: client pixels (y downward), page millimetres of the screen, world coordinates
/// (the paper's in a paper view; in a part view the shown drawing's coordinates times its X
/// and Y scale) and a drawing's own local coordinates. The view owns none of the window, the
/// document or the drawings.
class Draw2dView {
public:
    explicit Draw2dView(Draw2dViewWindow* view);
    virtual ~Draw2dView();
    Draw2dView(const Draw2dView&) = delete;
    Draw2dView& operator=(const Draw2dView&) = delete;

    Draw2dViewWindow* GetView() const { return m_view; }
    /// The window's document; null without a window.
    CDocument* GetDocument() const;
    Draw2dDocument* GetDrawDocument() const { return m_document; }
    void SetDrawDocument(Draw2dDocument* document) { m_document = document; }
    const DrawingFeatureBase* GetDrawingFeature() const { return m_drawing; }
    void SetDrawingFeature(const DrawingFeatureBase* drawing) { m_drawing = drawing; }
    const DrawingFeatureBase* GetActiveDrawingFeature() const { return m_activeDrawing; }
    void SetActiveDrawingFeature(const DrawingFeatureBase* drawing) { m_activeDrawing = drawing; }
    int IsPaperView() const;
    int IsPartView() const;
    /// The record after the given one (-1: the first) among the features the view walks: its
    /// part drawing's, or those of every drawing in display order in a paper view; -1 at the
    /// end or without a document.
    int GetNextFeatureRecordID(int recordID) const;
    GraphicManager& GetGraphicManager() { return m_graphicManager; }
    const GraphicManager& GetGraphicManager() const { return m_graphicManager; }

    /// Gives the window's client size to the graphic manager and marks the view dirty.
    void ResizeView();
    void GetWorldSpace(gp_Pnt2d& min, gp_Pnt2d& max) const;
    void SetWorldSpace(const gp_Pnt2d& p1, const gp_Pnt2d& p2);

    /// With `correct` non-zero the world point is rounded to one pixel (CorrectViewPoint).
    void ConvertPointClientToWorld(const CPoint& client, gp_Pnt2d& world, int correct) const;
    void ConvertPointClientToWorld(const Gdiplus::PointF& client, gp_Pnt2d& world, int correct) const;
    void ConvertPointWorldToClient(const gp_Pnt2d& world, Gdiplus::PointF& client) const;
    /// x truncated toward zero, y narrowed to a float first.
    void ConvertPointWorldToClient(const gp_Pnt2d& world, CPoint& client) const;
    double ConvertLengthClientToWorld(int length) const;
    int ConvertLengthWorldToClient(double length) const;
    double ConvertLengthPageToWorld(double length) const;
    int ConvertLengthPageToClient(double length) const;
    /// Rounds each coordinate to the resolution of one pixel, keeping its sign.
    void CorrectViewPoint(gp_Pnt2d& point) const;

    // Between a drawing's local coordinates and the view's world coordinates: in a paper
    // view the drawing's own conversions, in a part view only the drawing's scales.
    void ConvertPointLocalToWorld(const DrawingFeatureBase* d, const gp_Pnt2d& in, gp_Pnt2d& out) const;
    void ConvertPointWorldToLocal(const DrawingFeatureBase* d, const gp_Pnt2d& in, gp_Pnt2d& out) const;
    void ConvertBoxLocalToWorld(const DrawingFeatureBase* d, const Bnd_Box2d& in, Bnd_Box2d& out) const;
    void ConvertBoxWorldToLocal(const DrawingFeatureBase* d, const Bnd_Box2d& in, Bnd_Box2d& out) const;
    /// New copies without attributes that the caller deletes (null when none can be made).
    Feature2dBase* ConvertFeatureLocalToWorld(const DrawingFeatureBase* d, const Feature2dBase* feature) const;
    Feature2dBase* ConvertFeatureWorldToLocal(const DrawingFeatureBase* d, const Feature2dBase* feature) const;
    double ConvertLengthLocalToWorld(const DrawingFeatureBase* d, double length) const;
    double ConvertLengthWorldToLocal(const DrawingFeatureBase* d, double length) const;
    /// In a paper view relative to the active drawing's angle; unchanged in a part view.
    double ConvertAngleLocalToWorld(const DrawingFeatureBase* d, double angle) const;
    double ConvertAngleWorldToLocal(const DrawingFeatureBase* d, double angle) const;
    /// In a paper view, the move, rotation and X scale of the drawing; in a part view the
    /// output is left untouched.
    void GetTransformLocalToWorld(const DrawingFeatureBase* d, gp_Trsf2d& transform) const;
    void GetTransformWorldToLocal(const DrawingFeatureBase* d, gp_Trsf2d& transform) const;

private:
    // The drawing's scales when the view converts by scale alone.
    static void GetDrawingScale(const DrawingFeatureBase* d, double& sx, double& sy);
    Feature2dBase* ScaledCopy(const Feature2dBase* feature, double sx, double sy) const;
    double GetAngleOffset(const DrawingFeatureBase* d) const;

    GraphicManager m_graphicManager;
    Draw2dViewWindow* m_view;
    int m_dirty;
    const DrawingFeatureBase* m_drawing;
    const DrawingFeatureBase* m_activeDrawing;
    Draw2dDocument* m_document;
};
