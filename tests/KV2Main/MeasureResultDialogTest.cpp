// The measure result dialog: its texts, the settings it keeps in the profile, the copy button
// and its help page.
#include "CMeasureResultDialog.h"

#include "CMainFrame.h"
#include "CKV2App.h"
#include "RegistryProfile.h"
#include "ShellTestUtil.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Runs the dialog without a main window in most tests: Fill() stands in for opening it, Choose()
// for the user's pick, and Stored() and Store() look at the profile behind the dialog's back.
class MeasureResultDialogTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        MakeApp();
        // Key and profile name are set after MakeApp(), which provides m_app, and before a test
        // touches the "Measure" section.
        m_app->SetRegistryKey("VARNEL");
        m_app->SetProfileName("KV!! Kelvaro\\2.0");
    }

    // The default -1 marks an entry that was not written; real choices are list indexes from 0 up,
    // so the two cannot be confused.
    static int Stored(const char* name) { return RegistryProfile().ReadInteger("Measure", name, -1); }
    // ASSERT_TRUE needs a void function, and a failure leaves only Store(), not the test that
    // called it.
    static void Store(const char* name, int value) { ASSERT_TRUE(RegistryProfile().WriteInteger("Measure", name, value)); }
    // The user's choice in a drop-down list.
    static void Choose(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        // Qt emits activated() for user interaction only, not for setCurrentIndex(), so the signal
        // is sent by hand after the index is in place.
        emit combo->activated(index);
    }
    static QStringList Items(const QComboBox* combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    // The value goes to the quantity the mode shows and the other two become 0. Mode 0 takes none
    // of them: its coordinates must come from SetPoint() before this call. OnInitDialog() comes
    // last, when mode and values are known, and is called directly so that no window has to open.
    static void Fill(CMeasureResultDialog& dialog, int mode, double value)
    {
        dialog.SetMode(mode);
        dialog.SetLength(mode == 1 ? value : 0);
        dialog.SetAngle(mode == 2 ? value : 0);
        dialog.SetArea(mode == 3 ? value : 0);
        dialog.OnInitDialog();
    }
};

TEST_F(MeasureResultDialogTest, WithoutStoredValuesTwoDecimalsAndDecimalDegrees)
{
    CMeasureResultDialog dialog;
    EXPECT_EQ(dialog.objectName(), "550");
    EXPECT_EQ(dialog.windowTitle(), U("測定結果"));
    Fill(dialog, 1, 10);
    EXPECT_EQ(dialog.GetPrecision(), 2);
    EXPECT_EQ(dialog.GetNotation(), 0);
    EXPECT_EQ(dialog.GetPrecisionCombo()->currentIndex(), 2);
    EXPECT_EQ(Items(dialog.GetPrecisionCombo()),
        QStringList({"0", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000"}));
    const QTreeWidget* list = dialog.GetResultList();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->headerItem()->text(0), U("測定内容"));
    EXPECT_EQ(list->headerItem()->text(1), U("測定結果"));
    EXPECT_EQ(list->columnWidth(0), 140);
    EXPECT_EQ(list->columnWidth(1), 190);
    EXPECT_EQ(list->topLevelItem(0)->text(0), U("長さ"));
    EXPECT_EQ(dialog.GetResultText(), "10.00");
    // The notation belongs to angles only.
    EXPECT_TRUE(dialog.GetNotationLabel()->isHidden());
    // isHidden() reports an explicit hide, so it works on a dialog that was never shown;
    // isVisible() would be false for every control here.
    EXPECT_TRUE(dialog.GetNotationCombo()->isHidden());
    EXPECT_EQ(Items(dialog.GetNotationCombo()), QStringList({U("度(10 進数）"), U("度分秒")}));
    // The controls carry their ids.
    for (const char* id : {"2420", "2421", "2422", "2423", "2424", "65535", "57670", "1"})
        EXPECT_NE(dialog.findChild<QWidget*>(QString::fromLatin1(id)), nullptr) << id;
    EXPECT_TRUE(dialog.GetHelpButton()->text().isEmpty());
    EXPECT_FALSE(dialog.GetHelpButton()->icon().isNull());
}

TEST_F(MeasureResultDialogTest, TextsOfEachModeAtTheChosenPrecision)
{
    // The value column is unused for mode 0, which reads x and y. The row 2.5 at precision 0
    // expects "3": halves round away from zero, where printf-style rounding to even would give
    // "2".
    const struct {
        int mode;
        double x, y, value;
        int precision;
        const char* label;
        const char* text;
    } cases[] = {
        {0, 1.5, -2, 0, 1, "座標 (x, y)", "1.5, -2.0"},
        {0, 0, 0, 0, 2, "座標 (x, y)", "0.00, 0.00"},
        {1, 0, 0, 12.5, 2, "長さ", "12.50"},
        {1, 0, 0, 2.5, 0, "長さ", "3"},
        {1, 0, 0, 1.0 / 3.0, 6, "長さ", "0.333333"},
        {2, 0, 0, 90, 2, "角度", "90.00"},
        {3, 0, 0, 100, 3, "面積", "100.000"},
    };
    for (const auto& c : cases) {
        CMeasureResultDialog dialog;
        dialog.SetPoint(c.x, c.y);
        Fill(dialog, c.mode, c.value);
        // Chosen after Fill(), because initialising the dialog sets the precision from the profile
        // or the default 2 and would replace an earlier choice.
        Choose(dialog.GetPrecisionCombo(), c.precision);
        EXPECT_EQ(dialog.GetPrecision(), c.precision) << c.text;
        EXPECT_EQ(dialog.GetResultList()->topLevelItem(0)->text(0), U(c.label)) << c.text;
        EXPECT_EQ(dialog.GetResultText(), U(c.text));
    }
}

TEST_F(MeasureResultDialogTest, AngleNotationKeepsThePrecisionIndex)
{
    CMeasureResultDialog dialog;
    // 12° 30' 45".
    Fill(dialog, 2, 12.5125);
    EXPECT_FALSE(dialog.GetNotationLabel()->isHidden());
    EXPECT_FALSE(dialog.GetNotationCombo()->isHidden());
    EXPECT_EQ(Items(dialog.GetPrecisionCombo()),
        QStringList({U("0ﾟ"), U("0.0ﾟ"), U("0.00ﾟ"), U("0.000ﾟ"), U("0.0000ﾟ"), U("0.00000ﾟ"), U("0.000000ﾟ")}));
    Choose(dialog.GetPrecisionCombo(), 3);
    EXPECT_EQ(dialog.GetResultText(), "12.513");

    // Both notations have seven precision entries, so index 3 survives the switch although its
    // meaning changes: three decimals of a degree before, tenths of a second after.
    Choose(dialog.GetNotationCombo(), 1);
    EXPECT_EQ(dialog.GetNotation(), 1);
    EXPECT_EQ(dialog.GetPrecision(), 3);
    EXPECT_EQ(dialog.GetPrecisionCombo()->currentIndex(), 3);
    EXPECT_EQ(Items(dialog.GetPrecisionCombo()),
        QStringList({U("0ﾟ"), U("0ﾟ00'"), U("0ﾟ00'00\""), U("0ﾟ00'00.0\""), U("0ﾟ00'00.00\""), U("0ﾟ00'00.000\""),
            U("0ﾟ00'00.0000\"")}));
    // The degree mark is the half-width sign U+FF9F on screen.
    EXPECT_EQ(dialog.GetPrecisionCombo()->itemText(0).at(1).unicode(), 0xFF9F);
    // 0.5125 of a degree is 30.75 minutes, and 0.75 of a minute is 45 seconds.
    EXPECT_EQ(dialog.GetResultText(), U("12ﾟ30'45.0\""));
    Choose(dialog.GetPrecisionCombo(), 1);
    // Index 1 stops at whole minutes, so 30.75 minutes round up to 31 instead of being cut to 30.
    EXPECT_EQ(dialog.GetResultText(), U("12ﾟ31'"));
    Choose(dialog.GetNotationCombo(), 0);
    EXPECT_EQ(dialog.GetPrecisionCombo()->currentIndex(), 1);
    EXPECT_EQ(dialog.GetResultText(), "12.5");
}

TEST_F(MeasureResultDialogTest, CloseWritesTheSettingsOfItsOwnModeOnly)
{
    {
        CMeasureResultDialog dialog;
        Fill(dialog, 1, 10);
        Choose(dialog.GetPrecisionCombo(), 4);
        dialog.GetCloseButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Stored("LengthPrecision"), 4);
    // Mode 1 must leave the entries of the other modes unwritten, and the notation too, since that
    // belongs to angles.
    for (const char* other : {"CoordinatesPrecision", "AnglePrecision", "AreaPrecision", "AngleValueDispType"})
        EXPECT_EQ(Stored(other), -1) << other;
    {
        CMeasureResultDialog next;
        Fill(next, 1, 10);
        EXPECT_EQ(next.GetPrecisionCombo()->currentIndex(), 4);
        EXPECT_EQ(next.GetResultText(), "10.0000");
        CMeasureResultDialog area;
        Fill(area, 3, 10);
        // The area still shows the default two decimals, not the four just stored for lengths.
        EXPECT_EQ(area.GetResultText(), "10.00");
    }
    // Esc and the close box write nothing.
    for (const std::function<void(CMeasureResultDialog&)>& dismiss :
        {std::function<void(CMeasureResultDialog&)>([](CMeasureResultDialog& d) { d.reject(); }),
            std::function<void(CMeasureResultDialog&)>([](CMeasureResultDialog& d) { d.close(); })}) {
        CMeasureResultDialog dialog;
        dialog.SetMode(1);
        dialog.show();
        // Picks a precision other than the stored 4, so that a write on dismissal would show up as
        // 1.
        Choose(dialog.GetPrecisionCombo(), 1);
        dismiss(dialog);
        EXPECT_EQ(Stored("LengthPrecision"), 4);
    }
    // An angle also keeps its notation.
    {
        CMeasureResultDialog dialog;
        Fill(dialog, 2, 45);
        Choose(dialog.GetNotationCombo(), 1);
        Choose(dialog.GetPrecisionCombo(), 5);
        dialog.accept();
    }
    EXPECT_EQ(Stored("AnglePrecision"), 5);
    EXPECT_EQ(Stored("AngleValueDispType"), 1);
    CMeasureResultDialog angle;
    Fill(angle, 2, 45);
    EXPECT_EQ(angle.GetNotation(), 1);
    EXPECT_EQ(angle.GetNotationCombo()->currentIndex(), 1);
    EXPECT_EQ(angle.GetPrecisionCombo()->currentText(), U("0ﾟ00'00.000\""));
}

TEST_F(MeasureResultDialogTest, StoredValuesOutsideTheListsAreBroughtIntoThem)
{
    // The precision is clamped to 0..6, so 9 becomes 6 and -3 becomes 0. The notation is not
    // clamped to the nearest: 5 falls back to 0, not to 1. The last row holds the highest valid
    // pair and must pass unchanged.
    const struct {
        int precision, notation;
        int expectedPrecision, expectedNotation;
    } cases[] = {{9, 5, 6, 0}, {-3, -1, 0, 0}, {6, 1, 6, 1}};
    for (const auto& c : cases) {
        Store("AnglePrecision", c.precision);
        Store("AngleValueDispType", c.notation);
        CMeasureResultDialog dialog;
        Fill(dialog, 2, 30);
        EXPECT_EQ(dialog.GetPrecision(), c.expectedPrecision) << c.precision;
        EXPECT_EQ(dialog.GetNotation(), c.expectedNotation) << c.notation;
        EXPECT_EQ(dialog.GetPrecisionCombo()->currentIndex(), c.expectedPrecision) << c.precision;
        // Accepting writes the corrected values back, so the profile no longer holds the
        // out-of-range ones.
        dialog.accept();
        EXPECT_EQ(Stored("AnglePrecision"), c.expectedPrecision);
        EXPECT_EQ(Stored("AngleValueDispType"), c.expectedNotation);
    }
}

TEST_F(MeasureResultDialogTest, CopyPutsOnlyTheValueTextOnTheClipboard)
{
    Store("AngleValueDispType", 1);
    Store("AnglePrecision", 2);
    CMeasureResultDialog dialog;
    Fill(dialog, 2, 12.5125);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text shows afterwards whether the clipboard was really overwritten.
    clipboard->setText("before");
    ASSERT_TRUE(dialog.GetCopyButton()->isEnabled());
    dialog.GetCopyButton()->click();
    EXPECT_EQ(clipboard->text(), U("12ﾟ30'45\""));
    EXPECT_EQ(clipboard->text().at(2).unicode(), 0xFF9F);

    // Without a selected row there is nothing to copy.
    dialog.GetResultList()->clearSelection();
    EXPECT_FALSE(dialog.GetCopyButton()->isEnabled());
    clipboard->setText("before");
    // Called directly because click() does nothing on a disabled button; this checks that the
    // handler itself refuses an empty selection and leaves the clipboard alone.
    dialog.OnCopy();
    EXPECT_EQ(clipboard->text(), "before");
    dialog.GetResultList()->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(dialog.GetCopyButton()->isEnabled());

    CMeasureResultDialog point;
    point.SetPoint(1.5, -2);
    Fill(point, 0, 0);
    point.GetCopyButton()->click();
    // Two decimals come from the default for coordinates; the precision stored above applies to
    // angles.
    EXPECT_EQ(clipboard->text(), "1.50, -2.00");
}

TEST_F(MeasureResultDialogTest, ARealRunShowsTheRowAndBothCombos)
{
    CMeasureResultDialog dialog;
    dialog.SetMode(2);
    dialog.SetAngle(90);
    bool seen = false;
    // exec() blocks, so the checks are queued first and run once its event loop starts.
    // OnInitDialog() is not called here: opening the dialog must fill the row by itself.
    QTimer::singleShot(0, &dialog, [&] {
        seen = true;
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.GetResultList()->isVisible());
        ASSERT_EQ(dialog.GetResultList()->topLevelItemCount(), 1);
        EXPECT_EQ(dialog.GetResultList()->topLevelItem(0)->text(1), "90.00");
        EXPECT_TRUE(dialog.GetResultList()->topLevelItem(0)->isSelected());
        EXPECT_TRUE(dialog.GetPrecisionCombo()->isVisible());
        EXPECT_TRUE(dialog.GetNotationCombo()->isVisible());
        EXPECT_TRUE(dialog.GetNotationLabel()->isVisible());
        // Ends the loop inside exec(); without it the test would not return.
        dialog.reject();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // Proves that the checks in the timer ran at all.
    EXPECT_TRUE(seen);
}

TEST_F(MeasureResultDialogTest, HelpButtonOpensTheDialogsPage)
{
    // The application from SetUp() is released first, since this test needs the one from
    // StartApp() with its main frame.
    m_app.reset();
    StartApp();
    QList<QUrl> opened;
    Frame()->SetHelpFolder(QStringLiteral(KV2_TEST_DATA "/../../app/resources/help"));
    // Records the address in place of opening it and reports success, so no browser starts during
    // the test.
    Frame()->SetHelpOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    CMeasureResultDialog dialog;
    dialog.GetHelpButton()->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(QStringLiteral("/00020226.html"))) << opened[0].toString().toStdString();
    // The folder is the application's own help resources, so this also fails if the page is
    // missing there.
    EXPECT_TRUE(QFile::exists(opened[0].toLocalFile()));
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

} // namespace
