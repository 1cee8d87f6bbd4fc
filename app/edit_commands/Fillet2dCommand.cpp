/*
 * Asks for two curves, a trim mode and a radius, and rounds the corner between the curves. The
 * inputs come from the user or, for the two curves, from the current selection through
 * TakeSelection. Execute waits until all four are filled, then hands CornerCommandTool::Apply a
 * callback that runs FeatureFilletting and passes back the fillet piece and both trimmed features.
 */
#include "Fillet2dCommand.h"

#include "CornerCommandTool.h"
#include "Cp932.h"
#include "DoubleParameterItem.h"
#include "DrawCommandTool.h"
#include "FeatureFilletting.h"
#include "FeatureParameterItem.h"
#include "ListParameterItem.h"

IMPLEMENT_DYNCREATE(Fillet2dCommand, CommandBase)

namespace {

enum : int {
    Feature1Id = 0,
    Feature2Id = 1,
    RadiusId = 2,
    TrimModeId = 3,
};

// Lines, polylines, circles, arcs, ellipses, elliptic arcs, Bézier and B-spline curves,
// infinite and semi-infinite lines.
constexpr DWORD kFeatureFilter = 0xDFE;
// The context menu's types: no Bézier curves.
constexpr DWORD kSelectionFilter = 0xD7E;

} // namespace

// The selection mask is the picking mask without bit 0x80 (0xDFE against 0xD7E), so a Bézier curve
// can be picked once the command runs but does not qualify it from a selection.
int Fillet2dCommand::CanExecuteWithSelection(int, Draw2dDocument* document)
{
    return CornerCommandTool::CanExecuteWithSelection(document, kSelectionFilter);
}

void Fillet2dCommand::SetUpParameters()
{
    auto first = DrawCommandTool::MakeFeatureItem(Feature1Id, "図形 1", "フィレットする 1 つ目の図形を選択します。",
        kFeatureFilter);
    first.SetEditableOnly(1);
    first.SetTakesSelection(1);
    auto second = DrawCommandTool::MakeFeatureItem(Feature2Id, "図形 2", "フィレットする 2 つ目の図形を選択します。",
        kFeatureFilter);
    second.SetEditableOnly(1);
    second.SetTakesSelection(1);
    auto mode = DrawCommandTool::MakeItem<ListParameterItem>(TrimModeId, "トリム方法",
        "フィレット時の図形のトリム方法を指定します。(両方の図形をトリム/片方の図形をトリム/トリムしない)");
    // Execute casts the chosen position straight to FeatureFilletting::TrimMode, so the order of
    // these options must follow the values of that enum.
    mode.SetOptionsText(CStringFromUtf8("両方の図形をトリム|片方の図形をトリム|トリムしない"));
    mode.SetSelection(0);
    mode.SetDefaultSelection(0);
    mode.SetClearable(0);
    mode.SetRetention(2);
    auto radius = DrawCommandTool::MakeItem<LengthParameterItem>(RadiusId, "半径", "フィレットの半径を入力します。");
    radius.SetRetention(1);
    DrawCommandTool::AddParameter(*this, {&first});
    DrawCommandTool::AddParameter(*this, {&second});
    // The order of these calls, not the ids, sets the order of the parameters: the mode comes
    // before the radius although its id is higher.
    DrawCommandTool::AddParameter(*this, {&mode});
    DrawCommandTool::AddParameter(*this, {&radius});
}

int Fillet2dCommand::TakeSelection(Draw2dDocument* document)
{
    return CornerCommandTool::TakeSelection(*this, document, Feature1Id, Feature2Id);
}

int Fillet2dCommand::Execute(int)
{
    for (const int id : {Feature1Id, Feature2Id, TrimModeId, RadiusId}) {
        const ParameterItemBase* item = GetParameterItemById(id);
        if (item == nullptr || item->IsEmpty())
            return CommandStepContinue;
    }
    const DrawCommandInputs inputs(*this, false);
    int record1 = -1, record2 = -1, mode = 0;
    gp_Pnt2d pick1, pick2;
    double radius = 0.0;
    if (inputs.PickedFeature(Feature1Id, record1, pick1) != 1 || inputs.PickedFeature(Feature2Id, record2, pick2) != 1 || inputs.Choice(TrimModeId, mode) != 1 || inputs.Number(RadiusId, radius) != 1)
        return CommandStepContinue;
    // Must come before Apply: the lambda below captures the radius by reference and uses whatever
    // value it holds when it is called.
    radius = CornerCommandTool::ToWorldLength(*this, radius);

    FeatureFilletting filletting;
    const auto call = [&](const Feature2dBase& feature1, const gp_Pnt2d& p1, const Feature2dBase& feature2,
                          const gp_Pnt2d& p2, CornerCommandTool::Result& result) {
        // A refused fillet leaves the result untouched and answers 0.
        if (!filletting.FilletFeature(&feature1, p1, &feature2, p2, radius,
                static_cast<FeatureFilletting::TrimMode>(mode)))
            return 0;
        result.piece = filletting.GetFilletFeature();
        result.trimmed1 = filletting.GetTrimmedFeature1();
        result.trimmed2 = filletting.GetTrimmedFeature2();
        return 1;
    };
    return CornerCommandTool::Apply(*this, record1, pick1, record2, pick2, call) ? CommandStepRepeat
                                                                                 : CommandStepUnchanged;
}
