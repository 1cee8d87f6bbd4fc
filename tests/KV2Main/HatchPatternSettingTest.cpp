// The user hatch pattern command over a real document: dialog 527 adding, changing, renaming and
// deleting patterns in one undo step, and the line and shape pattern dialogs' checks.
#include "DrawCommandTestUtil.h"

#include "CHatchPatternListCtrl.h"
#include "CHatchPatternSettingDialog.h"
#include "CLineHatchPatternDialog.h"
#include "CUserDefinedHatchDialog.h"
#include "CannedDialogService.h"
#include "HatchPatternTable.h"
#include "HatchSetting.h"
#include "Line2dFeature.h"
#include "LineHatchPattern.h"
#include "MainWindowCommands.h"
#include "ProgramBitmaps.h"
#include "ShapeHatchPattern.h"
#include "TreeTestUtil.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace drawcommandtest;

namespace {

// Keeps the command ids in order of arrival, so a test can check both which commands came and that
// no others did.
class RecordingTarget : public MainWindowCommandTarget {
public:
    void OnMainWindowCommand(UINT id) override { commands.push_back(id); }
    std::vector<UINT> commands;
};

std::string Utf8(const CString& text)
{
    return CStringToUtf8(text);
}

// Runs the command with scripted dialogs: a test sets onMain, onLine or onShape, queues message
// answers if needed, and then calls Run. A dialog without a handler gets a default result.
class HatchPatternSettingTest : public DrawCommandTest {
protected:
    HatchPatternSettingTest()
    {
        // Stands in for the user at a modal dialog, and the value returned is the dialog's result.
        // It can be entered again while running: a handler in onMain that adds or changes a
        // pattern opens the line or shape dialog, which comes through here too. OnInitDialog runs
        // first, so handlers find the controls filled. Without a handler the main dialog is
        // accepted and the others are rejected.
        dialogs.onModal = [this](QDialog* modal) {
            if (auto* main = dynamic_cast<CHatchPatternSettingDialog*>(modal)) {
                main->OnInitDialog();
                return onMain ? onMain(*main) : int(QDialog::Accepted);
            }
            if (auto* line = dynamic_cast<CLineHatchPatternDialog*>(modal)) {
                line->OnInitDialog();
                return onLine ? onLine(*line) : int(QDialog::Rejected);
            }
            if (auto* shape = dynamic_cast<CUserDefinedHatchDialog*>(modal)) {
                shape->OnInitDialog();
                return onShape ? onShape(*shape) : int(QDialog::Rejected);
            }
            return int(QDialog::Rejected);
        };
    }
    // The body runs before the members are destroyed, so the dialog service and the handlers still
    // exist while Pump works.
    ~HatchPatternSettingTest() override { treetest::Pump(); }

    // Adds the pattern in an undo operation of its own, which keeps the preparation apart from the
    // step that the command makes.
    LONG AddLinePattern(const char* name)
    {
        LineHatchPattern pattern;
        pattern.SetPatternName(CStringFromUtf8(name));
        LineHatchPatternLineItem item;
        item.SetSpace(5.0);
        pattern.AddLineItem(item);
        doc.BeginUndoOperation(nullptr);
        const LONG id = doc.AddHatchPattern(&pattern);
        doc.EndUndoOperation();
        return id;
    }
    // The tests rely on the first spacing of 10 as the starting value that an undo has to bring
    // back.
    LONG AddShapePattern(const char* name)
    {
        ShapeHatchPattern pattern;
        pattern.SetPatternName(CStringFromUtf8(name));
        pattern.SetSpace1(10.0);
        pattern.SetSpace2(10.0);
        pattern.SetAngle(0.0, 90.0);
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(4, 4));
        pattern.AddFeature(&line);
        doc.BeginUndoOperation(nullptr);
        const LONG id = doc.AddHatchPattern(&pattern);
        doc.EndUndoOperation();
        return id;
    }
    // Lists names by table index, so comparing the result checks the order of the patterns as well
    // as their names.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        const HatchPatternTable* table = doc.GetHatchPatternTable();
        for (int i = 0; i < table->GetHatchPatternCount(); ++i)
            names.push_back(Utf8(table->GetHatchPatternByIndex(i)->GetPatternName()));
        return names;
    }
    // The handlers run inside ExecuteCommand, so they must be set beforehand, and what they
    // recorded can be checked as soon as this returns.
    int Run()
    {
        manager->ExecuteCommand(34665);
        EXPECT_EQ(Top(), nullptr);
        return 0;
    }
    // OnDelete and OnChange act on the selected item, so this has to come before them.
    static int Select(CHatchPatternSettingDialog& dialog, LONG id)
    {
        return dialog.GetList()->SelectPattern(id);
    }

    // Declared before the scope that holds its address, so the scope ends first and never refers
    // to a destroyed service.
    CannedDialogService dialogs;
    ScopedDialogService scope {&dialogs};
    std::function<int(CHatchPatternSettingDialog&)> onMain;
    std::function<int(CLineHatchPatternDialog&)> onLine;
    std::function<int(CUserDefinedHatchDialog&)> onShape;
};

TEST_F(HatchPatternSettingTest, ANewLinePatternTakesTheFirstFreeNumberAndItsItemTheNewId)
{
    // Numbers 1 and 3 are taken. The first gap is 2, while the count plus one would give 3 and
    // collide.
    AddLinePattern("ハッチング 1");
    AddLinePattern("ハッチング 3");
    std::string offered;
    LONG added = -1;
    onMain = [&](CHatchPatternSettingDialog& dialog) {
        EXPECT_EQ(dialog.GetAddMenu()->actions().size(), 2);
        dialog.OnAddCommand(CHatchPatternSettingDialog::IdAddLine);
        // Adding leaves the new item selected, which is why OnChange below needs no selection of
        // its own.
        added = dialog.GetList()->GetSelectedPatternId();
        // Changing the new item reaches the new pattern, not another one.
        dialog.OnChange();
        return int(QDialog::Accepted);
    };
    int lineDialogs = 0;
    onLine = [&](CLineHatchPatternDialog& dialog) {
        // The first dialog comes from the add command and the second from OnChange. The second
        // adds a line, so the stored pattern must end with 1 + 1 = 2 lines.
        if (++lineDialogs == 1) {
            offered = Utf8(dialog.GetPattern().GetPatternName());
            EXPECT_EQ(dialog.GetPattern().GetLineItemCount(), 1) << "one line added as the dialog opens";
            dialog.accept();
            return dialog.result();
        }
        EXPECT_EQ(Utf8(dialog.GetPattern().GetPatternName()), "ハッチング 2");
        dialog.OnAddLine();
        dialog.accept();
        return dialog.result();
    };
    Run();
    EXPECT_EQ(offered, "ハッチング 2");
    ASSERT_NE(added, -1);
    // Looked up by the id that the list reported right after the addition, so the item and the
    // table entry must agree on it even after the change.
    const auto* stored = dynamic_cast<const LineHatchPattern*>(doc.GetHatchPatternTable()->GetHatchPattern(added));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Utf8(stored->GetPatternName()), "ハッチング 2");
    EXPECT_EQ(stored->GetLineItemCount(), 2);
    EXPECT_EQ(lineDialogs, 2);
}

TEST_F(HatchPatternSettingTest, APatternInUseIsNotDeletedAndAnUnusedOneIsAfterTheQuestion)
{
    const LONG used = AddShapePattern("used");
    const LONG free = AddShapePattern("free");
    // Pointing the document's current hatch setting at the pattern is what makes it count as used;
    // no hatch is drawn for this.
    HatchSetting setting = *doc.GetHatchSetting();
    setting.SetHatchType(HatchFeatureTypeUserDefined);
    setting.SetPatternID(used);
    doc.BeginUndoOperation(nullptr);
    doc.SetHatchSetting(setting);
    doc.EndUndoOperation();
    // Answers are listed in the order of the message boxes: IDOK for the refusal of the used
    // pattern, then IDYES for the question about the free one. Swapping the two deletions below
    // would mismatch them.
    dialogs.messageAnswers = {IDOK, IDYES};
    onMain = [&](CHatchPatternSettingDialog& dialog) {
        Select(dialog, used);
        dialog.OnDelete();
        EXPECT_EQ(dialog.GetList()->count(), 2);
        Select(dialog, free);
        dialog.OnDelete();
        EXPECT_EQ(dialog.GetList()->count(), 1);
        // Once the selected item is gone, the selection moves to the one that remains.
        EXPECT_EQ(dialog.GetList()->GetSelectedPatternId(), used);
        return int(QDialog::Accepted);
    };
    Run();
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked[0].toStdString(), "使われているユーザ定義ハッチングを削除することはできません。");
    EXPECT_EQ(dialogs.asked[1].toStdString(), "'free' を削除します。よろしいですか?");
    EXPECT_EQ(Names(), std::vector<std::string> {"used"});
}

TEST_F(HatchPatternSettingTest, ARenameToAnotherNameInOtherCaseIsRefused)
{
    const LONG a = AddShapePattern("Alpha");
    AddShapePattern("Beta");
    onMain = [&](CHatchPatternSettingDialog& dialog) {
        // OnRenamed takes a row and not a pattern id, so the row is found through the caption.
        const int index = dialog.GetList()->row(dialog.GetList()->findItems("Alpha", Qt::MatchExactly).value(0));
        // "BETA" differs from the existing "Beta" in case only, and that is enough for a clash.
        // The refusal returns 0 and the caption stays as it was.
        EXPECT_EQ(dialog.OnRenamed(index, "BETA"), 0);
        EXPECT_EQ(dialog.GetList()->item(index)->text().toStdString(), "Alpha");
        EXPECT_EQ(dialog.OnRenamed(index, ""), 0);
        EXPECT_EQ(dialog.OnRenamed(index, "Gamma"), 1);
        Select(dialog, a);
        EXPECT_EQ(dialog.GetList()->selectedItems().value(0)->text().toStdString(), "Gamma");
        return int(QDialog::Accepted);
    };
    Run();
    // The id is unchanged by the rename, and the new name has reached the document and not just
    // the list.
    EXPECT_EQ(Utf8(doc.GetHatchPatternTable()->GetHatchPatternName(a)), "Gamma");
}

TEST_F(HatchPatternSettingTest, EverythingDoneInTheDialogIsOneUndoStep)
{
    const LONG shape = AddShapePattern("S");
    const LONG gone = AddShapePattern("T");
    // Taken after both patterns were added, so the difference measured later belongs to the
    // command alone.
    const int steps = UndoSteps();
    // Of the edits below, the deletion is the one that asks, so a single answer is enough.
    dialogs.messageAnswers = {IDYES};
    onMain = [&](CHatchPatternSettingDialog& dialog) {
        dialog.OnAddCommand(CHatchPatternSettingDialog::IdAddLine);
        Select(dialog, shape);
        dialog.OnChange();
        // The shape dialog has already changed the name from S to S2, so the row must be looked up
        // under the new name.
        const int index = dialog.GetList()->row(dialog.GetList()->findItems("S2", Qt::MatchExactly).value(0));
        dialog.OnRenamed(index, "S3");
        Select(dialog, gone);
        dialog.OnDelete();
        return int(QDialog::Accepted);
    };
    // Accepts the dialog as offered, so the new pattern keeps its proposed name. No numbered
    // pattern exists yet, hence "ハッチング 1" in the checks.
    onLine = [](CLineHatchPatternDialog& dialog) {
        dialog.accept();
        return dialog.result();
    };
    onShape = [](CUserDefinedHatchDialog& dialog) {
        dialog.GetEdit(CUserDefinedHatchDialog::IdName)->setText("S2");
        dialog.GetEdit(CUserDefinedHatchDialog::IdSpace1)->setText("25");
        dialog.accept();
        return dialog.result();
    };
    Run();
    EXPECT_EQ(UndoSteps(), steps + 1);
    // Traced through the edits: S becomes S2 in the shape dialog and S3 by the rename, T is
    // deleted, and the new line pattern follows at the end. S3 keeps the first place.
    EXPECT_EQ(Names(), (std::vector<std::string> {"S3", "ハッチング 1"}));
    EXPECT_DOUBLE_EQ(dynamic_cast<const ShapeHatchPattern*>(doc.GetHatchPatternTable()->GetHatchPattern(shape))->GetSpace1(), 25.0);
    // One undo has to reverse the addition, the change, the rename and the deletion together,
    // which takes the spacing from 25 back to 10 as well.
    ASSERT_TRUE(doc.Undo(1));
    EXPECT_EQ(Names(), (std::vector<std::string> {"S", "T"}));
    EXPECT_DOUBLE_EQ(dynamic_cast<const ShapeHatchPattern*>(doc.GetHatchPatternTable()->GetHatchPattern(shape))->GetSpace1(), 10.0);
    ASSERT_TRUE(doc.Redo(1));
    EXPECT_EQ(Names(), (std::vector<std::string> {"S3", "ハッチング 1"}));
}

TEST_F(HatchPatternSettingTest, TheShapeEntryAndTheSettingButtonCloseAndPostTheirCommands)
{
    RecordingTarget target;
    SetMainWindowCommandTarget(&target);
    onMain = [](CHatchPatternSettingDialog& dialog) {
        dialog.OnAddCommand(CHatchPatternSettingDialog::IdAddShape);
        // Returns the result that the dialog has set itself, because this menu entry ends the
        // dialog instead of opening another one inside it.
        return dialog.result();
    };
    Run();
    // Lets queued events run first, so that a command posted while the dialog was closing has
    // arrived before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(target.commands, std::vector<UINT> {33574});
    // Without this the id from the first half would still be in the list and spoil the exact
    // comparison below.
    target.commands.clear();
    onMain = [](CHatchPatternSettingDialog& dialog) {
        dialog.GetButton(CHatchPatternSettingDialog::IdHatchSetting)->click();
        return dialog.result();
    };
    Run();
    QCoreApplication::processEvents();
    EXPECT_EQ(target.commands, std::vector<UINT> {34637});
    // The target is a local object, so its address has to be withdrawn before it goes out of
    // scope. Only EXPECT checks come before this, so a failed one does not skip it.
    SetMainWindowCommandTarget(nullptr);
}

// Works on the dialogs directly, without the command or a modal run. The installed service is
// still needed to catch their message boxes.
class HatchPatternDialogTest : public ::testing::Test {
protected:
    ~HatchPatternDialogTest() override { treetest::Pump(); }
    CannedDialogService dialogs;
    ScopedDialogService scope {&dialogs};
    Draw2dDocument doc;
};

TEST_F(HatchPatternDialogTest, LineDialogKeepsBetweenOneAndThirtyTwoLines)
{
    LineHatchPattern pattern;
    pattern.SetPatternName("P");
    CLineHatchPatternDialog dialog;
    dialog.SetPattern(pattern);
    dialog.SetDocument(&doc);
    dialog.OnInitDialog();
    QWidget* ok = dialog.GetControl(CLineHatchPatternDialog::IdOk);
    // The pattern was handed over without lines, so this one was added by OnInitDialog.
    ASSERT_EQ(dialog.GetPattern().GetLineItemCount(), 1);
    EXPECT_TRUE(ok->isEnabled());
    auto* combo = static_cast<QComboBox*>(dialog.GetControl(CLineHatchPatternDialog::IdLine));
    EXPECT_EQ(combo->currentText().toStdString(), "線 1") << combo->count() << " " << combo->currentIndex() << " " << dialogs.asked.join("|").toStdString();
    // Removing the last line is allowed, but OK and the spacing field are disabled until a line
    // exists again.
    dialog.OnDeleteLine();
    EXPECT_EQ(dialog.GetPattern().GetLineItemCount(), 0);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(dialog.GetControl(CLineHatchPatternDialog::IdSpace)->isEnabled());
    dialog.OnAddLine();
    EXPECT_TRUE(ok->isEnabled());
    // Counts from 1 because one line is already there: 1 + 31 = 32, the limit, reached without a
    // message.
    for (int i = 1; i < 32; ++i)
        dialog.OnAddLine();
    EXPECT_EQ(dialog.GetPattern().GetLineItemCount(), 32);
    EXPECT_TRUE(dialogs.asked.isEmpty()) << dialogs.asked.join("|").toStdString();
    // The 33rd line is refused with a message and the count stays at 32.
    dialog.OnAddLine();
    EXPECT_EQ(dialog.GetPattern().GetLineItemCount(), 32);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].toStdString(), "これ以上、線を追加できません。");

    // Deleting a middle line renumbers those after it.
    auto* lines = static_cast<QComboBox*>(dialog.GetControl(CLineHatchPatternDialog::IdLine));
    // Index 4 is the fifth of 32 lines. After its removal 31 remain, the last entry at index 30
    // reads 31, and index 4 stays selected, now showing the line that followed.
    lines->setCurrentIndex(4);
    dialog.OnDeleteLine();
    EXPECT_EQ(lines->count(), 31);
    EXPECT_EQ(lines->itemText(30).toStdString(), "線 31");
    EXPECT_EQ(lines->currentIndex(), 4);
}

TEST_F(HatchPatternDialogTest, LineDialogStoresTypedValuesWithTheLinesLimits)
{
    CLineHatchPatternDialog dialog;
    dialog.SetPattern(LineHatchPattern());
    dialog.OnInitDialog();
    auto* angle = static_cast<QLineEdit*>(dialog.GetControl(CLineHatchPatternDialog::IdAngle));
    auto* space = static_cast<QLineEdit*>(dialog.GetControl(CLineHatchPatternDialog::IdSpace));
    // The rows build on each other, as they share one dialog, and each gives both values expected
    // after its input. An angle of 370 is stored as 370 - 360 = 10. The spacing starts at 10 and
    // becomes 2.5; the zero, the incomplete number and the text with a trailing letter then change
    // nothing.
    const struct {
        QLineEdit* edit;
        const char* text;
        double angle, space;
    } rows[] = {
        {angle, "370", 10.0, 10.0},
        {space, "2.5", 10.0, 2.5},
        {space, "0", 10.0, 2.5},
        {space, "1e", 10.0, 2.5},
        {angle, "45x", 10.0, 2.5},
    };
    for (const auto& row : rows) {
        row.edit->setText(row.text);
        // The object name holds the control id as a number, which tells the handler which field to
        // read.
        dialog.OnValueChanged(row.edit->objectName().toInt());
        EXPECT_DOUBLE_EQ(dialog.GetPattern().GetLineAngle(0), row.angle) << row.text;
        EXPECT_DOUBLE_EQ(dialog.GetPattern().GetLineSpace(0), row.space) << row.text;
    }
}

TEST_F(HatchPatternDialogTest, NamesAreCheckedOnOk)
{
    CStringArray names;
    names.Add("Taken");
    // The existing name is "Taken", so the rows also show that case is ignored. Without
    // overwriting, a clash is simply refused. With it, the answer decides: IDNO keeps the dialog
    // open and IDYES closes it.
    const struct {
        const char* name;
        int overwrite;
        int answer;
        const char* message;
        bool closes;
    } rows[] = {
        {"", 0, IDYES, "パターン名を入力してください。", false},
        {"TAKEN", 0, IDYES, "指定されたパターン名はすでに存在します。別のパターン名を入力してください。", false},
        {"taken", 1, IDNO, "taken は既に存在します。\n上書きしますか?", false},
        {"taken", 1, IDYES, "taken は既に存在します。\n上書きしますか?", true},
        {"New", 0, IDYES, nullptr, true},
    };
    for (const auto& row : rows) {
        dialogs.asked.clear();
        // Reassigned for each row, so an answer left unused by a row without a message cannot
        // reach the next one.
        dialogs.messageAnswers = {row.answer};
        // Spacings and angles are valid, so the name alone can keep the dialog from closing.
        ShapeHatchPattern shape;
        shape.SetSpace1(10);
        shape.SetSpace2(10);
        shape.SetAngle(0, 90);
        CUserDefinedHatchDialog dialog;
        dialog.SetPattern(shape);
        dialog.SetExistingNames(names);
        dialog.SetOverwriteAllowed(row.overwrite);
        dialog.OnInitDialog();
        dialog.GetEdit(CUserDefinedHatchDialog::IdName)->setText(QString::fromUtf8(row.name));
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, row.closes) << row.name;
        if (row.message) {
            ASSERT_EQ(dialogs.asked.size(), 1) << row.name;
            EXPECT_EQ(dialogs.asked[0].toStdString(), row.message);
        } else {
            EXPECT_TRUE(dialogs.asked.isEmpty());
            EXPECT_EQ(Utf8(dialog.GetPattern().GetPatternName()), row.name);
        }
        // Rows with overwriting are left out, as the line dialog is not put into that mode here.
        // Its pattern gets a first line from OnInitDialog, so the name decides here too.
        if (row.overwrite == 0) {
            // The line dialog refuses the same names the same way.
            dialogs.asked.clear();
            CLineHatchPatternDialog lines;
            lines.SetExistingNames(names);
            lines.OnInitDialog();
            static_cast<QLineEdit*>(lines.GetControl(CLineHatchPatternDialog::IdName))->setText(QString::fromUtf8(row.name));
            lines.accept();
            EXPECT_EQ(lines.result() == QDialog::Accepted, row.closes) << row.name;
        }
    }
}

TEST_F(HatchPatternDialogTest, ShapeDialogRefusesEqualSlantsAndAZeroSpacing)
{
    // Each row breaks one rule: equal slants of 45, a spacing of 0, and a first slant of 90 where
    // the limit itself is excluded. In the last row 120 is still larger than 90, so the order of
    // the slants is not what fails.
    const struct {
        const char* space1;
        const char* angle1;
        const char* angle2;
        const char* message;
    } rows[] = {
        {"10", "45", "45", "Y 方向の傾きには、X 方向の傾きより大きな値を入力してください。"},
        {"0", "0", "90", "0 より大きく 1e+15 未満の数字を入力してください。"},
        {"10", "90", "120", "-90 より大きく 90 未満の数字を入力してください。"},
    };
    for (const auto& row : rows) {
        dialogs.asked.clear();
        ShapeHatchPattern shape;
        shape.SetSpace1(10);
        shape.SetSpace2(10);
        shape.SetAngle(0, 90);
        CUserDefinedHatchDialog dialog;
        dialog.SetPattern(shape);
        dialog.OnInitDialog();
        // A name is filled in so that the check for an empty one does not answer first.
        dialog.GetEdit(CUserDefinedHatchDialog::IdName)->setText("N");
        dialog.GetEdit(CUserDefinedHatchDialog::IdSpace1)->setText(row.space1);
        dialog.GetEdit(CUserDefinedHatchDialog::IdAngle1)->setText(row.angle1);
        dialog.GetEdit(CUserDefinedHatchDialog::IdAngle2)->setText(row.angle2);
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << row.message;
        ASSERT_EQ(dialogs.asked.size(), 1) << row.message;
        EXPECT_EQ(dialogs.asked[0].toStdString(), row.message);
        // Refused input must not reach the pattern: the first slant stays 0 although 45 or 90 was
        // typed in two of the rows.
        EXPECT_DOUBLE_EQ(dialog.GetPattern().GetAngle1(), 0.0);
    }
}

TEST_F(HatchPatternDialogTest, HelpButtonsShowTheProgramsHelpMark)
{
    const QPixmap mark = LoadProgramBitmapCell(IDB_PROGRAM_HELP, 0);
    ASSERT_FALSE(mark.isNull());
    // Both sides are converted to the same format, so that only the pixels decide the comparison.
    const QImage expected = mark.toImage().convertToFormat(QImage::Format_ARGB32);
    CHatchPatternSettingDialog patterns(&doc, -1);
    CLineHatchPatternDialog lines;
    CUserDefinedHatchDialog shapes;
    const struct {
        const char* name;
        QDialog* dialog;
    } cases[] = {{"527", &patterns}, {"528", &lines}, {"529", &shapes}};
    for (const auto& c : cases) {
        // The buttons are looked up without OnInitDialog having been called, so the mark must be
        // in place once a dialog is constructed.
        const auto* help = c.dialog->findChild<QPushButton*>(QStringLiteral("57670"));
        ASSERT_NE(help, nullptr) << c.name;
        EXPECT_TRUE(help->text().isEmpty()) << c.name;
        // Asking for the size of the mark itself avoids comparing a scaled copy.
        const QImage shown = help->icon().pixmap(mark.size()).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, expected) << c.name;
    }
}

TEST_F(HatchPatternDialogTest, TheShapeDialogAnswersForTheRegistrationCommand)
{
    // The service's own call, as the registration command makes it, in confirm-overwrite mode.
    class Service : public CannedDialogService {
    public:
        int EditUserDefinedHatchPattern(Draw2dDocument* document, int confirmOverwrite, const CStringArray& names,
            ShapeHatchPattern& pattern) override
        {
            // The qualified call runs the implementation in DialogService itself, bypassing any
            // override in CannedDialogService. The dialog and the question it raises are still
            // answered by this object.
            return DialogService::EditUserDefinedHatchPattern(document, confirmOverwrite, names, pattern);
        }
    } service;
    // Takes over from the fixture's service for the rest of the test, so Current below leads to
    // the local one.
    ScopedDialogService own(&service);
    service.messageAnswers = {IDYES};
    service.onModal = [](QDialog* modal) {
        auto* dialog = dynamic_cast<CUserDefinedHatchDialog*>(modal);
        if (dialog == nullptr)
            return int(QDialog::Rejected);
        dialog->OnInitDialog();
        dialog->GetEdit(CUserDefinedHatchDialog::IdSpace2)->setText("7");
        dialog->accept();
        return dialog->result();
    };
    CStringArray names;
    // The pattern's own name is in the list of existing ones, so accepting it unchanged raises the
    // overwrite question that IDYES answers.
    names.Add("P");
    ShapeHatchPattern pattern;
    pattern.SetPatternName("P");
    pattern.SetSpace1(10);
    pattern.SetSpace2(10);
    pattern.SetAngle(0, 90);
    // The pattern is passed by reference and carries the edit back: its second spacing goes from
    // 10 to 7 once the dialog is accepted.
    EXPECT_EQ(DialogService::Current().EditUserDefinedHatchPattern(&doc, 1, names, pattern), IDOK);
    EXPECT_DOUBLE_EQ(pattern.GetSpace2(), 7.0);
    ASSERT_EQ(service.asked.size(), 1);
    EXPECT_EQ(service.asked[0].toStdString(), "P は既に存在します。\n上書きしますか?");
}

} // namespace
