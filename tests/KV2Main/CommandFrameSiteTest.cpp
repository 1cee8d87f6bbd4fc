/*
 * Checks when a command id given to the main frame is executed: a posted one only once events are
 * processed, a routed one before the call returns. The calls list records what was executed, so
 * each test clears it after start-up.
 */
#include "FrameTestUtil.h"

#include "CMainFrame.h"
#include "CommandManager.h"
#include "MainWindowCommands.h"

class CommandFrameSiteTest : public FrameTest {
};

TEST_F(CommandFrameSiteTest, APostedCommandRunsAfterTheCurrentEventAndARoutedOneAtOnce)
{
    StartPlayingApp();
    std::unique_ptr<CommandFrameSite> site = MakeCommandFrameSite(Frame());
    ASSERT_NE(site, nullptr);
    calls.clear();
    site->PostCommand(33783);
    EXPECT_FALSE(calls.contains(QStringLiteral("ExecuteCommand(33783)")));
    ProcessEvents();
    EXPECT_TRUE(calls.contains(QStringLiteral("ExecuteCommand(33783)")));

    calls.clear();
    site->RouteCommand(33723);
    EXPECT_TRUE(calls.contains(QStringLiteral("ExecuteCommand(33723)")));
}

TEST_F(CommandFrameSiteTest, TheMainFrameRoutesTheIdsPostedToTheMainWindow)
{
    StartPlayingApp();
    calls.clear();
    PostMainWindowCommand(33783);
    // Empty, not merely without this id: posting alone must execute nothing.
    EXPECT_TRUE(calls.isEmpty());
    ProcessEvents();
    EXPECT_TRUE(calls.contains(QStringLiteral("ExecuteCommand(33783)")));
}
