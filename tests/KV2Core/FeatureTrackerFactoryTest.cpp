/*
 * Checks which tracker class goes with a feature type, which handle numbers that tracker accepts,
 * and that its handle range follows later edits. Features are built by MakeFeature or by hand,
 * stored in the document through Add, and from then on known by record ID; Select answers with the
 * tracker for that ID. One test walks a table of types, the next asks for types that get no
 * tracker, and the last edits stored features and reads the counts again. Trackers are made from
 * the document and a record ID, so a feature is stored before its handles are read.
 */
#include "Arc2dFeature.h"
#include "Arc2dFeatureTracker.h"
#include "Arrow2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "BSplineCurve2dFeatureTracker.h"
#include "Balloon2dFeature.h"
#include "Balloon2dFeatureTracker.h"
#include "Circle2dFeature.h"
#include "Circle2dFeatureTracker.h"
#include "Ellipse2dFeature.h"
#include "Ellipse2dFeatureTracker.h"
#include "EllipseArc2dFeature.h"
#include "EllipseArc2dFeatureTracker.h"
#include "FeatureCreator.h"
#include "FixedTextMeasurer.h"
#include "GripTrackerTestUtil.h"
#include "InfiniteLine2dFeature.h"
#include "InfiniteLine2dFeatureTracker.h"
#include "Lead2dFeature.h"
#include "Lead2dFeatureTracker.h"
#include "Line2dFeature.h"
#include "Line2dFeatureTracker.h"
#include "PointMarker2dFeature.h"
#include "PointMarker2dFeatureTracker.h"
#include "Polyline2dFeature.h"
#include "Polyline2dFeatureTracker.h"
#include "SemiInfiniteLine2dFeature.h"
#include "SemiInfiniteLine2dFeatureTracker.h"

#include <initializer_list>
#include <memory>

using griptest::GripTrackerTest;

namespace {

// Keeps the order of the braced list, because Append adds at the end; handle numbers are compared
// against that order further down.
TColgp_SequenceOfPnt2d Points(std::initializer_list<gp_Pnt2d> points)
{
    TColgp_SequenceOfPnt2d out;
    for (const gp_Pnt2d& p : points)
        out.Append(p);
    return out;
}

// Builds one small feature per type, placed around or through (200, 150). The caller owns the
// result, and a type with no case gives nullptr, so a type added to the table below also needs a
// case here.
std::unique_ptr<Feature2dBase> MakeFeature(FeatureType type)
{
    const gp_Pnt2d c(200, 150);
    switch (type) {
    case FeatureTypePointMarker: {
        auto f = std::make_unique<PointMarker2dFeature>();
        f->SetPoint(c);
        return f;
    }
    case FeatureTypeLine: {
        auto f = std::make_unique<Line2dFeature>();
        f->SetPoint(gp_Pnt2d(100, 100), c);
        return f;
    }
    // Three points, which the table expects as handles 1 to 3: polyline handles count from 1, not
    // 0.
    case FeatureTypePolyline: {
        auto f = std::make_unique<Polyline2dFeature>();
        f->SetPointArray(Points({gp_Pnt2d(100, 100), c, gp_Pnt2d(300, 100)}));
        return f;
    }
    case FeatureTypeCircle: {
        auto f = std::make_unique<Circle2dFeature>();
        f->SetCenterPoint(c);
        f->SetRadius(40);
        return f;
    }
    case FeatureTypeArc: {
        auto f = std::make_unique<Arc2dFeature>();
        f->SetCenterPoint(c);
        f->SetRadius(40);
        f->SetAngle(0, 120);
        return f;
    }
    case FeatureTypeEllipse: {
        auto f = std::make_unique<Ellipse2dFeature>();
        f->SetCenterPoint(c);
        f->SetRadius(60, 30);
        return f;
    }
    case FeatureTypeEllipseArc: {
        auto f = std::make_unique<EllipseArc2dFeature>();
        f->SetCenterPoint(c);
        f->SetRadius(60, 30);
        f->SetStartEndAngle(10, 200);
        return f;
    }
    // The creator returns a raw pointer, so the unique_ptr takes it over. The four control points
    // agree in number with handles 0 to 3 in the table.
    case FeatureTypeBSplineCurve:
        return std::unique_ptr<Feature2dBase>(FeatureCreator::CreateBSplineCurveFeatureByControlPoints(
            Points({gp_Pnt2d(100, 100), gp_Pnt2d(150, 200), c, gp_Pnt2d(300, 100)}), 3, 0));
    case FeatureTypeInfiniteLine: {
        auto f = std::make_unique<InfiniteLine2dFeature>();
        f->SetPoint(c);
        f->SetDirection(gp_Dir2d(1, 1));
        return f;
    }
    case FeatureTypeSemiInfiniteLine: {
        auto f = std::make_unique<SemiInfiniteLine2dFeature>();
        f->SetPoint(c);
        f->SetDirection(gp_Dir2d(1, 1));
        return f;
    }
    // Two leader points, yet the table expects handles 1 to 3: the last one belongs to the
    // underline, and the final test gets 2 after switching it off.
    case FeatureTypeLead:
        return std::unique_ptr<Feature2dBase>(FeatureCreator::CreateLeadFeature(nullptr, CString("AB"),
            Points({gp_Pnt2d(100, 100), c}), 0, c));
    case FeatureTypeBalloon:
        return std::unique_ptr<Feature2dBase>(
            FeatureCreator::CreateBalloonFeature(nullptr, CString("1"), Points({gp_Pnt2d(100, 100), c})));
    default:
        return nullptr;
    }
}

// Each instantiation is a plain function of the same signature, so its address fits in the table
// and brings the class along. A null tracker gives false, and an object of a class derived from T
// would pass too.
template <class T>
bool IsA(const FeatureTrackerBase* tracker)
{
    return dynamic_cast<const T*>(tracker) != nullptr;
}

} // namespace

class FeatureTrackerFactoryTest : public GripTrackerTest {
protected:
    FixedTextMeasurer measurer;
};

TEST_F(FeatureTrackerFactoryTest, EachTypeGetsItsTrackerWithItsHandles)
{
    // One expectation per type. Both first and last are inclusive, so the circle with 0 and 4 has
    // five handles; selectable says whether SelectHandle is to accept the first of them.
    struct Case {
        FeatureType type;
        bool (*isClass)(const FeatureTrackerBase*);
        int first, last;
        bool selectable;
    };
    // Starting at 1 and being selectable are separate facts: polyline, lead and balloon have both,
    // while the B-spline curve is selectable but starts at 0.
    const Case cases[] = {
        {FeatureTypePointMarker, &IsA<PointMarker2dFeatureTracker>, 0, 0, false},
        {FeatureTypeLine, &IsA<Line2dFeatureTracker>, 0, 2, false},
        {FeatureTypePolyline, &IsA<Polyline2dFeatureTracker>, 1, 3, true},
        {FeatureTypeCircle, &IsA<Circle2dFeatureTracker>, 0, 4, false},
        {FeatureTypeArc, &IsA<Arc2dFeatureTracker>, 0, 3, false},
        {FeatureTypeEllipse, &IsA<Ellipse2dFeatureTracker>, 0, 4, false},
        {FeatureTypeEllipseArc, &IsA<EllipseArc2dFeatureTracker>, 0, 6, false},
        {FeatureTypeBSplineCurve, &IsA<BSplineCurve2dFeatureTracker>, 0, 3, true},
        {FeatureTypeInfiniteLine, &IsA<InfiniteLine2dFeatureTracker>, 0, 2, false},
        {FeatureTypeSemiInfiniteLine, &IsA<SemiInfiniteLine2dFeatureTracker>, 0, 1, false},
        {FeatureTypeLead, &IsA<Lead2dFeatureTracker>, 1, 3, true},
        {FeatureTypeBalloon, &IsA<Balloon2dFeatureTracker>, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<Feature2dBase> feature = MakeFeature(c.type);
        // A fatal check, because the next line dereferences the pointer; it ends the whole test,
        // not just this row.
        ASSERT_NE(feature, nullptr);
        const int id = Add(*feature);
        ASSERT_GT(id, 0);
        FeatureTrackerBase* tracker = Select<FeatureTrackerBase>(id);
        ASSERT_NE(tracker, nullptr);
        EXPECT_TRUE(c.isClass(tracker));
        EXPECT_EQ(tracker->GetFeatureRecordID(), id);
        EXPECT_EQ(tracker->GetFirstHandle(), c.first);
        EXPECT_EQ(tracker->GetLastHandle(), c.last);
        for (int handle = c.first; handle <= c.last; ++handle) {
            gp_Pnt2d point;
            EXPECT_EQ(tracker->GetHandlePoint(view.get(), handle, point), 1) << handle;
        }
        gp_Pnt2d point;
        EXPECT_EQ(tracker->GetHandlePoint(view.get(), c.last + 1, point), 0);
        EXPECT_EQ(tracker->GetHandlePoint(view.get(), c.first - 1, point), 0);
        EXPECT_EQ(tracker->SelectHandle(view.get(), c.first), c.selectable ? 1 : 0);
    }
}

TEST_F(FeatureTrackerFactoryTest, BezierCurvesArrowsAndRegionsGetNone)
{
    // Bézier curves are never made and regions never stand alone: only the factory answers.
    Arrow2dFeature arrow;
    arrow.SetPoint(gp_Pnt2d(100, 100));
    // The arrow is tried twice: stored and selected here, then by type alone at the end, so
    // neither route may yield a tracker.
    const int id = Add(arrow);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Select<FeatureTrackerBase>(id), nullptr);
    EXPECT_EQ(CreateFeatureTracker(&doc, 1, FeatureTypeRegion), nullptr);
    EXPECT_EQ(CreateFeatureTracker(&doc, 1, FeatureTypeBezierCurve), nullptr);
    EXPECT_EQ(CreateFeatureTracker(&doc, 1, FeatureTypeArrow), nullptr);
}

TEST_F(FeatureTrackerFactoryTest, HandleCountsFollowUndoAndPropertyChanges)
{
    Polyline2dFeature polyline;
    polyline.SetPointArray(Points({gp_Pnt2d(100, 100), gp_Pnt2d(150, 150), gp_Pnt2d(200, 100), gp_Pnt2d(250, 150)}));
    const int id = Add(polyline);
    // A copy is edited, and the document changes only when UpdateFeature hands it back under the
    // same ID.
    Polyline2dFeature longer = *Get<Polyline2dFeature>(id);
    TColgp_SequenceOfPnt2d five = longer.GetPointArray();
    five.Append(gp_Pnt2d(300, 100));
    ASSERT_EQ(longer.SetPointArray(five), 1);
    // The update gets an undo step of its own, so Undo(1) takes back the fifth point and leaves
    // the four-point polyline in place.
    ASSERT_EQ(doc.BeginUndoOperation("add"), 1);
    ASSERT_EQ(doc.UpdateFeature(id, &longer, 1, 3), 1);
    doc.EndUndoOperation();

    auto* tracker = Select<Polyline2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->GetFirstHandle(), 1);
    EXPECT_EQ(tracker->GetLastHandle(), 5);
    // Client turns the world point into view coordinates for HitTest, which answers with the
    // handle number; the fifth point is handle 5.
    EXPECT_EQ(tracker->HitTest(view.get(), Client(gp_Pnt2d(300, 100)), 5.0f, 0), 5);
    // A tracker reads the count afresh: one made before the undo sees it at once.
    Polyline2dFeatureTracker kept(&doc, id);
    ASSERT_EQ(kept.GetLastHandle(), 5);
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(kept.GetLastHandle(), 4);
    tracker = Select<Polyline2dFeatureTracker>(id);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->GetLastHandle(), 4);
    gp_Pnt2d point;
    EXPECT_EQ(tracker->GetHandlePoint(view.get(), 5, point), 0);
    // The same spot now misses: -1 means no handle, as 0 is a valid handle number for other
    // trackers.
    EXPECT_EQ(tracker->HitTest(view.get(), Client(gp_Pnt2d(300, 100)), 5.0f, 0), -1);

    // A lead loses its underline handle when the underline is switched off.
    std::unique_ptr<Feature2dBase> lead = MakeFeature(FeatureTypeLead);
    const int leadID = Add(*lead);
    auto* leadTracker = Select<Lead2dFeatureTracker>(leadID);
    ASSERT_NE(leadTracker, nullptr);
    EXPECT_EQ(leadTracker->GetLastHandle(), 3);
    Lead2dFeature plain = *Get<Lead2dFeature>(leadID);
    plain.SetWithUnderLine(0);
    // Made before the update, so the 2 read from it below shows that the lead tracker also looks
    // at the stored feature and not at a count taken on construction.
    Lead2dFeatureTracker keptLead(&doc, leadID);
    ASSERT_EQ(doc.UpdateFeature(leadID, &plain, 1, 3), 1);
    EXPECT_EQ(keptLead.GetLastHandle(), 2);
    leadTracker = Select<Lead2dFeatureTracker>(leadID);
    ASSERT_NE(leadTracker, nullptr);
    EXPECT_EQ(leadTracker->GetLastHandle(), 2);
}
