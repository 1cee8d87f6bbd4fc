// The component, group and object commands started from the program's menus.
#include "ShellTestUtil.h"

#include "CChildFrame.h"
#include "DocumentNoticeSink.h"
#include "DrawingFeatureBase.h"

#include <QAction>

namespace {

// The component pane's operations, the selections recorded.
class SelectingComponentBar : public QWidget, public DrawComponentBarCommands {
public:
    // The operations these tests do not look at do nothing; they are here because the interface
    // needs them.
    void DeleteSelectedComponent() override { }
    void RenameSelectedComponent() override { }
    void SetComponentListLargeIcons(int) override { }
    void EditSelectedComponentAttributes() override { }
    void PlaceSelectedComponent() override { }
    void OnUpdateCommandRange(CCmdUI&) override { }
    // Calls are stored in the order they arrive, so comparing the whole list also reveals a
    // repeated call.
    void SelectDocument(Draw2dDocument* model) override { documents.push_back(model); }
    void SelectComponent(long defineId) override { components.push_back(defineId); }
    std::vector<Draw2dDocument*> documents;
    std::vector<long> components;
};

class PlacementCommandShellTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the application starts, and each test then finds the
        // main frame ready.
        ShellTest::SetUp();
        StartApp();
    }
    Draw2dDocument* ActiveModel() const
    {
        // Null is returned when no document is active, so a test that uses the model's members
        // checks it first.
        CKV2Doc* document = ActiveDocument();
        return document ? document->GetDrawDocument() : nullptr;
    }
};

TEST_F(PlacementCommandShellTest, TheFrameSiteReachesTheComponentPane)
{
    auto* bar = new SelectingComponentBar;
    // The recorder replaces the pane's content before the site is used, so the selections sent
    // through the site reach it.
    Frame()->GetDrawComponentBar()->setWidget(bar);
    const std::unique_ptr<CommandFrameSite> site = MakeCommandFrameSite(Frame());
    ASSERT_NE(site, nullptr);
    // The result is 1 for hiding as well as for showing: it reports success, not visibility, which
    // is asked for separately.
    EXPECT_EQ(site->ActivateDrawComponentBar(0), 1);
    EXPECT_EQ(site->IsDrawComponentBarVisible(), 0);
    EXPECT_EQ(Frame()->IsDrawComponentBarVisible(), 0);
    EXPECT_EQ(site->ActivateDrawComponentBar(1), 1);
    EXPECT_EQ(site->IsDrawComponentBarVisible(), 1);
    site->SelectDocument(ActiveModel());
    site->SelectComponent(7);
    EXPECT_EQ(bar->documents, std::vector<Draw2dDocument*>{ActiveModel()});
    EXPECT_EQ(bar->components, std::vector<long>{7});
}

TEST_F(PlacementCommandShellTest, PlacementFromTheMenuShowsTheHiddenPane)
{
    // Hiding the pane first means that its being visible after Run can only come from the command.
    ASSERT_EQ(Frame()->ActivateDrawComponentBar(0), 1);
    Run(33612);
    EXPECT_EQ(m_app->GetCommandManager()->GetRunningCommandKind(), 181);
    EXPECT_EQ(Frame()->IsDrawComponentBarVisible(), 1);
    // Ended without a placement, the pane stays.
    m_app->GetCommandManager()->CancelAllCommands();
    EXPECT_EQ(Frame()->IsDrawComponentBarVisible(), 1);
}

TEST_F(PlacementCommandShellTest, TheObjectCommandFromTheMenuOnlySaysObjectsStayPassive)
{
    Draw2dDocument* model = ActiveModel();
    ASSERT_NE(model, nullptr);
    Run(57856);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], CommandManager::GetPassiveObjectMessage());
    EXPECT_FALSE(m_app->GetCommandManager()->HasRunningCommand());
    // Starting from -1 asks for the first feature, and getting -1 back means there is none: the
    // command added nothing to the drawing and left nothing to undo.
    EXPECT_EQ(model->GetActiveDrawingFeature()->GetNextFeaturePosition(-1), -1);
    EXPECT_EQ(model->CanUndo(), 0);
}

} // namespace
