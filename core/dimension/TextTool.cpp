/*
 * Breaks a text into single lines and works out where each line is anchored. ResolveMultiLineText
 * drives the work: it measures a copy of the text, gets character ranges from the layout or from
 * SplitMultiLineText, adds one string per range, and hands the number of strings to
 * ResolveMultiLineTextLocatePoint. Ranges count UTF-16 units of the converted string, so they are
 * valid only against that string. Lines and points are appended to the caller's containers, which
 * are not emptied first.
 */
#include "TextTool.h"

#include "Cp932.h"
#include "DrawingManager.h"
#include "GraphicManager.h"
#include "Text2dFeature.h"
#include "Tolerance.h"

#include <algorithm>
#include <string>

#include <gp_Vec2d.hxx>

int TextTool::SplitMultiLineText(const char16_t* text, std::vector<Gdiplus::CharacterRange>& ranges)
{
    ranges.clear();
    if (!text || text[0] == u'\0')
        return 0;
    int start = 0;
    int count = 0;
    int i = 0;
    for (; text[i] != u'\0'; ++i) {
        const char16_t c = text[i];
        // Reading one unit ahead stays inside the text, since at worst it meets the terminator. A
        // CR without LF is no break and counts as a character.
        const bool crlf = c == u'\r' && text[i + 1] == u'\n';
        if (crlf || c == u'\n') {
            ranges.emplace_back(start, count);
            if (crlf)
                ++i;
            start = i + 1;
            count = 0;
        } else {
            // Every other character counts, control characters included.
            ++count;
        }
    }
    // "AB", CR LF, LF, "C" gives (0, 2), (4, 0) and, from here, (5, 1). After a closing break the
    // count is 0 and nothing is added.
    if (count > 0)
        ranges.emplace_back(start, count);
    return 1;
}

void TextTool::ResolveMultiLineTextLocatePoint(const gp_Pnt2d& point, double angle, LocateAlignment anchor,
    TextOrientType orientation, int lineCount, double width, double height,
    TColgp_SequenceOfPnt2d& points)
{
    if (lineCount <= 0)
        return;
    gp_Pnt2d first = point;
    gp_Vec2d step;
    if (orientation == TextOrientHorizontal) {
        // With height 30 and 3 lines, h is 10: a bottom anchor at y = 0 gives 20, 10, 0, a middle
        // one 10, 0, -10, and a top one, left to the default case, 0, -10, -20.
        const double h = height / lineCount;
        switch (anchor) {
        case LocateBottomLeft:
        case LocateBottomCenter:
        case LocateBottomRight:
            first.SetY(point.Y() + height - h);
            break;
        case LocateMiddleLeft:
        case LocateMiddleCenter:
        case LocateMiddleRight:
            first.SetY(point.Y() + (height - h) * 0.5);
            break;
        default:
            break;
        }
        step.SetCoord(0.0, -h);
    } else if (orientation == TextOrientVertical) {
        // The first column is on the right.
        const double w = width / lineCount;
        // The same scheme sideways: width 30 and 3 columns give left anchors x offsets of 20, 10,
        // 0, while right anchors keep the point for the first column.
        switch (anchor) {
        case LocateBottomLeft:
        case LocateMiddleLeft:
        case LocateTopLeft:
            first.SetX(point.X() + width - w);
            break;
        case LocateBottomCenter:
        case LocateMiddleCenter:
        case LocateTopCenter:
            first.SetX(point.X() + (width - w) * 0.5);
            break;
        default:
            break;
        }
        step.SetCoord(-w, 0.0);
    } else {
        return;
    }
    // The positions are laid out unturned and each is then rotated about the block's anchor, not
    // about the first line, so the block turns as a whole.
    const double radians = angle * PI180;
    for (int i = 0; i < lineCount; ++i) {
        gp_Pnt2d p = first.Translated(step * i);
        if (angle != 0.0)
            p.Rotate(point, radians);
        points.Append(p);
    }
}

void TextTool::ResolveMultiLineText(const Text2dFeature* text, CStringArray& lines, TColgp_SequenceOfPnt2d& points)
{
    if (!text)
        return;
    Text2dFeature copy;
    copy.Copy(text, Feature2dBase::CopyWithoutAttributes);
    const std::u16string utf16 = CStringToUtf16(copy.GetText());

    // The layout size is only the fallback for a text that cannot be measured.
    double width = copy.GetLayoutWidth(), height = copy.GetLayoutHeight();
    double measuredWidth = 0.0, measuredHeight = 0.0;
    if (DrawingManager::GetTextSize(&copy, measuredWidth, measuredHeight, nullptr)) {
        width = measuredWidth;
        height = measuredHeight;
    }

    std::vector<Gdiplus::CharacterRange> ranges;
    // Wrapped text also breaks where the layout runs out of room, so its ranges must come from the
    // layout calculation; otherwise only the breaks in the text count.
    if (copy.GetWrapMode() == 1) {
        GraphicManager::CalculateTextLayout(copy.GetFontName(), static_cast<float>(copy.GetTextHeight()), copy.GetBold(),
            static_cast<float>(copy.GetLayoutWidth()), static_cast<float>(copy.GetLayoutHeight()),
            static_cast<float>(copy.GetWidthRatio()), static_cast<float>(copy.GetSpace()),
            static_cast<float>(copy.GetSlant()), copy.GetOrientType(), utf16.c_str(), ranges);
    } else {
        SplitMultiLineText(utf16.c_str(), ranges);
    }

    int added = 0;
    for (const Gdiplus::CharacterRange& range : ranges) {
        std::u16string line;
        // Both ends are clamped to the string, so a range reaching outside it is cut short. A
        // range with nothing left still adds an empty line.
        const size_t end = std::min(utf16.size(), static_cast<size_t>(std::max(0, range.First + range.Length)));
        for (size_t i = static_cast<size_t>(std::max(0, range.First)); i < end; ++i) {
            if (!IsControlCharacter(utf16[i]))
                line += utf16[i];
        }
        lines.Add(CStringFromUtf16(line.data(), line.size()));
        // Counts empty lines too, so that the block height or width is shared among as many lines
        // as were added.
        ++added;
    }
    ResolveMultiLineTextLocatePoint(copy.GetPoint(), copy.GetAngle(), copy.GetAlignment(), copy.GetOrientType(), added,
        width, height, points);
}
