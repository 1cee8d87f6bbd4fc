// The file menu's save and close commands on the active drawing, the questions before a
// window or the program closes, and the template's two extra opens.
#include "ShellTestUtil.h"

#include "CChildFrame.h"
#include "CKV2DocTemplate.h"
#include "DocumentNoticeSink.h"
#include "Draw2dDocument.h"
#include "OptionSettings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FileCommandTest : public ShellFileTest { };

// The drawing-component pane's list, as far as the closing reaches it.
class FakeComponentBar : public QWidget, public DrawComponentBarCommands {
public:
    std::vector<const Draw2dDocument*> removed;
    void DeleteSelectedComponent() override { }
    void RenameSelectedComponent() override { }
    void SetComponentListLargeIcons(int) override { }
    void EditSelectedComponentAttributes() override { }
    void PlaceSelectedComponent() override { }
    void OnUpdateCommandRange(CCmdUI&) override { }
    void RemoveDocument(const Draw2dDocument* model) override { removed.push_back(model); }
};

} // namespace

TEST_F(FileCommandTest, SaveCommandsOfTheFileMenuSaveTheActiveDrawing)
{
    CKV2Doc* doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    const QString path = Path("plan.kvc");

    // A new drawing has no file: Save asks for a name.
    dialogs.saveAnswers = {path};
    Run(57603);
    EXPECT_EQ(doc->GetPathName().str(), path.toStdString());
    const QByteArray first = ReadAll(path);
    EXPECT_FALSE(first.isEmpty());

    // Now in place: no dialog (a dialog would get no answer and cancel).
    doc->GetProperties().SetTitle(CString("changed"));
    doc->SetModifiedFlag(TRUE);
    Run(57603);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_NE(ReadAll(path), first);

    // Save As always asks, and the drawing takes the new name.
    dialogs.saveAnswers = {Path("other.kvc")};
    Run(57604);
    EXPECT_EQ(doc->GetPathName().str(), Path("other.kvc").toStdString());
    EXPECT_TRUE(QFile::exists(Path("other.kvc")));

    // Without a document window the commands are off.
    dialogs.messageAnswers = {IDNO};
    Run(57602);
    EXPECT_EQ(DocumentCount(), 0);
    Frame()->UpdateCommandUI();
    for (UINT id : {57602u, 57603u, 57604u})
        EXPECT_FALSE(Frame()->GetCommandAction(id)->isEnabled()) << id;
}

TEST_F(FileCommandTest, AChangedDrawingIsAskedAboutBeforeItsWindowOrTheProgramCloses)
{
    CKV2Doc* doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(TRUE);

    // The close command and the window's close button: Cancel keeps the drawing.
    dialogs.messageAnswers = {IDCANCEL};
    Run(57602);
    dialogs.messageAnswers = {IDCANCEL};
    Frame()->GetChildFrames()[0]->close();
    ProcessEvents();
    EXPECT_EQ(DocumentCount(), 1);
    EXPECT_EQ(dialogs.asked.size(), 2);

    // The program: Cancel keeps it running, No closes it without saving.
    dialogs.messageAnswers = {IDCANCEL};
    EXPECT_FALSE(Frame()->close());
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(DocumentCount(), 1);
    dialogs.messageAnswers = {IDNO};
    EXPECT_TRUE(Frame()->close());
    ProcessEvents();
    EXPECT_EQ(DocumentCount(), 0);
    EXPECT_EQ(dialogs.asked.size(), 4);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(FileCommandTest, ClosingTellsTheComponentPane)
{
    CKV2Doc* doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    const Draw2dDocument* model = doc->GetDrawDocument();
    auto* bar = new FakeComponentBar;
    Frame()->GetDrawComponentBar()->setWidget(bar);
    Run(57602); // unchanged: no question
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(bar->removed, std::vector<const Draw2dDocument*>{model});
}

TEST_F(FileCommandTest, TemplateAndRecoveryOpensStayOutOfTheRecentFileList)
{
    auto* docTemplate = dynamic_cast<CKV2DocTemplate*>(m_app->GetDocTemplates().front());
    ASSERT_NE(docTemplate, nullptr);
    const QString kvt = Path("plan.kvt");
    ASSERT_TRUE(ActiveDocument()->DoSave(kvt.toStdString().c_str(), FALSE));
    const QStringList recent = m_app->GetRecentFiles();
    const int before = DocumentCount();

    auto* fromTemplate = dynamic_cast<CKV2Doc*>(docTemplate->OpenTemplateAsNew(kvt.toStdString().c_str()));
    ASSERT_NE(fromTemplate, nullptr);
    EXPECT_TRUE(fromTemplate->GetPathName().IsEmpty());
    EXPECT_TRUE(fromTemplate->GetTitle().str().starts_with("KV!!"));
    EXPECT_FALSE(fromTemplate->IsModified());

    auto* recovered = dynamic_cast<CKV2Doc*>(docTemplate->OpenRecoveryCopy(kvt.toStdString().c_str()));
    ASSERT_NE(recovered, nullptr);
    EXPECT_EQ(recovered->GetPathName().str(), kvt.toStdString());
    EXPECT_EQ(m_app->GetRecentFiles(), recent);
    EXPECT_EQ(DocumentCount(), before + 2);

    // A file that does not open leaves no document behind.
    QFile bad(Path("bad.kvt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a drawing");
    bad.close();
    EXPECT_EQ(docTemplate->OpenTemplateAsNew(bad.fileName().toStdString().c_str()), nullptr);
    EXPECT_EQ(docTemplate->OpenRecoveryCopy(bad.fileName().toStdString().c_str()), nullptr);
    EXPECT_EQ(DocumentCount(), before + 2);
}
