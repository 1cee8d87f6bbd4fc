// The program's multi-line text input: the text shown and typed, line breaks, an empty text
// where it is refused, and Cancel.
#include "DialogService.h"

#include "Cp932.h"

#include <QApplication>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Shown {
    QString title;
    QString text;
    bool plainEdit = false;
};

// The user of the input that opens next: notes what it shows, then acts on it.
void AnswerNextInput(Shown& shown, std::function<void(QInputDialog&)> act)
{
    QTimer::singleShot(0, [&shown, act] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown.title = dialog->windowTitle();
        shown.text = dialog->textValue();
        shown.plainEdit = dialog->findChild<QPlainTextEdit*>() != nullptr;
        act(*dialog);
    });
}

void TypeAndAccept(QInputDialog& dialog, const QString& text)
{
    dialog.setTextValue(text);
    dialog.accept();
}

TEST(MultiLineTextInputTest, ShowsTheLinesAndGivesThemBackWithCrLf)
{
    QtDialogService service;
    CString text = CStringFromUtf8("前の行\r\n次の行");
    Shown shown;
    AnswerNextInput(shown, [](QInputDialog& dialog) { TypeAndAccept(dialog, QStringLiteral("一行目\n二行目\n")); });
    EXPECT_EQ(service.EditMultiLineText(text, 0), IDOK);
    EXPECT_EQ(shown.title, QStringLiteral("文章"));
    EXPECT_TRUE(shown.plainEdit);
    EXPECT_EQ(shown.text, QStringLiteral("前の行\n次の行"));
    EXPECT_EQ(text, CStringFromUtf8("一行目\r\n二行目\r\n"));
}

TEST(MultiLineTextInputTest, AnEmptyTextCountsAsCancelledWhereItIsRefused)
{
    QtDialogService service;
    for (const int allowed : {0, 1}) {
        CString text("A");
        Shown shown;
        AnswerNextInput(shown, [](QInputDialog& dialog) { TypeAndAccept(dialog, QString()); });
        EXPECT_EQ(service.EditMultiLineText(text, allowed), allowed ? IDOK : IDCANCEL) << allowed;
        EXPECT_EQ(text, allowed ? CString() : CString("A")) << allowed;
    }
}

TEST(MultiLineTextInputTest, CancelKeepsTheText)
{
    QtDialogService service;
    CString text("A");
    Shown shown;
    AnswerNextInput(shown, [](QInputDialog& dialog) {
        dialog.setTextValue(QStringLiteral("B"));
        dialog.reject();
    });
    EXPECT_EQ(service.EditMultiLineText(text, 0), IDCANCEL);
    EXPECT_EQ(text, CString("A"));
}

} // namespace
