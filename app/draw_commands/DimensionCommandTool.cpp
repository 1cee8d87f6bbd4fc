/*
 * Holds the steps that dimension commands share, from their parameter rows to the finished
 * dimension. Two lists choose how the value text is entered and placed, and the rows for the text
 * and its point come and go with those choices. The read functions look up the same ids and fill a
 * DimensionValueChoice. FinishBuild then takes the dimension a command made, adapts it to the
 * drawing scale, and adds it, draws it or only reports its text. The remaining functions move a
 * picked feature from the selection into a command's first row and extract circle and arc
 * geometry. No state is kept here; it lives in the command, the document and its selection.
 */
#include "DimensionCommandTool.h"

#include "AngularDimension2dFeature.h"
#include "Arc2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "Circle2dFeature.h"
#include "CommandBase.h"
#include "CommandManager.h"
#include "CommandParameter.h"
#include "Cp932.h"
#include "DiameterDimension2dFeature.h"
#include "Dimension2dFeatureBase.h"
#include "DimensionSetting.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "FeatureCreator.h"
#include "FeatureParameterItem.h"
#include "FeatureSettingBase.h"
#include "LinearDimension2dFeature.h"
#include "ListParameterItem.h"
#include "PointParameterItem.h"
#include "RadiusDimension2dFeature.h"
#include "SelectionFilter.h"
#include "SelectionManager.h"
#include "TextParameterItem.h"
#include "Tolerance.h"
#include "TransformFeature.h"

#include <cmath>
#include <memory>
#include <utility>

namespace {

// The options are separated by bars and numbered from 0 in the order written. The update and read
// functions compare these numbers, so reordering the text changes what a choice does.
ListParameterItem ValueList(int id, const char* name, const char* options)
{
    auto list = DrawCommandTool::MakeItem<ListParameterItem>(id, name, "");
    list.SetOptionsText(CStringFromUtf8(options));
    list.SetSelection(0);
    list.SetDefaultSelection(0);
    list.SetClearable(0);
    list.SetRetention(2);
    return list;
}

// The option of the list at the index; false when it has none.
bool ListOption(const CommandBase& command, int index, int& option)
{
    // The type is tested before the cast, so a row that currently holds another kind of item
    // answers false.
    const ParameterItemBase* item = command.GetParameterItem(index);
    return item != nullptr && item->GetType() == ParameterItemTypeList
        && static_cast<const ListParameterItem*>(item)->GetSelection(option);
}

// Multiplies the sizes by the factor through the transform of the dimension's kind.
void ScaleSizes(Dimension2dFeatureBase& dimension, double factor)
{
    // The factor is the only argument that varies; both points are the origin and the rest are 1.0
    // or 0.0.
    const TransformFeature transform(gp_Pnt2d(0, 0), 1.0, 1.0, factor, 0.0, gp_Pnt2d(0, 0));
    // Only the recomputation afterwards decides whether the dimension is usable.
    switch (dimension.GetFeatureType()) {
    // Linear and parallel dimensions are told apart by type only; both are handled as
    // LinearDimension2dFeature.
    case FeatureTypeLinearDimension:
    case FeatureTypeParallelDimension:
        transform.TransformLinearDimensionFeature(static_cast<LinearDimension2dFeature*>(&dimension));
        break;
    case FeatureTypeRadiusDimension:
        transform.TransformRadiusDimensionFeature(static_cast<RadiusDimension2dFeature*>(&dimension));
        break;
    case FeatureTypeDiameterDimension:
        transform.TransformDiameterDimensionFeature(static_cast<DiameterDimension2dFeature*>(&dimension));
        break;
    case FeatureTypeAngularDimension:
        transform.TransformAngularDimensionFeature(static_cast<AngularDimension2dFeature*>(&dimension));
        break;
    case FeatureTypeArcDimension:
        transform.TransformArcDimensionFeature(static_cast<ArcDimension2dFeature*>(&dimension));
        break;
    // Any other kind keeps its sizes.
    default:
        break;
    }
}

} // namespace

// Null when the command has no manager or the manager has no document; callers have to test for
// it.
Draw2dDocument* DimensionCommandTool::GetDocument(const CommandBase& command)
{
    const CommandManager* manager = command.GetManager();
    return manager ? manager->GetDraw2dDocument() : nullptr;
}

const DimensionSetting* DimensionCommandTool::GetSetting(const CommandBase& command)
{
    const Draw2dDocument* document = GetDocument(command);
    return document ? document->GetDimensionSetting() : nullptr;
}

// Both lists start at option 0, which needs neither the text row nor the text point row, so those
// are left to UpdateValueParameters.
void DimensionCommandTool::AddValueParameters(CommandBase& command, const DimensionValueIds& ids)
{
    const ListParameterItem input = ValueList(ids.input, "寸法値の入力", "自動|手動");
    DrawCommandTool::AddParameter(command, {&input});
    const ListParameterItem position = ValueList(ids.position, "寸法値の位置",
        "寸法設定に従う|自由に配置|引き出し線付きで自由に配置");
    DrawCommandTool::AddParameter(command, {&position});
}

// Rows are recognised by item id because an index shifts whenever a row before it is inserted or
// removed.
bool DimensionCommandTool::IsParameterItem(const CommandBase& command, int index, int id)
{
    if (index < 0 || index >= command.GetParameterCount())
        return false;
    const ParameterItemBase* item = command.GetParameterItem(index);
    return item != nullptr && item->GetId() == id;
}

// Brings the dependent rows in line after the row at the index has changed. Looking for the row
// first makes a repeated call harmless: choosing manual twice adds one text row. A row that is
// neither list answers 1 and changes nothing.
int DimensionCommandTool::UpdateValueParameters(CommandBase& command, int index, const DimensionValueIds& ids)
{
    int option = 0;
    if (IsParameterItem(command, index, ids.input)) {
        if (!ListOption(command, index, option))
            return CommandStepUnchanged;
        const int present = command.FindParameterIndex(ids.text);
        if (option == 1 && present < 0) {
            const auto text = DrawCommandTool::MakeItem<TextParameterItem>(ids.text, "(寸法値文字)", "");
            // The text row goes directly below its list. With the input list at index 2, the text
            // gets index 3 and a position list that was at 3 moves to 4.
            DrawCommandTool::InsertParameter(command, index + 1, {&text});
        } else if (option == 0 && present >= 0) {
            DrawCommandTool::RemoveParameter(command, present);
        }
    } else if (IsParameterItem(command, index, ids.position)) {
        if (!ListOption(command, index, option))
            return CommandStepUnchanged;
        const int present = command.FindParameterIndex(ids.textPoint);
        // Options 1 and 2 share the same row, so switching between them keeps a point already
        // given.
        if ((option == 1 || option == 2) && present < 0) {
            const auto point = DrawCommandTool::MakeItem<PointParameterItem>(ids.textPoint, "寸法値配置点", "");
            DrawCommandTool::AddParameter(command, {&point});
        } else if (option == 0 && present >= 0) {
            DrawCommandTool::RemoveParameter(command, present);
        }
    }
    return 1;
}

// A manual value whose text has not been entered still answers 1, with manual set and the text
// empty, so a caller that needs the text must check for that. Only an unreadable text fails.
int DimensionCommandTool::ReadValueInput(const DrawCommandInputs& inputs, const DimensionValueIds& ids,
    DimensionValueChoice& choice)
{
    int option = 0;
    const int state = inputs.Choice(ids.input, option);
    if (state != 1)
        return state;
    choice.manual = option == 1 ? 1 : 0;
    // Emptied before reading so that a choice object used again does not carry over the text of an
    // earlier read.
    choice.text.Empty();
    if (!choice.manual)
        return 1;
    CString text;
    switch (inputs.Text(ids.text, text)) {
    case 1:
        choice.text = text;
        return 1;
    case CommandStepContinue:
        return 1;
    default:
        return CommandStepUnchanged;
    }
}

// With option 0 the placement point doubles as the text point and no further row is read. With 1
// or 2 the result is that of reading the text point, so a missing point is reported to the caller
// although the position is already set.
int DimensionCommandTool::ReadValuePosition(const DrawCommandInputs& inputs, const DimensionValueIds& ids,
    const gp_Pnt2d& placement, DimensionValueChoice& choice)
{
    int option = 0;
    const int state = inputs.Choice(ids.position, option);
    if (state != 1)
        return state;
    if (option < 0 || option > 2)
        return CommandStepUnchanged;
    choice.position = option;
    if (option == 0) {
        choice.textPoint = placement;
        return 1;
    }
    return inputs.Point(ids.textPoint, choice.textPoint);
}

// Writes the measured value into the text row, which exists only while manual input is chosen;
// without that row the answer is CommandStepUnchanged.
int DimensionCommandTool::PrefillValueText(CommandBase& command, const DimensionValueIds& ids, const CString& measured)
{
    const int index = command.FindParameterIndex(ids.text);
    ParameterItemBase* item = index >= 0 ? command.GetParameterItem(index) : nullptr;
    if (item == nullptr || item->GetType() != ParameterItemTypeText
        || !static_cast<TextParameterItem*>(item)->SetText(measured))
        return CommandStepUnchanged;
    // The manager is given just a row index, so the refresh is limited to the running command; for
    // another command the index would point into the wrong rows.
    if (CommandManager* manager = command.GetManager(); manager != nullptr && manager->GetRunningCommand() == &command)
        manager->UpdateParameterRow(index);
    return 1;
}

// Takes ownership of the created dimension at once, so it is freed on every return, including
// failures. The value text works both ways: text passed in prevents the automatic reset below, and
// on completion it receives the dimension's final text. An early failure leaves it as it was.
int DimensionCommandTool::FinishBuild(CommandBase& command, Dimension2dFeatureBase* created,
    const DimensionSetting& setting, DimensionBuildMode mode, CString& valueText)
{
    std::unique_ptr<Dimension2dFeatureBase> dimension(created);
    Draw2dDocument* document = GetDocument(command);
    if (!dimension || document == nullptr)
        return 0;

    // A part drawing shown on the paper at a uniform scale: sizes as the setting gives them on
    // the paper, the value as measured in the part drawing.
    double sx = 1, sy = 1;
    // Entered only for a uniform scale other than 1. Factors 0.5 and 0.5 multiply the sizes by
    // 0.5; 1 and 1, or 0.5 and 0.4, leave the dimension as created.
    if (command.GetDrawingScaleFactor(sx, sy) && std::fabs(sx - 1) > POINT_TOLERANCE
        && std::fabs(sx - sy) < POINT_TOLERANCE) {
        // An automatic value goes back to undefined before the update, so that text formed before
        // the scaling is not kept. Manual text and text supplied by the caller stay.
        if (!dimension->GetValueTextManualMode() && valueText.IsEmpty())
            dimension->SetValueText(FeatureSettingBase::UNDEF_TEXT);
        if (setting.GetAutoHorizonPos())
            dimension->SetHorizonPos(DimHorizonSpecified);
        ScaleSizes(*dimension, sx);
        // Angular dimensions pass the real factors to the update, all others pass 1. The update
        // must follow ScaleSizes because it recomputes from the new sizes.
        const bool angular = dimension->GetFeatureType() == FeatureTypeAngularDimension;
        if (!FeatureCreator::UpdateDimensionFeature(dimension.get(), nullptr, 0, angular ? sx : 1, angular ? sy : 1))
            return 0;
    }

    dimension->SetLayerID(document->GetCurrentLayerID());
    int built = 1;
    switch (mode) {
    case DimensionBuildAdd: {
        // The undo step is closed before the id is judged, so a refused add does not leave the
        // operation open.
        document->BeginUndoOperation(nullptr);
        const int id = document->AddFeature(dimension.get(), document->GetActiveDrawingFeature(), 1);
        document->EndUndoOperation();
        built = id != -1 ? 1 : 0;
        break;
    }
    case DimensionBuildPreview:
        built = command.DrawRubberbandFeature(dimension.get()) ? 1 : 0;
        break;
    // Neither adds nor draws; the caller only wants the text that is read out below.
    case DimensionBuildTextOnly:
        break;
    }
    valueText = dimension->GetValueText();
    return built;
}

// Accepts a group only if it was picked in point mode and its first feature passes the mask;
// further features in the group are ignored. The id and the pick are written on success only.
int DimensionCommandTool::GetPointPickedFeature(const Draw2dDocument* document, int group, DWORD mask, int& id,
    gp_Pnt2d& worldPick)
{
    const SelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
    if (selection == nullptr || group < 0 || group >= selection->GetSelectionGroupCount()
        || selection->GetSelectionGroupSelectShapeMode(group) != FeatureSelectShapePoint)
        return 0;
    CDWordArray ids;
    if (selection->GetSelectionGroup(group, ids) < 1)
        return 0;
    const int first = static_cast<int>(ids[0]);
    if (!SelectionFeatureFilter::FilterFeature(static_cast<FeatureType>(document->GetFeatureType(first)), mask))
        return 0;
    const TColgp_SequenceOfPnt2d& points = selection->GetSelectionGroupPointList(group);
    id = first;
    // A group without a recorded point answers the origin, so the pick alone does not show whether
    // a point was there.
    worldPick = points.IsEmpty() ? gp_Pnt2d(0, 0) : points.First();
    return 1;
}

// Exactly one group must be selected. With two groups the answer is 0 even if the first would
// qualify.
int DimensionCommandTool::GetSinglePickedFeature(const Draw2dDocument* document, DWORD mask, int& id,
    gp_Pnt2d& worldPick)
{
    const SelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
    return selection != nullptr && selection->GetSelectionGroupCount() == 1
            && GetPointPickedFeature(document, 0, mask, id, worldPick)
        ? 1
        : 0;
}

int DimensionCommandTool::HasSinglePickedFeature(const Draw2dDocument* document, DWORD mask)
{
    int id = -1;
    gp_Pnt2d pick;
    return GetSinglePickedFeature(document, mask, id, pick);
}

// Fails when the row's current item is not a feature item, so the right alternative must be active
// beforehand.
bool DimensionCommandTool::SetFeatureItem(CommandBase& command, int index, int id, const gp_Pnt2d& worldPick)
{
    ParameterItemBase* item = command.GetParameterItem(index);
    return item != nullptr && item->GetType() == ParameterItemTypeFeature
        && static_cast<FeatureParameterItem*>(item)->SetFeature(id, worldPick);
}

// The selection is checked before the row is touched, so an unsuitable selection leaves the
// command as it was.
int DimensionCommandTool::TakeSinglePickedFeature(CommandBase& command, const Draw2dDocument* document, DWORD mask)
{
    int id = -1;
    gp_Pnt2d pick;
    return command.GetParameterCount() >= 1 && GetSinglePickedFeature(document, mask, id, pick)
            && SetFeatureItem(command, 0, id, pick)
        ? 1
        : 0;
}

// Call it before the alternative is changed: it reads the item being left from the current state,
// and once the switch is done the test against the current index would answer false.
bool DimensionCommandTool::GetFirstParameterSwitch(const CommandBase& command, int index, int alternative, int& from,
    int& to)
{
    if (index != 0 || command.GetParameterCount() < 1)
        return false;
    const CommandParameter* parameter = command.GetParameter(0);
    if (alternative < 0 || alternative >= parameter->GetItemCount() || alternative == parameter->GetCurrentItemIndex())
        return false;
    from = command.GetParameterItemId(0);
    // Only the low 16 bits of the id are used, so 0x10005 gives 5.
    to = parameter->GetItem(alternative)->GetId() & 0xFFFF;
    return true;
}

// The feature is handed to the caller even when it is neither a circle nor an arc; in that case
// the result is CommandStepUnchanged and the centre and radius are not set.
int DimensionCommandTool::ReadCircle(const DrawCommandInputs& inputs, int id, std::unique_ptr<Feature2dBase>& feature,
    gp_Pnt2d& centre, double& radius)
{
    gp_Pnt2d pick;
    const int state = inputs.Feature(id, feature, pick);
    if (state != 1)
        return state;
    return GetCircle(*feature, centre, radius) ? 1 : CommandStepUnchanged;
}

// An arc gives the centre and radius of the full circle it lies on. The type decides the cast, and
// other kinds leave both outputs untouched.
bool DimensionCommandTool::GetCircle(const Feature2dBase& feature, gp_Pnt2d& centre, double& radius)
{
    switch (feature.GetFeatureType()) {
    case FeatureTypeCircle: {
        const auto& circle = static_cast<const Circle2dFeature&>(feature);
        centre = circle.GetCenterPoint();
        radius = circle.GetRadius();
        return true;
    }
    case FeatureTypeArc: {
        const auto& arc = static_cast<const Arc2dFeature&>(feature);
        centre = arc.GetCenterPoint();
        radius = arc.GetRadius();
        return true;
    }
    default:
        return false;
    }
}

// A clockwise arc from A to B covers the same points as a counter-clockwise one from B to A, so
// its ends are swapped. A clockwise quarter from (0, 1) to (1, 0) about the origin gives (1, 0)
// first and (0, 1) second. A full circle has no ends and answers false.
bool DimensionCommandTool::GetCounterClockwiseEnds(const Feature2dBase& feature, gp_Pnt2d& first, gp_Pnt2d& second)
{
    if (feature.GetFeatureType() != FeatureTypeArc)
        return false;
    const auto& arc = static_cast<const Arc2dFeature&>(feature);
    first = arc.GetStartPoint();
    second = arc.GetEndPoint();
    if (arc.GetDirection() == ArcDirectionClockwise)
        std::swap(first, second);
    return true;
}
