#include "GraphicManager.h"

#include "Cp932.h"
#include "TextTool.h"
#include "Tolerance.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A character's extent along the writing direction (scaled by the width ratio) and across it.
// Vertical writing turns each character a quarter, so its measured height runs along the
// column and its width across: the same two numbers as in horizontal writing.
bool MeasureAlong(const TextMeasureFont& font, char16_t c, double widthRatio, double& along, double& across)
{
    double w = 0.0, h = 0.0;
    if (!font.MeasureCharacter(c, w, h))
        return false;
    along = w * widthRatio;
    across = h;
    return true;
}

// The centre of line k of J in a frame with y downward, by the block placement rules.
void LineOffset(LocateAlignment alignment, TextOrientType orientation, int J, int k, double pitch, double length,
    double thickness, double& x, double& y)
{
    const double w = length;
    const double h = thickness;
    const double p = pitch;
    const double middle = (J / 2.0 - k - 0.5) * p;
    x = 0.0;
    y = 0.0;
    if (orientation == TextOrientHorizontal) {
        switch (alignment) {
        case 0:
        case 3:
        case 6:
            x = w / 2;
            break;
        case 2:
        case 5:
        case 8:
            x = -w / 2;
            break;
        default:
            break;
        }
        switch (alignment) {
        case 0:
        case 1:
        case 2:
            y = -h / 2 - (J - 1 - k) * p;
            break;
        case 3:
        case 4:
        case 5:
            y = -middle;
            break;
        case 6:
        case 7:
        case 8:
            y = k * p + h / 2;
            break;
        default:
            break;
        }
    } else {
        // Columns run from right to left.
        switch (alignment) {
        case 0:
        case 3:
        case 6:
            x = (J - 1 - k) * p + h / 2;
            break;
        case 1:
        case 4:
        case 7:
            x = middle;
            break;
        case 2:
        case 5:
        case 8:
            x = -h / 2 - k * p;
            break;
        default:
            break;
        }
        switch (alignment) {
        case 0:
        case 1:
        case 2:
            y = -w / 2;
            break;
        case 6:
        case 7:
        case 8:
            y = w / 2;
            break;
        default:
            break;
        }
    }
}

struct FrameRect {
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
};

} // namespace

std::unique_ptr<TextMeasureFont> GraphicManager::CreateFont(const CString& face, float height, int bold)
{
    if (face.IsEmpty() || !std::isfinite(height) || height <= 0.0f)
        return nullptr;
    return TextMeasurer::GetCurrent()->CreateFont(face, height, bold);
}

int GraphicManager::GetFontMetrics(const CString& face, int bold, int& emHeight, int& cellAscent, int& cellDescent)
{
    // Measured at the design size, the metrics are the design units.
    auto probe = CreateFont(face, 1.0f, bold);
    if (!probe)
        return FALSE;
    const int em = probe->GetDesignEmHeight();
    auto font = CreateFont(face, static_cast<float>(em), bold);
    if (!font)
        return FALSE;
    emHeight = em;
    cellAscent = static_cast<int>(std::lround(font->GetCellAscent()));
    cellDescent = static_cast<int>(std::lround(font->GetCellDescent()));
    return TRUE;
}

float GraphicManager::GetTextCellAscent(const CString& face, float height, int bold)
{
    auto font = CreateFont(face, height, bold);
    return font ? static_cast<float>(font->GetCellAscent()) : -1.0f;
}

float GraphicManager::GetTextCellDescent(const CString& face, float height, int bold)
{
    auto font = CreateFont(face, height, bold);
    return font ? static_cast<float>(font->GetCellDescent()) : -1.0f;
}

int GraphicManager::CalculateTextLayout(const CString& face, float height, int bold, float layoutWidth,
    float layoutHeight, float widthRatio, float space, float slant,
    TextOrientType orientation, const char16_t* text,
    std::vector<Gdiplus::CharacterRange>& lines)
{
    lines.clear();
    if (!text || text[0] == u'\0')
        return FALSE;
    auto font = CreateFont(face, height, bold);
    if (!font)
        return FALSE;

    double usable = orientation == TextOrientHorizontal ? layoutWidth : layoutHeight;
    const double tanSlant = std::tan(slant * PI180);
    if (tanSlant != 0.0)
        usable -= font->GetLineHeight() * std::fabs(tanSlant);

    int start = 0;
    double running = 0.0;
    bool lastAlone = false; // the previous character overran and was emitted as a line of its own
    int i = 0;
    for (; text[i] != u'\0'; ++i) {
        const char16_t c = text[i];
        const bool crlf = c == u'\r' && text[i + 1] == u'\n';
        if (crlf || c == u'\n') {
            if (!lastAlone)
                lines.emplace_back(start, i - start);
            lastAlone = false;
            if (crlf)
                ++i;
            start = i + 1;
            running = 0.0;
            continue;
        }
        lastAlone = false;
        double advance = 0.0, across = 0.0;
        if (!MeasureAlong(*font, c, widthRatio, advance, across))
            continue;
        if (usable > 0.0 && running + advance - usable >= TEXT_LAYOUT_TOLERANCE) {
            if (i == start) {
                lines.emplace_back(i, 1);
                start = i + 1;
                running = 0.0;
                lastAlone = true;
            } else {
                lines.emplace_back(start, i - start);
                start = i;
                running = advance + space;
            }
            continue;
        }
        running += advance + space;
    }
    if (i > start)
        lines.emplace_back(start, i - start);
    return TRUE;
}

int GraphicManager::GetTextSize(const CString& text, const gp_Pnt2d& point, LocateAlignment alignment,
    double layoutWidth, double layoutHeight, TextOrientType orientation, double angle,
    const CString& face, double height, double widthRatio, double space,
    double lineSpace, int bold, double slant, int wrap, double& width, double& textHeight,
    TColgp_SequenceOfPnt2d* corners)
{
    width = 0.0;
    textHeight = 0.0;
    if (corners)
        corners->Clear();
    if (text.IsEmpty())
        return FALSE;
    const float emHeight = static_cast<float>(height);
    auto font = CreateFont(face, emHeight, bold);
    if (!font)
        return FALSE;

    const std::u16string utf16 = CStringToUtf16(text);
    std::vector<Gdiplus::CharacterRange> lines;
    const int split = wrap ? CalculateTextLayout(face, emHeight, bold, static_cast<float>(layoutWidth),
                                 static_cast<float>(layoutHeight), static_cast<float>(widthRatio),
                                 static_cast<float>(space), static_cast<float>(slant), orientation,
                                 utf16.c_str(), lines)
                           : TextTool::SplitMultiLineText(utf16.c_str(), lines);
    if (!split)
        return FALSE;

    const double tanSlant = std::fabs(std::tan(slant * PI180));
    const double pitch = font->GetLineHeight() + lineSpace;
    const int J = static_cast<int>(lines.size());
    FrameRect block;
    bool blockHasArea = false;
    for (int k = 0; k < J; ++k) {
        double length = 0.0, thickness = 0.0;
        int measured = 0;
        const int end = std::min<int>(lines[k].First + lines[k].Length, static_cast<int>(utf16.size()));
        for (int i = lines[k].First; i < end; ++i) {
            double along = 0.0, across = 0.0;
            if (TextTool::IsControlCharacter(utf16[i]) || !MeasureAlong(*font, utf16[i], widthRatio, along, across))
                continue;
            length += (measured > 0 ? space : 0.0) + along;
            thickness = std::max(thickness, across);
            ++measured;
        }
        length += tanSlant * thickness;

        double cx = 0.0, cy = 0.0;
        LineOffset(alignment, orientation, J, k, pitch, length, thickness, cx, cy);
        const double spanX = orientation == TextOrientHorizontal ? length : thickness;
        const double spanY = orientation == TextOrientHorizontal ? thickness : length;
        const FrameRect line{cx - spanX / 2, cy - spanY / 2, cx + spanX / 2, cy + spanY / 2};
        if (!blockHasArea) {
            block = line;
        } else {
            block.left = std::min(block.left, line.left);
            block.top = std::min(block.top, line.top);
            block.right = std::max(block.right, line.right);
            block.bottom = std::max(block.bottom, line.bottom);
        }
        blockHasArea = block.Width() > TEXT_EMPTY_EXTENT && block.Height() > TEXT_EMPTY_EXTENT;
    }

    width = block.Width();
    textHeight = block.Height();
    if (corners) {
        // The frame has y downward: world y is its negative.
        const gp_Pnt2d frame[5] = {{block.left, -block.bottom}, {block.right, -block.bottom}, {block.right, -block.top},
            {block.left, -block.top}, {block.left, -block.bottom}};
        const double a = angle * PI180;
        const double cosA = std::cos(a), sinA = std::sin(a);
        for (const gp_Pnt2d& p : frame)
            corners->Append(gp_Pnt2d(point.X() + p.X() * cosA - p.Y() * sinA, point.Y() + p.X() * sinA + p.Y() * cosA));
    }
    return TRUE;
}

int GraphicManager::DrawTextGraphicData(const Graphic2dText*)
{
    // Texts are painted as glyph outlines once text drawing is in place.
    return FALSE;
}
