// The hatch setting: defaults, setters, validity, the user pattern id's own undefined value,
// the record's version gates and the built-in pattern names.
#include "HatchSetting.h"
#include "HatchSettingStyles.h"
#include "SettingTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

using namespace setting_test;

namespace {

// Undefined value of the short fields. The colour number and line type setters store it and return
// 1, after which IsValidSetting returns 0.
constexpr short US = 0x7FFF;

// Floating-point defaults are compared exactly because they should come back just as they were
// set. Later tests build on these values: a refused setter, or a field absent from an old record,
// must leave the default in place.
TEST(HatchSetting, Defaults)
{
    HatchSetting s;
    EXPECT_EQ(s.GetHatchType(), HatchFeatureTypePattern);
    EXPECT_EQ(s.GetPatternType(), HatchPatternHorizontal);
    EXPECT_EQ(s.GetSolidColorNo(), 8);
    EXPECT_EQ(s.GetSolidColor(), 0xFFFFFFu);
    EXPECT_EQ(s.GetPatternColorNo(), 1);
    EXPECT_EQ(s.GetPatternColor(), 0u);
    EXPECT_EQ(s.GetTransparency(), 0.0f);
    EXPECT_EQ(s.GetPatternID(), -1);
    EXPECT_EQ(s.GetRegionDisplayMode(), 0);
    EXPECT_EQ(s.GetRegionLineTypeNo(), 0);
    EXPECT_EQ(s.GetRegionLineWidthNo(), 0);
    EXPECT_EQ(s.GetRegionLineWidth(), 0.13);
    EXPECT_EQ(HatchSetting::IsValidSetting(&s), 1);
}

// A setter call ends in one of three ways: refused (0, object unchanged), stored and valid (1, 1),
// or stored but invalid (1, 0). Pattern types show all three: 52 is stored and valid, 53 and -2
// are refused, and -1 is stored but makes the setting invalid.
TEST(HatchSetting, SettersStoreOrRefuseAndValidityFollows)
{
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to a plain function pointer. A row that
        // needs two calls makes both in its body and returns the result of the second.
        int (*set)(HatchSetting&);
        int result;
        // What IsValidSetting returns after the call. It is 1 in the refused rows because the
        // valid defaults are still there.
        int validAfter;
    };
    // clang-format off
    const Case cases[] = {
        {"pattern type 53", [](HatchSetting& s) { return s.SetPatternType(static_cast<HatchPatternType>(53)); }, 0, 1},
        {"pattern type -1", [](HatchSetting& s) { return s.SetPatternType(static_cast<HatchPatternType>(-1)); }, 1, 0},
        {"pattern type -2", [](HatchSetting& s) { return s.SetPatternType(static_cast<HatchPatternType>(-2)); }, 0, 1},
        {"pattern type 52", [](HatchSetting& s) { return s.SetPatternType(HatchPatternSolidDiamond); }, 1, 1},
        {"hatch kind 3", [](HatchSetting& s) { return s.SetHatchType(static_cast<HatchFeatureType>(3)); }, 0, 1},
        {"hatch kind -1", [](HatchSetting& s) { return s.SetHatchType(static_cast<HatchFeatureType>(-1)); }, 1, 0},
        {"hatch kind 0", [](HatchSetting& s) { return s.SetHatchType(HatchFeatureTypeSolid); }, 1, 1},
        {"solid colour no -5", [](HatchSetting& s) { return s.SetSolidColorNo(-5); }, 1, 0},
        {"solid colour no 257", [](HatchSetting& s) { return s.SetSolidColorNo(257); }, 0, 1},
        {"solid colour no U", [](HatchSetting& s) { return s.SetSolidColorNo(US); }, 1, 0},
        {"pattern colour no 256", [](HatchSetting& s) { return s.SetPatternColorNo(256); }, 1, 1},
        {"region colour no 300", [](HatchSetting& s) { return s.SetRegionColorNo(300); }, 0, 1},
        {"solid colour top byte", [](HatchSetting& s) { return s.SetSolidColor(0x01000000); }, 1, 0},
        {"transparency 1", [](HatchSetting& s) { return s.SetTransparency(1.0f); }, 1, 1},
        {"transparency 1.5", [](HatchSetting& s) { return s.SetTransparency(1.5f); }, 0, 1},
        {"transparency NaN", [](HatchSetting& s) { return s.SetTransparency(std::numeric_limits<float>::quiet_NaN()); }, 0, 1},
        {"transparency U", [](HatchSetting& s) { return s.SetTransparency(FLT_MAX); }, 1, 0},
        {"pattern id any", [](HatchSetting& s) { return s.SetPatternID(-77); }, 1, 1},
        {"pattern id U", [](HatchSetting& s) { return s.SetPatternID(HatchSetting::UNDEF_PATTERN_ID); }, 1, 1},
        {"region mode 5", [](HatchSetting& s) { return s.SetRegionDisplayMode(5); }, 1, 1},
        {"region line type -1", [](HatchSetting& s) { return s.SetRegionLineTypeNo(-1); }, 0, 1},
        {"region line type U", [](HatchSetting& s) { return s.SetRegionLineTypeNo(US); }, 1, 0},
        {"region width no 16", [](HatchSetting& s) { return s.SetRegionLineWidthNo(16); }, 0, 1},
        {"region width no -1", [](HatchSetting& s) { return s.SetRegionLineWidthNo(-1); }, 1, 1},
        {"region width no -1, width U", [](HatchSetting& s) { s.SetRegionLineWidthNo(-1); return s.SetRegionLineWidth(DBL_MAX); }, 1, 0},
        {"region width 0", [](HatchSetting& s) { return s.SetRegionLineWidth(0); }, 0, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A fresh object for each row keeps a value stored by one row from deciding the validity
        // of the next.
        HatchSetting s;
        EXPECT_EQ(c.set(s), c.result) << c.what;
        if (c.result == 0) {
            // Comparing the whole object also catches a setter that returns 0 but has already
            // changed some field.
            EXPECT_TRUE(s == HatchSetting()) << c.what;
        }
        EXPECT_EQ(HatchSetting::IsValidSetting(&s), c.validAfter) << c.what;
    }
    HatchSetting s;
    s.SetRegionDisplayMode(5);
    // Any mode but 0 is expected to read back as 1, so 5 becomes 1. The table checks results and
    // validity, not the stored value, so this needs its own check.
    EXPECT_EQ(s.GetRegionDisplayMode(), 1);
    s.SetSolidColorNo(-5);
    // The number is stored as given, not clamped, although the table shows that it makes the
    // setting invalid.
    EXPECT_EQ(s.GetSolidColorNo(), -5);
}

// The &= operator keeps a field where both sides agree and makes it undefined where they differ.
// The |= operator takes over the defined fields of the right side and skips the undefined ones.
// For the pattern id, -1 is an ordinary value, so the undefined marker has to be a different
// number.
TEST(HatchSetting, UserPatternIdIsUndefinedAtItsOwnValue)
{
    HatchSetting none; // id -1: no user pattern
    HatchSetting three;
    three.SetPatternID(3);
    HatchSetting merged = none;
    merged &= three;
    // The ids -1 and 3 differ, so the merged id is undefined.
    EXPECT_EQ(merged.GetPatternID(), HatchSetting::UNDEF_PATTERN_ID);
    EXPECT_EQ(merged.GetHatchType(), HatchFeatureTypePattern); // the other fields agree

    HatchSetting target = three;
    target |= merged;
    // The undefined id in merged must not overwrite the 3.
    EXPECT_EQ(target.GetPatternID(), 3);
    target |= none; // -1 is a value like any other
    EXPECT_EQ(target.GetPatternID(), -1);
}

// A record as a file of the given version holds it.
std::vector<BYTE> RecordOfVersion(const HatchSetting& s, DWORD version)
{
    // Writes the fields by hand through the getters instead of calling the class's own
    // serialization, so old layouts can be produced and the current one checked independently.
    return WriteBytes([&](CArchive& ar) {
        ar << static_cast<int>(s.GetHatchType());
        if (version >= 0x10001)
            ar << static_cast<int>(s.GetPatternType());
        ar << s.GetSolidColorNo() << s.GetSolidColor() << s.GetPatternColorNo() << s.GetPatternColor()
           << s.GetTransparency();
        // The id sits before the region block although its gate is later. The position in the
        // record does not follow the order in which the gates open, so moving this block would
        // shift every region field.
        if (version >= 0x10050)
            ar << static_cast<int>(s.GetPatternID());
        if (version >= 0x10002) {
            // The display mode takes a single byte, unlike the hatch and pattern types, which are
            // written as int.
            ar << static_cast<BYTE>(s.GetRegionDisplayMode()) << s.GetRegionColorNo() << s.GetRegionColor()
               << s.GetRegionLineTypeNo() << s.GetRegionLineWidthNo() << s.GetRegionLineWidth();
        }
    });
}

// Reads records on both sides of each gate. A field that the version does not hold must keep its
// default, and the fields after it must still be read from the right position.
TEST(HatchSetting, RecordFieldsFollowTheFileVersion)
{
    HatchSetting different;
    MakeDifferent(different);
    // The flag is set here but RecordOfVersion does not write it, so the comparison below also
    // proves that it stays out of the record.
    different.SetForEqualXYScaleSettingFlg(1);
    // Ties the handwritten layout to the real one at the current version, before the helper is
    // used for older versions.
    EXPECT_EQ(RecordOfVersion(different, CURRENT_VERSION), RecordOf(different));

    // 0x1004F is the last version before the pattern id appears: it has the pattern type and the
    // region fields, but its id must stay at the default -1.
    for (DWORD version : {0x10000u, 0x10001u, 0x10002u, 0x1004Fu, 0x10050u}) {
        HatchSetting read;
        ReadRecord(RecordOfVersion(different, version), read, version);
        const HatchSetting standard;
        EXPECT_EQ(read.GetHatchType(), different.GetHatchType()) << version;
        EXPECT_EQ(read.GetSolidColorNo(), different.GetSolidColorNo()) << version;
        EXPECT_EQ(read.GetSolidColor(), different.GetSolidColor()) << version;
        EXPECT_EQ(read.GetPatternColorNo(), different.GetPatternColorNo()) << version;
        EXPECT_EQ(read.GetPatternColor(), different.GetPatternColor()) << version;
        EXPECT_EQ(read.GetTransparency(), different.GetTransparency()) << version;
        // Gated fields are compared with the written setting if the version holds them, otherwise
        // with a default one. The ungated fields above are always compared with the written
        // setting.
        const HatchSetting& typeFrom = version >= 0x10001 ? different : standard;
        EXPECT_EQ(read.GetPatternType(), typeFrom.GetPatternType()) << version;
        const HatchSetting& idFrom = version >= 0x10050 ? different : standard;
        EXPECT_EQ(read.GetPatternID(), idFrom.GetPatternID()) << version;
        const HatchSetting& regionFrom = version >= 0x10002 ? different : standard;
        EXPECT_EQ(read.GetRegionDisplayMode(), regionFrom.GetRegionDisplayMode()) << version;
        EXPECT_EQ(read.GetRegionColorNo(), regionFrom.GetRegionColorNo()) << version;
        EXPECT_EQ(read.GetRegionColor(), regionFrom.GetRegionColor()) << version;
        EXPECT_EQ(read.GetRegionLineTypeNo(), regionFrom.GetRegionLineTypeNo()) << version;
        EXPECT_EQ(read.GetRegionLineWidthNo(), regionFrom.GetRegionLineWidthNo()) << version;
        EXPECT_EQ(read.GetRegionLineWidth(), regionFrom.GetRegionLineWidth()) << version;
    }
}

TEST(HatchSetting, BuiltInPatternNames)
{
    // The 53 names belong to types 0 to 52, the same range in which SetPatternType leaves a valid
    // setting.
    EXPECT_EQ(HatchSetting::GetPatternSize(), 53);
    EXPECT_EQ(HatchSetting::GetPatternName(HatchPatternHorizontal), CString("Horizontal"));
    EXPECT_EQ(HatchSetting::GetPatternName(static_cast<HatchPatternType>(2)), CString("ForwardDiagonal"));
    EXPECT_EQ(HatchSetting::GetPatternName(HatchPatternSolidDiamond), CString("SolidDiamond"));
    // Pattern types read from files are unchecked: outside 0 to 52 there is no name.
    EXPECT_TRUE(HatchSetting::GetPatternName(static_cast<HatchPatternType>(53)).IsEmpty());
    // SetPatternType stores -1 as well, so this value can reach the name lookup without any file
    // being involved.
    EXPECT_TRUE(HatchSetting::GetPatternName(static_cast<HatchPatternType>(-1)).IsEmpty());
}

TEST(HatchSetting, StylesHaveTypedLookups)
{
    HatchSettingStyles styles;
    HatchSetting different;
    MakeDifferent(different);
    ASSERT_EQ(styles.SetSettingStyle("Brick", &different, 0), 1);
    // Stored as "Brick" and found as "brick": the lookup ignores case. The assertion also guards
    // the dereference that follows.
    ASSERT_NE(styles.GetHatchSettingStyle("brick"), nullptr);
    EXPECT_TRUE(*styles.GetHatchSettingStyle("brick") == different);
    EXPECT_EQ(styles.GetHatchSettingStyle("Stone"), nullptr);
    EXPECT_TRUE(*styles.GetHatchSettingStyleByIndex(0) == different);
    // Index 1 is one past the single style. A bad index throws, while an unknown name returns
    // null, so callers have to handle the two lookups differently.
    EXPECT_MFC_THROW(styles.GetHatchSettingStyleByIndex(1), CInvalidArgException);
}

} // namespace
