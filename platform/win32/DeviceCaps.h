// Device measures of a device context, by the indexes of GetDeviceCaps.
#pragma once

#include "DeviceContext.h"

constexpr int HORZRES = 8;          // printable width, device pixels
constexpr int VERTRES = 10;         // printable height, device pixels
constexpr int LOGPIXELSX = 88;      // pixels per inch across
constexpr int LOGPIXELSY = 90;      // pixels per inch down
constexpr int PHYSICALWIDTH = 110;  // the whole sheet's width, device pixels
constexpr int PHYSICALHEIGHT = 111; // the whole sheet's height, device pixels
constexpr int PHYSICALOFFSETX = 112; // from the sheet's left edge to the printable area
constexpr int PHYSICALOFFSETY = 113; // from the sheet's top edge to the printable area

/// The context's answer (DeviceContext::GetDeviceCaps); 0 for null.
int GetDeviceCaps(HDC hdc, int index);
