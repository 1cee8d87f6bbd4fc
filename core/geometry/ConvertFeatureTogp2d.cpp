/*
 * Turns line, circle and ellipse features into gp values by way of the gce makers, which report
 * bad input through IsDone instead of raising. The output is assigned only after that test. The
 * feature is read without a null test, so callers must pass a real one.
 */
#include "ConvertFeatureTogp2d.h"

#include "Circle2dFeature.h"
#include "Ellipse2dFeature.h"
#include "GeometryTool.h"
#include "Line2dFeature.h"

#include <gce_MakeCirc2d.hxx>
#include <gce_MakeElips2d.hxx>
#include <gce_MakeLin2d.hxx>
#include <gp_Ax22d.hxx>

#include <utility>

int ConvertFeatureTogp2d::Convert(const Line2dFeature* feature, gp_Lin2d& line)
{
    // Coincident end points have no direction and make this fail. The result is unbounded: the
    // feature's end point survives only in the direction.
    gce_MakeLin2d maker(feature->GetStartPoint(), feature->GetEndPoint());
    if (!maker.IsDone())
        return 0;
    line = maker.Value();
    return 1;
}

int ConvertFeatureTogp2d::Convert(const Circle2dFeature* feature, gp_Circ2d& circle)
{
    const gp_Ax22d axes(feature->GetCenterPoint(), gp_Dir2d(1.0, 0.0), gp_Dir2d(0.0, 1.0));
    gce_MakeCirc2d maker(axes, feature->GetRadius());
    if (!maker.IsDone())
        return 0;
    circle = maker.Value();
    return 1;
}

int ConvertFeatureTogp2d::Convert(const Ellipse2dFeature* feature, gp_Elips2d& ellipse)
{
    double major = feature->GetMajorRadius();
    double minor = feature->GetMinorRadius();
    double angle = feature->GetAngle();
    // The maker refuses a major radius below the minor one. Radii 1 and 3 at 20 degrees become 3
    // and 1 at 110 degrees, which is the same ellipse.
    if (major < minor) {
        std::swap(major, minor);
        angle += 90.0;
    }
    const gp_Pnt2d& center = feature->GetCenterPoint();
    gp_Ax22d axes(center, gp_Dir2d(1.0, 0.0), gp_Dir2d(0.0, 1.0));
    axes.Rotate(center, GeometryTool::DegreeToRadian(angle));
    gce_MakeElips2d maker(axes, major, minor);
    if (!maker.IsDone())
        return 0;
    ellipse = maker.Value();
    return 1;
}
