// Documents written as SXF files and read back into new documents through the reader: what
// SXF holds comes back as it was.
#include "Arc2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Balloon2dFeature.h"
#include "Lead2dFeature.h"
#include "Circle2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "Cp932.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawGroup2dFeature.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureCreator.h"
#include "FeatureResolver.h"
#include "DrawingManager.h"
#include "GdiplusImage.h"
#include "Hatch2dFeature.h"
#include "Image2dFeature.h"
#include "LayerFeatureTable.h"
#include "AngularDimension2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "RegionTestUtil.h"
#include "SxfWriteTestUtil.h"
#include "Text2dFeature.h"

#include <Geom2d_BSplineCurve.hxx>
#include <TColStd_SequenceOfReal.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace sxftest;

namespace {

// Writes documents to SXF files and reads them back to check that the drawing survives. Fill puts
// features into the source document, the fixture's Write makes the file, SxfFileConverter reads it
// into a fresh document, and Compare walks both documents in step, using Geometry to turn each
// feature into numbers. Tests on text heights, scales and images also look at the file's records
// through Drain, which tells an error in writing from one in reading. The source document is
// shared within a test, so loops that expect a single record in each round delete what they added.
class SxfWriteRoundTripTest : public SxfWriteFixture {
public:
    // Sets layer and pen before Add, so that the document receives them with the feature. Layer
    // ids are long here but int in the feature, hence the cast.
    void Place(Feature2dBase& feature, long layer, short colour, short lineType, short width,
        const DrawingFeatureBase* drawing)
    {
        feature.SetLayerID(static_cast<int>(layer));
        feature.SetColorNo(colour);
        feature.SetLineTypeNo(lineType);
        feature.SetLineWidthNo(width);
        Add(feature, drawing);
    }

    /// One feature of each primitive kind, on the two layers, in a drawing.
    void Fill(const DrawingFeatureBase* drawing, long top, long inner)
    {
        Line2dFeature line = Line(1.25, 2.5, 10.125, -3.0625, top);
        // Colour 2, line type 3 and width 4 all differ, so a writer or reader that mixed them up
        // would be caught by Compare.
        Place(line, top, 2, 3, 4, drawing);
        Polyline2dFeature polyline = regiontest::Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 5), gp_Pnt2d(3, 7)});
        Place(polyline, inner, 5, 1, 2, drawing);
        Circle2dFeature circle = regiontest::Circle(5, 6, 2.75);
        Place(circle, inner, 1, 2, 1, drawing);
        Arc2dFeature arc = regiontest::Arc(-4, 3, 5.5, 15, 200);
        Place(arc, top, 3, 1, 3, drawing);
        Ellipse2dFeature ellipse;
        ellipse.SetCenterPoint(gp_Pnt2d(20, 20));
        ellipse.SetRadius(8, 3);
        ellipse.SetAngle(30);
        Place(ellipse, top, 6, 1, 1, drawing);
        EllipseArc2dFeature ellipseArc;
        ellipseArc.SetCenterPoint(gp_Pnt2d(-20, 20));
        ellipseArc.SetRadius(6, 2);
        ellipseArc.SetAngle(10);
        ellipseArc.SetStartEndAngle(20, 160);
        Place(ellipseArc, inner, 7, 1, 1, drawing);
        BSplineCurve2dFeature spline;
        TColStd_SequenceOfReal knots;
        // Degree 3 with 4 poles needs 4 + 3 + 1 = 8 knots. Repeating 0 and 1 four times each makes
        // the curve start at the first pole, (0, 0), and end at the last, (6, 0).
        for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0})
            knots.Append(k);
        TColgp_SequenceOfPnt2d poles;
        for (const gp_Pnt2d& p : {gp_Pnt2d(0, 0), gp_Pnt2d(1, 3), gp_Pnt2d(4, 3), gp_Pnt2d(6, 0)})
            poles.Append(p);
        TColStd_SequenceOfReal weights;
        for (int i = 0; i < 4; ++i)
            weights.Append(1.0);
        // A failed ASSERT returns from Fill alone, not from the test that called it; the failure
        // is recorded and the test goes on with the features added so far.
        ASSERT_TRUE(spline.SetDegree(3));
        ASSERT_TRUE(spline.SetPointArray(poles));
        ASSERT_TRUE(spline.SetKnotsArray(knots));
        ASSERT_TRUE(spline.SetWeights(weights));
        Place(spline, top, 1, 1, 1, drawing);
        PointMarker2dFeature marker;
        marker.SetPoint(gp_Pnt2d(7.5, 8.25));
        marker.SetPointMarkerType(static_cast<PointMarkerType>(3));
        marker.SetSize(2.0);
        marker.SetAngle(45);
        Place(marker, inner, 4, 1, 1, drawing);
        std::unique_ptr<Text2dFeature> text(FeatureCreator::CreateTextFeature(CString("ABC"), gp_Pnt2d(3, 4), 30));
        text->SetTextHeight(3.5);
        text->SetAutoLayoutRect();
        Place(*text, top, 2, 1, 1, drawing);
        Hatch2dFeature hatch;
        hatch.SetHatchType(HatchFeatureTypeSolid);
        const Region2dFeature square = regiontest::Square(40, 0, 10);
        hatch.SetOuterRegion(&square);
        Place(hatch, inner, 3, 1, 1, drawing);
        std::unique_ptr<Feature2dBase> dimension(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, -10),
            gp_Pnt2d(30, -10), 8, 90, 0, 0, CString(), 0, gp_Pnt2d(), 0, source.GetDimensionSetting(), 1));
        Place(*dimension, top, 2, 1, 1, drawing);
        const DimensionSetting* dimensions = source.GetDimensionSetting();
        std::unique_ptr<Feature2dBase> angular(FeatureCreator::CreateAngularDimensionFeature(gp_Pnt2d(0, 0),
            gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), 50, 0, CString(), 0, gp_Pnt2d(40, 40), dimensions));
        Place(*angular, inner, 4, 1, 1, drawing);
        std::unique_ptr<Feature2dBase> radius(FeatureCreator::CreateRadiusDimensionFeature(gp_Pnt2d(15, 5),
            gp_Pnt2d(10, 5), 0, CString(), 0, gp_Pnt2d(), dimensions));
        Place(*radius, top, 5, 1, 1, drawing);
        std::unique_ptr<Feature2dBase> diameter(FeatureCreator::CreateDiameterDimensionFeature(gp_Pnt2d(0, 40),
            gp_Pnt2d(10, 40), 0, CString(), 0, gp_Pnt2d(), dimensions));
        Place(*diameter, inner, 6, 1, 1, drawing);
        DrawGroup2dFeature group;
        Line2dFeature member = Line(-5, -5, 5, -5, top);
        group.AddFeature(&member, 1);
        Place(group, top, 1, 1, 1, drawing);
        // Fill runs three times on one source in the first test. The first run defines the part
        // and keeps its id; the later ones place the same part again. 0 is a valid id, so the
        // check is for a negative one.
        if (defineID < 0) {
            DrawComponent2dFeatureDefine define;
            define.SetComponentName("part");
            define.AddFeature(&member);
            defineID = source.AddDrawComponentDefine(&define);
            ASSERT_GE(defineID, 0);
        }
        DrawComponent2dFeature component;
        component.SetDefineID(defineID);
        component.SetOrigin(gp_Pnt2d(60, 10));
        component.SetAngle(15);
        // Unequal scales, so that an exchange of X and Y cannot go unnoticed.
        component.SetScale(2, 3);
        Place(component, top, 1, 1, 1, drawing);
        TColgp_SequenceOfPnt2d leadPoints;
        leadPoints.Append(gp_Pnt2d(70, 0));
        leadPoints.Append(gp_Pnt2d(80, 10));
        // Geometry looks for this very text, so it has to be changed in both places. With another
        // text here both sides would give 0 and the text would go unchecked.
        std::unique_ptr<Lead2dFeature> lead(
            FeatureCreator::CreateLeadFeature(nullptr, CString("note"), leadPoints, 0, gp_Pnt2d(80, 10), source.GetLeadSetting()));
        Place(*lead, top, 2, 1, 1, drawing);
        TColgp_SequenceOfPnt2d balloonPoints;
        balloonPoints.Append(gp_Pnt2d(90, 0));
        balloonPoints.Append(gp_Pnt2d(100, 10));
        std::unique_ptr<Balloon2dFeature> balloon(FeatureCreator::CreateBalloonFeature(nullptr, CString("3"), balloonPoints));
        balloon->SetBalloonType(BalloonCircle);
        balloon->SetBalloonSize(8.0);
        Place(*balloon, inner, 5, 1, 1, drawing);
    }
    // Id of the shared part in source, -1 until Fill has defined it. GoogleTest builds a new
    // fixture for each test, so it starts at -1 every time.
    long defineID = -1;

    /// The numbers that fix a feature's place: lengths, then angles in degrees.
    static void Geometry(const Feature2dBase& feature, std::vector<double>& lengths, std::vector<double>& angles)
    {
        // Coordinates go in as two lengths, X then Y, so both fall under the length tolerance in
        // Compare.
        auto point = [&](const gp_Pnt2d& p) {
            lengths.push_back(p.X());
            lengths.push_back(p.Y());
        };
        // The type tag decides the static_cast, which checks nothing itself; a case must name the
        // class that belongs to its tag.
        switch (feature.GetFeatureType()) {
        case FeatureTypeLine:
            point(static_cast<const Line2dFeature&>(feature).GetStartPoint());
            point(static_cast<const Line2dFeature&>(feature).GetEndPoint());
            break;
        case FeatureTypePolyline:
            for (int i = 1; i <= static_cast<const Polyline2dFeature&>(feature).GetPointArray().Length(); ++i)
                point(static_cast<const Polyline2dFeature&>(feature).GetPointArray().Value(i));
            break;
        case FeatureTypeCircle:
            point(static_cast<const Circle2dFeature&>(feature).GetCenterPoint());
            lengths.push_back(static_cast<const Circle2dFeature&>(feature).GetRadius());
            break;
        case FeatureTypeArc: {
            const auto& arc = static_cast<const Arc2dFeature&>(feature);
            point(arc.GetCenterPoint());
            lengths.push_back(arc.GetRadius());
            angles.insert(angles.end(), {arc.GetStartAngle(), arc.GetEndAngle()});
            break;
        }
        case FeatureTypeEllipse: {
            const auto& e = static_cast<const Ellipse2dFeature&>(feature);
            point(e.GetCenterPoint());
            lengths.insert(lengths.end(), {e.GetMajorRadius(), e.GetMinorRadius()});
            angles.push_back(e.GetAngle());
            break;
        }
        case FeatureTypeEllipseArc: {
            const auto& e = static_cast<const EllipseArc2dFeature&>(feature);
            point(e.GetCenterPoint());
            lengths.insert(lengths.end(), {e.GetMajorRadius(), e.GetMinorRadius()});
            angles.insert(angles.end(), {e.GetAngle(), e.GetStartAngle(), e.GetEndAngle()});
            break;
        }
        case FeatureTypeBSplineCurve: {
            // The curve through its points, whatever knots carry it.
            Handle(Geom2d_BSplineCurve) curve = ConvertFeatureToGeom2d::ConvertBSplineCurve(static_cast<const BSplineCurve2dFeature*>(&feature));
            // Takes 11 points at even steps from the first parameter to the last. Because the
            // steps are relative, a curve that comes back with knots from 0 to 2 instead of 0 to 1
            // still gives the same points: i = 5 is the middle of either range.
            for (int i = 0; i <= 10; ++i)
                point(curve->Value(curve->FirstParameter() + (curve->LastParameter() - curve->FirstParameter()) * i / 10.0));
            break;
        }
        case FeatureTypePointMarker: {
            const auto& m = static_cast<const PointMarker2dFeature&>(feature);
            point(m.GetPoint());
            lengths.push_back(m.GetSize());
            // A type number among the lengths: two different whole numbers lie at least 1 apart,
            // far beyond the tolerance, so this amounts to a test for equality.
            lengths.push_back(m.GetPointMarkerType());
            angles.push_back(m.GetAngle());
            break;
        }
        case FeatureTypeText: {
            const auto& t = static_cast<const Text2dFeature&>(feature);
            point(t.GetPoint());
            // Height and width ratio are left out here; TextsKeepTheirHeightAndWidthRatio covers
            // them.
            angles.push_back(t.GetAngle());
            break;
        }
        case FeatureTypeLinearDimension: {
            const auto& d = static_cast<const LinearDimension2dFeature&>(feature);
            point(d.GetStartPoint());
            point(d.GetEndPoint());
            lengths.push_back(d.GetProjectionLength());
            angles.push_back(d.GetDimensionAngle());
            break;
        }
        case FeatureTypeRadiusDimension:
            point(static_cast<const RadiusDimension2dFeature&>(feature).GetStartPoint());
            point(static_cast<const RadiusDimension2dFeature&>(feature).GetEndPoint());
            break;
        case FeatureTypeDiameterDimension:
            point(static_cast<const DiameterDimension2dFeature&>(feature).GetStartPoint());
            point(static_cast<const DiameterDimension2dFeature&>(feature).GetEndPoint());
            break;
        case FeatureTypeAngularDimension: {
            const auto& d = static_cast<const AngularDimension2dFeature&>(feature);
            point(d.GetCenterPoint());
            point(d.GetStartPoint());
            point(d.GetEndPoint());
            lengths.push_back(d.GetRadius());
            break;
        }
        case FeatureTypeDrawComponent: {
            const auto& c = static_cast<const DrawComponent2dFeature&>(feature);
            point(c.GetOrigin());
            lengths.insert(lengths.end(), {c.GetScaleX(), c.GetScaleY()});
            angles.push_back(c.GetAngle());
            break;
        }
        case FeatureTypeLead: {
            const auto& l = static_cast<const Lead2dFeature&>(feature);
            // Its first two points: a leader may come back running on along its underline.
            for (int i = 1; i <= std::min(2, l.GetPointArray().Length()); ++i)
                point(l.GetPointArray().Value(i));
            // 1 when the text is intact and 0 otherwise. Both sides pass through this, so a text
            // lost in reading gives 1 against 0.
            lengths.push_back(l.GetText() == CString("note") ? 1 : 0);
            break;
        }
        case FeatureTypeBalloon: {
            const auto& b = static_cast<const Balloon2dFeature&>(feature);
            // The lead's first point and the centre: the lead comes back cut at the outline.
            if (b.GetLeadPointArray().Length() > 0) {
                // First and Last need a non-empty sequence. A lead missing on one side only makes
                // the lists differ in length, which Compare reports.
                point(b.GetLeadPointArray().First());
                point(b.GetLeadPointArray().Last());
            }
            lengths.push_back(b.GetBalloonSize());
            break;
        }
        case FeatureTypeDrawGroup:
            // Members are counted, not compared one by one.
            lengths.push_back(static_cast<const DrawGroup2dFeature&>(feature).GetFeatureCount());
            break;
        case FeatureTypeHatch: {
            const auto& h = static_cast<const Hatch2dFeature&>(feature);
            lengths.push_back(h.GetHatchType());
            // The outline is checked by its number of features; its coordinates are not compared.
            lengths.push_back(h.GetOuterRegion().GetFeatureCount());
            break;
        }
        // Types without a case give two empty lists, and Compare then checks only their type,
        // layer and pen. A new kind added to Fill needs a case above for its geometry to count.
        default:
            break;
        }
    }

    // An image of 8 × 4 pixels, 16 × 8 on the paper at (10, 10), on layer "L".
    void AddImage()
    {
        const long layer = Layer("L");
        Gdiplus::Bitmap bitmap(8, 4, Gdiplus::PixelFormat32bppARGB);
        std::unique_ptr<Image2dFeature> image(FeatureCreator::CreateImageFeature(&bitmap, gp_Pnt2d(10, 10), LocateBottomLeft, 16, 8, 0));
        ASSERT_TRUE(image);
        image->SetLayerID(static_cast<int>(layer));
        Add(*image);
        image->DeleteImage();
    }

    static void Compare(const Draw2dDocument& a, const DrawingFeatureBase* da, const Draw2dDocument& b,
        const DrawingFeatureBase* db)
    {
        ASSERT_TRUE(da && db);
        std::vector<const Feature2dBase*> fa, fb;
        // -1 asks for the first record, and each id leads to the next until one that is not
        // positive ends the walk.
        for (int id = a.GetNextFeatureRecordID(da, -1); id > 0; id = a.GetNextFeatureRecordID(da, id))
            fa.push_back(a.GetFeature(id));
        for (int id = b.GetNextFeatureRecordID(db, -1); id > 0; id = b.GetNextFeatureRecordID(db, id))
            fb.push_back(b.GetFeature(id));
        // Lists the type numbers on both sides for the failure message, which shows which feature
        // was lost, added or split.
        auto types = [](const std::vector<const Feature2dBase*>& list) {
            std::string out;
            for (const Feature2dBase* f : list)
                out += std::to_string(f->GetFeatureType()) + " ";
            return out;
        };
        // Fatal, since the loop below uses one index for both lists. Features are paired by
        // position, so the file must also keep their order.
        ASSERT_EQ(fa.size(), fb.size()) << types(fa) << "| " << types(fb);
        for (size_t i = 0; i < fa.size(); ++i) {
            SCOPED_TRACE(i);
            const Feature2dBase& x = *fa[i];
            const Feature2dBase& y = *fb[i];
            ASSERT_EQ(x.GetFeatureType(), y.GetFeatureType());
            // Layer ids may differ between two documents, so the layers are compared by their
            // path, its parts joined by an underscore.
            EXPECT_EQ(a.GetLayerTable()->GetLayerPath(x.GetLayerID(), '_').str(),
                b.GetLayerTable()->GetLayerPath(y.GetLayerID(), '_').str());
            EXPECT_EQ(x.GetColorNo(), y.GetColorNo());
            // Dimensions come back in line type 1.
            const bool pen = x.GetFeatureType() != FeatureTypeText && x.GetFeatureType() != FeatureTypePointMarker && x.GetFeatureType() != FeatureTypeHatch && !(x.GetFeatureType() >= FeatureTypeLinearDimension && x.GetFeatureType() <= FeatureTypeParallelDimension);
            // The range test above relies on the dimension types lying side by side in the enum,
            // from linear to parallel; a dimension type placed outside it would be held to its
            // line type and width.
            if (pen) {
                EXPECT_EQ(x.GetLineTypeNo(), y.GetLineTypeNo());
                EXPECT_EQ(x.GetLineWidthNo(), y.GetLineWidthNo());
            }
            std::vector<double> la, aa, lb, ab;
            Geometry(x, la, aa);
            Geometry(y, lb, ab);
            ASSERT_EQ(la.size(), lb.size());
            for (size_t k = 0; k < la.size(); ++k)
                EXPECT_NEAR(la[k], lb[k], 1e-6) << k;
            ASSERT_EQ(aa.size(), ab.size());
            // Angles are compared as plain numbers in degrees: 0 against 360 would fail, although
            // the direction is the same.
            for (size_t k = 0; k < aa.size(); ++k)
                EXPECT_NEAR(aa[k], ab[k], 1e-9) << k;
        }
    }
};

// The suite is instantiated ahead of its tests; GoogleTest joins the two at start-up, so each
// TEST_P on this fixture in the file runs for both flavours.
INSTANTIATE_TEST_SUITE_P(Flavours, SxfWriteRoundTripTest, ::testing::Values(&FeatureCommentOps(), &AP202Ops()), FlavourName);

} // namespace

TEST_P(SxfWriteRoundTripTest, PaperAndPartDrawingsKeepTheirPrimitives)
{
    const long group = Group("G");
    const long inner = Layer("inner", group, 3);
    const long top = Layer("top", -1, 2);
    ASSERT_GE(source.AddPartDrawingFeature("plain"), 0);
    ASSERT_GE(source.AddPartDrawingFeature("scaled"), 0);
    // 1:50 gives a scale of 0.02. Together with the turn of 30 degrees and the moved origin it
    // makes a drawing whose local coordinates differ from those on the paper.
    ASSERT_TRUE(source.SetPartDrawingScale("scaled", 1, 50, 0, 1, 50, 0));
    ASSERT_TRUE(source.SetPartDrawingAngle("scaled", 30, 0));
    ASSERT_TRUE(source.SetPartDrawingOrigin("scaled", gp_Pnt2d(100, 50), 0));
    Fill(Paper(), top, inner);
    Fill(source.GetDrawingFeatureByName("plain"), top, inner);
    // All three drawings get the same features, so a difference in one of them points to the
    // drawing's placement and not to the features.
    Fill(source.GetDrawingFeatureByName("scaled"), top, inner);

    const std::string path = Path("roundtrip");
    ASSERT_EQ(Write(path), 1) << lastError;
    Draw2dDocument back;
    CString error;
    ASSERT_GE(SxfFileConverter().ReadFile(path.c_str(), &back, setting, error), 0) << error.str();

    Compare(source, Paper(), back, back.GetDrawingFeatureByID(back.GetPaperFeatureID()));
    for (const char* name : {"plain", "scaled"}) {
        SCOPED_TRACE(name);
        const DrawingFeatureBase* from = source.GetDrawingFeatureByName(name);
        const DrawingFeatureBase* to = back.GetDrawingFeatureByName(name);
        ASSERT_TRUE(to);
        // Features are compared in the drawing's own coordinates. Its scale, angle and origin are
        // checked separately below, as an error there need not show in the features.
        Compare(source, from, back, to);
        EXPECT_NEAR(to->GetScaleX(), from->GetScaleX(), 1e-12);
        EXPECT_NEAR(to->GetAngle(), from->GetAngle(), 1e-9);
        EXPECT_NEAR(to->GetOrigin().Distance(from->GetOrigin()), 0.0, 1e-9);
    }
}

namespace {

/// The features of a type on a document's paper, in record order.
template <class Feature>
std::vector<const Feature*> PaperFeatures(const Draw2dDocument& document, FeatureType type)
{
    // The type argument and Feature must name the same kind, since the cast below is unchecked.
    // The pointers lead into the document and last no longer than it does.
    std::vector<const Feature*> out;
    const DrawingFeatureBase* paper = document.GetDrawingFeatureByID(document.GetPaperFeatureID());
    for (int id = document.GetNextFeatureRecordID(paper, -1); id > 0; id = document.GetNextFeatureRecordID(paper, id)) {
        const Feature2dBase* feature = document.GetFeature(id);
        if (feature && feature->GetFeatureType() == type)
            out.push_back(static_cast<const Feature*>(feature));
    }
    return out;
}

/// How far the corners of one text's box lie from those of the other's, at most.
double TextBoxShift(const Text2dFeature& a, const Text2dFeature& b)
{
    double width = 0.0, height = 0.0;
    TColgp_SequenceOfPnt2d boxA, boxB;
    // If a box cannot be measured, or the two have different numbers of corners, the result is
    // 1e300, which fails the callers' limit of 1e-6.
    if (!DrawingManager::GetTextSize(&a, width, height, &boxA) || !DrawingManager::GetTextSize(&b, width, height, &boxB)
        || boxA.Length() != boxB.Length())
        return 1e300;
    double shift = 0.0;
    // Corners are paired by position, so a box with the same outline but another starting corner
    // counts as shifted. That way a change in the text's direction shows as well.
    for (int i = 1; i <= boxA.Length(); ++i)
        shift = std::max(shift, boxA.Value(i).Distance(boxB.Value(i)));
    return shift;
}

} // namespace

TEST_P(SxfWriteRoundTripTest, TextsKeepTheirHeightAndWidthRatio)
{
    const long layer = Layer("L");
    const struct {
        const char* font;
        double height;
        TextOrientType orient;
        double ratio;
    } cases[] = {
        {"ＭＳ ゴシック", 5.0, TextOrientHorizontal, 1.0},
        {"ＭＳ 明朝", 150.0, TextOrientHorizontal, 0.8},
        {"ＭＳ ゴシック", 5.0, TextOrientVertical, 1.0},
        {"ＭＳ 明朝", 150.0, TextOrientVertical, 0.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " " + std::to_string(c.height) + (c.orient == TextOrientVertical ? " vertical" : ""));
        // Source literals are UTF-8, so they are converted on the way into CString, and the font
        // name is converted back before it is compared.
        std::unique_ptr<Text2dFeature> text(FeatureCreator::CreateTextFeature(CStringFromUtf8("立面 A1"), gp_Pnt2d(3, 4), 30));
        ASSERT_TRUE(text);
        text->SetFontName(CStringFromUtf8(c.font));
        text->SetOrientType(c.orient);
        text->SetTextHeight(c.height);
        text->SetWidthRatio(c.ratio);
        // Comes after font, orientation, height and ratio, which the layout depends on.
        text->SetAutoLayoutRect();
        text->SetLayerID(static_cast<int>(layer));
        const int id = Add(*text);

        const std::string path = Path("heights");
        ASSERT_EQ(Write(path), 1) << lastError;
        // Drain reads the records themselves, so a height written wrongly cannot be hidden by a
        // reader that errs the opposite way.
        const Content content = Drain(path);
        const auto records = Members<SxfTextRecord>(Sheet(content), "TEXT");
        // For vertical text the height asked for is expected in the record's width: the last case
        // looks for 150 in text.width.
        ASSERT_EQ(records.size(), 1u);
        // Across the writing the record holds the character height.
        EXPECT_NEAR(c.orient == TextOrientVertical ? records[0]->text.width : records[0]->text.height, c.height, 1e-6);

        Draw2dDocument back;
        CString error;
        ASSERT_GE(SxfFileConverter().ReadFile(path.c_str(), &back, setting, error), 0) << error.str();
        const auto texts = PaperFeatures<Text2dFeature>(back, FeatureTypeText);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NEAR(texts[0]->GetTextHeight(), c.height, 1e-6);
        EXPECT_NEAR(texts[0]->GetWidthRatio(), c.ratio, 1e-9);
        EXPECT_EQ(texts[0]->GetOrientType(), c.orient);
        EXPECT_EQ(CStringToUtf8(texts[0]->GetFontName()), c.font);
        EXPECT_LT(TextBoxShift(*text, *texts[0]), 1e-6);
        // Leaves the source empty for the next case, which again expects exactly one TEXT record.
        source.DeleteFeature(id, 0);
    }
}

TEST_P(SxfWriteRoundTripTest, TextsOfLeadersDimensionsAndBalloonsKeepTheirHeight)
{
    const long layer = Layer("L");
    for (double height : {5.0, 150.0}) {
        SCOPED_TRACE(height);
        TColgp_SequenceOfPnt2d leadPoints;
        leadPoints.Append(gp_Pnt2d(0, 0));
        leadPoints.Append(gp_Pnt2d(80, 60));
        std::unique_ptr<Lead2dFeature> lead(
            FeatureCreator::CreateLeadFeature(nullptr, CString("note"), leadPoints, 0, gp_Pnt2d(80, 60), source.GetLeadSetting()));
        ASSERT_TRUE(lead);
        lead->SetTextFontName(CStringFromUtf8("ＭＳ 明朝"));
        ASSERT_TRUE(lead->SetTextHeight(height));
        ASSERT_TRUE(lead->SetTextWidthRatio(0.8));
        lead->SetTextAutoLayoutRect();
        // Font, height and ratio have changed since the leader was created, so it is updated
        // before it goes into the drawing.
        FeatureCreator::UpdateLeadFeature(lead.get(), nullptr);
        Place(*lead, layer, 2, 1, 1, Paper());

        std::unique_ptr<Feature2dBase> made(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, -400),
            gp_Pnt2d(3000, -400), 8, 90, 0, 0, CString(), 0, gp_Pnt2d(), 0, source.GetDimensionSetting(), 1));
        // made keeps ownership; dimension is the same object seen as its real type, or null if the
        // creator returned another kind.
        auto* dimension = dynamic_cast<LinearDimension2dFeature*>(made.get());
        ASSERT_TRUE(dimension);
        ASSERT_TRUE(dimension->SetValueTextHeight(height));
        dimension->SetValueTextAutoLayoutRect();
        FeatureCreator::UpdateDimensionFeature(dimension, nullptr, 0, 1.0, 1.0);
        Place(*dimension, layer, 2, 1, 1, Paper());

        TColgp_SequenceOfPnt2d balloonPoints;
        balloonPoints.Append(gp_Pnt2d(-100, 0));
        balloonPoints.Append(gp_Pnt2d(-200, 100));
        std::unique_ptr<Balloon2dFeature> balloon(FeatureCreator::CreateBalloonFeature(nullptr, CString("12"), balloonPoints));
        ASSERT_TRUE(balloon);
        balloon->SetBalloonType(BalloonCircle);
        // Twice the height of the round: 10 first, then 300. The balloon's text height is not set,
        // so the test has to find out what it becomes.
        balloon->SetBalloonSize(height * 2);
        Place(*balloon, layer, 2, 1, 1, Paper());
        // The text the balloon shows, as its drawing is resolved.
        double shownHeight = 0.0;
        // The resolver hands the parts the balloon is drawn from to the callback. The lambda
        // captures nothing, so the address of shownHeight travels through the user pointer. With
        // several texts the last one would win.
        FeatureResolver::ResolveFeature(Paper(), balloon.get(),
            [](const DrawingFeatureBase*, const Feature2dBase* part, void* user, void*) -> int {
                if (part->GetFeatureType() == FeatureTypeText)
                    *static_cast<double*>(user) = static_cast<const Text2dFeature*>(part)->GetTextHeight();
                return 1;
            },
            &shownHeight, nullptr);
        // Still 0 if no text part came by, and then there would be no height to compare.
        ASSERT_GT(shownHeight, 0.0);

        const std::string path = Path("annotations");
        ASSERT_EQ(Write(path), 1) << lastError;
        const Content content = Drain(path);
        const auto labels = Members<SxfLabelRecord>(Sheet(content), "LABEL");
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_NEAR(labels[0]->text.height, height, 1e-6);
        const auto linears = Members<SxfLinearDimensionRecord>(Sheet(content), "LINEAR_DIMENSION");
        ASSERT_EQ(linears.size(), 1u);
        EXPECT_NEAR(linears[0]->text.height, height, 1e-6);
        const auto balloons = Members<SxfBalloonRecord>(Sheet(content), "BALLOON");
        ASSERT_EQ(balloons.size(), 1u);
        EXPECT_NEAR(balloons[0]->text.height, shownHeight, 1e-6);

        Draw2dDocument back;
        CString error;
        ASSERT_GE(SxfFileConverter().ReadFile(path.c_str(), &back, setting, error), 0) << error.str();
        const auto leads = PaperFeatures<Lead2dFeature>(back, FeatureTypeLead);
        ASSERT_EQ(leads.size(), 1u);
        EXPECT_NEAR(leads[0]->GetTextHeight(), height, 1e-6);
        EXPECT_NEAR(leads[0]->GetTextWidthRatio(), 0.8, 1e-9);
        Text2dFeature before, after;
        lead->GetTextFeature(before);
        leads[0]->GetTextFeature(after);
        EXPECT_LT(TextBoxShift(before, after), 1e-6);
        const auto dimensions = PaperFeatures<LinearDimension2dFeature>(back, FeatureTypeLinearDimension);
        ASSERT_EQ(dimensions.size(), 1u);
        EXPECT_NEAR(dimensions[0]->GetValueTextHeight(), height, 1e-6);
        EXPECT_NEAR(dimensions[0]->GetValueTextWidthRatio(), dimension->GetValueTextWidthRatio(), 1e-9);
        dimension->GetTextFeature(before);
        dimensions[0]->GetTextFeature(after);
        EXPECT_LT(TextBoxShift(before, after), 1e-6);

        // Each round starts again at -1 instead of stepping on from id, whose record has just been
        // deleted. An empty paper is needed, as the next height again expects one record of each
        // kind.
        for (int id = source.GetNextFeatureRecordID(Paper(), -1); id > 0; id = source.GetNextFeatureRecordID(Paper(), -1))
            source.DeleteFeature(id, 0);
    }
}

TEST_P(SxfWriteRoundTripTest, APartDrawingKeepsTheScalesItShows)
{
    const long layer = Layer("L");
    // A drawing at 1:5 in X, which is 0.2. With separateY 0 the 1:1 given for Y is ignored and 0.2
    // is shown; with 1 the Y scale is 1/2 = 0.5.
    const struct {
        int separateY;
        double yDenominator;
        double shownY;
    } cases[] = {
        // One scale for both axes: the unused Y scale stays out of the file.
        {0, 1.0, 0.2},
        {1, 2.0, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.separateY);
        Draw2dDocument& document = source;
        const CString name("part");
        ASSERT_GE(document.AddPartDrawingFeature(name), 0);
        ASSERT_TRUE(document.SetPartDrawingScale(name, 1, 5, c.separateY, 1, c.yDenominator, 0));
        // Under scales 0.2 and 0.5 the radius of 4 becomes half-axes of 0.8 and 2, so the second
        // case is no longer round on the paper.
        Circle2dFeature circle = regiontest::Circle(10, 10, 4);
        Place(circle, layer, 1, 1, 1, document.GetDrawingFeatureByName(name));

        const std::string path = Path("scales");
        ASSERT_EQ(Write(path), 1) << lastError;
        const Content content = Drain(path);
        const auto placements = Members<SxfFigureLocateRecord>(Sheet(content), "SFIG_LOCATE");
        ASSERT_EQ(placements.size(), 1u);
        EXPECT_DOUBLE_EQ(placements[0]->xRatio, 0.2);
        EXPECT_DOUBLE_EQ(placements[0]->yRatio, c.shownY);

        Draw2dDocument back;
        CString error;
        ASSERT_GE(SxfFileConverter().ReadFile(path.c_str(), &back, setting, error), 0) << error.str();
        const DrawingFeatureBase* drawing = back.GetDrawingFeatureByName(name);
        ASSERT_TRUE(drawing);
        double x = 0.0, y = 0.0;
        drawing->GetScale(x, y);
        EXPECT_NEAR(x, 0.2, 1e-12);
        EXPECT_NEAR(y, c.shownY, 1e-12);
        // Also checks the setting behind the number: equal scales with separate Y switched on
        // would show the same 0.2 and 0.2.
        EXPECT_EQ(drawing->IsScaleYEnabled(), c.separateY);
        // On the paper the circle is as round as it was.
        const int id = back.GetNextFeatureRecordID(drawing, -1);
        ASSERT_GT(id, 0);
        std::unique_ptr<Feature2dBase> shown(drawing->ConvertFeatureLocalToWorld(back.GetFeature(id)));
        // circle keeps its local coordinates, so the source drawing is asked to place it in the
        // same way as the one read back. Only the resulting feature types are compared.
        std::unique_ptr<Feature2dBase> before(document.GetDrawingFeatureByName(name)->ConvertFeatureLocalToWorld(&circle));
        ASSERT_TRUE(shown && before);
        EXPECT_EQ(shown->GetFeatureType(), before->GetFeatureType());

        // Frees the name and leaves one placement in the file for the next case.
        ASSERT_TRUE(document.DeleteDrawingFeature(name, 0));
    }
}

TEST_P(SxfWriteRoundTripTest, AnImageUnderAJapaneseNameIsWrittenBesideTheFileAndFoundAgain)
{
    AddImage();
    // Folder and file names are non-ASCII, so both the drawing's path and the image's must come
    // through the text conversions unharmed.
    const QString folder = QDir(dir.path()).filePath(QString::fromUtf8("図面"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string path = QDir(folder).filePath(QString::fromUtf8("立面.") + Ops().extension).toStdString();
    const std::string tiff = QDir(folder).filePath(QString::fromUtf8("立面.tif")).toStdString();
    ASSERT_TRUE(setting.SetTifFilePathName(tiff.c_str()));
    ASSERT_EQ(Write(path), 1) << lastError;

    // The exact list also rules out leftover working files. It is sorted by name, so the drawing
    // comes first as long as its extension sorts before tif.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
        (QStringList{QString::fromUtf8("立面.") + Ops().extension, QString::fromUtf8("立面.tif")}));
    const Content content = Drain(path);
    const auto figures = Assemblies(content, SxfAssemblyFigure);
    ASSERT_EQ(figures.size(), 1u);
    // The image is named in the file through a figure whose name is a marker followed by the file
    // name without its folder, in the encoding CString uses.
    EXPECT_EQ(std::string(static_cast<const SxfFigureRecord*>(figures[0]->record.Get())->name),
        CStringFromUtf8("$$RASTER$$立面.tif").str());

    Draw2dDocument back;
    CString error;
    ASSERT_GE(SxfFileConverter().ReadFile(path.c_str(), &back, setting, error), 0) << error.str();
    const auto images = PaperFeatures<Image2dFeature>(back, FeatureTypeImage);
    ASSERT_EQ(images.size(), 1u);
    // 16 is the size on the paper, not the 8 pixels of the bitmap.
    EXPECT_NEAR(images[0]->GetWidth(), 16.0, 1e-9);
}

TEST_P(SxfWriteRoundTripTest, AnImageThatCannotBeWrittenStopsTheWriteAndLeavesNothing)
{
    AddImage();
    const QDir folder(dir.path());
    // A folder of this name makes the second path impossible to write as a file.
    ASSERT_TRUE(folder.mkpath(QStringLiteral("taken.tif")));
    // Three ways to fail: a folder that does not exist, a name already held by a folder, and
    // Hangul, which code page 932 cannot express.
    const char* tiffs[] = {"missing/立面.tif", "taken.tif", "한글.tif"};
    // A drawing already there stays as it was.
    const std::string path = folder.filePath(QString::fromUtf8("立面.") + Ops().extension).toStdString();
    {
        // The block closes the file at its end, so its content is on disk before Write starts.
        QFile old(QString::fromStdString(path));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    for (const char* name : tiffs) {
        SCOPED_TRACE(name);
        const std::string tiff = folder.filePath(QString::fromUtf8(name)).toStdString();
        ASSERT_TRUE(setting.SetTifFilePathName(tiff.c_str()));
        // All three causes give the same result, -13.
        EXPECT_EQ(Write(path), -13);
        // The message speaks of the image file; the literal is converted first because lastError
        // holds text in CString's encoding.
        EXPECT_NE(lastError.find(CStringFromUtf8("イメージファイル").str()), std::string::npos) << lastError;
        // Folders are listed too, so a missing folder created along the way or a half-written file
        // would be noticed.
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
            (QStringList{QStringLiteral("taken.tif"), QString::fromUtf8("立面.") + Ops().extension}));
        QFile old(QString::fromStdString(path));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old"));
    }
}
