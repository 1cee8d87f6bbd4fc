// The line-type table command and its dialog over a real document: the list, the pitch fields,
// add, change, delete and move, and the write-back in one undo step.
#include "TableSettingTestUtil.h"

#include "CLineTypeListCtrl.h"
#include "CLineTypeSettingDialog.h"
#include "CSpinButtonCtrl.h"
#include "LineTypeFeature.h"
#include "LineTypeFeatureTable.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <vector>

using namespace tablesettingtest;

namespace {

constexpr UINT kLineTypeTableId = 34641;
using Dialog = CLineTypeSettingDialog;

std::string Utf8(const CString& text)
{
    return CStringToUtf8(text);
}

// The user line types of a table as "number:name", in order.
std::vector<std::string> UserTypes(const LineTypeFeatureTable& table)
{
    // Starts past the built-in entries, so an untouched table gives an empty list. The number and
    // the index are separate things: a move changes the order while the number stays with its
    // name.
    std::vector<std::string> rows;
    for (int i = LineTypeFeatureTable::kBuiltInCount; i < table.GetLineTypeSize(); ++i)
        rows.push_back(std::to_string(table.GetAt(i)->GetLineTypeNo()) + ":" + Utf8(table.GetAt(i)->GetLineTypeName()));
    return rows;
}

// An empty pitch list is valid and gives a type without segments.
LineTypeFeature UserType(short number, const char* name, std::initializer_list<double> pitches)
{
    CArray<double, double> values;
    for (double p : pitches)
        values.Add(p);
    LineTypeFeature entry;
    EXPECT_EQ(entry.SetLineType(number, CStringFromUtf8(name), values), 1);
    return entry;
}

// Tests either open the dialog directly and read the dialog's table, or run the command and read
// the document's table. Messages the dialog raises are collected in dialogs.asked.
class LineTypeSettingTest : public TableSettingTest {
protected:
    // The work function's result closes the dialog: true for OK, false for Cancel.
    int RunLineTypeCommand(const std::function<bool(Dialog&)>& work) { return RunCommand<Dialog>(kLineTypeTableId, work); }

    // The dialog over the document's table, shown, outside the command.
    std::unique_ptr<Dialog> Open()
    {
        // Edits stay in the table held by the dialog; without the command around it the document's
        // table is not written.
        auto dialog = std::make_unique<Dialog>();
        dialog->SetLineTypeTable(*doc.GetLineTypeFeatureTable());
        dialog->SetDocument(&doc);
        dialog->show();
        return dialog;
    }
    void SetUserTypes(std::initializer_list<LineTypeFeature> entries)
    {
        // Works on a copy and hands it over as a whole. Call this before Open(), because the
        // dialog receives its table there. The history is cleared so that the preparation does not
        // count as a step.
        LineTypeFeatureTable table = *doc.GetLineTypeFeatureTable();
        for (const LineTypeFeature& entry : entries)
            EXPECT_EQ(table.SetLineType(entry), 1);
        doc.SetLineTypeFeatureTable(&table, 0);
        doc.ClearUndoRedoHistory();
    }
    // Row r of the list is entry r + 1 of the table, as entry 0 is not listed. The first user
    // type, at index 16, is therefore row 15.
    static void Select(Dialog& dialog, int row)
    {
        QTreeWidgetItem* item = dialog.GetList()->topLevelItem(row);
        ASSERT_NE(item, nullptr) << row;
        dialog.GetList()->setCurrentItem(item);
    }
    static bool Enabled(Dialog& dialog, UINT id) { return dialog.GetButton(id)->isEnabled(); }
    // Visibility is asked relative to the dialog, so the answer does not depend on the dialog
    // itself being on screen. The pitch fields have consecutive ids.
    static int ShownPitchFields(Dialog& dialog)
    {
        int shown = 0;
        for (int j = 0; j < Dialog::kPitchFieldCount; ++j)
            if (dialog.GetEdit(Dialog::IdFirstPitch + j)->isVisibleTo(&dialog))
                ++shown;
        return shown;
    }
    // Adds a user type from the fields: the name and the pitch values typed, the count stepped.
    static void AddType(Dialog& dialog, const char* name, std::initializer_list<const char*> pitches)
    {
        // Takes an even number of values, up to the eight that the spin allows on ordinary rows.
        // Four values make two steps, each worth 2.
        Type(dialog, Dialog::IdName, QString::fromUtf8(name));
        const int steps = static_cast<int>(pitches.size()) / 2;
        while (dialog.GetShownPitchCount() > 2 * steps)
            dialog.GetPitchCountSpin()->Click(false);
        // The count has to be right before the values are typed, because a field that gets hidden
        // goes back to 1.
        while (dialog.GetShownPitchCount() < 2 * steps)
            dialog.GetPitchCountSpin()->Click(true);
        int j = 0;
        for (const char* pitch : pitches)
            Type(dialog, Dialog::IdFirstPitch + j++, pitch);
        Click(dialog, Dialog::IdAdd);
    }
};

} // namespace

TEST_F(LineTypeSettingTest, ListShowsTheTableFromIndexOneWithPitchColumns)
{
    SetUserTypes({UserType(16, "U", {12, 3})});
    auto dialog = Open();
    CLineTypeListCtrl* list = dialog->GetList();
    // The table has 17 entries here, 16 built-in and one user type, and entry 0 is left out.
    ASSERT_EQ(list->topLevelItemCount(), 16);
    // The name column and ten pitch columns.
    EXPECT_EQ(list->columnCount(), 11);
    EXPECT_EQ(list->headerItem()->text(1), QString::fromUtf8("ピッチ1"));
    EXPECT_EQ(list->headerItem()->text(10), "10");
    const LineTypeFeatureTable* table = doc.GetLineTypeFeatureTable();
    for (int row = 0; row < 16; ++row)
        EXPECT_EQ(list->topLevelItem(row)->text(0), ToQString(table->GetAt(row + 1)->GetLineTypeName())) << row;
    // Pitches are counted from 1, and row 15 is the user type with two of them. A pitch past the
    // end gives an empty text, not an error.
    EXPECT_EQ(CLineTypeListCtrl::PitchText(list->GetEntry(15), 1), "12d");
    EXPECT_EQ(CLineTypeListCtrl::PitchText(list->GetEntry(15), 2), "3d");
    EXPECT_EQ(CLineTypeListCtrl::PitchText(list->GetEntry(15), 3), "");
    EXPECT_EQ(list->GetFirstSelectedRow(), 0);
    // The rows paint (column 0 by the line-type routine) without touching entries beyond the table.
    EXPECT_FALSE(list->grab().isNull());
}

TEST_F(LineTypeSettingTest, BuiltInTypesAreShownButNeverChangedDeletedOrMoved)
{
    auto dialog = Open();
    const std::vector<std::string> before = UserTypes(dialog->GetLineTypeTable());
    // Rows 0 to 14 are the built-in entries 1 to 15. The number of visible fields must follow the
    // segments of the selected entry.
    for (int row = 0; row < 15; ++row) {
        Select(*dialog, row);
        EXPECT_FALSE(Enabled(*dialog, Dialog::IdChange)) << row;
        EXPECT_FALSE(Enabled(*dialog, Dialog::IdDelete)) << row;
        EXPECT_FALSE(Enabled(*dialog, Dialog::IdUp)) << row;
        EXPECT_FALSE(Enabled(*dialog, Dialog::IdDown)) << row;
        EXPECT_EQ(ShownPitchFields(*dialog), dialog->GetList()->GetEntry(row)->GetLineTypeSegmentSize()) << row;
    }
    Select(*dialog, 3);
    const CString name = dialog->GetLineTypeTable().GetAt(4)->GetLineTypeName();
    Type(*dialog, Dialog::IdName, "X");
    // The handlers are called directly because the buttons are disabled. The table must stay as it
    // is even when a handler is reached by another way than its button.
    dialog->OnChange();
    dialog->OnDelete();
    dialog->OnUp();
    dialog->OnDown();
    EXPECT_EQ(dialog->GetLineTypeTable().GetAt(4)->GetLineTypeName(), name);
    EXPECT_EQ(dialog->GetLineTypeTable().GetLineTypeSize(), 16);
}

TEST_F(LineTypeSettingTest, TheTenPitchTypeShowsTenFieldsTheLastTwoReadOnly)
{
    auto dialog = Open();
    Select(*dialog, Dialog::kTenPitchRow);
    EXPECT_EQ(Utf8(dialog->m_name), "三点二短鎖線");
    EXPECT_EQ(ShownPitchFields(*dialog), 10);
    // The first eight fields can be edited; the ninth and tenth are just displayed.
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(dialog->GetEdit(Dialog::IdFirstPitch + j)->isReadOnly(), j >= 8) << j;
    // A type with ten pitches cannot be added as a user type, so the button stays off while ten
    // are shown.
    EXPECT_FALSE(Enabled(*dialog, Dialog::IdAdd));
    // Ten is the top of the range; a step down goes by 2.
    dialog->GetPitchCountSpin()->Click(true);
    EXPECT_EQ(dialog->GetShownPitchCount(), 10);
    dialog->GetPitchCountSpin()->Click(false);
    EXPECT_EQ(dialog->GetShownPitchCount(), 8);
    EXPECT_EQ(TextOf(*dialog, Dialog::IdPitchCount), "8");
}

TEST_F(LineTypeSettingTest, PitchCountStepsByTwoAndStopsAtEightElsewhere)
{
    auto dialog = Open();
    Select(*dialog, 0);
    EXPECT_EQ(dialog->GetShownPitchCount(), 0);
    // The first row starts without pitches. The repeated 8 at the end is a click upwards at the
    // limit, which must change nothing.
    const int expected[] = {2, 4, 6, 8, 8};
    for (int count : expected) {
        dialog->GetPitchCountSpin()->Click(true);
        EXPECT_EQ(dialog->GetShownPitchCount(), count);
        EXPECT_EQ(ShownPitchFields(*dialog), count);
        EXPECT_EQ(TextOf(*dialog, Dialog::IdPitchCount), QString::number(count));
    }
    dialog->GetPitchCountSpin()->Click(false);
    EXPECT_EQ(dialog->GetShownPitchCount(), 6);
    // Hidden fields go back to 1.
    EXPECT_EQ(dialog->m_pitches[7], 1.0);
}

TEST_F(LineTypeSettingTest, AddTakesTheSmallestFreeNumberAndAppends)
{
    auto dialog = Open();
    Select(*dialog, 0);
    AddType(*dialog, "A", {});
    AddType(*dialog, "B", {"4", "1"});
    AddType(*dialog, "C", {"2", "1", "0.5", "1"});
    // Numbers 0 to 15 belong to the built-in entries, so the first free one is 16.
    EXPECT_EQ(UserTypes(dialog->GetLineTypeTable()), (std::vector<std::string>{"16:A", "17:B", "18:C"}));
    // GetAt() takes an index, not a number. The two agree here because nothing has been deleted or
    // moved yet.
    EXPECT_EQ(dialog->GetLineTypeTable().GetAt(16)->GetLineTypeSegmentSize(), 0);
    EXPECT_EQ(dialog->GetLineTypeTable().GetAt(18)->GetLineTypeSegmentSize(), 4);
    EXPECT_EQ(dialog->GetList()->GetFirstSelectedRow(), 17);

    // Row 16 is B with number 17. Deleting it frees 17, the smallest free number, and D takes it.
    // D still goes to the end of the table, behind number 18, since entries are not sorted by
    // number.
    Select(*dialog, 16);
    Click(*dialog, Dialog::IdDelete);
    AddType(*dialog, "D", {"3", "3"});
    EXPECT_EQ(UserTypes(dialog->GetLineTypeTable()), (std::vector<std::string>{"16:A", "18:C", "17:D"}));
    EXPECT_EQ(dialog->GetList()->GetFirstSelectedRow(), 17);
    EXPECT_EQ(dialog->GetList()->topLevelItem(17)->text(0), "D");
}

TEST_F(LineTypeSettingTest, NamesCompareWithoutLetterCase)
{
    auto dialog = Open();
    AddType(*dialog, "abc", {});
    AddType(*dialog, "xyz", {});
    AddType(*dialog, "ABC", {});
    // The third add is refused with one message, because "ABC" equals "abc" when case is ignored.
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QString::fromUtf8("同じ線種名の線種が存在します。違う名前を入力してください。"));
    EXPECT_EQ(UserTypes(dialog->GetLineTypeTable()), (std::vector<std::string>{"16:abc", "17:xyz"}));

    // Renaming a type to its own name in other letters is taken; to another's name refused.
    Select(*dialog, 15);
    // The entry being changed is left out of the comparison; otherwise a type could not keep its
    // own name or change its letter case.
    Type(*dialog, Dialog::IdName, "Abc");
    Click(*dialog, Dialog::IdChange);
    EXPECT_EQ(dialogs.asked.size(), 1);
    Type(*dialog, Dialog::IdName, "XYZ");
    Click(*dialog, Dialog::IdChange);
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked[1], dialogs.asked[0]);
    // The refused rename to "XYZ" leaves the entry with the name from the last accepted change.
    EXPECT_EQ(UserTypes(dialog->GetLineTypeTable()), (std::vector<std::string>{"16:Abc", "17:xyz"}));

    // An empty name is asked for.
    Type(*dialog, Dialog::IdName, "");
    Click(*dialog, Dialog::IdAdd);
    ASSERT_EQ(dialogs.asked.size(), 3);
    EXPECT_EQ(dialogs.asked[2], QString::fromUtf8("線種名を入力してください。"));
}

TEST_F(LineTypeSettingTest, ATypeInUseIsNotDeleted)
{
    // Two types are set up, but only number 16 is used by a feature, so the refusal comes from the
    // line and not from the entry being a user type.
    SetUserTypes({UserType(16, "Used", {4, 1}), UserType(17, "Free", {2, 1})});
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    line.SetLayerID(layer);
    line.SetLineTypeNo(16);
    ASSERT_GT(doc.AddFeature(&line, paper, 0), 0);
    auto dialog = Open();
    Select(*dialog, 15);
    Click(*dialog, Dialog::IdDelete);
    // The button can be clicked and the refusal comes as a message, unlike the built-in types,
    // whose delete button is disabled.
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QString::fromUtf8("図面または設定で使われているため、削除できません。"));
    EXPECT_EQ(UserTypes(dialog->GetLineTypeTable()), (std::vector<std::string>{"16:Used", "17:Free"}));
}

TEST_F(LineTypeSettingTest, MovesStayAmongTheUserTypesAndDeletesSelectTheNeighbour)
{
    SetUserTypes({UserType(16, "P", {}), UserType(17, "Q", {}), UserType(18, "R", {}), UserType(19, "S", {})});
    auto dialog = Open();
    Select(*dialog, 15);
    // Row 14 above is a built-in type, so the first user type has nowhere to go. The direct call
    // to OnUp() checks that the handler keeps the same limit.
    EXPECT_FALSE(Enabled(*dialog, Dialog::IdUp));
    EXPECT_TRUE(Enabled(*dialog, Dialog::IdDown));
    dialog->OnUp();
    EXPECT_EQ(UserTypes(dialog->GetLineTypeTable()), (std::vector<std::string>{"16:P", "17:Q", "18:R", "19:S"}));
    Click(*dialog, Dialog::IdDown);
    EXPECT_EQ(UserTypes(dialog->GetLineTypeTable()), (std::vector<std::string>{"17:Q", "16:P", "18:R", "19:S"}));
    // The selection travels with the moved entry, from row 15 to row 16, so a second click would
    // move P again and not Q.
    EXPECT_EQ(dialog->GetList()->GetFirstSelectedRow(), 16);
    EXPECT_EQ(Utf8(dialog->m_name), "P");

    // S is the last row, so the direct OnDown() does nothing and the click on Up swaps it with R.
    Select(*dialog, 18);
    EXPECT_TRUE(Enabled(*dialog, Dialog::IdUp));
    EXPECT_FALSE(Enabled(*dialog, Dialog::IdDown));
    dialog->OnDown();
    Click(*dialog, Dialog::IdUp);
    EXPECT_EQ(UserTypes(dialog->GetLineTypeTable()), (std::vector<std::string>{"17:Q", "16:P", "19:S", "18:R"}));
    EXPECT_EQ(dialog->GetList()->GetFirstSelectedRow(), 17);

    // The last row: its predecessor is selected. Another row: the one that moved into its place.
    Select(*dialog, 18);
    // Row 18 now holds R. With nothing left below, the selection goes to S in row 17, which
    // becomes the last row and so can no longer move down.
    Click(*dialog, Dialog::IdDelete);
    EXPECT_EQ(dialog->GetList()->GetFirstSelectedRow(), 17);
    EXPECT_EQ(Utf8(dialog->m_name), "S");
    EXPECT_FALSE(Enabled(*dialog, Dialog::IdDown));
    // Row 15 holds Q. After its removal P moves into row 15 and is selected there, so the selected
    // row number does not change.
    Select(*dialog, 15);
    Click(*dialog, Dialog::IdDelete);
    EXPECT_EQ(dialog->GetList()->GetFirstSelectedRow(), 15);
    EXPECT_EQ(Utf8(dialog->m_name), "P");
    EXPECT_EQ(UserTypes(dialog->GetLineTypeTable()), (std::vector<std::string>{"16:P", "19:S"}));
    // 15 built-in rows and the two user types that are left.
    EXPECT_EQ(dialog->GetList()->topLevelItemCount(), 17);
}

TEST_F(LineTypeSettingTest, APitchOfZeroIsRefused)
{
    // The zero is typed into the first of two pitches. The check comes at Add: one message, and
    // the table keeps its 16 built-in entries.
    auto dialog = Open();
    Select(*dialog, 0);
    AddType(*dialog, "Z", {"0", "1"});
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QString::fromUtf8("0 より大きく 1e+15 未満の数字を入力してください。"));
    EXPECT_EQ(dialog->GetLineTypeTable().GetLineTypeSize(), 16);
}

TEST_F(LineTypeSettingTest, OkWritesTableModeAndWidthInOneUndoStepCancelNothing)
{
    // The document starts in the mode that the edit will leave, so the change can be told from no
    // change.
    doc.SetLinkLineWidthOfFeature(LinePitchProportionalWidth);
    const std::vector<std::string> before = UserTypes(*doc.GetLineTypeFeatureTable());
    const double width = doc.GetStandardLineWidth();
    // The same edits are used for Cancel and for OK, so the two runs differ in nothing but how the
    // dialog is closed. New gets 16 and Other 17; moving New down gives Other, New.
    auto edit = [&](Dialog& dialog) {
        AddType(dialog, "New", {"5", "2"});
        AddType(dialog, "Other", {});
        Select(dialog, 15);
        Click(dialog, Dialog::IdDown);
        dialog.GetRadio(Dialog::IdNotProportional)->click();
        // The width field can be typed into only after the not-proportional choice has enabled it.
        EXPECT_TRUE(IsEnabled(dialog, Dialog::IdStandardWidth));
        Type(dialog, Dialog::IdStandardWidth, "0.7");
    };

    RunLineTypeCommand([&](Dialog& dialog) {
        edit(dialog);
        return false;
    });
    // Shows that the command really opened its dialog; without this the unchanged document would
    // prove nothing.
    EXPECT_EQ(dialogsOpened, 1);
    EXPECT_EQ(UserTypes(*doc.GetLineTypeFeatureTable()), before);
    EXPECT_EQ(doc.GetLinkLineWidthOfFeature(), LinePitchProportionalWidth);
    EXPECT_EQ(doc.GetStandardLineWidth(), width);
    EXPECT_EQ(UndoSteps(), 0);

    RunLineTypeCommand([&](Dialog& dialog) {
        edit(dialog);
        return true;
    });
    // Makes sure that OK was accepted, so that the values below come from the write-back.
    EXPECT_EQ(okRefused, 0);
    EXPECT_EQ(UserTypes(*doc.GetLineTypeFeatureTable()), (std::vector<std::string>{"17:Other", "16:New"}));
    EXPECT_EQ(doc.GetLinkLineWidthOfFeature(), LinePitchProportionalBaseWidth);
    EXPECT_EQ(doc.GetStandardLineWidth(), 0.7);
    // The table, the mode and the width share one step. Separate steps would let a single undo
    // leave the document with, say, the old width and the new table.
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(UserTypes(*doc.GetLineTypeFeatureTable()), before);
    EXPECT_EQ(doc.GetLinkLineWidthOfFeature(), LinePitchProportionalWidth);
    EXPECT_EQ(doc.GetStandardLineWidth(), width);

    // The dialog opens with the document's mode and width.
    doc.SetLinkLineWidthOfFeature(LinePitchProportionalBaseWidth);
    doc.SetStandardLineWidth(2.5);
    // Checks the other direction, from the document to the fields, and that choosing proportional
    // disables both the width field and its spin button.
    RunLineTypeCommand([&](Dialog& dialog) {
        EXPECT_TRUE(dialog.GetRadio(Dialog::IdNotProportional)->isChecked());
        EXPECT_EQ(TextOf(dialog, Dialog::IdStandardWidth), "2.5");
        dialog.GetRadio(Dialog::IdProportional)->click();
        EXPECT_FALSE(IsEnabled(dialog, Dialog::IdStandardWidth));
        EXPECT_FALSE(IsEnabled(dialog, Dialog::IdStandardWidthSpin));
        return false;
    });
}

// A table read from a file may hold one name twice: each row acts on its own entry.
TEST_F(LineTypeSettingTest, RowsOfOneNameActOnTheirOwnEntries)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Lays out the bytes that the table's Serialize() reads below: the number of user entries,
        // then the entries one after another. The built-in types are not part of it.
        ar << 2;
        LineTypeFeature first = UserType(16, "Dup", {4, 1});
        LineTypeFeature second = UserType(17, "Dup", {8, 2});
        first.Serialize(ar);
        second.Serialize(ar);
        // Closing flushes the archive's buffer into the memory file before it is read.
        ar.Close();
    }
    // Writing left the position at the end, so reading has to start over from the beginning.
    file.SeekToBegin();
    LineTypeFeatureTable table;
    {
        CArchive ar(&file, CArchive::load);
        table.Serialize(ar);
    }
    // Loading keeps both entries although their names are equal; the number is what still tells
    // them apart.
    ASSERT_EQ(UserTypes(table), (std::vector<std::string>{"16:Dup", "17:Dup"}));

    Dialog dialog;
    dialog.SetLineTypeTable(table);
    dialog.SetDocument(&doc);
    dialog.show();
    // Row 16 is the second "Dup". Its first pitch is 8 where the first entry has 4, so the field
    // shows which entry was taken.
    Select(dialog, 16);
    EXPECT_EQ(dialog.m_pitches[0], 8.0);
    Type(dialog, Dialog::IdName, "Second");
    // A search by name would find entry 16 first and rename the wrong one; the row has to decide.
    Click(dialog, Dialog::IdChange);
    EXPECT_EQ(UserTypes(dialog.GetLineTypeTable()), (std::vector<std::string>{"16:Dup", "17:Second"}));
    EXPECT_EQ(dialog.GetLineTypeTable().GetAt(17)->GetLineTypeSegmentSize(), 2);

    // Starts again from the two equal names. The dialog is already on screen, so the list is given
    // the dialog's table once more to match its new content.
    dialog.SetLineTypeTable(table);
    dialog.GetList()->SetLineTypeTable(&dialog.GetLineTypeTable());
    Select(dialog, 16);
    // The same question for deletion: number 16 must be the one that stays.
    Click(dialog, Dialog::IdDelete);
    EXPECT_EQ(UserTypes(dialog.GetLineTypeTable()), (std::vector<std::string>{"16:Dup"}));
}
