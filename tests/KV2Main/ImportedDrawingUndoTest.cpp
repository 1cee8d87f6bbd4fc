// A drawing opened from another program's file in the running program: its undo history starts
// empty, whatever the reading, the tabs and the panes did to bring it up.
#include "ShellTestUtil.h"

#include "ConverterLibrary.h"
#include "Draw2dDocument.h"
#include "Line2dFeature.h"

#include <QAction>
#include <QDialog>
#include <QFile>

#include <gp_Pnt2d.hxx>

namespace {

class ImportedDrawingUndoTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        ConverterLibrary::SetFolder(QStringLiteral(KV2_CONVERTER_DIR));
        // The reading dialogs are taken as they open.
        dialogs.onModal = [](QDialog*) { return int(QDialog::Accepted); };
        StartApp();
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        ConverterLibrary::SetFolder(QString());
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ImportedDrawingUndoTest, TheUndoHistoryOfAnImportedDrawingStartsEmpty)
{
    // The program's own drawing (the paper and a part drawing placed on it, with a line)
    // exported, and files of the other programs.
    CKV2Doc* drawn = ActiveDocument();
    ASSERT_NE(drawn, nullptr);
    Draw2dDocument* model = drawn->GetDrawDocument();
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(40, 30));
    line.SetLayerID(model->GetCurrentLayerID());
    ASSERT_GT(model->AddFeature(&line, model->GetDrawingFeatureByDisplayOrder(1), 0), 0);
    QStringList paths;
    for (const char* name : {"drawn.sfc", "drawn.p21", "drawn.dxf"}) {
        paths << dir.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(drawn->Export(paths.back().toUtf8().constData())) << name;
    }
    for (const char* fixture : {"jww-corpus/drawing420.jww", "jwc-corpus/drawing.jwc", "sfc-corpus/hand-written.sfc"}) {
        const QString source = QStringLiteral(KV2_TEST_DATA "/") + QString::fromUtf8(fixture);
        paths << dir.filePath(source.section(QLatin1Char('/'), -1));
        ASSERT_TRUE(QFile::copy(source, paths.back())) << fixture;
    }

    for (const QString& path : paths) {
        const std::string name = path.section(QLatin1Char('/'), -1).toStdString();
        auto* document = dynamic_cast<CKV2Doc*>(m_app->OpenDocumentFile(path));
        ASSERT_NE(document, nullptr) << name;
        ProcessEvents();
        ASSERT_EQ(ActiveDocument(), document) << name;
        EXPECT_FALSE(document->GetDrawDocument()->CanUndo()) << name;
        EXPECT_FALSE(document->IsModified()) << name;
        Frame()->UpdateCommandUI();
        QAction* undo = Frame()->GetCommandAction(57643);
        ASSERT_NE(undo, nullptr);
        EXPECT_FALSE(undo->isEnabled()) << name;
    }
}
