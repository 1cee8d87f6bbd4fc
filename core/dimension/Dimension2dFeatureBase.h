#pragma once

#include "DimensionTypes.h"
#include "Feature2dBase.h"
#include "Text2dFeature.h"

#include <gp_Pnt2d.hxx>

class Arrow2dFeature;

// The common base of the six dimension features (types 50 to 55): the value text, embedded
// as a Text2dFeature, the formatting of the measured value, the tolerances, the added texts
// and the text and arrow placement flags, with the common dimension record that every
// dimension writes after the common feature record. Never created itself.
class Dimension2dFeatureBase : public Feature2dBase {
public:
    // Texts, font names included, are limited to this many CP932 bytes.
    static constexpr int MAX_TEXT_LENGTH = 256;
    static constexpr short MAX_PRECISION = 6;
    static constexpr double MIN_SIZE_RATIO = 0.25;
    static constexpr double MAX_SIZE_RATIO = 1.0;

    ~Dimension2dFeatureBase() override;

    Feature2dBase* CopyObject(WORD flags) const override = 0;
    // The common part and attributes as the flags say; under bit 1 the whole value text and
    // every dimension field, from a dimension source only.
    void Copy(const Feature2dBase* source, WORD flags) override;
    // The common feature record, then the 48 fields of the common dimension record.
    void Serialize(CArchive& ar, DWORD version) override;

    // The value text.
    CString GetValueText() const { return m_valueText.GetText(); }
    // Refuses more than 256 bytes.
    int SetValueText(const CString& text);
    CString GetValueTextFontName() const { return m_valueText.GetFontName(); }
    // Refuses more than 256 bytes; an empty name changes nothing and answers 1.
    int SetValueTextFontName(const CString& fontName);
    const gp_Pnt2d& GetValueTextPoint() const { return m_valueText.GetPoint(); }
    void GetValueTextPoint(gp_Pnt2d& point) const { point = m_valueText.GetPoint(); }
    int SetValueTextPoint(const gp_Pnt2d& point);
    LocateAlignment GetValueTextLocateOrigin() const { return m_valueText.GetAlignment(); }
    // Stores 0 to 8, ignores anything else; always 1.
    int SetValueTextLocateOrigin(LocateAlignment alignment);
    double GetValueTextAngle() const { return m_valueText.GetAngle(); }
    // Stores the angle brought into [0, 360); 1.
    int SetValueTextAngle(double angle);
    double GetValueTextHeight() const { return m_valueText.GetTextHeight(); }
    // Stores 0 <= h < 1e15, ignores anything else; always 1.
    int SetValueTextHeight(double height);
    double GetValueTextWidthRatio() const { return m_valueText.GetWidthRatio(); }
    // Accepts 0 < r < 1e15.
    int SetValueTextWidthRatio(double ratio);
    double GetValueTextSlant() const { return m_valueText.GetSlant(); }
    // Stores -85 to 85 degrees, ignores anything else; always 1.
    int SetValueTextSlant(double slant);
    double GetValueTextSpace() const { return m_valueText.GetSpace(); }
    int SetValueTextSpace(double space);
    double GetValueTextLineSpace() const { return m_valueText.GetLineSpace(); }
    int GetValueTextBold() const { return m_valueText.GetBold(); }
    void SetValueTextBold(int bold) { m_valueText.SetBold(bold); }
    // The embedded text's layout box computed from its string; its answer.
    int SetValueTextAutoLayoutRect();
    // The whole value text in or out, by Copy with flags 3.
    void SetTextFeature(const Text2dFeature& text);
    void GetTextFeature(Text2dFeature& text) const;

    // The value text's colour: the embedded text's colour number and reference.
    short GetDimTextColorNo() const { return m_valueText.GetColorNo(); }
    // Accepts 0 to 256.
    int SetDimTextColorNo(short colorNo);
    COLORREF GetDimTextColorRef() const { return m_valueText.GetColor(); }
    void SetDimTextColorRef(COLORREF color) { m_valueText.SetColor(color); }
    int GetDimTextColorDifferentDim() const { return m_dimTextColorDifferentDim == 1 ? 1 : 0; }
    void SetDimTextColorDifferentDim(int flag) { m_dimTextColorDifferentDim = Flag(flag); }

    int GetValueTextManualMode() const { return m_valueTextManualMode == 1 ? 1 : 0; }
    // Any non-zero argument is manual; 1.
    int SetValueTextManualMode(int manual);
    DimTextPosFreeMode GetValueTextPosFreeMode() const { return m_valueTextPosFreeMode; }
    void SetValueTextPosFreeMode(DimTextPosFreeMode mode) { m_valueTextPosFreeMode = mode; }

    // Value formatting. The precisions accept 0 to 6.
    short GetPrecision() const { return m_precision; }
    int SetPrecision(short precision);
    int GetZeroVisible() const { return m_zeroVisible == 1 ? 1 : 0; }
    void SetZeroVisible(int flag) { m_zeroVisible = Flag(flag); }
    int GetToFullWidth() const { return m_toFullWidth == 1 ? 1 : 0; }
    void SetToFullWidth(int flag) { m_toFullWidth = Flag(flag); }

    // Placement of the value text.
    DimValueVerticalPos GetVerticalPos() const { return m_verticalPos; }
    void SetVerticalPos(DimValueVerticalPos pos) { m_verticalPos = pos; }
    DimValuePosHorizonPos GetHorizonPos() const { return m_horizonPos; }
    void SetHorizonPos(DimValuePosHorizonPos pos) { m_horizonPos = pos; }
    double GetDistance() const { return m_distance; }
    // Accepts -1e15 < x < 1e15, as the tolerances.
    int SetDistance(double distance);
    DimValuePosAngleType GetPosAngle() const { return m_posAngle; }
    void SetPosAngle(DimValuePosAngleType type) { m_posAngle = type; }

    // Tolerances.
    DimToleranceType GetToleranceType() const { return m_toleranceType; }
    void SetToleranceType(DimToleranceType type) { m_toleranceType = type; }
    double GetTolerance1() const { return m_tolerance1; }
    int SetTolerance1(double tolerance);
    double GetTolerance2() const { return m_tolerance2; }
    int SetTolerance2(double tolerance);
    int GetVisibleDimValue() const { return m_visibleDimValue == 1 ? 1 : 0; }
    void SetVisibleDimValue(int flag) { m_visibleDimValue = Flag(flag); }
    short GetTolerancePrecision() const { return m_tolerancePrecision; }
    int SetTolerancePrecision(short precision);
    int GetToleranceZeroVisible() const { return m_toleranceZeroVisible == 1 ? 1 : 0; }
    void SetToleranceZeroVisible(int flag) { m_toleranceZeroVisible = Flag(flag); }
    // The size ratios accept 0.25 to 1.
    double GetToleranceTextSizeRatio() const { return m_toleranceTextSizeRatio; }
    int SetToleranceTextSizeRatio(double ratio);
    TextVerticalTrueUpType GetToleranceVerticalTrueUpType() const { return m_toleranceVerticalTrueUp; }
    void SetToleranceVerticalTrueUpType(TextVerticalTrueUpType type) { m_toleranceVerticalTrueUp = type; }
    TextHorizonTrueUpType GetToleranceHorizonTrueUpType() const { return m_toleranceHorizonTrueUp; }
    void SetToleranceHorizonTrueUpType(TextHorizonTrueUpType type) { m_toleranceHorizonTrueUp = type; }
    int GetToleranceAddParenthesis() const { return m_toleranceAddParenthesis == 1 ? 1 : 0; }
    void SetToleranceAddParenthesis(int flag) { m_toleranceAddParenthesis = Flag(flag); }

    // Added texts; each refuses more than 256 bytes.
    CString GetPreAddText() const { return m_preAddText; }
    int SetPreAddText(const CString& text);
    DimAddTextStepType GetMiddleAddTextType() const { return m_middleAddTextType; }
    void SetMiddleAddTextType(DimAddTextStepType type) { m_middleAddTextType = type; }
    CString GetMiddleAddText1() const { return m_middleAddText1; }
    int SetMiddleAddText1(const CString& text);
    CString GetMiddleAddText2() const { return m_middleAddText2; }
    int SetMiddleAddText2(const CString& text);
    double GetMiddleAddTextSizeRatio() const { return m_middleAddTextSizeRatio; }
    int SetMiddleAddTextSizeRatio(double ratio);
    TextVerticalTrueUpType GetMiddleAddTextVerticalTrueUpType() const { return m_middleAddTextVerticalTrueUp; }
    void SetMiddleAddTextVerticalTrueUpType(TextVerticalTrueUpType type) { m_middleAddTextVerticalTrueUp = type; }
    TextHorizonTrueUpType GetMiddleAddTextHorizonTrueUpType() const { return m_middleAddTextHorizonTrueUp; }
    void SetMiddleAddTextHorizonTrueUpType(TextHorizonTrueUpType type) { m_middleAddTextHorizonTrueUp = type; }
    DimAddTextStepType GetAfterAddTextType() const { return m_afterAddTextType; }
    void SetAfterAddTextType(DimAddTextStepType type) { m_afterAddTextType = type; }
    CString GetAfterAddText1() const { return m_afterAddText1; }
    int SetAfterAddText1(const CString& text);
    CString GetAfterAddText2() const { return m_afterAddText2; }
    int SetAfterAddText2(const CString& text);
    double GetAfterAddTextSizeRatio() const { return m_afterAddTextSizeRatio; }
    int SetAfterAddTextSizeRatio(double ratio);
    TextVerticalTrueUpType GetAfterAddTextVerticalTrueUpType() const { return m_afterAddTextVerticalTrueUp; }
    void SetAfterAddTextVerticalTrueUpType(TextVerticalTrueUpType type) { m_afterAddTextVerticalTrueUp = type; }
    TextHorizonTrueUpType GetAfterAddTextHorizonTrueUpType() const { return m_afterAddTextHorizonTrueUp; }
    void SetAfterAddTextHorizonTrueUpType(TextHorizonTrueUpType type) { m_afterAddTextHorizonTrueUp = type; }

    // Arrows and the outside parts of the dimension line.
    int GetAutoArrowPosition() const { return m_autoArrowPosition == 1 ? 1 : 0; }
    void SetAutoArrowPosition(int flag) { m_autoArrowPosition = Flag(flag); }
    int GetAutoOutsideLength() const { return m_autoOutsideLength == 1 ? 1 : 0; }
    void SetAutoOutsideLength(int flag) { m_autoOutsideLength = Flag(flag); }
    OverTextArrowSizeMode GetOverTextArrowSizeMode() const { return m_overTextArrowSizeMode; }
    void SetOverTextArrowSizeMode(OverTextArrowSizeMode mode) { m_overTextArrowSizeMode = mode; }

protected:
    // The record versions at which the dimension records changed.
    static constexpr DWORD kArrowFieldsVersion = 0x10002;    // arrow size and type fields
    static constexpr DWORD kProjectionModeVersion = 0x10046; // projection line mode field
    static constexpr DWORD kFreeModeInt32Version = 0x10050;  // free mode as int32

    explicit Dimension2dFeatureBase(FeatureType type);
    Dimension2dFeatureBase(const Dimension2dFeatureBase& other);
    Dimension2dFeatureBase& operator=(const Dimension2dFeatureBase& other);

    // The one-byte form of the flag setters: 1 for the argument 1, else 0.
    static BYTE Flag(int value) { return value == 1 ? 1 : 0; }
    // One arrow of an own record: its size and an int32 type, or before kArrowFieldsVersion a
    // whole arrow record.
    static void ReadArrow(CArchive& ar, DWORD version, ArrowType& type, double& size);
    // The projection line mode of an own record: an int32 from kProjectionModeVersion on, the
    // offset mode before.
    static DimProjectionLineMode ReadProjectionLineMode(CArchive& ar, DWORD version);

private:
    void CopyDimensionFields(const Dimension2dFeatureBase& other);
    void LoadDimensionRecord(CArchive& ar, DWORD version);

    Text2dFeature m_valueText;
    BYTE m_valueTextManualMode;
    DimTextPosFreeMode m_valueTextPosFreeMode;
    short m_precision;
    BYTE m_zeroVisible;
    DimValueVerticalPos m_verticalPos;
    DimValuePosHorizonPos m_horizonPos;
    double m_distance;
    DimValuePosAngleType m_posAngle;
    BYTE m_toFullWidth;
    DimToleranceType m_toleranceType;
    double m_tolerance1;
    double m_tolerance2;
    BYTE m_visibleDimValue;
    short m_tolerancePrecision;
    BYTE m_toleranceZeroVisible;
    double m_toleranceTextSizeRatio;
    TextVerticalTrueUpType m_toleranceVerticalTrueUp;
    TextHorizonTrueUpType m_toleranceHorizonTrueUp;
    BYTE m_toleranceAddParenthesis;
    CString m_preAddText;
    DimAddTextStepType m_middleAddTextType;
    CString m_middleAddText1;
    CString m_middleAddText2;
    double m_middleAddTextSizeRatio;
    TextVerticalTrueUpType m_middleAddTextVerticalTrueUp;
    TextHorizonTrueUpType m_middleAddTextHorizonTrueUp;
    DimAddTextStepType m_afterAddTextType;
    CString m_afterAddText1;
    CString m_afterAddText2;
    double m_afterAddTextSizeRatio;
    TextVerticalTrueUpType m_afterAddTextVerticalTrueUp;
    TextHorizonTrueUpType m_afterAddTextHorizonTrueUp;
    BYTE m_dimTextColorDifferentDim;
    BYTE m_autoArrowPosition;
    BYTE m_autoOutsideLength;
    OverTextArrowSizeMode m_overTextArrowSizeMode;
};
