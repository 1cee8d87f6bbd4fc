// The creator's pens and the primitives of primitive and composite features.

#include "CreatorTestUtil.h"

#include "Arc2dFeature.h"
#include "Arrow2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Balloon2dFeature.h"
#include "BezierCurve2dFeature.h"
#include "CKV2OleClientItem.h"
#include "Circle2dFeature.h"
#include "Cp932.h"
#include "CurveTestUtil.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureResolver.h"
#include "Feature2dList.h"
#include "GeometryTool.h"
#include "Graphic2dCurve.h"
#include "Graphic2dImage.h"
#include "Graphic2dRegion.h"
#include "Graphic2dText.h"
#include "GroupComponentTestUtil.h"
#include "ImageTestUtil.h"
#include "InfiniteLine2dFeature.h"
#include "Lead2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "OleObject2dFeature.h"
#include "PointMarker2dFeature.h"
#include "RegionTestUtil.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"

using namespace creatortest;

namespace {

// Runs the creator's single-primitive form and hands the result over as a T. If the creator gives
// null or another type the failure is reported here and the result is null, so callers assert it
// before they read a field.
template <class T>
std::unique_ptr<T> Made(const Graphic2dDataCreator& creator, const Feature2dBase& feature)
{
    std::unique_ptr<Graphic2dBase> data(creator.CreateGraphicDataFromFeature(&feature));
    EXPECT_NE(dynamic_cast<T*>(data.get()), nullptr) << "feature type " << feature.GetFeatureType();
    return std::unique_ptr<T>(dynamic_cast<T*>(data.release()));
}

// The Bezier class is abstract and never made; a feature of its type all the same.
class Bezier : public BezierCurve2dFeature {
public:
    // Overriding this makes the class concrete, so a feature of the type can exist in a test. The
    // flag argument is not used.
    Feature2dBase* CopyObject(WORD) const override { return new Bezier; }
};

// What a colour or width resolves to in a case of the pen table.
enum Source {
    // The value stored in the feature itself, kOwnColor or kOwnWidth.
    Own,
    // Colour 0, the answer when a number has no entry in the colour table. Zero below is the same
    // answer for a width.
    Black,
    Zero,
    TableEntry
};

// One row of the pen table: the three numbers set on a line, the layer it lies on and the pen that
// should come out. An entry number is read only when its source is TableEntry.
struct PenCase {
    const char* name;
    short colorNo, lineTypeNo, widthNo;
    int layer; // 0 plain, 1 dashed, 2 group, 3 missing, 4 odd
    Source colorSource;
    short colorEntry;
    std::vector<double> pitches;
    Source widthSource;
    short widthEntry;
};

// States the rule for the three pen numbers: 0 asks the layer, -1 takes the feature's own colour
// or width, and other numbers are looked up. A number without an entry gives black, a solid line
// or width 0.
TEST_F(CreatorTest, BasePenRule)
{
    // In the third row the line's zeros lead to the odd layer's numbers, which no table holds, so
    // the pen is black, solid and of width 0. A missing layer is different: there the line's own
    // colour and width are used, and the line is solid.
    const std::vector<PenCase> cases = {
        {"by layer colour, solid, own width", 0, 1, -1, 0, TableEntry, 2, {}, Own, 0},
        {"own colour, by-layer solid, by-layer width", -1, 0, 0, 0, Own, 0, {}, TableEntry, 3},
        {"a layer's numbers past the tables", 0, 0, 0, 4, Black, 0, {}, Zero, 0},
        {"negative numbers, a dashed line", -5, 2, -7, 0, Black, 0, {12, 3}, Zero, 0},
        {"a negative line type", 5, -3, 15, 0, TableEntry, 5, {}, TableEntry, 15},
        {"table entries, unknown line type", 7, 500, 2, 0, TableEntry, 7, {}, TableEntry, 2},
        {"all by a dashed layer", 0, 0, 0, 1, TableEntry, 4, {12, 3}, TableEntry, 5},
        {"a group's own numbers", 0, 0, 0, 2, TableEntry, 1, {}, TableEntry, 1},
        {"a layer the table lacks", 0, 0, 0, 3, Own, 0, {}, Own, 0},
        {"a missing layer unread for set numbers", 3, 2, 1, 3, TableEntry, 3, {12, 3}, TableEntry, 1},
    };
    // The order has to match the layer index in PenCase: 0 plain, 1 dashed, 2 group, 3 missing, 4
    // odd.
    const long layerIds[] = {plainLayer, dashedLayer, groupLayer, kMissingLayer, oddLayer};
    for (const PenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Line2dFeature line = regiontest::Line(0, 0, 1, 1);
        line.SetColor(kOwnColor);
        line.SetLineWidth(kOwnWidth);
        line.SetColorNo(c.colorNo);
        line.SetLineTypeNo(c.lineTypeNo);
        line.SetLineWidthNo(c.widthNo);
        line.SetLayerID(static_cast<int>(layerIds[c.layer]));
        // Confirms that the setters took even unusual numbers such as -5 or 500. Otherwise the
        // case would quietly check some other number than its name says.
        ASSERT_EQ(line.GetColorNo(), c.colorNo);
        ASSERT_EQ(line.GetLineTypeNo(), c.lineTypeNo);
        ASSERT_EQ(line.GetLineWidthNo(), c.widthNo);
        std::unique_ptr<Graphic2dLine> data = Made<Graphic2dLine>(creator, line);
        ASSERT_TRUE(data);
        const COLORREF color = c.colorSource == Own ? kOwnColor : c.colorSource == Black ? 0
                                                                                         : Entry(c.colorEntry);
        const double width = c.widthSource == Own ? kOwnWidth : c.widthSource == Zero ? 0.0
                                                                                      : Width(c.widthEntry);
        EXPECT_EQ(data->m_color, color);
        EXPECT_EQ(Pitches(*data), c.pitches);
        EXPECT_EQ(data->m_width, width);
        EXPECT_EQ(data->m_layerID, layerIds[c.layer]);
        EXPECT_EQ(data->GetAlpha(), 255);
        // Selection is not part of what a feature passes on: a new primitive starts unselected.
        EXPECT_FALSE(data->m_selected);
    }
}

// The background colour does not follow the pen rule for groups. A pen with colour number 0 on the
// group layer gets Entry(1), while the background falls back to the object's own colour.
TEST_F(CreatorTest, OleBackgroundColourIsASingleValueLookup)
{
    struct Case {
        short colorNo;
        long layer;
        COLORREF expected;
    };
    // One item serves all the cases. It is declared before the loop and so outlives each feature
    // and primitive that points to it.
    CKV2OleClientItem item;
    const std::vector<Case> cases = {
        {0, plainLayer, Entry(2)},
        {0, groupLayer, kOwnColor},    // a group gives the own colour here
        {0, kMissingLayer, kOwnColor}, // and so does a layer the table lacks
        {-1, plainLayer, kOwnColor},
        {9, plainLayer, Entry(9)},
    };
    for (const Case& c : cases) {
        OleObject2dFeature ole;
        ole.SetPoint(gp_Pnt2d(10, 20));
        ole.SetAlignment(LocateMiddleCenter);
        ole.SetWidth(30);
        ole.SetHeight(15);
        ole.SetAngle(45);
        ole.SetBackgroundMode(1);
        ASSERT_TRUE(ole.SetBackColorNo(c.colorNo));
        ole.SetBackColor(kOwnColor);
        ole.SetContainerItem(&item);
        ole.SetLayerID(static_cast<int>(c.layer));
        std::unique_ptr<Graphic2dOleObject> data = Made<Graphic2dOleObject>(creator, ole);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->m_backgroundColor, c.expected) << c.colorNo << " on " << c.layer;
        EXPECT_TRUE(data->m_backgroundMode);
        EXPECT_EQ(data->m_point.X(), 10);
        EXPECT_EQ(data->m_alignment, LocateMiddleCenter);
        EXPECT_EQ(data->m_objectWidth, 30);
        EXPECT_EQ(data->m_objectHeight, 15);
        EXPECT_EQ(data->m_angle, 45);
        // The primitive refers to the same item as the feature and does not make another, so the
        // item has to live as long as the primitive is used.
        EXPECT_EQ(data->m_clientItem, &item);
        TColgp_SequenceOfPnt2d bounds;
        ole.GetBounds(bounds);
        ASSERT_EQ(data->m_corners.Length(), bounds.Length());
        for (int i = 1; i <= bounds.Length(); ++i)
            EXPECT_TRUE(data->m_corners.Value(i).IsEqual(bounds.Value(i), 0.0));
        // Detached before this feature goes away at the end of the pass, because the item is used
        // again by the next case.
        ole.SetContainerItem(nullptr);
    }
}

TEST_F(CreatorTest, CurvesAndSymbols)
{
    Circle2dFeature circle = regiontest::Circle(1, 2, 7);
    // Circles have no primitive type of their own: they become ellipses with two equal radii and
    // no rotation. Arcs are handled the same way below.
    std::unique_ptr<Graphic2dEllipse> e = Made<Graphic2dEllipse>(creator, circle);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->m_center.IsEqual(gp_Pnt2d(1, 2), 0.0));
    EXPECT_EQ(e->m_majorRadius, 7);
    EXPECT_EQ(e->m_minorRadius, 7);
    EXPECT_EQ(e->m_rotationAngle, 0);

    Arc2dFeature arc = regiontest::Arc(3, 4, 5, 30, 120);
    // The direction is passed on as a flag that is true for clockwise. The angles stay 30 and 120
    // both times; they are not exchanged to express the other direction.
    for (ArcDirection direction : {ArcDirectionCounterClockwise, ArcDirectionClockwise}) {
        arc.SetDirection(direction);
        std::unique_ptr<Graphic2dArc> a = Made<Graphic2dArc>(creator, arc);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->m_direction, direction == ArcDirectionClockwise);
        EXPECT_EQ(a->m_majorRadius, 5);
        EXPECT_EQ(a->m_minorRadius, 5);
        EXPECT_EQ(a->m_rotationAngle, 0);
        EXPECT_EQ(a->m_startAngle, 30);
        EXPECT_EQ(a->m_endAngle, 120);
    }

    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(gp_Pnt2d(1, 1));
    ellipse.SetRadius(6, 2);
    ellipse.SetAngle(25);
    e = Made<Graphic2dEllipse>(creator, ellipse);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->m_majorRadius, 6);
    EXPECT_EQ(e->m_minorRadius, 2);
    EXPECT_EQ(e->m_rotationAngle, 25);

    EllipseArc2dFeature ellipseArc;
    ellipseArc.SetCenterPoint(gp_Pnt2d(1, 1));
    ellipseArc.SetRadius(6, 2);
    ellipseArc.SetAngle(25);
    ellipseArc.SetStartEndAngle(10, 200);
    ellipseArc.SetDirection(ArcDirectionClockwise);
    std::unique_ptr<Graphic2dArc> ea = Made<Graphic2dArc>(creator, ellipseArc);
    ASSERT_TRUE(ea);
    EXPECT_EQ(ea->m_majorRadius, 6);
    EXPECT_EQ(ea->m_minorRadius, 2);
    EXPECT_EQ(ea->m_rotationAngle, 25);
    // Compared with what the feature reports rather than with 10 and 200, so the check depends on
    // the creator's copying and not on how the feature stores its angles.
    EXPECT_EQ(ea->m_startAngle, ellipseArc.GetStartAngle());
    EXPECT_EQ(ea->m_endAngle, ellipseArc.GetEndAngle());
    EXPECT_TRUE(ea->m_direction);

    Polyline2dFeature polyline = regiontest::Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(1, 2), gp_Pnt2d(3, 1)});
    std::unique_ptr<Graphic2dPolyline> p = Made<Graphic2dPolyline>(creator, polyline);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->m_points.GetSize(), 3);
    EXPECT_TRUE(p->m_points[1].IsEqual(gp_Pnt2d(1, 2), 0.0));
    EXPECT_TRUE(p->m_points[2].IsEqual(gp_Pnt2d(3, 1), 0.0));

    PointMarker2dFeature marker;
    marker.SetPoint(gp_Pnt2d(5, 6));
    marker.SetPointMarkerType(PointMarkerSquare);
    marker.SetAngle(15);
    marker.SetSize(3);
    std::unique_ptr<Graphic2dPointMarker> m = Made<Graphic2dPointMarker>(creator, marker);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->m_point.IsEqual(gp_Pnt2d(5, 6), 0.0));
    EXPECT_EQ(m->m_markerType, PointMarkerSquare);
    EXPECT_EQ(m->m_angle, 15);
    EXPECT_EQ(m->m_size, 3);

    Arrow2dFeature arrow;
    arrow.SetPoint(gp_Pnt2d(2, 3));
    arrow.SetAngle(60);
    arrow.SetSize(4);
    arrow.SetArrowType(ArrowFilledCircle);
    std::unique_ptr<Graphic2dArrow> h = Made<Graphic2dArrow>(creator, arrow);
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->m_point.IsEqual(gp_Pnt2d(2, 3), 0.0));
    EXPECT_EQ(h->m_angle, 60);
    EXPECT_EQ(h->m_size, 4);
    EXPECT_EQ(h->m_arrowType, ArrowFilledCircle);

    InfiniteLine2dFeature infinite;
    infinite.SetPoint(gp_Pnt2d(1, 1));
    infinite.SetDirection(gp_Dir2d(0, 1));
    SemiInfiniteLine2dFeature ray;
    ray.SetPoint(gp_Pnt2d(2, 2));
    ray.SetDirection(gp_Dir2d(1, 1));
    // Both kinds of line share one primitive type and are told apart by m_semiInfinite alone, so
    // code that draws them has to read that flag.
    std::unique_ptr<Graphic2dInfiniteLine> i = Made<Graphic2dInfiniteLine>(creator, infinite);
    std::unique_ptr<Graphic2dInfiniteLine> r = Made<Graphic2dInfiniteLine>(creator, ray);
    ASSERT_TRUE(i && r);
    EXPECT_FALSE(i->m_semiInfinite);
    EXPECT_TRUE(r->m_semiInfinite);
    EXPECT_TRUE(i->m_point.IsEqual(gp_Pnt2d(1, 1), 0.0));
    // gp_Dir2d scales its arguments to unit length, so (1, 1) is held as about (0.707, 0.707) on
    // both sides and can be compared without tolerance.
    EXPECT_TRUE(r->m_direction.IsEqual(gp_Dir2d(1, 1), 0.0));
}

TEST_F(CreatorTest, TextCopiesEveryFieldAndItsFlags)
{
    // Two passes, with each flag off and then on, show that the flags are really copied; one pass
    // would also succeed if the creator set them to a fixed value.
    for (int flag : {0, 1}) {
        Text2dFeature text;
        text.SetText(CStringFromUtf8("寸法 abc"));
        text.SetPoint(gp_Pnt2d(4, 5));
        text.SetAlignment(LocateTopRight);
        text.SetLayoutWidth(40);
        text.SetLayoutHeight(8);
        text.SetWrapMode(flag);
        text.SetFontName(CStringFromUtf8("ＭＳ 明朝"));
        text.SetTextHeight(3.5);
        text.SetWidthRatio(0.8);
        text.SetBold(flag);
        text.SetSlant(10);
        text.SetAngle(30);
        text.SetSpace(0.5);
        text.SetLineSpace(1.5);
        text.SetOrientType(flag ? TextOrientVertical : TextOrientHorizontal);
        text.SetOutLine(flag);
        text.SetReverseTopBottom(flag);
        text.SetReverseLeftRight(flag);
        text.SetRecordID(42);
        text.SetLayerID(static_cast<int>(plainLayer));

        std::unique_ptr<Graphic2dText> data = Made<Graphic2dText>(creator, text);
        ASSERT_TRUE(data);
        // The text and the font name are compared with the feature's getters, so the check does
        // not depend on how the literals were converted.
        EXPECT_EQ(data->m_text, text.GetText());
        EXPECT_TRUE(data->m_point.IsEqual(gp_Pnt2d(4, 5), 0.0));
        EXPECT_EQ(data->m_alignment, LocateTopRight);
        EXPECT_EQ(data->m_layoutWidth, 40);
        EXPECT_EQ(data->m_layoutHeight, 8);
        EXPECT_EQ(data->m_fontName, text.GetFontName());
        EXPECT_EQ(data->m_textHeight, 3.5);
        EXPECT_EQ(data->m_widthRatio, 0.8);
        EXPECT_EQ(data->m_slant, 10);
        EXPECT_EQ(data->m_angle, 30);
        EXPECT_EQ(data->m_characterSpace, 0.5);
        EXPECT_EQ(data->m_lineSpace, 1.5);
        EXPECT_EQ(data->m_orientation, flag ? TextOrientVertical : TextOrientHorizontal);
        // The feature keeps these switches as integers and the primitive as booleans, so 1 has to
        // arrive as true and 0 as false.
        EXPECT_EQ(data->m_wrap, flag == 1);
        EXPECT_EQ(data->m_bold, flag == 1);
        EXPECT_EQ(data->m_outline, flag == 1);
        EXPECT_EQ(data->m_reverseTopBottom, flag == 1);
        EXPECT_EQ(data->m_reverseLeftRight, flag == 1);
        EXPECT_EQ(data->m_recordID, 42);
        // No colour number was set, and the result is the plain layer's colour 2: a new text takes
        // its colour by layer.
        EXPECT_EQ(data->m_color, Entry(2));
    }
}

TEST_F(CreatorTest, ImagePointsToTheEditedImageWhenThereIsOne)
{
    std::unique_ptr<Gdiplus::Bitmap> image = imagetest::Pattern(4, 3);
    // The same size and pattern as the first bitmap, so only the address can tell which of the two
    // was used.
    std::unique_ptr<Gdiplus::Bitmap> edited = imagetest::Pattern(4, 3);
    Image2dFeature feature;
    feature.SetPoint(gp_Pnt2d(10, 10));
    feature.SetWidth(40);
    feature.SetHeight(30);
    feature.SetAngle(30);
    feature.SetImage(image.get());

    std::unique_ptr<Graphic2dImage> data = Made<Graphic2dImage>(creator, feature);
    ASSERT_TRUE(data);
    // The primitive holds the feature's pointer and not a copy of the pixels. The bitmap therefore
    // has to outlive both.
    EXPECT_EQ(data->m_image, image.get());
    TColgp_SequenceOfPnt2d bounds;
    feature.GetBounds(bounds);
    ASSERT_EQ(data->m_corners.Length(), 5);
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(data->m_corners.Value(i).IsEqual(bounds.Value(i), 0.0));

    // The original image stays set. The edited one takes precedence simply by being there, and the
    // feature needs no other change.
    feature.SetEditedImage(edited.get());
    data = Made<Graphic2dImage>(creator, feature);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->m_image, edited.get());
}

// Null is the regular answer of the single form for a null feature, an abstract type, a curve that
// cannot be built and for anything made of several pieces. Callers with groups or regions have to
// use the list form.
TEST_F(CreatorTest, FeaturesWithoutASinglePrimitiveGiveNull)
{
    Bezier bezier;
    Line2dFeature a = regiontest::Line(0, 0, 1, 0);
    Line2dFeature b = regiontest::Line(1, 0, 1, 1);
    DrawGroup2dFeature group = grouptest::Group("g", {&a, &b});
    Region2dFeature region = regiontest::Square(0, 0, 1);
    BSplineCurve2dFeature broken; // no poles: no curve can be made
    // The element type is written out because pointers to four different classes give a braced
    // list no common type of its own.
    for (const Feature2dBase* feature : std::initializer_list<const Feature2dBase*>{&bezier, &group, &region, &broken}) {
        std::unique_ptr<Graphic2dBase> data(creator.CreateGraphicDataFromFeature(feature));
        EXPECT_EQ(data, nullptr) << feature->GetFeatureType();
    }
    EXPECT_EQ(creator.CreateGraphicDataFromFeature(nullptr), nullptr);

    // A B-spline that can be made gives its curve.
    BSplineCurve2dFeature spline;
    spline.SetDegree(2);
    spline.SetPointArray(curvetest::Points({gp_Pnt2d(0, 0), gp_Pnt2d(1, 1), gp_Pnt2d(2, 0)}));
    spline.SetWeights(curvetest::Reals({1, 1, 1}));
    TColStd_SequenceOfReal knots;
    TColStd_SequenceOfInteger mults;
    // Three poles of degree 2 need knot multiplicities that add up to 3 + 2 + 1 = 6, so each end
    // knot counts three times. That makes the curve begin and end on its outer poles, which is why
    // its end point is (2, 0).
    GeometryTool::CreateOpenUniformKnot(2, 3, 0, knots, mults);
    spline.SetKnots(knots, mults);
    std::unique_ptr<Graphic2dBSplineCurve> curve = Made<Graphic2dBSplineCurve>(creator, spline);
    ASSERT_TRUE(curve);
    ASSERT_FALSE(curve->m_curve.IsNull());
    EXPECT_TRUE(curve->m_curve->EndPoint().IsEqual(gp_Pnt2d(2, 0), 1e-12));

    // Nothing reaches a list either.
    Graphic2dDataList list;
    // A feature that yields nothing, null included, adds no entry. The list does not receive null
    // pointers, so its readers can use each entry directly.
    for (const Feature2dBase* feature : std::initializer_list<const Feature2dBase*>{&bezier, &broken, nullptr})
        creator.CreateGraphicDataListFromFeature(feature, &list);
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(CreatorTest, GroupsAndRegionsGiveThePrimitivesOfTheirPieces)
{
    // a gets its own colour and b keeps by-layer colour, so the two results show which attributes
    // a group passes down and which remain with the member.
    Line2dFeature a = regiontest::Line(0, 0, 1, 0);
    Line2dFeature b = regiontest::Line(1, 0, 1, 1);
    a.SetColorNo(-1);
    a.SetColor(kOwnColor);
    DrawGroup2dFeature group = grouptest::Group("g", {&a, &b}, static_cast<int>(dashedLayer));
    group.SetRecordID(30);
    Graphic2dDataList list;
    creator.CreateGraphicDataListFromFeature(&group, &list);
    EXPECT_EQ(Types(list), (std::vector<int>{GraphicDataLine, GraphicDataLine}));
    ASSERT_EQ(list.GetSize(), 2);
    // The members never got a record ID or the dashed layer; both come from the group, so that
    // each primitive leads back to the group as a whole.
    EXPECT_EQ(list[0]->m_recordID, 30);
    EXPECT_EQ(list[0]->m_layerID, dashedLayer);
    EXPECT_EQ(list[0]->m_color, kOwnColor);
    EXPECT_EQ(list[1]->m_color, Entry(4)); // the group's layer, through the resolver
    // Filling a list leaves its own record ID at -1, although the primitives in it carry 30.
    EXPECT_EQ(list.GetRecordID(), -1);

    // The list form gives the region's four edges as separate lines. A region primitive that holds
    // them comes from CreateRegionGraphicDataFromFeature or from a hatch.
    Region2dFeature region = regiontest::Square(0, 0, 5);
    region.SetRecordID(31);
    Graphic2dDataList edges;
    creator.CreateGraphicDataListFromFeature(&region, &edges);
    EXPECT_EQ(Types(edges), std::vector<int>(4, GraphicDataLine));
    for (int i = 0; i < edges.GetSize(); ++i)
        EXPECT_EQ(edges[i]->m_recordID, 31);
}

TEST_F(CreatorTest, LeadGivesItsTextArrowPolylineAndUnderline)
{
    Lead2dFeature lead;
    lead.SetPointArray(curvetest::Points({gp_Pnt2d(0, 0), gp_Pnt2d(100, 0)}));
    lead.SetText(CString("ABCDEFGHIJKL"));
    lead.SetRecordID(8);
    std::unique_ptr<Graphic2dDataList> list(creator.CreateGraphicDataListFromFeature(&lead));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetRecordID(), -1);
    // The order is part of the contract: the text first, then the arrow head, the leader itself
    // and the line under the text.
    EXPECT_EQ(Types(*list),
        (std::vector<int>{GraphicDataText, GraphicDataArrow, GraphicDataPolyline, GraphicDataLine}));
    for (int i = 0; i < list->GetSize(); ++i)
        EXPECT_EQ(list->GetAt(i)->m_recordID, 8);
}

// Each composite gives, in order, one primitive per piece the resolver hands over; dimensions
// follow their resolvers as they come.
TEST_F(CreatorTest, CompositesFollowTheResolver)
{
    Lead2dFeature lead;
    lead.SetPointArray(curvetest::Points({gp_Pnt2d(0, 0), gp_Pnt2d(100, 0), gp_Pnt2d(100, 50)}));
    lead.SetText(CString("A"));
    Balloon2dFeature balloon;
    balloon.SetBalloonSize(10);
    balloon.SetLeadPointArray(curvetest::Points({gp_Pnt2d(20, 0), gp_Pnt2d(0, 0)}));
    balloon.SetText(CString("1"));
    LinearDimension2dFeature dimension;
    dimension.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(50, 0));
    Circle2dFeature circle = regiontest::Circle(0, 0, 3);
    // The lead sits two levels deep in the outer group, so the creator has to resolve groups
    // within groups to reach its pieces.
    DrawGroup2dFeature inner = grouptest::Group("inner", {&lead, &circle});
    DrawGroup2dFeature outer = grouptest::Group("outer", {&inner, &balloon, &dimension});

    // Names the primitive expected for each simple feature type. A piece of a type not listed
    // stops the test at the lookup, which also catches a composite that was left unresolved.
    const std::map<int, int> primitiveOf = {{FeatureTypeLine, GraphicDataLine},
        {FeatureTypePolyline, GraphicDataPolyline}, {FeatureTypeCircle, GraphicDataEllipse},
        {FeatureTypeArc, GraphicDataArc}, {FeatureTypeText, GraphicDataText}, {FeatureTypeArrow, GraphicDataArrow},
        {FeatureTypeHatch, GraphicDataSolidHatch}};
    for (const Feature2dBase* feature : std::initializer_list<const Feature2dBase*>{&lead, &balloon, &dimension,
             &outer}) {
        SCOPED_TRACE(feature->GetFeatureType());
        // The expected list is built from the resolver's own result and not from fixed counts. A
        // change in how a dimension is divided therefore does not break this test, as long as the
        // creator follows it.
        std::unique_ptr<Feature2dList> pieces(FeatureResolver::ResolveFeatureAll(nullptr, feature));
        std::vector<int> expected;
        for (int i = 0; i < pieces->GetFeatureSize(); ++i) {
            const auto found = primitiveOf.find(pieces->GetFeature(i)->GetFeatureType());
            ASSERT_NE(found, primitiveOf.end()) << pieces->GetFeature(i)->GetFeatureType();
            expected.push_back(found->second);
        }
        // Guards against an empty pass: if the resolver returned nothing, the two empty lists
        // below would be equal. The dimension is exempt because its number of pieces is not fixed
        // here.
        if (feature != &dimension)
            EXPECT_GE(expected.size(), 3u);
        std::unique_ptr<Graphic2dDataList> list(creator.CreateGraphicDataListFromFeature(feature));
        EXPECT_EQ(Types(*list), expected);
    }
}

TEST_F(CreatorTest, StaticFormAndCallback)
{
    Line2dFeature line = regiontest::Line(0, 0, 1, 0);
    line.SetLayerID(static_cast<int>(dashedLayer));
    Circle2dFeature circle = regiontest::Circle(0, 0, 3);
    DrawGroup2dFeature group = grouptest::Group("g", {&line, &circle});
    // The static form receives the tables as arguments and needs no creator object. With the same
    // tables as the fixture's creator it has to give the same primitives.
    std::unique_ptr<Graphic2dDataList> viaStatic(
        Graphic2dDataCreator::CreateGraphicDataFromFeature(&group, &colors, &lineTypes, &widths, &layers, &patterns));
    std::unique_ptr<Graphic2dDataList> viaMember(creator.CreateGraphicDataListFromFeature(&group));
    ASSERT_TRUE(viaStatic && viaMember);
    EXPECT_EQ(viaStatic->GetRecordID(), -1);
    EXPECT_EQ(Types(*viaStatic), Types(*viaMember));
    ASSERT_EQ(viaStatic->GetSize(), 2);
    EXPECT_EQ(viaStatic->GetAt(0)->m_color, viaMember->GetAt(0)->m_color);
    // The line has its line type by layer, so the pitches 12 and 3 show that the layer and line
    // type tables given to the static form were both used.
    EXPECT_EQ(Pitches(*viaStatic->GetAt(0)), (std::vector<double>{12, 3}));

    Graphic2dDataList list;
    // The callback gets the creator through its last argument and returns 1 after adding the
    // piece. Both calls share one list, which shows that it appends and does not clear.
    EXPECT_EQ(TestCreator::CreateGraphicDataFromResolveFeature(nullptr, &line, &list, &creator), 1);
    EXPECT_EQ(TestCreator::CreateGraphicDataFromResolveFeature(nullptr, &circle, &list, &creator), 1);
    EXPECT_EQ(Types(list), (std::vector<int>{GraphicDataLine, GraphicDataEllipse}));
}

TEST_F(CreatorTest, CreatorWithoutTablesReadsThemAsEmpty)
{
    // Made without tables. Colour 3 and line type 2 then find no entry and give black and a solid
    // line, while width 0 asks for a layer that cannot be found and so keeps the line's own width.
    const Graphic2dDataCreator bare;
    Line2dFeature line = regiontest::Line(0, 0, 1, 0);
    line.SetColor(kOwnColor);
    line.SetLineWidth(kOwnWidth);
    line.SetColorNo(3);
    line.SetLineTypeNo(2);
    line.SetLineWidthNo(0);
    std::unique_ptr<Graphic2dLine> data = Made<Graphic2dLine>(bare, line);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->m_color, 0u);
    EXPECT_TRUE(Pitches(*data).empty());
    EXPECT_EQ(data->m_width, kOwnWidth); // no layer table: the layer is missing
}

} // namespace
