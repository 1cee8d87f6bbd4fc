#pragma once

// Limits of the drawing operations, which keep one primitive from taking unbounded time.

// The spacings of line-pattern families and shape-pattern lattices must exceed this.
constexpr double HATCH_MIN_SPACING = 1e-7;
// A line-pattern fill that would draw more lines than this, over all its families, is not drawn.
constexpr double HATCH_MAX_LINES = 1e5;
// A shape-pattern fill that would draw more shape copies than this is not drawn.
constexpr double HATCH_MAX_SHAPE_COPIES = 4e6;
