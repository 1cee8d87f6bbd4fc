// The named setting styles: names, classes, the current name, copies and the collection record.
#include "BalloonSettingStyles.h"
#include "DimensionSettingStyles.h"
#include "GeneralFeatureSettingStyles.h"
#include "HatchSettingStyles.h"
#include "LeadSettingStyles.h"
#include "PointMarkerSettingStyles.h"
#include "SettingTestSupport.h"
#include "TextSettingStyles.h"

#include "Cp932.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <type_traits>

using namespace setting_test;

namespace {

// Copies the names out in collection order. A std::vector compares with ==, which CStringArray
// does not offer, so a test can check names, spelling and order in one expectation.
std::vector<CString> NamesOf(const FeatureSettingStylesBase& styles)
{
    CStringArray names;
    styles.GetSettingStyleNameArray(names);
    std::vector<CString> result;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        result.push_back(names[i]);
    return result;
}

// Serialize serves writing and reading alike, so the collection is taken by non-const reference
// even though it is only written here.
template <class C>
std::vector<BYTE> CollectionRecord(C& styles)
{
    return WriteBytes([&](CArchive& ar) { styles.Serialize(ar, CURRENT_VERSION); });
}

// Reads into a collection the caller has prepared, which may already hold styles. The version
// comes from the caller, so the same bytes can be presented as an older file. If Serialize throws,
// the exception passes through to the caller and the check for leftover bytes is not reached.
template <class C>
void ReadCollection(const std::vector<BYTE>& bytes, C& styles, DWORD version)
{
    LoadFile in(bytes);
    // Declared after the file it reads from, so that it is destroyed first, also when Serialize
    // throws.
    CArchive ar(&in.file(), CArchive::load);
    styles.Serialize(ar, version);
    EXPECT_EQ(ar.GetRemaining(), 0u) << "record not read to its end";
}

// A typed test takes a single type parameter, so each collection class is paired here with the
// class of the settings it holds.
template <class C, class S>
struct StylesOf {
    using Styles = C;
    using Setting = S;
};

template <class P>
class SettingStyles : public ::testing::Test {
};

using StyleClasses = ::testing::Types<StylesOf<GeneralFeatureSettingStyles, GeneralFeatureSetting>,
    StylesOf<PointMarkerSettingStyles, PointMarkerSetting>,
    StylesOf<TextSettingStyles, TextSetting>,
    StylesOf<LeadSettingStyles, LeadSetting>,
    StylesOf<BalloonSettingStyles, BalloonSetting>,
    StylesOf<DimensionSettingStyles, DimensionSetting>,
    StylesOf<HatchSettingStyles, HatchSetting>>;
TYPED_TEST_SUITE(SettingStyles, StyleClasses);

// Writes two styles, looks at the start of the record byte by byte, reads it into a collection
// that already has content and then compares names, current name, settings and the bytes of a
// second writing.
TYPED_TEST(SettingStyles, RecordRoundTripsNamesOrderCurrentNameAndSettings)
{
    using Setting = typename TypeParam::Setting;
    typename TypeParam::Styles styles;
    Setting standard;
    Setting different;
    MakeDifferent(different);
    // Set to a known value, whatever MakeDifferent left in it, so that the comparison after
    // reading does not hinge on something the record cannot bring back.
    different.SetForEqualXYScaleSettingFlg(1); // the flag is not in the record
    ASSERT_EQ(styles.SetSettingStyle("Zeta", &different, 0), 1);
    ASSERT_EQ(styles.SetSettingStyle(CStringFromUtf8("標準"), &standard, 0), 1);
    // Spelled unlike the style "Zeta" on purpose: the checks below can then tell the current name
    // as given from the name of the style it refers to.
    ASSERT_EQ(styles.SetCurrentSettingStyleName("zeta"), 1);
    const std::vector<BYTE> bytes = CollectionRecord(styles);

    // Count, then the current name in MFC's string form.
    int count = 0;
    // Bytes 0 to 3 hold the count, byte 4 the length of the current name and bytes 5 to 8 its
    // characters, with no terminating null.
    std::memcpy(&count, bytes.data(), 4);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(bytes[4], 4);
    EXPECT_EQ(std::memcmp(&bytes[5], "zeta", 4), 0);

    typename TypeParam::Styles read;
    ASSERT_EQ(read.SetSettingStyle("Old", &standard, 0), 1); // emptied by reading
    ReadCollection(bytes, read, CURRENT_VERSION);
    EXPECT_EQ(NamesOf(read), (std::vector<CString>{"Zeta", CStringFromUtf8("標準")}));
    EXPECT_EQ(read.GetCurrentSettingStyleName(), CString("zeta"));
    for (int i = 0; i < 2; ++i) {
        const FeatureSettingBase* setting = read.GetSettingStyleByIndex(i);
        // Must stop the test on a mismatch, because the static_cast two lines below relies on the
        // class.
        ASSERT_EQ(setting->GetRuntimeClass(), Setting::GetThisClass());
        const auto* written = static_cast<const Setting*>(styles.GetSettingStyleByIndex(i));
        EXPECT_TRUE(*static_cast<const Setting*>(setting) == *written);
    }
    // Writing the read collection again has to give the same bytes, which also covers content that
    // the comparisons above do not look at.
    EXPECT_EQ(CollectionRecord(read), bytes);
}

// The loop runs twice, first on an empty collection and then on one that holds "B". The third
// argument is 1 in the refused calls, so the refusal cannot come from the rule against replacing a
// style.
TYPED_TEST(SettingStyles, SettingOfAnotherClassOrNullIsRefused)
{
    typename TypeParam::Styles styles;
    FeatureSettingBase base;
    GeneralFeatureSetting general;
    TextSetting text;
    // Picks a setting that is foreign to the collection under test: a TextSetting for six of the
    // classes, and a GeneralFeatureSetting for the text styles, where a TextSetting would be
    // accepted.
    const FeatureSettingBase* other = std::is_same_v<typename TypeParam::Setting, TextSetting>
        ? static_cast<const FeatureSettingBase*>(&general)
        : static_cast<const FeatureSettingBase*>(&text);
    // Refused in an empty collection as well: its record is read back into its own class.
    for (int filled = 0; filled < 2; ++filled) {
        EXPECT_EQ(styles.SetSettingStyle("A", other, 1), 0);
        EXPECT_EQ(styles.SetSettingStyle("A", &base, 1), 0);
        EXPECT_EQ(styles.SetSettingStyle("A", nullptr, 1), 0);
        // "A" must not have been stored by any of the three calls, so the count is 0 in the first
        // round and 1 in the second.
        EXPECT_EQ(styles.GetSettingStyleCount(), filled);
        typename TypeParam::Setting own;
        ASSERT_EQ(styles.SetSettingStyle(filled == 0 ? "B" : "C", &own, 0), 1);
    }
}

TYPED_TEST(SettingStyles, TruncatedOrBadRecordRaisesArchiveException)
{
    typename TypeParam::Styles styles;
    typename TypeParam::Setting setting;
    styles.SetSettingStyle("One", &setting, 0);
    styles.SetSettingStyle("Two", &setting, 0);
    std::vector<BYTE> bytes = CollectionRecord(styles);

    std::vector<BYTE> truncated(bytes.begin(), bytes.end() - 1);
    // The same target takes all three bad records. Only the kind of exception is checked, not what
    // a failed read leaves in the collection.
    typename TypeParam::Styles read;
    EXPECT_ARCHIVE_THROW(ReadCollection(truncated, read, CURRENT_VERSION), CArchiveException::endOfFile);

    // A count beyond the data ends at the end of the data, without reserving by it.
    std::vector<BYTE> large = bytes;
    const int hugeCount = 0x7FFFFFFF;
    // Overwrites the count at the start of the record; the two styles behind it stay intact, so
    // reading succeeds twice and fails on the third.
    std::memcpy(large.data(), &hugeCount, 4);
    EXPECT_ARCHIVE_THROW(ReadCollection(large, read, CURRENT_VERSION), CArchiveException::endOfFile);

    std::vector<BYTE> negative = bytes;
    const int minusOne = -1;
    std::memcpy(negative.data(), &minusOne, 4);
    // A negative count is an error of its own kind and is not taken as an empty collection.
    EXPECT_ARCHIVE_THROW(ReadCollection(negative, read, CURRENT_VERSION), CArchiveException::genericException);
}

// Names are matched without regard to case. With 0 as the third argument a taken name is refused
// and the old setting stays; with 1 the old style goes and the new one is appended under its new
// spelling.
TEST(SettingStyles, TakenNameIsRefusedOrReplacedAtTheEnd)
{
    GeneralFeatureSettingStyles styles;
    GeneralFeatureSetting first;
    GeneralFeatureSetting second;
    MakeDifferent(second);
    ASSERT_EQ(styles.SetSettingStyle("STD", &first, 0), 1);
    ASSERT_EQ(styles.SetSettingStyle("Other", &first, 0), 1);

    EXPECT_EQ(styles.SetSettingStyle("Std", &second, 0), 0);
    EXPECT_EQ(NamesOf(styles), (std::vector<CString>{"STD", "Other"}));
    EXPECT_TRUE(*styles.GetGeneralFeatureSettingStyle("std") == first);

    EXPECT_EQ(styles.SetSettingStyle("Std", &second, 1), 1);
    EXPECT_EQ(NamesOf(styles), (std::vector<CString>{"Other", "Std"}));
    EXPECT_TRUE(*styles.GetGeneralFeatureSettingStyle("STD") == second);
    // "Other" has moved up to index 0, so the replaced style is now found at index 1.
    EXPECT_TRUE(*styles.GetGeneralFeatureSettingStyleByIndex(1) == second);
    EXPECT_EQ(styles.IsSettingStyleSameName("sTd"), 1);
    EXPECT_EQ(styles.IsSettingStyleSameName("St"), 0);
}

// The limit counts bytes, not characters: 256 are accepted and 257 refused, whether the name is
// made of single-byte or double-byte characters.
TEST(SettingStyles, NameMustBeNonEmptyAndAtMost256Bytes)
{
    TextSettingStyles styles;
    TextSetting setting;
    EXPECT_EQ(styles.SetSettingStyle("", &setting, 1), 0);
    EXPECT_EQ(styles.SetSettingStyle(CString('a', 257), &setting, 1), 0);
    CString wide; // 128 double-byte characters: 256 bytes
    for (int i = 0; i < 128; ++i)
        wide += CStringFromUtf8("様");
    ASSERT_EQ(wide.GetLength(), 256);
    EXPECT_EQ(styles.SetSettingStyle(wide, &setting, 1), 1);
    EXPECT_EQ(styles.SetSettingStyle(wide + "x", &setting, 1), 0);
    EXPECT_EQ(styles.GetSettingStyleCount(), 1);
}

TEST(SettingStyles, CurrentNameIsKeptAsGiven)
{
    LeadSettingStyles styles;
    LeadSetting setting;
    // A name can become current only if a style carries it, and this collection is still empty.
    // The empty name is the exception: it is accepted at any time and clears the current one.
    EXPECT_EQ(styles.SetCurrentSettingStyleName("std"), 0);
    EXPECT_EQ(styles.SetCurrentSettingStyleName(""), 1);
    ASSERT_EQ(styles.SetSettingStyle("STD", &setting, 0), 1);
    EXPECT_EQ(styles.SetCurrentSettingStyleName("std"), 1);
    EXPECT_EQ(styles.GetCurrentSettingStyleName(), CString("std"));
    // A refused call leaves the previous current name in place.
    EXPECT_EQ(styles.SetCurrentSettingStyleName("none"), 0);
    EXPECT_EQ(styles.GetCurrentSettingStyleName(), CString("std"));

    // Removing the current style leaves its name current.
    EXPECT_EQ(styles.RemoveSettingStyle("Std"), 1);
    EXPECT_EQ(styles.RemoveSettingStyle("Std"), 0);
    EXPECT_EQ(styles.GetSettingStyleCount(), 0);
    EXPECT_EQ(styles.GetCurrentSettingStyleName(), CString("std"));
    EXPECT_EQ(styles.SetCurrentSettingStyleName(""), 1);
    EXPECT_TRUE(styles.GetCurrentSettingStyleName().IsEmpty());
}

// The two kinds of lookup fail differently: an unknown name gives a null pointer, while an index
// outside 0 to count - 1 throws.
TEST(SettingStyles, LookupsOfUnknownNamesAndBadIndexes)
{
    BalloonSettingStyles styles;
    BalloonSetting setting;
    EXPECT_EQ(styles.GetSettingStyle("any"), nullptr);
    styles.SetSettingStyle("A", &setting, 0);
    EXPECT_EQ(styles.GetSettingStyle("B"), nullptr);
    EXPECT_NE(styles.GetSettingStyle("a"), nullptr);
    EXPECT_MFC_THROW(styles.GetSettingStyleByIndex(styles.GetSettingStyleCount()), CInvalidArgException);
    EXPECT_MFC_THROW(styles.GetSettingStyleByIndex(-1), CInvalidArgException);

    GeneralFeatureSettingStyles general;
    EXPECT_EQ(general.GetGeneralFeatureSettingStyle("A"), nullptr);
    EXPECT_MFC_THROW(general.GetGeneralFeatureSettingStyleByIndex(0), CInvalidArgException);
}

TEST(SettingStyles, AssignedCollectionHoldsSeparateEqualSettings)
{
    PointMarkerSettingStyles source;
    PointMarkerSetting first;
    PointMarkerSetting second;
    MakeDifferent(second);
    source.SetSettingStyle("First", &first, 0);
    source.SetSettingStyle("Second", &second, 0);
    source.SetCurrentSettingStyleName("SECOND");

    PointMarkerSettingStyles copy;
    // Assignment has to replace the content, so this style must not survive it.
    copy.SetSettingStyle("Gone", &first, 0);
    copy = source;
    EXPECT_EQ(NamesOf(copy), NamesOf(source));
    EXPECT_EQ(copy.GetCurrentSettingStyleName(), CString("SECOND"));
    for (int i = 0; i < 2; ++i) {
        // Different addresses together with equal values show that the settings were duplicated
        // and not shared.
        EXPECT_NE(copy.GetSettingStyleByIndex(i), source.GetSettingStyleByIndex(i));
        EXPECT_EQ(copy.GetSettingStyleByIndex(i)->IsEqual(source.GetSettingStyleByIndex(i)), 1);
    }

    // Changing the source afterwards leaves the copy alone.
    source.SetSettingStyle("first", &second, 1);
    source.RemoveAll();
    EXPECT_EQ(copy.GetSettingStyleCount(), 2);
    // The source put the other setting under this name before it was emptied; the copy still has
    // the one it was given.
    EXPECT_EQ(copy.GetSettingStyle("first")->IsEqual(&first), 1);

    PointMarkerSettingStyles viaCopy;
    viaCopy.Copy(&copy);
    EXPECT_EQ(NamesOf(viaCopy), NamesOf(copy));
    // Copying onto itself must keep both styles, so Copy may not empty the target before it has
    // read the source.
    viaCopy.Copy(&viaCopy);
    EXPECT_EQ(viaCopy.GetSettingStyleCount(), 2);
}

TEST(SettingStyles, ReadingPassesTheFileVersionToTheSettings)
{
    // Balloon records older than 0x10002 carry no line types: both read as solid.
    BalloonSettingStyles styles;
    BalloonSetting setting;
    setting.SetLineTypeNo(3);
    setting.SetLeadLineTypeNo(4);
    styles.SetSettingStyle("B", &setting, 0);
    // The same bytes are read twice below and only the version differs, so 1 in place of 3 and 4
    // can come only from the version handed on to the settings.
    const std::vector<BYTE> bytes = CollectionRecord(styles);

    BalloonSettingStyles read;
    ReadCollection(bytes, read, 0x10001);
    const auto* old = static_cast<const BalloonSetting*>(read.GetSettingStyle("B"));
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetLineTypeNo(), 1);
    EXPECT_EQ(old->GetLeadLineTypeNo(), 1);
    // Reading empties the collection first, so the pointer obtained above must not be used from
    // here on.
    ReadCollection(bytes, read, 0x10002);
    EXPECT_EQ(static_cast<const BalloonSetting*>(read.GetSettingStyle("B"))->GetLineTypeNo(), 3);
}

TEST(SettingStyles, ReadingDoesNotCheckNames)
{
    // Two styles whose names differ only in case, and a current name of no style.
    std::vector<BYTE> bytes = WriteBytes([](CArchive& ar) {
        // Builds by hand the layout that a collection writes: count, current name, then a name and
        // a setting for each style. SetSettingStyle could not produce this content, since it takes
        // "A" and "a" for the same name.
        ar << 2 << CString("missing");
        TextSetting text;
        ar << CString("A");
        text.Serialize(ar, CURRENT_VERSION);
        ar << CString("a");
        text.Serialize(ar, CURRENT_VERSION);
    });
    TextSettingStyles styles;
    ReadCollection(bytes, styles, CURRENT_VERSION);
    EXPECT_EQ(NamesOf(styles), (std::vector<CString>{"A", "a"}));
    EXPECT_EQ(styles.GetCurrentSettingStyleName(), CString("missing"));
}

// The base class has no setting class of its own, so the first style decides: after a TextSetting
// a GeneralFeatureSetting is refused, and a second TextSetting is still accepted.
TEST(SettingStyles, BaseCollectionKeepsTheClassOfItsFirstStyle)
{
    FeatureSettingStylesBase styles;
    TextSetting text;
    GeneralFeatureSetting general;
    EXPECT_EQ(styles.SetSettingStyle("T", &text, 0), 1);
    EXPECT_EQ(styles.SetSettingStyle("G", &general, 0), 0);
    EXPECT_EQ(styles.SetSettingStyle("T2", &text, 0), 1);
    EXPECT_EQ(CollectionRecord(styles).size(), 0u); // the base writes nothing
}

} // namespace
