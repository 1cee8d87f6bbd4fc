/*
 * Reverses and repeats edits of the document's setting styles. A Set...Operation call packs family
 * and operation into one kind and copies the values to keep; Undo and Redo unpack the kind and
 * choose one of four steps. Taking a style out and putting it back are opposites, so added and
 * deleted records use the same pair in opposite order, while the two exchanges serve both
 * directions. Free functions and static getters switch on the family to reach the matching
 * document call.
 */
#include "FeatureSettingStylesOperationInfo.h"

#include "BalloonSetting.h"
#include "BalloonSettingStyles.h"
#include "DimensionSetting.h"
#include "DimensionSettingStyles.h"
#include "Draw2dDocument.h"
#include "GeneralFeatureSetting.h"
#include "GeneralFeatureSettingStyles.h"
#include "HatchSetting.h"
#include "HatchSettingStyles.h"
#include "LeadSetting.h"
#include "LeadSettingStyles.h"
#include "PointMarkerSetting.h"
#include "PointMarkerSettingStyles.h"
#include "TextSetting.h"
#include "TextSettingStyles.h"

#include <memory>

IMPLEMENT_DYNCREATE(FeatureSettingStylesOperationInfo, OperationInfoBase)

namespace {

using Info = FeatureSettingStylesOperationInfo;

// Null passes through as null, which lets a record without values go the same way as one with
// them.
FeatureSettingBase* CopySetting(const FeatureSettingBase* setting)
{
    return setting ? setting->CopyObject() : nullptr;
}

// The family's add-or-change and delete operations of the document.
int AddOrChangeStyle(Draw2dDocument& document, int family, const CString& name, const FeatureSettingBase* style)
{
    // Each document call takes its own setting class, so the base pointer is cast down here. A
    // style of another class than the family's reaches the document as null, and an unknown family
    // gives 0, which callers treat as a refusal.
    switch (family) {
    case Info::FamilyGeneral:
        return document.SetGeneralFeatureSettingStyle(name, dynamic_cast<const GeneralFeatureSetting*>(style));
    case Info::FamilyPointMarker:
        return document.SetPointMarkerSettingStyle(name, dynamic_cast<const PointMarkerSetting*>(style));
    case Info::FamilyText:
        return document.SetTextSettingStyle(name, dynamic_cast<const TextSetting*>(style));
    case Info::FamilyLeader:
        return document.SetLeadSettingStyle(name, dynamic_cast<const LeadSetting*>(style));
    case Info::FamilyBalloon:
        return document.SetBalloonSettingStyle(name, dynamic_cast<const BalloonSetting*>(style));
    case Info::FamilyDimension:
        return document.SetDimensionSettingStyle(name, dynamic_cast<const DimensionSetting*>(style));
    case Info::FamilyHatch:
        return document.SetHatchSettingStyle(name, dynamic_cast<const HatchSetting*>(style));
    default:
        return 0;
    }
}

void DeleteStyle(Draw2dDocument& document, int family, const CString& name)
{
    switch (family) {
    case Info::FamilyGeneral:
        document.DeleteGeneralFeatureSettingStyle(name);
        break;
    case Info::FamilyPointMarker:
        document.DeletePointMarkerSettingStyle(name);
        break;
    case Info::FamilyText:
        document.DeleteTextSettingStyle(name);
        break;
    case Info::FamilyLeader:
        document.DeleteLeadSettingStyle(name);
        break;
    case Info::FamilyBalloon:
        document.DeleteBalloonSettingStyle(name);
        break;
    case Info::FamilyDimension:
        document.DeleteDimensionSettingStyle(name);
        break;
    case Info::FamilyHatch:
        document.DeleteHatchSettingStyle(name);
        break;
    default:
        break;
    }
}

} // namespace

const FeatureSettingStylesBase* FeatureSettingStylesOperationInfo::GetDocumentStyles(const Draw2dDocument& document,
    int family)
{
    switch (family) {
    case Info::FamilyGeneral:
        return document.GetGeneralFeatureSettingStyles();
    case Info::FamilyPointMarker:
        return document.GetPointMarkerSettingStyles();
    case Info::FamilyText:
        return document.GetTextSettingStyles();
    case Info::FamilyLeader:
        return document.GetLeadSettingStyles();
    case Info::FamilyBalloon:
        return document.GetBalloonSettingStyles();
    case Info::FamilyDimension:
        return document.GetDimensionSettingStyles();
    case Info::FamilyHatch:
        return document.GetHatchSettingStyles();
    default:
        return nullptr;
    }
}

const FeatureSettingBase* FeatureSettingStylesOperationInfo::GetDocumentSetting(const Draw2dDocument& document, int family)
{
    switch (family) {
    case Info::FamilyGeneral:
        return document.GetGeneralFeatureSetting();
    case Info::FamilyPointMarker:
        return document.GetPointMarkerSetting();
    case Info::FamilyText:
        return document.GetTextSetting();
    case Info::FamilyLeader:
        return document.GetLeadSetting();
    case Info::FamilyBalloon:
        return document.GetBalloonSetting();
    case Info::FamilyDimension:
        return document.GetDimensionSetting();
    case Info::FamilyHatch:
        return document.GetHatchSetting();
    default:
        return nullptr;
    }
}

// A fresh record has kind 3: the general family (0) with the current-name operation (3), and no
// setting.
FeatureSettingStylesOperationInfo::FeatureSettingStylesOperationInfo()
    : m_kind(OperationCurrentName), m_setting(nullptr)
{
}

FeatureSettingStylesOperationInfo::~FeatureSettingStylesOperationInfo()
{
    delete m_setting;
}

void FeatureSettingStylesOperationInfo::StoreSetting(FeatureSettingBase* setting)
{
    delete m_setting;
    m_setting = setting;
}

void FeatureSettingStylesOperationInfo::SetOperation(int family, int operation, const FeatureSettingBase* setting)
{
    StoreSetting(CopySetting(setting));
    // A deleted balloon style gives 4 * 4 + 2 = 18; GetFamily gets 18 / 4 = 4 back and
    // GetOperation 18 % 4 = 2. This holds only while operations stay within 0 to 3.
    m_kind = 4 * family + operation;
}

void FeatureSettingStylesOperationInfo::SetAddOperation(int family, const CString& styleName)
{
    // There is nothing to keep yet: the style's values are read from the document when Undo takes
    // it out, so edits made to it before then are kept as well.
    SetOperation(family, OperationAdded, nullptr);
    m_styleName = styleName;
}

void FeatureSettingStylesOperationInfo::SetChangeOperation(int family, const CString& styleName,
    const FeatureSettingBase* style)
{
    SetOperation(family, OperationChanged, style);
    m_styleName = styleName;
}

void FeatureSettingStylesOperationInfo::SetDeleteOperation(int family, const CString& styleName,
    const FeatureSettingBase* style)
{
    SetOperation(family, OperationDeleted, style);
    m_styleName = styleName;
}

void FeatureSettingStylesOperationInfo::SetCurrentNameOperation(int family, const CString& currentName,
    const FeatureSettingBase* setting)
{
    SetOperation(family, OperationCurrentName, setting);
    m_currentName = currentName;
}

int FeatureSettingStylesOperationInfo::Undo(Draw2dDocument* document)
{
    // The sign needs its own test because integer division rounds toward zero: kind -1 would give
    // family 0 and pass the second check. Kind 27 is the last accepted (family 6), and 28 gives
    // family 7.
    if (document == nullptr || m_kind < 0 || GetFamily() >= FamilyCount)
        return 0;
    switch (GetOperation()) {
    case OperationAdded:
        return TakeStyleOut(document);
    case OperationChanged:
        return ExchangeStyle(document);
    case OperationDeleted:
        return PutStyleBack(document);
    default:
        return ExchangeCurrentName(document);
    }
}

int FeatureSettingStylesOperationInfo::Redo(Draw2dDocument* document)
{
    if (document == nullptr || m_kind < 0 || GetFamily() >= FamilyCount)
        return 0;
    switch (GetOperation()) {
    case OperationAdded:
        return PutStyleBack(document);
    case OperationChanged:
        return ExchangeStyle(document);
    case OperationDeleted:
        return TakeStyleOut(document);
    default:
        return ExchangeCurrentName(document);
    }
}

int FeatureSettingStylesOperationInfo::TakeStyleOut(Draw2dDocument* document)
{
    const FeatureSettingBase* style = GetDocumentStyles(*document, GetFamily())->GetSettingStyle(m_styleName);
    if (style == nullptr)
        return 0;
    // The copy must come before the delete, after which the name no longer leads to the values. It
    // goes into the record for a later PutStyleBack.
    std::unique_ptr<FeatureSettingBase> copy(style->CopyObject());
    DeleteStyle(*document, GetFamily(), m_styleName);
    StoreSetting(copy.release());
    return 1;
}

int FeatureSettingStylesOperationInfo::PutStyleBack(Draw2dDocument* document)
{
    // No kept values means the style has not been taken out, as when an added style is redone
    // without an undo before it.
    if (m_setting == nullptr)
        return 0;
    const int result = AddOrChangeStyle(*document, GetFamily(), m_styleName, m_setting);
    if (result != 1)
        return 0;
    // The document has the style again, so the record lets its copy go; TakeStyleOut reads the
    // values afresh next time. On a refusal above, the copy stays and the call can be repeated.
    StoreSetting(nullptr);
    return 1;
}

int FeatureSettingStylesOperationInfo::ExchangeStyle(Draw2dDocument* document)
{
    const FeatureSettingBase* style = GetDocumentStyles(*document, GetFamily())->GetSettingStyle(m_styleName);
    // A changed style must still exist under its name. Without this check, putting the old values
    // in could add a style instead of changing one.
    if (style == nullptr || m_setting == nullptr)
        return 0;
    std::unique_ptr<FeatureSettingBase> current(style->CopyObject());
    if (AddOrChangeStyle(*document, GetFamily(), m_styleName, m_setting) != 1)
        return 0;
    // With a style changed from A to B, the record holds A; undo puts A in the document and B
    // here, and redo swaps them back.
    StoreSetting(current.release());
    return 1;
}

// The setting and the name go back together, exactly as they were: choosing the name again
// would give the setting the style's values of now, which may have been edited since.
int FeatureSettingStylesOperationInfo::ExchangeCurrentName(Draw2dDocument* document)
{
    const int family = GetFamily();
    // Name and setting are both copied before the restore, which replaces them in the document.
    // They enter the record only after it succeeds, so a refusal leaves the old pair together.
    const CString currentName = GetDocumentStyles(*document, family)->GetCurrentSettingStyleName();
    std::unique_ptr<FeatureSettingBase> current(CopySetting(GetDocumentSetting(*document, family)));
    if (document->RestoreFeatureSetting(family, m_setting, m_currentName) != 1)
        return 0;
    StoreSetting(current.release());
    m_currentName = currentName;
    return 1;
}

void FeatureSettingStylesOperationInfo::Copy(const OperationInfoBase* other)
{
    const auto* source = dynamic_cast<const FeatureSettingStylesOperationInfo*>(other);
    // A record of another class is ignored and leaves this one unchanged.
    if (source == nullptr || source == this)
        return;
    // Each record deletes its setting in its destructor, so the copy needs a setting of its own;
    // sharing the pointer would free it twice.
    StoreSetting(CopySetting(source->m_setting));
    m_kind = source->m_kind;
    m_currentName = source->m_currentName;
    m_styleName = source->m_styleName;
}
