// The command bar in the main frame: made, docked and wired to the program's manager.
#include "ShellTestUtil.h"

#include "CCommandBar.h"
#include "CCommandComboBox.h"
#include "CPropertyBar.h"
#include "CPropertyListWnd.h"
#include "CFeaturePropertyListWnd.h"
#include "Cp932.h"
#include "PropertyListItem.h"

namespace {

// The links are checked in both directions: the bar and its combo point at the application's
// manager, and the manager holds that same bar both as its sink and as its command bar.
TEST_F(ShellTest, MainFrameDocksTheCommandBarWiredToTheManager)
{
    StartApp();
    auto* bar = qobject_cast<CCommandBar*>(Frame()->GetCommandBar());
    ASSERT_NE(bar, nullptr);
    CommandManager* manager = m_app->GetCommandManager();
    EXPECT_EQ(bar->GetCommandManager(), manager);
    EXPECT_EQ(bar->GetComboBox()->GetCommandManager(), manager);
    EXPECT_EQ(manager->GetCommandBarSink(), static_cast<CommandBarSink*>(bar));
    EXPECT_EQ(manager->GetCommandBar(), bar);
    EXPECT_EQ(Frame()->dockWidgetArea(bar), Qt::RightDockWidgetArea);

    // Focus is only given to a widget in an active window, so the frame is made active before
    // ActivateCommandBar, and the events are processed before hasFocus is read.
    QApplication::setActiveWindow(Frame());
    EXPECT_EQ(Frame()->ActivateCommandBar(1), 1);
    ProcessEvents();
    EXPECT_TRUE(bar->GetParameterList()->hasFocus());
}

TEST_F(ShellTest, TheFirstLayoutShowsWholeCaptionsAndEightPropertyRows)
{
    StartApp();
    QApplication::setActiveWindow(Frame());
    ProcessEvents();
    auto* bar = qobject_cast<CCommandBar*>(Frame()->GetCommandBar());
    auto* properties = qobject_cast<CPropertyBar*>(Frame()->GetPropertyBar());
    ASSERT_TRUE(bar && properties);

    // The commands with the longest row captions.
    CommandManager* manager = m_app->GetCommandManager();
    for (UINT id : {33573u, 33737u, 33482u, 33552u}) {
        ASSERT_EQ(manager->ExecuteCommand(id), 1) << id;
        ProcessEvents();
        CPropertyListWnd* list = bar->GetParameterList();
        // A command that left no rows would skip the inner loop and pass without checking a
        // caption.
        ASSERT_GT(list->GetRowCount(), 0) << id;
        for (int i = 0; i < list->GetRowCount(); ++i) {
            // The row is scrolled in first, because the point tested below must lie inside the
            // visible list.
            list->EnsureVisible(i);
            const QRect row = list->GetRowRect(i);
            ASSERT_TRUE(list->rect().contains(row.center())) << id << " " << i;
            QString tip;
            QRect cell;
            // An answer of 0 means there is no tip for the caption at x = 20, which stands here
            // for a caption that is not cut off.
            EXPECT_EQ(list->GetToolTipAt(QPoint(20, row.center().y()), tip, cell), 0)
                << id << " " << ToQString(list->GetRow(i)->GetCaption()).toStdString();
        }
        manager->CancelAllCommands();
    }

    CPropertyListWnd* rows = properties->GetList();
    // The integer division drops a row that is only partly visible: with 20-pixel rows, a height
    // of 159 gives 7 and fails.
    EXPECT_GE(rows->GetRowsArea().height() / rows->GetRowHeight(), 8);
}

} // namespace
