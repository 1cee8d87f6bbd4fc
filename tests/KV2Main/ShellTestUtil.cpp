#include "ShellTestUtil.h"

#include "CKV2Doc.h"
#include "Cp932.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace {

// One QApplication for the whole test binary, on the offscreen platform.
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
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

[[maybe_unused]] ::testing::Environment* const g_qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace

TempProfileFolders::TempProfileFolders()
    : m_oldConfig(qgetenv("XDG_CONFIG_HOME")),
      m_oldData(qgetenv("XDG_DATA_HOME")),
      m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")),
      m_hadData(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
{
    qputenv("XDG_CONFIG_HOME", ConfigFolder().toLocal8Bit());
    qputenv("XDG_DATA_HOME", DataFolder().toLocal8Bit());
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
}

QString RecordingCommandManager::DocumentName(CKV2Doc* document)
{
    return document ? QString::fromStdString(CStringToUtf8(document->GetTitle())) : QStringLiteral("null");
}

void ShellTest::SetUp()
{
}

void ShellTest::TearDown()
{
    EndApp();
}

void ShellTest::MakeApp()
{
    CKV2App::Services services;
    services.commandManager = std::make_unique<RecordingCommandManager>(&log);
    services.dialogs = &dialogs;
    services.workArea = [] { return QRect(0, 0, 1920, 1040); };
    m_app = std::make_unique<CKV2App>(std::move(services));
}

void ShellTest::StartApp()
{
    MakeApp();
    ASSERT_TRUE(m_app->InitInstance());
    ProcessEvents();
}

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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}
