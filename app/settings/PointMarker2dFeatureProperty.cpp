/*
 * Shows and edits a point marker's position and its marker setting in a property list. The
 * position is handled as a plain point, compared with the old one before it is stored. The setting
 * goes through FeatureSettingConverter in both directions, by way of two small functions handed to
 * the base class templates.
 */
#include "PointMarker2dFeatureProperty.h"

#include "Cp932.h"
#include "FeatureSettingConverter.h"
#include "ParameterItemBase.h"
#include "PointMarker2dFeature.h"
#include "PointMarkerSetting.h"

#include <gp_Pnt2d.hxx>

#include <iterator>

IMPLEMENT_DYNCREATE(PointMarker2dFeatureProperty, ShapeFeaturePropertyBase)

namespace {

const ShapeFeaturePropertyBase::OwnRow kRows[] = {
    {PointMarker2dFeatureProperty::RowPoint, ParameterItemTypePoint, "座標"},
    {PointMarker2dFeatureProperty::RowSetting, ParameterItemTypeSetting, "点設定"},
};

// Adapts the converter, which takes pointers, to the reference form in which the templates receive
// it; used for showing the setting and again for writing it.
void ReadMarkerSetting(const PointMarker2dFeature& marker, PointMarkerSetting& setting)
{
    FeatureSettingConverter::GetPointMarkerSettingFromFeature(&marker, &setting);
}

int ApplyMarkerSetting(PointMarker2dFeature& marker, const PointMarkerSetting& setting)
{
    return FeatureSettingConverter::SetPointMarkerSettingToFeature(&marker, &setting);
}

} // namespace

PointMarker2dFeatureProperty::PointMarker2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString PointMarker2dFeatureProperty::GetKindText(FeatureType) const
{
    static const CString text = CStringFromUtf8("点");
    return text;
}

void PointMarker2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kRows, std::size(kRows));
}

int PointMarker2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    return GetOwnRowValue<PointMarker2dFeature>(kRows, std::size(kRows), rowId, item, init,
        [&](const PointMarker2dFeature& marker, WORD row) {
            if (row == RowPoint)
                return SetPointValue(item, marker.GetPoint());
            // Reached for RowSetting, the one other row in the table.
            return FillSettingValue<PointMarker2dFeature, PointMarkerSetting>(item, ReadMarkerSetting);
        });
}

int PointMarker2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    // Leaves early because a setting item holds no point; the code below deals with coordinates
    // only.
    if (rowId == RowSetting)
        return WriteSettingValue<PointMarker2dFeature, PointMarkerSetting>(item, ReadMarkerSetting, ApplyMarkerSetting);
    gp_Pnt2d point;
    // For a row other than RowPoint the point is left unread at its default, so the lambda is
    // meaningful for RowPoint alone.
    if (rowId == RowPoint && !ReadPoint(item, point))
        return 0;
    return SetOwnRowValue<PointMarker2dFeature>(kRows, std::size(kRows), rowId, item, [&](PointMarker2dFeature& copy) -> int {
        // The same position again is reported as unchanged, without calling SetPoint.
        if (IsSamePoint(point, copy.GetPoint()))
            return EditUnchanged;
        return copy.SetPoint(point) ? EditChanged : EditRefused;
    });
}
