/*
 * Lets one record serve undo and redo of a replaced feature setting by swapping what it holds with
 * what the document holds. SetSettingOperation fills it before the replacement; from then on Undo
 * and Redo both run Exchange, so each successful call leaves the record ready for the opposite
 * one. The record owns its setting, and StoreSetting is where the old one is freed and the new one
 * taken.
 */
#include "FeatureSettingOperationInfo.h"

#include "FeatureSettingBase.h"
#include "FeatureSettingStylesBase.h"
#include "Draw2dDocument.h"
#include "FeatureSettingStylesOperationInfo.h"

#include <memory>

IMPLEMENT_DYNCREATE(FeatureSettingOperationInfo, OperationInfoBase)

namespace {

// The family of FeatureSettingStylesOperationInfo per kind: point marker, text, balloon,
// leader, dimension, hatch.
constexpr int kFamily[] = {FeatureSettingStylesOperationInfo::FamilyPointMarker,
    FeatureSettingStylesOperationInfo::FamilyText, FeatureSettingStylesOperationInfo::FamilyBalloon,
    FeatureSettingStylesOperationInfo::FamilyLeader, FeatureSettingStylesOperationInfo::FamilyDimension,
    FeatureSettingStylesOperationInfo::FamilyHatch};

} // namespace

FeatureSettingOperationInfo::FeatureSettingOperationInfo()
    : m_kind(KindPointMarker), m_setting(nullptr)
{
}

FeatureSettingOperationInfo::~FeatureSettingOperationInfo()
{
    delete m_setting;
}

void FeatureSettingOperationInfo::StoreSetting(FeatureSettingBase* setting)
{
    delete m_setting;
    m_setting = setting;
}

void FeatureSettingOperationInfo::SetSettingOperation(int kind, const FeatureSettingBase* setting,
    const CString& styleName)
{
    // The copy is made before StoreSetting frees the old setting, so passing this record's own
    // setting works too.
    StoreSetting(setting ? setting->CopyObject() : nullptr);
    m_kind = kind;
    m_styleName = styleName;
}

int FeatureSettingOperationInfo::Undo(Draw2dDocument* document)
{
    return Exchange(document);
}

int FeatureSettingOperationInfo::Redo(Draw2dDocument* document)
{
    return Exchange(document);
}

// The setting and the name go back together, exactly as they were (choosing the name after
// a replacement would give the setting the style's values of now).
int FeatureSettingOperationInfo::Exchange(Draw2dDocument* document)
{
    if (document == nullptr || m_setting == nullptr || m_kind < KindPointMarker || m_kind > KindHatch)
        return 0;
    // Kinds and families are numbered differently, hence the table: a balloon is kind 2 but family
    // 4. The range check above keeps the index inside it.
    const int family = kFamily[m_kind];
    using StylesInfo = FeatureSettingStylesOperationInfo;
    // Both have to be read before the restore overwrites them. If the document refuses, the
    // unique_ptr frees the copy and the record stays as it was.
    std::unique_ptr<FeatureSettingBase> current(StylesInfo::GetDocumentSetting(*document, family)->CopyObject());
    const CString currentName = StylesInfo::GetDocumentStyles(*document, family)->GetCurrentSettingStyleName();
    if (document->RestoreFeatureSetting(family, m_setting, m_styleName) != 1)
        return 0;
    StoreSetting(current.release());
    m_styleName = currentName;
    return 1;
}

void FeatureSettingOperationInfo::Copy(const OperationInfoBase* other)
{
    const auto* source = dynamic_cast<const FeatureSettingOperationInfo*>(other);
    if (source == nullptr || source == this)
        return;
    StoreSetting(source->m_setting ? source->m_setting->CopyObject() : nullptr);
    m_kind = source->m_kind;
    m_styleName = source->m_styleName;
}
