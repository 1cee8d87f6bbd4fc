// The cut and copy commands in the running program: the held documents' life, closing the
// source document while its copy is on the clipboard, and the copy read by another process.
#include "ShellTestUtil.h"

#include "ClipboardTestUtil.h"

#include "CChildFrame.h"
#include "CDocTemplate.h"
#include "CKV2OleDataSource.h"
#include "CKV2SrvrItem.h"
#include "CommandBase.h"
#include "Cp932.h"
#include "DocumentClipboardSource.h"
#include "Draw2dDocument.h"
#include "FeatureCreator.h"
#include "FeatureGroupParameterItem.h"
#include "Line2dFeature.h"
#include "Paper2dFeature.h"
#include "Text2dFeature.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <map>

/// A drawing document that counts the documents of its class made and deleted: the copies'
/// clipboard documents are of the source's class.
class ClipboardCountingDoc : public CKV2Doc {
    DECLARE_DYNCREATE(ClipboardCountingDoc)
public:
    ClipboardCountingDoc() { ++made; }
    ~ClipboardCountingDoc() override { ++deleted; }
    static inline int made = 0;
    static inline int deleted = 0;
};

IMPLEMENT_DYNCREATE(ClipboardCountingDoc, CKV2Doc)

namespace {

using namespace clipboardtest;

enum : UINT {
    kCutId = 57635,
    kCopyId = 57634,
};

const QString kPrivate = QString::fromLatin1(CKV2Doc::ClipboardMimeType());
// Where the reading process writes the private format it got.
constexpr const char* kReaderOutput = "KV2_CLIPBOARD_READ_TO";

class ClipboardCopyShellTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        documentClass = RUNTIME_CLASS(ClipboardCountingDoc);
        StartApp();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        ShellTest::TearDown();
        DocumentClipboardSource::SetCurrent(nullptr);
    }

    CommandManager* Manager() const { return m_app->GetCommandManager(); }

    // Lines and one text on the paper of the active document: their record ids.
    CDWordArray AddFeatures(int count)
    {
        Draw2dDocument* model = ActiveDocument()->GetDrawDocument();
        const DrawingFeatureBase* paper = model->GetPaperFeature();
        CDWordArray ids;
        for (int i = 0; i + 1 < count; ++i) {
            Line2dFeature line;
            line.SetPoint(gp_Pnt2d(10 + i, 10), gp_Pnt2d(10 + i, 20));
            line.SetLayerID(model->GetCurrentLayerID());
            ids.Add(static_cast<DWORD>(model->AddFeature(&line, paper, 0)));
        }
        std::unique_ptr<Text2dFeature> text(
            FeatureCreator::CreateTextFeature(CStringFromUtf8("図面"), gp_Pnt2d(12, 25), 0.0, model->GetTextSetting()));
        text->SetLayerID(model->GetCurrentLayerID());
        ids.Add(static_cast<DWORD>(model->AddFeature(text.get(), paper, 0)));
        return ids;
    }
    void Copy(UINT id, const CDWordArray& ids, double x, double y)
    {
        ASSERT_EQ(Manager()->ExecuteCommand(id), 1);
        FeatureGroupParameterItem group;
        group.CopyFrom(Manager()->GetRunningCommand()->GetParameterItem(0));
        group.ReplaceIds(ids);
        ASSERT_EQ(Manager()->SetParameterValue(0, &group, 1), 1);
        Manager()->SetPointParameter(1, gp_Pnt2d(x, y), 0, 0);
        ProcessEvents();
    }
    static std::map<QString, QByteArray> ClipboardBytes()
    {
        std::map<QString, QByteArray> bytes;
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        for (const QString& type : data ? data->formats() : QStringList())
            bytes[type] = data->data(type);
        return bytes;
    }
};

TEST_F(ClipboardCopyShellTest, AnotherCopyDeletesTheDocumentTheFirstHeld)
{
    const CDWordArray ids = AddFeatures(3);
    const int made = ClipboardCountingDoc::made;
    const int deleted = ClipboardCountingDoc::deleted;
    Copy(kCopyId, ids, 0, 0);
    CKV2SrvrItem* item = ActiveDocument()->GetEmbeddedItem();
    ASSERT_NE(item->GetClipboardDocument(), nullptr);
    EXPECT_EQ(dynamic_cast<ClipboardCountingDoc*>(item->GetClipboardDocument()) != nullptr, true);
    EXPECT_EQ(ClipboardCountingDoc::made, made + 1);
    EXPECT_EQ(ClipboardCountingDoc::deleted, deleted);
    // The template lists only the documents with windows.
    EXPECT_EQ(m_app->GetDocTemplates()[0]->GetDocuments().size(), 1u);

    Copy(kCopyId, ids, 0, 0);
    EXPECT_EQ(ClipboardCountingDoc::made, made + 2);
    EXPECT_EQ(ClipboardCountingDoc::deleted, deleted + 1);
    EXPECT_EQ(item->GetClipboardDocument()->GetDrawDocument()->GetFeatureCount(), 3);
}

TEST_F(ClipboardCopyShellTest, ClosingTheSourceKeepsASmallCopyAndAsksForALargeOne)
{
    const struct {
        int features;
        int answer;
        bool asked;
        bool kept;
    } cases[] = {{9, IDNO, false, true}, {10, IDYES, true, true}, {10, IDNO, true, false}};
    for (const auto& c : cases) {
        if (ActiveDocument() == nullptr)
            ASSERT_NE(m_app->OnFileNew(), nullptr);
        CKV2Doc* source = ActiveDocument();
        Copy(kCopyId, AddFeatures(c.features), 5, 5);
        ASSERT_EQ(source->GetEmbeddedItem()->GetClipboardDocument()->GetDrawDocument()->GetFeatureCount(), c.features);
        const std::map<QString, QByteArray> before = ClipboardBytes();
        ASSERT_EQ(before.size(), 5u) << c.features;
        ASSERT_FALSE(before.at(kPrivate).isEmpty());
        const int deleted = ClipboardCountingDoc::deleted;

        dialogs.asked.clear();
        dialogs.messageAnswers = {c.answer};
        // Unchanged as far as closing asks: the question is the clipboard's alone.
        source->SetModifiedFlag(FALSE);
        source->GetDocTemplate()->CloseDocument(source);
        ProcessEvents();
        // The source and the document its copy held are both gone.
        EXPECT_EQ(ClipboardCountingDoc::deleted, deleted + 2) << c.features;
        EXPECT_EQ(dialogs.asked.size(), c.asked ? 1 : 0) << c.features;
        EXPECT_EQ(DocumentClipboardSource::Current(), nullptr);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        EXPECT_EQ(dynamic_cast<const CKV2OleDataSource*>(data), nullptr);
        if (c.kept)
            EXPECT_EQ(ClipboardBytes(), before) << c.features;
        else
            EXPECT_TRUE(ClipboardBytes().empty()) << c.features;
    }
}

// Under a real display (xvfb-run, QT_QPA_PLATFORM=xcb) a second process of the test program
// reads the copy through the system clipboard; elsewhere the clipboard stays in the process.
TEST_F(ClipboardCopyShellTest, AnotherProcessReadsTheCopy)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a display: runs under xvfb-run";
    const CDWordArray ids = AddFeatures(4);
    Copy(kCopyId, ids, 12.5, -3.25);
    const QByteArray expected = QGuiApplication::clipboard()->mimeData()->data(kPrivate);
    ASSERT_FALSE(expected.isEmpty());

    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("read.bin"));
    QProcess reader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kReaderOutput), output);
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    reader.setProcessEnvironment(environment);
    reader.setProcessChannelMode(QProcess::ForwardedChannels);
    // The owner answers the reader's requests from its event loop while the reader runs.
    QEventLoop loop;
    QObject::connect(&reader, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&reader, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    reader.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=ClipboardReaderProcess.WritesThePrivateFormat")});
    loop.exec();
    ASSERT_EQ(reader.state(), QProcess::NotRunning);
    ASSERT_EQ(reader.exitCode(), 0);

    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray read = file.readAll();
    EXPECT_EQ(read, expected);
    const PastedDrawing pasted = ReadPrivateFormat(read);
    EXPECT_EQ(pasted.leftAfterDocument, 16u);
    EXPECT_EQ(pasted.x, 12.5);
    EXPECT_EQ(pasted.y, -3.25);
    EXPECT_EQ(pasted.doc->GetDrawDocument()->GetFeatureCount(), 4);
}

// The reading side of the test above: started by it, skipped otherwise.
TEST(ClipboardReaderProcess, WritesThePrivateFormat)
{
    const QString output = qEnvironmentVariable(kReaderOutput);
    if (output.isEmpty())
        GTEST_SKIP() << "started by AnotherProcessReadsTheCopy only";
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(kPrivate)) << data->formats().join(QLatin1Char(' ')).toStdString();
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data->data(kPrivate));
}

} // namespace
