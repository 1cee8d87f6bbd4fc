/*
 * Connects one hatch record to its property rows. The table kRows drives registration, reading and
 * writing. A read hands the hatch to a callback that fills the row's item. A write hands a copy to
 * a callback that changes it and answers EditChanged, EditUnchanged or EditRefused. The setting
 * row takes its own path through the two converter helpers, since it holds a whole HatchSetting
 * and not a single value.
 */
#include "Hatch2dFeatureProperty.h"

#include "Cp932.h"
#include "FeatureSettingConverter.h"
#include "GeometryTool.h"
#include "Hatch2dFeature.h"
#include "HatchSetting.h"
#include "ParameterItemBase.h"
#include "UserDefinedHatchFormat.h"

#include <gp_Pnt2d.hxx>

#include <iterator>

IMPLEMENT_DYNCREATE(Hatch2dFeatureProperty, ShapeFeaturePropertyBase)

namespace {

// RegisterRows, GetRowValue and SetRowValue share this table. A new row also needs its own branch
// in both callbacks, because their last branch takes whatever is left over as the angle.
const ShapeFeaturePropertyBase::OwnRow kRows[] = {
    {Hatch2dFeatureProperty::RowPoint, ParameterItemTypePoint, "配置点"},
    {Hatch2dFeatureProperty::RowScale, ParameterItemTypeDouble, "倍率"},
    {Hatch2dFeatureProperty::RowAngle, ParameterItemTypeAngle, "角度"},
    {Hatch2dFeatureProperty::RowSetting, ParameterItemTypeSetting, "ハッチング設定"},
};

void ReadHatchSetting(const Hatch2dFeature& hatch, HatchSetting& setting)
{
    FeatureSettingConverter::GetHatchSettingFromFeature(&hatch, &setting);
}

int ApplyHatchSetting(Hatch2dFeature& hatch, const HatchSetting& setting)
{
    return FeatureSettingConverter::SetHatchSettingToFeature(&hatch, &setting);
}

} // namespace

Hatch2dFeatureProperty::Hatch2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString Hatch2dFeatureProperty::GetKindText(FeatureType) const
{
    static const CString text = CStringFromUtf8("ハッチング");
    return text;
}

void Hatch2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kRows, std::size(kRows));
}

int Hatch2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    return GetOwnRowValue<Hatch2dFeature>(kRows, std::size(kRows), rowId, item, init, [&](const Hatch2dFeature& hatch, WORD row) {
        if (row == RowSetting)
            return FillSettingValue<Hatch2dFeature, HatchSetting>(item, ReadHatchSetting);
        const UserDefinedHatchFormat* format = hatch.GetUserDefinedHatchFormat();
        // The pattern rows belong to user-defined patterns only.
        if (format == nullptr)
            item->SetEditable(0);
        // The setting row has already returned above, so only the three pattern rows get here.
        switch (row) {
        case RowPoint:
            return SetPointValue(item, hatch.GetPoint());
        case RowScale:
            return SetNumberValue(item, format != nullptr ? format->GetPatternScale() : 1.0);
        default:
            return SetNumberValue(item, format != nullptr ? format->GetPatternAngle() : 0.0);
        }
    });
}

int Hatch2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    // Handled before the callback below, which refuses a hatch without a user-defined format; the
    // setting does not depend on that format.
    if (rowId == RowSetting)
        return WriteSettingValue<Hatch2dFeature, HatchSetting>(item, ReadHatchSetting, ApplyHatchSetting);
    return SetOwnRowValue<Hatch2dFeature>(kRows, std::size(kRows), rowId, item, [&](Hatch2dFeature& copy) -> int {
        UserDefinedHatchFormat* format = copy.GetUserDefinedHatchFormat();
        if (format == nullptr)
            return EditRefused;
        if (rowId == RowPoint) {
            gp_Pnt2d point;
            if (!ReadPoint(item, point))
                return EditRefused;
            // Compared before the write, so that entering the current point again reports no
            // change.
            if (IsSamePoint(point, copy.GetPoint()))
                return EditUnchanged;
            return copy.SetPoint(point) ? EditChanged : EditRefused;
        }
        double value = 0.0;
        if (!ReadNumber(item, value))
            return EditRefused;
        if (rowId == RowScale) {
            if (value == format->GetPatternScale())
                return EditUnchanged;
            return format->SetPatternScale(value) ? EditChanged : EditRefused;
        }
        // The typed angle goes through CorrectAngle before the comparison, so another way of
        // writing the stored angle counts as unchanged. SetPatternAngle then gets the value as
        // typed.
        if (GeometryTool::CorrectAngle(value) == format->GetPatternAngle())
            return EditUnchanged;
        return format->SetPatternAngle(value) ? EditChanged : EditRefused;
    });
}
