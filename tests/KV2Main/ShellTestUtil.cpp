/*
 * Runs the whole program headless for tests that drive it through its frame and menus. A global
 * environment supplies the one QApplication, and ShellTest builds a CKV2App on top of it from
 * canned services, starts it and later takes it down again. RecordingDoc and
 * RecordingCommandManager turn the program's calls into lines of text that a test can compare. The
 * manager writes to the fixture's own log, while the documents share a static one that SetUp has
 * to empty. The document class, printers and arguments are read in MakeApp, so a test sets them
 * before that call.
 */
#include "ShellTestUtil.h"

#include "CChildFrame.h"
#include "CKV2Doc.h"
#include "Cp932.h"
#include "OptionSettings.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QEventLoop>

namespace {

// One QApplication for the whole test binary, on the offscreen platform.
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // With an application already there, m_app stays null and TearDown deletes nothing.
        if (QCoreApplication::instance())
            return;
        // QApplication picks its platform while it is constructed, so the variable has to be set
        // first; a platform chosen from outside is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps referring to argc and argv for its whole life, so they are static
        // rather than locals.
        static int argc = 1;
        static char name[] = "KV2MainTests";
        static char* argv[] = {name, nullptr};
        m_app = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication* m_app = nullptr;
};

// GoogleTest takes ownership of the environment. Registering it from a static initialiser puts it
// in place before the tests run.
[[maybe_unused]] ::testing::Environment* const g_qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

// The test mouse keeps its pressed buttons from one test to the next: every test starts with
// none held, whatever the one before left.
class ReleaseTestMouse : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { QTestPrivate::qtestMouseButtons = Qt::NoButton; }
};

// The variable exists just to run the lambda at start-up; the listener list owns the new listener.
[[maybe_unused]] const bool g_releaseTestMouse = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReleaseTestMouse);
    return true;
}();

} // namespace

// The old values are read before the body overwrites them. qgetenv gives an empty array both for
// an unset and for an empty variable, so the flags keep the two apart for the destructor.
TempProfileFolders::TempProfileFolders()
    : m_oldConfig(qgetenv("XDG_CONFIG_HOME")),
      m_oldData(qgetenv("XDG_DATA_HOME")),
      m_oldRuntime(qgetenv("XDG_RUNTIME_DIR")),
      m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")),
      m_hadData(qEnvironmentVariableIsSet("XDG_DATA_HOME")),
      m_hadRuntime(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
{
    qputenv("XDG_CONFIG_HOME", ConfigFolder().toLocal8Bit());
    qputenv("XDG_DATA_HOME", DataFolder().toLocal8Bit());
    QDir().mkpath(RuntimeFolder());
    // The XDG rules ask for a runtime folder that its owner alone can access.
    QFile::setPermissions(RuntimeFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", RuntimeFolder().toLocal8Bit());
}

TempProfileFolders::~TempProfileFolders()
{
    if (m_hadConfig)
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    else
        qunsetenv("XDG_CONFIG_HOME");
    if (m_hadData)
        qputenv("XDG_DATA_HOME", m_oldData);
    else
        qunsetenv("XDG_DATA_HOME");
    if (m_hadRuntime)
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

QString RecordingCommandManager::DocumentName(CKV2Doc* document)
{
    return document ? DocumentNameText(document->GetTitle()) : QStringLiteral("null");
}

IMPLEMENT_DYNCREATE(RecordingDoc, CKV2Doc)

QStringList RecordingDoc::log;

BOOL RecordingDoc::OnOpenDocument(const char* lpszPathName)
{
    QFile file(QString::fromUtf8(lpszPathName));
    // peek leaves the read position alone. An empty file does not match "bad" and so opens.
    if (!file.open(QIODevice::ReadOnly) || file.peek(3) == "bad")
        return FALSE;
    log << QStringLiteral("open %1").arg(QString::fromUtf8(lpszPathName));
    return TRUE;
}

BOOL RecordingDoc::SaveRecoveryCopy()
{
    log << QStringLiteral("recover %1").arg(RecordingCommandManager::DocumentName(this));
    return FALSE;
}

BOOL RecordingDoc::SetRecoveryOrigin(const CString& originalPath, const CString& recoveryPath, const CString& keyName)
{
    // The arg call with several strings replaces all places in one pass, so a path that contains
    // "%1" stays as it is.
    log << QStringLiteral("origin %1|%2|%3")
               .arg(QString::fromStdString(originalPath.str()), QString::fromStdString(recoveryPath.str()),
                   QString::fromStdString(keyName.str()));
    return TRUE;
}

void RecordingDoc::ApplyViewOptions(const ViewOptionChanges& changes)
{
    QStringList parts;
    // An option without a value is left out, and values are written in hexadecimal: a paper colour
    // of 255 gives "paper=ff".
    const auto add = [&parts](const char* name, const auto& value) {
        if (value)
            parts << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(static_cast<qulonglong>(*value), 0, 16);
    };
    add("paper", changes.paperColor);
    add("back1", changes.paperBackColor1);
    add("back2", changes.paperBackColor2);
    add("part", changes.partBackColor);
    add("selection", changes.selectionColor);
    add("thumbnail", changes.tableViewThumbnailBackColor);
    add("smooth", changes.lineSmoothMode);
    log << QStringLiteral("view %1 %2").arg(RecordingCommandManager::DocumentName(this), parts.join(QLatin1Char(' ')));
}

void ShellTest::SetUp()
{
    RecordingDoc::log.clear();
}

void ShellTest::TearDown()
{
    EndApp();
}

// The services point back into the fixture. m_app is its last member and is destroyed first, so
// log, dialogs and urlsOpened outlive the program.
void ShellTest::MakeApp()
{
    CKV2App::Services services;
    services.commandManager = std::make_unique<RecordingCommandManager>(&log);
    services.dialogs = &dialogs;
    services.workArea = [] { return QRect(0, 0, 1920, 1040); };
    services.documentClass = documentClass;
    services.printers = printers;
    services.openUrl = [this](const QUrl& url) {
        urlsOpened << url;
        return true;
    };
    m_app = std::make_unique<CKV2App>(std::move(services));
    if (!arguments.isEmpty())
        m_app->ParseCommandLine(arguments);
}

void ShellTest::StartApp()
{
    MakeApp();
    ASSERT_TRUE(m_app->InitInstance());
    ProcessEvents();
}

// Does nothing without a program, so a test may end it early and TearDown may call this again.
void ShellTest::EndApp()
{
    if (!m_app)
        return;
    m_app->ExitInstance();
    m_app.reset();
    ProcessEvents();
}

void ShellTest::ProcessEvents()
{
    for (int i = 0; i < 3; ++i) {
        // processEvents does not carry out deferred deletes when called outside an event loop, so
        // they are sent explicitly. Later rounds catch what earlier ones queued.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

CKV2Doc* ShellTest::ActiveDocument() const
{
    CChildFrame* child = Frame()->MDIGetActive();
    return child ? dynamic_cast<CKV2Doc*>(child->GetActiveDocument()) : nullptr;
}

int ShellTest::DocumentCount() const
{
    CObArray documents;
    return m_app->GetDocuments(documents);
}

void ShellTest::Run(UINT id)
{
    // The enabled state checked below is only current after this update.
    Frame()->UpdateCommandUI();
    QAction* action = Frame()->GetCommandAction(id);
    ASSERT_NE(action, nullptr) << id;
    ASSERT_TRUE(action->isEnabled()) << id;
    action->trigger();
    ProcessEvents();
}

void ShellFileTest::SetUp()
{
    ShellTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    StartApp();
    m_app->GetOptions()->SetPreviewSaveEnabled(0);
}
