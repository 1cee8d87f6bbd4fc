/*
 * Edits the settings of many features through one dialog. A first pass reads each feature and
 * merges its setting into the slot of its group, the dialog shows the filled slots, and a second
 * pass writes the edited slots back. Both passes go over the same ids and work on scaled copies,
 * so the document changes only through UpdateFeature. An empty slot means that no feature of the
 * group was read in the first array, and that nothing is to be written in the second.
 */
#include "ChangeFeatureSetting2dCommand.h"

#include "BalloonSetting.h"
#include "BalloonSettingStyles.h"
#include "CFeatureSettingTreeDialog.h"
#include "CommandManager.h"
#include "DialogService.h"
#include "DimensionSetting.h"
#include "DimensionSettingStyles.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Feature2dBase.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureSettingGroups.h"
#include "FeatureTypes.h"
#include "GeneralFeatureSetting.h"
#include "GeneralFeatureSettingStyles.h"
#include "HatchSetting.h"
#include "HatchSettingStyles.h"
#include "LeadSetting.h"
#include "LeadSettingStyles.h"
#include "MainWindowCommands.h"
#include "PointMarkerSetting.h"
#include "PointMarkerSettingStyles.h"
#include "SelectionManager.h"
#include "TextSetting.h"
#include "TextSettingStyles.h"

#include <array>
#include <memory>

IMPLEMENT_DYNCREATE(ChangeFeatureSetting2dCommand, CommandBase)

using namespace featuresettings;

namespace {

constexpr UINT kUserHatchSettingCommand = 34665;

struct KindRow {
    int kind;
    DWORD filter;
    const char* description; // null: none
};

// The first mask is the union of the others, which do not overlap: 0xDFE, 0x1 and 0x200 make
// 0xFFF, the masks 0x2000, 0x4000 and 0x8000 add 0xE000, and 0x7E0000 completes 0x7EEFFF. A type
// bit added to a lower row therefore has to be added to the first row too.
constexpr KindRow kKinds[] = {
    {420, 0x7EEFFF, "設定を変更する図形を選択します。"},
    {421, 0xDFE, "設定を変更する一般図形を選択します。"},
    {422, 0x1, "設定を変更する点を選択します。"},
    {423, 0x200, "設定を変更する文字を選択します。"},
    {424, 0x2000, "設定を変更する引き出し線を選択します。"},
    {425, 0x4000, "設定を変更するバルーンを選択します。"},
    {426, 0x7E0000, "設定を変更する寸法を選択します。"},
    {427, 0x8000, nullptr},
};

// Returns null for a kind outside the table. Callers test for it: the filter becomes 0 and
// SetUpParameters adds no row.
const KindRow* RowOf(int kind)
{
    for (const KindRow& row : kKinds)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

using Settings = std::array<std::unique_ptr<FeatureSettingBase>, GroupCount>;

void LoadStyles(CFeatureSettingTreeDialog& dialog, const Draw2dDocument& document, int group)
{
    switch (group) {
    case GroupGeneral:
        dialog.SetGeneralFeatureSettingStyles(document.GetGeneralFeatureSettingStyles());
        break;
    case GroupPointMarker:
        dialog.SetPointMarkerSettingStyles(document.GetPointMarkerSettingStyles());
        break;
    case GroupText:
        dialog.SetTextSettingStyles(document.GetTextSettingStyles());
        break;
    case GroupLead:
        dialog.SetLeadSettingStyles(document.GetLeadSettingStyles());
        break;
    case GroupBalloon:
        dialog.SetBalloonSettingStyles(document.GetBalloonSettingStyles());
        break;
    case GroupDimension:
        dialog.SetDimensionSettingStyles(document.GetDimensionSettingStyles());
        break;
    case GroupHatch:
        dialog.SetHatchSettingStyles(document.GetHatchSettingStyles());
        break;
    default:
        break;
    }
}

} // namespace

DWORD ChangeFeatureSetting2dCommand::FeatureFilterOf(int kind)
{
    const KindRow* row = RowOf(kind);
    return row != nullptr ? row->filter : 0;
}

int ChangeFeatureSetting2dCommand::CanExecuteWithSelection(int, Draw2dDocument* document)
{
    if (document == nullptr || document->GetSelectionManager() == nullptr)
        return 0;
    CDWordArray ids;
    document->GetSelectionManager()->GetSelectedFeatureList(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int type = document->GetFeatureType(static_cast<int>(ids[i]));
        // One feature of another type is enough: a line selected together with an image passes, an
        // image alone does not.
        if (type != FeatureTypeDrawGroup && type != FeatureTypeDrawComponent && type != FeatureTypeImage && type != FeatureTypeOleObject)
            return 1;
    }
    return 0;
}

void ChangeFeatureSetting2dCommand::SetUpParameters()
{
    if (const KindRow* row = RowOf(GetKind()))
        AddFeaturesParameter(*this, row->filter, row->description);
}

int ChangeFeatureSetting2dCommand::Execute(int /*index*/)
{
    Draw2dDocument* document = GetDocument();
    const Draw2dView* view = GetManager() != nullptr ? GetManager()->GetDraw2dView() : nullptr;
    if (document == nullptr || view == nullptr)
        return CommandStepUnchanged;
    if (!CheckParameterFeatureScales(0))
        return CommandStepUnchanged;
    // An item that is not filled yet keeps the command waiting, while a filled one that yields no
    // ids ends the run as unchanged.
    const auto* item = dynamic_cast<const FeatureGroupParameterItem*>(GetParameterItem(0));
    CDWordArray ids;
    if (item == nullptr || item->IsEmpty() || !item->GetFeatureIds(ids))
        return CommandStepContinue;
    if (ids.GetSize() == 0)
        return CommandStepUnchanged;
    const bool paper = view->IsPaperView() != 0;

    // Read and merge the settings of every group.
    Settings merged;
    // Holds the layer shared by the features read, or -1 once they differ: layers 3, 3, 5 give 3,
    // 3, -1, and a later 3 leaves it at -1. The flag marks the first feature, since -1 cannot also
    // mean "not read yet".
    long layerId = -1;
    bool firstLayer = true;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        const Feature2dBase* feature = document->GetFeature(id);
        if (feature == nullptr)
            continue;
        // In the paper view each feature is scaled by its own drawing's factor before it is read,
        // so features from drawings of different scales are merged at the size seen on paper.
        const std::unique_ptr<Feature2dBase> copy =
            ScaledCopy(*feature, paper ? DrawingScaleOf(*document, id) : 1.0);
        if (copy == nullptr)
            continue;
        if (firstLayer) {
            layerId = copy->GetLayerID();
            firstLayer = false;
        } else if (copy->GetLayerID() != layerId) {
            layerId = -1;
        }
        const int group = GroupOf(copy->GetFeatureType(), 0);
        std::unique_ptr<FeatureSettingBase> setting = NewSetting(group);
        ReadSetting(*copy, group, *setting);
        // The first setting of a group becomes the one that later settings are merged into.
        if (merged[group] == nullptr)
            merged[group] = std::move(setting);
        else
            merged[group]->SettingAndSetting(setting.get());
    }

    CFeatureSettingTreeDialog dialog(document, layerId, 0, 1, GetManager()->GetMainWindow());
    int loaded = 0;
    for (int group = 0; group < GroupCount; ++group) {
        if (merged[group] == nullptr)
            continue;
        // Counts the settings that the dialog accepted; with none, there is nothing to show and
        // the dialog is not run.
        if (dialog.SetSetting(merged[group].get()))
            ++loaded;
        LoadStyles(dialog, *document, group);
    }
    if (loaded == 0)
        return CommandStepUnchanged; // no page shows any of the chosen features
    const int result = DialogService::Current().DoModal(&dialog);
    // The hatch pattern result counts as OK here: the edits are written first and the follow-up
    // command is posted at the end. Other results leave the document as it was.
    if (result != IDOK && result != CFeatureSettingTreeDialog::kResultHatchPatternSetting)
        return CommandStepReset;

    // Only a group whose values the user changed is written.
    Settings edited;
    bool anyChanged = false;
    for (int group = 0; group < GroupCount; ++group) {
        if (merged[group] == nullptr)
            continue;
        // The dialog writes into a copy, so the merged setting stays as it was shown and can be
        // compared to detect an edit.
        std::unique_ptr<FeatureSettingBase> setting(merged[group]->CopyObject());
        if (!dialog.GetSetting(setting.get()) || merged[group]->IsEqual(setting.get()))
            continue;
        edited[group] = std::move(setting);
        anyChanged = true;
    }

    // Without an edit no undo operation is opened.
    if (anyChanged) {
        bool updated = false;
        document->BeginUndoOperation(nullptr);
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            const int id = static_cast<int>(ids[i]);
            const Feature2dBase* feature = document->GetFeature(id);
            if (feature == nullptr)
                continue;
            const int group = GroupOf(feature->GetFeatureType(), 0);
            if (edited[group] == nullptr)
                continue;
            const double scale = paper ? DrawingScaleOf(*document, id) : 1.0;
            const std::unique_ptr<Feature2dBase> copy = ScaledCopy(*feature, scale);
            if (copy == nullptr || !WriteSetting(*copy, group, *edited[group]))
                continue;
            // Undoes the scaling of the first copy: a factor of 0.5 is followed by 2. Recompute
            // must come after this step so that it works at the drawing's own size. A feature that
            // fails at one of these steps is skipped and the loop goes on with the next.
            const std::unique_ptr<Feature2dBase> final = ScaledCopy(*copy, 1.0 / scale);
            if (final == nullptr || !Recompute(*final))
                continue;
            if (document->UpdateFeature(id, final.get(), 0, Feature2dBase::CopyWithoutAttributes) > 0)
                updated = true;
        }
        document->EndUndoOperation();
        if (updated)
            document->UpdateAllFeatures(1);
    }
    // Posted even when no setting was changed, but only after the undo operation above has been
    // closed.
    if (result == CFeatureSettingTreeDialog::kResultHatchPatternSetting)
        PostMainWindowCommand(kUserHatchSettingCommand);
    return CommandStepRepeat;
}
