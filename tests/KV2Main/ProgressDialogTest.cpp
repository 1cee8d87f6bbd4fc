/*
 * Drives a progress dialog over a real main window and checks that it counts steps, keeps input
 * from the window while open, and gives it back when cancelled or destroyed. Create() opens the
 * dialog, and StepIt() advances the bar and runs waiting events. Timers of zero delay are queued
 * before a step so that a cancel or a destroy arrives in the middle of it. DestroyWindow() leaves
 * the object alive until the tests send the deferred deletions by hand, and the QPointer turns
 * null at that moment.
 */
#include "CProgressDialog.h"

#include "Cp932.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A main window that counts the keys it is given.
class KeyCountingWindow : public QWidget {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++keys;
        event->accept();
    }
};

class ProgressDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainWindow.resize(300, 200);
        mainWindow.show();
        // The key checks need the native window, which exists only once it has been shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
        dialog = new CProgressDialog(CString("KV!!"), CStringFromUtf8("変換中"), CStringFromUtf8("キャンセル"),
            &mainWindow);
    }
    void TearDown() override
    {
        // A test may already have freed the dialog, which leaves the QPointer null.
        if (!dialog.isNull())
            dialog->DestroyWindow();
        // No event loop runs between tests, so the deletion has to be sent here, while the parent
        // window still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Whether a key typed into the main window's window reaches it, as the window system sends it.
    bool MainWindowTakesInput()
    {
        const int before = mainWindow.keys;
        // The key goes to the QWindow, where Qt applies modal blocking. Sent to the widget itself,
        // it would arrive even under a modal dialog.
        QTest::keyClick(mainWindow.windowHandle(), Qt::Key_A);
        return mainWindow.keys > before;
    }

    KeyCountingWindow mainWindow;
    QPointer<CProgressDialog> dialog;
};

TEST_F(ProgressDialogTest, StepsOnlyOnceCreatedAndCreatesOnce)
{
    dialog->SetRange(0, 10);
    dialog->SetStep(2);
    EXPECT_EQ(dialog->StepIt(), 0);
    EXPECT_EQ(dialog->GetPos(), 0);
    EXPECT_FALSE(dialog->isVisible());
    // The window must take keys before Create(), or the refusal afterwards would prove nothing.
    ASSERT_TRUE(MainWindowTakesInput());

    EXPECT_EQ(dialog->Create(), 1);
    EXPECT_EQ(dialog->Create(), 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(MainWindowTakesInput());
    // Range and step given before Create hold once it opens.
    QProgressBar* bar = dialog->GetProgressBar();
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 10);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(dialog->StepIt(), 1);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(dialog->GetPos(), 2);

    // After Create the range applies at once.
    dialog->SetRange(0, 3);
    EXPECT_EQ(bar->maximum(), 3);
    // The position is 2 and the step 2, but 4 lies past the new maximum, so the bar stops at 3.
    dialog->StepIt();
    EXPECT_EQ(dialog->GetPos(), 3);
    EXPECT_EQ(dialog->IsCancelled(), FALSE);
}

TEST_F(ProgressDialogTest, CancellingHidesFreesTheMainWindowAndStopsTheEvents)
{
    const std::vector<std::pair<const char*, std::function<void(CProgressDialog*)>>> cancels = {
        {"button", [](CProgressDialog* d) { QTest::mouseClick(d->GetCancelButton(), Qt::LeftButton); }},
        {"Esc", [](CProgressDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"close button", [](CProgressDialog* d) { d->close(); }},
    };
    for (const auto& [name, cancel] : cancels) {
        SCOPED_TRACE(name);
        // The first round frees the dialog from SetUp(), the later ones that of the round before.
        if (!dialog.isNull())
            dialog->DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialog = new CProgressDialog(CString("KV!!"), CString("x"), CString("c"), &mainWindow);
        ASSERT_EQ(dialog->Create(), 1);
        // The user cancels while a step lets the events through.
        CProgressDialog* target = dialog;
        // Fires while StepIt() below runs the events. That step still returns 1 and counts,
        // although the dialog is cancelled within it.
        QTimer::singleShot(0, dialog, [target, cancel] { cancel(target); });
        EXPECT_EQ(dialog->StepIt(), 1);
        EXPECT_EQ(dialog->IsCancelled(), TRUE);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), static_cast<int>(CProgressDialog::IdCancel));
        EXPECT_TRUE(MainWindowTakesInput());

        // Later steps still advance but run no events.
        bool ran = false;
        QTimer::singleShot(0, dialog, [&ran] { ran = true; });
        EXPECT_EQ(dialog->StepIt(), 1);
        EXPECT_FALSE(ran);
        EXPECT_EQ(dialog->GetPos(), 2);
        // The timer was waiting all along: it fires as soon as events run here, so it was the
        // cancelled dialog's step that left it alone.
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran);
    }
}

TEST_F(ProgressDialogTest, DestroyingLeavesTheMainWindowTakingInput)
{
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled);
        // The first round ends with the dialog freed, so the second needs a new one.
        if (dialog.isNull())
            dialog = new CProgressDialog(CString("KV!!"), CString("x"), CString("c"), &mainWindow);
        ASSERT_EQ(dialog->Create(), 1);
        if (cancelled)
            dialog->OnCancel();
        dialog->DestroyWindow();
        EXPECT_FALSE(dialog.isNull()) << "freed only once back in the event loop";
        EXPECT_FALSE(dialog->isVisible());
        // A destroyed dialog refuses to step, as it does before Create(), while a cancelled one
        // still advances.
        EXPECT_EQ(dialog->StepIt(), 0);
        EXPECT_TRUE(MainWindowTakesInput());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull());
    }
}

TEST_F(ProgressDialogTest, ADialogEndedInsideItsOwnStepIsFreedAfterIt)
{
    ASSERT_EQ(dialog->Create(), 1);
    CProgressDialog* target = dialog;
    // The owner ends the work from an event that runs inside the step, then lets the deletion run.
    QTimer::singleShot(0, dialog, [target] {
        target->DestroyWindow();
        // This must not free the dialog yet, because StepIt() is still running on it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    EXPECT_EQ(target->StepIt(), 1);
    // With the step over, the same call now frees it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(MainWindowTakesInput());
}

} // namespace
