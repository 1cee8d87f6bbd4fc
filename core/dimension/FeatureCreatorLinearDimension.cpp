// Computing a linear or parallel dimension: the value text, the text's place along the
// dimension line, the arrows, the outside lengths and projection-line extensions.
#include "FeatureCreator.h"

#include "DimensionSetting.h"
#include "DimensionText.h"
#include "DimensionTool.h"
#include "FeatureHelpers.h"
#include "FeatureSettingBase.h"
#include "FeatureSettingConverter.h"
#include "GeometryTool.h"
#include "LinearDimension2dFeature.h"
#include "ParallelDimension2dFeature.h"
#include "StraightDimensionSteps.h"
#include "Tolerance.h"
#include "ValidateFeature.h"

#include <ElCLib.hxx>
#include <gp_Lin2d.hxx>

#include <cmath>
#include <memory>

using namespace straightdimension;

// Works in a fixed order: setting, dimension line, value text, reference point and base angle,
// text angle, position along the line, arrows, then the lengths and the stored text centre. Fields
// are written as they are decided, so a 0 result may leave the feature partly changed.
int FeatureCreator::UpdateLinearDimensionFeature(LinearDimension2dFeature* dimension, int remeasure,
    const DimensionSetting* setting, int autoHorizon)
{
    if (!dimension)
        return 0;
    LinearDimension2dFeature& d = *dimension;
    if (setting && !FeatureSettingConverter::SetDimensionSettingToFeature(dimension, setting))
        return 0;

    const gp_Pnt2d start = d.GetStartPoint();
    const gp_Pnt2d end = d.GetEndPoint();
    const double projectionAngle = d.GetProjectionAngle();
    const double dimensionAngle = d.GetDimensionAngle();
    const bool freeMode = d.GetValueTextPosFreeMode() != DimTextPosBySetting;
    const gp_Pnt2d textPoint = d.GetValueTextPoint();
    gp_Pnt2d p1, p2;
    if (!d.GetDimensionLinePoint(p1, p2))
        return 0;
    const double lineLength = p1.Distance(p2);

    // A parallel dimension measures between the two points, a linear one along its dimension line.
    // For (0, 0) and (30, 40) with a horizontal line and upright projection lines that is 50
    // against 30.
    double value = d.GetFeatureType() == FeatureTypeParallelDimension ? start.Distance(end) : lineLength;
    // The value -1.0 keeps the stored text; the composed text then serves for its size.
    if (!remeasure && !FeatureSettingBase::IsUndefText(d.GetValueText()))
        value = -1.0;
    const DimensionText text(value, gp_Pnt2d(0.0, 0.0), dimension);
    // A kept text stays as stored: its composed form may hide the value (limits without it).
    if (value > 0.0)
        d.SetValueText(text.PartText(DimensionText::DimValueText));
    const double w = text.totalWidth;
    const double h = text.totalHeight;

    if (!IsFinitePoint(textPoint))
        return 0;
    const gp_Lin2d line(p1, GeometryTool::GetDir2d(dimensionAngle));
    // The text point dropped at a right angle onto the dimension line, which gives its place along
    // the line however far off it stands.
    const gp_Pnt2d foot = ElCLib::Value(ElCLib::Parameter(line, textPoint), line);

    // The text's start: half its width back from the foot, forward when it reads turned.
    gp_Pnt2d textStart = GeometryTool::MovePoint(foot, w / 2.0,
        DimensionTool::IsReverseDimAngle(GeometryTool::CorrectAngle(dimensionAngle)) ? dimensionAngle
                                                                                     : dimensionAngle + 180.0);
    double baseAngle = dimensionAngle;
    DimValuePosHorizonPos horizonPos = d.GetHorizonPos();
    // With automatic placement the stored position is about to be decided again, so it must not
    // steer the base angle.
    if (!autoHorizon) {
        if (horizonPos == DimHorizonOnStartProjection) {
            baseAngle = projectionAngle;
            textStart = p1;
        } else if (horizonPos == DimHorizonOnEndProjection) {
            // The end's projection line can run against the start's. With start (0, 0), end (40,
            // 30) and a dimension line at y = 20, the start projects at 90 but the end at 270.
            baseAngle = end.Distance(p2) > POINT_TOLERANCE ? GeometryTool::GetAngleFromXAxis(end, p2) : projectionAngle;
            textStart = p2;
        }
    }

    // Comes after the base angle is chosen, which still needs the earlier position. The automatic
    // choices are switched off in the stored feature too, so that later steps leave the placed
    // text alone.
    if (freeMode) {
        horizonPos = DimHorizonSpecified;
        d.SetHorizonPos(horizonPos);
        d.SetAutoArrowPosition(0);
        d.SetAutoOutsideLength(0);
        d.SetOverTextArrowSizeMode(OverTextArrowUnchanged);
    }
    ArrowType type1 = d.GetArrowType1();
    ArrowType type2 = d.GetArrowType2();
    const double size1 = d.GetArrowSize1();
    const double size2 = d.GetArrowSize2();
    DimArrowPosition arrows = d.GetArrowPosition();
    const int autoArrow = d.GetAutoArrowPosition();
    const DimValuePosAngleType angleType = d.GetPosAngle();
    // Tells the extent and centre steps whether the text runs along the base angle.
    const int follow = angleType == DimAngleParallel ? 1 : 0;
    if (autoHorizon) {
        horizonPos = DimHorizonSpecified;
        d.SetHorizonPos(horizonPos);
    }

    double textAngle = ChooseTextAngle(dimension, freeMode, baseAngle);

    const double extent = TextExtentAlongLine(baseAngle, textAngle, w, h, follow);
    const DimensionTool::DimTextHorizonPosChk near = DimensionTool::GetDimTextNearHorizonPos(foot, p1, p2);
    // A text without extent needs no room, so the position stays DimHorizonSpecified.
    if (autoHorizon && extent > 0.0) {
        horizonPos = DimensionTool::DecideDimTextHorizonPos(near, arrows, foot, p1, p2, extent, type1, type2, size1,
            size2, autoArrow);
        d.SetHorizonPos(horizonPos);
    }
    // Automatic arrows are chosen from the position and so must follow its decision.
    if (autoArrow) {
        arrows = ArrowPositionFor(horizonPos, near, arrows);
        d.SetArrowPosition(arrows);
    }

    const OverTextArrowSizeMode overMode = d.GetOverTextArrowSizeMode();
    if (overMode != OverTextArrowUnchanged && arrows == DimArrowInside) {
        const DimArrowPosition changed = DimensionTool::AutoChangeOverTextArrow(overMode, near, DimArrowInside,
            horizonPos, extent, lineLength, type1, size1, type2, size2);
        // Stored whatever the arrow side, because the mode may have cleared the types while the
        // arrows stay inside.
        d.SetArrowType1(type1);
        d.SetArrowType2(type2);
        if (changed == DimArrowOutside) {
            arrows = changed;
            d.SetArrowPosition(arrows);
            // Arrows turned outside change the room along the line, so an automatic position is
            // decided once more.
            if (autoHorizon && extent > 0.0) {
                horizonPos = DimensionTool::DecideDimTextHorizonPos(near, arrows, textStart, p1, p2, extent, type1,
                    type2, size1, size2, autoArrow);
                d.SetHorizonPos(horizonPos);
            }
        }
    }

    const int autoOutside = d.GetAutoOutsideLength();
    gp_Pnt2d corner;
    double need1 = 0.0, need2 = 0.0;
    DimensionTool::GetDimTextBoxHorizonPosPntAndExtensionLength(textStart, p1, p2, baseAngle, textAngle, autoOutside,
        &text, corner, need1, need2, dimension);

    const bool onProjection = horizonPos == DimHorizonOnStartProjection || horizonPos == DimHorizonOnEndProjection;
    // On a projection line the text needs longer projection lines, elsewhere longer outside
    // lengths. With automatic lengths off, the outside lengths are reset just for inside arrows
    // and text that is not free; otherwise the stored ones stay.
    if (autoOutside && onProjection) {
        if (arrows != DimArrowOutside) {
            d.SetOutsideLength1(0.0);
            d.SetOutsideLength2(0.0);
        }
        d.SetProjectionExtension1(need1);
        d.SetProjectionExtension2(need2);
    } else if (autoOutside) {
        d.SetOutsideLength1(need1);
        d.SetOutsideLength2(need2);
    } else if (arrows != DimArrowOutside && !freeMode) {
        d.SetOutsideLength1(0.0);
        d.SetOutsideLength2(0.0);
    }

    StoreTextCentre(dimension, corner, w, h, baseAngle, textAngle, follow, freeMode);
    return ValidateFeature::IsValidFeature(dimension);
}

// The caller owns the returned dimension; null means that the text was refused or the update
// failed, and the object is then deleted.
LinearDimension2dFeature* FeatureCreator::CreateLinearDimensionFeature(const gp_Pnt2d& start, const gp_Pnt2d& end,
    double projectionLength, double projectionAngle,
    double dimensionAngle, unsigned char manualMode,
    const CString& valueText, unsigned char freeMode,
    const gp_Pnt2d& textPoint, int parallel,
    const DimensionSetting* setting, int keepAutoHorizon)
{
    std::unique_ptr<LinearDimension2dFeature> d(parallel ? new ParallelDimension2dFeature : new LinearDimension2dFeature);
    d->SetPoint(start, end);
    d->SetProjectionLength(projectionLength);
    d->SetProjectionAngle(projectionAngle);
    d->SetDimensionAngle(dimensionAngle);
    int autoHorizon = 0;
    if (!SetNewDimensionText(d.get(), manualMode, valueText, freeMode, textPoint, setting, autoHorizon))
        return nullptr;
    // The update does not reset the outside lengths of a free text, so a new one starts from 0
    // here.
    if (d->GetArrowPosition() == DimArrowInside && freeMode != 0) {
        d->SetOutsideLength1(0.0);
        d->SetOutsideLength2(0.0);
    }
    // Unless the caller asks for automatic placement, a setting that wants it gets a centred text
    // instead.
    if (autoHorizon && !keepAutoHorizon) {
        d->SetHorizonPos(DimHorizonCenter);
        autoHorizon = 0;
    }
    // The setting went in with SetNewDimensionText, so none is applied again.
    if (!UpdateLinearDimensionFeature(d.get(), 1, nullptr, autoHorizon))
        return nullptr;
    return d.release();
}
