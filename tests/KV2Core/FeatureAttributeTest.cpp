/*
 * Exercises a FeatureAttribute list: issuing ids, finding items by name, id or position, comparing
 * lists, and reading and writing archives. Loading and storing go through the same Serialize, with
 * hand-built RecordBytes as input or expected output. Behind many of the results is the last
 * issued id, which outlives the items and decides what the next add returns.
 */
#include "FeatureArchiveTestUtil.h"
#include "FeatureAttribute.h"

#include <gtest/gtest.h>

using namespace featuretest;

namespace {
Bytes StoreAttribute(FeatureAttribute& attribute)
{
    return StoreBytes([&](CArchive& ar) { attribute.Serialize(ar, 0x20000); });
}
} // namespace

// The result has two meanings: with TRUE it is the new id, without it just 1, so the 1 for B and
// the 1 for D are not alike.
TEST(FeatureAttributeTest, NewListIssuesIdsFromZero)
{
    FeatureAttribute a;
    EXPECT_EQ(a.AddAttribute(CString("A"), "1", TRUE), 0);
    EXPECT_EQ(a.AddAttribute(CString("B"), "2", TRUE), 1);
    EXPECT_EQ(a.AddAttribute(CString("C"), "3", TRUE), 2);
    // Without the flag the item has no id and the result is 1.
    EXPECT_EQ(a.AddAttribute(CString("D"), nullptr, FALSE), 1);
    EXPECT_EQ(a.GetAttributeId(3), -1);
    EXPECT_TRUE(a.GetAttributeValue(3).IsEmpty());
    EXPECT_EQ(a.GetAttributeCount(), 4);
}

TEST(FeatureAttributeTest, LoadingTakesTheGreatestIdAndRemoveAllKeepsIt)
{
    // A count of 2, then id, name and value per item. Loading replaces the item added before it,
    // and the greater id 9 makes the next one 10.
    const Bytes record = RecordBytes().I32(2).I32(4).Str("p").Str("x").I32(9).Str("q").Str("y").Get();
    FeatureAttribute a;
    a.AddAttribute(CString("old"), "v", TRUE);
    LoadBytes(record, [&](CArchive& ar) { a.Serialize(ar, 0x20000); });
    ASSERT_EQ(a.GetAttributeCount(), 2);
    EXPECT_EQ(a.GetAttributeId(0), 4);
    EXPECT_EQ(a.GetAttributeName(1), CString("q"));
    EXPECT_EQ(a.GetAttributeValue(1), CString("y"));

    // The copy takes the last id along but counts on its own, so both lists issue 10.
    FeatureAttribute copy(a);
    EXPECT_EQ(copy.AddAttribute(CString("r"), "z", TRUE), 10);
    a.RemoveAll();
    EXPECT_EQ(a.GetAttributeCount(), 0);
    EXPECT_EQ(a.AddAttribute(CString("r"), "z", TRUE), 10);

    // Storing gives the bytes read.
    FeatureAttribute b;
    LoadBytes(record, [&](CArchive& ar) { b.Serialize(ar, 0x20000); });
    EXPECT_EQ(StoreAttribute(b), record);
}

TEST(FeatureAttributeTest, EmptyListIsOneZeroCount)
{
    FeatureAttribute a;
    EXPECT_EQ(StoreAttribute(a), RecordBytes().I32(0).Get());
}

// 2147483647 is the largest 32-bit int, so there is no next id: the add returns -1 and leaves the
// list at one item.
TEST(FeatureAttributeTest, NoIdIsIssuedPastTheLargest)
{
    FeatureAttribute a;
    a.AddAttribute(FeatureAttributeItem(CString("max"), "", 2147483647));
    EXPECT_EQ(a.AddAttribute(CString("next"), "", TRUE), -1);
    EXPECT_EQ(a.GetAttributeCount(), 1);
}

TEST(FeatureAttributeTest, AddingByIdKeepsTheLastIssuedId)
{
    FeatureAttribute a;
    a.AddAttribute(CString("a"), "", TRUE);
    a.AddAttribute(CString("b"), "", TRUE);
    a.AddAttribute(CString("c"), "", TRUE); // last issued id 2
    // Unlike an item added whole, an id given here does not move the counter from 2, so the next
    // ids are 3, 4 and 5, and the last of them repeats this one.
    EXPECT_EQ(a.AddAttribute(5, "five"), 1);
    EXPECT_TRUE(a.GetAttributeName(3).IsEmpty());
    EXPECT_EQ(a.IsIdDuplicate(), 0);
    EXPECT_EQ(a.AddAttribute(CString("d"), "", TRUE), 3);
    EXPECT_EQ(a.AddAttribute(CString("e"), "", TRUE), 4);
    EXPECT_EQ(a.AddAttribute(CString("f"), "", TRUE), 5);
    EXPECT_EQ(a.IsIdDuplicate(), 1);
}

// With two names equal but for case, the first match wins: setting changes item 0 from 10 to 30,
// and removing takes that item, leaving 20.
TEST(FeatureAttributeTest, NamesIgnoreCaseValuesDoNot)
{
    FeatureAttribute a;
    a.AddAttribute(CString("Width"), "10", FALSE);
    a.AddAttribute(CString("WIDTH"), "20", FALSE);
    EXPECT_EQ(a.HasAttribute(CString("width")), 1);
    EXPECT_EQ(a.IsNameDuplicate(), 1);
    EXPECT_EQ(a.SetAttributeValue(CString("wIdTh"), "30"), 1);
    EXPECT_EQ(a.GetAttributeValue(0), CString("30"));
    EXPECT_EQ(a.GetAttributeValue(1), CString("20"));
    CString value;
    EXPECT_EQ(a.GetAttributeValue(CString("missing"), value), 0);
    EXPECT_EQ(a.AttributeNameToId(CString("missing")), -1);
    EXPECT_EQ(a.GetAttributeItem(CString("missing")), nullptr);
    EXPECT_EQ(a.RemoveAttribute(CString("width")), 1);
    EXPECT_EQ(a.GetAttributeCount(), 1);
    EXPECT_EQ(a.GetAttributeValue(0), CString("20"));
}

TEST(FeatureAttributeTest, LookupsById)
{
    FeatureAttribute a;
    a.AddAttribute(7, "seven");
    a.AddAttribute(8, "eight");
    CString value;
    EXPECT_EQ(a.GetAttributeValueById(8, value), 1);
    EXPECT_EQ(value, CString("eight"));
    // 7 is an id here, not a position: the item renamed is the one at position 0.
    EXPECT_EQ(a.SetAttributeName(7L, CString("n")), 1);
    EXPECT_EQ(a.GetAttributeName(0), CString("n"));
    EXPECT_EQ(a.HasAttribute(9L), 0);
    EXPECT_EQ(a.RemoveAttributeById(9), 0);
    EXPECT_EQ(a.RemoveAttributeById(7), 1);
    EXPECT_EQ(a.GetAttributeItemById(8)->m_value, CString("eight"));
}

TEST(FeatureAttributeTest, EqualityIgnoresOrderAndIdsButNotValueCase)
{
    FeatureAttribute a, b;
    a.AddAttribute(CString("x"), "1", TRUE);
    a.AddAttribute(CString("y"), "Two", TRUE);
    b.AddAttribute(CString("Y"), "Two", FALSE);
    b.AddAttribute(CString("X"), "1", FALSE);
    EXPECT_EQ(a == b, 1);
    b.SetAttributeValue(CString("y"), "two");
    EXPECT_EQ(a == b, 0);
    b.RemoveAttribute(CString("y"));
    EXPECT_EQ(a == b, 0);

    // Single items are stricter than lists: ids are ignored here too, but the names n and N
    // differ.
    FeatureAttributeItem i1(CString("n"), "v", 1), i2(CString("n"), "v", 2), i3(CString("N"), "v", 1);
    EXPECT_EQ(i1 == i2, 1);
    EXPECT_EQ(i1 == i3, 0);
}

TEST(FeatureAttributeTest, BadIndexRaisesInvalidArgument)
{
    FeatureAttribute a;
    a.AddAttribute(CString("x"), "1", FALSE);
    EXPECT_MFC_THROW(a.GetAttributeName(1), CInvalidArgException);
    EXPECT_MFC_THROW(a.RemoveAttribute(-1), CInvalidArgException);
}

// The huge count is followed by one whole item, so reading runs out of data at the second.
TEST(FeatureAttributeTest, DamagedCountsRaise)
{
    // A negative count is a malformed record.
    FeatureAttribute a;
    EXPECT_ARCHIVE_THROW(LoadBytes(RecordBytes().I32(-1).Get(), [&](CArchive& ar) { a.Serialize(ar, 0x20000); }),
        CArchiveException::genericException);
    // A huge count ends at the end of the data, without allocating for it.
    EXPECT_ARCHIVE_THROW(LoadBytes(RecordBytes().I32(0x7FFFFFFF).I32(1).Str("a").Str("b").Get(),
                             [&](CArchive& ar) { a.Serialize(ar, 0x20000); }),
        CArchiveException::endOfFile);
}
