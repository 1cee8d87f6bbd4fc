/*
 * Turns a hatch style and two colours into an 8 by 8 tile that Qt repeats as a brush texture. The
 * bit patterns of the styles are worked out at compile time, some by rotating a row, some from
 * dither thresholds and the rest from literal rows. The constructor looks up the style's pattern
 * and paints the tile once; GetQBrush then only wraps that tile with a transform for the current
 * drawing. Styles outside the valid range get an empty pattern, so lookups need no null check.
 */
#include "HatchBrush.h"

#include <array>

namespace Gdiplus {

namespace {

// One byte for each row from the top, with the highest bit as the leftmost pixel; a set bit takes
// the foreground colour.
typedef std::array<uint8_t, 8> Cell;

// Bits pushed out on the right come back on the left: 0x01 rotated by 1 gives 0x80. The masks keep
// both shift counts within 0 to 7, and the cast drops the bits above the byte.
constexpr uint8_t RotateRight(uint8_t row, int n)
{
    n &= 7;
    return static_cast<uint8_t>((row >> n) | (row << ((8 - n) & 7)));
}

// Left by n is right by 8 - n, so 0x01 by 1 becomes a right rotation by 7 and gives 0x02.
constexpr uint8_t RotateLeft(uint8_t row, int n)
{
    return RotateRight(row, 8 - (n & 7));
}

// Each row rotated one more pixel than the one above it: a diagonal family.
constexpr Cell Diagonal(uint8_t top, bool downward)
{
    Cell cell{};
    // An eighth step would bring back the top row, so the lines run on unbroken from one tile to
    // the next below.
    for (int r = 0; r < 8; ++r)
        cell[r] = downward ? RotateRight(top, r) : RotateLeft(top, r);
    return cell;
}

constexpr Cell Rows(uint8_t row)
{
    Cell cell{};
    for (uint8_t& r : cell)
        r = row;
    return cell;
}

// The ordered-dither thresholds: a cell of n% sets the pixels whose threshold lies below its
// share of the 64, so a denser cell keeps every pixel of a lighter one.
constexpr uint8_t kThreshold[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
};

constexpr Cell Percent(int percent)
{
    // Rounds to the nearest whole pixel count. For 5 percent, (320 + 50) / 100 gives 3, so
    // thresholds 0, 1 and 2 are set: row 0 becomes 0x88 and row 4 becomes 0x08.
    const int pixels = (percent * 64 + 50) / 100;
    Cell cell{};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (kThreshold[r][c] < pixels)
                cell[r] = static_cast<uint8_t>(cell[r] | (0x80 >> c));
    return cell;
}

// The style values serve as indexes into the table, so a style added to the enumeration needs its
// entry here; without one its cell stays blank.
constexpr std::array<Cell, HatchStyleTotal> MakePatterns()
{
    std::array<Cell, HatchStyleTotal> p{};
    p[HatchStyleHorizontal] = {0xFF, 0, 0, 0, 0, 0, 0, 0};
    p[HatchStyleVertical] = Rows(0x80);
    p[HatchStyleForwardDiagonal] = Diagonal(0x80, true);
    p[HatchStyleBackwardDiagonal] = Diagonal(0x01, false);
    p[HatchStyleCross] = {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
    // Combines two finished entries, so both diagonals have to be filled in before this loop.
    for (int r = 0; r < 8; ++r)
        p[HatchStyleDiagonalCross][r] = static_cast<uint8_t>(p[HatchStyleForwardDiagonal][r] | p[HatchStyleBackwardDiagonal][r]);
    const int percents[] = {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};
    // Relies on the twelve percentage styles having consecutive values in the same order as the
    // list.
    for (int i = 0; i < 12; ++i)
        p[HatchStyle05Percent + i] = Percent(percents[i]);
    p[HatchStyleLightDownwardDiagonal] = Diagonal(0x88, true);
    p[HatchStyleLightUpwardDiagonal] = Diagonal(0x11, false);
    p[HatchStyleDarkDownwardDiagonal] = Diagonal(0xCC, true);
    p[HatchStyleDarkUpwardDiagonal] = Diagonal(0x33, false);
    p[HatchStyleWideDownwardDiagonal] = Diagonal(0xC1, true);
    p[HatchStyleWideUpwardDiagonal] = Diagonal(0x83, false);
    p[HatchStyleLightVertical] = Rows(0x88);
    p[HatchStyleLightHorizontal] = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0};
    p[HatchStyleNarrowVertical] = Rows(0xAA);
    p[HatchStyleNarrowHorizontal] = {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
    p[HatchStyleDarkVertical] = Rows(0xCC);
    p[HatchStyleDarkHorizontal] = {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
    p[HatchStyleDashedDownwardDiagonal] = {0x88, 0x44, 0x22, 0x11, 0, 0, 0, 0};
    p[HatchStyleDashedUpwardDiagonal] = {0x11, 0x22, 0x44, 0x88, 0, 0, 0, 0};
    p[HatchStyleDashedHorizontal] = {0xF0, 0, 0, 0, 0x0F, 0, 0, 0};
    p[HatchStyleDashedVertical] = {0x80, 0x80, 0x80, 0x80, 0x08, 0x08, 0x08, 0x08};
    p[HatchStyleSmallConfetti] = {0x80, 0x04, 0x20, 0x01, 0x10, 0x02, 0x40, 0x08};
    p[HatchStyleLargeConfetti] = {0xC0, 0xC0, 0x06, 0x06, 0x30, 0x33, 0x03, 0x00};
    p[HatchStyleZigZag] = {0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18};
    p[HatchStyleWave] = {0x00, 0x00, 0x60, 0x90, 0x09, 0x06, 0x00, 0x00};
    p[HatchStyleDiagonalBrick] = {0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81};
    p[HatchStyleHorizontalBrick] = {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08};
    p[HatchStyleWeave] = {0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51};
    p[HatchStylePlaid] = {0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0};
    p[HatchStyleDivot] = {0x00, 0x20, 0x10, 0x20, 0x00, 0x02, 0x04, 0x02};
    p[HatchStyleDottedGrid] = {0xAA, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00};
    p[HatchStyleDottedDiamond] = {0x80, 0x00, 0x22, 0x00, 0x08, 0x00, 0x22, 0x00};
    p[HatchStyleShingle] = {0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01};
    p[HatchStyleTrellis] = {0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99};
    p[HatchStyleSphere] = {0x38, 0x7C, 0xF6, 0xFE, 0xFE, 0x7C, 0x38, 0x00};
    p[HatchStyleSmallGrid] = {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88};
    p[HatchStyleSmallCheckerBoard] = {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33};
    p[HatchStyleLargeCheckerBoard] = {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};
    p[HatchStyleOutlinedDiamond] = {0x80, 0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41};
    p[HatchStyleSolidDiamond] = {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00};
    return p;
}

constexpr std::array<Cell, HatchStyleTotal> kPatterns = MakePatterns();
constexpr Cell kEmptyCell{};

// Guards the table index, which holds only while HatchStyleMin is not negative and HatchStyleMax
// lies below HatchStyleTotal.
bool IsHatchStyle(HatchStyle style)
{
    return style >= HatchStyleMin && style <= HatchStyleMax;
}

} // namespace

HatchBrush::HatchBrush(HatchStyle style, const Color& foreColor, const Color& backColor)
    : Brush(BrushTypeHatchFill), m_style(style), m_foreColor(foreColor), m_backColor(backColor),
      m_cell(8, 8, QImage::Format_ARGB32_Premultiplied)
{
    // Construction goes on after a bad style: the blank pattern paints the whole tile in the
    // background colour, so no pixel of the new image is left unset.
    if (!IsHatchStyle(style))
        m_status = InvalidParameter;
    const uint8_t* rows = GetPattern(style);
    // The tile's format stores colours already multiplied by alpha, so red 255 at alpha 128 is
    // written as red 128.
    const QRgb fore = qPremultiply(ToQColor(foreColor).rgba());
    const QRgb back = qPremultiply(ToQColor(backColor).rgba());
    for (int y = 0; y < 8; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_cell.scanLine(y));
        for (int x = 0; x < 8; ++x)
            line[x] = (rows[y] & (0x80 >> x)) ? fore : back;
    }
}

Status HatchBrush::GetForegroundColor(Color* color) const
{
    if (color == nullptr)
        return InvalidParameter;
    *color = m_foreColor;
    return Ok;
}

Status HatchBrush::GetBackgroundColor(Color* color) const
{
    if (color == nullptr)
        return InvalidParameter;
    *color = m_backColor;
    return Ok;
}

// Points to eight bytes of static storage, one per row, which stay valid for the whole run and are
// not the caller's to free.
const uint8_t* HatchBrush::GetPattern(HatchStyle style)
{
    return IsHatchStyle(style) ? kPatterns[style].data() : kEmptyCell.data();
}

// The painter's mapping and its inverse cancel out: under a scale of 3 the brush is scaled by a
// third, and a cell still covers 8 device pixels. For a mapping that cannot be inverted Qt returns
// the identity, so the brush is then left untransformed.
QBrush HatchBrush::GetQBrush(const QTransform& worldToDevice) const
{
    QBrush brush(m_cell);
    // Undo the mapping, so that the cell lands on whole device pixels from the device origin.
    brush.setTransform(worldToDevice.inverted());
    return brush;
}

} // namespace Gdiplus
