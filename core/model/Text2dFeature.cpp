/*
 * Keeps a text with its font, spacing and orientation, and the layout box it occupies. The box is
 * measured, not computed here: FitLayoutRect and SetAutoLayoutRect hand this object to
 * DrawingManager::GetTextSize and store the result. Setting the text's properties does not measure
 * again, so a caller that changes them must ask for a new box afterwards; ScaleSize and the
 * loading of older records do so themselves. GetBounds then turns the box, the alignment and the
 * angle into an outline around the text's point.
 */
#include "Text2dFeature.h"

#include "Cp932.h"
#include "DrawingManager.h"
#include "GeometryTool.h"
#include "TextTool.h"
#include "Tolerance.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// First version whose text record carries the layout box and the wrap mode.
constexpr DWORD kLayoutRecordVersion = 0x20000;

// The name is converted once, on the first call, and lives until the program ends, so the returned
// reference stays valid.
const CString& DefaultFontName()
{
    static const CString name = CStringFromUtf8("ＭＳ ゴシック");
    return name;
}

// A finite value from 0 up to below the length limit.
bool IsLengthOrZero(double value)
{
    // NaN fails both comparisons and infinity the second, so no separate test for finite values is
    // needed.
    return value >= 0.0 && value < MAX_LENGTH;
}

} // namespace

// The layout box starts at 0 by 0, which SetAutoLayoutRect takes as "no box yet" and answers with
// a free fit.
Text2dFeature::Text2dFeature()
    : Feature2dBase(FeatureTypeText),
      m_point(0, 0),
      m_alignment(LocateTopLeft),
      m_layoutWidth(0.0),
      m_layoutHeight(0.0),
      m_wrapMode(0),
      m_fontName(DefaultFontName()),
      m_textHeight(5.0),
      m_widthRatio(1.0),
      m_bold(0),
      m_slant(0.0),
      m_angle(0.0),
      m_space(0.0),
      m_lineSpace(0.0),
      m_orientation(TextOrientHorizontal),
      m_outline(0),
      m_reverseTopBottom(0),
      m_reverseLeftRight(0)
{
}

Text2dFeature::Text2dFeature(const Text2dFeature& other) = default;

Text2dFeature& Text2dFeature::operator=(const Text2dFeature& other)
{
    if (this == &other)
        return *this;
    Feature2dBase::operator=(other);
    m_text = other.m_text;
    m_point = other.m_point;
    m_alignment = other.m_alignment;
    m_layoutWidth = other.m_layoutWidth;
    m_layoutHeight = other.m_layoutHeight;
    m_wrapMode = other.m_wrapMode;
    m_fontName = other.m_fontName;
    m_textHeight = other.m_textHeight;
    m_widthRatio = other.m_widthRatio;
    m_bold = other.m_bold;
    m_slant = other.m_slant;
    m_angle = other.m_angle;
    m_space = other.m_space;
    m_lineSpace = other.m_lineSpace;
    m_orientation = other.m_orientation;
    m_outline = other.m_outline;
    m_reverseTopBottom = other.m_reverseTopBottom;
    m_reverseLeftRight = other.m_reverseLeftRight;
    return *this;
}

Text2dFeature::~Text2dFeature() = default;

Feature2dBase* Text2dFeature::CopyObject(WORD flags) const
{
    Text2dFeature* copy = new Text2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void Text2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* text = dynamic_cast<const Text2dFeature*>(source);
    // The shape is copied as a whole or not at all, so the box stays consistent with the text and
    // font it was measured for.
    if (!text || text == this || !(flags & CopyShape))
        return;
    m_text = text->m_text;
    m_point = text->m_point;
    m_alignment = text->m_alignment;
    m_layoutWidth = text->m_layoutWidth;
    m_layoutHeight = text->m_layoutHeight;
    m_wrapMode = text->m_wrapMode;
    m_fontName = text->m_fontName;
    m_textHeight = text->m_textHeight;
    m_widthRatio = text->m_widthRatio;
    m_bold = text->m_bold;
    m_slant = text->m_slant;
    m_angle = text->m_angle;
    m_space = text->m_space;
    m_lineSpace = text->m_lineSpace;
    m_orientation = text->m_orientation;
    m_outline = text->m_outline;
    m_reverseTopBottom = text->m_reverseTopBottom;
    m_reverseLeftRight = text->m_reverseLeftRight;
}

void Text2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        // The order and widths here are the file format and must match the reading branch; the two
        // enums go through int32 for a fixed width.
        ar << m_text << m_point.X() << m_point.Y() << static_cast<int32_t>(m_alignment) << m_fontName << m_textHeight
           << m_widthRatio << m_bold << m_slant << m_angle << m_space << m_lineSpace
           << static_cast<int32_t>(m_orientation) << m_outline << m_reverseTopBottom << m_reverseLeftRight;
        // The layout values come last, so a record for a version below 0x20000 is the same
        // sequence cut short.
        if (version >= kLayoutRecordVersion)
            ar << m_layoutWidth << m_layoutHeight << m_wrapMode;
        return;
    }

    // Values are taken as stored; the validation judges them.
    double x = 0.0, y = 0.0;
    // The enums are read as plain integers and cast afterwards, without a range test; GetBounds
    // has a fallback for an alignment outside its range.
    int32_t alignment = 0, orientation = 0;
    ar >> m_text >> x >> y >> alignment >> m_fontName >> m_textHeight >> m_widthRatio >> m_bold >> m_slant >>
        m_angle >> m_space >> m_lineSpace >> orientation >> m_outline >> m_reverseTopBottom >> m_reverseLeftRight;
    m_point.SetCoord(x, y);
    m_alignment = static_cast<LocateAlignment>(alignment);
    m_orientation = static_cast<TextOrientType>(orientation);
    if (version >= kLayoutRecordVersion) {
        ar >> m_layoutWidth >> m_layoutHeight >> m_wrapMode;
        return;
    }
    // An older record holds no box. Zeroing both sides first drops any box this object had and
    // sends SetAutoLayoutRect to the free fit, however many lines there are. The result is
    // ignored: if the measurement fails, the box stays 0 by 0 and loading goes on.
    m_wrapMode = 1;
    m_layoutWidth = 0.0;
    m_layoutHeight = 0.0;
    SetAutoLayoutRect();
}

int Text2dFeature::SetAlignment(LocateAlignment alignment)
{
    // The range test relies on the nine alignments having consecutive values, as does the division
    // by 3 in GetBounds.
    if (alignment < LocateBottomLeft || alignment > LocateTopRight)
        return 0;
    m_alignment = alignment;
    return 1;
}

int Text2dFeature::SetLayoutWidth(double width)
{
    // The negated comparison refuses NaN and negative widths, the second test infinity. Zero is
    // accepted and means that the width is not fixed.
    if (!(width >= 0.0) || !std::isfinite(width))
        return 0;
    m_layoutWidth = width;
    return 1;
}

int Text2dFeature::SetLayoutHeight(double height)
{
    if (!(height >= 0.0) || !std::isfinite(height))
        return 0;
    m_layoutHeight = height;
    return 1;
}

int Text2dFeature::SetFontName(const CString& fontName)
{
    if (fontName.IsEmpty() || fontName.GetLength() > MAX_FONT_NAME_LENGTH)
        return 0;
    m_fontName = fontName;
    return 1;
}

int Text2dFeature::SetTextHeight(double height)
{
    if (!IsLengthOrZero(height))
        return 0;
    m_textHeight = height;
    return 1;
}

int Text2dFeature::SetWidthRatio(double ratio)
{
    // Zero is refused here, unlike for the text height, since a ratio of 0 would leave the
    // characters no width.
    if (!(ratio > 0.0 && ratio < MAX_LENGTH))
        return 0;
    m_widthRatio = ratio;
    return 1;
}

int Text2dFeature::SetSlant(double slant)
{
    if (!(slant >= -MAX_TEXT_SLANT && slant <= MAX_TEXT_SLANT))
        return 0;
    m_slant = slant;
    return 1;
}

int Text2dFeature::SetAngle(double angle)
{
    m_angle = GeometryTool::CorrectAngle(angle);
    return 1;
}

int Text2dFeature::SetSpace(double space)
{
    m_space = space;
    return 1;
}

int Text2dFeature::SetLineSpace(double lineSpace)
{
    if (!IsLengthOrZero(lineSpace))
        return 0;
    m_lineSpace = lineSpace;
    return 1;
}

int Text2dFeature::SetOrientType(TextOrientType orientation)
{
    if (orientation != TextOrientHorizontal && orientation != TextOrientVertical)
        return 0;
    m_orientation = orientation;
    return 1;
}

// Measures the text without a given box and stores the size. Both sides are zeroed first because
// GetTextSize receives this object and would otherwise see the old box. Returns 0 with the old box
// restored when the measurement fails or gives a negative side.
int Text2dFeature::FitLayoutRect()
{
    const double savedWidth = m_layoutWidth;
    const double savedHeight = m_layoutHeight;
    m_layoutWidth = 0.0;
    m_layoutHeight = 0.0;
    double width = 0.0, height = 0.0;
    if (DrawingManager::GetTextSize(this, width, height, nullptr) && width >= 0.0) {
        // The width is stored before the height is judged; if the height is negative, the restore
        // below takes the width back too.
        m_layoutWidth = width;
        if (height >= 0.0) {
            m_layoutHeight = height;
            return 1;
        }
    }
    m_layoutWidth = savedWidth;
    m_layoutHeight = savedHeight;
    return 0;
}

// Measures the box again while keeping the side that the lines run along. With several lines in a
// 40 by 10 box, a horizontal text keeps the width 40 and takes a new height, say 12, giving 40 by
// 12; a vertical text keeps the height and takes a new width. One line, or a box with a zero side,
// gets a free fit.
int Text2dFeature::SetAutoLayoutRect()
{
    const std::u16string utf16 = CStringToUtf16(m_text);
    std::vector<Gdiplus::CharacterRange> lines;
    if (!TextTool::SplitMultiLineText(utf16.c_str(), lines))
        return 0;
    if (lines.size() <= 1 || !(m_layoutWidth > 0.0) || !(m_layoutHeight > 0.0))
        return FitLayoutRect();

    const double savedWidth = m_layoutWidth;
    const double savedHeight = m_layoutHeight;
    double width = 0.0, height = 0.0;
    int done = 0;
    if (m_orientation == TextOrientHorizontal) {
        m_layoutHeight = 0.0;
        // The setter is the last condition, so a negative or non-finite measurement counts as a
        // failure and leads to the restore below.
        done = DrawingManager::GetTextSize(this, width, height, nullptr) && SetLayoutHeight(height);
    } else {
        m_layoutWidth = 0.0;
        done = DrawingManager::GetTextSize(this, width, height, nullptr) && SetLayoutWidth(width);
    }
    if (done)
        return 1;
    m_layoutWidth = savedWidth;
    m_layoutHeight = savedHeight;
    return 0;
}

// Gives the layout box as a closed outline of five points, turned about the text's point. It uses
// the stored box and measures nothing, so a text that has not been fitted yields five equal
// points.
int Text2dFeature::GetBounds(TColgp_SequenceOfPnt2d& outline) const
{
    outline.Clear();
    const double x = m_point.X();
    const double y = m_point.Y();
    const double w = m_layoutWidth;
    const double h = m_layoutHeight;
    // Column and row of the alignment point; a stored value outside 0 to 8 centres the box.
    int column = 1, row = 1;
    if (m_alignment >= LocateBottomLeft && m_alignment <= LocateTopRight) {
        // Alignments count along a row first, then upwards: 5 gives column 2 and row 1, the middle
        // of the right edge.
        column = m_alignment % 3;
        row = m_alignment / 3;
    }
    // Each column or row shifts the box by half its size. For alignment 5, a 40 by 10 box and the
    // point (100, 50), left is 100 - 40 = 60 and bottom is 50 - 5 = 45.
    const double left = x - w * column / 2.0;
    const double bottom = y - h * row / 2.0;
    gp_Pnt2d corners[4] = {{left, bottom}, {left + w, bottom}, {left + w, bottom + h}, {left, bottom + h}};
    const double radians = m_angle * PI180;
    // A negligible angle skips the rotation, so an upright box keeps its exact coordinates.
    if (std::fabs(radians) > ANGLE_TOLERANCE) {
        for (gp_Pnt2d& corner : corners)
            corner.Rotate(m_point, radians);
    }
    for (const gp_Pnt2d& corner : corners)
        outline.Append(corner);
    // The first corner is repeated to close the outline.
    outline.Append(corners[0]);
    return 1;
}

// Multiplies the lengths of the text and measures the box anew instead of scaling it. The width
// ratio, slant and angle do not depend on size and stay. A non-zero fit discards the old box; with
// 0, a horizontal text of several lines keeps its unscaled width. The return value tells only
// whether the measurement worked: the lengths stay scaled even when it is 0.
int Text2dFeature::ScaleSize(double factor, int fit)
{
    m_textHeight *= factor;
    m_space *= factor;
    m_lineSpace *= factor;
    return fit ? FitLayoutRect() : SetAutoLayoutRect();
}
