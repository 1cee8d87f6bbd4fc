// The setting rows of texts, leads, balloons and dimensions: sizes shown and written in paper
// units when the paper is shown, and what the property list does with unequal part scales.
#include "AnnotationPropertyTestUtil.h"

#include "BalloonSetting.h"
#include "CannedDialogService.h"
#include "DimensionFeatureProperties.h"
#include "DimensionSetting.h"
#include "LeadBalloonFeatureProperties.h"
#include "LeadSetting.h"
#include "SettingParameterItem.h"
#include "Text2dFeatureProperty.h"
#include "TextSetting.h"

#include <functional>

using namespace shapepropertytest;

namespace {

// One setting row: the feature, its row and the size the test follows in the setting and in
// the stored feature.
struct SettingKind {
    // Label streamed into each failure message, since one loop runs the same checks for all kinds.
    const char* what;
    // Row number within the property of this kind of feature. It must belong to the same feature
    // type as the casts in the other members, because static_cast checks nothing at run time.
    int row;
    // Builds a new feature whose followed size is 4 and which is not in the document yet; the
    // tests add it to a part themselves.
    std::function<std::unique_ptr<Feature2dBase>()> make;
    std::function<double(const FeatureSettingBase&)> shown;
    std::function<void(FeatureSettingBase&, double)> set;
    // Reads the size from the feature in the document, in the units it is stored in, so a test can
    // tell a converted display from a changed feature.
    std::function<double(const Feature2dBase&)> stored;
};

// Table behind the loops of every test here. It is built once, on the first call, and handed out
// by const reference, so a new kind of setting row needs one more entry and no new test. Each
// entry has to start from a stored size of 4, because the tests expect 4 unedited and 2 when shown
// through a half scale.
const std::vector<SettingKind>& Kinds()
{
    static const std::vector<SettingKind> kinds = {
        {"text", Text2dFeatureProperty::RowSetting,
            [] {
                auto text = MakeText("A");
                text->SetTextHeight(4);
                return std::unique_ptr<Feature2dBase>(std::move(text));
            },
            [](const FeatureSettingBase& s) { return static_cast<const TextSetting&>(s).GetTextHeight(); },
            [](FeatureSettingBase& s, double v) { static_cast<TextSetting&>(s).SetTextHeight(v); },
            [](const Feature2dBase& f) { return static_cast<const Text2dFeature&>(f).GetTextHeight(); }},
        {"lead", Lead2dFeatureProperty::RowSetting,
            [] {
                auto lead = MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(20, 10)});
                lead->SetArrowSize(4);
                return std::unique_ptr<Feature2dBase>(std::move(lead));
            },
            [](const FeatureSettingBase& s) { return static_cast<const LeadSetting&>(s).GetSize(); },
            [](FeatureSettingBase& s, double v) { static_cast<LeadSetting&>(s).SetSize(v); },
            [](const Feature2dBase& f) { return static_cast<const Lead2dFeature&>(f).GetArrowSize(); }},
        {"balloon", Balloon2dFeatureProperty::RowSetting,
            [] {
                auto balloon = MakeBalloon({gp_Pnt2d(0, 0), gp_Pnt2d(10, 10), gp_Pnt2d(30, 10)});
                balloon->SetBalloonSize(4);
                return std::unique_ptr<Feature2dBase>(std::move(balloon));
            },
            [](const FeatureSettingBase& s) { return static_cast<const BalloonSetting&>(s).GetSize(); },
            [](FeatureSettingBase& s, double v) { static_cast<BalloonSetting&>(s).SetSize(v); },
            [](const Feature2dBase& f) { return static_cast<const Balloon2dFeature&>(f).GetBalloonSize(); }},
        {"dimension", DimensionRowSetting,
            [] {
                auto dimension = MakeDimension(FeatureTypeLinearDimension);
                // MakeDimension returns the common base, so the linear type is needed to reach the
                // arrow size. The cast to a reference throws if the factory ever yields another
                // type, where a static_cast would go on with a wrong object.
                dynamic_cast<LinearDimension2dFeature&>(*dimension).SetArrowSize1(4);
                return std::unique_ptr<Feature2dBase>(std::move(dimension));
            },
            [](const FeatureSettingBase& s) { return static_cast<const DimensionSetting&>(s).GetArrowSize1(); },
            [](FeatureSettingBase& s, double v) { static_cast<DimensionSetting&>(s).SetArrowSize1(v); },
            [](const Feature2dBase& f) { return static_cast<const LinearDimension2dFeature&>(f).GetArrowSize1(); }},
    };
    return kinds;
}

// Fixture for reading and editing a setting row in two ways: Write goes straight through the row's
// item, while EditWithDialog goes through the property list and the dialog service. The two differ
// on unequal scales, so a test has to pick the path it means.
class SettingRowTest : public ShapePropertyTest {
protected:
    /// The shown setting of the row: 0 when the row has no value.
    const FeatureSettingBase* Shown(int row)
    {
        const auto* item = Row<SettingParameterItem>(row);
        const FeatureSettingBase* setting = nullptr;
        return item != nullptr && item->GetSetting(setting) ? setting : nullptr;
    }
    /// The row written with its shown setting changed to the size.
    int Write(const SettingKind& kind, double size)
    {
        // Edit's result is passed on: the tests expect 1 for an accepted edit, even one that
        // changes nothing, and 0 for a refused one. A failed ASSERT inside the lambda leaves only
        // the lambda, so Edit still carries on afterwards.
        return Edit<SettingParameterItem>(kind.row, [&](SettingParameterItem& item) {
            const FeatureSettingBase* held = nullptr;
            ASSERT_EQ(item.GetSetting(held), 1);
            // The held setting is const, so the size is changed on a copy and the other values go
            // back as they were shown. The unique_ptr frees that copy when the lambda ends.
            std::unique_ptr<FeatureSettingBase> setting(held->CopyObject());
            kind.set(*setting, size);
            item.SetSetting(setting.get());
        });
    }
    void EditWithDialog(int row)
    {
        // The idle update comes before the row is looked up, so the index is taken from the
        // refreshed list. A failed ASSERT here ends this helper only, not the test calling it.
        List().OnIdleUpdate();
        ASSERT_GE(RowIndex(row), 0) << "row " << row;
        List().SelectRow(RowIndex(row));
        List().EditWithDialog();
    }
};

// The part is drawn at half size in both directions, so a stored 4 is shown as 2, and a written 3
// is stored as 3 * 2 = 6.
TEST_F(SettingRowTest, SizesShowAndWriteInPaperUnitsOnEqualScales)
{
    const DrawingFeatureBase* half = AddPart("P", 2, 2);
    for (const SettingKind& kind : Kinds()) {
        std::unique_ptr<Feature2dBase> feature = kind.make();
        const int id = Add(*feature, half);
        ASSERT_EQ(Show({id}), 1) << kind.what;
        const FeatureSettingBase* shown = Shown(kind.row);
        ASSERT_NE(shown, nullptr) << kind.what;
        EXPECT_DOUBLE_EQ(kind.shown(*shown), 2) << kind.what;
        EXPECT_EQ(shown->IsForEqualXYScaleSetting(), 1) << kind.what;
        EXPECT_EQ(Row<SettingParameterItem>(kind.row)->GetDocument(), &doc) << kind.what;
        EXPECT_DOUBLE_EQ(kind.stored(*doc.GetFeature(id)), 4) << kind.what << ": the stored size stays";

        // Adding the feature may leave its own undo steps; clearing them makes the counts below
        // those of the writes alone.
        doc.ClearUndoRedoHistory();
        EXPECT_EQ(Write(kind, 3), 1) << kind.what;
        EXPECT_DOUBLE_EQ(kind.stored(*doc.GetFeature(id)), 6) << kind.what;
        EXPECT_EQ(UndoSteps(), 1) << kind.what;
        // The setting is fetched again after the write instead of reusing the earlier pointer,
        // which belongs to the row's state before the edit.
        EXPECT_DOUBLE_EQ(kind.shown(*Shown(kind.row)), 3) << kind.what;
        // The setting as shown again writes nothing.
        EXPECT_EQ(Write(kind, 3), 1) << kind.what;
        // The second write of 3 is accepted but leaves the count at 1, so an unchanged setting
        // adds no undo step.
        EXPECT_EQ(UndoSteps(), 1) << kind.what;
    }
}

// Two situations where the shown size equals the stored one: scales 2 and 4 offer no single factor
// to convert by, and a part shown in its own view is not seen through the paper. A stored 4 shows
// as 4 and a written 5 is stored as 5.
TEST_F(SettingRowTest, NothingIsConvertedOnUnequalScalesOrThePartDrawingsOwnView)
{
    const DrawingFeatureBase* uneven = AddPart("Q", 2, 4);
    const DrawingFeatureBase* half = AddPart("P", 2, 2);
    struct Case {
        const char* what;
        const DrawingFeatureBase* holder;
        const DrawingFeatureBase* shown; // what the view shows
        // Expected IsForEqualXYScaleSetting: 0 for the uneven part and 1 for the even one,
        // although neither is converted.
        int uniform;
    };
    const Case cases[] = {
        {"1/2 by 1/4 on the paper", uneven, paper, 0},
        {"1/2 on its own view", half, half, 1},
    };
    for (const Case& c : cases) {
        for (const SettingKind& kind : Kinds()) {
            // Set on every pass and before Show, since what the view shows decides whether sizes
            // are converted.
            view->SetDrawingFeature(c.shown);
            std::unique_ptr<Feature2dBase> feature = kind.make();
            const int id = Add(*feature, c.holder);
            ASSERT_EQ(Show({id}), 1) << c.what << " " << kind.what;
            const FeatureSettingBase* shown = Shown(kind.row);
            ASSERT_NE(shown, nullptr) << c.what << " " << kind.what;
            EXPECT_DOUBLE_EQ(kind.shown(*shown), 4) << c.what << " " << kind.what;
            EXPECT_EQ(shown->IsForEqualXYScaleSetting(), c.uniform) << c.what << " " << kind.what;
            EXPECT_EQ(Write(kind, 5), 1) << c.what << " " << kind.what;
            EXPECT_DOUBLE_EQ(kind.stored(*doc.GetFeature(id)), 5) << c.what << " " << kind.what;
        }
    }
}

// The same dialog edit to 6 is offered to every kind. The text takes it with one undo step and no
// message; the others keep 4, record no step and give one message. Write in the test above does
// succeed on such a part, so this refusal belongs to the list and not to the row.
TEST_F(SettingRowTest, OnUnequalScalesTheListTakesATextSettingOnly)
{
    CannedDialogService dialogs;
    // Declared after the service it points to, so it is destroyed first.
    ScopedDialogService scope(&dialogs);
    dialogs.result = IDOK;
    const DrawingFeatureBase* uneven = AddPart("Q", 2, 4);
    for (const SettingKind& kind : Kinds()) {
        // The lambda refers to the current kind, so it is replaced on each pass before the dialog
        // can run.
        dialogs.editSetting = [&](FeatureSettingBase& setting) { kind.set(setting, 6); };
        // Messages pile up in the service across passes; without this the count would include
        // those of earlier kinds.
        dialogs.messages.clear();
        std::unique_ptr<Feature2dBase> feature = kind.make();
        const int id = Add(*feature, uneven);
        ASSERT_EQ(Show({id}), 1) << kind.what;
        doc.ClearUndoRedoHistory();
        EditWithDialog(kind.row);
        const bool text = kind.row == Text2dFeatureProperty::RowSetting;
        EXPECT_DOUBLE_EQ(kind.stored(*doc.GetFeature(id)), text ? 6 : 4) << kind.what;
        EXPECT_EQ(UndoSteps(), text ? 1 : 0) << kind.what;
        EXPECT_EQ(dialogs.messages.size(), text ? 0u : 1u) << kind.what;
    }
}

TEST_F(SettingRowTest, WithoutAViewTheSettingRowsHaveNoValueAndTakeNoEdit)
{
    const DrawingFeatureBase* half = AddPart("P", 2, 2);
    for (const SettingKind& kind : Kinds()) {
        std::unique_ptr<Feature2dBase> feature = kind.make();
        const int id = Add(*feature, half);
        // The previous pass ended with no view, so it is put back to give this one a setting to
        // copy.
        tab.drawView = &drawView;
        ASSERT_EQ(Show({id}), 1) << kind.what;
        // Copied while the view is still there, because afterwards the row has no setting to start
        // from.
        std::unique_ptr<FeatureSettingBase> edited(Shown(kind.row)->CopyObject());
        kind.set(*edited, 9);

        tab.drawView = nullptr;
        // The rows are refreshed after the view is taken away; the row then keeps its name but
        // loses its value.
        bar.UpdateRows();
        EXPECT_EQ(Shown(kind.row), nullptr) << kind.what;
        EXPECT_FALSE(RowItem(kind.row)->GetName().IsEmpty()) << kind.what;
        doc.ClearUndoRedoHistory();
        EXPECT_EQ(Edit<SettingParameterItem>(kind.row, [&](SettingParameterItem& item) { item.SetSetting(edited.get()); }), 0) << kind.what;
        EXPECT_DOUBLE_EQ(kind.stored(*doc.GetFeature(id)), 4) << kind.what;
        EXPECT_EQ(UndoSteps(), 0) << kind.what;

        // The same check on a property made directly, outside the bar: it gets a command manager
        // but no view, returns 0 and leaves the item empty.
        std::unique_ptr<FeaturePropertyBase> property(FeaturePropertyBase::CreateFeatureProperty(&doc, id));
        property->SetCommandManager(manager.get());
        SettingParameterItem item;
        EXPECT_EQ(property->GetRowValue(kind.row, &item, 1), 0) << kind.what;
        EXPECT_TRUE(item.IsEmpty()) << kind.what;
    }
}

} // namespace
