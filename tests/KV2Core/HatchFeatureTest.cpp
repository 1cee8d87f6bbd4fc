/*
 * Checks a hatch through its setters, its copies, its stored records and its validation. Most
 * tests start from SampleHatch and compare hatches by their serialized bytes, so one comparison
 * covers the format, the regions and the point together. Records of older layouts and damaged ones
 * are assembled field by field with RecordBytes and then read through Serialize with the matching
 * version number. That number decides which fields the reader expects, so a record and the version
 * passed with it must be changed together.
 */
#include "FeatureArchiveTestUtil.h"
#include "Hatch2dFeature.h"
#include "PatternHatchFormat.h"
#include "RegionTestUtil.h"
#include "SolidHatchFormat.h"
#include "UserDefinedHatchFormat.h"
#include "ValidateFeature.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

using namespace featuretest;
using namespace regiontest;

namespace {

constexpr DWORD kVersion = 0x20000;

Bytes Store(Feature2dBase& feature, DWORD version = kVersion)
{
    return StoreBytes([&](CArchive& ar) { feature.Serialize(ar, version); });
}

// Appends the float's four bytes unchanged by way of an integer of the same size, so 0.5f goes in
// as 0x3F000000. Returning the record lets further fields be chained on.
RecordBytes& F32(RecordBytes& r, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return r.U32(bits);
}

// The common record of files before 0x20000: no attribute flag.
RecordBytes& OldCommon(RecordBytes& r)
{
    return r.I32(-1).I16(0).U32(0).I16(0).I16(0).F64(0).I32(-1);
}

// A region of one circle, without the display byte when below 0x10002.
RecordBytes& OldCircleRegion(RecordBytes& r, DWORD version)
{
    // The region's common fields come first, then a feature count of 1, the type of that feature
    // and the feature's own record.
    OldCommon(r).I32(1).I32(FeatureTypeCircle);
    OldCommon(r).F64(0).F64(0).F64(5);
    // The byte is the region's display flag. Reading a region without it leaves the region hidden,
    // which OldRecords checks at 0x10000.
    if (version >= 0x10002)
        r.U8(1);
    return r;
}

// A pattern hatch whose outer region has colour 1 and whose two holes have colour 2. The differing
// colours matter: Regions relies on them to get the mixed answer from GetRegionColorNo.
Hatch2dFeature SampleHatch()
{
    Hatch2dFeature hatch;
    // The type has to be set before the format is fetched, because a new hatch is solid and
    // GetPatternHatchFormat answers null for it.
    hatch.SetHatchType(HatchFeatureTypePattern);
    hatch.GetPatternHatchFormat()->SetPatternType(static_cast<HatchPatternType>(12));
    hatch.GetPatternHatchFormat()->SetTransparency(0.5f);
    Region2dFeature outer = Square(0, 0, 10);
    outer.SetColorNo(1);
    hatch.SetOuterRegion(&outer);
    Region2dFeature hole = Square(2, 2, 2);
    hole.SetColorNo(2);
    // The hatch keeps its own copies, so one local region can be added twice and may go out of
    // scope when the hatch is returned.
    hatch.AddInnerRegions(&hole);
    hatch.AddInnerRegions(&hole);
    hatch.SetPoint(gp_Pnt2d(1, 1));
    hatch.SetColorNo(7);
    return hatch;
}

} // namespace

TEST(HatchFeatureTest, HatchTypeAndFormat)
{
    Hatch2dFeature hatch;
    EXPECT_EQ(hatch.GetHatchType(), HatchFeatureTypeSolid);
    ASSERT_NE(hatch.GetSolidHatchFormat(), nullptr);
    EXPECT_EQ(hatch.GetPatternHatchFormat(), nullptr);
    hatch.GetSolidHatchFormat()->SetTransparency(0.75f);

    // 3 and -1 lie just outside the three hatch types 0 to 2 and leave the hatch as it was.
    EXPECT_EQ(hatch.SetHatchType(static_cast<HatchFeatureType>(3)), 0);
    EXPECT_EQ(hatch.SetHatchType(static_cast<HatchFeatureType>(-1)), 0);
    // Setting the type the hatch already has succeeds without making a new format, so the
    // transparency of 0.75 survives.
    EXPECT_EQ(hatch.SetHatchType(HatchFeatureTypeSolid), 1);
    EXPECT_EQ(hatch.GetSolidHatchFormat()->GetTransparency(), 0.75f);

    EXPECT_EQ(hatch.SetHatchType(HatchFeatureTypeUserDefined), 1);
    EXPECT_EQ(hatch.GetSolidHatchFormat(), nullptr);
    ASSERT_NE(hatch.GetUserDefinedHatchFormat(), nullptr);
    EXPECT_EQ(hatch.GetUserDefinedHatchFormat()->GetPatternID(), -1);
    // Going to another type and back does make a new format, so the transparency is 0 again and
    // not 0.75.
    EXPECT_EQ(hatch.SetHatchType(HatchFeatureTypeSolid), 1);
    EXPECT_EQ(hatch.GetSolidHatchFormat()->GetTransparency(), 0.0f);
}

TEST(HatchFeatureTest, Regions)
{
    Hatch2dFeature hatch = SampleHatch();
    // 0x7FFF is the answer when the regions do not share one colour, here 1 outside and 2 in the
    // holes.
    EXPECT_EQ(hatch.GetRegionColorNo(), 0x7FFF);
    // A refused colour must not reach some of the regions and miss others, so the outer region and
    // a hole are both read back.
    EXPECT_EQ(hatch.SetRegionColorNo(300), 0);
    EXPECT_EQ(hatch.GetOuterRegion().GetColorNo(), 1);
    EXPECT_EQ(hatch.GetInnerRegion(0)->GetColorNo(), 2);
    EXPECT_EQ(hatch.SetRegionColorNo(5), 1);
    EXPECT_EQ(hatch.GetRegionColorNo(), 5);
    EXPECT_EQ(hatch.GetInnerRegion(1)->GetColorNo(), 5);

    EXPECT_EQ(hatch.GetRegionLineTypeNo(), 0);
    // 0x7FFF, which the colour getter uses to report differing regions, is refused as a line type.
    EXPECT_EQ(hatch.SetRegionLineTypeNo(0x7FFF), 0);
    EXPECT_EQ(hatch.SetRegionLineWidthNo(16), 0);
    EXPECT_EQ(hatch.SetRegionLineWidthNo(-1), 1);
    EXPECT_EQ(hatch.GetRegionLineWidthNo(), -1);

    EXPECT_EQ(hatch.GetRegionDisplayMode(), 0);
    Region2dFeature shown = Square(3, 3, 1);
    shown.SetDisplay(1);
    EXPECT_EQ(hatch.SetInnerRegions(1, &shown), 1);
    // The mode is 0 when all regions are hidden, 1 when all are shown and 2 when they differ. Here
    // one of the two holes has become visible.
    EXPECT_EQ(hatch.GetRegionDisplayMode(), 2);
    // A nonzero mode counts as shown, so 7 is read back as 1.
    EXPECT_EQ(hatch.SetRegionDisplayMode(7), 1);
    EXPECT_EQ(hatch.GetRegionDisplayMode(), 1);

    Region2dFeature empty;
    EXPECT_EQ(hatch.SetOuterRegion(&empty), 0);
    EXPECT_EQ(hatch.AddInnerRegions(&empty), 0);
    // An empty region is refused with 0 at a valid index, while an index past the last hole raises
    // an exception, as the checks below show.
    EXPECT_EQ(hatch.SetInnerRegions(0, &empty), 0);
    EXPECT_EQ(hatch.GetOuterRegion().GetFeatureCount(), 4);
    EXPECT_MFC_THROW(hatch.SetInnerRegions(2, &shown), CInvalidArgException);
    EXPECT_MFC_THROW(hatch.GetInnerRegion(2), CInvalidArgException);
    EXPECT_EQ(hatch.IsValidRegion(), 1);
    // Three points give two edges that do not close. Adding checks less than IsValidRegion does:
    // the open region is stored and only then makes the hatch's regions invalid.
    Region2dFeature open = LineRegion({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, 1)});
    hatch.AddInnerRegions(&open);
    EXPECT_EQ(hatch.IsValidRegion(), 0);
    hatch.RemoveAllInnerRegions();
    EXPECT_EQ(hatch.GetInnerRegionCount(), 0);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The refused point leaves the sample's point (1, 1) in place.
    EXPECT_EQ(hatch.SetPoint(gp_Pnt2d(nan, 0)), 0);
    EXPECT_EQ(hatch.GetPoint().X(), 1);
}

TEST(HatchFeatureTest, CopiesAreDeep)
{
    Hatch2dFeature hatch = SampleHatch();
    const Bytes bytes = Store(hatch);
    Hatch2dFeature copy(hatch);
    EXPECT_EQ(Store(copy), bytes);
    // The copy is changed in both its format and its regions. If either were shared with the
    // source, the source's bytes would no longer match.
    copy.GetPatternHatchFormat()->SetPatternType(HatchPatternCross);
    copy.SetRegionColorNo(9);
    EXPECT_EQ(Store(hatch), bytes);

    std::unique_ptr<Feature2dBase> clone(hatch.CopyObject(Feature2dBase::CopyAllParts));
    EXPECT_EQ(Store(*clone), bytes);
    Hatch2dFeature assigned;
    assigned = hatch;
    EXPECT_EQ(Store(assigned), bytes);
    // Going through a reference assigns the object to itself without the self-assignment warning
    // some compilers give. An assignment that cleared its target before reading the source would
    // lose everything here.
    Hatch2dFeature& alias = assigned;
    assigned = alias;
    EXPECT_EQ(Store(assigned), bytes);
}

TEST(HatchFeatureTest, RecordRoundTrip)
{
    for (HatchFeatureType type : {HatchFeatureTypeSolid, HatchFeatureTypePattern, HatchFeatureTypeUserDefined}) {
        Hatch2dFeature hatch = SampleHatch();
        // For the pattern type this changes nothing and the sample's format is stored; the other
        // two types are stored with a fresh default format.
        hatch.SetHatchType(type);
        const Bytes bytes = Store(hatch);
        std::unique_ptr<Feature2dBase> loaded(Feature2dBase::CreateObject(FeatureTypeHatch));
        Hatch2dFeature& target = *static_cast<Hatch2dFeature*>(loaded.get());
        // The target starts with two holes of its own. A reader that appended would end with four
        // and the bytes would differ.
        Hatch2dFeature other = SampleHatch();
        target = other; // reading replaces what was there
        LoadBytes(bytes, [&](CArchive& ar) { target.Serialize(ar, kVersion); });
        EXPECT_EQ(Store(target), bytes) << type;
        EXPECT_EQ(target.GetHatchType(), type);
    }
}

TEST(HatchFeatureTest, OldRecords)
{
    // 0x10049: the old format fields with the pattern type, no point.
    RecordBytes r;
    // After the common fields come the hatch type, pattern type, colour number, colour and
    // transparency, then the outer region, the hole count and the holes.
    OldCommon(r).I32(HatchFeatureTypePattern).I32(5).I16(3).U32(0x00FF00FF);
    F32(r, 0.5f);
    OldCircleRegion(r, 0x10049).I32(1);
    OldCircleRegion(r, 0x10049);
    // Starting from the sample, with its point at (1, 1) and two holes, shows that reading resets
    // a point the record lacks and drops the old holes.
    Hatch2dFeature hatch = SampleHatch();
    LoadBytes(r.Get(), [&](CArchive& ar) { hatch.Serialize(ar, 0x10049); });
    ASSERT_NE(hatch.GetPatternHatchFormat(), nullptr);
    EXPECT_EQ(hatch.GetPatternHatchFormat()->GetPatternType(), 5);
    EXPECT_EQ(hatch.GetPatternHatchFormat()->GetPatternColorNo(), 3);
    EXPECT_EQ(hatch.GetPatternHatchFormat()->GetPatternColor(), 0x00FF00FFu);
    EXPECT_EQ(hatch.GetPatternHatchFormat()->GetTransparency(), 0.5f);
    EXPECT_EQ(hatch.GetPoint().X(), 0);
    EXPECT_EQ(hatch.GetPoint().Y(), 0);
    EXPECT_EQ(hatch.GetOuterRegion().IsDisplay(), 1);
    ASSERT_EQ(hatch.GetInnerRegionCount(), 1);
    EXPECT_EQ(hatch.GetInnerRegion(0)->GetFeature(0)->GetFeatureType(), FeatureTypeCircle);

    // 0x10000: no pattern type, no display bytes; a pattern hatch keeps its default type.
    RecordBytes v0;
    // This is read into the hatch just loaded, which has pattern type 5 and one hole, so the
    // default type and the count of 0 below must come from the reading itself.
    OldCommon(v0).I32(HatchFeatureTypePattern).I16(4).U32(0x10);
    F32(v0, 0.25f);
    OldCircleRegion(v0, 0x10000).I32(0);
    LoadBytes(v0.Get(), [&](CArchive& ar) { hatch.Serialize(ar, 0x10000); });
    EXPECT_EQ(hatch.GetPatternHatchFormat()->GetPatternType(), HatchPatternHorizontal);
    EXPECT_EQ(hatch.GetPatternHatchFormat()->GetPatternColorNo(), 4);
    EXPECT_EQ(hatch.GetOuterRegion().IsDisplay(), 0);
    EXPECT_EQ(hatch.GetInnerRegionCount(), 0);

    // Old fields the setters refuse keep the defaults; a solid hatch takes the transparency.
    for (auto [type, patternType, transparency] : {std::tuple{HatchFeatureTypePattern, 60, 2.0f},
             std::tuple{HatchFeatureTypeSolid, 0, 0.125f},
             std::tuple{HatchFeatureTypeUserDefined, 0, 0.125f}}) {
        RecordBytes rec;
        // The layout does not depend on the hatch type: solid and user defined hatches carry the
        // pattern fields too, and the reader must consume them to reach the regions.
        OldCommon(rec).I32(type).I32(patternType).I16(1).U32(0);
        F32(rec, transparency);
        OldCircleRegion(rec, 0x10020).I32(0);
        Hatch2dFeature h;
        LoadBytes(rec.Get(), [&](CArchive& ar) { h.Serialize(ar, 0x10020); });
        EXPECT_EQ(h.GetHatchType(), type);
        // 60 is past the last pattern type, 52, and 2.0 is above the largest transparency, 1.
        if (type == HatchFeatureTypePattern) {
            EXPECT_EQ(h.GetPatternHatchFormat()->GetPatternType(), HatchPatternHorizontal);
            EXPECT_EQ(h.GetPatternHatchFormat()->GetTransparency(), 0.0f);
        } else if (type == HatchFeatureTypeSolid) {
            EXPECT_EQ(h.GetSolidHatchFormat()->GetTransparency(), 0.125f);
        } else {
            // This format has no use for the old fields, so its scale stays at the default.
            EXPECT_EQ(h.GetUserDefinedHatchFormat()->GetPatternScale(), 1.0);
        }
    }
}

TEST(HatchFeatureTest, DamagedRecords)
{
    // Builds a current record up to the hole count, with an outer region of no edges. No holes
    // follow, so a count of 100 must run into the end of the data.
    auto hatch = [](int type, int innerCount) {
        RecordBytes r;
        r.DefaultCommon().I32(type);
        F32(r, 0.0f).F64(0).F64(0);
        r.DefaultCommon().I32(0).U8(0).I32(innerCount);
        return r.Get();
    };
    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"type 3", hatch(3, 0), CArchiveException::genericException},
        {"type -1", hatch(-1, 0), CArchiveException::genericException},
        {"negative inner count", hatch(0, -1), CArchiveException::genericException},
        {"inner count past the end", hatch(0, 100), CArchiveException::endOfFile},
        {"sound", hatch(0, 0), -1},
    };
    for (const Case& c : cases) {
        // -1 means that the load raised nothing.
        int cause = -1;
        try {
            Hatch2dFeature h;
            LoadBytes(c.bytes, [&](CArchive& ar) { h.Serialize(ar, kVersion); });
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            // MFC exceptions are thrown by pointer and must be released with Delete once the cause
            // has been copied out.
            e->Delete();
        }
        EXPECT_EQ(cause, c.cause) << c.what;
    }
}

TEST(HatchFeatureTest, Validation)
{
    Hatch2dFeature solid;
    EXPECT_EQ(ValidateFeature::IsValidFeature(&solid), 0); // no outer edge
    Region2dFeature square = Square(0, 0, 4);
    solid.SetOuterRegion(&square);
    EXPECT_EQ(ValidateFeature::IsValidFeature(&solid), 1);

    // The copy takes over the valid outer region, so the results that follow depend on the format
    // alone.
    Hatch2dFeature user = solid;
    user.SetHatchType(HatchFeatureTypeUserDefined);
    EXPECT_EQ(ValidateFeature::IsValidFeature(&user), 0); // pattern id -1
    user.GetUserDefinedHatchFormat()->SetPatternID(0);
    EXPECT_EQ(ValidateFeature::IsValidFeature(&user), 1);

    Hatch2dFeature pattern = solid;
    pattern.SetHatchType(HatchFeatureTypePattern);
    EXPECT_EQ(ValidateFeature::IsValidFeature(&pattern), 1);
    // The setter takes -2 although validation rejects it, so a successful set does not prove a
    // format valid.
    pattern.GetPatternHatchFormat()->SetPatternColorNo(-2);
    EXPECT_EQ(ValidateFeature::IsValidFeature(&pattern), 0);

    // An inner region without edges can only come from a record.
    RecordBytes r;
    // The record is joined from three pieces: the hatch's own fields, the bytes of a stored square
    // as the outer region, and a tail with one hole.
    r.DefaultCommon().I32(HatchFeatureTypeSolid);
    F32(r, 0.0f).F64(0).F64(0);
    const Bytes outer = Store(square);
    Bytes bytes = r.Get();
    bytes.insert(bytes.end(), outer.begin(), outer.end());
    RecordBytes tail;
    // A hole count of 1, then a region with default common fields, no features and display off.
    // AddInnerRegions would refuse such a region, but reading accepts it, so validation has to
    // catch it.
    tail.I32(1).DefaultCommon().I32(0).U8(0);
    bytes.insert(bytes.end(), tail.Get().begin(), tail.Get().end());
    Hatch2dFeature holed;
    LoadBytes(bytes, [&](CArchive& ar) { holed.Serialize(ar, kVersion); });
    ASSERT_EQ(holed.GetInnerRegionCount(), 1);
    EXPECT_EQ(ValidateFeature::IsValidFeature(&holed), 0);

    // A region never enters a drawing on its own.
    EXPECT_EQ(ValidateFeature::IsValidFeature(&square), 0);
}
