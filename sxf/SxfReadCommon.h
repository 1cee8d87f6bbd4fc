// Results and tolerances shared by the parts of the SXF reader.
#pragma once

#include "FeatureTypes.h"
#include "SxfRecords.h"

#include <gp_Pnt2d.hxx>

class Text2dFeature;

namespace sxfread {

enum ReadResult : int {
    ReadDone = 1,
    ReadShortLine = 4,
    ReadRefused = 7,
    ReadExternalSymbol = 8,
    ReadBadIndex = 9,
    ReadDegenerate = 11,
    ReadNoFigure = 12,
    ReadResizeFailed = 14,
    ReadNoImage = 15,
    ReadNoPattern = 16,
    ReadShortSpline = 17,
};

constexpr double kPi = 3.14159265358979323846;
constexpr double kLengthTolerance = 1e-7;
constexpr double kAngleTolerance = 1e-12;
constexpr double kHuge = 1e15;
constexpr double kHugeArrow = 2.5e15;

inline gp_Pnt2d Point(double x, double y) { return gp_Pnt2d(x, y); }

/// The points of a record's coordinate arrays, no more than both hold.
int PointCount(int count, const SxfRealArray& x, const SxfRealArray& y);

/// The width ratio that makes the text as wide (vertical: as tall) as the record's box, rounded
/// to hundredths; 0 when it is out of range.
double TextWidthRatio(const Text2dFeature& text, double boxHeight, double boxWidth, bool vertical);

} // namespace sxfread
