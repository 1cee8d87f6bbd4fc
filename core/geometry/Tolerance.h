#pragma once

// Tolerances and angle constants shared by the model and the geometry operations.

#include <cfloat>
#include <cmath>

// Open CASCADE 7.6 no longer provides these two.
constexpr double PI = M_PI;
constexpr double PI180 = M_PI / 180.0;

// Two points coincide when at most this far apart; also the smallest radius or scale.
constexpr double POINT_TOLERANCE = 1e-7;
// Equal curve parameters, distinct knot values, general curve-curve intersections.
constexpr double PARAMETER_TOLERANCE = 1e-9;
// The parameter search of a point on a curve.
constexpr double PROJECTION_TOLERANCE = 1e-10;
// Equal angles and directions (radians); also the quarter angles of an ellipse in degrees.
constexpr double ANGLE_TOLERANCE = 1e-12;
// Intersections of lines, segments and rays used by the constructions.
constexpr double INTERSECTION_TOLERANCE = 1e-6;

// Lengths, sizes and radii stay below this.
constexpr double MAX_LENGTH = 1e15;
// Scales (a part drawing's ratios, a view's zoom) stay below this.
constexpr double MAX_SCALE = 1e15;
// Arrowhead sizes, and the marker and balloon sizes of the feature settings, stay below this.
constexpr double MAX_SYMBOL_SIZE = 2.5e15;

// The smallest positive normal double: vectors and sizes at most this long count as zero.
constexpr double MIN_NORMAL_DOUBLE = DBL_MIN;
// The largest double: the starting best distance of nearest-candidate searches.
constexpr double MAX_DOUBLE = DBL_MAX;
// Ellipse parameters (radians) read as a quarter of the ellipse within this.
constexpr double ELLIPSE_PARAMETER_TOLERANCE = 1e-9;
// The far parameter of a semi-infinite line, Open CASCADE's infinite value.
constexpr double INFINITE_PARAMETER = 2e100;

// The region search's walk gives up on a boundary of more pieces than this.
constexpr int MAX_REGION_SEARCH_DEPTH = 1000;

// The steepest slant of text characters, in degrees either way.
constexpr double MAX_TEXT_SLANT = 85.0;
// Text layout: a character that overruns the layout length by less than this still fits.
constexpr double TEXT_LAYOUT_TOLERANCE = 0.0001;
// Text layout: a rectangle at most this wide or high (the single-precision epsilon) has no area.
constexpr double TEXT_EMPTY_EXTENT = FLT_EPSILON;
