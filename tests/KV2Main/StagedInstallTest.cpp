// The program as `make install PREFIX=/usr` leaves it, staged with DESTDIR: the installed
// program finds its converters and opens a DXF, an SFC and a JWC. It runs in a real X server
// (under xvfb-run, label "xvfb"), where the reading dialogs can be answered with a key;
// elsewhere it is skipped.
#include "InstanceChannel.h"
#include "ShellTestUtil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

namespace {

bool WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QThread::msleep(100);
    }
    return true;
}

// The window of the process whose title matches, or empty.
QString FindWindow(qint64 pid, const QString& title)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid),
            QStringLiteral("--name"), title});
    search.waitForFinished(10000);
    return QString::fromLatin1(search.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace

TEST(StagedInstallUnderXvfb, TheInstalledProgramOpensADxfAnSfcAndAJwc)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xdotool";
    TempProfileFolders profile;
    QTemporaryDir stage;
    QTemporaryDir work;
    ASSERT_TRUE(stage.isValid() && work.isValid());

    QProcess install;
    QProcessEnvironment installEnvironment = QProcessEnvironment::systemEnvironment();
    installEnvironment.insert(QStringLiteral("DESTDIR"), stage.path());
    install.setProcessEnvironment(installEnvironment);
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(KV2_CMAKE_COMMAND),
        {QStringLiteral("--install"), QStringLiteral(KV2_BUILD_DIR), QStringLiteral("--prefix"), QStringLiteral("/usr")});
    ASSERT_TRUE(install.waitForFinished(300000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    const QString program = stage.filePath(QStringLiteral("usr/bin/KV2Main"));
    ASSERT_TRUE(QFileInfo(program).isExecutable());

    const struct {
        const char* fixture;
        const char* dialog; // the reading dialog's title, or null for none
    } files[] = {
        {"dxf-corpus/sound.dxf", "DWG/DXF"},
        {"sfc-corpus/hand-written.sfc", "SFC/P21"},
        {"jwc-corpus/drawing.jwc", nullptr},
    };
    QProcess staged;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    // Nothing of the build tree may help the staged program find what it needs.
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    staged.setProcessEnvironment(environment);
    staged.setProcessChannelMode(QProcess::ForwardedChannels);
    staged.start(program, {});
    ASSERT_TRUE(staged.waitForStarted());
    QString socket;
    ASSERT_TRUE(WaitFor([&socket] {
        const QStringList sockets = InstanceChannel::ListInstances();
        socket = sockets.value(0);
        return !socket.isEmpty();
    }, 60000));

    for (const auto& file : files) {
        SCOPED_TRACE(file.fixture);
        const QString path = QDir(work.path()).filePath(QFileInfo(QString::fromLatin1(file.fixture)).fileName());
        ASSERT_TRUE(QFile::copy(QStringLiteral(KV2_TEST_DATA "/") + QString::fromLatin1(file.fixture), path));
        const QByteArray utf8 = QDir(work.path()).canonicalPath().toUtf8() + '/' + QFileInfo(path).fileName().toUtf8();
        ASSERT_EQ(InstanceChannel::Send(socket, HandOffOpen, utf8), 1);
        if (file.dialog != nullptr) {
            // The converter is there when its reading dialog comes up: Return takes its
            // settings. The window may still be settling when it is first seen: the key is
            // sent to it until the drawing is open.
            const QString title = QString::fromLatin1(file.dialog);
            ASSERT_TRUE(WaitFor([&] { return !FindWindow(staged.processId(), title).isEmpty(); }, 60000));
            EXPECT_TRUE(WaitFor([&] {
                const QString window = FindWindow(staged.processId(), title);
                if (!window.isEmpty()) {
                    QProcess::execute(QStringLiteral("xdotool"),
                        {QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("Return")});
                }
                QThread::msleep(500);
                return InstanceChannel::Send(socket, HandOffProbe, utf8) == 1;
            }, 60000));
        }
        EXPECT_TRUE(WaitFor([&] { return InstanceChannel::Send(socket, HandOffProbe, utf8) == 1; }, 60000));
    }
    staged.kill();
    staged.waitForFinished(30000);
}
