/*
 * Keeps a list of points in which direct neighbours stay farther apart than POINT_TOLERANCE,
 * together with a finished flag. Points enter one by one through AddPoint or as a whole through
 * SetPoints, and both test the distance before they change the list. The inherited m_empty flag is
 * kept apart from the list length, so the readers check it first.
 */
#include "PointArrayParameterItem.h"

#include "Tolerance.h"

IMPLEMENT_DYNCREATE(PointArrayParameterItem, ParameterItemBase)

PointArrayParameterItem::PointArrayParameterItem()
    : ParameterItemBase(ParameterItemTypePointArray), m_finished(0)
{
}

PointArrayParameterItem::PointArrayParameterItem(const PointArrayParameterItem& other)
    : PointArrayParameterItem()
{
    CopyFrom(&other);
}

PointArrayParameterItem::~PointArrayParameterItem() = default;

int PointArrayParameterItem::Clear()
{
    m_finished = 0;
    m_points.Clear();
    // When the item is not clearable, m_empty keeps its value although the list is now empty, so
    // GetPoints can succeed with no points.
    if (m_clearable)
        m_empty = 1;
    return 1;
}

int PointArrayParameterItem::SetValueFrom(const ParameterItemBase* other)
{
    const PointArrayParameterItem* source = ValueSource<PointArrayParameterItem>(other);
    if (source == nullptr)
        return 0;
    if (source->IsEmpty()) {
        Clear();
        return 1;
    }
    // The finished flag is taken over even when the points are refused and the old ones stay.
    const int result = SetPoints(source->m_points);
    m_finished = source->m_finished;
    return result;
}

void PointArrayParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const PointArrayParameterItem* source = CopySource<PointArrayParameterItem>(other);
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    m_points = source->m_points;
    m_finished = source->m_finished;
}

int PointArrayParameterItem::IsEqual(const ParameterItemBase* other) const
{
    return CompareValue<PointArrayParameterItem>(other, [this](const PointArrayParameterItem& source) {
        // Comparing the lengths first keeps the index loop below valid for both sequences.
        if (m_points.Length() != source.m_points.Length() || m_finished != source.m_finished)
            return false;
        for (int i = 1; i <= m_points.Length(); ++i) {
            if (m_points.Value(i).Distance(source.m_points.Value(i)) > POINT_TOLERANCE)
                return false;
        }
        return true;
    });
}

int PointArrayParameterItem::AddPoint(const gp_Pnt2d& point)
{
    // Only the last point is compared, so a path may return to an earlier point, for example to
    // its start.
    if (!m_points.IsEmpty() && m_points.Last().Distance(point) <= POINT_TOLERANCE)
        return 0;
    m_points.Append(point);
    m_empty = 0;
    return 1;
}

int PointArrayParameterItem::SetPoints(const TColgp_SequenceOfPnt2d& points)
{
    // The sequence counts from 1, so the first pair is 1 and 2; fewer than two points pass
    // unchecked. The test comes before the assignment, so a refused sequence leaves the old points
    // alone.
    for (int i = 2; i <= points.Length(); ++i) {
        if (points.Value(i - 1).Distance(points.Value(i)) <= POINT_TOLERANCE)
            return 0;
    }
    if (&points != &m_points)
        m_points = points;
    m_empty = 0;
    return 1;
}

int PointArrayParameterItem::RemoveLastPoint()
{
    if (m_points.IsEmpty())
        return 0;
    m_points.Remove(m_points.Length());
    if (m_points.IsEmpty())
        m_empty = 1;
    return 1;
}

int PointArrayParameterItem::GetPoints(TColgp_SequenceOfPnt2d& points) const
{
    if (IsEmpty())
        return 0;
    if (&points != &m_points)
        points = m_points;
    return 1;
}

int PointArrayParameterItem::GetPoint(int index, gp_Pnt2d& point) const
{
    if (IsEmpty() || index < 0 || index >= m_points.Length())
        return 0;
    // The caller's index counts from 0 and the sequence from 1: index 0 reads Value(1), and with
    // three points index 2 reads Value(3).
    point = m_points.Value(index + 1);
    return 1;
}

int PointArrayParameterItem::GetLastPoint(gp_Pnt2d& point) const
{
    if (IsEmpty() || m_points.IsEmpty())
        return 0;
    point = m_points.Last();
    return 1;
}
