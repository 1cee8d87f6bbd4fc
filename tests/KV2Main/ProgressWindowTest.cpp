/*
 * Checks the progress dialog that QtDialogService opens over an owner widget. The tests get a
 * ProgressWindow handle from the service, drive it with StepIt or with clicks and keys on the
 * dialog, and read the outcome from the dialog's widgets or from IsCancelled. Destroying the
 * handle ends the dialog, but the dialog object itself is freed only when deferred deletes are
 * delivered, which is done here by hand.
 */
#include "DialogService.h"

#include "CProgressDialog.h"
#include "Cp932.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// No event loop runs in these tests, so pending deleteLater requests are delivered by hand; the
// null receiver means those of all objects.
void RunDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ProgressWindowTest : public ::testing::Test {
protected:
    std::unique_ptr<ProgressWindow> Open(int low, int high, int step)
    {
        RunDeferredDeletes();
        owner.resize(300, 200);
        owner.show();
        return service.OpenProgress(&owner, CString("KV!!"), CStringFromUtf8("複写中"),
            CStringFromUtf8("キャンセル"), low, high, step);
    }
    // The open dialog; one that was ended stays hidden until it is freed.
    CProgressDialog* Dialog() const
    {
        for (CProgressDialog* dialog : owner.findChildren<CProgressDialog*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

    QtDialogService service;
    QWidget owner;
};

TEST_F(ProgressWindowTest, AWindowModalDialogWithTheGivenTexts)
{
    std::unique_ptr<ProgressWindow> progress = Open(0, 10, 3);
    ASSERT_NE(progress, nullptr);
    CProgressDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("KV!!"));
    EXPECT_EQ(dialog->GetMessageLabel()->text(), QStringLiteral("複写中"));
    EXPECT_EQ(dialog->GetCancelButton()->text(), QStringLiteral("キャンセル"));
    QProgressBar* bar = dialog->GetProgressBar();
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 10);

    // Steps of 3 stop at the end of the range.
    progress->StepIt();
    EXPECT_EQ(bar->value(), 3);
    // From 3 the further steps give 6, 9, 10, 10 and 10: the third is cut at the maximum and the
    // rest stay there.
    for (int i = 0; i < 5; ++i)
        progress->StepIt();
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(progress->IsCancelled(), 0);

    progress.reset();
    EXPECT_EQ(Dialog(), nullptr);
    RunDeferredDeletes();
    EXPECT_EQ(owner.findChild<CProgressDialog*>(), nullptr);
}

TEST_F(ProgressWindowTest, TheCancelButtonAndEscAreSeen)
{
    std::unique_ptr<ProgressWindow> progress = Open(0, 100, 1);
    QTest::mouseClick(Dialog()->GetCancelButton(), Qt::LeftButton);
    progress->StepIt();
    EXPECT_EQ(progress->IsCancelled(), 1);

    // Open runs before the assignment destroys the first handle, so two dialogs exist for a
    // moment; Dialog is asked only afterwards.
    progress = Open(0, 100, 1);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(progress->IsCancelled(), 0);
    QTest::keyClick(Dialog(), Qt::Key_Escape);
    EXPECT_EQ(progress->IsCancelled(), 1);
}

TEST_F(ProgressWindowTest, ADialogWhoseOwnerWentAwayCountsAsCancelled)
{
    auto* parent = new QWidget;
    parent->show();
    std::unique_ptr<ProgressWindow> progress = service.OpenProgress(parent, CString("KV!!"), CString("x"),
        CString("c"), 0, 5, 1);
    // The child dialog is deleted with its parent while the handle still lives, so StepIt must
    // cope with a dialog that is gone.
    delete parent;
    progress->StepIt();
    EXPECT_EQ(progress->IsCancelled(), 1);
}

} // namespace
