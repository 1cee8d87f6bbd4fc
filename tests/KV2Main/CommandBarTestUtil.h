// A command bar over a test's command manager, typed into as a user types into it.
#pragma once

// Before the property-list helpers, whose Drag() would hide the class of that name.
#include "CommandBase.h"

#include "CCommandBar.h"
#include "PropertyListTestUtil.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

class CommandBarDriver {
public:
    /// A shown, active bar over the manager (which must outlive the driver).
    explicit CommandBarDriver(CommandManager* manager)
        : bar(std::make_unique<CCommandBar>())
    {
        bar->SetCommandManager(manager);
        bar->resize(260, 420);
        bar->show();
        bar->activateWindow();
        QApplication::setActiveWindow(bar.get());
        ProcessEvents();
    }
    ~CommandBarDriver()
    {
        bar.reset();
        ProcessEvents();
    }
    CommandBarDriver(const CommandBarDriver&) = delete;
    CommandBarDriver& operator=(const CommandBarDriver&) = delete;

    static void ProcessEvents()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    CPropertyListWnd& List() const { return *bar->GetParameterList(); }
    /// Selects the row, types the text into its editor and presses Enter.
    void TypeInto(int row, const char* text)
    {
        ASSERT_EQ(List().SelectRow(row), 1);
        List().setFocus();
        ProcessEvents();
        QLineEdit* edit = SelectedEditBox(List());
        ASSERT_NE(edit, nullptr) << row;
        edit->setFocus();
        edit->setText(QString::fromUtf8(text));
        PressKey(Qt::Key_Return);
        ProcessEvents();
    }

    std::unique_ptr<CCommandBar> bar;
};
