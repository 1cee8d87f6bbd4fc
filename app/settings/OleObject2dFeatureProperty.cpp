/*
 * Shows an embedded object's placement point, size and setting as rows and writes edits back.
 * Reading goes through one lambda for all four rows. Writing splits in two: the setting row is
 * compared and applied as a whole in SetRowValue, while the point, width and height go through
 * ChangeObject. Both paths answer unchanged when the value is already there.
 */
#include "OleObject2dFeatureProperty.h"

#include "Cp932.h"
#include "FeatureSettingConverter.h"
#include "OleObject2dFeature.h"
#include "OleObjectSetting.h"
#include "ParameterItemBase.h"

#include <gp_Pnt2d.hxx>

#include <iterator>

IMPLEMENT_DYNCREATE(OleObject2dFeatureProperty, ShapeFeaturePropertyBase)

namespace {

const ShapeFeaturePropertyBase::OwnRow kRows[] = {
    {OleObject2dFeatureProperty::RowPoint, ParameterItemTypePoint, "配置点"},
    {OleObject2dFeatureProperty::RowWidth, ParameterItemTypeLength, "幅"},
    {OleObject2dFeatureProperty::RowHeight, ParameterItemTypeLength, "高さ"},
    {OleObject2dFeatureProperty::RowSetting, ParameterItemTypeSetting, "オブジェクト設定"},
};

// Handles the point first and treats every other row as a number, width or height. The setting row
// must therefore be taken out beforehand, as SetRowValue does.
int ChangeObject(WORD rowId, const ParameterItemBase* item, OleObject2dFeature& copy)
{
    using Base = ShapeFeaturePropertyBase;
    if (rowId == OleObject2dFeatureProperty::RowPoint) {
        gp_Pnt2d point;
        if (!Base::ReadPoint(item, point))
            return Base::EditRefused;
        if (Base::IsSamePoint(point, copy.GetPoint()))
            return Base::EditUnchanged;
        return copy.SetPoint(point) ? Base::EditChanged : Base::EditRefused;
    }
    double value = 0.0;
    if (!Base::ReadNumber(item, value))
        return Base::EditRefused;
    const bool width = rowId == OleObject2dFeatureProperty::RowWidth;
    // Numbers are compared exactly, while points go through IsSamePoint. With a width of 40,
    // typing 40 is unchanged and 40.5 goes on to SetWidth.
    if (value == (width ? copy.GetWidth() : copy.GetHeight()))
        return Base::EditUnchanged;
    return (width ? copy.SetWidth(value) : copy.SetHeight(value)) ? Base::EditChanged : Base::EditRefused;
}

} // namespace

OleObject2dFeatureProperty::OleObject2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString OleObject2dFeatureProperty::GetKindText(FeatureType) const
{
    static const CString text = CStringFromUtf8("オブジェクト");
    return text;
}

void OleObject2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kRows, std::size(kRows));
}

int OleObject2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    return GetOwnRowValue<OleObject2dFeature>(kRows, std::size(kRows), rowId, item, init,
        [&](const OleObject2dFeature& object, WORD row) {
            switch (row) {
            case RowPoint:
                return SetPointValue(item, object.GetPoint());
            case RowWidth:
                return SetNumberValue(item, object.GetWidth());
            case RowHeight:
                return SetNumberValue(item, object.GetHeight());
            // The setting row: its value is built afresh from the object at each read.
            default: {
                OleObjectSetting setting;
                FeatureSettingConverter::GetOleObjectSettingFromFeature(&object, &setting);
                return SetSettingValue(item, setting);
            }
            }
        });
}

int OleObject2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    if (rowId == RowSetting) {
        const OleObjectSetting* edited = ReadSetting<OleObjectSetting>(item);
        // An item without a setting of this type ends here with 0, before any edit is started.
        if (edited == nullptr)
            return 0;
        return EditTarget<OleObject2dFeature>(item, [&](OleObject2dFeature& copy) -> int {
            // The present setting is read from the object in the same form as the edited one, so
            // that the two can be compared and an unaltered setting is not written.
            OleObjectSetting shown;
            FeatureSettingConverter::GetOleObjectSettingFromFeature(&copy, &shown);
            if (shown.IsEqual(edited))
                return EditUnchanged;
            return FeatureSettingConverter::SetOleObjectSettingToFeature(&copy, edited) ? EditChanged : EditRefused;
        });
    }
    return SetOwnRowValue<OleObject2dFeature>(kRows, std::size(kRows), rowId, item,
        [&](OleObject2dFeature& copy) { return ChangeObject(rowId, item, copy); });
}
