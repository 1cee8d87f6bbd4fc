/*
 * Carries one lead's attributes through copying, comparing, merging, validating, storing and
 * changing. Calls through the base class arrive at Copy, IsEqual, SettingAndSetting and
 * SetOnlyDefValue, which test the class of the other object and pass on to the typed operators;
 * these handle the base part first and then the fields. The setters with a check judge one value
 * at a time, while IsValidSetting judges the whole object, including a rule that spans two fields.
 * A new field therefore has to be added to the constructor, the operators, IsValidSetting and both
 * branches of Serialize.
 */
#include "LeadSetting.h"

#include <cmath>

IMPLEMENT_DYNCREATE(LeadSetting, FeatureSettingBase)

namespace {

// The text font is in the record from this file version on.
constexpr DWORD VERSION_LEAD_TEXT_FONT = 0x10046;
// Older files carry no line type: the line is solid.
constexpr DWORD VERSION_LEAD_LINE_TYPE = 0x10002;

} // namespace

// The starting values fit the cross-field rule in IsValidSetting: the text angle is horizontal,
// not given, so text above the line is allowed. Line type 1 is also what Serialize puts in for old
// records. m_textFont is not in the list and so starts from its own default constructor.
LeadSetting::LeadSetting()
    : m_type(ArrowOpen), m_size(2.5), m_colorNo(0), m_color(0), m_lineTypeNo(1), m_lineWidthNo(0), m_lineWidth(0.13), m_textColorDifferentLead(0), m_textVerticalOrient(TextVerticalOrientAbove), m_verticalDistance(0.5), m_distanceFromLastPoint(0.5), m_textAngleType(TextAngleHorizontal), m_textPosAngle(0.0), m_withUnderLine(1), m_underLineExtension(0.0)
{
}

LeadSetting::~LeadSetting() = default;

LeadSetting& LeadSetting::operator=(const LeadSetting& other)
{
    if (this == &other)
        return *this;
    // A hand-written assignment does not copy the base part by itself; without this call the base
    // would keep its old contents.
    FeatureSettingBase::operator=(other);
    m_type = other.m_type;
    m_size = other.m_size;
    m_colorNo = other.m_colorNo;
    m_color = other.m_color;
    m_lineTypeNo = other.m_lineTypeNo;
    m_lineWidthNo = other.m_lineWidthNo;
    m_lineWidth = other.m_lineWidth;
    m_textFont = other.m_textFont;
    m_textColorDifferentLead = other.m_textColorDifferentLead;
    m_textVerticalOrient = other.m_textVerticalOrient;
    m_verticalDistance = other.m_verticalDistance;
    m_distanceFromLastPoint = other.m_distanceFromLastPoint;
    m_textAngleType = other.m_textAngleType;
    m_textPosAngle = other.m_textPosAngle;
    m_withUnderLine = other.m_withUnderLine;
    m_underLineExtension = other.m_underLineExtension;
    return *this;
}

// Merges another setting into this one field by field. Merging with itself returns early and
// changes nothing.
LeadSetting& LeadSetting::operator&=(const LeadSetting& other)
{
    if (this == &other)
        return *this;
    // The class name in front turns off virtual dispatch. A plain SettingAndSetting call would
    // land in the override below, which calls this operator again, and the two would recurse
    // without end.
    FeatureSettingBase::SettingAndSetting(&other);
    // Each field goes in with the undefined marker of its own type; the enum fields need the cast
    // because all three share UNDEF_ENUM.
    MergeField(m_type, other.m_type, static_cast<ArrowType>(UNDEF_ENUM));
    MergeField(m_size, other.m_size, UNDEF_DOUBLE);
    MergeField(m_colorNo, other.m_colorNo, UNDEF_SHORT);
    MergeField(m_color, other.m_color, UNDEF_COLORREF);
    MergeField(m_lineTypeNo, other.m_lineTypeNo, UNDEF_SHORT);
    MergeField(m_lineWidthNo, other.m_lineWidthNo, UNDEF_SHORT);
    MergeField(m_lineWidth, other.m_lineWidth, UNDEF_DOUBLE);
    m_textFont.SettingAndSetting(&other.m_textFont);
    MergeField(m_textColorDifferentLead, other.m_textColorDifferentLead, UNDEF_FLAG);
    MergeField(m_textVerticalOrient, other.m_textVerticalOrient, static_cast<TextVerticalOrientType>(UNDEF_ENUM));
    MergeField(m_verticalDistance, other.m_verticalDistance, UNDEF_DOUBLE);
    MergeField(m_distanceFromLastPoint, other.m_distanceFromLastPoint, UNDEF_DOUBLE);
    MergeField(m_textAngleType, other.m_textAngleType, static_cast<TextAngleType>(UNDEF_ENUM));
    MergeField(m_textPosAngle, other.m_textPosAngle, UNDEF_DOUBLE);
    MergeField(m_withUnderLine, other.m_withUnderLine, UNDEF_FLAG);
    MergeField(m_underLineExtension, other.m_underLineExtension, UNDEF_DOUBLE);
    return *this;
}

// The overlay counterpart of operator&=, with the same early return for itself and the same field
// order.
LeadSetting& LeadSetting::operator|=(const LeadSetting& other)
{
    if (this == &other)
        return *this;
    // Qualified for the same reason as in operator&=: the virtual call would come back here
    // through the override.
    FeatureSettingBase::SetOnlyDefValue(&other);
    OverlayField(m_type, other.m_type, static_cast<ArrowType>(UNDEF_ENUM));
    // The double fields use the form of OverlayField that takes no marker, while the other plain
    // fields name theirs.
    OverlayField(m_size, other.m_size);
    OverlayField(m_colorNo, other.m_colorNo, UNDEF_SHORT);
    OverlayField(m_color, other.m_color, UNDEF_COLORREF);
    OverlayField(m_lineTypeNo, other.m_lineTypeNo, UNDEF_SHORT);
    OverlayField(m_lineWidthNo, other.m_lineWidthNo, UNDEF_SHORT);
    OverlayField(m_lineWidth, other.m_lineWidth);
    m_textFont.SetOnlyDefValue(&other.m_textFont);
    OverlayField(m_textColorDifferentLead, other.m_textColorDifferentLead, UNDEF_FLAG);
    OverlayField(m_textVerticalOrient, other.m_textVerticalOrient, static_cast<TextVerticalOrientType>(UNDEF_ENUM));
    OverlayField(m_verticalDistance, other.m_verticalDistance);
    OverlayField(m_distanceFromLastPoint, other.m_distanceFromLastPoint);
    OverlayField(m_textAngleType, other.m_textAngleType, static_cast<TextAngleType>(UNDEF_ENUM));
    OverlayField(m_textPosAngle, other.m_textPosAngle);
    OverlayField(m_withUnderLine, other.m_withUnderLine, UNDEF_FLAG);
    OverlayField(m_underLineExtension, other.m_underLineExtension);
    return *this;
}

// Doubles are compared exactly, with no tolerance: sizes 2.5 and 2.5000001 make two settings
// unequal. The qualified IsEqual compares the base part only; the virtual one would call this
// operator again.
bool LeadSetting::operator==(const LeadSetting& other) const
{
    if (this == &other)
        return true;
    return FeatureSettingBase::IsEqual(&other) && m_type == other.m_type && m_size == other.m_size && m_colorNo == other.m_colorNo && m_color == other.m_color && m_lineTypeNo == other.m_lineTypeNo && m_lineWidthNo == other.m_lineWidthNo && m_lineWidth == other.m_lineWidth && m_textFont == other.m_textFont && m_textColorDifferentLead == other.m_textColorDifferentLead && m_textVerticalOrient == other.m_textVerticalOrient && m_verticalDistance == other.m_verticalDistance && m_distanceFromLastPoint == other.m_distanceFromLastPoint && m_textAngleType == other.m_textAngleType && m_textPosAngle == other.m_textPosAngle && m_withUnderLine == other.m_withUnderLine && m_underLineExtension == other.m_underLineExtension;
}

// A source for which SameClass gives null leaves this object unchanged, and the caller gets no
// sign of it.
void LeadSetting::Copy(const FeatureSettingBase* source)
{
    if (const auto* setting = SameClass<LeadSetting>(source))
        *this = *setting;
}

// The conditional binds last, so the result is 1 only when the class matches and the operator
// finds all fields equal; the null test has to stay in front of the dereference.
int LeadSetting::IsEqual(const FeatureSettingBase* other) const
{
    const auto* setting = SameClass<LeadSetting>(other);
    return setting != nullptr && *this == *setting ? 1 : 0;
}

// Without a match from SameClass the merge is skipped as a whole, the base part included.
void LeadSetting::SettingAndSetting(const FeatureSettingBase* other)
{
    if (const auto* setting = SameClass<LeadSetting>(other))
        *this &= *setting;
}

void LeadSetting::SetOnlyDefValue(const FeatureSettingBase* other)
{
    if (const auto* setting = SameClass<LeadSetting>(other))
        *this |= *setting;
}

// Returns 0 at the first failed check and does not tell which one it was; a null pointer counts as
// invalid. Nothing is corrected here. Values that came in through unchecked setters or Serialize
// are judged only when a caller asks for it.
int LeadSetting::IsValidSetting(const LeadSetting* setting)
{
    if (setting == nullptr)
        return 0;
    if (!IsValidLongValue(setting->m_type, 0, 11, 1, 1))
        return 0;
    if (!IsValidDoubleValue(setting->m_size, 0, MAX_SYMBOL_SIZE, 0, 0))
        return 0;
    // The four line fields are judged in one call, so that the numbers and the explicit colour and
    // width can be seen together.
    if (!IsValidLineFields(setting->m_colorNo, setting->m_color, setting->m_lineTypeNo, setting->m_lineWidthNo,
            setting->m_lineWidth))
        return 0;
    if (!TextSetting::IsValidSetting(&setting->m_textFont))
        return 0;
    // BYTE has no sign, so the upper bound is enough: 0 and 1 pass, 2 and 255 fail.
    if (setting->m_textColorDifferentLead > 1)
        return 0;
    if (!IsValidLongValue(setting->m_textVerticalOrient, 0, 2, 1, 1))
        return 0;
    if (!IsValidDoubleValue(setting->m_verticalDistance, -MAX_LENGTH, MAX_LENGTH, 0, 0))
        return 0;
    if (!IsValidDoubleValue(setting->m_distanceFromLastPoint, 0, MAX_LENGTH, 1, 0))
        return 0;
    if (!IsValidLongValue(setting->m_textAngleType, 0, 2, 1, 1))
        return 0;
    // A given text angle goes only with a text centred on the underline.
    if (setting->m_textAngleType == TextAngleGiven && setting->m_textVerticalOrient != TextVerticalOrientCenter)
        return 0;
    // The angle has to be in range whatever m_textAngleType says, so a stale angle makes the
    // setting invalid even while the text is horizontal.
    if (!IsValidDoubleValue(setting->m_textPosAngle, 0, 360, 1, 0))
        return 0;
    if (setting->m_withUnderLine > 1)
        return 0;
    return IsValidDoubleValue(setting->m_underLineExtension, 0, MAX_LENGTH, 1, 0);
}

// Storing and loading must keep the same field order, since the record has no tags. Enums travel
// as int. Loaded values are taken as they come, with no range check.
void LeadSetting::Serialize(CArchive& ar, DWORD version)
{
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_type) << m_size << m_colorNo << m_color << m_lineTypeNo << m_lineWidthNo
           << m_lineWidth;
        // The font is written whatever the version is, but loading expects it only from
        // VERSION_LEAD_TEXT_FONT on. A record stored here therefore reads back correctly only with
        // a version of at least 0x10046.
        m_textFont.Serialize(ar, version);
        ar << m_textColorDifferentLead << static_cast<int>(m_textVerticalOrient) << m_verticalDistance
           << m_distanceFromLastPoint << static_cast<int>(m_textAngleType) << m_textPosAngle << m_withUnderLine
           << m_underLineExtension;
        return;
    }
    // The archive cannot read straight into an enum, so the number goes through an int first.
    int type = 0;
    ar >> type >> m_size >> m_colorNo >> m_color >> m_lineTypeNo;
    m_type = static_cast<ArrowType>(type);
    // The line type has already been read above, which keeps the archive position right for every
    // version; for old ones its value is then replaced. Version 0x10001 gives 1 whatever was read,
    // 0x10002 keeps the number.
    if (version < VERSION_LEAD_LINE_TYPE)
        m_lineTypeNo = 1;
    ar >> m_lineWidthNo >> m_lineWidth;
    // For an older record nothing is read here and m_textFont keeps what it held before the call,
    // which is the default font only in a fresh object.
    if (version >= VERSION_LEAD_TEXT_FONT)
        m_textFont.Serialize(ar, version);
    int verticalOrient = 0;
    int angleType = 0;
    ar >> m_textColorDifferentLead >> verticalOrient >> m_verticalDistance >> m_distanceFromLastPoint >> angleType >> m_textPosAngle >> m_withUnderLine >> m_underLineExtension;
    m_textVerticalOrient = static_cast<TextVerticalOrientType>(verticalOrient);
    m_textAngleType = static_cast<TextAngleType>(angleType);
}

// The check runs before SetField is entered, and its outcome goes along as the last argument. The
// other setters built on SetField work the same way.
int LeadSetting::SetSize(double size)
{
    return SetField(m_size, size, CanSetDouble(size, 0, MAX_SYMBOL_SIZE, 0, 0));
}

int LeadSetting::SetColorNo(short colorNo)
{
    return SetField(m_colorNo, colorNo, CanSetColorNo(colorNo));
}

// Accepts any colour and always returns 1. m_colorNo is not touched, so a caller who wants both
// changed has to set both.
int LeadSetting::SetColor(COLORREF color)
{
    m_color = color;
    return 1;
}

int LeadSetting::SetLineTypeNo(short lineTypeNo)
{
    return SetField(m_lineTypeNo, lineTypeNo, CanSetLineTypeNo(lineTypeNo));
}

int LeadSetting::SetLineWidthNo(short lineWidthNo)
{
    return SetField(m_lineWidthNo, lineWidthNo, CanSetLineWidthNo(lineWidthNo));
}

int LeadSetting::SetLineWidth(double lineWidth)
{
    return SetField(m_lineWidth, lineWidth, CanSetLineWidth(lineWidth));
}

// A font with another orientation gives 0 and leaves the present font in place.
int LeadSetting::SetTextFont(const TextSetting& font)
{
    if (font.GetOrientType() != TextOrientHorizontal)
        return 0;
    m_textFont = font;
    return 1;
}

int LeadSetting::SetVerticalDistance(double distance)
{
    return SetField(m_verticalDistance, distance, CanSetDouble(distance, -HUGE_VAL, MAX_LENGTH, 1, 1));
}

int LeadSetting::SetDistanceFromLastPoint(double distance)
{
    return SetField(m_distanceFromLastPoint, distance, CanSetDouble(distance, -HUGE_VAL, MAX_LENGTH, 1, 0));
}

// Uses the same limits and flags as IsValidSetting. m_textAngleType stays as it is, so setting an
// angle does not by itself switch the text to a given angle.
int LeadSetting::SetTextPosAngle(double angle)
{
    return SetField(m_textPosAngle, angle, CanSetDouble(angle, 0, 360, 1, 0));
}

int LeadSetting::SetUnderLineExtension(double extension)
{
    return SetField(m_underLineExtension, extension, CanSetDouble(extension, 0, MAX_LENGTH, 1, 0));
}
