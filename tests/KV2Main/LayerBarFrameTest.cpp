// The layer pane in the running program: what a new user sees and does in it.
#include "ShellTestUtil.h"

#include "CChildFrame.h"
#include "CLayerBar.h"
#include "CLayerBarTreeCtrl.h"
#include "CPropertyBar.h"
#include "CommandRouter.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "FeaturePropertyBase.h"
#include "LayerFeatureTable.h"
#include "PropertyBarTestUtil.h"
#include "TreeTestUtil.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <QToolButton>

#include <vector>

namespace {

using treetest::Listing;

// Runs the whole program and checks the layer pane against the model of the active window. Steps
// go in through toolbar clicks, the name editor, the command router and the model itself, and
// results are read back from both the tree and the layer table, which must agree. StartApp has to
// come first in a test, because the helpers reach the pane and the documents through the frame.
// Processing events after a step lets posted work finish before the checks.
class LayerBarFrameTest : public ShellTest {
protected:
    CLayerBar* Bar() const { return qobject_cast<CLayerBar*>(Frame()->GetLayerBar()); }
    // The window number indexes the frame's child list, so it must be below the number of open
    // windows. The result is null when the active document is not a CKV2Doc.
    Draw2dDocument* Model(int window) const
    {
        auto* document = dynamic_cast<CKV2Doc*>(Frame()->GetChildFrames()[static_cast<size_t>(window)]->GetActiveDocument());
        return document ? document->GetDrawDocument() : nullptr;
    }
    // Goes from the command number to its action and on to the button's widget, so the command is
    // started by a mouse click as a user would do it.
    void Click(UINT button) const
    {
        CLayerBarToolBar* toolBar = Bar()->GetToolBar();
        QTest::mouseClick(toolBar->widgetForAction(toolBar->GetButton(button)), Qt::LeftButton);
        ProcessEvents();
    }
    std::string LayerName(Draw2dDocument* model, long id) const
    {
        return CStringToUtf8(model->GetLayerTable()->GetLayerName(id));
    }
};

TEST_F(LayerBarFrameTest, ANewUserAddsRenamesAndUndoesALayerInThePane)
{
    StartApp();
    CLayerBar* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QStringLiteral("59427"));
    Draw2dDocument* model = Model(0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(bar->GetDocument(), model);
    CLayerBarTreeCtrl* tree = bar->GetTree();
    const long first = model->GetCurrentLayerID();
    // A new document holds the root and one layer. The layer's name is read from the model, so the
    // test does not depend on its wording.
    const std::vector<std::string> start{"レイヤ", "-" + LayerName(model, first)};
    EXPECT_EQ(Listing(*tree), start);
    EXPECT_EQ(tree->currentItem(), tree->FindItemByLayerId(first));
    EXPECT_TRUE(tree->currentItem()->font(0).bold());

    Click(34227);
    const long added = model->GetCurrentLayerID();
    ASSERT_NE(added, first);
    EXPECT_EQ(model->GetLayerTable()->GetParentLayerID(added), -1);
    EXPECT_EQ(tree->currentItem(), tree->FindItemByLayerId(added));
    auto* editor = qobject_cast<QLineEdit*>(tree->GetEditControl());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("平面図"));
    QTest::keyClick(editor, Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(LayerName(model, added), "平面図");
    EXPECT_EQ(tree->FindItemByLayerId(added)->text(0), QStringLiteral("平面図"));

    CommandRouter& router = m_app->GetCommandRouter();
    // Adding and renaming are two undo steps: the first run takes back the name, the second the
    // layer itself.
    EXPECT_TRUE(router.Execute(57643));
    ProcessEvents();
    EXPECT_NE(LayerName(model, added), "平面図");
    EXPECT_EQ(tree->FindItemByLayerId(added)->text(0).toStdString(), LayerName(model, added));
    EXPECT_TRUE(router.Execute(57643));
    ProcessEvents();
    EXPECT_FALSE(model->GetLayerTable()->IsExistLayerID(added));
    EXPECT_EQ(Listing(*tree), start);
    EXPECT_EQ(model->GetCurrentLayerID(), first);

    // Another window's document fills the pane; going back selects the first one's current layer.
    ASSERT_NE(m_app->OnFileNew(), nullptr);
    ProcessEvents();
    Draw2dDocument* second = Model(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(bar->GetDocument(), second);
    second->AddLayer("B", -1);
    // The root, the document's own first layer and B make three.
    EXPECT_EQ(tree->GetItemCount(), 3);
    Frame()->GetMdiArea()->setActiveSubWindow(Frame()->GetChildFrames()[0]);
    ProcessEvents();
    EXPECT_EQ(bar->GetDocument(), model);
    EXPECT_EQ(Listing(*tree), start);
    EXPECT_EQ(tree->currentItem(), tree->FindItemByLayerId(first));
}

TEST_F(LayerBarFrameTest, TheCaretLayersPropertiesGoToThePropertyPaneWhileThePaneHasTheFocus)
{
    std::vector<long> asked;
    // The property factory is static. The destructor empties it even when an ASSERT leaves the
    // test early, and because this object is declared after the list, that happens before the list
    // its lambda writes to is gone.
    struct Factory {
        explicit Factory(std::vector<long>& asked)
        {
            FeaturePropertyBase::SetLayerFeaturePropertyFactory([&asked](Draw2dDocument*, long id) {
                asked.push_back(id);
                return new propertytest::OtherKindProperty;
            });
        }
        ~Factory() { FeaturePropertyBase::SetLayerFeaturePropertyFactory({}); }
    } factory(asked);
    StartApp();
    CLayerBar* bar = Bar();
    Draw2dDocument* model = Model(0);
    const long first = model->GetCurrentLayerID();
    const long other = model->AddLayer("B", -1);
    ProcessEvents();
    auto* properties = qobject_cast<CPropertyBar*>(Frame()->GetPropertyBar());
    ASSERT_NE(properties, nullptr);

    // Focus elsewhere: nothing is asked.
    asked.clear();
    bar->GetTree()->setCurrentItem(bar->GetTree()->FindItemByLayerId(other));
    EXPECT_TRUE(asked.empty());

    // Qt gives a widget the keyboard focus only in an active window, so the frame is activated
    // first.
    QApplication::setActiveWindow(Frame());
    bar->GetTree()->setFocus();
    ProcessEvents();
    ASSERT_TRUE(bar->HasFocusInside());
    asked.clear();
    bar->GetTree()->setCurrentItem(bar->GetTree()->FindItemByLayerId(first));
    EXPECT_EQ(asked, std::vector<long>{first});
    EXPECT_EQ(properties->GetShownKind(), FeaturePropertyBase::KindLayer);

    Frame()->ActivatePropertyBar(0);
    Click(34240);
    // The list was not cleared, so the second entry is a new request for the same caret layer.
    EXPECT_EQ(asked, (std::vector<long>{first, first}));
    EXPECT_TRUE(properties->isVisible());
}

} // namespace
