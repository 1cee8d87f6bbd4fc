#pragma once

// The frame of the features that place a rectangular object: a location, an alignment that
// says which point of the frame the location is, a width, a height and an angle.

#include "FeatureTypes.h"
#include "Tolerance.h"

#include <gp_Pnt2d.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>

#include <cmath>

class CArchive;

inline bool IsFrameAlignment(int32_t alignment)
{
    return alignment >= 0 && alignment <= 8;
}

// Widths and heights are at least the point tolerance.
inline bool IsFrameSize(double size)
{
    return size >= POINT_TOLERANCE;
}

// The outline as five points: lower-left, lower-right, upper-right, upper-left and lower-left
// again, turned about the location by the angle (degrees). An alignment outside 0 to 8 counts
// as 0.
inline void GetFrameOutline(const gp_Pnt2d& location, int32_t alignment, double width, double height,
    double angle, TColgp_SequenceOfPnt2d& outline)
{
    outline.Clear();
    if (!IsFrameAlignment(alignment))
        alignment = LocateBottomLeft;
    const double column = alignment % 3;
    const double row = alignment / 3;
    const double left = location.X() - column * width / 2;
    const double bottom = location.Y() - row * height / 2;
    gp_Pnt2d corners[4] = {gp_Pnt2d(left, bottom), gp_Pnt2d(left + width, bottom),
        gp_Pnt2d(left + width, bottom + height), gp_Pnt2d(left, bottom + height)};
    const double radians = angle * PI180;
    if (std::fabs(radians) > ANGLE_TOLERANCE) {
        for (gp_Pnt2d& corner : corners)
            corner.Rotate(location, radians);
    }
    for (const gp_Pnt2d& corner : corners)
        outline.Append(corner);
    outline.Append(corners[0]);
}

// The frame as the image and OLE-object features hold it, with the rules of their setters and
// the part of their records it makes: x, y, int32 alignment, width, height, angle.
struct FeatureFrame {
    gp_Pnt2d point{0, 0};
    LocateAlignment alignment = LocateBottomLeft;
    double width = 0.0;
    double height = 0.0;
    double angle = 0.0;

    // Refuses a value outside 0 to 8.
    int SetAlignment(LocateAlignment value);
    // Refuse sizes below the point tolerance.
    int SetWidth(double value);
    int SetHeight(double value);
    // Stores the angle brought into [0, 360).
    void SetAngle(double value);
    void GetOutline(TColgp_SequenceOfPnt2d& outline) const
    {
        GetFrameOutline(point, alignment, width, height, angle, outline);
    }

    void Store(CArchive& ar) const;
    void Load(CArchive& ar);
};
