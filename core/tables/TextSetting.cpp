/*
 * Implements a text's attributes as a value that can be copied, compared, merged and saved. The
 * virtual methods take a base pointer, test it with SameClass and hand over to the operators,
 * which work field by field and call the base class for its own part. A field can hold an
 * undefined marker, written by SetAllUndefValue and named again in the two merges. The fields are
 * listed by hand in the constructor, assignment, merges, comparison, validity check,
 * SetAllUndefValue and both directions of Serialize, so a new field has to be added to each.
 */
#include "TextSetting.h"

#include "Cp932.h"

IMPLEMENT_DYNCREATE(TextSetting, FeatureSettingBase)

namespace {

// Converted once: settings are made by the thousand when style collections are copied.
const CString& DefaultFontName()
{
    // The literal is UTF-8 while the setting holds its font name as CP932 text, hence the
    // conversion.
    static const CString name = CStringFromUtf8("ＭＳ ゴシック");
    return name;
}

} // namespace

TextSetting::TextSetting()
    : m_fontName(DefaultFontName()), m_textHeight(5.0), m_textWidthRatio(1.0), m_space(0.0), m_lineSpace(0.0), m_bold(0), m_slant(0.0), m_orientType(TextOrientHorizontal), m_locateOrigin(LocateTopLeft), m_colorNo(0), m_color(0), m_outLine(0), m_upsidedown(0), m_reverseLeftRight(0)
{
}

TextSetting::~TextSetting() = default;

// Copies by hand what the defaulted copy constructor copies by itself, so a field forgotten here
// would survive construction but be lost on assignment.
TextSetting& TextSetting::operator=(const TextSetting& other)
{
    if (this == &other)
        return *this;
    FeatureSettingBase::operator=(other);
    m_fontName = other.m_fontName;
    m_textHeight = other.m_textHeight;
    m_textWidthRatio = other.m_textWidthRatio;
    m_space = other.m_space;
    m_lineSpace = other.m_lineSpace;
    m_bold = other.m_bold;
    m_slant = other.m_slant;
    m_orientType = other.m_orientType;
    m_locateOrigin = other.m_locateOrigin;
    m_colorNo = other.m_colorNo;
    m_color = other.m_color;
    m_outLine = other.m_outLine;
    m_upsidedown = other.m_upsidedown;
    m_reverseLeftRight = other.m_reverseLeftRight;
    return *this;
}

TextSetting& TextSetting::operator&=(const TextSetting& other)
{
    if (this == &other)
        return *this;
    // The class name in the call matters: SettingAndSetting is virtual and this class's version
    // calls operator&=, so a plain call would recurse without end.
    FeatureSettingBase::SettingAndSetting(&other);
    MergeField(m_fontName, other.m_fontName);
    MergeField(m_textHeight, other.m_textHeight, UNDEF_DOUBLE);
    MergeField(m_textWidthRatio, other.m_textWidthRatio, UNDEF_DOUBLE);
    MergeField(m_space, other.m_space, UNDEF_DOUBLE);
    MergeField(m_lineSpace, other.m_lineSpace, UNDEF_DOUBLE);
    MergeField(m_bold, other.m_bold, UNDEF_FLAG);
    MergeField(m_slant, other.m_slant, UNDEF_DOUBLE);
    // The marker is cast because an int does not turn into an enum type by itself.
    MergeField(m_orientType, other.m_orientType, static_cast<TextOrientType>(UNDEF_ENUM));
    MergeField(m_locateOrigin, other.m_locateOrigin, static_cast<LocateAlignment>(UNDEF_ENUM));
    MergeField(m_colorNo, other.m_colorNo, UNDEF_SHORT);
    MergeField(m_color, other.m_color, UNDEF_COLORREF);
    MergeField(m_outLine, other.m_outLine, UNDEF_FLAG);
    MergeField(m_upsidedown, other.m_upsidedown, UNDEF_FLAG);
    MergeField(m_reverseLeftRight, other.m_reverseLeftRight, UNDEF_FLAG);
    return *this;
}

TextSetting& TextSetting::operator|=(const TextSetting& other)
{
    if (this == &other)
        return *this;
    // Named with its class as in operator&=, since the virtual SetOnlyDefValue would lead straight
    // back here.
    FeatureSettingBase::SetOnlyDefValue(&other);
    OverlayField(m_fontName, other.m_fontName);
    // The font and the doubles pass no marker in this merge, while flags, enums and colours name
    // the one of their own type.
    OverlayField(m_textHeight, other.m_textHeight);
    OverlayField(m_textWidthRatio, other.m_textWidthRatio);
    OverlayField(m_space, other.m_space);
    OverlayField(m_lineSpace, other.m_lineSpace);
    OverlayField(m_bold, other.m_bold, UNDEF_FLAG);
    OverlayField(m_slant, other.m_slant);
    OverlayField(m_orientType, other.m_orientType, static_cast<TextOrientType>(UNDEF_ENUM));
    OverlayField(m_locateOrigin, other.m_locateOrigin, static_cast<LocateAlignment>(UNDEF_ENUM));
    OverlayField(m_colorNo, other.m_colorNo, UNDEF_SHORT);
    OverlayField(m_color, other.m_color, UNDEF_COLORREF);
    OverlayField(m_outLine, other.m_outLine, UNDEF_FLAG);
    OverlayField(m_upsidedown, other.m_upsidedown, UNDEF_FLAG);
    OverlayField(m_reverseLeftRight, other.m_reverseLeftRight, UNDEF_FLAG);
    return *this;
}

bool TextSetting::operator==(const TextSetting& other) const
{
    if (this == &other)
        return true;
    // Doubles are compared exactly, without tolerance: heights of 5.0 and 5.0000001 make two
    // settings different. The base comparison is called by its class name because the virtual
    // IsEqual uses this operator.
    return FeatureSettingBase::IsEqual(&other) && m_fontName.Compare(other.m_fontName) == 0 && m_textHeight == other.m_textHeight && m_textWidthRatio == other.m_textWidthRatio && m_space == other.m_space && m_lineSpace == other.m_lineSpace && m_bold == other.m_bold && m_slant == other.m_slant && m_orientType == other.m_orientType && m_locateOrigin == other.m_locateOrigin && m_colorNo == other.m_colorNo && m_color == other.m_color && m_outLine == other.m_outLine && m_upsidedown == other.m_upsidedown && m_reverseLeftRight == other.m_reverseLeftRight;
}

void TextSetting::Copy(const FeatureSettingBase* source)
{
    // When SameClass gives null nothing is copied, and the caller gets no sign of it.
    if (const auto* setting = SameClass<TextSetting>(source))
        *this = *setting;
}

int TextSetting::IsEqual(const FeatureSettingBase* other) const
{
    const auto* setting = SameClass<TextSetting>(other);
    // The null test stands before the dereference, so a setting of another class answers 0.
    return setting != nullptr && *this == *setting ? 1 : 0;
}

void TextSetting::SettingAndSetting(const FeatureSettingBase* other)
{
    if (const auto* setting = SameClass<TextSetting>(other))
        *this &= *setting;
}

void TextSetting::SetOnlyDefValue(const FeatureSettingBase* other)
{
    if (const auto* setting = SameClass<TextSetting>(other))
        *this |= *setting;
}

// Tests a whole setting and answers 0 at the first field that fails. It asks more than the setters
// do: SetFontName takes an empty name, which fails here, and the width ratio is held to 0.01 to
// 100. Passing the setters therefore does not make a setting valid.
int TextSetting::IsValidSetting(const TextSetting* setting)
{
    if (setting == nullptr)
        return 0;
    const CString& font = setting->m_fontName;
    // The undefined font "\n" names no font.
    if (font.IsEmpty() || font.GetLength() > MAX_FONT_NAME_LENGTH || IsUndefText(font))
        return 0;
    if (!IsValidDoubleValue(setting->m_textHeight, 0, MAX_LENGTH, 0, 0))
        return 0;
    if (!IsValidDoubleValue(setting->m_textWidthRatio, 0.01, 100, 1, 1))
        return 0;
    if (!IsValidDoubleValue(setting->m_space, 0, MAX_LENGTH, 1, 0))
        return 0;
    if (!IsValidDoubleValue(setting->m_lineSpace, 0, MAX_LENGTH, 1, 0))
        return 0;
    // The flags are unsigned bytes, so the upper bound is the only one to test; 0 and 1 pass.
    if (setting->m_bold > 1)
        return 0;
    if (!IsValidDoubleValue(setting->m_slant, -85, 85, 1, 1))
        return 0;
    // The enum fields are tested as plain numbers because their setters and Serialize can store a
    // number that is no enumerator.
    if (!IsValidLongValue(setting->m_orientType, 0, 1, 1, 1))
        return 0;
    if (!IsValidLongValue(setting->m_locateOrigin, 0, 8, 1, 1))
        return 0;
    if (!IsValidShortValue(setting->m_colorNo, 0, 256, 1, 1))
        return 0;
    if (!IsValidColorRefValue(setting->m_color))
        return 0;
    return setting->m_outLine <= 1 && setting->m_upsidedown <= 1 && setting->m_reverseLeftRight <= 1 ? 1 : 0;
}

// Writes for each field the marker of its type, the same ones that the merges name. The font has a
// text marker of its own, which IsValidSetting refuses.
void TextSetting::SetAllUndefValue()
{
    m_fontName = UNDEF_TEXT;
    m_textHeight = UNDEF_DOUBLE;
    m_textWidthRatio = UNDEF_DOUBLE;
    m_space = UNDEF_DOUBLE;
    m_lineSpace = UNDEF_DOUBLE;
    m_bold = UNDEF_FLAG;
    m_slant = UNDEF_DOUBLE;
    m_orientType = static_cast<TextOrientType>(UNDEF_ENUM);
    m_locateOrigin = static_cast<LocateAlignment>(UNDEF_ENUM);
    m_colorNo = UNDEF_SHORT;
    m_color = UNDEF_COLORREF;
    m_outLine = UNDEF_FLAG;
    m_upsidedown = UNDEF_FLAG;
    m_reverseLeftRight = UNDEF_FLAG;
}

// Neither the base part nor the version plays a role here. The archive carries no field names, so
// both branches must keep the same order and the same types.
void TextSetting::Serialize(CArchive& ar, DWORD)
{
    if (ar.IsStoring()) {
        ar << m_fontName << m_textHeight << m_textWidthRatio << m_space << m_lineSpace << m_bold << m_slant
           << static_cast<int>(m_orientType) << static_cast<int>(m_locateOrigin) << m_colorNo << m_color
           << m_outLine << m_upsidedown << m_reverseLeftRight;
    } else {
        // The enums travel as ints and are cast after reading. Fields are filled directly rather
        // than through the setters, so IsValidSetting is the way to learn whether a loaded setting
        // is in range.
        int orientType = 0;
        int locateOrigin = 0;
        ar >> m_fontName >> m_textHeight >> m_textWidthRatio >> m_space >> m_lineSpace >> m_bold >> m_slant >> orientType >> locateOrigin >> m_colorNo >> m_color >> m_outLine >> m_upsidedown >> m_reverseLeftRight;
        m_orientType = static_cast<TextOrientType>(orientType);
        m_locateOrigin = static_cast<LocateAlignment>(locateOrigin);
    }
}

int TextSetting::SetFontName(const CString& fontName)
{
    // The length counts bytes, not characters: a full-width character takes two in CP932, so 128
    // of them fill the 256 allowed.
    if (fontName.GetLength() > MAX_FONT_NAME_LENGTH)
        return 0;
    m_fontName = fontName;
    return 1;
}

// As in the other checked setters, a refused value answers 0 and leaves the field as it was.
int TextSetting::SetTextHeight(double height)
{
    if (!CanSetDouble(height, 0, MAX_LENGTH, 0, 0))
        return 0;
    m_textHeight = height;
    return 1;
}

int TextSetting::SetTextWidthRatio(double ratio)
{
    if (!CanSetDouble(ratio, 0, MAX_LENGTH, 0, 0))
        return 0;
    m_textWidthRatio = ratio;
    return 1;
}

int TextSetting::SetSpace(double space)
{
    if (!CanSetDouble(space, 0, MAX_LENGTH, 1, 0))
        return 0;
    m_space = space;
    return 1;
}

int TextSetting::SetLineSpace(double lineSpace)
{
    if (!CanSetDouble(lineSpace, 0, MAX_LENGTH, 1, 0))
        return 0;
    m_lineSpace = lineSpace;
    return 1;
}

int TextSetting::SetSlant(double slant)
{
    // Bounds the slant on both sides with the same limits as IsValidSetting.
    if (!CanSetDouble(slant, -85, 85, 1, 1))
        return 0;
    m_slant = slant;
    return 1;
}

int TextSetting::SetColorNo(short colorNo)
{
    if (!CanSetColorNo(colorNo))
        return 0;
    m_colorNo = colorNo;
    return 1;
}
