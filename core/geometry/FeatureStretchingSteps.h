// Small steps that the stretch rules share.
#pragma once

#include "Feature2dBase.h"
#include "GeometryTool.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec2d.hxx>

#include <climits>

namespace stretchsteps {

// Inside, on an edge or on a vertex. A polygon of fewer than two points has no inside (the
// winding test answers INT_MAX for it).
inline bool IsInside(const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& point)
{
    const int code = GeometryTool::JudgePointInPolygon(polygon, point);
    return code != 0 && code != INT_MAX;
}

inline gp_Pnt2d Moved(const gp_Pnt2d& point, const gp_Pnt2d& base, const gp_Pnt2d& target)
{
    return point.Translated(gp_Vec2d(base, target));
}

// A full copy of a feature as its own class, for the caller to own.
template <class T>
T* CopyOf(const T* feature)
{
    return static_cast<T*>(feature->CopyObject(Feature2dBase::CopyAllParts));
}

} // namespace stretchsteps
