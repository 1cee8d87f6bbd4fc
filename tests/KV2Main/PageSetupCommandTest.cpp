// Page setup from the drawing view: the dialog loads the plot setting, each closing button
// applies it and answers its result, "適用(&A)" applies at once, refused numbers apply nothing.
#include "PrintTestUtil.h"

#include "Paper2dFeature.h"
#include "ProgramBitmaps.h"
#include "QtTranslations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>

namespace {

// The tests open page setup against a live view and document and check what reaches the plot
// setting, the device and the command queue. What a user would do is queued in `answers` before
// the command runs, one entry for each dialog expected to open, because the call that opens a
// dialog returns only after it has closed. Control states are therefore copied into locals from
// inside the answer and compared afterwards. An answer usually inspects or edits the controls
// first and then presses the button that closes the dialog.
class PageSetupTest : public PrintCommandTest {
protected:
    // Controls carry their decimal id as object name, so id 2276 is looked up as "2276". findChild
    // gives null when the name or the control type does not match, and the helpers below
    // dereference the result, so the id must exist as that type.
    template <class Control = QWidget>
    static Control* Find(QDialog* dialog, UINT id)
    {
        return dialog->findChild<Control*>(QString::number(id));
    }
    static QString Text(QDialog* dialog, UINT id) { return Find<QLineEdit>(dialog, id)->text(); }
    // QAbstractButton covers radio buttons and check boxes alike, so one helper reads both.
    static bool Checked(QDialog* dialog, UINT id) { return Find<QAbstractButton>(dialog, id)->isChecked(); }
    // Chooses A4 and 横 as the user does.
    static void ChooseA4Landscape(QDialog* dialog)
    {
        auto* paper = Find<QComboBox>(dialog, CKV2PageSetupDialog::IdPaperSize);
        // The list items hold the Windows paper code as their data, so the search does not depend
        // on the name shown. It yields -1 when the printer offers no A4.
        const int a4 = paper->findData(static_cast<int>(DMPAPER_A4));
        // An ASSERT leaves only this helper; the calling test goes on with the failure recorded.
        ASSERT_GE(a4, 0);
        paper->setCurrentIndex(a4);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand.
        emit paper->activated(a4);
        Click(Find<QAbstractButton>(dialog, CKV2PageSetupDialog::IdLandscape));
    }
    static void Type(QDialog* dialog, UINT id, const char* text)
    {
        QLineEdit* edit = Find<QLineEdit>(dialog, id);
        // With the old text selected, the first key replaces it; otherwise "75" would be inserted
        // into the number already there. Real key clicks also emit textEdited, which setText would
        // not.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    // Starts from a copy of the current setting, so the other fields stay as they are. A3 portrait
    // differs from ChooseA4Landscape in both paper and orientation, which makes it visible whether
    // either was applied.
    void SetA3Portrait()
    {
        PlotSetting setting(*model->GetPlotSetting());
        setting.SetPaperType(DMPAPER_A3);
        setting.SetOrientType(PaperOrientPortrait);
        model->SetPlotSetting(setting);
    }
};

} // namespace

TEST_F(PageSetupTest, DialogShowsTheSettingAndThePrintersPaper)
{
    PlotSetting setting(*model->GetPlotSetting());
    setting.SetPaperType(DMPAPER_A3);
    setting.SetOrientType(PaperOrientLandscape);
    setting.SetOffset(3, -4.5);
    setting.SetScaleMode(PlotScaleGiven);
    setting.SetScale(0.5);
    setting.SetRangeMode(PlotRangePrintRange);
    setting.SetConvertColorMode(PlotColorMonochrome);
    setting.SetLineWidthPrintable(0);
    setting.SetPointMarkerPrintable(1);
    model->SetPlotSetting(setting);

    // All states go into one list in a fixed order, so a single comparison after the run covers
    // them and prints both lists on a mismatch.
    QStringList seen;
    answers.push_back(Then(
        [&seen](QDialog* dialog) {
            // With the setting above these read "3", "-4.5" and "50": the scale 0.5 is shown as a
            // percentage.
            seen << dialog->windowTitle() << Text(dialog, 2276) << Text(dialog, 2277) << Text(dialog, 2278);
            // In this order the ten ids are expected as 0, 1, 0, 0, 1, 0, 1, 1, 0, 1.
            for (UINT id : {2282u, 2283u, 1035u, 1038u, 1039u, 1029u, 1030u, 1041u, 1056u, 1057u})
                seen << QString::number(Checked(dialog, id) ? 1 : 0);
            seen << Find<QComboBox>(dialog, 1137)->currentText();
            // isVisible is true only while the parent dialog is on screen too, so it has to be
            // read in here, before Cancel.
            for (UINT id : {2288u, 2284u, 1026u})
                seen << QString::number(Find(dialog, id)->isVisible() ? 1 : 0);
            seen << QString::number(Find(dialog, CKV2PageSetupDialog::IdApply)->isEnabled() ? 1 : 0);
        },
        Press(CKV2PageSetupDialog::IdCancel)));
    Run(57605);

    EXPECT_EQ(seen, (QStringList{QString::fromUtf8("印刷設定"), "3", "-4.5", "50", "0", "1", "0", "0", "1", "0", "1",
                        "1", "0", "1", "A3", "1", "1", "1", "0"}));
    EXPECT_EQ(frameShown, std::vector<int>{1});
    // The recorded 1 and this 0 belong together: the print range frame is up with the dialog and
    // gone again after it, even though Cancel closed it.
    EXPECT_EQ(view->GetDraw2dView()->IsPrintRangeVisible(), 0);
}

TEST_F(PageSetupTest, EachClosingButtonAnswersItsResultAndTheDocumentTakesTheDevicesPaper)
{
    // Only Cancel has `taken` false; the other four buttons apply the setting before they answer.
    const struct {
        UINT button;
        int result;
        bool taken;
        const char* posted; // what the result posts, as the manager or the dialogs see it
    } cases[] = {
        {CKV2PageSetupDialog::IdOk, 1, true, ""},
        {CKV2PageSetupDialog::IdCancel, 2, false, ""},
        {CKV2PageSetupDialog::IdPreview, 100, true, "preview"},
        {CKV2PageSetupDialog::IdPrint, 101, true, "print"},
        {CKV2PageSetupDialog::IdPickRange, 104, true, "range"},
    };
    // The cases share one document, so the setting and both logs are put back first; otherwise A4
    // from the case before would hide a missing apply.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        SetA3Portrait();
        calls.clear();
        opened.clear();
        answers.push_back(Then(&ChooseA4Landscape, Press(c.button)));
        // Called directly, not through Run, because the dialog's result is what is checked. The
        // apply function gets `view` as its last argument.
        const int result = view->ShowPageSetup(document->GetPlotDevice(), 1, 1, 1, &CKV2View::ApplyPlotSetting, view);
        EXPECT_EQ(result, c.result);
        const PlotSetting* setting = model->GetPlotSetting();
        EXPECT_EQ(setting->GetPaperType(), c.taken ? DMPAPER_A4 : DMPAPER_A3);
        EXPECT_EQ(setting->GetOrientType(), c.taken ? PaperOrientLandscape : PaperOrientPortrait);
        // The answer never touches the range mode, so choosing this button must itself switch it
        // to the print range.
        if (c.button == CKV2PageSetupDialog::IdPickRange) {
            EXPECT_EQ(setting->GetRangeMode(), PlotRangePrintRange);
        }

        // The posted command runs after the current event; the print it posts is cancelled.
        ProcessEvents();
        // The first match wins, so CancelAllCommands counts as a preview only when neither the
        // range command nor a second dialog was seen. opened[0] is page setup itself, which is why
        // a print dialog is looked for at index 1.
        const std::string posted = calls.contains("ExecuteCommand(37316)") ? "range"
            : opened.size() == 2 && opened[1] == "print"                  ? "print"
            : calls.contains("CancelAllCommands")                         ? "preview"
                                                                           : "";
        EXPECT_EQ(posted, c.posted);
        // An unused answer left here would be given to the first dialog of the next case.
        answers.clear();
    }
}

TEST_F(PageSetupTest, ApplyWaitsForAChangeThenAppliesAtOnceAndWaitsAgain)
{
    QStringList seen;
    answers.push_back(Then(
        [&](QDialog* dialog) {
            QWidget* apply = Find(dialog, CKV2PageSetupDialog::IdApply);
            // Apply starts disabled, since nothing differs from the setting yet.
            seen << QString::number(apply->isEnabled());
            Type(dialog, CKV2PageSetupDialog::IdOffsetX, "12.5");
            seen << QString::number(apply->isEnabled());
            // Drawing the view here clears its dirty flag, so the 1 read after the click can only
            // come from applying.
            view->GetDraw2dView()->DrawView(nullptr);
            seen << QString::number(view->GetDraw2dView()->IsDirty());
            Click(qobject_cast<QAbstractButton*>(apply));
            // Read from the document while the dialog is still open, which shows that Apply does
            // not wait for a closing button.
            double x = 0, y = 0;
            model->GetPlotSetting()->GetOffset(x, y);
            seen << QString::number(x) << QString::number(apply->isEnabled());
            // The frame is drawn again with the applied setting.
            seen << QString::number(view->GetDraw2dView()->IsDirty());
        },
        Press(CKV2PageSetupDialog::IdCancel)));
    Run(57605);
    // In order: disabled, enabled by typing, view clean, offset applied, disabled again, view
    // dirty.
    EXPECT_EQ(seen, (QStringList{"0", "1", "0", "12.5", "0", "1"}));
    // Cancel keeps what was applied.
    double x = 0, y = 0;
    model->GetPlotSetting()->GetOffset(x, y);
    // 12.5 has an exact binary value, so it can be compared without a tolerance.
    EXPECT_EQ(x, 12.5);
}

TEST_F(PageSetupTest, ChangesOfEveryKindEnableApply)
{
    // One change per dialog: Apply stays enabled once something has changed, so a second change in
    // the same dialog would prove nothing.
    const std::vector<std::function<void(QDialog*)>> changes = {
        [](QDialog* d) {
            // Clicking a radio button that is already on changes nothing, so the orientation not
            // in use is picked.
            const bool landscape = Checked(d, CKV2PageSetupDialog::IdLandscape);
            Click(Find<QAbstractButton>(d, landscape ? CKV2PageSetupDialog::IdPortrait : CKV2PageSetupDialog::IdLandscape));
        },
        [](QDialog* d) { Click(Find<QAbstractButton>(d, CKV2PageSetupDialog::IdMonochrome)); },
        [](QDialog* d) { Click(Find<QAbstractButton>(d, CKV2PageSetupDialog::IdRangeAllFeatures)); },
        [](QDialog* d) { Click(Find<QAbstractButton>(d, CKV2PageSetupDialog::IdScaleGiven)); },
        [](QDialog* d) { Type(d, CKV2PageSetupDialog::IdScale, "75"); },
        [](QDialog* d) {
            auto* paper = Find<QComboBox>(d, CKV2PageSetupDialog::IdPaperSize);
            // The signal alone is expected to enable Apply; the current index is not moved.
            emit paper->activated(0);
        },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        // Stays -1 if the answer never ran, which tells that apart from a disabled button.
        int enabled = -1;
        answers.push_back(Then(
            [&](QDialog* dialog) {
                changes[i](dialog);
                enabled = Find(dialog, CKV2PageSetupDialog::IdApply)->isEnabled() ? 1 : 0;
            },
            Press(CKV2PageSetupDialog::IdCancel)));
        Run(57605);
        EXPECT_EQ(enabled, 1);
    }
}

TEST_F(PageSetupTest, ARefusedNumberKeepsTheDialogOpenWithNothingApplied)
{
    SetA3Portrait();
    // The device is checked as well as the document, because applying would hand it the new paper
    // too.
    PlotDevice* device = document->GetPlotDevice();
    int stillOpen = -1;
    answers.push_back(Then(
        [&](QDialog* dialog) {
            // Valid changes come before the bad scale, so an apply that stopped halfway would
            // leave A4 or landscape behind.
            ChooseA4Landscape(dialog);
            Type(dialog, CKV2PageSetupDialog::IdScale, "abc");
            Click(Find<QAbstractButton>(dialog, CKV2PageSetupDialog::IdOk));
            // Read right after OK and before the Cancel that really closes the dialog.
            stillOpen = dialog->isVisible() ? 1 : 0;
        },
        Press(CKV2PageSetupDialog::IdCancel)));
    Run(57605);
    EXPECT_EQ(stillOpen, 1);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked.front(), QString::fromUtf8("数字を入力してください。"));
    EXPECT_EQ(model->GetPlotSetting()->GetPaperType(), DMPAPER_A3);
    EXPECT_EQ(device->GetPaperSize(), DMPAPER_A3);
    EXPECT_EQ(device->GetPaperOrientation(), DMORIENT_PORTRAIT);
}

TEST_F(PageSetupTest, FromAPrintPreviewThereIsNoPrintOrPreviewButton)
{
    // Set before the command because the dialog decides on its buttons while opening, and reset
    // below once it has closed.
    view->SetInPrintPreview(1);
    std::vector<int> shown;
    answers.push_back(Then(
        [&shown](QDialog* dialog) {
            // The same three ids are all visible in the first test; from a preview only the last
            // one stays.
            for (UINT id : {2288u, 2284u, 1026u})
                shown.push_back(Find(dialog, id)->isVisible() ? 1 : 0);
        },
        Press(CKV2PageSetupDialog::IdCancel)));
    Run(57605);
    view->SetInPrintPreview(0);
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1}));
}

TEST_F(PageSetupTest, ThePrinterButtonChoosesWithoutPrinting)
{
    std::vector<int> shown;
    QImage help;
    // Answers are used in the order the dialogs open. This click opens the print dialog, which
    // takes the second answer and closes, and only then does Cancel close page setup.
    answers.push_back(Then([](QDialog* d) { Click(Find<QAbstractButton>(d, CKV2PageSetupDialog::IdPrinter)); },
        Press(CKV2PageSetupDialog::IdCancel)));
    // The print dialog inside: neither page setup nor preview, and OK prints nothing.
    answers.push_back(Then(
        [&shown, &help](QDialog* dialog) {
            for (UINT id : {CKV2PrintDialog::IdPageSetup, CKV2PrintDialog::IdPreview})
                shown.push_back(Find(dialog, id)->isVisible() ? 1 : 0);
            // Copied to an image here, because the button is gone once the dialog closes.
            help = Find<QAbstractButton>(dialog, CKV2PrintDialog::IdHelp)->icon().pixmap(16, 16).toImage();
        },
        Press(1)));
    Run(57605);
    EXPECT_EQ(opened, (std::vector<std::string>{"setup", "print"}));
    // Both buttons would lead out of a dialog that is itself opened from page setup.
    EXPECT_EQ(shown, (std::vector<int>{0, 0}));
    // Its help button shows the program's question mark, as page setup's does.
    EXPECT_EQ(help.convertToFormat(QImage::Format_ARGB32),
        LoadProgramBitmapCell(IDB_PROGRAM_HELP, 0).toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}


namespace {

// A name a Japanese list shows: no Latin word (standards' initials such as JIS, ISO, ANSI and
// a size's letter stay) and none of Qt's English or half-translated names.
bool IsJapanesePaperName(const QString& name)
{
    // A match anywhere refuses the name. The lower-case class catches ordinary English words,
    // while "JIS B", "ARCH" and "PRC" need listing because they have no lower-case letter. So "B4
    // (JIS)" passes, but "JIS B4" and "A4 Plus" do not.
    static const QRegularExpression latinWord(QStringLiteral("[a-z]|JIS B|ARCH|Extra|Plus|Small|Super|Envelope|PRC"));
    return !name.isEmpty() && !latinWord.match(name).hasMatch();
}

} // namespace

TEST_F(PageSetupTest, ThePaperListNamesEverySizeInJapanese)
{
    QStringList names;
    std::vector<int> codes;
    answers.push_back(Then(
        [&](QDialog* dialog) {
            auto* paper = Find<QComboBox>(dialog, CKV2PageSetupDialog::IdPaperSize);
            for (int i = 0; i < paper->count(); ++i) {
                // `names` and `codes` grow together, so one index means the same paper in both.
                names << paper->itemText(i);
                codes.push_back(paper->itemData(i).toInt());
            }
        },
        Press(CKV2PageSetupDialog::IdCancel)));
    Run(57605);
    // The PDF printer offers every paper with a Windows code.
    ASSERT_GT(names.size(), 70);
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(codes[i]);
        EXPECT_TRUE(IsJapanesePaperName(names[i])) << names[i].toStdString();
        // Two sizes under one name could not be told apart in the list.
        EXPECT_EQ(names.count(names[i]), 1) << names[i].toStdString();
    }
    struct Case {
        int code;
        const char* name;
    };
    for (const Case& c : {Case{DMPAPER_A4, "A4"}, Case{12, "B4 (JIS)"}, Case{60, "A4 プラス"},
             Case{24, "建築用 C (18 × 24 インチ)"}, Case{51, "リーガル エクストラ"}, Case{43, "はがき"}}) {
        const auto at = std::find(codes.begin(), codes.end(), c.code);
        // Ends the test before the position of a missing code is used as an index into `names`.
        ASSERT_NE(at, codes.end()) << c.code;
        EXPECT_EQ(names[static_cast<int>(at - codes.begin())], QString::fromUtf8(c.name));
    }
}

TEST(PaperSizeNameTest, QtsListsTakeTheProgramsNamesOverItsOwnTranslations)
{
    // Installed as the program installs them: Qt's Japanese first, the program's names after.
    ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance(), QLocale(QLocale::Japanese, QLocale::Japan)));
    // Qt asks the translator installed last first, so this order lets the program's names win over
    // Qt's.
    InstallPaperSizeNames(*QCoreApplication::instance());
    QStringList shown;
    QStringList own;
    // The ids run without gaps from 0. Custom has no name of its own and is left out of both
    // lists, which keeps their indexes in step.
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        if (id == QPageSize::Custom)
            continue;
        // The translation is looked up at the time of the call, so the names must be read while
        // the translators are installed.
        shown << QPageSize::name(static_cast<QPageSize::PageSizeId>(id));
        own << GetPaperSizeName(static_cast<QPageSize::PageSizeId>(id));
    }
    // Put back for the other tests.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
    // Checked only after the translators are deleted, since a failing ASSERT returns at once and
    // would leave them installed for later tests.
    ASSERT_EQ(shown.size(), own.size());
    for (int i = 0; i < own.size(); ++i) {
        EXPECT_EQ(shown[i].toStdString(), own[i].toStdString());
        EXPECT_TRUE(IsJapanesePaperName(own[i])) << own[i].toStdString();
        EXPECT_EQ(own.count(own[i]), 1) << own[i].toStdString();
    }
    EXPECT_EQ(GetPaperSizeName(QPageSize::Custom), QString());
}
