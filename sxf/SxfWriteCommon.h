// Tolerances and helpers shared by the parts of the SXF writer.
#pragma once

namespace sxfwrite {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLengthTolerance = 1e-7;
constexpr double kAngleTolerance = 1e-12;
constexpr double kHuge = 1e15;
// Font used for a text whose font was not written.
constexpr const char* kFallbackFontUtf8 = "ＭＳ ゴシック";

/// An angle in degrees brought into [0, 360).
double Normalized(double angle);

} // namespace sxfwrite
