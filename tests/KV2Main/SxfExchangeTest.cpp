// Opening SFC and P21 files through the loaded SXF converter: dialog 602, the messages and what
// the document keeps.
#include "ShellTestUtil.h"

#include "CKV2App.h"
#include "CKV2Doc.h"
#include "CSxfLoadSettingDialog.h"
#include "CSxfSaveSettingDialog.h"
#include "ConverterLibrary.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "FeatureCreator.h"
#include "GdiplusImage.h"
#include "Image2dFeature.h"
#include "Line2dFeature.h"
#include "RegistryProfile.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <memory>

namespace {

// A feature-comment file: one displayed layer, black, a line on the sheet, and a line in
// white.
const char* const kSfc = R"SFC(ISO-10303-21;
HEADER;
FILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');
FILE_NAME('a.sfc','2023-06-01T09:00:00',('a'),('b'),'OTHER_CAD_API$$3.0','Other CAD','');
FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));
ENDSEC;
DATA;
/*SXF
#1 = layer_feature('\'L1\'','1')
SXF*/
/*SXF
#2 = pre_defined_colour_feature('\'black\'')
SXF*/
/*SXF
#3 = pre_defined_colour_feature('\'white\'')
SXF*/
/*SXF
#4 = pre_defined_font_feature('\'continuous\'')
SXF*/
/*SXF
#5 = width_feature('0.13')
SXF*/
/*SXF
#10 = line_feature('1','1','1','1','0.0','0.0','10.0','0.0')
SXF*/
/*SXF
#11 = line_feature('1','8','1','1','0.0','5.0','10.0','5.0')
SXF*/
/*SXF
#20 = drawing_sheet_feature('\'sheet\'','3','1','420','297')
SXF*/
ENDSEC;
END-ISO-10303-21;
)SFC";

// Fixture that runs documents against a real converter library with scripted dialogs. Modal
// dialogs go to dialogs.onModal, which the Answer helpers fill, and message boxes are recorded in
// dialogs.asked. A test sets its handler first, then opens or exports, then checks messages,
// stored settings and files.
class SxfExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        CKV2App::Services services;
        // The app gets a bare pointer; the fixture keeps ownership, and the member order below
        // makes dialogs outlive app.
        services.dialogs = &dialogs;
        app = std::make_unique<CKV2App>(std::move(services));
        app->SetRegistryKey("VARNEL");
        app->SetProfileName("KV!! Kelvaro\\2.0");
        // The folder is static state shared by the whole process, which is why TearDown sets it
        // again and one test can swap in another converter.
        ConverterLibrary::SetFolder(QStringLiteral(KV2_CONVERTER_DIR));
    }
    void TearDown() override
    {
        ConverterLibrary::SetFolder(QString());
        app.reset();
    }

    // Truncates, so a loop can reuse one name with new contents, and an empty string gives an
    // empty file.
    QString Write(const char* name, const std::string& bytes)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }

    // Dialog 602 with its check box set as given, then OK; or Cancel.
    void AnswerDialog(int whiteToBlack, bool ok = true)
    {
        // Captures by value, because the handler runs long after this function has returned.
        dialogs.onModal = [whiteToBlack, ok](QDialog* dialog) {
            // A dialog of another type is rejected, so an unexpected one makes the import fail
            // instead of being confirmed unseen.
            auto* load = dynamic_cast<CSxfLoadSettingDialog*>(dialog);
            if (!load || !ok)
                return int(QDialog::Rejected);
            // Initialise first, then set the box: OnOK must take the test's value, not the one the
            // dialog started with.
            load->OnInitDialog();
            load->GetDlgItem<QCheckBox>(CSxfLoadSettingDialog::IdWhiteToBlack)->setChecked(whiteToBlack != 0);
            return load->OnOK() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    }

    // Null means that the document refused the file; otherwise the caller owns the opened
    // document.
    std::unique_ptr<CKV2Doc> Open(const QString& path)
    {
        auto doc = std::make_unique<CKV2Doc>();
        if (!doc->OnOpenDocument(path.toStdString().c_str()))
            return nullptr;
        return doc;
    }

    // The colour numbers of the paper's features, in order.
    static std::vector<int> PaperColours(const CKV2Doc& doc)
    {
        const Draw2dDocument* model = doc.GetDrawDocument();
        const DrawingFeatureBase* paper = model->GetDrawingFeatureByID(model->GetPaperFeatureID());
        std::vector<int> colours;
        // Starting from -1 yields the paper's first record, and an id of 0 or less ends the walk.
        for (int id = model->GetNextFeatureRecordID(paper, -1); id > 0; id = model->GetNextFeatureRecordID(paper, id))
            colours.push_back(model->GetFeature(id)->GetColorNo());
        return colours;
    }

    // Dialog 603 with its five check boxes set as given (black to white, other-pen components,
    // negative-scale components, dimensions, displayed drawings only), then OK; or Cancel.
    void AnswerSaveDialog(std::array<int, 5> boxes, bool ok = true)
    {
        dialogs.onModal = [boxes, ok](QDialog* dialog) {
            auto* save = dynamic_cast<CSxfSaveSettingDialog*>(dialog);
            if (!save || !ok)
                return int(QDialog::Rejected);
            save->OnInitDialog();
            // Same order as the boxes array, since the loop pairs them by index: {1, 0, 1, 1, 0}
            // ticks the first, third and fourth of these. Changing the order here changes what
            // each test asks for.
            const UINT ids[] = {CSxfSaveSettingDialog::IdBlackToWhite, CSxfSaveSettingDialog::IdResolveDifferPenComponent,
                CSxfSaveSettingDialog::IdResolveMinusScaleComponent, CSxfSaveSettingDialog::IdResolveDimension,
                CSxfSaveSettingDialog::IdOnlyDisplayedDrawings};
            for (int i = 0; i < 5; ++i)
                save->GetDlgItem<QCheckBox>(ids[i])->setChecked(boxes[i] != 0);
            return save->OnOK() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    }

    // A new document with a line on the paper, and with an image when asked.
    static std::unique_ptr<CKV2Doc> Document(bool withImage)
    {
        auto doc = std::make_unique<CKV2Doc>();
        if (!doc->OnNewDocument())
            return nullptr;
        Draw2dDocument* model = doc->GetDrawDocument();
        const DrawingFeatureBase* paper = model->GetDrawingFeatureByID(model->GetPaperFeatureID());
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(30, 40));
        line.SetLayerID(model->GetCurrentLayerID());
        // A negative result is a failed add, which callers see as a null document.
        if (model->AddFeature(&line, paper, 0) < 0)
            return nullptr;
        if (withImage) {
            Gdiplus::Bitmap bitmap(8, 4, Gdiplus::PixelFormat32bppARGB);
            std::unique_ptr<Image2dFeature> image(
                FeatureCreator::CreateImageFeature(&bitmap, gp_Pnt2d(50, 10), LocateBottomLeft, 16, 8, 0));
            if (!image)
                return nullptr;
            image->SetLayerID(model->GetCurrentLayerID());
            const int added = model->AddFeature(image.get(), paper, 0);
            // Done before the result is looked at, so the image is released whether or not the add
            // succeeded.
            image->DeleteImage();
            if (added < 0)
                return nullptr;
        }
        return doc;
    }

    // A missing or unreadable file gives an empty array, so it neither equals the old contents nor
    // passes for a TIFF.
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempProfileFolders profile;
    CannedDialogService dialogs;
    std::unique_ptr<CKV2App> app;
    QTemporaryDir dir;
};

} // namespace

TEST_F(SxfExchangeTest, TheCheckBoxDecidesWhiteAndIsRemembered)
{
    const QString path = Write("a.sfc", kSfc);
    // 0 comes first, so the second pass also shows that a stored value is replaced.
    for (int whiteToBlack : {0, 1}) {
        SCOPED_TRACE(whiteToBlack);
        AnswerDialog(whiteToBlack);
        auto doc = Open(path);
        ASSERT_TRUE(doc);
        // The file's lines have colours 1 and 8. With the box clear they arrive as {1, 8}; with it
        // ticked the white 8 becomes 1, giving {1, 1}.
        EXPECT_EQ(PaperColours(*doc), (std::vector<int>{1, whiteToBlack ? 1 : 8}));
        // The default of -1 tells a setting that was never stored from a stored 0.
        EXPECT_EQ(RegistryProfile().ReadInteger("SxfLoad", "WhiteIsChagedKVBlack", -1), whiteToBlack);
    }
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

TEST_F(SxfExchangeTest, CancelImportsNothing)
{
    AnswerDialog(1, false);
    EXPECT_FALSE(Open(Write("a.sfc", kSfc)));
    EXPECT_TRUE(dialogs.asked.isEmpty());
    // Still the default: a cancelled dialog stores no setting either.
    EXPECT_EQ(RegistryProfile().ReadInteger("SxfLoad", "WhiteIsChagedKVBlack", -1), -1);
}

TEST_F(SxfExchangeTest, ADamagedOrTruncatedFileFailsWithTheLibrarysMessage)
{
    const std::string whole = kSfc;
    // Nothing at all, the first half, and all but the last 20 characters. The closing line with
    // its line break takes 18 of those, so the last cut also removes the semicolon and line break
    // of the final ENDSEC.
    for (size_t cut : {size_t(0), whole.size() / 2, whole.size() - 20}) {
        SCOPED_TRACE(cut);
        // Messages pile up over the passes, and the count below is for one file alone.
        dialogs.asked.clear();
        AnswerDialog(1);
        EXPECT_FALSE(Open(Write("cut.p21", whole.substr(0, cut))));
        ASSERT_EQ(dialogs.asked.size(), 1);
        const QString prefix = QString::fromUtf8("ファイルの読み込みに失敗しました。エラー番号：-1\n");
        EXPECT_TRUE(dialogs.asked[0].startsWith(prefix)) << dialogs.asked[0].toStdString();
        // The message must be longer than the fixed part: some text has to follow the error
        // number.
        EXPECT_GT(dialogs.asked[0].size(), prefix.size());
    }
}

TEST_F(SxfExchangeTest, ExportTakesTheFiveBoxesRemembersThemAndWrites)
{
    const QString done = QString::fromUtf8("ファイルの書き込みが完了しました。");
    // The same settings and checks serve both formats; only the extension differs.
    for (const char* name : {"out.sfc", "out.p21"}) {
        SCOPED_TRACE(name);
        auto doc = Document(false);
        ASSERT_TRUE(doc);
        dialogs.asked.clear();
        // Black to white is ticked, which the reading back at the end of the pass relies on. The
        // five values reappear in the stored table below.
        AnswerSaveDialog({1, 0, 1, 1, 0});
        const QString path = dir.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(doc->Export(path.toStdString().c_str()));
        // Compares the whole list, so a warning before the closing message would fail here too.
        EXPECT_EQ(dialogs.asked, QStringList{done});
        EXPECT_TRUE(QFile::exists(path));
        const std::pair<const char*, int> stored[] = {{"KVBlackIsChagedWhite", 1}, {"ResolveDifferPenCompWrite", 0},
            {"ResolveMinusScaleCompWrite", 1}, {"ResolveDimensionWrite", 1}, {"OnlyDisplayDrawingFeatureWrite", 0}};
        for (const auto& [entry, value] : stored)
            EXPECT_EQ(RegistryProfile().ReadInteger("SxfSave", entry, -1), value) << entry;

        // Black went out as white and comes back black.
        dialogs.asked.clear();
        // Replaces the handler for the save dialog, as onModal holds one at a time. The ticked box
        // turns white into black on the way in, so the line's colour goes from 1 to white and back
        // to 1.
        AnswerDialog(1);
        auto back = Open(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(PaperColours(*back), std::vector<int>{1});
    }
}

TEST_F(SxfExchangeTest, CancelInTheExportDialogWritesNothing)
{
    auto doc = Document(false);
    ASSERT_TRUE(doc);
    AnswerSaveDialog({0, 1, 1, 0, 1}, false);
    const QString path = dir.filePath(QStringLiteral("cancel.sfc"));
    EXPECT_FALSE(doc->Export(path.toStdString().c_str()));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(dialogs.asked.isEmpty());
    // The first box was 0 in the cancelled dialog, so reading -1 shows that not even a 0 was
    // stored.
    EXPECT_EQ(RegistryProfile().ReadInteger("SxfSave", "KVBlackIsChagedWhite", -1), -1);
}

TEST_F(SxfExchangeTest, AnExistingTiffIsAskedAboutBeforeAnythingIsWritten)
{
    const QString question = QString::fromUtf8("保存する SXF ファイル名と同じ名前のイメージファイル (TIFF) がすでに存在します。\n上書きしますか? ");
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        // A fresh folder for each answer, so files written in one pass cannot affect the next.
        QTemporaryDir folder;
        const QString sfc = folder.filePath(QStringLiteral("plan.sfc"));
        const QString tif = folder.filePath(QStringLiteral("plan.tif"));
        QFile old(tif);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Plain text and not a TIFF, so both an untouched and a replaced file can be told from the
        // contents.
        old.write("old image");
        old.close();
        auto doc = Document(true);
        ASSERT_TRUE(doc);
        bool dialogShown = false;
        AnswerSaveDialog({0, 1, 1, 0, 1});
        // Keeps the scripted answer and wraps it, so the test learns whether the dialog came up
        // while it is still filled in as usual.
        auto answerDialog = dialogs.onModal;
        dialogs.onModal = [&](QDialog* dialog) {
            dialogShown = true;
            return answerDialog(dialog);
        };
        dialogs.asked.clear();
        dialogs.askedTypes.clear();
        // The first answer is for the overwrite question, IDOK for the message after the writing.
        dialogs.messageAnswers = {answer, IDOK};
        EXPECT_EQ(doc->Export(sfc.toStdString().c_str()), answer == IDYES ? TRUE : FALSE);
        ASSERT_FALSE(dialogs.asked.isEmpty());
        EXPECT_EQ(dialogs.asked.front(), question);
        EXPECT_EQ(dialogs.askedTypes.front(), static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
        // No ends the export before the settings dialog; the question therefore comes first.
        EXPECT_EQ(dialogShown, answer == IDYES);
        EXPECT_EQ(QFile::exists(sfc), answer == IDYES);
        // Yes: the image is written over the old file as a TIFF.
        EXPECT_EQ(Contents(tif) == QByteArray("old image"), answer == IDNO);
        if (answer == IDYES) {
            // A TIFF begins with its byte order mark, II or MM, and either is accepted.
            EXPECT_TRUE(Contents(tif).startsWith("II*") || Contents(tif).startsWith("MM"));
        }
    }
}

TEST_F(SxfExchangeTest, ATiffNameOverTheLimitIsRefused)
{
    // The picture matters: it is what makes the export need a TIFF name.
    auto doc = Document(true);
    ASSERT_TRUE(doc);
    bool dialogShown = false;
    dialogs.onModal = [&](QDialog*) {
        dialogShown = true;
        return int(QDialog::Rejected);
    };
    // 243 characters and ".tif": 247.
    const QString sfc = dir.filePath(QString(243, QChar('n')) + QStringLiteral(".sfc"));
    // 247 characters still fit the 255 bytes that common Linux file systems allow for a name, so
    // the refusal is the program's own and comes before the dialog.
    EXPECT_FALSE(doc->Export(sfc.toStdString().c_str()));
    EXPECT_EQ(dialogs.asked, QStringList{QString::fromUtf8("ファイル名が長すぎます。")});
    EXPECT_FALSE(dialogShown);
    EXPECT_FALSE(QFile::exists(sfc));
}

TEST_F(SxfExchangeTest, AFailedWriteSaysSoAndLeavesNoFiles)
{
    auto doc = Document(true);
    ASSERT_TRUE(doc);
    AnswerSaveDialog({0, 1, 1, 0, 1});
    // The folder "missing" is never created, so there is nowhere to write the drawing or its
    // image.
    const QString sfc = dir.filePath(QStringLiteral("missing/plan.sfc"));
    EXPECT_FALSE(doc->ExportSxfFile(sfc.toStdString().c_str()));
    // One message only: with no TIFF in place there is no overwrite question ahead of the failure.
    ASSERT_EQ(dialogs.asked.size(), 1);
    const QString prefix = QString::fromUtf8("ファイルの書き込みに失敗しました。エラー番号：-1\n");
    EXPECT_TRUE(dialogs.asked[0].startsWith(prefix)) << dialogs.asked[0].toStdString();
    EXPECT_GT(dialogs.asked[0].size(), prefix.size());
    EXPECT_FALSE(QFile::exists(sfc));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/plan.tif"))));
}

TEST_F(SxfExchangeTest, AFailedWriteLeavesAnExistingTiffAsItWas)
{
    auto doc = Document(true);
    ASSERT_TRUE(doc);
    // A folder in the drawing's place: the file cannot replace it.
    const QString sfc = dir.filePath(QStringLiteral("plan.sfc"));
    ASSERT_TRUE(QDir().mkpath(sfc));
    const QString tif = dir.filePath(QStringLiteral("plan.tif"));
    QFile old(tif);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old image");
    old.close();
    AnswerSaveDialog({0, 1, 1, 0, 1});
    // Yes to the overwrite question, then OK to the failure message; the count of two and the
    // index 1 below follow from this.
    dialogs.messageAnswers = {IDYES, IDOK};
    EXPECT_FALSE(doc->ExportSxfFile(sfc.toStdString().c_str()));
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_TRUE(dialogs.asked[1].startsWith(QString::fromUtf8("ファイルの書き込みに失敗しました。"))) << dialogs.asked[1].toStdString();
    // Agreeing to overwrite is not enough to lose the old image: it has to be intact when the
    // drawing itself could not be put in place.
    EXPECT_EQ(Contents(tif), QByteArray("old image"));
    EXPECT_TRUE(QFileInfo(sfc).isDir());
}

TEST_F(SxfExchangeTest, AConverterWithoutItsWriteIsNotLoaded)
{
    // Takes the place of the folder from SetUp for this test; TearDown sets it again.
    ConverterLibrary::SetFolder(QStringLiteral(KV2_INCOMPLETE_SXF_CONVERTER_DIR));
    auto doc = Document(false);
    ASSERT_TRUE(doc);
    bool dialogShown = false;
    // Would accept, so a failed export cannot be put down to a cancelled dialog.
    dialogs.onModal = [&](QDialog*) {
        dialogShown = true;
        return int(QDialog::Accepted);
    };
    const QString path = dir.filePath(QStringLiteral("out.sfc"));
    EXPECT_FALSE(doc->Export(path.toStdString().c_str()));
    EXPECT_FALSE(Open(Write("a.sfc", kSfc)));
    EXPECT_FALSE(dialogShown);
    const QString refused = QString::fromUtf8("libKV2SxfConv.so を読み込めませんでした。");
    // One refusal for the export and one for the opening: a converter that lacks its write
    // function is turned down for reading as well.
    EXPECT_EQ(dialogs.asked, (QStringList{refused, refused}));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(SxfExchangeTest, AnImageGoesBesideADrawingOfAJapaneseNameOrTheExportFails)
{
    // The folder has a Japanese name too, so the whole path is tested and not just the file name.
    const QString folder = dir.filePath(QString::fromUtf8("図面"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::pair<const char*, const char*> names[] = {{"立面.sfc", "立面.tif"}, {"断面.p21", "断面.tif"}};
    for (const auto& [name, tiff] : names) {
        SCOPED_TRACE(name);
        auto doc = Document(true);
        ASSERT_TRUE(doc);
        dialogs.asked.clear();
        AnswerSaveDialog({0, 1, 1, 0, 1});
        const QString path = QDir(folder).filePath(QString::fromUtf8(name));
        EXPECT_TRUE(doc->Export(path.toStdString().c_str()));
        EXPECT_EQ(dialogs.asked, QStringList{QString::fromUtf8("ファイルの書き込みが完了しました。")});
        EXPECT_TRUE(Contents(QDir(folder).filePath(QString::fromUtf8(tiff))).startsWith("II*"));
        dialogs.asked.clear();
        AnswerDialog(1);
        // Reads the drawing back from where it was written, with the TIFF still beside it.
        auto back = Open(path);
        ASSERT_TRUE(back);
        const Draw2dDocument* model = back->GetDrawDocument();
        int images = 0;
        const DrawingFeatureBase* paper = model->GetDrawingFeatureByID(model->GetPaperFeatureID());
        for (int id = model->GetNextFeatureRecordID(paper, -1); id > 0; id = model->GetNextFeatureRecordID(paper, id))
            images += model->GetFeature(id)->GetFeatureType() == FeatureTypeImage ? 1 : 0;
        // Exactly one image after reopening shows that the name kept in the drawing leads back to
        // the TIFF.
        EXPECT_EQ(images, 1);
        EXPECT_TRUE(dialogs.asked.isEmpty()) << dialogs.asked.join('|').toStdString();
    }

    // A name CP932 cannot carry cannot name the image in the drawing: nothing is written.
    auto doc = Document(true);
    // This document is separate from those in the loop, whose names CP932 can carry.
    ASSERT_TRUE(doc);
    dialogs.asked.clear();
    // The dialog is confirmed, so the failure belongs to the writing and not to a cancel.
    AnswerSaveDialog({0, 1, 1, 0, 1});
    const QString korean = dir.filePath(QString::fromUtf8("도면.sfc"));
    EXPECT_FALSE(doc->Export(korean.toStdString().c_str()));
    ASSERT_EQ(dialogs.asked.size(), 1);
    // The number is -13 here, unlike the -1 of a target that cannot be written.
    EXPECT_TRUE(dialogs.asked[0].startsWith(QString::fromUtf8("ファイルの書き込みに失敗しました。エラー番号：-13\n")))
        << dialogs.asked[0].toStdString();
    EXPECT_FALSE(QFile::exists(korean));
    // The image must not be left behind alone when its drawing is refused.
    EXPECT_FALSE(QFile::exists(dir.filePath(QString::fromUtf8("도면.tif"))));
}
