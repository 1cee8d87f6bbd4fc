/*
 * Measures text and breaks it into lines without drawing anything. CreateFont is the common way
 * in: it answers null for an unusable face or height, and the measuring methods turn that into
 * FALSE or -1. CalculateTextLayout breaks lines by itself and answers character ranges, while
 * GetTextSize leaves the layout to TextBlockLayout and reads off its frame. The remaining methods
 * translate alignment codes for a StringFormat and build corner points. They share no state of the
 * manager.
 */
#include "GraphicManager.h"

#include "FontFamily.h"
#include "QtTextMeasurer.h"
#include "StringFormat.h"
#include "TextBlockLayout.h"
#include "Tolerance.h"

#include <algorithm>
#include <cmath>
#include <string>

std::unique_ptr<TextMeasureFont> GraphicManager::CreateFont(const CString& face, float height, int bold)
{
    // The finite test is needed besides the comparison, because NaN <= 0 is false.
    if (face.IsEmpty() || !std::isfinite(height) || height <= 0.0f)
        return nullptr;
    return TextMeasurer::GetCurrent()->CreateFont(face, height, bold);
}

std::unique_ptr<Gdiplus::FontFamily> GraphicManager::CreateFontFamily(const CString& face)
{
    const QString family = QtTextMeasurer::ResolveFamily(face);
    // No resolved family gives null, which DrawText uses as its test for a usable face.
    if (family.isEmpty())
        return nullptr;
    return std::make_unique<Gdiplus::FontFamily>(family);
}

int GraphicManager::GetFontMetrics(const CString& face, int bold, int& emHeight, int& cellAscent, int& cellDescent)
{
    // Measured at the design size, the metrics are the design units.
    auto probe = CreateFont(face, 1.0f, bold);
    if (!probe)
        return FALSE;
    // The probe of height 1 serves only to read the em size. A second font of exactly that height
    // then gives ascent and descent in design units: with an em of 1000, an ascent of 905.3 is
    // answered as 905.
    const int em = probe->GetDesignEmHeight();
    auto font = CreateFont(face, static_cast<float>(em), bold);
    if (!font)
        return FALSE;
    // The outputs are written once both fonts exist, so a failed call leaves the caller's values
    // alone.
    emHeight = em;
    cellAscent = static_cast<int>(std::lround(font->GetCellAscent()));
    cellDescent = static_cast<int>(std::lround(font->GetCellDescent()));
    return TRUE;
}

float GraphicManager::GetTextCellAscent(const CString& face, float height, int bold)
{
    auto font = CreateFont(face, height, bold);
    // The answer -1 marks a font that could not be made.
    return font ? static_cast<float>(font->GetCellAscent()) : -1.0f;
}

float GraphicManager::GetTextCellDescent(const CString& face, float height, int bold)
{
    auto font = CreateFont(face, height, bold);
    return font ? static_cast<float>(font->GetCellDescent()) : -1.0f;
}

// Fills lines with start and length pairs into text, leaving out the line breaks themselves. It
// wraps between any two characters, without regard to words. The list is emptied first, so it is
// empty after a failure.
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

    // The limit is the one along the writing direction: the width for horizontal text, the height
    // for vertical.
    double usable = orientation == TextOrientHorizontal ? layoutWidth : layoutHeight;
    // The slant is in degrees. A slanted line leans over by its height times the tangent, so at 45
    // degrees a line height of 10 leaves 90 of a width of 100.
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
            // A character that stood alone has already closed its line. For an oversized A
            // followed by a line break, adding one here would put an empty line after the range
            // (0, 1).
            if (!lastAlone)
                lines.emplace_back(start, i - start);
            lastAlone = false;
            // Steps over the second half of the CR LF pair, so it counts as one break; a CR on its
            // own is measured like any other character.
            if (crlf)
                ++i;
            start = i + 1;
            running = 0.0;
            continue;
        }
        lastAlone = false;
        double advance = 0.0, across = 0.0;
        // A character that cannot be measured adds no length but stays inside the range of its
        // line.
        if (!TextBlockLayout::MeasureAlong(*font, c, widthRatio, advance, across))
            continue;
        // A limit of zero or less turns wrapping off. The spacing after the tested character is
        // not counted: with a limit of 25, advances of 10 and spacing 2, the second character ends
        // at 22 and stays. The third would end at 34 and wraps, given a tolerance below 9, so
        // three characters give (0, 2) and (2, 1).
        if (usable > 0.0 && running + advance - usable >= TEXT_LAYOUT_TOLERANCE) {
            // A first character that does not fit is emitted anyway; moving it to the next line
            // would never make progress.
            if (i == start) {
                lines.emplace_back(i, 1);
                start = i + 1;
                running = 0.0;
                lastAlone = true;
            } else {
                lines.emplace_back(start, i - start);
                // The overrunning character opens the next line, so its own advance is already
                // part of the running length.
                start = i;
                running = advance + space;
            }
            continue;
        }
        running += advance + space;
    }
    // Text that ends in a line break gets no empty last line, while breaks in a row do give empty
    // ones.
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
    // The outputs are reset first, so each failure below leaves zero sizes and no corners.
    width = 0.0;
    textHeight = 0.0;
    if (corners)
        corners->Clear();
    if (text.IsEmpty())
        return FALSE;
    auto font = CreateFont(face, static_cast<float>(height), bold);
    if (!font)
        return FALSE;
    TextBlockLayout block;
    if (!block.Build(*font, text, alignment, layoutWidth, layoutHeight, orientation, face, height, widthRatio, space,
            lineSpace, bold, slant, wrap))
        return FALSE;

    // The size is that of the unturned block; the angle affects only the corners.
    width = block.GetRight() - block.GetLeft();
    textHeight = block.GetBottom() - block.GetTop();
    // Five points run from bottom left through bottom right, top right and top left back to the
    // start, which closes the outline.
    if (corners) {
        // The frame has y downward: world y is its negative.
        const gp_Pnt2d frame[5] = {{block.GetLeft(), -block.GetBottom()}, {block.GetRight(), -block.GetBottom()},
            {block.GetRight(), -block.GetTop()}, {block.GetLeft(), -block.GetTop()},
            {block.GetLeft(), -block.GetBottom()}};
        // Turns the frame counterclockwise about the point, by degrees: at 90 a corner at (10, 0)
        // lands 10 above it.
        const double a = angle * PI180;
        const double cosA = std::cos(a), sinA = std::sin(a);
        for (const gp_Pnt2d& p : frame)
            corners->Append(gp_Pnt2d(point.X() + p.X() * cosA - p.Y() * sinA, point.Y() + p.X() * sinA + p.Y() * cosA));
    }
    return TRUE;
}

int GraphicManager::SetTextAlignment(LocateAlignment alignment, TextOrientType orientation,
    Gdiplus::StringFormat& format)
{
    // The codes serve as table indexes below, so values outside the range are refused.
    if (alignment < LocateBottomLeft || alignment > LocateTopRight)
        return FALSE;
    // Rows of the code (bottom, middle, top) and its column (left, centre, right).
    const int row = alignment / 3;
    // Code 5 gives row 1 and column 2, the middle right: in horizontal text, centred lines with
    // far alignment.
    const int column = alignment % 3;
    static const Gdiplus::StringAlignment kRowAlignment[3] = {
        Gdiplus::StringAlignmentFar, Gdiplus::StringAlignmentCenter, Gdiplus::StringAlignmentNear};
    static const Gdiplus::StringAlignment kColumnAlignment[3] = {
        Gdiplus::StringAlignmentNear, Gdiplus::StringAlignmentCenter, Gdiplus::StringAlignmentFar};
    if (orientation == TextOrientHorizontal) {
        format.SetLineAlignment(kRowAlignment[row]);
        format.SetAlignment(kColumnAlignment[column]);
    } else {
        // Columns run right to left: the left of the block is the far end of the lines.
        format.SetFormatFlags(format.GetFormatFlags() | Gdiplus::StringFormatFlagsDirectionVertical |
            Gdiplus::StringFormatFlagsDirectionRightToLeft);
        // In vertical writing the two directions change places: the column now picks the line
        // alignment, mirrored, so column 0 gives Far, and the row picks the alignment along the
        // line.
        format.SetLineAlignment(kColumnAlignment[2 - column]);
        format.SetAlignment(kRowAlignment[row]);
    }
    return TRUE;
}

int GraphicManager::GetTextLayoutBounds(const Gdiplus::PointF& point, LocateAlignment alignment, float width,
    float height, double, CArray<Gdiplus::PointF, Gdiplus::PointF>& bounds)
{
    bounds.RemoveAll();
    if (alignment != LocateBottomLeft) {
        for (int i = 0; i < 5; ++i)
            bounds.Add(Gdiplus::PointF());
        return TRUE;
    }
    // The first point is repeated at the end to close the rectangle.
    bounds.Add(point);
    bounds.Add(Gdiplus::PointF(point.X + width, point.Y));
    bounds.Add(Gdiplus::PointF(point.X + width, point.Y + height));
    bounds.Add(Gdiplus::PointF(point.X, point.Y + height));
    bounds.Add(point);
    return TRUE;
}
