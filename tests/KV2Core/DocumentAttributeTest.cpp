/*
 * Checks how a document changes its current colour, line type and line width, its general styles,
 * its line display modes, its feature tables and its plot setting. Most tests run a setter inside
 * Recorded, compare the notices and modified calls gathered since ResetCounts, then step back and
 * forth with Undo and Redo to see the old and new values return. Refused values must leave the
 * document, the notices and the undo history as they were. Two tests also drive operation records
 * directly, to see what a record keeps when the document turns its content down. Order matters
 * within a test, since later expectations build on the state and undo steps left by earlier calls.
 */
#include "ColorFeatureTable.h"
#include "DocumentFeatureTestUtil.h"
#include "DrawDataOperationInfo.h"
#include "FeatureSettingStylesOperationInfo.h"
#include "GeneralFeatureSetting.h"
#include "GeneralFeatureSettingStyles.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "Paper2dFeature.h"
#include "PlotSetting.h"
#include "StyleTableOperationInfo.h"
#include "StyleTableTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Builds a setting from three table numbers. The checks are EXPECT, not ASSERT, because a fatal
// gtest assertion can't be used in a function that returns a value; a refused number is reported
// and the setting is still returned.
GeneralFeatureSetting General(short colorNo, short lineTypeNo, short lineWidthNo)
{
    GeneralFeatureSetting setting;
    EXPECT_EQ(setting.SetColorNo(colorNo), 1);
    EXPECT_EQ(setting.SetLineTypeNo(lineTypeNo), 1);
    EXPECT_EQ(setting.SetLineWidthNo(lineWidthNo), 1);
    return setting;
}

// The built-in line types with user types read as they stand, past the table's checks.
LineTypeFeatureTable LineTypesWithUserType(WORD number, const std::vector<double>& segments)
{
    // The bytes follow the order the table reads them in: a 32-bit 1 for the single user type, its
    // number, its name, the segment count, then the segments as doubles. The count comes from the
    // vector, so it can't disagree with the data that follows.
    StyleTableTest::RecordWriter record;
    record.Int32(1).Word(number).ShortString("user").Word(static_cast<WORD>(segments.size()));
    for (double s : segments)
        record.Double(s);
    LineTypeFeatureTable table;
    EXPECT_EQ(StyleTableTest::LoadBytes(table, record.bytes), 0u);
    return table;
}

} // namespace

// Adds two readers to the shared fixture, which supplies the document, the notice recorder, the
// owner that counts modified calls, and the Recorded and ResetCounts helpers.
class DocumentAttributes : public docfeaturetest::DocumentFeatureFixture {
protected:
    CString CurrentStyle() const { return doc.GetGeneralFeatureSettingStyles()->GetCurrentSettingStyleName(); }
    // Keeps the order in which the notices arrived, so a comparison checks sequence as well as
    // content.
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const doctest::Notice& n : recorder.notices)
            codes.push_back(n.code);
        return codes;
    }
};

TEST_F(DocumentAttributes, CurrentNumbersAreCheckedRecordedAndReported)
{
    // Works on a copy with one user type added. The 16 built-in types take numbers 0 to 15, so the
    // new one gets 16, which makes 16 the highest number accepted below and 17 the first one
    // refused.
    LineTypeFeatureTable lineTypes = *doc.GetLineTypeFeatureTable();
    const CArray<double, double> solid;
    ASSERT_EQ(lineTypes.AddLineTypeA("user", solid), 16);
    ASSERT_EQ(doc.SetLineTypeFeatureTable(&lineTypes, 0), 1);

    // One row per attribute. The accepted list must hold three values, each different from the one
    // before, and end in 0: the steps below index its first two entries, set 0 again as an
    // unchanged value, and expect 0 after the redo.
    struct Case {
        const char* what;
        std::function<int(short)> set;
        std::function<short()> get;
        std::vector<short> refused;
        std::vector<short> accepted;
        int kind;
        int code;
    };
    // The refused numbers sit just past the upper limit, just below zero and at the largest short.
    // The accepted ones include the upper limit itself: 256 for colours, 16 for line types with
    // the added one, 15 for widths.
    const Case cases[] = {
        {"colour", [&](short n) { return doc.SetCurrentColorNo(n); }, [&] { return doc.GetCurrentColorNo(); },
            {257, -1, 0x7FFF}, {5, 256, 0}, NotifyInfoKindColor, 0},
        {"line type", [&](short n) { return doc.SetCurrentLineTypeNo(n); },
            [&] { return doc.GetCurrentLineTypeNo(); }, {17, -1, 0x7FFF}, {3, 16, 0}, NotifyInfoKindLineType,
            UpdatedLineTypeInfo::CodeCurrent},
        {"line width", [&](short n) { return doc.SetCurrentLineWidthNo(n); },
            [&] { return doc.GetCurrentLineWidthNo(); }, {16, -1, 0x7FFF}, {15, 1, 0}, NotifyInfoKindLineWidth, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCounts();
        for (short n : c.refused) {
            EXPECT_FALSE(Recorded([&] { EXPECT_EQ(c.set(n), 0) << n; }));
            // The getter must still give 0, the number the attribute has at the start of its case.
            EXPECT_EQ(c.get(), 0);
        }
        EXPECT_TRUE(recorder.notices.empty());
        EXPECT_EQ(owner.modifiedCalls, 0);
        for (short n : c.accepted) {
            // Counts are cleared for each value, so exactly one notice and one modified call can
            // be tied to this one change.
            ResetCounts();
            EXPECT_TRUE(Recorded([&] { EXPECT_EQ(c.set(n), 1) << n; }));
            EXPECT_EQ(c.get(), n);
            ASSERT_EQ(recorder.notices.size(), 1u);
            EXPECT_EQ(recorder.notices[0].kind, c.kind);
            EXPECT_EQ(recorder.notices[0].code, c.code);
            EXPECT_EQ(owner.modifiedCalls, 1);
        }
        // The value it has: 1, and nothing else.
        ResetCounts();
        // Because this call leaves no undo step, the next Undo reverses the earlier change to 0
        // and not this one.
        EXPECT_FALSE(Recorded([&] { EXPECT_EQ(c.set(0), 1); }));
        EXPECT_TRUE(recorder.notices.empty());
        // Undo goes back through the accepted values.
        EXPECT_EQ(doc.Undo(1), 1);
        // For colour the values were 5, 256, 0, so the first undo gives 256 and the second gives
        // 5. Redoing two steps then passes 256 again and ends at 0.
        EXPECT_EQ(c.get(), c.accepted[1]);
        EXPECT_EQ(doc.Undo(1), 1);
        EXPECT_EQ(c.get(), c.accepted[0]);
        EXPECT_EQ(doc.Redo(2), 1);
        EXPECT_EQ(c.get(), 0);
    }
}

TEST_F(DocumentAttributes, CurrentColourAndWidthReportTheirOwnValuesOnlyForMinusOne)
{
    ASSERT_EQ(doc.SetCurrentColorNo(7), 1);
    ASSERT_EQ(doc.SetCurrentLineWidthNo(3), 1);
    // Width number 3 gets 0.7 in the table, so that a width looked up there could be told apart
    // from the setting's own value read below.
    LineWidthFeatureTable widths = *doc.GetLineWidthFeatureTable();
    ASSERT_EQ(widths.SetLineWidth(3, 0.7), 1);
    ASSERT_EQ(doc.SetLineWidthFeatureTable(&widths, 0), 1);
    short number = 0;
    // Starts at 1 so that the 0 expected afterwards proves the call wrote to it.
    COLORREF color = 1;
    doc.GetCurrentColor(number, color);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(color, 0u);
    double width = 0;
    doc.GetCurrentLineWidth(number, width);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(width, 0.13); // whatever the table holds

    // An own colour and width come only from a stored setting: the general setting's setters
    // take no width number -1.
    CMemFile file;
    {
        // The fields go out in the order the setting reads them: colour number, colour value, line
        // type number, width number, width. Typed constants fix the size of each item; a bare -1
        // would be written as an int and shift what follows.
        CArchive ar(&file, CArchive::store);
        const short colorNo = -1;
        const COLORREF value = RGB(1, 2, 3);
        const short lineTypeNo = 0;
        const short widthNo = -1;
        const double mm = 0.35;
        ar << colorNo << value << lineTypeNo << widthNo << mm;
        // Closing flushes the archive's buffer into the memory file, which has to happen before
        // the file is read back.
        ar.Close();
    }
    // Writing left the position at the end of the file, so loading must start from the beginning
    // again.
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        // Loads straight into the document's own setting, going round SetCurrentColorNo and
        // SetCurrentLineWidthNo, which both refuse -1.
        doc.General().Serialize(ar, 0x20000);
    }
    doc.GetCurrentColor(number, color);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(color, RGB(1, 2, 3));
    doc.GetCurrentLineWidth(number, width);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(width, 0.35);
}

// Setting a different number by hand means the attributes no longer match the chosen style, so the
// style name is cleared. The name and the number have to travel together in one undo step.
TEST_F(DocumentAttributes, ANewCurrentNumberEndsTheStyleAndUndoBringsItBack)
{
    const GeneralFeatureSetting style = General(3, 2, 4);
    ASSERT_EQ(doc.SetGeneralFeatureSettingStyle("S", &style), 1);
    ASSERT_EQ(doc.SetCurrentGeneralFeatureSettingStyleName("S"), 1);
    // Choosing the style has copied its numbers into the current setting, which is where the
    // "before" values 3, 2 and 4 in the table below come from.
    ASSERT_EQ(doc.GetCurrentLineTypeNo(), 2);

    // The value it has keeps the style.
    EXPECT_EQ(doc.SetCurrentLineTypeNo(2), 1);
    EXPECT_EQ(CurrentStyle(), CString("S"));

    struct Case {
        const char* what;
        std::function<int()> set;
        std::function<short()> get;
        short before;
        short after;
    };
    const Case cases[] = {
        {"colour", [&] { return doc.SetCurrentColorNo(9); }, [&] { return doc.GetCurrentColorNo(); }, 3, 9},
        {"line type", [&] { return doc.SetCurrentLineTypeNo(5); }, [&] { return doc.GetCurrentLineTypeNo(); }, 2, 5},
        {"line width", [&] { return doc.SetCurrentLineWidthNo(6); }, [&] { return doc.GetCurrentLineWidthNo(); }, 4, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(CurrentStyle(), CString("S"));
        // One recorded step covers both the new number and the cleared style name, so a single
        // Undo must restore the two and a single Redo must apply the two again.
        EXPECT_TRUE(Recorded([&] { EXPECT_EQ(c.set(), 1); }));
        EXPECT_EQ(c.get(), c.after);
        EXPECT_TRUE(CurrentStyle().IsEmpty());
        EXPECT_EQ(doc.Undo(1), 1);
        EXPECT_EQ(c.get(), c.before);
        EXPECT_EQ(CurrentStyle(), CString("S"));
        EXPECT_EQ(doc.Redo(1), 1);
        EXPECT_EQ(c.get(), c.after);
        EXPECT_TRUE(CurrentStyle().IsEmpty());
        // Puts style S and its numbers back, which the next case asserts before it starts.
        EXPECT_EQ(doc.Undo(1), 1);
    }
}

TEST_F(DocumentAttributes, ChoosingAGeneralStyle)
{
    // Line type 2 and width 4 are set first so that the style Red, with 1, 2, 4, differs from the
    // current 0, 2, 4 in colour alone. Thin, with 1, 3, 1, then differs from Red in line type and
    // width but not in colour.
    ASSERT_EQ(doc.SetCurrentLineTypeNo(2), 1);
    ASSERT_EQ(doc.SetCurrentLineWidthNo(4), 1);
    const GeneralFeatureSetting red = General(1, 2, 4);
    const GeneralFeatureSetting thin = General(1, 3, 1);
    ASSERT_EQ(doc.SetGeneralFeatureSettingStyle("Red", &red), 1);
    ASSERT_EQ(doc.SetGeneralFeatureSettingStyle("Thin", &thin), 1);
    ResetCounts();

    // An unknown name and a name of 257 characters are both refused without a notice, a modified
    // call or, for the unknown name, an undo step.
    EXPECT_FALSE(Recorded([&] { EXPECT_EQ(doc.SetCurrentGeneralFeatureSettingStyleName("Blue"), 0); }));
    EXPECT_EQ(doc.SetCurrentGeneralFeatureSettingStyleName(CString('x', 257)), 0);
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(owner.modifiedCalls, 0);

    // Only the colour differs: the colour notice, then the styles notice.
    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.SetCurrentGeneralFeatureSettingStyleName("red"), 1); }));
    EXPECT_EQ(recorder.Kinds(), (std::vector<int>{NotifyInfoKindColor, NotifyInfoKindFeatureSettingStyles}));
    EXPECT_EQ(recorder.notices.back().code, 1);
    EXPECT_EQ(doc.GetCurrentColorNo(), 1);
    // The style was stored as "Red" and found as "red", so lookup ignores case, and the current
    // name keeps the spelling that was passed in.
    EXPECT_EQ(CurrentStyle(), CString("red"));
    EXPECT_EQ(owner.modifiedCalls, 1);

    // Line type and width differ.
    ResetCounts();
    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.SetCurrentGeneralFeatureSettingStyleName("Thin"), 1); }));
    EXPECT_EQ(recorder.Kinds(),
        (std::vector<int>{NotifyInfoKindLineType, NotifyInfoKindLineWidth, NotifyInfoKindFeatureSettingStyles}));
    EXPECT_EQ(recorder.notices[0].code, UpdatedLineTypeInfo::CodeCurrent);

    // An empty name only ends the style.
    ResetCounts();
    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.SetCurrentGeneralFeatureSettingStyleName(""), 1); }));
    EXPECT_EQ(recorder.Kinds(), std::vector<int>{NotifyInfoKindFeatureSettingStyles});
    EXPECT_TRUE(CurrentStyle().IsEmpty());
    // Ending the style leaves the attributes it had set, so the setting still equals Thin although
    // no style is named.
    EXPECT_TRUE(doc.GetGeneralFeatureSetting()->IsEqual(&thin));

    // A style equal to the setting sends the styles notice alone.
    ResetCounts();
    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.SetCurrentGeneralFeatureSettingStyleName("Thin"), 1); }));
    EXPECT_EQ(recorder.Kinds(), std::vector<int>{NotifyInfoKindFeatureSettingStyles});

    // Undo walks back through the choices, setting and name together.
    EXPECT_EQ(doc.Undo(1), 1); // Thin again
    // Four choices were recorded: red, Thin, the empty name, Thin. Each Undo below takes back the
    // one named beside it and shows the state before that choice.
    EXPECT_TRUE(CurrentStyle().IsEmpty());
    EXPECT_TRUE(doc.GetGeneralFeatureSetting()->IsEqual(&thin));
    EXPECT_EQ(doc.Undo(1), 1); // the empty name
    EXPECT_EQ(CurrentStyle(), CString("Thin"));
    EXPECT_EQ(doc.Undo(1), 1); // Thin
    EXPECT_EQ(CurrentStyle(), CString("red"));
    EXPECT_TRUE(doc.GetGeneralFeatureSetting()->IsEqual(&red));
    EXPECT_EQ(doc.Undo(1), 1); // red
    EXPECT_TRUE(CurrentStyle().IsEmpty());
    // With the first choice undone the setting is back at colour 0 and line type 2, the values
    // from before any style was chosen.
    EXPECT_EQ(doc.GetCurrentColorNo(), 0);
    EXPECT_EQ(doc.GetCurrentLineTypeNo(), 2);
    // Replays the four choices in one call and must end where the forward run did, on Thin.
    EXPECT_EQ(doc.Redo(4), 1);
    EXPECT_EQ(CurrentStyle(), CString("Thin"));
    EXPECT_TRUE(doc.GetGeneralFeatureSetting()->IsEqual(&thin));
}

TEST_F(DocumentAttributes, GeneralStylesAreAddedChangedAndDeletedInSteps)
{
    const GeneralFeatureSetting first = General(1, 1, 1);
    const GeneralFeatureSetting second = General(2, 2, 2);
    GeneralFeatureSetting invalid = first;
    // The setting itself accepts this value; it is the document that refuses it when the setting
    // is offered as a style.
    ASSERT_EQ(invalid.SetColor(0x01000000), 1); // not a plain RGB value
    // Looks the style up afresh on each call, so no pointer is held across a change, deletion,
    // Undo or Redo. A missing style gives null.
    const auto style = [&](const char* name) { return doc.GetGeneralFeatureSettingStyles()->GetGeneralFeatureSettingStyle(name); };

    ResetCounts();
    EXPECT_EQ(doc.SetGeneralFeatureSettingStyle("A", &invalid), 0);
    EXPECT_EQ(doc.SetGeneralFeatureSettingStyle("A", nullptr), 0);
    EXPECT_EQ(doc.SetGeneralFeatureSettingStyle("", &first), 0);
    EXPECT_EQ(doc.SetGeneralFeatureSettingStyle(CString('x', 257), &first), 0);
    // Deleting a style that doesn't exist returns nothing to check, so the empty notice list and
    // the zero modified count below show that it did nothing.
    doc.DeleteGeneralFeatureSettingStyle("A");
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(owner.modifiedCalls, 0);
    // A name of 256 characters is the longest accepted, one less than the refused name above. This
    // style is added before the counts are cleared, so it isn't among the three modified calls
    // expected later.
    EXPECT_EQ(doc.SetGeneralFeatureSettingStyle(CString('x', 256), &first), 1);

    ResetCounts();
    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.SetGeneralFeatureSettingStyle("A", &first), 1); }));
    EXPECT_EQ(recorder.Kinds(), std::vector<int>{NotifyInfoKindFeatureSettingStyles});
    EXPECT_EQ(Codes(), std::vector<int>{1});
    // "a" finds the style stored as "A" and changes it instead of adding a second one, which is
    // why deleting "A" afterwards leaves nothing under that name.
    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.SetGeneralFeatureSettingStyle("a", &second), 1); }));
    EXPECT_TRUE(Recorded([&] { doc.DeleteGeneralFeatureSettingStyle("A"); }));
    EXPECT_EQ(owner.modifiedCalls, 3);
    EXPECT_EQ(style("A"), nullptr);
    // A style that is changed leaves the current attributes alone.
    EXPECT_EQ(doc.GetCurrentColorNo(), 0);

    EXPECT_EQ(doc.Undo(1), 1); // the deletion
    ASSERT_NE(style("A"), nullptr);
    // The deletion brings back the second setting, the one the style held when it was deleted, and
    // only the next undo returns the first.
    EXPECT_TRUE(style("A")->IsEqual(&second));
    EXPECT_EQ(doc.Undo(1), 1); // the change
    EXPECT_TRUE(style("A")->IsEqual(&first));
    EXPECT_EQ(doc.Undo(1), 1); // the addition
    EXPECT_EQ(style("A"), nullptr);
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_TRUE(style("A")->IsEqual(&first));
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_TRUE(style("A")->IsEqual(&second));
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(style("A"), nullptr);
}

TEST_F(DocumentAttributes, AStyleRecordReportsTheDocumentsRefusal)
{
    // A record whose stored style the document would refuse keeps it.
    GeneralFeatureSetting invalid;
    ASSERT_EQ(invalid.SetColor(0x01000000), 1);
    FeatureSettingStylesOperationInfo record;
    // Undoing a deletion means adding the style again, so this Undo goes through the document's
    // check and fails on the colour. The record must still hold the setting afterwards, or the
    // style would be lost.
    record.SetDeleteOperation(FeatureSettingStylesOperationInfo::FamilyGeneral, "A", &invalid);
    EXPECT_EQ(record.Undo(&doc), 0);
    ASSERT_NE(record.GetSetting(), nullptr);
    EXPECT_TRUE(record.GetSetting()->IsEqual(&invalid));
    EXPECT_EQ(doc.GetGeneralFeatureSettingStyles()->GetSettingStyleCount(), 0);

    const GeneralFeatureSetting valid = General(1, 1, 1);
    record.SetDeleteOperation(FeatureSettingStylesOperationInfo::FamilyGeneral, "A", &valid);
    EXPECT_EQ(record.GetKind(), 2);
    // A successful Undo hands the style over to the document and leaves the record without a
    // setting. Redo deletes the style again, so the count returns to 0.
    EXPECT_EQ(record.Undo(&doc), 1);
    EXPECT_EQ(record.GetSetting(), nullptr);
    EXPECT_EQ(record.Redo(&doc), 1);
    EXPECT_EQ(doc.GetGeneralFeatureSettingStyles()->GetSettingStyleCount(), 0);

    FeatureSettingStylesOperationInfo outside;
    // Family 7 isn't one the record can apply, and this shows as a 0 from Undo.
    outside.SetAddOperation(7, "A");
    EXPECT_EQ(outside.GetKind(), 28);
    EXPECT_EQ(outside.Undo(&doc), 0);
}

TEST_F(DocumentAttributes, DisplayModes)
{
    // The setters take plain ints, so the test can pass values outside each enumeration. The
    // second argument asks for a redraw, and "last" is the highest mode accepted.
    struct Case {
        const char* what;
        std::function<int(int, int)> set;
        std::function<int()> get;
        int last;
    };
    const Case cases[] = {
        {"width", [&](int m, int r) { return doc.SetLineWidthDisplayMode(static_cast<LineWidthDisplayMode>(m), r); },
            [&] { return static_cast<int>(doc.GetLineWidthDisplayMode()); }, 2},
        {"pitch", [&](int m, int r) { return doc.SetLinePitchDisplayMode(static_cast<LinePitchDisplayMode>(m), r); },
            [&] { return static_cast<int>(doc.GetLinePitchDisplayMode()); }, 2},
        {"cap", [&](int m, int r) { return doc.SetLineCapMode(static_cast<LineCapMode>(m), r); },
            [&] { return static_cast<int>(doc.GetLineCapMode()); }, 3},
        {"join", [&](int m, int r) { return doc.SetLineJoinMode(static_cast<LineJoinMode>(m), r); },
            [&] { return static_cast<int>(doc.GetLineJoinMode()); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCounts();
        // Each mode starts at 2, which is what makes the call with 2 below an unchanged value.
        EXPECT_EQ(c.get(), 2);
        EXPECT_FALSE(Recorded([&] {
            EXPECT_EQ(c.set(c.last + 1, 1), 0);
            EXPECT_EQ(c.set(-1, 1), 0);
            EXPECT_EQ(c.set(2, 1), 1); // unchanged: no redraw
        }));
        EXPECT_TRUE(recorder.notices.empty());
        // Counting up from 0 makes each call a real change, since the mode before the first one is
        // 2, so each must send exactly one view notice.
        for (int mode = 0; mode <= c.last; ++mode) {
            ResetCounts();
            EXPECT_EQ(c.set(mode, 1), 1);
            EXPECT_EQ(c.get(), mode);
            EXPECT_EQ(recorder.Kinds(), std::vector<int>{NotifyInfoKindView});
        }
        // Without the redraw argument the mode still changes. The modified count stays 0 because
        // display modes don't mark the document as changed.
        EXPECT_EQ(c.set(0, 0), 1);
        EXPECT_EQ(c.get(), 0);
        EXPECT_EQ(owner.modifiedCalls, 0);
        // Returns the mode to its starting value without asking for a redraw.
        c.set(2, 0);
    }

    EXPECT_EQ(doc.SetStandardLineWidth(0), 0);
    EXPECT_EQ(doc.SetStandardLineWidth(1e15), 0);
    EXPECT_EQ(doc.SetStandardLineWidth(-1), 0);
    // Zero, a negative width and 1e15 have all been refused, so the starting width of 0.5 must
    // still be there.
    EXPECT_EQ(doc.GetStandardLineWidth(), 0.5);
    EXPECT_EQ(doc.SetStandardLineWidth(0.25), 1);
    EXPECT_EQ(doc.GetStandardLineWidth(), 0.25);
    doc.SetLinkLineWidthOfFeature(LinePitchProportionalWidth);
    EXPECT_EQ(doc.GetLinkLineWidthOfFeature(), LinePitchProportionalWidth);
}

TEST_F(DocumentAttributes, TablesThatFailTheirCheckAreRefused)
{
    // Reading from bytes accepts a type with ten segments, which lets the test hand the document a
    // table that its own check turns down.
    const LineTypeFeatureTable tenSegments = LineTypesWithUserType(40, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    LineWidthFeatureTable zeroWidth = *doc.GetLineWidthFeatureTable();
    // The zero goes in through the width entry itself, which accepts it; the document then refuses
    // the table as a whole.
    ASSERT_EQ(zeroWidth.GetLineWidthFeature(4)->SetLineWidth(0.0), 1);
    const double width4 = doc.GetLineWidthFeatureTable()->GetLineWidth(4);
    ResetCounts();
    // The four refused calls share one Recorded block, so a step left by any of them would fail
    // the test.
    EXPECT_FALSE(Recorded([&] {
        EXPECT_EQ(doc.SetLineTypeFeatureTable(&tenSegments, 1), 0);
        EXPECT_EQ(doc.SetLineWidthFeatureTable(&zeroWidth, 1), 0);
        EXPECT_EQ(doc.SetLineTypeFeatureTable(nullptr, 1), 0);
        EXPECT_EQ(doc.SetColorFeatureTable(nullptr, 1), 0);
    }));
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(owner.modifiedCalls, 0);
    EXPECT_EQ(doc.GetLineTypeFeatureTable()->GetLineTypeSize(), 16);
    EXPECT_EQ(doc.GetLineWidthFeatureTable()->GetLineWidth(4), width4);

    // A record holding such a table reports the refusal and keeps it.
    LineTypeTableOperationInfo lineTypeRecord;
    // The record carries the link mode and standard width along with the table. When the table is
    // refused, neither of the two may reach the document, which must keep its base width mode and
    // 0.5.
    lineTypeRecord.SetTableOperation(tenSegments, LinePitchProportionalWidth, 0.7);
    EXPECT_EQ(lineTypeRecord.Undo(&doc), 0);
    // The 16 built-in types plus the user type, so the refused table is still whole inside the
    // record.
    EXPECT_EQ(lineTypeRecord.GetTable().GetLineTypeSize(), 17);
    EXPECT_EQ(lineTypeRecord.GetStandardWidth(), 0.7);
    EXPECT_EQ(doc.GetLinkLineWidthOfFeature(), LinePitchProportionalBaseWidth);
    EXPECT_EQ(doc.GetStandardLineWidth(), 0.5);
    LineWidthTableOperationInfo widthRecord;
    widthRecord.SetTableOperation(zeroWidth);
    EXPECT_EQ(widthRecord.Redo(&doc), 0);
    EXPECT_EQ(widthRecord.GetTable().GetLineWidth(4), 0.0);
}

TEST_F(DocumentAttributes, ReplacingTheLineTypeTableUndoesWithLinkModeAndStandardWidth)
{
    LineTypeFeatureTable lineTypes = *doc.GetLineTypeFeatureTable();
    CArray<double, double> dashes;
    dashes.Add(2);
    dashes.Add(1);
    ASSERT_EQ(lineTypes.AddLineTypeA("dash", dashes), 16);
    ResetCounts();
    // The table, the link mode and the standard width change inside one recorded step. The two
    // later calls add no notice and no modified call of their own, so the counts below come from
    // the table alone.
    EXPECT_TRUE(Recorded([&] {
        EXPECT_EQ(doc.SetLineTypeFeatureTable(&lineTypes, 1), 1);
        doc.SetLinkLineWidthOfFeature(LinePitchProportionalWidth);
        EXPECT_EQ(doc.SetStandardLineWidth(0.7), 1);
    }));
    EXPECT_EQ(recorder.Kinds(), (std::vector<int>{NotifyInfoKindLineType, NotifyInfoKindView}));
    EXPECT_EQ(recorder.notices[0].code, UpdatedLineTypeInfo::CodeTable);
    EXPECT_EQ(owner.modifiedCalls, 1);

    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.GetLineTypeFeatureTable()->GetLineTypeSize(), 16);
    EXPECT_EQ(doc.GetLinkLineWidthOfFeature(), LinePitchProportionalBaseWidth);
    EXPECT_EQ(doc.GetStandardLineWidth(), 0.5);
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(doc.GetLineTypeFeatureTable()->GetLineTypeSize(), 17);
    EXPECT_EQ(doc.GetLinkLineWidthOfFeature(), LinePitchProportionalWidth);
    // The redo must give 0.7 even though that width was set after the table was replaced, so the
    // step has to cover the state at its end and not just at the moment of the table change.
    EXPECT_EQ(doc.GetStandardLineWidth(), 0.7);
}

TEST_F(DocumentAttributes, ReplacingTheColourAndWidthTables)
{
    ColorFeatureTable colors = *doc.GetColorFeatureTable();
    ASSERT_EQ(colors.SetColor(20, RGB(9, 8, 7)), 1);
    LineWidthFeatureTable widths = *doc.GetLineWidthFeatureTable();
    ASSERT_EQ(widths.SetLineWidth(2, 1.5), 1);
    // The old values are read before the replacement, as they are what Undo must bring back.
    const COLORREF oldColor = doc.GetColorFeatureTable()->GetColorRef(20);
    const double oldWidth = doc.GetLineWidthFeatureTable()->GetLineWidth(2);
    ResetCounts();
    EXPECT_TRUE(Recorded([&] {
        // With 0 as second argument the colour table sends only its own notice; the width table,
        // with 1, adds a view notice. That gives three notices in all, but two modified calls, one
        // per table.
        EXPECT_EQ(doc.SetColorFeatureTable(&colors, 0), 1);
        EXPECT_EQ(doc.SetLineWidthFeatureTable(&widths, 1), 1);
    }));
    EXPECT_EQ(recorder.Kinds(), (std::vector<int>{NotifyInfoKindColor, NotifyInfoKindLineWidth, NotifyInfoKindView}));
    EXPECT_EQ(owner.modifiedCalls, 2);
    ColorFeatureTable copied;
    // This form fills a table owned by the caller instead of returning a pointer to the document's
    // own.
    doc.GetColorFeatureTable(copied);
    EXPECT_EQ(copied.GetColorRef(20), RGB(9, 8, 7));
    LineWidthFeatureTable copiedWidths;
    doc.GetLineWidthFeatureTable(copiedWidths);
    EXPECT_EQ(copiedWidths.GetLineWidth(2), 1.5);

    // Both tables were replaced in one recorded step, so a single Undo must restore the two
    // together.
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.GetColorFeatureTable()->GetColorRef(20), oldColor);
    EXPECT_EQ(doc.GetLineWidthFeatureTable()->GetLineWidth(2), oldWidth);
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(doc.GetColorFeatureTable()->GetColorRef(20), RGB(9, 8, 7));
    EXPECT_EQ(doc.GetLineWidthFeatureTable()->GetLineWidth(2), 1.5);
}

TEST_F(DocumentAttributes, ThePlotSettingTakesEveryField)
{
    PlotSetting setting;
    ASSERT_EQ(setting.SetPaperType(9), 1);
    ASSERT_EQ(setting.SetOrientType(PaperOrientPortrait), 1);
    ASSERT_EQ(setting.SetOffset(3, 4), 1);
    ASSERT_EQ(setting.SetScaleMode(PlotScaleGiven), 1);
    ASSERT_EQ(setting.SetScale(2.5), 1);
    ASSERT_EQ(setting.SetRangeMode(PlotRangePrintRange), 1);
    ASSERT_EQ(setting.SetConvertColorMode(PlotColorAsIs), 1);
    // The two flags are set to the opposite of the document's present values, so finding them
    // stored proves they were taken over and didn't just match already.
    setting.SetPointMarkerPrintable(!doc.GetPlotSetting()->IsPointMarkerPrintable());
    setting.SetLineWidthPrintable(!doc.GetPlotSetting()->IsLineWidthPrintable());
    ResetCounts();
    // Unlike the attributes and tables above, the plot setting is stored without an undo step, a
    // notice or a modified call.
    EXPECT_FALSE(Recorded([&] { EXPECT_EQ(doc.SetPlotSetting(setting), 1); }));
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(owner.modifiedCalls, 0);
    const PlotSetting* stored = doc.GetPlotSetting();
    double x = 0, y = 0;
    stored->GetOffset(x, y);
    EXPECT_EQ(stored->GetPaperType(), 9);
    EXPECT_EQ(stored->GetOrientType(), PaperOrientPortrait);
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, 4.0);
    EXPECT_EQ(stored->GetScaleMode(), PlotScaleGiven);
    EXPECT_EQ(stored->GetScale(), 2.5);
    EXPECT_EQ(stored->GetRangeMode(), PlotRangePrintRange);
    EXPECT_EQ(stored->GetConvertColorMode(), PlotColorAsIs);
    EXPECT_EQ(stored->IsPointMarkerPrintable(), setting.IsPointMarkerPrintable());
    EXPECT_EQ(stored->IsLineWidthPrintable(), setting.IsLineWidthPrintable());
}
