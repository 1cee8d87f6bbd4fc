// The program's multi-line text dialog: the text shown and typed, line breaks, Enter and
// Ctrl+Enter, an empty text where it is refused, and Cancel.
#include "CTextInputDialog.h"
#include "DialogService.h"

#include "Cp932.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The test reads these fields only after the modal call has returned. By then the dialog is gone,
// so its contents have to be copied out while it is still open.
struct Shown {
    QString title;
    QString text;
    QString okTip;
};

// The user of the dialog that opens next: notes what it shows, then acts on it.
void AnswerNextInput(Shown& shown, std::function<void(CTextInputDialog&)> act)
{
    // The zero timer fires only once an event loop runs, and here that is the loop of the modal
    // dialog. Call this helper before EditMultiLineText, as nothing would answer the dialog
    // otherwise. The shown reference must outlive that call, while act is copied into the lambda.
    QTimer::singleShot(0, [&shown, act] {
        auto* dialog = qobject_cast<CTextInputDialog*>(QApplication::activeModalWidget());
        // The cast gives null both for no modal widget and for one of another class. The assertion
        // then leaves the lambda before anything is dereferenced.
        ASSERT_NE(dialog, nullptr);
        shown.title = dialog->windowTitle();
        shown.text = dialog->GetEdit()->toPlainText();
        shown.okTip = dialog->GetOKButton()->toolTip();
        act(*dialog);
    });
}

void TypeAndAccept(CTextInputDialog& dialog, const QString& text)
{
    dialog.GetEdit()->setPlainText(text);
    // A click on a disabled button has no effect, so a refused text leaves the dialog visible.
    // Without the reject that follows, the modal call would not return.
    QTest::mouseClick(dialog.GetOKButton(), Qt::LeftButton);
    // A refused OK leaves the dialog open: the user gives up.
    if (dialog.isVisible())
        dialog.reject();
}

TEST(MultiLineTextInputTest, ShowsTheLinesAndGivesThemBackWithCrLf)
{
    QtDialogService service;
    CString text = CStringFromUtf8("前の行\r\n次の行");
    Shown shown;
    AnswerNextInput(shown, [](CTextInputDialog& dialog) { TypeAndAccept(dialog, QStringLiteral("一行目\n二行目\n")); });
    EXPECT_EQ(service.EditMultiLineText(text, 0), IDOK);
    EXPECT_EQ(shown.title, QStringLiteral("文章"));
    EXPECT_EQ(shown.okTip, QStringLiteral("閉じる (Ctrl + Enter)"));
    // The edit holds a single line feed where the CString has CR LF. The last check covers the way
    // back, including the break typed after the final line.
    EXPECT_EQ(shown.text, QStringLiteral("前の行\n次の行"));
    EXPECT_EQ(text, CStringFromUtf8("一行目\r\n二行目\r\n"));
}

TEST(MultiLineTextInputTest, AnEmptyTextCountsAsCancelledWhereItIsRefused)
{
    QtDialogService service;
    // With 0 the empty text ends as IDCANCEL and "A" survives; with 1 it ends as IDOK and replaces
    // "A".
    for (const int allowed : {0, 1}) {
        CString text("A");
        Shown shown;
        AnswerNextInput(shown, [](CTextInputDialog& dialog) { TypeAndAccept(dialog, QString()); });
        EXPECT_EQ(service.EditMultiLineText(text, allowed), allowed ? IDOK : IDCANCEL) << allowed;
        EXPECT_EQ(text, allowed ? CString() : CString("A")) << allowed;
    }
}

TEST(MultiLineTextInputTest, CancelKeepsTheText)
{
    QtDialogService service;
    CString text("A");
    Shown shown;
    AnswerNextInput(shown, [](CTextInputDialog& dialog) {
        // Typing "B" first makes the check meaningful: the text is still "A" because the input was
        // dropped, not because nothing was typed.
        dialog.GetEdit()->setPlainText(QStringLiteral("B"));
        QTest::mouseClick(dialog.GetCancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(service.EditMultiLineText(text, 0), IDCANCEL);
    EXPECT_EQ(text, CString("A"));
}

TEST(MultiLineTextInputTest, EnterStartsALineAndCtrlEnterPressesOK)
{
    CTextInputDialog dialog;
    dialog.SetText(CString("AB"));
    // show() returns at once, unlike a modal run, so the keys can be sent directly and the state
    // read between them.
    dialog.show();
    QPlainTextEdit* edit = dialog.GetEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("CD"));
    EXPECT_TRUE(dialog.isVisible());
    // The caret must stand at the end after SetText: from the start, the same keys would give
    // "\nCDAB".
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("AB\nCD"));
    // From any control of the dialog.
    QTest::keyClick(dialog.GetCancelButton(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetText(), CString("AB\r\nCD"));
    EXPECT_EQ(dialog.GetHelpButton()->objectName(), QStringLiteral("57670"));
    EXPECT_FALSE(dialog.GetHelpButton()->icon().isNull());
}

TEST(MultiLineTextInputTest, WithoutEmptyTextOKStaysDisabledAndCtrlEnterKeepsTheDialogOpen)
{
    CTextInputDialog dialog;
    EXPECT_EQ(dialog.IsEmptyTextAllowed(), 1);
    // Empty text is allowed by default, so the refusal has to be switched on. As the edit is still
    // empty, OK is disabled from the start.
    dialog.SetEmptyTextAllowed(0);
    dialog.show();
    QPlainTextEdit* edit = dialog.GetEdit();
    EXPECT_FALSE(dialog.GetOKButton()->isEnabled());
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClicks(edit, QStringLiteral("X"));
    EXPECT_TRUE(dialog.GetOKButton()->isEnabled());
    // The button follows the text both ways: enabled by "X", disabled again once the edit is
    // cleared.
    edit->clear();
    EXPECT_FALSE(dialog.GetOKButton()->isEnabled());
    QTest::keyClicks(edit, QStringLiteral("Y"));
    // Key_Enter is the keypad key and Key_Return the main one; with Ctrl, both have to close the
    // dialog.
    QTest::keyClick(edit, Qt::Key_Enter, Qt::ControlModifier);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetText(), CString("Y"));
}

} // namespace
