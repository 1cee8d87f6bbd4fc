/*
 * Keeps the values a new dimension starts from as plain fields behind getters and setters.
 * Enumerations and flags are stored as given, while sizes, precisions, texts and the font go
 * through setters that return an int result the caller can test. A field can also stand undefined,
 * marked by a reserved value of its own type, so a reader has to rule that marker out before using
 * what a getter returns. The virtual methods taken from the base let code that holds a
 * FeatureSettingBase pointer clone, compare, merge and overlay whole settings without knowing this
 * class.
 */
#pragma once

#include "DimensionTypes.h"
#include "FeatureSettingBase.h"
#include "FeatureTypes.h"
#include "TextSetting.h"

// Everything a new dimension takes: arrows, projection lines, the value's font and format,
// tolerances, added texts, and the colour, line type and width of the dimension and of its
// projection lines. The enumerations belong to the dimension features; their values are kept
// as they are.
class DimensionSetting : public FeatureSettingBase {
    // The run-time class made here is what CopyObject in the base uses to create a setting of the
    // right type, and what DimensionSettingStyles names as the class of its settings. Creation
    // goes through the default constructor, so that one must stay available.
    DECLARE_DYNCREATE(DimensionSetting)

public:
    // The limit counts bytes, not characters. A double-byte character takes two, so 128 of them
    // already make 256 bytes, and a check that counted characters would let through a text of up
    // to 512 bytes.
    static constexpr int MAX_ADD_TEXT_LENGTH = 256; // bytes of CP932
    static constexpr short MAX_PRECISION = 6;
    // The precisions have their own undefined values: -1, and 0x7FFF for the tolerance angle
    // precision, whose setter takes -1 as an ordinary value.
    static constexpr short UNDEF_PRECISION = -1;
    // This is 32767, the largest value a short can hold, which leaves -1 free to be stored as a
    // real setting.
    static constexpr short UNDEF_TOLERANCE_ANGLE_PRECISION = 0x7FFF;

    DimensionSetting();
    // Copies member by member, so a field added to the class is picked up here without further
    // work, the font and the strings included.
    DimensionSetting(const DimensionSetting& other) = default;
    ~DimensionSetting() override;

    DimensionSetting& operator=(const DimensionSetting& other);
    // The language does not generate the compound operators, so a new field has to be added to
    // this one and to the next by hand. A field left out would silently keep its old value when
    // two settings are combined.
    DimensionSetting& operator&=(const DimensionSetting& other);
    DimensionSetting& operator|=(const DimensionSetting& other);
    bool operator==(const DimensionSetting& other) const;

    // CopyObject calls this on an object fresh from the default constructor. A field not carried
    // over here would therefore show its constructor value in the clone instead of the value of
    // the source. The source arrives as a base pointer, so its real type has to be settled before
    // own fields are read.
    void Copy(const FeatureSettingBase* source) override;
    // The base version compares just its own flag and answers 0 for a null pointer. The override
    // is what brings the dimension fields into a comparison made through a base pointer.
    int IsEqual(const FeatureSettingBase* other) const override;
    // In the base this passes the flag to MergeField together with its undefined marker. For
    // texts, MergeField keeps a value both sides share and puts the marker where they differ, for
    // example "A" with "B" gives undefined.
    void SettingAndSetting(const FeatureSettingBase* other) override;
    // In the base this passes the flag to OverlayField, whose rule is that an undefined value in
    // the other setting leaves the target alone. Overlaying a setting with one defined text thus
    // changes that text and keeps the rest.
    void SetOnlyDefValue(const FeatureSettingBase* other) override;

    static int IsValidSetting(const DimensionSetting* setting);

    // Every own field undefined, the font's too; the base flag is kept.
    void SetAllUndefValue();

    // Declaring this overload hides the base's Serialize(CArchive&) by the name lookup rules,
    // which the using-declaration after it undoes. The two are not interchangeable: the
    // one-argument version has an empty body in the base, so a call without the version neither
    // reads nor writes a field.
    void Serialize(CArchive& ar, DWORD version);
    using FeatureSettingBase::Serialize;

    ArrowType GetArrowType1() const { return m_arrowType1; }
    // The enumeration setters store what they get and report nothing. A number cast to the
    // enumeration is kept even if no enumerator has that value, so the caller has to convert and
    // check beforehand.
    void SetArrowType1(ArrowType value) { m_arrowType1 = value; }
    ArrowType GetArrowType2() const { return m_arrowType2; }
    void SetArrowType2(ArrowType value) { m_arrowType2 = value; }
    // The base marks an undefined double with the largest finite value, about 1.8e308. Rule it out
    // before calculating with a size or length, since merely doubling it overflows to infinity.
    double GetArrowSize1() const { return m_arrowSize1; }
    int SetArrowSize1(double value);
    double GetArrowSize2() const { return m_arrowSize2; }
    int SetArrowSize2(double value);
    DimArrowPosition GetArrowPosition() const { return m_arrowPosition; }
    void SetArrowPosition(DimArrowPosition value) { m_arrowPosition = value; }
    double GetOutsideLength1() const { return m_outsideLength1; }
    int SetOutsideLength1(double value);
    double GetOutsideLength2() const { return m_outsideLength2; }
    int SetOutsideLength2(double value);
    DimProjectionLineMode GetProjectionLineMode() const { return m_projectionLineMode; }
    void SetProjectionLineMode(DimProjectionLineMode value) { m_projectionLineMode = value; }
    double GetProjectionOffsetOrLineLength1() const { return m_projectionOffsetOrLineLength1; }
    int SetProjectionOffsetOrLineLength1(double value);
    double GetProjectionOffsetOrLineLength2() const { return m_projectionOffsetOrLineLength2; }
    int SetProjectionOffsetOrLineLength2(double value);
    double GetProjectionExtension1() const { return m_projectionExtension1; }
    int SetProjectionExtension1(double value);
    double GetProjectionExtension2() const { return m_projectionExtension2; }
    int SetProjectionExtension2(double value);
    int GetProjectionShow1() const { return m_projectionShow1; }
    // The cast keeps the low eight bits and does not reduce the flag to 0 or 1: 2 stays 2, -1
    // reads back as 255 and 256 becomes 0. The other flag setters work the same way, so pass the
    // exact value meant and not the result of a bit mask.
    void SetProjectionShow1(int flag) { m_projectionShow1 = static_cast<BYTE>(flag); }
    int GetProjectionShow2() const { return m_projectionShow2; }
    void SetProjectionShow2(int flag) { m_projectionShow2 = static_cast<BYTE>(flag); }
    // The font is assigned into the caller's object and not handed out by reference. Changes made
    // to that object reach this setting when it is passed back through SetDimTextFont, whose
    // result should be tested.
    void GetDimTextFont(TextSetting& font) const { font = m_dimTextFont; }
    int SetDimTextFont(const TextSetting& font);
    // May return UNDEF_PRECISION, so test for -1 before using the result as a number of digits.
    short GetPrecision() const { return m_precision; }
    int SetPrecision(short value);
    double GetRound() const { return m_round; }
    int SetRound(double value);
    DimValueAngleUnit GetAngleUnit() const { return m_angleUnit; }
    void SetAngleUnit(DimValueAngleUnit value) { m_angleUnit = value; }
    short GetAnglePrecision() const { return m_anglePrecision; }
    int SetAnglePrecision(short value);
    AngleDMS_Precision GetAngleDMSPrecision() const { return m_angleDMSPrecision; }
    void SetAngleDMSPrecision(AngleDMS_Precision value) { m_angleDMSPrecision = value; }
    int GetZeroVisible() const { return m_zeroVisible; }
    void SetZeroVisible(int flag) { m_zeroVisible = static_cast<BYTE>(flag); }
    DimSeparateTextType GetSeparateTextType() const { return m_separateTextType; }
    void SetSeparateTextType(DimSeparateTextType value) { m_separateTextType = value; }
    int GetAddRPhi() const { return m_addRPhi; }
    void SetAddRPhi(int flag) { m_addRPhi = static_cast<BYTE>(flag); }
    DimValueVerticalPos GetVerticalPos() const { return m_verticalPos; }
    void SetVerticalPos(DimValueVerticalPos value) { m_verticalPos = value; }
    DimValuePosHorizonPos GetHorizonPos() const { return m_horizonPos; }
    void SetHorizonPos(DimValuePosHorizonPos value) { m_horizonPos = value; }
    double GetDistance() const { return m_distance; }
    int SetDistance(double value);
    DimValuePosAngleType GetPosAngle() const { return m_posAngle; }
    void SetPosAngle(DimValuePosAngleType value) { m_posAngle = value; }
    double GetDimValuePosAngle() const { return m_dimValuePosAngle; }
    int SetDimValuePosAngle(double value);
    int GetToFullWidth() const { return m_toFullWidth; }
    void SetToFullWidth(int flag) { m_toFullWidth = static_cast<BYTE>(flag); }
    DimToleranceType GetToleranceType() const { return m_toleranceType; }
    void SetToleranceType(DimToleranceType value) { m_toleranceType = value; }
    double GetTolerance1() const { return m_tolerance1; }
    int SetTolerance1(double value);
    double GetTolerance2() const { return m_tolerance2; }
    int SetTolerance2(double value);
    int GetVisibleDimValue() const { return m_visibleDimValue; }
    void SetVisibleDimValue(int flag) { m_visibleDimValue = static_cast<BYTE>(flag); }
    short GetTolerancePrecision() const { return m_tolerancePrecision; }
    int SetTolerancePrecision(short value);
    DimValueAngleUnit GetToleranceAngleUnit() const { return m_toleranceAngleUnit; }
    void SetToleranceAngleUnit(DimValueAngleUnit value) { m_toleranceAngleUnit = value; }
    // Compare the result with UNDEF_TOLERANCE_ANGLE_PRECISION. A test against UNDEF_PRECISION
    // would take the ordinary value -1 for undefined and miss 32767, the real marker.
    short GetToleranceAnglePrecision() const { return m_toleranceAnglePrecision; }
    int SetToleranceAnglePrecision(short value);
    AngleDMS_Precision GetToleranceAngleDMSPrecision() const { return m_toleranceAngleDMSPrecision; }
    void SetToleranceAngleDMSPrecision(AngleDMS_Precision value) { m_toleranceAngleDMSPrecision = value; }
    int GetToleranceZeroVisible() const { return m_toleranceZeroVisible; }
    void SetToleranceZeroVisible(int flag) { m_toleranceZeroVisible = static_cast<BYTE>(flag); }
    double GetToleranceTextSizeRatio() const { return m_toleranceTextSizeRatio; }
    int SetToleranceTextSizeRatio(double value);
    TextVerticalTrueUpType GetToleranceVerticalTrueUpType() const { return m_toleranceVerticalTrueUpType; }
    void SetToleranceVerticalTrueUpType(TextVerticalTrueUpType value) { m_toleranceVerticalTrueUpType = value; }
    TextHorizonTrueUpType GetToleranceHorizonTrueUpType() const { return m_toleranceHorizonTrueUpType; }
    void SetToleranceHorizonTrueUpType(TextHorizonTrueUpType value) { m_toleranceHorizonTrueUpType = value; }
    // Returns the byte itself where the other flag getters widen to int. The value is the same,
    // but a stream or an overloaded function would treat it as a character unless it is converted
    // first.
    unsigned char GetToleranceAddParenthesis() const { return m_toleranceAddParenthesis; }
    void SetToleranceAddParenthesis(int flag) { m_toleranceAddParenthesis = static_cast<BYTE>(flag); }
    // An undefined text comes back as the two characters backslash and n, not as an empty string.
    // Test for that marker before showing or joining the text, or it will appear in the output.
    CString GetPreAddText() const { return m_preAddText; }
    int SetPreAddText(const CString& text);
    DimAddTextStepType GetMiddleAddTextType() const { return m_middleAddTextType; }
    void SetMiddleAddTextType(DimAddTextStepType value) { m_middleAddTextType = value; }
    CString GetMiddleAddText1() const { return m_middleAddText1; }
    int SetMiddleAddText1(const CString& text);
    CString GetMiddleAddText2() const { return m_middleAddText2; }
    int SetMiddleAddText2(const CString& text);
    double GetMiddleAddTextSizeRatio() const { return m_middleAddTextSizeRatio; }
    int SetMiddleAddTextSizeRatio(double value);
    TextVerticalTrueUpType GetMiddleAddTextVerticalTrueUpType() const { return m_middleAddTextVerticalTrueUpType; }
    void SetMiddleAddTextVerticalTrueUpType(TextVerticalTrueUpType value) { m_middleAddTextVerticalTrueUpType = value; }
    TextHorizonTrueUpType GetMiddleAddTextHorizonTrueUpType() const { return m_middleAddTextHorizonTrueUpType; }
    void SetMiddleAddTextHorizonTrueUpType(TextHorizonTrueUpType value) { m_middleAddTextHorizonTrueUpType = value; }
    DimAddTextStepType GetAfterAddTextType() const { return m_afterAddTextType; }
    void SetAfterAddTextType(DimAddTextStepType value) { m_afterAddTextType = value; }
    CString GetAfterAddText1() const { return m_afterAddText1; }
    int SetAfterAddText1(const CString& text);
    CString GetAfterAddText2() const { return m_afterAddText2; }
    int SetAfterAddText2(const CString& text);
    double GetAfterAddTextSizeRatio() const { return m_afterAddTextSizeRatio; }
    int SetAfterAddTextSizeRatio(double value);
    TextVerticalTrueUpType GetAfterAddTextVerticalTrueUpType() const { return m_afterAddTextVerticalTrueUpType; }
    void SetAfterAddTextVerticalTrueUpType(TextVerticalTrueUpType value) { m_afterAddTextVerticalTrueUpType = value; }
    TextHorizonTrueUpType GetAfterAddTextHorizonTrueUpType() const { return m_afterAddTextHorizonTrueUpType; }
    void SetAfterAddTextHorizonTrueUpType(TextHorizonTrueUpType value) { m_afterAddTextHorizonTrueUpType = value; }
    short GetColorNo() const { return m_colorNo; }
    int SetColorNo(short value);
    COLORREF GetColor() const { return m_color; }
    int SetColor(COLORREF value);
    short GetLineTypeNo() const { return m_lineTypeNo; }
    int SetLineTypeNo(short value);
    short GetWidthNo() const { return m_widthNo; }
    int SetWidthNo(short value);
    double GetLineWidth() const { return m_lineWidth; }
    int SetLineWidth(double value);
    int GetProjectionColorDifferentDim() const { return m_projectionColorDifferentDim; }
    void SetProjectionColorDifferentDim(int flag) { m_projectionColorDifferentDim = static_cast<BYTE>(flag); }
    short GetProjectionColorNo() const { return m_projectionColorNo; }
    int SetProjectionColorNo(short value);
    COLORREF GetProjectionColorRef() const { return m_projectionColorRef; }
    // Stores the colour as given and returns nothing, unlike SetColor, so the caller cannot learn
    // from it whether the value was a proper colour. The base's colour check wants the top byte to
    // be zero: 0x000000FF passes and 0x01000000 does not.
    void SetProjectionColorRef(COLORREF color) { m_projectionColorRef = color; }
    int GetProjectionLTypeDifferentDim() const { return m_projectionLTypeDifferentDim; }
    void SetProjectionLTypeDifferentDim(int flag) { m_projectionLTypeDifferentDim = static_cast<BYTE>(flag); }
    short GetProjectionLTypeNo() const { return m_projectionLTypeNo; }
    int SetProjectionLTypeNo(short value);
    int GetProjectionWidthDifferentDim() const { return m_projectionWidthDifferentDim; }
    void SetProjectionWidthDifferentDim(int flag) { m_projectionWidthDifferentDim = static_cast<BYTE>(flag); }
    short GetProjectionWidthNo() const { return m_projectionWidthNo; }
    int SetProjectionWidthNo(short value);
    double GetProjectionWidth() const { return m_projectionWidth; }
    int SetProjectionWidth(double value);
    int GetDimTextColorDifferentDim() const { return m_dimTextColorDifferentDim; }
    void SetDimTextColorDifferentDim(int flag) { m_dimTextColorDifferentDim = static_cast<BYTE>(flag); }
    int GetAutoArrowPosition() const { return m_autoArrowPosition; }
    void SetAutoArrowPosition(int flag) { m_autoArrowPosition = static_cast<BYTE>(flag); }
    int GetAutoOutsideLength() const { return m_autoOutsideLength; }
    void SetAutoOutsideLength(int flag) { m_autoOutsideLength = static_cast<BYTE>(flag); }
    int GetAutoHorizonPos() const { return m_autoHorizonPos; }
    void SetAutoHorizonPos(int flag) { m_autoHorizonPos = static_cast<BYTE>(flag); }
    OverTextArrowSizeMode GetOverTextArrowSizeMode() const { return m_overTextArrowSizeMode; }
    void SetOverTextArrowSizeMode(OverTextArrowSizeMode value) { m_overTextArrowSizeMode = value; }

private:
    // Fills the fields as a feature holds them, past the setters' checks.
    friend class FeatureSettingConverter;

    static int CanSetPrecision(short precision);
    // Separate from CanSetPrecision because the two kinds of precision disagree about -1: for the
    // others it is the undefined marker, for this one an ordinary value. One shared check could
    // not tell the cases apart.
    static int CanSetToleranceAnglePrecision(short precision);
    // Takes just the text and no object, so one check can serve the five added texts alike and can
    // run before a field is touched.
    static int IsValidAddText(const CString& text);

    ArrowType m_arrowType1;
    ArrowType m_arrowType2;
    double m_arrowSize1;
    double m_arrowSize2;
    DimArrowPosition m_arrowPosition;
    double m_outsideLength1;
    double m_outsideLength2;
    DimProjectionLineMode m_projectionLineMode;
    double m_projectionOffsetOrLineLength1;
    double m_projectionOffsetOrLineLength2;
    double m_projectionExtension1;
    double m_projectionExtension2;
    // Flags are bytes and not bool because they need a third state for undefined besides off and
    // on. Compare with the value wanted instead of testing for nonzero.
    BYTE m_projectionShow1;
    BYTE m_projectionShow2;
    // Held by value, so the font lives and dies with the setting and two settings do not share one
    // TextSetting object. It has undefined fields of its own, so it can be partly defined.
    TextSetting m_dimTextFont;
    short m_precision;
    double m_round;
    DimValueAngleUnit m_angleUnit;
    short m_anglePrecision;
    AngleDMS_Precision m_angleDMSPrecision;
    BYTE m_zeroVisible;
    DimSeparateTextType m_separateTextType;
    BYTE m_addRPhi;
    DimValueVerticalPos m_verticalPos;
    DimValuePosHorizonPos m_horizonPos;
    double m_distance;
    DimValuePosAngleType m_posAngle;
    double m_dimValuePosAngle;
    BYTE m_toFullWidth;
    DimToleranceType m_toleranceType;
    double m_tolerance1;
    double m_tolerance2;
    BYTE m_visibleDimValue;
    short m_tolerancePrecision;
    DimValueAngleUnit m_toleranceAngleUnit;
    short m_toleranceAnglePrecision;
    AngleDMS_Precision m_toleranceAngleDMSPrecision;
    BYTE m_toleranceZeroVisible;
    double m_toleranceTextSizeRatio;
    TextVerticalTrueUpType m_toleranceVerticalTrueUpType;
    TextHorizonTrueUpType m_toleranceHorizonTrueUpType;
    BYTE m_toleranceAddParenthesis;
    CString m_preAddText;
    DimAddTextStepType m_middleAddTextType;
    CString m_middleAddText1;
    CString m_middleAddText2;
    double m_middleAddTextSizeRatio;
    TextVerticalTrueUpType m_middleAddTextVerticalTrueUpType;
    TextHorizonTrueUpType m_middleAddTextHorizonTrueUpType;
    DimAddTextStepType m_afterAddTextType;
    CString m_afterAddText1;
    CString m_afterAddText2;
    double m_afterAddTextSizeRatio;
    TextVerticalTrueUpType m_afterAddTextVerticalTrueUpType;
    TextHorizonTrueUpType m_afterAddTextHorizonTrueUpType;
    short m_colorNo;
    COLORREF m_color;
    short m_lineTypeNo;
    // The number and the width after it belong together. The base's pair check accepts a number
    // from 0 to 15 without looking at the width, and needs a usable width when the number is -1,
    // so change both in step.
    short m_widthNo;
    double m_lineWidth;
    BYTE m_projectionColorDifferentDim;
    short m_projectionColorNo;
    COLORREF m_projectionColorRef;
    BYTE m_projectionLTypeDifferentDim;
    short m_projectionLTypeNo;
    BYTE m_projectionWidthDifferentDim;
    short m_projectionWidthNo;
    double m_projectionWidth;
    BYTE m_dimTextColorDifferentDim;
    BYTE m_autoArrowPosition;
    BYTE m_autoOutsideLength;
    BYTE m_autoHorizonPos;
    OverTextArrowSizeMode m_overTextArrowSizeMode;
};
