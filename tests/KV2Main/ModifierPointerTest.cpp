// Pointer input into the sub-inputs of a parameter modifier: clicks, feature picks and the
// overlay's preview order.
#include "ModifierTestUtil.h"

#include "Rubberband.h"

using namespace modifiertest;

// A scripted command whose preview paints a red line on the diagonal of the view.
class RedPreviewCommand : public ScriptCommand {
    DECLARE_DYNCREATE(RedPreviewCommand)

public:
    void DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT) override
    {
        ++previews;
        Rubberband band;
        if (band.BeginDraw(view, document)) {
            band.DrawLine(0x0000FF, gp_Pnt2d(100, 100), gp_Pnt2d(200, 200));
            band.EndDraw();
        }
    }
    static int previews;
    static Draw2dView* view;
    static const Draw2dDocument* document;
};

IMPLEMENT_DYNCREATE(RedPreviewCommand, ScriptCommand)
int RedPreviewCommand::previews = 0;
Draw2dView* RedPreviewCommand::view = nullptr;
const Draw2dDocument* RedPreviewCommand::document = nullptr;

namespace {

enum : int {
    KindRedPreview = 9062,
    IdRedPreview = 60062,
};

class OverView : public FakeDrawView {
public:
    int IsPointerOverView() const override { return 1; }
};

// One world unit a pixel; world (x, y) is pixel (x, 300 - y).
class ModifierPointerTest : public ModifierTest {
protected:
    ModifierPointerTest()
    {
        static const CommandTableEntry row = {IdRedPreview, KindRedPreview, "R", "RedPreviewCommand"};
        static const bool added = [] {
            CommandTable::AddRow(&row);
            return true;
        }();
        (void)added;
        over.view = view.get();
        tab.drawView = &over;
        RedPreviewCommand::previews = 0;
        RedPreviewCommand::view = view.get();
        RedPreviewCommand::document = &doc;
    }
    ~ModifierPointerTest() override { Scripts().erase(KindRedPreview); }

    void StartLength(int kind = KindA)
    {
        Scripts()[kind].setUp = [](CommandBase& c) { c.AddParameter(OneItem(Editable<LengthParameterItem>(1))); };
        Scripts()[kind].remember = 0;
        ASSERT_EQ(manager->StartCommand(kind), 1);
    }
    void Click(double x, double y)
    {
        CPoint client;
        view->ConvertPointWorldToClient(gp_Pnt2d(x, y), client);
        manager->OnLButtonDown(0x1, client);
    }

    OverView over;
};

TEST_F(ModifierPointerTest, TwoClicksIntoATwoPointLengthSetTheLength)
{
    StartLength();
    ASSERT_EQ(manager->ApplyParameterModifier(ParameterModifierLengthOf2Point), 1);
    const int executes = Own().executes;

    Click(0, 0);
    ASSERT_NE(Modifier(), nullptr);
    EXPECT_NEAR(SubPoint(0).Distance(gp_Pnt2d(0, 0)), 0, 1e-9);
    EXPECT_EQ(Modifier()->GetCurrentSubParameter(), 1);
    EXPECT_EQ(Top()->GetParameterItem(0)->IsEmpty(), 1);

    Click(3, 4);
    EXPECT_EQ(Top()->HasModifier(), 0);
    EXPECT_NEAR(LengthOf(0), 5, 1e-9);
    EXPECT_EQ(Own().executes, executes + 1);
    EXPECT_TRUE(Logged("removelastmodifiers"));
}

TEST_F(ModifierPointerTest, AClickOnALineFillsTheFeatureSubInputAndAMissClearsIt)
{
    const int line = AddLine(0, 100, 100, 100);
    StartLength();
    ASSERT_EQ(manager->ApplyParameterModifier(ParameterModifierFeatureLength), 1);
    ASSERT_EQ(manager->GetCurrentInputType(), ParameterItemTypeFeature);

    // Nothing within the aperture: the sub-input stays empty and the modifier waits.
    Click(50, 200);
    ASSERT_NE(Modifier(), nullptr);
    EXPECT_EQ(Modifier()->GetSubParameter(0)->IsEmpty(), 1);
    EXPECT_EQ(Top()->GetParameterItem(0)->IsEmpty(), 1);

    Click(50, 102);
    EXPECT_EQ(Top()->HasModifier(), 0);
    EXPECT_NEAR(LengthOf(0), 100, 1e-9);
    EXPECT_FALSE(IsSelected(line)); // held only while the modifier lived
}

TEST_F(ModifierPointerTest, TheModifiersGreenLineComesBeforeTheCommandsPreview)
{
    StartLength(KindRedPreview);
    ASSERT_EQ(manager->ApplyParameterModifier(ParameterModifierLengthOf2Point), 1);
    Click(50, 50);
    ASSERT_EQ(Modifier()->GetCurrentSubParameter(), 1);
    // Diagonal, so that the cross-hair meets the lines at the cursor only.
    manager->SetCursorPoints(gp_Pnt2d(250, 250), gp_Pnt2d(250, 250), -1);
    window.picture.fill(Qt::white);

    manager->DrawOverlay(nullptr, nullptr);
    EXPECT_EQ(RedPreviewCommand::previews, 1);
    const auto greenAt = [this](int x, int y) {
        const QRgb p = window.picture.pixel(x, y);
        return qGreen(p) > qRed(p) && qGreen(p) > qBlue(p);
    };
    const auto redAt = [this](int x, int y) {
        const QRgb p = window.picture.pixel(x, y);
        return qRed(p) > qGreen(p) && qRed(p) > qBlue(p);
    };
    EXPECT_TRUE(greenAt(75, 225));
    EXPECT_TRUE(greenAt(225, 75));
    // Where both lines run the command's, drawn last, is on top.
    EXPECT_TRUE(redAt(150, 150));
}

} // namespace
