/*
 * Holds the attributes of a dimension: arrows, projection lines, value text, tolerance, added
 * texts and line styles. The overrides that take a FeatureSettingBase narrow it with SameClass and
 * pass it to the operators, which work field by field and call the base class and the nested text
 * font for their parts. Setters check a single value, IsValidSetting checks the whole object
 * including one rule between two fields, and SetAllUndefValue puts undefined markers in the
 * fields. Serialize reads and writes one untagged sequence whose layout depends on the file
 * version.
 */
#include "DimensionSetting.h"

// Supplies the runtime class that MFC uses to create an object by class; creation goes through the
// default constructor, so a new object starts with the values set there.
IMPLEMENT_DYNCREATE(DimensionSetting, FeatureSettingBase)

namespace {

// The projection line mode is in the record from this file version on.
constexpr DWORD VERSION_DIM_PROJECTION_LINE_MODE = 0x10046;
// Older files carry no line types: the lines are solid.
constexpr DWORD VERSION_DIM_LINE_TYPES = 0x10002;

// Reads an enumeration that the writing branch of Serialize stored as int. The template takes the
// field's own type, so one helper serves the different enumerations.
template <class E>
void ReadEnum(CArchive& ar, E& field)
{
    // The archive is read into an int first because CArchive has no extraction operator for these
    // enumerations, and a fixed width keeps the layout independent of how they are declared. The
    // number is cast as it comes; IsValidSetting tests its range.
    int value = 0;
    ar >> value;
    field = static_cast<E>(value);
}

} // namespace

// Sets the defaults of a new dimension. The added texts are missing from the list because CString
// starts out empty. Value position and angle type depend on each other: DimValueAbove is accepted
// by IsValidSetting only together with DimAngleParallel, so neither default can be changed without
// looking at the other.
DimensionSetting::DimensionSetting()
    : m_arrowType1(ArrowOpen), m_arrowType2(ArrowOpen), m_arrowSize1(2.5), m_arrowSize2(2.5), m_arrowPosition(DimArrowInside), m_outsideLength1(12.5), m_outsideLength2(12.5), m_projectionLineMode(DimProjectionOffset), m_projectionOffsetOrLineLength1(0.5), m_projectionOffsetOrLineLength2(0.5), m_projectionExtension1(2.5), m_projectionExtension2(2.5), m_projectionShow1(1), m_projectionShow2(1), m_precision(2), m_round(0.0), m_angleUnit(DimAngleUnitDegree), m_anglePrecision(2), m_angleDMSPrecision(AngleDMS_Second), m_zeroVisible(1), m_separateTextType(DimSeparateNone), m_addRPhi(1), m_verticalPos(DimValueAbove), m_horizonPos(DimHorizonCenter), m_distance(0.5), m_posAngle(DimAngleParallel), m_dimValuePosAngle(0.0), m_toFullWidth(0), m_toleranceType(DimToleranceNone), m_tolerance1(0.0), m_tolerance2(0.0), m_visibleDimValue(1), m_tolerancePrecision(2), m_toleranceAngleUnit(DimAngleUnitDegree), m_toleranceAnglePrecision(2), m_toleranceAngleDMSPrecision(AngleDMS_Second), m_toleranceZeroVisible(1), m_toleranceTextSizeRatio(0.5), m_toleranceVerticalTrueUpType(TextTrueUpBottom), m_toleranceHorizonTrueUpType(TextTrueUpLeft), m_toleranceAddParenthesis(0), m_middleAddTextType(DimAddTextOneTier), m_middleAddTextSizeRatio(0.5), m_middleAddTextVerticalTrueUpType(TextTrueUpBottom), m_middleAddTextHorizonTrueUpType(TextTrueUpLeft), m_afterAddTextType(DimAddTextOneTier), m_afterAddTextSizeRatio(0.5), m_afterAddTextVerticalTrueUpType(TextTrueUpBottom), m_afterAddTextHorizonTrueUpType(TextTrueUpLeft), m_colorNo(0), m_color(0), m_lineTypeNo(1), m_widthNo(0), m_lineWidth(0.13), m_projectionColorDifferentDim(0), m_projectionColorNo(0), m_projectionColorRef(0), m_projectionLTypeDifferentDim(0), m_projectionLTypeNo(1), m_projectionWidthDifferentDim(0), m_projectionWidthNo(0), m_projectionWidth(0.13), m_dimTextColorDifferentDim(0), m_autoArrowPosition(1), m_autoOutsideLength(1), m_autoHorizonPos(1), m_overTextArrowSizeMode(OverTextArrowOutside)
{
    // The height is changed in the nested font after its own constructor has set the rest, so the
    // other font attributes keep TextSetting's defaults.
    m_dimTextFont.SetTextHeight(5.0);
}

DimensionSetting::~DimensionSetting() = default;

// Copies field by field, so a member added to the class is not copied until it is added here. The
// same holds for the merge, overlay and comparison operators, SetAllUndefValue, IsValidSetting and
// both branches of Serialize.
DimensionSetting& DimensionSetting::operator=(const DimensionSetting& other)
{
    // Assigning an object to itself leaves nothing to do, and the early return saves the copying.
    if (this == &other)
        return *this;
    // The base part has to be assigned explicitly, since a hand-written operator= does not do it.
    FeatureSettingBase::operator=(other);
    m_arrowType1 = other.m_arrowType1;
    m_arrowType2 = other.m_arrowType2;
    m_arrowSize1 = other.m_arrowSize1;
    m_arrowSize2 = other.m_arrowSize2;
    m_arrowPosition = other.m_arrowPosition;
    m_outsideLength1 = other.m_outsideLength1;
    m_outsideLength2 = other.m_outsideLength2;
    m_projectionLineMode = other.m_projectionLineMode;
    m_projectionOffsetOrLineLength1 = other.m_projectionOffsetOrLineLength1;
    m_projectionOffsetOrLineLength2 = other.m_projectionOffsetOrLineLength2;
    m_projectionExtension1 = other.m_projectionExtension1;
    m_projectionExtension2 = other.m_projectionExtension2;
    m_projectionShow1 = other.m_projectionShow1;
    m_projectionShow2 = other.m_projectionShow2;
    // The font is assigned as a whole through TextSetting's own operator, so a change in the
    // font's members needs no change here.
    m_dimTextFont = other.m_dimTextFont;
    m_precision = other.m_precision;
    m_round = other.m_round;
    m_angleUnit = other.m_angleUnit;
    m_anglePrecision = other.m_anglePrecision;
    m_angleDMSPrecision = other.m_angleDMSPrecision;
    m_zeroVisible = other.m_zeroVisible;
    m_separateTextType = other.m_separateTextType;
    m_addRPhi = other.m_addRPhi;
    m_verticalPos = other.m_verticalPos;
    m_horizonPos = other.m_horizonPos;
    m_distance = other.m_distance;
    m_posAngle = other.m_posAngle;
    m_dimValuePosAngle = other.m_dimValuePosAngle;
    m_toFullWidth = other.m_toFullWidth;
    m_toleranceType = other.m_toleranceType;
    m_tolerance1 = other.m_tolerance1;
    m_tolerance2 = other.m_tolerance2;
    m_visibleDimValue = other.m_visibleDimValue;
    m_tolerancePrecision = other.m_tolerancePrecision;
    m_toleranceAngleUnit = other.m_toleranceAngleUnit;
    m_toleranceAnglePrecision = other.m_toleranceAnglePrecision;
    m_toleranceAngleDMSPrecision = other.m_toleranceAngleDMSPrecision;
    m_toleranceZeroVisible = other.m_toleranceZeroVisible;
    m_toleranceTextSizeRatio = other.m_toleranceTextSizeRatio;
    m_toleranceVerticalTrueUpType = other.m_toleranceVerticalTrueUpType;
    m_toleranceHorizonTrueUpType = other.m_toleranceHorizonTrueUpType;
    m_toleranceAddParenthesis = other.m_toleranceAddParenthesis;
    m_preAddText = other.m_preAddText;
    m_middleAddTextType = other.m_middleAddTextType;
    m_middleAddText1 = other.m_middleAddText1;
    m_middleAddText2 = other.m_middleAddText2;
    m_middleAddTextSizeRatio = other.m_middleAddTextSizeRatio;
    m_middleAddTextVerticalTrueUpType = other.m_middleAddTextVerticalTrueUpType;
    m_middleAddTextHorizonTrueUpType = other.m_middleAddTextHorizonTrueUpType;
    m_afterAddTextType = other.m_afterAddTextType;
    m_afterAddText1 = other.m_afterAddText1;
    m_afterAddText2 = other.m_afterAddText2;
    m_afterAddTextSizeRatio = other.m_afterAddTextSizeRatio;
    m_afterAddTextVerticalTrueUpType = other.m_afterAddTextVerticalTrueUpType;
    m_afterAddTextHorizonTrueUpType = other.m_afterAddTextHorizonTrueUpType;
    m_colorNo = other.m_colorNo;
    m_color = other.m_color;
    m_lineTypeNo = other.m_lineTypeNo;
    m_widthNo = other.m_widthNo;
    m_lineWidth = other.m_lineWidth;
    m_projectionColorDifferentDim = other.m_projectionColorDifferentDim;
    m_projectionColorNo = other.m_projectionColorNo;
    m_projectionColorRef = other.m_projectionColorRef;
    m_projectionLTypeDifferentDim = other.m_projectionLTypeDifferentDim;
    m_projectionLTypeNo = other.m_projectionLTypeNo;
    m_projectionWidthDifferentDim = other.m_projectionWidthDifferentDim;
    m_projectionWidthNo = other.m_projectionWidthNo;
    m_projectionWidth = other.m_projectionWidth;
    m_dimTextColorDifferentDim = other.m_dimTextColorDifferentDim;
    m_autoArrowPosition = other.m_autoArrowPosition;
    m_autoOutsideLength = other.m_autoOutsideLength;
    m_autoHorizonPos = other.m_autoHorizonPos;
    m_overTextArrowSizeMode = other.m_overTextArrowSizeMode;
    return *this;
}

// Merges another dimension setting into this one. Every field goes either through MergeField or,
// for the base and the font, through their own SettingAndSetting.
DimensionSetting& DimensionSetting::operator&=(const DimensionSetting& other)
{
    if (this == &other)
        return *this;
    // Must stay qualified with the base class. The plain name is this class's own method, which
    // calls this operator again, and the two would call each other until the stack runs out.
    FeatureSettingBase::SettingAndSetting(&other);
    // UNDEF_ENUM is shared by the enumerations, so it is cast to the type of the field before
    // being passed as that field's marker.
    MergeField(m_arrowType1, other.m_arrowType1, static_cast<ArrowType>(UNDEF_ENUM));
    MergeField(m_arrowType2, other.m_arrowType2, static_cast<ArrowType>(UNDEF_ENUM));
    MergeField(m_arrowSize1, other.m_arrowSize1, UNDEF_DOUBLE);
    MergeField(m_arrowSize2, other.m_arrowSize2, UNDEF_DOUBLE);
    MergeField(m_arrowPosition, other.m_arrowPosition, static_cast<DimArrowPosition>(UNDEF_ENUM));
    MergeField(m_outsideLength1, other.m_outsideLength1, UNDEF_DOUBLE);
    MergeField(m_outsideLength2, other.m_outsideLength2, UNDEF_DOUBLE);
    MergeField(m_projectionLineMode, other.m_projectionLineMode, static_cast<DimProjectionLineMode>(UNDEF_ENUM));
    MergeField(m_projectionOffsetOrLineLength1, other.m_projectionOffsetOrLineLength1, UNDEF_DOUBLE);
    MergeField(m_projectionOffsetOrLineLength2, other.m_projectionOffsetOrLineLength2, UNDEF_DOUBLE);
    MergeField(m_projectionExtension1, other.m_projectionExtension1, UNDEF_DOUBLE);
    MergeField(m_projectionExtension2, other.m_projectionExtension2, UNDEF_DOUBLE);
    MergeField(m_projectionShow1, other.m_projectionShow1, UNDEF_FLAG);
    MergeField(m_projectionShow2, other.m_projectionShow2, UNDEF_FLAG);
    // A font may agree in some attributes and differ in others; merging it through its own method
    // treats these separately rather than as one value.
    m_dimTextFont.SettingAndSetting(&other.m_dimTextFont);
    // Precisions have a marker of their own, UNDEF_PRECISION, although other short fields such as
    // the colour number use UNDEF_SHORT.
    MergeField(m_precision, other.m_precision, UNDEF_PRECISION);
    MergeField(m_round, other.m_round, UNDEF_DOUBLE);
    MergeField(m_angleUnit, other.m_angleUnit, static_cast<DimValueAngleUnit>(UNDEF_ENUM));
    MergeField(m_anglePrecision, other.m_anglePrecision, UNDEF_PRECISION);
    MergeField(m_angleDMSPrecision, other.m_angleDMSPrecision, static_cast<AngleDMS_Precision>(UNDEF_ENUM));
    MergeField(m_zeroVisible, other.m_zeroVisible, UNDEF_FLAG);
    MergeField(m_separateTextType, other.m_separateTextType, static_cast<DimSeparateTextType>(UNDEF_ENUM));
    MergeField(m_addRPhi, other.m_addRPhi, UNDEF_FLAG);
    MergeField(m_verticalPos, other.m_verticalPos, static_cast<DimValueVerticalPos>(UNDEF_ENUM));
    MergeField(m_horizonPos, other.m_horizonPos, static_cast<DimValuePosHorizonPos>(UNDEF_ENUM));
    MergeField(m_distance, other.m_distance, UNDEF_DOUBLE);
    MergeField(m_posAngle, other.m_posAngle, static_cast<DimValuePosAngleType>(UNDEF_ENUM));
    MergeField(m_dimValuePosAngle, other.m_dimValuePosAngle, UNDEF_DOUBLE);
    MergeField(m_toFullWidth, other.m_toFullWidth, UNDEF_FLAG);
    MergeField(m_toleranceType, other.m_toleranceType, static_cast<DimToleranceType>(UNDEF_ENUM));
    MergeField(m_tolerance1, other.m_tolerance1, UNDEF_DOUBLE);
    MergeField(m_tolerance2, other.m_tolerance2, UNDEF_DOUBLE);
    MergeField(m_visibleDimValue, other.m_visibleDimValue, UNDEF_FLAG);
    MergeField(m_tolerancePrecision, other.m_tolerancePrecision, UNDEF_PRECISION);
    MergeField(m_toleranceAngleUnit, other.m_toleranceAngleUnit, static_cast<DimValueAngleUnit>(UNDEF_ENUM));
    // This precision does not share UNDEF_PRECISION with the other three. The same marker has to
    // be used here, in operator|= and in SetAllUndefValue, or an undefined value would not be
    // recognised as such.
    MergeField(m_toleranceAnglePrecision, other.m_toleranceAnglePrecision, UNDEF_TOLERANCE_ANGLE_PRECISION);
    MergeField(m_toleranceAngleDMSPrecision,
        other.m_toleranceAngleDMSPrecision, static_cast<AngleDMS_Precision>(UNDEF_ENUM));
    MergeField(m_toleranceZeroVisible, other.m_toleranceZeroVisible, UNDEF_FLAG);
    MergeField(m_toleranceTextSizeRatio, other.m_toleranceTextSizeRatio, UNDEF_DOUBLE);
    MergeField(m_toleranceVerticalTrueUpType,
        other.m_toleranceVerticalTrueUpType, static_cast<TextVerticalTrueUpType>(UNDEF_ENUM));
    MergeField(m_toleranceHorizonTrueUpType,
        other.m_toleranceHorizonTrueUpType, static_cast<TextHorizonTrueUpType>(UNDEF_ENUM));
    MergeField(m_toleranceAddParenthesis, other.m_toleranceAddParenthesis, UNDEF_FLAG);
    // The five added texts use the MergeField form that takes no marker argument.
    MergeField(m_preAddText, other.m_preAddText);
    MergeField(m_middleAddTextType, other.m_middleAddTextType, static_cast<DimAddTextStepType>(UNDEF_ENUM));
    MergeField(m_middleAddText1, other.m_middleAddText1);
    MergeField(m_middleAddText2, other.m_middleAddText2);
    MergeField(m_middleAddTextSizeRatio, other.m_middleAddTextSizeRatio, UNDEF_DOUBLE);
    MergeField(m_middleAddTextVerticalTrueUpType,
        other.m_middleAddTextVerticalTrueUpType, static_cast<TextVerticalTrueUpType>(UNDEF_ENUM));
    MergeField(m_middleAddTextHorizonTrueUpType,
        other.m_middleAddTextHorizonTrueUpType, static_cast<TextHorizonTrueUpType>(UNDEF_ENUM));
    MergeField(m_afterAddTextType, other.m_afterAddTextType, static_cast<DimAddTextStepType>(UNDEF_ENUM));
    MergeField(m_afterAddText1, other.m_afterAddText1);
    MergeField(m_afterAddText2, other.m_afterAddText2);
    MergeField(m_afterAddTextSizeRatio, other.m_afterAddTextSizeRatio, UNDEF_DOUBLE);
    MergeField(m_afterAddTextVerticalTrueUpType,
        other.m_afterAddTextVerticalTrueUpType, static_cast<TextVerticalTrueUpType>(UNDEF_ENUM));
    MergeField(m_afterAddTextHorizonTrueUpType,
        other.m_afterAddTextHorizonTrueUpType, static_cast<TextHorizonTrueUpType>(UNDEF_ENUM));
    MergeField(m_colorNo, other.m_colorNo, UNDEF_SHORT);
    MergeField(m_color, other.m_color, UNDEF_COLORREF);
    MergeField(m_lineTypeNo, other.m_lineTypeNo, UNDEF_SHORT);
    MergeField(m_widthNo, other.m_widthNo, UNDEF_SHORT);
    MergeField(m_lineWidth, other.m_lineWidth, UNDEF_DOUBLE);
    MergeField(m_projectionColorDifferentDim, other.m_projectionColorDifferentDim, UNDEF_FLAG);
    MergeField(m_projectionColorNo, other.m_projectionColorNo, UNDEF_SHORT);
    MergeField(m_projectionColorRef, other.m_projectionColorRef, UNDEF_COLORREF);
    MergeField(m_projectionLTypeDifferentDim, other.m_projectionLTypeDifferentDim, UNDEF_FLAG);
    MergeField(m_projectionLTypeNo, other.m_projectionLTypeNo, UNDEF_SHORT);
    MergeField(m_projectionWidthDifferentDim, other.m_projectionWidthDifferentDim, UNDEF_FLAG);
    MergeField(m_projectionWidthNo, other.m_projectionWidthNo, UNDEF_SHORT);
    MergeField(m_projectionWidth, other.m_projectionWidth, UNDEF_DOUBLE);
    MergeField(m_dimTextColorDifferentDim, other.m_dimTextColorDifferentDim, UNDEF_FLAG);
    MergeField(m_autoArrowPosition, other.m_autoArrowPosition, UNDEF_FLAG);
    MergeField(m_autoOutsideLength, other.m_autoOutsideLength, UNDEF_FLAG);
    MergeField(m_autoHorizonPos, other.m_autoHorizonPos, UNDEF_FLAG);
    MergeField(m_overTextArrowSizeMode, other.m_overTextArrowSizeMode, static_cast<OverTextArrowSizeMode>(UNDEF_ENUM));
    return *this;
}

// Lays another dimension setting over this one. The fields and their order are those of
// operator&=, so the two lists can be compared line by line when a member is added.
DimensionSetting& DimensionSetting::operator|=(const DimensionSetting& other)
{
    if (this == &other)
        return *this;
    // Qualified for the same reason as in operator&=: the unqualified name would lead back into
    // this operator without end.
    FeatureSettingBase::SetOnlyDefValue(&other);
    OverlayField(m_arrowType1, other.m_arrowType1, static_cast<ArrowType>(UNDEF_ENUM));
    OverlayField(m_arrowType2, other.m_arrowType2, static_cast<ArrowType>(UNDEF_ENUM));
    // For doubles the marker is not passed, unlike in the merge above, where UNDEF_DOUBLE is
    // given. Enumerations, shorts, colours and flags pass their marker in both operators.
    OverlayField(m_arrowSize1, other.m_arrowSize1);
    OverlayField(m_arrowSize2, other.m_arrowSize2);
    OverlayField(m_arrowPosition, other.m_arrowPosition, static_cast<DimArrowPosition>(UNDEF_ENUM));
    OverlayField(m_outsideLength1, other.m_outsideLength1);
    OverlayField(m_outsideLength2, other.m_outsideLength2);
    OverlayField(m_projectionLineMode, other.m_projectionLineMode, static_cast<DimProjectionLineMode>(UNDEF_ENUM));
    OverlayField(m_projectionOffsetOrLineLength1, other.m_projectionOffsetOrLineLength1);
    OverlayField(m_projectionOffsetOrLineLength2, other.m_projectionOffsetOrLineLength2);
    OverlayField(m_projectionExtension1, other.m_projectionExtension1);
    OverlayField(m_projectionExtension2, other.m_projectionExtension2);
    OverlayField(m_projectionShow1, other.m_projectionShow1, UNDEF_FLAG);
    OverlayField(m_projectionShow2, other.m_projectionShow2, UNDEF_FLAG);
    // The nested font overlays its own attributes, so a font that is defined in part is handled
    // attribute by attribute.
    m_dimTextFont.SetOnlyDefValue(&other.m_dimTextFont);
    OverlayField(m_precision, other.m_precision, UNDEF_PRECISION);
    OverlayField(m_round, other.m_round);
    OverlayField(m_angleUnit, other.m_angleUnit, static_cast<DimValueAngleUnit>(UNDEF_ENUM));
    OverlayField(m_anglePrecision, other.m_anglePrecision, UNDEF_PRECISION);
    OverlayField(m_angleDMSPrecision, other.m_angleDMSPrecision, static_cast<AngleDMS_Precision>(UNDEF_ENUM));
    OverlayField(m_zeroVisible, other.m_zeroVisible, UNDEF_FLAG);
    OverlayField(m_separateTextType, other.m_separateTextType, static_cast<DimSeparateTextType>(UNDEF_ENUM));
    OverlayField(m_addRPhi, other.m_addRPhi, UNDEF_FLAG);
    OverlayField(m_verticalPos, other.m_verticalPos, static_cast<DimValueVerticalPos>(UNDEF_ENUM));
    OverlayField(m_horizonPos, other.m_horizonPos, static_cast<DimValuePosHorizonPos>(UNDEF_ENUM));
    OverlayField(m_distance, other.m_distance);
    OverlayField(m_posAngle, other.m_posAngle, static_cast<DimValuePosAngleType>(UNDEF_ENUM));
    OverlayField(m_dimValuePosAngle, other.m_dimValuePosAngle);
    OverlayField(m_toFullWidth, other.m_toFullWidth, UNDEF_FLAG);
    OverlayField(m_toleranceType, other.m_toleranceType, static_cast<DimToleranceType>(UNDEF_ENUM));
    OverlayField(m_tolerance1, other.m_tolerance1);
    OverlayField(m_tolerance2, other.m_tolerance2);
    OverlayField(m_visibleDimValue, other.m_visibleDimValue, UNDEF_FLAG);
    OverlayField(m_tolerancePrecision, other.m_tolerancePrecision, UNDEF_PRECISION);
    OverlayField(m_toleranceAngleUnit, other.m_toleranceAngleUnit, static_cast<DimValueAngleUnit>(UNDEF_ENUM));
    // Uses the separate marker of this field, as the merge does; UNDEF_PRECISION would be the
    // wrong one here.
    OverlayField(m_toleranceAnglePrecision, other.m_toleranceAnglePrecision, UNDEF_TOLERANCE_ANGLE_PRECISION);
    OverlayField(m_toleranceAngleDMSPrecision,
        other.m_toleranceAngleDMSPrecision, static_cast<AngleDMS_Precision>(UNDEF_ENUM));
    OverlayField(m_toleranceZeroVisible, other.m_toleranceZeroVisible, UNDEF_FLAG);
    OverlayField(m_toleranceTextSizeRatio, other.m_toleranceTextSizeRatio);
    OverlayField(m_toleranceVerticalTrueUpType,
        other.m_toleranceVerticalTrueUpType, static_cast<TextVerticalTrueUpType>(UNDEF_ENUM));
    OverlayField(m_toleranceHorizonTrueUpType,
        other.m_toleranceHorizonTrueUpType, static_cast<TextHorizonTrueUpType>(UNDEF_ENUM));
    OverlayField(m_toleranceAddParenthesis, other.m_toleranceAddParenthesis, UNDEF_FLAG);
    OverlayField(m_preAddText, other.m_preAddText);
    OverlayField(m_middleAddTextType, other.m_middleAddTextType, static_cast<DimAddTextStepType>(UNDEF_ENUM));
    OverlayField(m_middleAddText1, other.m_middleAddText1);
    OverlayField(m_middleAddText2, other.m_middleAddText2);
    OverlayField(m_middleAddTextSizeRatio, other.m_middleAddTextSizeRatio);
    OverlayField(m_middleAddTextVerticalTrueUpType,
        other.m_middleAddTextVerticalTrueUpType, static_cast<TextVerticalTrueUpType>(UNDEF_ENUM));
    OverlayField(m_middleAddTextHorizonTrueUpType,
        other.m_middleAddTextHorizonTrueUpType, static_cast<TextHorizonTrueUpType>(UNDEF_ENUM));
    OverlayField(m_afterAddTextType, other.m_afterAddTextType, static_cast<DimAddTextStepType>(UNDEF_ENUM));
    OverlayField(m_afterAddText1, other.m_afterAddText1);
    OverlayField(m_afterAddText2, other.m_afterAddText2);
    OverlayField(m_afterAddTextSizeRatio, other.m_afterAddTextSizeRatio);
    OverlayField(m_afterAddTextVerticalTrueUpType,
        other.m_afterAddTextVerticalTrueUpType, static_cast<TextVerticalTrueUpType>(UNDEF_ENUM));
    OverlayField(m_afterAddTextHorizonTrueUpType,
        other.m_afterAddTextHorizonTrueUpType, static_cast<TextHorizonTrueUpType>(UNDEF_ENUM));
    OverlayField(m_colorNo, other.m_colorNo, UNDEF_SHORT);
    OverlayField(m_color, other.m_color, UNDEF_COLORREF);
    OverlayField(m_lineTypeNo, other.m_lineTypeNo, UNDEF_SHORT);
    OverlayField(m_widthNo, other.m_widthNo, UNDEF_SHORT);
    OverlayField(m_lineWidth, other.m_lineWidth);
    OverlayField(m_projectionColorDifferentDim, other.m_projectionColorDifferentDim, UNDEF_FLAG);
    OverlayField(m_projectionColorNo, other.m_projectionColorNo, UNDEF_SHORT);
    OverlayField(m_projectionColorRef, other.m_projectionColorRef, UNDEF_COLORREF);
    OverlayField(m_projectionLTypeDifferentDim, other.m_projectionLTypeDifferentDim, UNDEF_FLAG);
    OverlayField(m_projectionLTypeNo, other.m_projectionLTypeNo, UNDEF_SHORT);
    OverlayField(m_projectionWidthDifferentDim, other.m_projectionWidthDifferentDim, UNDEF_FLAG);
    OverlayField(m_projectionWidthNo, other.m_projectionWidthNo, UNDEF_SHORT);
    OverlayField(m_projectionWidth, other.m_projectionWidth);
    OverlayField(m_dimTextColorDifferentDim, other.m_dimTextColorDifferentDim, UNDEF_FLAG);
    OverlayField(m_autoArrowPosition, other.m_autoArrowPosition, UNDEF_FLAG);
    OverlayField(m_autoOutsideLength, other.m_autoOutsideLength, UNDEF_FLAG);
    OverlayField(m_autoHorizonPos, other.m_autoHorizonPos, UNDEF_FLAG);
    OverlayField(m_overTextArrowSizeMode,
        other.m_overTextArrowSizeMode, static_cast<OverTextArrowSizeMode>(UNDEF_ENUM));
    return *this;
}

// Two settings are equal when the base parts, the fonts and the remaining fields agree. An object
// compared with itself returns true before a field is looked at.
bool DimensionSetting::operator==(const DimensionSetting& other) const
{
    if (this == &other)
        return true;
    // The chain stops at the first difference. Doubles must match exactly, so a rounding
    // difference from a calculation counts as unequal. Texts are equal when Compare gives 0, which
    // makes upper and lower case differ. The base IsEqual is qualified because the plain call
    // would return to this operator.
    return FeatureSettingBase::IsEqual(&other) && m_arrowType1 == other.m_arrowType1 && m_arrowType2 == other.m_arrowType2 && m_arrowSize1 == other.m_arrowSize1 && m_arrowSize2 == other.m_arrowSize2 && m_arrowPosition == other.m_arrowPosition && m_outsideLength1 == other.m_outsideLength1 && m_outsideLength2 == other.m_outsideLength2 && m_projectionLineMode == other.m_projectionLineMode && m_projectionOffsetOrLineLength1 == other.m_projectionOffsetOrLineLength1 && m_projectionOffsetOrLineLength2 == other.m_projectionOffsetOrLineLength2 && m_projectionExtension1 == other.m_projectionExtension1 && m_projectionExtension2 == other.m_projectionExtension2 && m_projectionShow1 == other.m_projectionShow1 && m_projectionShow2 == other.m_projectionShow2 && m_dimTextFont == other.m_dimTextFont && m_precision == other.m_precision && m_round == other.m_round && m_angleUnit == other.m_angleUnit && m_anglePrecision == other.m_anglePrecision && m_angleDMSPrecision == other.m_angleDMSPrecision && m_zeroVisible == other.m_zeroVisible && m_separateTextType == other.m_separateTextType && m_addRPhi == other.m_addRPhi && m_verticalPos == other.m_verticalPos && m_horizonPos == other.m_horizonPos && m_distance == other.m_distance && m_posAngle == other.m_posAngle && m_dimValuePosAngle == other.m_dimValuePosAngle && m_toFullWidth == other.m_toFullWidth && m_toleranceType == other.m_toleranceType && m_tolerance1 == other.m_tolerance1 && m_tolerance2 == other.m_tolerance2 && m_visibleDimValue == other.m_visibleDimValue && m_tolerancePrecision == other.m_tolerancePrecision && m_toleranceAngleUnit == other.m_toleranceAngleUnit && m_toleranceAnglePrecision == other.m_toleranceAnglePrecision && m_toleranceAngleDMSPrecision == other.m_toleranceAngleDMSPrecision && m_toleranceZeroVisible == other.m_toleranceZeroVisible && m_toleranceTextSizeRatio == other.m_toleranceTextSizeRatio && m_toleranceVerticalTrueUpType == other.m_toleranceVerticalTrueUpType && m_toleranceHorizonTrueUpType == other.m_toleranceHorizonTrueUpType && m_toleranceAddParenthesis == other.m_toleranceAddParenthesis && m_preAddText.Compare(other.m_preAddText) == 0 && m_middleAddTextType == other.m_middleAddTextType && m_middleAddText1.Compare(other.m_middleAddText1) == 0 && m_middleAddText2.Compare(other.m_middleAddText2) == 0 && m_middleAddTextSizeRatio == other.m_middleAddTextSizeRatio && m_middleAddTextVerticalTrueUpType == other.m_middleAddTextVerticalTrueUpType && m_middleAddTextHorizonTrueUpType == other.m_middleAddTextHorizonTrueUpType && m_afterAddTextType == other.m_afterAddTextType && m_afterAddText1.Compare(other.m_afterAddText1) == 0 && m_afterAddText2.Compare(other.m_afterAddText2) == 0 && m_afterAddTextSizeRatio == other.m_afterAddTextSizeRatio && m_afterAddTextVerticalTrueUpType == other.m_afterAddTextVerticalTrueUpType && m_afterAddTextHorizonTrueUpType == other.m_afterAddTextHorizonTrueUpType && m_colorNo == other.m_colorNo && m_color == other.m_color && m_lineTypeNo == other.m_lineTypeNo && m_widthNo == other.m_widthNo && m_lineWidth == other.m_lineWidth && m_projectionColorDifferentDim == other.m_projectionColorDifferentDim && m_projectionColorNo == other.m_projectionColorNo && m_projectionColorRef == other.m_projectionColorRef && m_projectionLTypeDifferentDim == other.m_projectionLTypeDifferentDim && m_projectionLTypeNo == other.m_projectionLTypeNo && m_projectionWidthDifferentDim == other.m_projectionWidthDifferentDim && m_projectionWidthNo == other.m_projectionWidthNo && m_projectionWidth == other.m_projectionWidth && m_dimTextColorDifferentDim == other.m_dimTextColorDifferentDim && m_autoArrowPosition == other.m_autoArrowPosition && m_autoOutsideLength == other.m_autoOutsideLength && m_autoHorizonPos == other.m_autoHorizonPos && m_overTextArrowSizeMode == other.m_overTextArrowSizeMode;
}

// Takes over the source when SameClass accepts it as a DimensionSetting. With another class the
// object keeps its values and no error is reported, so a caller who needs to know must compare the
// classes first.
void DimensionSetting::Copy(const FeatureSettingBase* source)
{
    if (const auto* setting = SameClass<DimensionSetting>(source))
        *this = *setting;
}

// Compares through a base pointer; a setting that SameClass does not accept counts as different
// rather than as an error.
int DimensionSetting::IsEqual(const FeatureSettingBase* other) const
{
    const auto* setting = SameClass<DimensionSetting>(other);
    // Grouped as (not null and equal) ? 1 : 0, since && binds tighter than the conditional
    // operator. The null test has to stay on the left so that the dereference is skipped when it
    // fails.
    return setting != nullptr && *this == *setting ? 1 : 0;
}

// Entry point for merging through a base pointer. When the classes do not match, the object is
// left as it was instead of being marked undefined.
void DimensionSetting::SettingAndSetting(const FeatureSettingBase* other)
{
    if (const auto* setting = SameClass<DimensionSetting>(other))
        *this &= *setting;
}

// Entry point for overlaying through a base pointer, with the same silent return when SameClass
// gives null.
void DimensionSetting::SetOnlyDefValue(const FeatureSettingBase* other)
{
    if (const auto* setting = SameClass<DimensionSetting>(other))
        *this |= *setting;
}

// Checks a complete setting and returns 1 or, at the first failing field, 0. It changes nothing
// and does not report which field failed. The flags and enumerations have to be tested here
// because Serialize stores them as read.
int DimensionSetting::IsValidSetting(const DimensionSetting* setting)
{
    if (setting == nullptr)
        return 0;
    // Arrow types are tested as numbers 0 to 11, the same range BalloonSetting uses for its leader
    // arrow. If ArrowType gains a value, these limits have to grow in both classes.
    if (!IsValidLongValue(setting->m_arrowType1, 0, 11, 1, 1))
        return 0;
    if (!IsValidLongValue(setting->m_arrowType2, 0, 11, 1, 1))
        return 0;
    // The last two arguments say how the lower and upper limits are treated. They are 0, 0 for
    // arrow sizes but 1, 0 for the lengths below, and SetArrowSize1 passes the same pair, so
    // checker and setter have to be changed together.
    if (!IsValidDoubleValue(setting->m_arrowSize1, 0, MAX_SYMBOL_SIZE, 0, 0))
        return 0;
    if (!IsValidDoubleValue(setting->m_arrowSize2, 0, MAX_SYMBOL_SIZE, 0, 0))
        return 0;
    if (!IsValidLongValue(setting->m_arrowPosition, 0, 1, 1, 1))
        return 0;
    // Lengths are bounded by MAX_LENGTH, while symbol sizes have the separate bound
    // MAX_SYMBOL_SIZE.
    if (!IsValidDoubleValue(setting->m_outsideLength1, 0, MAX_LENGTH, 1, 0))
        return 0;
    if (!IsValidDoubleValue(setting->m_outsideLength2, 0, MAX_LENGTH, 1, 0))
        return 0;
    if (!IsValidLongValue(setting->m_projectionLineMode, 0, 1, 1, 1))
        return 0;
    // The field carries an offset or a line length, as its name says, and the range is the same in
    // both cases, so the mode tested just before does not matter here.
    if (!IsValidDoubleValue(setting->m_projectionOffsetOrLineLength1, 0, MAX_LENGTH, 1, 0))
        return 0;
    if (!IsValidDoubleValue(setting->m_projectionOffsetOrLineLength2, 0, MAX_LENGTH, 1, 0))
        return 0;
    if (!IsValidDoubleValue(setting->m_projectionExtension1, 0, MAX_LENGTH, 1, 0))
        return 0;
    if (!IsValidDoubleValue(setting->m_projectionExtension2, 0, MAX_LENGTH, 1, 0))
        return 0;
    // Flags are tested against the upper limit alone: 0 and 1 pass, 2 is refused.
    if (setting->m_projectionShow1 > 1)
        return 0;
    if (setting->m_projectionShow2 > 1)
        return 0;
    // The font judges its own fields, so a bad font makes the whole dimension setting invalid.
    if (!TextSetting::IsValidSetting(&setting->m_dimTextFont))
        return 0;
    // The undefined marker, which CanSetPrecision lets through as a separate case, is not
    // mentioned here: a complete setting needs a precision from 0 to MAX_PRECISION.
    if (!IsValidShortValue(setting->m_precision, 0, MAX_PRECISION, 1, 1))
        return 0;
    if (!IsValidDoubleValue(setting->m_round, 0, MAX_LENGTH, 1, 0))
        return 0;
    if (!IsValidLongValue(setting->m_angleUnit, 0, 1, 1, 1))
        return 0;
    if (!IsValidShortValue(setting->m_anglePrecision, 0, MAX_PRECISION, 1, 1))
        return 0;
    // Seven steps of degree, minute and second precision are accepted, numbered 0 to 6. The
    // tolerance has its own field with the same range.
    if (!IsValidLongValue(setting->m_angleDMSPrecision, 0, 6, 1, 1))
        return 0;
    if (setting->m_zeroVisible > 1)
        return 0;
    if (!IsValidLongValue(setting->m_separateTextType, 0, 2, 1, 1))
        return 0;
    if (setting->m_addRPhi > 1)
        return 0;
    if (!IsValidLongValue(setting->m_verticalPos, 0, 2, 1, 1))
        return 0;
    if (!IsValidLongValue(setting->m_horizonPos, 0, 7, 1, 1))
        return 0;
    // The distance may be negative, so the range is symmetric around 0, unlike the lengths above.
    if (!IsValidDoubleValue(setting->m_distance, -MAX_LENGTH, MAX_LENGTH, 0, 0))
        return 0;
    // The range is tested before the rule that follows, which combines this field with the
    // vertical position. The rule means that an angle type other than DimAngleParallel needs a
    // vertical position other than above or below.
    if (!IsValidLongValue(setting->m_posAngle, 0, 2, 1, 1))
        return 0;
    // Above or below the line the value runs parallel to it.
    if (setting->m_posAngle != DimAngleParallel && (setting->m_verticalPos == DimValueAbove || setting->m_verticalPos == DimValueBelow))
        return 0;
    // The angle is tested even when m_posAngle does not call for a special one, so it must hold a
    // valid number in that case too. The limits and end flags are those of SetDimValuePosAngle.
    if (!IsValidDoubleValue(setting->m_dimValuePosAngle, 0, 360, 1, 0))
        return 0;
    if (setting->m_toFullWidth > 1)
        return 0;
    if (!IsValidLongValue(setting->m_toleranceType, 0, 6, 1, 1))
        return 0;
    // Tolerances carry a sign, so a lower deviation such as -0.1 is valid. Nothing requires the
    // first tolerance to be larger than the second.
    if (!IsValidDoubleValue(setting->m_tolerance1, -MAX_LENGTH, MAX_LENGTH, 0, 0))
        return 0;
    if (!IsValidDoubleValue(setting->m_tolerance2, -MAX_LENGTH, MAX_LENGTH, 0, 0))
        return 0;
    if (setting->m_visibleDimValue > 1)
        return 0;
    if (!IsValidShortValue(setting->m_tolerancePrecision, 0, MAX_PRECISION, 1, 1))
        return 0;
    if (!IsValidLongValue(setting->m_toleranceAngleUnit, 0, 1, 1, 1))
        return 0;
    if (!IsValidShortValue(setting->m_toleranceAnglePrecision, 0, MAX_PRECISION, 1, 1))
        return 0;
    if (!IsValidLongValue(setting->m_toleranceAngleDMSPrecision, 0, 6, 1, 1))
        return 0;
    if (setting->m_toleranceZeroVisible > 1)
        return 0;
    // The ratio runs from a quarter to the full size; the default 0.5 lies inside. The middle and
    // after texts use the same limits for their ratios.
    if (!IsValidDoubleValue(setting->m_toleranceTextSizeRatio, 0.25, 1, 1, 1))
        return 0;
    if (!IsValidLongValue(setting->m_toleranceVerticalTrueUpType, 0, 2, 1, 1))
        return 0;
    if (!IsValidLongValue(setting->m_toleranceHorizonTrueUpType, 0, 2, 1, 1))
        return 0;
    if (setting->m_toleranceAddParenthesis > 1)
        return 0;
    // Texts are held to a length limit and must not be undefined; IsValidAddText does both tests.
    if (!IsValidAddText(setting->m_preAddText))
        return 0;
    if (!IsValidLongValue(setting->m_middleAddTextType, 0, 1, 1, 1))
        return 0;
    // The second text of the pair is checked as well, whether or not the step type makes use of
    // it, so an overlong leftover in it invalidates the setting.
    if (!IsValidAddText(setting->m_middleAddText1))
        return 0;
    if (!IsValidAddText(setting->m_middleAddText2))
        return 0;
    if (!IsValidDoubleValue(setting->m_middleAddTextSizeRatio, 0.25, 1, 1, 1))
        return 0;
    if (!IsValidLongValue(setting->m_middleAddTextVerticalTrueUpType, 0, 2, 1, 1))
        return 0;
    if (!IsValidLongValue(setting->m_middleAddTextHorizonTrueUpType, 0, 2, 1, 1))
        return 0;
    if (!IsValidLongValue(setting->m_afterAddTextType, 0, 1, 1, 1))
        return 0;
    if (!IsValidAddText(setting->m_afterAddText1))
        return 0;
    if (!IsValidAddText(setting->m_afterAddText2))
        return 0;
    if (!IsValidDoubleValue(setting->m_afterAddTextSizeRatio, 0.25, 1, 1, 1))
        return 0;
    if (!IsValidLongValue(setting->m_afterAddTextVerticalTrueUpType, 0, 2, 1, 1))
        return 0;
    if (!IsValidLongValue(setting->m_afterAddTextHorizonTrueUpType, 0, 2, 1, 1))
        return 0;
    // Colour, line type and width of the dimension line are tested in one call. The projection
    // line below is tested one field at a time.
    if (!IsValidLineFields(setting->m_colorNo, setting->m_color, setting->m_lineTypeNo, setting->m_widthNo,
            setting->m_lineWidth))
        return 0;
    if (setting->m_projectionColorDifferentDim > 1)
        return 0;
    // The range 0 to 256 matches the 257 numbers of the colour table. It is checked even when the
    // flag before it is 0.
    if (!IsValidShortValue(setting->m_projectionColorNo, 0, 256, 1, 1))
        return 0;
    if (!IsValidColorRefValue(setting->m_projectionColorRef))
        return 0;
    if (setting->m_projectionLTypeDifferentDim > 1)
        return 0;
    // The upper limit 32766 is one less than the largest short, so 32767 is refused as a line type
    // number.
    if (!IsValidShortValue(setting->m_projectionLTypeNo, 0, 32766, 1, 1))
        return 0;
    if (setting->m_projectionWidthDifferentDim > 1)
        return 0;
    // Number and width are judged as a pair here, since the number alone does not settle whether
    // the width is acceptable.
    if (!IsValidLineWidthPair(setting->m_projectionWidthNo, setting->m_projectionWidth))
        return 0;
    if (setting->m_dimTextColorDifferentDim > 1)
        return 0;
    if (setting->m_autoArrowPosition > 1)
        return 0;
    if (setting->m_autoOutsideLength > 1)
        return 0;
    if (setting->m_autoHorizonPos > 1)
        return 0;
    if (!IsValidLongValue(setting->m_overTextArrowSizeMode, 0, 2, 1, 1))
        return 0;
    return 1;
}

// Puts the undefined marker into each field, giving an object that holds no defined attribute of
// its own. The values are written directly, because a setter would first apply its range check.
// The base class part is not touched here.
void DimensionSetting::SetAllUndefValue()
{
    m_arrowType1 = static_cast<ArrowType>(UNDEF_ENUM);
    m_arrowType2 = static_cast<ArrowType>(UNDEF_ENUM);
    m_arrowSize1 = UNDEF_DOUBLE;
    m_arrowSize2 = UNDEF_DOUBLE;
    m_arrowPosition = static_cast<DimArrowPosition>(UNDEF_ENUM);
    m_outsideLength1 = UNDEF_DOUBLE;
    m_outsideLength2 = UNDEF_DOUBLE;
    m_projectionLineMode = static_cast<DimProjectionLineMode>(UNDEF_ENUM);
    m_projectionOffsetOrLineLength1 = UNDEF_DOUBLE;
    m_projectionOffsetOrLineLength2 = UNDEF_DOUBLE;
    m_projectionExtension1 = UNDEF_DOUBLE;
    m_projectionExtension2 = UNDEF_DOUBLE;
    m_projectionShow1 = UNDEF_FLAG;
    m_projectionShow2 = UNDEF_FLAG;
    // The font marks its own fields; assigning one marker to the font as a whole is not possible.
    m_dimTextFont.SetAllUndefValue();
    m_precision = UNDEF_PRECISION;
    m_round = UNDEF_DOUBLE;
    m_angleUnit = static_cast<DimValueAngleUnit>(UNDEF_ENUM);
    m_anglePrecision = UNDEF_PRECISION;
    m_angleDMSPrecision = static_cast<AngleDMS_Precision>(UNDEF_ENUM);
    m_zeroVisible = UNDEF_FLAG;
    m_separateTextType = static_cast<DimSeparateTextType>(UNDEF_ENUM);
    m_addRPhi = UNDEF_FLAG;
    m_verticalPos = static_cast<DimValueVerticalPos>(UNDEF_ENUM);
    m_horizonPos = static_cast<DimValuePosHorizonPos>(UNDEF_ENUM);
    m_distance = UNDEF_DOUBLE;
    m_posAngle = static_cast<DimValuePosAngleType>(UNDEF_ENUM);
    m_dimValuePosAngle = UNDEF_DOUBLE;
    m_toFullWidth = UNDEF_FLAG;
    m_toleranceType = static_cast<DimToleranceType>(UNDEF_ENUM);
    m_tolerance1 = UNDEF_DOUBLE;
    m_tolerance2 = UNDEF_DOUBLE;
    m_visibleDimValue = UNDEF_FLAG;
    m_tolerancePrecision = UNDEF_PRECISION;
    m_toleranceAngleUnit = static_cast<DimValueAngleUnit>(UNDEF_ENUM);
    // Must be the marker that the merge and overlay operators name for this field, not
    // UNDEF_PRECISION as in the lines for the other precisions.
    m_toleranceAnglePrecision = UNDEF_TOLERANCE_ANGLE_PRECISION;
    m_toleranceAngleDMSPrecision = static_cast<AngleDMS_Precision>(UNDEF_ENUM);
    m_toleranceZeroVisible = UNDEF_FLAG;
    m_toleranceTextSizeRatio = UNDEF_DOUBLE;
    m_toleranceVerticalTrueUpType = static_cast<TextVerticalTrueUpType>(UNDEF_ENUM);
    m_toleranceHorizonTrueUpType = static_cast<TextHorizonTrueUpType>(UNDEF_ENUM);
    m_toleranceAddParenthesis = UNDEF_FLAG;
    // Texts are marked with a special string instead of a number. IsValidAddText recognises it
    // through IsUndefText and refuses it.
    m_preAddText = UNDEF_TEXT;
    m_middleAddTextType = static_cast<DimAddTextStepType>(UNDEF_ENUM);
    m_middleAddText1 = UNDEF_TEXT;
    m_middleAddText2 = UNDEF_TEXT;
    m_middleAddTextSizeRatio = UNDEF_DOUBLE;
    m_middleAddTextVerticalTrueUpType = static_cast<TextVerticalTrueUpType>(UNDEF_ENUM);
    m_middleAddTextHorizonTrueUpType = static_cast<TextHorizonTrueUpType>(UNDEF_ENUM);
    m_afterAddTextType = static_cast<DimAddTextStepType>(UNDEF_ENUM);
    m_afterAddText1 = UNDEF_TEXT;
    m_afterAddText2 = UNDEF_TEXT;
    m_afterAddTextSizeRatio = UNDEF_DOUBLE;
    m_afterAddTextVerticalTrueUpType = static_cast<TextVerticalTrueUpType>(UNDEF_ENUM);
    m_afterAddTextHorizonTrueUpType = static_cast<TextHorizonTrueUpType>(UNDEF_ENUM);
    m_colorNo = UNDEF_SHORT;
    m_color = UNDEF_COLORREF;
    m_lineTypeNo = UNDEF_SHORT;
    m_widthNo = UNDEF_SHORT;
    m_lineWidth = UNDEF_DOUBLE;
    m_projectionColorDifferentDim = UNDEF_FLAG;
    m_projectionColorNo = UNDEF_SHORT;
    m_projectionColorRef = UNDEF_COLORREF;
    m_projectionLTypeDifferentDim = UNDEF_FLAG;
    m_projectionLTypeNo = UNDEF_SHORT;
    m_projectionWidthDifferentDim = UNDEF_FLAG;
    m_projectionWidthNo = UNDEF_SHORT;
    m_projectionWidth = UNDEF_DOUBLE;
    m_dimTextColorDifferentDim = UNDEF_FLAG;
    m_autoArrowPosition = UNDEF_FLAG;
    m_autoOutsideLength = UNDEF_FLAG;
    m_autoHorizonPos = UNDEF_FLAG;
    m_overTextArrowSizeMode = static_cast<OverTextArrowSizeMode>(UNDEF_ENUM);
}

// Writes or reads the fields without names or tags, so position alone gives a value its meaning. A
// field added to the sequence needs a version constant and a condition in the reading branch, as
// the projection line mode has, or existing files would be read out of step.
void DimensionSetting::Serialize(CArchive& ar, DWORD version)
{
    if (ar.IsStoring()) {
        // The casts to int fix the stored size of the enumerations; ReadEnum takes back the same
        // int. Flags, shorts and doubles are written in their own types, so changing the type of a
        // member changes the file format.
        ar << static_cast<int>(m_arrowType1) << static_cast<int>(m_arrowType2) << m_arrowSize1 << m_arrowSize2
           << static_cast<int>(m_arrowPosition) << m_outsideLength1 << m_outsideLength2
           << static_cast<int>(m_projectionLineMode) << m_projectionOffsetOrLineLength1
           << m_projectionOffsetOrLineLength2 << m_projectionExtension1 << m_projectionExtension2
           << m_projectionShow1 << m_projectionShow2;
        // The font sits in the middle of the record, between the projection flags and the
        // precisions. The stream expression is split here for that reason, and the reading branch
        // has to call the font at the same point.
        m_dimTextFont.Serialize(ar, version);
        ar << m_precision << m_round << static_cast<int>(m_angleUnit) << m_anglePrecision
           << static_cast<int>(m_angleDMSPrecision) << m_zeroVisible << static_cast<int>(m_separateTextType)
           << m_addRPhi << static_cast<int>(m_verticalPos) << static_cast<int>(m_horizonPos) << m_distance
           << static_cast<int>(m_posAngle) << m_dimValuePosAngle << m_toFullWidth
           << static_cast<int>(m_toleranceType) << m_tolerance1 << m_tolerance2 << m_visibleDimValue
           << m_tolerancePrecision << static_cast<int>(m_toleranceAngleUnit) << m_toleranceAnglePrecision
           << static_cast<int>(m_toleranceAngleDMSPrecision) << m_toleranceZeroVisible
           << m_toleranceTextSizeRatio << static_cast<int>(m_toleranceVerticalTrueUpType)
           << static_cast<int>(m_toleranceHorizonTrueUpType) << m_toleranceAddParenthesis << m_preAddText
           << static_cast<int>(m_middleAddTextType) << m_middleAddText1 << m_middleAddText2
           << m_middleAddTextSizeRatio << static_cast<int>(m_middleAddTextVerticalTrueUpType)
           << static_cast<int>(m_middleAddTextHorizonTrueUpType) << static_cast<int>(m_afterAddTextType)
           << m_afterAddText1 << m_afterAddText2 << m_afterAddTextSizeRatio
           << static_cast<int>(m_afterAddTextVerticalTrueUpType)
           << static_cast<int>(m_afterAddTextHorizonTrueUpType) << m_colorNo << m_color << m_lineTypeNo
           << m_widthNo << m_lineWidth << m_projectionColorDifferentDim << m_projectionColorNo
           << m_projectionColorRef << m_projectionLTypeDifferentDim << m_projectionLTypeNo
           << m_projectionWidthDifferentDim << m_projectionWidthNo << m_projectionWidth
           << m_dimTextColorDifferentDim << m_autoArrowPosition << m_autoOutsideLength << m_autoHorizonPos
           << static_cast<int>(m_overTextArrowSizeMode);
        // Storing ends here; the rest of the method is the reading branch and must not run on an
        // archive opened for writing.
        return;
    }
    // Reading goes in small steps because enumerations need ReadEnum while the other types use the
    // stream operator directly. The order is that of the writing expression above, item by item.
    ReadEnum(ar, m_arrowType1);
    ReadEnum(ar, m_arrowType2);
    ar >> m_arrowSize1 >> m_arrowSize2;
    ReadEnum(ar, m_arrowPosition);
    ar >> m_outsideLength1 >> m_outsideLength2;
    // A record older than 0x10046 does not contain this int. Reading it anyway would take four
    // bytes of the offset that follows and shift the rest of the record. The member then keeps the
    // value it had before the load, which in a newly built object is DimProjectionOffset.
    if (version >= VERSION_DIM_PROJECTION_LINE_MODE)
        ReadEnum(ar, m_projectionLineMode);
    ar >> m_projectionOffsetOrLineLength1 >> m_projectionOffsetOrLineLength2 >> m_projectionExtension1 >> m_projectionExtension2 >> m_projectionShow1 >> m_projectionShow2;
    // The version is passed on so that the font can apply its own rules for older files.
    m_dimTextFont.Serialize(ar, version);
    ar >> m_precision >> m_round;
    ReadEnum(ar, m_angleUnit);
    ar >> m_anglePrecision;
    ReadEnum(ar, m_angleDMSPrecision);
    ar >> m_zeroVisible;
    ReadEnum(ar, m_separateTextType);
    ar >> m_addRPhi;
    ReadEnum(ar, m_verticalPos);
    ReadEnum(ar, m_horizonPos);
    ar >> m_distance;
    ReadEnum(ar, m_posAngle);
    ar >> m_dimValuePosAngle >> m_toFullWidth;
    ReadEnum(ar, m_toleranceType);
    ar >> m_tolerance1 >> m_tolerance2 >> m_visibleDimValue >> m_tolerancePrecision;
    ReadEnum(ar, m_toleranceAngleUnit);
    ar >> m_toleranceAnglePrecision;
    ReadEnum(ar, m_toleranceAngleDMSPrecision);
    ar >> m_toleranceZeroVisible >> m_toleranceTextSizeRatio;
    ReadEnum(ar, m_toleranceVerticalTrueUpType);
    ReadEnum(ar, m_toleranceHorizonTrueUpType);
    // CArchive stores a string with its length in front, so the texts take varying space and the
    // position of later fields depends on them.
    ar >> m_toleranceAddParenthesis >> m_preAddText;
    ReadEnum(ar, m_middleAddTextType);
    ar >> m_middleAddText1 >> m_middleAddText2 >> m_middleAddTextSizeRatio;
    ReadEnum(ar, m_middleAddTextVerticalTrueUpType);
    ReadEnum(ar, m_middleAddTextHorizonTrueUpType);
    ReadEnum(ar, m_afterAddTextType);
    ar >> m_afterAddText1 >> m_afterAddText2 >> m_afterAddTextSizeRatio;
    ReadEnum(ar, m_afterAddTextVerticalTrueUpType);
    ReadEnum(ar, m_afterAddTextHorizonTrueUpType);
    // The line type number is taken from the archive for older versions too, since the place for
    // it exists in the record.
    ar >> m_colorNo >> m_color >> m_lineTypeNo;
    // Replaces the number just read. A file of version 0x10001 gets 1, the same as the
    // constructor's default, and one of version 0x10002 keeps its own number.
    if (version < VERSION_DIM_LINE_TYPES)
        m_lineTypeNo = 1;
    ar >> m_widthNo >> m_lineWidth >> m_projectionColorDifferentDim >> m_projectionColorNo >> m_projectionColorRef >> m_projectionLTypeDifferentDim >> m_projectionLTypeNo;
    // The projection line follows the same rule as the dimension line. The test stands after the
    // read, because an assignment before it would be overwritten by the value from the archive.
    if (version < VERSION_DIM_LINE_TYPES)
        m_projectionLTypeNo = 1;
    ar >> m_projectionWidthDifferentDim >> m_projectionWidthNo >> m_projectionWidth >> m_dimTextColorDifferentDim >> m_autoArrowPosition >> m_autoOutsideLength >> m_autoHorizonPos;
    // The last item of the record. After it the archive stands at whatever was written next, so
    // the count and order of the reads above must match the writing branch exactly.
    ReadEnum(ar, m_overTextArrowSizeMode);
}

// Shared check of the setters for the value, angle and tolerance precisions. It admits 0 to
// MAX_PRECISION and also the undefined marker, so a caller can set one of these fields back to
// undefined. IsValidSetting has no such exception.
int DimensionSetting::CanSetPrecision(short precision)
{
    // Reads as (in range or marker) ? 1 : 0, because || binds tighter than the conditional
    // operator.
    return IsValidShortValue(precision, 0, MAX_PRECISION, 1, 1) || precision == UNDEF_PRECISION ? 1 : 0;
}

// Used for the tolerance's angle precision alone. SetAllUndefValue writes the field's own marker
// directly and does not pass through this check.
int DimensionSetting::CanSetToleranceAnglePrecision(short precision)
{
    // -1 is taken as for the other precisions, the field's own undefined value is not.
    return IsValidShortValue(precision, 0, MAX_PRECISION, 1, 1) || precision == -1 ? 1 : 0;
}

// Decides whether an added text may stand in a complete setting. A text of exactly
// MAX_ADD_TEXT_LENGTH passes, one unit more fails, and the undefined text fails whatever its
// length.
int DimensionSetting::IsValidAddText(const CString& text)
{
    return !IsUndefText(text) && text.GetLength() <= MAX_ADD_TEXT_LENGTH ? 1 : 0;
}

// The setters for numbers follow one pattern: a CanSet check gives a verdict, SetField receives
// the field, the new value and that verdict, and its result goes back to the caller. The two
// arrows are set independently of each other.
int DimensionSetting::SetArrowSize1(double value)
{
    return SetField(m_arrowSize1, value, CanSetDouble(value, 0, MAX_SYMBOL_SIZE, 0, 0));
}

int DimensionSetting::SetArrowSize2(double value)
{
    return SetField(m_arrowSize2, value, CanSetDouble(value, 0, MAX_SYMBOL_SIZE, 0, 0));
}

// Uses the limits and end flags that IsValidSetting applies to this length, so the two must be
// kept in step.
int DimensionSetting::SetOutsideLength1(double value)
{
    return SetField(m_outsideLength1, value, CanSetDouble(value, 0, MAX_LENGTH, 1, 0));
}

int DimensionSetting::SetOutsideLength2(double value)
{
    return SetField(m_outsideLength2, value, CanSetDouble(value, 0, MAX_LENGTH, 1, 0));
}

// Stores one number for both meanings of the field. The setter does not look at
// m_projectionLineMode, so after a change of mode the caller has to supply a length that fits the
// new meaning.
int DimensionSetting::SetProjectionOffsetOrLineLength1(double value)
{
    return SetField(m_projectionOffsetOrLineLength1, value, CanSetDouble(value, 0, MAX_LENGTH, 1, 0));
}

int DimensionSetting::SetProjectionOffsetOrLineLength2(double value)
{
    return SetField(m_projectionOffsetOrLineLength2, value, CanSetDouble(value, 0, MAX_LENGTH, 1, 0));
}

int DimensionSetting::SetProjectionExtension1(double value)
{
    return SetField(m_projectionExtension1, value, CanSetDouble(value, 0, MAX_LENGTH, 1, 0));
}

int DimensionSetting::SetProjectionExtension2(double value)
{
    return SetField(m_projectionExtension2, value, CanSetDouble(value, 0, MAX_LENGTH, 1, 0));
}

// Takes the font without a check on its orientation, unlike BalloonSetting::SetTextFont, and
// therefore reports 1 in every case.
int DimensionSetting::SetDimTextFont(const TextSetting& font)
{
    m_dimTextFont = font;
    return 1;
}

int DimensionSetting::SetPrecision(short value)
{
    return SetField(m_precision, value, CanSetPrecision(value));
}

int DimensionSetting::SetRound(double value)
{
    return SetField(m_round, value, CanSetDouble(value, 0, MAX_LENGTH, 1, 1));
}

int DimensionSetting::SetAnglePrecision(short value)
{
    return SetField(m_anglePrecision, value, CanSetPrecision(value));
}

// Both signs are allowed, with the same bounds as in IsValidSetting.
int DimensionSetting::SetDistance(double value)
{
    return SetField(m_distance, value, CanSetDouble(value, -MAX_LENGTH, MAX_LENGTH, 0, 0));
}

// Changes the angle alone. The angle type in m_posAngle is a separate field and is not switched by
// this call.
int DimensionSetting::SetDimValuePosAngle(double value)
{
    return SetField(m_dimValuePosAngle, value, CanSetDouble(value, 0, 360, 1, 0));
}

// Accepts negative values as well, since a tolerance is a deviation in either direction. The order
// of the two tolerances is not compared.
int DimensionSetting::SetTolerance1(double value)
{
    return SetField(m_tolerance1, value, CanSetDouble(value, -MAX_LENGTH, MAX_LENGTH, 0, 0));
}

int DimensionSetting::SetTolerance2(double value)
{
    return SetField(m_tolerance2, value, CanSetDouble(value, -MAX_LENGTH, MAX_LENGTH, 0, 0));
}

int DimensionSetting::SetTolerancePrecision(short value)
{
    return SetField(m_tolerancePrecision, value, CanSetPrecision(value));
}

// Has to use its own check and not CanSetPrecision, because this field has a different undefined
// marker.
int DimensionSetting::SetToleranceAnglePrecision(short value)
{
    return SetField(m_toleranceAnglePrecision, value, CanSetToleranceAnglePrecision(value));
}

// Same range as in IsValidSetting: 0.2 lies outside the limits, 0.5 inside.
int DimensionSetting::SetToleranceTextSizeRatio(double value)
{
    return SetField(m_toleranceTextSizeRatio, value, CanSetDouble(value, 0.25, 1, 1, 1));
}

int DimensionSetting::SetPreAddText(const CString& text)
{
    // The length test comes before the assignment, so a text that is too long gives 0 and the old
    // text remains. The text is refused as a whole, not cut. IsUndefText is not asked here, which
    // sets this apart from IsValidAddText.
    if (text.GetLength() > MAX_ADD_TEXT_LENGTH)
        return 0;
    m_preAddText = text;
    return 1;
}

int DimensionSetting::SetMiddleAddText1(const CString& text)
{
    // The middle and after texts follow the rule of SetPreAddText. The limit applies to each of
    // the two texts by itself, not to their sum.
    if (text.GetLength() > MAX_ADD_TEXT_LENGTH)
        return 0;
    m_middleAddText1 = text;
    return 1;
}

int DimensionSetting::SetMiddleAddText2(const CString& text)
{
    if (text.GetLength() > MAX_ADD_TEXT_LENGTH)
        return 0;
    m_middleAddText2 = text;
    return 1;
}

int DimensionSetting::SetMiddleAddTextSizeRatio(double value)
{
    return SetField(m_middleAddTextSizeRatio, value, CanSetDouble(value, 0.25, 1, 1, 1));
}

int DimensionSetting::SetAfterAddText1(const CString& text)
{
    if (text.GetLength() > MAX_ADD_TEXT_LENGTH)
        return 0;
    m_afterAddText1 = text;
    return 1;
}

int DimensionSetting::SetAfterAddText2(const CString& text)
{
    if (text.GetLength() > MAX_ADD_TEXT_LENGTH)
        return 0;
    m_afterAddText2 = text;
    return 1;
}

// The after text has its own ratio, independent of the middle text and the tolerance but held to
// the same limits, 0.25 to 1.
int DimensionSetting::SetAfterAddTextSizeRatio(double value)
{
    return SetField(m_afterAddTextSizeRatio, value, CanSetDouble(value, 0.25, 1, 1, 1));
}

// Changes the colour number and leaves m_color as it is; a caller that needs both to describe the
// same colour has to call SetColor too.
int DimensionSetting::SetColorNo(short value)
{
    return SetField(m_colorNo, value, CanSetColorNo(value));
}

// No check is made and the result is 1 for every value. IsValidSetting looks at the colour later,
// together with the other line fields.
int DimensionSetting::SetColor(COLORREF value)
{
    m_color = value;
    return 1;
}

int DimensionSetting::SetLineTypeNo(short value)
{
    return SetField(m_lineTypeNo, value, CanSetLineTypeNo(value));
}

// Number and width are set by separate calls, yet IsValidSetting judges the line fields together.
// A pair may therefore be unsuitable between the two calls, so the check belongs after both.
int DimensionSetting::SetWidthNo(short value)
{
    return SetField(m_widthNo, value, CanSetLineWidthNo(value));
}

int DimensionSetting::SetLineWidth(double value)
{
    return SetField(m_lineWidth, value, CanSetLineWidth(value));
}

// The projection line's own colour number is stored without touching
// m_projectionColorDifferentDim; the caller has to set that flag separately.
int DimensionSetting::SetProjectionColorNo(short value)
{
    return SetField(m_projectionColorNo, value, CanSetColorNo(value));
}

int DimensionSetting::SetProjectionLTypeNo(short value)
{
    return SetField(m_projectionLTypeNo, value, CanSetLineTypeNo(value));
}

int DimensionSetting::SetProjectionWidthNo(short value)
{
    return SetField(m_projectionWidthNo, value, CanSetLineWidthNo(value));
}

int DimensionSetting::SetProjectionWidth(double value)
{
    return SetField(m_projectionWidth, value, CanSetDouble(value, 0, MAX_LENGTH, 1, 1));
}
