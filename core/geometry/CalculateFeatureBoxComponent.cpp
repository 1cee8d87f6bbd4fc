// Boxes of placed components and of their definitions.

#include "CalculateFeatureBox.h"

#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "FeatureResolver.h"
#include "Tolerance.h"

#include <gp_GTrsf2d.hxx>
#include <gp_Trsf2d.hxx>

// Each member is measured into a void box of its own and the results are united, so a member
// without a box adds nothing. The gap is zeroed because Get widens the bounds it returns by the
// gap, which would push the corners read later off the geometry.
int CalculateFeatureBox::CalculateDrawComponentDefineBox(const DrawComponent2dFeatureDefine* define, Bnd_Box2d& box)
{
    box.SetVoid();
    box.SetGap(0.0);
    if (!define)
        return 1;
    for (int i = 0; i < define->GetFeatureCount(); ++i) {
        Bnd_Box2d member;
        CalculateBox(define->GetFeature(i), member, nullptr, 0);
        box.Add(member);
    }
    return 1;
}

void CalculateFeatureBox::CalculateDrawComponentFeatureBox(const DrawComponent2dFeature* feature, Bnd_Box2d& box,
    TColgp_SequenceOfPnt2d* outline)
{
    if (!feature)
        return;
    // The two forms can give different boxes. This one unites the boxes of the placed primitives;
    // the outline form boxes the turned corners. A circle of radius 1 turned by 45 degrees reaches
    // 1 here, but about 1.414 through its corners.
    if (!outline) {
        FeatureResolver::ResolveFeatureAll(nullptr, feature, CalculateResolveFeatureBox, &box, nullptr);
        return;
    }
    Bnd_Box2d defineBox;
    CalculateDrawComponentDefineBox(feature->GetComponentDefine(), defineBox);
    // A void box has no corners to read.
    if (defineBox.IsVoid())
        return;
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    defineBox.Get(xmin, ymin, xmax, ymax);
    outline->Append(gp_Pnt2d(xmin, ymin));
    outline->Append(gp_Pnt2d(xmax, ymin));
    outline->Append(gp_Pnt2d(xmax, ymax));
    outline->Append(gp_Pnt2d(xmin, ymax));

    // Scaling, then the rotation, then the move to the origin, each only when it changes
    // something.
    gp_GTrsf2d placement;
    // PreMultiply puts each new step after those already held, so the order of these blocks is the
    // order applied to a point. With scale 2, a quarter turn and origin (10, 0), the corner (1, 0)
    // goes to (2, 0), (0, 2) and then (10, 2). Moving first would scale and turn the origin as
    // well.
    const double scaleX = feature->GetScaleX(), scaleY = feature->GetScaleY();
    if (scaleX != 1.0 || scaleY != 1.0) {
        placement.SetValue(1, 1, scaleX);
        placement.SetValue(2, 2, scaleY);
    }
    if (feature->GetAngle() != 0.0) {
        gp_Trsf2d rotation;
        rotation.SetRotation(gp_Pnt2d(0.0, 0.0), feature->GetAngle() * PI180);
        placement.PreMultiply(gp_GTrsf2d(rotation));
    }
    const gp_Pnt2d& origin = feature->GetOrigin();
    if (origin.Distance(gp_Pnt2d(0.0, 0.0)) > POINT_TOLERANCE) {
        gp_Trsf2d translation;
        translation.SetTranslation(gp_Vec2d(origin.X(), origin.Y()));
        placement.PreMultiply(gp_GTrsf2d(translation));
    }
    for (int i = 1; i <= outline->Length(); ++i) {
        gp_XY xy = outline->Value(i).XY();
        placement.Transforms(xy);
        outline->ChangeValue(i).SetXY(xy);
        box.Add(outline->Value(i));
    }
    // Repeats the placed first point to close the outline; a list that came in empty ends with
    // five points.
    outline->Append(outline->First());
}
