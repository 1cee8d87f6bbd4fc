/*
 * Checks the arrow feature's defaults, setters, size table, stored form, copies and validation,
 * largely by way of serialized bytes. Record writes an arrow to a byte string and Read loads such
 * a string into a new arrow, so two arrows can be compared as a whole by comparing their records.
 * The setter test uses this to show that a refused call changes nothing that is stored. The
 * validation test edits the bytes directly, because the setters would refuse the bad values it
 * needs.
 */
#include "Arrow2dFeature.h"
#include "FeatureArchiveTestUtil.h"
#include "ValidateFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

using namespace featuretest;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

Bytes Record(Arrow2dFeature& arrow, DWORD version = 0x20000)
{
    return StoreBytes([&](CArchive& ar) { arrow.Serialize(ar, version); });
}

std::unique_ptr<Arrow2dFeature> Read(const Bytes& bytes, DWORD version = 0x20000)
{
    auto arrow = std::make_unique<Arrow2dFeature>();
    LoadBytes(bytes, [&](CArchive& ar) { arrow->Serialize(ar, version); });
    return arrow;
}

} // namespace

TEST(Arrow2dFeatureTest, Defaults)
{
    Arrow2dFeature arrow;
    EXPECT_EQ(arrow.GetFeatureType(), FeatureTypeArrow);
    EXPECT_EQ(arrow.GetArrowType(), ArrowOpen);
    EXPECT_EQ(arrow.GetSize(), 2.5);
    EXPECT_EQ(arrow.GetAngle(), 0.0);
    EXPECT_EQ(arrow.GetLineTypeNo(), 1);
    EXPECT_EQ(arrow.GetColorNo(), 0);
    // A tolerance of 0.0 demands the exact origin.
    EXPECT_TRUE(arrow.GetPoint().IsEqual(gp_Pnt2d(0, 0), 0.0));

    std::unique_ptr<Feature2dBase> made(Feature2dBase::CreateObject(FeatureTypeArrow));
    ASSERT_NE(dynamic_cast<Arrow2dFeature*>(made.get()), nullptr);
    EXPECT_EQ(made->GetLineTypeNo(), 1);
}

TEST(Arrow2dFeatureTest, SetterRules)
{
    // The lambdas capture nothing, so they convert to plain function pointers; kNaN and kInf can
    // be used in them because they live at namespace scope. The rows bracket the limits: a size
    // must be above 0 and is taken at 2.4e15 but refused at 2.5e15, and a type runs from 0 to 11.
    struct Case {
        const char* what;
        int (*apply)(Arrow2dFeature&);
        int result;
    } cases[] = {
        {"size 0", [](Arrow2dFeature& a) { return a.SetSize(0); }, 0},
        {"size -1", [](Arrow2dFeature& a) { return a.SetSize(-1); }, 0},
        {"size 2.5e15", [](Arrow2dFeature& a) { return a.SetSize(2.5e15); }, 0},
        {"size NaN", [](Arrow2dFeature& a) { return a.SetSize(kNaN); }, 0},
        {"size 1e-300", [](Arrow2dFeature& a) { return a.SetSize(1e-300); }, 1},
        {"size 2.4e15", [](Arrow2dFeature& a) { return a.SetSize(2.4e15); }, 1},
        {"type 12", [](Arrow2dFeature& a) { return a.SetArrowType(static_cast<ArrowType>(12)); }, 0},
        {"type -1", [](Arrow2dFeature& a) { return a.SetArrowType(static_cast<ArrowType>(-1)); }, 0},
        {"type 0", [](Arrow2dFeature& a) { return a.SetArrowType(ArrowNone); }, 1},
        {"type 11", [](Arrow2dFeature& a) { return a.SetArrowType(ArrowClosedTriangleUncut); }, 1},
        {"angle 400", [](Arrow2dFeature& a) { return a.SetAngle(400); }, 1},
        {"angle -30", [](Arrow2dFeature& a) { return a.SetAngle(-30); }, 1},
        {"angle NaN", [](Arrow2dFeature& a) { return a.SetAngle(kNaN); }, 0},
        {"angle inf", [](Arrow2dFeature& a) { return a.SetAngle(kInf); }, 0},
        {"point inf", [](Arrow2dFeature& a) { return a.SetPoint(gp_Pnt2d(kInf, 0)); }, 0},
        {"point", [](Arrow2dFeature& a) { return a.SetPoint(gp_Pnt2d(1, 2)); }, 1},
    };
    for (const Case& c : cases) {
        Arrow2dFeature arrow;
        // This record is the reference for both outcomes. A row with result 1 must therefore use a
        // value other than the default: setting size 2.5 would succeed and still fail EXPECT_NE.
        const Bytes before = Record(arrow);
        EXPECT_EQ(c.apply(arrow), c.result) << c.what;
        if (c.result == 0)
            EXPECT_EQ(Record(arrow), before) << c.what;
        else
            EXPECT_NE(Record(arrow), before) << c.what;
    }

    // The angle is kept as given, not reduced to 40. The refused type 12 must leave the ArrowNone
    // set just before it, not fall back to the default ArrowOpen.
    Arrow2dFeature arrow;
    arrow.SetAngle(400);
    EXPECT_EQ(arrow.GetAngle(), 400.0);
    arrow.SetArrowType(ArrowNone);
    EXPECT_EQ(arrow.GetArrowType(), ArrowNone);
    arrow.SetArrowType(static_cast<ArrowType>(12));
    EXPECT_EQ(arrow.GetArrowType(), ArrowNone);
}

TEST(Arrow2dFeatureTest, HorizonVerticalSize)
{
    // With s = 2 the expected 6 is 3 * s, 1 is s / 2 and d is about 1.414. The two types outside 0
    // to 11 give 0 for both sizes.
    const double s = 2.0;
    const double d = s * std::sin(M_PI / 4);
    struct Case {
        int type;
        double horizontal, vertical;
    } cases[] = {{0, 0, 0}, {1, 6, 1}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}, {5, 1, 1}, {6, 6, 1},
        {7, 1, 1}, {8, d, d}, {9, 6, 1}, {10, d, d}, {11, 6, 1}, {12, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        // No row expects -1, so an output that the call leaves unwritten shows up as a failure.
        double h = -1, v = -1;
        const ArrowType type = static_cast<ArrowType>(c.type);
        Arrow2dFeature::GetArrowHorizonVerticalSize(type, s, h, v);
        EXPECT_DOUBLE_EQ(h, c.horizontal) << c.type;
        EXPECT_DOUBLE_EQ(v, c.vertical) << c.type;
    }
}

TEST(Arrow2dFeatureTest, RecordFieldsAndRoundTrip)
{
    Arrow2dFeature arrow;
    arrow.SetColorNo(3);
    arrow.SetPoint(gp_Pnt2d(1.5, -2));
    arrow.SetAngle(400);
    arrow.SetSize(4);
    arrow.SetArrowType(ArrowSlash);
    const Bytes bytes = Record(arrow);

    // The common part comes first, 27 bytes ending in the one-byte attribute flag. Point, angle,
    // size and type follow, with ArrowSlash stored as 10.
    RecordBytes expected;
    expected.I32(-1).I16(3).U32(0).I16(1).I16(0).F64(0.0).I32(-1).U8(0);
    expected.F64(1.5).F64(-2).F64(400).F64(4).I32(10);
    EXPECT_EQ(bytes, expected.Get());

    auto back = Read(bytes);
    EXPECT_EQ(Record(*back), bytes);
    EXPECT_EQ(back->GetAngle(), 400.0);
    EXPECT_EQ(back->GetArrowType(), ArrowSlash);

    // Before 0x20000 the common record has no attribute flag.
    const Bytes old = Record(arrow, 0x10000);
    // Storing with 0x10000 still writes the flag, so it is cut out by hand to get the old layout.
    // It sits behind 4 + 2 + 4 + 2 + 2 + 8 + 4 = 26 bytes; left in, it would shift the fields
    // after it by one byte.
    Bytes trimmed = old;
    trimmed.erase(trimmed.begin() + 26);
    auto oldBack = Read(trimmed, 0x10000);
    EXPECT_EQ(oldBack->GetLayerID(), -1);
    EXPECT_EQ(oldBack->GetSize(), 4.0);
    EXPECT_EQ(oldBack->GetArrowType(), ArrowSlash);

    // Dropping two bytes cuts into the four-byte type at the end, so loading runs out of data in
    // the very last field.
    Bytes truncated(bytes.begin(), bytes.end() - 2);
    Arrow2dFeature target;
    EXPECT_ARCHIVE_THROW(LoadBytes(truncated, [&](CArchive& ar) { target.Serialize(ar, 0x20000); }),
        CArchiveException::endOfFile);
}

TEST(Arrow2dFeatureTest, CopyAndAssignment)
{
    Arrow2dFeature source;
    source.SetColorNo(5);
    source.SetPoint(gp_Pnt2d(3, 4));
    source.SetAngle(30);
    source.SetSize(7);
    source.SetArrowType(ArrowFilledCircle);
    FeatureAttribute attribute;
    attribute.AddAttribute(CString("a"), "1", TRUE);
    source.SetAttribute(attribute);

    // Mode 3 carries the arrow's own fields and the colour but not the attribute. Mode 1 further
    // down carries the colour and leaves the arrow type at its default.
    std::unique_ptr<Feature2dBase> copy(source.CopyObject(3));
    auto* arrow = static_cast<Arrow2dFeature*>(copy.get());
    EXPECT_EQ(arrow->GetArrowType(), ArrowFilledCircle);
    EXPECT_EQ(arrow->GetSize(), 7.0);
    EXPECT_EQ(arrow->GetColorNo(), 5);
    EXPECT_EQ(arrow->GetAttribute(), nullptr);

    std::unique_ptr<Feature2dBase> common(source.CopyObject(1));
    EXPECT_EQ(static_cast<Arrow2dFeature*>(common.get())->GetArrowType(), ArrowOpen);
    EXPECT_EQ(common->GetColorNo(), 5);

    Arrow2dFeature assigned;
    assigned = source;
    EXPECT_EQ(Record(assigned), Record(source));
    // Assignment does take the attribute along, as a separate object: the pointers must differ.
    ASSERT_NE(assigned.GetAttribute(), nullptr);
    EXPECT_NE(assigned.GetAttribute(), source.GetAttribute());
    Arrow2dFeature constructed(source);
    EXPECT_EQ(Record(constructed), Record(source));
}

TEST(Arrow2dFeatureTest, Validation)
{
    struct Case {
        const char* what;
        int32_t type;
        double size;
        int valid;
    } cases[] = {{"default", 9, 2.5, 1}, {"type 0", 0, 2.5, 1}, {"type 11", 11, 2.5, 1},
        {"type 12", 12, 2.5, 0}, {"type -1", -1, 2.5, 0}, {"size 0", 9, 0.0, 0},
        {"size 2.5e15", 9, 2.5e15, 0}, {"size NaN", 9, kNaN, 0}, {"size -1", 9, -1, 0}};
    for (const Case& c : cases) {
        Arrow2dFeature arrow;
        // The record ends with the size (8 bytes) and the type (4 bytes), hence the offsets 12 and
        // 4 from the end. They must change if a field is ever stored after these two. Loading
        // accepts the bad values, which leaves IsValidFeature to report them.
        Bytes bytes = Record(arrow);
        std::memcpy(&bytes[bytes.size() - 4], &c.type, 4);
        std::memcpy(&bytes[bytes.size() - 12], &c.size, 8);
        auto read = Read(bytes);
        EXPECT_EQ(ValidateFeature::IsValidFeature(read.get()), c.valid) << c.what;
    }
}
