// Computing angular and arc-length dimensions: one algorithm on two geometries, which differ
// only in how the dimension arc and the measured value are found.
#include "FeatureCreator.h"

#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "DimensionArc.h"
#include "DimensionText.h"
#include "DimensionTool.h"
#include "FeatureHelpers.h"
#include "FeatureSettingBase.h"
#include "FeatureSettingConverter.h"
#include "GeometryTool.h"
#include "StraightDimensionSteps.h"
#include "Tolerance.h"
#include "ValidateFeature.h"

#include <memory>

using namespace straightdimension;

namespace {

template <class D>
void SetOutsideLengths(D* d, double o1, double o2)
{
    d->SetOutsideLength1(o1);
    d->SetOutsideLength2(o2);
}

// The steps depend on each other: the setting and the arc come first, then the text size, the text
// angle, the place along the arc, the arrows, and last the outside lengths and the stored centre.
// The feature is changed along the way, so a result of 0 can leave it partly updated; a caller
// that needs the old state has to keep it.
template <class D>
int UpdateArcLikeDimension(D* d, int remeasure, const DimensionSetting* setting, int autoHorizon)
{
    if (!d)
        return 0;
    // Applied before anything is read, so that the text, arrow and position fields below already
    // carry the new setting.
    if (setting && !FeatureSettingConverter::SetDimensionSettingToFeature(d, setting))
        return 0;
    DimensionArc arc;
    if (!GetDimensionArc(*d, arc))
        return 0;
    const gp_Pnt2d& c = arc.centre;
    const double a1 = arc.startAngle;
    const double a2 = arc.endAngle;
    const double r = arc.radius;
    const bool freeMode = d->GetValueTextPosFreeMode() != DimTextPosBySetting;
    const gp_Pnt2d textPoint = d->GetValueTextPoint();

    // With a measured value the text is composed anew and stored; -1.0 keeps the stored text and
    // just sizes it.
    const double value = remeasure || FeatureSettingBase::IsUndefText(d->GetValueText()) ? arc.value : -1.0;
    const DimensionText text(value, gp_Pnt2d(0.0, 0.0), d);
    // A kept text stays as stored: its composed form may hide the value (limits without it).
    if (value > 0.0)
        d->SetValueText(text.PartText(DimensionText::DimValueText));
    const double w = text.totalWidth;
    const double h = text.totalHeight;

    // A text point on the centre has no direction on the arc (its projection onto the circle is
    // not defined).
    if (!IsDistinctPoints(textPoint, c))
        return 0;
    double textDirection = GeometryTool::GetAngleFromXAxis(c, textPoint);
    // Length along the arc from its start to the text: radius 50 and 36 degrees past the start
    // give about 31.4. A text on a projection line is set this far beyond the line's end.
    const double alongArc = r * GeometryTool::CorrectAngle(textDirection - a1) * PI180;

    // Read before free mode overwrites the stored position, because the reference point below
    // still depends on whether the text stood on a projection line. The local copy is set to
    // DimHorizonSpecified after that.
    DimValuePosHorizonPos horizonPos = d->GetHorizonPos();
    // A free text keeps its point, so the automatic choices are switched off in the feature itself
    // and stay off after this update.
    if (freeMode) {
        d->SetHorizonPos(DimHorizonSpecified);
        autoHorizon = 0;
        d->SetAutoArrowPosition(0);
        d->SetAutoOutsideLength(0);
        d->SetOverTextArrowSizeMode(OverTextArrowUnchanged);
    }

    // The reference point on the dimension line and the text's base angle there.
    gp_Pnt2d q;
    double baseAngle = 0.0;
    if (!autoHorizon && (horizonPos == DimHorizonOnStartProjection || horizonPos == DimHorizonOnEndProjection)) {
        const bool first = horizonPos == DimHorizonOnStartProjection;
        const gp_Pnt2d& end = first ? arc.start : arc.end;
        const gp_Pnt2d& measured = first ? arc.measured1 : arc.measured2;
        // When the arc end lies on the measured point there is no direction between them, and the
        // arc's own end angle takes its place.
        baseAngle = end.Distance(measured) > POINT_TOLERANCE ? GeometryTool::GetAngleFromXAxis(measured, end)
                                                             : (first ? a1 : a2);
        q = GeometryTool::MovePoint(end, alongArc, baseAngle);
    } else {
        q = GeometryTool::MovePoint(c, r, textDirection);
        // The tangent, a quarter turn back from the radius: text at the top of the circle,
        // direction 90, gets base angle 0.
        baseAngle = GeometryTool::CorrectAngle(textDirection - 90.0);
    }
    if (freeMode)
        horizonPos = DimHorizonSpecified;

    ArrowType type1 = d->GetArrowType1();
    ArrowType type2 = d->GetArrowType2();
    const double size1 = d->GetArrowSize1();
    const double size2 = d->GetArrowSize2();
    DimArrowPosition arrows = d->GetArrowPosition();
    const int autoArrow = d->GetAutoArrowPosition();
    const DimValuePosAngleType angleType = d->GetPosAngle();

    // The placement reads the text angle from the dimension.
    double textAngle = ChooseTextAngle(d, freeMode, baseAngle);
    d->SetValueTextAngle(textAngle);
    // A starting value for the steps below; it remains if the text has no extent and
    // decideHorizonPos therefore does nothing.
    if (autoHorizon) {
        horizonPos = DimHorizonSpecified;
        d->SetHorizonPos(horizonPos);
    }

    double textBase = 0.0, boxWidth = 0.0, boxHeight = 0.0, extent = 0.0, radius = 0.0, arrowAngle = 0.0;
    double across = 0.0;
    gp_Pnt2d sizeCorner;
    DimensionTool::GetDimAngleAndSizeInof(q, arc.start, arc.end, d, &text, textDirection, textBase, textAngle,
        boxWidth, boxHeight, extent, radius, sizeCorner, arrowAngle, across);
    const DimensionTool::DimTextHorizonPosChk near =
        DimensionTool::GetDimTextNearHorizonPosByAngle(textDirection, a1, a2);
    // Shared by two calls: the choice depends on the arrow side, so it is made again once the
    // arrows have been turned outside.
    auto decideHorizonPos = [&]() {
        if (autoHorizon && extent > 0.0) {
            horizonPos = DimensionTool::DecideDimTextHorizonPosByAngle(near, arrows, textDirection, a1, a2, r, extent,
                type1, type2, size1, size2, autoArrow);
            d->SetHorizonPos(horizonPos);
        }
    };
    decideHorizonPos();
    // Automatic arrows follow the text position and so have to wait until it is decided.
    if (autoArrow) {
        arrows = ArrowPositionFor(horizonPos, near, arrows);
        d->SetArrowPosition(arrows);
    }

    const OverTextArrowSizeMode overMode = d->GetOverTextArrowSizeMode();
    if (overMode != OverTextArrowUnchanged && arrows == DimArrowInside) {
        const DimArrowPosition changed = DimensionTool::AutoChangeOverTextArrowByAngle(overMode, near, arrows,
            horizonPos, extent, GeometryTool::CorrectAngle(a2 - a1), r, type1, size1, type2, size2);
        // The types are stored even if the arrows stay inside, since the OverTextArrowNone mode
        // works by clearing them.
        d->SetArrowType1(type1);
        d->SetArrowType2(type2);
        if (changed != DimArrowInside) {
            arrows = changed;
            d->SetArrowPosition(arrows);
            decideHorizonPos();
        }
    }

    gp_Pnt2d corner;
    double need1 = 0.0, need2 = 0.0;
    const int autoOutside = d->GetAutoOutsideLength();
    // A free text takes its corner from the stored point, and both needed lengths stay 0.
    if (freeMode)
        DimensionTool::GetTextPosLeftBottomPnt(&text, textAngle, corner, d);
    else
        DimensionTool::GetDimTextBoxHorizonPosPntAndExtensionLengthByAngle(q, arc.start, arc.end, textAngle,
            autoOutside, &text, corner, need1, need2, d);

    const bool keep = arrows == DimArrowOutside;
    const bool onProjection = horizonPos == DimHorizonOnStartProjection || horizonPos == DimHorizonOnEndProjection;
    // Text on a projection line lengthens the projection lines; elsewhere the needed room goes to
    // the outside lengths. Without automatic lengths, arrows inside reset the outside lengths to
    // 0, while outside arrows or a free text leave the stored ones alone.
    if (autoOutside && onProjection) {
        if (!keep)
            SetOutsideLengths(d, 0.0, 0.0);
        d->SetProjectionExtension1(need1);
        d->SetProjectionExtension2(need2);
    } else if (autoOutside) {
        SetOutsideLengths(d, need1, need2);
    } else if (!(keep || freeMode)) {
        SetOutsideLengths(d, 0.0, 0.0);
    }

    // The final angle: a free parallel text reads the tangent upright, a text placed by hand
    // along the arc reads upright there.
    double finalAngle = textAngle;
    // Free text of another angle type, and text at a position other than DimHorizonSpecified, keep
    // textAngle.
    if (freeMode) {
        if (angleType == DimAngleParallel)
            finalAngle = DimensionTool::IsReverseDimAngle(baseAngle) ? baseAngle - 180.0 : baseAngle;
    } else if (horizonPos == DimHorizonSpecified) {
        if (angleType == DimAngleParallel)
            DimensionTool::ColectionParallelDimAngleForArcDim(textDirection, extent, textBase, finalAngle);
        else
            DimensionTool::ColectionDimAngle(textBase, finalAngle, 0);
    }
    StoreTextCentre(d, corner, w, h, 0.0, GeometryTool::CorrectAngle(finalAngle), 0, freeMode);
    return ValidateFeature::IsValidFeature(d);
}

// The text fields and setting of a new dimension whose geometry is set, then its computation.
template <class D>
D* CompleteNewArcDimension(std::unique_ptr<D> d, BYTE manualMode, const CString& valueText, BYTE freeMode,
    const gp_Pnt2d& valueTextPoint, const DimensionSetting* setting)
{
    // Filled in by SetNewDimensionText and passed on to the update.
    int autoHorizon = 0;
    if (!SetNewDimensionText(d.get(), manualMode, valueText, freeMode, valueTextPoint, setting, autoHorizon))
        return nullptr;
    // Cleared here because the update leaves the outside lengths of a free text alone.
    if (d->GetArrowPosition() == DimArrowInside && freeMode != 0)
        SetOutsideLengths(d.get(), 0.0, 0.0);
    // No setting is passed, as SetNewDimensionText has already received it.
    if (!UpdateArcLikeDimension(d.get(), 1, nullptr, autoHorizon))
        return nullptr;
    // Ownership passes to the caller; on the earlier returns the unique_ptr deletes the unfinished
    // dimension.
    return d.release();
}

} // namespace

int FeatureCreator::UpdateAngularDimensionFeature(AngularDimension2dFeature* dimension, int remeasure,
    const DimensionSetting* setting, int autoHorizon)
{
    return UpdateArcLikeDimension(dimension, remeasure, setting, autoHorizon);
}

int FeatureCreator::UpdateArcDimensionFeature(ArcDimension2dFeature* dimension, int remeasure,
    const DimensionSetting* setting, int autoHorizon)
{
    return UpdateArcLikeDimension(dimension, remeasure, setting, autoHorizon);
}

AngularDimension2dFeature* FeatureCreator::CreateAngularDimensionFeature(const gp_Pnt2d& centre,
    const gp_Pnt2d& start, const gp_Pnt2d& end, double radius, BYTE manualMode, const CString& valueText,
    BYTE freeMode, const gp_Pnt2d& valueTextPoint, const DimensionSetting* setting)
{
    auto d = std::make_unique<AngularDimension2dFeature>();
    // The setters run in this order and the first refusal ends the creation.
    if (!d->SetCenterPoint(centre) || !d->SetPoint(start, end) || !d->SetRadius(radius))
        return nullptr;
    return CompleteNewArcDimension(std::move(d), manualMode, valueText, freeMode, valueTextPoint, setting);
}

ArcDimension2dFeature* FeatureCreator::CreateArcDimensionFeature(const gp_Pnt2d& centre, double radius,
    double startAngle, double endAngle, double projectionLength, BYTE manualMode, const CString& valueText,
    BYTE freeMode, const gp_Pnt2d& valueTextPoint, const DimensionSetting* setting)
{
    // These setters are not checked here; values that form no arc make the update fail, and the
    // result is then null.
    auto d = std::make_unique<ArcDimension2dFeature>();
    d->SetCenterPoint(centre);
    d->SetRadius(radius);
    d->SetStartAngle(startAngle);
    d->SetEndAngle(endAngle);
    d->SetProjectionLength(projectionLength);
    return CompleteNewArcDimension(std::move(d), manualMode, valueText, freeMode, valueTextPoint, setting);
}
