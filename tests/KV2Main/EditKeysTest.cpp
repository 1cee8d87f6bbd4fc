// The keys of delete, undo and redo reach the command manager through the main frame.
#include "FrameTestUtil.h"

#include "CChildFrame.h"
#include "CKV2Doc.h"
#include "Draw2dDocument.h"
#include "CKV2TabView.h"
#include "CKV2View.h"
#include "LayerFeature.h"

#include <QApplication>
#include <QTest>

class EditKeysTest : public FrameTest {
protected:
    CKV2Doc* ActiveDocument() const
    {
        return dynamic_cast<CKV2Doc*>(Frame()->MDIGetActive()->GetActiveDocument());
    }
};

TEST_F(EditKeysTest, DeleteUndoAndRedoKeysRunTheirCommands)
{
    StartPlayingApp();
    QApplication::setActiveWindow(Frame());
    Draw2dDocument* model = ActiveDocument()->GetDrawDocument();
    // One step to undo and one to redo, so that both entries are enabled.
    for (int i = 0; i < 2; ++i) {
        model->BeginUndoOperation(nullptr);
        model->AddLayer(-1, nullptr, LayerFeatureStateEditable);
        model->EndUndoOperation();
    }
    model->Undo(1);
    auto* tabView = dynamic_cast<CKV2TabView*>(Frame()->MDIGetActive()->GetActiveView());
    ASSERT_NE(tabView, nullptr);
    CKV2View* page = tabView->GetActiveDrawView();
    ASSERT_NE(page, nullptr);
    page->setFocusPolicy(Qt::StrongFocus);
    page->setFocus();
    ProcessEvents();
    Frame()->UpdateCommandUI();

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* call;
    } keys[] = {
        {Qt::Key_Delete, Qt::NoModifier, "ExecuteCommand(57632)"},
        {Qt::Key_Z, Qt::ControlModifier, "ExecuteNestedCommand(57643)"},
        {Qt::Key_Backspace, Qt::AltModifier, "ExecuteNestedCommand(57643)"},
        {Qt::Key_Y, Qt::ControlModifier, "ExecuteNestedCommand(57644)"},
    };
    for (const auto& k : keys) {
        calls.clear();
        QTest::keyClick(page, k.key, k.modifiers);
        EXPECT_EQ(calls, QStringList({QString::fromLatin1(k.call)})) << k.call;
    }

    // With nothing to undo the keys do nothing.
    model->ClearUndoRedoHistory();
    Frame()->UpdateCommandUI();
    calls.clear();
    QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(page, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();
}
