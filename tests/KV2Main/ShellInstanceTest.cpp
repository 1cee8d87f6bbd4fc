// The single running instance: the socket channel, the receiver's checks and the hand-off
// between two real instances of the program.
#include "ShellTestUtil.h"

#include "CChildFrame.h"
#include "CDrawingBar.h"
#include "CDwgLoadSettingDialog.h"
#include "CLayerBar.h"
#include "CPropertyBar.h"
#include "CSelectColorComboBox.h"
#include "ConverterLibrary.h"
#include "InstanceChannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstring>
#include <future>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Runs the call on another thread while this one serves its own socket.
template <class F>
auto RunBeside(F call)
{
    // The launch policy matters: with the default one the call may be deferred, wait_for would
    // then never report ready, and the loop below would not end.
    auto future = std::async(std::launch::async, std::move(call));
    // Each round waits up to 5 ms for the result and then handles this thread's events. A plain
    // get() here would block the event loop that has to answer the call.
    while (future.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return future.get();
}

// Returns the receiver's answer. The receiver lives on the test's own thread, so a direct Send
// from there would wait for an answer that this same thread has to produce. The arguments are
// captured by value for the other thread.
int SendBeside(const QString& socket, int kind, const QByteArray& path)
{
    return RunBeside([=] { return InstanceChannel::Send(socket, kind, path); });
}

// The content is no real drawing unless the caller passes one. A failed ASSERT leaves only this
// helper: the failure is recorded, but the calling test goes on.
void WriteFile(const QString& path, const QByteArray& content = "drawing")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray Utf8(const QString& text)
{
    return text.toUtf8();
}

// Compares the path as an exact string, so the caller must pass the form the document holds; links
// and ".." are not resolved here. Returns null when no document matches.
CKV2Doc* FindDocument(CKV2App& app, const QString& path)
{
    CObArray documents;
    app.GetDocuments(documents);
    for (INT_PTR i = 0; i < documents.GetSize(); ++i) {
        auto* document = static_cast<CKV2Doc*>(documents[i]);
        if (QString::fromStdString(document->GetPathName().str()) == path)
            return document;
    }
    return nullptr;
}

// A socket file that nobody listens on, as a crashed instance leaves it.
void MakeStaleSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // The length must stay below the array size, so that the zeroed structure still ends the
    // copied path with a zero byte.
    ASSERT_LT(native.size(), static_cast<qsizetype>(sizeof address.sun_path));
    std::memcpy(address.sun_path, native.constData(), native.size());
    // Binding creates the socket file, and without a listen() a connection to it is refused.
    // Closing the descriptor does not remove the file, which is what leaves it stale.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// Adds a folder for test files and control over further instances of the program. The fixture owns
// each process it starts, so a test may leave one running and TearDown ends it. Waiting always
// goes through helpers that keep this instance's event loop turning, because the other program may
// be waiting for an answer from it.
class InstanceTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Has to be set before StartApp. The tests read RecordingDoc::log to tell a file that was
        // opened from a document that was merely activated.
        documentClass = RUNTIME_CLASS(RecordingDoc);
        ASSERT_TRUE(m_files.isValid());
        // The temporary folder may itself lie behind a link. With the canonical form, the paths
        // built by File() can be compared as strings with the paths the program reports.
        m_dir = QDir(m_files.path()).canonicalPath();
    }
    void TearDown() override
    {
        // The processes go before the base class takes the application down and before m_files
        // deletes the folder they may be using.
        for (QProcess* process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(10000);
            }
            delete process;
        }
        m_processes.clear();
        ShellTest::TearDown();
    }

    QString File(const QString& name) const { return m_dir + QLatin1Char('/') + name; }

    // Starts the program as another instance with the arguments; with `leaks`, a leak makes
    // it end with an error.
    QProcess* StartProgram(const QStringList& programArguments, const QString& workingDirectory = QString(), bool leaks = false)
    {
        // Without a parent, the object belongs to m_processes, and TearDown deletes it; callers
        // must not.
        auto* process = new QProcess;
        if (!workingDirectory.isEmpty())
            process->setWorkingDirectory(workingDirectory);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child needs no display, whatever platform the test itself runs on.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Read only by a build with AddressSanitizer. With leak checking on, a leak turns into a
        // non-zero exit code, which the caller can check after the end.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), leaks ? QStringLiteral("detect_leaks=1:halt_on_error=1") : QStringLiteral("detect_leaks=0"));
        process->setProcessEnvironment(environment);
        // Error output of the child, such as a sanitizer report, appears in the test's own error
        // output.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(KV2_MAIN_PATH), programArguments);
        m_processes.push_back(process);
        return process;
    }
    // Serves this instance's socket until the program ends; false when it still runs.
    static bool WaitForEnd(QProcess* process, int timeoutMs = 60000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (process->state() != QProcess::NotRunning && !deadline.hasExpired()) {
            // The child may be handing its file to this very process. Handling events in turn with
            // short waits lets it get its answer; one long waitForFinished would hold both sides
            // up until the timeout.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            process->waitForFinished(10);
        }
        return process->state() == QProcess::NotRunning;
    }
    // Waits until the number of other instances' sockets reaches the count.
    bool WaitForInstances(int count, int timeoutMs = 60000) const
    {
        QDeadlineTimer deadline(timeoutMs);
        // Before StartApp there is no application and the name stays empty, so nothing is left out
        // of the count. Afterwards this instance's own socket is excluded.
        const QString own = m_app ? m_app->GetInstanceSocket() : QString();
        while (!deadline.hasExpired()) {
            // More instances than asked for also satisfy the wait, so a count left over from an
            // earlier step must be considered by the caller.
            if (InstanceChannel::ListInstances(own).size() >= count)
                return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(20);
        }
        return false;
    }

    // Deletes the folder in its destructor, which runs after TearDown has ended the processes.
    QTemporaryDir m_files;
    QString m_dir;
    std::vector<QProcess*> m_processes;
};

} // namespace

TEST(InstanceChannelTest, RequestIsKindLengthLittleEndianThenPath)
{
    // The message has 1 byte for the kind, 4 for the length and 8 for the path, 13 in all. The
    // expected size is given explicitly because the zero bytes would otherwise end the literal
    // early.
    const QByteArray message = InstanceChannel::Encode(HandOffOpen, QByteArray("/a/b.kvc"));
    EXPECT_EQ(message, QByteArray("\x01\x08\x00\x00\x00/a/b.kvc", 13));
    // 300 is 0x012C, so the length bytes are 2C 01 00 00. A length above 255 is needed to show the
    // byte order.
    EXPECT_EQ(InstanceChannel::Encode(HandOffProbe, QByteArray(300, 'x')).left(5), QByteArray("\x00\x2c\x01\x00\x00", 5));
}

TEST_F(InstanceTest, SocketFolderIsUserOnlyAndTheSocketSortsByStartTime)
{
    StartApp();
    const QString folder = InstanceChannel::SocketFolder();
    EXPECT_EQ(folder, profileFolders.RuntimeFolder() + QStringLiteral("/kv2/"));
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    // The mask drops the file type and leaves the permission bits: full access for the owner, none
    // for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const QString socket = m_app->GetInstanceSocket();
    EXPECT_TRUE(socket.startsWith(folder));
    EXPECT_TRUE(QFileInfo(socket).fileName().endsWith(QStringLiteral("-%1").arg(QCoreApplication::applicationPid())));
    // Given its own socket, the list leaves it out; called without an argument in the next check,
    // it contains just that one.
    EXPECT_TRUE(InstanceChannel::ListInstances(socket).isEmpty());
    EXPECT_EQ(InstanceChannel::ListInstances(), QStringList{socket});
    EndApp();
    EXPECT_FALSE(QFile::exists(socket));
}

TEST_F(InstanceTest, ReceiverRefusesEveryPathItMustNotOpen)
{
    StartApp();
    WriteFile(File("plan.kvc"));
    QDir(m_dir).mkdir(QStringLiteral("folder.kvc"));
    // Opening a pipe for reading blocks until someone writes to it, so a receiver that opened this
    // one to look inside would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(File("pipe.kvc")).constData(), 0600), 0);
    // These files do exist, so a refusal comes from the name's ending and not from a missing file.
    for (const char* name : {"a.jwk", "a.png", "a.bmp", "a.xyz", "noextension"})
        WriteFile(File(QString::fromLatin1(name)));
    // Each link has an acceptable name ending in .kvc; only its target is a folder, a pipe,
    // missing or an image. Checking the name of the link alone would let them through.
    const struct {
        const char* link;
        const char* target;
    } links[] = {{"l-folder.kvc", "folder.kvc"}, {"l-pipe.kvc", "pipe.kvc"}, {"l-missing.kvc", "missing.kvc"},
        {"l-image.kvc", "a.png"}};
    for (const auto& link : links)
        ASSERT_TRUE(QFile::link(File(QString::fromLatin1(link.target)), File(QString::fromLatin1(link.link))));

    // Besides the files above, the list has an empty path, relative paths, a path with a zero byte
    // after a valid name, one of 4105 bytes (1 + 4100 + 4) and one that is not valid UTF-8. The
    // zero byte needs the explicit length 2, or the literal would end before it.
    QList<QByteArray> refused = {QByteArray(), QByteArray("plan.kvc"), QByteArray("./plan.kvc"), Utf8(File("folder.kvc")),
        Utf8(File("pipe.kvc")), Utf8(File("missing.kvc")), Utf8(File("a.jwk")), Utf8(File("a.png")), Utf8(File("a.bmp")),
        Utf8(File("a.xyz")), Utf8(File("noextension")), Utf8(File("plan.kvc")) + QByteArray("\0x", 2),
        QByteArray("/") + QByteArray(4100, 'a') + QByteArray(".kvc"), QByteArray("/\xff\xfe.kvc")};
    for (const auto& link : links)
        refused << Utf8(File(QString::fromLatin1(link.link)));
    const int before = DocumentCount();
    for (const QByteArray& path : refused) {
        // Calls the receiver directly, without the socket, so the refusal is shown to come from
        // its own checks. The path is shortened in the message because one of them is very long.
        for (int kind : {HandOffProbe, HandOffOpen})
            EXPECT_EQ(Frame()->OnCopyData(kind, path), 0) << path.left(80).toStdString() << " kind " << kind;
    }
    // Answering 0 is not enough: neither a new document nor an attempt to open one may result.
    EXPECT_EQ(DocumentCount(), before);
    EXPECT_TRUE(RecordingDoc::log.isEmpty()) << RecordingDoc::log.join(QLatin1Char('\n')).toStdString();
    // Kinds other than probe and open answer 0, also for a path that is open.
    ASSERT_NE(m_app->OpenDocumentFile(File("plan.kvc")), nullptr);
    for (int kind : {2, 255})
        EXPECT_EQ(Frame()->OnCopyData(kind, Utf8(File("plan.kvc"))), 0);
    // The same unknown kind sent through the socket gets the same answer.
    EXPECT_EQ(SendBeside(m_app->GetInstanceSocket(), 2, Utf8(File("plan.kvc"))), 0);
}

TEST_F(InstanceTest, ProbeComparesTheCanonicalPathExactly)
{
    StartApp();
    WriteFile(File("plan.kvc"));
    // Differs from the open file only in case. On a file system that tells case apart these are
    // two files, and the probe must not confuse them.
    WriteFile(File("Plan.kvc"));
    // The folder has to exist for "sub/../plan.kvc" to resolve to a canonical path.
    QDir(m_dir).mkdir(QStringLiteral("sub"));
    ASSERT_TRUE(QFile::link(File("plan.kvc"), File("link.kvc")));
    ASSERT_NE(m_app->OpenDocumentFile(File("plan.kvc")), nullptr);
    const QString socket = m_app->GetInstanceSocket();
    EXPECT_EQ(SendBeside(socket, HandOffProbe, Utf8(File("plan.kvc"))), 1);
    EXPECT_EQ(SendBeside(socket, HandOffProbe, Utf8(File("link.kvc"))), 1);
    EXPECT_EQ(SendBeside(socket, HandOffProbe, Utf8(File("sub/../plan.kvc"))), 1);
    // The file exists but is not open, so the answer is 0; a comparison that ignored case would
    // give 1.
    EXPECT_EQ(SendBeside(socket, HandOffProbe, Utf8(File("Plan.kvc"))), 0);
}

TEST_F(InstanceTest, OpenActivatesAnOpenDocumentOrOpensTheFile)
{
    StartApp();
    WriteFile(File("plan.kvc"));
    WriteFile(File("other.kvc"));
    auto* plan = dynamic_cast<CKV2Doc*>(m_app->OpenDocumentFile(File("plan.kvc")));
    ASSERT_NE(plan, nullptr);
    // The new document takes the activation away from the plan. Without it the later check on the
    // active document would hold even if the hand-off did nothing.
    ASSERT_NE(m_app->OnFileNew(), nullptr);
    ProcessEvents();
    ASSERT_NE(ActiveDocument(), plan);
    const int before = DocumentCount();
    // Drops the record of the set-up's own open, so that from here on the log shows only what the
    // hand-offs cause.
    RecordingDoc::log.clear();

    // The file is already open: the answer is 1, its document comes to the front, and neither the
    // document count nor the log changes.
    EXPECT_EQ(SendBeside(m_app->GetInstanceSocket(), HandOffOpen, Utf8(File("plan.kvc"))), 1);
    ProcessEvents();
    EXPECT_EQ(ActiveDocument(), plan);
    EXPECT_EQ(DocumentCount(), before);
    EXPECT_TRUE(RecordingDoc::log.isEmpty());

    EXPECT_EQ(SendBeside(m_app->GetInstanceSocket(), HandOffOpen, Utf8(File("other.kvc"))), 1);
    // The open runs after the answer.
    ProcessEvents();
    EXPECT_EQ(DocumentCount(), before + 1);
    EXPECT_NE(FindDocument(*m_app, File("other.kvc")), nullptr);
    EXPECT_EQ(RecordingDoc::log, QStringList{QStringLiteral("open ") + File("other.kvc")});
}

TEST_F(InstanceTest, OverlongLengthFieldIsDroppedUnreadAndShortRequestsTimeOut)
{
    StartApp();
    const QString socketPath = m_app->GetInstanceSocket();
    // Sends bytes that need not form a valid request, then waits until the receiver hangs up or
    // the time is over. An empty result means the connection was closed without an answer;
    // otherwise the result holds the answer, "no connection" or "still connected". The socket is
    // created inside the call because it must live on the thread that uses it.
    const auto raw = [socketPath](QByteArray bytes, int waitMs) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (!socket.waitForConnected(5000))
            return QByteArray("no connection");
        socket.write(bytes);
        socket.waitForBytesWritten(5000);
        QDeadlineTimer deadline(waitMs);
        while (socket.state() == QLocalSocket::ConnectedState && !deadline.hasExpired())
            socket.waitForReadyRead(50);
        QByteArray answer = socket.readAll();
        if (socket.state() == QLocalSocket::ConnectedState)
            answer += "still connected";
        return answer;
    };
    // The kind is 1, and the length bytes 01 00 01 00 read as 0x00010001.
    QByteArray overlong("\x01\x01\x00\x01\x00", 5); // 65537 bytes announced
    // Only 100 of the announced bytes follow, and the connection has to be closed within 3 s with
    // nothing sent back.
    EXPECT_EQ(RunBeside([&] { return raw(overlong + QByteArray(100, 'a'), 3000); }), QByteArray());
    // A request cut short is dropped after the timeout, unanswered.
    QByteArray cut("\x00\x10\x00\x00\x00/a", 7);
    // The request announces 16 bytes (0x10) and delivers 2. The wait runs 2 s past the receiver's
    // own timeout, so the closing is seen from this side.
    EXPECT_EQ(RunBeside([&] { return raw(cut, InstanceChannel::kTimeoutMs + 2000); }), QByteArray());
    // The receiver still serves the next request.
    EXPECT_EQ(SendBeside(socketPath, HandOffProbe, QByteArray("/nothing.kvc")), 0);
}

TEST_F(InstanceTest, NoAnsweringInstanceStartsThisOneWithTheFileAndRemovesStaleSockets)
{
    WriteFile(File("plan.kvc"));
    const QString folder = InstanceChannel::SocketFolder();
    ASSERT_FALSE(folder.isEmpty());
    // Left by a process that is gone, and by one that still runs (it may be starting up).
    const QString stale = folder + QStringLiteral("0000000000000001-2147483646");
    // Carries the id of the test's own process, which is certainly alive. A refused connection
    // alone must therefore not lead to the removal of a socket file.
    const QString starting = folder + QStringLiteral("0000000000000002-%1").arg(QCoreApplication::applicationPid());
    MakeStaleSocket(stale);
    MakeStaleSocket(starting);
    ASSERT_TRUE(QFile::exists(stale));
    // Has to be set before StartApp, which runs the start-up with it. The first entry stands for
    // the program name, the second is the file.
    arguments = QStringList{QStringLiteral("KV2Main"), File("plan.kvc")};
    StartApp();
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(starting));
    EXPECT_NE(FindDocument(*m_app, File("plan.kvc")), nullptr);
    // The file is the only document: no empty one is opened beside it.
    EXPECT_EQ(DocumentCount(), 1);
}

TEST_F(InstanceTest, SecondProgramHandsItsFileToTheFirstOrRunsOnWithoutOne)
{
    StartApp();
    WriteFile(File("plan.kvc"));
    WriteFile(File("other.kvc"));
    auto* plan = dynamic_cast<CKV2Doc*>(m_app->OpenDocumentFile(File("plan.kvc")));
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(m_app->OnFileNew(), nullptr);
    ProcessEvents();
    const int before = DocumentCount();
    RecordingDoc::log.clear();

    QProcess* second = StartProgram({File("plan.kvc")});
    // This instance answers the second program from inside the wait. That program's end is the
    // sign that it handed its file over and did not stay open with it.
    ASSERT_TRUE(WaitForEnd(second));
    ProcessEvents();
    EXPECT_EQ(ActiveDocument(), plan);
    EXPECT_EQ(DocumentCount(), before);
    EXPECT_TRUE(RecordingDoc::log.isEmpty());

    // A relative name is made absolute before it is handed over.
    QProcess* third = StartProgram({QStringLiteral("other.kvc")}, m_dir);
    ASSERT_TRUE(WaitForEnd(third));
    ProcessEvents();
    EXPECT_EQ(DocumentCount(), before + 1);
    EXPECT_EQ(RecordingDoc::log, QStringList{QStringLiteral("open ") + File("other.kvc")});

    // Without a file there is nothing to hand over, so the program stays as an instance of its
    // own. The wait for its socket comes first, so that the next check looks at a program that has
    // finished starting.
    QProcess* independent = StartProgram({});
    ASSERT_TRUE(WaitForInstances(1));
    // Still running after 1 s is the expected result; TearDown ends the process.
    EXPECT_FALSE(WaitForEnd(independent, 1000));
    EXPECT_EQ(DocumentCount(), before + 1);
}

TEST_F(InstanceTest, WithTwoRunningTheFileGoesToTheOneThatHasItElseToTheOldest)
{
    // The oldest instance is another program; this one starts after it.
    QProcess* oldest = StartProgram({});
    // The other program's socket must be there before this one starts, because the sockets are
    // ordered by start time and the test relies on this instance being the younger.
    ASSERT_TRUE(WaitForInstances(1));
    StartApp();
    WriteFile(File("plan.kvc"));
    WriteFile(File("other.kvc"));
    auto* plan = dynamic_cast<CKV2Doc*>(m_app->OpenDocumentFile(File("plan.kvc")));
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(m_app->OnFileNew(), nullptr);
    ProcessEvents();
    const int before = DocumentCount();
    RecordingDoc::log.clear();

    // This instance gets the file although it is not the oldest, because it already has it open.
    ASSERT_TRUE(WaitForEnd(StartProgram({File("plan.kvc")})));
    ProcessEvents();
    EXPECT_EQ(ActiveDocument(), plan);

    // Nobody has it open: the oldest takes it, this one is only asked.
    ASSERT_TRUE(WaitForEnd(StartProgram({File("other.kvc")})));
    // An unchanged count and an empty log show that the question alone opened nothing here.
    EXPECT_EQ(DocumentCount(), before);
    EXPECT_TRUE(RecordingDoc::log.isEmpty());
    EXPECT_EQ(oldest->state(), QProcess::Running);
}

TEST_F(ShellTest, CommandLineTakesOneFileMadeAbsoluteAndIgnoresSwitches)
{
    MakeApp();
    const QString current = QDir::currentPath();
    // A switch is skipped, the first name after it is taken and further names are ignored.
    // "/x/./d/../b.kvc" becomes "/x/b.kvc" by its text alone, as none of these files is created.
    // An empty argument counts as no file.
    const struct {
        QStringList arguments;
        QString file;
    } cases[] = {
        {{"KV2Main"}, QString()},
        {{"KV2Main", "a.kvc"}, current + "/a.kvc"},
        {{"KV2Main", "-Embedding", "/x/b.kvc", "/y/c.kvc"}, "/x/b.kvc"},
        {{"KV2Main", "/x/./d/../b.kvc"}, "/x/b.kvc"},
        {{"KV2Main", "", "-dde"}, QString()},
    };
    for (const auto& c : cases) {
        m_app->ParseCommandLine(c.arguments);
        EXPECT_EQ(m_app->GetCommandLineFile(), c.file) << c.arguments.join(' ').toStdString();
    }
}

namespace {

// Real drawings read through the DWG/DXF converter of the build.
class HandOffReadingTest : public InstanceTest {
protected:
    void SetUp() override
    {
        InstanceTest::SetUp();
        // Undoes the recording class that the base SetUp has just chosen, so it has to come after
        // that call. These tests need documents that really read the file.
        documentClass = nullptr;
        ConverterLibrary::SetFolder(QStringLiteral(KV2_CONVERTER_DIR));
        // Two copies of one drawing under different names, so that the second hand-off is a
        // different file and not one already known.
        for (const char* name : {"a.dxf", "b.dxf"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(KV2_TEST_DATA "/dxf-corpus/sound.dxf"), File(QString::fromLatin1(name))));
    }
    void TearDown() override
    {
        // The application goes first, while the converter folder it was started with is still set.
        InstanceTest::TearDown();
        ConverterLibrary::SetFolder(QString());
    }
    // Waits in an event loop of its own instead of sleeping, so sockets, timers and process states
    // are still served. A hand-off can only arrive during the wait because of this.
    static void Wait(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

} // namespace

TEST_F(HandOffReadingTest, TheSenderEndsAtTheAnswerWhileTheReceiversReadingDialogWaits)
{
    StartApp();
    const int before = DocumentCount();
    QProcess* first = nullptr;
    QProcess* second = nullptr;
    int shown = 0;
    bool firstEndedMeanwhile = false;
    bool secondEndedMeanwhile = false;
    // Stands in for the user at every modal dialog. The second file's dialog calls it again from
    // within the Wait of the first call, so the two calls are nested.
    dialogs.onModal = [&](QDialog* dialog) {
        if (dynamic_cast<CDwgLoadSettingDialog*>(dialog) == nullptr)
            return int(QDialog::Rejected);
        // Counted before waiting, because the nested call must already find 1 here and take the
        // other branch. Otherwise it would start yet another program.
        if (++shown == 1) {
            // The user takes 10 s over the first file's dialog; meanwhile the next start hands
            // another file over, whose dialog comes up on top.
            second = StartProgram({File("b.dxf")}, QString(), true);
            Wait(10000);
            // Both states are taken while the first dialog is still open. Read after the dialogs
            // had closed, they would not tell whether the senders had waited for them.
            firstEndedMeanwhile = first->state() == QProcess::NotRunning;
            secondEndedMeanwhile = second->state() == QProcess::NotRunning;
        } else {
            Wait(1000);
        }
        return int(QDialog::Rejected);
    };
    first = StartProgram({File("a.dxf")}, QString(), true);
    ASSERT_TRUE(WaitForEnd(first));
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(WaitForEnd(second));
    ProcessEvents();

    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(firstEndedMeanwhile);
    EXPECT_TRUE(secondEndedMeanwhile);
    // Leak checking was switched on for both, so exit code 0 also covers leaks in a build with the
    // sanitizer.
    for (QProcess* sender : {first, second}) {
        EXPECT_EQ(sender->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(sender->exitCode(), 0);
    }
    // Both dialogs cancelled: nothing opened, and this instance still serves the socket alone.
    EXPECT_EQ(DocumentCount(), before);
    EXPECT_TRUE(InstanceChannel::ListInstances(m_app->GetInstanceSocket()).isEmpty());
    EXPECT_EQ(SendBeside(m_app->GetInstanceSocket(), HandOffProbe, Utf8(File("a.dxf"))), 0);
}

TEST_F(HandOffReadingTest, ThePanesShowTheDrawingOpenedByAHandOff)
{
    StartApp();
    dialogs.onModal = [](QDialog* dialog) {
        auto* load = dynamic_cast<CDwgLoadSettingDialog*>(dialog);
        if (load == nullptr)
            return int(QDialog::Rejected);
        // The dialog is not really shown, so its set-up is called by hand before OnOK takes over
        // the settings as if the user had accepted them.
        load->OnInitDialog();
        return load->OnOK() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    const Draw2dDocument* first = ActiveDocument()->GetDrawDocument();
    // The second start has the focus, and the window manager keeps it there: the program
    // stays inactive while it opens the file.
    QApplication::setActiveWindow(nullptr);
    ProcessEvents();
    ASSERT_FALSE(Frame()->isActiveWindow());
    ASSERT_NE(Frame()->windowHandle(), nullptr);
    // Keeps the window system from activating the window during the hand-off, so nothing below can
    // depend on an activation event.
    Frame()->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(SendBeside(m_app->GetInstanceSocket(), HandOffOpen, Utf8(File("a.dxf"))), 1);
    // The answer arrives before the file is opened; the opening itself runs here.
    ProcessEvents();
    EXPECT_FALSE(Frame()->isActiveWindow());
    CKV2Doc* opened = FindDocument(*m_app, File("a.dxf"));
    ASSERT_NE(opened, nullptr);
    Draw2dDocument* model = opened->GetDrawDocument();
    // The drawing has to differ from the one shown before, or the comparisons below would also
    // hold for panes that were never updated.
    ASSERT_NE(model, first);
    EXPECT_EQ(ActiveDocument(), opened);
    EXPECT_EQ(m_app->GetCommandManager()->GetActiveDocument(), opened);
    EXPECT_EQ(qobject_cast<CDrawingBar*>(Frame()->GetDrawingBar())->GetDocument(), model);
    EXPECT_EQ(qobject_cast<CLayerBar*>(Frame()->GetLayerBar())->GetDocument(), model);
    EXPECT_EQ(qobject_cast<CPropertyBar*>(Frame()->GetPropertyBar())->GetDocument(), model);
    const QList<CSelectCurrentColorComboBox*> pickers = Frame()->findChildren<CSelectCurrentColorComboBox*>();
    // With no picker found, the loop below would check nothing and still pass.
    EXPECT_FALSE(pickers.isEmpty());
    for (const CSelectCurrentColorComboBox* picker : pickers)
        EXPECT_EQ(picker->GetDocument(), model);
}
