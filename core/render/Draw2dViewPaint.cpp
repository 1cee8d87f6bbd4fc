// The paint cycle of a drawing view: the offscreen picture's steps, the display list, drawing
// onto the window and the document's change notices.
#include "Draw2dView.h"

#include "Draw2dDocument.h"
#include "Draw2dViewRender.h"
#include "Draw2dViewWindow.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "Feature2dList.h"
#include "FeatureTrackerBase.h"
#include "GdiplusImage.h"
#include "Graphic2dBase.h"
#include "Graphic2dDataCreator.h"
#include "Graphic2dHatch.h"
#include "Graphics.h"
#include "NotifyInfo.h"
#include "Paper2dFeature.h"
#include "PlotSetting.h"
#include "SelectionManager.h"
#include "Tolerance.h"

#include <Bnd_Box2d.hxx>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <new>

namespace {

// The axis cross and the paper's shadow, in millimetres of the screen.
constexpr double kAxisLength = 10.0;
// Like the axis length and the shadow, divided by the view's scale before use, so the size on the
// screen stays the same at each zoom.
constexpr double kAxisArrowSize = 1.5;
constexpr double kPaperShadow = 2.5;
constexpr COLORREF kPaperShadowColor = 0x000010;
constexpr BYTE kPaperShadowAlpha = 100;
constexpr COLORREF kPrintRangeColor = 0x0000FF;
// Polls of the break procedure: every 100th redrawn and every 50th built primitive.
constexpr int kRedrawPollInterval = 100;
// Listing the records of a walk asks the slice's clock before every this many features.
constexpr int kListingClockInterval = 64;
// The walk's counter starts at 1, so the first poll comes at 50 and not before the first
// primitive.
constexpr int kWalkPollInterval = 50;
// The smallest gap between the features and the print range frame of mode 1.
constexpr double kPrintRangeGap = 2.0;

// The widest pen a primitive draws with, its hatch's outlines and pattern lines included.
double PrimitivePenWidth(const Graphic2dBase* data)
{
    // Feeds m_maxPenWidth, by which GetVisibleWindow widens its search. A width missed here could
    // drop a primitive whose box lies just outside while its stroke reaches in.
    double width = data->m_width;
    const GraphicDataType type = data->GetType();
    // Relies on the order of the enumeration: the hatch types lie together from solid to line
    // pattern, and the casts below hold for that range alone.
    if (type < GraphicDataSolidHatch || type > GraphicDataLinePatternHatch)
        return width;
    const auto* hatch = static_cast<const Graphic2dHatchBase*>(data);
    width = std::max(width, hatch->GetOuterRegion()->m_width);
    for (int i = 0; i < hatch->GetInnerRegionCount(); ++i)
        width = std::max(width, hatch->GetInnerRegion(i)->m_width);
    if (type == GraphicDataLinePatternHatch) {
        const auto* lines = static_cast<const Graphic2dLinePatternHatch*>(data);
        for (int i = 0; i < lines->GetLineCount(); ++i)
            width = std::max(width, lines->GetLine(i)->m_width);
    } else if (type == GraphicDataShapePatternHatch) {
        const auto* shapes = static_cast<const Graphic2dShapePatternHatch*>(data);
        for (int i = 0; i < shapes->m_shapes.GetSize(); ++i)
            width = std::max(width, shapes->m_shapes.GetAt(i)->m_width);
    }
    return width;
}

// A void box has no corners, and Get throws on it; open sides have no finite value. Both cases
// become a default box.
DisplayListBox MakeDisplayListBox(const Bnd_Box2d& box)
{
    if (box.IsVoid() || box.IsWhole() || box.IsOpenXmin() || box.IsOpenXmax() || box.IsOpenYmin() ||
        box.IsOpenYmax())
        return DisplayListBox();
    double xmin, ymin, xmax, ymax;
    box.Get(xmin, ymin, xmax, ymax);
    return DisplayListBox::Enclose(xmin, ymin, xmax, ymax);
}

} // namespace

Draw2dView::~Draw2dView()
{
    // No slice may run on a view being destroyed.
    m_driver.reset();
    m_render->Reset();
    // The temporary bracket goes first because EndDraw refuses to work while it is open. Either
    // call gives back a borrowed context.
    if (m_temporaryDrawing)
        EndDrawTemporaryFeature();
    if (m_drawDC)
        EndDraw();
    // Comes last but still needs m_render, since clearing the list restarts the render.
    ClearGraphicData();
}

// ---- Painting ----

int Draw2dView::DrawView(HDC hdc)
{
    HDC dc = hdc;
    // Without a context from the caller the window's own is borrowed, and each way out from here
    // has to release it, the exception path included.
    if (dc == nullptr) {
        dc = m_view ? m_view->GetDC() : nullptr;
        if (dc == nullptr)
            return 0;
    }
    int result = 1;
    const bool render = m_dirty || m_render->active;
    if (render) {
        // A paint can't show half a picture, so whatever the slices left undone is completed here
        // without a time limit.
        Draw2dViewSliceClock unlimited;
        try {
            // A broken render makes the result 0, yet the picture as far as it got is still copied
            // to the window below.
            result = RunRender(dc, unlimited) == RenderBroken ? 0 : 1;
        } catch (...) {
            if (hdc == nullptr)
                m_view->ReleaseDC(dc);
            throw;
        }
        // What the window gets now is what an overlay is restored from; the picture before it
        // stays, to be drawn over by the next render.
        m_pictureComplete = true;
    }
    const std::chrono::steady_clock::time_point copyStart = std::chrono::steady_clock::now();
    m_graphicManager.DrawOffscreen(dc, FALSE);
    if (render) {
        // A slice that finishes a render leaves time for the copy (RenderSlice).
        m_pictureCopyMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - copyStart)
                              .count();
    }
    if (hdc == nullptr)
        m_view->ReleaseDC(dc);
    return result;
}

int Draw2dView::UpdateView(int clear, int now)
{
    if (m_view == nullptr)
        return 0;
    // Without clear the existing primitives stay and are drawn again; with it they are built anew
    // from the features.
    if (clear)
        ClearGraphicData();
    m_dirty = 1;
    m_view->Invalidate();
    // Needed even when nothing was cleared: a render in progress would otherwise go on from its
    // old position with the new view.
    RestartRender();
    if (now) {
        // One slice runs before the window is asked to paint; whatever remains is left to the
        // driver armed below.
        RenderSlice(RenderSliceBudget);
        m_view->UpdateWindow();
    }
    ArmRenderDriver();
    return 1;
}

int Draw2dView::BeginDrawOffscreen(HDC hdc)
{
    if (m_view == nullptr || hdc == nullptr)
        return 0;
    GraphicManager& gm = m_graphicManager;
    gm.SetLineSmoothingMode(m_lineSmoothMode);
    if (!gm.BeginDrawOffscreen(hdc))
        return 0;
    // The modes are set again for each picture, so changes in the document's settings take effect
    // with the next one.
    ApplyDisplayModes();
    gm.SetSelectionColor(m_selectedFeatureColor);
    // Gives the drawing of images a way to stop in the middle; without it the break procedure is
    // asked only between primitives and features.
    gm.SetImageAbortProc(&Draw2dView::DrawImageAbort, this);
    return 1;
}

void Draw2dView::ApplyDisplayModes()
{
    GraphicManager& gm = m_graphicManager;
    // Without a document the manager keeps the modes it has.
    if (m_document) {
        gm.SetLinePitchDisplayMode(m_document->GetLinePitchDisplayMode());
        gm.SetLineWidthDisplayMode(m_document->GetLineWidthDisplayMode());
        gm.SetLinePitchProportionalMode(m_document->GetLinkLineWidthOfFeature());
        gm.SetBaseLineWidth(m_document->GetStandardLineWidth());
        gm.SetLineCapMode(m_document->GetLineCapMode());
        gm.SetLineJoinMode(m_document->GetLineJoinMode());
    }
    const COLORREF background = IsPaperView() ? m_paperColor : m_partBackColor;
    // Exactly black turns the conversion on; a background of 0x000001 doesn't. DrawPaper switches
    // it off for a while to get the paper's own colours.
    gm.SetConvertColorMode(background == 0 ? 1 : 0);
}

int Draw2dView::EndDrawOffscreen()
{
    m_graphicManager.EndDrawOffscreen();
    return 1;
}

int Draw2dView::DrawBackground()
{
    if (IsPaperView())
        DrawPaper();
    else
        m_graphicManager.DrawClear(m_partBackColor);
    return 1;
}

int Draw2dView::DrawPaper()
{
    // The cast also gives null when there is no drawing, so both cases end here before any mode
    // has been changed.
    const auto* paper = dynamic_cast<const Paper2dFeature*>(m_drawing);
    if (paper == nullptr)
        return 0;
    GraphicManager& gm = m_graphicManager;
    // The setter hands back the old mode, which is put back at the end together with the colour
    // conversion.
    const int smoothing = gm.SetLineSmoothingMode(LineSmoothingNone);
    const int convert = gm.GetConvertColorMode();
    gm.SetConvertColorMode(0);
    gm.SetLineScale(1.0);

    gp_Pnt2d min, max;
    gm.GetWorldSpace(min, max);
    // The two colours run from the upper left corner of the visible area to the lower left one, so
    // the shading is vertical and covers the window at any zoom.
    gm.FillRectangle(m_paperBackColor1, 255, gp_Pnt2d(min.X(), max.Y()), m_paperBackColor2, 255, min, min,
        max.X() - min.X(), max.Y() - min.Y());

    double w = 0.0, h = 0.0;
    paper->GetPaperSize(w, h);
    const gp_Pnt2d outline[5] = {gp_Pnt2d(0, 0), gp_Pnt2d(w, 0), gp_Pnt2d(w, h), gp_Pnt2d(0, h), gp_Pnt2d(0, 0)};
    gm.FillPolygon(m_paperColor, 255, outline, 5);
    gm.DrawPolyline(m_paperFrameColor, 255, 0.0, nullptr, outline, 5);

    // At a scale of 0.5 the shadow is 5 units wide, which is again 2.5 millimetres on the screen.
    const double s = kPaperShadow / gm.GetScale();
    // Two strips, moved right and down by s: one from x = w to w + s beside the paper, the other
    // from s to w below it. They meet at x = w without overlapping, since an overlap would show
    // darker through the alpha.
    gm.FillRectangle(kPaperShadowColor, kPaperShadowAlpha, gp_Pnt2d(w, -s), s, h);
    gm.FillRectangle(kPaperShadowColor, kPaperShadowAlpha, gp_Pnt2d(s, -s), w - s, s);

    gm.SetConvertColorMode(convert);
    gm.SetLineSmoothingMode(smoothing);
    return 1;
}

int Draw2dView::DrawGrid()
{
    const GridSetting* setting = m_activeDrawing ? m_activeDrawing->GetGridSetting() : nullptr;
    Draw2dViewSliceClock* clock = m_clock;
    // Called from inside the grid's update. It reads the clock before counting the unit, and
    // without a clock lets the grid run to its end.
    const int result = m_grid.Update(this, setting, [clock]() {
        if (clock == nullptr)
            return false;
        const bool over = clock->Over();
        clock->CountUnit();
        return over;
    });
    // Translated to the codes the other steps use: 1 finished, 2 broken by the break procedure, 3
    // slice used up and to be continued.
    if (result == GridFeature::UpdateBroken) {
        InvalidateView();
        return 2;
    }
    if (result == GridFeature::UpdateSliceEnd)
        return 3;
    return result;
}

int Draw2dView::DrawAxis()
{
    GraphicManager& gm = m_graphicManager;
    gm.SetLineScale(1.0);
    const double length = kAxisLength / gm.GetScale();
    const double arrow = kAxisArrowSize / gm.GetScale();
    gp_Pnt2d origin(0.0, 0.0);
    double angle = 0.0;
    // On paper the cross moves to the active drawing's origin and turns with it; otherwise it
    // stays upright at the world origin.
    if (IsPaperView() && m_activeDrawing) {
        ConvertPointLocalToWorld(m_activeDrawing, gp_Pnt2d(0.0, 0.0), origin);
        angle = m_activeDrawing->GetAngle();
    }
    const double c = std::cos(angle * PI180);
    const double s = std::sin(angle * PI180);
    // The x direction turned by a quarter: at 30 degrees x points along (0.866, 0.5) and y along
    // (-0.5, 0.866).
    const gp_Pnt2d yEnd(origin.X() - s * length, origin.Y() + c * length);
    const gp_Pnt2d xEnd(origin.X() + c * length, origin.Y() + s * length);
    // The four results are collected before they are joined, so a failing part doesn't keep the
    // rest from being drawn.
    const int y1 = gm.DrawLine(m_axisColor, 255, 0.0, nullptr, origin, yEnd);
    const int y2 = gm.DrawArrowArrow(m_axisColor, 255, 0.0, yEnd, arrow, angle + 90.0, 1);
    const int x1 = gm.DrawLine(m_axisColor, 255, 0.0, nullptr, origin, xEnd);
    const int x2 = gm.DrawArrowArrow(m_axisColor, 255, 0.0, xEnd, arrow, angle, 1);
    return y1 && y2 && x1 && x2 ? 1 : 0;
}

int Draw2dView::DrawGraphicData()
{
    // Redraws primitives already in the list, one span at a time. The position lives in the render
    // state, so after a return of 3 the next call goes on with the primitive that was due.
    Draw2dViewRenderState& st = *m_render;
    const size_t n = m_graphicData.size();
    for (;;) {
        if (!st.visitsReady) {
            if (st.spanFirst >= n)
                break;
            // Looking up a span costs time too, so the clock is asked before it and not just
            // before each primitive.
            if (m_clock && m_clock->Over())
                return 3;
            PrepareRedrawVisits();
            st.visitsReady = true;
            st.nextVisit = 0;
        }
        // When visitAll is set the visit list isn't used and positions count straight through the
        // span; otherwise visits holds the indices to draw.
        const size_t total = st.visitAll ? st.spanLast - st.spanFirst : st.visits.size();
        while (st.nextVisit < total) {
            if (m_clock && m_clock->Over())
                return 3;
            // Asked before the 100th, 200th and so on: with 99 drawn the sum is 100 and the poll
            // is due.
            if (m_breakProc && (st.drawn + 1) % kRedrawPollInterval == 0 && m_breakProc(this) == 0) {
                InvalidateView();
                return 2;
            }
            const size_t i =
                st.visitAll ? st.spanFirst + st.nextVisit : static_cast<size_t>(st.visits[st.nextVisit]);
            m_graphicData[i]->Draw(&m_graphicManager);
            // Moves on after the drawing, so a slice that ends at the top of the loop neither
            // skips nor repeats a primitive.
            ++st.nextVisit;
            ++st.drawn;
            if (m_clock)
                m_clock->CountUnit();
        }
        st.spanFirst = st.spanLast;
        st.visitsReady = false;
    }
    // Reached when the whole list has been drawn; the early returns leave the flag as it was.
    m_dirty = 0;
    return 1;
}

int Draw2dView::DrawPaperDrawingFeature()
{
    return DrawRecordWalk(true);
}

int Draw2dView::DrawPartDrawingFeature()
{
    return DrawRecordWalk(false);
}

int Draw2dView::DrawRecordWalk(bool paper)
{
    // Without a document, or a drawing in the part case, there is nothing to walk, which counts as
    // finished.
    if (m_document == nullptr || (!paper && m_drawing == nullptr))
        return 1;
    // Walks the records in display order and builds the primitives the list still lacks, drawing
    // each new one at once. Group, record and element are kept in the render state, so a later
    // slice resumes at the exact element.
    Draw2dViewRenderState& st = *m_render;
    if (!st.records)
        st.records = std::make_unique<FeatureRecordLayerList>();
    if (!st.listed) {
        // The list of a large drawing takes a number of slices of its own.
        Draw2dViewSliceClock* clock = m_clock;
        int asked = 0;
        auto over = [clock, &asked]() {
            if (clock == nullptr || ++asked % kListingClockInterval != 0)
                return false;
            const bool spent = clock->Over();
            clock->CountUnit();
            return spent;
        };
        const int listed = m_document->ContinueFeatureRecordListInDisplayOrder(
            paper ? -1 : m_drawing->GetDrawingID(), *st.records, st.listing, over);
        // The partial list and its position stay in the state, and the next slice continues them.
        if (listed == 3)
            return 3;
        st.listed = true;
        st.group = 0;
        st.record = 0;
        st.element = 0;
        // built is the number of primitives present when the walk began and met the number
        // accounted for so far. Up to built the walk compares, beyond it the walk appends.
        st.built = static_cast<int>(m_graphicData.size());
        st.met = 0;
        st.poll = 1;
        // One primitive per record at least: the list is sized once, not doubled on the way.
        size_t records = 0;
        for (int i = 0; i < st.records->GetLayerCount(); ++i)
            records += static_cast<size_t>(st.records->GetFeatureRecordIDList(i)->GetSize());
        m_graphicData.reserve(records);
        m_graphicBoxes.reserve(records);
    }
    Graphic2dDataCreator creator(m_document->GetColorFeatureTable(), m_document->GetLineTypeFeatureTable(),
        m_document->GetLineWidthFeatureTable(), m_document->GetLayerTable(), m_document->GetHatchPatternTable());
    const int paperID = m_document->GetPaperFeatureID();
    double wx0, wy0, wx1, wy1;
    GetVisibleWindow(wx0, wy0, wx1, wy1);

    // The slice test and the poll come before each contribution.
    auto step = [this, &st]() {
        // Returns 1 to go on, 2 when broken and 3 when the slice is over. It runs before the
        // element is handled, so the saved position still points at work not yet done.
        if (m_clock && m_clock->Over())
            return 3;
        if (m_breakProc && st.poll % kWalkPollInterval == 0 && m_breakProc(this) == 0) {
            InvalidateView();
            m_dirty = 1; // the drawing is incomplete until the walk ends
            return 2;
        }
        return 1;
    };
    auto contribute = [&](const Feature2dBase* feature, const DrawingFeatureBase* drawing, int recordID,
                          const Bnd_Box2d& worldBox) {
        if (st.met < st.built) {
            // A primitive from an earlier walk is recognised by its record ID and passed over;
            // this walk doesn't draw it again.
            if (m_graphicData[static_cast<size_t>(st.met)]->m_recordID == recordID) {
                ++st.met;
                if (m_clock)
                    m_clock->CountUnit();
                return;
            }
            // The list no longer matches the records: it is built again from here.
            TruncateGraphicData(static_cast<size_t>(st.met));
            st.built = st.met;
        }
        std::unique_ptr<Feature2dBase> converted;
        const Feature2dBase* world = feature;
        // Features of the paper itself already have world coordinates; those of other drawings are
        // converted into a copy owned here.
        if (!paper || drawing->GetDrawingID() != paperID) {
            converted.reset(ConvertFeatureLocalToWorld(drawing, feature));
            world = converted.get();
        }
        if (world == nullptr)
            return;
        Graphic2dBase* data = CreateGraphicData(creator, world);
        // The converted copy ends here, before the primitive is stored and drawn, so a primitive
        // must not keep pointers into it.
        converted.reset();
        if (data == nullptr)
            return;
        AppendGraphicData(data, worldBox);
        // A primitive outside the window is kept but not drawn; a later redraw with another view
        // will find it in the list. The box just added belongs to it.
        if (m_graphicBoxes.back().Meets(wx0, wy0, wx1, wy1))
            data->Draw(&m_graphicManager);
        // Also counts the new ones, so met equals the length of the list and exceeds built from
        // the first append on.
        ++st.met;
        ++st.poll;
        if (m_clock)
            m_clock->CountUnit();
    };

    // Record and element go back to zero here, together with the step to the next group, and not
    // at the loop's entry, which would lose the position a resumed slice brings along.
    for (; st.group < st.records->GetLayerCount(); ++st.group, st.record = 0, st.element = 0) {
        const int layerID = st.records->GetLayerID(st.group);
        if (!m_document->IsDisplayLayerID(layerID))
            continue;
        const CDWordArray* ids = st.records->GetFeatureRecordIDList(st.group);
        for (; st.record < ids->GetSize(); ++st.record, st.element = 0) {
            const int recordID = static_cast<int>((*ids)[st.record]);
            st.recordID = recordID;
            const DrawingFeatureBase* drawing = m_document->GetParentDrawingFeature(recordID);
            if (drawing == nullptr || (paper && !m_document->IsDisplayDrawingFeature(drawing)))
                continue;
            if (paper)
                m_graphicManager.SetLineScale(1.0);
            Bnd_Box2d worldBox;
            // One box per record: the elements of a resolved feature share it, so they pass or
            // fail the visibility test together.
            ConvertBoxLocalToWorld(drawing, m_document->GetFeatureBox(recordID), worldBox);
            if (const Feature2dList* resolved = m_document->GetResolveData(recordID)) {
                for (; st.element < resolved->GetFeatureSize(); ++st.element) {
                    const int r = step();
                    if (r != 1)
                        return r;
                    const Feature2dBase* element = resolved->GetFeature(st.element);
                    // Elements of a resolved feature have layers of their own, and those on
                    // another layer than the current group's are left out here.
                    if (element->GetLayerID() == layerID)
                        contribute(element, drawing, recordID, worldBox);
                }
            } else if (st.element == 0) {
                const int r = step();
                if (r != 1)
                    return r;
                if (const Feature2dBase* feature = m_document->GetFeature(recordID))
                    contribute(feature, drawing, recordID, worldBox);
                // Marks the single feature as done; a slice that resumes on this record then
                // doesn't add it twice.
                st.element = 1;
            }
        }
    }
    // Comes after the last group. A broken or paused walk has returned before this and doesn't
    // count as built.
    if (paper) {
        m_buildState = 2;
        m_dirty = 0;
    }
    return 1;
}

int Draw2dView::DrawSelectionTracker()
{
    const SelectionManager* selection = m_document ? m_document->GetSelectionManager() : nullptr;
    // An empty selection is no failure, so the paint goes on.
    if (selection == nullptr || selection->GetSelectedFeatureCount() == 0)
        return 1;
    if (const FeatureTrackerBase* tracker = selection->GetFeatureTracker())
        tracker->Draw(this, GetSelectedFeatureColor());
    return 1;
}

int Draw2dView::DrawPrintRange()
{
    if (m_document == nullptr)
        return 0;
    double w = 0.0, h = 0.0;
    m_document->GetPaperSize(w, h);
    // The paper's own size is the starting value and stays in force when the chosen mode has
    // nothing to offer, such as an empty drawing or an unset print range.
    gp_Pnt2d p1(0.0, 0.0), p2(w, h);
    auto fromBox = [this, &p1, &p2](const Bnd_Box2d& box) {
        double x0, y0, x1, y1;
        box.Get(x0, y0, x1, y1);
        ConvertPointLocalToWorld(m_drawing, gp_Pnt2d(x0, y0), p1);
        ConvertPointLocalToWorld(m_drawing, gp_Pnt2d(x1, y1), p2);
    };
    const PlotSetting* plot = m_document->GetPlotSetting();
    const PlotRangeMode mode = plot ? plot->GetRangeMode() : PlotRangePaper;
    if (mode == PlotRangeAllFeatures) {
        Bnd_Box2d box;
        m_document->GetAllFeatureBox(m_drawing, box);
        if (!box.IsVoid()) {
            // Raises a smaller gap to 2 and keeps a larger one: 0.5 becomes 2, 3 stays. Get
            // includes the gap in the corners it returns.
            box.SetGap(std::max(box.GetGap(), kPrintRangeGap));
            fromBox(box);
        }
    } else if (mode == PlotRangePrintRange && m_drawing && !m_drawing->GetPrintRange().IsVoid()) {
        fromBox(m_drawing->GetPrintRange());
    }
    m_graphicManager.SetLineScale(1.0);
    return m_graphicManager.DrawRectangle(kPrintRangeColor, 255, 0.0, nullptr, p1, p2);
}

int Draw2dView::DrawImageAbort(void* view)
{
    auto* self = static_cast<Draw2dView*>(view);
    // The meanings are opposite: the break procedure returns 0 to stop, while this callback
    // returns 1 to stop the image. With no procedure set the image is drawn to its end.
    if (self == nullptr || self->m_breakProc == nullptr || self->m_breakProc(self) != 0)
        return 0;
    self->InvalidateView();
    return 1;
}

// ---- The display list ----

Graphic2dBase* Draw2dView::CreateGraphicData(Graphic2dDataCreator& creator, const Feature2dBase* feature)
{
    if (feature == nullptr)
        return nullptr;
    const int recordID = feature->GetRecordID();
    // Zero is refused with an exception because the walk matches primitives by record ID. Negative
    // IDs pass, but are not looked up in the selection.
    if (recordID == 0)
        AfxThrowInvalidArgException();
    Graphic2dBase* data = creator.CreateGraphicDataFromFeature(feature);
    if (data == nullptr || m_document == nullptr || recordID < 0 || !m_document->IsSelectedFeature(recordID))
        return data;
    data->Select(1);
    const GraphicDataType type = data->GetType();
    if (type >= GraphicDataSolidHatch && type <= GraphicDataLinePatternHatch) {
        auto* hatch = static_cast<Graphic2dHatchBase*>(data);
        // Outline and pattern parts are primitives with a selection flag of their own, so marking
        // the hatch alone would leave them unselected.
        hatch->GetOuterRegion()->Select(1);
        for (int i = 0; i < hatch->GetInnerRegionCount(); ++i)
            hatch->GetInnerRegion(i)->Select(1);
        if (type == GraphicDataShapePatternHatch) {
            auto* shapes = static_cast<Graphic2dShapePatternHatch*>(data);
            for (int i = 0; i < shapes->m_shapes.GetSize(); ++i)
                shapes->m_shapes.GetAt(i)->Select(1);
        } else if (type == GraphicDataLinePatternHatch) {
            auto* lines = static_cast<Graphic2dLinePatternHatch*>(data);
            for (int i = 0; i < lines->GetLineCount(); ++i)
                lines->GetLine(i)->Select(1);
        }
    }
    return data;
}

void Draw2dView::AppendGraphicData(Graphic2dBase* data, const Bnd_Box2d& worldBox)
{
    // Takes ownership of data even when it fails: it is then deleted and a memory exception
    // thrown. List and boxes share their indices, so a failed second push takes the first one
    // back.
    try {
        m_graphicBoxes.push_back(MakeDisplayListBox(worldBox));
    } catch (const std::bad_alloc&) {
        delete data;
        AfxThrowMemoryException();
    }
    try {
        m_graphicData.push_back(data);
    } catch (const std::bad_alloc&) {
        m_graphicBoxes.pop_back();
        delete data;
        AfxThrowMemoryException();
    }
    // Grows until ClearGraphicData resets it. Cutting the list doesn't lower it, which leaves the
    // search window a little wider than needed.
    m_maxPenWidth = std::max(m_maxPenWidth, PrimitivePenWidth(data));
}

void Draw2dView::TruncateGraphicData(size_t index)
{
    // Deletes the primitives from index on, then cuts the boxes and the spans at the same place so
    // that all three still agree.
    for (size_t i = index; i < m_graphicData.size(); ++i)
        delete m_graphicData[i];
    if (index < m_graphicData.size()) {
        m_graphicData.resize(index);
        m_graphicBoxes.resize(index);
    }
    m_spans.Truncate(index);
}

void Draw2dView::ClearGraphicData()
{
    for (Graphic2dBase* data : m_graphicData)
        delete data;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<Graphic2dBase*>().swap(m_graphicData);
    std::vector<DisplayListBox>().swap(m_graphicBoxes);
    m_spans.Clear();
    m_maxPenWidth = 0.0;
    m_buildState = 0;
    // The positions of a render in progress point into the old list.
    RestartRender();
}

void Draw2dView::GetVisibleWindow(double& x0, double& y0, double& x1, double& y1) const
{
    gp_Pnt2d min, max;
    m_graphicManager.GetWorldSpace(min, max);
    // Pixels per world unit: at 4 the three pixels of the margin are 0.75 units. A ratio of 0
    // leaves the pen's part alone.
    const double ppu = m_graphicManager.GetRatioWorldToDevice();
    // The widest pen and a few pixels: a dot marker reaches two pixels beyond its point.
    const double margin = m_graphicManager.ConvertLineWidth(m_maxPenWidth) + (ppu > 0.0 ? 3.0 / ppu : 0.0);
    x0 = min.X() - margin;
    y0 = min.Y() - margin;
    x1 = max.X() + margin;
    y1 = max.Y() + margin;
}

void Draw2dView::PrepareRedrawVisits()
{
    Draw2dViewRenderState& st = *m_render;
    st.visits.clear();
    // spanFirst must lie inside the list, which DrawGraphicData tests before it calls. The end
    // found here is where the next span begins.
    st.spanLast = DisplayListSpans::SpanEnd(m_graphicBoxes, st.spanFirst);
    double x0, y0, x1, y1;
    GetVisibleWindow(x0, y0, x1, y1);
    st.visitAll = m_spans.Query(m_graphicBoxes, st.spanFirst, x0, y0, x1, y1, st.visits);
    if (m_clock)
        m_clock->CountUnit();
}

// ---- Drawing onto the window ----

int Draw2dView::BeginDraw(HDC hdc)
{
    // Brackets don't nest: an open context, whether from here or from a temporary feature, makes
    // the call fail and change nothing.
    if (m_view == nullptr || m_drawDC != nullptr)
        return 0;
    HDC dc = hdc;
    if (dc == nullptr) {
        dc = m_view->GetDC();
        if (dc == nullptr)
            return 0;
    }
    auto graphics = std::make_unique<Gdiplus::Graphics>(dc);
    if (graphics->GetLastStatus() != Gdiplus::Ok) {
        if (hdc == nullptr)
            m_view->ReleaseDC(dc);
        return 0;
    }
    // The members are set once everything has succeeded, so a failed call leaves no half-open
    // drawing behind.
    m_drawDC = dc;
    m_ownsDrawDC = hdc == nullptr ? 1 : 0;
    m_overlayGraphics = std::move(graphics);
    return 1;
}

int Draw2dView::EndDraw()
{
    if (m_view == nullptr || m_drawDC == nullptr || m_temporaryDrawing)
        return 0;
    // The graphics object uses the context and has to go before the context is released.
    m_overlayGraphics.reset();
    NotifyFrontBufferChanged();
    if (m_ownsDrawDC)
        m_view->ReleaseDC(m_drawDC);
    m_drawDC = nullptr;
    m_ownsDrawDC = 0;
    return 1;
}

int Draw2dView::BeginDrawTemporaryFeature(HDC hdc)
{
    if (m_view == nullptr || m_drawDC != nullptr)
        return 0;
    HDC dc = hdc;
    if (dc == nullptr) {
        dc = m_view->GetDC();
        if (dc == nullptr)
            return 0;
    }
    m_drawDC = dc;
    m_ownsDrawDC = hdc == nullptr ? 1 : 0;
    // Set even if the manager's BeginDraw below reports failure, so EndDrawTemporaryFeature is
    // owed after any call that got this far. No overlay graphics is made, which keeps overlays out
    // of the bracket.
    m_temporaryDrawing = 1;
    GraphicManager& gm = m_graphicManager;
    // A render paused between slices resumes from these.
    m_temporarySmoothing = gm.SetLineSmoothingMode(LineSmoothingNone);
    m_temporaryLineScale = gm.GetLineScale();
    m_temporaryClipAddMode = gm.IsClipAddMode();
    const int result = gm.BeginDraw(dc);
    ApplyDisplayModes();
    return result;
}

int Draw2dView::EndDrawTemporaryFeature()
{
    if (m_view == nullptr || m_drawDC == nullptr || !m_temporaryDrawing)
        return 0;
    GraphicManager& gm = m_graphicManager;
    // The manager finishes first; then the modes saved at the start are put back for the render
    // that may be waiting.
    const int result = gm.EndDraw();
    gm.SetLineSmoothingMode(m_temporarySmoothing);
    gm.SetLineScale(m_temporaryLineScale);
    gm.SetClipAddMode(m_temporaryClipAddMode);
    NotifyFrontBufferChanged();
    if (m_ownsDrawDC)
        m_view->ReleaseDC(m_drawDC);
    m_drawDC = nullptr;
    m_ownsDrawDC = 0;
    m_temporaryDrawing = 0;
    return result;
}

int Draw2dView::RestoreView()
{
    if (m_view == nullptr)
        return 0;
    HDC hdc = m_view->GetDC();
    if (hdc == nullptr)
        return 0;
    // The areas are told while the region still holds them; the restoring below uses them up.
    NotifyFrontBufferChanged();
    int result = FALSE;
    if (m_pictureComplete) {
        result = m_graphicManager.DrawOffscreen(hdc, TRUE);
    } else {
        // A render is unfinished: the areas come from the picture the window last got.
        Gdiplus::Region& clip = m_graphicManager.GetClipRegion();
        Gdiplus::Graphics graphics(hdc);
        if (m_completePicture && graphics.GetLastStatus() == Gdiplus::Ok && !clip.IsEmpty(&graphics))
            result = graphics.DrawImage(m_completePicture.get(), &clip) == Gdiplus::Ok ? TRUE : FALSE;
        // Emptied even if nothing could be copied, so the same areas aren't carried into the next
        // restore.
        clip.MakeEmpty();
    }
    m_view->ReleaseDC(hdc);
    return result;
}

// ---- Change notices ----

void Draw2dView::OnDocumentNotice(const NotifyInfoBase* notice)
{
    if (notice == nullptr)
        return;
    switch (notice->m_kind) {
    case NotifyInfoKindView:
        // Drops the primitives and schedules a new render without waiting for the first slice.
        UpdateView(1, 0);
        break;
    case NotifyInfoKindFeature: {
        // Image and object primitives borrow from the stored feature, which a deletion or a
        // change has destroyed by now.
        const int code = static_cast<const UpdatedFeatureInfo*>(notice)->m_code;
        // For these two codes the list is dropped before anything can draw from it. Other codes
        // keep it: the restarted walk matches it against the records by ID and rebuilds from the
        // first difference.
        if (code == UpdatedFeatureInfo::CodeDeleted || code == UpdatedFeatureInfo::CodeChanged)
            UpdateView(1, 0);
        else
            RestartRender();
        break;
    }
    case NotifyInfoKindDrawing:
    case NotifyInfoKindLayer:
    case NotifyInfoKindDrawComponent:
    case NotifyInfoKindColor:
    case NotifyInfoKindLineType:
    case NotifyInfoKindLineWidth:
    case NotifyInfoKindUndo:
        // What a render walks may be reordered: one in progress begins again.
        RestartRender();
        break;
    default:
        break;
    }
}
