/*
 * Bevels the corner between two picked features from a set of parameter rows. The rows are built
 * once, Execute first rearranges them when the method row was the one changed, and then it waits
 * until each needed row can be read. It converts the lengths and passes both picks with a callback
 * to CornerCommandTool::Apply. The callback runs the FeatureChamfering call for the method and
 * hands back the bevel and the trimmed features. The row of the second length comes and goes with
 * the method, so rows are found by id and not by a fixed position.
 */
#include "Chamfer2dCommand.h"

#include "CommandManager.h"
#include "CornerCommandTool.h"
#include "Cp932.h"
#include "DoubleParameterItem.h"
#include "DrawCommandTool.h"
#include "FeatureChamfering.h"
#include "FeatureParameterItem.h"
#include "ListParameterItem.h"

IMPLEMENT_DYNCREATE(Chamfer2dCommand, CommandBase)

namespace {

enum : int {
    Feature1Id = 0,
    Feature2Id = 1,
    TrimModeId = 2,
    MethodId = 3,
    Length1Id = 4,
    Length2Id = 5,
};

// These values are also the option positions in the method list and the indexes into
// kLength1Texts, so all three must keep the same order.
enum : int {
    ByFace = 0,
    ByEdge = 1,
    By2Edges = 2,
};

// Lines and polylines.
constexpr DWORD kFeatureFilter = 0x6;

// The caption and prompt of the first length by method.
struct LengthTexts {
    const char* name;
    const char* description;
};
// Indexed by method: method 2 relabels the first length as "辺 1 の長さ", to pair with the "辺 2 の長さ"
// row added beside it.
constexpr LengthTexts kLength1Texts[] = {
    {"面の長さ", "面取り部分の面の長さを入力します。"},
    {"辺の長さ", "面取り部分の辺の長さを入力します。"},
    {"辺 1 の長さ", "1 つめの図形側の面取り部分の辺の長さを入力します。"},
};

// The options come as one string with "|" between the choices. The first choice is both the
// selection and the default, so the list has a value from the start.
ListParameterItem ChoiceItem(int id, const char* name, const char* description, const char* options)
{
    auto list = DrawCommandTool::MakeItem<ListParameterItem>(id, name, description);
    list.SetOptionsText(CStringFromUtf8(options));
    list.SetSelection(0);
    list.SetDefaultSelection(0);
    list.SetClearable(0);
    list.SetRetention(2);
    return list;
}

} // namespace

int Chamfer2dCommand::CanExecuteWithSelection(int, Draw2dDocument* document)
{
    return CornerCommandTool::CanExecuteWithSelection(document, kFeatureFilter);
}

void Chamfer2dCommand::SetUpParameters()
{
    auto first = DrawCommandTool::MakeFeatureItem(Feature1Id, "図形 1", "面取りする 1 つ目の図形を選択します。",
        kFeatureFilter);
    first.SetEditableOnly(1);
    first.SetTakesSelection(1);
    auto second = DrawCommandTool::MakeFeatureItem(Feature2Id, "図形 2", "面取りする 2 つ目の図形を選択します。",
        kFeatureFilter);
    second.SetEditableOnly(1);
    second.SetTakesSelection(1);
    const ListParameterItem mode = ChoiceItem(TrimModeId, "トリム方法",
        "面取り時の図形のトリム方法を指定します。(両方の図形をトリム/片方の図形をトリム/トリムしない)",
        "両方の図形をトリム|片方の図形をトリム|トリムしない");
    const ListParameterItem method = ChoiceItem(MethodId, "面取り方法",
        "面取り方法を指定します。(面の長さを指定/辺の長さを指定/2 辺の長さを指定)",
        "面の長さを指定|辺の長さを指定|2 辺の長さを指定");
    // Matches the method list, which starts on its first choice, ByFace. For that reason no second
    // length row is added here either.
    auto length = DrawCommandTool::MakeItem<LengthParameterItem>(Length1Id, kLength1Texts[ByFace].name,
        kLength1Texts[ByFace].description);
    length.SetRetention(1);
    DrawCommandTool::AddParameter(*this, {&first});
    DrawCommandTool::AddParameter(*this, {&second});
    DrawCommandTool::AddParameter(*this, {&mode});
    DrawCommandTool::AddParameter(*this, {&method});
    DrawCommandTool::AddParameter(*this, {&length});
}

int Chamfer2dCommand::TakeSelection(Draw2dDocument* document)
{
    return CornerCommandTool::TakeSelection(*this, document, Feature1Id, Feature2Id);
}

// Brings the length rows in line with the chosen method. Going from method 2 to 0 finds the second
// row and removes it, going from 0 to 2 adds it, and a repeated call with the same method does
// neither. An unreadable or out-of-range method returns before any row is touched.
int Chamfer2dCommand::ArrangeForMethod()
{
    int method = ByFace;
    if (DrawCommandInputs(*this, false).Choice(MethodId, method) != 1 || method < ByFace || method > By2Edges)
        return CommandStepContinue;
    const int second = FindParameterIndex(Length2Id);
    if (method != By2Edges && second >= 0) {
        DrawCommandTool::RemoveParameter(*this, second);
    } else if (method == By2Edges && second < 0) {
        auto length = DrawCommandTool::MakeItem<LengthParameterItem>(Length2Id, "辺 2 の長さ",
            "2 つめの図形側の面取り部分の辺の長さを入力します。");
        length.SetRetention(2);
        DrawCommandTool::AddParameter(*this, {&length});
    }
    // Looked up only after the row above was added or removed, so that the index given to
    // UpdateParameterRow is the current one.
    const int first = FindParameterIndex(Length1Id);
    if (ParameterItemBase* item = GetParameterItemById(Length1Id)) {
        item->SetName(CStringFromUtf8(kLength1Texts[method].name));
        item->SetDescription(CStringFromUtf8(kLength1Texts[method].description));
        if (CommandManager* manager = GetManager()) {
            manager->UpdateParameterRow(first);
            manager->RefreshStatusPrompt();
        }
    }
    return 1;
}

int Chamfer2dCommand::Execute(int index)
{
    // The range test must come first, because index is used to ask for an item id. Changes to
    // other rows skip the rearranging.
    if (index >= 0 && index < GetParameterCount() && GetParameterItemId(index) == MethodId && ArrangeForMethod() != 1)
        return CommandStepContinue;
    // Length2Id is left out because its row exists only for By2Edges; it is checked separately
    // once the method is known.
    for (const int id : {Feature1Id, Feature2Id, TrimModeId, MethodId, Length1Id}) {
        const ParameterItemBase* item = GetParameterItemById(id);
        if (item == nullptr || item->IsEmpty())
            return CommandStepContinue;
    }
    const DrawCommandInputs inputs(*this, false);
    int record1 = -1, record2 = -1, mode = 0, method = ByFace;
    gp_Pnt2d pick1, pick2;
    double length1 = 0.0, length2 = 0.0;
    if (inputs.Choice(MethodId, method) != 1)
        return CommandStepContinue;
    if (method == By2Edges) {
        const ParameterItemBase* item = GetParameterItemById(Length2Id);
        if (item == nullptr || item->IsEmpty() || inputs.Number(Length2Id, length2) != 1)
            return CommandStepContinue;
    }
    if (inputs.PickedFeature(Feature1Id, record1, pick1) != 1 || inputs.PickedFeature(Feature2Id, record2, pick2) != 1 || inputs.Choice(TrimModeId, mode) != 1 || inputs.Number(Length1Id, length1) != 1)
        return CommandStepContinue;
    length1 = CornerCommandTool::ToWorldLength(*this, length1);
    length2 = CornerCommandTool::ToWorldLength(*this, length2);

    FeatureChamfering chamfering;
    // The list position is cast straight to the enum, so the trim options must stay in the order
    // of FeatureChamfering::TrimMode.
    const auto trimMode = static_cast<FeatureChamfering::TrimMode>(mode);
    // Captures by reference, so it is valid only while this call of Execute runs. When the chamfer
    // fails it returns 0 and leaves result untouched.
    const auto call = [&](const Feature2dBase& feature1, const gp_Pnt2d& p1, const Feature2dBase& feature2,
                          const gp_Pnt2d& p2, CornerCommandTool::Result& result) {
        int done = 0;
        switch (method) {
        case ByFace:
            done = chamfering.ChamferFeatureByFace(&feature1, p1, &feature2, p2, length1, trimMode);
            break;
        case ByEdge:
            // The one distance serves both sides: 5 gives 5 and 5 here, while the case below takes
            // two values, such as 5 and 8.
            done = chamfering.ChamferFeatureBy2Edge(&feature1, p1, &feature2, p2, length1, length1, trimMode);
            break;
        default:
            done = chamfering.ChamferFeatureBy2Edge(&feature1, p1, &feature2, p2, length1, length2, trimMode);
            break;
        }
        if (!done)
            return 0;
        result.piece = chamfering.GetChamferFeature();
        result.trimmed1 = chamfering.GetTrimmedFeature1();
        result.trimmed2 = chamfering.GetTrimmedFeature2();
        return 1;
    };
    return CornerCommandTool::Apply(*this, record1, pick1, record2, pick2, call) ? CommandStepRepeat
                                                                                 : CommandStepUnchanged;
}
