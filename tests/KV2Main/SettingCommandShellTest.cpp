// The grid and drawing setting commands started from the program's menus.
#include "ShellTestUtil.h"

#include "CDrawSettingDialog.h"
#include "CGridSettingDialog.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "GridSetting.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>

namespace {

// Starts the grid and drawing setting commands by their ids and checks the state they leave in the
// model, the document and the command manager. Where a command opens a dialog, the test first
// installs dialogs.onModal, which plays the user while the dialog runs, and then calls Run.
// Results are read from the active document's model, so the application has to be started before a
// test body begins.
enum : UINT {
    kGridSwitchId = 34639,
    kGridDialogId = 34638,
    kDrawSettingId = 34643,
};

class SettingCommandShellTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        StartApp();
    }
    // Gives null when no document is active; GridShown dereferences the result unchecked, so a
    // working model is a precondition there.
    Draw2dDocument* ActiveModel() const
    {
        CKV2Doc* document = ActiveDocument();
        return document ? document->GetDrawDocument() : nullptr;
    }
    int GridShown() const { return ActiveModel()->GetActiveDrawingFeature()->GetGridSetting()->IsShowGrid(); }
    // The check mark is brought up to date by UpdateCommandUI, so that call must come before the
    // action is read.
    bool SwitchChecked()
    {
        Frame()->UpdateCommandUI();
        return Frame()->GetCommandAction(kGridSwitchId)->isChecked();
    }
};

TEST_F(SettingCommandShellTest, TheGridSwitchTogglesInOneStepEachAndItsCheckFollows)
{
    Draw2dDocument* model = ActiveModel();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(GridShown(), 0);
    EXPECT_FALSE(SwitchChecked());

    Run(kGridSwitchId);
    EXPECT_EQ(GridShown(), 1);
    EXPECT_TRUE(SwitchChecked());
    Run(kGridSwitchId);
    EXPECT_EQ(GridShown(), 0);
    EXPECT_FALSE(SwitchChecked());
    EXPECT_FALSE(m_app->GetCommandManager()->HasRunningCommand());

    // Two switches made two steps: the first undo goes from 0 back to 1, the second from 1 to 0,
    // and nothing is left to undo.
    ASSERT_EQ(model->Undo(1), 1);
    EXPECT_EQ(GridShown(), 1);
    EXPECT_TRUE(SwitchChecked());
    ASSERT_EQ(model->Undo(1), 1);
    EXPECT_EQ(GridShown(), 0);
    EXPECT_EQ(model->CanUndo(), 0);
}

TEST_F(SettingCommandShellTest, TheGridEntryOpensTheDialogOfTheActiveDrawing)
{
    QString title;
    dialogs.onModal = [&title](QDialog* dialog) {
        dialog->show();
        title = dialog->windowTitle();
        return static_cast<int>(QDialog::Rejected);
    };
    Run(kGridDialogId);
    // The title is built from the drawing's own name, which ties the dialog to the active drawing.
    const CString name = ActiveModel()->GetActiveDrawingFeature()->GetDrawingName();
    EXPECT_EQ(title, ToQString(name) + QString::fromUtf8(" のグリッド設定"));
    EXPECT_FALSE(m_app->GetCommandManager()->HasRunningCommand());
}

TEST_F(SettingCommandShellTest, AChangeOfOnlyADisplayModeMarksTheDocumentModified)
{
    CKV2Doc* document = ActiveDocument();
    ASSERT_NE(document, nullptr);
    Draw2dDocument* model = document->GetDrawDocument();
    const LineWidthDisplayMode before = model->GetLineWidthDisplayMode();
    // Picks an entry meant to differ from the current mode; choosing the same one would leave
    // nothing to mark as modified.
    const int chosen = before == LineWidthDisplayThinnest ? 1 : 0;
    // Cleared first, so that a set flag afterwards can only come from the command.
    document->SetModifiedFlag(FALSE);
    dialogs.onModal = [chosen](QDialog* dialog) {
        dialog->show();
        auto* modes = qobject_cast<QComboBox*>(dialog->findChild<QWidget*>(QString::number(CDrawSettingDialog::IdLineWidthMode)));
        EXPECT_NE(modes, nullptr);
        if (modes != nullptr)
            modes->setCurrentIndex(chosen);
        dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
        // Returns what the click produced instead of a fixed code, so the dialog's own handling of
        // the button decides the result.
        return dialog->result();
    };
    Run(kDrawSettingId);
    EXPECT_EQ(static_cast<int>(model->GetLineWidthDisplayMode()), chosen);
    EXPECT_TRUE(document->IsModified());
}

TEST_F(SettingCommandShellTest, TheHelpButtonsOpenTheirDialogsPages)
{
    QList<QUrl> opened;
    Frame()->SetHelpFolder(QStringLiteral(KV2_TEST_DATA "/../../app/resources/help"));
    // Records each URL instead of opening it, and reports success.
    Frame()->SetHelpOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    const struct {
        UINT id;
        const char* page;
    } kCases[] = {{kGridDialogId, "/0002020c.html"}, {kDrawSettingId, "/0002020b.html"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.page);
        opened.clear();
        bool hasIcon = false;
        // Installed anew in each round because it captures that round's hasIcon by reference.
        dialogs.onModal = [&hasIcon](QDialog* dialog) {
            dialog->show();
            auto* help = dialog->findChild<QPushButton*>(QStringLiteral("57670"));
            EXPECT_NE(help, nullptr);
            if (help != nullptr) {
                hasIcon = !help->icon().isNull() && help->text().isEmpty();
                help->click();
            }
            return static_cast<int>(QDialog::Rejected);
        };
        Run(c.id);
        EXPECT_TRUE(hasIcon);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened[0].toLocalFile().endsWith(QString::fromUtf8(c.page))) << opened[0].toString().toStdString();
        // The help folder points into the source tree, so this also proves that the named page
        // exists there.
        EXPECT_TRUE(QFile::exists(opened[0].toLocalFile()));
    }
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

} // namespace
