// The object setting dialog: sizes and scales coupled through the unscaled size, values that
// are not set, the checks of OK, the background fill and its colour, and the program's dialog
// service opening it.
#include "COleObjectSettingDialog.h"

#include "CDoubleSpinButtonCtrl.h"
#include "CSelectColorComboBox.h"
#include "CannedDialogService.h"
#include "Draw2dDocument.h"
#include "OleObjectSetting.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

using Dialog = COleObjectSettingDialog;

// Drives the dialog with real keys and clicks and reads back its edits, its messages and the
// setting it returns. Setting builds the input, with DBL_MAX standing for a size that is not set;
// Open loads it into a shown, active dialog; Type replaces one edit's text; and Result reads the
// outcome once OK has accepted. Messages land in the fixture's canned service, which has to be
// cleared before the click whose messages are counted. The last test goes through the program's
// service instead, with a function in place of the modal loop.
OleObjectSetting Setting(double width, double height, double unscaledWidth, double unscaledHeight)
{
    OleObjectSetting setting;
    setting.SetWidth(width);
    setting.SetHeight(height);
    setting.SetOriginalWidth(unscaledWidth);
    setting.SetOriginalHeight(unscaledHeight);
    setting.SetBackColorNo(3);
    return setting;
}

class OleObjectSettingDialogTest : public ::testing::Test {
protected:
    // Shows the dialog without a modal loop, so the test keeps control. The wait for activation
    // matters because key input and the hasFocus checks depend on an active window. EXPECT is used
    // because ASSERT cannot return from a function that yields a value.
    std::unique_ptr<Dialog> Open(const OleObjectSetting& setting, BOOL notSetAllowed = TRUE)
    {
        auto dialog = std::make_unique<Dialog>(nullptr, notSetAllowed);
        dialog->SetColorTable(doc.GetColorFeatureTable(), doc.GetLayerTable(), -1);
        dialog->SetSetting(setting);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }
    static QString Text(const Dialog& dialog, UINT id) { return dialog.GetEdit(id)->text(); }
    /// Replaces the edit's text key by key, as the user types.
    static void Type(Dialog& dialog, UINT id, const char* text)
    {
        QLineEdit* edit = dialog.GetEdit(id);
        // With everything selected, the first key replaces the old text. An empty text sends no
        // keys at all and would leave the old one standing, hence the Delete key for that case.
        edit->setFocus();
        edit->selectAll();
        if (*text == '\0')
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    static OleObjectSetting Result(const Dialog& dialog)
    {
        OleObjectSetting setting;
        EXPECT_EQ(dialog.GetSetting(setting), 1);
        return setting;
    }

    // Members are destroyed in reverse order: the scope goes before the service it points to, and
    // the document, whose tables the dialogs use, goes last.
    Draw2dDocument doc;
    CannedDialogService dialogs;
    ScopedDialogService scope {&dialogs};
};

TEST_F(OleObjectSettingDialogTest, ASizeAndItsScaleFollowEachOtherThroughTheUnscaledSize)
{
    // The scales are percentages of the unscaled size: 50 of 100 is 50, and 30 of 40 is 75.
    const auto dialog = Open(Setting(50, 30, 100, 40));
    EXPECT_EQ(Text(*dialog, Dialog::IdWidthEdit), QStringLiteral("50"));
    EXPECT_EQ(Text(*dialog, Dialog::IdScaleXEdit), QStringLiteral("50"));
    EXPECT_EQ(Text(*dialog, Dialog::IdScaleYEdit), QStringLiteral("75"));

    // The spies are made after the dialog is filled, so they count only the changes caused by
    // typing.
    QSignalSpy widthChanges(dialog->GetEdit(Dialog::IdWidthEdit), &QLineEdit::textChanged);
    QSignalSpy scaleChanges(dialog->GetEdit(Dialog::IdScaleXEdit), &QLineEdit::textChanged);
    Type(*dialog, Dialog::IdScaleXEdit, "200");
    EXPECT_EQ(Text(*dialog, Dialog::IdWidthEdit), QStringLiteral("200"));
    EXPECT_EQ(Text(*dialog, Dialog::IdScaleXEdit), QStringLiteral("200"));
    // One change per key typed: the coupling never writes the edit being typed into.
    EXPECT_EQ(scaleChanges.count(), 3);
    // With an unscaled width of 100 the width equals the scale at every key, so it passes through
    // the same three texts.
    EXPECT_EQ(widthChanges.count(), 3) << "2, 20, 200";
    EXPECT_EQ(Text(*dialog, Dialog::IdHeightEdit), QStringLiteral("30")) << "the other side stays";

    // 10 of the unscaled 40 gives 25.
    Type(*dialog, Dialog::IdHeightEdit, "10");
    EXPECT_EQ(Text(*dialog, Dialog::IdScaleYEdit), QStringLiteral("25"));
    // A number being typed is left as typed ("1." reads as 1).
    Type(*dialog, Dialog::IdWidthEdit, "1.");
    EXPECT_EQ(Text(*dialog, Dialog::IdWidthEdit), QStringLiteral("1."));
    EXPECT_EQ(Text(*dialog, Dialog::IdScaleXEdit), QStringLiteral("1"));
    Type(*dialog, Dialog::IdWidthEdit, "12.5");
    EXPECT_EQ(Text(*dialog, Dialog::IdScaleXEdit), QStringLiteral("12.5"));

    // An up-down steps its edit, and the scale follows.
    dialog->GetSpin(Dialog::IdWidthSpin)->Click(true);
    // The step is 1, so 12.5 becomes 13.5. The arrow reaches the scale through the same coupling
    // as typing does.
    EXPECT_EQ(Text(*dialog, Dialog::IdWidthEdit), QStringLiteral("13.5"));
    EXPECT_EQ(Text(*dialog, Dialog::IdScaleXEdit), QStringLiteral("13.5"));

    QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    const OleObjectSetting out = Result(*dialog);
    EXPECT_DOUBLE_EQ(out.GetWidth(), 13.5);
    EXPECT_DOUBLE_EQ(out.GetHeight(), 10);
    // Scales are compared as floats, sizes as doubles.
    EXPECT_FLOAT_EQ(out.GetScaleX(), 13.5f);
    EXPECT_FLOAT_EQ(out.GetScaleY(), 25);
}

TEST_F(OleObjectSettingDialogTest, SizesThatAreNotSetShowEmptyAndAnEmptiedSizeIsNotSet)
{
    // Only the width is not set, so its scale is empty as well, while the height's pair still
    // shows 30 of 40 as 75.
    const auto unset = Open(Setting(DBL_MAX, 30, 100, 40));
    EXPECT_TRUE(Text(*unset, Dialog::IdWidthEdit).isEmpty());
    EXPECT_TRUE(Text(*unset, Dialog::IdScaleXEdit).isEmpty());
    EXPECT_EQ(Text(*unset, Dialog::IdScaleYEdit), QStringLiteral("75"));

    const auto dialog = Open(Setting(50, 30, 100, 40));
    // Emptying the width keeps the last scale on show, yet OK returns the width as DBL_MAX and
    // does not work it out again from that scale.
    Type(*dialog, Dialog::IdWidthEdit, "");
    EXPECT_EQ(Text(*dialog, Dialog::IdScaleXEdit), QStringLiteral("50")) << "nothing to compute from";
    QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Result(*dialog).GetWidth(), DBL_MAX);

    // An unscaled size of 0 gives no scale, and a scale typed then leaves the size.
    const auto flat = Open(Setting(50, 30, 0, 40));
    // Dividing by an unscaled width of 0 has no result, so the scale starts empty. From then on
    // the two edits are independent: 30 typed here leaves the width at 50, and 60 typed there
    // leaves the scale at 30.
    EXPECT_TRUE(Text(*flat, Dialog::IdScaleXEdit).isEmpty());
    Type(*flat, Dialog::IdScaleXEdit, "30");
    EXPECT_EQ(Text(*flat, Dialog::IdWidthEdit), QStringLiteral("50"));
    EXPECT_FLOAT_EQ(flat->GetScaleX(), 30);
    Type(*flat, Dialog::IdWidthEdit, "60");
    EXPECT_EQ(Text(*flat, Dialog::IdScaleXEdit), QStringLiteral("30"));
}

TEST_F(OleObjectSettingDialogTest, OkRefusesSizesAndScalesOutsideTheirOpenRanges)
{
    // One refused input: the edit typed into, the text, and the message expected. The bounds
    // themselves are refused, as 0 and 2.5e15 show, and text that is no number has a message of
    // its own.
    struct Case {
        UINT edit;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {Dialog::IdWidthEdit, "0", "0 より大きく 2.5e+15 未満の数字を入力してください。"},
        {Dialog::IdHeightEdit, "2.5e15", "0 より大きく 2.5e+15 未満の数字を入力してください。"},
        {Dialog::IdScaleXEdit, "0", "0 より大きく 3.40282e+38 未満の数字を入力してください。"},
        {Dialog::IdScaleYEdit, "-1", "0 より大きく 3.40282e+38 未満の数字を入力してください。"},
        {Dialog::IdWidthEdit, "abc", "数字を入力してください。"},
    };
    for (const Case& c : cases) {
        // Each case has a fresh dialog, so a refused text cannot carry over into the next one.
        const auto dialog = Open(Setting(50, 30, 100, 40));
        Type(*dialog, c.edit, c.text);
        // Drops whatever was asked earlier, so the count below belongs to this click on OK.
        dialogs.asked.clear();
        QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
        // A single refusal brings a single message. The ASSERT also guards the access to the first
        // entry that follows.
        ASSERT_EQ(dialogs.asked.size(), 1) << c.text;
        EXPECT_EQ(dialogs.asked[0].toStdString(), c.message) << c.text;
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << c.text;
        // Rejected is also the result of a dialog that was never closed, so visibility is what
        // shows that OK left it open.
        EXPECT_TRUE(dialog->isVisible()) << c.text;
        // The focus returns to the edit that was refused, ready for correction.
        EXPECT_TRUE(dialog->GetEdit(c.edit)->hasFocus()) << c.text;
    }
    // Without not-set an empty edit is refused too.
    const auto strict = Open(Setting(50, 30, 100, 40), FALSE);
    Type(*strict, Dialog::IdHeightEdit, "");
    dialogs.asked.clear();
    QTest::mouseClick(strict->GetOkButton(), Qt::LeftButton);
    EXPECT_EQ(strict->result(), QDialog::Rejected);
    EXPECT_EQ(dialogs.asked.size(), 1);
}

TEST_F(OleObjectSettingDialogTest, TheColourListIsEnabledExactlyWhileTheFillBoxIsTicked)
{
    // Used after the loop, for the check that a changed colour comes back through OK.
    OleObjectSetting filled = Setting(50, 30, 100, 40);
    filled.SetBackgroundMode(1);
    // Starts from both states and clicks twice, so the list is seen following the box in both
    // directions and not only at opening.
    for (int fill : {0, 1}) {
        OleObjectSetting setting = Setting(50, 30, 100, 40);
        setting.SetBackgroundMode(fill);
        const auto dialog = Open(setting);
        CSelectColorComboBox* colors = dialog->GetColorList();
        EXPECT_EQ(colors->GetColorTable(), doc.GetColorFeatureTable());
        // The colour is loaded even when the fill is off; the list is then disabled but not empty.
        EXPECT_EQ(colors->GetColorNo(), 3);
        EXPECT_EQ(dialog->GetFillCheck()->isChecked(), fill == 1);
        EXPECT_EQ(colors->isEnabled(), fill == 1) << fill;
        QTest::mouseClick(dialog->GetFillCheck(), Qt::LeftButton);
        EXPECT_EQ(colors->isEnabled(), fill == 0) << fill;
        QTest::mouseClick(dialog->GetFillCheck(), Qt::LeftButton);
        EXPECT_EQ(colors->isEnabled(), fill == 1) << fill;
    }

    const auto dialog = Open(filled);
    // Differs from the 3 that was loaded, so the result has to come from the list.
    dialog->GetColorList()->SetColorNo(7);
    QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    const OleObjectSetting out = Result(*dialog);
    EXPECT_EQ(out.GetBackColorNo(), 7);
    EXPECT_EQ(out.GetBackgroundMode(), 1);
    // The layer table and id are kept and change nothing.
    EXPECT_EQ(dialog->GetLayerTable(), doc.GetLayerTable());
    EXPECT_EQ(dialog->GetLayerId(), -1);
}

TEST_F(OleObjectSettingDialogTest, ItOpensWithItsDefaultsAndItsControlIds)
{
    // No setting is loaded here, so these are the values the constructor leaves.
    Dialog dialog(nullptr, FALSE);
    EXPECT_EQ(dialog.GetWidth(), 0);
    EXPECT_FLOAT_EQ(dialog.GetScaleX(), 100);
    EXPECT_FLOAT_EQ(dialog.GetScaleY(), 100);
    EXPECT_EQ(dialog.GetBackColorNo(), 0x7FFF);
    EXPECT_EQ(dialog.GetBackgroundFill(), 0);
    EXPECT_EQ(dialog.GetColorTable(), nullptr);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("526"));
    // Each control carries its id in decimal as its object name, which is how findChild reaches
    // it.
    for (UINT id : {2482u, 2483u, 2484u, 2485u, 2486u, 2487u, 2104u, 2105u, 2106u, 2488u, 57670u, 1u, 2u})
        EXPECT_NE(dialog.findChild<QWidget*>(QString::number(id)), nullptr) << id;
    double lower = -1;
    double upper = -1;
    for (UINT id : {Dialog::IdWidthSpin, Dialog::IdHeightSpin, Dialog::IdScaleXSpin, Dialog::IdScaleYSpin}) {
        const CDoubleSpinButtonCtrl* spin = dialog.GetSpin(id);
        lower = spin->GetMinimum();
        upper = spin->GetMaximum();
        EXPECT_EQ(lower, 0) << id;
        EXPECT_EQ(upper, 1e15) << id;
        EXPECT_EQ(spin->GetStep(), 1) << id;
    }
    // The colour list's items are 5/4 of the font's height.
    const int fontHeight = std::abs(QFontInfo(dialog.font()).pixelSize());
    // Multiplying first keeps the fraction: a height of 13 gives 65 / 4 = 16, whereas 5 / 4 on its
    // own would be 1 in integers. The hint may be larger than an item, so only the lower bound is
    // checked.
    EXPECT_GE(dialog.GetColorList()->sizeHint().height(), fontHeight * 5 / 4);
}

// Replaces the modal loop with a function that works on the dialog and returns its result. The
// function must be set before the service opens a dialog, since calling an empty std::function
// throws.
class WorkedDialogService : public QtDialogService {
public:
    std::function<int(QDialog*)> work;
    int DoModal(QDialog* dialog) override { return work(dialog); }
};

TEST_F(OleObjectSettingDialogTest, TheProgramsServiceOpensItWithEmptyFieldsAllowed)
{
    WorkedDialogService service;
    service.work = [&](QDialog* dialog) {
        auto* object = qobject_cast<Dialog*>(dialog);
        EXPECT_NE(object, nullptr);
        // Returns early when the service opened some other dialog, as the calls below need the
        // object. Both returns have to be int for the lambda's return type to be deduced, hence
        // the cast.
        if (object == nullptr)
            return static_cast<int>(QDialog::Rejected);
        object->show();
        EXPECT_EQ(object->GetColorList()->GetColorTable(), doc.GetColorFeatureTable());
        EXPECT_EQ(object->GetLayerTable(), doc.GetLayerTable());
        EXPECT_EQ(object->GetLayerId(), 7);
        // An empty height is accepted here only because the service opens the dialog with not-set
        // values allowed; it comes back as DBL_MAX below.
        object->GetEdit(Dialog::IdHeightEdit)->clear();
        object->GetEdit(Dialog::IdWidthEdit)->setText(QStringLiteral("80"));
        object->accept();
        return object->result();
    };
    OleObjectSetting edited = Setting(50, 30, 100, 40);
    // The input is separate from the output. The 80 typed for the width also gives a scale of 80,
    // taken from the unscaled 100.
    EXPECT_EQ(service.EditOleObjectSetting(doc.GetColorFeatureTable(), doc.GetLayerTable(), 7, Setting(50, 30, 100, 40), edited), IDOK);
    EXPECT_EQ(edited.GetWidth(), 80);
    EXPECT_FLOAT_EQ(edited.GetScaleX(), 80);
    EXPECT_EQ(edited.GetHeight(), DBL_MAX);

    service.work = [](QDialog*) { return static_cast<int>(QDialog::Rejected); };
    // The input holds 1 and the output 50, so a cancelled dialog that still wrote its result would
    // change the width checked below.
    OleObjectSetting untouched = Setting(50, 30, 100, 40);
    EXPECT_EQ(service.EditOleObjectSetting(nullptr, nullptr, -1, Setting(1, 1, 1, 1), untouched), IDCANCEL);
    EXPECT_EQ(untouched.GetWidth(), 50);
}

} // namespace
