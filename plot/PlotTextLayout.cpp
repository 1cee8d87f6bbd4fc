/*
 * Splits a text into lines and works out for each its character cells, its box and the transform
 * onto the drawing. Build takes the lines in turn: it measures the characters, sets them along the
 * writing direction, sums up the box, gets the box's place relative to the text point from
 * LineOffset and chains the placement from these. The cells stay in the line's unslanted frame;
 * slant, mirrors and angle act through the placement alone.
 */
#include "PlotTextLayout.h"

#include "CharacterRange.h"
#include "GraphicManager.h"
#include "TextMeasurer.h"
#include "TextTool.h"
#include "Tolerance.h"

#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cmath>

namespace {

// The offset of line i of n from the text point by the alignment, for a line box of w by h
// (the slant included) and the line pitch; Y up.
void LineOffset(LocateAlignment alignment, TextOrientType orientation, int n, int i, double pitch, double w,
    double h, double& dx, double& dy)
{
    // In horizontal writing alignments 0 to 2 have the text point at the bottom, so a line is
    // raised one pitch for each of the r lines after it; 6 to 8 have it at the top and lower line
    // i by i pitches.
    const int r = n - 1 - i;
    // Centres the set of lines on the point: with n = 3 and a pitch of 10 they lie at 10, 0 and
    // -10, with n = 2 at 5 and -5.
    const double middle = (n / 2.0 - i - 0.5) * pitch;
    if (orientation == TextOrientHorizontal) {
        switch (alignment) {
        case 0: dx = w / 2, dy = h / 2 + pitch * r; return;
        case 1: dx = 0.0, dy = h / 2 + pitch * r; return;
        case 2: dx = -w / 2, dy = h / 2 + pitch * r; return;
        case 3: dx = w / 2, dy = middle; return;
        case 4: dx = 0.0, dy = middle; return;
        case 5: dx = -w / 2, dy = middle; return;
        case 6: dx = w / 2, dy = -(h / 2 + pitch * i); return;
        case 7: dx = 0.0, dy = -(h / 2 + pitch * i); return;
        case 8: dx = -w / 2, dy = -(h / 2 + pitch * i); return;
        default: dx = 0.0, dy = 0.0; return;
        }
    }
    // Columns run from right to left.
    switch (alignment) {
    // The last column (r = 0) has its left edge on the point, and the earlier ones stand to its
    // right.
    case 0: dx = w / 2 + pitch * r, dy = h / 2; return;
    case 1: dx = middle, dy = h / 2; return;
    case 2: dx = -w / 2 - pitch * i, dy = h / 2; return;
    case 3: dx = w / 2 + pitch * r, dy = 0.0; return;
    case 4: dx = middle, dy = 0.0; return;
    case 5: dx = -w / 2 - pitch * i, dy = 0.0; return;
    case 6: dx = w / 2 + pitch * r, dy = -h / 2; return;
    case 7: dx = middle, dy = -h / 2; return;
    case 8: dx = -w / 2 - pitch * i, dy = -h / 2; return;
    default: dx = 0.0, dy = 0.0; return;
    }
}

} // namespace

int PlotTextLayout::Build(const TextMeasureFont& font, const std::u16string& text, const gp_Pnt2d& point,
    LocateAlignment alignment, double layoutWidth, double layoutHeight, TextOrientType orientation, double angle,
    const CString& face, double height, double widthRatio, double space, double lineSpace, int bold, double slant,
    int reverseTopBottom, int reverseLeftRight, int wrap)
{
    // Cleared before the first return, so a failed Build leaves no lines of an earlier text.
    m_lines.clear();
    m_pitch = 0.0;
    if (text.empty())
        return 0;
    std::vector<Gdiplus::CharacterRange> ranges;
    // The layout box matters only here, when wrapping.
    const int split = wrap ? GraphicManager::CalculateTextLayout(face, static_cast<float>(height), bold,
                                 static_cast<float>(layoutWidth), static_cast<float>(layoutHeight),
                                 static_cast<float>(widthRatio), static_cast<float>(space),
                                 static_cast<float>(slant), orientation, text.c_str(), ranges)
                           : TextTool::SplitMultiLineText(text.c_str(), ranges);
    if (!split)
        return 0;

    const bool horizontal = orientation != TextOrientVertical;
    m_pitch = lineSpace + font.GetLineHeight();
    const double k = std::tan(slant * PI180);
    const int n = static_cast<int>(ranges.size());
    m_lines.resize(ranges.size());
    for (int i = 0; i < n; ++i) {
        PlotTextLine& line = m_lines[i];
        // Advances across the column, for centring the cells of vertical writing.
        std::vector<double> across;
        double x = 0.0, y = 0.0, W = 0.0, H = 0.0;
        // Clamped so that index stays inside the text. An empty range gives a line without cells,
        // which still counts in n and keeps its pitch.
        const int first = std::max(0, ranges[i].First);
        const int end = std::min<int>(first + ranges[i].Length, static_cast<int>(text.size()));
        for (int index = first; index < end; ++index) {
            const int j = index - first;
            const char16_t c = text[index];
            double w = 0.0, h = 0.0;
            // Control characters and characters that cannot be measured take no room, but keep
            // their place: the next character still gets the space before it.
            if (TextTool::IsControlCharacter(c) || !font.MeasureCharacter(c, w, h))
                continue;
            line.characters.push_back(index);
            // The cursor runs on past a trailing space, the box does not: advances 3 and 4 with a
            // space of 0.5 give cells at 0 and 3.5 and W = 7.5.
            const double gap = j != 0 ? space : 0.0;
            if (horizontal) {
                w *= widthRatio;
                line.cells.emplace_back(x, 0.0);
                x += w + space;
                W += w + gap;
                H = std::max(H, h);
            } else {
                // Upright characters one under the other: the advance runs down the column.
                line.cells.emplace_back(0.0, y);
                across.push_back(w);
                const double along = w * widthRatio;
                y += along + space;
                H += along + gap;
                W = std::max(W, h);
            }
        }
        // W is the greatest height in the column, known only after its last character, hence the
        // second pass. In horizontal writing across is empty and nothing moves.
        for (size_t m = 0; m < across.size(); ++m)
            line.cells[m].setX((W - across[m]) / 2.0);
        line.width = W;
        line.height = H;
        line.slantedWidth = horizontal ? W + std::fabs(k) * H : W;
        line.slantedHeight = horizontal ? H : H + std::fabs(k) * W;
        LineOffset(alignment, orientation, n, i, m_pitch, line.slantedWidth, line.slantedHeight, line.offsetX,
            line.offsetY);

        // Each step applies after the ones before it.
        QTransform placement = QTransform::fromTranslate(-W / 2.0, -H / 2.0);
        // The centre is already at the origin, so this flip to Y up and the slant and mirrors
        // below leave it there.
        placement *= QTransform::fromScale(1.0, -1.0);
        // Horizontal writing shifts x by k times y, vertical writing lowers y by k times x.
        if (k != 0.0)
            placement *= horizontal ? QTransform(1.0, 0.0, k, 1.0, 0.0, 0.0) : QTransform(1.0, -k, 0.0, 1.0, 0.0, 0.0);
        if (reverseLeftRight || reverseTopBottom)
            placement *= QTransform::fromScale(reverseLeftRight ? -1.0 : 1.0, reverseTopBottom ? -1.0 : 1.0);
        // The offset comes before the turn, so all lines turn together about the text point. For
        // one line of 10 by 4 at alignment 0, unslanted, the bottom-left corner (0, 4) goes to
        // (-5, 2), (-5, -2) and, by the offset (5, 2), to (0, 0): the text point.
        placement *= QTransform::fromTranslate(line.offsetX, line.offsetY);
        if (angle != 0.0)
            placement *= QTransform().rotate(angle);
        placement *= QTransform::fromTranslate(point.X(), point.Y());
        line.placement = placement;
    }
    return 1;
}
