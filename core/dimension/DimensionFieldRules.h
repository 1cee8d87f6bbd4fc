#pragma once

// The setter rules shared by the dimension classes. Every test is false for NaN.

#include "Tolerance.h"

// Arrow sizes: 0 < size < 2.5e15.
inline bool IsDimensionArrowSize(double size)
{
    return size > 0.0 && size < MAX_SYMBOL_SIZE;
}
// Outside lengths: 0 <= length < 1e15.
inline bool IsDimensionOutsideLength(double length)
{
    return length >= 0.0 && length < MAX_LENGTH;
}
// Rounding steps and projection line widths: 0 <= x <= 1e15.
inline bool IsDimensionRoundOrWidth(double x)
{
    return x >= 0.0 && x <= MAX_LENGTH;
}
// Projection colour numbers: 0 to 256, or -1 for the own colour.
inline bool IsDimensionColorNo(short colorNo)
{
    return colorNo == -1 || (colorNo >= 0 && colorNo <= 256);
}
// Projection line-type numbers: 0 to 32766.
inline bool IsDimensionLineTypeNo(short lineTypeNo)
{
    return lineTypeNo >= 0 && lineTypeNo <= 32766;
}
// Projection line-width numbers: 0 to 15, or -1 for the own width.
inline bool IsDimensionLineWidthNo(short widthNo)
{
    return widthNo == -1 || (widthNo >= 0 && widthNo <= 15);
}

// The checked stores of the setters: 1, or 0 with the field unchanged.
inline int StoreDimensionArrowSize(double& field, double size)
{
    if (!IsDimensionArrowSize(size))
        return 0;
    field = size;
    return 1;
}
inline int StoreDimensionOutsideLength(double& field, double length)
{
    if (!IsDimensionOutsideLength(length))
        return 0;
    field = length;
    return 1;
}
inline int StoreDimensionRoundOrWidth(double& field, double x)
{
    if (!IsDimensionRoundOrWidth(x))
        return 0;
    field = x;
    return 1;
}
