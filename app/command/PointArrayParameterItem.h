#pragma once

#include "ParameterItemBase.h"

#include <TColgp_SequenceOfPnt2d.hxx>

/// A sequence of points in which no point lies within 1e-7 of its neighbour, and a finished
/// flag that ends it.
class PointArrayParameterItem : public ParameterItemBase {
    DECLARE_DYNCREATE(PointArrayParameterItem)

public:
    PointArrayParameterItem();
    PointArrayParameterItem(const PointArrayParameterItem& other);
    ~PointArrayParameterItem() override;

    /// Drops the points and the finished flag even when not clearable; empties the item only
    /// when clearable. Always 1.
    int Clear() override;
    /// Takes the other's points through SetPoints (0 when refused) and always its finished flag.
    int SetValueFrom(const ParameterItemBase* other) override;
    void CopyFrom(const ParameterItemBase* other) override;
    /// Same count, same finished flag, pairwise points within 1e-7.
    int IsEqual(const ParameterItemBase* other) const override;

    /// Appends the point unless it lies within 1e-7 of the last one (0).
    int AddPoint(const gp_Pnt2d& point);
    /// Replaces the points, unless two neighbours of the sequence lie within 1e-7 (0).
    int SetPoints(const TColgp_SequenceOfPnt2d& points);
    /// Removes the last point, emptying the item when none is left; 0 when there is none.
    int RemoveLastPoint();
    /// 0 when empty, else the out sequence replaced by a copy of the points.
    int GetPoints(TColgp_SequenceOfPnt2d& points) const;
    /// The point at a zero-based index; 0 when empty or out of range.
    int GetPoint(int index, gp_Pnt2d& point) const;
    /// 0 when empty or without points.
    int GetLastPoint(gp_Pnt2d& point) const;
    int GetPointCount() const { return m_points.Length(); }

    int IsFinished() const { return m_finished; }
    void SetFinished(int finished) { m_finished = finished; }

protected:
    TColgp_SequenceOfPnt2d m_points;
    int m_finished;
};
