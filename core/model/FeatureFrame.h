#pragma once

// The frame of the features that place a rectangular object: a location, an alignment that
// says which point of the frame the location is, a width, a height and an angle.

#include "FeatureTypes.h"
#include "Tolerance.h"

#include <gp_Pnt2d.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>

#include <cmath>

inline bool IsFrameAlignment(int32_t alignment) { return alignment >= 0 && alignment <= 8; }

// Widths and heights are at least the point tolerance.
inline bool IsFrameSize(double size) { return size >= POINT_TOLERANCE; }

// The outline as five points: lower-left, lower-right, upper-right, upper-left and lower-left
// again, turned about the location by the angle (degrees). An alignment outside 0 to 8 counts
// as 0.
inline void GetFrameOutline(const gp_Pnt2d& location, int32_t alignment, double width, double height,
                            double angle, TColgp_SequenceOfPnt2d& outline) {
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
