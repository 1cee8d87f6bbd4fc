/*
 * Answers option queries by name from the settings the application holds at that moment; no value
 * is cached here. Integer options are looked up in a table of names and getter functions, while
 * the one real option is matched directly. A null name, an unknown name or absent settings give
 * the caller's fallback.
 */
#include "AppCommandOptions.h"

#include "CKV2App.h"
#include "OptionSettings.h"

#include <cstring>

namespace {

struct OptionValueRow {
    const char* name;
    int (*get)(const OptionSettings&);
};

// The getter is a template argument, so each option gets a plain function that fits
// OptionValueRow::get. The cast brings whatever type the getter returns to int.
template <auto Getter>
int Get(const OptionSettings& options)
{
    return static_cast<int>((options.*Getter)());
}

// Names must match exactly, case included, and the first match wins, so a repeated name would hide
// the later row. SnapAngle has no row, so GetOptionValue answers it with the fallback.
const OptionValueRow kOptionValues[] = {
    {"CursorColor", Get<&OptionSettings::GetCursorColor>},
    {"PaperColor", Get<&OptionSettings::GetPaperColor>},
    {"PaperBackColor1", Get<&OptionSettings::GetPaperBackColor1>},
    {"PaperBackColor2", Get<&OptionSettings::GetPaperBackColor2>},
    {"PartBackColor", Get<&OptionSettings::GetPartBackColor>},
    {"SelectionColor", Get<&OptionSettings::GetSelectionColor>},
    {"TableViewThumbnailBackColor", Get<&OptionSettings::GetTableViewThumbnailBackColor>},
    {"LineSmoothMode", Get<&OptionSettings::GetLineSmoothMode>},
    {"SnapEnabled", Get<&OptionSettings::GetSnapEnabled>},
    {"SnapType", Get<&OptionSettings::GetSnapType>},
    {"SnapDivisionCount", Get<&OptionSettings::GetSnapDivisionCount>},
    {"SnapBoxVisible", Get<&OptionSettings::GetSnapBoxVisible>},
    {"SnapBoxSize", Get<&OptionSettings::GetSnapBoxSize>},
    {"SnapMarkerVisible", Get<&OptionSettings::GetSnapMarkerVisible>},
    {"SnapMarkerSize", Get<&OptionSettings::GetSnapMarkerSize>},
    {"SnapMarkerColor", Get<&OptionSettings::GetSnapMarkerColor>},
    {"SnapToolTipVisible", Get<&OptionSettings::GetSnapToolTipVisible>},
    {"SnapAngularEnabled", Get<&OptionSettings::GetSnapAngularEnabled>},
    {"SnapAngularMode", Get<&OptionSettings::GetSnapAngularMode>},
    {"GridSnapMode", Get<&OptionSettings::GetGridSnapMode>},
    {"SnapDisplayStateMode", Get<&OptionSettings::GetSnapDisplayStateMode>},
    {"SelectionSideMode", Get<&OptionSettings::GetSelectionSideMode>},
    {"SelectionPartMode", Get<&OptionSettings::GetSelectionPartMode>},
    {"SelectionShapeMode", Get<&OptionSettings::GetSelectionShapeMode>},
    {"SelectionDisplayStateMode", Get<&OptionSettings::GetSelectionDisplayStateMode>},
    {"PreviewSaveEnabled", Get<&OptionSettings::GetPreviewSaveEnabled>},
    {"AutoRecoverEnabled", Get<&OptionSettings::GetAutoRecoverEnabled>},
    {"AutoRecoverTime", Get<&OptionSettings::GetAutoRecoverTime>},
    {"BackupSaveEnabled", Get<&OptionSettings::GetBackupSaveEnabled>},
};

} // namespace

int AppCommandOptions::GetOptionValue(const char* name, int fallback) const
{
    const OptionSettings* options = GetOptionSettings();
    // Both tests come before the loop because strcmp must not be given a null pointer and the
    // getters need an object.
    if (options == nullptr || name == nullptr)
        return fallback;
    for (const OptionValueRow& row : kOptionValues) {
        if (std::strcmp(row.name, name) == 0)
            return row.get(*options);
    }
    return fallback;
}

double AppCommandOptions::GetOptionReal(const char* name, double fallback) const
{
    const OptionSettings* options = GetOptionSettings();
    // The null test on the name has to stand before strcmp. An integer option asked for here, such
    // as SnapType, gives the fallback too.
    if (options == nullptr || name == nullptr || std::strcmp(name, "SnapAngle") != 0)
        return fallback;
    return options->GetSnapAngle();
}

const OptionSettings* AppCommandOptions::GetOptionSettings() const
{
    // A null result, as without an application, is what makes both lookups above return their
    // fallback.
    return m_app ? m_app->GetOptions() : nullptr;
}

int AppCommandOptions::ApplyOptions(const OptionSettings& options)
{
    // Without an application nothing is applied and the result is 0; otherwise the application's
    // own result is passed on unchanged.
    return m_app ? m_app->ApplyOptions(options) : 0;
}
