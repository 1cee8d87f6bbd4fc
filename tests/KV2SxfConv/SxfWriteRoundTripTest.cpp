// Documents written as SXF files and read back into new documents through the reader: what
// SXF holds comes back as it was.
#include "Arc2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Balloon2dFeature.h"
#include "Lead2dFeature.h"
#include "Circle2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawGroup2dFeature.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureCreator.h"
#include "Hatch2dFeature.h"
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

#include <algorithm>
#include <cmath>
#include <memory>

using namespace sxftest;

namespace {

class SxfWriteRoundTripTest : public SxfWriteFixture {
public:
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
        for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0})
            knots.Append(k);
        TColgp_SequenceOfPnt2d poles;
        for (const gp_Pnt2d& p : {gp_Pnt2d(0, 0), gp_Pnt2d(1, 3), gp_Pnt2d(4, 3), gp_Pnt2d(6, 0)})
            poles.Append(p);
        TColStd_SequenceOfReal weights;
        for (int i = 0; i < 4; ++i)
            weights.Append(1.0);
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
        component.SetScale(2, 3);
        Place(component, top, 1, 1, 1, drawing);
        TColgp_SequenceOfPnt2d leadPoints;
        leadPoints.Append(gp_Pnt2d(70, 0));
        leadPoints.Append(gp_Pnt2d(80, 10));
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
    long defineID = -1;

    /// The numbers that fix a feature's place: lengths, then angles in degrees.
    static void Geometry(const Feature2dBase& feature, std::vector<double>& lengths, std::vector<double>& angles)
    {
        auto point = [&](const gp_Pnt2d& p) {
            lengths.push_back(p.X());
            lengths.push_back(p.Y());
        };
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
            for (int i = 0; i <= 10; ++i)
                point(curve->Value(curve->FirstParameter() + (curve->LastParameter() - curve->FirstParameter()) * i / 10.0));
            break;
        }
        case FeatureTypePointMarker: {
            const auto& m = static_cast<const PointMarker2dFeature&>(feature);
            point(m.GetPoint());
            lengths.push_back(m.GetSize());
            lengths.push_back(m.GetPointMarkerType());
            angles.push_back(m.GetAngle());
            break;
        }
        case FeatureTypeText: {
            const auto& t = static_cast<const Text2dFeature&>(feature);
            point(t.GetPoint());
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
            lengths.push_back(l.GetText() == CString("note") ? 1 : 0);
            break;
        }
        case FeatureTypeBalloon: {
            const auto& b = static_cast<const Balloon2dFeature&>(feature);
            // The lead's first point and the centre: the lead comes back cut at the outline.
            if (b.GetLeadPointArray().Length() > 0) {
                point(b.GetLeadPointArray().First());
                point(b.GetLeadPointArray().Last());
            }
            lengths.push_back(b.GetBalloonSize());
            break;
        }
        case FeatureTypeDrawGroup:
            lengths.push_back(static_cast<const DrawGroup2dFeature&>(feature).GetFeatureCount());
            break;
        case FeatureTypeHatch: {
            const auto& h = static_cast<const Hatch2dFeature&>(feature);
            lengths.push_back(h.GetHatchType());
            lengths.push_back(h.GetOuterRegion().GetFeatureCount());
            break;
        }
        default:
            break;
        }
    }

    static void Compare(const Draw2dDocument& a, const DrawingFeatureBase* da, const Draw2dDocument& b,
        const DrawingFeatureBase* db)
    {
        ASSERT_TRUE(da && db);
        std::vector<const Feature2dBase*> fa, fb;
        for (int id = a.GetNextFeatureRecordID(da, -1); id > 0; id = a.GetNextFeatureRecordID(da, id))
            fa.push_back(a.GetFeature(id));
        for (int id = b.GetNextFeatureRecordID(db, -1); id > 0; id = b.GetNextFeatureRecordID(db, id))
            fb.push_back(b.GetFeature(id));
        auto types = [](const std::vector<const Feature2dBase*>& list) {
            std::string out;
            for (const Feature2dBase* f : list)
                out += std::to_string(f->GetFeatureType()) + " ";
            return out;
        };
        ASSERT_EQ(fa.size(), fb.size()) << types(fa) << "| " << types(fb);
        for (size_t i = 0; i < fa.size(); ++i) {
            SCOPED_TRACE(i);
            const Feature2dBase& x = *fa[i];
            const Feature2dBase& y = *fb[i];
            ASSERT_EQ(x.GetFeatureType(), y.GetFeatureType());
            EXPECT_EQ(a.GetLayerTable()->GetLayerPath(x.GetLayerID(), '_').str(),
                b.GetLayerTable()->GetLayerPath(y.GetLayerID(), '_').str());
            EXPECT_EQ(x.GetColorNo(), y.GetColorNo());
            // Dimensions come back in line type 1.
            const bool pen = x.GetFeatureType() != FeatureTypeText && x.GetFeatureType() != FeatureTypePointMarker && x.GetFeatureType() != FeatureTypeHatch && !(x.GetFeatureType() >= FeatureTypeLinearDimension && x.GetFeatureType() <= FeatureTypeParallelDimension);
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
            for (size_t k = 0; k < aa.size(); ++k)
                EXPECT_NEAR(aa[k], ab[k], 1e-9) << k;
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Flavours, SxfWriteRoundTripTest, ::testing::Values(&FeatureCommentOps(), &AP202Ops()), FlavourName);

} // namespace

TEST_P(SxfWriteRoundTripTest, PaperAndPartDrawingsKeepTheirPrimitives)
{
    const long group = Group("G");
    const long inner = Layer("inner", group, 3);
    const long top = Layer("top", -1, 2);
    ASSERT_GE(source.AddPartDrawingFeature("plain"), 0);
    ASSERT_GE(source.AddPartDrawingFeature("scaled"), 0);
    ASSERT_TRUE(source.SetPartDrawingScale("scaled", 1, 50, 0, 1, 50, 0));
    ASSERT_TRUE(source.SetPartDrawingAngle("scaled", 30, 0));
    ASSERT_TRUE(source.SetPartDrawingOrigin("scaled", gp_Pnt2d(100, 50), 0));
    Fill(Paper(), top, inner);
    Fill(source.GetDrawingFeatureByName("plain"), top, inner);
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
        Compare(source, from, back, to);
        EXPECT_NEAR(to->GetScaleX(), from->GetScaleX(), 1e-12);
        EXPECT_NEAR(to->GetAngle(), from->GetAngle(), 1e-9);
        EXPECT_NEAR(to->GetOrigin().Distance(from->GetOrigin()), 0.0, 1e-9);
    }
}
