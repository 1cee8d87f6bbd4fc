/*
 * Takes the settings of picked features and makes them the document's own, after the user has
 * confirmed them in the feature setting dialog. Execute reads one setting per feature, merges
 * those of the same kind into one slot of an array, lays each merged setting over the document's
 * values and gives the dialog only the kinds that were found. After confirmation the same slots
 * decide which kinds are written back, all inside one undo operation. The document is not written
 * to before the dialog closes, so cancelling needs no rollback.
 */
#include "SaveFeatureSetting2dCommand.h"

#include "Balloon2dFeature.h"
#include "BalloonSetting.h"
#include "BalloonSettingStyles.h"
#include "CFeatureSettingTreeDialog.h"
#include "CommandManager.h"
#include "CommandParameter.h"
#include "Cp932.h"
#include "DialogService.h"
#include "Dimension2dFeatureBase.h"
#include "DimensionSetting.h"
#include "DimensionSettingStyles.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureSettingConverter.h"
#include "GeneralFeatureSetting.h"
#include "GeneralFeatureSettingStyles.h"
#include "Hatch2dFeature.h"
#include "HatchSetting.h"
#include "HatchSettingStyles.h"
#include "Lead2dFeature.h"
#include "LeadSetting.h"
#include "LeadSettingStyles.h"
#include "MainWindowCommands.h"
#include "PointMarker2dFeature.h"
#include "PointMarkerSetting.h"
#include "PointMarkerSettingStyles.h"
#include "SelectionFilter.h"
#include "SelectionManager.h"
#include "Text2dFeature.h"
#include "TextSetting.h"
#include "TextSettingStyles.h"
#include "TransformFeature.h"

#include <QApplication>

#include <gp_Pnt2d.hxx>

#include <memory>

IMPLEMENT_DYNCREATE(SaveFeatureSetting2dCommand, CommandBase)

namespace {

constexpr UINT kUserHatchSettingCommand = 34665;

// The kinds, in the order the dialog gets them.
enum Kind { KindGeneral, KindPointMarker, KindText, KindLead, KindBalloon, KindDimension, KindHatch, KindCount };

// Decides which types the pick filter lets through. The two ranges rely on the numeric order of
// the feature types, so a type inserted between their ends is taken as well.
bool IsTakenType(int type)
{
    return (type >= FeatureTypePointMarker && type <= FeatureTypeSemiInfiniteLine) || type == FeatureTypeLead
        || type == FeatureTypeBalloon || type == FeatureTypeHatch
        || (type >= FeatureTypeLinearDimension && type <= FeatureTypeParallelDimension);
}

// The setting of the feature and its kind; a new object owned by the caller.
std::unique_ptr<FeatureSettingBase> SettingOf(const Feature2dBase* feature, Kind& kind)
{
    // The type number alone justifies the static_casts below: each branch must name the class that
    // carries that type.
    const int type = feature->GetFeatureType();
    if (type == FeatureTypePointMarker) {
        auto setting = std::make_unique<PointMarkerSetting>();
        FeatureSettingConverter::GetPointMarkerSettingFromFeature(static_cast<const PointMarker2dFeature*>(feature), setting.get());
        kind = KindPointMarker;
        return setting;
    }
    if (type == FeatureTypeText) {
        auto setting = std::make_unique<TextSetting>();
        FeatureSettingConverter::GetTextSettingFromFeature(static_cast<const Text2dFeature*>(feature), setting.get());
        kind = KindText;
        return setting;
    }
    if (type == FeatureTypeLead) {
        auto setting = std::make_unique<LeadSetting>();
        FeatureSettingConverter::GetLeadSettingFromFeature(static_cast<const Lead2dFeature*>(feature), setting.get());
        kind = KindLead;
        return setting;
    }
    if (type == FeatureTypeBalloon) {
        auto setting = std::make_unique<BalloonSetting>();
        FeatureSettingConverter::GetBalloonSettingFromFeature(static_cast<const Balloon2dFeature*>(feature), setting.get());
        kind = KindBalloon;
        return setting;
    }
    if (type == FeatureTypeHatch) {
        auto setting = std::make_unique<HatchSetting>();
        FeatureSettingConverter::GetHatchSettingFromFeature(static_cast<const Hatch2dFeature*>(feature), setting.get());
        kind = KindHatch;
        return setting;
    }
    if (type >= FeatureTypeLinearDimension && type <= FeatureTypeParallelDimension) {
        auto setting = std::make_unique<DimensionSetting>();
        FeatureSettingConverter::GetDimensionSettingFromFeature(static_cast<const Dimension2dFeatureBase*>(feature),
            setting.get());
        kind = KindDimension;
        return setting;
    }
    // Whatever has no branch of its own is treated as a general feature, from which colour, line
    // type and line width are of interest. A new type with its own setting class needs a branch
    // above, or it ends up here.
    auto setting = std::make_unique<GeneralFeatureSetting>();
    FeatureSettingConverter::GetFeatureBaseSettingFromFeature(feature, setting.get());
    kind = KindGeneral;
    return setting;
}

// The document's styles of a kind with no current style, for the dialog.
template <class Styles>
std::unique_ptr<Styles> StylesCopy(const Styles* own)
{
    // A null source gives an empty set and not a null pointer, so callers can pass get() on
    // without a test.
    auto copy = std::make_unique<Styles>();
    if (own != nullptr)
        copy->Copy(own);
    // Clearing the name matters after the dialog: a non-empty current name then means that a style
    // was made current there, which is what noStyle tests.
    copy->SetCurrentSettingStyleName(CString());
    return copy;
}

// The document's setting with the picked values laid over it: SetOnlyDefValue for the kinds
// whose operator|= is not the overlay.
template <class Setting>
Setting Overlaid(const Setting* own, const FeatureSettingBase& picked)
{
    // Starts from the document's values, or from the defaults when it has none, so a value the
    // picked features do not define still shows something sensible.
    Setting shown;
    if (own != nullptr)
        shown = *own;
    shown.SetOnlyDefValue(&picked);
    return shown;
}

} // namespace

void SaveFeatureSetting2dCommand::SetUpParameters()
{
    // Sets up a single parameter with a single item, the group of features, which Execute fetches
    // again as item 0.
    FeatureGroupParameterItem features;
    features.SetId(0);
    features.SetName(CStringFromUtf8("図形"));
    features.SetDescription(CStringFromUtf8("設定を取得する図形を選択します。"));
    features.SetTakesSelection(1);
    // Builds a mask with one bit for each type that IsTakenType accepts, so the pick and that
    // function cannot disagree.
    DWORD filter = 0;
    for (int type = 1; type <= FeatureTypeOleObject; ++type) {
        if (IsTakenType(type))
            filter |= SelectionFeatureFilter::GetFeatureTypeBit(static_cast<FeatureType>(type));
    }
    features.SetFeatureFilter(filter);
    auto* parameter = new CommandParameter;
    parameter->AddItem(&features);
    parameter->SetCurrentItem(0);
    AddParameter(parameter);
}

int SaveFeatureSetting2dCommand::CanExecuteWithSelection(int /*kind*/, Draw2dDocument* document)
{
    const SelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
    // A missing document, a missing selection manager and a failed or empty selection list all
    // lead to 0.
    CDWordArray ids;
    if (selection == nullptr || !selection->GetSelectedFeatureList(ids))
        return 0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const Feature2dBase* feature = document->GetFeature(static_cast<int>(ids[i]));
        if (feature == nullptr)
            return 1;
        // One suitable feature is enough: a group together with a line gives 1, a group alone
        // gives 0. The members of a group are not looked at.
        switch (feature->GetFeatureType()) {
        case FeatureTypeDrawGroup:
        case FeatureTypeDrawComponent:
        case FeatureTypeImage:
        case FeatureTypeOleObject:
            break;
        default:
            return 1;
        }
    }
    return 0;
}

int SaveFeatureSetting2dCommand::Execute(int /*index*/)
{
    Draw2dDocument* document = GetDocument();
    // The view is needed only to learn whether the paper is shown, but without one the command
    // does nothing.
    const Draw2dView* view = GetManager() ? GetManager()->GetDraw2dView() : nullptr;
    if (document == nullptr || view == nullptr)
        return CommandStepUnchanged;
    const auto* features = dynamic_cast<const FeatureGroupParameterItem*>(GetParameterItem(0));
    // Nothing picked yet: the command goes on waiting for the pick.
    if (features == nullptr || features->IsEmpty())
        return CommandStepContinue;
    CDWordArray ids;
    if (!features->GetFeatureIds(ids))
        return CommandStepContinue;
    if (ids.GetSize() == 0)
        return CommandStepUnchanged;

    // Without a shown drawing the features are read at their own size, as they are when a drawing
    // other than the paper is shown.
    const DrawingFeatureBase* shown = view->GetDrawingFeature();
    const bool onPaper = shown != nullptr && shown->GetDrawingType() == DrawingTypePaper;
    // One slot per kind, null until a feature of that kind has been read. A null slot later means
    // no page in the dialog and nothing written for that kind.
    std::unique_ptr<FeatureSettingBase> merged[KindCount];
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        const Feature2dBase* feature = document->GetFeature(id);
        if (feature == nullptr)
            continue;
        // Declared outside the if because feature may point into it until SettingOf has read it;
        // it is freed at the end of each round.
        std::unique_ptr<Feature2dBase> scaled;
        if (onPaper) {
            // The scale is looked up per feature, since the picked features may lie in different
            // drawings. Features on the paper itself, or without a parent drawing, keep the factor
            // 1.0.
            const DrawingFeatureBase* holder = document->GetParentDrawingFeature(id);
            const double sizeScale
                = (holder == nullptr || holder->GetDrawingType() == DrawingTypePaper) ? 1.0 : holder->GetScaleX();
            // Texts take their height from the geometric scale, the other rules from the size
            // scale: both are the drawing's.
            const gp_Pnt2d origin(0.0, 0.0);
            // Scales a copy about the origin, without rotation, so the document's feature stays as
            // it is. With a drawing scale of 0.5, a text of height 10 is read as 5, its size on
            // the paper.
            scaled.reset(TransformFeature::Transformed(feature, origin, sizeScale, sizeScale, sizeScale, 0.0, origin));
            // A copy whose rule failed is skipped, as a missing feature is.
            if (scaled == nullptr)
                continue;
            feature = scaled.get();
        }
        Kind kind = KindGeneral;
        std::unique_ptr<FeatureSettingBase> setting = SettingOf(feature, kind);
        // The first feature of a kind supplies the whole setting; each later one goes through
        // SettingAndSetting, which keeps what they share. Two lines with colours 2 and 5 but the
        // same line type leave the line type defined and the colour open.
        if (merged[kind] == nullptr)
            merged[kind] = std::move(setting);
        else
            merged[kind]->SettingAndSetting(setting.get());
    }

    // The dialog is filled with copies of the styles, held by the pointers below, so edits made in
    // it do not touch the document's own styles before they are stored.
    CFeatureSettingTreeDialog dialog(document, -1, 0, 0, QApplication::activeWindow());
    auto generalStyles = StylesCopy(document->GetGeneralFeatureSettingStyles());
    auto pointMarkerStyles = StylesCopy(document->GetPointMarkerSettingStyles());
    auto textStyles = StylesCopy(document->GetTextSettingStyles());
    auto leadStyles = StylesCopy(document->GetLeadSettingStyles());
    auto balloonStyles = StylesCopy(document->GetBalloonSettingStyles());
    auto dimensionStyles = StylesCopy(document->GetDimensionSettingStyles());
    auto hatchStyles = StylesCopy(document->GetHatchSettingStyles());
    if (merged[KindGeneral]) {
        // General values have no setting object in the document, only three current numbers, so
        // the base for the overlay is put together here. If the document's colour is 1 and the
        // picked lines disagree on theirs, the dialog shows 1.
        GeneralFeatureSetting general;
        general.SetColorNo(document->GetCurrentColorNo());
        general.SetLineTypeNo(document->GetCurrentLineTypeNo());
        general.SetLineWidthNo(document->GetCurrentLineWidthNo());
        general |= static_cast<const GeneralFeatureSetting&>(*merged[KindGeneral]);
        dialog.SetGeneralFeatureSetting(general);
        dialog.SetGeneralFeatureSettingStyles(generalStyles.get());
    }
    if (merged[KindPointMarker]) {
        // Here and for the kinds below, setting and styles are passed together, and only for a
        // filled slot.
        dialog.SetPointMarkerSetting(Overlaid(document->GetPointMarkerSetting(), *merged[KindPointMarker]));
        dialog.SetPointMarkerSettingStyles(pointMarkerStyles.get());
    }
    if (merged[KindText]) {
        dialog.SetTextSetting(Overlaid(document->GetTextSetting(), *merged[KindText]));
        dialog.SetTextSettingStyles(textStyles.get());
    }
    if (merged[KindLead]) {
        dialog.SetLeadSetting(Overlaid(document->GetLeadSetting(), *merged[KindLead]));
        dialog.SetLeadSettingStyles(leadStyles.get());
    }
    if (merged[KindBalloon]) {
        dialog.SetBalloonSetting(Overlaid(document->GetBalloonSetting(), *merged[KindBalloon]));
        dialog.SetBalloonSettingStyles(balloonStyles.get());
    }
    if (merged[KindDimension]) {
        dialog.SetDimensionSetting(Overlaid(document->GetDimensionSetting(), *merged[KindDimension]));
        dialog.SetDimensionSettingStyles(dimensionStyles.get());
    }
    if (merged[KindHatch]) {
        dialog.SetHatchSetting(Overlaid(document->GetHatchSetting(), *merged[KindHatch]));
        dialog.SetHatchSettingStyles(hatchStyles.get());
    }

    const int result = DialogService::Current().DoModal(&dialog);
    // Two results go on to the storing part: OK, and the one that also asks for the hatch pattern
    // setting. With any other result the command ends before an undo operation is opened.
    if (result != IDOK && result != CFeatureSettingTreeDialog::kResultHatchPatternSetting)
        return CommandStepFinished;

    // Must be matched by EndUndoOperation below, so no return may be placed between the two.
    document->BeginUndoOperation(nullptr);
    // A kind with a style current in the dialog takes the style's values through the style update.
    auto noStyle = [](const FeatureSettingStylesBase* styles) {
        return styles == nullptr || styles->GetCurrentSettingStyleName().IsEmpty();
    };
    // Stores one kind: setting is a working copy the dialog writes into, and set is the document's
    // setter for that class. It does nothing for a kind without a picked feature.
    auto store = [&](Kind kind, auto setting, const FeatureSettingStylesBase* styles, auto set) {
        if (!merged[kind])
            return;
        // The setter is skipped when a style is current, because the values then arrive with the
        // style update. The update itself runs whenever there are styles, so styles edited without
        // one being made current are stored too.
        if (dialog.GetSetting(&setting) && noStyle(styles))
            (document->*set)(setting);
        if (styles != nullptr)
            document->UpdateFeatureSettingStyles(styles);
    };
    // Written out instead of using store, because the document takes these values through three
    // separate setters.
    if (merged[KindGeneral]) {
        GeneralFeatureSetting general;
        general.SetColorNo(document->GetCurrentColorNo());
        general.SetLineTypeNo(document->GetCurrentLineTypeNo());
        general.SetLineWidthNo(document->GetCurrentLineWidthNo());
        const GeneralFeatureSettingStyles* styles = dialog.GetGeneralFeatureSettingStyles();
        if (dialog.GetGeneralFeatureSetting(general) && noStyle(styles)) {
            // Each number is set only when it differs, which avoids needless changes within the
            // undo operation.
            if (general.GetColorNo() != document->GetCurrentColorNo())
                document->SetCurrentColorNo(general.GetColorNo());
            if (general.GetLineTypeNo() != document->GetCurrentLineTypeNo())
                document->SetCurrentLineTypeNo(general.GetLineTypeNo());
            if (general.GetLineWidthNo() != document->GetCurrentLineWidthNo())
                document->SetCurrentLineWidthNo(general.GetLineWidthNo());
        }
        if (styles != nullptr)
            document->UpdateFeatureSettingStyles(styles);
    }
    // Gives store a value of the plain setting type to work on, default-constructed when the
    // document has no setting of that kind.
    auto copyOf = [](const auto* own) {
        std::remove_cvref_t<decltype(*own)> copy;
        if (own != nullptr)
            copy = *own;
        return copy;
    };
    store(KindPointMarker, copyOf(document->GetPointMarkerSetting()), dialog.GetPointMarkerSettingStyles(),
        &Draw2dDocument::SetPointMarkerSetting);
    store(KindText, copyOf(document->GetTextSetting()), dialog.GetTextSettingStyles(), &Draw2dDocument::SetTextSetting);
    store(KindLead, copyOf(document->GetLeadSetting()), dialog.GetLeadSettingStyles(), &Draw2dDocument::SetLeadSetting);
    store(KindBalloon, copyOf(document->GetBalloonSetting()), dialog.GetBalloonSettingStyles(),
        &Draw2dDocument::SetBalloonSetting);
    store(KindDimension, copyOf(document->GetDimensionSetting()), dialog.GetDimensionSettingStyles(),
        &Draw2dDocument::SetDimensionSetting);
    store(KindHatch, copyOf(document->GetHatchSetting()), dialog.GetHatchSettingStyles(),
        &Draw2dDocument::SetHatchSetting);
    // Closed before the hatch command is posted, so that what that command does is not part of
    // this undo step.
    document->EndUndoOperation();

    if (result == CFeatureSettingTreeDialog::kResultHatchPatternSetting)
        PostMainWindowCommand(kUserHatchSettingCommand);
    // Asks for another round, so the user can pick the next features without starting the command
    // again.
    return CommandStepRepeat;
}
