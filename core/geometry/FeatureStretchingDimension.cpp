// The stretch rules of dimensions: free value texts, the grip updates of linear and parallel
// dimensions, the points of radius and diameter dimensions.
#include "FeatureStretching.h"

#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "DimensionTool.h"
#include "FeatureCreator.h"
#include "FeatureStretchingSteps.h"
#include "LinearDimension2dFeature.h"
#include "ParallelDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "TransformFeature.h"

#include <memory>

using stretchsteps::CopyOf;
using stretchsteps::IsInside;
using stretchsteps::Moved;

namespace {

// A value text that keeps its stored point: placed freely, or at a position the user gave.
bool HasFreeText(const Dimension2dFeatureBase* dimension)
{
    return dimension->GetValueTextPosFreeMode() != DimTextPosBySetting ||
        dimension->GetHorizonPos() == DimHorizonSpecified;
}

// How a linear dimension is rebuilt, by which of its handles lie inside.
enum class LinearStretch {
    // No handle is inside, so at most the value text moves.
    None,
    Whole,
    Start,
    StartAndDimStart,
    StartAndEnd,
    End,
    EndAndDimEnd,
    DimStart,
    DimEnd,
};

// a: the start moves (or the dimension line's start where projection line 1 is hidden); b the
// same for the end; c, d: the dimension line's start and end.
LinearStretch ChooseLinearStretch(bool a, bool b, bool c, bool d)
{
    // d counts here only when c is false. The start together with the far end of the dimension
    // line matches no partial case and moves whole, while a, c and d together still give
    // StartAndDimStart.
    if (a && !b)
        return c ? LinearStretch::StartAndDimStart : d ? LinearStretch::Whole
                                                       : LinearStretch::Start;
    // With both measured points inside, one dimension-line end is enough to move the dimension
    // whole.
    if (a && b)
        return c || d ? LinearStretch::Whole : LinearStretch::StartAndEnd;
    // a is false from here on, so this mirrors the first branch with c and d exchanged.
    if (b)
        return d ? LinearStretch::EndAndDimEnd : c ? LinearStretch::Whole
                                                   : LinearStretch::End;
    // c is asked first, so a polygon holding both ends of the dimension line but no measured point
    // rebuilds from the line's start alone.
    return c ? LinearStretch::DimStart : d ? LinearStretch::DimEnd
                                           : LinearStretch::None;
}

// Hands the moved points that the case needs to the matching creator call, which edits d in place.
// Zero means refused, and the caller then drops the copy.
int RebuildLinear(LinearDimension2dFeature* d, LinearStretch how, const gp_Pnt2d& start, const gp_Pnt2d& end,
    const gp_Pnt2d& dimStart, const gp_Pnt2d& dimEnd)
{
    switch (how) {
    case LinearStretch::Start:
        return FeatureCreator::UpdateLinearDimensionFeatureByStartPoint(d, start);
    case LinearStretch::StartAndDimStart:
        return FeatureCreator::UpdateLinearDimensionFeatureByStartAndDimStartPoint(d, start);
    case LinearStretch::StartAndEnd:
        return FeatureCreator::UpdateLinearDimensionFeatureByStartAndEndPoint(d, start, end);
    case LinearStretch::End:
        return FeatureCreator::UpdateLinearDimensionFeature(d, end, d->GetProjectionAngle());
    case LinearStretch::EndAndDimEnd:
        return FeatureCreator::UpdateLinearDimensionFeatureByEndAndDimEndPoint(d, end);
    case LinearStretch::DimStart:
        return FeatureCreator::UpdateLinearDimensionFeatureByDimStartPoint(d, dimStart);
    case LinearStretch::DimEnd:
        return FeatureCreator::UpdateLinearDimensionFeatureByDimEndPoint(d, dimEnd);
    // None and Whole are settled by the caller before this switch; here they would count as
    // success with d unchanged.
    default:
        return 1;
    }
}

// A parallel dimension's projection lines turn with the measured segment, so its start and
// end grips also carry the dimension line.
int RebuildParallel(ParallelDimension2dFeature* d, LinearStretch how, const gp_Pnt2d& start, const gp_Pnt2d& end,
    const gp_Pnt2d& dimStart, const gp_Pnt2d& dimEnd)
{
    // The cases with a dimension-line end share a call with the plain ones, so the moved dimStart
    // or dimEnd goes unused there. The last argument tells the sides apart: 1 for the start, 0 for
    // the end.
    switch (how) {
    case LinearStretch::Start:
    case LinearStretch::StartAndDimStart:
        return FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(d, start, 1);
    case LinearStretch::StartAndEnd:
        return FeatureCreator::UpdateParallelDimensionFeatureByStartAndEndPoint(d, start, end);
    case LinearStretch::End:
    case LinearStretch::EndAndDimEnd:
        return FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(d, end, 0);
    case LinearStretch::DimStart:
        return FeatureCreator::UpdateParallelDimensionFeatureByDimStartOrDimEndPoint(d, dimStart, 1);
    case LinearStretch::DimEnd:
        return FeatureCreator::UpdateParallelDimensionFeatureByDimStartOrDimEndPoint(d, dimEnd, 0);
    default:
        return 1;
    }
}

// Radius and diameter dimensions: the points inside move, and a free text wholly inside.
template <class Dimension>
Dimension* StretchRoundDimension(const Dimension* feature, const TColgp_SequenceOfPnt2d& polygon,
    const gp_Pnt2d& base, const gp_Pnt2d& target)
{
    if (!feature)
        return nullptr;
    const gp_Pnt2d& start = feature->GetStartPoint();
    const gp_Pnt2d& end = feature->GetEndPoint();
    const bool startInside = IsInside(polygon, start), endInside = IsInside(polygon, end);
    const bool pointsMove = startInside || endInside;
    std::unique_ptr<Dimension> copy;
    if (HasFreeText(feature)) {
        copy.reset(CopyOf(feature));
        // When points move too, the recompute waits until they are set below, so it runs once. A
        // failed call may leave the text point already moved, so the copy is thrown away and a
        // fresh one is made if the points still need it.
        if (!FeatureStretching::StretchDimensionText(copy.get(), polygon, base, target, pointsMove ? 0 : 1))
            copy.reset();
    }
    if (!pointsMove)
        return copy.release();
    if (!copy)
        copy.reset(CopyOf(feature));
    // SetPoint takes the pair, so an end outside is passed at its old place. With base (0,0),
    // target (5,0), a start (10,0) inside and an end (20,0) outside, the pair becomes (15,0) and
    // (20,0).
    copy->SetPoint(startInside ? Moved(start, base, target) : start, endInside ? Moved(end, base, target) : end);
    if (!FeatureCreator::UpdateDimensionFeature(copy.get(), nullptr, 0, 1.0, 1.0))
        return nullptr;
    return copy.release();
}

// Angular and arc-length dimensions: only a free text moves.
template <class Dimension>
Dimension* StretchTextOnly(const Dimension* feature, const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base,
    const gp_Pnt2d& target)
{
    if (!feature || !HasFreeText(feature))
        return nullptr;
    std::unique_ptr<Dimension> copy(CopyOf(feature));
    if (!FeatureStretching::StretchDimensionText(copy.get(), polygon, base, target, 1))
        return nullptr;
    return copy.release();
}

} // namespace

// Edits the dimension it is given, so callers pass a copy. The text point is set before the
// recompute: when that fails the answer is 0 but the text has already moved, and the object must
// be dropped.
int FeatureStretching::StretchDimensionText(Dimension2dFeatureBase* dimension, const TColgp_SequenceOfPnt2d& polygon,
    const gp_Pnt2d& base, const gp_Pnt2d& target, int update)
{
    if (!dimension || !HasFreeText(dimension))
        return 0;
    TColgp_SequenceOfPnt2d corners;
    if (!DimensionTool::GetDimValueTextRectangle(dimension, corners))
        return 0;
    // One corner outside is enough to leave the text alone, and the test ends before anything is
    // changed.
    for (int i = 1; i <= corners.Length(); ++i) {
        if (!IsInside(polygon, corners.Value(i)))
            return 0;
    }
    dimension->SetValueTextPoint(Moved(dimension->GetValueTextPoint(), base, target));
    if (update && !FeatureCreator::UpdateDimensionFeature(dimension, nullptr, 0, 1.0, 1.0))
        return 0;
    return 1;
}

// Serves linear and parallel dimensions alike. The handles are tested first and reduced to one
// case; then either the whole dimension is translated, or a copy gets its free text moved and
// after that at most one grip update.
LinearDimension2dFeature* FeatureStretching::StretchLinearDimensionFeature(const LinearDimension2dFeature* feature,
    const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target)
{
    if (!feature)
        return nullptr;
    // Without a dimension line no grip can be placed.
    gp_Pnt2d dimStart, dimEnd;
    if (!feature->GetDimensionLinePoint(dimStart, dimEnd))
        return nullptr;
    const gp_Pnt2d& start = feature->GetStartPoint();
    const gp_Pnt2d& end = feature->GetEndPoint();
    const bool c = IsInside(polygon, dimStart), d = IsInside(polygon, dimEnd);
    const bool a = IsInside(polygon, start) || (c && !feature->GetProjectionShow1());
    const bool b = IsInside(polygon, end) || (d && !feature->GetProjectionShow2());
    const LinearStretch how = ChooseLinearStretch(a, b, c, d);

    if (how == LinearStretch::Whole) {
        // The translation carries the value text too, free or not: moving it first as well
        // would move it twice.
        const TransformFeature move(base, 1.0, 1.0, 1.0, 0.0, target);
        return move.TransformedLinearDimensionFeature(feature);
    }

    std::unique_ptr<LinearDimension2dFeature> copy(CopyOf(feature));
    // The text step recomputes only when no grip update follows. On a zero answer the copy is made
    // anew, since a failed recompute may leave its text moved; the handles are still stretched.
    if (HasFreeText(feature) &&
        !StretchDimensionText(copy.get(), polygon, base, target, how == LinearStretch::None ? 1 : 0))
        copy.reset(CopyOf(feature));
    // The answer is a copy even when the text stayed where it was.
    if (how == LinearStretch::None)
        return copy.release();

    const gp_Pnt2d newStart = Moved(start, base, target), newEnd = Moved(end, base, target);
    const gp_Pnt2d newDimStart = Moved(dimStart, base, target), newDimEnd = Moved(dimEnd, base, target);
    // The type tag decides the cast as well as the rules, so the two must stay in step.
    const int result = feature->GetFeatureType() == FeatureTypeParallelDimension
        ? RebuildParallel(static_cast<ParallelDimension2dFeature*>(copy.get()), how, newStart, newEnd, newDimStart,
              newDimEnd)
        : RebuildLinear(copy.get(), how, newStart, newEnd, newDimStart, newDimEnd);
    if (!result)
        return nullptr;
    return copy.release();
}

RadiusDimension2dFeature* FeatureStretching::StretchRadiusDimensionFeature(const RadiusDimension2dFeature* feature,
    const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target)
{
    return StretchRoundDimension(feature, polygon, base, target);
}

DiameterDimension2dFeature* FeatureStretching::StretchDiameterDimensionFeature(
    const DiameterDimension2dFeature* feature, const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base,
    const gp_Pnt2d& target)
{
    return StretchRoundDimension(feature, polygon, base, target);
}

AngularDimension2dFeature* FeatureStretching::StretchAngularDimensionFeature(
    const AngularDimension2dFeature* feature, const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base,
    const gp_Pnt2d& target)
{
    return StretchTextOnly(feature, polygon, base, target);
}

ArcDimension2dFeature* FeatureStretching::StretchArcDimensionFeature(const ArcDimension2dFeature* feature,
    const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target)
{
    return StretchTextOnly(feature, polygon, base, target);
}
