// The command bar in the main frame: made, docked and wired to the program's manager.
#include "ShellTestUtil.h"

#include "CCommandBar.h"
#include "CCommandComboBox.h"
#include "CPropertyListWnd.h"

namespace {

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

    QApplication::setActiveWindow(Frame());
    EXPECT_EQ(Frame()->ActivateCommandBar(1), 1);
    ProcessEvents();
    EXPECT_TRUE(bar->GetParameterList()->hasFocus());
}

} // namespace
