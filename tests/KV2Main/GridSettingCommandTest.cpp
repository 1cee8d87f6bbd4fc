// The grid commands: the dialog driven through the command, its checks and enable rules, and
// what the command writes into the active drawing.
#include "DrawCommandTestUtil.h"

#include "CGridSettingDialog.h"
#include "CSelectColorComboBox.h"
#include "CSpinButtonCtrl.h"
#include "ColorFeatureTable.h"
#include "GridSetting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using drawcommandtest::DrawCommandTest;
using drawcommandtest::EditCommandFixture;

// The id handed to Start to run the dialog command.
constexpr UINT kGridDialogId = 34638;

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Runs the real command against a document and works its dialog from a hook while it is open.
// Tests prepare the drawing with SetGrid, act inside RunDialog, and afterwards check the stored
// setting, the messages asked and the undo steps.
class GridSettingCommandTest : public EditCommandFixture<DrawCommandTest> {
protected:
    const GridSetting& Grid() const { return *doc.GetActiveDrawingFeature()->GetGridSetting(); }
    void SetGrid(const GridSetting& grid)
    {
        ASSERT_EQ(doc.SetDrawingGridSetting(doc.GetActiveDrawingFeature()->GetDrawingName(), grid, 0), 1);
        // Drops the preparation's own step, so UndoSteps counts only what the command adds.
        doc.GetOperationHistoryManager()->ClearHistory();
    }

    // Runs the dialog command: `work` acts on the shown dialog, then OK is pressed unless
    // `pressOk` is false. The dialog's result.
    int RunDialog(const std::function<void(CGridSettingDialog&)>& work, bool pressOk = true)
    {
        // Stays -1 if the command never opens a dialog, which matches neither Accepted nor
        // Rejected.
        int result = -1;
        // Takes the place of the user while the dialog is open. It must be set before Start, and
        // it captures locals by reference, so it is only good for the run started below.
        dialogs.onModal = [&](QDialog* shown) {
            auto* dialog = qobject_cast<CGridSettingDialog*>(shown);
            EXPECT_NE(dialog, nullptr);
            // EXPECT_NE does not stop the hook, so this return keeps a wrong dialog type from
            // being dereferenced.
            if (dialog == nullptr)
                return 0;
            dialog->show();
            // Keyboard focus is only dependable in an active window, and lastFocus is read from it
            // below.
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            work(*dialog);
            if (pressOk)
                Button(*dialog, 1)->click();
            // When OK is refused the dialog has not finished and its result is still 0, the value
            // of QDialog::Rejected. A dialog that stayed open therefore looks like a cancelled one
            // here.
            result = dialog->result();
            // Read before hiding, since a hidden dialog loses the focus. Controls carry their id
            // as object name; no focus, or a name that is no number, gives 0.
            lastFocus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toInt() : 0;
            dialog->hide();
            return result;
        };
        Start(kGridDialogId);
        EXPECT_EQ(Top(), nullptr);
        return result;
    }
    static QPushButton* Button(const CGridSettingDialog& dialog, int id)
    {
        return qobject_cast<QPushButton*>(dialog.GetControl(id));
    }
    // A click on a check box or radio button, as the user's.
    static void Click(const CGridSettingDialog& dialog, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(dialog.GetControl(id));
        // Leaves only this helper on failure; the calling test goes on and is marked as failed.
        ASSERT_NE(button, nullptr) << id;
        // A disabled control is passed over without an error, as a user's click on it would have
        // no effect.
        if (button->isEnabled())
            button->click();
    }
    static QLineEdit* Edit(const CGridSettingDialog& dialog, int id)
    {
        return qobject_cast<QLineEdit*>(dialog.GetControl(id));
    }

    // Id of the control that had the focus at the end of the last RunDialog, or 0.
    int lastFocus = 0;
};

TEST_F(GridSettingCommandTest, OkWritesEveryShownValueInOneUnnamedStep)
{
    const COLORREF tableColor = doc.GetColorFeatureTable()->GetColorRef(3);
    const COLORREF ownColor = 0x123456;
    // The free-colour case below needs a colour the table lacks; if the table ever gains this one,
    // the test stops here instead of failing on the colour number.
    ASSERT_LT(doc.GetColorFeatureTable()->FindColorNumberByRef(ownColor), 0);
    GridSetting grid;
    // The dialog does not show transparency, so this value reveals what happens to such fields. It
    // has to differ from a new grid's for the checks below to mean anything.
    ASSERT_EQ(grid.SetTransparency1(0.5f), 1);
    grid.SetColorRef1(tableColor);
    grid.SetColorRef2(ownColor);
    SetGrid(grid);

    CString title;
    int colorNo1 = 0, colorNo2 = 0;
    const int result = RunDialog([&](CGridSettingDialog& dialog) {
        // Copied out while the dialog is open, because its controls can only be asked inside the
        // hook.
        title = FromQString(dialog.windowTitle());
        colorNo1 = qobject_cast<CSelectColorComboBox*>(dialog.GetControl(CGridSettingDialog::IdColor1))->GetColorNo();
        colorNo2 = qobject_cast<CSelectColorComboBox*>(dialog.GetControl(CGridSettingDialog::IdColor2))->GetColorNo();
        // The grid box comes first: until it is ticked the other controls are disabled, and Click
        // would pass over them.
        Click(dialog, CGridSettingDialog::IdShowGrid);
        Click(dialog, CGridSettingDialog::IdDrawPoint);
        Click(dialog, CGridSettingDialog::IdRangeGiven);
        const struct {
            int id;
            const char* text;
        } kTyped[] = {
            {CGridSettingDialog::IdOriginX, "1.5"},
            {CGridSettingDialog::IdOriginY, "-2"},
            {CGridSettingDialog::IdStepX, "0.001"},
            {CGridSettingDialog::IdStepY, "7"},
            {CGridSettingDialog::IdAngleX, "-89.9"},
            {CGridSettingDialog::IdAngleY, "30"},
            {CGridSettingDialog::IdCount, "5"},
            {CGridSettingDialog::IdMinX, "-10"},
            {CGridSettingDialog::IdMinY, "-20"},
            {CGridSettingDialog::IdMaxX, "100"},
            {CGridSettingDialog::IdMaxY, "200"},
        };
        // The texts lie inside the accepted limits, some close to them: a step of 0.001 is just
        // above 0 and an angle of -89.9 just above -90.
        for (const auto& typed : kTyped)
            Edit(dialog, typed.id)->setText(U(typed.text));
    });

    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(title, doc.GetActiveDrawingFeature()->GetDrawingName() + CStringFromUtf8(" のグリッド設定"));
    EXPECT_EQ(colorNo1, 3);
    EXPECT_EQ(colorNo2, -1) << "a colour the table lacks is the free colour";
    EXPECT_TRUE(dialogs.asked.isEmpty()) << dialogs.asked.join('\n').toStdString();
    // All the edits, the type and the boxes together make a single step, so one undo takes the
    // whole dialog back.
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(LastUndoName(), CString());
    const GridSetting& now = Grid();
    EXPECT_EQ(now.IsShowGrid(), 1);
    EXPECT_EQ(now.GetType(), GridDrawTypePoint);
    double x = 0, y = 0;
    now.GetOrigin(x, y);
    // Compared without tolerance: the typed number must reach the setting with no rounding or
    // conversion on the way.
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(1.5, -2.0));
    now.GetStep(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0.001, 7.0));
    now.GetAngle(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(-89.9, 30.0));
    EXPECT_EQ(now.GetNGridCount(), 5);
    EXPECT_EQ(now.GetColorRef1(), tableColor);
    // The combo box showed only -1 for this colour, yet OK must write the full colour value back.
    EXPECT_EQ(now.GetColorRef2(), ownColor);
    // The range box was ticked, so the grid no longer covers the whole window and the limits below
    // apply.
    EXPECT_EQ(now.GetGridAllWindow(), 0);
    now.GetMinGridPnt(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(-10.0, -20.0));
    now.GetMaxGridPnt(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(100.0, 200.0));
    // What the dialog does not show starts again from a new grid's.
    EXPECT_EQ(now.GetTransparency1(), GridSetting().GetTransparency1());

    // Undo brings back the complete former setting, including the transparency of 0.5 that OK had
    // reset.
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(Grid().IsShowGrid(), 0);
    EXPECT_EQ(Grid().GetTransparency1(), 0.5f);
}

TEST_F(GridSettingCommandTest, CancelChangesNothing)
{
    const int result = RunDialog([](CGridSettingDialog& dialog) {
        Click(dialog, CGridSettingDialog::IdShowGrid);
        // Button 2 closes the dialog itself, so RunDialog is told not to press OK afterwards.
        Button(dialog, 2)->click();
    },
        false);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(Grid().IsShowGrid(), 0);
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(GridSettingCommandTest, TheCheckBoxesEnableTheirControls)
{
    // The enabled state of each control after the clicks, grid box first, then range box.
    struct Case {
        const char* what;
        // Clicked in this order. A box that is disabled at its turn is skipped, so the order is
        // part of the case.
        std::vector<int> clicks;
        bool valuesEnabled;
        // Holds for the limit edits and their up-downs, which need both boxes ticked.
        bool rangeEnabled;
    };
    // The last case ticks grid and range, then unticks the grid: the range controls must go grey
    // too, although the range box was not clicked again.
    const Case kCases[] = {
        {"grid off", {}, false, false},
        {"grid on, range off", {CGridSettingDialog::IdShowGrid}, true, false},
        {"grid and range on", {CGridSettingDialog::IdShowGrid, CGridSettingDialog::IdRangeGiven}, true, true},
        {"range on, grid off", {CGridSettingDialog::IdRangeGiven}, false, false},
        {"range on, grid on and off again",
            {CGridSettingDialog::IdShowGrid, CGridSettingDialog::IdRangeGiven, CGridSettingDialog::IdShowGrid}, false,
            false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        RunDialog([&c](CGridSettingDialog& dialog) {
            for (const int id : c.clicks)
                Click(dialog, id);
            EXPECT_TRUE(dialog.GetControl(CGridSettingDialog::IdShowGrid)->isEnabled());
            // Relies on the control ids being consecutive from IdDrawLine to IdCountSpin, with the
            // range controls as one block inside. A new id in between is checked as well and must
            // follow one of the two rules.
            for (int id = CGridSettingDialog::IdDrawLine; id <= CGridSettingDialog::IdCountSpin; ++id) {
                const QWidget* control = dialog.GetControl(id);
                ASSERT_NE(control, nullptr) << id;
                const bool range = id >= CGridSettingDialog::IdMinX && id <= CGridSettingDialog::IdMaxYSpin;
                EXPECT_EQ(control->isEnabled(), range ? c.rangeEnabled : c.valuesEnabled) << id;
            }
            // OK, Cancel and help do not depend on either box.
            for (const int id : {1, 2, static_cast<int>(CGridSettingDialog::IdHelp)})
                EXPECT_TRUE(dialog.GetControl(id)->isEnabled()) << id;
        },
            false);
    }
}

TEST_F(GridSettingCommandTest, BadValuesKeepTheDialogOpenOnTheirControl)
{
    const QString kStepRange = U("0 より大きく 1e+15 未満の数字を入力してください。");
    const QString kAngleRange = U("-90 より大きく 90 未満の数字を入力してください。");
    const QString kCountRange = U("2 から 100 までの整数を入力してください。");
    const QString kNumber = U("数字を入力してください。");
    // Each case changes a single edit and leaves the rest valid. The limits for angles and steps
    // are exclusive, so 90, -90 and 0 themselves fail; the count includes its limits, so 1 and 101
    // are the nearest bad values.
    const struct {
        int id;
        const char* text;
        QString message;
        // The control expected to have the focus after the message, or 0 where the focus is not
        // compared.
        int focused;
    } kCases[] = {
        {CGridSettingDialog::IdStepX, "0", kStepRange, CGridSettingDialog::IdStepX},
        {CGridSettingDialog::IdStepY, "-1", kStepRange, CGridSettingDialog::IdStepY},
        {CGridSettingDialog::IdAngleX, "90", kAngleRange, CGridSettingDialog::IdAngleX},
        {CGridSettingDialog::IdAngleY, "-90", kAngleRange, CGridSettingDialog::IdAngleY},
        {CGridSettingDialog::IdCount, "1", kCountRange, CGridSettingDialog::IdCount},
        {CGridSettingDialog::IdCount, "101", kCountRange, CGridSettingDialog::IdCount},
        {CGridSettingDialog::IdCount, "x", U("整数を入力してください。"), CGridSettingDialog::IdCount},
        {CGridSettingDialog::IdOriginX, "-", kNumber, CGridSettingDialog::IdOriginX},
        // The range is checked while it is off, too; its greyed edits take no focus.
        {CGridSettingDialog::IdMinY, "", kNumber, 0},
        {CGridSettingDialog::IdMaxX, "0", U("左下のX座標より大きな値を入力してください。"), 0},
        {CGridSettingDialog::IdMaxY, "-5", U("左下のY座標より大きな値を入力してください。"), 0},
    };
    GridSetting shown;
    // The value edits are enabled only with the grid shown, and a disabled edit could not take the
    // focus the cases expect.
    shown.ShowGrid(1);
    SetGrid(shown);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        // The cases share one record of messages, so it is emptied for the count of one below.
        dialogs.asked.clear();
        const int result = RunDialog([&c](CGridSettingDialog& dialog) { Edit(dialog, c.id)->setText(U(c.text)); });
        EXPECT_EQ(result, QDialog::Rejected) << "the dialog stayed open";
        // Exactly one message: a single bad value must not set off further ones.
        ASSERT_EQ(dialogs.asked.size(), 1) << c.id;
        EXPECT_EQ(dialogs.asked[0], c.message);
        EXPECT_EQ(dialogs.askedTypes[0], static_cast<UINT>(MB_OK | MB_ICONWARNING));
        if (c.focused != 0) {
            EXPECT_EQ(lastFocus, c.focused);
        }
        EXPECT_EQ(UndoSteps(), 0);
    }
}

TEST_F(GridSettingCommandTest, AClickOnACheckBoxChecksFirstAndKeepsTheEnabledStates)
{
    RunDialog([this](CGridSettingDialog& dialog) {
        // A step of 0 is outside the permitted range, so the next click meets a failing check.
        Edit(dialog, CGridSettingDialog::IdStepX)->setText(QStringLiteral("0"));
        Click(dialog, CGridSettingDialog::IdShowGrid);
        // The click alone brings up the message; OK has not been pressed.
        EXPECT_EQ(dialogs.asked.size(), 1);
        // The box is now ticked, but the failed check kept the controls from following it.
        EXPECT_FALSE(dialog.GetControl(CGridSettingDialog::IdDrawLine)->isEnabled());
        Edit(dialog, CGridSettingDialog::IdStepX)->setText(QStringLiteral("2"));
        // With a valid step the check passes, but this second click unticks the box, so the
        // controls stay disabled. The third click ticks it again and finally enables them.
        Click(dialog, CGridSettingDialog::IdShowGrid);
        EXPECT_FALSE(dialog.GetControl(CGridSettingDialog::IdDrawLine)->isEnabled()) << "ticked twice: off";
        Click(dialog, CGridSettingDialog::IdShowGrid);
        EXPECT_TRUE(dialog.GetControl(CGridSettingDialog::IdDrawLine)->isEnabled());
    },
        false);
}

TEST_F(GridSettingCommandTest, UpDownsStepByOneAndOnlyTheAnglesGoBelowZero)
{
    // Down from 0.5 would give -0.5: steps and coordinates stop at 0, while angles take the
    // negative value. Fractions survive a step, as in 0.25 to 1.25, and the count stops at 2 and
    // 100. An up-down may reach a step of 0 even though OK refuses it.
    const struct {
        int edit;
        int spin;
        bool up;
        const char* from;
        const char* to;
    } kCases[] = {
        {CGridSettingDialog::IdStepX, CGridSettingDialog::IdStepXSpin, false, "0.5", "0"},
        {CGridSettingDialog::IdOriginY, CGridSettingDialog::IdOriginYSpin, false, "0.5", "0"},
        {CGridSettingDialog::IdMaxX, CGridSettingDialog::IdMaxXSpin, false, "3", "2"},
        {CGridSettingDialog::IdAngleX, CGridSettingDialog::IdAngleXSpin, false, "0.5", "-0.5"},
        {CGridSettingDialog::IdAngleY, CGridSettingDialog::IdAngleYSpin, true, "-0.5", "0.5"},
        {CGridSettingDialog::IdStepY, CGridSettingDialog::IdStepYSpin, true, "0.25", "1.25"},
        {CGridSettingDialog::IdCount, CGridSettingDialog::IdCountSpin, true, "99", "100"},
        {CGridSettingDialog::IdCount, CGridSettingDialog::IdCountSpin, true, "100", "100"},
        {CGridSettingDialog::IdCount, CGridSettingDialog::IdCountSpin, false, "2", "2"},
    };
    GridSetting ranged;
    ranged.ShowGrid(1);
    // Gives the grid a limited range, so that with the grid shown the range edits and their
    // up-downs are enabled too.
    ranged.SetGridAllWindow(0);
    SetGrid(ranged);
    RunDialog([&kCases](CGridSettingDialog& dialog) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(c.from);
            // Sets the starting text directly, so cases that use the same edit do not build on
            // each other's result.
            Edit(dialog, c.edit)->setText(U(c.from));
            qobject_cast<CSpinButtonCtrl*>(dialog.GetControl(c.spin))->Click(c.up);
            EXPECT_EQ(Edit(dialog, c.edit)->text(), U(c.to)) << c.edit;
        }
    },
        false);
}

} // namespace
