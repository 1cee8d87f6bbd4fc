// The drawing engine behind one drawing window: its spaces and the conversions between them.
#pragma once

#include "DisplayListIndex.h"
#include "GraphicManager.h"
#include "GridFeature.h"
#include "Mfc.h"

#include <Bnd_Box2d.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Trsf2d.hxx>

#include <memory>
#include <vector>

class CDocument;
class CKV2RectTracker;
class Draw2dDocument;
class Draw2dViewWindow;
class DrawingFeatureBase;
class Feature2dBase;
class Graphic2dBase;
class Graphic2dDataCreator;
class NotifyInfoBase;
class Draw2dView;
class Draw2dViewRenderDriver;
struct Draw2dViewRenderState;
class Draw2dViewSliceClock;
class OleObject2dFeature;
enum FeatureSelectPartMode : int;

/// Asked during long repaints: nonzero goes on, 0 breaks the repaint off.
typedef int (*Draw2dViewBreakProc)(const Draw2dView* view);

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
    /// The next record of that walk that the document's selectability test accepts with the
    /// flag (0: editable, non-zero: displayed); -1 at the end.
    int GetNextSelectableFeatureRecordID(int recordID, int flag) const;
    GraphicManager& GetGraphicManager() { return m_graphicManager; }
    const GraphicManager& GetGraphicManager() const { return m_graphicManager; }
    GridFeature& GetGridFeature() { return m_grid; }
    const GridFeature& GetGridFeature() const { return m_grid; }

    // Colours and modes. Each setter does nothing for the stored value; otherwise it stores
    // the new one and, with a window, marks the view dirty and invalidates it.
    COLORREF GetPaperColor() const { return m_paperColor; }
    COLORREF GetPaperBackColor1() const { return m_paperBackColor1; }
    COLORREF GetPaperBackColor2() const { return m_paperBackColor2; }
    COLORREF GetPartBackColor() const { return m_partBackColor; }
    COLORREF GetSelectedFeatureColor() const { return m_selectedFeatureColor; }
    COLORREF GetAxisColor() const { return m_axisColor; }
    COLORREF GetPaperFrameColor() const { return m_paperFrameColor; }
    LineSmoothingMode GetLineSmoothMode() const { return m_lineSmoothMode; }
    int IsPrintRangeVisible() const { return m_printRangeVisible; }
    void SetPaperColor(COLORREF color);
    /// The gradient around the paper: c1 at the top, c2 at the bottom.
    void SetPaperBackColor(COLORREF c1, COLORREF c2);
    void SetPartBackColor(COLORREF color);
    /// Also the graphic manager's selection colour.
    void SetSelectedFeatureColor(COLORREF color);
    void SetLineSmoothMode(LineSmoothingMode mode);
    /// Any nonzero value shows the print range.
    void SetPrintRangeVisible(int visible);

    void SetBreakProc(Draw2dViewBreakProc proc) { m_breakProc = proc; }
    Draw2dViewBreakProc GetBreakProc() const { return m_breakProc; }
    /// The offscreen picture must be repainted at the next paint.
    int IsDirty() const { return m_dirty; }

    /// Gives the window's client size to the graphic manager and marks the view dirty.
    void ResizeView();
    void GetWorldSpace(gp_Pnt2d& min, gp_Pnt2d& max) const;
    void SetWorldSpace(const gp_Pnt2d& p1, const gp_Pnt2d& p2);
    /// Invalidates the window's whole client area without erasing; the dirty flag is left as
    /// it is. 0 without a window.
    int InvalidateView();

    // Zoom and pan. Each change of the world space marks the view dirty and invalidates it,
    // even when the graphic manager refuses the new space.
    /// The scale grows by the factor 1 + f (shrinks by 1 − f), about the window's centre.
    int ZoomIn(double f);
    int ZoomOut(double f);
    /// About the world point under the client point, which stays in place.
    int ZoomIn(const CPoint& point, double f);
    int ZoomOut(const CPoint& point, double f);
    /// A pointer movement: the larger delta (dy on a tie) zooms in for a positive value and
    /// out for a negative one, by 0.5 % a pixel; 0 for no movement.
    int ZoomRealtime(int dx, int dy);
    /// Shows the box of two client points; 0 for equal points.
    int ZoomWindow(const CPoint& p1, const CPoint& p2);
    /// The paper with a margin of 10 world units; 0 without a paper.
    int ZoomLayout();
    /// The paper with 5 % around it, in a paper view only.
    int ZoomPaper();
    /// Every feature of the drawing shown, with 5 % around; 0 when there is none.
    int ZoomAll();
    /// Moves the drawing on the screen by a world distance: 0 for a move below 1e-7.
    int MoveView(double dx, double dy);
    /// The same in pixels, with the sign unchanged (world y grows upward).
    int MoveView(int dx, int dy);
    /// Scrolls a box into view, centred when `center` is nonzero and otherwise by the least
    /// move plus a margin of 10 pixels; 1 without moving when part of it is visible, 0 for a
    /// void box.
    int EnsureVisible(const Bnd_Box2d& box, int center);
    /// The grid point of the last painted grid nearest a world point (result, or the point
    /// itself when there is none): 1, or 0 with result untouched while no grid is shown.
    int HitGrid(const gp_Pnt2d& point, gp_Pnt2d& result, double aperture, int anyDistance) const;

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
    // Whether the drawing's local coordinates are world coordinates in this view, so that
    // ConvertFeatureLocalToWorld gives a plain copy.
    int IsLocalWorld(const DrawingFeatureBase* d) const;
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

    // ---- Paint cycle (Draw2dViewPaint.cpp) ----

    /// Paints the view into hdc (the window's front buffer when null): when dirty, or while a
    /// sliced render is unfinished, the offscreen picture is rendered to its end first; then
    /// the whole picture is copied. 1 when complete; 0 when broken off or without a context.
    int DrawView(HDC hdc);
    /// Marks the view for repainting, emptying the display list first when `clear` is set, and
    /// restarts a render in progress; `now` runs the first slice at once. 0 without a window.
    int UpdateView(int clear, int now);
    /// The handles of the selection's tracker; always 1.
    int DrawSelectionTracker();
    /// Opens and closes drawing straight onto the window (hdc, or the window's own context).
    /// 0 without a window or while the drawing context is taken.
    int BeginDraw(HDC hdc);
    int EndDraw();
    /// Opens drawing of temporary features (rubber bands, drag previews) with the graphic
    /// manager straight onto the window (hdc, or the window's own context): smoothing off, the
    /// document's display modes and the convert-colour mode as for a paint. 0 without a window
    /// or while the drawing context is taken; otherwise the manager's answer, the context
    /// staying taken until the end call either way.
    int BeginDrawTemporaryFeature(HDC hdc);
    /// Ends the manager's drawing, puts back its smoothing, line scale and clip-add mode and
    /// frees the context: the manager's answer; 0 without a window or an open bracket.
    int EndDrawTemporaryFeature();
    int IsDrawingTemporaryFeature() const { return m_temporaryDrawing; }
    /// Copies the registered redraw areas back into the window from the last complete picture.
    int RestoreView();
    /// A change notice of the view's document: drops the list, restarts a render or ignores it
    /// by its kind.
    void OnDocumentNotice(const NotifyInfoBase* notice);

    /// 0 while the list may lack primitives of the drawing, 2 once a paper walk completed.
    int GetBuildState() const { return m_buildState; }
    int GetGraphicDataCount() const { return static_cast<int>(m_graphicData.size()); }
    const Graphic2dBase* GetGraphicData(int index) const { return m_graphicData.at(static_cast<size_t>(index)); }
    Gdiplus::Graphics* GetOverlayGraphics() const { return m_overlayGraphics.get(); }
    HDC GetDrawDC() const { return m_drawDC; }

    // ---- Overlays (Draw2dViewOverlay.cpp) ----
    // Command feedback drawn straight onto the window, each piece registering the area it
    // touched for RestoreView. Each opens overlay drawing for itself when none is open; 1 when
    // drawn, 0 when nothing was (no window or context, a temporary-feature bracket open, or
    // degenerate input). Points are client pixels.

    /// The exclusive-or cross-hair (its arms leave a gap round the aperture while a snap point
    /// is found) and the aperture square of half-side `size`.
    int DrawMouseCursor(const CPoint& point, int drawAperture, int size, int drawCross, COLORREF colour,
        unsigned long snapKinds);
    /// The mark of the first snap kind set, in the order intersection, point marker, end,
    /// centre, middle, quadrant, perpendicular, tangent, division, nearest; 1 also for none.
    int DrawSnapMark(const gp_Pnt2d& worldPoint, int size, COLORREF colour, unsigned long snapKinds);
    /// The names of the kinds (and the angle) in a tooltip box above right of the point.
    int DrawSnapText(const CPoint& point, int aperture, unsigned long snapKinds, int showAngle, double angle);
    /// A dashed line from the point in the direction angle1 + angle2 to the window's edge.
    int DrawAngularSnapLine(const gp_Pnt2d& worldPoint, double angle1, double angle2, COLORREF colour);
    int DrawSnapAngleText(const CPoint& point, int offset, double angle);
    /// A square round a handle of the selection's tracker; 0 while the tracker drags.
    int DrawFeatureTrackerHitMark(int handle, COLORREF colour);
    /// Inverting outlines: solid for whole-feature picks, dotted otherwise.
    int DrawRectangleMarquee(const CPoint& p1, const CPoint& p2, FeatureSelectPartMode mode);
    int DrawPolygonMarquee(const CArray<CPoint, CPoint>& points, FeatureSelectPartMode mode);
    int DrawPolylineMarquee(const CArray<CPoint, CPoint>& points);
    int DrawLineMarquee(const CPoint& p1, const CPoint& p2);
    /// The tracker of an embedded object's frame in client pixels: 0 without an object.
    int SetupTracker(const OleObject2dFeature* object, const DrawingFeatureBase* drawing,
        CKV2RectTracker& tracker) const;
    /// The text of a snap: the kinds' names and the angle in degrees, joined by "/".
    static CString GetSnapText(unsigned long snapKinds, int showAngle, double angle);

    // ---- Sliced rendering (Draw2dViewRender.cpp) ----

    enum RenderSliceResult : int {
        RenderIdle = 0,      // nothing to render, or no window context
        RenderDone = 1,      // the render finished and the window was refreshed
        RenderBroken = 2,    // the break procedure stopped it; the view stays dirty
        RenderPaused = 3,    // the slice was over: the render goes on at the next slice
        RenderPostponed = 4, // an undo step or drawing onto the window is open: try later
    };
    /// The time of one slice, in milliseconds.
    static constexpr double RenderSliceBudget = 15.0;
    /// Runs the render for about budgetMs (0: up to the next primitive boundary), beginning one
    /// when the view is dirty. The work stops early enough for the slice's end, the copy of a
    /// finished picture to the window included, to fall within the budget.
    int RenderSlice(double budgetMs);
    int IsRenderInProgress() const;
    /// A render in progress begins again at its first step; the list stays.
    void RestartRender();

protected:
    // The steps of a paint: 1 done, 2 broken off, 0 failed; 3 the slice was over.
    int BeginDrawOffscreen(HDC hdc);
    // The document's display modes and the convert-colour mode of the background.
    void ApplyDisplayModes();
    int EndDrawOffscreen();
    int DrawBackground();
    int DrawPaper();
    int DrawGrid();
    int DrawAxis();
    int DrawGraphicData();
    int DrawPaperDrawingFeature();
    int DrawPartDrawingFeature();
    int DrawPrintRange();
    /// The display primitive of a feature of the document, selected as its record; the
    /// caller's. A record id of 0 raises CInvalidArgException.
    Graphic2dBase* CreateGraphicData(Graphic2dDataCreator& creator, const Feature2dBase* feature);
    void ClearGraphicData();
    static int DrawImageAbort(void* view);

    // The drawing context onto the window, shared by overlay and temporary-feature drawing.
    HDC m_drawDC = nullptr;
    int m_ownsDrawDC = 0;
    std::unique_ptr<Gdiplus::Graphics> m_overlayGraphics;
    // The temporary-feature bracket holds the context, and what the manager had before it.
    int m_temporaryDrawing = 0;
    int m_temporarySmoothing = 0;
    double m_temporaryLineScale = 1.0;
    int m_temporaryClipAddMode = 0;

private:
    // Runs the render from where it stands until it ends or the clock is over.
    int RunRender(HDC hdc, Draw2dViewSliceClock& clock);
    int RunRenderSteps(Draw2dViewSliceClock& clock);
    int DrawRecordWalk(bool paper);
    // Appends a built primitive with its record's world box; raises CMemoryException when the
    // list cannot grow.
    void AppendGraphicData(Graphic2dBase* data, const Bnd_Box2d& worldBox);
    // Deletes the primitives from index on.
    void TruncateGraphicData(size_t index);
    // The window's world rectangle grown by the widest pen and a few pixels.
    void GetVisibleWindow(double& x0, double& y0, double& x1, double& y1) const;
    void PrepareRedrawVisits();
    void SaveSliceState();
    void RestoreSliceState();
    // The picture in the window must be the last complete one while a render is unfinished.
    void KeepCompletePicture();
    void ArmRenderDriver(int delayMs = 0);
    // Tells the window which part of its front buffer the registered areas cover.
    void NotifyFrontBufferChanged();
    // A box of text in the tooltip colours whose lower-left corner is the point.
    int DrawTextBox(const CString& text, int left, int bottom);
    int DrawMarquee(const POINT* points, int count, bool dotted, bool line);

    // The drawing's scales when the view converts by scale alone.
    static void GetDrawingScale(const DrawingFeatureBase* d, double& sx, double& sy);
    Feature2dBase* ScaledCopy(const Feature2dBase* feature, double sx, double sy) const;
    double GetAngleOffset(const DrawingFeatureBase* d) const;
    // After a change of what the view shows: dirty and invalidated, with a window.
    void Changed();
    int SetWorldSpaceChanged(const gp_Pnt2d& p1, const gp_Pnt2d& p2);
    int SetScaleChanged(double scale);
    int ZoomAbout(const CPoint& point, double factor);

    GraphicManager m_graphicManager;
    Draw2dViewWindow* m_view;
    int m_dirty;
    const DrawingFeatureBase* m_drawing;
    const DrawingFeatureBase* m_activeDrawing;
    Draw2dDocument* m_document;
    COLORREF m_axisColor;
    COLORREF m_paperFrameColor;
    COLORREF m_paperColor;
    COLORREF m_paperBackColor1;
    COLORREF m_paperBackColor2;
    COLORREF m_partBackColor;
    COLORREF m_selectedFeatureColor;
    LineSmoothingMode m_lineSmoothMode;
    int m_printRangeVisible;
    GridFeature m_grid;
    Draw2dViewBreakProc m_breakProc;

    int m_buildState = 0;
    std::vector<Graphic2dBase*> m_graphicData;  // owned, in display order
    std::vector<DisplayListBox> m_graphicBoxes; // the world box of each primitive
    double m_maxPenWidth = 0.0;                 // the widest pen in the list, world units
    DisplayListSpans m_spans;
    std::unique_ptr<Draw2dViewRenderState> m_render;
    std::unique_ptr<Draw2dViewRenderDriver> m_driver;
    // The slice clock of the running render step; null outside a render.
    Draw2dViewSliceClock* m_clock = nullptr;
    // The offscreen picture holds a finished render; else the copy below is the last one.
    bool m_pictureComplete = true;
    std::unique_ptr<Gdiplus::Bitmap> m_completePicture;
    // How long the last copy of a finished picture to the window took.
    double m_pictureCopyMs = 0.0;
};
