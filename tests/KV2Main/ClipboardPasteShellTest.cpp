// The paste commands in the running program: their menu entries follow the clipboard, and a
// copy made by one running instance is pasted by another.
#include "ShellTestUtil.h"

#include "CChildFrame.h"
#include "CKV2OleDataSource.h"
#include "CommandBase.h"
#include "CommandRouter.h"
#include "Cp932.h"
#include "DocumentClipboardSource.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "FeatureGroupParameterItem.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Checks the paste commands inside the started application instead of on a bare command manager.
// One test puts formats on the clipboard and asks the command router whether the menu entries are
// enabled. The other two form a pair: the first copies a line, starts this test program again with
// a filter for the second and an environment variable naming a file, and serves the clipboard from
// its event loop meanwhile; the second pastes, writes down what it got and exits, and the first
// compares that text. Both sides must therefore agree on the variable, the test name and the
// output's wording.
enum : UINT {
    kCopyId = 57634,
    kPasteId = 57637,
    kPasteSpecialId = 57639,
};

const QString kPrivate = QString::fromLatin1(CKV2Doc::ClipboardMimeType());
// Where the pasting process writes what it pasted.
constexpr const char* kPasterOutput = "KV2_CLIPBOARD_PASTED_TO";

// Starts the application for each test and reaches documents and commands through its main frame,
// as the menu would.
class ClipboardPasteShellTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        StartApp();
        // The pasting process reads what the other one put there.
        if (qEnvironmentVariableIsEmpty(kPasterOutput))
            QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // The pasting process leaves the clipboard as it found it here as well; the copying
        // process clears it in its own turn.
        if (qEnvironmentVariableIsEmpty(kPasterOutput))
            QGuiApplication::clipboard()->clear();
        ShellTest::TearDown();
        DocumentClipboardSource::SetCurrent(nullptr);
    }

    // Null when no child window is open or when its document is of another type.
    CKV2Doc* ActiveDocument() const
    {
        CChildFrame* child = Frame()->MDIGetActive();
        return child ? dynamic_cast<CKV2Doc*>(child->GetActiveDocument()) : nullptr;
    }
    CommandManager* Manager() const { return m_app->GetCommandManager(); }
    // Asks by the route a menu takes: the router fills in the command's state for the id, and the
    // enabled flag is read back from it.
    int IsEnabled(UINT id) const
    {
        CCmdUI cmdUI;
        cmdUI.m_nID = id;
        m_app->GetCommandRouter().Update(cmdUI);
        return cmdUI.m_bEnabled;
    }
};

TEST_F(ClipboardPasteShellTest, PasteEntriesFollowTheClipboard)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The entries depend on the formats offered, not on their content, so one byte is enough for
    // each. An image has no such type name here and is set as image data, marked by the word
    // image.
    const struct {
        const char* what;
        QString type;
        bool enabled;
    } cases[] = {
        {"empty", QString(), false},
        {"own drawing", kPrivate, true},
        {"picture", QString::fromLatin1(CKV2OleDataSource::PictureMimeType), true},
        {"text", QStringLiteral("text/plain"), true},
        {"image", QStringLiteral("image"), true},
        {"something else", QStringLiteral("application/x-other"), false},
    };
    for (const auto& c : cases) {
        // A fresh object in each round, as the clipboard takes ownership of the one it is given.
        auto* data = new QMimeData;
        if (c.type == QLatin1String("image"))
            data->setImageData(image);
        else if (!c.type.isEmpty())
            data->setData(c.type, QByteArray("x"));
        QGuiApplication::clipboard()->setMimeData(data);
        // Asked right after the change, with no events processed in between, so the state must be
        // read from the clipboard at the time of the question.
        EXPECT_EQ(IsEnabled(kPasteId), c.enabled ? 1 : 0) << c.what;
        EXPECT_EQ(IsEnabled(kPasteSpecialId), c.enabled ? 1 : 0) << c.what;
    }
}

// Under a real display (xvfb-run, QT_QPA_PLATFORM=xcb) a second process of the test program,
// another running instance, pastes the copy through the system clipboard.
TEST_F(ClipboardPasteShellTest, AnotherInstancePastesTheCopy)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a display: runs under xvfb-run";
    // A line 10 long on a layer of its own, in a part drawing at 1:2 shown on the paper.
    Draw2dDocument* model = ActiveDocument()->GetDrawDocument();
    const DrawingFeatureBase* part = model->GetDrawingFeatureByDisplayOrder(1);
    ASSERT_NE(part, nullptr);
    // The other instance pastes into a drawing at 1:1. The line's length of 10 must survive that
    // difference in scale.
    ASSERT_EQ(model->SetPartDrawingScale(part->GetDrawingName(), 1, 2, 0, 1, 1, 0), 1);
    ASSERT_TRUE(model->ActivateDrawingFeature(part, 1));
    // A layer this process adds itself, so finding it by name in the other process shows that it
    // travelled with the copy.
    const long wall = model->AddLayer(CStringFromUtf8("壁").GetString(), -1);
    ASSERT_NE(wall, -1);
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(3, 4), gp_Pnt2d(13, 4));
    line.SetLayerID(wall);
    const int id = model->AddFeature(&line, part, 0);
    ASSERT_GT(id, 0);
    ASSERT_EQ(Manager()->ExecuteCommand(kCopyId), 1);
    FeatureGroupParameterItem group;
    group.CopyFrom(Manager()->GetRunningCommand()->GetParameterItem(0));
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(id));
    group.ReplaceIds(ids);
    ASSERT_EQ(Manager()->SetParameterValue(0, &group, 1), 1);
    // Giving the base point completes the copy. It is the line's start, which is why the pasted
    // line begins exactly at the paste point.
    Manager()->SetPointParameter(1, gp_Pnt2d(3, 4), 0, 0);
    ProcessEvents();
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(kPrivate));

    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("pasted.txt"));
    QProcess paster;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kPasterOutput), output);
    // With the sharding variables inherited, the second process would run only its share of the
    // tests and might leave out the one asked for, then exit with 0 and no output file.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    paster.setProcessEnvironment(environment);
    // Passes the second process's messages through, so that its failed checks appear in this
    // test's output.
    paster.setProcessChannelMode(QProcess::ForwardedChannels);
    // The owner answers the paster's requests from its event loop while the paster runs.
    QEventLoop loop;
    // The signals are connected before the start so that none is missed. An error ends the wait
    // too, because a process that cannot be started never reports finished. The timer limits the
    // wait to 60 seconds.
    QObject::connect(&paster, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&paster, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    paster.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=ClipboardPasteShellTest.PastesTheClipboardWhenStartedByAnother")});
    loop.exec();
    // Fails when the timer ended the wait with the process still running. The exit code is looked
    // at only after that, and is not 0 when a check failed over there.
    ASSERT_EQ(paster.state(), QProcess::NotRunning);
    ASSERT_EQ(paster.exitCode(), 0);

    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // At (50, 60) of the other instance's part drawing at 1:1, 10 long, on its layer; one
    // undo step took the line and the layer.
    EXPECT_EQ(lines, QStringList({QStringLiteral("features 1"), QStringLiteral("line 50 60 60 60"),
                         QString::fromUtf8("layer 壁"), QStringLiteral("after undo 0 features, layer gone 1")}));
}

// The pasting side of the test above: started by it, skipped otherwise.
TEST_F(ClipboardPasteShellTest, PastesTheClipboardWhenStartedByAnother)
{
    // Without the variable this is an ordinary run of the test program, with no copy waiting on
    // the clipboard.
    const QString output = qEnvironmentVariable(kPasterOutput);
    if (output.isEmpty())
        GTEST_SKIP() << "started by AnotherInstancePastesTheCopy only";
    Draw2dDocument* model = ActiveDocument()->GetDrawDocument();
    const DrawingFeatureBase* part = model->GetDrawingFeatureByDisplayOrder(1);
    ASSERT_NE(part, nullptr);
    // The paste goes into the active drawing, so the part drawing has to be made active before the
    // command starts.
    ASSERT_TRUE(model->ActivateDrawingFeature(part, 1));
    model->ClearUndoRedoHistory();
    ASSERT_EQ(Manager()->ExecuteCommand(kPasteId), 1);
    // Three parameters mean that the private format arrived: scale, angle and paste point. Text or
    // a picture alone would give one.
    ASSERT_EQ(Manager()->GetRunningCommand()->GetParameterCount(), 3);
    // Position 2 is the paste point; scale and angle keep their defaults. The line from (3, 4) to
    // (13, 4) with base point (3, 4) becomes (50, 60) to (60, 60).
    Manager()->SetPointParameter(2, gp_Pnt2d(50, 60), 0, 0);
    ProcessEvents();

    QStringList lines;
    lines << QStringLiteral("features %1").arg(model->GetFeatureCount());
    // The drawing held nothing before, so the first position is the pasted line; -1 means that
    // nothing was pasted.
    const int pos = part->GetNextFeaturePosition(-1);
    const auto* pasted = pos != -1 ? dynamic_cast<const Line2dFeature*>(part->GetFeature(pos)) : nullptr;
    ASSERT_NE(pasted, nullptr);
    // The numbers are printed with six significant digits, so tiny rounding differences vanish and
    // 60 is written as 60.
    lines << QStringLiteral("line %1 %2 %3 %4")
                 .arg(pasted->GetStartPoint().X())
                 .arg(pasted->GetStartPoint().Y())
                 .arg(pasted->GetEndPoint().X())
                 .arg(pasted->GetEndPoint().Y());
    // Read before the undo, which takes the feature away and leaves the pointer unusable; the id
    // is still needed to ask whether the layer has gone.
    const long layer = pasted->GetLayerID();
    lines << QStringLiteral("layer ") + ToQString(model->GetLayerTable()->GetLayerName(layer));
    // The command is still waiting for a further point and is ended before the undo.
    Manager()->CancelAllCommands();
    model->Undo(1);
    lines << QStringLiteral("after undo %1 features, layer gone %2")
                 .arg(model->GetFeatureCount())
                 .arg(model->GetLayerTable()->IsExistLayerID(layer) ? 0 : 1);
    // Written last, so that a check failing earlier leaves no file that could be taken for a
    // result.
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
}

} // namespace
