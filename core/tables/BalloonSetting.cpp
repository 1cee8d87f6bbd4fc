/*
 * Holds the attributes of a balloon and its leader line and copies, merges, overlays, compares,
 * checks and archives them. The virtual methods that take a FeatureSettingBase first ask SameClass
 * for a BalloonSetting and then hand over to the operators, which do the field work and call the
 * base class for its share. Setters check single values, while IsValidSetting judges a whole
 * object, for instance one that Serialize has filled from a file. A new field has to go into the
 * constructor, the four operators, IsValidSetting and both branches of Serialize.
 */
#include "BalloonSetting.h"

IMPLEMENT_DYNCREATE(BalloonSetting, FeatureSettingBase)

namespace {

// Older files carry no line types: balloon and leader are solid.
constexpr DWORD VERSION_BALLOON_LINE_TYPE = 0x10002;

} // namespace

// The leader starts with the same colour, line type and width as the balloon and with its
// DifferentBalloon flags at 0. Both line types start at 1, the number Serialize also sets for
// files older than 0x10002.
BalloonSetting::BalloonSetting()
    : m_type(BalloonCircle), m_size(10.0), m_colorNo(0), m_color(0), m_lineTypeNo(1), m_widthNo(0), m_lineWidth(0.13), m_textColorDifferentBalloon(0), m_leadArrowType(ArrowOpen), m_leadArrowSize(2.5), m_leadColorDifferentBalloon(0), m_leadColorNo(0), m_leadColor(0), m_leadLineTypeDifferentBalloon(0), m_leadLineTypeNo(1), m_leadLineWidthDifferentBalloon(0), m_leadLineWidthNo(0), m_leadLineWidth(0.13)
{
    // The origin belongs to the font member, so it is set in the body, once TextSetting's own
    // constructor has run.
    m_textFont.SetLocateOrigin(LocateMiddleCenter);
}

BalloonSetting::~BalloonSetting() = default;

BalloonSetting& BalloonSetting::operator=(const BalloonSetting& other)
{
    if (this == &other)
        return *this;
    // A hand-written assignment does not copy the base part by itself; without this call the state
    // held by FeatureSettingBase would stay as it was.
    FeatureSettingBase::operator=(other);
    m_type = other.m_type;
    m_size = other.m_size;
    m_colorNo = other.m_colorNo;
    m_color = other.m_color;
    m_lineTypeNo = other.m_lineTypeNo;
    m_widthNo = other.m_widthNo;
    m_lineWidth = other.m_lineWidth;
    m_textFont = other.m_textFont;
    m_textColorDifferentBalloon = other.m_textColorDifferentBalloon;
    m_leadArrowType = other.m_leadArrowType;
    m_leadArrowSize = other.m_leadArrowSize;
    m_leadColorDifferentBalloon = other.m_leadColorDifferentBalloon;
    m_leadColorNo = other.m_leadColorNo;
    m_leadColor = other.m_leadColor;
    m_leadLineTypeDifferentBalloon = other.m_leadLineTypeDifferentBalloon;
    m_leadLineTypeNo = other.m_leadLineTypeNo;
    m_leadLineWidthDifferentBalloon = other.m_leadLineWidthDifferentBalloon;
    m_leadLineWidthNo = other.m_leadLineWidthNo;
    m_leadLineWidth = other.m_leadLineWidth;
    return *this;
}

// Merges another setting into this one field by field. MergeField gets both values and the marker
// that stands for undefined in a field of that type, so a new field needs the marker matching its
// type.
BalloonSetting& BalloonSetting::operator&=(const BalloonSetting& other)
{
    if (this == &other)
        return *this;
    // The base class name in the call matters: a plain SettingAndSetting would be the method of
    // this class, which comes back to this operator and would recurse without end.
    FeatureSettingBase::SettingAndSetting(&other);
    MergeField(m_type, other.m_type, static_cast<BalloonType>(UNDEF_ENUM));
    MergeField(m_size, other.m_size, UNDEF_DOUBLE);
    MergeField(m_colorNo, other.m_colorNo, UNDEF_SHORT);
    MergeField(m_color, other.m_color, UNDEF_COLORREF);
    MergeField(m_lineTypeNo, other.m_lineTypeNo, UNDEF_SHORT);
    MergeField(m_widthNo, other.m_widthNo, UNDEF_SHORT);
    MergeField(m_lineWidth, other.m_lineWidth, UNDEF_DOUBLE);
    // The font is a setting with fields of its own, so it merges itself instead of going through
    // MergeField as one value.
    m_textFont.SettingAndSetting(&other.m_textFont);
    MergeField(m_textColorDifferentBalloon, other.m_textColorDifferentBalloon, UNDEF_FLAG);
    MergeField(m_leadArrowType, other.m_leadArrowType, static_cast<ArrowType>(UNDEF_ENUM));
    MergeField(m_leadArrowSize, other.m_leadArrowSize, UNDEF_DOUBLE);
    MergeField(m_leadColorDifferentBalloon, other.m_leadColorDifferentBalloon, UNDEF_FLAG);
    MergeField(m_leadColorNo, other.m_leadColorNo, UNDEF_SHORT);
    MergeField(m_leadColor, other.m_leadColor, UNDEF_COLORREF);
    MergeField(m_leadLineTypeDifferentBalloon, other.m_leadLineTypeDifferentBalloon, UNDEF_FLAG);
    MergeField(m_leadLineTypeNo, other.m_leadLineTypeNo, UNDEF_SHORT);
    MergeField(m_leadLineWidthDifferentBalloon, other.m_leadLineWidthDifferentBalloon, UNDEF_FLAG);
    MergeField(m_leadLineWidthNo, other.m_leadLineWidthNo, UNDEF_SHORT);
    MergeField(m_leadLineWidth, other.m_leadLineWidth, UNDEF_DOUBLE);
    return *this;
}

// Lays another setting over this one. It visits the same fields as operator&=, but goes through
// OverlayField and the SetOnlyDefValue methods of the base and the font.
BalloonSetting& BalloonSetting::operator|=(const BalloonSetting& other)
{
    if (this == &other)
        return *this;
    FeatureSettingBase::SetOnlyDefValue(&other);
    OverlayField(m_type, other.m_type, static_cast<BalloonType>(UNDEF_ENUM));
    // The double fields use the OverlayField form without a marker argument; enumerations,
    // numbers, colours and flags pass theirs.
    OverlayField(m_size, other.m_size);
    OverlayField(m_colorNo, other.m_colorNo, UNDEF_SHORT);
    OverlayField(m_color, other.m_color, UNDEF_COLORREF);
    OverlayField(m_lineTypeNo, other.m_lineTypeNo, UNDEF_SHORT);
    OverlayField(m_widthNo, other.m_widthNo, UNDEF_SHORT);
    OverlayField(m_lineWidth, other.m_lineWidth);
    m_textFont.SetOnlyDefValue(&other.m_textFont);
    OverlayField(m_textColorDifferentBalloon, other.m_textColorDifferentBalloon, UNDEF_FLAG);
    OverlayField(m_leadArrowType, other.m_leadArrowType, static_cast<ArrowType>(UNDEF_ENUM));
    OverlayField(m_leadArrowSize, other.m_leadArrowSize);
    OverlayField(m_leadColorDifferentBalloon, other.m_leadColorDifferentBalloon, UNDEF_FLAG);
    OverlayField(m_leadColorNo, other.m_leadColorNo, UNDEF_SHORT);
    OverlayField(m_leadColor, other.m_leadColor, UNDEF_COLORREF);
    OverlayField(m_leadLineTypeDifferentBalloon, other.m_leadLineTypeDifferentBalloon, UNDEF_FLAG);
    OverlayField(m_leadLineTypeNo, other.m_leadLineTypeNo, UNDEF_SHORT);
    OverlayField(m_leadLineWidthDifferentBalloon, other.m_leadLineWidthDifferentBalloon, UNDEF_FLAG);
    OverlayField(m_leadLineWidthNo, other.m_leadLineWidthNo, UNDEF_SHORT);
    OverlayField(m_leadLineWidth, other.m_leadLineWidth);
    return *this;
}

bool BalloonSetting::operator==(const BalloonSetting& other) const
{
    if (this == &other)
        return true;
    // Doubles are compared exactly, without a tolerance, so a size of 10.0 and one of 10.0000001
    // make two settings unequal. The base comparison is called by its qualified name because a
    // plain IsEqual would lead back here.
    return FeatureSettingBase::IsEqual(&other) && m_type == other.m_type && m_size == other.m_size && m_colorNo == other.m_colorNo && m_color == other.m_color && m_lineTypeNo == other.m_lineTypeNo && m_widthNo == other.m_widthNo && m_lineWidth == other.m_lineWidth && m_textFont == other.m_textFont && m_textColorDifferentBalloon == other.m_textColorDifferentBalloon && m_leadArrowType == other.m_leadArrowType && m_leadArrowSize == other.m_leadArrowSize && m_leadColorDifferentBalloon == other.m_leadColorDifferentBalloon && m_leadColorNo == other.m_leadColorNo && m_leadColor == other.m_leadColor && m_leadLineTypeDifferentBalloon == other.m_leadLineTypeDifferentBalloon && m_leadLineTypeNo == other.m_leadLineTypeNo && m_leadLineWidthDifferentBalloon == other.m_leadLineWidthDifferentBalloon && m_leadLineWidthNo == other.m_leadLineWidthNo && m_leadLineWidth == other.m_leadLineWidth;
}

// Copies when SameClass yields a BalloonSetting; otherwise this object stays unchanged and the
// caller gets no sign of it.
void BalloonSetting::Copy(const FeatureSettingBase* source)
{
    if (const auto* setting = SameClass<BalloonSetting>(source))
        *this = *setting;
}

int BalloonSetting::IsEqual(const FeatureSettingBase* other) const
{
    const auto* setting = SameClass<BalloonSetting>(other);
    // The conditional operator binds last, so this reads as (same class and equal) ? 1 : 0. The
    // null test comes first and keeps the dereference from running on a null pointer.
    return setting != nullptr && *this == *setting ? 1 : 0;
}

void BalloonSetting::SettingAndSetting(const FeatureSettingBase* other)
{
    if (const auto* setting = SameClass<BalloonSetting>(other))
        *this &= *setting;
}

void BalloonSetting::SetOnlyDefValue(const FeatureSettingBase* other)
{
    if (const auto* setting = SameClass<BalloonSetting>(other))
        *this |= *setting;
}

// Returns 1 when the whole setting passes and 0 at the first field that fails, without telling
// which one. A null pointer gives 0.
int BalloonSetting::IsValidSetting(const BalloonSetting* setting)
{
    if (setting == nullptr)
        return 0;
    const BalloonSetting& s = *setting;
    // The size is held to the same limits and end flags as in SetSize; change both places
    // together.
    if (!IsValidLongValue(s.m_type, 0, 1, 1, 1) || !IsValidDoubleValue(s.m_size, 0, MAX_SYMBOL_SIZE, 0, 0))
        return 0;
    if (!IsValidLineFields(s.m_colorNo, s.m_color, s.m_lineTypeNo, s.m_widthNo, s.m_lineWidth))
        return 0;
    // The flags are BYTE and cannot be negative, so one upper test is enough: 0 and 1 pass, 255
    // fails.
    if (!TextSetting::IsValidSetting(&s.m_textFont) || s.m_textColorDifferentBalloon > 1)
        return 0;
    if (!IsValidLongValue(s.m_leadArrowType, 0, 11, 1, 1) || !IsValidDoubleValue(s.m_leadArrowSize, 0, MAX_SYMBOL_SIZE, 0, 0))
        return 0;
    if (s.m_leadColorDifferentBalloon > 1 || s.m_leadLineTypeDifferentBalloon > 1 || s.m_leadLineWidthDifferentBalloon > 1)
        return 0;
    // The leader's line goes through the same check as the balloon's line, whatever the
    // DifferentBalloon flags say, so its fields must hold valid values even while a flag is 0.
    return IsValidLineFields(s.m_leadColorNo, s.m_leadColor, s.m_leadLineTypeNo, s.m_leadLineWidthNo,
        s.m_leadLineWidth);
}

// Writes or reads the fields as one flat sequence without tags. The two branches must name the
// same fields in the same order and width, or what follows in the archive is read from the wrong
// place.
void BalloonSetting::Serialize(CArchive& ar, DWORD version)
{
    if (ar.IsStoring()) {
        // Enumerations go out as int, which fixes their size in the file; the reading branch takes
        // them back through int variables.
        ar << static_cast<int>(m_type) << m_size << m_colorNo << m_color << m_lineTypeNo << m_widthNo << m_lineWidth;
        m_textFont.Serialize(ar, version);
        ar << m_textColorDifferentBalloon << static_cast<int>(m_leadArrowType) << m_leadArrowSize
           << m_leadColorDifferentBalloon << m_leadColorNo << m_leadColor << m_leadLineTypeDifferentBalloon
           << m_leadLineTypeNo << m_leadLineWidthDifferentBalloon << m_leadLineWidthNo << m_leadLineWidth;
        return;
    }
    int type = 0;
    ar >> type >> m_size >> m_colorNo >> m_color >> m_lineTypeNo >> m_widthNo >> m_lineWidth;
    m_type = static_cast<BalloonType>(type);
    m_textFont.Serialize(ar, version);
    int leadArrowType = 0;
    ar >> m_textColorDifferentBalloon >> leadArrowType >> m_leadArrowSize >> m_leadColorDifferentBalloon >> m_leadColorNo >> m_leadColor >> m_leadLineTypeDifferentBalloon >> m_leadLineTypeNo >> m_leadLineWidthDifferentBalloon >> m_leadLineWidthNo >> m_leadLineWidth;
    m_leadArrowType = static_cast<ArrowType>(leadArrowType);
    // The line type numbers are read above for older versions too, which keeps the archive
    // position right, and are then replaced. Version 0x10001 ends with 1 in both fields; version
    // 0x10002 keeps the numbers read.
    if (version < VERSION_BALLOON_LINE_TYPE) {
        m_lineTypeNo = 1;
        m_leadLineTypeNo = 1;
    }
}

int BalloonSetting::SetSize(double size)
{
    // The check runs first and its verdict goes to SetField with the new value; the result of
    // SetField is passed on. The other setters built on SetField work the same way.
    return SetField(m_size, size, CanSetDouble(size, 0, MAX_SYMBOL_SIZE, 0, 0));
}

int BalloonSetting::SetColorNo(short colorNo)
{
    return SetField(m_colorNo, colorNo, CanSetColorNo(colorNo));
}

int BalloonSetting::SetColor(COLORREF color)
{
    // The colour is stored without a check, so the result is 1 for whatever value comes in.
    m_color = color;
    return 1;
}

int BalloonSetting::SetLineTypeNo(short lineTypeNo)
{
    return SetField(m_lineTypeNo, lineTypeNo, CanSetLineTypeNo(lineTypeNo));
}

int BalloonSetting::SetWidthNo(short widthNo)
{
    return SetField(m_widthNo, widthNo, CanSetLineWidthNo(widthNo));
}

int BalloonSetting::SetLineWidth(double lineWidth)
{
    return SetField(m_lineWidth, lineWidth, CanSetLineWidth(lineWidth));
}

int BalloonSetting::SetTextFont(const TextSetting& font)
{
    // A font with another orientation gives 0 and leaves the current font in place.
    if (font.GetOrientType() != TextOrientHorizontal)
        return 0;
    m_textFont = font;
    return 1;
}

int BalloonSetting::SetLeadArrowSize(double size)
{
    return SetField(m_leadArrowSize, size, CanSetDouble(size, 0, MAX_SYMBOL_SIZE, 0, 0));
}

int BalloonSetting::SetLeadColorNo(short colorNo)
{
    return SetField(m_leadColorNo, colorNo, CanSetColorNo(colorNo));
}

int BalloonSetting::SetLeadColor(COLORREF color)
{
    m_leadColor = color;
    return 1;
}

int BalloonSetting::SetLeadLineTypeNo(short lineTypeNo)
{
    return SetField(m_leadLineTypeNo, lineTypeNo, CanSetLineTypeNo(lineTypeNo));
}

int BalloonSetting::SetLeadLineWidthNo(short widthNo)
{
    return SetField(m_leadLineWidthNo, widthNo, CanSetLineWidthNo(widthNo));
}

int BalloonSetting::SetLeadLineWidth(double lineWidth)
{
    return SetField(m_leadLineWidth, lineWidth, CanSetLineWidth(lineWidth));
}
