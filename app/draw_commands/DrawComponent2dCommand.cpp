/*
 * Places a component definition, chosen from the manager's component source document, into the
 * command's document with a scale, an angle and a layer choice. SetUpParameters builds the five
 * inputs; until they are complete, DrawPreview shows the component at the cursor through the drag
 * object that the command shares with its manager's view. BuildDrag fills that drag only when its
 * data is empty, so CheckParameter empties it when an input that shapes the picture changes.
 * Execute reads the stored values, asks for attribute values, then imports the definition and adds
 * the component in one undo step.
 */
#include "DrawComponent2dCommand.h"

#include "CommandManager.h"
#include "CommandSites.h"
#include "DialogService.h"
#include "DoubleParameterItem.h"
#include "Drag.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawComponentParameterItem.h"
#include "FeatureAttribute.h"
#include "FeatureResolver.h"
#include "ListParameterItem.h"
#include "PointParameterItem.h"
#include "ScaleParameterItem.h"

#include <memory>

IMPLEMENT_DYNCREATE(DrawComponent2dCommand, CommandBase)

namespace {

// The inputs are read back by these ids, and CheckParameter switches on them.
enum : int {
    ComponentId = 0,
    LayerId = 1,
    ScaleId = 2,
    AngleId = 3,
    PointId = 4
};
// The layer choice: the current layer, or the layers inside the component (layer 0 stored).
enum : int {
    OnCurrentLayer = 0,
    OnInnerLayers = 1
};

// Passes a null document through as a null table, so a missing source document needs no separate
// test in SetUpParameters and BuildDrag.
const DrawComponent2dFeatureDefineTable* TableOf(const Draw2dDocument* document)
{
    return document ? document->GetComponentDefineTable() : nullptr;
}

CommandFrameSite* FrameOf(const CommandBase& command)
{
    const CommandManager* manager = command.GetManager();
    return manager ? manager->GetFrameSite() : nullptr;
}

// Travels through the resolver's void pointer to AddMemberToDrag. It owns nothing and lives on
// BuildDrag's stack, so it must not be used after the resolve call returns.
struct DragFill {
    Drag* drag;
    const Draw2dDocument* document;
    int choice;
};

// Hands a copy of the member, on the current layer for choice 0, to the drag.
int AddMemberToDrag(const DrawingFeatureBase* drawing, const Feature2dBase* feature, void* user, void*)
{
    const auto* fill = static_cast<const DragFill*>(user);
    std::unique_ptr<Feature2dBase> copy(feature->CopyObject(Feature2dBase::CopyAllParts));
    // A member that cannot be copied is left out of the preview, with the same return value as one
    // that was added.
    if (!copy)
        return 1;
    // Only the copy changes layer; the member in the definition keeps its own.
    if (fill->choice == OnCurrentLayer)
        copy->SetLayerID(fill->document->GetCurrentLayerID());
    // The unique_ptr keeps ownership, so the copy is destroyed on return and the drag must not
    // hold on to this pointer.
    fill->drag->AddFeature(drawing, copy.get());
    return 1;
}

} // namespace

void DrawComponent2dCommand::SetUpParameters()
{
    const CommandManager* manager = GetManager();
    auto component = DrawCommandTool::MakeItem<DrawComponentParameterItem>(ComponentId, "図形",
        "配置する作図部品を選択します。");
    // The table is null when there is no manager or no source document. OnParametersRestored sets
    // it again, because a restored item may come from a time when another source was current.
    component.SetDefineTable(TableOf(manager ? manager->GetComponentSourceDocument() : nullptr));
    component.SetRetention(1);
    DrawCommandTool::AddParameter(*this, {&component});

    auto layer = DrawCommandTool::MakeItem<ListParameterItem>(LayerId, "レイヤ",
        "作図部品をどのレイヤに配置するかを指定します。\n(カレントレイヤに配置/部品内のレイヤに配置)");
    layer.SetOptionsText(CStringFromUtf8("カレントレイヤに配置|部品内のレイヤに配置"));
    // The starting choice and the default differ here: the item starts on the inner layers, while
    // its default is the current layer.
    layer.SetSelection(OnInnerLayers);
    layer.SetDefaultSelection(OnCurrentLayer);
    layer.SetRetention(2);
    layer.SetClearable(0);
    DrawCommandTool::AddParameter(*this, {&layer});

    auto scale = DrawCommandTool::MakeItem<ScaleParameterItem>(ScaleId, "倍率",
        "作図部品の倍率を入力します。縦横異スケールを指定する場合は、2, 3 のように入力します。");
    scale.SetScale(1, 1);
    scale.SetDefaultScale(1, 1);
    scale.SetRetention(1);
    DrawCommandTool::AddParameter(*this, {&scale});

    auto angle = DrawCommandTool::MakeItem<AngleParameterItem>(AngleId, "角度", "作図部品の回転角度を入力します。");
    angle.SetValue(0);
    angle.SetDefaultAngle(0);
    angle.SetRetention(1);
    DrawCommandTool::AddParameter(*this, {&angle});

    const auto point = DrawCommandTool::MakeItem<PointParameterItem>(PointId, "配置点", "作図部品の配置座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&point});

    // The flag is set only when the pane was hidden and the activation succeeded, so Execute does
    // not close a pane that was already open.
    m_shownPane = 0;
    if (CommandFrameSite* frame = FrameOf(*this)) {
        if (!frame->IsDrawComponentBarVisible() && frame->ActivateDrawComponentBar(1))
            m_shownPane = 1;
    }
}

void DrawComponent2dCommand::OnParametersRestored()
{
    const CommandManager* manager = GetManager();
    // The cast also yields null when no item has this id, and then nothing is updated.
    if (auto* item = dynamic_cast<DrawComponentParameterItem*>(GetParameterItemById(ComponentId)))
        item->SetDefineTable(TableOf(manager ? manager->GetComponentSourceDocument() : nullptr));
}

// Refuses no value: each path returns 1. Its work is to decide whether the preview built from the
// earlier inputs can still be used.
int DrawComponent2dCommand::CheckParameter(int, ParameterItemBase* value)
{
    Drag* drag = GetDrag();
    if (drag == nullptr)
        return 1;
    if (value == nullptr) {
        drag->ClearDragData();
        return 1;
    }
    // Only the low 16 bits of the id select the input; higher bits are ignored.
    switch (value->GetId() & 0xFFFF) {
    case ComponentId:
    case LayerId:
    case ScaleId:
    case AngleId: {
        // The offered value is compared with the item the command holds. Emptiness is tested
        // first, so IsEqual decides only between two filled or two empty items. With scale 1, 1
        // held, an offered 2, 3 drops the preview, while an equal value keeps it and saves a
        // rebuild.
        const ParameterItemBase* current = GetParameterItemById(value->GetId() & 0xFFFF);
        if (current == nullptr || current->IsEmpty() != value->IsEmpty() || !current->IsEqual(value))
            drag->ClearDragData();
        break;
    }
    // The placement point needs no rebuild, since DrawDrag receives the cursor position on each
    // call.
    default:
        break;
    }
    return 1;
}

void DrawComponent2dCommand::BuildDrag()
{
    CommandManager* manager = GetManager();
    Drag* drag = GetDrag();
    const Draw2dDocument* document = GetDocument();
    if (manager == nullptr || drag == nullptr || document == nullptr)
        return;
    // Data and features are both cleared, or members of the previous definition would stay beside
    // the new ones.
    drag->ClearDragData();
    drag->ClearFeature();
    const DrawCommandInputs inputs(*this, true);
    int choice = OnCurrentLayer;
    // Inputs that are missing or unreadable fall back to the current layer, scale 1 and angle 0,
    // so the preview can appear before they are filled. The values are set again because a failed
    // read may have touched them.
    if (inputs.Choice(LayerId, choice) != 1)
        choice = OnCurrentLayer;
    double scaleX = 1, scaleY = 1;
    if (inputs.Scale(ScaleId, scaleX, scaleY) != 1)
        scaleX = scaleY = 1;
    double angle = 0;
    if (inputs.Number(AngleId, angle) != 1)
        angle = 0;
    // The active drawing's local origin is converted because the drag works with world
    // coordinates, like the point DrawPreview hands to DrawDrag.
    gp_Pnt2d origin;
    manager->ConvertPointLocalToWorld(gp_Pnt2d(0, 0), origin);
    drag->SetOrigin(origin);
    drag->SetScale(scaleX, scaleY);
    drag->SetAngle(angle);

    int defineId = -1;
    const DrawComponent2dFeatureDefineTable* table = TableOf(manager->GetComponentSourceDocument());
    // The component is read only when a table exists. Without a definition the method stops here,
    // with the drag already cleared.
    const DrawComponent2dFeatureDefine* define =
        table && inputs.DrawComponent(ComponentId, defineId) == 1 ? table->GetComponentDefine(static_cast<long>(defineId)) : nullptr;
    if (define == nullptr)
        return;
    DragFill fill{drag, document, choice};
    FeatureResolver::ResolveDrawComponentDefine(document->GetActiveDrawingFeature(), define, &AddMemberToDrag, &fill,
        nullptr);
    // Comes last, after the origin, scale, angle and members have been handed to the drag.
    drag->CalculateDragData(document, manager->GetDraw2dView());
}

void DrawComponent2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d& worldPoint, const gp_Pnt2d&, UINT)
{
    const CommandManager* manager = GetManager();
    Drag* drag = GetDrag();
    int defineId = -1;
    // Nothing is drawn until a component can be read; the other inputs may still be missing.
    if (manager == nullptr || drag == nullptr || DrawCommandInputs(*this, true).DrawComponent(ComponentId, defineId) != 1)
        return;
    // Resolving the members is done once per set of inputs, not on each cursor move.
    if (drag->IsEmptyDragData())
        BuildDrag();
    drag->DrawDrag(GetDocument(), manager->GetDraw2dView(), worldPoint, 0);
}

int DrawComponent2dCommand::Execute(int)
{
    Draw2dDocument* document = GetDocument();
    const CommandManager* manager = GetManager();
    if (document == nullptr || manager == nullptr)
        return CommandStepUnchanged;
    const DrawCommandInputs inputs(*this, false);
    int defineId = -1, choice = 0;
    double scaleX = 1, scaleY = 1, angle = 0;
    gp_Pnt2d point;
    const int state = DrawCommandInputs::Collect({inputs.DrawComponent(ComponentId, defineId),
        inputs.Choice(LayerId, choice), inputs.Scale(ScaleId, scaleX, scaleY), inputs.Number(AngleId, angle),
        inputs.Point(PointId, point)});
    // A missing input (2) and an unreadable one (3) both keep the command going; nothing has been
    // changed yet.
    if (state != 1)
        return CommandStepContinue;

    DrawComponent2dFeature component;
    // The setters can refuse a value, for which the command also continues. This happens before
    // the dialog and the undo step.
    if (!component.SetScale(scaleX, scaleY) || !component.SetAngle(angle) || !component.SetOrigin(point))
        return CommandStepContinue;
    // The component takes -1 for all three numbers instead of the document's current style; only
    // its layer depends on the user's choice.
    component.SetColorNo(-1);
    component.SetLineTypeNo(-1);
    component.SetLineWidthNo(-1);
    component.SetLayerID(choice == OnInnerLayers ? 0 : document->GetCurrentLayerID());

    const Draw2dDocument* source = manager->GetComponentSourceDocument();
    const DrawComponent2dFeatureDefineTable* sourceTable = TableOf(source);
    // The id belongs to the source document's table, and the definition may no longer be found
    // there.
    const DrawComponent2dFeatureDefine* sourceDefine = sourceTable ? sourceTable->GetComponentDefine(static_cast<long>(defineId)) : nullptr;
    if (sourceDefine == nullptr)
        return CommandStepUnchanged;

    // The values are asked before anything enters the document, from the definition the
    // import will use: this document's of the name, else the source's. A cancel changes nothing.
    const DrawComponent2dFeatureDefine* used = TableOf(document)->GetComponentDefine(sourceDefine->GetComponentName());
    if (used == nullptr)
        used = sourceDefine;
    FeatureAttribute values;
    // The dialog appears only when the definition asks for it and has attributes. Otherwise values
    // stays empty and the component gets no attributes of its own.
    if (used->IsAttributePrompt() && used->GetAttribute().GetAttributeCount() > 0) {
        values = used->GetAttribute();
        if (DialogService::Current().EditDrawComponentAttribute(values) != IDOK)
            return CommandStepReset;
        // Runs backwards so that a removal shifts only entries already examined. With A, empty,
        // empty it removes index 2, then 1, and keeps A; a forward loop would step over the second
        // empty entry.
        for (int i = values.GetAttributeCount() - 1; i >= 0; --i) {
            if (values.GetAttributeValue(i).IsEmpty())
                values.RemoveAttribute(i);
        }
    }

    // Import and placement share one undo step, so undoing it takes back both.
    document->BeginUndoOperation(nullptr);
    const long id = document->AddDrawComponentDefine(source, defineId);
    int added = -1;
    if (id != -1) {
        // The component must refer to the id returned for this document, not to defineId, which
        // counts in the source's table.
        component.SetDefineID(id);
        if (values.GetAttributeCount() > 0)
            component.SetDrawComponentAttribute(values);
        added = document->AddFeature(&component, document->GetActiveDrawingFeature(), 1);
    }
    document->EndUndoOperation();
    // The preview data is dropped whether or not the feature was added, so the next preview is
    // built afresh.
    if (Drag* drag = GetDrag())
        drag->ClearDragData();
    // Only a pane this command opened is hidden. Clearing the flag keeps a repeated placement from
    // hiding one opened later by someone else.
    if (m_shownPane) {
        if (CommandFrameSite* frame = FrameOf(*this))
            frame->ActivateDrawComponentBar(0);
        m_shownPane = 0;
    }
    return added >= 0 ? CommandStepRepeat : CommandStepUnchanged;
}
