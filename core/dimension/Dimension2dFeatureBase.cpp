/*
 * Keeps what the dimension types share: the value text with its placement, the tolerance, the
 * added texts and the arrow settings. A derived class calls Copy and Serialize here before
 * handling its own fields, and reads its arrows and projection line mode through the two
 * version-aware helpers. Values arrive either through setters, many of which check a range and
 * return 0 on refusal, or through LoadDimensionRecord, which checks fewer of them. The value text
 * is an embedded text object, so its properties are stored there and not in fields of the
 * dimension.
 */
#include "Dimension2dFeatureBase.h"

#include "Arrow2dFeature.h"
#include "GeometryTool.h"
#include "Tolerance.h"

#include <cstdint>

namespace {

// The value text of a new dimension: the text defaults, centred, 100 high.
void SetValueTextDefaults(Text2dFeature& text)
{
    // Assigning a fresh object wipes every earlier property, which matters when a record is loaded
    // into a dimension already in use.
    text = Text2dFeature();
    text.SetAlignment(LocateMiddleCenter);
    text.SetTextHeight(100.0);
}

// The limit is inclusive and counts the string's TCHAR units; an empty text passes.
bool IsTextLength(const CString& text)
{
    return text.GetLength() <= Dimension2dFeatureBase::MAX_TEXT_LENGTH;
}

bool IsPrecision(short precision)
{
    return precision >= 0 && precision <= Dimension2dFeatureBase::MAX_PRECISION;
}

// Both limits are inclusive, and NaN fails because each comparison with it is false.
bool IsSizeRatio(double ratio)
{
    return ratio >= Dimension2dFeatureBase::MIN_SIZE_RATIO &&
        ratio <= Dimension2dFeatureBase::MAX_SIZE_RATIO;
}

// Strictly between -1e15 and 1e15 (false for NaN).
bool IsSignedLength(double x)
{
    return x > -MAX_LENGTH && x < MAX_LENGTH;
}

} // namespace

// The added texts are missing from the list because a CString starts empty. The precision of 2 is
// also the fallback used when a stored precision is out of range, so the two places should change
// together.
Dimension2dFeatureBase::Dimension2dFeatureBase(FeatureType type)
    : Feature2dBase(type),
      m_valueTextManualMode(0),
      m_valueTextPosFreeMode(DimTextPosBySetting),
      m_precision(2),
      m_zeroVisible(1),
      m_verticalPos(DimValueAbove),
      m_horizonPos(DimHorizonCenter),
      m_distance(5.0),
      m_posAngle(DimAngleParallel),
      m_toFullWidth(0),
      m_toleranceType(DimToleranceNone),
      m_tolerance1(0.0),
      m_tolerance2(0.0),
      m_visibleDimValue(1),
      m_tolerancePrecision(2),
      m_toleranceZeroVisible(1),
      m_toleranceTextSizeRatio(0.5),
      m_toleranceVerticalTrueUp(TextTrueUpBottom),
      m_toleranceHorizonTrueUp(TextTrueUpLeft),
      m_toleranceAddParenthesis(0),
      m_middleAddTextType(DimAddTextOneTier),
      m_middleAddTextSizeRatio(0.5),
      m_middleAddTextVerticalTrueUp(TextTrueUpBottom),
      m_middleAddTextHorizonTrueUp(TextTrueUpLeft),
      m_afterAddTextType(DimAddTextOneTier),
      m_afterAddTextSizeRatio(0.5),
      m_afterAddTextVerticalTrueUp(TextTrueUpBottom),
      m_afterAddTextHorizonTrueUp(TextTrueUpLeft),
      m_dimTextColorDifferentDim(0),
      m_autoArrowPosition(1),
      m_autoOutsideLength(1),
      m_overTextArrowSizeMode(OverTextArrowOutside)
{
    // The line type belongs to the base part, so it can only be set in the body, once that part
    // exists.
    SetLineTypeNo(1);
    SetValueTextDefaults(m_valueText);
}

// Copies member by member and so picks up a new field by itself, whereas operator= and Copy see it
// only once CopyDimensionFields lists it.
Dimension2dFeatureBase::Dimension2dFeatureBase(const Dimension2dFeatureBase& other) = default;

// Unlike Copy, this takes the common part and the value text by plain assignment, whatever parts a
// flagged copy would select.
Dimension2dFeatureBase& Dimension2dFeatureBase::operator=(const Dimension2dFeatureBase& other)
{
    if (this == &other)
        return *this;
    Feature2dBase::operator=(other);
    m_valueText = other.m_valueText;
    CopyDimensionFields(other);
    return *this;
}

Dimension2dFeatureBase::~Dimension2dFeatureBase() = default;

// Every dimension field but the value text.
void Dimension2dFeatureBase::CopyDimensionFields(const Dimension2dFeatureBase& other)
{
    // The value text stays out of this list because the two callers transfer it differently, one
    // by assignment and one through its own Copy. A field added to the class belongs here and also
    // in Serialize and LoadDimensionRecord, in matching positions.
    m_valueTextManualMode = other.m_valueTextManualMode;
    m_valueTextPosFreeMode = other.m_valueTextPosFreeMode;
    m_precision = other.m_precision;
    m_zeroVisible = other.m_zeroVisible;
    m_verticalPos = other.m_verticalPos;
    m_horizonPos = other.m_horizonPos;
    m_distance = other.m_distance;
    m_posAngle = other.m_posAngle;
    m_toFullWidth = other.m_toFullWidth;
    m_toleranceType = other.m_toleranceType;
    m_tolerance1 = other.m_tolerance1;
    m_tolerance2 = other.m_tolerance2;
    m_visibleDimValue = other.m_visibleDimValue;
    m_tolerancePrecision = other.m_tolerancePrecision;
    m_toleranceZeroVisible = other.m_toleranceZeroVisible;
    m_toleranceTextSizeRatio = other.m_toleranceTextSizeRatio;
    m_toleranceVerticalTrueUp = other.m_toleranceVerticalTrueUp;
    m_toleranceHorizonTrueUp = other.m_toleranceHorizonTrueUp;
    m_toleranceAddParenthesis = other.m_toleranceAddParenthesis;
    m_preAddText = other.m_preAddText;
    m_middleAddTextType = other.m_middleAddTextType;
    m_middleAddText1 = other.m_middleAddText1;
    m_middleAddText2 = other.m_middleAddText2;
    m_middleAddTextSizeRatio = other.m_middleAddTextSizeRatio;
    m_middleAddTextVerticalTrueUp = other.m_middleAddTextVerticalTrueUp;
    m_middleAddTextHorizonTrueUp = other.m_middleAddTextHorizonTrueUp;
    m_afterAddTextType = other.m_afterAddTextType;
    m_afterAddText1 = other.m_afterAddText1;
    m_afterAddText2 = other.m_afterAddText2;
    m_afterAddTextSizeRatio = other.m_afterAddTextSizeRatio;
    m_afterAddTextVerticalTrueUp = other.m_afterAddTextVerticalTrueUp;
    m_afterAddTextHorizonTrueUp = other.m_afterAddTextHorizonTrueUp;
    m_dimTextColorDifferentDim = other.m_dimTextColorDifferentDim;
    m_autoArrowPosition = other.m_autoArrowPosition;
    m_autoOutsideLength = other.m_autoOutsideLength;
    m_overTextArrowSizeMode = other.m_overTextArrowSizeMode;
}

// The common part is copied for any source. The dimension part needs a source that is a dimension,
// a different object, and the CopyShape flag; otherwise the dimension fields are left alone.
void Dimension2dFeatureBase::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* dimension = dynamic_cast<const Dimension2dFeatureBase*>(source);
    if (!dimension || dimension == this || !(flags & CopyShape))
        return;
    CopyDimensionFields(*dimension);
    // The value text with everything it holds, its own common part and attributes included.
    m_valueText.Copy(&dimension->m_valueText, CopyAllParts);
}

// Writes in this method and reads in LoadDimensionRecord. The base part goes first in both
// directions, and derived classes append their own fields after this record.
void Dimension2dFeatureBase::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (!ar.IsStoring()) {
        LoadDimensionRecord(ar, version);
        return;
    }
    // The text is written as single properties and not as a text record of its own. Whatever is
    // not listed does not survive saving: a spacing given to SetValueTextSpace, for example, is
    // back at its default after loading.
    const gp_Pnt2d& point = m_valueText.GetPoint();
    // Order and width of each item must match the reading code, since the archive holds no field
    // markers and one item too many or too few would shift everything behind it. Enums are widened
    // to int32_t for a fixed size.
    ar << point.X() << point.Y() << static_cast<int32_t>(m_valueText.GetAlignment())
       << m_valueText.GetColorNo() << static_cast<DWORD>(m_valueText.GetColor())
       << m_valueText.GetText() << m_valueText.GetFontName() << m_valueText.GetTextHeight()
       << m_valueText.GetWidthRatio() << static_cast<BYTE>(m_valueText.GetBold() ? 1 : 0)
       << m_valueText.GetSlant() << m_valueText.GetAngle() << m_valueTextManualMode
       << static_cast<int32_t>(m_valueTextPosFreeMode) << m_precision << m_zeroVisible
       << static_cast<int32_t>(m_verticalPos) << static_cast<int32_t>(m_horizonPos) << m_distance
       << static_cast<int32_t>(m_posAngle) << m_toFullWidth << static_cast<int32_t>(m_toleranceType)
       << m_tolerance1 << m_tolerance2 << m_visibleDimValue << m_tolerancePrecision
       << m_toleranceZeroVisible << m_toleranceTextSizeRatio
       << static_cast<int32_t>(m_toleranceVerticalTrueUp)
       << static_cast<int32_t>(m_toleranceHorizonTrueUp) << m_toleranceAddParenthesis
       << m_preAddText << static_cast<int32_t>(m_middleAddTextType) << m_middleAddText1
       << m_middleAddText2 << m_middleAddTextSizeRatio
       << static_cast<int32_t>(m_middleAddTextVerticalTrueUp)
       << static_cast<int32_t>(m_middleAddTextHorizonTrueUp)
       << static_cast<int32_t>(m_afterAddTextType) << m_afterAddText1 << m_afterAddText2
       << m_afterAddTextSizeRatio << static_cast<int32_t>(m_afterAddTextVerticalTrueUp)
       << static_cast<int32_t>(m_afterAddTextHorizonTrueUp) << m_dimTextColorDifferentDim
       << m_autoArrowPosition << m_autoOutsideLength << static_cast<int32_t>(m_overTextArrowSizeMode);
}

// Fields with a rule keep the default of a new dimension when the stored value breaks it; the
// rest are taken as read. The value text's properties outside the record are defaults.
void Dimension2dFeatureBase::LoadDimensionRecord(CArchive& ar, DWORD version)
{
    // Comes before any setter call: a setter that refuses a stored value leaves the text as it is,
    // and after this reset that means the default and not a remnant of earlier use.
    SetValueTextDefaults(m_valueText);

    double x = 0.0, y = 0.0;
    int32_t alignment = 0;
    short colorNo = 0;
    DWORD color = 0;
    CString text, fontName;
    double height = 0.0, widthRatio = 0.0, slant = 0.0, angle = 0.0;
    BYTE bold = 0;
    // The whole text block is read before anything is applied, so a refused property cannot
    // disturb the position in the archive.
    ar >> x >> y >> alignment >> colorNo >> color >> text >> fontName >> height >> widthRatio >>
        bold >> slant >> angle;
    m_valueText.SetPoint(gp_Pnt2d(x, y));
    // Tested as an integer before the cast, so only values between the first and last alignment
    // become an enum value.
    if (alignment >= LocateBottomLeft && alignment <= LocateTopRight)
        m_valueText.SetAlignment(static_cast<LocateAlignment>(alignment));
    m_valueText.SetColorNo(colorNo);
    m_valueText.SetColor(color);
    m_valueText.SetText(text);
    if (IsTextLength(fontName))
        m_valueText.SetFontName(fontName); // refuses an empty name
    m_valueText.SetTextHeight(height);
    m_valueText.SetWidthRatio(widthRatio);
    // Only a stored 1 means bold; any other byte, such as 2, gives 0.
    m_valueText.SetBold(bold == 1 ? 1 : 0);
    m_valueText.SetSlant(slant);
    // Passed on without the CorrectAngle step that SetValueTextAngle applies.
    m_valueText.SetAngle(angle);

    ar >> m_valueTextManualMode;
    // The field grew from one byte to four. Reading the wrong width would misplace all later
    // fields, so the version decides. In the one-byte form only 1 means free placement; the
    // four-byte form carries the enum value itself.
    if (version < kFreeModeInt32Version) {
        BYTE free = 0;
        ar >> free;
        m_valueTextPosFreeMode = free == 1 ? DimTextPosFree : DimTextPosBySetting;
    } else {
        int32_t free = 0;
        ar >> free;
        m_valueTextPosFreeMode = static_cast<DimTextPosFreeMode>(free);
    }

    // The enums and both precisions go through locals: the enums because the archive holds
    // int32_t, the precisions so that an unchecked number never reaches the members.
    int32_t verticalPos = 0, horizonPos = 0, posAngle = 0, toleranceType = 0;
    short precision = 0, tolerancePrecision = 0;
    ar >> precision >> m_zeroVisible >> verticalPos >> horizonPos >> m_distance >> posAngle >>
        m_toFullWidth >> toleranceType >> m_tolerance1 >> m_tolerance2 >> m_visibleDimValue >>
        tolerancePrecision >> m_toleranceZeroVisible >> m_toleranceTextSizeRatio;
    // The value formatting builds a printf precision from these: out-of-range keeps 2.
    m_precision = IsPrecision(precision) ? precision : 2;
    // A stored -1, for instance, becomes 2, while 0 is valid and kept.
    m_tolerancePrecision = IsPrecision(tolerancePrecision) ? tolerancePrecision : 2;
    m_verticalPos = static_cast<DimValueVerticalPos>(verticalPos);
    m_horizonPos = static_cast<DimValuePosHorizonPos>(horizonPos);
    m_posAngle = static_cast<DimValuePosAngleType>(posAngle);
    m_toleranceType = static_cast<DimToleranceType>(toleranceType);

    int32_t toleranceVertical = 0, toleranceHorizon = 0;
    // From here on the added texts and size ratios go straight into the members, without the
    // length and ratio tests that their setters make.
    ar >> toleranceVertical >> toleranceHorizon >> m_toleranceAddParenthesis >> m_preAddText;
    m_toleranceVerticalTrueUp = static_cast<TextVerticalTrueUpType>(toleranceVertical);
    m_toleranceHorizonTrueUp = static_cast<TextHorizonTrueUpType>(toleranceHorizon);

    int32_t middleType = 0, middleVertical = 0, middleHorizon = 0;
    ar >> middleType >> m_middleAddText1 >> m_middleAddText2 >> m_middleAddTextSizeRatio >>
        middleVertical >> middleHorizon;
    m_middleAddTextType = static_cast<DimAddTextStepType>(middleType);
    m_middleAddTextVerticalTrueUp = static_cast<TextVerticalTrueUpType>(middleVertical);
    m_middleAddTextHorizonTrueUp = static_cast<TextHorizonTrueUpType>(middleHorizon);

    int32_t afterType = 0, afterVertical = 0, afterHorizon = 0;
    ar >> afterType >> m_afterAddText1 >> m_afterAddText2 >> m_afterAddTextSizeRatio >>
        afterVertical >> afterHorizon;
    m_afterAddTextType = static_cast<DimAddTextStepType>(afterType);
    m_afterAddTextVerticalTrueUp = static_cast<TextVerticalTrueUpType>(afterVertical);
    m_afterAddTextHorizonTrueUp = static_cast<TextHorizonTrueUpType>(afterHorizon);

    // This ends the shared record. The derived class goes on reading at this position, so a field
    // added here needs a version test to keep older files readable.
    int32_t overTextMode = 0;
    ar >> m_dimTextColorDifferentDim >> m_autoArrowPosition >> m_autoOutsideLength >> overTextMode;
    m_overTextArrowSizeMode = static_cast<OverTextArrowSizeMode>(overTextMode);
}

// Reads one arrow in either format, for derived classes to call at the point where their record
// holds it.
void Dimension2dFeatureBase::ReadArrow(CArchive& ar, DWORD version, ArrowType& type, double& size)
{
    if (version < kArrowFieldsVersion) {
        // Older versions embed a complete arrow object. It must be read in full to move the
        // archive past it, though only its type and size are kept.
        Arrow2dFeature arrow;
        arrow.Serialize(ar, version);
        type = arrow.GetArrowType();
        size = arrow.GetSize();
        return;
    }
    // Size comes before type, the order in which derived classes write the pair.
    int32_t arrowType = 0;
    ar >> size >> arrowType;
    type = static_cast<ArrowType>(arrowType);
}

// Older records have no such field, so nothing is read and the offset mode is assumed. Callers
// must call this exactly where the mode is written.
DimProjectionLineMode Dimension2dFeatureBase::ReadProjectionLineMode(CArchive& ar, DWORD version)
{
    if (version < kProjectionModeVersion)
        return DimProjectionOffset;
    int32_t mode = 0;
    ar >> mode;
    return static_cast<DimProjectionLineMode>(mode);
}

// A text that is too long is refused as a whole, not shortened, and the old one stays.
int Dimension2dFeatureBase::SetValueText(const CString& text)
{
    if (!IsTextLength(text))
        return 0;
    m_valueText.SetText(text);
    return 1;
}

// An empty name counts as success but leaves the current font in place; only an overlong name
// returns 0.
int Dimension2dFeatureBase::SetValueTextFontName(const CString& fontName)
{
    if (!IsTextLength(fontName))
        return 0;
    if (!fontName.IsEmpty())
        m_valueText.SetFontName(fontName);
    return 1;
}

int Dimension2dFeatureBase::SetValueTextPoint(const gp_Pnt2d& point)
{
    m_valueText.SetPoint(point);
    return 1;
}

// The result is 1 even when the text keeps its former alignment, so a caller that needs to know
// must read the value back. The height and slant setters behave the same way.
int Dimension2dFeatureBase::SetValueTextLocateOrigin(LocateAlignment alignment)
{
    m_valueText.SetAlignment(alignment); // refuses anything but 0 to 8
    return 1;
}

// Normalises first, so -90 arrives at the text as 270 and 400 as 40.
int Dimension2dFeatureBase::SetValueTextAngle(double angle)
{
    m_valueText.SetAngle(GeometryTool::CorrectAngle(angle));
    return 1;
}

int Dimension2dFeatureBase::SetValueTextHeight(double height)
{
    m_valueText.SetTextHeight(height); // refuses anything but 0 <= h < 1e15
    return 1;
}

// Here the text's own verdict is passed on, so a refused ratio does return 0.
int Dimension2dFeatureBase::SetValueTextWidthRatio(double ratio)
{
    return m_valueText.SetWidthRatio(ratio) ? 1 : 0;
}

int Dimension2dFeatureBase::SetValueTextSlant(double slant)
{
    m_valueText.SetSlant(slant); // refuses anything but -85 to 85
    return 1;
}

int Dimension2dFeatureBase::SetValueTextSpace(double space)
{
    m_valueText.SetSpace(space);
    return 1;
}

int Dimension2dFeatureBase::SetValueTextAutoLayoutRect()
{
    return m_valueText.SetAutoLayoutRect();
}

// Takes over the text's content and look but leaves the attributes already attached to the value
// text, in contrast to Copy, which transfers them as well. The manual mode and placement mode of
// the dimension are not touched.
void Dimension2dFeatureBase::SetTextFeature(const Text2dFeature& text)
{
    m_valueText.Copy(&text, CopyWithoutAttributes);
}

// The counterpart of SetTextFeature: the caller's object keeps its own attributes and is otherwise
// overwritten.
void Dimension2dFeatureBase::GetTextFeature(Text2dFeature& text) const
{
    text.Copy(&m_valueText, CopyWithoutAttributes);
}

// The colour number lives in the value text. Loading hands the stored number to the text directly
// and so does not pass this range test.
int Dimension2dFeatureBase::SetDimTextColorNo(short colorNo)
{
    if (colorNo < 0 || colorNo > 256)
        return 0;
    m_valueText.SetColorNo(colorNo);
    return 1;
}

// Stores any non-zero argument as 1, so -1 and 5 both switch manual mode on.
int Dimension2dFeatureBase::SetValueTextManualMode(int manual)
{
    m_valueTextManualMode = manual != 0 ? 1 : 0;
    return 1;
}

// The value formatting relies on this range, so a refused number leaves the previous precision in
// force.
int Dimension2dFeatureBase::SetPrecision(short precision)
{
    if (!IsPrecision(precision))
        return 0;
    m_precision = precision;
    return 1;
}

// A negative distance is accepted. NaN, the infinities and the limits of ±1e15 themselves are
// refused.
int Dimension2dFeatureBase::SetDistance(double distance)
{
    if (!IsSignedLength(distance))
        return 0;
    m_distance = distance;
    return 1;
}

// The sign is kept, so a deviation such as -0.02 can be stored directly. The two tolerances are
// not compared with each other.
int Dimension2dFeatureBase::SetTolerance1(double tolerance)
{
    if (!IsSignedLength(tolerance))
        return 0;
    m_tolerance1 = tolerance;
    return 1;
}

int Dimension2dFeatureBase::SetTolerance2(double tolerance)
{
    if (!IsSignedLength(tolerance))
        return 0;
    m_tolerance2 = tolerance;
    return 1;
}

// Independent of SetPrecision: changing the precision of the value does not alter that of the
// tolerance.
int Dimension2dFeatureBase::SetTolerancePrecision(short precision)
{
    if (!IsPrecision(precision))
        return 0;
    m_tolerancePrecision = precision;
    return 1;
}

// A ratio outside the limits is refused, not clamped to the nearest one.
int Dimension2dFeatureBase::SetToleranceTextSizeRatio(double ratio)
{
    if (!IsSizeRatio(ratio))
        return 0;
    m_toleranceTextSizeRatio = ratio;
    return 1;
}

// An empty string is valid and removes the added text; the same holds for the middle and after
// texts.
int Dimension2dFeatureBase::SetPreAddText(const CString& text)
{
    if (!IsTextLength(text))
        return 0;
    m_preAddText = text;
    return 1;
}

int Dimension2dFeatureBase::SetMiddleAddText1(const CString& text)
{
    if (!IsTextLength(text))
        return 0;
    m_middleAddText1 = text;
    return 1;
}

int Dimension2dFeatureBase::SetMiddleAddText2(const CString& text)
{
    if (!IsTextLength(text))
        return 0;
    m_middleAddText2 = text;
    return 1;
}

// One ratio is stored for both middle texts, separate from that of the after texts.
int Dimension2dFeatureBase::SetMiddleAddTextSizeRatio(double ratio)
{
    if (!IsSizeRatio(ratio))
        return 0;
    m_middleAddTextSizeRatio = ratio;
    return 1;
}

int Dimension2dFeatureBase::SetAfterAddText1(const CString& text)
{
    if (!IsTextLength(text))
        return 0;
    m_afterAddText1 = text;
    return 1;
}

int Dimension2dFeatureBase::SetAfterAddText2(const CString& text)
{
    if (!IsTextLength(text))
        return 0;
    m_afterAddText2 = text;
    return 1;
}

// Uses the same limits as the tolerance and middle ratios, so changing the shared constants
// affects all three.
int Dimension2dFeatureBase::SetAfterAddTextSizeRatio(double ratio)
{
    if (!IsSizeRatio(ratio))
        return 0;
    m_afterAddTextSizeRatio = ratio;
    return 1;
}
