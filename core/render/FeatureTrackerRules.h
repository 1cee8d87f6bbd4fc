// The rules that the per-type grip trackers share: handle points of the local feature in world
// coordinates, the sizing cursors by direction, the centre-moves track modes, the base-point
// snap origin and the point lists whose selected handles follow the drag.
#pragma once

#include "Feature2dBase.h"
#include "FeatureTrackerBase.h"

#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>

class Draw2dDocument;
class Draw2dView;
class DrawingFeatureBase;
class Feature2dBase;

/// Static helpers of the per-type trackers. Angles named degrees are in degrees, the others in
/// radians.
class FeatureTrackerRules {
public:
    FeatureTrackerRules() = delete;

    /// The record's feature as the class of its type code and its drawing: null when either is
    /// gone or the feature is of another type. The type code is checked instead of a dynamic
    /// cast: the hit test asks once per handle.
    template <class T>
    static const T* GetFeature(const Draw2dDocument* document, long recordID, FeatureType type,
        const DrawingFeatureBase*& drawing)
    {
        const Feature2dBase* feature = GetFeature(document, recordID, drawing);
        return feature != nullptr && feature->GetFeatureType() == type ? static_cast<const T*>(feature) : nullptr;
    }
    static const Feature2dBase* GetFeature(const Draw2dDocument* document, long recordID,
        const DrawingFeatureBase*& drawing);

    /// A local point of the drawing in world coordinates of the view: 1.
    static int LocalToWorld(const Draw2dView* view, const DrawingFeatureBase* drawing, const gp_Pnt2d& local,
        gp_Pnt2d& world);
    static gp_Pnt2d WorldToLocal(const Draw2dView* view, const DrawingFeatureBase* drawing, const gp_Pnt2d& world);

    /// The rotation (degrees) of the view's active drawing; 0 without one.
    static double GetViewRotationAngle(const Draw2dView* view);
    /// The sizing cursor of a direction in degrees, normalised to [0°, 360°) and taken into
    /// [−π, π) before the direction rule.
    static HICON GetDirectionCursorOfDegrees(double degrees);
    /// NE–SW for every handle, null for -1.
    static HICON GetFixedCursor(int handle);
    /// The direction cursor of a line's direction (degrees) turned by the view's rotation;
    /// null for handle -1.
    static HICON GetLineDirectionCursor(const Draw2dView* view, int handle, double directionDegrees);

    /// Handle 0 (the centre) moves in the first pass only; handles 1 to last stretch in the
    /// first pass and move in the second; other numbers -1.
    static int GetCenterMovesTrackMode(int handle, int firstPass, int lastHandle);
    /// Handles first to last stretch in the first pass and move in the second; others -1.
    static int GetStretchMoveTrackMode(int handle, int firstPass, int firstHandle, int lastHandle);

    /// The base-point origin: while stretching, handle 0's point with no reference angle; in a
    /// move the framework's origin.
    static int GetBasePointOrigin(const FeatureTrackerBase& tracker, const Draw2dView* view, gp_Pnt2d& origin,
        double& angle);
    /// The world point `sign` × 20 screen millimetres from the base point along the direction
    /// (both local), whatever the zoom: 0 when the direction has no length on the screen.
    static int GetDirectionHandlePoint(const Draw2dView* view, const DrawingFeatureBase* drawing,
        const gp_Pnt2d& base, const gp_Dir2d& direction, double sign, gp_Pnt2d& point);
    /// The unit direction from the base point to the local point, reversed for a negative sign:
    /// false when the point lies within 1e-7 of the base point.
    static bool GetDirectionToPoint(const gp_Pnt2d& base, const gp_Pnt2d& point, double sign, gp_Dir2d& direction);

    /// 1 while the tracker is in a stretch.
    static int IsStretching(const FeatureTrackerBase& tracker);

    /// Stretches a point list: the dragged handle's point becomes the local point, then every
    /// other selected handle moves by the drag offset from its point before the stretch (the
    /// getter reads the list as it was). The offset is taken from the drag's start point in
    /// local coordinates. 1 only when every setter succeeds.
    template <class Get, class Set>
    static int StretchPointList(const FeatureTrackerBase& tracker, const Draw2dView* view,
        const DrawingFeatureBase* drawing, const gp_Pnt2d& local, Get original, Set set)
    {
        const int dragged = tracker.GetDragHandle();
        int result = set(dragged, local);
        if (!result || tracker.GetSelectedHandles().empty())
            return result;
        const gp_Pnt2d start = WorldToLocal(view, drawing, tracker.GetDragStartPoint());
        const double dx = local.X() - start.X();
        const double dy = local.Y() - start.Y();
        for (int handle : tracker.GetSelectedHandles()) {
            if (handle == dragged)
                continue;
            gp_Pnt2d point;
            if (!original(handle, point) || !set(handle, gp_Pnt2d(point.X() + dx, point.Y() + dy)))
                return 0;
        }
        return 1;
    }
};
