/*
 * Builds, queries and archives the colour table, in which the array position is the colour number.
 * InitializeColors lays down the 17 standard entries and computes the rest from AutoCAD colour
 * indices; until it or a load has run, a new table is empty and lookups throw. Lookups go through
 * CheckNumber, while SetColor reports a bad number by returning 0. Loading first rebuilds the
 * default table and then overwrites the colours the record holds.
 */
#include "ColorFeatureTable.h"

#include "Cp932.h"

IMPLEMENT_DYNCREATE(ColorFeatureTable, CObject)

namespace {

struct StandardColor {
    const char* name;
    BYTE red, green, blue;
};

// The order is the colour number, so entries must not be moved. The names are UTF-8 here and are
// converted when the table is filled.
const StandardColor kStandardColors[ColorFeatureTable::kStandardColorCount] = {
    {"レイヤ設定色", 0, 0, 0},
    {"黒", 0, 0, 0},
    {"赤", 255, 0, 0},
    {"緑", 0, 255, 0},
    {"青", 0, 0, 255},
    {"黄", 255, 255, 0},
    {"紫", 255, 0, 255},
    {"水色", 0, 255, 255},
    {"白", 255, 255, 255},
    {"赤紫", 192, 0, 128},
    {"茶", 192, 128, 64},
    {"オレンジ", 255, 128, 0},
    {"薄緑", 128, 192, 128},
    {"薄青", 0, 128, 255},
    {"青紫", 128, 64, 255},
    {"薄灰色", 192, 192, 192},
    {"濃灰色", 128, 128, 128},
};

struct FixedAcadColor {
    short index;
    BYTE red, green, blue;
};

// Indices that do not follow the hue and shade scheme; getACadColor looks here first.
const FixedAcadColor kFixedAcadColors[] = {
    {1, 255, 0, 0},
    {2, 255, 255, 0},
    {3, 0, 255, 0},
    {4, 0, 255, 255},
    {5, 0, 0, 255},
    {6, 255, 0, 255},
    {7, 255, 255, 255},
    {8, 128, 128, 128},
    {9, 192, 192, 192},
    {250, 0, 0, 0},
    {251, 45, 45, 45},
    {252, 91, 91, 91},
    {253, 137, 137, 137},
    {254, 183, 183, 183},
    {255, 179, 179, 179},
};

// The row is the last digit of the AutoCAD index, the column the level from WheelLevel. In a row
// the value falls from level 0 to level 4.
const BYTE kShadeLevels[10][5] = {
    {255, 191, 127, 63, 0},
    {255, 223, 191, 159, 127},
    {165, 124, 82, 41, 0},
    {165, 145, 124, 103, 82},
    {127, 95, 63, 31, 0},
    {127, 111, 95, 79, 63},
    {76, 57, 38, 19, 0},
    {76, 66, 57, 47, 38},
    {38, 28, 19, 9, 0},
    {38, 33, 28, 23, 19},
};

// Level (0 to 4) that a position 0 to 23 on the 24-step hue wheel takes.
int WheelLevel(int position)
{
    // Nine positions around 0 give the full value: 20 to 23 and 0 to 4. From there the level
    // climbs to 4, stays there for 8 to 16 and falls again.
    if (position <= 4 || position >= 20)
        return 0;
    if (position <= 8)
        return position - 4; // 5 -> L1 ... 8 -> L4
    if (position <= 16)
        return 4;
    return 20 - position; // 17 -> L3, 18 -> L2, 19 -> L1
}

} // namespace

ColorFeatureTable::ColorFeatureTable() = default;

ColorFeatureTable::ColorFeatureTable(const ColorFeatureTable& other)
    : CObject()
{
    m_colors.Copy(other.m_colors);
}

ColorFeatureTable& ColorFeatureTable::operator=(const ColorFeatureTable& other)
{
    // CArray::Copy must not be given its own array, so self-assignment is left out.
    if (this != &other)
        m_colors.Copy(other.m_colors);
    return *this;
}

ColorFeatureTable::~ColorFeatureTable() = default;

void ColorFeatureTable::InitializeStandardColors()
{
    m_colors.SetSize(kStandardColorCount);
    for (int i = 0; i < kStandardColorCount; ++i) {
        const StandardColor& c = kStandardColors[i];
        m_colors[i].SetColor(c.red, c.green, c.blue, CStringFromUtf8(c.name));
    }
}

void ColorFeatureTable::InitializeColors()
{
    m_colors.RemoveAll();
    InitializeStandardColors();
    for (int n = kStandardColorCount; n < kColorCount; ++n) {
        int red = 255, green = 255, blue = 255;
        // Colour number and AutoCAD index differ by 7: entry 17 takes index 10 and entry 256 takes
        // index 249.
        getACadColor(static_cast<short>(n - 7), red, green, blue);
        ColorFeature color;
        color.SetColor(red, green, blue, CString());
        m_colors.Add(color);
    }
}

int ColorFeatureTable::GetColorSize() const
{
    return static_cast<int>(m_colors.GetSize());
}

void ColorFeatureTable::CheckNumber(short number) const
{
    // This also covers an empty table, where number 0 is already out of range.
    if (number < 0 || number >= GetColorSize())
        AfxThrowInvalidArgException();
}

ColorFeature* ColorFeatureTable::GetColor(short number)
{
    CheckNumber(number);
    // The pointer leads into the array, so it must not be kept across a call that refills or
    // resizes the table.
    return &m_colors[number];
}

const ColorFeature* ColorFeatureTable::GetColor(short number) const
{
    CheckNumber(number);
    return &m_colors[number];
}

COLORREF ColorFeatureTable::GetColorRef(short number) const
{
    return GetColor(number)->GetColorRef();
}

void ColorFeatureTable::GetColor(short number, ColorFeature& color) const
{
    color = *GetColor(number);
}

void ColorFeatureTable::GetColor(short number, COLORREF& color, CString& name) const
{
    GetColor(number)->GetColor(color, name);
}

void ColorFeatureTable::GetColor(short number, BYTE& red, BYTE& green, BYTE& blue, CString& name) const
{
    GetColor(number)->GetColor(red, green, blue, name);
}

void ColorFeatureTable::GetColor(short number, BYTE& red, BYTE& green, BYTE& blue) const
{
    CString name;
    GetColor(number)->GetColor(red, green, blue, name);
}

CString ColorFeatureTable::GetColorName(short number) const
{
    return GetColor(number)->GetColorName();
}

int ColorFeatureTable::SetColor(short number, COLORREF color)
{
    // The last number that may change is 255, as kColorCount - 2 shows; the size test guards a
    // table that has not been filled.
    if (number < kStandardColorCount || number > kColorCount - 2 || number >= GetColorSize())
        return 0;
    return m_colors[number].SetColor(color & 0x00FFFFFFu, CString());
}

short ColorFeatureTable::FindColorNumberByRef(COLORREF color) const
{
    const int size = GetColorSize();
    // Starting at 1 skips the layer entry, which is also stored as black: a search for RGB(0, 0,
    // 0) gives 1, not 0. With duplicates the lowest number wins, so pure red gives 2 although
    // entry 17 is red too.
    for (int n = 1; n < size; ++n) {
        if (m_colors[n].GetColorRef() == color)
            return static_cast<short>(n);
    }
    return -1;
}

int ColorFeatureTable::getACadeBaseColorValue(int shade, int level)
{
    if (shade < 0 || shade > 9 || level < 0 || level > 4)
        return 0;
    return kShadeLevels[shade][level];
}

int ColorFeatureTable::getACadColor(short index, int& red, int& green, int& blue)
{
    if (index < 1 || index > 255)
        return 0;
    for (const FixedAcadColor& c : kFixedAcadColors) {
        if (c.index == index) {
            red = c.red;
            green = c.green;
            blue = c.blue;
            return 1;
        }
    }
    // Indices 10 to 249 get here. Index 32 is hue 3 and shade 2; its positions 2, 18 and 10 give
    // levels 0, 2 and 4, hence RGB 165, 82, 0.
    const int hue = index / 10;   // 1 to 24
    const int shade = index % 10; // 0 to 9
    const int redPosition = hue - 1;
    // Green runs 16 steps and blue 8 steps ahead of red on the 24-step wheel. The two cases do the
    // wrap: hue 8 gives green position 23 and hue 9 gives 0.
    const int greenPosition = hue < 9 ? hue + 15 : hue - 9;
    const int bluePosition = hue < 17 ? hue + 7 : hue - 17;
    red = getACadeBaseColorValue(shade, WheelLevel(redPosition));
    green = getACadeBaseColorValue(shade, WheelLevel(greenPosition));
    blue = getACadeBaseColorValue(shade, WheelLevel(bluePosition));
    return 1;
}

int ColorFeatureTable::IsValidTable(const ColorFeatureTable* table)
{
    // The size is tested before the loop, which indexes the array up to kColorCount - 1.
    if (table == nullptr || table->GetColorSize() != kColorCount)
        return 0;
    for (int n = 0; n < kColorCount; ++n) {
        if (!ColorFeature::IsValidColorFeature(&table->m_colors[n]))
            return 0;
    }
    return 1;
}

void ColorFeatureTable::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const int size = GetColorSize();
        // A table short of the standard entries writes an empty record rather than a negative count.
        const int count = size > kStandardColorCount ? size - kStandardColorCount : 0;
        ar << count;
        for (int n = kStandardColorCount; n < size; ++n)
            m_colors[n].Serialize(ar);
        return;
    }

    int count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    // The product is formed in 64 bits so that a large count cannot overflow it. A full table has
    // 240 colours, which is 960 bytes.
    ar.CheckAvailable(static_cast<ULONGLONG>(count) * sizeof(DWORD));
    // The table stays whole whatever the count: colours the record lacks keep their initial
    // values, colours beyond number 256 are read and dropped.
    InitializeColors();
    for (int i = 0; i < count; ++i) {
        // Reading into a temporary moves the archive forward even when the number lies beyond the
        // table, so data after this record is found where it belongs.
        ColorFeature color;
        color.Serialize(ar);
        const int number = kStandardColorCount + i;
        if (number < kColorCount)
            m_colors[number].SetColor(color.GetColorRef(), CString());
    }
}
