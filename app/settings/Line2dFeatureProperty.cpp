/*
 * Shows the two ends of a line segment as point rows and writes an edited end back. One row table
 * serves registration, reading and writing, and the base class passes the line to the lambdas.
 */
#include "Line2dFeatureProperty.h"

#include "Cp932.h"
#include "Line2dFeature.h"
#include "ParameterItemBase.h"

#include <gp_Pnt2d.hxx>

#include <iterator>

IMPLEMENT_DYNCREATE(Line2dFeatureProperty, ShapeFeaturePropertyBase)

namespace {

const ShapeFeaturePropertyBase::OwnRow kRows[] = {
    {Line2dFeatureProperty::RowStartPoint, ParameterItemTypePoint, "始点"},
    {Line2dFeatureProperty::RowEndPoint, ParameterItemTypePoint, "終点"},
};

} // namespace

Line2dFeatureProperty::Line2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString Line2dFeatureProperty::GetKindText(FeatureType) const
{
    static const CString text = CStringFromUtf8("線");
    return text;
}

void Line2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kRows, std::size(kRows));
}

int Line2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    return GetOwnRowValue<Line2dFeature>(kRows, std::size(kRows), rowId, item, init, [&](const Line2dFeature& line, WORD row) {
        return SetPointValue(item, row == RowStartPoint ? line.GetStartPoint() : line.GetEndPoint());
    });
}

int Line2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    gp_Pnt2d point;
    // The point is read before the edit begins, so an unreadable item returns 0 with the line
    // untouched. Rows up to ShapeRowLast skip this test and go straight to SetOwnRowValue.
    if (rowId > ShapeRowLast && !ReadPoint(item, point))
        return 0;
    return SetOwnRowValue<Line2dFeature>(kRows, std::size(kRows), rowId, item, [&](Line2dFeature& copy) -> int {
        // Anything but the start row means the end: row 12 gives false, so the end point is both
        // compared and set.
        const bool start = rowId == RowStartPoint;
        if (IsSamePoint(point, start ? copy.GetStartPoint() : copy.GetEndPoint()))
            return EditUnchanged;
        return (start ? copy.SetStartPoint(point) : copy.SetEndPoint(point)) ? EditChanged : EditRefused;
    });
}
