/*
 * Checks the stored bytes and the refusal rules of the version records at the head of KV2 data.
 * KV2FileVersion has two forms, written by Serialize and SerializeOld; KV2ProductVersion has one.
 * The tests build byte vectors by hand, compare them with what StoreBytes returns, or feed them
 * through LoadBytes and look at the record and at the exception. In a Raised result, kind 0 means
 * no exception, 1 an ordinary archive exception and 2 a CKV2ArchiveException, whose cause is 1 for
 * a signature that does not match and 2 for a version newer than 2.0.
 */
#include "KV2ArchiveException.h"
#include "KV2FileVersion.h"
#include "KV2ProductVersion.h"

#include "DocumentArchiveBytes.h"

#include <gtest/gtest.h>

using namespace kv2test;

namespace {

// 15 characters; with the terminating zero that makes 16 UTF-16 units, or 32 bytes, in the new
// form.
const char* const kSig = "Varnel KV2 Draw";

// The new-form head: the signature in UTF-16LE with its terminating zero (32 bytes).
std::vector<BYTE> Utf16Signature(const char* text = kSig)
{
    // Each character becomes its own byte followed by a zero high byte. This is correct UTF-16LE
    // for ASCII text, which is what the signature consists of.
    std::vector<BYTE> out;
    for (const char* p = text; *p; ++p) {
        out.push_back(static_cast<BYTE>(*p));
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

// Builds a complete new-form record with a chosen file version. The required product 3.4.5 and its
// name differ from the 2.0.0 and "KV!! Ver2.0" of a new record, so finding them after a load
// proves that they came from the bytes.
std::vector<BYTE> NewFormRecord(uint32_t major, uint32_t minor)
{
    std::vector<BYTE> out = Utf16Signature();
    PutInt32(out, major);
    PutInt32(out, minor);
    PutInt32(out, 3);
    PutInt32(out, 4);
    PutInt32(out, 5);
    PutShortString(out, "KV!! Ver3.4");
    return out;
}

// The record is passed in by the caller, so the fields that were read before a refusal can still
// be examined afterwards.
Raised LoadNew(const std::vector<BYTE>& bytes, KV2FileVersion& record)
{
    return Catch<CKV2ArchiveException>([&] { LoadBytes(bytes, [&](CArchive& ar) { record.Serialize(ar); }); });
}

Raised LoadOld(const std::vector<BYTE>& bytes, KV2FileVersion& record)
{
    return Catch<CKV2ArchiveException>([&] { LoadBytes(bytes, [&](CArchive& ar) { record.SerializeOld(ar); }); });
}

} // namespace

TEST(KV2FileVersion, CurrentVersionWritesTheNativeForm)
{
    KV2FileVersion record;
    // The major number sits in the high 16 bits and the minor in the low 16, so 2.0 is 0x20000.
    EXPECT_EQ(record.GetVersionNumber(), 0x20000u);
    EXPECT_TRUE(record.IsKV2DrawFile());
    EXPECT_FALSE(record.IsUnknownVersion());
    EXPECT_EQ(KV2FileVersion::GetVersionSize(), 23);

    // After the signature come the file version (2, 0), then the required product's major, minor
    // and build (2, 0, 0), then its name. A change in this order makes existing files unreadable.
    std::vector<BYTE> expected = Utf16Signature();
    ASSERT_EQ(expected.size(), 32u);
    PutInt32(expected, 2);
    PutInt32(expected, 0);
    PutInt32(expected, 2);
    PutInt32(expected, 0);
    PutInt32(expected, 0);
    PutShortString(expected, "KV!! Ver2.0");
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { record.Serialize(ar); }), expected);
}

TEST(KV2FileVersion, ReadingTheNativeForm)
{
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        int kind; // 0 accepted, 2 CKV2ArchiveException
        int cause;
        // 0 means that the number is not checked, as in the rows with cause 1.
        DWORD versionNumber;
    };
    // 20 bytes end inside the 32-byte signature. This must count as a signature mismatch, cause 1,
    // and not as an end-of-file error.
    std::vector<BYTE> twenty = NewFormRecord(2, 0);
    twenty.resize(20);
    std::vector<BYTE> foreign = NewFormRecord(2, 0);
    foreign[4] = 'x'; // "Vaxnel ..."
    std::vector<BYTE> unterminated = NewFormRecord(2, 0);
    // Byte 30 is the low byte of the sixteenth unit, the terminating zero. With a space there the
    // text no longer ends where the signature does.
    unterminated[30] = ' ';
    std::vector<BYTE> lowerCase = NewFormRecord(2, 0);
    lowerCase[0] = 'v';
    // The limit is 2.0, tested on the packed number. 1.60 gives 0x1003C because 60 is 0x3C. Only
    // the low 16 bits of each part count: major 0x10002 is taken as 2 and accepted with minor 0,
    // yet refused with minor 1 as 0x20001.
    const Case cases[] = {
        {"2.0", NewFormRecord(2, 0), 0, 0, 0x20000},
        {"1.60", NewFormRecord(1, 60), 0, 0, 0x1003C},
        {"2.1", NewFormRecord(2, 1), 2, 2, 0x20001},
        {"3.0", NewFormRecord(3, 0), 2, 2, 0x30000},
        {"major 0x10002 is 2", NewFormRecord(0x10002, 0), 0, 0, 0x20000},
        {"minor 0x10000 is 0", NewFormRecord(2, 0x10000), 0, 0, 0x20000},
        {"major 0x10002 minor 1", NewFormRecord(0x10002, 1), 2, 2, 0x20001},
        {"20 bytes", twenty, 2, 1, 0},
        {"empty", {}, 2, 1, 0},
        {"foreign signature", foreign, 2, 1, 0},
        {"no terminating zero", unterminated, 2, 1, 0},
        {"signature case differs", lowerCase, 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KV2FileVersion record;
        const Raised r = LoadNew(c.bytes, record);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.cause, c.cause);
        // The rows refused with cause 2 are checked here too: the record keeps the number that led
        // to the refusal.
        if (c.versionNumber != 0) {
            EXPECT_EQ(record.GetVersionNumber(), c.versionNumber);
        }
        // Just the accepted rows have read the required product, so the other rows are not asked
        // for it.
        if (c.kind == 0) {
            DWORD major = 0, minor = 0, build = 0;
            record.GetRequiredProductVersion(major, minor, build);
            EXPECT_EQ(major, 3u);
            EXPECT_EQ(minor, 4u);
            EXPECT_EQ(build, 5u);
            EXPECT_STREQ(record.GetRequiredProductName(), "KV!! Ver3.4");
            EXPECT_STREQ(record.GetFileString(), kSig);
        }
    }
}

TEST(KV2FileVersion, NewerVersionIsRefusedBeforeTheRequiredProductIsRead)
{
    // Only signature and numbers: a reader that went on to the product fields would hit
    // the end of the data and raise an end-of-file archive exception instead.
    std::vector<BYTE> bytes = Utf16Signature();
    PutInt32(bytes, 2);
    PutInt32(bytes, 5);
    KV2FileVersion record;
    const Raised r = LoadNew(bytes, record);
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.cause, 2);
    // The minor number comes from the bytes, but the product name is still that of a new record,
    // so reading stopped between the two.
    EXPECT_EQ(record.GetMinorVersion(), 5u);
    EXPECT_STREQ(record.GetRequiredProductName(), "KV!! Ver2.0");

    // A second load without the Catch helper, to look at the exception object itself.
    try {
        LoadBytes(bytes, [&](CArchive& ar) { record.Serialize(ar); });
        FAIL() << "no exception";
    } catch (CKV2ArchiveException* e) {
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
        EXPECT_TRUE(e->m_strText.IsEmpty());
        // MFC throws exceptions by pointer, so the handler that ends one has to call Delete or the
        // object leaks.
        e->Delete();
    }
}

TEST(KV2FileVersion, OldFormRoundTripsAndGatesTheRequiredProduct)
{
    // The old form differs from the native one in its signature, a short string instead of
    // UTF-16LE. The five numbers and the name follow in the same order.
    KV2FileVersion current;
    const std::vector<BYTE> written = StoreBytes([&](CArchive& ar) { current.SerializeOld(ar); });
    std::vector<BYTE> expected;
    PutShortString(expected, kSig);
    PutInt32(expected, 2);
    PutInt32(expected, 0);
    PutInt32(expected, 2);
    PutInt32(expected, 0);
    PutInt32(expected, 0);
    PutShortString(expected, "KV!! Ver2.0");
    EXPECT_EQ(written, expected);

    // A 1.0 record ends after the minor number. Loading it must succeed, and the required product
    // must become 0.0.0 with an empty name instead of keeping the values of a new record.
    std::vector<BYTE> v10;
    PutShortString(v10, kSig);
    PutInt32(v10, 1);
    PutInt32(v10, 0);
    KV2FileVersion record;
    ASSERT_EQ(LoadOld(v10, record).kind, 0);
    // Starting from 9 shows that the call really writes the three zeros.
    DWORD major = 9, minor = 9, build = 9;
    record.GetRequiredProductVersion(major, minor, build);
    EXPECT_EQ(major + minor + build, 0u);
    EXPECT_TRUE(record.GetRequiredProductName().IsEmpty());

    // From 1.1 on the required product is present. The record that was just emptied by the 1.0
    // load is used again, so these values can come from these bytes alone.
    std::vector<BYTE> v11;
    PutShortString(v11, kSig);
    PutInt32(v11, 1);
    PutInt32(v11, 1);
    PutInt32(v11, 1);
    PutInt32(v11, 2);
    PutInt32(v11, 3);
    PutShortString(v11, "KV!! Ver1.2");
    ASSERT_EQ(LoadOld(v11, record).kind, 0);
    record.GetRequiredProductVersion(major, minor, build);
    EXPECT_EQ(major, 1u);
    EXPECT_EQ(minor, 2u);
    EXPECT_EQ(build, 3u);
    EXPECT_STREQ(record.GetRequiredProductName(), "KV!! Ver1.2");

    // Loaded then stored again: the same bytes.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { record.SerializeOld(ar); }), v11);
}

TEST(KV2FileVersion, OldFormRefusesForeignShortAndNewerFiles)
{
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        int cause;
    };
    std::vector<BYTE> foreign;
    // The same length as the signature, with just the case of one letter changed.
    PutShortString(foreign, "Varnel KV2 draw");
    PutInt32(foreign, 2);
    PutInt32(foreign, 0);
    // The length byte announces 15 characters but three follow. A short signature counts as a
    // foreign one, cause 1.
    std::vector<BYTE> truncated = {15, 'V', 'a', 'r'};
    std::vector<BYTE> newer;
    // The data stops after the numbers of 2.1; the version must be refused, cause 2, before
    // anything further is read.
    PutShortString(newer, kSig);
    PutInt32(newer, 2);
    PutInt32(newer, 1);
    const Case cases[] = {
        {"foreign", foreign, 1},
        {"ends inside the signature", truncated, 1},
        {"empty", {}, 1},
        {"2.1", newer, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KV2FileVersion record;
        const Raised r = LoadOld(c.bytes, record);
        EXPECT_EQ(r.kind, 2);
        EXPECT_EQ(r.cause, c.cause);
    }
}

TEST(KV2FileVersion, OldFormEndingInsideTheNumbersIsAnArchiveError)
{
    // The signature is whole and one byte of the four-byte major number follows. Past the
    // signature, running out of data is an ordinary end-of-file error, kind 1, and no longer a
    // mismatch.
    std::vector<BYTE> bytes;
    PutShortString(bytes, kSig);
    bytes.push_back(2);
    KV2FileVersion record;
    const Raised r = LoadOld(bytes, record);
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.cause, CArchiveException::endOfFile);
}

TEST(KV2FileVersion, CopyTakesEveryField)
{
    std::vector<BYTE> v11;
    PutShortString(v11, kSig);
    // The major number is stored and returned in full as 0x10001, while the packed number keeps
    // its low 16 bits: 1 and 7 give 0x10007.
    PutInt32(v11, 0x10001);
    PutInt32(v11, 7);
    PutInt32(v11, 1);
    PutInt32(v11, 2);
    PutInt32(v11, 3);
    PutShortString(v11, "X");
    KV2FileVersion loaded;
    ASSERT_EQ(LoadOld(v11, loaded).kind, 0);
    KV2FileVersion copy;
    copy = loaded;
    // Storing the copy and comparing the bytes covers the signature, the five numbers and the name
    // at once.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { copy.SerializeOld(ar); }), v11);
    EXPECT_EQ(copy.GetMajorVersion(), 0x10001u);
    EXPECT_EQ(copy.GetVersionNumber(), 0x10007u);
    EXPECT_EQ(KV2FileVersion::MakeFileVersion(1, 60), 0x1003Cu);
}

TEST(KV2ProductVersion, NewRecordAndStoredForm)
{
    KV2ProductVersion record;
    EXPECT_EQ(record.GetMajorVersion(), 1u);
    EXPECT_EQ(record.GetMinorVersion(), 0u);
    EXPECT_EQ(record.GetBuildNumber(), 0u);
    EXPECT_EQ(record.GetProductType(), 0);

    record.SetMajorVersion(2);
    record.SetMinorVersion(0x10003); // stored as given
    record.SetBuildNumber(44);
    record.SetProductType(7);
    // The stored form starts with the name and the product type; major, minor and build come after
    // them, each with its full 32 bits.
    std::vector<BYTE> expected;
    PutShortString(expected, "KV!!");
    PutInt32(expected, 7);
    PutInt32(expected, 2);
    PutInt32(expected, 0x10003);
    PutInt32(expected, 44);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { record.Serialize(ar); }), expected);

    KV2ProductVersion loaded;
    LoadBytes(expected, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetProductType(), 7);
    EXPECT_EQ(loaded.GetMinorVersion(), 0x10003u);
    KV2ProductVersion copy;
    copy = loaded;
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { copy.Serialize(ar); }), expected);
}

TEST(KV2ProductVersion, CompareVersion)
{
    struct Case {
        DWORD major, minor, build;    // the record
        DWORD oMajor, oMinor, oBuild; // the argument
        int result;
    };
    // Major decides first, then minor, then build, each by its low 16 bits. In the sixth row
    // 0x10001 counts as 1, so 2 is greater. In the last row minor 1 beats 0; if the build 0x10009
    // were added in unmasked, it would outweigh the minor 1, which stands for 0x10000, and turn
    // the result round.
    const Case cases[] = {
        {2, 0, 1, 2, 0, 0, 1},
        {1, 9, 9, 2, 0, 0, -1},
        {2, 0, 0, 2, 0, 0, 0},
        {1, 0xFFFF, 0xFFFF, 2, 0, 0, -1}, // no carry between the parts
        {0x10002, 0, 0, 2, 0, 0, 0},      // only the low 16 bits count
        {2, 0, 0, 0x10001, 0, 0, 1},
        {2, 1, 0, 2, 0, 0x10000 | 9, 1},
    };
    for (const Case& c : cases) {
        KV2ProductVersion record;
        record.SetMajorVersion(c.major);
        record.SetMinorVersion(c.minor);
        record.SetBuildNumber(c.build);
        EXPECT_EQ(record.CompareVersion(c.oMajor, c.oMinor, c.oBuild), c.result)
            << c.major << "." << c.minor << "." << c.build << " vs " << c.oMajor << "." << c.oMinor << "." << c.oBuild;
        // The overload that takes a record must agree with the one that takes three numbers.
        KV2ProductVersion other;
        other.SetMajorVersion(c.oMajor);
        other.SetMinorVersion(c.oMinor);
        other.SetBuildNumber(c.oBuild);
        EXPECT_EQ(record.CompareVersion(other), c.result);
    }
    // Major goes above bit 32, minor to bits 16 to 31 and build to the low 16 bits, so 2 and 3
    // give 0x20003 in the lower half.
    const ULONGLONG v = KV2ProductVersion::MakeProductVersion(1, 2, 3);
    EXPECT_EQ(v >> 32, 1u);
    EXPECT_EQ(v & 0xFFFFFFFFu, 0x20003u);
}

TEST(CKV2ArchiveException, Construction)
{
    CKV2ArchiveException plain;
    EXPECT_EQ(plain.m_cause, 0);
    EXPECT_TRUE(plain.m_strText.IsEmpty());
    // A null text is allowed and gives an empty string.
    CKV2ArchiveException noText(2, nullptr);
    EXPECT_EQ(noText.m_cause, 2);
    EXPECT_TRUE(noText.m_strText.IsEmpty());
    CKV2ArchiveException withText(2, "KV!! Ver3.0");
    EXPECT_STREQ(withText.m_strText, "KV!! Ver3.0");
    EXPECT_TRUE(withText.IsKindOf(RUNTIME_CLASS(CKV2ArchiveException)));
}
