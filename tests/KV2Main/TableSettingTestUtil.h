// The table-setting commands over a real document: the dialog each opens is worked through its
// controls inside the dialog service's modal hook.
#pragma once

#include "DrawCommandTestUtil.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace tablesettingtest {

class TableSettingTest : public drawcommandtest::DrawCommandTest {
protected:
    TableSettingTest() { doc.ClearUndoRedoHistory(); }

    /// Runs the command of the id; the dialog it opens is shown and handed to work, whose answer
    /// ends it (true: OK pressed, false: キャンセル). The dialog's class is checked.
    template <class Dialog>
    int RunCommand(UINT id, const std::function<bool(Dialog&)>& work)
    {
        dialogsOpened = 0;
        okRefused = 0;
        dialogs.onModal = [this, work](QDialog* dialog) {
            ++dialogsOpened;
            auto* own = dynamic_cast<Dialog*>(dialog);
            EXPECT_NE(own, nullptr);
            if (own == nullptr)
                return static_cast<int>(QDialog::Rejected);
            own->show();
            if (work(*own)) {
                Click(*own, 1);
                // A refused value keeps the dialog open: the user gives up.
                if (own->isVisible()) {
                    ++okRefused;
                    Click(*own, 2);
                }
            } else {
                Click(*own, 2);
            }
            return own->result();
        };
        return manager->ExecuteCommand(id);
    }

public:
    /// Clicks the push button of the id.
    static void Click(QWidget& dialog, UINT id)
    {
        auto* button = dialog.findChild<QAbstractButton*>(QString::number(id));
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    /// Replaces the text of the edit of the id as a user types it.
    static void Type(QWidget& dialog, UINT id, const QString& text)
    {
        auto* edit = dialog.findChild<QLineEdit*>(QString::number(id));
        ASSERT_NE(edit, nullptr) << id;
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text);
    }
    static QString TextOf(QWidget& dialog, UINT id)
    {
        auto* edit = dialog.findChild<QLineEdit*>(QString::number(id));
        return edit ? edit->text() : QStringLiteral("?");
    }
    static bool IsEnabled(QWidget& dialog, UINT id)
    {
        auto* widget = dialog.findChild<QWidget*>(QString::number(id));
        return widget != nullptr && widget->isEnabled();
    }

protected:
    int Undo() { return doc.Undo(1); }

    CannedDialogService dialogs;
    ScopedDialogService scoped{&dialogs};
    int dialogsOpened = 0;
    int okRefused = 0;
};

} // namespace tablesettingtest
