/*
 * Turns picked features into a named component definition stored in the document. SetUpParameters
 * asks for the features, a base point and a name; Execute checks the name, the feature types and
 * their common drawing before it builds anything. Copies of the features are converted, moved and
 * collected in a local definition, which enters the document only when complete. The originals are
 * left in place, and the component pane is then pointed at the new definition.
 */
#include "DrawComponentRegisterCommand.h"

#include "CommandManager.h"
#include "CommandSites.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "Feature2dBase.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureTypes.h"
#include "PointParameterItem.h"
#include "SelectionFilter.h"
#include "TextParameterItem.h"
#include "TransformFeature.h"

#include <gp.hxx>

#include <memory>

IMPLEMENT_DYNCREATE(DrawComponentRegisterCommand, CommandBase)

namespace {

enum : int {
    FeaturesId = 0,
    BaseId = 1,
    NameId = 2
};

void Warn(const char* utf8)
{
    DialogService::Current().ShowMessage(CStringFromUtf8(utf8));
}

} // namespace

void DrawComponentRegisterCommand::SetUpParameters()
{
    auto features = DrawCommandTool::MakeItem<FeatureGroupParameterItem>(FeaturesId, "図形",
        "作図部品に登録する図形を選択します。");
    features.SetTakesSelection(1);
    // The bits of the three types are gathered and then cleared from a mask of all ones, so the
    // other types remain pickable.
    unsigned long excluded = 0;
    for (const FeatureType type : {FeatureTypeDrawGroup, FeatureTypeImage, FeatureTypeOleObject})
        excluded |= SelectionFeatureFilter::GetFeatureTypeBit(type);
    features.SetFeatureFilter(0xFFFFFFFFul & ~excluded);
    DrawCommandTool::AddParameter(*this, {&features});

    const auto base = DrawCommandTool::MakeItem<PointParameterItem>(BaseId, "基準点", "作図部品の基準点座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&base});

    const auto name = DrawCommandTool::MakeItem<TextParameterItem>(NameId, "名称", "作図部品の名称を入力します。");
    DrawCommandTool::AddParameter(*this, {&name});
}

int DrawComponentRegisterCommand::Execute(int)
{
    Draw2dDocument* document = GetDocument();
    if (document == nullptr)
        return CommandStepUnchanged;
    const DrawCommandInputs inputs(*this, false);
    CDWordArray ids;
    gp_Pnt2d base;
    CString name;
    const int state = DrawCommandInputs::Collect(
        {inputs.FeatureGroup(FeaturesId, ids), inputs.Point(BaseId, base), inputs.Text(NameId, name)});
    // The states of Collect are also step results, so a missing or unreadable input is returned as
    // it is.
    if (state != 1)
        return state;
    // A finished selection can still hold no ids, and ids[0] below needs at least one.
    if (ids.GetSize() == 0)
        return CommandStepUnchanged;

    // Tested before the features are examined, so a name already in use ends the step without any
    // conversion.
    if (document->GetComponentDefineTable()->IsComponentNameExists(name)) {
        CString message;
        message.Format(CStringFromUtf8("%s は既に存在します。別の名前を指定してください。"), name.GetString());
        DialogService::Current().ShowMessage(message);
        return CommandStepUnchanged;
    }
    // One feature of a refused type rejects the whole set; the others are not registered without
    // it.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int type = document->GetFeatureType(static_cast<int>(ids[i]));
        if (type == FeatureTypeDrawGroup) {
            Warn("作図グループを作図部品に登録することはできません。");
            return CommandStepReset;
        }
        if (type == FeatureTypeImage) {
            Warn("イメージを作図部品に登録することはできません。");
            return CommandStepReset;
        }
    }
    // The first feature's drawing is the reference, because the conversion below uses this one
    // drawing for all members. A single feature passes without a comparison.
    const DrawingFeatureBase* drawing = document->GetParentDrawingFeature(static_cast<int>(ids[0]));
    for (INT_PTR i = 1; i < ids.GetSize(); ++i) {
        if (document->GetParentDrawingFeature(static_cast<int>(ids[i])) != drawing) {
            Warn("異なる部分図上の図形を作図部品に登録することはできません。");
            return CommandStepReset;
        }
    }

    // Every member must come through the conversions: a definition missing one is never stored.
    const TransformFeature toOrigin(base, gp::Origin2d());
    DrawComponent2dFeatureDefine define;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const Feature2dBase* feature = document->GetFeature(static_cast<int>(ids[i]));
        // Conversion into the active drawing comes first, then the shift. A missing feature or a
        // failed conversion passes on as null, so the one test of moved covers all three stages.
        // Both copies are freed at the end of each pass.
        const std::unique_ptr<Feature2dBase> local(feature ? ConvertFeatureToActiveDrawing(drawing, feature) : nullptr);
        const std::unique_ptr<Feature2dBase> moved(local ? toOrigin.Transformed(local.get()) : nullptr);
        if (!moved || define.AddFeature(moved.get()) == -1)
            return CommandStepUnchanged;
    }
    if (!define.SetComponentName(name))
        return CommandStepUnchanged;

    // Opened only now that the definition is complete; the returns above leave no undo step
    // behind.
    document->BeginUndoOperation(nullptr);
    const long defineId = document->AddDrawComponentDefine(&define);
    document->EndUndoOperation();
    // Tested after EndUndoOperation, so the step is closed on failure too.
    if (defineId == -1)
        return CommandStepReset;
    const CommandManager* manager = GetManager();
    // Without a manager or frame the definition is still registered and only the display is
    // skipped. The document is selected before the component because defineId is an id in that
    // document's table.
    if (CommandFrameSite* frame = manager ? manager->GetFrameSite() : nullptr) {
        if (!frame->IsDrawComponentBarVisible())
            frame->ActivateDrawComponentBar(1);
        frame->SelectDocument(document);
        frame->SelectComponent(defineId);
    }
    return CommandStepRepeat;
}
