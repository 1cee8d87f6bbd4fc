// The DWG/DXF reading and writing dialogs worked through their controls: what they show with an
// empty profile, how the paper controls follow each other, what OK stores in the profile and what
// reaches the converter.
#include "ShellTestUtil.h"

#include "CDwgLoadSettingDialog.h"
#include "CDwgSaveSettingDialog.h"
#include "CKV2App.h"
#include "CKV2Doc.h"
#include "CNumericEdit.h"
#include "ConverterLibrary.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "DxfTestFile.h"
#include "RegistryProfile.h"
#include "Text2dFeature.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace acadtest;

namespace {

using Load = CDwgLoadSettingDialog;
using Save = CDwgSaveSettingDialog;

// Each test gets its own instance of this fixture, so the profile folders, the dialog service and
// the app start fresh every time. Within one test the profile lives on, and a second dialog opens
// with what the first one stored; several tests rely on that and others have to work around it.
class DwgSettingDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKV2App::Services services;
        // The app is handed only the address of the fixture's dialog service. The service stays
        // owned here and has to outlive the app.
        services.dialogs = &dialogs;
        app = std::make_unique<CKV2App>(std::move(services));
        // The key and the profile name are in place before any test body creates a dialog or reads
        // the profile.
        app->SetRegistryKey("VARNEL");
        app->SetProfileName("KV!! Kelvaro\\2.0");
    }
    // Destroys the app while the dialog service and the temporary profile still exist.
    void TearDown() override { app.reset(); }

    // Reads with an unlikely default and takes that default coming back as "no such entry". A
    // stored 0 is thereby told apart from a missing value, which a default of 0 would hide; only a
    // stored -424242 would be mistaken for missing.
    static std::optional<int> Integer(const char* section, const char* name)
    {
        const int missing = -424242;
        const int value = RegistryProfile().ReadInteger(section, name, missing);
        return value == missing ? std::nullopt : std::optional<int>(value);
    }
    // Needs no marker value, because ReadDouble reports through its result whether it found the
    // entry.
    static std::optional<double> Real(const char* section, const char* name)
    {
        double value = 0;
        return RegistryProfile().ReadDouble(section, name, &value) ? std::optional<double>(value) : std::nullopt;
    }

    template <class Dialog>
    static QComboBox* Combo(const Dialog& dialog, int id)
    {
        // The word "template" is required because the type of dialog depends on the template
        // parameter; without it the compiler reads the "<" as a comparison.
        return dialog.template GetDlgItem<QComboBox>(id);
    }
    // Asks for the common base class, so that one helper serves the radio buttons and the check
    // boxes alike.
    template <class Dialog>
    static QAbstractButton* Button(const Dialog& dialog, int id)
    {
        return dialog.template GetDlgItem<QAbstractButton>(id);
    }
    template <class Dialog>
    static CNumericEdit* Number(const Dialog& dialog, int id)
    {
        return dialog.template GetDlgItem<CNumericEdit>(id);
    }
    // Types the text into the edit over what it held.
    static void Type(QLineEdit* edit, const QString& text)
    {
        // With everything selected, the first key replaces the old text. Without this, typing 80
        // into an edit holding 100 would add to the 100 instead of replacing it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Chooses the combo box's entry as a click of the user does.
    static void Choose(QComboBox* combo, int index)
    {
        // Setting the index in code does not make Qt send activated, which it keeps for choices of
        // the user. The signal is therefore emitted by hand, and it goes out even when the index
        // was already the current one.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    // A load dialog with the values the import puts in (the converter's defaults).
    static void SetImportDefaults(Load& dialog)
    {
        // These members have to be filled before OnInitDialog, which moves them into the controls
        // unless the profile holds a stored value. Some are indices rather than quantities: paper
        // type 3 shows as A3 and line width number 2 as 0.25.
        dialog.m_paperType = 3;
        dialog.m_paperOrientType = 1;
        dialog.m_paperSizeX = 420;
        dialog.m_paperSizeY = 297;
        dialog.m_drawScaleMode = 0;
        dialog.m_scaleNumerator = 1;
        dialog.m_scaleDenominator = 1;
        dialog.m_defLineWidthNo = 2;
        dialog.m_whiteIsChangedBlack = 1;
        // A fraction, unlike the edit it fills: 1 here shows as 100 in the dialog.
        dialog.m_textFactor = 1;
    }

    // Declared ahead of the app, so the temporary folders exist before the app is made and are
    // removed after it is gone.
    TempProfileFolders profile;
    CannedDialogService dialogs;
    std::unique_ptr<CKV2App> app;
};

} // namespace

// The import fills the dialog with the converter's defaults; with nothing in the profile these
// are what the controls show, and OK writes every value of the section.
TEST_F(DwgSettingDialogTest, AnEmptyProfileShowsTheImportDefaultsAndOkStoresEveryValue)
{
    // The folder and the file in it are deleted when this object goes out of scope, so it has to
    // live until the document has been opened.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.dxf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Pairs of DXF group code and value: one line on layer 0 from (0, 0) to (10, 5), enough for
    // the import to have something to read.
    file.write(QByteArray::fromStdString(DxfFile({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "5"}})));
    file.close();
    ConverterLibrary::SetFolder(QStringLiteral(KV2_CONVERTER_DIR));

    // The expectations on the controls sit inside the callback and would count for nothing if it
    // never ran. The flag makes the test fail when the import shows no load dialog.
    bool shown = false;
    // Runs in the middle of OnOpenDocument, in place of a user in front of the dialog. It captures
    // the local variables by reference, which holds because the document is opened within this
    // same scope. Both exits cast to int, since a lambda with several returns must deduce one
    // type.
    dialogs.onModal = [&](QDialog* modal) {
        auto* dialog = dynamic_cast<Load*>(modal);
        if (!dialog)
            return int(QDialog::Rejected);
        shown = true;
        // Called by hand, as the checks below need filled controls.
        dialog->OnInitDialog();
        EXPECT_EQ(Combo(*dialog, Load::IdPaperType)->currentText(), QStringLiteral("A3"));
        EXPECT_TRUE(Button(*dialog, Load::IdLandscape)->isChecked());
        EXPECT_EQ(Number(*dialog, Load::IdPaperWidth)->GetValue(), 420);
        EXPECT_EQ(Number(*dialog, Load::IdPaperHeight)->GetValue(), 297);
        EXPECT_TRUE(Button(*dialog, Load::IdAutomatic)->isChecked());
        EXPECT_EQ(Number(*dialog, Load::IdScaleNumerator)->GetValue(), 1);
        EXPECT_EQ(Number(*dialog, Load::IdScaleDenominator)->GetValue(), 1);
        EXPECT_EQ(Combo(*dialog, Load::IdDefaultLineWidth)->currentText(), QStringLiteral("0.25"));
        EXPECT_TRUE(Button(*dialog, Load::IdWhiteToBlack)->isChecked());
        for (int id : {Load::IdResolveDimension, Load::IdResolveMText, Load::IdAdjustTextHeight})
            EXPECT_FALSE(Button(*dialog, id)->isChecked()) << id;
        // The fraction 1 from the import appears as 100 percent.
        EXPECT_EQ(Number(*dialog, Load::IdTextFactor)->GetValue(), 100);
        EXPECT_EQ(dialog->GetDlgItem<QLineEdit>(Load::IdHatchTransparency)->text(), QStringLiteral("0"));
        // A standard paper, automatic placement, heights kept: none of their edits is open.
        for (int id : {Load::IdPaperWidth, Load::IdPaperHeight, Load::IdScaleNumerator, Load::IdScaleNumeratorSpin,
                 Load::IdScaleDenominator, Load::IdScaleDenominatorSpin, Load::IdTextFactor, Load::IdTextFactorSpin})
            EXPECT_FALSE(dialog->GetDlgItem(id)->isEnabled()) << id;
        // The modal result follows OnOK, so a refused value would reach the import as a cancel and
        // fail the expectation on OnOpenDocument.
        return dialog->OnOK() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    CKV2Doc doc;
    EXPECT_TRUE(doc.OnOpenDocument(path.toStdString().c_str()));
    // The folder is set through a static call and would outlast this test. It is changed before
    // the ASSERT below, which leaves the test at once when it fails.
    ConverterLibrary::SetFolder(QString());
    ASSERT_TRUE(shown);

    const char* section = Load::kSection;
    // The key names are compared letter by letter, so their spelling is part of the stored format:
    // a renamed key would read back as missing and lose the user's saved setting.
    const std::pair<const char*, int> integers[] = {{"PaperType", 3}, {"PaperOrientType", 1}, {"DrawScaleMode", 0},
        {"DefLineWidthNo", 2}, {"WhiteIsChagedKVBlack", 1}, {"ResolveDimensionRead", 0},
        {"AdjustmentTextHightTextHight", 0}, {"ResolveMtext", 0}, {"HatchTransparency", 0}};
    // Comparing an optional with a plain number also catches a missing key, because an empty
    // optional equals no number.
    for (const auto& [name, value] : integers)
        EXPECT_EQ(Integer(section, name), value) << name;
    // The text factor is stored as the percent shown in the edit, 100, and not as the fraction 1
    // that the import handed in.
    const std::pair<const char*, double> reals[] = {{"PaperSizeX", 420}, {"PaperSizeY", 297},
        {"ScaleDenominator", 1}, {"ScaleNumerator", 1}, {"TextHiFacterRead", 100}};
    for (const auto& [name, value] : reals)
        EXPECT_EQ(Real(section, name), value) << name;
}

// The typed numbers win over the orientation button: 500 x 300 typed under portrait ends in
// landscape, 200 x 300 typed under landscape ends in portrait.
TEST_F(DwgSettingDialogTest, TypingAPaperSizeTurnsTheOrientationToFitIt)
{
    // The first two cases start with the wrong orientation and must turn; the last two start with
    // the fitting one and must stay as they are.
    struct Case {
        bool portrait;
        const char* width;
        const char* height;
        bool portraitAfter;
    } cases[] = {
        {true, "500", "300", false},
        {false, "200", "300", true},
        {true, "200", "300", true},
        {false, "500", "300", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height + (c.portrait ? " portrait" : " landscape"));
        // A new dialog for each case, but the profile carries over: from the second case on it
        // opens with what the OK of the case before stored. The paper type, the orientation and
        // both sizes are therefore set explicitly each time.
        Load dialog;
        SetImportDefaults(dialog);
        dialog.OnInitDialog();
        // Entry 5 is the freely given size. It has to be chosen first, since the size edits are
        // closed for a standard paper and a disabled edit takes no keys.
        Choose(Combo(dialog, Load::IdPaperType), 5);
        // Clicked before the sizes are typed, so that the typing is what decides the final
        // orientation. Type replaces the whole text, so it does not matter what numbers the click
        // leaves in the edits.
        Button(dialog, c.portrait ? Load::IdPortrait : Load::IdLandscape)->click();
        Type(Number(dialog, Load::IdPaperWidth), QString::fromLatin1(c.width));
        Type(Number(dialog, Load::IdPaperHeight), QString::fromLatin1(c.height));
        EXPECT_EQ(Button(dialog, Load::IdPortrait)->isChecked(), c.portraitAfter);
        EXPECT_EQ(Button(dialog, Load::IdLandscape)->isChecked(), !c.portraitAfter);
        // OK carries the controls over into the members, so the checks below mean something only
        // once it has succeeded.
        ASSERT_TRUE(dialog.OnOK());
        // 0 stands for portrait and 1 for landscape.
        EXPECT_EQ(dialog.m_paperOrientType, c.portraitAfter ? 0 : 1);
        EXPECT_EQ(dialog.m_paperSizeX, std::stod(c.width));
        EXPECT_EQ(dialog.m_paperSizeY, std::stod(c.height));
    }
}

// One dialog is worked through a chain of choices, each step starting from the sizes and the
// orientation the step before left behind. The order of the steps is thus part of the test.
TEST_F(DwgSettingDialogTest, APaperTypeFillsItsSizeAndAGivenSizeKeepsTheValues)
{
    Load dialog;
    SetImportDefaults(dialog);
    dialog.OnInitDialog();
    CNumericEdit* width = Number(dialog, Load::IdPaperWidth);
    CNumericEdit* height = Number(dialog, Load::IdPaperHeight);

    // The defaults start in landscape, so entry 4, an A4 sheet, fills in as 297 x 210.
    Choose(Combo(dialog, Load::IdPaperType), 4);
    EXPECT_EQ(width->GetValue(), 297);
    EXPECT_EQ(height->GetValue(), 210);
    EXPECT_FALSE(width->isEnabled());

    // Portrait turns the shown size; a paper chosen then comes in portrait.
    Button(dialog, Load::IdPortrait)->click();
    EXPECT_EQ(width->GetValue(), 210);
    EXPECT_EQ(height->GetValue(), 297);
    // Entry 2 is A2. As portrait is still on, the size arrives as 420 x 594 and not as 594 x 420.
    Choose(Combo(dialog, Load::IdPaperType), 2);
    EXPECT_EQ(width->GetValue(), 420);
    EXPECT_EQ(height->GetValue(), 594);

    // Changing to the given size opens the edits and leaves the A2 numbers in them as a starting
    // point.
    Choose(Combo(dialog, Load::IdPaperType), 5);
    EXPECT_TRUE(width->isEnabled());
    EXPECT_TRUE(height->isEnabled());
    EXPECT_EQ(width->GetValue(), 420);
    EXPECT_EQ(height->GetValue(), 594);
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_EQ(dialog.m_paperType, 5);
    EXPECT_EQ(Integer(Load::kSection, "PaperType"), 5);
    // The height of the A2 sheet is stored although the type is now 5: for a given size the two
    // numbers are what describes the paper.
    EXPECT_EQ(Real(Load::kSection, "PaperSizeY"), 594);
}

// Each edit is checked together with its spin control, since both have to open and close as a
// pair. Both directions are covered, because a switch that only ever opened them would pass the
// first half.
TEST_F(DwgSettingDialogTest, TheModeAndAdjustSwitchesOpenTheirEdits)
{
    Load dialog;
    SetImportDefaults(dialog);
    dialog.OnInitDialog();
    const int scale[] = {Load::IdScaleNumerator, Load::IdScaleNumeratorSpin, Load::IdScaleDenominator, Load::IdScaleDenominatorSpin};
    const int factor[] = {Load::IdTextFactor, Load::IdTextFactorSpin};
    Button(dialog, Load::IdGivenScale)->click();
    for (int id : scale)
        EXPECT_TRUE(dialog.GetDlgItem(id)->isEnabled()) << id;
    Button(dialog, Load::IdAdjustTextHeight)->click();
    for (int id : factor)
        EXPECT_TRUE(dialog.GetDlgItem(id)->isEnabled()) << id;
    Button(dialog, Load::IdAutomatic)->click();
    // A second click on the check box takes the mark away again, whereas the scale mode goes back
    // through the other radio button.
    Button(dialog, Load::IdAdjustTextHeight)->click();
    for (int id : scale)
        EXPECT_FALSE(dialog.GetDlgItem(id)->isEnabled()) << id;
    for (int id : factor)
        EXPECT_FALSE(dialog.GetDlgItem(id)->isEnabled()) << id;
}

// Percent in the dialog and the profile, a fraction for the converter: an 80 % factor makes a
// text of height 10 come in at 8.
TEST_F(DwgSettingDialogTest, ATextFactorOf80PercentIsStoredAs80AndReadAs08)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.dxf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A text "KV" at the origin with the height 10 in group 40, the number that the factor is to
    // scale.
    file.write(QByteArray::fromStdString(
        DxfFile({{0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "10"}, {1, "KV"}})));
    file.close();
    ConverterLibrary::SetFolder(QStringLiteral(KV2_CONVERTER_DIR));
    // The dialog is reachable only inside the callback, so its factor is copied out for the checks
    // that follow.
    double handed = 0;
    dialogs.onModal = [&](QDialog* modal) {
        auto* dialog = dynamic_cast<Load*>(modal);
        if (!dialog)
            return int(QDialog::Rejected);
        dialog->OnInitDialog();
        // Ticked before typing, because the factor edit is closed until then and would not take
        // the keys.
        Button(*dialog, Load::IdAdjustTextHeight)->click();
        Type(Number(*dialog, Load::IdTextFactor), QStringLiteral("80"));
        const bool ok = dialog->OnOK();
        // Read after OnOK, which turns the typed 80 into 80 / 100 = 0.8.
        handed = dialog->m_textFactor;
        return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    CKV2Doc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.toStdString().c_str()));
    ConverterLibrary::SetFolder(QString());
    EXPECT_DOUBLE_EQ(handed, 0.8);
    EXPECT_EQ(Real(Load::kSection, "TextHiFacterRead"), 80);
    EXPECT_EQ(Integer(Load::kSection, "AdjustmentTextHightTextHight"), 1);

    const Draw2dDocument* model = doc.GetDrawDocument();
    // Walks the drawings in display order: -1 asks for the first, and each id leads to the next
    // until null. The text is looked for in a drawing that is not the paper and holds exactly one
    // feature. Should that feature be of another type, the cast gives null and the assertion below
    // stops the test.
    const Text2dFeature* text = nullptr;
    for (const DrawingFeatureBase* d = model->GetNextDrawingFeatureByDisplayOrder(-1); d;
         d = model->GetNextDrawingFeatureByDisplayOrder(d->GetDrawingID()))
        if (!d->IsPaperFeature() && d->GetFeatureCount() == 1)
            text = dynamic_cast<const Text2dFeature*>(d->GetFeature(d->GetFirstFeaturePosition()));
    ASSERT_NE(text, nullptr);
    // 10 x 0.8 = 8, which shows that the converter received the fraction; the percent value would
    // have given 800.
    EXPECT_NEAR(text->GetTextHeight(), 8, 1e-9);

    // The next dialog opens at 80 % again, though the caller hands it 1.0.
    Load again;
    SetImportDefaults(again);
    again.OnInitDialog();
    EXPECT_EQ(Number(again, Load::IdTextFactor)->GetValue(), 80);
    EXPECT_TRUE(Number(again, Load::IdTextFactor)->isEnabled());
}

// An OK that is refused must return false, raise exactly one message and leave the profile
// untouched, also for the settings whose values were fine.
TEST_F(DwgSettingDialogTest, AValueOutOfRangeKeepsTheDialogOpenAndCancelStoresNothing)
{
    struct Case {
        int id;
        const char* text;
    } cases[] = {
        {Load::IdTextFactor, "30"},
        {Load::IdTextFactor, "201"},
        {Load::IdPaperWidth, "0.5"},
        {Load::IdScaleDenominator, "0"},
        {Load::IdHatchTransparency, "101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.text);
        // The service gathers its messages over the whole test, so the list is emptied to count
        // those of one case.
        dialogs.asked.clear();
        Load dialog;
        SetImportDefaults(dialog);
        dialog.OnInitDialog();
        // This and the two clicks below open every edit that a case may name, so the same steps
        // serve all the cases.
        Choose(Combo(dialog, Load::IdPaperType), 5);
        Button(dialog, Load::IdGivenScale)->click();
        Button(dialog, Load::IdAdjustTextHeight)->click();
        // Fetched as a QLineEdit, the base that the numeric edits and the hatch transparency edit
        // have in common.
        Type(dialog.GetDlgItem<QLineEdit>(c.id), QString::fromLatin1(c.text));
        EXPECT_FALSE(dialog.OnOK());
        EXPECT_EQ(dialogs.asked.size(), 1);
        // PaperType holds a valid 5 at this point. Finding it missing shows that nothing is
        // written before all the values have been checked.
        EXPECT_EQ(Integer(Load::kSection, "PaperType"), std::nullopt);
        dialog.reject();
        EXPECT_EQ(Integer(Load::kSection, "PaperType"), std::nullopt);
    }
}

// The cases fit one rule: entry 1 is chosen when the paper comes first and another drawing follows
// it, otherwise entry 0. A paper in second place does not count, as the last case shows.
TEST_F(DwgSettingDialogTest, TheWritingDialogPreselectsTheFirstPartDrawingAfterThePaper)
{
    struct Case {
        std::vector<const char*> names;
        int selected;
    } cases[] = {
        {{"用紙", "部分図1", "部分図2"}, 1},
        {{"用紙", "部分図1"}, 1},
        {{"用紙"}, 0},
        {{"部分図1", "部分図2"}, 0},
        {{"図面", "用紙"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.front());
        Save dialog;
        std::vector<CString> names;
        for (const char* name : c.names)
            names.push_back(CStringFromUtf8(name));
        // The names have to be there before OnInitDialog, which fills the combo box from them and
        // picks the entry.
        dialog.SetDrawingNames(names);
        dialog.OnInitDialog();
        QComboBox* drawings = Combo(dialog, Save::IdDrawing);
        EXPECT_EQ(drawings->count(), static_cast<int>(c.names.size()));
        EXPECT_EQ(drawings->currentIndex(), c.selected);
        // Open only while a part drawing is to be written.
        EXPECT_FALSE(drawings->isEnabled());
        Button(dialog, Save::IdSaveDrawing)->click();
        EXPECT_TRUE(drawings->isEnabled());
        Button(dialog, Save::IdSavePaper)->click();
        EXPECT_FALSE(drawings->isEnabled());
    }
}

// The first dialog stores its settings and a second one, prepared in the same way, reads them
// back. The drawing is the exception: it leaves the dialog by name only and is absent from the
// profile.
TEST_F(DwgSettingDialogTest, TheChosenDrawingIsHandedOnButNotStored)
{
    // Both dialogs get identical starting values, so whatever differs in the second one can only
    // come from the profile.
    auto open = [](Save& dialog) {
        dialog.SetDrawingNames({CStringFromUtf8("用紙"), CStringFromUtf8("部分図1"), CStringFromUtf8("部分図2")});
        dialog.m_useTrueType = 1;
        dialog.m_versionIndex = 2;
        dialog.OnInitDialog();
    };
    Save dialog;
    open(dialog);
    Button(dialog, Save::IdSaveDrawing)->click();
    Choose(Combo(dialog, Save::IdDrawing), 2);
    Choose(Combo(dialog, Save::IdVersion), 1);
    Choose(Combo(dialog, Save::IdImageType), 3);
    Button(dialog, Save::IdBlackToWhite)->click();
    Type(Number(dialog, Save::IdTextFactor), QStringLiteral("150"));
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_EQ(dialog.m_drawingName.str(), CStringFromUtf8("部分図2").str());
    // The typed 150 percent becomes 150 / 100 = 1.5 in the member, while the profile keeps 150.
    EXPECT_DOUBLE_EQ(dialog.m_textFactor, 1.5);

    const char* section = Save::kSection;
    // All of these are stored, including the two that no control was worked for,
    // ResolveDimensionWrite and UseMsGothicForHorizonText.
    const std::pair<const char*, int> integers[] = {{"KVDrawingSaveType", 1}, {"DwgSaveVer", 1},
        {"KVBlackIsChagedWhite", 1}, {"ResolveDimensionWrite", 0}, {"UseMsGothicForHorizonText", 1}, {"ImageFileType", 3}};
    for (const auto& [name, value] : integers)
        EXPECT_EQ(Integer(section, name), value) << name;
    EXPECT_EQ(Real(section, "TextHiFacterWrite"), 150);

    // The stored values come back; the drawing is preselected afresh.
    Save again;
    open(again);
    EXPECT_TRUE(Button(again, Save::IdSaveDrawing)->isChecked());
    // Back at 1, the first part drawing, although 2 was chosen before.
    EXPECT_EQ(Combo(again, Save::IdDrawing)->currentIndex(), 1);
    // The stored 1 wins over the version index 2 that the caller handed in.
    EXPECT_EQ(Combo(again, Save::IdVersion)->currentIndex(), 1);
    EXPECT_EQ(Combo(again, Save::IdImageType)->currentText(), QStringLiteral("PNG"));
    EXPECT_EQ(Number(again, Save::IdTextFactor)->GetValue(), 150);
}

// The codes are the converter's and the indices are the positions in the combo boxes. A wrong pair
// would write another format without any error, so each pair is checked in both directions.
TEST_F(DwgSettingDialogTest, VersionAndImageIndicesMapToTheConverterCodesBothWays)
{
    // {converter code, dialog index}; the codes of the other direction are the same pairs.
    const std::pair<int, int> versions[] = {{19, 0}, {21, 1}, {23, 2}};
    for (const auto& [code, index] : versions) {
        EXPECT_EQ(Save::VersionIndexOfCode(code), index) << code;
        EXPECT_EQ(Save::VersionCodeOfIndex(index), code) << index;
    }
    // The image codes do not run in the order of the entries: index 1 is code 23 and index 2 is
    // code 21. No fixed offset can replace the table.
    const std::pair<int, int> images[] = {{20, 0}, {23, 1}, {21, 2}, {22, 3}};
    for (const auto& [type, index] : images) {
        EXPECT_EQ(Save::ImageIndexOfType(type), index) << type;
        EXPECT_EQ(Save::ImageTypeOfIndex(index), type) << index;
    }
    // Anything else is the first entry, and the first entry's code.
    for (int other : {0, 12, 22, 24, -1})
        EXPECT_EQ(Save::VersionIndexOfCode(other), 0) << other;
    for (int other : {0, 10, 24, -1})
        EXPECT_EQ(Save::ImageIndexOfType(other), 0) << other;
    // -1 is what a combo box without a choice reports, and 4 lies just past the last image entry.
    // Index 3 is left out because it is valid for images.
    for (int other : {-1, 4, 7}) {
        EXPECT_EQ(Save::VersionCodeOfIndex(other), 19) << other;
        EXPECT_EQ(Save::ImageTypeOfIndex(other), 20) << other;
    }
}
