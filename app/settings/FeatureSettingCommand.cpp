/*
 * Runs the feature setting dialog over the document's current settings and writes an accepted
 * result back. Control passes from loading the dialog to its modal run and then to the store, and
 * the dialog object has to outlive the store because the edited values are read from it after it
 * has closed. Within the store, plain settings go in before the style collections, and a kind with
 * a current style has its plain setting skipped. Any result other than the two accepted ones
 * leaves the document untouched.
 */
#include "FeatureSettingCommand.h"

#include "BalloonSetting.h"
#include "BalloonSettingStyles.h"
#include "CFeatureSettingPropertyPage.h"
#include "CFeatureSettingTreeDialog.h"
#include "DialogService.h"
#include "DimensionSetting.h"
#include "DimensionSettingStyles.h"
#include "Draw2dDocument.h"
#include "GeneralFeatureSetting.h"
#include "GeneralFeatureSettingStyles.h"
#include "HatchSetting.h"
#include "HatchSettingStyles.h"
#include "LeadSetting.h"
#include "LeadSettingStyles.h"
#include "MainWindowCommands.h"
#include "PointMarkerSetting.h"
#include "PointMarkerSettingStyles.h"
#include "TextSetting.h"
#include "TextSettingStyles.h"

#include <QApplication>

IMPLEMENT_DYNCREATE(FeatureSettingCommand, CommandBase)

namespace {

constexpr UINT kUserHatchSettingCommand = 34665;

// A kind's plain setting is written when it was read back, differs from the document's and no
// style of the kind is current (a current style brings its own values through the style update).
template <class Setting, class Styles>
void StoreSetting(Draw2dDocument& document, int read, const Setting& edited, const Setting* own, const Styles* styles,
    int (Draw2dDocument::*set)(const Setting&))
{
    // A zero read result, a setting the document does not have and an unchanged value all end
    // here, so pressing OK without an edit writes no plain setting.
    if (!read || own == nullptr || edited.IsEqual(own))
        return;
    // An empty name means that no style is current. A missing collection counts the same way, and
    // the edited values are then written.
    if (styles != nullptr && !styles->GetCurrentSettingStyleName().IsEmpty())
        return;
    (document.*set)(edited);
}

// Without a setting in the document the copy keeps its default values. They do not reach the
// document, because StoreSetting returns early for the same null pointer.
template <class Setting>
void CopyOf(const Setting* own, Setting& copy)
{
    if (own != nullptr)
        copy = *own;
}

} // namespace

// The page cannot be had by subtracting a fixed number from the kind: 600 leads to page 1, but 605
// leads to page 11, since the dimension pages take 5 to 10.
int FeatureSettingCommand::GetFirstPage(int kind)
{
    using Page = CFeatureSettingPropertyPage;
    switch (kind) {
    case 600:
        return Page::PagePointMarker;
    case 601:
        return Page::PageText;
    case 602:
        return Page::PageLead;
    case 603:
        return Page::PageBalloon;
    case 604:
        return Page::PageDimension;
    case 605:
        return Page::PageHatch;
    case 606:
        return Page::PageGeneral;
    default:
        return Page::PageNone;
    }
}

void FeatureSettingCommand::LoadDocumentSettings(CFeatureSettingTreeDialog& dialog, const Draw2dDocument& document)
{
    // The document holds colour, line type and line width as three separate numbers, so the
    // general setting is put together here instead of being fetched by pointer like the others.
    GeneralFeatureSetting general;
    general.SetColorNo(document.GetCurrentColorNo());
    general.SetLineTypeNo(document.GetCurrentLineTypeNo());
    general.SetLineWidthNo(document.GetCurrentLineWidthNo());
    dialog.SetGeneralFeatureSetting(general);
    dialog.SetGeneralFeatureSettingStyles(document.GetGeneralFeatureSettingStyles());
    // A null setting is skipped and the dialog keeps what it already holds for the kind. The style
    // collection is handed over in either case.
    if (const PointMarkerSetting* setting = document.GetPointMarkerSetting())
        dialog.SetPointMarkerSetting(*setting);
    dialog.SetPointMarkerSettingStyles(document.GetPointMarkerSettingStyles());
    if (const TextSetting* setting = document.GetTextSetting())
        dialog.SetTextSetting(*setting);
    dialog.SetTextSettingStyles(document.GetTextSettingStyles());
    if (const LeadSetting* setting = document.GetLeadSetting())
        dialog.SetLeadSetting(*setting);
    dialog.SetLeadSettingStyles(document.GetLeadSettingStyles());
    if (const BalloonSetting* setting = document.GetBalloonSetting())
        dialog.SetBalloonSetting(*setting);
    dialog.SetBalloonSettingStyles(document.GetBalloonSettingStyles());
    if (const DimensionSetting* setting = document.GetDimensionSetting())
        dialog.SetDimensionSetting(*setting);
    dialog.SetDimensionSettingStyles(document.GetDimensionSettingStyles());
    if (const HatchSetting* setting = document.GetHatchSetting())
        dialog.SetHatchSetting(*setting);
    dialog.SetHatchSettingStyles(document.GetHatchSettingStyles());
}

void FeatureSettingCommand::StoreDocumentSettings(const CFeatureSettingTreeDialog& dialog, Draw2dDocument& document)
{
    // Read over copies of the document's settings, so that a field no page edits stays as it is.
    GeneralFeatureSetting general;
    PointMarkerSetting pointMarker;
    TextSetting text;
    LeadSetting lead;
    BalloonSetting balloon;
    DimensionSetting dimension;
    HatchSetting hatch;
    // The document's own objects have to stay unedited, because StoreSetting compares the edited
    // copies with them to find out what changed.
    CopyOf(document.GetPointMarkerSetting(), pointMarker);
    CopyOf(document.GetTextSetting(), text);
    CopyOf(document.GetLeadSetting(), lead);
    CopyOf(document.GetBalloonSetting(), balloon);
    CopyOf(document.GetDimensionSetting(), dimension);
    CopyOf(document.GetHatchSetting(), hatch);
    const int generalRead = dialog.GetGeneralFeatureSetting(general);
    const int pointMarkerRead = dialog.GetPointMarkerSetting(pointMarker);
    const int textRead = dialog.GetTextSetting(text);
    const int leadRead = dialog.GetLeadSetting(lead);
    const int balloonRead = dialog.GetBalloonSetting(balloon);
    const int dimensionRead = dialog.GetDimensionSetting(dimension);
    const int hatchRead = dialog.GetHatchSetting(hatch);
    const GeneralFeatureSettingStyles* generalStyles = dialog.GetGeneralFeatureSettingStyles();

    // The writes from here on belong to one undo step. A return added before EndUndoOperation
    // would leave the step open.
    document.BeginUndoOperation(nullptr);
    // This repeats the rule of StoreSetting by hand, as the general values have three setters
    // instead of one. If only the colour goes from 1 to 4, only SetCurrentColorNo is called.
    if (generalRead && (generalStyles == nullptr || generalStyles->GetCurrentSettingStyleName().IsEmpty())) {
        if (general.GetColorNo() != document.GetCurrentColorNo())
            document.SetCurrentColorNo(general.GetColorNo());
        if (general.GetLineTypeNo() != document.GetCurrentLineTypeNo())
            document.SetCurrentLineTypeNo(general.GetLineTypeNo());
        if (general.GetLineWidthNo() != document.GetCurrentLineWidthNo())
            document.SetCurrentLineWidthNo(general.GetLineWidthNo());
    }
    // The edited value, the document's value and the setter are tied together by the Setting type,
    // but the style collection is a type of its own. Passing the collection of another kind would
    // still compile and would test the wrong current style.
    StoreSetting(document, pointMarkerRead, pointMarker, document.GetPointMarkerSetting(),
        dialog.GetPointMarkerSettingStyles(), &Draw2dDocument::SetPointMarkerSetting);
    StoreSetting(document, textRead, text, document.GetTextSetting(), dialog.GetTextSettingStyles(),
        &Draw2dDocument::SetTextSetting);
    StoreSetting(document, leadRead, lead, document.GetLeadSetting(), dialog.GetLeadSettingStyles(),
        &Draw2dDocument::SetLeadSetting);
    StoreSetting(document, balloonRead, balloon, document.GetBalloonSetting(), dialog.GetBalloonSettingStyles(),
        &Draw2dDocument::SetBalloonSetting);
    StoreSetting(document, dimensionRead, dimension, document.GetDimensionSetting(),
        dialog.GetDimensionSettingStyles(), &Draw2dDocument::SetDimensionSetting);
    StoreSetting(document, hatchRead, hatch, document.GetHatchSetting(), dialog.GetHatchSettingStyles(),
        &Draw2dDocument::SetHatchSetting);
    // The collections are passed on whether or not one of their styles is current, and after the
    // plain settings.
    const FeatureSettingStylesBase* const styles[] = {
        generalStyles,
        dialog.GetPointMarkerSettingStyles(),
        dialog.GetTextSettingStyles(),
        dialog.GetLeadSettingStyles(),
        dialog.GetBalloonSettingStyles(),
        dialog.GetDimensionSettingStyles(),
        dialog.GetHatchSettingStyles(),
    };
    for (const FeatureSettingStylesBase* collection : styles) {
        if (collection != nullptr)
            document.UpdateFeatureSettingStyles(collection);
    }
    document.EndUndoOperation();
}

int FeatureSettingCommand::Execute(int /*index*/)
{
    Draw2dDocument* document = GetDocument();
    if (document == nullptr)
        return CommandStepFinished;
    CFeatureSettingTreeDialog dialog(document, -1, GetFirstPage(GetKind()), 0, QApplication::activeWindow());
    LoadDocumentSettings(dialog, *document);
    const int result = DialogService::Current().DoModal(&dialog);
    // Nothing has been written to the document up to this point, so a cancelled dialog needs no
    // undoing.
    if (result != IDOK && result != CFeatureSettingTreeDialog::kResultHatchPatternSetting)
        return CommandStepFinished;
    StoreDocumentSettings(dialog, *document);
    // The store comes before the post, so that the hatch command starts from the document as it
    // was just edited.
    if (result == CFeatureSettingTreeDialog::kResultHatchPatternSetting)
        PostMainWindowCommand(kUserHatchSettingCommand);
    return CommandStepFinished;
}
