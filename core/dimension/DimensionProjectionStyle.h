#pragma once

#include "Mfc.h"

// The colour, line type and line width of the projection lines of linear, angular and
// arc-length dimensions, with the eight record fields they share (in record order).
struct DimensionProjectionStyle {
    BYTE colorDifferentDim = 0;
    short colorNo = 0;
    COLORREF color = 0;
    BYTE lineTypeDifferentDim = 0;
    short lineTypeNo = 1;
    BYTE widthDifferentDim = 0;
    short widthNo = 0;
    double width = 0.13;

    // The checked setters: 1, or 0 with the field unchanged.
    // 0 to 256, or -1.
    int SetColorNo(short value);
    // 0 to 32766.
    int SetLineTypeNo(short value);
    // 0 to 15, or -1.
    int SetWidthNo(short value);
    // 0 <= width <= 1e15.
    int SetWidth(double value);

    // Values are read as they stand.
    void Serialize(CArchive& ar);
};
