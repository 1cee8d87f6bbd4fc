// The file dialog's types and extension rules, saving a drawing (in place, Save As, backup
// copies) and the questions and clean-up of closing it.
#include "ShellTestUtil.h"

#include "AtomicFile.h"
#include "CKV2DocTemplate.h"
#include "CKV2FileDialog.h"
#include "CommandManager.h"
#include "DocumentClipboardSource.h"
#include "Draw2dDocument.h"
#include "OptionSettings.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Gives empty bytes for a missing or unreadable file, so a comparison proves something only when
// the expected bytes are not empty.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT_TRUE returns from this helper alone; the calling test is marked as failed but
// runs on.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Also notes the save dialog's title and starting path.
template <typename F>
bool RaisesInvalidArgument(F call)
{
    // The exception is caught by pointer and released with Delete, as MFC exceptions are. An
    // exception of another type passes through to the test.
    try {
        call();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}

// Notes the arguments of each file dialog before the base class supplies the queued answer. The
// tests can thus check what the user would have been shown as well as the outcome.
class SaveDialogs : public CannedDialogService {
public:
    // The three lists grow together, one entry for each save dialog, so the same index describes
    // the same dialog.
    QStringList titles;
    QStringList starts;
    QStringList filters;
    QString choose; // a text of the type the user picks
    QString GetSaveFileName(QWidget* owner, const QString& title, const QString& path, const QString& filter,
        QString* selected) override
    {
        titles << title;
        starts << path;
        filters << filter;
        // Qt separates the types with ";;". If several entries contain the text, the last one
        // wins; with an empty text the preselected type is left as it came.
        if (!choose.isEmpty())
            for (const QString& entry : filter.split(QStringLiteral(";;")))
                if (entry.contains(choose))
                    *selected = entry;
        return CannedDialogService::GetSaveFileName(owner, title, path, filter, selected);
    }
    // The open dialogs: title, filter, preselected type and whether several files may be chosen.
    QStringList openCalls;
    QStringList GetOpenFileNames(QWidget* owner, const QString& title, const QString& directory, const QString& filter,
        QString* selected, bool multiple) override
    {
        // Joined before the base call, so the third part is the type preselected by the caller and
        // not one set by the answer. A null pointer leaves that part empty.
        openCalls << QStringList{title, filter, selected ? *selected : QString(), multiple ? "multiple" : "single"}.join(QLatin1Char('|'));
        return CannedDialogService::GetOpenFileNames(owner, title, directory, filter, selected, multiple);
    }
};

// Notes the cursor while the file is written.
class CursorDoc : public CKV2Doc {
public:
    // Stays -1 until a save runs, and is also -1 when a save runs without an override cursor.
    int shapeWhileSaving = -1;
    BOOL OnSaveDocument(const char* lpszPathName) override
    {
        // Read on entry, so the caller of OnSaveDocument must already have set the cursor. Qt
        // returns null when no override cursor is active.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        shapeWhileSaving = cursor ? cursor->shape() : -1;
        return CKV2Doc::OnSaveDocument(lpszPathName);
    }
};

// Gives each test its own app, canned dialogs and temporary folder. The app keeps working with the
// fixture's dialogs object, so answers queued there reach the code under test.
class DocumentSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        CKV2App::Services services;
        services.dialogs = &dialogs;
        app = std::make_unique<CKV2App>(std::move(services));
        // Backups are on from the start, which the in-place save test relies on; it turns them off
        // itself for its last step.
        app->GetOptions()->SetPreviewSaveEnabled(0);
        app->GetOptions()->SetBackupSaveEnabled(1);
        app->LoadStdProfileSettings(4);
    }
    void TearDown() override
    {
        // The write fault is static and outlives a test. Clearing it here covers a test that an
        // ASSERT ends before its own reset; otherwise the next test's saves would fail too.
        CAtomicFile::SetWriteFaultForTesting(-1);
        // The app goes first, while the dialogs it was given and the temporary folder still exist.
        app.reset();
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Uses EXPECT_TRUE because the ASSERT macros cannot be used in a function that returns a
    // value.
    std::unique_ptr<CKV2Doc> NewDocument()
    {
        auto doc = std::make_unique<CKV2Doc>();
        EXPECT_TRUE(doc->OnNewDocument());
        return doc;
    }

    // A new drawing saved through Save As under the name.
    std::unique_ptr<CKV2Doc> SavedDocument(const QString& path)
    {
        // A new document has no path, so DoFileSave has to ask for one. The answer must therefore
        // be queued before the call.
        auto doc = NewDocument();
        dialogs.saveAnswers.push_back(path);
        EXPECT_TRUE(doc->DoFileSave());
        return doc;
    }

    // Members are built from top to bottom and destroyed in reverse, so the profile folders and
    // dialogs are there before the app and outlast it.
    TempProfileFolders profile;
    SaveDialogs dialogs;
    std::unique_ptr<CKV2App> app;
    QTemporaryDir dir;
};

} // namespace

TEST(FileDialogTypes, FlagsGiveTheTableOrderWithAllFilesLast)
{
    // The mask has six bits set, and the dialog lists six types.
    CKV2FileDialog dialog(FALSE, 0x3060C);
    ASSERT_EQ(dialog.GetEntryCount(), 6);
    const char* expected[] = {"kvc", "kvt", "dwg", "dxf", "sfc", "p21"};
    // Type numbers start at 1, so loop index 0 checks type 1, "kvc", and index 5 checks type 6,
    // "p21".
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dialog.GetFilterExtension(i + 1), Text(expected[i])) << i;
    EXPECT_TRUE(dialog.GetQtFilter().startsWith(Text("KV!! 図面ファイル (*.kvc);;KV!! テンプレートファイル (*.kvt)")));
    EXPECT_FALSE(dialog.GetQtFilter().contains(QStringLiteral("*.*")));

    // 0x10 is not part of the mask 0x3060C, so no default is chosen: the call returns 6 and the
    // default index stays 0. 0x200 is part of it and gives 3.
    EXPECT_EQ(dialog.SetDefaultFilter(0x10), 6);
    EXPECT_EQ(dialog.GetDefaultFilterIndex(), 0);
    EXPECT_EQ(dialog.SetDefaultFilter(0x200), 3);
    // 0 and 7 lie just outside the valid type numbers 1 to 6. File indexes start at 0 instead, and
    // GetFilePath(0) throws because no file has been chosen yet.
    EXPECT_TRUE(RaisesInvalidArgument([&] { dialog.GetFilterExtension(0); }));
    EXPECT_TRUE(RaisesInvalidArgument([&] { dialog.GetFilterExtension(7); }));
    EXPECT_TRUE(RaisesInvalidArgument([&] { dialog.GetFilePath(0); }));

    CKV2FileDialog all(TRUE, 0x3060C | 0x1 | 0x20);
    EXPECT_TRUE(all.GetQtFilter().endsWith(Text("すべてのファイル (*.*)")));
    EXPECT_TRUE(all.GetQtFilter().contains(QStringLiteral("(*.kvc *.kv2 *.kvt)")));

    // 259 characters is the longest name taken. One of 260 is ignored as a whole, not cut, so the
    // earlier name remains.
    dialog.SetFileName(QString(259, QLatin1Char('a')));
    dialog.SetFileName(QString(260, QLatin1Char('b')));
    EXPECT_EQ(dialog.GetFileName(), QString(259, QLatin1Char('a')));
}

TEST(FileDialogTypes, ExtensionRules)
{
    struct Case {
        const char* name;
        const char* extension;
        // On accept the extension is added in lower case unless the name already ends with it in
        // any case: "plan.kvc" with "DWG" becomes "plan.kvc.dwg", while "plan.KVT" with "kvt"
        // stays. An empty extension changes nothing.
        const char* accepted;
        // A type change swaps the last extension instead: "plan.kvc" with "DWG" becomes
        // "plan.dwg". A name without an extension gets none, and an empty extension strips the one
        // there.
        const char* typeChanged;
    } cases[] = {
        {"/d/plan", "kvt", "/d/plan.kvt", "/d/plan"},
        {"/d/plan.txt", "kvt", "/d/plan.txt.kvt", "/d/plan.kvt"},
        {"/d/plan.KVT", "kvt", "/d/plan.KVT", "/d/plan.kvt"},
        {"/d/plan.kvc", "DWG", "/d/plan.kvc.dwg", "/d/plan.dwg"},
        {"/d/plan.kvc", "", "/d/plan.kvc", "/d/plan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CKV2FileDialog::PathForAccept(Text(c.name), Text(c.extension)), Text(c.accepted)) << c.name;
        EXPECT_EQ(CKV2FileDialog::NameForTypeChange(Text(c.name), Text(c.extension)), Text(c.typeChanged)) << c.name;
    }
}

// The chosen name "plan" becomes "plan.kvt" through the default type, and only then is it compared
// with the files on disk.
TEST_F(DocumentSaveTest, FileDialogAsksBeforeReplacingAndGivesOpenPathsInOrder)
{
    WriteAll(Path("plan.kvt"), "old");
    CKV2FileDialog save(FALSE, 0x3060C);
    save.SetDefaultFilter(0x8);
    dialogs.saveAnswers = {Path("plan")};
    dialogs.messageAnswers = {IDNO};
    // No reopens the dialog. The second round finds no answer queued and counts as cancelled,
    // hence the result 0 and the two starting paths.
    EXPECT_EQ(save.DoModal(), 0);
    EXPECT_EQ(dialogs.asked, QStringList{Text("ファイル 'plan.kvt' は既に存在します。既存のファイルを置き換えますか？")});
    EXPECT_EQ(dialogs.starts.value(1), Path("plan.kvt")); // the dialog stayed open on the name
    EXPECT_EQ(save.GetFileCount(), 0);
    EXPECT_EQ(ReadAll(Path("plan.kvt")), QByteArray("old"));

    dialogs.saveAnswers = {Path("plan")};
    dialogs.messageAnswers = {IDYES};
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetFilePath(0), Path("plan.kvt"));

    CKV2FileDialog open(TRUE, 0x4);
    open.SetMultiSelect(TRUE);
    const QStringList three{Path("c.kvc"), Path("a.kvc"), Path("b.kvc")};
    // The outer list holds one answer per dialog, and this single answer carries three paths.
    dialogs.openAnswers = {three};
    ASSERT_EQ(open.DoModal(), IDOK);
    ASSERT_EQ(open.GetFileCount(), 3);
    // The paths are deliberately unsorted, so a dialog that sorted them would fail here.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(open.GetFilePath(i), three[i]);
    // With no answer left the dialog is cancelled, and the three paths of the previous run must
    // not remain.
    EXPECT_EQ(open.DoModal(), 0);
    EXPECT_EQ(open.GetFileCount(), 0);
}

TEST_F(DocumentSaveTest, SaveInPlaceKeepsThePreviousFileAsBackup)
{
    const QString path = Path("plan.kvc");
    auto doc = SavedDocument(path);
    EXPECT_FALSE(QFile::exists(Path("plan.kvb"))); // the first save makes none
    EXPECT_EQ(doc->GetPathName().str(), path.toStdString());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(dialogs.titles, QStringList{Text("名前を付けて保存")});
    EXPECT_TRUE(app->GetRecentFiles().contains(path));
    const QByteArray first = ReadAll(path);

    // A changed title makes the written bytes differ; without it the comparison with the first
    // file could not tell a new save from none.
    doc->GetProperties().SetTitle(CString("second"));
    doc->SetModifiedFlag(TRUE);
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(dialogs.titles.size(), 1); // in place, no dialog
    EXPECT_EQ(ReadAll(Path("plan.kvb")), first);
    EXPECT_NE(ReadAll(path), first);

    // A backup name that is a folder is refused; the save goes on.
    QFile::remove(Path("plan.kvb"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("plan.kvb")));
    const QByteArray second = ReadAll(path);
    doc->GetProperties().SetTitle(CString("third"));
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_NE(ReadAll(path), second);
    EXPECT_TRUE(QFileInfo(Path("plan.kvb")).isDir());

    // The folder has to go before the last check, since QFile::exists is also true for a folder.
    app->GetOptions()->SetBackupSaveEnabled(0);
    QDir(dir.path()).rmdir(QStringLiteral("plan.kvb"));
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_FALSE(QFile::exists(Path("plan.kvb")));
}

TEST_F(DocumentSaveTest, SaveAsByTypeKeepsOrTakesThePath)
{
    const QString path = Path("plan.kvc");
    auto doc = SavedDocument(path);
    // Set so that the check after the cancel can show that the flag was not cleared.
    doc->SetModifiedFlag(TRUE);
    const CString title = doc->GetTitle();

    // The list holds only what can be written (no DWG); a cancel changes nothing.
    EXPECT_FALSE(doc->DoSave(nullptr));
    // QList::last needs a list that is not empty, so this has to stop the test rather than just
    // report.
    ASSERT_FALSE(dialogs.filters.isEmpty());
    EXPECT_EQ(dialogs.filters.last(), Text("KV!! 図面ファイル (*.kvc);;KV!! テンプレートファイル (*.kvt);;"
                                           "AutoCAD DXF ファイル (*.dxf);;SXF フィーチャコメントファイル (*.sfc);;"
                                           "SXF STEP/AP202 ファイル (*.p21)"));
    EXPECT_EQ(doc->GetPathName().str(), path.toStdString());
    EXPECT_EQ(doc->GetTitle().str(), title.str());
    EXPECT_TRUE(doc->IsModified());

    // A backup name is written, the old path stays.
    EXPECT_TRUE(doc->DoSave(Path("copy.kvb").toStdString().c_str()));
    EXPECT_TRUE(QFile::exists(Path("copy.kvb")));
    // DoSave was given a path and so wrote without asking. The document still belongs to plan.kvc,
    // so the next plain save would not go to the backup name.
    EXPECT_EQ(doc->GetPathName().str(), path.toStdString());

    // A restored document saved as kvc takes the name and ends its restored state.
    doc->SetRestoredOriginalPath(CString(Path("orig/plan.kvc").toStdString().c_str()));
    doc->SetModifiedFlag(TRUE);
    dialogs.saveAnswers = {Path("other.kvc")};
    ASSERT_TRUE(doc->DoFileSave());
    // The document has a path of its own, yet its restored state makes DoFileSave ask. The dialog
    // starts at the original path, whose folder "orig" need not exist because it is only proposed.
    EXPECT_EQ(dialogs.starts.last(), Path("orig") + QStringLiteral("/plan.kvc"));
    EXPECT_EQ(doc->GetPathName().str(), Path("other.kvc").toStdString());
    EXPECT_TRUE(doc->GetRestoredOriginalPath().IsEmpty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(app->GetRecentFiles().contains(Path("other.kvc")));

    // A copy gets the copy title.
    dialogs.saveAnswers = {Path("third.kvc")};
    EXPECT_TRUE(doc->DoSave(nullptr, FALSE));
    EXPECT_EQ(dialogs.titles.last(), Text("コピーを名前を付けて保存"));
    // With FALSE as the second argument the file is written but the document does not move to it:
    // third.kvc exists beside the current other.kvc.
    EXPECT_EQ(doc->GetPathName().str(), Path("other.kvc").toStdString());
}

TEST_F(DocumentSaveTest, ProposalFromTheTitleForAForeignFile)
{
    auto doc = NewDocument();
    doc->SetPathName(Path("imported.dwg").toStdString().c_str());
    doc->SetTitle("part#2;x.dwg");
    EXPECT_FALSE(doc->DoFileSave()); // cancelled
    // The folder comes from the path and the name from the title. "part#2;x.dwg" is cut at "#" to
    // "part" and then gets ".kvc"; the file name "imported" plays no part.
    EXPECT_EQ(dialogs.starts.value(0), dir.path() + QStringLiteral("/part.kvc"));

    // An old flat file is never written: the proposal is its title as a drawing file.
    auto flat = NewDocument();
    flat->SetPathName(Path("old.kv2").toStdString().c_str());
    EXPECT_FALSE(flat->DoFileSave());
    // Here the old extension is kept as part of the name, so "old.kv2" is proposed as
    // "old.kv2.kvc".
    EXPECT_EQ(dialogs.starts.last(), dir.path() + QStringLiteral("/old.kv2.kvc"));

    // A read-only native file goes through the dialog too, proposed under its own name.
    const QString path = Path("locked.kvc");
    auto saved = SavedDocument(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    // SavedDocument has already opened one save dialog, so the check counts from here.
    const int asked = dialogs.titles.size();
    EXPECT_FALSE(saved->DoFileSave());
    EXPECT_EQ(dialogs.titles.size(), asked + 1);
    EXPECT_EQ(dialogs.starts.last(), path);
    // Write permission is given back so that the temporary folder is cleaned up with an ordinary
    // file in it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(DocumentSaveTest, AFailedSaveAsLeavesNoNewFileAndTheOldOneWhole)
{
    const QString path = Path("plan.kvc");
    auto doc = SavedDocument(path);
    const QByteArray before = ReadAll(path);
    doc->SetModifiedFlag(TRUE);
    dialogs.asked.clear();

    // The fault stays on for both saves below, until it is set back to -1.
    CAtomicFile::SetWriteFaultForTesting(100);
    dialogs.saveAnswers = {Path("new.kvc")};
    EXPECT_FALSE(doc->DoSave(nullptr));
    // The failed write must not leave a partial file under the new name.
    EXPECT_FALSE(QFile::exists(Path("new.kvc")));
    ASSERT_FALSE(dialogs.asked.isEmpty());
    EXPECT_EQ(dialogs.asked.last(), Text("ファイルの保存に失敗しました。"));
    EXPECT_TRUE(doc->IsModified());

    dialogs.saveAnswers = {path};
    // Without this Yes the save would end at the replace question and never reach the write that
    // is to fail.
    dialogs.messageAnswers = {IDYES}; // replace the existing file
    EXPECT_FALSE(doc->DoSave(nullptr));
    CAtomicFile::SetWriteFaultForTesting(-1);
    // Although the user agreed to replace the file, its old bytes must survive a write that fails.
    EXPECT_EQ(ReadAll(path), before);
    // The flag has to stay set, because SaveModified depends on it to ask again before the drawing
    // is closed.
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocumentSaveTest, SaveModifiedAsksForChangedAndRestoredDocuments)
{
    auto doc = SavedDocument(Path("plan.kvc"));
    dialogs.asked.clear();
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(dialogs.asked.isEmpty());

    struct Case {
        int answer;
        bool writeFault;
        // TRUE lets the closing go on. No gives TRUE without saving and Cancel gives FALSE. Yes
        // gives TRUE only if the save succeeds; a failed write gives FALSE, so the changes are not
        // lost.
        BOOL result;
    } cases[] = {{IDNO, false, TRUE}, {IDCANCEL, false, FALSE}, {IDYES, true, FALSE}, {IDYES, false, TRUE}};
    for (const Case& c : cases) {
        // Set again in each round, so that a round does not depend on what the previous answer did
        // to the flag.
        doc->SetModifiedFlag(TRUE);
        dialogs.asked.clear();
        dialogs.messageAnswers = {c.answer};
        CAtomicFile::SetWriteFaultForTesting(c.writeFault ? 100 : -1);
        EXPECT_EQ(doc->SaveModified(), c.result) << c.answer;
        CAtomicFile::SetWriteFaultForTesting(-1);
        // The first message is checked, since the round with the write fault may add a failure
        // message after the question.
        EXPECT_EQ(dialogs.asked.value(0), Text("%1 への変更を保存しますか?").arg(DocumentNameText(doc->GetTitle())));
    }

    // With the flag cleared, the question that follows can only come from the recovery origin.
    doc->SetModifiedFlag(FALSE);
    doc->SetRecoveryOrigin(CString(Path("plan.kvc").toStdString().c_str()), CString(Path("~plan.kvr").toStdString().c_str()),
        CString("1"));
    dialogs.asked.clear();
    dialogs.messageAnswers = {IDNO};
    EXPECT_TRUE(doc->SaveModified());
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(dialogs.asked[0].startsWith(Text("'%1' は、KV!! によって自動バックアップされたファイルです。").arg(DocumentNameText(doc->GetTitle()))));
    EXPECT_TRUE(dialogs.asked[0].contains(Text(" [復旧図面]")));
}

TEST_F(DocumentSaveTest, ClosingARestoredDocumentRemovesOnlyARecoveryFileOfTheDataFolder)
{
    const QString dataFolder = GetAppDataFolder();
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    // No separator is added, so the data folder's text is expected to end with one.
    const QString inside = dataFolder + QStringLiteral("~plan.kvr");
    const QString outside = Path("~plan.kvr");
    WriteAll(inside, "copy");
    WriteAll(outside, "copy");
    // Both files have the same name and content, so only their folder can decide which one is
    // removed. Each gets its own document.
    for (const QString& recovery : {outside, inside}) {
        auto doc = NewDocument();
        doc->SetRestoredOriginalPath(CString(Path("plan.kvc").toStdString().c_str()));
        doc->SetRecoveryFilePath(CString(recovery.toStdString().c_str()));
        doc->OnCloseDocument();
    }
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_FALSE(QFile::exists(inside));
}

namespace {
class DocumentTemplateOpenTest : public ShellTest { };
} // namespace

TEST_F(DocumentTemplateOpenTest, TemplateOpenWithoutAPathSaysSoAndMakesNothing)
{
    StartApp();
    ASSERT_FALSE(m_app->GetDocTemplates().empty());
    auto* docTemplate = dynamic_cast<CKV2DocTemplate*>(m_app->GetDocTemplates().front());
    ASSERT_NE(docTemplate, nullptr);
    // Taken before either call, so the checks hold however many documents StartApp has opened.
    const size_t before = docTemplate->GetDocuments().size();
    dialogs.asked.clear();
    EXPECT_EQ(docTemplate->OpenTemplateAsNew(nullptr), nullptr);
    EXPECT_EQ(dialogs.asked, QStringList{Text("空のドキュメントの作成に失敗しました。")});
    EXPECT_EQ(docTemplate->GetDocuments().size(), before);
    EXPECT_TRUE(m_app->GetRecentFiles().isEmpty());

    // Unlike OpenTemplateAsNew, this call accepts a null path and makes an untitled document,
    // which the template then lists. Neither call adds a recent file.
    auto* untitled = dynamic_cast<CKV2Doc*>(docTemplate->OpenRecoveryCopy(nullptr));
    ASSERT_NE(untitled, nullptr);
    EXPECT_TRUE(untitled->GetPathName().IsEmpty());
    EXPECT_FALSE(untitled->GetTitle().IsEmpty());
    EXPECT_EQ(docTemplate->GetDocuments().size(), before + 1);
    EXPECT_TRUE(m_app->GetRecentFiles().isEmpty());
}

namespace {
// Stands in for the clipboard's owner and notes which clean-up the closing document asks for. With
// "from" left null it belongs to no real document.
class FakeClipboardSource : public DocumentClipboardSource {
public:
    const CKV2Doc* from = nullptr;
    int features = 0;
    QStringList calls;
    bool IsFrom(const CKV2Doc* document) const override { return document == from; }
    int GetCarriedFeatureCount() const override { return features; }
    void Flush() override { calls << QStringLiteral("flush"); }
    void Empty() override { calls << QStringLiteral("empty"); }
};
} // namespace

TEST_F(DocumentSaveTest, ClosingKeepsASmallClipboardCopyAndAsksForALargeOne)
{
    struct Case {
        int features;
        int answer;
        bool asked;
        const char* call;
    } cases[] = {{9, IDNO, false, "flush"}, {10, IDYES, true, "flush"}, {10, IDNO, true, "empty"}};
    for (const Case& c : cases) {
        auto doc = NewDocument();
        FakeClipboardSource source;
        source.from = doc.get();
        source.features = c.features;
        DocumentClipboardSource::SetCurrent(&source);
        dialogs.asked.clear();
        dialogs.messageAnswers = {c.answer};
        doc->OnCloseDocument();
        // The current source is a pointer to a local object, so it must be taken back before the
        // round ends and the object is gone.
        DocumentClipboardSource::SetCurrent(nullptr);
        EXPECT_EQ(dialogs.asked.size(), c.asked ? 1 : 0) << c.features;
        if (c.asked) {
            EXPECT_TRUE(dialogs.asked.value(0).startsWith(Text("クリップボードに大きな KV!! の図面データがあります。")));
        }
        // Comparing the whole list also rules out a second call, such as a flush followed by an
        // empty.
        EXPECT_EQ(source.calls, QStringList{Text(c.call)}) << c.features;
    }

    // A source made from another document is left alone.
    auto doc = NewDocument();
    FakeClipboardSource other;
    // Well above the limit, so a question would appear if the owner were not checked first.
    other.features = 100;
    DocumentClipboardSource::SetCurrent(&other);
    dialogs.asked.clear();
    doc->OnCloseDocument();
    DocumentClipboardSource::SetCurrent(nullptr);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(other.calls.isEmpty());

    // The command manager lets go of a closed document.
    CommandManager* manager = app->GetCommandManager();
    ASSERT_NE(manager, nullptr);
    auto active = NewDocument();
    manager->SetActiveDocument(active.get());
    active->OnCloseDocument();
    EXPECT_EQ(manager->GetActiveDocument(), nullptr);
}

TEST_F(DocumentSaveTest, TheWaitCursorShowsWhileTheFileIsWritten)
{
    CursorDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    // The path is passed in, so no dialog is needed. The temporary string behind c_str() lives
    // until the whole statement ends, which covers the save.
    ASSERT_TRUE(doc.DoSave(Path("plan.kvc").toStdString().c_str()));
    EXPECT_EQ(doc.shapeWhileSaving, Qt::WaitCursor);
    // The override must be taken off again after the save, or the wait cursor would stay.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(DocumentSaveTest, OpenCommandsAskThroughTheProgramsFileDialog)
{
    // No open answers are queued, so both commands end as cancelled and only their requests are
    // checked.
    app->OnFileOpen();
    app->OnFileNewFromTemplate();
    ASSERT_EQ(dialogs.openCalls.size(), 2);
    // The parts are title, types, preselected type and selection mode. Opening drawings allows
    // several files and preselects the first type; opening a template offers a single type and one
    // file.
    EXPECT_EQ(dialogs.openCalls[0],
        Text("開く|KV!! 図面ファイル (*.kvc *.kv2 *.kvt);;AutoCAD 図面ファイル (*.dwg *.dxf);;JW_CAD 図面ファイル (*.jwc *.jww);;"
             "SXF ファイル (*.sfc *.p21);;すべてのファイル (*.*)|KV!! 図面ファイル (*.kvc *.kv2 *.kvt)|multiple"));
    EXPECT_EQ(dialogs.openCalls[1], Text("開く|KV!! テンプレートファイル (*.kvt)|KV!! テンプレートファイル (*.kvt)|single"));
}
