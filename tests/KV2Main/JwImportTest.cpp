// Jw_cad drawings opened and symbol files imported through the loaded Jw_cad converter: the
// messages, the settings dialog 604 and the undo step of an import.
#include "ShellTestUtil.h"

#include "CJwkImportSettingDialog.h"
#include "CKV2App.h"
#include "CKV2Doc.h"
#include "CLayerComboBox.h"
#include "ConverterLibrary.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "JwTestFile.h"
#include "JwwTestFile.h"
#include "LayerFeatureTable.h"
#include "LineDisplayModes.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using jwtest::JwcFile;
using jwtest::JwkFile;
using jwtest::Line;

namespace {

// The Japanese literals are UTF-8 bytes, so they have to be decoded here before they can be
// compared with a QString or have arg() applied.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The %1 takes the converter's error number. The tests below expect -1 for a cut JWC or JWK, -3
// for JWC bytes named .jww and -8 for a JWW cut in half.
const char* const kReadFailed = "ファイルの読み込みに失敗しました。エラー番号：%1";

// Canned dialogs that note what each open dialog offered.
class FileDialogRecorder : public CannedDialogService {
public:
    // What the caller asked for, as opposed to the canned answer it gets back.
    struct Asked {
        QString title;
        QString filter;
        QString selected;
        bool multiple = false;
    };
    // One entry per call in call order, a cancelled dialog included, so its size also counts how
    // often the file dialog was opened.
    std::vector<Asked> openAsked;

    QStringList GetOpenFileNames(QWidget* owner, const QString& title, const QString& directory, const QString& filter,
        QString* selectedFilter, bool multiple) override
    {
        // Noted before the base class runs, because selectedFilter is also an output and could
        // hold the answer's filter afterwards. A null pointer is recorded as an empty string.
        openAsked.push_back({title, filter, selectedFilter ? *selectedFilter : QString(), multiple});
        return CannedDialogService::GetOpenFileNames(owner, title, directory, filter, selectedFilter, multiple);
    }
};

// Works on CKV2Doc objects directly, with no main window: every file dialog, message and modal
// dialog goes to the canned service, which the tests load with answers beforehand and inspect
// afterwards.
class JwImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body but not TearDown, which therefore has to cope
        // with an app that was never made.
        ASSERT_TRUE(dir.isValid());
        CKV2App::Services services;
        // The app gets a plain pointer to a fixture member, so dialogs has to live longer than the
        // app.
        services.dialogs = &dialogs;
        app = std::make_unique<CKV2App>(std::move(services));
        app->SetRegistryKey("VARNEL");
        app->SetProfileName("KV!! Kelvaro\\2.0");
        ConverterLibrary::SetFolder(QStringLiteral(KV2_CONVERTER_DIR));
    }
    void TearDown() override
    {
        // The converter folder is static state that outlives the fixture, so it is put back to
        // empty for whatever test runs next in the process.
        ConverterLibrary::SetFolder(QString());
        app.reset();
    }

    // Puts a test file into the temporary folder and returns its full path. The name may include a
    // subfolder, which must exist already. An existing file is truncated, so a shorter second
    // version keeps no tail of the first.
    QString Write(const char* name, const std::string& bytes) const
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns a QString. No Text flag is given, so the bytes reach the disk
        // without newline translation.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        // The QFile is closed as it goes out of scope, which flushes the bytes before the caller
        // opens the path.
        return path;
    }

    // The settings dialog: the change to its controls, then OK; the dialog's answer.
    void AnswerSettings(std::function<void(CJwkImportSettingDialog&)> change = nullptr)
    {
        // Restarts the count, so settingsShown tells how many settings dialogs came up since the
        // latest call of this method.
        settingsShown = 0;
        // The handler runs later, inside OnImportComponents, so it keeps its own copy of change.
        // Anything change captures by reference must still exist at that time.
        dialogs.onModal = [this, change](QDialog* dialog) {
            auto* settings = dynamic_cast<CJwkImportSettingDialog*>(dialog);
            // A modal dialog of another kind is cancelled and not counted.
            if (settings == nullptr)
                return int(QDialog::Rejected);
            ++settingsShown;
            // The dialog is not really run, so its controls are set up by hand here; change can
            // reach them only after that.
            settings->OnInitDialog();
            if (change)
                change(*settings);
            // OnOK can refuse the input. A real dialog would stay open then, while here the
            // refusal counts as a cancel, so the import ends and the test does not hang.
            return settings->OnOK() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    }

    // Names in table order, which the tests compare with the order in which the files were chosen.
    // They are the model's own bytes, CP932 and not UTF-8.
    static std::vector<std::string> ComponentNames(const CKV2Doc& doc)
    {
        std::vector<std::string> names;
        const DrawComponent2dFeatureDefineTable* table = doc.GetDrawDocument()->GetComponentDefineTable();
        for (int i = 0; i < table->GetComponentDefineCount(); ++i)
            names.push_back(table->GetComponentDefineByIndex(i)->GetComponentName().GetString());
        return names;
    }

    // The smallest useful symbol: one default line, so that an imported component has a feature 0
    // whose layer can be checked.
    static std::string Symbol()
    {
        JwkFile jwk;
        jwk.lines.push_back(Line {});
        return jwk.Bytes();
    }

    // A JWW drawing of one line from (0, 0) to (10, 5) in group 3 ("plan", 1/10), layer 1.
    static std::string OneLineJww(uint32_t paperCode = 3)
    {
        // The writer emits bytes in call order, so the sequence below is the file layout: header,
        // a count of 1, the line itself, then a second list with a count of 0. A count that
        // disagrees with what follows it would make the file unreadable.
        jwwtest::Header header;
        header.paperCode = paperCode;
        header.groups[3].state = 3;
        header.groups[3].scale = 10;
        header.groups[3].name = "plan";
        jwwtest::Writer w;
        w.WriteHeader(header);
        w.Count(1);
        jwwtest::Common c;
        c.layerGroup = 3;
        c.layer = 1;
        w.Line(c, 0, 0, 10, 5);
        w.Count(0);
        return w.Bytes();
    }

    // Gives null when OnNewDocument fails, so callers assert the pointer before they use it.
    std::unique_ptr<CKV2Doc> NewDocument()
    {
        auto doc = std::make_unique<CKV2Doc>();
        return doc->OnNewDocument() ? std::move(doc) : nullptr;
    }

    // Members are destroyed in reverse order, so the app goes before the dialogs it points to and
    // before the profile folders, even if TearDown did not release it.
    TempProfileFolders profile;
    FileDialogRecorder dialogs;
    std::unique_ptr<CKV2App> app;
    QTemporaryDir dir;
    int settingsShown = 0;
};

} // namespace

TEST_F(JwImportTest, AJwcDrawingOpensWithItsDrawingsLayersAndPaper)
{
    JwcFile jwc;
    jwc.paperCode = 9;
    // The high digit is the layer group and the low digit the layer: 0x25 is layer 5 of group 2.
    // The line sits on the same one, hence the drawing named "2" and the current layer named "5"
    // below.
    jwc.positionLayer = 0x25;
    Line line;
    line.layer = 0x25;
    jwc.lines.push_back(line);
    const QString path = Write("drawing.jwc", jwc.Bytes());
    auto doc = std::make_unique<CKV2Doc>();
    ASSERT_TRUE(doc->OnOpenDocument(path.toUtf8().constData()));
    const Draw2dDocument* model = doc->GetDrawDocument();
    // Two drawings although a single group holds a figure: the other fifteen groups bring no
    // drawing of their own.
    EXPECT_EQ(model->GetDrawingFeatureCount(), 2);
    const DrawingFeatureBase* drawing = model->GetDrawingFeatureByName(CString("2"));
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->GetFeatureCount(), 1);
    EXPECT_EQ(model->GetLayerTable()->GetLayerName(model->GetCurrentLayerID()), CString("5"));
    double width = 0, height = 0;
    model->GetPaperSize(width, height);
    EXPECT_DOUBLE_EQ(width, 2378);
    EXPECT_DOUBLE_EQ(height, 1682);
    EXPECT_EQ(model->GetLineWidthDisplayMode(), LineWidthDisplayThinnest);
    EXPECT_FALSE(doc->IsModified());
    // Streaming the recorded messages makes a failure show which text came up unexpectedly.
    EXPECT_TRUE(dialogs.asked.isEmpty()) << dialogs.asked.join('|').toStdString();
}

TEST_F(JwImportTest, ADamagedJwcFailsWithItsNumberAndAJwcUnderAJwwNameIsNoJww)
{
    JwcFile jwc;
    jwc.lines.push_back(Line {});
    const std::string bytes = jwc.Bytes();
    // Ten bytes short: the start of the file is intact, so the failure comes from running out of
    // data and not from an unknown format.
    const QString cut = Write("cut.jwc", bytes.substr(0, bytes.size() - 10));
    auto doc = std::make_unique<CKV2Doc>();
    EXPECT_FALSE(doc->OnOpenDocument(cut.toUtf8().constData()));
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], U(kReadFailed).arg(-1));
    EXPECT_EQ(dialogs.askedTypes[0], UINT(MB_OK | MB_ICONWARNING));

    // The same bytes, this time complete. They fail as .jww with another number, which shows that
    // the reader is chosen by the file name's extension and not by the contents.
    const QString jww = Write("drawing.jww", bytes);
    auto other = std::make_unique<CKV2Doc>();
    EXPECT_FALSE(other->OnOpenDocument(jww.toUtf8().constData()));
    // The list still holds the first message, so the second is entry 1. The size is asserted first
    // because indexing past the end would abort the run.
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked[1], U(kReadFailed).arg(-3));
}

TEST_F(JwImportTest, AJwwDrawingOpensCentredOnItsPaper)
{
    const QString path = Write("drawing.jww", OneLineJww(2));
    auto doc = std::make_unique<CKV2Doc>();
    ASSERT_TRUE(doc->OnOpenDocument(path.toUtf8().constData()));
    EXPECT_TRUE(dialogs.asked.isEmpty()) << dialogs.asked.join('|').toStdString();
    const Draw2dDocument* model = doc->GetDrawDocument();
    // A named group gives "number:name", here "3:plan". The layer has no name in the file, so its
    // number alone, "1", is its name.
    const DrawingFeatureBase* drawing = model->GetDrawingFeatureByName(CString("3:plan"));
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(model->GetActiveDrawingFeature(), drawing);
    EXPECT_EQ(drawing->GetFeatureCount(), 1);
    EXPECT_EQ(model->GetLayerTable()->GetLayerName(model->GetCurrentLayerID()), CString("1"));
    double width = 0, height = 0;
    model->GetPaperSize(width, height);
    EXPECT_DOUBLE_EQ(width, 594);
    EXPECT_DOUBLE_EQ(height, 420);
    // The 100 x 50 line at 1 : 10 is 10 x 5 on the paper, about the paper's middle.
    EXPECT_NEAR(drawing->GetOrigin().X(), 297 - 5, 1e-9);
    EXPECT_NEAR(drawing->GetOrigin().Y(), 210 - 2.5, 1e-9);
    EXPECT_EQ(model->GetLineWidthDisplayMode(), LineWidthDisplayThinnest);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(JwImportTest, AJwwOfAnotherVersionOrDamagedIsNotOpened)
{
    // The first file is complete and refused for its version alone. The second has an accepted
    // version but lost its second half, so it gets past the version check and fails in the
    // reading.
    struct Case {
        uint32_t version;
        bool cut;
        QString message;
    };
    const Case cases[] = {
        {600, false,
            U("対応していないバージョンの Jw_cad for Windows で作成されたファイルです。\n"
              "バージョン 2.30 以降の Jw_cad for Windows で保存したファイルを指定してください。")},
        {351, true, U(kReadFailed).arg(-8)},
    };
    for (const Case& k : cases) {
        // Both lists are emptied for each case, so that the count of 1 and entry 0 below belong to
        // this file.
        dialogs.asked.clear();
        dialogs.askedTypes.clear();
        jwwtest::Header header;
        header.version = k.version;
        // The version goes to the writer as well as into the header, so that the records are laid
        // out as the header announces.
        jwwtest::Writer w(k.version);
        w.WriteHeader(header);
        w.Count(0);
        w.Count(0);
        std::string bytes = w.Bytes();
        if (k.cut)
            bytes.resize(bytes.size() / 2);
        const QString path = Write("other.jww", bytes);
        auto doc = std::make_unique<CKV2Doc>();
        EXPECT_FALSE(doc->OnOpenDocument(path.toUtf8().constData())) << k.version;
        ASSERT_EQ(dialogs.asked.size(), 1) << k.version;
        EXPECT_EQ(dialogs.asked[0], k.message);
        EXPECT_EQ(dialogs.askedTypes[0], UINT(MB_OK | MB_ICONWARNING));
    }
}

TEST_F(JwImportTest, ImportedComponentsAreOneUndoStep)
{
    Write("a.jwk", Symbol());
    Write("b.jwk", Symbol());
    auto doc = NewDocument();
    ASSERT_TRUE(doc);
    Draw2dDocument* model = doc->GetDrawDocument();
    // Whatever the new document left in the history goes, so that the undo checked below can only
    // be the import's.
    model->ClearUndoRedoHistory();
    const long layer = model->GetCurrentLayerID();
    // One answer with two paths stands for a multiple selection. It makes one settings dialog for
    // both files, not one for each.
    dialogs.openAnswers.push_back({dir.filePath("a.jwk"), dir.filePath("b.jwk")});
    AnswerSettings();
    doc->OnImportComponents();
    EXPECT_EQ(settingsShown, 1);
    ASSERT_EQ(dialogs.openAsked.size(), 1u);
    EXPECT_EQ(dialogs.openAsked[0].title, U("作図部品のインポート"));
    EXPECT_EQ(dialogs.openAsked[0].filter, U("JW_CAD JWK ファイル (*.jwk)"));
    EXPECT_TRUE(dialogs.openAsked[0].multiple);
    ASSERT_EQ(ComponentNames(*doc), (std::vector<std::string> {"a", "b"}));
    const DrawComponent2dFeatureDefine* a = model->GetComponentDefineTable()->GetComponentDefineByIndex(0);
    // The settings were accepted unchanged, which puts the symbol's line on the layer that was
    // current before the import.
    EXPECT_EQ(a->GetFeature(0)->GetLayerID(), layer);
    EXPECT_TRUE(dialogs.asked.isEmpty()) << dialogs.asked.join('|').toStdString();
    ASSERT_TRUE(model->CanUndo());
    // A single step has to remove both components and leave nothing further to undo. With a step
    // for each file, "a" would remain and CanUndo would still be true.
    model->Undo(1);
    EXPECT_TRUE(ComponentNames(*doc).empty());
    EXPECT_FALSE(model->CanUndo());
}

TEST_F(JwImportTest, TheNameClashQuestionReachesTheUserThroughTheLoader)
{
    Write("a.jwk", Symbol());
    auto doc = NewDocument();
    ASSERT_TRUE(doc);
    // The same file is imported twice. The first round finds the name free and asks nothing, so
    // two rounds give one question; Yes to it keeps both components, the newcomer as "a (2)".
    for (int answer : {IDYES, IDYES}) {
        dialogs.openAnswers.push_back({dir.filePath("a.jwk")});
        dialogs.messageAnswers.push_back(answer);
        AnswerSettings();
        doc->OnImportComponents();
    }
    EXPECT_EQ(ComponentNames(*doc), (std::vector<std::string> {"a", "a (2)"}));
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(dialogs.asked[0].startsWith(U("同じ名前の作図部品がすでに登録されています。")));
    EXPECT_EQ(dialogs.askedTypes[0], UINT(MB_YESNOCANCEL | MB_ICONQUESTION));
}

TEST_F(JwImportTest, ACutSymbolFileIsReportedAndTheEarlierComponentsWaitForTheUndo)
{
    Write("a.jwk", Symbol());
    const std::string symbol = Symbol();
    // Three bytes short, and second in the selection, so that "a" has already been read when the
    // failure occurs.
    Write("b.jwk", symbol.substr(0, symbol.size() - 3));
    auto doc = NewDocument();
    ASSERT_TRUE(doc);
    Draw2dDocument* model = doc->GetDrawDocument();
    model->ClearUndoRedoHistory();
    dialogs.openAnswers.push_back({dir.filePath("a.jwk"), dir.filePath("b.jwk")});
    AnswerSettings();
    doc->OnImportComponents();
    // The failure does not roll back "a". It stays in the table, and the undo below must still be
    // able to remove it.
    EXPECT_EQ(ComponentNames(*doc), std::vector<std::string> {"a"});
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], U(kReadFailed).arg(-1));
    model->Undo(1);
    EXPECT_TRUE(ComponentNames(*doc).empty());
}

TEST_F(JwImportTest, CancelAndForeignFilesImportNothing)
{
    Write("a.jwk", Symbol());
    Write("a.kvc", "not a drawing");
    auto doc = NewDocument();
    ASSERT_TRUE(doc);
    Draw2dDocument* model = doc->GetDrawDocument();
    model->ClearUndoRedoHistory();
    // The file dialog cancelled.
    AnswerSettings();
    // No file answer has been queued, which is how the canned service is told to cancel.
    doc->OnImportComponents();
    EXPECT_EQ(settingsShown, 0);
    // The settings dialog cancelled.
    dialogs.openAnswers.push_back({dir.filePath("a.jwk")});
    // Replaces the handler set by AnswerSettings. The count goes on from 0, so the 1 below is this
    // dialog.
    dialogs.onModal = [this](QDialog*) {
        ++settingsShown;
        return int(QDialog::Rejected);
    };
    doc->OnImportComponents();
    EXPECT_EQ(settingsShown, 1);
    EXPECT_TRUE(ComponentNames(*doc).empty());
    EXPECT_FALSE(model->CanUndo());
    // A typed .kvc name: no settings dialog, the converter gets an empty list.
    AnswerSettings();
    // The count was set back to 0 just above, so the 0 expected below means that no settings
    // dialog came up for this file.
    dialogs.openAnswers.push_back({dir.filePath("a.kvc")});
    doc->OnImportComponents();
    EXPECT_EQ(settingsShown, 0);
    EXPECT_TRUE(ComponentNames(*doc).empty());
    EXPECT_TRUE(dialogs.asked.isEmpty()) << dialogs.asked.join('|').toStdString();
}

TEST_F(JwImportTest, TheSettingsDialogWantsAReferencePathWhenItUsesTheReference)
{
    auto doc = NewDocument();
    ASSERT_TRUE(doc);
    // Driven without being shown: the model is handed over before OnInitDialog, which needs it to
    // fill the layer combo and select the current layer.
    CJwkImportSettingDialog dialog;
    dialog.SetDrawingModel(doc->GetDrawDocument());
    dialog.OnInitDialog();
    auto* combo = dialog.GetDlgItem<CLayerComboBox>(CJwkImportSettingDialog::IdLayerCombo);
    auto* path = dialog.GetDlgItem<QLineEdit>(CJwkImportSettingDialog::IdReferencePath);
    auto* reference = dialog.GetDlgItem<QRadioButton>(CJwkImportSettingDialog::IdReferenceLayers);
    auto* text = dialog.GetDlgItem<QCheckBox>(CJwkImportSettingDialog::IdUseReferenceText);
    ASSERT_TRUE(combo && path && reference && text);
    EXPECT_EQ(combo->GetCurrentLayerId(), doc->GetDrawDocument()->GetCurrentLayerID());
    EXPECT_EQ(combo->GetSelectableMode(), 22);
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_FALSE(path->isEnabled());
    // The two ways of choosing layers exclude each other: the reference choice turns the combo off
    // and the path on.
    reference->click();
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_TRUE(path->isEnabled());
    const QString refused = U("ファイルのパスが正しくありません。");
    // Three kinds of bad path: empty, a file that does not exist, and a folder that does. Each
    // keeps the dialog open and puts the focus back on the path.
    for (const QString& typed : {QString(), dir.filePath("missing.jwc"), dir.path()}) {
        path->setText(typed);
        EXPECT_FALSE(dialog.OnOK()) << typed.toStdString();
        ASSERT_FALSE(dialogs.asked.isEmpty());
        EXPECT_EQ(dialogs.asked.last(), refused);
        EXPECT_EQ(dialog.focusWidget(), path);
    }
    // The text choice alone asks for the path too.
    dialog.GetDlgItem<QRadioButton>(CJwkImportSettingDialog::IdKvLayer)->click();
    text->click();
    EXPECT_TRUE(path->isEnabled());
    path->clear();
    EXPECT_FALSE(dialog.OnOK());
    // 参照(&R)... fills the path from the file dialog; a cancelled one leaves it.
    const QString reachable = Write("ref.jwc", JwcFile().Bytes());
    // One answer for two calls of OnBrowse: the first takes it, the second finds none and counts
    // as cancelled. Both are recorded, hence the two entries in openAsked.
    dialogs.openAnswers.push_back({reachable});
    dialog.OnBrowse();
    EXPECT_EQ(path->text(), reachable);
    dialog.OnBrowse();
    EXPECT_EQ(path->text(), reachable);
    ASSERT_EQ(dialogs.openAsked.size(), 2u);
    EXPECT_EQ(dialogs.openAsked[0].title, U("参照 JWC ファイルの選択"));
    EXPECT_TRUE(dialogs.openAsked[0].filter.startsWith(U("JW_CAD JWC ファイル (*.jwc)")));
    EXPECT_FALSE(dialogs.openAsked[0].multiple);
    EXPECT_TRUE(dialog.OnOK());
    // The choices are read from the members after OnOK has accepted them: the program's own layer,
    // texts by the reference, and the path picked above.
    EXPECT_EQ(dialog.m_layerChoice, 0);
    EXPECT_EQ(dialog.m_useReferenceText, 1);
    EXPECT_EQ(ToQString(dialog.m_referencePath), reachable);
}

TEST_F(JwImportTest, ReferenceLayersChosenInTheDialogReachTheConverter)
{
    JwcFile reference;
    // The symbol file knows its layer by number only; the name comes from the reference. The index
    // 0x03 is group 0, layer 3, so the line must land on "3:Wall" in the group "0".
    reference.layerNames[0x03] = "Wall";
    const QString referencePath = Write("ref.jwc", reference.Bytes());
    JwkFile jwk;
    Line line;
    line.layer = 0x03;
    jwk.lines.push_back(line);
    Write("s.jwk", jwk.Bytes());
    auto doc = NewDocument();
    ASSERT_TRUE(doc);
    dialogs.openAnswers.push_back({dir.filePath("s.jwk")});
    // Capturing by reference is fine here, since the handler runs within OnImportComponents, while
    // referencePath is still in scope.
    AnswerSettings([&](CJwkImportSettingDialog& dialog) {
        dialog.GetDlgItem<QRadioButton>(CJwkImportSettingDialog::IdReferenceLayers)->click();
        dialog.GetDlgItem<QLineEdit>(CJwkImportSettingDialog::IdReferencePath)->setText(referencePath);
    });
    doc->OnImportComponents();
    const Draw2dDocument* model = doc->GetDrawDocument();
    ASSERT_EQ(ComponentNames(*doc), std::vector<std::string> {"s"});
    const LayerFeatureTable* layers = model->GetLayerTable();
    const long group = layers->GetLayerGroupIDFromName(-1, CString("0"));
    // A failed lookup gives a negative ID; stopping here keeps it from being used as the parent in
    // the next lookup.
    ASSERT_GE(group, 0);
    const long layer = layers->GetLayerIDFromName(group, CString("3:Wall"));
    ASSERT_GE(layer, 0);
    EXPECT_EQ(model->GetComponentDefineTable()->GetComponentDefineByIndex(0)->GetFeature(0)->GetLayerID(), layer);
}

TEST_F(JwImportTest, FilesUnderNamesThatCp932LacksOpenAsAnyOther)
{
    // Accented Latin letters, Hangul, a character outside JIS, and a name whose UTF-8 bytes
    // look like CP932 lead bytes before the dot.
    for (const char* name : {"Café", "도면", "𠮷野", "あ"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(QDir(dir.path()).mkdir(U(name)));
        // Folder and file carry the same name, as in "Café/Café.jwc", so the characters are tested
        // in both parts of the path.
        const std::string stem = std::string(name) + "/" + name;
        JwcFile jwc;
        jwc.lines.push_back(Line {});
        // A name inside the file is CP932, as the format has it.
        jwc.groupNames[0] = CStringFromUtf8("平面").str();
        const QString jwcPath = Write((stem + ".jwc").c_str(), jwc.Bytes());
        const QString jwwPath = Write((stem + ".jww").c_str(), OneLineJww());
        const QString jwkPath = Write((stem + ".jwk").c_str(), Symbol());

        for (const QString& path : {jwcPath, jwwPath}) {
            auto doc = std::make_unique<CKV2Doc>();
            ASSERT_TRUE(doc->OnOpenDocument(path.toUtf8().constData())) << path.toStdString();
            EXPECT_EQ(doc->GetDrawDocument()->GetFeatureCount(), 1);
            // Only the JWC was given the group name 平面; the JWW has its "plan" group instead.
            if (path == jwcPath)
                EXPECT_NE(doc->GetDrawDocument()->GetDrawingFeatureByName(CStringFromUtf8("0:平面")), nullptr);
        }
        auto doc = NewDocument();
        ASSERT_TRUE(doc);
        dialogs.openAnswers.push_back({jwkPath});
        AnswerSettings();
        doc->OnImportComponents();
        // The component is named after the file, in the model's CP932.
        EXPECT_EQ(ComponentNames(*doc), (std::vector<std::string> {CStringFromUtf8(name).str()}));
        EXPECT_TRUE(dialogs.asked.isEmpty()) << dialogs.asked.join('|').toStdString();
    }
}
