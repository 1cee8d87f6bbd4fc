// Opening DXF files and exporting drawings through the loaded DWG/DXF converter: the loader,
// the placement on the paper, the messages and what the document keeps.
#include "ShellTestUtil.h"

#include "CDwgLoadSettingDialog.h"
#include "CDwgSaveSettingDialog.h"
#include "CKV2App.h"
#include "CKV2Doc.h"
#include "ConverterLibrary.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "DxfTestFile.h"
#include "FeatureCreator.h"
#include "GdiplusImage.h"
#include "Image2dFeature.h"
#include "Line2dFeature.h"
#include "PartDrawing2dFeature.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace acadtest;

namespace {

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The ASSERT ends this helper alone and the calling test runs on, though marked as failed.
// Truncate lets a loop write the same path again without bytes of the longer earlier content
// staying behind.
void WriteAll(const QString& path, const std::string& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A DXF of two lines whose box runs from (x, y) over dx × dy.
std::string BoxDxf(double x, double y, double dx, double dy)
{
    // std::to_string writes six decimals, so 0 becomes "0.000000", eight characters.
    // ADamagedFileFailsTheOpenWithItsNumber cuts out a coordinate by that length and breaks if the
    // format changes.
    auto n = [](double v) { return std::to_string(v); };
    // The lower and the right edge are enough to span the box: (5, 7, 100, 100) gives the lines
    // (5, 7)-(105, 7) and (105, 7)-(105, 107).
    return DxfFile({
        {0, "LINE"},
        {8, "0"},
        {10, n(x)},
        {20, n(y)},
        {11, n(x + dx)},
        {21, n(y)},
        {0, "LINE"},
        {8, "0"},
        {10, n(x + dx)},
        {20, n(y)},
        {11, n(x + dx)},
        {21, n(y + dy)},
    });
}

// Canned dialogs whose save dialog, when told, has the type of the extension chosen in it.
class ExchangeDialogService : public CannedDialogService {
public:
    // Written without the dot, as "dxf". While it is empty, the type preset by the caller stays
    // selected.
    QString chosenExtension;
    QStringList saveFilters; // the type lists of the save dialogs, in order

    // Notes the type list, then picks the type before handing over to the base class, which
    // supplies the path. The list is split at ";;" and an entry matches by its pattern: "dxf"
    // finds the entry holding "*.dxf". A caller that passes no selectedFilter gets no choice made.
    QString GetSaveFileName(QWidget* owner, const QString& title, const QString& path, const QString& filter,
        QString* selectedFilter) override
    {
        saveFilters << filter;
        if (selectedFilter && !chosenExtension.isEmpty())
            for (const QString& type : filter.split(QStringLiteral(";;")))
                if (type.contains(QStringLiteral("*.") + chosenExtension))
                    *selectedFilter = type;
        return CannedDialogService::GetSaveFileName(owner, title, path, filter, selectedFilter);
    }
};

// Runs the documents' own open, export and save code against a temporary folder, with canned
// answers in place of dialogs. A test first writes its input and calls AnswerDialogs or sets its
// own onModal handler, then opens or exports, and last compares the texts gathered in
// dialogs.asked with the messages it expects. The converter folder is static state shared by the
// whole process, so SetUp sets it and TearDown clears it.
class AcadExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with paths
        // into a folder that was never made.
        ASSERT_TRUE(dir.isValid());
        CKV2App::Services services;
        // The application gets a plain pointer to the fixture's member. That holds because dialogs
        // is declared before app and TearDown destroys app first.
        services.dialogs = &dialogs;
        app = std::make_unique<CKV2App>(std::move(services));
        app->SetRegistryKey("VARNEL");
        app->SetProfileName("KV!! Kelvaro\\2.0");
        ConverterLibrary::SetFolder(QStringLiteral(KV2_CONVERTER_DIR));
    }
    void TearDown() override
    {
        // Clears the static folder, so that neither the build's folder nor the empty one of the
        // missing-converter test carries over into later tests.
        ConverterLibrary::SetFolder(QString());
        app.reset();
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // The reading dialog: the change to its controls, then OK.
    void AnswerDialogs(std::function<void(CDwgLoadSettingDialog&)> change = nullptr,
        std::function<void(CDwgSaveSettingDialog&)> changeSave = nullptr)
    {
        // The handler is stored and runs after AnswerDialogs has returned, so it copies both
        // functions; references to the parameters would dangle. It stays in place for later
        // dialogs until a test sets another.
        dialogs.onModal = [change, changeSave](QDialog* dialog) {
            auto* load = dynamic_cast<CDwgLoadSettingDialog*>(dialog);
            auto* save = dynamic_cast<CDwgSaveSettingDialog*>(dialog);
            if (load) {
                // The initialisation comes before the change, so that the change finds the dialog
                // set up and its values are not replaced by the initial ones.
                load->OnInitDialog();
                if (change)
                    change(*load);
                // When OnOK refuses the input, the dialog counts as cancelled, so a test with bad
                // values sees the open fail and does not hang on a dialog that stays up.
                return load->OnOK() ? int(QDialog::Accepted) : int(QDialog::Rejected);
            }
            if (save) {
                save->OnInitDialog();
                if (changeSave)
                    changeSave(*save);
                return save->OnOK() ? int(QDialog::Accepted) : int(QDialog::Rejected);
            }
            // A dialog of another kind is cancelled, so one that a test did not foresee cannot
            // pass as confirmed.
            return int(QDialog::Rejected);
        };
    }

    // A document opened from the DXF, or null when the open failed.
    std::unique_ptr<CKV2Doc> Open(const QString& path)
    {
        // The caller owns the document. When the open fails, the half-read document is destroyed
        // on return, and a test can tell the failure from the null pointer.
        auto doc = std::make_unique<CKV2Doc>();
        if (!doc->OnOpenDocument(path.toStdString().c_str()))
            return nullptr;
        return doc;
    }

    // Walks the drawings in display order, starting from -1 and passing on the ID of the last one,
    // and returns the first that is not the paper. It serves new documents too, where it finds the
    // part drawing. The pointer belongs to the document and must not outlive it.
    static const DrawingFeatureBase* ImportedDrawing(const CKV2Doc& doc)
    {
        const Draw2dDocument* model = doc.GetDrawDocument();
        for (const DrawingFeatureBase* d = model->GetNextDrawingFeatureByDisplayOrder(-1); d;
             d = model->GetNextDrawingFeatureByDisplayOrder(d->GetDrawingID()))
            if (!d->IsPaperFeature())
                return d;
        return nullptr;
    }

    // A new document whose part drawing holds a line and an image.
    static std::unique_ptr<CKV2Doc> DocumentWithAnImage()
    {
        auto doc = std::make_unique<CKV2Doc>();
        if (!doc->OnNewDocument())
            return nullptr;
        Draw2dDocument* model = doc->GetDrawDocument();
        const DrawingFeatureBase* part = ImportedDrawing(*doc);
        Line2dFeature line;
        // The line is a 3-4-5 triangle's long side, 50 long, and gives the drawing some content
        // besides the picture.
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(30, 40));
        line.SetLayerID(model->GetCurrentLayerID());
        model->AddFeature(&line, part, 0);
        Gdiplus::Bitmap bitmap(8, 4, Gdiplus::PixelFormat32bppARGB);
        std::unique_ptr<Image2dFeature> image(
            FeatureCreator::CreateImageFeature(&bitmap, gp_Pnt2d(50, 10), LocateBottomLeft, 16, 8, 0));
        if (!image)
            return nullptr;
        image->SetLayerID(model->GetCurrentLayerID());
        const int added = model->AddFeature(image.get(), part, 0);
        // The document holds a clone of the picture.
        image->DeleteImage();
        // std::move is needed although doc is a local variable: inside the conditional expression
        // it would otherwise have to be copied, which unique_ptr forbids.
        return added >= 0 ? std::move(doc) : nullptr;
    }

    // A file that cannot be opened, a missing one included, reads as empty bytes and raises no
    // failure of its own.
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Members are built in this order and destroyed in reverse, so the profile folders exist
    // before the application is made and last until after it is gone.
    TempProfileFolders profile;
    ExchangeDialogService dialogs;
    std::unique_ptr<CKV2App> app;
    QTemporaryDir dir;
};

} // namespace

TEST_F(AcadExchangeTest, TheFirstImportLoadsTheConverterAndLaterOnesReuseIt)
{
    WriteAll(Path("a.dxf"), BoxDxf(0, 0, 10, 10));
    AnswerDialogs();
    // The counter is static and may already stand above zero from earlier tests in the process, so
    // the test measures the difference.
    const int before = ConverterLibrary::GetLoadCount();
    EXPECT_TRUE(Open(Path("a.dxf")));
    // The first document is already destroyed at the end of the statement above, so the single
    // load also shows that closing a document does not drop the converter.
    EXPECT_TRUE(Open(Path("a.dxf")));
    EXPECT_EQ(ConverterLibrary::GetLoadCount() - before, 1);
    EXPECT_TRUE(dialogs.asked.isEmpty()) << dialogs.asked.join('|').toStdString();
}

TEST_F(AcadExchangeTest, AMissingConverterSaysSoAndNothingIsReadOrWritten)
{
    QTemporaryDir empty;
    // Replaces the folder set by SetUp with one that exists but holds no library.
    ConverterLibrary::SetFolder(empty.path());
    WriteAll(Path("a.dxf"), BoxDxf(0, 0, 10, 10));
    bool dialogShown = false;
    dialogs.onModal = [&](QDialog*) {
        dialogShown = true;
        return int(QDialog::Accepted);
    };
    EXPECT_FALSE(Open(Path("a.dxf")));
    auto doc = std::make_unique<CKV2Doc>();
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_FALSE(doc->Export(Path("out.dxf").toStdString().c_str()));
    EXPECT_FALSE(QFile::exists(Path("out.dxf")));
    EXPECT_FALSE(dialogShown);
    const QString missing = Text("libKV2AcadConv.so を読み込めませんでした。");
    // Two equal texts, one from the failed open and one from the failed export. With dialogShown
    // still false, this shows that the converter is looked for before the settings are asked.
    EXPECT_EQ(dialogs.asked, (QStringList{missing, missing}));
}

TEST_F(AcadExchangeTest, AutomaticPlacementOnAnA3LandscapePaper)
{
    // The paper is 420 × 297. A box of 100 × 100 gets 2:1, as 3:1 would make it 300 high. A box
    // that would exactly fill the width goes one step down: 840 wide at 1:2 is 420, so 1:3 is
    // expected, and 420 wide at 1:1 becomes 1:2.
    struct Case {
        double dx, dy;
        double numerator, denominator;
    } cases[] = {
        {100, 100, 2, 1},
        {840, 400, 1, 3},
        {420, 200, 1, 2},
        {200, 95, 3, 1},
    };
    AnswerDialogs();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + " x " + std::to_string(c.dy));
        WriteAll(Path("box.dxf"), BoxDxf(5, 7, c.dx, c.dy));
        auto doc = Open(Path("box.dxf"));
        ASSERT_TRUE(doc);
        const DrawingFeatureBase* drawing = ImportedDrawing(*doc);
        ASSERT_TRUE(drawing);
        EXPECT_EQ(drawing->GetScaleNumeratorX(), c.numerator);
        EXPECT_EQ(drawing->GetScaleDenominatorX(), c.denominator);
        // The lower left corner of the features lands on the paper's origin.
        EXPECT_NEAR(drawing->GetOrigin().X(), -5 * c.numerator / c.denominator, 1e-9);
        // At 2:1 the origin is -7 * 2 / 1 = -14, and the corner's y of 7 is drawn at 14 - 14 = 0.
        // The tolerance is there for scales such as 1:3, whose quotient has no exact binary value.
        EXPECT_NEAR(drawing->GetOrigin().Y(), -7 * c.numerator / c.denominator, 1e-9);
        double width = 0, height = 0;
        doc->GetDrawDocument()->GetPaperSize(width, height);
        EXPECT_EQ(width, 420);
        EXPECT_EQ(height, 297);
        // Scaling and moving the drawing during the open must not count as an edit, or a file just
        // opened would ask to be saved.
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(AcadExchangeTest, AGivenScaleStaysAndTheOriginDoesNotMove)
{
    WriteAll(Path("box.dxf"), BoxDxf(5, 7, 100, 100));
    AnswerDialogs([](CDwgLoadSettingDialog& dialog) {
        // click() emits the clicked signal as a user's click does, which setChecked() would not,
        // so code bound to that signal runs before the two numbers are entered.
        dialog.GetDlgItem<QRadioButton>(CDwgLoadSettingDialog::IdGivenScale)->click();
        dialog.GetDlgItem<QLineEdit>(CDwgLoadSettingDialog::IdScaleNumerator)->setText(QStringLiteral("1"));
        dialog.GetDlgItem<QLineEdit>(CDwgLoadSettingDialog::IdScaleDenominator)->setText(QStringLiteral("5"));
    });
    auto doc = Open(Path("box.dxf"));
    ASSERT_TRUE(doc);
    const DrawingFeatureBase* drawing = ImportedDrawing(*doc);
    EXPECT_EQ(drawing->GetScaleNumeratorX(), 1);
    EXPECT_EQ(drawing->GetScaleDenominatorX(), 5);
    // With a given scale the box is not pulled to the paper's corner: (5, 7) at 1:5 stays at (1,
    // 1.4). The origin is compared exactly, since it should be untouched and not calculated.
    EXPECT_EQ(drawing->GetOrigin().X(), 0);
    EXPECT_EQ(drawing->GetOrigin().Y(), 0);
}

TEST_F(AcadExchangeTest, ADwgFileIsRefusedBeforeAnyDialog)
{
    WriteAll(Path("plan.dwg"), "AC1015 binary");
    bool dialogShown = false;
    dialogs.onModal = [&](QDialog*) {
        dialogShown = true;
        return int(QDialog::Accepted);
    };
    // SetUp has pointed at the converter, so this refusal is about the file and comes with its own
    // message, ahead of the settings dialog.
    EXPECT_FALSE(Open(Path("plan.dwg")));
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(dialogs.asked, QStringList{Text("DWG ファイルには対応していません。DXF ファイルをお使いください。")});
}

TEST_F(AcadExchangeTest, ADamagedFileFailsTheOpenWithItsNumber)
{
    std::string cut = BoxDxf(0, 0, 10, 10);
    // Half of the text breaks off before the two lines are complete.
    cut.resize(cut.size() / 2);
    // A coordinate that only begins as a number.
    std::string noNumber = BoxDxf(0, 0, 10, 10);
    // Adding 4 skips "\n10\n" itself, and the 8 characters replaced are the "0.000000" of the
    // first x. A reader that stopped at the first bad character would accept "1.2x5" as 1.2; it
    // has to fail instead.
    noNumber.replace(noNumber.find("\n10\n") + 4, 8, "1.2x5");
    for (const std::string& damaged : {cut, noNumber}) {
        // The texts pile up over the rounds, so they are cleared to check that each damaged file
        // gives exactly one message.
        dialogs.asked.clear();
        WriteAll(Path("damaged.dxf"), damaged);
        AnswerDialogs();
        EXPECT_FALSE(Open(Path("damaged.dxf")));
        EXPECT_EQ(dialogs.asked, QStringList{Text("ファイルの読み込みに失敗しました。エラー番号：-2")});
    }
}

TEST_F(AcadExchangeTest, ExportWritesTheFileAndLeavesTheDocumentAsItWas)
{
    auto doc = std::make_unique<CKV2Doc>();
    ASSERT_TRUE(doc->OnNewDocument());
    Draw2dDocument* model = doc->GetDrawDocument();
    const DrawingFeatureBase* part = ImportedDrawing(*doc);
    ASSERT_TRUE(part);
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(30, 40));
    line.SetLayerID(model->GetCurrentLayerID());
    ASSERT_GE(model->AddFeature(&line, part, 0), 0);
    // FALSE keeps the path out of the recent file list. The path and the modified flag are set
    // before the export so that a change to either would show afterwards; the title is read after
    // this call because setting the path may change it.
    doc->SetPathName(Path("plan.kvc").toStdString().c_str(), FALSE);
    doc->SetModifiedFlag(TRUE);
    const CString title = doc->GetTitle();

    AnswerDialogs();
    dialogs.messageAnswers = {IDOK};
    EXPECT_TRUE(doc->Export(Path("out.dxf").toStdString().c_str()));
    EXPECT_EQ(dialogs.asked, QStringList{Text("ファイルの書き込みが完了しました。")});
    // The mask 0xF0 leaves the icon bits of the message box type, so the buttons do not matter
    // here.
    EXPECT_EQ(dialogs.askedTypes.back() & 0xF0u, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_TRUE(QFile::exists(Path("out.dxf")));
    EXPECT_EQ(doc->GetPathName().str(), Path("plan.kvc").toStdString());
    EXPECT_EQ(doc->GetTitle().str(), title.str());
    EXPECT_TRUE(doc->IsModified());

    // The part drawing comes back as a block placed on the new drawing.
    dialogs.asked.clear();
    auto back = Open(Path("out.dxf"));
    ASSERT_TRUE(back);
    EXPECT_EQ(ImportedDrawing(*back)->GetFeatureCount(), 1);
}

TEST_F(AcadExchangeTest, AnUnwritablePathIsRefused)
{
    auto doc = std::make_unique<CKV2Doc>();
    ASSERT_TRUE(doc->OnNewDocument());
    // A folder of that name cannot be opened as a file for writing, whatever rights the user
    // running the test has, which permission bits would not ensure for an administrator.
    ASSERT_TRUE(QDir().mkpath(Path("folder.dxf")));
    bool dialogShown = false;
    dialogs.onModal = [&](QDialog*) {
        dialogShown = true;
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(doc->Export(Path("folder.dxf").toStdString().c_str()));
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(dialogs.asked, QStringList{Text("書き込み禁止のファイルです。")});
}

TEST_F(AcadExchangeTest, TheExportCommandAsksForTheFileWithTheDxfTypeChosen)
{
    auto doc = std::make_unique<CKV2Doc>();
    ASSERT_TRUE(doc->OnNewDocument());
    // The empty answer stands for a cancelled save dialog: a null path makes Export ask for the
    // file, and without one it returns false. The second call gets a path and goes through.
    dialogs.saveAnswers = {QString()};
    EXPECT_FALSE(doc->Export(nullptr));
    dialogs.saveAnswers = {Path("cmd.dxf")};
    AnswerDialogs();
    dialogs.messageAnswers = {IDOK};
    EXPECT_TRUE(doc->Export(nullptr));
    EXPECT_TRUE(QFile::exists(Path("cmd.dxf")));
    // Only the types that can be written: no DWG without a library for it.
    ASSERT_EQ(dialogs.saveFilters.size(), 2);
    for (const QString& filter : dialogs.saveFilters)
        EXPECT_EQ(filter, Text("AutoCAD DXF ファイル (*.dxf);;SXF フィーチャコメントファイル (*.sfc);;"
                               "SXF STEP/AP202 ファイル (*.p21)"));
}

// An image file of the name the export would write: read-only ends the export, writable asks
// first; the images' type is the dialog's.
TEST_F(AcadExchangeTest, AnExistingImageFileIsRefusedWhenReadOnlyAndAskedAboutOtherwise)
{
    const QString readOnly = Text("これから保存するイメージファイル名と同じ名前のイメージファイルがすでに存在し、\n"
                                  "上書き禁止になっています。\n%1");
    const QString overwrite = Text("これから保存するイメージファイル名と同じ名前のイメージファイルがすでに存在します。\n"
                                   "%1\n上書きしますか? ");
    const QString done = Text("ファイルの書き込みが完了しました。");
    struct Case {
        const char* name;
        const char* existing; // beside out.dxf
        bool writable;
        int imageIndex; // in the dialog: 0 BMP, 3 PNG
        int answer;
        bool exported;
        QStringList asked; // %1: the existing file's path
    } cases[] = {
        {"read-only", "out_1.bmp", false, 0, IDOK, false, {readOnly}},
        {"writable, no", "out_1.bmp", true, 0, IDNO, false, {overwrite}},
        {"writable, yes", "out_1.bmp", true, 0, IDYES, true, {overwrite, done}},
        {"another type", "out_1.bmp", false, 3, IDOK, true, {done}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, so images and drawings from an earlier case cannot set off
        // the check for existing files.
        QTemporaryDir folder;
        const QString dxf = folder.filePath(QStringLiteral("out.dxf"));
        const QString existing = folder.filePath(QString::fromLatin1(c.existing));
        WriteAll(existing, "old image");
        if (!c.writable) {
            ASSERT_TRUE(QFile::setPermissions(existing, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        }
        auto doc = DocumentWithAnImage();
        ASSERT_TRUE(doc);
        AnswerDialogs(nullptr, [&c](CDwgSaveSettingDialog& dialog) {
            dialog.GetDlgItem<QComboBox>(CDwgSaveSettingDialog::IdImageType)->setCurrentIndex(c.imageIndex);
        });
        dialogs.asked.clear();
        dialogs.askedTypes.clear();
        // In "writable, yes" the IDYES goes to the overwrite question and the IDOK to the closing
        // message. In "another type" no question comes up, and the case's own answer, also IDOK,
        // closes that message.
        dialogs.messageAnswers = {c.answer, IDOK};
        EXPECT_EQ(doc->Export(dxf.toStdString().c_str()), c.exported ? TRUE : FALSE);
        QStringList asked;
        // The path is filled in only where the text has a %1; QString::arg would warn about the
        // closing message, which has none.
        for (const QString& text : c.asked)
            asked << (text.contains(QStringLiteral("%1")) ? text.arg(existing) : text);
        EXPECT_EQ(dialogs.asked, asked);
        if (!c.asked.isEmpty() && c.asked.front() == readOnly) {
            EXPECT_EQ(dialogs.askedTypes.front(), static_cast<UINT>(MB_OK | MB_ICONERROR));
        }
        if (!c.asked.isEmpty() && c.asked.front() == overwrite) {
            EXPECT_EQ(dialogs.askedTypes.front(), static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
        }
        // A refused export leaves no DXF behind either, so the images are checked before the
        // drawing is kept.
        EXPECT_EQ(QFile::exists(dxf), c.exported);
        // Only an export that was let through replaces the file of its own type.
        const bool replaced = c.exported && c.imageIndex == 0;
        EXPECT_EQ(Contents(existing) != QByteArray("old image"), replaced);
        if (c.imageIndex == 3) {
            EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("out_1.png"))));
        }
        // Gives the write permission back so that the temporary folder can be removed on platforms
        // that do not delete read-only files.
        QFile::setPermissions(existing, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TEST_F(AcadExchangeTest, SaveAsToADxfExportsAndLeavesTheDocumentAsItWas)
{
    auto doc = DocumentWithAnImage();
    ASSERT_TRUE(doc);
    doc->SetPathName(Path("plan.kvc").toStdString().c_str(), FALSE);
    doc->SetModifiedFlag(TRUE);
    const CString title = doc->GetTitle();
    AnswerDialogs();
    // The type chosen in the save dialog is DXF, while the document itself has a .kvc path.
    dialogs.chosenExtension = QStringLiteral("dxf");
    dialogs.saveAnswers = {Path("copy.dxf")};
    dialogs.messageAnswers = {IDOK};
    // TRUE would normally make the document take over the new path. The checks below show that a
    // DXF does not: it is exported, and path, title and modified flag stay.
    EXPECT_TRUE(doc->DoSave(nullptr, TRUE));
    EXPECT_EQ(dialogs.asked, QStringList{Text("ファイルの書き込みが完了しました。")});
    EXPECT_TRUE(QFile::exists(Path("copy.dxf")));
    // The picture goes into a file of its own beside the drawing, named after it with a number.
    // The dialog was confirmed unchanged, so BMP is the type it starts with.
    EXPECT_TRUE(QFile::exists(Path("copy_1.bmp")));
    EXPECT_EQ(doc->GetPathName().str(), Path("plan.kvc").toStdString());
    EXPECT_EQ(doc->GetTitle().str(), title.str());
    EXPECT_TRUE(doc->IsModified());
}
