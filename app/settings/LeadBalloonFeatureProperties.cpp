/*
 * Shows the data of a lead or a balloon as property rows and writes edited rows back. Two row
 * tables drive both classes: the same table registers the rows, and goes with a lambda to the base
 * class when a row is read or written. An edit lambda compares the new value with the present one,
 * sets it, and answers unchanged, refused or changed. The chosen point index lives in the property
 * object, not in the feature, and ties the point-number row to the coordinate row.
 */
#include "LeadBalloonFeatureProperties.h"

#include "Balloon2dFeature.h"
#include "BalloonSetting.h"
#include "Cp932.h"
#include "FeatureCreator.h"
#include "FeatureSettingConverter.h"
#include "Lead2dFeature.h"
#include "LeadSetting.h"
#include "ParameterItemBase.h"
#include "TextParameterItem.h"

#include <gp_Pnt2d.hxx>

#include <iterator>

IMPLEMENT_DYNCREATE(Lead2dFeatureProperty, ShapeFeaturePropertyBase)
IMPLEMENT_DYNCREATE(Balloon2dFeatureProperty, ShapeFeaturePropertyBase)

namespace {

using Base = ShapeFeaturePropertyBase;

// The setting row is the one that GetRowValue serves from its default branch, so a row added here
// needs a case of its own there, and another in SetRowValue if it can be edited.
const Base::OwnRow kLeadRows[] = {
    {Lead2dFeatureProperty::RowText, ParameterItemTypeText, "文字列"},
    {Lead2dFeatureProperty::RowPointCount, ParameterItemTypeInteger, "点列数", 1},
    {Lead2dFeatureProperty::RowPointNumber, ParameterItemTypeList, "点列番号"},
    {Lead2dFeatureProperty::RowPoint, ParameterItemTypePoint, "座標"},
    {Lead2dFeatureProperty::RowTextPlacement, ParameterItemTypeList, "文字の位置"},
    {Lead2dFeatureProperty::RowTextPoint, ParameterItemTypePoint, "文字配置座標"},
    {Lead2dFeatureProperty::RowSetting, ParameterItemTypeSetting, "引き出し線設定"},
};

const Base::OwnRow kBalloonRows[] = {
    {Balloon2dFeatureProperty::RowText, ParameterItemTypeText, "文字列"},
    {Balloon2dFeatureProperty::RowPointCount, ParameterItemTypeInteger, "点列数", 1},
    {Balloon2dFeatureProperty::RowPointNumber, ParameterItemTypeList, "点列番号"},
    {Balloon2dFeatureProperty::RowPoint, ParameterItemTypePoint, "座標"},
    {Balloon2dFeatureProperty::RowSetting, ParameterItemTypeSetting, "バルーン設定"},
};

// The order matters: GetTextPosFreeMode is passed directly as the selection, so entry 0 must stay
// "follows the setting" and entry 1 "placed freely". SetRowValue reads the same numbers back.
constexpr const char* kTextPlacementOptions = "引き出し線設定に従う|自由に配置";

// With a count of 3, indexes 0 to 2 pass and 3 fails; with a count of 0 nothing passes. The chosen
// index is kept apart from the feature, so it has to be tested before each point access.
bool IsIndexIn(int index, int count)
{
    return index >= 0 && index < count;
}

/// A text row edited in the several-line text dialog.
int SetTextValue(ParameterItemBase* item, const CString& text, int allowEmpty)
{
    // A null item or one of another kind fails the cast, and the row then reports 0.
    auto* target = dynamic_cast<TextParameterItem*>(item);
    if (target == nullptr)
        return 0;
    // Both flags are set before the text, so SetText already runs with them in force.
    target->SetMultiLine(1);
    target->SetEmptyTextAllowed(allowEmpty);
    return target->SetText(text);
}

// Returns 0 for a null item, for one that holds no text and when GetText fails; use the text only
// after a 1.
int ReadText(const ParameterItemBase* item, CString& text)
{
    const auto* source = dynamic_cast<const TextParameterItem*>(item);
    return source != nullptr && source->GetText(text) ? 1 : 0;
}

/// A point-number row: the chosen number becomes the object's selected point; the document is
/// not touched. A number past this feature's end is taken too, since several features may share
/// the list.
int SelectPoint(const Base& property, const ParameterItemBase* item, int& selectedIndex)
{
    int selection = 0;
    // The index is 0-based, so a selection of 2 means the third point. Negative selections are
    // refused, and without a target feature the old index stays.
    if (property.GetTargetFeature() == nullptr || !Base::ReadSelection(item, selection) || selection < 0)
        return 0;
    selectedIndex = selection;
    return 1;
}

void ReadLeadSetting(const Lead2dFeature& lead, LeadSetting& setting)
{
    FeatureSettingConverter::GetLeadSettingFromFeature(&lead, &setting);
}

// The lead is updated only after it has taken the setting, and both steps must succeed for a
// nonzero result.
int ApplyLeadSetting(Lead2dFeature& lead, const LeadSetting& setting)
{
    return FeatureSettingConverter::SetLeadSettingToFeature(&lead, &setting) && FeatureCreator::UpdateLeadFeature(&lead);
}

void ReadBalloonSetting(const Balloon2dFeature& balloon, BalloonSetting& setting)
{
    FeatureSettingConverter::GetBalloonSettingFromFeature(&balloon, &setting);
}

// Unlike a lead, a balloon gets no update call after its setting is written.
int ApplyBalloonSetting(Balloon2dFeature& balloon, const BalloonSetting& setting)
{
    return FeatureSettingConverter::SetBalloonSettingToFeature(&balloon, &setting);
}

} // namespace

// ---- lead ----

Lead2dFeatureProperty::Lead2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString Lead2dFeatureProperty::GetKindText(FeatureType) const
{
    // Converted once, on the first call, and then shared by all objects of the class.
    static const CString text = CStringFromUtf8("引き出し線");
    return text;
}

void Lead2dFeatureProperty::CopyFrom(const FeaturePropertyBase* other)
{
    // The base fields are copied from whatever object is given; the chosen point is taken only
    // from another lead property and otherwise keeps its value.
    ShapeFeaturePropertyBase::CopyFrom(other);
    if (const auto* source = dynamic_cast<const Lead2dFeatureProperty*>(other))
        m_selectedIndex = source->m_selectedIndex;
}

void Lead2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kLeadRows, std::size(kLeadRows));
}

int Lead2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    return GetOwnRowValue<Lead2dFeature>(kLeadRows, std::size(kLeadRows), rowId, item, init, [&](const Lead2dFeature& lead, WORD row) {
        const int count = lead.GetPointSize();
        switch (row) {
        case RowText:
            return SetTextValue(item, lead.GetText(), 1);
        case RowPointCount:
            return SetIntegerValue(item, count);
        case RowPointNumber:
            return SetPointNumberValue(item, count, m_selectedIndex, init);
        case RowPoint:
            // An index past the end is no failure: with 3 points and index 4 the row answers 1 and
            // the item gets no coordinates.
            return IsIndexIn(m_selectedIndex, count) ? SetPointValue(item, lead.GetPoint(m_selectedIndex)) : 1;
        case RowTextPlacement:
            return SetChoiceValue(item, kTextPlacementOptions, lead.GetTextPosFreeMode(), init);
        case RowTextPoint:
            // This can only take editability away. An item that was already read-only stays so
            // even while the text is placed freely.
            item->SetEditable(item->IsEditable() && lead.GetTextPosFreeMode() ? 1 : 0);
            return SetPointValue(item, lead.GetTextPoint());
        default:
            return FillSettingValue<Lead2dFeature, LeadSetting>(item, ReadLeadSetting);
        }
    });
}

int Lead2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    // Choosing a point changes this object alone, so it is dealt with before the paths that edit
    // the lead.
    if (rowId == RowPointNumber)
        return SelectPoint(*this, item, m_selectedIndex);
    // The reader and the writer are passed as a pair; the lead update is part of ApplyLeadSetting,
    // since the update at the end of the lambda below is not reached for this row.
    if (rowId == RowSetting)
        return WriteSettingValue<Lead2dFeature, LeadSetting>(item, ReadLeadSetting, ApplyLeadSetting);
    // A case that returns has changed nothing; a case that breaks has set a value and goes on to
    // the shared update at the end.
    return SetOwnRowValue<Lead2dFeature>(kLeadRows, std::size(kLeadRows), rowId, item, [&](Lead2dFeature& copy) -> int {
        switch (rowId) {
        case RowText: {
            CString text;
            if (!ReadText(item, text))
                return EditRefused;
            if (text == copy.GetText())
                return EditUnchanged;
            if (!copy.SetText(text))
                return EditRefused;
            break;
        }
        case RowPoint: {
            gp_Pnt2d point;
            // The index test must stay ahead of the GetPoint call below, which uses the index as
            // it is.
            if (!ReadPoint(item, point) || !IsIndexIn(m_selectedIndex, copy.GetPointSize()))
                return EditRefused;
            if (IsSamePoint(point, copy.GetPoint(m_selectedIndex)))
                return EditUnchanged;
            if (!copy.SetPoint(m_selectedIndex, point))
                return EditRefused;
            break;
        }
        case RowTextPlacement: {
            int selection = 0;
            if (!ReadSelection(item, selection))
                return EditRefused;
            // Every selection other than 1 counts as following the setting, which also makes the
            // value comparable with the stored mode.
            const int free = selection == 1 ? 1 : 0;
            if (free == copy.GetTextPosFreeMode())
                return EditUnchanged;
            copy.SetTextPosFreeMode(free);
            break;
        }
        case RowTextPoint: {
            gp_Pnt2d point;
            // The text follows the lead setting unless it is placed freely.
            if (!ReadPoint(item, point) || !copy.GetTextPosFreeMode())
                return EditRefused;
            if (IsSamePoint(point, copy.GetTextPoint()))
                return EditUnchanged;
            if (!copy.SetTextPoint(point))
                return EditRefused;
            break;
        }
        // The point count ends here, so it can be shown but not edited.
        default:
            return EditRefused;
        }
        // Text, point, mode and text position all pass through this update; if it fails, the edit
        // is refused although the setter succeeded.
        return FeatureCreator::UpdateLeadFeature(&copy) ? EditChanged : EditRefused;
    });
}

// ---- balloon ----

Balloon2dFeatureProperty::Balloon2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString Balloon2dFeatureProperty::GetKindText(FeatureType) const
{
    static const CString text = CStringFromUtf8("バルーン");
    return text;
}

void Balloon2dFeatureProperty::CopyFrom(const FeaturePropertyBase* other)
{
    ShapeFeaturePropertyBase::CopyFrom(other);
    // A source of another class, a lead property for instance, leaves the chosen point alone.
    if (const auto* source = dynamic_cast<const Balloon2dFeatureProperty*>(other))
        m_selectedIndex = source->m_selectedIndex;
}

void Balloon2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kBalloonRows, std::size(kBalloonRows));
}

int Balloon2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    return GetOwnRowValue<Balloon2dFeature>(kBalloonRows, std::size(kBalloonRows), rowId, item, init,
        [&](const Balloon2dFeature& balloon, WORD row) {
            // Counts the leader's points; the point number and coordinate rows below are both
            // measured against it.
            const int count = balloon.GetLeadPointSize();
            switch (row) {
            case RowText:
                // The 0 marks empty text as not allowed, where the lead passes 1.
                return SetTextValue(item, balloon.GetText(), 0);
            case RowPointCount:
                return SetIntegerValue(item, count);
            case RowPointNumber:
                return SetPointNumberValue(item, count, m_selectedIndex, init);
            case RowPoint:
                return IsIndexIn(m_selectedIndex, count) ? SetPointValue(item, balloon.GetLeadPoint(m_selectedIndex)) : 1;
            default:
                return FillSettingValue<Balloon2dFeature, BalloonSetting>(item, ReadBalloonSetting);
            }
        });
}

int Balloon2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    // Same order as for the lead: the point choice touches no feature, and the setting has its own
    // write path.
    if (rowId == RowPointNumber)
        return SelectPoint(*this, item, m_selectedIndex);
    if (rowId == RowSetting)
        return WriteSettingValue<Balloon2dFeature, BalloonSetting>(item, ReadBalloonSetting, ApplyBalloonSetting);
    return SetOwnRowValue<Balloon2dFeature>(kBalloonRows, std::size(kBalloonRows), rowId, item, [&](Balloon2dFeature& copy) -> int {
        if (rowId == RowText) {
            CString text;
            if (!ReadText(item, text))
                return EditRefused;
            if (text == copy.GetText())
                return EditUnchanged;
            // The setter's result decides at once, as no update follows for a balloon.
            return copy.SetText(text) ? EditChanged : EditRefused;
        }
        gp_Pnt2d point;
        // The tests run left to right: rows other than the point are refused before the item is
        // read, and the index is checked before GetLeadPoint uses it. With 2 leader points, index
        // 2 is refused.
        if (rowId != RowPoint || !ReadPoint(item, point) || !IsIndexIn(m_selectedIndex, copy.GetLeadPointSize()))
            return EditRefused;
        if (IsSamePoint(point, copy.GetLeadPoint(m_selectedIndex)))
            return EditUnchanged;
        return copy.SetLeadPoint(m_selectedIndex, point) ? EditChanged : EditRefused;
    });
}
