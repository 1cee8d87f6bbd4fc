/*
 * Gives setting tests a way to turn a setting into bytes and back, and settings filled with values
 * unlike the defaults. WriteBytes runs a callback on a storing archive over memory; RecordOf uses
 * it to serialize a setting, and ReadRecord loads such bytes into another one. The MakeDifferent
 * specialisations each fill one setting class, so a field that gets lost on the way can be
 * noticed. Settings that embed a font build it with MakeDifferentFont and adjust it before handing
 * it over.
 */
#pragma once

#include "BalloonSetting.h"
#include "DimensionSetting.h"
#include "GeneralFeatureSetting.h"
#include "HatchSetting.h"
#include "LeadSetting.h"
#include "Mfc.h"
#include "MfcTestUtil.h"
#include "PointMarkerSetting.h"
#include "TextSetting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Archive helpers for the setting tests: write a record into bytes and read one back.
namespace setting_test {

// RecordOf writes with this version; ReadRecord takes the version from its caller, so it can also
// read records laid out for another one.
constexpr DWORD CURRENT_VERSION = 0x20000;

template <class Write>
std::vector<BYTE> WriteBytes(Write write)
{
    CMemFile file;
    {
        // The archive buffers its output. Closing it in this inner scope flushes the last bytes to
        // the file before the buffer is read; without that the record could come out short.
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    // The pointer refers to memory of the local file, so the bytes are copied into the vector
    // while the file still exists.
    const BYTE* data = file.GetBufferPtr();
    return std::vector<BYTE>(data, data + file.GetLength());
}

template <class S>
std::vector<BYTE> RecordOf(S& setting)
{
    return WriteBytes([&](CArchive& ar) { setting.Serialize(ar, CURRENT_VERSION); });
}

// Reads the bytes with the given version and expects every byte to be consumed.
template <class S>
void ReadRecord(std::vector<BYTE> bytes, S& setting, DWORD version)
{
    // The file reads straight from the vector's memory without copying it. Taking the bytes by
    // value keeps that memory alive and unshared until the archive is closed.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    setting.Serialize(ar, version);
    // Catches a Serialize that reads too little. One that reads too much meets the end of the
    // file, which the archive reports by throwing.
    EXPECT_EQ(ar.GetRemaining(), 0u) << "record not read to its end";
    ar.Close();
}

// A font differing from the default in every field.
inline void MakeDifferentFont(TextSetting& s)
{
    // Each value has to stay unlike the default: if a default is changed to match, the font no
    // longer differs in that field and a loss there goes unnoticed.
    s.SetForEqualXYScaleSettingFlg(0);
    s.SetFontName("Arial");
    s.SetTextHeight(3.5);
    s.SetTextWidthRatio(0.8);
    s.SetSpace(0.25);
    s.SetLineSpace(1.5);
    s.SetBold(1);
    s.SetSlant(15);
    s.SetOrientType(TextOrientVertical);
    s.SetLocateOrigin(LocateBottomRight);
    s.SetColorNo(7);
    s.SetColor(RGB(10, 20, 30));
    s.SetOutLine(1);
    s.SetUpsidedown(1);
    s.SetReverseLeftRight(1);
}

// For each class: a setting that differs from the default one in every field, the base flag included.
template <class S>
void MakeDifferent(S& s);

// A full specialisation is an ordinary function, so it needs inline to be defined in a header that
// several sources include. The general template has no body, so a setting class without its own
// version fails to link.
template <>
inline void MakeDifferent(GeneralFeatureSetting& s)
{
    s.SetForEqualXYScaleSettingFlg(0);
    s.SetColorNo(5);
    s.SetColor(RGB(1, 2, 3));
    s.SetLineTypeNo(3);
    s.SetLineWidthNo(4);
    s.SetLineWidth(0.5);
}

template <>
inline void MakeDifferent(PointMarkerSetting& s)
{
    s.SetForEqualXYScaleSettingFlg(0);
    s.SetType(PointMarkerFilledTriangle);
    s.SetColorNo(9);
    s.SetColor(RGB(200, 0, 0));
    s.SetRotateAngle(45);
    s.SetSize(1.25);
}

// A text setting is itself the font, so the helper does it all, the base flag included.
template <>
inline void MakeDifferent(TextSetting& s)
{
    MakeDifferentFont(s);
}

template <>
inline void MakeDifferent(LeadSetting& s)
{
    s.SetForEqualXYScaleSettingFlg(0);
    s.SetType(ArrowFilledTriangle);
    s.SetSize(4);
    s.SetColorNo(12);
    s.SetColor(RGB(0, 0, 9));
    s.SetLineTypeNo(2);
    s.SetLineWidthNo(-1);
    s.SetLineWidth(0.7);
    TextSetting font;
    MakeDifferentFont(font);
    // Overrides the vertical orientation from MakeDifferentFont. The font is a local, so this has
    // to happen before SetTextFont passes it on.
    font.SetOrientType(TextOrientHorizontal);
    font.SetForEqualXYScaleSettingFlg(1); // the embedded font's flag is not in the record
    s.SetTextFont(font);
    s.SetTextColorDifferentLead(1);
    s.SetTextVerticalOrient(TextVerticalOrientCenter);
    // A negative distance also exercises the sign.
    s.SetVerticalDistance(-2);
    s.SetDistanceFromLastPoint(3);
    s.SetTextAngleType(TextAngleGiven);
    s.SetTextPosAngle(30);
    s.SetWithUnderLine(0);
    s.SetUnderLineExtension(1);
}

template <>
inline void MakeDifferent(BalloonSetting& s)
{
    s.SetForEqualXYScaleSettingFlg(0);
    s.SetType(BalloonSquare);
    s.SetSize(12);
    s.SetColorNo(3);
    s.SetColor(RGB(5, 5, 5));
    s.SetLineTypeNo(4);
    s.SetWidthNo(-1);
    s.SetLineWidth(0.35);
    TextSetting font;
    MakeDifferentFont(font);
    font.SetOrientType(TextOrientHorizontal);
    font.SetForEqualXYScaleSettingFlg(1); // the embedded font's flag is not in the record
    s.SetTextFont(font);
    s.SetTextColorDifferentBalloon(1);
    s.SetLeadArrowType(ArrowSlash);
    s.SetLeadArrowSize(1);
    s.SetLeadColorDifferentBalloon(1);
    // 256 does not fit in one byte, so a colour number cut to a byte would come back as 0 and be
    // noticed.
    s.SetLeadColorNo(256);
    s.SetLeadColor(RGB(0, 99, 0));
    // The flags that separate the lead from the balloon are switched on together with the lead's
    // own colour, line type and width, so both flag and value differ.
    s.SetLeadLineTypeDifferentBalloon(1);
    s.SetLeadLineTypeNo(5);
    s.SetLeadLineWidthDifferentBalloon(1);
    s.SetLeadLineWidthNo(6);
    s.SetLeadLineWidth(0.25);
}

template <>
inline void MakeDifferent(HatchSetting& s)
{
    s.SetForEqualXYScaleSettingFlg(0);
    s.SetHatchType(HatchFeatureTypeUserDefined);
    // Solid, pattern and region fields are all filled, whatever the hatch type, because a record
    // is compared as a whole.
    s.SetSolidColorNo(3);
    s.SetSolidColor(RGB(1, 2, 3));
    s.SetPatternType(HatchPatternSolidDiamond);
    s.SetPatternColorNo(256);
    s.SetPatternColor(RGB(4, 5, 6));
    // 0.5 is exact in binary, so it compares equal after passing through float or double.
    s.SetTransparency(0.5f);
    s.SetPatternID(12);
    s.SetRegionDisplayMode(1);
    s.SetRegionColorNo(7);
    s.SetRegionColor(RGB(7, 8, 9));
    s.SetRegionLineTypeNo(2);
    s.SetRegionLineWidthNo(-1);
    s.SetRegionLineWidth(0.5);
}

// Most numbered pairs get two different values, such as arrow sizes 3 and 4 or outside lengths 10
// and 11, so that swapping the first and second shows up.
template <>
inline void MakeDifferent(DimensionSetting& s)
{
    s.SetForEqualXYScaleSettingFlg(0);
    s.SetArrowType1(ArrowFilledTriangle);
    s.SetArrowType2(ArrowNone);
    s.SetArrowSize1(3);
    s.SetArrowSize2(4);
    s.SetArrowPosition(DimArrowOutside);
    s.SetOutsideLength1(10);
    s.SetOutsideLength2(11);
    s.SetProjectionLineMode(DimProjectionLength);
    s.SetProjectionOffsetOrLineLength1(1);
    s.SetProjectionOffsetOrLineLength2(2);
    s.SetProjectionExtension1(3);
    s.SetProjectionExtension2(0);
    s.SetProjectionShow1(0);
    s.SetProjectionShow2(0);
    TextSetting font;
    MakeDifferentFont(font);
    // Unlike the lead and balloon fonts, this one keeps the vertical orientation.
    font.SetForEqualXYScaleSettingFlg(1); // the embedded font's flag is not in the record
    s.SetDimTextFont(font);
    // The four precisions are 3, 4, 5 and 6, for length, angle, tolerance and tolerance angle, so
    // a value that lands in the wrong field is recognised.
    s.SetPrecision(3);
    s.SetRound(0.5);
    s.SetAngleUnit(DimAngleUnitDMS);
    s.SetAnglePrecision(4);
    s.SetAngleDMSPrecision(AngleDMS_Second4);
    s.SetZeroVisible(0);
    s.SetSeparateTextType(DimSeparateComma);
    s.SetAddRPhi(0);
    s.SetVerticalPos(DimValueCenter);
    s.SetHorizonPos(DimHorizonSpecified);
    s.SetDistance(-1.5);
    s.SetPosAngle(DimAngleGiven);
    s.SetDimValuePosAngle(45);
    s.SetToFullWidth(1);
    s.SetToleranceType(DimToleranceTheoretical);
    s.SetTolerance1(0.1);
    s.SetTolerance2(-0.2);
    s.SetVisibleDimValue(0);
    s.SetTolerancePrecision(5);
    s.SetToleranceAngleUnit(DimAngleUnitDMS);
    s.SetToleranceAnglePrecision(6);
    s.SetToleranceAngleDMSPrecision(AngleDMS_Degree);
    s.SetToleranceZeroVisible(0);
    s.SetToleranceTextSizeRatio(0.75);
    s.SetToleranceVerticalTrueUpType(TextTrueUpTop);
    s.SetToleranceHorizonTrueUpType(TextTrueUpRight);
    s.SetToleranceAddParenthesis(1);
    // The added texts M, A, B, C and D are all different for the same reason.
    s.SetPreAddText("M");
    s.SetMiddleAddTextType(DimAddTextTwoTiers);
    s.SetMiddleAddText1("A");
    s.SetMiddleAddText2("B");
    s.SetMiddleAddTextSizeRatio(0.25);
    s.SetMiddleAddTextVerticalTrueUpType(TextTrueUpMiddle);
    s.SetMiddleAddTextHorizonTrueUpType(TextTrueUpCenter);
    s.SetAfterAddTextType(DimAddTextTwoTiers);
    s.SetAfterAddText1("C");
    s.SetAfterAddText2("D");
    s.SetAfterAddTextSizeRatio(1);
    s.SetAfterAddTextVerticalTrueUpType(TextTrueUpTop);
    s.SetAfterAddTextHorizonTrueUpType(TextTrueUpRight);
    s.SetColorNo(6);
    s.SetColor(RGB(9, 8, 7));
    s.SetLineTypeNo(3);
    s.SetWidthNo(-1);
    s.SetLineWidth(0.35);
    s.SetProjectionColorDifferentDim(1);
    s.SetProjectionColorNo(2);
    s.SetProjectionColorRef(RGB(3, 3, 3));
    s.SetProjectionLTypeDifferentDim(1);
    s.SetProjectionLTypeNo(4);
    s.SetProjectionWidthDifferentDim(1);
    s.SetProjectionWidthNo(5);
    s.SetProjectionWidth(0.25);
    s.SetDimTextColorDifferentDim(1);
    s.SetAutoArrowPosition(0);
    s.SetAutoOutsideLength(0);
    s.SetAutoHorizonPos(0);
    s.SetOverTextArrowSizeMode(OverTextArrowNone);
}

} // namespace setting_test
