/*
 * Shows and edits the points of polylines and B-spline curves one at a time in a property list.
 * Each object keeps a 0-based m_selectedIndex: choosing a number in the point-number row changes
 * only that index, and the coordinate row then reads or writes the point it names. The index is
 * not clamped when it is set, so the readers and writers of the coordinate row test it against the
 * feature's current point count first. The two classes run the same steps and differ in the degree
 * row and in how the feature numbers its points.
 */
#include "PointListFeatureProperties.h"

#include "BSplineCurve2dFeature.h"
#include "Cp932.h"
#include "ParameterItemBase.h"
#include "Polyline2dFeature.h"

#include <gp_Pnt2d.hxx>

#include <iterator>

IMPLEMENT_DYNCREATE(Polyline2dFeatureProperty, ShapeFeaturePropertyBase)
IMPLEMENT_DYNCREATE(BSplineCurve2dFeatureProperty, ShapeFeaturePropertyBase)

namespace {

// The same table goes to RegisterRows, GetRowValue and SetRowValue, so a row added here also needs
// its case in the lambdas of the last two.
const ShapeFeaturePropertyBase::OwnRow kPolylineRows[] = {
    {Polyline2dFeatureProperty::RowPointCount, ParameterItemTypeInteger, "点列数", 1},
    {Polyline2dFeatureProperty::RowPointNumber, ParameterItemTypeList, "点列番号"},
    {Polyline2dFeatureProperty::RowPoint, ParameterItemTypePoint, "座標"},
};

const ShapeFeaturePropertyBase::OwnRow kBSplineRows[] = {
    {BSplineCurve2dFeatureProperty::RowDegree, ParameterItemTypeInteger, "次数", 1},
    {BSplineCurve2dFeatureProperty::RowPointCount, ParameterItemTypeInteger, "点列数", 1},
    {BSplineCurve2dFeatureProperty::RowPointNumber, ParameterItemTypeList, "点列番号"},
    {BSplineCurve2dFeatureProperty::RowPoint, ParameterItemTypePoint, "座標"},
};

// Half-open test: with a count of 4 the indices 0 to 3 pass; with a count of 0 none does.
bool IsIndexIn(int index, int count)
{
    return index >= 0 && index < count;
}

/// A point-number row: the chosen number becomes the object's selected point; the document is
/// not touched. Any number is taken, also one past the end of this feature (several features
/// may be shown with one list).
int SelectPoint(const ShapeFeaturePropertyBase& property, const ParameterItemBase* item, int& selectedIndex)
{
    // Returns 0 and leaves the index as it was when there is no target feature, the item yields no
    // selection or the number is negative.
    int selection = 0;
    if (property.GetTargetFeature() == nullptr || !ShapeFeaturePropertyBase::ReadSelection(item, selection) || selection < 0)
        return 0;
    selectedIndex = selection;
    return 1;
}

} // namespace

// ---- polyline ----

Polyline2dFeatureProperty::Polyline2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString Polyline2dFeatureProperty::GetKindText(FeatureType) const
{
    static const CString text = CStringFromUtf8("連続線");
    return text;
}

void Polyline2dFeatureProperty::CopyFrom(const FeaturePropertyBase* other)
{
    // The base fields are copied whatever the source is; the index only when the source is also a
    // polyline property, since the cast gives null for another class or a null pointer.
    ShapeFeaturePropertyBase::CopyFrom(other);
    if (const auto* source = dynamic_cast<const Polyline2dFeatureProperty*>(other))
        m_selectedIndex = source->m_selectedIndex;
}

void Polyline2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kPolylineRows, std::size(kPolylineRows));
}

int Polyline2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    return GetOwnRowValue<Polyline2dFeature>(kPolylineRows, std::size(kPolylineRows), rowId, item, init,
        [&](const Polyline2dFeature& polyline, WORD row) {
            // Counted anew on each read, so an index kept from before an edit is compared with the
            // points the polyline has now.
            const int count = polyline.GetPointSize();
            switch (row) {
            case RowPointCount:
                return SetIntegerValue(item, count);
            case RowPointNumber:
                return SetPointNumberValue(item, count, m_selectedIndex, init);
            // With 4 points, index 3 reads GetPoint(4); index 4 is out of range, so the item gets
            // no coordinates and the result is still 1.
            default:
                // The polyline counts its points from 1.
                return IsIndexIn(m_selectedIndex, count) ? SetPointValue(item, polyline.GetPoint(m_selectedIndex + 1)) : 1;
            }
        });
}

int Polyline2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    // Handled before ReadPoint because this row's item carries a list selection and not a point.
    if (rowId == RowPointNumber)
        return SelectPoint(*this, item, m_selectedIndex);
    gp_Pnt2d point;
    // An item that yields no point is turned down here, before SetOwnRowValue is entered. Rows up
    // to ShapeRowLast are not point rows and go on to it unread.
    if (rowId > ShapeRowLast && !ReadPoint(item, point))
        return 0;
    return SetOwnRowValue<Polyline2dFeature>(kPolylineRows, std::size(kPolylineRows), rowId, item, [&](Polyline2dFeature& copy) -> int {
        // The range is tested before GetPoint and SetPoint, which would otherwise be called with a
        // number past the end.
        if (!IsIndexIn(m_selectedIndex, copy.GetPointSize()))
            return EditRefused;
        // Compared before writing, so that entering the same coordinates again counts as unchanged
        // and SetPoint is not called.
        if (IsSamePoint(point, copy.GetPoint(m_selectedIndex + 1)))
            return EditUnchanged;
        return copy.SetPoint(m_selectedIndex + 1, point) ? EditChanged : EditRefused;
    });
}

// ---- B-spline curve ----

BSplineCurve2dFeatureProperty::BSplineCurve2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString BSplineCurve2dFeatureProperty::GetKindText(FeatureType) const
{
    static const CString text = CStringFromUtf8("B スプライン");
    return text;
}

void BSplineCurve2dFeatureProperty::CopyFrom(const FeaturePropertyBase* other)
{
    // As for the polyline, the index is taken over only from another B-spline property.
    ShapeFeaturePropertyBase::CopyFrom(other);
    if (const auto* source = dynamic_cast<const BSplineCurve2dFeatureProperty*>(other))
        m_selectedIndex = source->m_selectedIndex;
}

void BSplineCurve2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kBSplineRows, std::size(kBSplineRows));
}

int BSplineCurve2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    return GetOwnRowValue<BSplineCurve2dFeature>(kBSplineRows, std::size(kBSplineRows), rowId, item, init,
        [&](const BSplineCurve2dFeature& curve, WORD row) {
            const int count = curve.GetPointSize();
            switch (row) {
            case RowDegree:
                return SetIntegerValue(item, curve.GetDegree());
            case RowPointCount:
                return SetIntegerValue(item, count);
            case RowPointNumber:
                return SetPointNumberValue(item, count, m_selectedIndex, init);
            // No offset here: with 4 poles, index 3 reads GetPoint(3), where the polyline would
            // read number 4. The two lambdas must not be merged without keeping this difference.
            default:
                // The curve counts its poles from 0.
                return IsIndexIn(m_selectedIndex, count) ? SetPointValue(item, curve.GetPoint(m_selectedIndex)) : 1;
            }
        });
}

int BSplineCurve2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    if (rowId == RowPointNumber)
        return SelectPoint(*this, item, m_selectedIndex);
    // Filled by ReadPoint for the curve's own rows and captured by reference in the lambda below,
    // which compares and stores it.
    gp_Pnt2d point;
    if (rowId > ShapeRowLast && !ReadPoint(item, point))
        return 0;
    return SetOwnRowValue<BSplineCurve2dFeature>(kBSplineRows, std::size(kBSplineRows), rowId, item, [&](BSplineCurve2dFeature& copy) -> int {
        // Same order as for the polyline: range, then equality, then SetPoint, whose failure is
        // reported as a refusal.
        if (!IsIndexIn(m_selectedIndex, copy.GetPointSize()))
            return EditRefused;
        if (IsSamePoint(point, copy.GetPoint(m_selectedIndex)))
            return EditUnchanged;
        return copy.SetPoint(m_selectedIndex, point) ? EditChanged : EditRefused;
    });
}
