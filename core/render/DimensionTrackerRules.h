// The rules the grip trackers of dimensions share: the drag offset, the text drags, the whole
// move and the projections that Shift asks for.
#pragma once

#include "Mfc.h"

#include <gp_Pnt2d.hxx>
#include <gp_Vec2d.hxx>

#include <functional>

class Dimension2dFeatureBase;
class DrawingFeatureBase;
class Draw2dView;
class TransformFeature;
class FeatureTrackerBase;

namespace dimensiontracker {

constexpr double kPointTolerance = 1e-7;

/// One pointer position of a stretch, in the local coordinates of the dimension's drawing.
struct Drag {
    gp_Pnt2d point;  // the mouse point
    gp_Pnt2d start;  // the dragged handle at the start of the drag
    gp_Vec2d offset; // point - start
    bool shift = false;
};

/// The drag of a local point from the world start point of the track.
Drag MakeDrag(const Draw2dView* view, const DrawingFeatureBase* drawing, const gp_Pnt2d& worldStart,
    const gp_Pnt2d& localPoint, bool shift);

/// The placement mode is free (with or without a leader line).
bool IsFreeMode(const Dimension2dFeatureBase* dimension);
/// The text moves with the pointer: a free placement mode or the given horizontal position.
bool IsFreeText(const Dimension2dFeatureBase* dimension);
/// The width of the dimension's composed text (value -1 at the origin).
double TextWidth(const Dimension2dFeatureBase* dimension);

/// The foot of the point on the line from origin through `through`; false when the two
/// coincide (within the point tolerance).
bool ProjectOnLine(const gp_Pnt2d& origin, const gp_Pnt2d& through, const gp_Pnt2d& point, gp_Pnt2d& foot);
/// The foot of the point on the line through origin in the direction (degrees).
gp_Pnt2d ProjectOnDirection(const gp_Pnt2d& origin, double degrees, const gp_Pnt2d& point);
/// The side of the point to the line from a to b (0 on it, 1 left, 2 right); -1 when the line
/// cannot be built.
int SideOfLine(const gp_Pnt2d& a, const gp_Pnt2d& b, const gp_Pnt2d& point);
/// The side of the point to the circle (0 on it, 1 inside, 2 outside, as the geometry tool
/// answers for a counter-clockwise circle); -1 when the circle cannot be built.
int SideOfCircle(const gp_Pnt2d& centre, double radius, const gp_Pnt2d& point);
/// The direction (degrees) from a to b.
double DirectionOf(const gp_Pnt2d& a, const gp_Pnt2d& b);
/// The sizing cursor of a direction in degrees.
HICON DirectionCursor(double degrees);

/// A text-only drag. With a free text the text point moves by the offset and the dimension is
/// rebuilt from its measurement. Otherwise, for positions 5 and 6 `beside` (when given) applies
/// the extension-line rule of that side (5 or 6) and the dimension is rebuilt; for any other
/// position the text point becomes the mouse point and `place` runs the type's own update.
int StretchTextOnly(Dimension2dFeatureBase* dimension, const Drag& drag, const std::function<int()>& place,
    const std::function<int(int position)>& beside);
/// A text dragged with other handles: a free text moves by the offset first. 0 when refused.
int MoveTextWithOthers(Dimension2dFeatureBase* dimension, const Drag& drag);
/// Puts the text point back and translates the dimension by the drag with the type's rule.
int MoveWhole(Dimension2dFeatureBase* dimension, const gp_Pnt2d& textPoint, const Drag& drag,
    const std::function<int(const TransformFeature&)>& transform);
/// The dimension rebuilt from its measurement with no setting.
int Rebuild(Dimension2dFeatureBase* dimension);

/// The extension line of one side of a dimension around a centre lengthened to the pointer,
/// for a text beside it (position 5 the first side through d1, 6 the second through d2). The
/// dimension circle has the centre and the radius; at least the text's width is kept, and
/// exactly that when the pointer lies across the circle from the text.
int ExtendCentredToText(Dimension2dFeatureBase* dimension, const Drag& drag, int position, const gp_Pnt2d& centre,
    double radius, const gp_Pnt2d& d1, const gp_Pnt2d& d2, const std::function<int(int position, double)>& set);

/// What the cursor of a dimension around a centre is chosen from: a to e for handles 0, 1, 3, 4
/// and 5 taking part (after the hidden extension-line rule), other for handle 2.
struct CentredCursor {
    bool a = false, b = false, c = false, d = false, e = false, other = false;
    bool free = false;
    bool arcLength = false;
    int position = 0;
    gp_Pnt2d centre, p1, p2, d1, d2, text;
    double middle = 0.0; // the arc's middle direction, degrees (arc-length)
};
/// The cursor of a handle of an angular or arc-length dimension.
HICON GetCentredCursor(const CentredCursor& in, int handle);
/// The snap origin of both centred trackers: while stretching handle 0, 1 or 5 the point of
/// handle 2 with no reference angle; otherwise the framework's.
int GetCentreSnapOrigin(const FeatureTrackerBase& tracker, const Draw2dView* view, gp_Pnt2d& origin, bool& own);

} // namespace dimensiontracker
