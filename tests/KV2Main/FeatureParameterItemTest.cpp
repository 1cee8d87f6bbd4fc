// The feature items: one picked feature, lists, sequences, lists of sequences and the feature
// set with its selection ranges.
#include "FeatureGroupParameterItem.h"
#include "FeatureListParameterItem.h"
#include "FeatureParameterItem.h"
#include "FeatureSequenceListParameterItem.h"
#include "PointParameterItem.h"

#include "FeatureTypes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// Ids go in as DWORD, in the order given and with repeats kept. An empty list gives an empty
// array, which stands for a step that picks nothing.
CDWordArray Ids(std::initializer_list<int> ids)
{
    CDWordArray array;
    for (int id : ids)
        array.Add(static_cast<DWORD>(id));
    return array;
}

// A vector compares with == and prints in a failed check. Order and repeats survive the
// conversion, so the tests can check both, as with {1, 2, 1} in a sequence.
std::vector<int> ToVector(const CDWordArray& ids)
{
    std::vector<int> values;
    for (DWORD id : ids)
        values.push_back(static_cast<int>(id));
    return values;
}

// Takes the pick list and the feature sequence alike. A read that returns 0 comes out as an empty
// vector, so a test that must tell "no value" from "no ids" calls GetFeatureIds itself.
std::vector<int> IdsOf(const FeaturePickArrayItem& item)
{
    CDWordArray ids;
    return item.GetFeatureIds(ids) ? ToVector(ids) : std::vector<int>();
}

std::vector<int> IdsOf(const FeatureGroupParameterItem& item)
{
    CDWordArray ids;
    return item.GetFeatureIds(ids) ? ToVector(ids) : std::vector<int>();
}

// Reads the ranges by index from 0 and keeps only their ids, in range order. Kind and outline are
// dropped here, and RangesKeepTheirKindAndOutline checks them instead.
std::vector<std::vector<int>> RangesOf(const FeatureGroupParameterItem& item)
{
    std::vector<std::vector<int>> ranges;
    for (int i = 0; i < item.GetRangeCount(); ++i) {
        CDWordArray ids;
        int kind = -1;
        TColgp_SequenceOfPnt2d outline;
        // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void. A
        // range that fails to read still adds an entry, so later ranges keep their index.
        EXPECT_EQ(item.GetRange(i, ids, kind, outline), 1) << i;
        ranges.push_back(ToVector(ids));
    }
    return ranges;
}

// The sequence built here counts from 1, so the second point given is read with Value(2).
TColgp_SequenceOfPnt2d Outline(std::initializer_list<gp_Pnt2d> points)
{
    TColgp_SequenceOfPnt2d sequence;
    for (const gp_Pnt2d& point : points)
        sequence.Append(point);
    return sequence;
}

using Ranges = std::vector<std::vector<int>>;
using IdList = std::vector<int>;

// An empty item answers 0 and leaves the caller's variable alone: id still holds 7 after the
// failed read. The rest follows one item through setting, a partial clear and a full clear.
TEST(FeatureParameterItem, HoldsTheFeatureWithItsPickPoint)
{
    FeatureParameterItem item;
    int id = 7;
    gp_Pnt2d point(3, 3);
    EXPECT_EQ(item.GetFeatureID(id), 0);
    EXPECT_EQ(item.GetPickPoint(point), 0);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(item.IsSameFeature(-1), 0);

    EXPECT_EQ(item.SetFeature(12, gp_Pnt2d(1, 2)), 1);
    // Changes the id alone. The point (1, 2) given with feature 12 stays and is then read back for
    // feature 14.
    EXPECT_EQ(item.SetFeatureID(14), 1);
    EXPECT_EQ(item.GetFeatureID(id), 1);
    EXPECT_EQ(id, 14);
    EXPECT_EQ(item.GetPickPoint(point), 1);
    EXPECT_TRUE(point.IsEqual(gp_Pnt2d(1, 2), 0.0));
    EXPECT_EQ(item.IsSameFeature(14), 1);
    EXPECT_EQ(item.IsSameFeature(12), 0);

    // Not clearable: the feature goes, the item stays filled.
    item.SetClearable(0);
    EXPECT_EQ(item.Clear(), 1);
    EXPECT_EQ(item.IsEmpty(), 0);
    // The read succeeds because the item counts as filled, yet the id it gives is -1. A caller
    // must therefore check the id as well as the return value.
    EXPECT_EQ(item.GetFeatureID(id), 1);
    EXPECT_EQ(id, -1);
    item.SetClearable(1);
    EXPECT_EQ(item.Clear(), 1);
    EXPECT_EQ(item.IsEmpty(), 1);
    // An empty item matches no id, not even the -1 that a cleared feature reads as. Without that
    // rule, a caller holding -1 for "none" would get a match.
    EXPECT_EQ(item.IsSameFeature(-1), 0);
}

// Each row gives a filter, a type and whether the type passes. 0xDFE has bits 1 to 8, 10 and 11
// set and bits 0 and 9 clear: the curve types listed pass, the point marker and the text do not.
// Type 999 fails even with all bits set, so a type needs a bit of its own to pass, and a filter of
// 0 lets no line through.
TEST(FeatureParameterItem, FiltersFeatureTypesByTheSelectionFilterBits)
{
    struct Case {
        DWORD filter;
        int type;
        bool accepted;
    };
    const Case cases[] = {
        {0xDFE, FeatureTypeLine, true},
        {0xDFE, FeatureTypeBSplineCurve, true},
        {0xDFE, FeatureTypeInfiniteLine, true},
        {0xDFE, FeatureTypePointMarker, false},
        {0xDFE, FeatureTypeText, false},
        {0xFFFFFFFF, FeatureTypeDrawGroup, true},
        {0xFFFFFFFF, FeatureTypeOleObject, true},
        {0xFFFFFFFF, 999, false},
        {0, FeatureTypeLine, false},
    };
    for (const Case& c : cases) {
        FeatureParameterItem item;
        item.SetFeatureFilter(c.filter);
        // The method answers with an int, so it is turned into a bool before the comparison.
        // std::hex stays in force on a stream, hence std::dec before the type.
        EXPECT_EQ(item.IsAcceptableFeatureType(c.type) != 0, c.accepted) << std::hex << c.filter << " " << std::dec << c.type;
    }
}

// Two ways to carry data over: SetValueFrom brings the feature and its point and leaves the
// target's own settings, while the copy constructor brings both.
TEST(FeatureParameterItem, SetValueFromTakesTheFeatureAndCopyFromTheSettings)
{
    FeatureParameterItem source;
    source.SetFeature(5, gp_Pnt2d(1, 1));
    source.SetFeatureFilter(0x1E);
    source.SetTakesSelection(1);
    source.SetEditableOnly(1);

    FeatureParameterItem target;
    EXPECT_EQ(target.SetValueFrom(&source), 1);
    EXPECT_EQ(target.IsEqual(&source), 1);
    gp_Pnt2d point;
    EXPECT_EQ(target.GetPickPoint(point), 1);
    EXPECT_TRUE(point.IsEqual(gp_Pnt2d(1, 1), 0.0));
    // Still the default with all bits set, not the source's 0x1E.
    EXPECT_EQ(target.GetFeatureFilter(), 0xFFFFFFFFu);
    EXPECT_EQ(target.TakesSelection(), 0);

    FeatureParameterItem copy(source);
    EXPECT_EQ(copy.GetFeatureFilter(), 0x1Eu);
    EXPECT_EQ(copy.TakesSelection(), 1);
    EXPECT_EQ(copy.IsEditableOnly(), 1);
    EXPECT_EQ(copy.GetPickPoint(point), 1);
    EXPECT_TRUE(point.IsEqual(gp_Pnt2d(1, 1), 0.0));

    // Equal by id alone; a point item is of another kind.
    FeatureParameterItem elsewhere;
    elsewhere.SetFeature(5, gp_Pnt2d(9, 9));
    EXPECT_EQ(elsewhere.IsEqual(&source), 1);
    PointParameterItem pointItem;
    pointItem.SetPoint(gp_Pnt2d(1, 1));
    // A refused source leaves the target as it was: the next check still finds feature 5 in it.
    EXPECT_EQ(target.SetValueFrom(&pointItem), 0);
    EXPECT_EQ(target.IsEqual(&source), 1);
}

// Toggling looks for the id alone, so the second pick of 4 removes it although its point is (5, 5)
// and not (0, 0). The finished flag falls only when the last feature goes.
TEST(FeatureListParameterItem, ASecondPickTakesTheFeatureOut)
{
    FeatureListParameterItem list;
    list.SetFinished(1);
    EXPECT_EQ(list.ToggleFeature(4, gp_Pnt2d(0, 0)), 1);
    EXPECT_EQ(list.IsEmpty(), 0);
    EXPECT_EQ(list.ToggleFeature(4, gp_Pnt2d(5, 5)), 1);
    EXPECT_EQ(list.IsEmpty(), 1);
    EXPECT_EQ(list.IsFinished(), 0);
    EXPECT_EQ(list.GetFeatureCount(), 0);

    list.ToggleFeature(1, gp_Pnt2d(1, 0));
    list.ToggleFeature(2, gp_Pnt2d(2, 0));
    list.ToggleFeature(3, gp_Pnt2d(3, 0));
    list.SetFinished(1);
    // From 1, 2, 3 the middle one goes and the others keep their order, giving {1, 3}.
    EXPECT_EQ(list.ToggleFeature(2, gp_Pnt2d(9, 9)), 1);
    EXPECT_EQ(IdsOf(list), (IdList{1, 3}));
    // The list is not emptied, so it stays finished.
    EXPECT_EQ(list.IsFinished(), 1);
    EXPECT_EQ(list.Contains(2), 0);
    EXPECT_EQ(list.Contains(3), 1);
}

// Unlike a toggle, a successful removal drops the finished flag even when features remain. A
// removal that finds nothing returns 0 and leaves the flag set.
TEST(FeatureListParameterItem, RemoveFeatureReopensTheInput)
{
    FeatureListParameterItem list;
    EXPECT_EQ(list.RemoveFeature(1), 0);
    list.ToggleFeature(1, gp_Pnt2d(1, 0));
    list.ToggleFeature(2, gp_Pnt2d(2, 0));
    list.SetFinished(1);
    EXPECT_EQ(list.RemoveFeature(3), 0);
    EXPECT_EQ(list.IsFinished(), 1);
    EXPECT_EQ(list.RemoveFeature(1), 1);
    EXPECT_EQ(list.IsFinished(), 0);
    EXPECT_EQ(IdsOf(list), (IdList{2}));
    EXPECT_EQ(list.RemoveFeature(2), 1);
    EXPECT_EQ(list.IsEmpty(), 1);
}

// The value of a list is its ids and its finished flag. The filter, the further setting and the
// editable-only flag are settings, which only the copy constructor carries.
TEST(FeatureListParameterItem, ValuesAndCopies)
{
    FeatureListParameterItem source;
    source.ToggleFeature(1, gp_Pnt2d(1, 0));
    source.ToggleFeature(2, gp_Pnt2d(2, 0));
    source.SetFinished(1);
    source.SetFurtherSetting(3);
    source.SetFeatureFilter(0x2);
    source.SetEditableOnly(1);

    FeatureListParameterItem target;
    EXPECT_EQ(target.SetValueFrom(&source), 1);
    EXPECT_EQ(target.IsEqual(&source), 1);
    EXPECT_EQ(target.IsFinished(), 1);
    // The source has 3 here; the target keeps its default of 0.
    EXPECT_EQ(target.GetFurtherSetting(), 0);
    EXPECT_EQ(target.GetFeatureFilter(), 0xFFFFFFFFu);

    FeatureListParameterItem copy(source);
    EXPECT_EQ(copy.GetFurtherSetting(), 3);
    EXPECT_EQ(copy.GetFeatureFilter(), 0x2u);
    EXPECT_EQ(copy.IsEditableOnly(), 1);
    EXPECT_EQ(copy.IsEqual(&source), 1);

    // Equality needs the same order and the same finished flag.
    FeatureListParameterItem reversed;
    reversed.ToggleFeature(2, gp_Pnt2d(2, 0));
    reversed.ToggleFeature(1, gp_Pnt2d(1, 0));
    reversed.SetFinished(1);
    EXPECT_EQ(reversed.IsEqual(&source), 0);
    copy.SetFinished(0);
    EXPECT_EQ(copy.IsEqual(&source), 0);

    // A sequence with the same ids is of another kind.
    FeatureSequenceParameterItem sequence;
    sequence.AppendFeature(1, gp_Pnt2d(1, 0));
    // The kind is checked before anything is taken over, so the target still holds {1, 2} at the
    // end.
    EXPECT_EQ(target.SetValueFrom(&sequence), 0);
    EXPECT_EQ(target.IsEqual(&sequence), 0);
    EXPECT_EQ(IdsOf(target), (IdList{1, 2}));
}

// A sequence appends every pick, where the list would toggle: picking 1, 2, 1 gives three entries
// here but would leave only 2 in a list.
TEST(FeatureSequenceParameterItem, HoldsRepeatedFeaturesWithTheirPoints)
{
    FeatureSequenceParameterItem sequence;
    EXPECT_EQ(sequence.RemoveLastFeature(), 0);
    sequence.AppendFeature(1, gp_Pnt2d(1, 0));
    sequence.AppendFeature(2, gp_Pnt2d(2, 0));
    sequence.AppendFeature(1, gp_Pnt2d(3, 0));
    EXPECT_EQ(IdsOf(sequence), (IdList{1, 2, 1}));
    TColgp_SequenceOfPnt2d points;
    ASSERT_EQ(sequence.GetPoints(points), 1);
    ASSERT_EQ(points.Length(), 3);
    EXPECT_TRUE(points.Value(3).IsEqual(gp_Pnt2d(3, 0), 0.0));

    // Takes the last id and its point together, so both stay equally long. The first 1 stays; only
    // the repeat goes.
    EXPECT_EQ(sequence.RemoveLastFeature(), 1);
    // The same points variable held three entries before this call and holds two after it, so the
    // read replaces the contents and does not append.
    ASSERT_EQ(sequence.GetPoints(points), 1);
    EXPECT_EQ(points.Length(), 2);
    EXPECT_EQ(IdsOf(sequence), (IdList{1, 2}));
    EXPECT_EQ(sequence.RemoveLastFeature(), 1);
    EXPECT_EQ(sequence.RemoveLastFeature(), 1);
    EXPECT_EQ(sequence.IsEmpty(), 1);
    // With no features left, the read of the points fails rather than giving an empty sequence.
    EXPECT_EQ(sequence.GetPoints(points), 0);
}

TEST(FeatureSequenceParameterItem, SetFeaturesNeedsAPointForEachId)
{
    FeatureSequenceParameterItem sequence;
    sequence.AppendFeature(9, gp_Pnt2d(9, 0));
    sequence.SetFinished(1);
    // A full copy taken before the refused call, to show that nothing in the item changed.
    const FeatureSequenceParameterItem before(sequence);

    // Three ids against two points are refused as a whole: neither the ids that do have a point
    // nor the reset of the finished flag gets through.
    EXPECT_EQ(sequence.SetFeatures(Ids({1, 2, 3}), Outline({gp_Pnt2d(1, 0), gp_Pnt2d(2, 0)})), 0);
    EXPECT_EQ(sequence.IsEqual(&before), 1);
    EXPECT_EQ(sequence.IsFinished(), 1);

    EXPECT_EQ(sequence.SetFeatures(Ids({1, 2}), Outline({gp_Pnt2d(1, 0), gp_Pnt2d(2, 0)})), 1);
    EXPECT_EQ(IdsOf(sequence), (IdList{1, 2}));
    // New features start the input again, so the flag set before the call is gone.
    EXPECT_EQ(sequence.IsFinished(), 0);
    // No ids and no points match in number, so the call succeeds and empties the item.
    EXPECT_EQ(sequence.SetFeatures(CDWordArray(), TColgp_SequenceOfPnt2d()), 1);
    EXPECT_EQ(sequence.IsEmpty(), 1);
}

// Leaves the item in a state that callers must expect: filled according to IsEmpty, but with a
// feature count of 0 and no longer finished.
TEST(FeatureSequenceParameterItem, ClearDropsTheFeaturesEvenWhenNotClearable)
{
    FeatureSequenceParameterItem sequence;
    sequence.AppendFeature(1, gp_Pnt2d(1, 0));
    sequence.SetFinished(1);
    sequence.SetClearable(0);
    EXPECT_EQ(sequence.Clear(), 1);
    EXPECT_EQ(sequence.IsEmpty(), 0);
    EXPECT_EQ(sequence.GetFeatureCount(), 0);
    EXPECT_EQ(sequence.IsFinished(), 0);

    // A filled value without ids empties the item that takes it.
    FeatureSequenceParameterItem target;
    target.AppendFeature(2, gp_Pnt2d(2, 0));
    EXPECT_EQ(target.SetValueFrom(&sequence), 1);
    EXPECT_EQ(target.IsEmpty(), 1);
    EXPECT_EQ(target.GetFeatureCount(), 0);
}

// Picks 1 and 2 share sequence 0. Once that one is finished, pick 3 opens sequence 1 by itself; no
// call is needed to begin a sequence.
TEST(FeatureSequenceListParameterItem, PicksGoIntoTheLastSequenceUntilItIsFinished)
{
    FeatureSequenceListParameterItem list;
    // With no sequence there is nothing to finish, so the call returns 0 and does not create one.
    EXPECT_EQ(list.FinishLastSequence(), 0);
    EXPECT_EQ(list.IsLastSequenceFinished(), 0);
    EXPECT_EQ(list.GetLastSequenceCount(), 0);

    EXPECT_EQ(list.AddPick(1, gp_Pnt2d(1, 0)), 1);
    EXPECT_EQ(list.AddPick(2, gp_Pnt2d(2, 0)), 1);
    EXPECT_EQ(list.GetSequenceCount(), 1);
    EXPECT_EQ(list.GetLastSequenceCount(), 2);
    EXPECT_EQ(list.FinishLastSequence(), 1);
    EXPECT_EQ(list.IsLastSequenceFinished(), 1);
    list.SetFinished(1);

    // Opening a new sequence also clears the finished flag of the whole list, set just before. The
    // last sequence is now the new one, with one pick and unfinished.
    EXPECT_EQ(list.AddPick(3, gp_Pnt2d(3, 0)), 1);
    EXPECT_EQ(list.GetSequenceCount(), 2);
    EXPECT_EQ(list.IsFinished(), 0);
    EXPECT_EQ(list.IsLastSequenceFinished(), 0);
    EXPECT_EQ(list.GetLastSequenceCount(), 1);

    CDWordArray ids;
    TColgp_SequenceOfPnt2d points;
    // Sequences are numbered from 0 here, while the points inside one count from 1.
    ASSERT_EQ(list.GetFeatureIds(0, ids), 1);
    EXPECT_EQ(ToVector(ids), (IdList{1, 2}));
    ASSERT_EQ(list.GetPoints(1, points), 1);
    ASSERT_EQ(points.Length(), 1);
    EXPECT_TRUE(points.First().IsEqual(gp_Pnt2d(3, 0), 0.0));
    // An index that names no sequence reads nothing.
    EXPECT_EQ(list.GetFeatureIds(2, ids), 0);
    EXPECT_EQ(list.GetFeatureIds(-1, ids), 0);
    EXPECT_EQ(list.GetPoints(2, points), 0);

    EXPECT_EQ(list.Clear(), 1);
    EXPECT_EQ(list.IsEmpty(), 1);
    EXPECT_EQ(list.GetSequenceCount(), 0);
    EXPECT_EQ(list.FinishLastSequence(), 0);
}

// Adding to a copy must not reach the source, and the target of SetValueFrom must hold its own
// sequence objects, not pointers into the source.
TEST(FeatureSequenceListParameterItem, CopiesOwnTheirSequences)
{
    FeatureSequenceListParameterItem source;
    source.AddPick(1, gp_Pnt2d(1, 0));
    source.FinishLastSequence();
    source.AddPick(2, gp_Pnt2d(2, 0));
    source.FinishLastSequence();
    source.SetFinished(1);
    source.SetFeatureFilter(0x1FE);

    FeatureSequenceListParameterItem copy(source);
    EXPECT_EQ(copy.IsEqual(&source), 1);
    EXPECT_EQ(copy.GetFeatureFilter(), 0x1FEu);
    // Opens a third sequence in the copy only: the source still has two and stays finished.
    copy.AddPick(3, gp_Pnt2d(3, 0));
    EXPECT_EQ(source.GetSequenceCount(), 2);
    EXPECT_EQ(source.IsFinished(), 1);
    EXPECT_EQ(copy.IsEqual(&source), 0);

    // The value comes with its finished flag.
    FeatureSequenceListParameterItem target;
    EXPECT_EQ(target.SetValueFrom(&source), 1);
    EXPECT_EQ(target.IsEqual(&source), 1);
    EXPECT_EQ(target.IsFinished(), 1);
    EXPECT_EQ(target.GetFeatureFilter(), 0xFFFFFFFFu);
    // Equal in value but at another address. A shared pointer would let an edit of one list change
    // the other.
    EXPECT_NE(target.GetSequence(0), source.GetSequence(0));
    EXPECT_EQ(target.GetSequence(2), nullptr);

    // A sequence differing in one id, or in its finished flag, makes the lists differ.
    FeatureSequenceListParameterItem other;
    other.AddPick(1, gp_Pnt2d(1, 0));
    other.FinishLastSequence();
    // Left unfinished on purpose. The ids and the list's own flag already match the source, so
    // only this sequence's flag makes the lists differ, until the call below finishes it.
    other.AddPick(2, gp_Pnt2d(2, 0));
    other.SetFinished(1);
    EXPECT_EQ(other.IsEqual(&source), 0);
    other.FinishLastSequence();
    EXPECT_EQ(other.IsEqual(&source), 1);
}

// A group set {2, 3}, built in one range or in two.
FeatureGroupParameterItem GroupOf23(bool oneRange)
{
    FeatureGroupParameterItem group;
    if (oneRange) {
        group.AddRange(Ids({2, 3}), 1, Outline({gp_Pnt2d(0, 0), gp_Pnt2d(10, 10)}));
    } else {
        // Both calls run in the default toggle mode, where 3 joins 2. In replace mode the second
        // call would leave {3} alone.
        group.AddRange(Ids({2}), 4, Outline({gp_Pnt2d(2, 2)}));
        group.AddRange(Ids({3}), 4, Outline({gp_Pnt2d(3, 3)}));
    }
    return group;
}

// In the first rows, step {1, 2} meets the set {2, 3}: 2 is already in, so it leaves the set and
// its range, and 1 is new and gets a range at the end. The set reads {1, 3} while the ranges read
// {3}, {1}, since ranges keep the order they were made in. A range that loses its last id
// disappears, as when 2 had one of its own.
TEST(FeatureGroupParameterItem, StepsToggleOrReplaceTheSet)
{
    struct Case {
        const char* name;
        bool oneRange;
        int toggleMode;
        IdList step;
        IdList ids;
        Ranges ranges;
    };
    const Case cases[] = {
        {"toggle, 2 shared a range with 3", true, 1, {1, 2}, {1, 3}, {{3}, {1}}},
        {"toggle, 2 had a range of its own", false, 1, {1, 2}, {1, 3}, {{3}, {1}}},
        {"replace", true, 0, {1, 2}, {1, 2}, {{1, 2}}},
        {"replace, any mode but 1", false, 2, {1, 2}, {1, 2}, {{1, 2}}},
        {"all selected, some left", false, 1, {2}, {3}, {{3}}},
        {"nothing new", true, 1, {}, {2, 3}, {{2, 3}}},
        {"an id twice toggles back", false, 1, {5, 5}, {2, 3}, {{2}, {3}}},
        {"an id three times", false, 1, {5, 5, 5}, {2, 3, 5}, {{2}, {3}, {5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeatureGroupParameterItem group = GroupOf23(c.oneRange);
        // Set after the group is built, so that the mode governs only the step under test.
        group.SetToggleMode(c.toggleMode);
        CDWordArray step;
        for (int id : c.step)
            step.Add(static_cast<DWORD>(id));
        // Returns 1 also when the step changes nothing. For {5, 5} the second 5 undoes the first
        // and no range appears; for {5, 5, 5} the id ends up selected and stands once in its
        // range.
        EXPECT_EQ(group.AddRange(step, 8, Outline({gp_Pnt2d(0, 0), gp_Pnt2d(1, 1)})), 1);
        EXPECT_EQ(IdsOf(group), c.ids);
        EXPECT_EQ(RangesOf(group), c.ranges);
        EXPECT_EQ(group.IsEmpty(), 0);
        for (int id : c.ids)
            EXPECT_EQ(group.Contains(id), 1) << id;
    }
}

TEST(FeatureGroupParameterItem, AStepThatDeselectsEverythingEmptiesTheItem)
{
    FeatureGroupParameterItem group = GroupOf23(false);
    // The order of the step does not matter: 3 and 2 both go, their ranges with them, and the item
    // turns empty by itself without a Clear.
    EXPECT_EQ(group.AddIds(Ids({3, 2})), 1);
    EXPECT_EQ(group.IsEmpty(), 1);
    EXPECT_EQ(group.GetRangeCount(), 0);
    EXPECT_EQ(group.GetFeatureCount(), 0);
    CDWordArray ids;
    EXPECT_EQ(group.GetFeatureIds(ids), 0);
}

TEST(FeatureGroupParameterItem, RangesKeepTheirKindAndOutline)
{
    FeatureGroupParameterItem group = GroupOf23(true);
    // Ids added without a selection shape form a range of kind 0 with no outline.
    group.AddIds(Ids({7}));
    CDWordArray ids;
    int kind = -1;
    TColgp_SequenceOfPnt2d outline;
    ASSERT_EQ(group.GetRange(0, ids, kind, outline), 1);
    EXPECT_EQ(kind, 1);
    ASSERT_EQ(outline.Length(), 2);
    EXPECT_TRUE(outline.Value(2).IsEqual(gp_Pnt2d(10, 10), 0.0));
    // Reads into variables still filled by range 0. Kind 0 and length 0 show that the old outline
    // is overwritten and not left behind.
    ASSERT_EQ(group.GetRange(1, ids, kind, outline), 1);
    EXPECT_EQ(ToVector(ids), (IdList{7}));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(outline.Length(), 0);
    EXPECT_EQ(group.GetRange(2, ids, kind, outline), 0);
    EXPECT_EQ(group.GetRange(-1, ids, kind, outline), 0);

    // Clearing the ranges keeps the set.
    group.ClearRanges();
    // The set is held apart from the ranges, so ids stay selected without any range, and RemoveId
    // still finds 7 among them.
    EXPECT_EQ(group.GetRangeCount(), 0);
    EXPECT_EQ(IdsOf(group), (IdList{2, 3, 7}));
    EXPECT_EQ(group.RemoveId(7), 1);
    EXPECT_EQ(IdsOf(group), (IdList{2, 3}));
}

TEST(FeatureGroupParameterItem, RemoveIdAndReplace)
{
    FeatureGroupParameterItem group = GroupOf23(false);
    // An id outside the set returns 0 and changes nothing.
    EXPECT_EQ(group.RemoveId(9), 0);
    EXPECT_EQ(group.RemoveId(2), 1);
    EXPECT_EQ(RangesOf(group), (Ranges{{3}}));
    EXPECT_EQ(group.RemoveId(3), 1);
    EXPECT_EQ(group.IsEmpty(), 1);
    EXPECT_EQ(group.GetRangeCount(), 0);

    // Replacing starts afresh, also in toggle mode.
    FeatureGroupParameterItem replaced = GroupOf23(true);
    // A toggle of {3, 4} on {2, 3} would give {2, 4}. Replacing gives {3, 4} in one new range.
    EXPECT_EQ(replaced.ReplaceIds(Ids({3, 4})), 1);
    EXPECT_EQ(IdsOf(replaced), (IdList{3, 4}));
    EXPECT_EQ(RangesOf(replaced), (Ranges{{3, 4}}));
    // Replacing with no ids is allowed and empties the item, where a toggle step without ids
    // leaves the set alone.
    EXPECT_EQ(replaced.ReplaceRange(Ids({}), 2, TColgp_SequenceOfPnt2d()), 1);
    EXPECT_EQ(replaced.IsEmpty(), 1);
    EXPECT_EQ(replaced.GetRangeCount(), 0);
}

TEST(FeatureGroupParameterItem, CopiesAndValuesCarryDeepRanges)
{
    FeatureGroupParameterItem source = GroupOf23(false);
    source.SetFeatureFilter(0x17F);
    source.SetTakesSelection(1);
    source.SetEditableOnly(1);
    // Comes after GroupOf23, so the source keeps its two ranges; the mode only matters for later
    // steps.
    source.SetToggleMode(0);
    source.SetAllowedSideModes(1);
    source.SetAllowedPartModes(2);
    source.SetAllowedShapeModes(28);

    FeatureGroupParameterItem copy(source);
    EXPECT_EQ(copy.IsEqual(&source), 1);
    EXPECT_EQ(RangesOf(copy), (Ranges{{2}, {3}}));
    EXPECT_EQ(copy.GetFeatureFilter(), 0x17Fu);
    EXPECT_EQ(copy.TakesSelection(), 1);
    EXPECT_EQ(copy.IsEditableOnly(), 1);
    EXPECT_EQ(copy.GetToggleMode(), 0);
    EXPECT_EQ(copy.GetAllowedSideModes(), 1u);
    EXPECT_EQ(copy.GetAllowedPartModes(), 2u);
    EXPECT_EQ(copy.GetAllowedShapeModes(), 28u);
    // Both calls alter the copy's set and ranges. The source must keep its own, which fails if the
    // ranges are shared between copies.
    copy.RemoveId(2);
    copy.AddIds(Ids({9}));
    EXPECT_EQ(IdsOf(source), (IdList{2, 3}));
    EXPECT_EQ(RangesOf(source), (Ranges{{2}, {3}}));

    FeatureGroupParameterItem target;
    target.AddIds(Ids({5}));
    // The target's own {5} is dropped, not merged or toggled, even though the target is in toggle
    // mode.
    EXPECT_EQ(target.SetValueFrom(&source), 1);
    EXPECT_EQ(IdsOf(target), (IdList{2, 3}));
    EXPECT_EQ(RangesOf(target), (Ranges{{2}, {3}}));
    EXPECT_EQ(target.GetToggleMode(), 1);
    // The target kept its toggle mode of 1, so this takes 2 out of it and alters its ranges, while
    // those of the source stay.
    target.AddIds(Ids({2}));
    EXPECT_EQ(RangesOf(source), (Ranges{{2}, {3}}));

    // Equal sets are equal whatever their ranges.
    FeatureGroupParameterItem oneRange = GroupOf23(true);
    EXPECT_EQ(oneRange.IsEqual(&source), 1);
    oneRange.AddIds(Ids({4}));
    EXPECT_EQ(oneRange.IsEqual(&source), 0);
}

// An option that the mask allows is kept. Otherwise a fallback from the mask is taken: 0xFFFB
// lacks 4, so option 4 becomes 1. The fallback is not simply the lowest bit: 28 is 4 + 8 + 16, yet
// shape option 1 becomes 8. Side and part modes find no fallback in 28 and keep option 1, just as
// 0x20 offers none to any of the three.
TEST(FeatureGroupParameterItem, ChoosesTheModeToUseFromTheMasks)
{
    struct Case {
        DWORD mask;
        int option;
        int shape;
        int sideOrPart;
    };
    const Case cases[] = {
        {0xFFFF, 2, 2, 2},
        {28, 1, 8, 1},    // point pick, line and polyline only
        {28, 16, 16, 16}, // allowed as it is
        {0xFFFB, 4, 1, 1},
        {2, 1, 2, 2},
        {0, 0, 0, 0}, // the option's 0 always passes
        {0, 8, 8, 8}, // nothing allowed: the option's mode
        {0x20, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " " << c.option);
        FeatureGroupParameterItem group;
        group.SetAllowedShapeModes(c.mask);
        group.SetAllowedSideModes(c.mask);
        group.SetAllowedPartModes(c.mask);
        EXPECT_EQ(group.ChooseShapeMode(c.option), c.shape);
        EXPECT_EQ(group.ChooseSideMode(c.option), c.sideOrPart);
        EXPECT_EQ(group.ChoosePartMode(c.option), c.sideOrPart);
    }
}

} // namespace
