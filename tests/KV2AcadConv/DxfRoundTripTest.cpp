// Drawings written as DXF files and read back through the converter's files: what DXF holds
// comes back as it was, what it cannot hold comes back as its plainer form.
#include "AcadTestUtil.h"

#include "AngularDimension2dFeature.h"
#include "Arc2dFeature.h"
#include "Arrow2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Balloon2dFeature.h"
#include "Circle2dFeature.h"
#include "ColorFeatureTable.h"
#include "DiameterDimension2dFeature.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawGroup2dFeature.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureCreator.h"
#include "Hatch2dFeature.h"
#include "HatchPatternTable.h"
#include "Image2dFeature.h"
#include "ImageTestUtil.h"
#include "InfiniteLine2dFeature.h"
#include "LayerFeature.h"
#include "LayerFeatureTable.h"
#include "Lead2dFeature.h"
#include "Line2dFeature.h"
#include "LineHatchPattern.h"
#include "LinearDimension2dFeature.h"
#include "Paper2dFeature.h"
#include "ParallelDimension2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "Region2dFeature.h"
#include "RegionTestUtil.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"
#include "UserDefinedHatchFormat.h"
#include "ArcDimension2dFeature.h"

#include <TColStd_SequenceOfReal.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Dir2d.hxx>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

using namespace acadtest;

namespace {

// The numbers that fix a feature's geometry, kind by kind.
std::vector<double> Geometry(const Feature2dBase& feature)
{
    // The values are matched by position, so the push order within a kind is part of the check. A
    // case that pushes one value more or less for one of the two features shows up as a size
    // mismatch in ExpectSameFeatures before any value is compared.
    std::vector<double> out;
    auto point = [&](const gp_Pnt2d& p) {
        out.push_back(p.X());
        out.push_back(p.Y());
    };
    // OCC sequences count from 1 to Length(), not from 0.
    auto points = [&](const TColgp_SequenceOfPnt2d& sequence) {
        for (int i = 1; i <= sequence.Length(); ++i)
            point(sequence(i));
    };
    // The type tag picks the class for each static_cast below. Nothing checks the cast at run
    // time, so a case label must name the class that really carries that tag.
    switch (feature.GetFeatureType()) {
    case FeatureTypeLine: {
        gp_Pnt2d a, b;
        static_cast<const Line2dFeature&>(feature).GetPoint(a, b);
        point(a);
        point(b);
        break;
    }
    case FeatureTypePolyline: {
        TColgp_SequenceOfPnt2d sequence;
        static_cast<const Polyline2dFeature&>(feature).GetPointArray(sequence);
        points(sequence);
        break;
    }
    case FeatureTypeCircle: {
        const auto& circle = static_cast<const Circle2dFeature&>(feature);
        gp_Pnt2d c;
        circle.GetCenterPoint(c);
        point(c);
        out.push_back(circle.GetRadius());
        break;
    }
    // Angles go in as plain numbers with no wrapping. The arc that runs from 15 to 200 has to come
    // back with 200; the same direction given as -160 would fail.
    case FeatureTypeArc: {
        const auto& arc = static_cast<const Arc2dFeature&>(feature);
        gp_Pnt2d c;
        arc.GetCenterPoint(c);
        point(c);
        out.insert(out.end(), {arc.GetRadius(), arc.GetStartAngle(), arc.GetEndAngle()});
        break;
    }
    case FeatureTypeEllipse: {
        const auto& e = static_cast<const Ellipse2dFeature&>(feature);
        gp_Pnt2d c;
        e.GetCenterPoint(c);
        point(c);
        out.insert(out.end(), {e.GetMajorRadius(), e.GetMinorRadius(), e.GetAngle()});
        break;
    }
    case FeatureTypeEllipseArc: {
        const auto& e = static_cast<const EllipseArc2dFeature&>(feature);
        gp_Pnt2d c;
        e.GetCenterPoint(c);
        point(c);
        out.insert(out.end(), {e.GetMajorRadius(), e.GetMinorRadius(), e.GetAngle(), e.GetStartAngle(), e.GetEndAngle()});
        break;
    }
    // Poles, then knots, then the degree. The spline of AddEveryKind has 5 poles, 9 knots and a
    // degree, which makes 10 + 9 + 1 = 20 numbers. Weights are not among them.
    case FeatureTypeBSplineCurve: {
        const auto& spline = static_cast<const BSplineCurve2dFeature&>(feature);
        TColgp_SequenceOfPnt2d poles;
        spline.GetPointArray(poles);
        points(poles);
        TColStd_SequenceOfReal knots;
        spline.GetKnotsArray(knots);
        for (int i = 1; i <= knots.Length(); ++i)
            out.push_back(knots(i));
        out.push_back(spline.GetDegree());
        break;
    }
    // Both kinds share the output but not the cast, so the type is asked again before the point
    // and direction are read. A gp_Dir2d is kept at unit length: the direction set as (1, 2) is
    // compared as about (0.447, 0.894).
    case FeatureTypeInfiniteLine:
    case FeatureTypeSemiInfiniteLine: {
        gp_Pnt2d p;
        gp_Dir2d d;
        if (feature.GetFeatureType() == FeatureTypeInfiniteLine) {
            static_cast<const InfiniteLine2dFeature&>(feature).GetPoint(p);
            static_cast<const InfiniteLine2dFeature&>(feature).GetDirection(d);
        } else {
            static_cast<const SemiInfiniteLine2dFeature&>(feature).GetPoint(p);
            static_cast<const SemiInfiniteLine2dFeature&>(feature).GetDirection(d);
        }
        point(p);
        out.insert(out.end(), {d.X(), d.Y()});
        break;
    }
    case FeatureTypePointMarker:
        point(static_cast<const PointMarker2dFeature&>(feature).GetPoint());
        break;
    // The alignment is an enum turned into a double, so it fits the list. The tolerance is far
    // below 1, so a different alignment still fails.
    case FeatureTypeText: {
        const auto& text = static_cast<const Text2dFeature&>(feature);
        point(text.GetPoint());
        out.insert(out.end(), {text.GetTextHeight(), text.GetAngle(), text.GetWidthRatio(), double(text.GetAlignment())});
        break;
    }
    // The outlines of the regions are not among the numbers, just how many inner ones there are.
    // Angle and scale are added if the hatch has a user-defined format; if one side lacks it, the
    // lists differ in length and the size check fails.
    case FeatureTypeHatch: {
        const auto& hatch = static_cast<const Hatch2dFeature&>(feature);
        out.push_back(hatch.GetHatchType());
        out.push_back(hatch.GetInnerRegionCount());
        if (const auto* format = hatch.GetUserDefinedHatchFormat())
            out.insert(out.end(), {format->GetPatternAngle(), format->GetPatternScale()});
        break;
    }
    // Both kinds are read through the linear class, which holds as long as the parallel dimension
    // derives from it.
    case FeatureTypeLinearDimension:
    case FeatureTypeParallelDimension: {
        const auto& d = static_cast<const LinearDimension2dFeature&>(feature);
        point(d.GetStartPoint());
        point(d.GetEndPoint());
        gp_Pnt2d p1, p2;
        d.GetDimensionLinePoint(p1, p2);
        point(p1);
        point(p2);
        break;
    }
    case FeatureTypeAngularDimension: {
        const auto& d = static_cast<const AngularDimension2dFeature&>(feature);
        point(d.GetCenterPoint());
        point(d.GetStartPoint());
        point(d.GetEndPoint());
        out.push_back(d.GetRadius());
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
    case FeatureTypeLead:
        points(static_cast<const Lead2dFeature&>(feature).GetPointArray());
        break;
    // The define's ID is left out, since it has meaning only inside its own document. The numbers
    // cover the placement, and the tests look at the define's name separately.
    case FeatureTypeDrawComponent: {
        const auto& component = static_cast<const DrawComponent2dFeature&>(feature);
        point(component.GetOrigin());
        out.insert(out.end(), {component.GetScaleX(), component.GetScaleY(), component.GetAngle()});
        break;
    }
    // An image is compared by the outline it covers on the drawing; its pixels are not looked at.
    case FeatureTypeImage: {
        TColgp_SequenceOfPnt2d outline;
        static_cast<const Image2dFeature&>(feature).GetBounds(outline);
        points(outline);
        break;
    }
    // A kind without a case gives an empty list. Two such features then agree on geometry whatever
    // they hold, so a new kind needs a case here before the round trip really tests its shape.
    default:
        break;
    }
    return out;
}

// The feature's text, where it has one.
CString TextOf(const Feature2dBase& feature)
{
    // Dimension texts are not read here: a dimension falls to the default and compares as empty on
    // both sides.
    switch (feature.GetFeatureType()) {
    case FeatureTypeText:
        return static_cast<const Text2dFeature&>(feature).GetText();
    case FeatureTypeLead:
        return static_cast<const Lead2dFeature&>(feature).GetText();
    default:
        return CString();
    }
}

// Layer IDs belong to one document, so layers of the source and the target are compared by name. A
// layer that can't be found gives an empty name rather than a crash.
CString LayerName(const Draw2dDocument& document, const Feature2dBase& feature)
{
    const LayerFeature* layer = document.GetLayerTable()->GetLayerFeature(feature.GetLayerID());
    return layer ? layer->GetLayerName() : CString();
}

// Returns a feature the caller owns. The tests hand it straight to Add, which deletes it.
Line2dFeature* Line(double x1, double y1, double x2, double y2)
{
    auto* line = new Line2dFeature;
    line->SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
    return line;
}

// Lets a test write its points as a braced list; their order is kept.
TColgp_SequenceOfPnt2d Points(std::initializer_list<gp_Pnt2d> list)
{
    TColgp_SequenceOfPnt2d points;
    for (const gp_Pnt2d& p : list)
        points.Append(p);
    return points;
}

// The shared ground of the tests. Features go into the source document through Add, RoundTrip
// writes the source to a file in the temporary folder and reads it into a ReadFixture, and
// ExpectSameFeatures compares the two sides. Add and RoundTrip both work on the drawing that part
// points to at the time of the call.
class DxfRoundTripTest : public ::testing::Test {
protected:
    // The folder is checked first because the files are written there. A fatal failure in SetUp
    // makes gtest skip the test body, so the tests can rely on part and the two layers being set
    // up.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        source.InitDocument();
        partID = source.AddPartDrawingFeature(nullptr);
        part = source.GetDrawingFeatureByID(partID);
        layerA = source.AddLayer(LayerFeatureTable::GetRootLayerID(), "A", LayerFeatureStateEditable);
        layerB = source.AddLayer(LayerFeatureTable::GetRootLayerID(), "B", LayerFeatureStateEditable);
    }

    // Adds a copy of the feature to the drawing in the style of the next of a few styles: on
    // layer A or B, colour by layer, a table colour or its own, line type by layer or 2, width
    // by layer or a table width.
    void Add(Feature2dBase* feature, const DrawingFeatureBase* drawing = nullptr)
    {
        // The counter runs through the whole test, so the styles depend on the order of the Add
        // calls. Feature 5 gets layer B, its own colour, line type 2 and width 3; feature 4 gets
        // layer A, colour 3, line type 0 and width 0. The mix repeats after 12 features.
        const int n = styleIndex++;
        // Catches a creator that returned null before the pointer is used. The ASSERT leaves Add
        // alone, not the test, which is why the tests that call AddEveryKind look at
        // HasFatalFailure afterwards.
        ASSERT_NE(feature, nullptr) << "feature " << n;
        std::unique_ptr<Feature2dBase> owned(feature);
        owned->SetLayerID(n % 2 == 0 ? layerA : layerB);
        switch (n % 3) {
        case 0:
            owned->SetColorNo(0);
            break;
        case 1:
            owned->SetColorNo(3);
            break;
        default:
            // Number -1 stands for a colour of the feature's own, so the RGB value has to be set
            // along with it. ExpectSameFeatures compares RGB values just for this number.
            owned->SetColorNo(-1);
            owned->SetColor(RGB(12, 34, 56));
            break;
        }
        owned->SetLineTypeNo(n % 2 == 0 ? 0 : 2);
        owned->SetLineWidthNo(n % 4 == 0 ? 0 : 3);
        // Without a drawing given, the feature goes to the current part. The document gets the raw
        // pointer while owned keeps the feature and deletes it at the end of Add.
        const int added = source.AddFeature(owned.get(), drawing ? drawing : part, 0);
        // The document took a clone of an image's picture.
        if (owned->GetFeatureType() == FeatureTypeImage)
            static_cast<Image2dFeature*>(owned.get())->DeleteImage();
        // Checked after the image clean-up, because a failing ASSERT returns at once and would
        // skip DeleteImage.
        ASSERT_GE(added, 0) << "feature " << n;
    }

    std::string PathOf(const char* name) const { return dir.filePath(QString::fromUtf8(name)).toStdString(); }

    // Writes the source with the save type and reads the file into a fresh document's new part
    // drawing: the converter's result.
    int RoundTrip(int saveType, const char* name = "out.dxf") { return RoundTrip(saveType, target, name); }
    // Save type 0 writes the paper with the part drawings as blocks, 1 the chosen part drawing
    // alone. The result is that of the read, where a negative value means failure. A failed write
    // is reported by the EXPECT, and the read is still tried.
    int RoundTrip(int saveType, ReadFixture& into, const char* name)
    {
        ACadConvSetting write;
        write.InitMapKVtoDWGColor(&source);
        write.drawingSaveType = saveType;
        // The part drawing is chosen by its name, taken from part now, so a test that points part
        // elsewhere writes that other drawing.
        write.SetSelectDrawingNameA(part->GetDrawingName().GetString());
        const int written = AcadConvert().WriteFile(PathOf(name).c_str(), &source, &write);
        EXPECT_EQ(written, 0);
        return AcadConvert().ReadFile(PathOf(name).c_str(), &into.document, &into.setting, into.drawingID);
    }

    static std::vector<const Feature2dBase*> FeaturesOf(const DrawingFeatureBase* drawing)
    {
        // Positions are handles to step with, not indexes, and a negative one ends the walk. The
        // pointers returned belong to the drawing and must not outlive its document.
        std::vector<const Feature2dBase*> features;
        for (int p = drawing->GetFirstFeaturePosition(); p >= 0; p = drawing->GetNextFeaturePosition(p))
            features.push_back(drawing->GetFeature(p));
        return features;
    }

    // Each feature of the source drawing against the one read at its place: kind, geometry,
    // text, layer by name, colour, line type and width.
    void ExpectSameFeatures(const DrawingFeatureBase* drawing)
    {
        // Features are paired by index, so the order in the file matters too. The counts must
        // agree first: one feature split in two or dropped would shift the pairs after it.
        const auto before = FeaturesOf(drawing);
        const auto after = target.Features();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            const Feature2dBase& a = *before[i];
            const Feature2dBase& b = *after[i];
            SCOPED_TRACE("feature " + std::to_string(i) + " of type " + std::to_string(a.GetFeatureType()));
            // An ASSERT, since the number lists of two different kinds could not be compared in
            // any useful way.
            ASSERT_EQ(b.GetFeatureType(), a.GetFeatureType());
            const std::vector<double> ga = Geometry(a), gb = Geometry(b);
            ASSERT_EQ(gb.size(), ga.size());
            // The tolerance is relative above 1 and absolute below it. The coordinate 1e5 / 3,
            // about 33333.3, may be off by about 3.3e-5, while 1e-3 may be off by 1e-9.
            for (size_t k = 0; k < ga.size(); ++k)
                EXPECT_NEAR(gb[k], ga[k], 1e-9 * std::max(1.0, std::fabs(ga[k]))) << "value " << k;
            EXPECT_EQ(TextOf(b).str(), TextOf(a).str());
            EXPECT_EQ(LayerName(target.document, b).str(), LayerName(source, a).str());
            EXPECT_EQ(b.GetColorNo(), a.GetColorNo());
            if (a.GetColorNo() == -1)
                EXPECT_EQ(b.GetColor(), a.GetColor());
            EXPECT_EQ(b.GetLineTypeNo(), a.GetLineTypeNo());
            EXPECT_EQ(b.GetLineWidthNo(), a.GetLineWidthNo());
        }
    }

    // Adds one feature of every kind DXF holds to the part drawing.
    void AddEveryKind()
    {
        const DimensionSetting* dimensions = source.GetDimensionSetting();
        Add(Line(1.25, 2.5, 10.125, -3.0625));
        // These values mix sizes and have no exact binary form, unlike those of the line before,
        // so they show whether the file keeps enough digits.
        Add(Line(1e-3, 1e5 / 3.0, 2.0 / 3.0, 7.1));
        auto* polyline = new Polyline2dFeature;
        polyline->SetPointArray(Points({{0, 0}, {10, 0}, {10, 5}, {3, 7}}));
        Add(polyline);
        Add(new Circle2dFeature(regiontest::Circle(5, 6, 2.75)));
        Add(new Arc2dFeature(regiontest::Arc(-4, 3, 5.5, 15, 200)));
        auto* ellipse = new Ellipse2dFeature;
        ellipse->SetCenterPoint(gp_Pnt2d(20, 20));
        ellipse->SetRadius(8, 3);
        ellipse->SetAngle(30);
        Add(ellipse);
        auto* ellipseArc = new EllipseArc2dFeature;
        ellipseArc->SetCenterPoint(gp_Pnt2d(-20, 20));
        ellipseArc->SetRadius(6, 2);
        ellipseArc->SetAngle(10);
        ellipseArc->SetStartEndAngle(20, 160);
        Add(ellipseArc);
        auto* spline = new BSplineCurve2dFeature;
        TColStd_SequenceOfReal knots;
        // A clamped cubic: 5 poles plus degree 3 plus 1 make the 9 knots, with the end knots
        // repeated 4 times. Change the poles or the degree and the knots and weights must change
        // with them.
        for (double k : {0.0, 0.0, 0.0, 0.0, 0.5, 1.0, 1.0, 1.0, 1.0})
            knots.Append(k);
        ASSERT_TRUE(spline->SetDegree(3));
        ASSERT_TRUE(spline->SetPointArray(Points({{0, 0}, {1, 3}, {4, 3}, {6, 0}, {9, 1}})));
        ASSERT_TRUE(spline->SetKnotsArray(knots));
        TColStd_SequenceOfReal weights;
        for (int i = 0; i < 5; ++i)
            weights.Append(1.0);
        ASSERT_TRUE(spline->SetWeights(weights));
        Add(spline);
        auto* xline = new InfiniteLine2dFeature;
        xline->SetPoint(gp_Pnt2d(1, 1));
        xline->SetDirection(gp_Dir2d(1, 2));
        Add(xline);
        auto* ray = new SemiInfiniteLine2dFeature;
        ray->SetPoint(gp_Pnt2d(2, -1));
        ray->SetDirection(gp_Dir2d(-1, 0.5));
        Add(ray);
        auto* marker = new PointMarker2dFeature;
        marker->SetPoint(gp_Pnt2d(7.5, 8.25));
        Add(marker);
        // The unique_ptr guards the text while it is being set up; release() then passes it to
        // Add, which becomes the owner.
        std::unique_ptr<Text2dFeature> text(FeatureCreator::CreateTextFeature(CStringFromUtf8("図面 ABC"), gp_Pnt2d(3, 4), 30));
        text->SetTextHeight(3.5);
        text->SetAlignment(LocateMiddleCenter);
        Add(text.release());
        // The line break is part of the compared text, so it has to come back as the same \r\n.
        std::unique_ptr<Text2dFeature> lines(
            FeatureCreator::CreateTextFeature(CStringFromUtf8("一行目\r\n二行目"), gp_Pnt2d(-3, -4), 0));
        lines->SetTextHeight(2.5);
        lines->SetAlignment(LocateTopLeft);
        Add(lines.release());
        auto* solid = new Hatch2dFeature;
        solid->SetHatchType(HatchFeatureTypeSolid);
        const Region2dFeature square = regiontest::Square(0, 0, 10);
        solid->SetOuterRegion(&square);
        Add(solid);
        // One item object serves for both line families. Only its angle and point are set anew, so
        // the second family at 135 degrees keeps the spacing 2.5 of the first.
        LineHatchPattern pattern;
        pattern.SetPatternName("CROSS45");
        LineHatchPatternLineItem item;
        item.SetAngle(45);
        item.SetSpace(2.5);
        pattern.AddLineItem(item);
        item.SetAngle(135);
        item.SetPoint(gp_Pnt2d(0.5, 0.25));
        pattern.AddLineItem(item);
        // The hatch refers to its pattern by ID, so the pattern has to be in the document before
        // the hatch is made.
        const LONG patternID = source.AddHatchPattern(&pattern);
        ASSERT_GE(patternID, 0);
        auto* hatch = new Hatch2dFeature;
        hatch->SetHatchType(HatchFeatureTypeUserDefined);
        hatch->GetUserDefinedHatchFormat()->SetPatternID(patternID);
        hatch->GetUserDefinedHatchFormat()->SetPatternAngle(15);
        hatch->GetUserDefinedHatchFormat()->SetPatternScale(2);
        const Region2dFeature outer = regiontest::Square(20, 0, 10);
        const Region2dFeature hole = regiontest::Square(23, 3, 2);
        hatch->SetOuterRegion(&outer);
        hatch->AddInnerRegions(&hole);
        Add(hatch);
        Add(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, 0), gp_Pnt2d(30, 10), 8, 90, 0, 0, CString(), 0,
            gp_Pnt2d(), 0, dimensions, 1));
        // The line from (0, 0) to (30, 40) rises at about 53.13 degrees, and slope + 90, about
        // 143.13, is square to it. Its length is 50, which the given text repeats.
        const double slope = std::atan2(40.0, 30.0) * 180 / M_PI;
        Add(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, 0), gp_Pnt2d(30, 40), 10, slope + 90, slope, 1,
            CString("50"), 0, gp_Pnt2d(), 1, dimensions, 1));
        Add(FeatureCreator::CreateAngularDimensionFeature(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), 50, 0, CString(),
            0, gp_Pnt2d(40, 40), dimensions));
        Add(FeatureCreator::CreateRadiusDimensionFeature(gp_Pnt2d(15, 5), gp_Pnt2d(10, 5), 0, CString(), 0, gp_Pnt2d(),
            dimensions));
        Add(FeatureCreator::CreateDiameterDimensionFeature(gp_Pnt2d(0, 40), gp_Pnt2d(10, 40), 0, CString(), 0, gp_Pnt2d(),
            dimensions));
        Add(FeatureCreator::CreateLeadFeature(nullptr, CStringFromUtf8("注記"), Points({{0, 0}, {5, 5}, {12, 5}}), 0,
            gp_Pnt2d(12, 5), source.GetLeadSetting()));
        // The define goes into the document first, because the component holds its ID. The unequal
        // scales 2 and 0.5 would show X and Y being swapped on the way.
        const Line2dFeature member = regiontest::Line(0, 0, 4, 4);
        DrawComponent2dFeatureDefine define;
        define.SetComponentName("BOX");
        define.AddFeature(&member);
        const long defineID = source.AddDrawComponentDefine(&define);
        ASSERT_GE(defineID, 0);
        auto* component = new DrawComponent2dFeature;
        component->SetDefineID(defineID);
        component->SetOrigin(gp_Pnt2d(50, 60));
        component->SetAngle(30);
        component->SetScale(2, 0.5);
        Add(component);
        const auto bitmap = imagetest::Pattern(8, 4);
        Add(FeatureCreator::CreateImageFeature(bitmap.get(), gp_Pnt2d(70, 10), LocateBottomLeft, 16, 8, 20));
    }

    // Takes the written files with it when the test ends, as QTemporaryDir removes its folder.
    QTemporaryDir dir;
    Draw2dDocument source;
    int partID = -1;
    // The drawing that Add fills by default and RoundTrip writes. It points into source, and a
    // test may set it to another drawing of source.
    const DrawingFeatureBase* part = nullptr;
    long layerA = -1, layerB = -1;
    int styleIndex = 0;
    // Where the short form of RoundTrip reads to. A test that makes several trips needs a fixture
    // for each, or the features of one trip would mix with those of the next.
    ReadFixture target;
};

} // namespace

// Writes the part drawing alone and expects the features back one for one, in their order and
// style.
TEST_F(DxfRoundTripTest, APartDrawingKeepsEveryKindDxfHolds)
{
    AddEveryKind();
    // An ASSERT inside AddEveryKind only leaves that function. Without this line the test would go
    // on with a half-filled drawing, and both sides could still match.
    ASSERT_FALSE(HasFatalFailure());
    const int read = RoundTrip(1);
    ASSERT_GE(read, 0);
    ExpectSameFeatures(part);
    // The image beside the drawing, named after it.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(PathOf("out_1.bmp"))));
    // BOX is the one component the source defines, so it is looked for at index 0. The feature
    // comparison does not cover the name.
    const DrawComponent2dFeatureDefine* back = target.document.GetComponentDefineTable()->GetComponentDefineByIndex(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetComponentName().str(), "BOX");
}

// Save type 0: the line drawn on the paper stays a plain feature, while the part drawing becomes a
// define named after it and one component placing it.
TEST_F(DxfRoundTripTest, ThePaperComesBackWithEachPartDrawingAsAPlacedBlock)
{
    Add(Line(0, 0, 100, 50), source.GetPaperFeature());
    Add(new Circle2dFeature(regiontest::Circle(5, 5, 3)));
    const CString name = part->GetDrawingName();
    ASSERT_TRUE(source.SetPartDrawingOrigin(name, gp_Pnt2d(40, 30), 0));
    // The scale is given as the pair 1 and 4 for each axis, and comes back as the factor 1 / 4 =
    // 0.25 in X and Y.
    ASSERT_TRUE(source.SetPartDrawingScale(name, 1, 4, 0, 1, 4, 0));
    ASSERT_TRUE(source.SetPartDrawingAngle(name, 15, 0));

    ASSERT_GE(RoundTrip(0), 0);
    const auto features = target.Features();
    // The paper's own line is expected first and the placed block after it. The ASSERT guards the
    // indexing below.
    ASSERT_EQ(features.size(), 2u);
    EXPECT_EQ(features[0]->GetFeatureType(), FeatureTypeLine);
    ASSERT_EQ(features[1]->GetFeatureType(), FeatureTypeDrawComponent);
    const auto& placed = static_cast<const DrawComponent2dFeature&>(*features[1]);
    EXPECT_NEAR(placed.GetOrigin().X(), 40, 1e-9);
    EXPECT_NEAR(placed.GetOrigin().Y(), 30, 1e-9);
    EXPECT_NEAR(placed.GetScaleX(), 0.25, 1e-12);
    EXPECT_NEAR(placed.GetScaleY(), 0.25, 1e-12);
    EXPECT_NEAR(placed.GetAngle(), 15, 1e-9);
    // The ID read from the placed component is looked up in the target's table, since source IDs
    // mean nothing there.
    const DrawComponent2dFeatureDefine* define = target.document.GetComponentDefineTable()->GetComponentDefine(placed.GetDefineID());
    ASSERT_NE(define, nullptr);
    EXPECT_EQ(define->GetComponentName().str(), name.str());
    ASSERT_EQ(define->GetFeatureCount(), 1);
    EXPECT_EQ(define->GetFeature(0)->GetFeatureType(), FeatureTypeCircle);
}

// Each case writes one feature alone, so that whatever comes back must stem from it. The checks
// ask for the listed kinds and for the absence of the original one; further kinds are allowed.
TEST_F(DxfRoundTripTest, WhatDxfCannotHoldComesBackInItsPlainerForm)
{
    const DimensionSetting* dimensions = source.GetDimensionSetting();
    struct Case {
        const char* name;
        std::function<Feature2dBase*()> make;
        // The kinds read back (in any order, each at least once).
        std::set<FeatureType> back;
    };
    // The group's lambda captures these by reference and runs later in the loop, so they are
    // declared ahead of the table and outlive it.
    const Line2dFeature a = regiontest::Line(0, 0, 5, 0);
    const Circle2dFeature b = regiontest::Circle(2, 2, 1);
    // An empty set, as for the arrow, names no kind: there it is enough that something comes back
    // and that none of it is an arrow.
    const std::vector<Case> cases = {
        {"balloon",
            [] {
                return FeatureCreator::CreateBalloonFeature(nullptr, CString("1"), Points({{0, 0}, {10, 10}}));
            },
            {FeatureTypeCircle, FeatureTypeText}},
        {"arrow",
            [] {
                auto* arrow = new Arrow2dFeature;
                arrow->SetPoint(gp_Pnt2d(1, 1));
                arrow->SetArrowType(ArrowClosedTriangle);
                arrow->SetSize(3);
                return arrow;
            },
            {}},
        {"arc-length dimension",
            [&] {
                return FeatureCreator::CreateArcDimensionFeature(gp_Pnt2d(0, 0), 50, 0, 90, 5, 0, CString(), 0,
                    gp_Pnt2d(40, 40), dimensions);
            },
            {FeatureTypeArc, FeatureTypeText}},
        {"group",
            [&] {
                auto* group = new DrawGroup2dFeature;
                group->SetGroupName("G");
                group->AddFeature(&a, 1);
                group->AddFeature(&b, 1);
                return group;
            },
            {FeatureTypeLine, FeatureTypeCircle}},
        {"vertical text",
            [] {
                Text2dFeature* text = FeatureCreator::CreateTextFeature(CString("V"), gp_Pnt2d(0, 0), 0);
                text->SetOrientType(TextOrientVertical);
                return text;
            },
            {FeatureTypeText}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A drawing of its own for each case.
        part = source.GetDrawingFeatureByID(source.AddPartDrawingFeature(c.name));
        Add(c.make());
        const FeatureType kind = FeaturesOf(part).front()->GetFeatureType();
        // A new fixture for each case, so kinds read for an earlier one can't satisfy this one.
        // The file itself is simply written over.
        ReadFixture back;
        ASSERT_GE(RoundTrip(1, back, "case.dxf"), 0);
        std::set<FeatureType> types;
        for (const FeatureType type : back.Types())
            types.insert(type);
        EXPECT_FALSE(types.empty());
        for (const FeatureType type : c.back)
            EXPECT_TRUE(types.count(type)) << "no feature of type " << type;
        // Vertical text is the exception, as it comes back as text again; its change shows in the
        // orientation and angle checked below.
        if (kind != FeatureTypeText)
            EXPECT_FALSE(types.count(kind));
        for (const Feature2dBase* feature : back.Features()) {
            if (feature->GetFeatureType() == FeatureTypeText) {
                EXPECT_EQ(static_cast<const Text2dFeature*>(feature)->GetOrientType(), TextOrientHorizontal);
                // Vertical text is expected back as horizontal text turned to 270 degrees, so that
                // it still runs downwards.
                if (kind == FeatureTypeText)
                    EXPECT_NEAR(static_cast<const Text2dFeature*>(feature)->GetAngle(), 270, 1e-9);
            }
        }
    }
}

namespace {

// The group pairs of a file.
Groups PairsOf(const std::string& file)
{
    // A DXF text file alternates a line with a group code and a line with its value: "  0"
    // followed by "SECTION" becomes {0, "SECTION"}. The checks below search this flat list.
    Groups groups;
    size_t position = 0;
    // Returns the next line without its break and moves position behind it. On a last line without
    // a break, end is npos: substr takes the rest and position jumps to the file's size, which
    // ends the loop.
    auto line = [&]() {
        const size_t end = file.find('\n', position);
        std::string text = file.substr(position, end - position);
        position = end == std::string::npos ? file.size() : end + 1;
        return text;
    };
    while (position < file.size()) {
        // The code is read in a statement of its own because C++ doesn't fix the order in which
        // call arguments are evaluated; two line() calls in one call could swap code and value.
        // stoi skips the padding before the number and throws if there is none.
        const std::string code = line();
        groups.emplace_back(std::stoi(code), line());
    }
    return groups;
}

// A file that can't be opened gives an empty string, hence no groups, and ExpectEveryObjectOwned
// then fails on its empty object list.
std::string FileOf(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Each object of the file's objects section names its owner, a dictionary that lists it (the
// root dictionary none); no handle is given twice in the file.
void ExpectEveryObjectOwned(const Groups& groups)
{
    // Counts handles over the whole file, not just the objects section. Code 5 carries the handle,
    // except for dimension styles, which use 105.
    std::map<std::string, int> handles;
    for (const auto& [code, value] : groups)
        if (code == 5 || code == 105)
            ++handles[value];
    for (const auto& [handle, count] : handles)
        EXPECT_EQ(count, 1) << "handle " << handle;

    // One entry of the objects section: its own handle, the first 330 as its owner, and the
    // handles it lists under code 350, which are a dictionary's entries.
    struct Object {
        std::string kind, handle, owner;
        std::set<std::string> entries;
    };
    std::vector<Object> objects;
    bool inObjects = false;
    for (size_t i = 0; i < groups.size(); ++i) {
        const auto& [code, value] = groups[i];
        // A section's name is the code 2 pair right after {0, "SECTION"}. Code 2 also occurs
        // elsewhere with other meanings, so the pair before it has to be looked at.
        if (code == 2 && i > 0 && groups[i - 1] == Group{0, "SECTION"})
            inObjects = value == "OBJECTS";
        if (!inObjects)
            continue;
        if (code == 0) {
            if (value == "ENDSEC")
                inObjects = false;
            else
                objects.push_back(Object{value, {}, {}, {}});
        } else if (!objects.empty()) {
            // Pairs belong to the object opened by the latest code 0. Later 330 pairs of the same
            // object are other references and must not overwrite the owner.
            Object& object = objects.back();
            if (code == 5)
                object.handle = value;
            else if (code == 330 && object.owner.empty())
                object.owner = value;
            else if (code == 350)
                object.entries.insert(value);
        }
    }
    ASSERT_FALSE(objects.empty());
    // The map points into the vector, which is sound because objects no longer grows from here on.
    std::map<std::string, const Object*> byHandle;
    for (const Object& object : objects)
        byHandle[object.handle] = &object;
    int roots = 0;
    for (const Object& object : objects) {
        SCOPED_TRACE(object.kind + " " + object.handle);
        ASSERT_FALSE(object.owner.empty());
        // Owner 0 marks the root, and exactly one is expected. Any other object needs the link in
        // both directions: if D names C as its owner, C must be in this section and list D under
        // 350.
        if (object.owner == "0") {
            ++roots;
            continue;
        }
        const auto owner = byHandle.find(object.owner);
        ASSERT_NE(owner, byHandle.end());
        EXPECT_TRUE(owner->second->entries.count(object.handle));
    }
    EXPECT_EQ(roots, 1);
}

// The font file of the text style "Standard".
std::string StandardFont(const Groups& groups)
{
    // The heading of the style table is {0, "TABLE"} and so is passed over; only the STYLE entries
    // match.
    for (size_t i = 0; i + 1 < groups.size(); ++i) {
        if (groups[i] != Group{0, "STYLE"})
            continue;
        std::string name, font;
        // An entry runs up to the next code 0. Name and font are collected first and judged
        // afterwards, so their order within the entry doesn't matter.
        for (size_t k = i + 1; k < groups.size() && groups[k].first != 0; ++k) {
            if (groups[k].first == 2)
                name = groups[k].second;
            else if (groups[k].first == 3)
                font = groups[k].second;
        }
        if (name == "Standard")
            return font;
    }
    // Without such a style the result is empty, which matches neither of the expected fonts.
    return std::string();
}

// What ezdxf's audit of the file fixes and finds wrong, one line each; null without ezdxf.
std::optional<QStringList> EzdxfAudit(const std::string& path)
{
    // With python's -c option the first argument after the script arrives as sys.argv[1], here the
    // path. Fixes and errors are printed alike, so either makes the test fail.
    const char* script = "import sys, ezdxf\n"
                         "doc = ezdxf.readfile(sys.argv[1])\n"
                         "auditor = doc.audit()\n"
                         "for entry in list(auditor.fixes) + list(auditor.errors):\n"
                         "    print(entry.message)\n";
    // The static keeps the answer, so the probe runs once per process. A python that doesn't
    // start, takes over 60 seconds or fails the import counts as no ezdxf.
    static const bool present = [] {
        QProcess probe;
        probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
        return probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    }();
    // Null says the audit could not run, an empty list that it ran and found nothing; the caller
    // must keep the two apart.
    if (!present)
        return std::nullopt;
    QProcess audit;
    audit.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), QString::fromStdString(path)});
    // EXPECT rather than ASSERT, because an ASSERT can't be used in a function that returns a
    // value.
    EXPECT_TRUE(audit.waitForFinished(60000));
    EXPECT_EQ(audit.exitCode(), 0) << audit.readAllStandardError().toStdString();
    // The output ends in a line break, and without SkipEmptyParts the empty piece behind it would
    // count as a finding.
    return QString::fromUtf8(audit.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// Every kind the writer takes, on the paper and in a part drawing, with the paper's drawing and
// the chosen part drawing alone: every object of the files has its owner, the text style its
// font file, and ezdxf's audit finds nothing to fix.
TEST_F(DxfRoundTripTest, WrittenFilesNameEachObjectsOwnerAndTheStylesFont)
{
    AddEveryKind();
    ASSERT_FALSE(HasFatalFailure());
    const DimensionSetting* dimensions = source.GetDimensionSetting();
    // The kinds that are written in a plainer form join those of AddEveryKind, so their
    // replacements are held to the same ownership rules.
    Add(FeatureCreator::CreateBalloonFeature(nullptr, CString("1"), Points({{0, 0}, {10, 10}})));
    Add(FeatureCreator::CreateArcDimensionFeature(gp_Pnt2d(0, 0), 50, 0, 90, 5, 0, CString(), 0, gp_Pnt2d(40, 40), dimensions));
    auto* group = new DrawGroup2dFeature;
    group->SetGroupName("G");
    const Line2dFeature member = regiontest::Line(0, 0, 5, 0);
    group->AddFeature(&member, 1);
    Add(group);
    Text2dFeature* vertical = FeatureCreator::CreateTextFeature(CString("V"), gp_Pnt2d(0, 0), 0);
    vertical->SetOrientType(TextOrientVertical);
    Add(vertical);
    Add(Line(0, 0, 100, 50), source.GetPaperFeature());

    // Each row changes the save type and the font choice together: TrueType with the paper, the
    // SHX font with the part drawing alone.
    struct Case {
        int saveType;
        bool trueType;
        const char* font;
    } cases[] = {{0, true, "msgothic.ttc"}, {1, false, "txt.shx"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("save type " + std::to_string(c.saveType));
        ACadConvSetting write;
        write.InitMapKVtoDWGColor(&source);
        write.drawingSaveType = c.saveType;
        write.useTrueType = c.trueType ? 1 : 0;
        write.SetSelectDrawingNameA(part->GetDrawingName().GetString());
        const std::string path = PathOf("owners.dxf");
        ASSERT_EQ(AcadConvert().WriteFile(path.c_str(), &source, &write), 0);
        // Parsed once for both checks. The file is read before the next case writes over the same
        // path.
        const Groups groups = PairsOf(FileOf(path));
        ExpectEveryObjectOwned(groups);
        EXPECT_EQ(StandardFont(groups), c.font);
        // Where ezdxf is missing this check drops out quietly and the test rests on the two above.
        // Findings are printed in the failure message, one to a line.
        if (const auto findings = EzdxfAudit(path))
            EXPECT_TRUE(findings->isEmpty()) << findings->join(QLatin1Char('\n')).toStdString();
    }
}
