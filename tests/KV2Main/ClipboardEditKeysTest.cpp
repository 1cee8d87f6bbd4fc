// The clipboard edit keeps its clipboard and undo keys from the main frame's shortcuts.
#include "FrameTestUtil.h"

#include "CClipboardEdit.h"
#include "CKV2Doc.h"
#include "CChildFrame.h"
#include "Draw2dDocument.h"
#include "LayerFeature.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

// Counts the shortcuts that fire anywhere in the program.
class ShortcutCounter : public QObject {
public:
    // Stays at 0 as long as the edit takes its keys itself before a shortcut of the frame can.
    int fired = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut)
            ++fired;
        // The base class returns false, so the counter only watches and each shortcut still
        // reaches its target.
        return QObject::eventFilter(watched, event);
    }
};

class ClipboardEditKeysTest : public FrameTest {
protected:
    void StartWithUndoableDocument()
    {
        StartPlayingApp();
        QApplication::setActiveWindow(Frame());
        // Something to undo, so that the frame's undo entry and its keys are live.
        auto* document = dynamic_cast<CKV2Doc*>(Frame()->MDIGetActive()->GetActiveDocument());
        // A failure here ends only this helper, and edit is then still null when the test goes on.
        ASSERT_NE(document, nullptr);
        Draw2dDocument* model = document->GetDrawDocument();
        model->BeginUndoOperation(nullptr);
        model->AddLayer(-1, nullptr, LayerFeatureStateEditable);
        model->EndUndoOperation();
        // Refreshes the frame's commands after the change. A disabled undo entry would not react
        // to its keys, and the test would pass without proving anything.
        Frame()->UpdateCommandUI();
        // The frame is the parent and deletes the edit, so the fixture does not.
        edit = new CClipboardEdit(Frame());
        edit->setGeometry(10, 10, 200, 24);
        edit->show();
        edit->setFocus();
        ProcessEvents();
        ASSERT_TRUE(edit->hasFocus());
        // Installed last, and the calls cleared after it, so that nothing from starting the
        // program is counted.
        qApp->installEventFilter(&counter);
        calls.clear();
    }
    void TearDown() override
    {
        // Taken off before the base class tears the program down, so that the counter sees none of
        // that.
        qApp->removeEventFilter(&counter);
        FrameTest::TearDown();
    }

    CClipboardEdit* edit = nullptr;
    ShortcutCounter counter;
};

TEST_F(ClipboardEditKeysTest, ClipboardAndUndoKeysActInTheEditAndReachNoShortcut)
{
    StartWithUndoableDocument();
    QClipboard* clipboard = QApplication::clipboard();

    edit->setText(QStringLiteral("abc"));
    edit->selectAll();
    // Ctrl+Insert, Shift+Insert, Shift+Delete and Alt+Backspace are the older keys for copy,
    // paste, cut and undo; the edit has to know them besides the Ctrl+letter ones.
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("abc"));

    clipboard->setText(QStringLiteral("xyz"));
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("abcxyz"));

    edit->setSelection(0, 3);
    // Cuts the first three of "abcxyz": "xyz" stays and "abc" replaces it on the clipboard. The
    // undo below brings the text back.
    QTest::keyClick(edit, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("xyz"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("abc"));

    QTest::keyClick(edit, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("abcxyz"));

    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(edit->text().isEmpty());
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("abcxyz"));
    // No text is checked after these two; they only have to stay away from the frame's paste and
    // copy.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);

    EXPECT_EQ(counter.fired, 0);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();
}

TEST_F(ClipboardEditKeysTest, AReadOnlyEditOnlyCopies)
{
    StartWithUndoableDocument();
    // Differs from the edit's text, so that a paste and a copy can be told apart afterwards.
    QApplication::clipboard()->setText(QStringLiteral("xyz"));
    edit->setText(QStringLiteral("abc"));
    edit->setReadOnly(true);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    // The cut key still copies in a read-only edit but removes nothing, which is why the clipboard
    // ends with "abc" instead of "xyz".
    QTest::keyClick(edit, Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
    EXPECT_EQ(counter.fired, 0);
}

} // namespace
