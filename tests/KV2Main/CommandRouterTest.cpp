// Command routing: the chain of targets, update tests, and the menus and toolbars over it.
#include "ShellTestUtil.h"

#include "CKV2ToolBar.h"

#include "CChildFrame.h"
#include "CommandRouter.h"

#include <QAction>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <stdexcept>

namespace {

// Five stand-in targets in the chain's order: view, document, child frame, main frame, app.
struct Chain {
    // The values are not read; only the addresses count, five distinct keys under which handlers
    // are registered and found.
    int view, document, child, frame, app;
    // The pointers lead into this very object, so a copied Chain would give other keys. The
    // providers below therefore capture their chain by reference.
    std::vector<const void*> Targets() const { return {&view, &document, &child, &frame, &app}; }
};

} // namespace

// Each row gets a fresh chain and router, so no registration carries over. The row {3, 4}
// registers the main frame and the app, and index 3 must run because it comes earlier in the
// chain.
TEST(CommandRouterTest, FirstTargetOfTheChainWithAHandlerRunsIt)
{
    struct Case {
        std::vector<int> registered; // indices into the chain
        int expected;                // index that runs, -1 none
    };
    const Case cases[] = {
        {{}, -1},
        {{4}, 4},
        {{3, 4}, 3},
        {{1, 3}, 1},
        {{0, 1, 2, 3, 4}, 0},
        {{2, 4}, 2},
    };
    for (const Case& c : cases) {
        Chain chain;
        CommandRouter router;
        router.SetChainProvider([&] { return chain.Targets(); });
        // Stays -1 when no handler runs, which is what the row without registrations expects.
        int ran = -1;
        // The handler outlives this loop variable, so it takes index by value and ran by
        // reference.
        for (int index : c.registered)
            router.Register(chain.Targets()[index], 100, [&ran, index](UINT) { ran = index; });
        EXPECT_EQ(router.Execute(100), c.expected >= 0 ? TRUE : FALSE);
        EXPECT_EQ(ran, c.expected);
        // No update function was registered, so the enabled state follows from whether a handler
        // is found: the empty row must end up disabled.
        CCmdUI cmdUI;
        cmdUI.m_nID = 100;
        EXPECT_EQ(router.Update(cmdUI), c.expected >= 0 ? TRUE : FALSE);
        EXPECT_EQ(cmdUI.m_bEnabled, c.expected >= 0 ? TRUE : FALSE);
    }
}

// One registration covers a range of ids and is then made unreachable in two ways: through the
// chain and through the registry.
TEST(CommandRouterTest, UpdateTestsRangesAndTargetsThatLeave)
{
    Chain chain;
    CommandRouter router;
    std::vector<const void*> targets = chain.Targets();
    // The lambda returns a copy of targets at each call, so the later change to targets[3] reaches
    // the router without setting the provider again.
    router.SetChainProvider([&] { return targets; });
    UINT last = 0;
    router.Register(
        &chain.frame, 200, 210, [&](UINT id) { last = id; },
        [](CCmdUI& cmdUI) {
            // The update function sees the id of the command, so one registration can give
            // different states: 205 is disabled, 207 is enabled and checked.
            cmdUI.Enable(cmdUI.m_nID != 205);
            cmdUI.SetCheck(cmdUI.m_nID == 207 ? 1 : 0);
        });
    EXPECT_TRUE(router.Execute(203));
    EXPECT_EQ(last, 203u);
    CCmdUI disabled{205};
    router.Update(disabled);
    EXPECT_FALSE(disabled.m_bEnabled);
    CCmdUI checked{207};
    router.Update(checked);
    EXPECT_TRUE(checked.m_bEnabled);
    EXPECT_EQ(checked.m_nCheck, 1);
    // The first id past the end of the range finds no handler.
    EXPECT_FALSE(router.Execute(211));

    // A target out of the chain, or one that unregistered, handles nothing.
    targets[3] = nullptr;
    EXPECT_FALSE(router.Execute(203));
    targets[3] = &chain.frame;
    // The frame is back in the chain at this point, so the failure that follows can come only from
    // the unregistering.
    router.Unregister(&chain.frame);
    EXPECT_FALSE(router.Execute(203));
}

// Three kinds of throw are tried: a standard exception, an exception thrown by pointer in the MFC
// way, and a plain int. A catch for one of them would not stop the others.
TEST(CommandRouterTest, AThrowingHandlerStopsThereAndRoutingGoesOn)
{
    Chain chain;
    CommandRouter router;
    router.SetChainProvider([&] { return chain.Targets(); });
    router.Register(&chain.app, 1, [](UINT) { throw std::runtime_error("broken"); });
    router.Register(&chain.app, 2, [](UINT) { throw new CException; });
    router.Register(&chain.app, 3, [](UINT) { throw 42; });
    int ran = 0;
    router.Register(&chain.app, 4, [&](UINT) { ++ran; });
    // TRUE means that a handler was found, even though it threw before finishing.
    for (UINT id : {1u, 2u, 3u})
        EXPECT_TRUE(router.Execute(id));
    EXPECT_TRUE(router.Execute(4));
    EXPECT_EQ(ran, 1);
}

TEST_F(ShellTest, CommandWithoutHandlerIsDisabledInMenuAndToolbarAndRunsNothing)
{
    StartApp();
    // The frame's handlers forgotten: the options, which only the frame handles, have none.
    m_app->GetCommandRouter().Unregister(Frame());
    Frame()->UpdateCommandUI();
    QAction* options = Frame()->GetCommandAction(34644);
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->isEnabled());
    QToolBar* standard = Frame()->GetToolBar(59392);
    ASSERT_TRUE(standard->actions().contains(options));
    auto* button = qobject_cast<QToolButton*>(standard->widgetForAction(options));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    // Qt ignores trigger() on a disabled action, so the document count below stays at the one
    // document open after the start.
    options->trigger();
    ProcessEvents();
    CObArray documents;
    EXPECT_EQ(m_app->GetDocuments(documents), 1);

    // The toolbar's new-drawing button is its menu button, enabled as the command is.
    QAction* newDrawing = Frame()->GetCommandAction(57600);
    // Still enabled although the frame's handlers are gone, so another target in the chain answers
    // this command.
    EXPECT_TRUE(newDrawing->isEnabled());
    auto* bar = qobject_cast<CKV2ToolBar*>(standard);
    ASSERT_NE(bar, nullptr);
    QAction* newButton = bar->GetButton(bar->CommandToIndex(57600));
    ASSERT_NE(newButton, nullptr);
    EXPECT_TRUE(standard->widgetForAction(newButton)->isEnabled());
    newButton->trigger();
    ProcessEvents();
    EXPECT_EQ(m_app->GetDocuments(documents), 2);
}

TEST_F(ShellTest, HandlerOnTheActiveDocumentWinsOverTheFrame)
{
    StartApp();
    CommandRouter& router = m_app->GetCommandRouter();
    CDocument* document = Frame()->MDIGetActive()->GetActiveDocument();
    ASSERT_NE(document, nullptr);
    QStringList ran;
    router.Register(Frame(), 57600, [&](UINT) { ran << "frame"; });
    // The target is held as a bare address, and the pointer type it is converted from decides
    // which address that is; the cast names the CDocument part.
    router.Register(static_cast<const CDocument*>(document), 57600, [&](UINT) { ran << "document"; });
    Frame()->UpdateCommandUI();
    QAction* action = Frame()->GetCommandAction(57600);
    EXPECT_TRUE(action->isEnabled());
    action->trigger();
    // Both handlers are registered for the id, yet one entry is logged: routing stops at the first
    // target that answers.
    EXPECT_EQ(ran, QStringList({"document"}));

    // With the document gone the frame's handler answers.
    Frame()->GetChildFrames()[0]->close();
    ProcessEvents();
    action->trigger();
    EXPECT_EQ(ran, QStringList({"document", "frame"}));
}

TEST_F(ShellTest, AThrowingHandlerLeavesTheProgramRunning)
{
    StartApp();
    m_app->GetCommandRouter().Register(Frame(), 34030, [](UINT) { throw std::runtime_error("broken"); });
    Frame()->UpdateCommandUI();
    Frame()->GetCommandAction(34030)->trigger();
    ProcessEvents();
    EXPECT_TRUE(Frame()->isVisible());
    // A second command through the same router must still work after the throw; it brings the
    // document count from one to two.
    Frame()->GetCommandAction(57600)->trigger();
    ProcessEvents();
    CObArray documents;
    EXPECT_EQ(m_app->GetDocuments(documents), 2);
}
