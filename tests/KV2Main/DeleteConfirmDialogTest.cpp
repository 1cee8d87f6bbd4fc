// The delete confirmation: its buttons and answers, its icon and texts.
#include "CDeleteConfirmDialog.h"
#include "Cp932.h"
#include "DialogService.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

namespace {

TEST(DeleteConfirmDialogTest, EachButtonEndsWithItsAnswer)
{
    // Three buttons return their own id as the answer. The exception is 2436, which ends the
    // dialog with 110.
    const struct {
        UINT button;
        const char* text;
        int result;
    } cases[] = {
        {6, "はい(&Y)", 6},
        {7, "いいえ(&N)", 7},
        {2436, "すべて削除(&A)", 110},
        {2, "キャンセル", 2},
    };
    for (const auto& c : cases) {
        CDeleteConfirmDialog dialog;
        dialog.SetMessage(CStringFromUtf8("'L1' には図形が含まれています。このレイヤを削除しますか?"));
        dialog.m_title = CStringFromUtf8("レイヤの削除の確認");
        QPushButton* button = dialog.GetButton(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(button->text().toStdString(), c.text);
        // DoModal blocks until the dialog ends, so the click is queued beforehand and runs inside
        // the modal loop.
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        // Run as the callers run it.
        QtDialogService service;
        EXPECT_EQ(service.DoModal(&dialog), c.result) << c.text;
        EXPECT_EQ(dialog.windowTitle().toStdString(), "レイヤの削除の確認");
        EXPECT_EQ(dialog.GetMessageLabel()->text().toStdString(), "'L1' には図形が含まれています。このレイヤを削除しますか?");
    }
}

TEST(DeleteConfirmDialogTest, EscAndTheDefaultButton)
{
    CDeleteConfirmDialog dialog;
    QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    // Esc gives the same answer as the cancel button, 2.
    EXPECT_EQ(dialog.exec(), 2);
    EXPECT_TRUE(dialog.GetButton(6)->isDefault());
    CDeleteConfirmDialog enter;
    // The key goes to the child that has the focus when the timer fires, as real typing would.
    // With the focus untouched it must end in the default button's answer, 6.
    QTimer::singleShot(0, &enter, [&enter] { QTest::keyClick(enter.focusWidget(), Qt::Key_Return); });
    EXPECT_EQ(enter.exec(), 6);
}

TEST(DeleteConfirmDialogTest, WithoutAMessageTheTextIsEmptyUnderTheQuestionIcon)
{
    CDeleteConfirmDialog dialog;
    dialog.show();
    EXPECT_TRUE(dialog.GetMessageLabel()->text().isEmpty());
    EXPECT_TRUE(dialog.windowTitle().isEmpty());
    const QPixmap shown = dialog.GetIconLabel()->pixmap();
    ASSERT_FALSE(shown.isNull());
    const int size = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    // The expected picture is built from the dialog's own style and icon size, so the comparison
    // holds under any platform style.
    const QImage question = dialog.style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, &dialog).pixmap(size, size).toImage();
    EXPECT_EQ(shown.toImage(), question);
    dialog.hide();
    // Another kind shows no icon.
    dialog.m_iconKind = 5;
    dialog.show();
    EXPECT_TRUE(dialog.GetIconLabel()->pixmap().isNull());
    // The template's size and places, in dialog units of its font.
    EXPECT_EQ(dialog.GetButton(2436)->objectName(), "2436");
    // From left to right the buttons are 6, 2436, 7 and 2.
    EXPECT_LT(dialog.GetButton(6)->x(), dialog.GetButton(2436)->x());
    EXPECT_LT(dialog.GetButton(2436)->x(), dialog.GetButton(7)->x());
    EXPECT_LT(dialog.GetButton(7)->x(), dialog.GetButton(2)->x());
}

} // namespace
