/*
 * Gives the drawing commands their shared steps: building parameters, reading them back, and
 * previewing or adding the finished feature. DrawCommandTool changes parameters through the
 * manager while it runs the command and directly on the command otherwise. DrawCommandInputs looks
 * items up by id, checks their type before casting, and answers 1 for a value, CommandStepContinue
 * while input is missing and CommandStepUnchanged when it cannot be used. In preview mode many of
 * its readers take the live value, so a preview can follow input that is not stored yet. Features
 * handed in for drawing or adding are owned, and deleted, here.
 */
#include "DrawCommandTool.h"

#include "CommandBase.h"
#include "CommandManager.h"
#include "CommandParameter.h"
#include "CommandSites.h"
#include "Cp932.h"
#include "DialogService.h"
#include "DoubleParameterItem.h"
#include "Draw2dDocument.h"
#include "DrawComponentParameterItem.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureListParameterItem.h"
#include "FeatureParameterItem.h"
#include "IntegerParameterItem.h"
#include "ListParameterItem.h"
#include "MultiParameterItem.h"
#include "ParameterItemBase.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "ScaleParameterItem.h"
#include "TextParameterItem.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Null when the command has no manager; the callers below test for it before they touch the
// drawing.
Draw2dDocument* DocumentOf(const CommandBase& command)
{
    const CommandManager* manager = command.GetManager();
    return manager ? manager->GetDraw2dDocument() : nullptr;
}

} // namespace

// The literals arrive as UTF-8 and are converted here, so callers pass plain char strings for
// names and descriptions.
void DrawCommandTool::SetTexts(ParameterItemBase& item, int id, const char* name, const char* description)
{
    item.SetId(id);
    item.SetName(CStringFromUtf8(name));
    item.SetDescription(CStringFromUtf8(description));
}

namespace {

// Returns a new parameter through a raw pointer, which the callers pass straight on to the manager
// or the command. The first alternative becomes the current one, so the order of the list sets the
// default.
CommandParameter* MakeParameter(std::initializer_list<const ParameterItemBase*> alternatives)
{
    auto* parameter = new CommandParameter;
    for (const ParameterItemBase* item : alternatives)
        parameter->AddItem(item);
    parameter->SetCurrentItem(0);
    return parameter;
}

// The manager keeps the command bar's rows in step, but only for the command it runs.
CommandManager* RunningManager(CommandBase& command)
{
    // Null also when the manager runs some other command; the caller then changes the command
    // itself and leaves the command bar alone.
    CommandManager* manager = command.GetManager();
    return manager != nullptr && manager->GetRunningCommand() == &command ? manager : nullptr;
}

} // namespace

// Appends one parameter whose alternatives are the listed items, of which one is current at a
// time.
void DrawCommandTool::AddParameter(CommandBase& command, std::initializer_list<const ParameterItemBase*> alternatives)
{
    CommandParameter* parameter = MakeParameter(alternatives);
    if (CommandManager* manager = RunningManager(command))
        manager->AddParameter(parameter);
    else
        command.AddParameter(parameter);
}

void DrawCommandTool::InsertParameter(CommandBase& command, int index, std::initializer_list<const ParameterItemBase*> alternatives)
{
    CommandParameter* parameter = MakeParameter(alternatives);
    if (CommandManager* manager = RunningManager(command))
        manager->InsertParameter(index, parameter);
    else
        command.InsertParameter(std::clamp(index, 0, command.GetParameterCount()), parameter);
}

// Takes the same route as adding and inserting, so a row the manager put on the command bar also
// leaves through the manager.
int DrawCommandTool::RemoveParameter(CommandBase& command, int index)
{
    if (CommandManager* manager = RunningManager(command))
        return manager->RemoveParameter(index);
    return command.RemoveParameter(index);
}

// Overwrites colour, line type, width and layer with the document's current ones. Preview and add
// both call it, so the rubber band looks like the feature that will be stored.
void DrawCommandTool::ApplyCurrentStyle(const Draw2dDocument& document, Feature2dBase& feature)
{
    feature.SetColorNo(document.GetCurrentColorNo());
    feature.SetLineTypeNo(document.GetCurrentLineTypeNo());
    feature.SetLineWidthNo(document.GetCurrentLineWidthNo());
    feature.SetLayerID(document.GetCurrentLayerID());
}

// Finds the picked feature by record id and returns a copy converted to the active drawing, owned
// by the caller, with the pick point in that drawing's coordinates. Null when a step fails, and
// localPick must not be used then.
std::unique_ptr<Feature2dBase> DrawCommandTool::GetPickedFeature(const CommandBase& command,
    const FeatureParameterItem& item, gp_Pnt2d& localPick)
{
    const Draw2dDocument* document = DocumentOf(command);
    int id = -1;
    gp_Pnt2d worldPick;
    // Id, pick point and document are all needed, and an id of 0 or less names no feature here.
    if (document == nullptr || !item.GetFeatureID(id) || !item.GetPickPoint(worldPick) || id <= 0)
        return nullptr;
    const Feature2dBase* feature = document->GetFeature(id);
    if (feature == nullptr)
        return nullptr;
    // The feature may belong to another drawing than the active one, so its parent drawing goes
    // along for the conversion.
    std::unique_ptr<Feature2dBase> copy(command.ConvertFeatureToActiveDrawing(document->GetParentDrawingFeature(id), feature));
    if (!copy)
        return nullptr;
    // The pick is a paper point; the constructions compare it with the copy's geometry.
    const CommandManager* manager = command.GetManager();
    // The manager's conversion comes first; when there is no manager or it refuses, the active
    // drawing converts the point instead.
    if (manager == nullptr || !manager->ConvertPointWorldToLocal(worldPick, localPick)) {
        const DrawingFeatureBase* active = document->GetActiveDrawingFeature();
        if (active == nullptr)
            return nullptr;
        active->ConvertPointWorldToLocal(worldPick, localPick);
    }
    return copy;
}

// Draws the feature and deletes it on return, since the rubber band call gets only a borrowed
// pointer. Answers 0 without a document or feature.
int DrawCommandTool::DrawPreviewFeature(CommandBase& command, std::unique_ptr<Feature2dBase> feature)
{
    const Draw2dDocument* document = DocumentOf(command);
    if (document == nullptr || !feature)
        return 0;
    ApplyCurrentStyle(*document, *feature);
    return command.DrawRubberbandFeature(feature.get());
}

// Adds the feature to the active drawing and answers CommandStepRepeat on success,
// CommandStepUnchanged otherwise. The caller's feature is gone in either case.
int DrawCommandTool::AddFeature(CommandBase& command, std::unique_ptr<Feature2dBase> feature)
{
    Draw2dDocument* document = DocumentOf(command);
    if (document == nullptr || !feature)
        return CommandStepUnchanged;
    ApplyCurrentStyle(*document, *feature);
    // The begin and end calls must stay paired around the add, so nothing may return between them;
    // the resulting id is tested only after the step is closed.
    document->BeginUndoOperation(nullptr);
    const int id = document->AddFeature(feature.get(), document->GetActiveDrawingFeature(), 1);
    feature.reset();
    document->EndUndoOperation();
    return id >= 0 ? CommandStepRepeat : CommandStepUnchanged;
}

// Looks for the active drawing view's window to own the box. If the manager, tab or view is
// missing, the box is shown with a null owner.
int DrawCommandTool::MessageBox(const CommandBase& command, const char* text, UINT type)
{
    QWidget* owner = nullptr;
    const CommandManager* manager = command.GetManager();
    const CommandTabViewSite* tab = manager ? manager->GetTabViewSite() : nullptr;
    if (const CommandDrawViewSite* view = tab ? tab->GetActiveDrawView() : nullptr)
        owner = view->GetViewWindow();
    return DialogService::Current().MessageBox(owner, QString::fromUtf8(text), QString(), type);
}

// The filter is a mask of feature types that limits which features the item accepts.
FeatureParameterItem DrawCommandTool::MakeFeatureItem(int id, const char* name, const char* description, DWORD filter)
{
    FeatureParameterItem item;
    SetTexts(item, id, name, description);
    item.SetFeatureFilter(filter);
    return item;
}

// --- Inputs --------------------------------------------------------------------------------

int DrawCommandInputs::Point(int id, gp_Pnt2d& point) const
{
    const ParameterItemBase* item = m_command.GetParameterItemById(id);
    if (item == nullptr || item->GetType() != ParameterItemTypePoint)
        return CommandStepUnchanged;
    // The preview reads into a separate item, so the stored one stays as it is. A missing live
    // value means waiting, not failure.
    if (m_preview) {
        PointParameterItem value;
        if (!m_command.GetParameterValueById(id, &value) || !value.GetPoint(point))
            return CommandStepContinue;
        return 1;
    }
    if (item->IsEmpty())
        return CommandStepContinue;
    return static_cast<const PointParameterItem*>(item)->GetPoint(point) ? 1 : CommandStepUnchanged;
}

// Chooses what the value readers look at: the stored item itself, or in preview a clone filled
// with the live value. The clone keeps the item's own class, so the readers may cast the result as
// they would the item. Null means no value yet. The caller's live owns the clone and must outlive
// the returned pointer.
const ParameterItemBase* DrawCommandInputs::ValueOf(const ParameterItemBase& item, std::unique_ptr<ParameterItemBase>& live) const
{
    if (!m_preview)
        return item.IsEmpty() ? nullptr : &item;
    // The stored value, else what the modifier on the input makes of it so far.
    live.reset(item.Clone());
    if (live == nullptr || !m_command.GetParameterValueById(item.GetId(), live.get()))
        return nullptr;
    return live.get();
}

int DrawCommandInputs::Number(int id, double& value) const
{
    const ParameterItemBase* item = m_command.GetParameterItemById(id);
    // Tests the class instead of the type number, so items derived from DoubleParameterItem pass
    // as well; the division command reads its LengthParameterItem this way.
    if (item == nullptr || !item->IsKindOf(RUNTIME_CLASS(DoubleParameterItem)))
        return CommandStepUnchanged;
    std::unique_ptr<ParameterItemBase> live;
    const ParameterItemBase* given = ValueOf(*item, live);
    if (given == nullptr)
        return CommandStepContinue;
    return static_cast<const DoubleParameterItem*>(given)->GetValue(value) ? 1 : CommandStepUnchanged;
}

int DrawCommandInputs::Integer(int id, int& value) const
{
    const ParameterItemBase* item = m_command.GetParameterItemById(id);
    if (item == nullptr || item->GetType() != ParameterItemTypeInteger)
        return CommandStepUnchanged;
    std::unique_ptr<ParameterItemBase> live;
    const ParameterItemBase* given = ValueOf(*item, live);
    if (given == nullptr)
        return CommandStepContinue;
    return static_cast<const IntegerParameterItem*>(given)->GetValue(value) ? 1 : CommandStepUnchanged;
}

int DrawCommandInputs::Scale(int id, double& x, double& y) const
{
    const ParameterItemBase* item = m_command.GetParameterItemById(id);
    if (item == nullptr || item->GetType() != ParameterItemTypeScale)
        return CommandStepUnchanged;
    std::unique_ptr<ParameterItemBase> live;
    const ParameterItemBase* given = ValueOf(*item, live);
    if (given == nullptr)
        return CommandStepContinue;
    return static_cast<const ScaleParameterItem*>(given)->GetScale(x, y) ? 1 : CommandStepUnchanged;
}

int DrawCommandInputs::Choice(int id, int& selection) const
{
    const ParameterItemBase* item = m_command.GetParameterItemById(id);
    if (item == nullptr || item->GetType() != ParameterItemTypeList)
        return CommandStepUnchanged;
    std::unique_ptr<ParameterItemBase> live;
    const ParameterItemBase* given = ValueOf(*item, live);
    if (given == nullptr)
        return CommandStepContinue;
    // The selection is the option's index in the list; range checks against a command's own
    // options are left to the caller.
    return static_cast<const ListParameterItem*>(given)->GetSelection(selection) ? 1 : CommandStepUnchanged;
}

int DrawCommandInputs::Text(int id, CString& text) const
{
    const ParameterItemBase* item = m_command.GetParameterItemById(id);
    if (item == nullptr || item->GetType() != ParameterItemTypeText)
        return CommandStepUnchanged;
    // Reads the stored text in both modes, so a preview does not see text that is still being
    // typed.
    if (item->IsEmpty())
        return CommandStepContinue;
    return static_cast<const TextParameterItem*>(item)->GetText(text) ? 1 : CommandStepUnchanged;
}

int DrawCommandInputs::FeatureGroup(int id, CDWordArray& ids) const
{
    ids.RemoveAll();
    const ParameterItemBase* item = m_command.GetParameterItemById(id);
    if (item == nullptr || item->GetType() != ParameterItemTypeFeatureGroup)
        return CommandStepUnchanged;
    if (item->IsEmpty())
        return CommandStepContinue;
    // The item keeps its ids sorted; its selection steps keep the order they came in.
    const auto* group = static_cast<const FeatureGroupParameterItem*>(item);
    // The selection steps come first, in the order they were made, and the rest of the group
    // follows. With the group 3, 5, 9 and steps that picked 9 and then 3, the result is 9, 3, 5.
    // The set drops ids that occur twice.
    std::unordered_set<DWORD> taken;
    for (int range = 0; range < group->GetRangeCount(); ++range) {
        CDWordArray stepIds;
        int kind = 0;
        TColgp_SequenceOfPnt2d outline;
        if (!group->GetRange(range, stepIds, kind, outline))
            continue;
        for (const DWORD id : stepIds) {
            // A step can still list an id that the group no longer contains; such an id is
            // skipped.
            if (group->Contains(static_cast<int>(id)) && taken.insert(id).second)
                ids.Add(id);
        }
    }
    CDWordArray all;
    group->GetFeatureIds(all);
    // Picks up group members that no step listed, so the result covers the whole group.
    for (const DWORD id : all) {
        if (taken.insert(id).second)
            ids.Add(id);
    }
    return 1;
}

int DrawCommandInputs::DrawComponent(int id, int& defineId) const
{
    const ParameterItemBase* item = m_command.GetParameterItemById(id);
    if (item == nullptr || item->GetType() != ParameterItemTypeDrawComponent)
        return CommandStepUnchanged;
    if (item->IsEmpty())
        return CommandStepContinue;
    return static_cast<const DrawComponentParameterItem*>(item)->GetDefineId(defineId) ? 1 : CommandStepUnchanged;
}

int DrawCommandInputs::PointList(int id, TColgp_SequenceOfPnt2d& points) const
{
    points.Clear();
    const ParameterItemBase* item = m_command.GetParameterItemById(id);
    if (item == nullptr || item->GetType() != ParameterItemTypePointArray)
        return CommandStepUnchanged;
    if (m_preview) {
        // No value when the cursor sits on the last point (it would not be added).
        PointArrayParameterItem value;
        if (!m_command.GetParameterValueById(id, &value) || !value.GetPoints(points))
            return CommandStepContinue;
        return 1;
    }
    if (item->IsEmpty())
        return CommandStepContinue;
    const auto* list = static_cast<const PointArrayParameterItem*>(item);
    // The points are handed out even while the list is unfinished, but the answer is then
    // CommandStepContinue; only a finished list answers 1.
    list->GetPoints(points);
    return list->IsFinished() ? 1 : CommandStepContinue;
}

int DrawCommandInputs::FeatureSequence(int id, CDWordArray& ids, TColgp_SequenceOfPnt2d& picks) const
{
    ids.RemoveAll();
    picks.Clear();
    const ParameterItemBase* item = m_command.GetParameterItemById(id);
    if (item == nullptr || item->GetType() != ParameterItemTypeFeatureSequence)
        return CommandStepUnchanged;
    const auto* sequence = static_cast<const FeatureSequenceParameterItem*>(item);
    // There is no preview branch: even a preview waits until the sequence has been finished.
    if (item->IsEmpty() || !sequence->IsFinished())
        return CommandStepContinue;
    // Ids and picks belong together by position, so lists of different length are refused.
    if (!sequence->GetFeatureIds(ids) || !sequence->GetPoints(picks) || picks.Length() != static_cast<int>(ids.GetSize()))
        return CommandStepUnchanged;
    return 1;
}

int DrawCommandInputs::Feature(int id, std::unique_ptr<Feature2dBase>& copy, gp_Pnt2d& localPick) const
{
    const ParameterItemBase* item = m_command.GetParameterItemById(id);
    if (item == nullptr || item->GetType() != ParameterItemTypeFeature)
        return CommandStepUnchanged;
    FeatureParameterItem value;
    if (m_preview) {
        if (!m_command.GetParameterValueById(id, &value))
            return CommandStepContinue;
    } else {
        if (item->IsEmpty())
            return CommandStepContinue;
        // Copied into a local item so that both modes share the lookup below.
        value.CopyFrom(item);
    }
    copy = DrawCommandTool::GetPickedFeature(m_command, value, localPick);
    return copy ? 1 : CommandStepUnchanged;
}

// Unlike Feature, it gives the record id and the pick in world coordinates, without making a copy
// or converting anything, and it reads only the stored item.
int DrawCommandInputs::PickedFeature(int id, int& recordID, gp_Pnt2d& worldPick) const
{
    const ParameterItemBase* item = m_command.GetParameterItemById(id);
    if (item == nullptr || item->GetType() != ParameterItemTypeFeature)
        return CommandStepUnchanged;
    if (item->IsEmpty())
        return CommandStepContinue;
    const auto* feature = static_cast<const FeatureParameterItem*>(item);
    return feature->GetFeatureID(recordID) && recordID > 0 && feature->GetPickPoint(worldPick) ? 1
                                                                                          : CommandStepUnchanged;
}

int DrawCommandInputs::Multi(int id, int& kind, gp_Pnt2d& point, double& number) const
{
    const ParameterItemBase* item = m_command.GetParameterItemById(id);
    if (item == nullptr || item->GetType() != ParameterItemTypeMulti)
        return CommandStepUnchanged;
    MultiParameterItem value;
    if (m_preview) {
        if (!m_command.GetParameterValueById(id, &value))
            return CommandStepContinue;
    } else {
        if (item->IsEmpty())
            return CommandStepContinue;
        value.CopyFrom(item);
    }
    // The kind tells the caller which output was filled: point for a point, number for a plain
    // number, length or angle. The other one is left untouched.
    kind = value.GetCurrentKind();
    switch (kind) {
    case ParameterItemTypePoint:
        return value.GetPointItem().GetPoint(point) ? 1 : CommandStepUnchanged;
    case ParameterItemTypeDouble:
    case ParameterItemTypeLength:
    case ParameterItemTypeAngle:
        return value.GetNumberItem().GetValue(number) ? 1 : CommandStepUnchanged;
    default:
        // With neither kind current, an empty item still waits for input, while a filled one
        // cannot be read here.
        return value.IsEmpty() ? CommandStepContinue : CommandStepUnchanged;
    }
}

// Takes the parameter's position instead of an id, because the type of the item found there
// decides how the end is given: kind 0 by number, 1 by point, 2 by feature.
int DrawCommandInputs::ArcEnd(int index, ArcEndValue& end) const
{
    const ParameterItemBase* item = m_command.GetParameterItem(index);
    if (item == nullptr)
        return CommandStepUnchanged;
    // Clears the feature of an earlier read, so a reused value does not keep one that no longer
    // matches its kind.
    end.feature.reset();
    switch (item->GetType()) {
    case ParameterItemTypeDouble:
    case ParameterItemTypeLength:
    case ParameterItemTypeAngle:
        end.kind = 0;
        return Number(item->GetId(), end.number);
    case ParameterItemTypePoint:
        end.kind = 1;
        return Point(item->GetId(), end.point);
    case ParameterItemTypeFeature:
        end.kind = 2;
        // For a feature end, point receives the pick point in the active drawing's coordinates.
        return Feature(item->GetId(), end.feature, end.point);
    default:
        return CommandStepUnchanged;
    }
}

// Merges several read results into one. A missing input outweighs an unusable one, whatever their
// order: unchanged and continue together give continue, 1 and unchanged give unchanged. An empty
// list gives 1.
int DrawCommandInputs::Collect(std::initializer_list<int> states)
{
    int result = 1;
    for (const int state : states) {
        if (state == CommandStepContinue)
            return CommandStepContinue;
        if (state != 1)
            result = CommandStepUnchanged;
    }
    return result;
}

ArcEndValue::ArcEndValue() = default;
// Defined here, where Feature2dBase is a complete type, as the owning pointer needs for deleting
// its feature.
ArcEndValue::~ArcEndValue() = default;

// Returns an untyped pointer to the member that kind selects, so the receiver must go by the same
// kind to read it. It points into this object or to its feature and is valid only as long as they
// are; it is null for a feature end without a feature.
const void* ArcEndValue::Value() const
{
    switch (kind) {
    case 0:
        return &number;
    case 1:
        return &point;
    default:
        return feature.get();
    }
}
