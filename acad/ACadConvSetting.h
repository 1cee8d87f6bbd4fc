// The options of one DWG/DXF conversion.
#pragma once

#include "ColorFeatureTable.h"
#include "Draw2dDocument.h"
#include "Mfc.h"

#include <array>
#include <cmath>
#include <cstdint>

/// The options of one DWG/DXF reading or writing, built by the caller for one conversion and
/// handed to AcadConvert. Every member is defined in this header, so the program fills it
/// without linking the converter; the converter's interface version covers its layout.
///
/// Text height factors are fractions (1.0 keeps the height); the hatch transparency is in
/// percent; the default line width in millimetres.
class ACadConvSetting {
public:
    // Reading.
    /// Dimensions come in as the plain features of their blocks.
    int resolveDimensionRead = 0;
    /// Colour 7 (white) comes in as black.
    int whiteIsChangedBlack = 1;
    /// 1: the drawing is placed and scaled to the paper automatically; 0: the given scale.
    int scaleMode = 1;
    /// A multi-line text comes in as one text per paragraph.
    int resolveMText = 0;
    /// Text heights are multiplied by the read factor.
    int adjustTextHeight = 0;

    // Writing.
    /// 0 the paper with its part drawings (as blocks), 1 the chosen part drawing.
    int drawingSaveType = 0;
    /// 19 R13/LT95, 21 R14/LT97/LT98, 23 2000/LT2000; a DXF is always written as 2000.
    int dwgVersion = 23;
    /// Dimensions go out as plain features.
    int resolveDimensionWrite = 0;
    /// Horizontal texts get a TrueType font, else the big font.
    int useTrueType = 1;
    /// Black features go out as colour 7 (white on a dark screen).
    int blackIsChangedWhite = 0;
    /// 1 when the output file is a DXF.
    int isDxf = 1;

    double GetTextHiFacterRead() const { return m_textFactorRead; }
    BOOL SetTextHiFacterRead(double factor)
    {
        if (!(factor > 0) || !std::isfinite(factor))
            return FALSE;
        m_textFactorRead = factor;
        return TRUE;
    }
    double GetTextHiFacterWrite() const { return m_textFactorWrite; }
    BOOL SetTextHiFacterWrite(double factor)
    {
        if (!(factor > 0) || !std::isfinite(factor))
            return FALSE;
        m_textFactorWrite = factor;
        return TRUE;
    }
    int GetHatchTransparency() const { return m_hatchTransparency; }
    BOOL SetHatchTransparency(int percent)
    {
        if (percent < 0 || percent > 100)
            return FALSE;
        m_hatchTransparency = percent;
        return TRUE;
    }
    double GetDefaultLineWidth() const { return m_defaultLineWidth; }
    BOOL SetDefaultLineWidth(double width)
    {
        if (!(width > 0) || !std::isfinite(width))
            return FALSE;
        m_defaultLineWidth = width;
        return TRUE;
    }
    /// The file type of the images written beside the drawing: 20 bmp, 21 jpg, 22 png, 23 tif.
    int GetImageFileType() const { return m_imageFileType; }
    BOOL SetImageFileType(int type)
    {
        if (type < 20 || type > 23)
            return FALSE;
        m_imageFileType = type;
        return TRUE;
    }
    const CString& GetSelectDrawingNameA() const { return m_selectDrawingName; }
    BOOL SetSelectDrawingNameA(const char* name)
    {
        m_selectDrawingName = name ? name : "";
        return TRUE;
    }

    /// Builds the colour map of the writing from the document's colour table: each number
    /// gets the AutoCAD colour index of the same colour, or the nearest index and the colour
    /// itself as a true colour. Number 0 (the layer's) stays BYLAYER.
    BOOL InitMapKVtoDWGColor(const Draw2dDocument* document)
    {
        m_colorMap.fill(256);
        m_trueColorMap.fill(-1);
        const ColorFeatureTable* table = document ? document->GetColorFeatureTable() : nullptr;
        if (table == nullptr)
            return FALSE;
        const int count = std::min(table->GetColorSize(), ColorFeatureTable::kColorCount);
        for (int number = 1; number < count; ++number) {
            const COLORREF color = table->GetColorRef(static_cast<short>(number));
            int trueColor = -1;
            m_colorMap[number] = ColorIndexOf(color, trueColor);
            m_trueColorMap[number] = trueColor;
        }
        return TRUE;
    }
    /// The colour index of the table number (256 BYLAYER for 0 or an unknown number) and its
    /// true colour (0xRRGGBB, or -1 when the index is exact).
    int GetDWGColor(short number, int& trueColor) const
    {
        trueColor = -1;
        if (number <= 0 || number >= ColorFeatureTable::kColorCount)
            return 256;
        trueColor = m_trueColorMap[number];
        return m_colorMap[number];
    }

    /// The colour index whose colour equals the RGB colour, else the nearest one with the
    /// colour as true colour. White is index 7.
    static int ColorIndexOf(COLORREF color, int& trueColor)
    {
        const int red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
        trueColor = -1;
        int best = 7;
        long bestDistance = -1;
        for (short index = 1; index <= 255; ++index) {
            int r = 0, g = 0, b = 0;
            if (!ColorFeatureTable::getACadColor(index, r, g, b))
                continue;
            const long distance = long(r - red) * (r - red) + long(g - green) * (g - green) + long(b - blue) * (b - blue);
            if (distance == 0)
                return index;
            if (bestDistance < 0 || distance < bestDistance) {
                bestDistance = distance;
                best = index;
            }
        }
        trueColor = (red << 16) | (green << 8) | blue;
        return best;
    }

private:
    double m_textFactorRead = 1.0;
    double m_textFactorWrite = 1.0;
    int m_hatchTransparency = 0;
    double m_defaultLineWidth = 0.25;
    int m_imageFileType = 20;
    CString m_selectDrawingName;
    std::array<int, ColorFeatureTable::kColorCount> m_colorMap{};
    std::array<int, ColorFeatureTable::kColorCount> m_trueColorMap{};
};
