/*
 * Checks a group of drawing features and the table of group names. The tests put features into a
 * group with or without the copy flag, read them back through GetFeature, and so pin down who owns
 * a member, what a group resets on it and what it refuses. Archive tests pass groups through Store
 * and LoadBytes at one fixed version, so bytes written by one group can be compared with, or read
 * into, another. Nesting is checked twice, when members are added and when a record is read. The
 * table tests work on names alone, without any group object.
 */
#include "DrawGroup2dFeature.h"
#include "DrawGroup2dFeatureTable.h"

#include "Cp932.h"
#include "FeatureArchiveTestUtil.h"
#include "FeatureNesting.h"
#include "GroupComponentTestUtil.h"
#include "Image2dFeature.h"
#include "OleObject2dFeature.h"
#include "Region2dFeature.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace featuretest;
using namespace grouptest;

namespace {

constexpr DWORD kVersion = 0x20000;

// The group is not const because Serialize both writes and reads, with the archive's direction
// deciding which.
Bytes Store(DrawGroup2dFeature& group)
{
    return StoreBytes([&](CArchive& ar) { group.Serialize(ar, kVersion); });
}

// depth groups, each holding the next, the innermost holding a line.
std::unique_ptr<DrawGroup2dFeature> Nested(int depth)
{
    Line2dFeature line = Line(0, 0, 1, 0);
    auto group = std::make_unique<DrawGroup2dFeature>();
    // Flag 1 stores a copy, so the local line may go out of scope when the function returns.
    group->AddFeature(&line, 1);
    // Starts at 1 because the innermost group already counts as one level: for depth 3 the loop
    // runs twice and gives three groups.
    for (int i = 1; i < depth; ++i) {
        auto outer = std::make_unique<DrawGroup2dFeature>();
        // Flag 0 hands the inner group to the outer one, so the unique_ptr has to let go of it;
        // otherwise both would delete the same object.
        EXPECT_EQ(outer->AddFeature(group.release(), 0), 1);
        group = std::move(outer);
    }
    return group;
}

TEST(DrawGroupFeatureTest, AddingALineKeepsACopyWithRecordIdMinusOneAndNoAttributes)
{
    Line2dFeature line = Line(0, 0, 1, 0);
    // A record id and an attribute are set here so that their absence from the group's copy shows
    // they were dropped, not that they were never there.
    line.SetRecordID(7);
    FeatureAttribute attribute;
    attribute.AddAttribute("part", "A-1", FALSE);
    line.SetAttribute(attribute);

    DrawGroup2dFeature group;
    EXPECT_EQ(group.AddFeature(&line, 1), 1);
    ASSERT_EQ(group.GetFeatureCount(), 1);
    EXPECT_EQ(group.GetFeature(0)->GetFeatureType(), FeatureTypeLine);
    EXPECT_EQ(group.GetFeature(0)->GetRecordID(), -1);
    EXPECT_EQ(group.GetFeature(0)->GetAttribute(), nullptr);
    EXPECT_EQ(line.GetRecordID(), 7);
    // With one member, index 1 is the first one out of range, and it raises instead of returning
    // null.
    EXPECT_MFC_THROW(group.GetFeature(1), CInvalidArgException);
}

TEST(DrawGroupFeatureTest, RefusedTypesChangeNothingAndStayTheCallers)
{
    DrawGroup2dFeature group;
    Line2dFeature line = Line(0, 0, 1, 0);
    group.AddFeature(&line, 1);
    // Null answers 0, while a feature type the group does not take answers -1, so callers can tell
    // the two apart.
    EXPECT_EQ(group.AddFeature(nullptr, 1), 0);
    // Handed over without the copy flag: the caller still owns what is refused.
    std::unique_ptr<Feature2dBase> refused[] = {std::make_unique<Image2dFeature>(),
        std::make_unique<OleObject2dFeature>(),
        std::make_unique<Region2dFeature>()};
    // Each unique_ptr still deletes its feature at the end of the test. If the group kept one
    // despite answering -1, it would be deleted twice.
    for (auto& feature : refused) {
        EXPECT_EQ(group.AddFeature(feature.get(), 0), -1);
        EXPECT_EQ(group.AddFeature(feature.get(), 1), -1);
    }
    EXPECT_EQ(group.GetFeatureCount(), 1);
    EXPECT_EQ(group.GetFeature(0)->GetFeatureType(), FeatureTypeLine);
}

TEST(DrawGroupFeatureTest, AddingWithoutTheCopyFlagTakesTheFeatureOver)
{
    DrawGroup2dFeature group;
    // There is no delete in this test: after the call with flag 0 the group owns the line, and the
    // pointer stays usable only while the group holds it.
    auto* line = new Line2dFeature(Line(0, 0, 1, 0));
    line->SetRecordID(3);
    EXPECT_EQ(group.AddFeature(line, 0), 1);
    // The same address proves that no copy was made. The record id is reset to -1 on the caller's
    // own object here, unlike in the copying case.
    EXPECT_EQ(group.GetFeature(0), line);
    EXPECT_EQ(line->GetRecordID(), -1);
}

TEST(DrawGroupFeatureTest, NameLengthIsCountedInBytes)
{
    DrawGroup2dFeature group;
    // One byte over the limit of 256.
    EXPECT_EQ(group.SetGroupName(CString(std::string(257, 'a').c_str())), 0);
    EXPECT_EQ(group.SetGroupName(""), 0);
    EXPECT_TRUE(group.GetGroupName().IsEmpty());
    std::string wide;
    // The character takes two bytes in the CString's encoding, so 128 of them give exactly 256
    // bytes, the longest name accepted. One more "x" makes 257 and is refused, leaving the earlier
    // name in place.
    for (int i = 0; i < 128; ++i)
        wide += "図";
    const CString name = CStringFromUtf8(wide.c_str());
    ASSERT_EQ(name.GetLength(), 256);
    EXPECT_EQ(group.SetGroupName(name), 1);
    EXPECT_EQ(group.SetGroupName(name + "x"), 0);
    EXPECT_EQ(group.GetGroupName(), name);
}

TEST(DrawGroupFeatureTest, SetAndRemoveFeature)
{
    Line2dFeature a = Line(0, 0, 1, 0), b = Line(0, 0, 0, 1);
    Circle2dFeature c = Circle(0, 0, 1);
    c.SetRecordID(9);
    DrawGroup2dFeature group = Group("g", {&a, &b});
    // The group holds indexes 0 and 1, so 2 is just past the end; SetFeature replaces and does not
    // append.
    EXPECT_EQ(group.SetFeature(2, &c), 0);
    EXPECT_EQ(group.SetFeature(0, nullptr), 0);
    EXPECT_EQ(group.SetFeature(0, &c), 1);
    EXPECT_EQ(group.GetFeature(0)->GetFeatureType(), FeatureTypeCircle);
    EXPECT_EQ(group.GetFeature(0)->GetRecordID(), -1);
    EXPECT_EQ(group.GetFeature(1)->GetFeatureType(), FeatureTypeLine);
    // A member put in place of itself.
    EXPECT_EQ(group.SetFeature(1, group.GetFeature(1)), 1);
    EXPECT_EQ(group.RemoveFeature(-1), 0);
    // The circle was at 0 and the line at 1. The line moves down to 0, so its type there shows
    // that the right member went.
    EXPECT_EQ(group.RemoveFeature(0), 1);
    ASSERT_EQ(group.GetFeatureCount(), 1);
    EXPECT_EQ(group.GetFeature(0)->GetFeatureType(), FeatureTypeLine);
    group.DeleteAllFeatures();
    EXPECT_EQ(group.GetFeatureCount(), 0);
}

TEST(DrawGroupFeatureTest, ComponentMembersKeepTheirAttributeValues)
{
    DrawComponent2dFeature component = Component(0);
    FeatureAttribute values;
    values.AddAttribute(2, "x");
    ASSERT_EQ(component.SetDrawComponentAttribute(values), 1);

    DrawGroup2dFeature group;
    group.AddFeature(&component, 1);
    Line2dFeature line = Line(0, 0, 1, 0);
    group.AddFeature(&line, 1);
    // Replaces the line just added, so that one component came in through AddFeature and the other
    // through SetFeature.
    group.SetFeature(1, &component);

    DrawGroup2dFeature copy(group);
    DrawGroup2dFeature loaded;
    // The values travel from the group to its copy, then through bytes into the loaded group;
    // checking all three shows at which step one was lost.
    LoadBytes(Store(copy), [&](CArchive& ar) { loaded.Serialize(ar, kVersion); });
    for (const DrawGroup2dFeature* g : {&group, &copy, &loaded}) {
        for (int i = 0; i < 2; ++i) {
            const auto* member = dynamic_cast<const DrawComponent2dFeature*>(g->GetFeature(i));
            ASSERT_NE(member, nullptr);
            ASSERT_EQ(member->GetDrawComponentAttribute().GetAttributeCount(), 1);
            EXPECT_EQ(member->GetDrawComponentAttribute().GetAttributeValue(0), CString("x"));
        }
    }
}

TEST(DrawGroupFeatureTest, CopyTakesNameAndMembersWithTheShapeBit)
{
    Line2dFeature line = Line(0, 0, 1, 0);
    DrawGroup2dFeature source = Group("source", {&line});
    source.SetColorNo(5);
    DrawGroup2dFeature target = Group("target", {&line, &line});

    // The common part brings the colour, but name and members belong to the shape and stay as they
    // were.
    target.Copy(&source, Feature2dBase::CopyCommonPart);
    EXPECT_EQ(target.GetColorNo(), 5);
    EXPECT_EQ(target.GetGroupName(), CString("target"));
    EXPECT_EQ(target.GetFeatureCount(), 2);

    target.Copy(&source, Feature2dBase::CopyShape);
    EXPECT_EQ(target.GetGroupName(), CString("source"));
    EXPECT_EQ(target.GetFeatureCount(), 1);

    // A group copied from its own member.
    DrawGroup2dFeature outer = Group("outer", {&source});
    // The source of this copy is owned by the group being overwritten. Its contents must be taken
    // before the old members are deleted, or the copy would read a freed object.
    outer.Copy(outer.GetFeature(0), Feature2dBase::CopyAllParts);
    EXPECT_EQ(outer.GetGroupName(), CString("source"));
    ASSERT_EQ(outer.GetFeatureCount(), 1);
    EXPECT_EQ(outer.GetFeature(0)->GetFeatureType(), FeatureTypeLine);
}

TEST(DrawGroupFeatureTest, RecordRoundTripsByteForByte)
{
    Line2dFeature line = Line(0, 0, 1, 0, 4);
    Circle2dFeature circle = Circle(1, 2, 3);
    DrawGroup2dFeature inner = Group("inner", {&circle});
    DrawGroup2dFeature group = Group("外側", {&line, &inner});
    group.SetLayerID(2);

    const Bytes bytes = Store(group);
    // Common record, name, count 2, then the line's code and record.
    RecordBytes head;
    // The I32(2) before the last byte is the layer id set on the group above; the other common
    // values are those of an untouched feature.
    head.I32(-1).I16(0).U32(0).I16(0).I16(0).F64(0.0).I32(2).U8(0);
    head.Str(group.GetGroupName().str()).I32(2).I32(FeatureTypeLine);
    // Must come before the comparison, since std::equal reads as many bytes as the head has,
    // whatever the length of the stored data.
    ASSERT_GE(bytes.size(), head.Get().size());
    EXPECT_TRUE(std::equal(head.Get().begin(), head.Get().end(), bytes.begin()));

    DrawGroup2dFeature loaded;
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar, kVersion); });
    EXPECT_EQ(loaded.GetGroupName(), group.GetGroupName());
    ASSERT_EQ(loaded.GetFeatureCount(), 2);
    EXPECT_EQ(loaded.GetFeature(0)->GetLayerID(), 4);
    const auto* nested = dynamic_cast<const DrawGroup2dFeature*>(loaded.GetFeature(1));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetGroupName(), CString("inner"));
    // Writing the loaded group again also covers the fields that are not compared one by one.
    EXPECT_EQ(Store(loaded), bytes);

    // The factory reads it by its code.
    const Bytes coded = StoreBytes([&](CArchive& ar) {
        // Serialize does not write the group's own type code. CreateObject reads that code first
        // to choose the class, so it has to be put in front.
        ar << static_cast<int>(FeatureTypeDrawGroup);
        group.Serialize(ar, kVersion);
    });
    std::unique_ptr<Feature2dBase> made;
    LoadBytes(coded, [&](CArchive& ar) { made.reset(Feature2dBase::CreateObject(ar, kVersion)); });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetFeatureType(), FeatureTypeDrawGroup);
}

TEST(DrawGroupFeatureTest, DamagedCountsRaise)
{
    // The two damaged counts fail differently: -1 is rejected as a value, while a million is only
    // found wrong when the bytes for the first member are missing.
    const Bytes negative = RecordBytes().DefaultCommon().Str("g").I32(-1).Get();
    const Bytes huge = RecordBytes().DefaultCommon().Str("g").I32(1000000).Get();
    DrawGroup2dFeature group;
    EXPECT_ARCHIVE_THROW(LoadBytes(negative, [&](CArchive& ar) { group.Serialize(ar, kVersion); }),
        CArchiveException::genericException);
    EXPECT_ARCHIVE_THROW(LoadBytes(huge, [&](CArchive& ar) { group.Serialize(ar, kVersion); }),
        CArchiveException::endOfFile);
}

TEST(DrawGroupFeatureTest, NestingIsLimitedInMemoryAndInFiles)
{
    std::unique_ptr<DrawGroup2dFeature> deepest = Nested(MAX_FEATURE_NESTING_DEPTH);
    EXPECT_EQ(deepest->GetNestingDepth(), MAX_FEATURE_NESTING_DEPTH);
    DrawGroup2dFeature outer;
    // The copy would sit one level below outer, making the whole one deeper than the maximum, so
    // it is refused with the same -1 as an unsupported type.
    EXPECT_EQ(outer.AddFeature(deepest.get(), 1), -1);
    Line2dFeature line = Line(0, 0, 1, 0);
    // Gives index 0 a member, so that the refusal by SetFeature comes from the depth and not from
    // the index.
    outer.AddFeature(&line, 1);
    EXPECT_EQ(outer.SetFeature(0, deepest.get()), 0);

    // The deepest group allowed reads back; one more level raises before it is read.
    const Bytes bytes = Store(*deepest);
    DrawGroup2dFeature loaded;
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar, kVersion); });
    EXPECT_EQ(loaded.GetNestingDepth(), MAX_FEATURE_NESTING_DEPTH);

    // AddFeature would not build a group this deep, so the extra level is made by hand: a record
    // with one member, the group type code, then the whole record of the deepest group.
    Bytes deeper = RecordBytes().DefaultCommon().Str("").I32(1).I32(FeatureTypeDrawGroup).Get();
    deeper.insert(deeper.end(), bytes.begin(), bytes.end());
    EXPECT_ARCHIVE_THROW(LoadBytes(deeper, [&](CArchive& ar) { loaded.Serialize(ar, kVersion); }),
        CArchiveException::genericException);
    // The read depth is counted per record being read, so the next read starts afresh.
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar, kVersion); });
    EXPECT_EQ(loaded.GetNestingDepth(), MAX_FEATURE_NESTING_DEPTH);
}

TEST(DrawGroupFeatureTableTest, NamesAreUniqueWithoutRegardToCase)
{
    DrawGroup2dFeatureTable table;
    EXPECT_EQ(table.AddGroup("Group", 1), 1);
    // The name differs only in case, so it counts as taken and the table keeps its single entry.
    EXPECT_EQ(table.AddGroup("GROUP", 2), 0);
    EXPECT_EQ(table.IsExistGroupName("group"), 1);
    EXPECT_EQ(table.GetGroupCount(), 1);
    EXPECT_EQ(table.RemoveGroup("other"), 0);
    EXPECT_EQ(table.RemoveGroup("gRoup"), 1);
    EXPECT_EQ(table.GetGroupCount(), 0);
    table.AddGroup("a", 0);
    table.AddGroup("b", 0);
    table.DeleteAllGroups();
    EXPECT_EQ(table.GetGroupCount(), 0);
}

TEST(DrawGroupFeatureTableTest, NewNameTakesTheFirstFreeNumber)
{
    const CString one = CStringFromUtf8("作図グループ1");
    const CString two = CStringFromUtf8("作図グループ2");
    DrawGroup2dFeatureTable table;
    EXPECT_EQ(table.GetNewDrawGroupName(), one);
    // Number 2 is taken while 1 is free, so a name built from the count plus one would clash. Once
    // both are in the table, the next free number is 3. Asking for a name does not add it.
    table.AddGroup(two, 0);
    EXPECT_EQ(table.GetNewDrawGroupName(), one);
    table.AddGroup(one, 0);
    EXPECT_EQ(table.GetNewDrawGroupName(), CStringFromUtf8("作図グループ3"));
}

} // namespace
