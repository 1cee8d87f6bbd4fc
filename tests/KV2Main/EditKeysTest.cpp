// The keys of delete, undo and redo reach the command manager through the main frame.
#include "FrameTestUtil.h"

#include "CChildFrame.h"
#include "CKV2Doc.h"
#include "Draw2dDocument.h"
#include "CKV2TabView.h"
#include "CKV2View.h"
#include "CommandRouter.h"
#include "LayerFeature.h"
#include "ViewCommand.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

// Adds the way from the frame to the active document. The tests send real key events to the
// drawing page and compare the calls that were recorded.
class EditKeysTest : public FrameTest {
protected:
    // Needs an active child window with a document; null comes back when the document is of
    // another type.
    CKV2Doc* ActiveDocument() const
    {
        return dynamic_cast<CKV2Doc*>(Frame()->MDIGetActive()->GetActiveDocument());
    }
};

TEST_F(EditKeysTest, DeleteUndoAndRedoKeysRunTheirCommands)
{
    StartPlayingApp();
    // Qt matches shortcuts only for the active window, so the frame has to be made active before
    // any key is sent.
    QApplication::setActiveWindow(Frame());
    Draw2dDocument* model = ActiveDocument()->GetDrawDocument();
    // One step to undo and one to redo, so that both entries are enabled.
    for (int i = 0; i < 2; ++i) {
        model->BeginUndoOperation(nullptr);
        model->AddLayer(-1, nullptr, LayerFeatureStateEditable);
        model->EndUndoOperation();
    }
    // Two steps were recorded and one is taken back, which leaves one on either side.
    model->Undo(1);
    auto* tabView = dynamic_cast<CKV2TabView*>(Frame()->MDIGetActive()->GetActiveView());
    ASSERT_NE(tabView, nullptr);
    CKV2View* page = tabView->GetActiveDrawView();
    ASSERT_NE(page, nullptr);
    page->setFocusPolicy(Qt::StrongFocus);
    page->setFocus();
    // Lets the pending activation and focus events arrive before the keys.
    ProcessEvents();
    // Enables the actions from the current state of the document. A disabled action ignores its
    // shortcut, so without this call the keys could be lost.
    Frame()->UpdateCommandUI();

    // Undo answers to two key combinations, and both have to lead to the same call.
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
        // Emptied for each key, so the comparison below also fails when a key triggers a second
        // command or triggers one twice.
        calls.clear();
        QTest::keyClick(page, k.key, k.modifiers);
        EXPECT_EQ(calls, QStringList({QString::fromLatin1(k.call)})) << k.call;
    }

    // With nothing to undo the keys do nothing.
    model->ClearUndoRedoHistory();
    // The actions stay enabled until they are updated, so the emptied history shows only after
    // this call.
    Frame()->UpdateCommandUI();
    calls.clear();
    QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(page, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();
}

// Cut and copy each have two key combinations. All four must arrive as ExecuteCommand, not as the
// nested call that undo and redo use.
TEST_F(EditKeysTest, CutAndCopyKeysRunTheirCommands)
{
    StartPlayingApp();
    QApplication::setActiveWindow(Frame());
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
        {Qt::Key_X, Qt::ControlModifier, "ExecuteCommand(57635)"},
        {Qt::Key_Delete, Qt::ShiftModifier, "ExecuteCommand(57635)"},
        {Qt::Key_C, Qt::ControlModifier, "ExecuteCommand(57634)"},
        {Qt::Key_Insert, Qt::ControlModifier, "ExecuteCommand(57634)"},
    };
    for (const auto& k : keys) {
        calls.clear();
        QTest::keyClick(page, k.key, k.modifiers);
        EXPECT_EQ(calls, QStringList({QString::fromLatin1(k.call)})) << k.call;
    }
    // The menu shows the first key only.
    EXPECT_EQ(Frame()->GetCommandAction(57635)->text(), QString::fromUtf8("切り取り(&T)"));
    // The action holds a list of keys and shortcut() returns the first. Ctrl+X must therefore stay
    // at the front, while Shift+Delete goes on working unseen.
    EXPECT_EQ(Frame()->GetCommandAction(57635)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
}

TEST_F(EditKeysTest, PasteKeysRunThePasteWhileTheClipboardHoldsSomething)
{
    StartPlayingApp();
    QApplication::setActiveWindow(Frame());
    // Filled before UpdateCommandUI runs below, because the paste entry is enabled according to
    // what the clipboard holds at that moment.
    QGuiApplication::clipboard()->setText(QStringLiteral("ABC"));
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
    } keys[] = {{Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier}};
    for (const auto& k : keys) {
        calls.clear();
        QTest::keyClick(page, k.key, k.modifiers);
        EXPECT_EQ(calls, QStringList({QStringLiteral("ExecuteCommand(57637)")})) << k.key;
    }
    EXPECT_EQ(Frame()->GetCommandAction(57637)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));

    // An empty clipboard leaves the keys without a command.
    QGuiApplication::clipboard()->clear();
    // The paste action is switched off only by this update, not by clearing the clipboard itself.
    Frame()->UpdateCommandUI();
    calls.clear();
    QTest::keyClick(page, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();
}

// The check marks are read from the router after each step, so they must reflect the operation
// that is running and not merely the last menu choice.
TEST_F(EditKeysTest, ViewMenuChecksFollowTheViewOperation)
{
    StartPlayingApp();
    CommandRouter& router = m_app->GetCommandRouter();
    // Asks for one entry's state the way a menu does: an object with the id goes through the
    // router, and the handler leaves the check mark in it.
    const auto checkOf = [&router](UINT id) {
        CCmdUI cmdUI;
        cmdUI.m_nID = id;
        router.Update(cmdUI);
        return cmdUI.m_nCheck;
    };
    ASSERT_TRUE(router.Execute(34027));
    EXPECT_EQ(checkOf(34027), 1);
    EXPECT_EQ(checkOf(34028), 0);
    // The second corner ends the two-point zoom, and its check mark goes.
    ViewCommand& operation = m_app->GetCommandManager()->GetViewCommand();
    const double first[2] = {10, 10};
    const double second[2] = {200, 150};
    // After one corner the zoom is still waiting for the other, so the mark has to stay.
    operation.AddPoint(first);
    EXPECT_EQ(checkOf(34027), 1);
    operation.AddPoint(second);
    EXPECT_EQ(checkOf(34027), 0);

    // Choosing realtime pan twice ends it; switching to zoom replaces it.
    ASSERT_TRUE(router.Execute(34029));
    EXPECT_EQ(checkOf(34029), 1);
    // Only one view operation runs at a time: starting 34028 takes the mark from 34029.
    ASSERT_TRUE(router.Execute(34028));
    EXPECT_EQ(checkOf(34029), 0);
    EXPECT_EQ(checkOf(34028), 1);
    // Choosing the running operation once more ends it, so no mark remains.
    ASSERT_TRUE(router.Execute(34028));
    EXPECT_EQ(checkOf(34028), 0);
}
