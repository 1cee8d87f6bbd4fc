// The recovery offer at start-up, the automatic recovery timer, applying new options and the
// file-open commands of the application.
#include "ShellTestUtil.h"

#include "CDocTemplate.h"
#include "Draw2dDocument.h"
#include "InstanceChannel.h"
#include "KV2ProductInfo.h"
#include "OptionSettings.h"
#include "Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <atomic>
#include <climits>
#include <cstring>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Drives the application from seeded state to observed effects. A recovery test writes files into
// the application data folder and sub-keys into the registry's recovery section, queues the dialog
// answers and then starts the application, so the seeding has to be complete before StartApp.
// Results are read back from the registry, the disk, the questions kept in dialogs, and
// RecordingDoc::log, where documents note what was asked of them. The later tests call the timer,
// option and file-open methods of the application directly and check the timer object or the same
// logs.
const char kRecoverySection[] = "SOFTWARE\\VARNEL\\KV!! Kelvaro\\2.0\\DocumentRecovery\\";
const char kOptionsSection[] = "SOFTWARE\\VARNEL\\KV!! Kelvaro\\2.0\\Options\\";
const char kQuestion[] = "自動バックアップされたファイルがあります。これらのファイルを開きますか？\n"
                         "[いいえ] を選択した場合、すべての自動バックアップファイルが削除されます。";

// The default content makes a copy that opens; tests pass a content starting with "bad" for one
// that fails to open. ASSERT_TRUE leaves just this helper, so after a failure the calling test
// still runs on.
void WriteFile(const QString& path, const QByteArray& content = "drawing")
{
    // QFile::open does not create missing folders, and the target folder may not exist before the
    // application has run.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A null string leaves its value out of the sub-key, while an empty one is written as an empty
// value, so QString() and QStringLiteral("") seed two different kinds of incomplete entry. A
// backslash in the name makes a nested key.
void AddEntry(const char* name, const QString& recovery, const QString& original)
{
    RegistryKey key;
    ASSERT_TRUE(key.Create(CString(kRecoverySection) + name));
    if (!recovery.isNull())
        key.SetString("RecoveryFilePath", recovery);
    if (!original.isNull())
        key.SetString("OriginalFilePath", original);
}

// Lists the direct sub-keys, so a nested key does not show here. A missing section gives the same
// empty list as a section without entries.
std::vector<CString> EntryNames()
{
    RegistryKey key;
    return key.Open(kRecoverySection) ? key.EnumSubKeys() : std::vector<CString>();
}

// Gives a null string if the entry's key does not open, which then compares unequal to the path a
// test expects.
QString EntryValue(const char* name, const char* value)
{
    RegistryKey key;
    QString text;
    if (key.Open(CString(kRecoverySection) + name))
        key.QueryString(value, text);
    return text;
}

QStringList Names(const std::vector<CString>& names)
{
    QStringList list;
    for (const CString& name : names)
        list << QString::fromStdString(name.str());
    return list;
}

// Another instance that answers 0 to everything, on its own thread.
class FakeInstance {
public:
    // Binds and listens before the thread starts, so a connection made right after construction
    // waits in the backlog until Serve accepts it.
    FakeInstance()
    {
        m_path = InstanceChannel::SocketFolder() + QStringLiteral("0000000000000002-2");
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(m_path);
        // The copied bytes carry no terminating zero; the zero-initialised address supplies it.
        std::memcpy(address.sun_path, native.constData(), native.size());
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_fd, 8);
        // Started last, because Serve reads m_fd from its first pass on.
        m_thread = std::thread([this] { Serve(); });
    }
    // The order matters: the flag ends the loop, join waits for it (about 20 ms when idle), and
    // only then is the descriptor closed that Serve polls. Closing a Unix socket leaves its file
    // behind, so unlink removes it; otherwise later starts would still find an instance there.
    ~FakeInstance()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
        ::unlink(QFile::encodeName(m_path).constData());
    }
    int Requests() const { return m_requests; }

private:
    void Serve()
    {
        // Handles one client at a time and closes the connection after one request, whether or not
        // it was complete.
        while (!m_stop) {
            pollfd poller{m_fd, POLLIN, 0};
            // The 20 ms limit lets the loop look at m_stop again; a bare accept would block and
            // the destructor's join would hang. Timeout and error both go round again.
            if (::poll(&poller, 1, 20) <= 0)
                continue;
            const int client = ::accept(m_fd, nullptr, nullptr);
            if (client < 0)
                continue;
            // A request is one byte, whose value is ignored here, then a four-byte length in the
            // machine's byte order, then that many bytes of path.
            char header[5];
            if (::recv(client, header, 5, MSG_WAITALL) == 5) {
                quint32 length = 0;
                // Copied rather than cast, because the length starts at offset 1 and is not
                // aligned for a quint32.
                std::memcpy(&length, header + 1, 4);
                std::vector<char> path(length);
                // A request without a path has nothing more to read. Otherwise the path is read in
                // full and dropped, so that the answer follows a complete request.
                if (length == 0 || ::recv(client, path.data(), length, MSG_WAITALL) == static_cast<ssize_t>(length)) {
                    const char answer = 0;
                    ::send(client, &answer, 1, MSG_NOSIGNAL);
                    ++m_requests;
                }
            }
            ::close(client);
        }
    }

    QString m_path;
    int m_fd = -1;
    // Both atomics are shared between the test's thread and the serving thread: one carries the
    // stop request in, the other the request count out.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

class RecoveryTest : public ShellTest {
protected:
    // The base set-up comes first. The document class has to be in place before the application is
    // made, so that its documents are RecordingDoc objects and write to the log the tests compare.
    void SetUp() override
    {
        ShellTest::SetUp();
        documentClass = RUNTIME_CLASS(RecordingDoc);
        m_folder = GetAppDataFolder();
    }
    // Plain concatenation, which relies on m_folder ending with a separator.
    QString Copy(const QString& name) const { return m_folder + name; }

    QString m_folder;
};

} // namespace

// Answering No removes the whole list of entries, but a file goes only if its path lies directly
// in the folder and its name is one that a copy of the entry's original takes. Entries 1, 2 and 7
// meet this; the files of 3, 4, 5, 6 and 8 must survive although their entries vanish.
TEST_F(RecoveryTest, NoDeletesEveryListedCopyAndEverySubKeyButNothingElse)
{
    WriteFile(Copy("~plan.kvr"));
    WriteFile(Copy("~plan (1).kvr"));
    const QString outside = profileFolders.DataFolder() + QStringLiteral("/victim.kvc");
    // Has the right kind of name for a copy of victim.kvc but lies outside the application data
    // folder, so the name alone must not be enough to delete it.
    const QString outsideCopy = profileFolders.DataFolder() + QStringLiteral("/~victim.kvr");
    WriteFile(outside);
    WriteFile(outsideCopy);
    WriteFile(Copy("other.kvc"));
    AddEntry("1", Copy("~plan.kvr"), QStringLiteral("/d/plan.kvc"));
    AddEntry("2", Copy("~plan (1).kvr"), QStringLiteral("/d/plan.kvc"));
    // A key below entry 2 checks that entries are removed with what is nested in them.
    AddEntry("2\\deeper", Copy("~x.kvr"), QStringLiteral("/d/x.kvc"));
    AddEntry("3", outside, QStringLiteral("/d/victim.kvc"));
    AddEntry("4", outsideCopy, QStringLiteral("/d/victim.kvc"));
    // A file of the folder under a name that no copy of the entry's drawing takes.
    AddEntry("5", Copy("other.kvc"), QStringLiteral("/d/another.kvc"));
    WriteFile(Copy("~keep.kvr"));
    // The path cleans up to ~keep.kvr in the folder, yet it is not written as a direct child of
    // it, and the file is expected to stay.
    AddEntry("6", m_folder + QStringLiteral("sub/../~keep.kvr"), QStringLiteral("/d/keep.kvc"));
    // A copy that an earlier start reopened goes like the others.
    WriteFile(Copy("x (2).kvc"));
    AddEntry("7", Copy("x (2).kvc"), QStringLiteral("/d/x.kvc"));
    WriteFile(Copy("UserToolbarImages.bmp"));
    // The file name equals the original's name and the folder is right, but a bitmap is no drawing
    // copy, so this file of the application has to stay.
    AddEntry("8", Copy("UserToolbarImages.bmp"), QStringLiteral("/d/UserToolbarImages.bmp"));
    dialogs.messageAnswers = {IDNO};
    StartApp();

    EXPECT_EQ(dialogs.asked, QStringList{QString::fromUtf8(kQuestion)});
    EXPECT_TRUE(EntryNames().empty()) << Names(EntryNames()).join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(QFile::exists(Copy("~plan.kvr")));
    EXPECT_FALSE(QFile::exists(Copy("~plan (1).kvr")));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(outsideCopy));
    EXPECT_TRUE(QFile::exists(Copy("other.kvc")));
    EXPECT_TRUE(QFile::exists(Copy("~keep.kvr")));
    EXPECT_FALSE(QFile::exists(Copy("x (2).kvc")));
    EXPECT_TRUE(QFile::exists(Copy("UserToolbarImages.bmp")));
    // No listed copy may be opened on the way to being deleted.
    EXPECT_TRUE(RecordingDoc::log.isEmpty());
}

// Answering Yes renames a copy to its original's file name, points the entry at the new name and
// then opens it. Entries 1, 2, 8 and 9 open, 7 is renamed but fails, and 3, 4, 5, 6 and 10 are
// dropped. For entry 2, plan.kvc is already taken by entry 1, so it becomes "plan (2).kvc",
// although its original lies in another folder.
TEST_F(RecoveryTest, YesReopensCopiesUnderTheOriginalNamesAndDropsIncompleteEntries)
{
    WriteFile(Copy("~plan.kvr"));
    WriteFile(Copy("~plan (1).kvr"));
    WriteFile(Copy("~untitled.kvr"));
    WriteFile(Copy("~noorigin.kvr"));
    WriteFile(Copy("~bad.kvr"), "bad copy");
    WriteFile(Copy("~evil.kvr"));
    const QString outsideCopy = profileFolders.DataFolder() + QStringLiteral("/~victim.kvr");
    WriteFile(outsideCopy);
    AddEntry("1", Copy("~plan.kvr"), QStringLiteral("/d/plan.kvc"));
    AddEntry("2", Copy("~plan (1).kvr"), QStringLiteral("/e/plan.kvc"));
    AddEntry("3", QString(), QStringLiteral("/d/a.kvc"));                 // R missing
    AddEntry("4", QStringLiteral(""), QStringLiteral("/d/a.kvc"));        // R empty
    AddEntry("5", Copy("~noorigin.kvr"), QStringLiteral(""));             // O empty
    AddEntry("6", Copy("~gone.kvr"), QStringLiteral("/d/gone.kvc"));      // R does not exist
    AddEntry("7", Copy("~bad.kvr"), QStringLiteral("/d/bad.kvc"));        // fails to open
    AddEntry("8", Copy("~untitled.kvr"), QStringLiteral("KV!!3"));        // no extension
    AddEntry("9", Copy("~evil.kvr"), QStringLiteral("/d/../../../evil")); // only the name counts
    AddEntry("10", outsideCopy, QStringLiteral("/d/victim.kvc"));         // outside the folder
    dialogs.messageAnswers = {IDYES};
    StartApp();

    EXPECT_EQ(dialogs.asked.size(), 1);
    // Sub-keys come in name order: 1, 10, 2, ...
    const QStringList expected = {QStringLiteral("open ") + Copy("plan.kvc"),
        QStringLiteral("origin /d/plan.kvc|%1|1").arg(Copy("plan.kvc")), QStringLiteral("open ") + Copy("plan (2).kvc"),
        QStringLiteral("origin /e/plan.kvc|%1|2").arg(Copy("plan (2).kvc")), QStringLiteral("open ") + Copy("KV!!3.kvc"),
        QStringLiteral("origin KV!!3|%1|8").arg(Copy("KV!!3.kvc")), QStringLiteral("open ") + Copy("evil.kvc"),
        QStringLiteral("origin /d/../../../evil|%1|9").arg(Copy("evil.kvc"))};
    EXPECT_EQ(RecordingDoc::log, expected);
    // Entry 7 stays so that the copy that failed to open can still be found.
    EXPECT_EQ(Names(EntryNames()), (QStringList{"1", "2", "7", "8", "9"}));
    EXPECT_EQ(EntryValue("1", "RecoveryFilePath"), Copy("plan.kvc"));
    EXPECT_EQ(EntryValue("2", "RecoveryFilePath"), Copy("plan (2).kvc"));
    EXPECT_EQ(EntryValue("9", "RecoveryFilePath"), Copy("evil.kvc"));
    // The copy that failed keeps its new name and its entry, which names it so.
    EXPECT_TRUE(QFile::exists(Copy("bad.kvc")));
    EXPECT_EQ(EntryValue("7", "RecoveryFilePath"), Copy("bad.kvc"));
    // ~noorigin.kvr is in this list too: an entry without an original is dropped together with its
    // file. The file of entry 10, outside the folder, is left alone.
    for (const char* gone : {"~plan.kvr", "~plan (1).kvr", "~noorigin.kvr", "~bad.kvr", "~untitled.kvr", "~evil.kvr"})
        EXPECT_FALSE(QFile::exists(Copy(gone))) << gone;
    EXPECT_TRUE(QFile::exists(outsideCopy));
    // Following the dots in entry 9's original would have led out of the folder.
    EXPECT_FALSE(QFile::exists(profileFolders.DataFolder() + QStringLiteral("/evil.kvc")));
    CObArray documents;
    // The four reopened copies and the new drawing that start-up makes.
    EXPECT_EQ(m_app->GetDocuments(documents), 5);
}

// With plan.kvc and "plan (2).kvc" both present, the search for a free name goes on to "plan
// (3).kvc". Numbering starts at 2, since the plain name counts as the first.
TEST_F(RecoveryTest, ReopenedCopyNeverReplacesAnExistingFile)
{
    WriteFile(Copy("~plan.kvr"), "copy");
    WriteFile(Copy("plan.kvc"), "kept");
    WriteFile(Copy("plan (2).kvc"), "kept");
    AddEntry("1", Copy("~plan.kvr"), QStringLiteral("/d/plan.kvc"));
    dialogs.messageAnswers = {IDYES};
    StartApp();
    EXPECT_EQ(EntryValue("1", "RecoveryFilePath"), Copy("plan (3).kvc"));
    for (const char* name : {"plan.kvc", "plan (2).kvc"}) {
        QFile file(Copy(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The content is compared, not just the existence, because an overwritten file would exist
        // as well.
        EXPECT_EQ(file.readAll(), QByteArray("kept"));
    }
}

// A copy that already has a drawing's name in the folder is opened in place, so "again (3).kvc"
// keeps its number even though "again (2).kvc" is free. Numbers of reopened copies start at 2, so
// "again (1).kvc" is refused: its entry goes and the file stays. Copies with a leading tilde do
// use 1, as "~plan (1).kvr" shows in the tests above.
TEST_F(RecoveryTest, ACopyReopenedBeforeOpensWhereItIsAndNamesFollowTheOriginal)
{
    for (const char* name : {"again.kvc", "again (3).kvc", "~plan.v2.kvr", "again (1).kvc", "~t.kvr"})
        WriteFile(Copy(name));
    AddEntry("1", Copy("again.kvc"), QStringLiteral("/d/again.kvc"));
    AddEntry("2", Copy("again (3).kvc"), QStringLiteral("/e/again.kvc"));
    // The part after the dot is no drawing extension, so .kvc is appended and v2 is kept:
    // plan.v2.kvc.
    AddEntry("3", Copy("~plan.v2.kvr"), QStringLiteral("plan.v2")); // the name part of plan.v2.dxf
    AddEntry("4", Copy("again (1).kvc"), QStringLiteral("/d/again.kvc")); // no name a copy takes
    // A template's copy gets .kvt back, not .kvc.
    AddEntry("5", Copy("~t.kvr"), QStringLiteral("/d/t.kvt"));
    dialogs.messageAnswers = {IDYES};
    StartApp();

    const QStringList expected = {QStringLiteral("open ") + Copy("again.kvc"),
        QStringLiteral("origin /d/again.kvc|%1|1").arg(Copy("again.kvc")), QStringLiteral("open ") + Copy("again (3).kvc"),
        QStringLiteral("origin /e/again.kvc|%1|2").arg(Copy("again (3).kvc")), QStringLiteral("open ") + Copy("plan.v2.kvc"),
        QStringLiteral("origin plan.v2|%1|3").arg(Copy("plan.v2.kvc")), QStringLiteral("open ") + Copy("t.kvt"),
        QStringLiteral("origin /d/t.kvt|%1|5").arg(Copy("t.kvt"))};
    EXPECT_EQ(RecordingDoc::log, expected);
    EXPECT_EQ(Names(EntryNames()), (QStringList{"1", "2", "3", "5"}));
    EXPECT_EQ(EntryValue("1", "RecoveryFilePath"), Copy("again.kvc"));
    EXPECT_EQ(EntryValue("2", "RecoveryFilePath"), Copy("again (3).kvc"));
    EXPECT_EQ(EntryValue("3", "RecoveryFilePath"), Copy("plan.v2.kvc"));
    EXPECT_TRUE(QFile::exists(Copy("again (1).kvc")));
    EXPECT_FALSE(QFile::exists(Copy("again (2).kvc")));
}

// Three starts: with an instance that answers, with a socket file nobody listens on, and with the
// entries removed. The first two must leave entry and copy untouched, because they may belong to
// the other instance.
TEST_F(RecoveryTest, NothingIsAskedWithAnotherInstanceRunningOrWithoutEntries)
{
    WriteFile(Copy("~plan.kvr"));
    AddEntry("1", Copy("~plan.kvr"), QStringLiteral("/d/plan.kvc"));
    {
        // Scoped so that the fake instance outlives EndApp and its socket file is gone before the
        // next start.
        FakeInstance other;
        StartApp();
        // Proves that the application really contacted the other instance; without it the missing
        // question could have another cause.
        EXPECT_GE(other.Requests(), 1);
        EXPECT_TRUE(dialogs.asked.isEmpty());
        EXPECT_EQ(Names(EntryNames()), QStringList{"1"});
        EXPECT_TRUE(QFile::exists(Copy("~plan.kvr")));
        EndApp();
    }
    // An instance that is still starting (its socket not yet listening) runs all the same.
    const QString starting = InstanceChannel::SocketFolder() + QStringLiteral("0000000000000003-%1").arg(QCoreApplication::applicationPid());
    {
        // Bound but not put into the listening state, then closed: the file remains and connecting
        // to it is refused. Its name ends in the process ID of this test, which is alive, so the
        // instance has to count as running.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(starting);
        std::memcpy(address.sun_path, native.constData(), native.size());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    StartApp();
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EndApp();
    // Nothing else removes this file, and left in place it would suppress the question in the last
    // start for the wrong reason.
    QFile::remove(starting);

    RegistryKey::DeleteKey(kRecoverySection);
    StartApp();
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

// Minutes become milliseconds, with 0 for zero and negative input. 35791 * 60000 = 2147460000
// still fits in an int; 35792 * 60000 = 2147520000 exceeds 2147483647 and is capped at INT_MAX.
TEST(AutoRecoverPeriodTest, ComputedInSixtyFourBitsAndCapped)
{
    const struct {
        int minutes;
        int period;
    } cases[] = {{0, 0}, {-5, 0}, {INT_MIN, 0}, {1, 60000}, {10, 600000}, {35791, 2147460000}, {35792, INT_MAX},
        {INT_MAX, INT_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(CKV2App::AutoRecoverPeriod(c.minutes), c.period) << c.minutes;
}

// Goes through the places that could arm the timer: start-up, the end of a cycle, and switching
// recovery off and on again. A QTimer started with interval 0 would fire whenever the event loop
// is idle, so a period of 0 has to mean no timer.
TEST_F(RecoveryTest, ZeroRecoverTimeArmsNoTimerAnywhere)
{
    {
        // Written before StartApp, as the options are read at start-up; the block closes the key
        // first.
        RegistryKey key;
        ASSERT_TRUE(key.Create(kOptionsSection));
        key.SetDWORD("AutoRecoverTime", 0);
    }
    StartApp();
    ASSERT_EQ(m_app->GetOptions()->GetAutoRecoverTime(), 0);
    EXPECT_FALSE(m_app->GetAutoBackupTimer().isActive());
    m_app->AutoBackupTimerProc();
    EXPECT_FALSE(m_app->GetAutoBackupTimer().isActive());
    OptionSettings options(*m_app->GetOptions());
    options.SetAutoRecoverEnabled(0);
    m_app->ApplyOptions(options);
    options.SetAutoRecoverEnabled(1);
    m_app->ApplyOptions(options);
    EXPECT_FALSE(m_app->GetAutoBackupTimer().isActive());
}

// The default of 10 minutes gives 600000 ms. The timer is single-shot, so a further cycle happens
// only if AutoBackupTimerProc arms it again.
TEST_F(RecoveryTest, SwitchingRecoveryOffStopsTheTimerAndOnStartsAFullPeriod)
{
    StartApp();
    const QTimer& timer = m_app->GetAutoBackupTimer();
    ASSERT_TRUE(timer.isActive());
    EXPECT_TRUE(timer.isSingleShot());
    EXPECT_EQ(timer.interval(), 600000);
    OptionSettings options(*m_app->GetOptions());
    options.SetAutoRecoverEnabled(0);
    m_app->ApplyOptions(options);
    EXPECT_FALSE(timer.isActive());
    options.SetAutoRecoverEnabled(1);
    options.SetAutoRecoverTime(3);
    m_app->ApplyOptions(options);
    ASSERT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 180000);
    // More than 179 of the 180 seconds left shows that a new period began when recovery was
    // switched on.
    EXPECT_GT(timer.remainingTime(), 179000);
    // A cycle after recovery was switched off arms nothing again.
    options.SetAutoRecoverEnabled(0);
    // Writes the options directly instead of through ApplyOptions, so the timer is still running
    // when the cycle starts. AutoBackupTimerProc itself has to notice the flag and leave no timer
    // active.
    m_app->GetOptions()->CopyFrom(options);
    m_app->AutoBackupTimerProc();
    EXPECT_FALSE(timer.isActive());
}

// Start-up makes KV!!1 and the three calls make KV!!2 to KV!!4, so busy is KV!!3. Its open undo
// step keeps it out of the cycle, while the documents after it are still asked.
TEST_F(RecoveryTest, CycleAsksEveryDocumentInOrderSkipsAnOpenUndoStepAndRearms)
{
    StartApp();
    ASSERT_NE(m_app->OnFileNew(), nullptr);
    auto* busy = dynamic_cast<CKV2Doc*>(m_app->OnFileNew());
    ASSERT_NE(busy, nullptr);
    ASSERT_NE(m_app->OnFileNew(), nullptr);
    busy->GetDrawDocument()->BeginUndoOperation("move");
    m_app->AutoBackupTimerProc();
    // Closed before the checks, so the document is not torn down inside an open step.
    busy->GetDrawDocument()->EndUndoOperation();
    EXPECT_EQ(RecordingDoc::log, (QStringList{"recover KV!!1", "recover KV!!2", "recover KV!!4"}));
    const QTimer& timer = m_app->GetAutoBackupTimer();
    ASSERT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 600000);
    EXPECT_GT(timer.remainingTime(), 599000);
}

// Two logs are compared: log holds the shell's calls, such as ClearRubberband, and
// RecordingDoc::log the view values handed to the documents.
TEST_F(RecoveryTest, ApplyOptionsPassesOnlyChangedViewValuesAndClearsTheRubberBandOnAShapeChange)
{
    StartApp();
    ASSERT_NE(m_app->OnFileNew(), nullptr);
    log.clear();
    OptionSettings options(*m_app->GetOptions());
    options.SetPaperColor(0x123456);
    options.SetPaperBackColor2(0x00AA00);
    options.SetLineSmoothMode(0);
    // Belongs to the stored options but is not a view value, so it must not appear in the
    // documents' log.
    options.SetSnapBoxSize(12);
    EXPECT_EQ(m_app->ApplyOptions(options), 1);
    EXPECT_TRUE(*m_app->GetOptions() == options);
    EXPECT_FALSE(log.contains(QStringLiteral("ClearRubberband")));
    // The two back colours travel as a pair: back1 is reported although just the second one
    // changed. Values are logged in hexadecimal without leading zeros, so 0x00AA00 reads aa00.
    EXPECT_EQ(RecordingDoc::log, (QStringList{"view KV!!1 paper=123456 back1=ffffff back2=aa00 smooth=0", "view KV!!2 paper=123456 back1=ffffff back2=aa00 smooth=0"}));

    RecordingDoc::log.clear();
    options.SetSelectionShapeMode(8);
    options.SetPartBackColor(0x010203);
    options.SetSelectionColor(0x040506);
    options.SetTableViewThumbnailBackColor(0x070809);
    EXPECT_EQ(m_app->ApplyOptions(options), 1);
    // Once for the application, not once per open document.
    EXPECT_EQ(log.count(QStringLiteral("ClearRubberband")), 1);
    EXPECT_EQ(RecordingDoc::log, (QStringList{"view KV!!1 part=10203 selection=40506 thumbnail=70809", "view KV!!2 part=10203 selection=40506 thumbnail=70809"}));

    RecordingDoc::log.clear();
    log.clear();
    // Applying identical options still succeeds but must touch neither the views nor the rubber
    // band.
    EXPECT_EQ(m_app->ApplyOptions(options), 1);
    EXPECT_TRUE(RecordingDoc::log.isEmpty());
    EXPECT_TRUE(log.isEmpty());
}

// Whatever way the template is named, the document opens from its resolved path but has no path of
// its own, so saving cannot silently go to the template.
TEST_F(RecoveryTest, OpenTemplateFileOpensAsANewUntitledDrawing)
{
    QTemporaryDir files;
    // The temporary folder may itself be reached through a link; the expected log lines need the
    // resolved path.
    const QString dir = QDir(files.path()).canonicalPath();
    WriteFile(dir + QStringLiteral("/a.kvt"));
    ASSERT_TRUE(QFile::link(dir + QStringLiteral("/a.kvt"), dir + QStringLiteral("/link.kvt")));
    StartApp();
    const QString previous = QDir::currentPath();
    // The relative cases depend on the current folder, which belongs to the whole process and is
    // put back after the loop.
    QDir::setCurrent(dir);
    const struct {
        // The cases cover quotes, a relative name, a link that resolves to a.kvt, text after the
        // closing quote that is ignored, and a path through a folder that does not exist, which
        // works only if the dots are removed before the file is looked up.
        QString given;
    } cases[] = {{QStringLiteral("\"%1/a.kvt\"").arg(dir)}, {QStringLiteral("a.kvt")}, {QStringLiteral("link.kvt")},
        {QStringLiteral("\"%1/a.kvt\" /extra").arg(dir)}, {QStringLiteral("sub/../a.kvt")}};
    for (const auto& c : cases) {
        RecordingDoc::log.clear();
        CDocument* document = m_app->OpenTemplateFile(c.given);
        ASSERT_NE(document, nullptr) << c.given.toStdString();
        EXPECT_EQ(RecordingDoc::log, QStringList{QStringLiteral("open %1/a.kvt").arg(dir)}) << c.given.toStdString();
        EXPECT_TRUE(document->GetPathName().IsEmpty());
        EXPECT_TRUE(QString::fromStdString(document->GetTitle().str()).startsWith(QStringLiteral("KV!!")));
    }
    QDir::setCurrent(previous);
    EXPECT_TRUE(m_app->GetRecentFiles().isEmpty());
    // At 5005 characters the path is beyond what Linux accepts, so the call has to give null
    // instead of a document.
    EXPECT_EQ(m_app->OpenTemplateFile(QStringLiteral("/") + QString(5000, QLatin1Char('a')) + QStringLiteral(".kvt")), nullptr);

    // A recovery copy keeps its path but stays off the recent-file list.
    CDocument* copy = m_app->OpenRecoveryCopy(dir + QStringLiteral("/a.kvt"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(QString::fromStdString(copy->GetPathName().str()), dir + QStringLiteral("/a.kvt"));
    EXPECT_TRUE(m_app->GetRecentFiles().isEmpty());
}

TEST_F(RecoveryTest, OpenTemplateFileWithoutTemplateSaysSoAndGivesNull)
{
    // MakeApp without InitInstance leaves an application that has no document template yet.
    MakeApp();
    EXPECT_EQ(m_app->OpenTemplateFile(QStringLiteral("/d/a.kvt")), nullptr);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], CStringFromUtf8("ドキュメントを開くことに失敗しました。"));
}

// A file on the command line takes the place of the new drawing, hence exactly one document. The
// arguments have to be set before the application is made.
TEST_F(RecoveryTest, CommandLineTemplateOpensUntitledAndAFailedOpenEndsStartUp)
{
    QTemporaryDir files;
    const QString dir = QDir(files.path()).canonicalPath();
    WriteFile(dir + QStringLiteral("/t.kvt"));
    arguments = QStringList{QStringLiteral("KV2Main"), dir + QStringLiteral("/t.kvt")};
    StartApp();
    CObArray documents;
    ASSERT_EQ(m_app->GetDocuments(documents), 1);
    EXPECT_TRUE(static_cast<CDocument*>(documents[0])->GetPathName().IsEmpty());
    EXPECT_EQ(RecordingDoc::log, QStringList{QStringLiteral("open %1/t.kvt").arg(dir)});
    EndApp();

    WriteFile(dir + QStringLiteral("/bad.kvc"), "bad");
    arguments = QStringList{QStringLiteral("KV2Main"), dir + QStringLiteral("/bad.kvc")};
    MakeApp();
    // InitInstance is called directly so that its result can be seen.
    EXPECT_FALSE(m_app->InitInstance());
}

TEST_F(RecoveryTest, OpenCommandsUseTheDialogsAndWebPagesTheBrowser)
{
    QTemporaryDir files;
    const QString dir = QDir(files.path()).canonicalPath();
    for (const char* name : {"/a.kvc", "/b.kvc", "/t.kvt"})
        WriteFile(dir + QString::fromLatin1(name));
    StartApp();
    // One list per dialog shown, used up in order. The empty list stands for a cancelled dialog:
    // the third command opens nothing but still counts as executed.
    dialogs.openAnswers = {QStringList{dir + "/a.kvc", dir + "/b.kvc"}, QStringList{dir + "/t.kvt"}, QStringList()};
    CommandRouter& router = m_app->GetCommandRouter();
    EXPECT_TRUE(router.Execute(57601));
    EXPECT_TRUE(router.Execute(33203));
    EXPECT_TRUE(router.Execute(57601));
    EXPECT_EQ(RecordingDoc::log, (QStringList{"open " + dir + "/a.kvc", "open " + dir + "/b.kvc", "open " + dir + "/t.kvt"}));
    CObArray documents;
    // The drawing from start-up comes first, then the three files; index 3 is the template and
    // therefore has no path.
    ASSERT_EQ(m_app->GetDocuments(documents), 4);
    EXPECT_TRUE(static_cast<CDocument*>(documents[3])->GetPathName().IsEmpty());

    EXPECT_TRUE(router.Execute(34834));
    EXPECT_TRUE(router.Execute(32801));
    EXPECT_EQ(urlsOpened, (QList<QUrl>{QUrl(QString::fromLatin1(KV2ProductInfo::kHomePageUrl)), QUrl(QString::fromLatin1(KV2ProductInfo::kFaqPageUrl))}));
}
