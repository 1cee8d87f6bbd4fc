// Creating and computing radius and diameter dimensions.
#include "FeatureCreator.h"

#include "DiameterDimension2dFeature.h"
#include "DimensionSetting.h"
#include "DimensionText.h"
#include "DimensionTool.h"
#include "FeatureHelpers.h"
#include "FeatureSettingBase.h"
#include "FeatureSettingConverter.h"
#include "GeometryTool.h"
#include "RadiusDimension2dFeature.h"
#include "StraightDimensionSteps.h"
#include "Tolerance.h"
#include "ValidateFeature.h"

#include <ElCLib.hxx>
#include <gp_Lin2d.hxx>

#include <cmath>
#include <memory>

using namespace straightdimension;

namespace {

// What tells the two kinds apart: the diameter has an arrow and an outside length at each end.
struct RadiusKind {
    using Dimension = RadiusDimension2dFeature;
    // As a compile-time constant it settles, for each kind, which branches of UpdateRoundDimension
    // about a second end can apply.
    static constexpr bool kTwoEnds = false;
    static ArrowType Type2(const Dimension*) { return ArrowNone; }
    static double Size2(const Dimension*) { return 0.0; }
    // Does nothing with the type, so the shared update can write back a second arrow without
    // asking which kind it holds.
    static void SetType2(Dimension*, ArrowType) { }
    static double Outside2(const Dimension*) { return 0.0; }
    static void SetOutside(Dimension* d, double o1, double) { d->SetOutsideLength1(o1); }
    // Folds positions on a projection line into the matching side before the update uses them. The
    // outside end also becomes the end side here, while DiameterKind leaves that value as it is.
    static void MapHorizonPos(DimValuePosHorizonPos& hp)
    {
        if (hp == DimHorizonOutsideEnd || hp == DimHorizonOnEndProjection)
            hp = DimHorizonEndSide;
        else if (hp == DimHorizonOnStartProjection)
            hp = DimHorizonStartSide;
    }
};

struct DiameterKind {
    using Dimension = DiameterDimension2dFeature;
    static constexpr bool kTwoEnds = true;
    static ArrowType Type2(const Dimension* d) { return d->GetArrowType2(); }
    static double Size2(const Dimension* d) { return d->GetArrowSize2(); }
    static void SetType2(Dimension* d, ArrowType type) { d->SetArrowType2(type); }
    static double Outside2(const Dimension* d) { return d->GetOutsideLength2(); }
    static void SetOutside(Dimension* d, double o1, double o2)
    {
        d->SetOutsideLength1(o1);
        d->SetOutsideLength2(o2);
    }
    static void MapHorizonPos(DimValuePosHorizonPos& hp)
    {
        if (hp == DimHorizonOnStartProjection)
            hp = DimHorizonStartSide;
        else if (hp == DimHorizonOnEndProjection)
            hp = DimHorizonEndSide;
    }
};

// Recomputes text, position, arrows and outside lengths in place and returns 0 on failure. Fields
// set before a failure are not restored, so a caller that gets 0 may hold a partly updated
// dimension.
template <class Kind>
int UpdateRoundDimension(typename Kind::Dimension* d, int remeasure, const DimensionSetting* setting, int autoHorizon)
{
    if (!d)
        return 0;
    // The setting goes in first because the text, arrow and position values used below are read
    // back from the feature. A null setting leaves the stored values in force.
    if (setting && !FeatureSettingConverter::SetDimensionSettingToFeature(d, setting))
        return 0;
    const gp_Pnt2d start = d->GetStartPoint();
    const gp_Pnt2d end = d->GetEndPoint();
    // Coincident points would give the line no direction, and a zero length would be mistaken
    // below for a text to keep.
    if (!IsDistinctPoints(start, end))
        return 0;
    const double length = start.Distance(end);
    const double lineAngle = GeometryTool::GetAngleFromXAxis(start, end);

    // The whole || expression is the condition of the ?:. A measured length of 25 gives 25 when
    // remeasuring or when the stored text is undefined, otherwise -1.0, which marks the text as
    // one to keep.
    const double value = remeasure || FeatureSettingBase::IsUndefText(d->GetValueText()) ? length : -1.0;
    const DimensionText text(value, gp_Pnt2d(0.0, 0.0), d);
    // A kept text stays as stored: its composed form may hide the value (limits without it).
    if (value > 0.0)
        d->SetValueText(text.PartText(DimensionText::DimValueText));
    const double w = text.totalWidth;
    const double h = text.totalHeight;

    const gp_Pnt2d textPoint = d->GetValueTextPoint();
    if (!IsFinitePoint(textPoint))
        return 0;
    const gp_Lin2d line(start, GeometryTool::GetDir2d(lineAngle));
    const gp_Pnt2d foot = ElCLib::Value(ElCLib::Parameter(line, textPoint), line);
    // Steps half the text width from the foot so that the text is centred on it. With w = 10,
    // lineAngle = 0 and IsReverseDimAngle false, a foot at x = 20 gives a start at x = 15.
    const gp_Pnt2d textStart = GeometryTool::MovePoint(foot, w / 2.0,
        DimensionTool::IsReverseDimAngle(lineAngle) ? lineAngle : lineAngle + 180.0);

    const bool freeMode = d->GetValueTextPosFreeMode() != DimTextPosBySetting;
    DimValuePosHorizonPos horizonPos = d->GetHorizonPos();
    Kind::MapHorizonPos(horizonPos);
    // A freely placed text switches the automatic choices off in the feature itself. The arrow,
    // outside-length and over-text flags are read back further down, so this block must stay ahead
    // of those reads.
    if (freeMode) {
        horizonPos = DimHorizonSpecified;
        d->SetAutoArrowPosition(0);
        d->SetAutoOutsideLength(0);
        d->SetOverTextArrowSizeMode(OverTextArrowUnchanged);
    }
    d->SetHorizonPos(horizonPos);

    const DimValuePosAngleType angleType = d->GetPosAngle();
    const int follow = angleType == DimAngleParallel ? 1 : 0;
    double textAngle = ChooseTextAngle(d, freeMode, lineAngle);

    const double extent = TextExtentAlongLine(lineAngle, textAngle, w, h, follow);

    ArrowType type1 = d->GetArrowType1();
    ArrowType type2 = Kind::Type2(d);
    const double size1 = d->GetArrowSize1();
    const double size2 = Kind::Size2(d);
    DimArrowPosition arrows = d->GetArrowPosition();
    const int autoArrow = d->GetAutoArrowPosition();
    const DimensionTool::DimTextHorizonPosChk near = DimensionTool::GetDimTextNearHorizonPos(foot, start, end);
    // Without any text extent along the line, or with autoHorizon 0, the position stored above
    // stays in force.
    if (autoHorizon && extent > 0.0) {
        horizonPos = DimensionTool::DecideDimTextHorizonPos(near, arrows, foot, start, end, extent, type1, type2,
            size1, size2, autoArrow);
        d->SetHorizonPos(horizonPos);
    }
    // Must follow the choice of horizontal position, which ArrowPositionFor takes as input.
    if (autoArrow) {
        arrows = ArrowPositionFor(horizonPos, near, arrows);
        d->SetArrowPosition(arrows);
    }

    const OverTextArrowSizeMode overMode = d->GetOverTextArrowSizeMode();
    // Only arrows that are still inside are tested against the text, using the position and arrow
    // side settled by the two steps above.
    if (overMode != OverTextArrowUnchanged && arrows == DimArrowInside) {
        const DimArrowPosition changed = DimensionTool::AutoChangeOverTextArrow(overMode, near, arrows, horizonPos,
            extent, length, type1, size1, type2, size2);
        // Both types are stored whether or not the arrows move, so a change of arrow type alone
        // also takes effect.
        d->SetArrowType1(type1);
        Kind::SetType2(d, type2);
        if (changed == DimArrowOutside) {
            arrows = changed;
            d->SetArrowPosition(arrows);
            // The earlier choice was made with the arrows inside, so it is made again now that
            // they are outside.
            if (autoHorizon && extent > 0.0) {
                horizonPos = DimensionTool::DecideDimTextHorizonPos(near, arrows, textStart, start, end, extent,
                    type1, type2, size1, size2, autoArrow);
                d->SetHorizonPos(horizonPos);
            }
        }
    }

    gp_Pnt2d corner;
    double need1 = 0.0, need2 = 0.0;
    const int autoOutside = d->GetAutoOutsideLength();
    // A freely placed radius text needs only its corner; need1 and need2 stay 0 and are not
    // stored, because free mode has cleared autoOutside.
    if (!Kind::kTwoEnds && freeMode)
        DimensionTool::GetTextPosLeftBottomPnt(&text, textAngle, corner, d);
    else
        DimensionTool::GetDimTextBoxHorizonPosPntAndExtensionLength(textStart, start, end, lineAngle, textAngle,
            autoOutside, &text, corner, need1, need2, d);

    // Says whether stored outside lengths may survive: they belong to outside arrows, or to a
    // radius whose text is freely placed.
    const bool keep = arrows == DimArrowOutside || (!Kind::kTwoEnds && freeMode);
    const bool onProjection = horizonPos == DimHorizonOnStartProjection || horizonPos == DimHorizonOnEndProjection;
    // Automatic lengths take the computed needs, except for a diameter with its text on a
    // projection line, which keeps its stored lengths or gets 0. Without automatic lengths, a
    // stored 5 stays 5 for outside arrows or free text and becomes 0 for inside arrows with text
    // placed by the setting.
    if (autoOutside && !(Kind::kTwoEnds && onProjection))
        Kind::SetOutside(d, need1, need2);
    else if (autoOutside)
        Kind::SetOutside(d, keep ? d->GetOutsideLength1() : 0.0, keep ? Kind::Outside2(d) : 0.0);
    else if (!(keep || freeMode))
        Kind::SetOutside(d, 0.0, 0.0);

    // Comes last because it needs the final corner and text angle; the validity check then judges
    // the finished feature.
    StoreTextCentre(d, corner, w, h, lineAngle, textAngle, follow, freeMode);
    return ValidateFeature::IsValidFeature(d);
}

template <class Kind>
typename Kind::Dimension* CreateRoundDimension(const gp_Pnt2d& start, const gp_Pnt2d& end, BYTE manualMode,
    const CString& valueText, BYTE freeMode, const gp_Pnt2d& textPoint,
    const DimensionSetting* setting)
{
    // The smart pointer deletes the half-built dimension on each early return below.
    auto d = std::make_unique<typename Kind::Dimension>();
    d->SetPoint(start, end);
    int autoHorizon = 0;
    if (!SetNewDimensionText(d.get(), manualMode, valueText, freeMode, textPoint, setting, autoHorizon))
        return nullptr;
    // The update leaves the outside lengths alone in free mode, so lengths that inside arrows do
    // not use have to be cleared here.
    if (d->GetArrowPosition() == DimArrowInside && freeMode != 0)
        Kind::SetOutside(d.get(), 0.0, 0.0);
    // Remeasuring is forced so that the value comes from the two points. The setting is null
    // because SetNewDimensionText has already been given it.
    if (!UpdateRoundDimension<Kind>(d.get(), 1, nullptr, autoHorizon))
        return nullptr;
    // Ownership passes to the caller, who must delete the dimension.
    return d.release();
}

} // namespace

int FeatureCreator::UpdateRadiusDimensionFeature(RadiusDimension2dFeature* dimension, int remeasure,
    const DimensionSetting* setting, int autoHorizon)
{
    return UpdateRoundDimension<RadiusKind>(dimension, remeasure, setting, autoHorizon);
}

int FeatureCreator::UpdateDiameterDimensionFeature(DiameterDimension2dFeature* dimension, int remeasure,
    const DimensionSetting* setting, int autoHorizon)
{
    return UpdateRoundDimension<DiameterKind>(dimension, remeasure, setting, autoHorizon);
}

// Returns nullptr when the text setup or the first update fails; otherwise the caller owns the
// result.
RadiusDimension2dFeature* FeatureCreator::CreateRadiusDimensionFeature(const gp_Pnt2d& start, const gp_Pnt2d& end,
    BYTE manualMode, const CString& valueText, BYTE freeMode,
    const gp_Pnt2d& textPoint, const DimensionSetting* setting)
{
    return CreateRoundDimension<RadiusKind>(start, end, manualMode, valueText, freeMode, textPoint, setting);
}

DiameterDimension2dFeature* FeatureCreator::CreateDiameterDimensionFeature(const gp_Pnt2d& start,
    const gp_Pnt2d& end, BYTE manualMode,
    const CString& valueText, BYTE freeMode,
    const gp_Pnt2d& textPoint, const DimensionSetting* setting)
{
    return CreateRoundDimension<DiameterKind>(start, end, manualMode, valueText, freeMode, textPoint, setting);
}
