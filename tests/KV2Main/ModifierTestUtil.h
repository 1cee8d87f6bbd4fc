// The fixture of the parameter modifier tests: a running scripted command over a document with
// a paper view, a command bar that records the modifier rows and a cursor the tests place.
#pragma once

#include "CommandTestUtil.h"

#include "DeviceContext.h"
#include "DoubleParameterItem.h"
#include "FeatureParameterItem.h"
#include "LayerFeature.h"
#include "Paper2dFeature.h"
#include "Line2dFeature.h"
#include "ParameterModifierBase.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "SelectionManager.h"

#include <QImage>

#include <string>

namespace modifiertest {

using namespace commandtest;

/// The command bar with the modifier rows recorded as well.
class ModifierBar : public FakeBar {
public:
    void ShowModifier(int index, ParameterModifierBase* modifier) override
    {
        // A null modifier is logged with code 0, so the call still appears in the record.
        calls.push_back("showmodifier " + std::to_string(index) + " " + std::to_string(modifier ? modifier->GetCode() : 0));
    }
    // The log holds the row index and the redraw flag but not the item. The hook gets the item
    // itself and runs after the entry is pushed, so a test can inspect both from inside it.
    void UpdateModifierRow(int index, const ParameterItemBase* item, int redraw) override
    {
        calls.push_back("updatemodifier " + std::to_string(index) + " " + std::to_string(redraw));
        if (onUpdateModifierRow)
            onUpdateModifierRow(index, item);
    }
    void SelectModifierRow(int index) override { calls.push_back("selectmodifier " + std::to_string(index)); }
    int RemoveModifierRows(int level) override
    {
        calls.push_back("removemodifiers " + std::to_string(level));
        return 1;
    }
    int RemoveAllModifierRows() override
    {
        calls.push_back("removeallmodifiers");
        return 1;
    }
    int RemoveLastModifierRows() override
    {
        calls.push_back("removelastmodifiers");
        return 1;
    }
    // Empty unless a test sets it; UpdateModifierRow checks for that before calling.
    std::function<void(int, const ParameterItemBase*)> onUpdateModifierRow;
};

/// The manager with the cursor fields open to the tests.
class CursorManager : public CommandManager {
public:
    using CommandManager::SetCursorPoints;
};

/// A window whose device context paints into a picture the tests read.
class PictureWindow : public FakeWindow {
public:
    // The picture must be declared before the device context, because the context is built on the
    // picture's address and members are initialised in declaration order.
    PictureWindow()
        : picture(400, 300, QImage::Format_ARGB32_Premultiplied), dc(&picture)
    {
        // A QImage made from a size starts with undefined pixels, so without the fill a test could
        // not tell drawn pixels from leftovers.
        picture.fill(Qt::white);
    }
    HDC GetDC() override { return &dc; }
    QImage picture;
    DeviceContext dc;
};

template <class Item>
Item Editable(int id)
{
    Item item;
    item.SetId(id);
    item.SetClearable(1);
    return item;
}

// The constructor wires document, sites, view and manager together but starts no command. A test
// adds its features, then calls Start, and from then on Top() and Modifier() have something to
// return.
class ModifierTest : public ::testing::Test {
protected:
    ModifierTest()
    {
        AddTestRows();
        // The scripts live outside the fixture, so they are cleared before and after each test to
        // keep one test's set-up from reaching the next.
        Scripts().clear();
        layer = doc.AddLayer(-1, "A", LayerFeatureStateEditable);
        doc.SetCurrentLayerID(layer, 0);
        paper = doc.GetPaperFeature();
        documentSite.document = &doc;
        manager = std::make_unique<CursorManager>();
        manager->SetCommandBarSink(&bar);
        manager->SetDocumentSite(&documentSite);
        manager->SetTabViewSite(&tab);
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&doc);
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
        EXPECT_EQ(view->GetGraphicManager().SetDeviceSize(400, 300), TRUE);
        // The world window has the same 400 by 300 extent as the device, so one drawing unit
        // corresponds to one pixel.
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300));
        drawView.view = view.get();
        tab.drawView = &drawView;
    }
    ~ModifierTest() override
    {
        // As the last member the manager would be destroyed first anyway, but only after this
        // body. Resetting it here ends it while the scripts still exist.
        manager.reset();
        Scripts().clear();
    }

    // Starts KindA with the parameters the set-up adds.
    void Start(std::function<void(CommandBase&)> setUp)
    {
        // The script has to be filled in before StartCommand, which runs the command from it.
        Scripts()[KindA].setUp = std::move(setUp);
        Scripts()[KindA].remember = 0;
        ASSERT_EQ(manager->StartCommand(KindA), 1);
    }
    CommandBase* Top() const { return manager->GetRunningCommand(); }
    Script& Own() { return Scripts()[KindA]; }
    ParameterModifierBase* Modifier() const { return Top() ? Top()->GetActiveModifier() : nullptr; }
    SelectionManager& Selection() { return *doc.GetSelectionManager(); }
    bool IsSelected(int id) { return Selection().IsFeatureSelected(id) != 0; }

    int AddFeature(Feature2dBase& feature)
    {
        feature.SetLayerID(layer);
        return doc.AddFeature(&feature, doc.GetActiveDrawingFeature(), 0);
    }
    int AddLine(double x1, double y1, double x2, double y2)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
        return AddFeature(line);
    }
    // Needs a running command and a DoubleParameterItem at the index, since the cast is unchecked.
    // A result of -1 means GetValue wrote nothing.
    double LengthOf(int index)
    {
        double value = -1;
        static_cast<DoubleParameterItem*>(Top()->GetParameterItem(index))->GetValue(value);
        return value;
    }
    // Needs an active modifier whose sub-parameter at the index is a point. A result of (-99, -99)
    // means GetPoint wrote nothing.
    gp_Pnt2d SubPoint(int index)
    {
        gp_Pnt2d p(-99, -99);
        static_cast<PointParameterItem*>(Modifier()->GetSubParameter(index))->GetPoint(p);
        return p;
    }
    bool Logged(const std::string& call) const { return bar.Has(call); }

    TestDocument doc;
    long layer = -1;
    const DrawingFeatureBase* paper = nullptr;
    FakeDocument documentSite;
    ModifierBar bar;
    FakeTabView tab;
    FakeDrawView drawView;
    PictureWindow window;
    std::unique_ptr<Draw2dView> view;
    std::unique_ptr<CursorManager> manager;
};

} // namespace modifiertest
