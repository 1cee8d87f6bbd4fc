// TransformFeature rules of the features that are boxes anchored at a point (texts, images,
// OLE objects) and of the features that embed a text. Such a box is never mirrored: the
// anchor table picks the corner that now plays the anchor's role and the reading direction
// stays left to right and upright; a box that unequal scales shear is made rectangular again.
#include "TransformFeature.h"

#include "Balloon2dFeature.h"
#include "DrawingManager.h"
#include "FeatureCreator.h"
#include "GeometryTool.h"
#include "Image2dFeature.h"
#include "Lead2dFeature.h"
#include "OleObject2dFeature.h"
#include "Text2dFeature.h"
#include "Tolerance.h"

#include <cmath>
#include <memory>

namespace {

gp_Pnt2d Mid(const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    return gp_Pnt2d((a.XY() + b.XY()) / 2.0);
}

// The new anchor point from the mapped corners b[1] to b[4] (left-bottom, right-bottom,
// right-top, left-top before the map) and the signs of the scales.
gp_Pnt2d AnchorPoint(int alignment, const gp_Pnt2d b[5], double sx, double sy)
{
    // Which corner of the mapped box each corner of the old box became, column by column of
    // the sign cases: sx > 0 and sy > 0; sx < 0 and sy > 0; sx > 0 and sy < 0; both < 0.
    static const int kCorner[4][4] = {
        // alignment 0, 2, 6, 8
        {1, 2, 4, 3},
        {2, 1, 3, 4},
        {4, 3, 1, 2},
        {3, 4, 2, 1},
    };
    int column = 3;
    if (sx > 0.0 && sy > 0.0)
        column = 0;
    else if (sx < 0.0 && sy > 0.0)
        column = 1;
    else if (sx > 0.0 && sy < 0.0)
        column = 2;
    switch (alignment) {
    case LocateBottomLeft:
        return b[kCorner[0][column]];
    case LocateBottomRight:
        return b[kCorner[1][column]];
    case LocateTopLeft:
        return b[kCorner[2][column]];
    case LocateTopRight:
        return b[kCorner[3][column]];
    case LocateBottomCenter:
        return sy > 0.0 ? Mid(b[1], b[2]) : Mid(b[3], b[4]);
    case LocateTopCenter:
        return sy > 0.0 ? Mid(b[3], b[4]) : Mid(b[1], b[2]);
    case LocateMiddleLeft:
        return sx > 0.0 ? Mid(b[1], b[4]) : Mid(b[2], b[3]);
    case LocateMiddleRight:
        return sx > 0.0 ? Mid(b[2], b[3]) : Mid(b[1], b[4]);
    default:
        return Mid(b[1], b[3]);
    }
}

// The first four points of a corner list, indexed from 1.
void Corners(const TColgp_SequenceOfPnt2d& points, gp_Pnt2d b[5])
{
    for (int i = 1; i <= 4; ++i)
        b[i] = points.Value(i);
}

// The reading direction v (along the bottom) and the direction w up the side, read so that the
// box runs left to right whatever the reflection.
void ReadingDirections(const gp_Pnt2d b[5], double sx, gp_Vec2d& v, gp_Vec2d& w)
{
    if (sx > 0.0) {
        v = gp_Vec2d(b[1], b[2]);
        w = gp_Vec2d(b[1], b[4]);
    } else {
        v = gp_Vec2d(b[2], b[1]);
        w = gp_Vec2d(b[4], b[1]);
    }
}

// In the frame turned by v's angle about p, sends (x, y) to (x - y cot theta, y), theta the
// signed angle from v to w: lines along v stay where they are and w becomes perpendicular to v.
void DeShear(TColgp_SequenceOfPnt2d& points, const gp_Pnt2d& p, const gp_Vec2d& v,
    const gp_Vec2d& w)
{
    const double theta = std::atan2(v.Crossed(w), v.Dot(w));
    double phi = PI - theta; // in [0, 2 pi)
    if (phi > PI)
        phi -= 2.0 * PI;
    if (std::fabs(phi - PI / 2.0) <= ANGLE_TOLERANCE || std::fabs(phi + PI / 2.0) <= ANGLE_TOLERANCE)
        return;
    const double tangent = std::tan(phi);
    if (tangent == 0.0)
        return;
    const double a = std::atan2(v.Y(), v.X());
    const double c = std::cos(a), s = std::sin(a);
    for (int i = 1; i <= points.Length(); ++i) {
        const gp_Pnt2d& q = points.Value(i);
        const double dx = q.X() - p.X(), dy = q.Y() - p.Y();
        const double x = c * dx + s * dy;
        const double y = -s * dx + c * dy;
        const double xs = x + y / tangent;
        points.SetValue(i, gp_Pnt2d(p.X() + c * xs - s * y, p.Y() + s * xs + c * y));
    }
}

double SignedDegrees(const gp_Vec2d& v)
{
    const double a = GeometryTool::RadianToDegree(std::atan2(v.Y(), v.X()));
    return a == -180.0 ? 180.0 : a;
}

TColgp_SequenceOfPnt2d Mapped(const TransformFeature& t, const TColgp_SequenceOfPnt2d& points)
{
    gp_GTrsf2d g;
    t.GetTransform(g);
    TColgp_SequenceOfPnt2d result;
    for (int i = 1; i <= points.Length(); ++i) {
        gp_XY xy = points.Value(i).XY();
        g.Transforms(xy);
        result.Append(gp_Pnt2d(xy));
    }
    return result;
}

bool IsFrameFeature(const Feature2dBase* feature)
{
    const FeatureType type = feature->GetFeatureType();
    return type == FeatureTypeText || type == FeatureTypeImage || type == FeatureTypeOleObject;
}

int AlignmentOf(const Feature2dBase* feature)
{
    switch (feature->GetFeatureType()) {
    case FeatureTypeText:
        return static_cast<const Text2dFeature*>(feature)->GetAlignment();
    case FeatureTypeImage:
        return static_cast<const Image2dFeature*>(feature)->GetAlignment();
    case FeatureTypeOleObject:
        return static_cast<const OleObject2dFeature*>(feature)->GetAlignment();
    default:
        return -1;
    }
}

double AngleOf(const Feature2dBase* feature)
{
    switch (feature->GetFeatureType()) {
    case FeatureTypeText:
        return static_cast<const Text2dFeature*>(feature)->GetAngle();
    case FeatureTypeImage:
        return static_cast<const Image2dFeature*>(feature)->GetAngle();
    case FeatureTypeOleObject:
        return static_cast<const OleObject2dFeature*>(feature)->GetAngle();
    default:
        return 0.0;
    }
}

} // namespace

void TransformFeature::ShearFeaturePoints(const Feature2dBase* feature,
    TColgp_SequenceOfPnt2d& points, double scaleX,
    double scaleY)
{
    if (!feature || scaleX == scaleY || !IsFrameFeature(feature) || AngleOf(feature) == 0.0 ||
        points.Length() < 4)
        return;
    gp_Pnt2d b[5];
    Corners(points, b);
    const gp_Pnt2d p = AnchorPoint(AlignmentOf(feature), b, scaleX, scaleY);
    if (b[1].Distance(b[2]) <= POINT_TOLERANCE || b[1].Distance(b[4]) <= POINT_TOLERANCE)
        return;
    if (std::fabs(scaleX) == std::fabs(scaleY))
        return;
    gp_Vec2d v, w;
    ReadingDirections(b, scaleX, v, w);
    DeShear(points, p, v, w);
}

int TransformFeature::TransformTextFeature(Text2dFeature* feature) const
{
    if (!feature)
        return 0;
    TColgp_SequenceOfPnt2d layout;
    feature->GetBounds(layout);
    for (int i = 1; i <= layout.Length(); ++i)
        layout.SetValue(i, Map(layout.Value(i)));

    double measuredWidth = 0.0, measuredHeight = 0.0;
    TColgp_SequenceOfPnt2d box;
    DrawingManager::GetTextSize(feature, measuredWidth, measuredHeight, &box);
    // An empty text, or one that cannot be measured, stays as it is.
    if (box.Length() < 4)
        return 1;
    for (int i = 1; i <= box.Length(); ++i)
        box.SetValue(i, Map(box.Value(i)));

    const double sx = m_scaleX, sy = m_scaleY;
    gp_Pnt2d b[5];
    Corners(box, b);
    const gp_Pnt2d p = AnchorPoint(feature->GetAlignment(), b, sx, sy);
    feature->SetPoint(p);
    if (b[1].Distance(b[2]) <= POINT_TOLERANCE || b[1].Distance(b[4]) <= POINT_TOLERANCE)
        return 1;

    gp_Vec2d v, w;
    ReadingDirections(b, sx, v, w);
    if (std::fabs(sx) != std::fabs(sy)) {
        DeShear(layout, p, v, w);
        DeShear(box, p, v, w);
        Corners(box, b);
    }
    if (sx != 1.0 || sy != 1.0) {
        if (std::fabs(measuredWidth) <= POINT_TOLERANCE && std::fabs(measuredHeight) <= POINT_TOLERANCE)
            return 0;
        const double along = b[1].Distance(b[2]);
        const double across = b[1].Distance(b[4]);
        const double rw = measuredWidth > 0.0 ? along / measuredWidth : 1.0;
        const double rh = measuredHeight > 0.0 ? across / measuredHeight : 1.0;
        const bool vertical = feature->GetOrientType() == TextOrientVertical;
        feature->SetTextHeight(feature->GetTextHeight() * (vertical ? rw : rh));
        feature->SetSpace(feature->GetSpace() * (vertical ? rh : rw));
        feature->SetLineSpace(feature->GetLineSpace() * (vertical ? rw : rh));
        feature->SetLayoutWidth(layout.Value(1).Distance(layout.Value(2)));
        feature->SetLayoutHeight(layout.Value(1).Distance(layout.Value(4)));
    }
    feature->SetAngle(SignedDegrees(v));
    return 1;
}

Text2dFeature* TransformFeature::TransformedTextFeature(const Text2dFeature* feature) const
{
    if (!feature)
        return nullptr;
    auto* copy = static_cast<Text2dFeature*>(feature->CopyObject(Feature2dBase::CopyAllParts));
    TransformTextFeature(copy);
    return copy;
}

int TransformFeature::TransformImageFeature(Image2dFeature* feature) const
{
    if (!feature)
        return 0;
    const double sx = m_scaleX, sy = m_scaleY;
    if (sx > 0.0 && sy > 0.0 && sx == sy) {
        feature->SetPoint(Map(feature->GetPoint()));
        feature->SetWidth(feature->GetWidth() * sx);
        feature->SetHeight(feature->GetHeight() * sx);
        feature->SetAngle(feature->GetAngle() + m_angle);
        return 1;
    }
    TColgp_SequenceOfPnt2d frame;
    feature->GetBounds(frame);
    for (int i = 1; i <= frame.Length(); ++i)
        frame.SetValue(i, Map(frame.Value(i)));
    gp_Pnt2d b[5];
    Corners(frame, b);
    const gp_Pnt2d p = AnchorPoint(feature->GetAlignment(), b, sx, sy);
    feature->SetPoint(p);
    if (b[1].Distance(b[2]) <= POINT_TOLERANCE || b[1].Distance(b[4]) <= POINT_TOLERANCE)
        return 1;
    gp_Vec2d v, w;
    ReadingDirections(b, sx, v, w);
    if (std::fabs(sx) != std::fabs(sy)) {
        DeShear(frame, p, v, w);
        Corners(frame, b);
    }
    if (std::fabs(feature->GetWidth()) <= POINT_TOLERANCE &&
        std::fabs(feature->GetHeight()) <= POINT_TOLERANCE)
        return 0;
    // The setters refuse a size below 1e-7, which then stays as it was.
    feature->SetWidth(b[1].Distance(b[2]));
    feature->SetHeight(b[1].Distance(b[4]));
    feature->SetAngle(GeometryTool::CorrectAngle(SignedDegrees(v)));
    return 1;
}

Image2dFeature* TransformFeature::TransformedImageFeature(const Image2dFeature* feature) const
{
    if (!feature)
        return nullptr;
    auto* copy = static_cast<Image2dFeature*>(feature->CopyObject(Feature2dBase::CopyAllParts));
    TransformImageFeature(copy);
    return copy;
}

int TransformFeature::TransformOleObjectFeature(OleObject2dFeature* feature) const
{
    if (!feature)
        return 0;
    const double sx = m_scaleX, sy = m_scaleY;
    if (sx > 0.0 && sy > 0.0) {
        feature->SetPoint(Map(feature->GetPoint()));
        feature->SetAngle(feature->GetAngle() + m_angle);
    } else {
        TColgp_SequenceOfPnt2d frame;
        feature->GetBounds(frame);
        for (int i = 1; i <= frame.Length(); ++i)
            frame.SetValue(i, Map(frame.Value(i)));
        gp_Pnt2d b[5];
        Corners(frame, b);
        feature->SetPoint(AnchorPoint(feature->GetAlignment(), b, sx, sy));
        // Read from the corner that is now on the left towards the one on the right.
        feature->SetAngle(sx > 0.0 && sy < 0.0 ? GeometryTool::GetAngleFromXAxis(b[1], b[2])
                                               : GeometryTool::GetAngleFromXAxis(b[2], b[1]));
    }
    if (m_sizeScale != 1.0) {
        feature->SetWidth(feature->GetWidth() * SizeFactor());
        feature->SetHeight(feature->GetHeight() * SizeFactor());
    }
    return 1;
}

OleObject2dFeature* TransformFeature::TransformedOleObjectFeature(
    const OleObject2dFeature* feature) const
{
    if (!feature)
        return nullptr;
    auto* copy = static_cast<OleObject2dFeature*>(feature->CopyObject(Feature2dBase::CopyAllParts));
    TransformOleObjectFeature(copy);
    return copy;
}

// The lead keeps its text inside: the rule runs on a copy whose stored fields go back.
int TransformFeature::TransformLeadFeature(Lead2dFeature* feature) const
{
    if (!feature)
        return 0;
    if (!feature->SetPointArray(Mapped(*this, feature->GetPointArray())))
        return 0;
    Text2dFeature text;
    feature->GetTextFeature(text);
    const int textResult = TransformTextFeature(&text);
    feature->SetTextPoint(text.GetPoint());
    if (!textResult)
        return 0;
    feature->SetTextAngle(text.GetAngle());
    feature->SetTextHeight(text.GetTextHeight());
    feature->SetTextSpace(text.GetSpace());
    feature->SetTextPosAngle(GeometryTool::CorrectAngle(
        GeometryTool::ScaledAngle(feature->GetTextPosAngle(), m_scaleX, m_scaleY) + m_angle));
    if (m_sizeScale != 1.0) {
        const double factor = SizeFactor();
        // A caller whose size scale is not its X ratio scales the text once more.
        if (m_scaleX != m_sizeScale) {
            feature->SetTextHeight(feature->GetTextHeight() * factor);
            feature->SetTextSpace(feature->GetTextSpace() * factor);
        }
        feature->SetArrowSize(feature->GetArrowSize() * factor);
        feature->SetVerticalDistance(feature->GetVerticalDistance() * factor);
        feature->SetDistanceFromLastPoint(feature->GetDistanceFromLastPoint() * factor);
        feature->SetUnderLineExtension(feature->GetUnderLineExtension() * factor);
    }
    feature->SetTextAutoLayoutRect();
    FeatureCreator::UpdateLeadFeature(feature, nullptr);
    return 1;
}

Lead2dFeature* TransformFeature::TransformedLeadFeature(const Lead2dFeature* feature) const
{
    if (!feature)
        return nullptr;
    auto* copy = static_cast<Lead2dFeature*>(feature->CopyObject(Feature2dBase::CopyAllParts));
    TransformLeadFeature(copy);
    return copy;
}

int TransformFeature::TransformBalloonFeature(Balloon2dFeature* feature) const
{
    if (!feature)
        return 0;
    if (!feature->SetLeadPointArray(Mapped(*this, feature->GetLeadPointArray())))
        return 0;
    Text2dFeature& text = feature->GetTextFeature();
    if (!TransformTextFeature(&text))
        return 0;
    if (m_sizeScale != 1.0) {
        const double factor = SizeFactor();
        if (m_scaleX != m_sizeScale)
            text.ScaleSize(factor, 1);
        feature->SetBalloonSize(feature->GetBalloonSize() * factor);
        feature->SetArrowSize(feature->GetArrowSize() * factor);
    }
    return 1;
}

Balloon2dFeature* TransformFeature::TransformedBalloonFeature(
    const Balloon2dFeature* feature) const
{
    if (!feature)
        return nullptr;
    std::unique_ptr<Balloon2dFeature> copy(
        static_cast<Balloon2dFeature*>(feature->CopyObject(Feature2dBase::CopyAllParts)));
    if (!TransformBalloonFeature(copy.get()))
        return nullptr;
    return copy.release();
}
