// The document's user hatch patterns: adding, changing, deleting and restoring them, and
// whether anything uses one. None of these sends a notice.
#include "Draw2dDocument.h"

#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawGroup2dFeature.h"
#include "DrawingFeatureBase.h"
#include "Hatch2dFeature.h"
#include "HatchPatternOperationInfo.h"
#include "HatchPatternTable.h"
#include "HatchSetting.h"
#include "HatchSettingStyles.h"
#include "UserDefinedHatchFormat.h"

namespace {

// The pattern id counts only for the user-defined hatch type; a setting of another type may hold
// the same number without using the pattern. A null setting uses none.
bool IsSettingUsingPattern(const HatchSetting* setting, LONG id)
{
    return setting && setting->GetHatchType() == HatchFeatureTypeUserDefined && setting->GetPatternID() == id;
}

} // namespace

// The undo record is built after the change because it needs the id the table hands out. Changing
// and deleting do the reverse.
LONG Draw2dDocument::AddHatchPattern(const HatchPatternBase* pattern)
{
    const LONG id = m_hatchPatternTable->AddHatchPattern(pattern);
    if (id == -1)
        return -1;
    if (IsRecordingOperation()) {
        HatchPatternOperationInfo record;
        record.SetAddOperation(id);
        AddOperation(record);
    }
    MarkOwnerModified();
    return id;
}

// The table answers -1 for an invalid pattern and 0 for other refusals: only 1 is a change.
int Draw2dDocument::SetHatchPattern(LONG id, const HatchPatternBase* pattern, int redraw)
{
    const bool recording = IsRecordingOperation() != 0;
    HatchPatternOperationInfo record;
    // Filled before the table changes, since it takes the pattern as it was. It joins the
    // operations only if the table accepts the change, so a refusal leaves no undo step.
    if (recording)
        record.SetChangeOperation(id, m_hatchPatternTable->GetHatchPattern(id));
    if (m_hatchPatternTable->SetHatchPattern(id, pattern) != 1)
        return 0;
    if (recording)
        AddOperation(record);
    if (redraw)
        UpdateAllFeatures(1);
    MarkOwnerModified();
    return 1;
}

// Same order as SetHatchPattern, but without a redraw.
int Draw2dDocument::SetHatchPatternName(LONG id, const CString& name)
{
    const bool recording = IsRecordingOperation() != 0;
    HatchPatternOperationInfo record;
    if (recording)
        record.SetChangeOperation(id, m_hatchPatternTable->GetHatchPattern(id));
    if (m_hatchPatternTable->SetHatchPatternName(id, name) != 1)
        return 0;
    if (recording)
        AddOperation(record);
    MarkOwnerModified();
    return 1;
}

// Adds no operation record, even while recording, and redraws unconditionally.
int Draw2dDocument::RestoreHatchPattern(const HatchPatternBase* pattern)
{
    if (m_hatchPatternTable->RestoreHatchPattern(pattern) != 1)
        return 0;
    UpdateAllFeatures(1);
    MarkOwnerModified();
    return 1;
}

int Draw2dDocument::DeleteHatchPattern(LONG id)
{
    // A pattern still in use is never deleted, so no setting, style, definition or drawing feature
    // searched there is left with its id.
    if (IsHatchPatternUsed(id))
        return 0;
    const bool recording = IsRecordingOperation() != 0;
    HatchPatternOperationInfo record;
    if (recording)
        record.SetDeleteOperation(id, m_hatchPatternTable->GetHatchPattern(id));
    if (m_hatchPatternTable->DeleteHatchPattern(id) != 1)
        return 0;
    if (recording)
        AddOperation(record);
    MarkOwnerModified();
    return 1;
}

// Looks through the current setting, the styles, the component definitions and then the drawings,
// and stops at the first use. A new place that can hold a pattern id must be added here, or
// DeleteHatchPattern would miss it.
int Draw2dDocument::IsHatchPatternUsed(LONG id) const
{
    if (IsSettingUsingPattern(m_hatchSetting.get(), id))
        return 1;
    for (int i = 0; i < m_hatchStyles->GetSettingStyleCount(); ++i) {
        if (IsSettingUsingPattern(m_hatchStyles->GetHatchSettingStyleByIndex(i), id))
            return 1;
    }
    for (int i = 0; i < m_componentDefineTable->GetComponentDefineCount(); ++i) {
        const DrawComponent2dFeatureDefine* define = m_componentDefineTable->GetComponentDefineByIndex(i);
        for (int j = 0; j < define->GetFeatureCount(); ++j) {
            if (IsHatchPatternUsed(define->GetFeature(j), id))
                return 1;
        }
    }
    for (const DrawingFeatureBase* drawing : m_drawings) {
        // -1 both starts the walk and marks its end.
        for (int pos = drawing->GetNextFeaturePosition(-1); pos != -1; pos = drawing->GetNextFeaturePosition(pos)) {
            if (IsHatchPatternUsed(drawing->GetFeature(pos), id))
                return 1;
        }
    }
    return 0;
}

// Groups are searched recursively, so a hatch inside nested groups is found. A hatch without a
// user-defined format, any other kind of feature and null all give 0.
int Draw2dDocument::IsHatchPatternUsed(const Feature2dBase* feature, LONG id) const
{
    if (const auto* hatch = dynamic_cast<const Hatch2dFeature*>(feature)) {
        const UserDefinedHatchFormat* format = hatch->GetUserDefinedHatchFormat();
        return format && format->GetPatternID() == id ? 1 : 0;
    }
    if (const auto* group = dynamic_cast<const DrawGroup2dFeature*>(feature)) {
        for (int i = 0; i < group->GetFeatureCount(); ++i) {
            if (IsHatchPatternUsed(group->GetFeature(i), id))
                return 1;
        }
    }
    return 0;
}
