// Reading DXF entities, layers and styles into a drawing.
#include "AcadTestUtil.h"

#include "Arc2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "ColorFeatureTable.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "Hatch2dFeature.h"
#include "InfiniteLine2dFeature.h"
#include "LayerFeature.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"

#include <gp_Dir2d.hxx>

using namespace acadtest;

namespace {

template <class T>
const T& As(const Feature2dBase* feature)
{
    return *static_cast<const T*>(feature);
}

} // namespace

TEST(DxfImportTest, ReadsEachCurveKind)
{
    ReadFixture fixture;
    const int read = fixture.Read(DxfFile({
        {0, "LINE"}, {8, "0"}, {10, "1"}, {20, "2"}, {11, "5"}, {21, "6"},
        {0, "POINT"}, {8, "0"}, {10, "3"}, {20, "4"},
        {0, "CIRCLE"}, {8, "0"}, {10, "10"}, {20, "10"}, {40, "2.5"},
        {0, "ARC"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "3"}, {50, "10"}, {51, "100"},
        {0, "ELLIPSE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "4"}, {21, "0"}, {40, "0.5"}, {41, "0"}, {42, "6.283185307179586"},
        {0, "ELLIPSE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "0"}, {21, "4"}, {40, "0.5"}, {41, "0"}, {42, "1.5707963267948966"},
        {0, "XLINE"}, {8, "0"}, {10, "1"}, {20, "1"}, {11, "0"}, {21, "1"},
        {0, "RAY"}, {8, "0"}, {10, "2"}, {20, "2"}, {11, "1"}, {21, "0"},
        {0, "SPLINE"}, {8, "0"}, {70, "8"}, {71, "3"}, {72, "8"}, {73, "4"}, {74, "0"},
        {40, "0"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"}, {40, "1"},
        {10, "0"}, {20, "0"}, {10, "1"}, {20, "2"}, {10, "3"}, {20, "2"}, {10, "4"}, {20, "0"},
    }));
    EXPECT_EQ(read, 9);
    const auto features = fixture.Features();
    EXPECT_EQ(fixture.Types(), (std::vector<FeatureType>{FeatureTypeLine, FeatureTypePointMarker, FeatureTypeCircle,
                                   FeatureTypeArc, FeatureTypeEllipse, FeatureTypeEllipseArc, FeatureTypeInfiniteLine,
                                   FeatureTypeSemiInfiniteLine, FeatureTypeBSplineCurve}));
    gp_Pnt2d a, b;
    As<Line2dFeature>(features[0]).GetPoint(a, b);
    EXPECT_EQ(a.X(), 1);
    EXPECT_EQ(b.Y(), 6);
    EXPECT_EQ(As<Circle2dFeature>(features[2]).GetRadius(), 2.5);
    const auto& arc = As<Arc2dFeature>(features[3]);
    EXPECT_EQ(arc.GetStartAngle(), 10);
    EXPECT_EQ(arc.GetEndAngle(), 100);
    const auto& ellipse = As<Ellipse2dFeature>(features[4]);
    EXPECT_DOUBLE_EQ(ellipse.GetMajorRadius(), 4);
    EXPECT_DOUBLE_EQ(ellipse.GetMinorRadius(), 2);
    // The quarter from the major axis (along y) to the minor one: polar 0 to 90 degrees.
    const auto& quarter = As<EllipseArc2dFeature>(features[5]);
    EXPECT_DOUBLE_EQ(quarter.GetAngle(), 90);
    EXPECT_NEAR(quarter.GetStartAngle(), 0, 1e-9);
    EXPECT_NEAR(quarter.GetEndAngle(), 90, 1e-9);
    gp_Dir2d direction;
    As<InfiniteLine2dFeature>(features[6]).GetDirection(direction);
    EXPECT_NEAR(direction.Y(), 1, 1e-12);
    EXPECT_EQ(As<BSplineCurve2dFeature>(features[8]).GetPointSize(), 4);
    EXPECT_EQ(As<BSplineCurve2dFeature>(features[8]).GetDegree(), 3);
}
