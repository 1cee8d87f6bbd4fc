/*
 * Builds drawing records byte by byte and compares them with what the paper, part and base drawing
 * classes write, or feeds them to those classes and looks at the getters. DrawingRecord lays down
 * the common start, PartRecord adds the part's transform, and ReadRecord loads the result and
 * demands that no byte is left. The features follow in a block of their own, which is tested
 * separately. Malformed input must raise a CArchiveException, and the tests then check what the
 * object still holds.
 */
#include "DrawingTestUtil.h"
#include "GridSetting.h"
#include "Line2dFeature.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace drawingtest;
using featuretest::LoadBytes;
using featuretest::StoreBytes;

namespace {

constexpr DWORD kCurrent = 0x20000;

// The defaults give an X scale of 1/50, a Y scale of 1/25 and a turn of 90 degrees. Tests change
// single fields, so a different outcome can be traced to that field.
struct PartValues {
    double originX = 100, originY = 50;
    double numeratorX = 1, denominatorX = 50, numeratorY = 1, denominatorY = 25;
    double angle = 90;
    double reserved = 1.0;
    int separateY = 1;
};

// The common drawing record in the form of the version: id 5, name "det", state bits 11,
// feature count 2 where the version has one, the grid, the print range (1, 2)-(3, 4).
Rec DrawingRecord(DWORD version)
{
    Rec r;
    // This condition and the one for the count overlap at 0x1003C: that version holds both the id
    // and the count, older ones just the count, newer ones just the id.
    if (version >= 0x1003C)
        r.I32(5);
    r.Str("det").I32(11);
    if (version <= 0x1003C)
        r.I32(2);
    r.Append(GridRecord(version));
    if (version >= 0x20000)
        r.F64(1).F64(2).F64(3).F64(4);
    return r;
}

// Below 0x20000 the record ends after the reserved value, so v.separateY has no effect on the
// bytes of those versions.
Bytes PartRecord(DWORD version, const PartValues& v = PartValues())
{
    Rec r = DrawingRecord(version);
    r.I32(0).F64(v.originX).F64(v.originY);
    r.F64(v.numeratorX).F64(v.denominatorX).F64(v.numeratorY).F64(v.denominatorY);
    r.F64(v.angle).F64(v.reserved);
    if (version >= 0x20000)
        r.I32(v.separateY);
    return r.Get();
}

// Reads the record and checks that it was read to its end.
void ReadRecord(DrawingFeatureBase& drawing, const Bytes& bytes, DWORD version)
{
    // The remaining bytes are counted while the archive is still open. If the read throws, the
    // check is skipped and the exception reaches the caller, which the tests of bad input rely on.
    LoadBytes(bytes, [&](CArchive& ar) {
        drawing.SerializeDrawingFeature(ar, version);
        EXPECT_EQ(ar.GetRemaining(), 0u);
    });
}

// A version-0x1003B entry: type code and common record without attribute flag, then a line.
Rec& OldLineEntry(Rec& r, int featureNo, double endX)
{
    // Appends to the caller's record, so calls can be chained after the drawing record. The line
    // runs from (0, 0) to (endX, 0), and endX tells the entries apart after reading.
    r.I32(2).I32(featureNo).Put<int16_t>(0).Put<uint32_t>(0).Put<int16_t>(0).Put<int16_t>(0).F64(0).I32(3);
    return r.F64(0).F64(0).F64(endX).F64(0);
}

Line2dFeature* NewLine(double endX, int layerID)
{
    auto* line = new Line2dFeature;
    line->SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(endX, 1));
    line->SetLayerID(layerID);
    return line;
}

} // namespace

// Goes the full circle: write, compare with bytes made by hand, read, then write again.
TEST(DrawingRecord, PaperRecordOfTheCurrentVersion)
{
    TestPaper paper;
    paper.SetDrawingID(3);
    paper.SetDrawingName(CString("sheet"));
    paper.SetOrientType(PaperOrientPortrait);
    const Bytes bytes = StoreBytes([&](CArchive& ar) { paper.SerializeDrawingFeature(ar, kCurrent); });

    // The paper's grid was never touched, so its bytes must equal those of a fresh GridSetting;
    // GridRecord has values of its own and would not match.
    GridSetting defaults;
    Rec expected;
    expected.I32(3).Str("sheet").I32(15);
    expected.Append(StoreBytes([&](CArchive& ar) { defaults.Serialize(ar, kCurrent); }));
    expected.F64(0).F64(0).F64(0).F64(0); // no print range
    // A portrait sheet is written with the shorter side, 297, ahead of 420.
    expected.I32(3).I32(0).F64(297).F64(420);
    EXPECT_EQ(bytes, expected.Get());

    TestPaper read;
    ReadRecord(read, bytes, kCurrent);
    EXPECT_EQ(read.GetDrawingID(), 3);
    EXPECT_EQ(read.GetDrawingName(), CString("sheet"));
    EXPECT_EQ(read.GetOrientType(), PaperOrientPortrait);
    EXPECT_TRUE(read.GetPrintRange().IsVoid());
    // The second write also covers fields that no getter above looks at: one lost in reading would
    // change the bytes.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { read.SerializeDrawingFeature(ar, kCurrent); }), bytes);
}

TEST(DrawingRecord, FieldsByFileVersion)
{
    struct Case {
        DWORD version;
        int id; // 99: the id the reader gave is kept
        bool printRange;
        int separateY; // the flag is read from 0x20000 on
    };
    // The rows sit on both sides of the changes: the id appears between 0x1003B and 0x1003C, the
    // print range and the Y flag between 0x10050 and 0x20000.
    const Case cases[] = {
        {0x1003B, 99, false, 0},
        {0x1003C, 5, false, 0},
        {0x10050, 5, false, 0},
        {0x20000, 5, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version);
        TestPart part;
        // The id is set to a value that no record holds, so 99 afterwards proves that the reader
        // left it alone.
        part.SetDrawingID(99);
        ReadRecord(part, PartRecord(c.version), c.version);
        EXPECT_EQ(part.GetDrawingID(), c.id);
        EXPECT_EQ(part.GetDrawingName(), CString("det"));
        EXPECT_EQ(part.GetDrawingState(), DrawingStateDisplayOnly);
        EXPECT_EQ(part.GetPrintRange().IsVoid(), !c.printRange);
        EXPECT_EQ(part.IsScaleYEnabled(), c.separateY);
        double x = 0, y = 0;
        part.GetGridSetting()->GetStep(x, y);
        // The Y step and the second colour lie behind fields that exist in some versions only. A
        // reader that skips too much or too little would get shifted bytes here.
        EXPECT_EQ(y, 6.0);
        EXPECT_EQ(part.GetGridSetting()->GetColorRef2(), 0x445566u);
        // The transforms are rebuilt after reading.
        gp_Pnt2d p(50, 0);
        // The X scale turns (50, 0) into (1, 0), the 90 degree turn makes it (0, 1), and the
        // origin (100, 50) moves it to (100, 51). With y = 0 the Y scale plays no part, so the
        // result holds for either value of the flag.
        part.ConvertPointLocalToWorld(p);
        EXPECT_NEAR(p.X(), 100, 1e-9);
        EXPECT_NEAR(p.Y(), 51, 1e-9);
    }
}

TEST(DrawingRecord, PrintRangeCorners)
{
    TestPart part;
    ReadRecord(part, PartRecord(kCurrent), kCurrent);
    double xmin, ymin, xmax, ymax;
    part.GetPrintRange().Get(xmin, ymin, xmax, ymax);
    EXPECT_EQ(xmin, 1.0);
    EXPECT_EQ(ymax, 4.0);

    // Corners that coincide within 1e-7 read as no print range.
    Rec r;
    // The X corners are 5e-8 apart and the Y corners are equal, so the range is below the limit in
    // both directions.
    r.I32(1).Str("p").I32(15).Append(GridRecord(kCurrent)).F64(5).F64(5).F64(5 + 5e-8).F64(5);
    r.I32(3).I32(1).F64(420).F64(297);
    TestPaper paper;
    ReadRecord(paper, r.Get(), kCurrent);
    EXPECT_TRUE(paper.GetPrintRange().IsVoid());
}

TEST(DrawingRecord, PartDrawingReservedValueAndFlag)
{
    PartValues values;
    values.reserved = 5.0;
    values.separateY = 7;
    TestPart part;
    ReadRecord(part, PartRecord(kCurrent, values), kCurrent);
    // A nonzero flag such as 7 is brought to 1 on reading.
    EXPECT_EQ(part.IsScaleYEnabled(), 1);

    // Written back as 1.0, with the flag as 1: the record of the default values.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { part.SerializeDrawingFeature(ar, kCurrent); }),
        PartRecord(kCurrent));
}

TEST(DrawingRecord, PartDrawingWithUnusableTransformRaises)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each element starts from the usable defaults and gets one bad value. Besides NaN and
    // infinity, some finite values are refused too: a denominator of 0 or 1e-8, and a numerator of
    // 1e17.
    PartValues cases[8];
    cases[0].denominatorX = 0;
    cases[1].numeratorY = nan;
    cases[2].originX = inf;
    cases[3].angle = nan;
    cases[4].numeratorX = 1e17;
    cases[5].denominatorY = 1e-8;
    cases[6].originY = -inf;
    cases[7].angle = inf;
    for (const PartValues& values : cases) {
        TestPart part;
        EXPECT_ARCHIVE_THROW(ReadRecord(part, PartRecord(kCurrent, values), kCurrent),
            CArchiveException::genericException);
        // The records that leave X alone ask for 1/50, so a scale still at 1.0 shows that nothing
        // was stored before the check failed.
        EXPECT_EQ(part.GetScaleX(), 1.0);
    }
}

TEST(DrawingRecord, NegativeCountsRaise)
{
    Rec record;
    // At 0x1003B the record has no id and holds the feature count after the state bits, which is
    // where the -1 goes.
    record.Str("det").I32(15).I32(-1).Append(GridRecord(0x1003B));
    TestPaper paper;
    EXPECT_ARCHIVE_THROW(LoadBytes(record.Get(), [&](CArchive& ar) { paper.SerializeDrawingFeature(ar, 0x1003B); }),
        CArchiveException::genericException);

    Rec block;
    // In the current form the count heads the feature block instead, so the same rule is checked
    // there.
    block.I32(-3);
    EXPECT_ARCHIVE_THROW(LoadBytes(block.Get(), [&](CArchive& ar) { paper.SerializeShapeFeature(ar, kCurrent); }),
        CArchiveException::genericException);
    EXPECT_EQ(paper.GetFeatureCount(), 0);
}

TEST(DrawingRecord, FeatureBlockHoldsTheLiveFeatures)
{
    DrawingFeatureBase drawing;
    drawing.AddFeature(NewLine(1, 4));
    drawing.AddFeature(NewLine(2, 5));
    drawing.AddFeature(NewLine(3, 6));
    // The object is deleted first, while its position can still be looked up, and then the
    // position is cleared.
    delete drawing.GetFeature(2);
    drawing.DeleteFeature(2);
    const Bytes bytes = StoreBytes([&](CArchive& ar) { drawing.SerializeShapeFeature(ar, kCurrent); });

    Rec expected;
    expected.I32(2);
    // Clearing position 2 does not renumber the rest: the third line is still found at 3, though
    // the written count is 2. After reading, the two lines stand at 1 and 2.
    for (int position : {1, 3}) {
        // The type code is written ahead of the feature's own record, since the reader needs it to
        // create the right class.
        expected.I32(FeatureTypeLine);
        expected.Append(StoreBytes([&](CArchive& ar) { drawing.GetFeature(position)->Serialize(ar, kCurrent); }));
    }
    EXPECT_EQ(bytes, expected.Get());

    DrawingFeatureBase read;
    LoadBytes(bytes, [&](CArchive& ar) { read.SerializeShapeFeature(ar, kCurrent); });
    ASSERT_EQ(read.GetFeatureCount(), 2);
    const auto* second = dynamic_cast<const Line2dFeature*>(read.GetFeature(2));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetEndPoint().X(), 3.0);
    EXPECT_EQ(second->GetLayerID(), 6);
}

TEST(DrawingRecord, TruncatedFeatureBlockKeepsWhatWasRead)
{
    Rec block;
    block.I32(1000000); // far more than follow: nothing is reserved ahead
    block.I32(FeatureTypeLine);
    block.Append(StoreBytes([](CArchive& ar) {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0));
        line.Serialize(ar, kCurrent);
    }));
    DrawingFeatureBase read;
    // The first entry is complete; the archive runs out where the second should begin, and the
    // line already added stays in the drawing.
    EXPECT_ARCHIVE_THROW(LoadBytes(block.Get(), [&](CArchive& ar) { read.SerializeShapeFeature(ar, kCurrent); }),
        CArchiveException::endOfFile);
    EXPECT_EQ(read.GetFeatureCount(), 1);
}

TEST(DrawingRecord, OldFormReadsAsManyEntriesAsTheDrawingRecordCounts)
{
    const DWORD version = 0x1003B;
    Rec r = DrawingRecord(version); // count 2
    r.I32(3).I32(1).F64(420).F64(297);
    OldLineEntry(r, 8, 10);
    OldLineEntry(r, 9, 20);
    r.I32(777); // what follows the drawing stays unread

    TestPaper paper;
    LoadBytes(r.Get(), [&](CArchive& ar) {
        // The order matters: the old entries carry no count, so the second call depends on the 2
        // that the first one took from the drawing record.
        paper.SerializeDrawingFeature(ar, version);
        paper.SerializeOldShapeFeature(ar, version);
        // Exactly the four bytes of the 777 are left, so reading stopped after two entries.
        EXPECT_EQ(ar.GetRemaining(), 4u);
    });
    ASSERT_EQ(paper.GetFeatureCount(), 2);
    EXPECT_EQ(paper.GetFeature(1)->GetFeatureNo(), 8);
    const auto* second = dynamic_cast<const Line2dFeature*>(paper.GetFeature(2));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetEndPoint().X(), 20.0);

    // Written back, the old form is the same entries without a count.
    const Bytes old = StoreBytes([&](CArchive& ar) { paper.SerializeOldShapeFeature(ar, kCurrent); });
    const Bytes current = StoreBytes([&](CArchive& ar) { paper.SerializeShapeFeature(ar, kCurrent); });
    // Skips the four-byte count at the head of the current block; both were written with the same
    // version, so the entries must match byte for byte.
    EXPECT_EQ(Bytes(current.begin() + 4, current.end()), old);
}
