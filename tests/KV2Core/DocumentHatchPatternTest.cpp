/*
 * Tests adding, renaming, replacing and deleting hatch patterns through the document, with undo
 * and redo. Changes go through doc, and the results are read from its pattern table. Recorded
 * tells whether a call left an undo record, while owner.modifiedCalls and recorder.notices show
 * whether the document was marked modified and a redraw was reported. A refused change must leave
 * all three untouched, and a pattern keeps its id through undo and redo, since hatches refer to it
 * by that id.
 */
#include "DocumentFeatureTestUtil.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "GroupComponentTestUtil.h"
#include "HatchPatternOperationInfo.h"
#include "HatchPatternTable.h"
#include "HatchSetting.h"
#include "HatchSettingStyles.h"

#include <gtest/gtest.h>

using docfeaturetest::DocumentFeatureFixture;

using docfeaturetest::LinePattern;
using docfeaturetest::UserHatch;

class DocumentHatchPattern : public DocumentFeatureFixture {
protected:
    // Gives read access alone, so the tests change patterns through the document, where the undo
    // records are made.
    const HatchPatternTable& Patterns() const { return *doc.GetHatchPatternTable(); }
};

TEST_F(DocumentHatchPattern, AddingUndoesAndRedoesUnderTheSameId)
{
    const LineHatchPattern pattern = LinePattern("Brick", 2);
    // Starts at the value that means refusal, so the check below fails if the add never assigns an
    // id.
    LONG id = -1;
    ResetCounts();
    EXPECT_TRUE(Recorded([&] { id = doc.AddHatchPattern(&pattern); }));
    ASSERT_NE(id, -1);
    EXPECT_EQ(owner.modifiedCalls, 1);
    EXPECT_EQ(Patterns().GetHatchPatternName(id), CString("Brick"));
    // A taken name: -1, as the table answers, and nothing recorded.
    const LineHatchPattern same = LinePattern("BRICK", 3);
    EXPECT_FALSE(Recorded([&] { EXPECT_EQ(doc.AddHatchPattern(&same), -1); }));
    EXPECT_EQ(owner.modifiedCalls, 1);
    EXPECT_TRUE(recorder.notices.empty()); // patterns are never reported

    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(Patterns().IsPatternIDExists(id), 0);
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(Patterns().GetHatchPatternName(id), CString("Brick"));
}

// Renaming and replacing both keep the id. A replacement also brings its own name, which is why
// the names Brick, Tile and Wide are enough to follow the undo steps.
TEST_F(DocumentHatchPattern, RenamingAndReplacingExchangeThePattern)
{
    const LineHatchPattern brick = LinePattern("Brick", 2);
    const LONG id = doc.AddHatchPattern(&brick);
    const LineHatchPattern other = LinePattern("Other", 2);
    doc.AddHatchPattern(&other);
    ResetCounts();

    EXPECT_FALSE(Recorded([&] {
        // Refused because Other exists in another case; the next two fail for an empty name and an
        // unknown id.
        EXPECT_EQ(doc.SetHatchPatternName(id, "other"), 0);
        EXPECT_EQ(doc.SetHatchPatternName(id, ""), 0);
        EXPECT_EQ(doc.SetHatchPatternName(id + 100, "Free"), 0);
        // The table answers -1 for an invalid pattern: a refusal like the others.
        LineHatchPattern empty;
        empty.SetPatternName("Empty");
        EXPECT_EQ(doc.SetHatchPattern(id, &empty, 1), 0);
        EXPECT_EQ(doc.SetHatchPattern(id + 100, &brick, 1), 0);
    }));
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(owner.modifiedCalls, 0);

    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.SetHatchPatternName(id, "Tile"), 1); }));
    EXPECT_TRUE(recorder.notices.empty()); // no redraw
    const LineHatchPattern wide = LinePattern("Wide", 9);
    // Unlike the rename, this changes what is drawn, so exactly one view notice is expected.
    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.SetHatchPattern(id, &wide, 1), 1); }));
    EXPECT_EQ(recorder.Kinds(), std::vector<int>{NotifyInfoKindView});
    EXPECT_EQ(owner.modifiedCalls, 2);

    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(Patterns().GetHatchPatternName(id), CString("Tile"));
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(Patterns().GetHatchPatternName(id), CString("Brick"));
    EXPECT_EQ(Patterns().GetHatchPatternID(CString("Brick")), id);
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(Patterns().GetHatchPatternName(id), CString("Tile"));
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(Patterns().GetHatchPatternName(id), CString("Wide"));
    const auto* stored = dynamic_cast<const LineHatchPattern*>(Patterns().GetHatchPattern(id));
    ASSERT_NE(stored, nullptr);
    // The name alone could come back without the content; the spacing of 9 shows that redo
    // restored the lines of Wide as well.
    EXPECT_EQ(stored->GetLineItem(0)->GetSpace(), 9.0);
}

// Puts the pattern to use in one place after another and expects the delete to be refused each
// time, until that use is released. The spare pattern guards against a check that calls every
// pattern used.
TEST_F(DocumentHatchPattern, APatternInUseCannotBeDeleted)
{
    const LineHatchPattern pattern = LinePattern("Used", 2);
    const LONG id = doc.AddHatchPattern(&pattern);
    const LineHatchPattern spare = LinePattern("Spare", 2);
    const LONG spareID = doc.AddHatchPattern(&spare);
    const Hatch2dFeature hatch = UserHatch(id, layerA);
    const DrawComponent2dFeatureDefine define = grouptest::Define("D", {&hatch});

    struct Case {
        const char* what;
        std::function<void()> use;
        std::function<void()> release;
    };
    // Shared by the lambdas below, which capture it by reference: use stores the id of what it
    // added, and the release of the feature cases deletes by it.
    int recordID = -1;
    const Case cases[] = {
        {"a hatch feature", [&] { recordID = doc.AddFeature(&hatch, paper, 0); },
            [&] { doc.DeleteFeature(recordID, 0); }},
        {"a hatch in a group",
            [&] {
                const DrawGroup2dFeature group = grouptest::Group("G", {&hatch}, layerA);
                recordID = doc.AddFeature(&group, paper, 0);
            },
            [&] { doc.DeleteFeature(recordID, 0); }},
        {"a component definition",
            [&] { recordID = doc.Defines().AddComponentDefine(&define); },
            [&] { doc.Defines().DeleteAllDefines(); }},
        {"the hatch setting",
            [&] {
                doc.Hatch().SetHatchType(HatchFeatureTypeUserDefined);
                doc.Hatch().SetPatternID(id);
            },
            [&] { doc.Hatch().SetHatchType(HatchFeatureTypeSolid); }},
        {"a hatch style",
            [&] {
                HatchSetting style;
                style.SetHatchType(HatchFeatureTypeUserDefined);
                style.SetPatternID(id);
                doc.HatchStyles().SetSettingStyle("S", &style, 1);
            },
            [&] { doc.HatchStyles().RemoveAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.use();
        ASSERT_EQ(doc.IsHatchPatternUsed(id), 1);
        EXPECT_EQ(doc.IsHatchPatternUsed(spareID), 0);
        // Clears what use itself may have counted, so the zero below speaks of the refused delete
        // alone.
        ResetCounts();
        EXPECT_FALSE(Recorded([&] { EXPECT_EQ(doc.DeleteHatchPattern(id), 0); }));
        EXPECT_EQ(owner.modifiedCalls, 0);
        // Needed before the next round; otherwise the pattern would still be in use from this
        // place, and the next case would pass without testing its own.
        c.release();
        EXPECT_EQ(doc.IsHatchPatternUsed(id), 0);
    }
    // This overload judges the feature handed to it: the hatch is no longer in the document here,
    // yet it still refers to id.
    EXPECT_EQ(doc.IsHatchPatternUsed(&hatch, id), 1);
    EXPECT_EQ(doc.IsHatchPatternUsed(&hatch, spareID), 0);
    EXPECT_EQ(doc.DeleteHatchPattern(id + 100), 0);
}

TEST_F(DocumentHatchPattern, ADeletedPatternComesBackUnderItsId)
{
    const LineHatchPattern pattern = LinePattern("Gone", 4);
    const LONG id = doc.AddHatchPattern(&pattern);
    const LineHatchPattern later = LinePattern("Later", 2);
    ResetCounts();
    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.DeleteHatchPattern(id), 1); }));
    EXPECT_EQ(Patterns().IsPatternIDExists(id), 0);
    EXPECT_EQ(owner.modifiedCalls, 1);

    // A restore redraws and marks modified, and refuses an id in use.
    ResetCounts();
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(Patterns().GetHatchPatternName(id), CString("Gone"));
    EXPECT_EQ(recorder.Kinds(), (std::vector<int>{NotifyInfoKindView, NotifyInfoKindView}));
    EXPECT_EQ(owner.modifiedCalls, 1);
    // The pattern passed in is the one already in the table, so its id is taken and the restore
    // answers 0.
    EXPECT_EQ(doc.RestoreHatchPattern(Patterns().GetHatchPattern(id)), 0);

    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(Patterns().IsPatternIDExists(id), 0);
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(Patterns().IsPatternIDExists(id), 1);

    // A record whose pattern is in use again keeps what it holds.
    HatchPatternOperationInfo added;
    // Undoing an add means deleting the pattern. The hatch placed next uses it, so the undo is
    // refused, the record takes over no pattern and the table keeps its own.
    added.SetAddOperation(id);
    const Hatch2dFeature hatch = UserHatch(id, layerA);
    ASSERT_NE(doc.AddFeature(&hatch, paper, 0), -1);
    EXPECT_EQ(added.Undo(&doc), 0);
    EXPECT_EQ(added.GetPattern(), nullptr);
    EXPECT_EQ(Patterns().IsPatternIDExists(id), 1);
    // Deleting and restoring neither frees the id for reuse nor uses up further ones: the next new
    // pattern gets the number right after it.
    EXPECT_EQ(doc.AddHatchPattern(&later), id + 1);
}
