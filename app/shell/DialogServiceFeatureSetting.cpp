// The feature setting dialog of the property list's setting rows.
#include "DialogService.h"

#include "BalloonSettingStyles.h"
#include "CFeatureSettingTreeDialog.h"
#include "DimensionSettingStyles.h"
#include "Draw2dDocument.h"
#include "GeneralFeatureSettingStyles.h"
#include "HatchSettingStyles.h"
#include "LeadSettingStyles.h"
#include "PointMarkerSettingStyles.h"
#include "TextSettingStyles.h"

#include <QApplication>

namespace {

// The document's style collection of the setting's kind, or null.
const FeatureSettingStylesBase* DocumentStylesOf(const Draw2dDocument& document, const FeatureSettingBase& setting)
{
    // IsKindOf also matches derived classes and the first match wins, so a kind derived from
    // another one listed here has to be tested before it.
    if (setting.IsKindOf(RUNTIME_CLASS(GeneralFeatureSetting)))
        return document.GetGeneralFeatureSettingStyles();
    if (setting.IsKindOf(RUNTIME_CLASS(PointMarkerSetting)))
        return document.GetPointMarkerSettingStyles();
    if (setting.IsKindOf(RUNTIME_CLASS(TextSetting)))
        return document.GetTextSettingStyles();
    if (setting.IsKindOf(RUNTIME_CLASS(LeadSetting)))
        return document.GetLeadSettingStyles();
    if (setting.IsKindOf(RUNTIME_CLASS(BalloonSetting)))
        return document.GetBalloonSettingStyles();
    if (setting.IsKindOf(RUNTIME_CLASS(DimensionSetting)))
        return document.GetDimensionSettingStyles();
    if (setting.IsKindOf(RUNTIME_CLASS(HatchSetting)))
        return document.GetHatchSettingStyles();
    return nullptr;
}

} // namespace

int DialogService::EditFeatureSetting(Draw2dDocument* document, const FeatureSettingBase& setting,
    FeatureSettingBase& edited)
{
    CFeatureSettingTreeDialog dialog(document, -1, 0, 1, QApplication::activeWindow());
    // A setting the dialog refuses ends the call before anything is shown.
    if (!dialog.SetSetting(&setting))
        return IDCANCEL;
    // Without a document, or for a kind without a collection, the dialog runs with no styles set.
    if (document != nullptr) {
        if (const FeatureSettingStylesBase* styles = DocumentStylesOf(*document, setting))
            dialog.SetSettingStyles(styles);
    }
    const int result = DoModal(&dialog);
    // Two results count as confirmed. The actual value is returned at the end, so the caller can
    // tell the hatch pattern result from a plain IDOK.
    if (result != IDOK && result != CFeatureSettingTreeDialog::kResultHatchPatternSetting)
        return IDCANCEL;
    // Even after a confirmed dialog, a failed copy into edited is reported as cancelled.
    if (!dialog.GetSetting(&edited))
        return IDCANCEL;
    return result;
}
