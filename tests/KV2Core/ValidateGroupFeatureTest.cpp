/*
 * Checks which groups and placed components ValidateFeature accepts. Values that the setters would
 * refuse are put into a record in memory and loaded through Serialize, so the validator meets them
 * as it would in a file. The group test also builds ordinary groups directly, and the component
 * test runs a table of ids, scales and angles through ReadComponent. Records are written and read
 * with the same kVersion, and their fields must stand in the order that Serialize reads them.
 */
#include "ValidateFeature.h"

#include "FeatureArchiveTestUtil.h"
#include "GroupComponentTestUtil.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace featuretest;
using namespace grouptest;

namespace {

constexpr DWORD kVersion = 0x20000;

// A placed component read from a record with the values given, past the setters' checks.
DrawComponent2dFeature ReadComponent(int32_t defineId, double scaleX, double scaleY, double angle = 0)
{
    // No feature type leads this record, because Serialize is called on an existing component and
    // no class has to be chosen.
    const Bytes bytes = RecordBytes()
                            .DefaultCommon()
                            .I32(defineId)
                            .F64(0)
                            .F64(0)
                            .F64(angle)
                            .F64(scaleX)
                            .F64(scaleY)
                            .I32(0)
                            .Get();
    DrawComponent2dFeature component;
    LoadBytes(bytes, [&](CArchive& ar) { component.Serialize(ar, kVersion); });
    return component;
}

TEST(ValidateGroupFeatureTest, GroupNeedsAMemberAndANameWithinTheLimit)
{
    DrawGroup2dFeature empty;
    EXPECT_EQ(ValidateFeature::IsValidFeature(&empty), 0);
    Line2dFeature line = Line(0, 0, 1, 0);
    DrawGroup2dFeature group = Group("g", {&line});
    EXPECT_EQ(ValidateFeature::IsValidFeature(&group), 1);
    // The members themselves are not checked here.
    Line2dFeature degenerate;
    DrawGroup2dFeature holdsInvalid = Group("", {&degenerate});
    EXPECT_EQ(ValidateFeature::IsValidFeature(&holdsInvalid), 1);

    // A name of 257 bytes can only come from a file.
    const Bytes bytes = StoreBytes([&](CArchive& ar) {
        // Writes a group record by hand: the common part through the base class only, then the
        // name, the member count 1, the member's type and the member itself. Calling the group's
        // own Serialize would write the name of the empty group instead.
        empty.Feature2dBase::Serialize(ar, kVersion);
        ar << CString(std::string(257, 'n').c_str()) << 1 << static_cast<int>(FeatureTypeLine);
        line.Serialize(ar, kVersion);
    });
    DrawGroup2dFeature longName;
    LoadBytes(bytes, [&](CArchive& ar) { longName.Serialize(ar, kVersion); });
    // Proves that the long name arrived whole. Without it a failed load would leave an empty
    // group, which is also invalid, and the last check would pass for the wrong reason.
    ASSERT_EQ(longName.GetGroupName().GetLength(), 257);
    EXPECT_EQ(ValidateFeature::IsValidFeature(&longName), 0);
}

TEST(ValidateGroupFeatureTest, ComponentScalesAndDefinitionId)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The sign of a scale does not matter, only its size: -2 and -1e-7 pass, while -0.5e-7 fails
    // for being too small and 1e15 for being too large. Id 0 is accepted and -1 is not.
    struct Case {
        int32_t id;
        double scaleX, scaleY, angle;
        int expected;
    } cases[] = {
        {0, 1, 1, 0, 1},
        {5, -2, 0.5, 30, 1},
        {-1, 1, 1, 0, 0},
        {0, 0.99e-7, 1, 0, 0},
        {0, 1, -0.5e-7, 0, 0},
        {0, 1e15, 1, 0, 0},
        {0, 1, nan, 0, 0},
        {0, 1, 1, nan, 0},
        {0, 1e-7, -1e-7, 0, 1},
    };
    for (const Case& c : cases) {
        DrawComponent2dFeature component = ReadComponent(c.id, c.scaleX, c.scaleY, c.angle);
        EXPECT_EQ(ValidateFeature::IsValidFeature(&component), c.expected)
            << c.id << " " << c.scaleX << " " << c.scaleY << " " << c.angle;
    }
    DrawComponent2dFeature fresh;
    EXPECT_EQ(ValidateFeature::IsValidFeature(&fresh), 0); // definition id -1
}

} // namespace
