// The document's feature settings and their named styles: replacing a setting, adding,
// changing and deleting a style, choosing the current one, and bringing a collection in line,
// by family.
#include "Draw2dDocument.h"

#include "BalloonSetting.h"
#include "BalloonSettingStyles.h"
#include "DimensionSetting.h"
#include "DimensionSettingStyles.h"
#include "FeatureSettingOperationInfo.h"
#include "FeatureSettingStylesOperationInfo.h"
#include "GeneralFeatureSetting.h"
#include "GeneralFeatureSettingStyles.h"
#include "HatchSetting.h"
#include "HatchPatternTable.h"
#include "HatchSettingStyles.h"
#include "LeadSetting.h"
#include "LeadSettingStyles.h"
#include "NotifyInfo.h"
#include "PointMarkerSetting.h"
#include "PointMarkerSettingStyles.h"
#include "TextSetting.h"
#include "TextSettingStyles.h"

namespace {

using StylesInfo = FeatureSettingStylesOperationInfo;

// The code of UpdatedFeatureSettingStylesInfo and of UpdatedFeatureSettingInfo per family;
// the general family has no setting code (its changes are reported as kinds 8 to 10).
constexpr int kStylesCode[StylesInfo::FamilyCount] = {1, 2, 3, 5, 4, 6, 7};
// Both tables are indexed by family in the same order as kSettingKind below. Leader and balloon
// are swapped against that order: leader has styles code 5 and setting code 4, balloon 4 and 3.
// The 0 of the general family is a placeholder, since ApplySettingStyle and ReplaceFamilySetting
// both branch off before reading it.
constexpr int kSettingCode[StylesInfo::FamilyCount] = {0, 1, 2, 4, 3, 5, 6};

// Guards the indexing of the code tables. Methods that fetch the collection first rely on its null
// result for an unknown family instead.
bool IsFamily(int family)
{
    return family >= 0 && family < StylesInfo::FamilyCount;
}

// The kind of FeatureSettingOperationInfo per family; the general family has none.
constexpr int kSettingKind[StylesInfo::FamilyCount] = {-1, FeatureSettingOperationInfo::KindPointMarker,
    FeatureSettingOperationInfo::KindText, FeatureSettingOperationInfo::KindLeader,
    FeatureSettingOperationInfo::KindBalloon, FeatureSettingOperationInfo::KindDimension,
    FeatureSettingOperationInfo::KindHatch};

// An empty name is refused because it stands for "no current style" in
// SetCurrentFeatureSettingStyleName, so no style may be stored under it.
bool IsValidStyleName(const CString& name)
{
    return name.GetLength() > 0 && name.GetLength() <= FeatureSettingStylesBase::MAX_STYLE_NAME_LENGTH;
}

// The validity check of the family's setting class; a setting of another class fails.
bool IsValidFamilySetting(int family, const FeatureSettingBase* setting)
{
    // The cast gives null for a null setting as well as for one of another class, so both end in
    // the class's own check being handed null. This keeps a text setting, for example, from being
    // stored among the hatch styles.
    switch (family) {
    case StylesInfo::FamilyGeneral:
        return GeneralFeatureSetting::IsValidSetting(dynamic_cast<const GeneralFeatureSetting*>(setting)) != 0;
    case StylesInfo::FamilyPointMarker:
        return PointMarkerSetting::IsValidSetting(dynamic_cast<const PointMarkerSetting*>(setting)) != 0;
    case StylesInfo::FamilyText:
        return TextSetting::IsValidSetting(dynamic_cast<const TextSetting*>(setting)) != 0;
    case StylesInfo::FamilyLeader:
        return LeadSetting::IsValidSetting(dynamic_cast<const LeadSetting*>(setting)) != 0;
    case StylesInfo::FamilyBalloon:
        return BalloonSetting::IsValidSetting(dynamic_cast<const BalloonSetting*>(setting)) != 0;
    case StylesInfo::FamilyDimension:
        return DimensionSetting::IsValidSetting(dynamic_cast<const DimensionSetting*>(setting)) != 0;
    case StylesInfo::FamilyHatch:
        return HatchSetting::IsValidSetting(dynamic_cast<const HatchSetting*>(setting)) != 0;
    // An unknown family makes the setting invalid, whatever its class.
    default:
        return false;
    }
}

// The position of the name in the list, spelled exactly so; -1 when it is not there.
int FindExactName(const CStringArray& names, const CString& name)
{
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        // CString's == is sensitive to letter case, so "Thin" is not found in a list that holds
        // "THIN". CompareAndChangeStyle and CompareAndRemoveStyle depend on this to notice a
        // changed spelling.
        if (names[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

// The null result for an unknown family doubles as the family check of the callers. The document
// keeps ownership of the collection. The pointer is not const although the method is, so a change
// made directly through it brings no record, notice or modified mark from the methods here.
FeatureSettingStylesBase* Draw2dDocument::GetFeatureSettingStyles(int family) const
{
    switch (family) {
    case StylesInfo::FamilyGeneral:
        return m_generalStyles.get();
    case StylesInfo::FamilyPointMarker:
        return m_pointMarkerStyles.get();
    case StylesInfo::FamilyText:
        return m_textStyles.get();
    case StylesInfo::FamilyLeader:
        return m_leadStyles.get();
    case StylesInfo::FamilyBalloon:
        return m_balloonStyles.get();
    case StylesInfo::FamilyDimension:
        return m_dimensionStyles.get();
    case StylesInfo::FamilyHatch:
        return m_hatchStyles.get();
    default:
        return nullptr;
    }
}

// Gives the setting now in force, as opposed to the named styles. Callers copy values into this
// object rather than replacing it, so the pointer stays the same through a change of setting.
FeatureSettingBase* Draw2dDocument::GetFamilySetting(int family) const
{
    switch (family) {
    case StylesInfo::FamilyGeneral:
        return m_generalSetting.get();
    case StylesInfo::FamilyPointMarker:
        return m_pointMarkerSetting.get();
    case StylesInfo::FamilyText:
        return m_textSetting.get();
    case StylesInfo::FamilyLeader:
        return m_leadSetting.get();
    case StylesInfo::FamilyBalloon:
        return m_balloonSetting.get();
    case StylesInfo::FamilyDimension:
        return m_dimensionSetting.get();
    case StylesInfo::FamilyHatch:
        return m_hatchSetting.get();
    default:
        return nullptr;
    }
}

// The record is filled before the collection stores the style and kept only once it did.
int Draw2dDocument::SetFeatureSettingStyle(int family, const CString& name, const FeatureSettingBase* setting)
{
    // Everything is checked before anything is touched. A collection that is not null also proves
    // that the family is in range for kStylesCode further down.
    FeatureSettingStylesBase* styles = GetFeatureSettingStyles(family);
    if (styles == nullptr || !IsValidFamilySetting(family, setting) || !IsValidStyleName(name))
        return 0;
    // Asked once and kept, so that filling the record and adding it cannot disagree.
    const bool recording = IsRecordingOperation() != 0;
    StylesInfo record;
    if (recording) {
        // A style already stored under the name makes this a change, and its old values go into
        // the record. Otherwise it is an addition, for which the name is enough because there are
        // no earlier values.
        if (const FeatureSettingBase* old = styles->GetSettingStyle(name))
            record.SetChangeOperation(family, name, old);
        else
            record.SetAddOperation(family, name);
    }
    // A refusal by the collection leaves without a record, a notice or a modified mark.
    if (!styles->SetSettingStyle(name, setting, 1))
        return 0;
    if (recording)
        AddOperation(record);
    UpdatedFeatureSettingStylesInfo notice;
    notice.m_styles = kStylesCode[family];
    SendNotifyInfo(&notice);
    MarkOwnerModified();
    return 1;
}

// An unknown family or name is passed over silently, so callers need not test for the style first.
// The setting in force is not touched here, even if it was taken from the deleted style.
void Draw2dDocument::DeleteFeatureSettingStyle(int family, const CString& name)
{
    FeatureSettingStylesBase* styles = GetFeatureSettingStyles(family);
    const FeatureSettingBase* style = styles ? styles->GetSettingStyle(name) : nullptr;
    if (style == nullptr)
        return;
    // The record must be filled before the removal, because style points to the object held by the
    // collection and its values are needed for the record.
    if (IsRecordingOperation()) {
        StylesInfo record;
        record.SetDeleteOperation(family, name, style);
        AddOperation(record);
    }
    styles->RemoveSettingStyle(name);
    UpdatedFeatureSettingStylesInfo notice;
    notice.m_styles = kStylesCode[family];
    SendNotifyInfo(&notice);
    MarkOwnerModified();
}

// Chooses the style that the family's setting follows. An empty name means that no style is
// current and leaves the setting's values as they are; any other name must exist in the
// collection. Choosing the name that is already current is not cut short: it is recorded and
// reported again, and it brings the setting back to the style's values.
int Draw2dDocument::SetCurrentFeatureSettingStyleName(int family, const CString& name)
{
    FeatureSettingStylesBase* styles = GetFeatureSettingStyles(family);
    if (styles == nullptr || name.GetLength() > FeatureSettingStylesBase::MAX_STYLE_NAME_LENGTH)
        return 0;
    const FeatureSettingBase* setting = GetFamilySetting(family);
    const FeatureSettingBase* style = nullptr;
    if (!name.IsEmpty()) {
        style = styles->GetSettingStyle(name);
        if (style == nullptr)
            return 0;
    }
    // The old name and the old setting go into one record, before either changes, since choosing a
    // style can overwrite the setting as well.
    if (IsRecordingOperation()) {
        StylesInfo record;
        record.SetCurrentNameOperation(family, styles->GetCurrentSettingStyleName(), setting);
        AddOperation(record);
    }
    // The name is stored before the style is applied, so the new name is already in place when
    // ApplySettingStyle sends its notice.
    styles->SetCurrentSettingStyleName(name);
    // With equal values there is nothing to copy, and the setting notice is left out; the styles
    // notice below goes out in either case.
    if (style && !style->IsEqual(setting))
        ApplySettingStyle(family, style);
    UpdatedFeatureSettingStylesInfo notice;
    notice.m_styles = kStylesCode[family];
    SendNotifyInfo(&notice);
    MarkOwnerModified();
    return 1;
}

// The general family reports the colour, line type and line width that changed; the others
// report their setting.
void Draw2dDocument::ApplySettingStyle(int family, const FeatureSettingBase* style)
{
    // Needed because the family is used as an index and the setting is used without a null check.
    // This method neither records nor marks the owner modified; both are left to its callers.
    if (!IsFamily(family))
        return;
    if (family != StylesInfo::FamilyGeneral) {
        GetFamilySetting(family)->Copy(style);
        UpdatedFeatureSettingInfo notice;
        notice.m_setting = kSettingCode[family];
        SendNotifyInfo(&notice);
        return;
    }
    // Read before the copy overwrites them, to be compared afterwards. If the colour goes from 1
    // to 3 while line type and width stay the same, UpdatedColorInfo is the one notice sent; if
    // none of the three differs, no notice is sent from here.
    const short colorNo = GetCurrentColorNo();
    const short lineTypeNo = GetCurrentLineTypeNo();
    const short lineWidthNo = GetCurrentLineWidthNo();
    m_generalSetting->Copy(style);
    if (GetCurrentColorNo() != colorNo) {
        UpdatedColorInfo notice;
        SendNotifyInfo(&notice);
    }
    if (GetCurrentLineTypeNo() != lineTypeNo) {
        UpdatedLineTypeInfo notice;
        notice.m_code = UpdatedLineTypeInfo::CodeCurrent;
        SendNotifyInfo(&notice);
    }
    if (GetCurrentLineWidthNo() != lineWidthNo) {
        UpdatedLineWidthInfo notice;
        SendNotifyInfo(&notice);
    }
}

// The named forms for each family fix the family constant and pass the rest on, so checks,
// recording and notices have to be changed in the shared methods alone.
int Draw2dDocument::SetGeneralFeatureSettingStyle(const CString& name, const GeneralFeatureSetting* setting)
{
    return SetFeatureSettingStyle(StylesInfo::FamilyGeneral, name, setting);
}

void Draw2dDocument::DeleteGeneralFeatureSettingStyle(const CString& name)
{
    DeleteFeatureSettingStyle(StylesInfo::FamilyGeneral, name);
}

int Draw2dDocument::SetCurrentGeneralFeatureSettingStyleName(const CString& name)
{
    return SetCurrentFeatureSettingStyleName(StylesInfo::FamilyGeneral, name);
}

// Puts back a setting together with its current style name. Unlike the other changing methods here
// it adds no record of its own. All checks come first, so a refusal leaves both the setting and
// the name as they were. The setting need not equal the named style.
int Draw2dDocument::RestoreFeatureSetting(int family, const FeatureSettingBase* setting, const CString& styleName)
{
    FeatureSettingStylesBase* styles = GetFeatureSettingStyles(family);
    if (styles == nullptr || !IsValidFamilySetting(family, setting) || !HasUserPattern(family, setting))
        return 0;
    // An empty name is accepted as "no current style"; any other must still be in the collection,
    // or the current name would point to nothing.
    if (!styleName.IsEmpty() && styles->GetSettingStyle(styleName) == nullptr)
        return 0;
    // Going through ApplySettingStyle lets the general family be restored too, with its separate
    // colour, line type and width notices. Equal values skip both the copy and those notices.
    if (!setting->IsEqual(GetFamilySetting(family)))
        ApplySettingStyle(family, setting);
    styles->SetCurrentSettingStyleName(styleName);
    UpdatedFeatureSettingStylesInfo notice;
    notice.m_styles = kStylesCode[family];
    SendNotifyInfo(&notice);
    MarkOwnerModified();
    return 1;
}

// False in one case: a user-defined hatch whose pattern ID is not in the document's pattern table.
// Every other setting passes, including a null one or one of another class, so validity has to be
// checked separately, as both callers do.
bool Draw2dDocument::HasUserPattern(int family, const FeatureSettingBase* setting) const
{
    const auto* hatch = dynamic_cast<const HatchSetting*>(setting);
    if (family != StylesInfo::FamilyHatch || hatch == nullptr || hatch->GetHatchType() != HatchFeatureTypeUserDefined)
        return true;
    return m_hatchPatternTable->GetHatchPattern(hatch->GetPatternID()) != nullptr;
}

// The old setting and the current name are recorded; the setting is taken even when equal.
int Draw2dDocument::ReplaceFamilySetting(int family, const FeatureSettingBase& setting)
{
    // The values are not checked here; each public setter does that first. The general family is
    // turned away because its entries in kSettingKind and kSettingCode are placeholders, and a
    // null collection means an unknown family.
    FeatureSettingStylesBase* styles = GetFeatureSettingStyles(family);
    FeatureSettingBase* current = GetFamilySetting(family);
    if (family == StylesInfo::FamilyGeneral || styles == nullptr)
        return 0;
    const CString styleName = styles->GetCurrentSettingStyleName();
    // Recorded before the copy, while current still holds the old values. The style name was
    // copied out above for the same reason, as it may be cleared below.
    if (IsRecordingOperation()) {
        FeatureSettingOperationInfo record;
        record.SetSettingOperation(kSettingKind[family], current, styleName);
        AddOperation(record);
    }
    current->Copy(&setting);
    // The setting no longer follows a named style.
    if (!styleName.IsEmpty())
        styles->SetCurrentSettingStyleName(CString());
    UpdatedFeatureSettingInfo notice;
    notice.m_setting = kSettingCode[family];
    SendNotifyInfo(&notice);
    MarkOwnerModified();
    return 1;
}

// The setters of this group check the values with their own class before handing over, since
// ReplaceFamilySetting takes whatever it is given. A refused setting returns 0 and changes
// nothing.
int Draw2dDocument::SetPointMarkerSetting(const PointMarkerSetting& setting)
{
    if (!PointMarkerSetting::IsValidSetting(&setting))
        return 0;
    return ReplaceFamilySetting(StylesInfo::FamilyPointMarker, setting);
}

int Draw2dDocument::SetTextSetting(const TextSetting& setting)
{
    if (!TextSetting::IsValidSetting(&setting))
        return 0;
    return ReplaceFamilySetting(StylesInfo::FamilyText, setting);
}

int Draw2dDocument::SetLeadSetting(const LeadSetting& setting)
{
    if (!LeadSetting::IsValidSetting(&setting))
        return 0;
    return ReplaceFamilySetting(StylesInfo::FamilyLeader, setting);
}

int Draw2dDocument::SetBalloonSetting(const BalloonSetting& setting)
{
    if (!BalloonSetting::IsValidSetting(&setting))
        return 0;
    return ReplaceFamilySetting(StylesInfo::FamilyBalloon, setting);
}

int Draw2dDocument::SetDimensionSetting(const DimensionSetting& setting)
{
    if (!DimensionSetting::IsValidSetting(&setting))
        return 0;
    return ReplaceFamilySetting(StylesInfo::FamilyDimension, setting);
}

// A hatch setting can be valid in itself and still name a user-defined pattern that this document
// does not have, so the pattern table is asked as well.
int Draw2dDocument::SetHatchSetting(const HatchSetting& setting)
{
    if (!HatchSetting::IsValidSetting(&setting) || !HasUserPattern(StylesInfo::FamilyHatch, &setting))
        return 0;
    return ReplaceFamilySetting(StylesInfo::FamilyHatch, setting);
}

int Draw2dDocument::SetPointMarkerSettingStyle(const CString& name, const PointMarkerSetting* setting)
{
    return SetFeatureSettingStyle(StylesInfo::FamilyPointMarker, name, setting);
}

void Draw2dDocument::DeletePointMarkerSettingStyle(const CString& name)
{
    DeleteFeatureSettingStyle(StylesInfo::FamilyPointMarker, name);
}

int Draw2dDocument::SetCurrentPointMarkerSettingStyleName(const CString& name)
{
    return SetCurrentFeatureSettingStyleName(StylesInfo::FamilyPointMarker, name);
}

int Draw2dDocument::SetTextSettingStyle(const CString& name, const TextSetting* setting)
{
    return SetFeatureSettingStyle(StylesInfo::FamilyText, name, setting);
}

void Draw2dDocument::DeleteTextSettingStyle(const CString& name)
{
    DeleteFeatureSettingStyle(StylesInfo::FamilyText, name);
}

int Draw2dDocument::SetCurrentTextSettingStyleName(const CString& name)
{
    return SetCurrentFeatureSettingStyleName(StylesInfo::FamilyText, name);
}

int Draw2dDocument::SetLeadSettingStyle(const CString& name, const LeadSetting* setting)
{
    return SetFeatureSettingStyle(StylesInfo::FamilyLeader, name, setting);
}

void Draw2dDocument::DeleteLeadSettingStyle(const CString& name)
{
    DeleteFeatureSettingStyle(StylesInfo::FamilyLeader, name);
}

int Draw2dDocument::SetCurrentLeadSettingStyleName(const CString& name)
{
    return SetCurrentFeatureSettingStyleName(StylesInfo::FamilyLeader, name);
}

int Draw2dDocument::SetBalloonSettingStyle(const CString& name, const BalloonSetting* setting)
{
    return SetFeatureSettingStyle(StylesInfo::FamilyBalloon, name, setting);
}

void Draw2dDocument::DeleteBalloonSettingStyle(const CString& name)
{
    DeleteFeatureSettingStyle(StylesInfo::FamilyBalloon, name);
}

int Draw2dDocument::SetCurrentBalloonSettingStyleName(const CString& name)
{
    return SetCurrentFeatureSettingStyleName(StylesInfo::FamilyBalloon, name);
}

int Draw2dDocument::SetDimensionSettingStyle(const CString& name, const DimensionSetting* setting)
{
    return SetFeatureSettingStyle(StylesInfo::FamilyDimension, name, setting);
}

void Draw2dDocument::DeleteDimensionSettingStyle(const CString& name)
{
    DeleteFeatureSettingStyle(StylesInfo::FamilyDimension, name);
}

int Draw2dDocument::SetCurrentDimensionSettingStyleName(const CString& name)
{
    return SetCurrentFeatureSettingStyleName(StylesInfo::FamilyDimension, name);
}

int Draw2dDocument::SetHatchSettingStyle(const CString& name, const HatchSetting* setting)
{
    return SetFeatureSettingStyle(StylesInfo::FamilyHatch, name, setting);
}

void Draw2dDocument::DeleteHatchSettingStyle(const CString& name)
{
    DeleteFeatureSettingStyle(StylesInfo::FamilyHatch, name);
}

int Draw2dDocument::SetCurrentHatchSettingStyleName(const CString& name)
{
    return SetCurrentFeatureSettingStyleName(StylesInfo::FamilyHatch, name);
}

// Bringing a collection in line.

int Draw2dDocument::GetFeatureSettingStylesFamily(const FeatureSettingStylesBase* styles) const
{
    // The family is recognised by comparing MFC runtime classes for identity, so a collection of a
    // class derived from one of the document's own does not match and gives -1. The document's
    // seven collections must exist by then, as they are used without a null check.
    if (styles == nullptr)
        return -1;
    for (int family = 0; family < StylesInfo::FamilyCount; ++family) {
        if (styles->GetRuntimeClass() == GetFeatureSettingStyles(family)->GetRuntimeClass())
            return family;
    }
    return -1;
}

// The order matters. Styles are added before the current name is chosen, so that the name can be
// found, and the removal comes last, so that the old current style is no longer current when it
// goes. With own styles A and B, B current, and given A (altered) and C, C current: A is changed,
// C added, C made current, B deleted. Each step is recorded and reported on its own.
void Draw2dDocument::UpdateFeatureSettingStyles(const FeatureSettingStylesBase* styles)
{
    if (GetFeatureSettingStylesFamily(styles) == -1)
        return;
    const int changed = CompareAndChangeStyle(styles);
    CompareAndAddStyle(styles);
    ChangeCurrentStyleName(styles, changed);
    CompareAndRemoveStyle(styles);
}

// A style whose name differs from the document's in letter case alone counts as changed, so
// that it takes the new spelling rather than being deleted as missing at the end.
int Draw2dDocument::CompareAndChangeStyle(const FeatureSettingStylesBase* styles)
{
    // Each step finds the family again and returns on -1, so it can also be called outside
    // UpdateFeatureSettingStyles.
    const int family = GetFeatureSettingStylesFamily(styles);
    if (family == -1)
        return 0;
    const FeatureSettingStylesBase* own = GetFeatureSettingStyles(family);
    CStringArray names;
    CStringArray ownNames;
    // Both lists are copies of the names taken before the loop, so storing a style during the loop
    // does not disturb the walk.
    styles->GetSettingStyleNameArray(names);
    own->GetSettingStyleNameArray(ownNames);
    int result = 0;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const FeatureSettingBase* current = own->GetSettingStyle(names[i]);
        // A given style that the document lacks is left for CompareAndAddStyle.
        if (current == nullptr)
            continue;
        const FeatureSettingBase* given = styles->GetSettingStyle(names[i]);
        // With an own style "Thin" and a given "THIN" of equal values, FindExactName returns -1
        // and the style is stored again under the given name. The result stays 0 when nothing
        // differed.
        if (!current->IsEqual(given) || FindExactName(ownNames, names[i]) == -1)
            result = SetFeatureSettingStyle(family, names[i], given);
    }
    return result;
}

void Draw2dDocument::CompareAndAddStyle(const FeatureSettingStylesBase* styles)
{
    const int family = GetFeatureSettingStylesFamily(styles);
    if (family == -1)
        return;
    CStringArray names;
    styles->GetSettingStyleNameArray(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        // The document's collection is asked anew for each name, so a style added earlier in this
        // loop is already found. The additions go through SetFeatureSettingStyle and are checked
        // like any other.
        if (GetFeatureSettingStyles(family)->GetSettingStyle(names[i]) == nullptr)
            SetFeatureSettingStyle(family, names[i], styles->GetSettingStyle(names[i]));
    }
}

void Draw2dDocument::ChangeCurrentStyleName(const FeatureSettingStylesBase* styles, int force)
{
    const int family = GetFeatureSettingStylesFamily(styles);
    if (family == -1)
        return;
    const CString name = styles->GetCurrentSettingStyleName();
    // The force flag covers a style that kept its name but got new values: if "A" is current on
    // both sides and was just changed, the names are equal, yet choosing "A" again is what carries
    // the new values into the setting.
    if (force || name != GetFeatureSettingStyles(family)->GetCurrentSettingStyleName())
        SetCurrentFeatureSettingStyleName(family, name);
}

void Draw2dDocument::CompareAndRemoveStyle(const FeatureSettingStylesBase* styles)
{
    const int family = GetFeatureSettingStylesFamily(styles);
    if (family == -1)
        return;
    CStringArray names;
    CStringArray ownNames;
    styles->GetSettingStyleNameArray(names);
    GetFeatureSettingStyles(family)->GetSettingStyleNameArray(ownNames);
    CStringArray missing;
    for (INT_PTR i = 0; i < ownNames.GetSize(); ++i) {
        // The comparison is by exact spelling, so this step counts on CompareAndChangeStyle having
        // run before. Run alone, it would list an own "Thin" as missing beside a given "THIN" and
        // delete it.
        if (FindExactName(names, ownNames[i]) == -1)
            missing.Add(ownNames[i]);
    }
    // Deleted in a second pass, after the comparison is complete. With own A, B, C and given A, C,
    // the list holds B alone.
    for (INT_PTR i = 0; i < missing.GetSize(); ++i)
        DeleteFeatureSettingStyle(family, missing[i]);
}
