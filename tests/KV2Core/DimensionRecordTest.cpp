/*
 * Checks the stored records of six kinds of dimension feature from two sides. Some tests fill a
 * feature, write its type code and record, let the factory read them back, and compare both the
 * bytes and the getters. Others build a record by hand for one file version, with the common part
 * and the dimension base first and the kind's own fields after, and either compare it with what a
 * feature writes or load it and look at the getters. Builder and loader must be given the same
 * version, because the layout depends on it.
 */
#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "DimensionTestUtil.h"
#include "LinearDimension2dFeature.h"
#include "ParallelDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

using namespace dimensiontest;

namespace {

// Joins the parts in the order given, which is the order of the fields in the file. An empty list
// gives empty bytes, and nothing is put between the parts.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// An arrow record of an old file, as the arrow feature writes one: the common record without
// the attribute flag, then point, angle, size and type.
Bytes OldArrowRecord(int32_t type, double size)
{
    // Point and angle are fillers that no test reads back. They are there because the reader has
    // to step over them to reach the size: taken one field too early, a size of 1.5 would come out
    // as 45.
    RecordBytes r;
    // The version is fixed because callers use this form only for versions below 0x10002. The
    // arrow's line type is 1 here, while the tests give the dimension around it 7.
    AppendCommonRecord(r, 0x10001, 1);
    r.F64(3).F64(4).F64(45).F64(size).I32(type);
    return r.Get();
}

// The two parts that come before the own fields of a dimension. The line type number is a
// parameter of its own because it belongs to the common record and not to the base. Tests for
// 0x10001 pass 7, so that a line type of 1 after loading cannot be the stored value.
Bytes CommonAndBase(DWORD version, const DimensionBaseRecord& base = {}, int16_t lineTypeNo = 1)
{
    RecordBytes r;
    AppendCommonRecord(r, version, lineTypeNo);
    base.Append(r, version);
    return r.Get();
}

// The own fields of a linear record, with the values of a new linear dimension.
struct LinearRecord {
    // A test changes just the fields it is about. The remaining values must stay equal to those of
    // a new linear feature, since the byte test compares a whole record with them.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, projectionLength = 0, projectionAngle = 90, dimensionAngle = 0;
    int32_t mode = 0;
    double offset1 = 0, offset2 = 0, extension1 = 0, extension2 = 0;
    uint8_t show1 = 1, show2 = 1;
    double size1 = 2.5;
    int32_t type1 = 9;
    double size2 = 2.5;
    int32_t type2 = 9, position = 0;
    double outside1 = 300, outside2 = 300, round = 0;
    int32_t separate = 0;
    int16_t projectionLineType = 1;
    double projectionWidth = 0.13;

    // Built in three pieces, because the middle one, the arrows, changes its whole form with the
    // version while head and tail stay as they are, apart from the mode at the end of the head.
    Bytes Get(DWORD version) const
    {
        RecordBytes head;
        head.F64(x1).F64(y1).F64(x2).F64(y2).F64(projectionLength).F64(projectionAngle).F64(dimensionAngle);
        // At 0x10045 the offset follows the dimension angle directly. From 0x10046 on the mode
        // stands between them and moves all later fields back.
        if (version >= 0x10046)
            head.I32(mode);
        head.F64(offset1).F64(offset2).F64(extension1).F64(extension2).U8(show1).U8(show2);
        // Below 0x10002 each arrow is a complete record with its own common part. From 0x10002 on
        // an arrow is just its size and then its type, a different order from the parameters of
        // OldArrowRecord.
        Bytes arrows = version < 0x10002 ? Concat({OldArrowRecord(type1, size1), OldArrowRecord(type2, size2)})
                                         : RecordBytes().F64(size1).I32(type1).F64(size2).I32(type2).Get();
        RecordBytes tail;
        // The position is an integer in front of the two outside lengths, and the text separator
        // comes after the rounding value. The projection style closes the record, so a test that
        // reads the right projection width knows that the fields before it were read at their
        // proper lengths.
        tail.I32(position).F64(outside1).F64(outside2).F64(round).I32(separate);
        AppendProjectionStyle(tail, projectionLineType, projectionWidth);
        return Concat({head.Get(), arrows, tail.Get()});
    }
};

// The own fields of an angular record with a few values a new one does not have.
Bytes AngularRecord(DWORD version, double offset1, int32_t type1, double size1, int32_t type2,
    double size2, int16_t projectionLineType, double projectionWidth)
{
    // Same three pieces as the linear record. What differs is the geometry at the front and the
    // angle formats near the end.
    RecordBytes head;
    // Three points and then the radius. The 5 occurs once among the seven numbers, so a radius
    // read from the wrong place does not pass.
    head.F64(0).F64(0).F64(10).F64(0).F64(0).F64(10).F64(5);
    if (version >= 0x10046)
        head.I32(1);
    // Only the first offset comes from the caller. It is the first field after the place of the
    // mode, which makes it the one to show whether the reader handled the mode rightly.
    head.F64(offset1).F64(0).F64(0).F64(0).U8(1).U8(1);
    Bytes arrows = version < 0x10002 ? Concat({OldArrowRecord(type1, size1), OldArrowRecord(type2, size2)})
                                     : RecordBytes().F64(size1).I32(type1).F64(size2).I32(type2).Get();
    RecordBytes tail;
    // After the arrow position and the two outside lengths come four format numbers instead of the
    // rounding value and separator of a linear record. They are 1, 3, 0 and 2, all different, so
    // the DMS precision that a test reads back cannot have come from a neighbour.
    tail.I32(0).F64(300).F64(300).I32(1).I32(3).I32(0).I32(2);
    AppendProjectionStyle(tail, projectionLineType, projectionWidth);
    return Concat({head.Get(), arrows, tail.Get()});
}

// Like the angular record, but with centre, radius, start angle, end angle and projection length
// at the front, and with rounding and separator near the end as in a linear record.
Bytes ArcRecord(DWORD version, double offset1, int32_t type1, double size1, int32_t type2, double size2,
    int16_t projectionLineType, double projectionWidth)
{
    RecordBytes head;
    head.F64(1).F64(2).F64(10).F64(0).F64(90).F64(5);
    if (version >= 0x10046)
        head.I32(1);
    // The two show flags differ, 1 and 0, so that reading the first in place of the second is
    // noticed.
    head.F64(offset1).F64(0).F64(0).F64(0).U8(1).U8(0);
    Bytes arrows = version < 0x10002 ? Concat({OldArrowRecord(type1, size1), OldArrowRecord(type2, size2)})
                                     : RecordBytes().F64(size1).I32(type1).F64(size2).I32(type2).Get();
    RecordBytes tail;
    // Arrow position 1, both outside lengths 300, rounding 0.5 and separator 2, followed by the
    // projection style.
    tail.I32(1).F64(300).F64(300).F64(0.5).I32(2);
    AppendProjectionStyle(tail, projectionLineType, projectionWidth);
    return Concat({head.Get(), arrows, tail.Get()});
}

// A radius has one arrow and no projection lines. So there is a single arrow record in old files,
// one outside length, no projection style at the end, and no field that depends on 0x10046.
Bytes RadiusRecord(DWORD version, int32_t type1, double size1)
{
    Bytes points = RecordBytes().F64(10).F64(0).F64(0).F64(0).Get();
    Bytes arrow = version < 0x10002 ? OldArrowRecord(type1, size1) : RecordBytes().F64(size1).I32(type1).Get();
    // Position 1, outside length 12, rounding 0.5, separator 1, and 0 in the last byte, which the
    // test reads back through GetAddRPhi.
    Bytes tail = RecordBytes().I32(1).F64(12).F64(0.5).I32(1).U8(0).Get();
    return Concat({points, arrow, tail});
}

// A radius record with a second arrow and a second outside length. The arrow form is again the
// only part that depends on the version.
Bytes DiameterRecord(DWORD version, int32_t type1, double size1, int32_t type2, double size2)
{
    Bytes points = RecordBytes().F64(-10).F64(0).F64(10).F64(0).Get();
    Bytes arrows = version < 0x10002 ? Concat({OldArrowRecord(type1, size1), OldArrowRecord(type2, size2)})
                                     : RecordBytes().F64(size1).I32(type1).F64(size2).I32(type2).Get();
    // The lengths 12 and 13 tell the two sides apart. The last byte is 1 here and 0 in the radius
    // record, so between them the tests read both values of that flag.
    Bytes tail = RecordBytes().I32(1).F64(12).F64(13).F64(0.5).I32(2).U8(1).Get();
    return Concat({points, arrows, tail});
}

// Every common dimension field set to a value a new dimension does not have.
void FillBase(Dimension2dFeatureBase& d)
{
    d.SetFeatureNo(31);
    // The number -1 and an explicit colour are set together, and the same is done for the line
    // width below, because number and value are separate fields and both have to come back.
    d.SetColorNo(-1);
    d.SetColor(RGB(9, 8, 7));
    d.SetLineTypeNo(4);
    d.SetLineWidthNo(-1);
    d.SetLineWidth(0.35);
    d.SetLayerID(6);
    // X and Y differ in size and in sign, so a swapped pair or a lost sign shows.
    d.SetValueTextPoint(gp_Pnt2d(12.5, -3.25));
    d.SetValueTextLocateOrigin(LocateTopRight);
    d.SetDimTextColorNo(200);
    d.SetDimTextColorRef(RGB(40, 50, 60));
    // Text outside ASCII, here and in the font name and one of the added texts, checks that the
    // characters survive being written and read, which plain letters alone would not show.
    d.SetValueText(CStringFromUtf8("φ12.5"));
    d.SetValueTextFontName(CStringFromUtf8("ＭＳ 明朝"));
    d.SetValueTextHeight(3.5);
    d.SetValueTextWidthRatio(0.8);
    d.SetValueTextBold(1);
    d.SetValueTextSlant(15);
    d.SetValueTextAngle(30);
    d.SetValueTextManualMode(1);
    d.SetValueTextPosFreeMode(DimTextPosFreeWithLeader);
    d.SetPrecision(4);
    d.SetZeroVisible(0);
    d.SetVerticalPos(DimValueBelow);
    d.SetHorizonPos(DimHorizonSpecified);
    d.SetDistance(-2.5);
    d.SetPosAngle(DimAngleGiven);
    d.SetToFullWidth(1);
    d.SetToleranceType(DimToleranceTwoTier);
    // The two tolerances have different sizes and opposite signs, so neither can pass for the
    // other.
    d.SetTolerance1(0.05);
    d.SetTolerance2(-0.02);
    d.SetVisibleDimValue(0);
    d.SetTolerancePrecision(3);
    d.SetToleranceZeroVisible(0);
    d.SetToleranceTextSizeRatio(0.75);
    d.SetToleranceVerticalTrueUpType(TextTrueUpMiddle);
    d.SetToleranceHorizonTrueUpType(TextTrueUpRight);
    d.SetToleranceAddParenthesis(1);
    d.SetPreAddText(CString("4-"));
    d.SetMiddleAddTextType(DimAddTextTwoTiers);
    // The first and second added texts differ, as do those after the value, which makes an
    // exchange within a pair visible.
    d.SetMiddleAddText1(CStringFromUtf8("キリ"));
    d.SetMiddleAddText2(CString("M2"));
    d.SetMiddleAddTextSizeRatio(0.6);
    d.SetMiddleAddTextVerticalTrueUpType(TextTrueUpTop);
    d.SetMiddleAddTextHorizonTrueUpType(TextTrueUpCenter);
    d.SetAfterAddTextType(DimAddTextTwoTiers);
    d.SetAfterAddText1(CString("deep"));
    d.SetAfterAddText2(CString("x2"));
    d.SetAfterAddTextSizeRatio(0.9);
    d.SetAfterAddTextVerticalTrueUpType(TextTrueUpMiddle);
    d.SetAfterAddTextHorizonTrueUpType(TextTrueUpRight);
    d.SetDimTextColorDifferentDim(1);
    d.SetAutoArrowPosition(0);
    d.SetAutoOutsideLength(0);
    d.SetOverTextArrowSizeMode(OverTextArrowNone);
    // Not part of the record.
    d.SetValueTextSpace(1.5);
}

// Compares through the getters, with exact equality even for floating-point values, because
// writing and reading do no arithmetic. EXPECT is used and not ASSERT, so one run reports all
// fields that differ. The value text space is left out on purpose: FillBase sets it to 1.5 but the
// record does not hold it, so it cannot come back. A new field of the record needs a line both
// here and in FillBase.
void ExpectSameBase(const Dimension2dFeatureBase& a, const Dimension2dFeatureBase& b)
{
    EXPECT_EQ(a.GetFeatureNo(), b.GetFeatureNo());
    EXPECT_EQ(a.GetColorNo(), b.GetColorNo());
    EXPECT_EQ(a.GetColor(), b.GetColor());
    EXPECT_EQ(a.GetLineTypeNo(), b.GetLineTypeNo());
    EXPECT_EQ(a.GetLineWidthNo(), b.GetLineWidthNo());
    EXPECT_EQ(a.GetLineWidth(), b.GetLineWidth());
    EXPECT_EQ(a.GetLayerID(), b.GetLayerID());
    EXPECT_EQ(a.GetValueTextPoint().X(), b.GetValueTextPoint().X());
    EXPECT_EQ(a.GetValueTextPoint().Y(), b.GetValueTextPoint().Y());
    EXPECT_EQ(a.GetValueTextLocateOrigin(), b.GetValueTextLocateOrigin());
    EXPECT_EQ(a.GetDimTextColorNo(), b.GetDimTextColorNo());
    EXPECT_EQ(a.GetDimTextColorRef(), b.GetDimTextColorRef());
    EXPECT_EQ(a.GetValueText(), b.GetValueText());
    EXPECT_EQ(a.GetValueTextFontName(), b.GetValueTextFontName());
    EXPECT_EQ(a.GetValueTextHeight(), b.GetValueTextHeight());
    EXPECT_EQ(a.GetValueTextWidthRatio(), b.GetValueTextWidthRatio());
    EXPECT_EQ(a.GetValueTextBold(), b.GetValueTextBold());
    EXPECT_EQ(a.GetValueTextSlant(), b.GetValueTextSlant());
    EXPECT_EQ(a.GetValueTextAngle(), b.GetValueTextAngle());
    EXPECT_EQ(a.GetValueTextManualMode(), b.GetValueTextManualMode());
    EXPECT_EQ(a.GetValueTextPosFreeMode(), b.GetValueTextPosFreeMode());
    EXPECT_EQ(a.GetPrecision(), b.GetPrecision());
    EXPECT_EQ(a.GetZeroVisible(), b.GetZeroVisible());
    EXPECT_EQ(a.GetVerticalPos(), b.GetVerticalPos());
    EXPECT_EQ(a.GetHorizonPos(), b.GetHorizonPos());
    EXPECT_EQ(a.GetDistance(), b.GetDistance());
    EXPECT_EQ(a.GetPosAngle(), b.GetPosAngle());
    EXPECT_EQ(a.GetToFullWidth(), b.GetToFullWidth());
    EXPECT_EQ(a.GetToleranceType(), b.GetToleranceType());
    EXPECT_EQ(a.GetTolerance1(), b.GetTolerance1());
    EXPECT_EQ(a.GetTolerance2(), b.GetTolerance2());
    EXPECT_EQ(a.GetVisibleDimValue(), b.GetVisibleDimValue());
    EXPECT_EQ(a.GetTolerancePrecision(), b.GetTolerancePrecision());
    EXPECT_EQ(a.GetToleranceZeroVisible(), b.GetToleranceZeroVisible());
    EXPECT_EQ(a.GetToleranceTextSizeRatio(), b.GetToleranceTextSizeRatio());
    EXPECT_EQ(a.GetToleranceVerticalTrueUpType(), b.GetToleranceVerticalTrueUpType());
    EXPECT_EQ(a.GetToleranceHorizonTrueUpType(), b.GetToleranceHorizonTrueUpType());
    EXPECT_EQ(a.GetToleranceAddParenthesis(), b.GetToleranceAddParenthesis());
    EXPECT_EQ(a.GetPreAddText(), b.GetPreAddText());
    EXPECT_EQ(a.GetMiddleAddTextType(), b.GetMiddleAddTextType());
    EXPECT_EQ(a.GetMiddleAddText1(), b.GetMiddleAddText1());
    EXPECT_EQ(a.GetMiddleAddText2(), b.GetMiddleAddText2());
    EXPECT_EQ(a.GetMiddleAddTextSizeRatio(), b.GetMiddleAddTextSizeRatio());
    EXPECT_EQ(a.GetMiddleAddTextVerticalTrueUpType(), b.GetMiddleAddTextVerticalTrueUpType());
    EXPECT_EQ(a.GetMiddleAddTextHorizonTrueUpType(), b.GetMiddleAddTextHorizonTrueUpType());
    EXPECT_EQ(a.GetAfterAddTextType(), b.GetAfterAddTextType());
    EXPECT_EQ(a.GetAfterAddText1(), b.GetAfterAddText1());
    EXPECT_EQ(a.GetAfterAddText2(), b.GetAfterAddText2());
    EXPECT_EQ(a.GetAfterAddTextSizeRatio(), b.GetAfterAddTextSizeRatio());
    EXPECT_EQ(a.GetAfterAddTextVerticalTrueUpType(), b.GetAfterAddTextVerticalTrueUpType());
    EXPECT_EQ(a.GetAfterAddTextHorizonTrueUpType(), b.GetAfterAddTextHorizonTrueUpType());
    EXPECT_EQ(a.GetDimTextColorDifferentDim(), b.GetDimTextColorDifferentDim());
    EXPECT_EQ(a.GetAutoArrowPosition(), b.GetAutoArrowPosition());
    EXPECT_EQ(a.GetAutoOutsideLength(), b.GetAutoOutsideLength());
    EXPECT_EQ(a.GetOverTextArrowSizeMode(), b.GetOverTextArrowSizeMode());
}

// The fields that linear, angular and arc-length dimensions share, set and compared alike.
template <class D>
void FillProjectionAndArrows(D& d)
{
    // A template because it needs nothing from the classes but setters of the same names. Mode,
    // offsets, extensions and flags all precede the arrows in the record, so an error there also
    // disturbs the arrow fields.
    d.SetProjectionLineMode(DimProjectionLength);
    // The four lengths 1.25, 2.25, 3.25 and 4.25 are all different, so one landing in the field of
    // another is caught.
    d.SetProjectionOffsetOrLineLength1(1.25);
    d.SetProjectionOffsetOrLineLength2(2.25);
    d.SetProjectionExtension1(3.25);
    d.SetProjectionExtension2(4.25);
    // One flag off and one on, so the pair cannot be exchanged unnoticed.
    d.SetProjectionShow1(0);
    d.SetProjectionShow2(1);
    d.SetArrowType1(ArrowFilledTriangle);
    d.SetArrowSize1(1.75);
    d.SetArrowType2(ArrowSlash);
    d.SetArrowSize2(2.75);
    d.SetArrowPosition(DimArrowOutside);
    d.SetOutsideLength1(11);
    d.SetOutsideLength2(12);
    d.SetProjectionColorDifferentDim(1);
    // Again -1 in the number together with an explicit colour. The width below is set in the same
    // way.
    d.SetProjectionColorNo(-1);
    d.SetProjectionColorRef(RGB(7, 7, 7));
    d.SetProjectionLTypeDifferentDim(1);
    d.SetProjectionLTypeNo(20);
    d.SetProjectionWidthDifferentDim(1);
    d.SetProjectionWidthNo(-1);
    d.SetProjectionWidth(0.5);
}

// Counterpart of FillProjectionAndArrows: a field added there has to be compared here too, or
// losing it would be seen only in the byte comparison of RoundTrip.
template <class D>
void ExpectSameProjectionAndArrows(const D& a, const D& b)
{
    EXPECT_EQ(a.GetProjectionLineMode(), b.GetProjectionLineMode());
    EXPECT_EQ(a.GetProjectionOffsetOrLineLength1(), b.GetProjectionOffsetOrLineLength1());
    EXPECT_EQ(a.GetProjectionOffsetOrLineLength2(), b.GetProjectionOffsetOrLineLength2());
    EXPECT_EQ(a.GetProjectionExtension1(), b.GetProjectionExtension1());
    EXPECT_EQ(a.GetProjectionExtension2(), b.GetProjectionExtension2());
    EXPECT_EQ(a.GetProjectionShow1(), b.GetProjectionShow1());
    EXPECT_EQ(a.GetProjectionShow2(), b.GetProjectionShow2());
    EXPECT_EQ(a.GetArrowType1(), b.GetArrowType1());
    EXPECT_EQ(a.GetArrowSize1(), b.GetArrowSize1());
    EXPECT_EQ(a.GetArrowType2(), b.GetArrowType2());
    EXPECT_EQ(a.GetArrowSize2(), b.GetArrowSize2());
    EXPECT_EQ(a.GetArrowPosition(), b.GetArrowPosition());
    EXPECT_EQ(a.GetOutsideLength1(), b.GetOutsideLength1());
    EXPECT_EQ(a.GetOutsideLength2(), b.GetOutsideLength2());
    EXPECT_EQ(a.GetProjectionColorDifferentDim(), b.GetProjectionColorDifferentDim());
    EXPECT_EQ(a.GetProjectionColorNo(), b.GetProjectionColorNo());
    EXPECT_EQ(a.GetProjectionColorRef(), b.GetProjectionColorRef());
    EXPECT_EQ(a.GetProjectionLTypeDifferentDim(), b.GetProjectionLTypeDifferentDim());
    EXPECT_EQ(a.GetProjectionLTypeNo(), b.GetProjectionLTypeNo());
    EXPECT_EQ(a.GetProjectionWidthDifferentDim(), b.GetProjectionWidthDifferentDim());
    EXPECT_EQ(a.GetProjectionWidthNo(), b.GetProjectionWidthNo());
    EXPECT_EQ(a.GetProjectionWidth(), b.GetProjectionWidth());
}

// The entry of a drawing: the type code, then the record; read back by the factory.
Bytes Entry(const Feature2dBase& f)
{
    // The type code is not part of what Record returns. It goes in front because the factory must
    // know the class before it can read the rest.
    return Concat({RecordBytes().I32(f.GetFeatureType()).Get(), Record(f)});
}

// Gives the caller ownership of the object that the factory creates. If reading throws, the
// assignment to the local pointer is never reached and the caller gets no object at all, which the
// truncation test relies on.
std::unique_ptr<Feature2dBase> ReadEntry(const Bytes& bytes)
{
    std::unique_ptr<Feature2dBase> f;
    // The bytes are read as the current version, so this helper suits entries made by Entry and
    // not the hand-built old records, which go through LoadAs.
    featuretest::LoadBytes(bytes, [&](CArchive& ar) { f.reset(Feature2dBase::CreateObject(ar, kCurrentVersion)); });
    return f;
}

// Writes a feature, reads it back and hands the copy to the caller. The result is null if the
// factory built something other than a D, so callers check it before they use it.
template <class D>
std::unique_ptr<D> RoundTrip(const D& d)
{
    std::unique_ptr<Feature2dBase> f = ReadEntry(Entry(d));
    // Writing the copy again must give the same bytes. This covers stored fields that a test does
    // not compare by getter, but it would not notice two fields exchanged in both writer and
    // reader.
    EXPECT_EQ(Record(*f), Record(d));
    return std::unique_ptr<D>(dynamic_cast<D*>(f.release()));
}

// Shows which text properties a dimension does not store. After loading they must equal those of a
// fresh text, although the features were saved with other values, such as the space of 1.5 from
// FillBase.
void ExpectTextOutsideTheRecordIsDefault(const Dimension2dFeatureBase& d)
{
    Text2dFeature text;
    d.GetTextFeature(text);
    const Text2dFeature fresh;
    EXPECT_EQ(text.GetLineSpace(), fresh.GetLineSpace());
    EXPECT_EQ(text.GetLayoutWidth(), fresh.GetLayoutWidth());
    EXPECT_EQ(text.GetLayoutHeight(), fresh.GetLayoutHeight());
    EXPECT_EQ(text.GetSpace(), fresh.GetSpace());
}

TEST(DimensionRecordTest, LinearAndParallelRecordsGiveBackEveryField)
{
    LinearDimension2dFeature linear;
    FillBase(linear);
    Text2dFeature text;
    // The text is fetched, changed and put back. Starting from a fresh text instead would hand
    // defaults to SetTextFeature in place of what FillBase has set.
    linear.GetTextFeature(text);
    // Line space, layout width and layout height are not in the record. They are set so that the
    // check on the copy can tell a value that was dropped from one that was never changed.
    text.SetLineSpace(2.0);
    text.SetLayoutWidth(40.0);
    text.SetLayoutHeight(6.0);
    linear.SetTextFeature(text);
    FillProjectionAndArrows(linear);
    linear.SetPoint(gp_Pnt2d(1.5, 2.5), gp_Pnt2d(30.5, 2.5));
    // A negative length checks that the sign is kept.
    linear.SetProjectionLength(-8);
    // Projection angle 100 and dimension angle 10 keep the difference of 90 that the defaults 90
    // and 0 have, while both values are new.
    linear.SetProjectionAngle(100);
    linear.SetDimensionAngle(10);
    linear.SetRound(0.5);
    linear.SetSeparateTextType(DimSeparateComma);

    std::unique_ptr<LinearDimension2dFeature> back = RoundTrip(linear);
    ASSERT_NE(back, nullptr);
    ExpectSameBase(*back, linear);
    ExpectSameProjectionAndArrows(*back, linear);
    // The getters look at some of the coordinates. The others are covered by RoundTrip: a start Y
    // that was lost would be written again as something other than 2.5.
    EXPECT_EQ(back->GetStartPoint().X(), 1.5);
    EXPECT_EQ(back->GetEndPoint().X(), 30.5);
    EXPECT_EQ(back->GetEndPoint().Y(), 2.5);
    EXPECT_EQ(back->GetProjectionLength(), -8.0);
    EXPECT_EQ(back->GetProjectionAngle(), 100.0);
    EXPECT_EQ(back->GetDimensionAngle(), 10.0);
    EXPECT_EQ(back->GetRound(), 0.5);
    EXPECT_EQ(back->GetSeparateTextType(), DimSeparateComma);
    ExpectTextOutsideTheRecordIsDefault(*back);

    ParallelDimension2dFeature parallel;
    // The parallel dimension takes its values from the filled linear one, so the two records can
    // be compared byte for byte at the end.
    parallel.Copy(&linear, 3);
    std::unique_ptr<ParallelDimension2dFeature> parallelBack = RoundTrip(parallel);
    ASSERT_NE(parallelBack, nullptr);
    ExpectSameBase(*parallelBack, parallel);
    // The same record but for the type code of the entry.
    EXPECT_EQ(Record(parallel), Record(linear));
}

TEST(DimensionRecordTest, RadiusAndDiameterRecordsGiveBackEveryField)
{
    RadiusDimension2dFeature radius;
    FillBase(radius);
    // Start and end differ in X, which is the coordinate compared below.
    radius.SetPoint(gp_Pnt2d(10, 1), gp_Pnt2d(2, 1));
    radius.SetArrowType1(ArrowFilledCircle);
    radius.SetArrowSize1(3.5);
    // A radius has one arrow and one outside length, so just the setters for the first side are
    // used.
    radius.SetArrowPosition(DimArrowOutside);
    radius.SetOutsideLength1(7);
    radius.SetRound(0.25);
    radius.SetSeparateTextType(DimSeparateSpace);
    radius.SetAddRPhi(0);
    std::unique_ptr<RadiusDimension2dFeature> r = RoundTrip(radius);
    ASSERT_NE(r, nullptr);
    ExpectSameBase(*r, radius);
    EXPECT_EQ(r->GetStartPoint().X(), 10.0);
    EXPECT_EQ(r->GetEndPoint().X(), 2.0);
    EXPECT_EQ(r->GetArrowType1(), ArrowFilledCircle);
    EXPECT_EQ(r->GetArrowSize1(), 3.5);
    EXPECT_EQ(r->GetArrowPosition(), DimArrowOutside);
    EXPECT_EQ(r->GetOutsideLength1(), 7.0);
    EXPECT_EQ(r->GetRound(), 0.25);
    EXPECT_EQ(r->GetSeparateTextType(), DimSeparateSpace);
    EXPECT_EQ(r->GetAddRPhi(), 0);
    ExpectTextOutsideTheRecordIsDefault(*r);

    DiameterDimension2dFeature diameter;
    FillBase(diameter);
    diameter.SetPoint(gp_Pnt2d(-4, 0), gp_Pnt2d(4, 0));
    diameter.SetArrowType1(ArrowCircle);
    // Sizes 1.5 and 2.0 and outside lengths 8 and 9 differ between the sides, so an exchange of
    // first and second is found.
    diameter.SetArrowSize1(1.5);
    diameter.SetArrowType2(ArrowSquare);
    diameter.SetArrowSize2(2.0);
    diameter.SetArrowPosition(DimArrowOutside);
    diameter.SetOutsideLength1(8);
    diameter.SetOutsideLength2(9);
    diameter.SetRound(0.1);
    diameter.SetSeparateTextType(DimSeparateComma);
    diameter.SetAddRPhi(0);
    std::unique_ptr<DiameterDimension2dFeature> d = RoundTrip(diameter);
    ASSERT_NE(d, nullptr);
    ExpectSameBase(*d, diameter);
    EXPECT_EQ(d->GetStartPoint().X(), -4.0);
    EXPECT_EQ(d->GetEndPoint().X(), 4.0);
    EXPECT_EQ(d->GetArrowType1(), ArrowCircle);
    EXPECT_EQ(d->GetArrowSize1(), 1.5);
    EXPECT_EQ(d->GetArrowType2(), ArrowSquare);
    EXPECT_EQ(d->GetArrowSize2(), 2.0);
    EXPECT_EQ(d->GetArrowPosition(), DimArrowOutside);
    EXPECT_EQ(d->GetOutsideLength1(), 8.0);
    EXPECT_EQ(d->GetOutsideLength2(), 9.0);
    EXPECT_EQ(d->GetRound(), 0.1);
    EXPECT_EQ(d->GetSeparateTextType(), DimSeparateComma);
    EXPECT_EQ(d->GetAddRPhi(), 0);
}

TEST(DimensionRecordTest, AngularAndArcLengthRecordsGiveBackEveryField)
{
    AngularDimension2dFeature angular;
    FillBase(angular);
    FillProjectionAndArrows(angular);
    // Centre, start and end each have coordinates of their own, and the getters below take one
    // from each point.
    angular.SetCenterPoint(gp_Pnt2d(1, 2));
    angular.SetPoint(gp_Pnt2d(11, 2), gp_Pnt2d(1, 12));
    angular.SetRadius(6);
    angular.SetAngleUnit(DimAngleUnitDMS);
    // The value and its tolerance get different DMS precisions, since the two are separate fields
    // of the same type and could be mixed up.
    angular.SetAngleDMSPrecision(AngleDMS_Second3);
    angular.SetToleranceAngleUnit(DimAngleUnitDMS);
    angular.SetToleranceAngleDMSPrecision(AngleDMS_Minute);
    std::unique_ptr<AngularDimension2dFeature> a = RoundTrip(angular);
    ASSERT_NE(a, nullptr);
    ExpectSameBase(*a, angular);
    ExpectSameProjectionAndArrows(*a, angular);
    EXPECT_EQ(a->GetCenterPoint().Y(), 2.0);
    EXPECT_EQ(a->GetStartPoint().X(), 11.0);
    EXPECT_EQ(a->GetEndPoint().Y(), 12.0);
    EXPECT_EQ(a->GetRadius(), 6.0);
    EXPECT_EQ(a->GetAngleUnit(), DimAngleUnitDMS);
    EXPECT_EQ(a->GetAngleDMSPrecision(), AngleDMS_Second3);
    EXPECT_EQ(a->GetToleranceAngleUnit(), DimAngleUnitDMS);
    EXPECT_EQ(a->GetToleranceAngleDMSPrecision(), AngleDMS_Minute);

    ArcDimension2dFeature arc;
    FillBase(arc);
    FillProjectionAndArrows(arc);
    arc.SetCenterPoint(gp_Pnt2d(-1, -2));
    arc.SetRadius(7.5);
    // Start angle 20, end angle 110, radius 7.5 and projection length -3 are neighbours in the
    // record. With four different values a shift by one field cannot go unseen.
    arc.SetStartAngle(20);
    arc.SetEndAngle(110);
    arc.SetProjectionLength(-3);
    arc.SetRound(0.2);
    arc.SetSeparateTextType(DimSeparateSpace);
    std::unique_ptr<ArcDimension2dFeature> c = RoundTrip(arc);
    ASSERT_NE(c, nullptr);
    ExpectSameBase(*c, arc);
    ExpectSameProjectionAndArrows(*c, arc);
    EXPECT_EQ(c->GetCenterPoint().X(), -1.0);
    EXPECT_EQ(c->GetRadius(), 7.5);
    EXPECT_EQ(c->GetStartAngle(), 20.0);
    EXPECT_EQ(c->GetEndAngle(), 110.0);
    EXPECT_EQ(c->GetProjectionLength(), -3.0);
    EXPECT_EQ(c->GetRound(), 0.2);
    EXPECT_EQ(c->GetSeparateTextType(), DimSeparateSpace);
}

// Compares the writer with a layout that does not come from the writer. A round trip still passes
// when reader and writer change in the same way, but files already saved would then be misread,
// and this test fails.
TEST(DimensionRecordTest, LinearRecordBytesFollowTheFieldTables)
{
    // Many fields stay untouched here, so the test also fixes the defaults of a new linear
    // dimension: they must match those in DimensionBaseRecord and LinearRecord.
    LinearDimension2dFeature d;
    d.SetValueText(CString("100"));
    d.SetValueTextPoint(gp_Pnt2d(50, 25));
    d.SetValueTextPosFreeMode(DimTextPosFree);
    d.SetToleranceType(DimToleranceLimits);
    d.SetTolerance2(-0.5);
    d.SetMiddleAddText2(CString("B"));
    d.SetAfterAddTextSizeRatio(0.75);
    d.SetOverTextArrowSizeMode(OverTextArrowUnchanged);
    d.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(100, 0));
    d.SetProjectionLength(20);
    d.SetProjectionExtension2(2);
    d.SetArrowType2(ArrowFilledTriangle);
    d.SetSeparateTextType(DimSeparateComma);
    d.SetProjectionWidth(0.25);

    DimensionBaseRecord base;
    base.text = "100";
    base.x = 50;
    base.y = 25;
    // Enumeration values are given as plain numbers from here on, because numbers are what a file
    // holds. DimTextPosFree has to be stored as 1, DimToleranceLimits as 3 and
    // OverTextArrowUnchanged as 0. Renumbering an enumerator would break old files, and it shows
    // here and not in a round trip.
    base.freeMode = 1;
    base.toleranceType = 3;
    base.tolerance2 = -0.5;
    base.middle2 = "B";
    base.afterRatio = 0.75;
    base.overTextMode = 0;
    LinearRecord own;
    own.x2 = 100;
    own.projectionLength = 20;
    own.extension2 = 2;
    // The number stored for ArrowFilledTriangle. The separator 1 in the next line stands for
    // DimSeparateComma.
    own.type2 = 6;
    own.separate = 1;
    own.projectionWidth = 0.25;
    EXPECT_EQ(Record(d), Concat({CommonAndBase(kCurrentVersion, base), own.Get(kCurrentVersion)}));
}

// In the one-byte form only a stored 1 means free placement. The other values tried, 0, 2 and 255,
// all read as placement by setting, so the byte is not simply converted to the enumeration.
TEST(DimensionRecordTest, FilesBefore0x10050HoldTheFreeModeInOneByte)
{
    const struct {
        uint8_t stored;
        DimTextPosFreeMode read;
    } cases[] = {{0, DimTextPosBySetting}, {1, DimTextPosFree}, {2, DimTextPosBySetting}, {255, DimTextPosBySetting}};
    for (const auto& c : cases) {
        DimensionBaseRecord base;
        base.freeMode = c.stored;
        base.overTextMode = 1; // read from the right place after the byte
        LinearRecord own;
        // The projection style is the last thing in the record. If the reader took the wrong
        // number of bytes for the free mode, the later fields would shift and 0.75 would not come
        // back.
        own.projectionWidth = 0.75;
        auto d = LoadAs<LinearDimension2dFeature>(
            FeatureTypeLinearDimension, Concat({CommonAndBase(0x1004F, base), own.Get(0x1004F)}), 0x1004F);
        ASSERT_NE(d, nullptr);
        // The cast to int makes the message show a number, as a uint8_t would be printed as a
        // character.
        EXPECT_EQ(d->GetValueTextPosFreeMode(), c.read) << int(c.stored);
        EXPECT_EQ(d->GetOverTextArrowSizeMode(), OverTextArrowNone);
        EXPECT_EQ(d->GetProjectionWidth(), 0.75);
    }
}

TEST(DimensionRecordTest, FilesBefore0x10046HaveNoProjectionLineMode)
{
    const DWORD version = 0x10045;
    LinearRecord own;
    own.mode = 1; // not written at this version
    // The offset is the first field after the place where the mode would be. A reader that
    // expected a mode here would use up the first bytes of 7.5 and give a wrong offset.
    own.offset1 = 7.5;
    own.projectionWidth = 0.5;
    auto linear = LoadAs<LinearDimension2dFeature>(
        FeatureTypeLinearDimension, Concat({CommonAndBase(version), own.Get(version)}), version);
    ASSERT_NE(linear, nullptr);
    // With no mode in the record, the value of a new dimension remains.
    EXPECT_EQ(linear->GetProjectionLineMode(), DimProjectionOffset);
    EXPECT_EQ(linear->GetProjectionOffsetOrLineLength1(), 7.5);
    EXPECT_EQ(linear->GetProjectionWidth(), 0.5);

    auto angular = LoadAs<AngularDimension2dFeature>(
        FeatureTypeAngularDimension,
        Concat({CommonAndBase(version), AngularRecord(version, 7.5, 9, 2.5, 9, 2.5, 3, 0.5)}), version);
    ASSERT_NE(angular, nullptr);
    EXPECT_EQ(angular->GetProjectionLineMode(), DimProjectionOffset);
    EXPECT_EQ(angular->GetProjectionOffsetOrLineLength1(), 7.5);
    EXPECT_EQ(angular->GetRadius(), 5.0);
    EXPECT_EQ(angular->GetAngleDMSPrecision(), AngleDMS_Second1);
    // The stored line type 3 is kept at this version. Only below 0x10002 is it replaced by 1.
    EXPECT_EQ(angular->GetProjectionLTypeNo(), 3);
    EXPECT_EQ(angular->GetProjectionWidth(), 0.5);

    auto arc = LoadAs<ArcDimension2dFeature>(
        FeatureTypeArcDimension, Concat({CommonAndBase(version), ArcRecord(version, 7.5, 9, 2.5, 9, 2.5, 3, 0.5)}),
        version);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->GetProjectionLineMode(), DimProjectionOffset);
    EXPECT_EQ(arc->GetProjectionOffsetOrLineLength1(), 7.5);
    EXPECT_EQ(arc->GetEndAngle(), 90.0);
    EXPECT_EQ(arc->GetProjectionShow2(), 0);
    EXPECT_EQ(arc->GetRound(), 0.5);
    EXPECT_EQ(arc->GetProjectionWidth(), 0.5);
}

// Checks two rules for the oldest layout: arrows come as whole records of which just type and size
// are used, and the line types read as 1 whatever is stored.
TEST(DimensionRecordTest, FilesBefore0x10002EmbedArrowRecordsAndHaveOneLineType)
{
    const DWORD version = 0x10001;
    LinearRecord own;
    // The arrow types are given as stored numbers: 3 is ArrowCircleCut and 4 is ArrowCircle.
    own.type1 = 3;
    own.size1 = 1.5;
    own.type2 = 4;
    own.size2 = 2.0;
    // The projection line type is 5 and the dimension's own is 7. Neither is 1, so the expected 1
    // shows that the stored numbers are not used.
    own.projectionLineType = 5;
    own.projectionWidth = 0.5;
    auto linear = LoadAs<LinearDimension2dFeature>(
        FeatureTypeLinearDimension, Concat({CommonAndBase(version, {}, 7), own.Get(version)}), version);
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(linear->GetArrowType1(), ArrowCircleCut);
    EXPECT_EQ(linear->GetArrowSize1(), 1.5);
    EXPECT_EQ(linear->GetArrowType2(), ArrowCircle);
    EXPECT_EQ(linear->GetArrowSize2(), 2.0);
    EXPECT_EQ(linear->GetLineTypeNo(), 1);
    EXPECT_EQ(linear->GetProjectionLTypeNo(), 1);
    // The width comes after the line type. Its right value shows that the unused line type number
    // was still read and not left in the stream.
    EXPECT_EQ(linear->GetProjectionWidth(), 0.5);
    EXPECT_EQ(linear->HasAttributes(), 0);

    auto radius = LoadAs<RadiusDimension2dFeature>(
        FeatureTypeRadiusDimension, Concat({CommonAndBase(version, {}, 7), RadiusRecord(version, 3, 1.5)}), version);
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(radius->GetArrowType1(), ArrowCircleCut);
    EXPECT_EQ(radius->GetArrowSize1(), 1.5);
    EXPECT_EQ(radius->GetLineTypeNo(), 1);
    // Fields behind the embedded arrow. Reading the arrow record too short or too long would spoil
    // all of them.
    EXPECT_EQ(radius->GetArrowPosition(), DimArrowOutside);
    EXPECT_EQ(radius->GetOutsideLength1(), 12.0);
    EXPECT_EQ(radius->GetAddRPhi(), 0);

    auto diameter = LoadAs<DiameterDimension2dFeature>(
        FeatureTypeDiameterDimension,
        Concat({CommonAndBase(version, {}, 7), DiameterRecord(version, 3, 1.5, 5, 0.75)}), version);
    ASSERT_NE(diameter, nullptr);
    EXPECT_EQ(diameter->GetArrowType1(), ArrowCircleCut);
    EXPECT_EQ(diameter->GetArrowSize1(), 1.5);
    EXPECT_EQ(diameter->GetArrowType2(), ArrowFilledSquare);
    EXPECT_EQ(diameter->GetArrowSize2(), 0.75);
    EXPECT_EQ(diameter->GetLineTypeNo(), 1);
    // The second outside length is 13 against 12 for the first, and it lies behind two embedded
    // arrow records.
    EXPECT_EQ(diameter->GetOutsideLength2(), 13.0);
    EXPECT_EQ(diameter->GetAddRPhi(), 1);

    auto angular = LoadAs<AngularDimension2dFeature>(
        FeatureTypeAngularDimension,
        Concat({CommonAndBase(version, {}, 7), AngularRecord(version, 0, 3, 1.5, 2, 3.0, 5, 0.5)}), version);
    ASSERT_NE(angular, nullptr);
    EXPECT_EQ(angular->GetArrowType1(), ArrowCircleCut);
    EXPECT_EQ(angular->GetArrowSize1(), 1.5);
    EXPECT_EQ(angular->GetArrowType2(), ArrowSquare);
    EXPECT_EQ(angular->GetArrowSize2(), 3.0);
    EXPECT_EQ(angular->GetLineTypeNo(), 1);
    // The record holds 5 here, so 1 is again the rule at work. The arc below is given the same 5.
    EXPECT_EQ(angular->GetProjectionLTypeNo(), 1);
    EXPECT_EQ(angular->GetProjectionWidth(), 0.5);

    auto arc = LoadAs<ArcDimension2dFeature>(
        FeatureTypeArcDimension, Concat({CommonAndBase(version, {}, 7), ArcRecord(version, 0, 3, 1.5, 2, 3.0, 5, 0.5)}),
        version);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->GetArrowType1(), ArrowCircleCut);
    EXPECT_EQ(arc->GetArrowSize2(), 3.0);
    EXPECT_EQ(arc->GetLineTypeNo(), 1);
    EXPECT_EQ(arc->GetProjectionLTypeNo(), 1);
    EXPECT_EQ(arc->GetProjectionWidth(), 0.5);
}

// Values out of range do not make the load fail. A field with a rule keeps the value of a new
// dimension, and the fields read after it are not affected.
TEST(DimensionRecordTest, FieldsWithARuleKeepTheirDefaultsAndTheRestAreTakenAsRead)
{
    DimensionBaseRecord base;
    base.alignment = 9;
    base.colorNo = 300;
    base.font = "";
    base.height = -1;
    base.widthRatio = 0;
    base.slant = 90;
    // An angle is not refused but brought into one turn: -30 + 360 = 330, as expected below.
    base.angle = -30;
    base.precision = 7;
    base.tolerancePrecision = -1;
    // No rule: as stored.
    base.distance = 1e20;
    base.toleranceRatio = 5;
    base.vertical = 42;
    base.visibleValue = 7;
    auto d = LoadAs<LinearDimension2dFeature>(
        FeatureTypeLinearDimension, Concat({CommonAndBase(kCurrentVersion, base), LinearRecord().Get(kCurrentVersion)}));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetValueTextLocateOrigin(), LocateMiddleCenter);
    EXPECT_EQ(d->GetDimTextColorNo(), 0);
    EXPECT_EQ(d->GetValueTextFontName(), CStringFromUtf8("ＭＳ ゴシック"));
    EXPECT_EQ(d->GetValueTextHeight(), 100.0);
    EXPECT_EQ(d->GetValueTextWidthRatio(), 1.0);
    EXPECT_EQ(d->GetValueTextSlant(), 0.0);
    EXPECT_EQ(d->GetValueTextAngle(), 330.0);
    EXPECT_EQ(d->GetPrecision(), 2);
    EXPECT_EQ(d->GetTolerancePrecision(), 2);
    // The feature sets no limit here, unlike the dimension setting, which refuses a distance of
    // 1e15.
    EXPECT_EQ(d->GetDistance(), 1e20);
    EXPECT_EQ(d->GetToleranceTextSizeRatio(), 5.0);
    EXPECT_EQ(d->GetVerticalPos(), 42);
    EXPECT_EQ(d->GetVisibleDimValue(), 0); // the byte 7 is not "on"

    // A 257-byte font name is not kept either; a negative colour number is.
    base = DimensionBaseRecord();
    base.font = std::string(257, 'F');
    base.colorNo = -1;
    auto e = LoadAs<LinearDimension2dFeature>(
        FeatureTypeLinearDimension, Concat({CommonAndBase(kCurrentVersion, base), LinearRecord().Get(kCurrentVersion)}));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetValueTextFontName(), CStringFromUtf8("ＭＳ ゴシック"));
    // The rule for the colour number is not a plain lower bound of zero: -1 is kept, while the 300
    // above fell back to 0.
    EXPECT_EQ(e->GetDimTextColorNo(), -1);
}

// A file cut at any point must end in the archive's end-of-file exception, and neither in a
// half-read object nor in another error.
TEST(DimensionRecordTest, TruncatedRecordsRaiseTheArchiveException)
{
    std::vector<std::unique_ptr<Feature2dBase>> dimensions;
    for (FeatureType type : {FeatureTypeLinearDimension, FeatureTypeRadiusDimension, FeatureTypeDiameterDimension,
             FeatureTypeAngularDimension, FeatureTypeArcDimension, FeatureTypeParallelDimension}) {
        dimensions.emplace_back(Feature2dBase::CreateObject(type));
        // The text gives the record a string with content, so that some of the cuts fall inside
        // characters and not only inside numbers.
        dynamic_cast<Dimension2dFeatureBase*>(dimensions.back().get())->SetValueText(CString("12"));
    }
    for (const auto& d : dimensions) {
        // Adds the type code to each failure message, since the same checks run for all six kinds.
        SCOPED_TRACE(d->GetFeatureType());
        const Bytes full = Entry(*d);
        // The complete entry has to load first. Otherwise the exceptions below could come from a
        // bad entry and not from the cut.
        EXPECT_NE(ReadEntry(full), nullptr);
        // Tries all proper beginnings of the entry, from no bytes at all to one byte short. An
        // entry of 300 bytes would give lengths 0 to 299, the first few of which end inside the
        // type code.
        for (size_t n = 0; n < full.size(); ++n) {
            const Bytes part(full.begin(), full.begin() + n);
            // A new pointer for each length, so the null check below speaks about this cut and not
            // about an earlier one.
            std::unique_ptr<Feature2dBase> f;
            EXPECT_ARCHIVE_THROW(f = ReadEntry(part), CArchiveException::endOfFile);
            EXPECT_EQ(f, nullptr);
        }
    }
}

} // namespace
