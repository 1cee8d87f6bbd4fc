// Recovery copies of drawing documents: when they are written, their names and profile entries,
// failed writes, what removes them, restored documents and a process killed after a copy.
#include "ShellTestUtil.h"

#include "AtomicFile.h"
#include "CDocTemplate.h"
#include "CompoundFile.h"
#include "Draw2dDocument.h"
#include "Line2dFeature.h"
#include "OptionSettings.h"
#include "Paper2dFeature.h"
#include "RecoveryWriter.h"
#include "Registry.h"
#include "StorageTree.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each copy has a numbered subkey here, holding the path of the copy and of the original. The
// middle part must match the registry key and profile name that the fixture and the child process
// set, or the tests look in the wrong place. The closing backslash lets a subkey name be appended
// directly.
const char kRecoverySection[] = "SOFTWARE\\VARNEL\\KV!! Kelvaro\\2.0\\DocumentRecovery\\";

// A file that cannot be opened reads as empty, so a test that compares two readings must first
// make sure that one of them is not empty.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the folder first, because the recovery folder does not exist until something is written
// there.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A section that does not exist gives an empty list, the same as one without entries, so tests
// need not tell the two apart.
QStringList EntryNames()
{
    RegistryKey key;
    QStringList names;
    if (key.Open(kRecoverySection))
        for (const CString& name : key.EnumSubKeys())
            names << QString::fromStdString(name.str());
    return names;
}

// Gives an empty text when the entry is missing, which lets a caller poll for an entry that is
// still to come.
QString EntryValue(const char* name, const char* value)
{
    RegistryKey key;
    QString text;
    if (key.Open(CString(kRecoverySection) + name))
        key.QueryString(value, text);
    return text;
}

// Plants an entry the way an earlier run would have left it. It does not create the file that the
// entry names.
void AddEntry(const char* name, const QString& recovery, const QString& original)
{
    RegistryKey key;
    ASSERT_TRUE(key.Create(CString(kRecoverySection) + name));
    key.SetString("RecoveryFilePath", recovery);
    key.SetString("OriginalFilePath", original);
}

// One line more in the paper, in its own undo step.
void Change(CKV2Doc& doc)
{
    // The start point uses the current feature count, so no two lines coincide: the first runs
    // from (0, 0) to (10, 5), the second from (1, 0) to (11, 5). The closing check makes sure that
    // the change really asks for a recovery copy; without that the tests that follow would pass
    // for nothing.
    Draw2dDocument* model = doc.GetDrawDocument();
    Line2dFeature line;
    const int count = model->GetFeatureCount();
    line.SetPoint(gp_Pnt2d(count, 0), gp_Pnt2d(count + 10, 5));
    model->BeginUndoOperation("line");
    model->AddFeature(&line, model->GetPaperFeature(), 0);
    model->EndUndoOperation();
    ASSERT_EQ(doc.IsRecoveryNeeded(), 1);
}

// The features of the drawing in the file, or -1 when it does not open.
int FeatureCount(const QString& path)
{
    // Opens the file in a document of its own, so counting does not disturb the document under
    // test. The result -1 keeps an unreadable file apart from an empty drawing, which counts 0.
    CKV2Doc doc;
    if (!doc.OnOpenDocument(path.toStdString().c_str()))
        return -1;
    return doc.GetDrawDocument()->GetFeatureCount();
}

// A save dialog that lets something happen while it is open, as the recovery timer may.
class RecoveryDialogs : public CannedDialogService {
public:
    std::function<void()> whileOpen;
    QString GetSaveFileName(QWidget* owner, const QString& title, const QString& path, const QString& filter,
        QString* selected) override
    {
        // Runs before the canned answer is returned, so the hook acts while the save that asked
        // for the name is still under way.
        if (whileOpen)
            whileOpen();
        return CannedDialogService::GetSaveFileName(owner, title, path, filter, selected);
    }
};

// The application as the documents see it, not started: options, profile names, the writer.
class DocumentRecoveryTest : public ::testing::Test {
protected:
    // Builds the application without calling InitInstance, so no window and no offer of old copies
    // get in the way. The registry key and profile name set here decide where the entries are
    // kept.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        CKV2App::Services services;
        services.dialogs = &dialogs;
        app = std::make_unique<CKV2App>(std::move(services));
        app->SetRegistryKey("VARNEL");
        app->SetProfileName("KV!! Kelvaro\\2.0");
        // Previews and backups are off so that they cannot influence what the tests find; the
        // thumbnail test turns previews on again for itself.
        app->GetOptions()->SetPreviewSaveEnabled(0);
        app->GetOptions()->SetBackupSaveEnabled(0);
        // Takes the path without creating the folder, which the first test relies on. It ends with
        // a separator, so a file name can be appended directly.
        folder = GetAppDataFolder();
    }
    void TearDown() override
    {
        // The write fault is static and would reach into the next test. The folder's permissions
        // are restored in case a failed assertion left the test while the folder was read-only.
        CAtomicFile::SetWriteFaultForTesting(-1);
        if (!folder.isEmpty())
            ::chmod(QFile::encodeName(folder).constData(), 0700);
        app.reset();
    }

    // Path names a file among the user's drawings, Copy one in the recovery folder; both take
    // UTF-8 names.
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QString Copy(const char* name) const { return folder + QString::fromUtf8(name); }
    RecoveryWriter& Writer() const { return app->GetRecoveryWriter(); }

    // A new drawing under the path (no file) or, for a bare name, with that title.
    std::unique_ptr<CKV2Doc> NewDocument(const QString& pathOrTitle)
    {
        auto doc = std::make_unique<CKV2Doc>();
        EXPECT_TRUE(doc->OnNewDocument());
        // A slash marks a path. The path is set without a file being written, so the document is a
        // new drawing that merely carries a location.
        if (pathOrTitle.contains(QLatin1Char('/')))
            doc->SetPathName(pathOrTitle.toStdString().c_str());
        else
            doc->SetTitle(pathOrTitle.toStdString().c_str());
        return doc;
    }

    // Lets the writer's queued calls in until the document has nothing on its way.
    void Settle(const CKV2Doc& doc) const
    {
        // The writer delivers its outcome through the event loop, so the loop has to run while
        // waiting. After 20 seconds the wait gives up and the check below fails, instead of the
        // test hanging.
        QElapsedTimer clock;
        clock.start();
        while (Writer().IsPending(&doc) && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_FALSE(Writer().IsPending(&doc));
    }

    // One timer cycle for the document, its outcome delivered.
    BOOL Cycle(CKV2Doc& doc) const
    {
        // The result tells whether the request went through, not whether the file was written: a
        // write that fails later still gives TRUE here. Tests of failures therefore look at the
        // files and entries.
        const BOOL result = doc.SaveRecoveryCopy();
        Settle(doc);
        return result;
    }

    // Every file of the folder, hidden ones (a replace's temporary file) too.
    QStringList Files() const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // The members are destroyed in reverse order, so the profile folders outlast the rest, and the
    // dialogs outlast the application that was given their address.
    TempProfileFolders profile;
    RecoveryDialogs dialogs;
    std::unique_ptr<CKV2App> app;
    QTemporaryDir dir;
    QString folder;
};

} // namespace

// Follows one document through four cycles: unchanged, changed, unchanged again, changed again.
// The file is written in the second and fourth, each time under the same name and entry.
TEST_F(DocumentRecoveryTest, OnlyAChangeBringsACopyWhichTheNextChangeWritesAgain)
{
    ASSERT_FALSE(folder.isEmpty());
    // With the folder missing at the start, its existence later on can only come from a cycle that
    // wrote something.
    ASSERT_FALSE(QFileInfo::exists(folder));
    auto doc = NewDocument(Path("plan.kvc"));
    // Having nothing to do counts as success, and not even the folder is created.
    EXPECT_TRUE(Cycle(*doc));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(EntryNames().isEmpty());

    Change(*doc);
    EXPECT_TRUE(Cycle(*doc));
    const QString copy = Copy("~plan.kvr");
    EXPECT_EQ(Files(), QStringList{"~plan.kvr"});
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    // Folder and copy are accessible to their owner alone: 0700 for the folder, 0600 for the file.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(CCompoundFile::IsStorageFile(copy.toStdString().c_str()));
    EXPECT_EQ(FeatureCount(copy), 1);
    EXPECT_EQ(EntryNames(), QStringList{"1"});
    EXPECT_EQ(EntryValue("1", "OriginalFilePath"), Path("plan.kvc"));
    EXPECT_EQ(EntryValue("1", "RecoveryFilePath"), copy);
    // The document itself stays as it was.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(DocumentNameText(doc->GetTitle()), "plan.kvc");
    EXPECT_EQ(QString::fromStdString(doc->GetPathName().str()), Path("plan.kvc"));
    // The copy must not be written to the document's own location, where no file exists yet.
    EXPECT_FALSE(QFileInfo::exists(Path("plan.kvc")));

    // A cycle without a change leaves even a tampered copy alone.
    WriteAll(copy, "mark");
    EXPECT_TRUE(Cycle(*doc));
    EXPECT_EQ(ReadAll(copy), "mark");

    Change(*doc);
    EXPECT_TRUE(Cycle(*doc));
    EXPECT_EQ(Files(), QStringList{"~plan.kvr"});
    // The rewrite replaces the planted bytes with the whole drawing, now two lines, rather than
    // adding to the file.
    EXPECT_EQ(FeatureCount(copy), 2);
    EXPECT_EQ(EntryNames(), QStringList{"1"});
    EXPECT_EQ(EntryValue("1", "RecoveryFilePath"), copy);
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

// A save takes care of the pending change, and a document just opened has none, so both cycles
// succeed without writing a file or an entry.
TEST_F(DocumentRecoveryTest, OpenedOrSavedDocumentsGetNoCopy)
{
    auto saved = NewDocument(QStringLiteral("plan"));
    Change(*saved);
    ASSERT_TRUE(saved->DoSave(Path("plan.kvc").toStdString().c_str()));
    EXPECT_TRUE(Cycle(*saved));
    auto opened = std::make_unique<CKV2Doc>();
    ASSERT_TRUE(opened->OnOpenDocument(Path("plan.kvc").toStdString().c_str()));
    EXPECT_TRUE(Cycle(*opened));
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(EntryNames().isEmpty());
}

// The original path is what a later start uses to name the drawing. The kvc, kvt and jwk paths are
// kept whole; the other formats in the table are reduced to the bare name, "plan" for "plan.dwg".
// A document without a path gives its title.
TEST_F(DocumentRecoveryTest, OriginalPathIsThePathTheTitleOrTheBareNameOfAForeignDrawing)
{
    struct Case {
        const char* name;
        bool path;
        const char* original; // empty: the path itself
    } cases[] = {
        {"KV!!3", false, "KV!!3"},
        {"plan.kvc", true, ""},
        {"plan.kvt", true, ""},
        {"plan.dxf", true, "plan"},
        {"plan.dwg", true, "plan"},
        {"plan.jwc", true, "plan"},
        {"plan.jwk", true, ""},
        {"plan.jww", true, "plan"},
        {"plan.sfc", true, "plan"},
        {"plan.p21", true, "plan"},
    };
    for (const Case& c : cases) {
        auto doc = NewDocument(c.path ? Path(c.name) : QString::fromUtf8(c.name));
        // An empty expectation in the table stands for the full path, which is known only at run
        // time because the folder is temporary.
        const QString expected = *c.original ? QString::fromUtf8(c.original) : Path(c.name);
        EXPECT_EQ(doc->GetRecoveryOriginalPath(), expected) << c.name;
    }

    auto imported = NewDocument(Path("plan.dwg"));
    Change(*imported);
    EXPECT_TRUE(Cycle(*imported));
    EXPECT_EQ(EntryValue("1", "OriginalFilePath"), "plan");
    EXPECT_EQ(EntryValue("1", "RecoveryFilePath"), Copy("~plan.kvr"));
    auto untitled = NewDocument(QStringLiteral("KV!!3"));
    Change(*untitled);
    EXPECT_TRUE(Cycle(*untitled));
    // The imported drawing is still open and holds entry 1, so the untitled one gets 2. Its title
    // also supplies the file name of the copy.
    EXPECT_EQ(EntryValue("2", "OriginalFilePath"), "KV!!3");
    EXPECT_EQ(EntryValue("2", "RecoveryFilePath"), Copy("~KV!!3.kvr"));
}

// Two drawings with the same file name in different folders would collide in the single recovery
// folder. The second one gets " (1)" added, and its entry's original path still tells which
// drawing it belongs to.
TEST_F(DocumentRecoveryTest, EachDocumentTakesAFreeNameAndKeepsIt)
{
    auto first = NewDocument(Path("a/plan.kvc"));
    auto second = NewDocument(Path("b/plan.kvc"));
    Change(*first);
    Change(*second);
    EXPECT_TRUE(Cycle(*first));
    EXPECT_TRUE(Cycle(*second));
    EXPECT_EQ(FeatureCount(Copy("~plan.kvr")), 1);
    EXPECT_EQ(FeatureCount(Copy("~plan (1).kvr")), 1);
    EXPECT_EQ(EntryValue("1", "OriginalFilePath"), Path("a/plan.kvc"));
    EXPECT_EQ(EntryValue("1", "RecoveryFilePath"), Copy("~plan.kvr"));
    EXPECT_EQ(EntryValue("2", "OriginalFilePath"), Path("b/plan.kvc"));
    EXPECT_EQ(EntryValue("2", "RecoveryFilePath"), Copy("~plan (1).kvr"));

    // Later copies go where each went first.
    Change(*second);
    EXPECT_TRUE(Cycle(*second));
    Change(*first);
    Change(*first);
    EXPECT_TRUE(Cycle(*first));
    // One line plus two later ones make three in the first copy, one plus one make two in the
    // second. Swapped targets would show here, and so would a new name or entry for a later copy.
    EXPECT_EQ(FeatureCount(Copy("~plan.kvr")), 3);
    EXPECT_EQ(FeatureCount(Copy("~plan (1).kvr")), 2);
    EXPECT_EQ(EntryNames(), (QStringList{"1", "2"}));
}

// The planted file has no entry, so its presence alone must count as taken. The document's second
// copy may overwrite "~plan (1).kvr", since that file is its own, and closing removes just that
// one.
TEST_F(DocumentRecoveryTest, ACopyLeftByACrashedRunIsNeverOverwritten)
{
    WriteAll(Copy("~plan.kvr"), "crashed run");
    auto doc = NewDocument(QStringLiteral("plan"));
    Change(*doc);
    EXPECT_TRUE(Cycle(*doc));
    Change(*doc);
    EXPECT_TRUE(Cycle(*doc));
    EXPECT_EQ(ReadAll(Copy("~plan.kvr")), "crashed run");
    EXPECT_EQ(FeatureCount(Copy("~plan (1).kvr")), 2);
    EXPECT_EQ(EntryValue("1", "RecoveryFilePath"), Copy("~plan (1).kvr"));
    doc->OnCloseDocument();
    EXPECT_EQ(Files(), QStringList{"~plan.kvr"});
}

// Entries 1 and 3 are planted without their files. The gap at 2 is used before 4, and the
// neighbouring entries stay as they were.
TEST_F(DocumentRecoveryTest, TheNextEntryIsTheSmallestFreeNumber)
{
    AddEntry("1", Copy("~a.kvr"), "a");
    AddEntry("3", Copy("~c.kvr"), "c");
    auto doc = NewDocument(QStringLiteral("plan"));
    Change(*doc);
    EXPECT_TRUE(Cycle(*doc));
    EXPECT_EQ(EntryNames(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(EntryValue("2", "RecoveryFilePath"), Copy("~plan.kvr"));
    EXPECT_EQ(EntryValue("3", "OriginalFilePath"), "c");
}

// The plain name and the numbers 1 to 999 make a thousand names. When all are taken the search
// gives up: the cycle reports FALSE, the document gets no recovery path, and no file is
// overwritten.
TEST_F(DocumentRecoveryTest, NoCopyAfterAThousandTakenNames)
{
    WriteAll(Copy("~plan.kvr"), "taken");
    for (int n = 1; n < 1000; ++n)
        WriteAll(Copy("~plan (") + QString::number(n) + QStringLiteral(").kvr"), "taken");
    auto doc = NewDocument(QStringLiteral("plan"));
    Change(*doc);
    EXPECT_FALSE(Cycle(*doc));
    EXPECT_TRUE(doc->GetRecoveryFilePath().IsEmpty());
    EXPECT_EQ(Files().size(), 1000);
    EXPECT_FALSE(QFileInfo::exists(Copy("~plan (1000).kvr")));
    EXPECT_TRUE(EntryNames().isEmpty());
    EXPECT_EQ(ReadAll(Copy("~plan (999).kvr")), "taken");
}

// Makes the second copy fail in three ways: in the writer, in the file layer and through the
// folder's permissions. The outcome must be the same each time: the first copy stays intact and
// listed, the user is not bothered, and the next attempt waits for a new change.
TEST_F(DocumentRecoveryTest, AFailedWriteKeepsTheEarlierCopyAndItsEntryAndIsNotRetried)
{
    enum class Fault { WriterHook, DiskFull, ReadOnlyFolder };
    for (const Fault fault : {Fault::WriterHook, Fault::DiskFull, Fault::ReadOnlyFolder}) {
        SCOPED_TRACE(static_cast<int>(fault));
        if (fault == Fault::ReadOnlyFolder && ::geteuid() == 0)
            continue; // the superuser writes into any folder
        auto doc = NewDocument(Path("plan.kvc"));
        Change(*doc);
        ASSERT_TRUE(Cycle(*doc));
        const QString copy = Copy("~plan.kvr");
        // Checked for being empty because an unreadable file also reads as empty, and two empty
        // readings would compare equal.
        const QByteArray before = ReadAll(copy);
        ASSERT_FALSE(before.isEmpty());

        Change(*doc);
        switch (fault) {
        case Fault::WriterHook:
            Writer().SetFailuresForTesting(1);
            break;
        case Fault::DiskFull:
            CAtomicFile::SetWriteFaultForTesting(100);
            break;
        // Mode 0500 still allows reading and entering the folder, but no file can be created or
        // renamed in it.
        case Fault::ReadOnlyFolder:
            ::chmod(QFile::encodeName(folder).constData(), 0500);
            break;
        }
        // TRUE although the write fails: the request was accepted, and the failure comes
        // afterwards.
        EXPECT_TRUE(Cycle(*doc));
        // All faults are undone before the checks, so that reading the copy and removing it on
        // closing work normally whichever fault was active.
        CAtomicFile::SetWriteFaultForTesting(-1);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        EXPECT_EQ(ReadAll(copy), before);
        // The listing includes hidden files, so a temporary file left behind by the failed
        // replacement would be noticed.
        EXPECT_EQ(Files(), QStringList{"~plan.kvr"});
        EXPECT_EQ(EntryNames(), QStringList{"1"});
        EXPECT_EQ(EntryValue("1", "RecoveryFilePath"), copy);
        // The need is cleared by the attempt, not by its success. That is why the next cycle
        // writes nothing even though the fault is gone.
        EXPECT_EQ(doc->IsRecoveryNeeded(), 0);
        EXPECT_TRUE(Cycle(*doc));
        EXPECT_EQ(ReadAll(copy), before);
        EXPECT_TRUE(dialogs.asked.isEmpty());

        // Closing removes copy and entry, so the next fault starts with a free file name and with
        // entry 1 again.
        doc->OnCloseDocument();
        EXPECT_TRUE(Files().isEmpty());
        EXPECT_TRUE(EntryNames().isEmpty());
    }
}

// Previews are switched on to show that a recovery copy goes without a thumbnail stream even then.
TEST_F(DocumentRecoveryTest, FailedFirstWriteLeavesNoEntryAndNoThumbnailIsWritten)
{
    app->GetOptions()->SetPreviewSaveEnabled(1);
    auto doc = NewDocument(Path("plan.kvc"));
    Change(*doc);
    Writer().SetFailuresForTesting(1);
    EXPECT_TRUE(Cycle(*doc));
    EXPECT_EQ(Files(), QStringList{"~plan.kvr"});
    // The name is taken by an empty file before the contents are written, and that file stays
    // after the failure. The entry is made after a successful write, so a later start is not
    // offered an empty file.
    EXPECT_EQ(QFileInfo(Copy("~plan.kvr")).size(), 0);
    EXPECT_TRUE(EntryNames().isEmpty());

    Change(*doc);
    // The next change fills the reserved file instead of moving on to "~plan (1).kvr".
    EXPECT_TRUE(Cycle(*doc));
    CStorage root;
    CCompoundFile::ReadFile(Copy("~plan.kvr").toStdString().c_str(), root);
    EXPECT_NE(root.FindStream(CKV2Doc::DocumentStreamName), nullptr);
    EXPECT_EQ(root.FindStream(CKV2Doc::ThumbnailStreamName), nullptr);
    EXPECT_EQ(EntryNames(), QStringList{"1"});
}

// The copy goes when the document itself has been stored in a native drawing, kvc or kvt, or is
// closed. Other formats do not replace the drawing, and saving with replace set to FALSE writes a
// duplicate while the document remains unsaved under its own name, so the copy is still needed.
TEST_F(DocumentRecoveryTest, ANativeSaveOrClosingRemovesTheCopyAndOtherSavesKeepIt)
{
    struct Case {
        const char* target; // null: the document is closed
        BOOL replace;
        bool removed;
    } cases[] = {
        {"out.kvc", TRUE, true},
        {"out.kvt", TRUE, true},
        {nullptr, TRUE, true},
        {"out.kvb", TRUE, false},
        {"out.kvr", TRUE, false},
        {"out.dxf", TRUE, false},
        {"copy.kvc", FALSE, false},
        {"copy.kvt", FALSE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target ? c.target : "close");
        auto doc = NewDocument(Path("plan.kvc"));
        Change(*doc);
        ASSERT_TRUE(Cycle(*doc));
        // Confirms that the previous round left nothing behind; the file and entry checks below
        // depend on it.
        ASSERT_EQ(EntryNames(), QStringList{"1"});
        if (c.target == nullptr)
            doc->OnCloseDocument();
        else
            doc->DoSave(Path(c.target).toStdString().c_str(), c.replace);
        EXPECT_EQ(QFileInfo::exists(Copy("~plan.kvr")), !c.removed);
        EXPECT_EQ(EntryNames().isEmpty(), c.removed);
        // Where the save kept the copy, closing has to remove it, which also clears the way for
        // the next round.
        if (!c.removed) {
            doc->OnCloseDocument();
            EXPECT_TRUE(Files().isEmpty());
            EXPECT_TRUE(EntryNames().isEmpty());
        }
    }
}

// Closes a document while its copy is still being written. If closing did not wait, the writer
// could create the file and the entry after the clean-up and leave both behind.
TEST_F(DocumentRecoveryTest, ClosingWaitsForTheCopyOnItsWay)
{
    auto doc = NewDocument(Path("plan.kvc"));
    Change(*doc);
    // Holding the writer makes the order certain: the write is still pending when the test goes
    // on, however fast the disk is.
    Writer().SetPausedForTesting(true);
    EXPECT_TRUE(doc->SaveRecoveryCopy());
    EXPECT_TRUE(Writer().IsPending(doc.get()));
    // Released before closing, because closing waits for the write and a held writer could not
    // finish it.
    Writer().SetPausedForTesting(false);
    doc->OnCloseDocument();
    EXPECT_FALSE(Writer().IsPending(doc.get()));
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(EntryNames().isEmpty());
    // The queued call of that write finds nothing left to do.
    QCoreApplication::processEvents();
    EXPECT_TRUE(EntryNames().isEmpty());
}

// Covers two moments when a cycle has to step back: a copy of the same document is still on its
// way, or a save of it is running. Both give FALSE and leave the need set, so a later cycle can
// catch up.
TEST_F(DocumentRecoveryTest, ACopyOnItsWayOrARunningSaveWaitsForTheNextCycle)
{
    auto doc = NewDocument(Path("plan.kvc"));
    Change(*doc);
    Writer().SetPausedForTesting(true);
    EXPECT_TRUE(doc->SaveRecoveryCopy());
    Change(*doc);
    EXPECT_FALSE(doc->SaveRecoveryCopy());
    EXPECT_EQ(doc->IsRecoveryNeeded(), 1);
    Writer().SetPausedForTesting(false);
    Settle(*doc);
    // One line, although the document had two by the time the write went through: the writer works
    // from the state at the moment of the request.
    EXPECT_EQ(FeatureCount(Copy("~plan.kvr")), 1);
    EXPECT_TRUE(Cycle(*doc));
    EXPECT_EQ(FeatureCount(Copy("~plan.kvr")), 2);

    // The timer inside the Save As dialog of this document.
    Change(*doc);
    // Both start with the opposite of what is expected, so a hook that did not run would fail the
    // checks.
    BOOL during = TRUE;
    int neededDuring = 0;
    dialogs.whileOpen = [&] {
        // Called from within the file dialog of DoSave, where a timer of the running program could
        // also strike.
        during = doc->SaveRecoveryCopy();
        neededDuring = doc->IsRecoveryNeeded();
    };
    dialogs.saveAnswers.push_back(Path("other.kvc"));
    EXPECT_TRUE(doc->DoSave(nullptr));
    EXPECT_FALSE(during);
    EXPECT_EQ(neededDuring, 1);
    EXPECT_FALSE(Writer().IsPending(doc.get()));
    // The save holds all three lines, and being a native save it removes the recovery copy.
    EXPECT_EQ(FeatureCount(Path("other.kvc")), 3);
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(EntryNames().isEmpty());
}

// Plays a restart by hand: a saved drawing is placed in the recovery folder, listed as entry 4,
// opened from there and tied to its original. From then on the opened file is itself the recovery
// copy, so cycles must leave it alone and closing must delete it.
TEST_F(DocumentRecoveryTest, RestoredDocumentIsNeverCopiedAndItsFileGoesWhenItCloses)
{
    auto source = NewDocument(Path("plan.kvc"));
    Change(*source);
    ASSERT_TRUE(source->DoSave(Path("plan.kvc").toStdString().c_str()));
    const QString restoredCopy = Copy("plan.kvc");
    // No copy has been written in this test, so the folder must be created first; QFile::copy does
    // not do that.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(Path("plan.kvc"), restoredCopy));
    AddEntry("4", restoredCopy, Path("plan.kvc"));

    auto doc = std::make_unique<CKV2Doc>();
    ASSERT_TRUE(doc->OnOpenDocument(restoredCopy.toStdString().c_str()));
    doc->SetPathName(restoredCopy.toStdString().c_str());
    // Takes the original path, the path of the copy and the entry's name. The title then shows the
    // original file name with a mark for a restored drawing.
    EXPECT_TRUE(doc->SetRecoveryOrigin(CString(Path("plan.kvc").toStdString()), CString(restoredCopy.toStdString()), CString("4")));
    EXPECT_EQ(QString::fromStdString(doc->GetRestoredOriginalPath().str()), Path("plan.kvc"));
    EXPECT_EQ(QString::fromStdString(doc->GetRecoveryFilePath().str()), restoredCopy);
    EXPECT_EQ(doc->GetRecoveryKeyName().str(), "4");
    EXPECT_EQ(DocumentNameText(doc->GetTitle()), QString::fromUtf8("plan.kvc [復旧図面]"));

    const QByteArray before = ReadAll(restoredCopy);
    Change(*doc);
    // FALSE with the need still set: the change is not forgotten, but it reaches a file only when
    // the user saves.
    EXPECT_FALSE(Cycle(*doc));
    EXPECT_EQ(doc->IsRecoveryNeeded(), 1);
    EXPECT_EQ(Files(), QStringList{"plan.kvc"});
    EXPECT_EQ(ReadAll(restoredCopy), before);

    // Removes the copy and entry 4, while the original drawing outside the recovery folder stays.
    doc->OnCloseDocument();
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(EntryNames().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Path("plan.kvc")));
}

// The user may choose the restored file itself as the target of a save. It is then an ordinary
// drawing, and deleting it on closing would lose the work just saved.
TEST_F(DocumentRecoveryTest, RestoredDocumentSavedOverItsOwnFileKeepsIt)
{
    auto source = NewDocument(Path("plan.kvc"));
    Change(*source);
    ASSERT_TRUE(source->DoSave(Path("plan.kvc").toStdString().c_str()));
    const QString restoredCopy = Copy("plan.kvc");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(Path("plan.kvc"), restoredCopy));
    AddEntry("1", restoredCopy, Path("plan.kvc"));
    auto doc = std::make_unique<CKV2Doc>();
    ASSERT_TRUE(doc->OnOpenDocument(restoredCopy.toStdString().c_str()));
    doc->SetPathName(restoredCopy.toStdString().c_str());
    doc->SetRecoveryOrigin(CString(Path("plan.kvc").toStdString()), CString(restoredCopy.toStdString()), CString("1"));
    Change(*doc);

    // The save dialog answers with the path the document was opened from, and the message that
    // follows is answered with Yes.
    dialogs.saveAnswers.push_back(restoredCopy);
    dialogs.messageAnswers = {IDYES};
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_TRUE(EntryNames().isEmpty());
    // An empty original path means that the document no longer counts as restored, which is what
    // spares the file when it closes.
    EXPECT_TRUE(doc->GetRestoredOriginalPath().IsEmpty());
    doc->OnCloseDocument();
    // Two lines: the one saved at the start and the one added after restoring.
    EXPECT_EQ(FeatureCount(restoredCopy), 2);
}

// Run only as the child of the test below: one copy, then a second held by the writer, and
// the process is killed.
TEST(DocumentRecoveryChild, DISABLED_CopiesThenIsKilled)
{
    // The path comes in through the environment. Without it the test skips, so a run that includes
    // disabled tests does not kill itself.
    const QString original = qEnvironmentVariable("KV2_RECOVERY_CHILD");
    if (original.isEmpty())
        GTEST_SKIP();
    CannedDialogService dialogs;
    CKV2App::Services services;
    services.dialogs = &dialogs;
    CKV2App app(std::move(services));
    app.SetRegistryKey("VARNEL");
    app.SetProfileName("KV!! Kelvaro\\2.0");
    auto* doc = new CKV2Doc;
    ASSERT_TRUE(doc->OnNewDocument());
    doc->SetPathName(original.toStdString().c_str());
    Change(*doc);
    ASSERT_TRUE(doc->SaveRecoveryCopy());
    QElapsedTimer clock;
    clock.start();
    // The first copy must be complete and listed before the writer is held, since it is the one
    // the parent expects to find.
    while (app.GetRecoveryWriter().IsPending(doc) && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Holds the second copy on its way, so the kill strikes while a write is pending. SIGKILL
    // cannot be caught, and therefore no destructor or closing code tidies up.
    app.GetRecoveryWriter().SetPausedForTesting(true);
    Change(*doc);
    ASSERT_TRUE(doc->SaveRecoveryCopy());
    ::kill(::getpid(), SIGKILL);
}

namespace {
class RecoveryAfterKillTest : public ShellTest {
protected:
    // The drawings of the data folder, hidden ones too; the toolbar images file a start writes
    // there is not one of them.
    static QStringList DrawingFiles(const QString& folder)
    {
        QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        files.removeAll(QStringLiteral("UserToolbarImages.bmp"));
        return files;
    }
};
} // namespace

// Uses a real process because a test cannot kill itself and then look at what is left. The child
// inherits the environment of this process. Afterwards the application starts here and has to find
// what the child left.
TEST_F(RecoveryAfterKillTest, AKilledProcessLeavesCopyAndEntryForTheNextStart)
{
    QTemporaryDir work;
    const QString original = work.filePath(QStringLiteral("plan.kvc"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KV2_RECOVERY_CHILD"), original);
    // With sharding variables inherited, the child could assign its single test to another shard
    // and finish without running it.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    QProcess child;
    child.setProcessEnvironment(environment);
    // Starts this same test program again, narrowed to the child test, which is marked as disabled
    // and needs the second option to run.
    child.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=DocumentRecoveryChild.*"), QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(120000));
    // A process ended by a signal is reported as a crash. A normal exit would mean that the child
    // stopped at an assertion or skipped; its output is added to tell which.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();

    const QString folder = GetAppDataFolder();
    EXPECT_EQ(DrawingFiles(folder), QStringList{"~plan.kvr"});
    // The first copy alone, with one line: the second was held and must not have touched the file.
    EXPECT_EQ(FeatureCount(folder + QStringLiteral("~plan.kvr")), 1);
    EXPECT_EQ(EntryNames(), QStringList{"1"});
    EXPECT_EQ(EntryValue("1", "OriginalFilePath"), original);
    EXPECT_EQ(EntryValue("1", "RecoveryFilePath"), folder + QStringLiteral("~plan.kvr"));

    // The next start offers it and reopens the drawing.
    dialogs.messageAnswers = {IDYES};
    StartApp();
    CKV2Doc* restored = nullptr;
    // The start may open other documents too; the restored one is recognised by its original path,
    // which is empty for the others.
    for (CDocument* document : m_app->GetDocTemplates().front()->GetDocuments()) {
        auto* drawing = dynamic_cast<CKV2Doc*>(document);
        if (drawing && !drawing->GetRestoredOriginalPath().IsEmpty())
            restored = drawing;
    }
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(QString::fromStdString(restored->GetRestoredOriginalPath().str()), original);
    EXPECT_EQ(restored->GetDrawDocument()->GetFeatureCount(), 1);
    // Reopening moves the copy from "~plan.kvr" to the drawing's own file name, and the entry
    // follows, so another crash would still find it.
    EXPECT_EQ(EntryValue("1", "RecoveryFilePath"), folder + QStringLiteral("plan.kvc"));
}

// Run only as the child of the test below: the program itself, answering Yes when it offers
// copies. Offered none, it opens the drawing named by KV2_CRASH_CHILD, changes it and lets one
// recovery cycle list its copy. Then it says so on its output and waits to be killed.
TEST(RecoveryCrashChild, DISABLED_RunsUntilKilled)
{
    const QString original = qEnvironmentVariable("KV2_CRASH_CHILD");
    if (original.isEmpty())
        GTEST_SKIP();
    CannedDialogService dialogs;
    // One Yes is enough for a start that offers a copy. In a first run there is nothing to offer
    // and no message is asked.
    dialogs.messageAnswers = {IDYES};
    CKV2App::Services services;
    services.dialogs = &dialogs;
    services.workArea = [] { return QRect(0, 0, 1920, 1040); };
    CKV2App app(std::move(services));
    ASSERT_TRUE(app.InitInstance());
    // No message means that no copy was offered, so this is the first life: it has to create one.
    // In a later life the start has already reopened the copy, and the child just waits.
    if (dialogs.asked.isEmpty()) {
        auto* doc = dynamic_cast<CKV2Doc*>(app.OpenDocumentFile(original));
        ASSERT_NE(doc, nullptr);
        Change(*doc);
        // Calls the timer's procedure directly, so the test does not have to wait for its
        // interval.
        app.AutoBackupTimerProc();
        QElapsedTimer clock;
        clock.start();
        // The entry is written after the copy, so once it appears the copy is complete and the
        // process may be killed.
        while (EntryValue("1", "RecoveryFilePath").isEmpty() && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The line breaks around the word let the parent find it as a line of its own among the other
    // output.
    std::printf("\nchild-ready\n");
    // Output to a pipe is buffered; without flushing, the parent would wait for a line that is
    // still in the child's memory.
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    // Keeps the event loop running like the real program. The limit ends the child by itself if
    // the parent does not get to kill it.
    while (clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

namespace {

// Runs the child above until it is ready, then kills it; false when it never got ready.
bool RunChildAndKill(const QString& original)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KV2_CRASH_CHILD"), original);
    // Turns off the leak check of AddressSanitizer for the child; the value replaces whatever
    // options were inherited.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    QProcess child;
    child.setProcessEnvironment(environment);
    // Error output joins the normal output, so both appear in the failure message when the child
    // does not get ready.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=RecoveryCrashChild.*"), QStringLiteral("--gtest_also_run_disabled_tests")});
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    // Ends at the ready line, at the child's own end or after two minutes. The output is collected
    // in one buffer, so a ready line that arrives in two pieces is still recognised.
    while (!output.contains("\nchild-ready\n") && child.state() != QProcess::NotRunning && clock.elapsed() < 120000) {
        child.waitForReadyRead(100);
        output += child.readAll();
    }
    const bool ready = output.contains("\nchild-ready\n");
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    // Waits until the process is really gone: its exit status is valid only then, and the next
    // start must not meet a program still running on the same profile.
    child.waitForFinished(30000);
    EXPECT_TRUE(ready) << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    return ready;
}

} // namespace

// Sends one drawing through two kills and three starts. A reopened copy must stay listed until the
// user saves or closes it, or the second kill would lose the change that existed in the copy
// alone.
TEST_F(RecoveryAfterKillTest, ADrawingReopenedFromItsCopyIsOfferedAgainAfterTheNextKill)
{
    QTemporaryDir work;
    const QString original = QDir(work.path()).filePath(QStringLiteral("plan.kvc"));
    StartApp();
    CKV2Doc* drawing = ActiveDocument();
    ASSERT_NE(drawing, nullptr);
    Change(*drawing);
    ASSERT_TRUE(drawing->DoSave(original.toStdString().c_str()));
    // Ends the application of this process before the child starts, so the two do not work on the
    // same profile at once.
    EndApp();
    const QString folder = GetAppDataFolder();

    // Killed with its change in the copy only.
    ASSERT_TRUE(RunChildAndKill(original));
    EXPECT_EQ(EntryValue("1", "RecoveryFilePath"), folder + QStringLiteral("~plan.kvr"));
    // One line from the saved original and one from the child's change.
    EXPECT_EQ(FeatureCount(folder + QStringLiteral("~plan.kvr")), 2);

    // Yes: the copy is open under the drawing's name, and the program is killed again.
    ASSERT_TRUE(RunChildAndKill(original));
    // Still a single entry: reopening keeps number 1 and changes the path of the copy.
    EXPECT_EQ(EntryNames(), QStringList{"1"});
    EXPECT_EQ(EntryValue("1", "OriginalFilePath"), original);
    EXPECT_EQ(EntryValue("1", "RecoveryFilePath"), folder + QStringLiteral("plan.kvc"));
    // The old "~plan.kvr" is gone, so the copy was moved and not duplicated.
    EXPECT_EQ(DrawingFiles(folder), QStringList{"plan.kvc"});

    // Yes again: the same copy opens with what it held, and its entry stays.
    dialogs.messageAnswers = {IDYES};
    StartApp();
    // Exactly one question: the copy is offered once, and nothing else interrupts the start.
    EXPECT_EQ(dialogs.asked.size(), 1);
    CKV2Doc* restored = nullptr;
    for (CDocument* document : m_app->GetDocTemplates().front()->GetDocuments()) {
        auto* candidate = dynamic_cast<CKV2Doc*>(document);
        if (candidate && !candidate->GetRestoredOriginalPath().IsEmpty())
            restored = candidate;
    }
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(DocumentNameText(restored->GetRestoredOriginalPath()), original);
    // The document works on the file in the recovery folder, while the original path is kept
    // beside it for naming and for the entry.
    EXPECT_EQ(DocumentNameText(restored->GetPathName()), folder + QStringLiteral("plan.kvc"));
    EXPECT_EQ(restored->GetDrawDocument()->GetFeatureCount(), 2);
    // The copy already has the drawing's name from the previous start, so this time it is not
    // moved again.
    EXPECT_EQ(EntryValue("1", "RecoveryFilePath"), folder + QStringLiteral("plan.kvc"));
    EXPECT_EQ(DrawingFiles(folder), QStringList{"plan.kvc"});
    // Across all the kills the user's own file keeps its single line, since no one saved the
    // change to it.
    EXPECT_EQ(FeatureCount(original), 1);
}
