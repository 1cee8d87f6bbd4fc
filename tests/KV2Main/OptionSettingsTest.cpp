/*
 * Checks how OptionSettings carries its values between setters, members and a registry section.
 * The tests work from both ends: some save an object and read the raw values back through
 * RegistryKey, others write raw values first and look at what loading makes of them.
 * LoadFromRegistry is expected to return 0 when the section does not exist and 1 when it does,
 * even if single values in it are refused. The fixture sets the profile names before each test,
 * and the tests share one section path, so a test that needs a clean section deletes it first.
 */
#include "OptionSettings.h"
#include "Registry.h"
#include "ShellTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Repeats the two names that SetUp hands to SetProfile, so a change to one belongs in the other as
// well.
const char kOptions[] = "SOFTWARE\\VARNEL\\KV!! Kelvaro\\2.0\\Options\\";

class OptionSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { RegistryKey::SetProfile("VARNEL", "KV!! Kelvaro\\2.0"); }

    // Uses EXPECT because an ASSERT cannot stand in a function that returns a value; a failed
    // Create is reported and the key is still returned.
    RegistryKey CreateSection() const
    {
        RegistryKey key;
        EXPECT_TRUE(key.Create(kOptions));
        return key;
    }
    // Puts the eight raw bytes of the double into the store and so goes round SetSnapAngle. That
    // lets a test offer the loader values such as NaN or -15.
    static void WriteAngle(RegistryKey& key, double angle)
    {
        key.SetBinary("SnapAngle", &angle, sizeof angle);
    }

    // As a member it is built before SetUp runs and destroyed after the test body, so it spans the
    // whole test.
    TempProfileFolders folders;
};

// The table of the defaults with the DWORD each saves as.
struct SavedValue {
    const char* name;
    DWORD value;
};
// Holds 29 rows; SnapAngle is the thirtieth value and is checked apart because it is saved as
// binary. The colours are COLORREFs with red in the low byte: 0x0080FF is red 255, green 128, blue
// 0.
const SavedValue kDefaults[] = {
    {"CursorColor", 0x0080FF},
    {"PaperColor", 0xFFFFFF},
    {"PaperBackColor1", 0xFFFFFF},
    {"PaperBackColor2", 0xFFBF00},
    {"PartBackColor", 0x000000},
    {"SelectionColor", 0xFFC057},
    {"TableViewThumbnailBackColor", 0xFFFFFF},
    {"LineSmoothMode", 1},
    {"SnapEnabled", 1},
    {"SnapType", 0xFFFF},
    {"SnapDivisionCount", 4},
    {"SnapBoxVisible", 1},
    {"SnapBoxSize", 7},
    {"SnapMarkerVisible", 1},
    {"SnapMarkerSize", 5},
    {"SnapMarkerColor", 0xFF00FF},
    {"SnapToolTipVisible", 1},
    {"SnapAngularEnabled", 1},
    {"SnapAngularMode", 0},
    {"GridSnapMode", 1},
    {"SnapDisplayStateMode", 1},
    {"SelectionSideMode", 1},
    {"SelectionPartMode", 1},
    {"SelectionShapeMode", 1},
    {"SelectionDisplayStateMode", 1},
    {"PreviewSaveEnabled", 1},
    {"AutoRecoverEnabled", 1},
    {"AutoRecoverTime", 10},
    {"BackupSaveEnabled", 0},
};

} // namespace

TEST_F(OptionSettingsTest, EmptyStoreLoadsTheDefaultsAndSavingWritesAllThirtyValues)
{
    OptionSettings options;
    OptionSettings changed;
    // An angle other than the default 45 shows that a load without a section leaves the member
    // alone and does not reset it.
    changed.SetSnapAngle(10.0);
    EXPECT_EQ(changed.LoadFromRegistry(kOptions), 0);
    EXPECT_EQ(changed.GetSnapAngle(), 10.0);
    EXPECT_EQ(options.LoadFromRegistry(kOptions), 0);
    EXPECT_EQ(options, OptionSettings());
    EXPECT_EQ(options.GetSnapAngle(), 45.0);

    // No section exists up to here, so this save also has to create it.
    ASSERT_EQ(options.SaveToRegistry(kOptions), 1);
    RegistryKey key;
    ASSERT_TRUE(key.Open(kOptions));
    for (const SavedValue& v : kDefaults) {
        // No row of the table holds 0xDEAD, so a query that fails to fill the variable cannot pass
        // the comparison by chance.
        DWORD value = 0xDEAD;
        EXPECT_TRUE(key.QueryDWORD(v.name, value)) << v.name;
        EXPECT_EQ(value, v.value) << v.name;
    }
    std::vector<BYTE> angle;
    // 45 is 1.40625 × 2^5, which gives the exponent field 1023 + 5 = 0x404 and the fraction 0x68
    // followed by zeros. The double is therefore 0x4046800000000000, and its lowest byte comes
    // first.
    ASSERT_TRUE(key.QueryBinary("SnapAngle", angle));
    // 45.0, little-endian.
    EXPECT_EQ(angle, (std::vector<BYTE>{0, 0, 0, 0, 0, 0x80, 0x46, 0x40}));

    OptionSettings loaded;
    // Moves one member off its default, so that the equality below proves the load wrote it.
    loaded.SetCursorColor(0);
    EXPECT_EQ(loaded.LoadFromRegistry(kOptions), 1);
    EXPECT_EQ(loaded, OptionSettings());
}

TEST_F(OptionSettingsTest, SixteenBitValuesAreSignExtendedAndBytesZeroExtended)
{
    OptionSettings options;
    // -2 as a 16-bit number is 0xFFFE; widened with its sign it becomes 0xFFFFFFFE, where zero
    // extension would give 0x0000FFFE.
    options.SetSnapBoxSize(-2);
    options.SetSnapMarkerSize(-1);
    // The highest byte value: sign extension would turn it into 0xFFFFFFFF, while the expected
    // DWORD is 0xFF.
    options.SetSnapAngularMode(0xFF);
    ASSERT_EQ(options.SaveToRegistry(kOptions), 1);
    RegistryKey key;
    ASSERT_TRUE(key.Open(kOptions));
    DWORD value = 0;
    EXPECT_TRUE(key.QueryDWORD("SnapBoxSize", value));
    EXPECT_EQ(value, 0xFFFFFFFEu);
    EXPECT_TRUE(key.QueryDWORD("SnapMarkerSize", value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    EXPECT_TRUE(key.QueryDWORD("SnapAngularMode", value));
    EXPECT_EQ(value, 0xFFu);
}

TEST_F(OptionSettingsTest, LoaderAppliesEachValuesRule)
{
    struct Case {
        const char* name;
        DWORD stored;
        int expected;
        // Lambdas without captures convert to this plain function pointer. The int() casts in some
        // rows bring getters of other types to one signature.
        int (*get)(const OptionSettings&);
    };
    // The rows differ in what happens to a bad value. Modes outside their set fall back to 1,
    // while a division count of 1 is raised to 2. The 16-bit members use the low word: 0x10005
    // gives 5, and 0xFFFF is -1, which is refused and leaves 7. Switches test the whole DWORD, so
    // 0x100 counts as on although its low byte is zero. A recovery time of 0 is taken here, though
    // its setter refuses it.
    const Case cases[] = {
        {"SelectionSideMode", 2, 2, [](const OptionSettings& o) { return o.GetSelectionSideMode(); }},
        {"SelectionSideMode", 3, 1, [](const OptionSettings& o) { return o.GetSelectionSideMode(); }},
        {"SelectionPartMode", 0, 1, [](const OptionSettings& o) { return o.GetSelectionPartMode(); }},
        {"SnapDivisionCount", 1, 2, [](const OptionSettings& o) { return int(o.GetSnapDivisionCount()); }},
        {"SnapDivisionCount", 0x10005, 5, [](const OptionSettings& o) { return int(o.GetSnapDivisionCount()); }},
        {"SnapBoxSize", 0xFFFF, 7, [](const OptionSettings& o) { return int(o.GetSnapBoxSize()); }},
        {"SnapBoxSize", 0, 0, [](const OptionSettings& o) { return int(o.GetSnapBoxSize()); }},
        {"SnapMarkerSize", 0x8000, 5, [](const OptionSettings& o) { return int(o.GetSnapMarkerSize()); }},
        {"LineSmoothMode", 5, 1, [](const OptionSettings& o) { return o.GetLineSmoothMode(); }},
        {"LineSmoothMode", 0, 0, [](const OptionSettings& o) { return o.GetLineSmoothMode(); }},
        {"SnapEnabled", 5, 1, [](const OptionSettings& o) { return int(o.GetSnapEnabled()); }},
        {"SnapEnabled", 0, 0, [](const OptionSettings& o) { return int(o.GetSnapEnabled()); }},
        {"GridSnapMode", 0x100, 1, [](const OptionSettings& o) { return int(o.GetGridSnapMode()); }},
        {"SelectionShapeMode", 4, 1, [](const OptionSettings& o) { return o.GetSelectionShapeMode(); }},
        {"SelectionShapeMode", 16, 16, [](const OptionSettings& o) { return o.GetSelectionShapeMode(); }},
        {"AutoRecoverTime", 0, 0, [](const OptionSettings& o) { return o.GetAutoRecoverTime(); }},
        {"BackupSaveEnabled", 9, 1, [](const OptionSettings& o) { return o.GetBackupSaveEnabled(); }},
        {"SnapType", 0x12345678, 0x12345678, [](const OptionSettings& o) { return o.GetSnapType(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.stored);
        // Removes what the previous row stored, so that each load sees one value and the defaults
        // for the rest.
        RegistryKey::DeleteKey(kOptions);
        RegistryKey key = CreateSection();
        ASSERT_TRUE(key.SetDWORD(c.name, c.stored));
        OptionSettings options;
        EXPECT_EQ(options.LoadFromRegistry(kOptions), 1);
        EXPECT_EQ(c.get(options), c.expected);
    }
}

TEST_F(OptionSettingsTest, SnapAngleIsTakenOnlyFromEightBytesOfAPositiveFiniteStep)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each of these has the right size of eight bytes, so the refusal can come from the number
    // alone.
    for (double bad : {nan, inf, -inf, 0.0, -15.0}) {
        SCOPED_TRACE(bad);
        RegistryKey key = CreateSection();
        WriteAngle(key, bad);
        OptionSettings options;
        // 30 is not the default, so a refused angle that keeps the member can be told from one
        // that resets it to 45.
        options.SetSnapAngle(30.0);
        EXPECT_EQ(options.LoadFromRegistry(kOptions), 1);
        EXPECT_EQ(options.GetSnapAngle(), 30.0);
    }
    RegistryKey key = CreateSection();
    // A float is a sensible angle but has four bytes, so this case tests the size check by itself.
    const float shortAngle = 15.0f;
    key.SetBinary("SnapAngle", &shortAngle, sizeof shortAngle);
    OptionSettings options;
    options.LoadFromRegistry(kOptions);
    EXPECT_EQ(options.GetSnapAngle(), 45.0);
    // The same object is loaded again: a valid angle replaces the member and also the bytes of the
    // wrong size.
    WriteAngle(key, 22.5);
    options.LoadFromRegistry(kOptions);
    EXPECT_EQ(options.GetSnapAngle(), 22.5);
}

TEST_F(OptionSettingsTest, ValueOfAnotherKindOrMissingKeepsTheMember)
{
    RegistryKey key = CreateSection();
    ASSERT_TRUE(key.SetString("PaperColor", "255"));
    // Four bytes are as many as a DWORD has, so the kind of the value is what must make the loader
    // pass it over.
    ASSERT_TRUE(key.SetBinary("SnapType", "\x01\x00\x00\x00", 4));
    ASSERT_TRUE(key.SetDWORD("SnapAngle", 90));
    // The one value of the right kind; it shows that the refused ones do not stop the rest from
    // loading.
    ASSERT_TRUE(key.SetDWORD("CursorColor", 0x123456));
    OptionSettings options;
    options.SetPaperColor(0x111111);
    options.SetSnapType(0x3);
    options.SetSnapAngle(5.0);
    // Nothing is stored under this name, which covers the missing value of the test's title.
    options.SetAutoRecoverTime(25);
    EXPECT_EQ(options.LoadFromRegistry(kOptions), 1);
    EXPECT_EQ(options.GetPaperColor(), 0x111111u);
    EXPECT_EQ(options.GetSnapType(), 0x3);
    EXPECT_EQ(options.GetSnapAngle(), 5.0);
    EXPECT_EQ(options.GetAutoRecoverTime(), 25);
    EXPECT_EQ(options.GetCursorColor(), 0x123456u);
}

TEST_F(OptionSettingsTest, SettersRefuseOutOfRangeValuesAndFlagsStoreZeroOrOne)
{
    OptionSettings options;
    // One comparison with this copy after the five refused calls covers the members they aimed at.
    const OptionSettings before = options;
    EXPECT_EQ(options.SetSnapDivisionCount(1), 0);
    EXPECT_EQ(options.SetSelectionSideMode(3), 0);
    EXPECT_EQ(options.SetSelectionPartMode(0), 0);
    EXPECT_EQ(options.SetSelectionShapeMode(4), 0);
    EXPECT_EQ(options.SetAutoRecoverTime(0), 0);
    EXPECT_EQ(options, before);

    EXPECT_EQ(options.SetSnapDivisionCount(2), 1);
    EXPECT_EQ(options.GetSnapDivisionCount(), 2);
    EXPECT_EQ(options.SetSelectionShapeMode(8), 1);
    EXPECT_EQ(options.GetSelectionShapeMode(), 8);
    // Zero is the refused number here, not everything below 1: -3 is accepted and kept as it is.
    EXPECT_EQ(options.SetAutoRecoverTime(-3), 1);
    EXPECT_EQ(options.GetAutoRecoverTime(), -3);

    options.SetSnapEnabled(0);
    EXPECT_EQ(options.GetSnapEnabled(), 0);
    // The setters must all have the signature int(int) for this table, while the getters go
    // through lambdas because their return types differ.
    const struct {
        int (OptionSettings::*set)(int);
        int (*get)(const OptionSettings&);
    } flags[] = {
        {&OptionSettings::SetSnapEnabled, [](const OptionSettings& o) { return int(o.GetSnapEnabled()); }},
        {&OptionSettings::SetSnapBoxVisible, [](const OptionSettings& o) { return int(o.GetSnapBoxVisible()); }},
        {&OptionSettings::SetSnapMarkerVisible, [](const OptionSettings& o) { return int(o.GetSnapMarkerVisible()); }},
        {&OptionSettings::SetSnapToolTipVisible, [](const OptionSettings& o) { return int(o.GetSnapToolTipVisible()); }},
        {&OptionSettings::SetSnapAngularEnabled, [](const OptionSettings& o) { return int(o.GetSnapAngularEnabled()); }},
        {&OptionSettings::SetSnapDisplayStateMode, [](const OptionSettings& o) { return int(o.GetSnapDisplayStateMode()); }},
        {&OptionSettings::SetSelectionDisplayStateMode, [](const OptionSettings& o) { return int(o.GetSelectionDisplayStateMode()); }},
        {&OptionSettings::SetPreviewSaveEnabled, [](const OptionSettings& o) { return o.GetPreviewSaveEnabled(); }},
        {&OptionSettings::SetAutoRecoverEnabled, [](const OptionSettings& o) { return o.GetAutoRecoverEnabled(); }},
        {&OptionSettings::SetBackupSaveEnabled, [](const OptionSettings& o) { return o.GetBackupSaveEnabled(); }},
    };
    for (const auto& flag : flags) {
        (options.*flag.set)(256);
        // 256 has a zero low byte, so a setter that narrowed the number before testing it would
        // store 0.
        EXPECT_EQ(flag.get(options), 1);
        (options.*flag.set)(-1);
        EXPECT_EQ(flag.get(options), 1);
        (options.*flag.set)(0);
        EXPECT_EQ(flag.get(options), 0);
    }
}

TEST_F(OptionSettingsTest, CopyFromCopiesEveryValue)
{
    // Each of the thirty values set here differs from its default, and the seven paper, part,
    // cursor and selection colours differ from each other. A value left out or swapped therefore
    // shows up in the comparison. A new option needs a line here with a value that is not its
    // default.
    OptionSettings source;
    source.SetCursorColor(1);
    source.SetPaperColor(2);
    source.SetPaperBackColor1(3);
    source.SetPaperBackColor2(4);
    source.SetPartBackColor(5);
    source.SetSelectionColor(6);
    source.SetTableViewThumbnailBackColor(7);
    source.SetLineSmoothMode(0);
    source.SetSnapEnabled(0);
    source.SetSnapType(0x3);
    source.SetSnapDivisionCount(9);
    source.SetSnapBoxVisible(0);
    source.SetSnapBoxSize(11);
    source.SetSnapMarkerVisible(0);
    source.SetSnapMarkerSize(13);
    source.SetSnapMarkerColor(14);
    source.SetSnapToolTipVisible(0);
    source.SetSnapAngularEnabled(0);
    source.SetSnapAngle(17.5);
    source.SetSnapAngularMode(1);
    source.SetGridSnapMode(0);
    source.SetSnapDisplayStateMode(0);
    source.SetSelectionSideMode(2);
    source.SetSelectionPartMode(2);
    source.SetSelectionShapeMode(16);
    source.SetSelectionDisplayStateMode(0);
    source.SetPreviewSaveEnabled(0);
    source.SetAutoRecoverEnabled(0);
    source.SetAutoRecoverTime(30);
    source.SetBackupSaveEnabled(1);

    // Starts at the defaults, so its equality with the source can only come from CopyFrom.
    OptionSettings target;
    EXPECT_EQ(&target.CopyFrom(source), &target);
    EXPECT_EQ(target, source);
    // Through the store, too: every value survives saving and loading.
    ASSERT_EQ(source.SaveToRegistry(kOptions), 1);
    OptionSettings loaded;
    ASSERT_EQ(loaded.LoadFromRegistry(kOptions), 1);
    EXPECT_EQ(loaded, source);
}
