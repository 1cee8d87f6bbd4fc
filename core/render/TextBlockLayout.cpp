/*
 * Splits a text into lines, measures each line character by character and places the lines around
 * an anchor at (0, 0). Build first gets character ranges from the wrapping layout or the plain
 * line splitter, then makes one pass over them: it sums advances through MeasureAlong, has
 * LineOffset put the line's centre in place, and merges the line's rectangle into the block's
 * extents. The character indices kept in each line refer to the UTF-16 text stored beside them, so
 * the two belong together.
 */
#include "TextBlockLayout.h"

#include "Cp932.h"
#include "GraphicManager.h"
#include "TextMeasurer.h"
#include "TextTool.h"
#include "Tolerance.h"

#include <algorithm>
#include <cmath>

namespace {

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
            // With J = 3, pitch 10 and thickness 4 the centres are at -22, -12 and -2, so the last
            // line's lower edge rests on the anchor.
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
        // Alignments 3 to 5 keep y at 0, which centres each column on the anchor whatever its
        // length.
        default:
            break;
        }
    }
}

} // namespace

bool TextBlockLayout::MeasureAlong(const TextMeasureFont& font, char16_t c, double widthRatio, double& along,
    double& across)
{
    // Vertical writing turns each character a quarter, so its measured height runs along the
    // column and its width across: the same two numbers as in horizontal writing.
    double w = 0.0, h = 0.0;
    if (!font.MeasureCharacter(c, w, h))
        return false;
    // Only the advance takes the width ratio. When measuring fails, neither output is written.
    along = w * widthRatio;
    across = h;
    return true;
}

int TextBlockLayout::Build(const TextMeasureFont& font, const CString& text, LocateAlignment alignment,
    double layoutWidth, double layoutHeight, TextOrientType orientation, const CString& face,
    double height, double widthRatio, double space, double lineSpace, int bold, double slant,
    int wrap)
{
    // Cleared before the early returns, so a failed build leaves no lines or extents from the one
    // before.
    m_lines.clear();
    m_left = m_top = m_right = m_bottom = 0.0;
    if (text.IsEmpty())
        return FALSE;
    m_text = CStringToUtf16(text);
    std::vector<Gdiplus::CharacterRange> ranges;
    // Without wrapping the layout width and height have no effect on the split.
    const int split = wrap ? GraphicManager::CalculateTextLayout(face, static_cast<float>(height), bold,
                                 static_cast<float>(layoutWidth), static_cast<float>(layoutHeight),
                                 static_cast<float>(widthRatio), static_cast<float>(space),
                                 static_cast<float>(slant), orientation, m_text.c_str(), ranges)
                           : TextTool::SplitMultiLineText(m_text.c_str(), ranges);
    if (!split)
        return FALSE;

    // The absolute value makes a slant to either side lengthen the line: at 45 degrees a run of 30
    // with thickness 4 becomes 34.
    const double tanSlant = std::fabs(std::tan(slant * PI180));
    const double pitch = font.GetLineHeight() + lineSpace;
    const int J = static_cast<int>(ranges.size());
    m_lines.resize(ranges.size());
    bool blockHasArea = false;
    for (int k = 0; k < J; ++k) {
        TextBlockLine& line = m_lines[k];
        const int end = std::min<int>(ranges[k].First + ranges[k].Length, static_cast<int>(m_text.size()));
        for (int i = ranges[k].First; i < end; ++i) {
            double along = 0.0, across = 0.0;
            // A skipped character adds no index, no advance and no space.
            if (TextTool::IsControlCharacter(m_text[i]) || !MeasureAlong(font, m_text[i], widthRatio, along, across))
                continue;
            // The first character has no space before it: advances 3, 4 and 5 with space 1 run to
            // 3, 8 and 14.
            line.run += (line.characters.empty() ? 0.0 : space) + along;
            line.thickness = std::max(line.thickness, across);
            line.characters.push_back(i);
            line.advances.push_back(along);
        }
        line.length = line.run + tanSlant * line.thickness;
        // Needs the final length and thickness. A line without characters has zero for both but
        // still counts in J and k, so it keeps its slot in the block.
        LineOffset(alignment, orientation, J, k, pitch, line.length, line.thickness, line.centerX, line.centerY);

        const double spanX = orientation == TextOrientHorizontal ? line.length : line.thickness;
        const double spanY = orientation == TextOrientHorizontal ? line.thickness : line.length;
        const double left = line.centerX - spanX / 2, top = line.centerY - spanY / 2;
        const double right = line.centerX + spanX / 2, bottom = line.centerY + spanY / 2;
        // As long as the box so far is flat in either direction the next line replaces it, so a
        // blank first line does not widen the block. Once the box has area, even a blank line
        // joins, as the single point of its centre.
        if (!blockHasArea) {
            m_left = left;
            m_top = top;
            m_right = right;
            m_bottom = bottom;
        } else {
            m_left = std::min(m_left, left);
            m_top = std::min(m_top, top);
            m_right = std::max(m_right, right);
            m_bottom = std::max(m_bottom, bottom);
        }
        blockHasArea = m_right - m_left > TEXT_EMPTY_EXTENT && m_bottom - m_top > TEXT_EMPTY_EXTENT;
    }
    return TRUE;
}
