#pragma once

// Checks and record helpers shared by the feature classes.

#include "Mfc.h"
#include "Tolerance.h"

#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>

#include <cmath>
#include <cstdint>

inline bool IsFinitePoint(const gp_Pnt2d& p)
{
    return std::isfinite(p.X()) && std::isfinite(p.Y());
}

// Two finite points more than the point tolerance apart.
inline bool IsDistinctPoints(const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    return IsFinitePoint(a) && IsFinitePoint(b) && a.Distance(b) > POINT_TOLERANCE;
}

// A finite vector longer than the smallest normal double can be a direction.
inline bool IsDirectionVector(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    const double length = std::hypot(x, y);
    return std::isfinite(length) && length > MIN_NORMAL_DOUBLE;
}

// The direction of a stored record; a vector that cannot be one is a malformed record.
inline gp_Dir2d ReadDirectionRecord(CArchive& ar)
{
    double x = 0.0, y = 0.0;
    ar >> x >> y;
    if (!IsDirectionVector(x, y))
        AfxThrowArchiveException(CArchiveException::genericException);
    return gp_Dir2d(x, y);
}

// The rule of every single-radius setter: from 1e-7 up to below 1e15.
inline bool IsRadiusInRange(double radius)
{
    return radius >= POINT_TOLERANCE && radius < MAX_LENGTH;
}

// Two normalised angles (degrees) that differ by less than the angle tolerance in radians.
inline bool IsSameAngle(double a, double b)
{
    return std::fabs(a * PI180 - b * PI180) < ANGLE_TOLERANCE;
}

// At least two finite points, no two consecutive ones within the point tolerance.
inline bool IsValidPointSequence(const TColgp_SequenceOfPnt2d& points)
{
    const int n = points.Length();
    if (n < 2)
        return false;
    for (int i = 1; i <= n; ++i) {
        if (!IsFinitePoint(points.Value(i)))
            return false;
        if (i > 1 && points.Value(i - 1).Distance(points.Value(i)) <= POINT_TOLERANCE)
            return false;
    }
    return true;
}

// The int32 count of a stored sequence; a negative count is a malformed record.
inline int32_t ReadRecordCount(CArchive& ar)
{
    int32_t count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    return count;
}

// Points are read one by one, so a damaged count ends at the end of the data rather than in
// a huge allocation.
inline void ReadPointSequence(CArchive& ar, int32_t count, TColgp_SequenceOfPnt2d& points)
{
    points.Clear();
    for (int32_t i = 0; i < count; ++i) {
        double x, y;
        ar >> x >> y;
        points.Append(gp_Pnt2d(x, y));
    }
}

class Feature2dBase;

// A member or edge record of an owner that takes only some feature types: the int32 type code,
// then the record through the factory when the owner takes that type. Any other code raises
// CArchiveException (generic) before its record is read, so that nothing of a refused record
// (an image's picture, an embedded object) is ever decoded. The caller owns the feature.
Feature2dBase* ReadTakenFeatureRecord(CArchive& ar, DWORD version, bool (*takes)(int type));

inline void WritePointSequence(CArchive& ar, const TColgp_SequenceOfPnt2d& points)
{
    for (int i = 1; i <= points.Length(); ++i)
        ar << points.Value(i).X() << points.Value(i).Y();
}
