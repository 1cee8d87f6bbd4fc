/*
 * Connects an infinite line or a ray to the same two property rows, a point and a direction. The
 * two feature classes share no type used here for these operations, so GetRowValue and SetRowValue
 * look at the feature's type and run the matching instance of the templates FillLineRow and
 * ChangeLine.
 */
#include "InfiniteLine2dFeatureProperty.h"

#include "Cp932.h"
#include "InfiniteLine2dFeature.h"
#include "ParameterItemBase.h"
#include "SemiInfiniteLine2dFeature.h"

#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>

#include <cfloat>
#include <cmath>
#include <iterator>

IMPLEMENT_DYNCREATE(InfiniteLine2dFeatureProperty, ShapeFeaturePropertyBase)

namespace {

using Base = ShapeFeaturePropertyBase;

const Base::OwnRow kRows[] = {
    {InfiniteLine2dFeatureProperty::RowPoint, ParameterItemTypePoint, "通過点"},
    {InfiniteLine2dFeatureProperty::RowDirection, ParameterItemTypePoint, "方向ベクトル"},
};

/// Both classes hold a point and a unit direction with the same operations.
template <class F>
int FillLineRow(WORD rowId, ParameterItemBase* item, const F& line)
{
    if (rowId == InfiniteLine2dFeatureProperty::RowPoint)
        return Base::SetPointValue(item, line.GetPoint());
    // The direction's X and Y travel in a point item, because the row is declared as a point.
    const gp_Dir2d& direction = line.GetDirection();
    return Base::SetPointValue(item, gp_Pnt2d(direction.X(), direction.Y()));
}

// Expects a value already read from the item. The point is stored as given; the direction is first
// scaled to length 1.
template <class F>
int ChangeLine(WORD rowId, const gp_Pnt2d& value, F& copy)
{
    if (rowId == InfiniteLine2dFeatureProperty::RowPoint) {
        if (Base::IsSamePoint(value, copy.GetPoint()))
            return Base::EditUnchanged;
        return copy.SetPoint(value) ? Base::EditChanged : Base::EditRefused;
    }
    // hypot keeps huge components from overflowing to a zero direction.
    const double length = std::hypot(value.X(), value.Y());
    // Written as a negated comparison so that a NaN length is refused too, as every comparison
    // with NaN is false. A length of zero, or one too small to divide by with full precision, is
    // refused as well.
    if (!(length > DBL_MIN))
        return Base::EditRefused;
    // For (3, 4) the length is 5 and the direction becomes (0.6, 0.8). Typing (30, 40) afterwards
    // gives the same direction and so counts as unchanged.
    const gp_Dir2d direction(value.X() / length, value.Y() / length);
    if (direction.X() == copy.GetDirection().X() && direction.Y() == copy.GetDirection().Y())
        return Base::EditUnchanged;
    return copy.SetDirection(direction) ? Base::EditChanged : Base::EditRefused;
}

} // namespace

InfiniteLine2dFeatureProperty::InfiniteLine2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString InfiniteLine2dFeatureProperty::GetKindText(FeatureType type) const
{
    static const CString line = CStringFromUtf8("無限線");
    static const CString ray = CStringFromUtf8("半無限線");
    return type == FeatureTypeSemiInfiniteLine ? ray : line;
}

void InfiniteLine2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kRows, std::size(kRows));
}

int InfiniteLine2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    const Feature2dBase* feature = GetTargetFeature();
    // The template argument must match the real class of the feature. With no feature the call
    // falls through to the infinite line version below.
    if (feature != nullptr && feature->GetFeatureType() == FeatureTypeSemiInfiniteLine) {
        return GetOwnRowValue<SemiInfiniteLine2dFeature>(kRows, std::size(kRows), rowId, item, init,
            [&](const SemiInfiniteLine2dFeature& ray, WORD row) { return FillLineRow(row, item, ray); });
    }
    return GetOwnRowValue<InfiniteLine2dFeature>(kRows, std::size(kRows), rowId, item, init,
        [&](const InfiniteLine2dFeature& line, WORD row) { return FillLineRow(row, item, line); });
}

int InfiniteLine2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    gp_Pnt2d value;
    // Rows up to ShapeRowLast are left to SetOwnRowValue and need not hold a point. For the rows
    // above it the point is read once here, and a failed read stops before the feature is looked
    // up.
    if (rowId > ShapeRowLast && !ReadPoint(item, value))
        return 0;
    const Feature2dBase* feature = GetTargetFeature();
    if (feature != nullptr && feature->GetFeatureType() == FeatureTypeSemiInfiniteLine) {
        return SetOwnRowValue<SemiInfiniteLine2dFeature>(kRows, std::size(kRows), rowId, item,
            [&](SemiInfiniteLine2dFeature& copy) { return ChangeLine(rowId, value, copy); });
    }
    return SetOwnRowValue<InfiniteLine2dFeature>(kRows, std::size(kRows), rowId, item,
        [&](InfiniteLine2dFeature& copy) { return ChangeLine(rowId, value, copy); });
}
