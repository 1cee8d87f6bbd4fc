/*
 * Works out the angle, extent and stored position of a dimension's value text and the side its
 * arrows take, and fills the text fields of a new dimension. The functions keep no state of their
 * own: results come back as return values or are written into the dimension passed in.
 * TextExtentAlongLine and StoreTextCentre both turn the angles through ColectionDimAngle first, so
 * equal inputs give a measured extent and a stored angle that belong together.
 */
#include "StraightDimensionSteps.h"

#include "Dimension2dFeatureBase.h"
#include "DimensionSetting.h"
#include "FeatureSettingConverter.h"
#include "Tolerance.h"

#include <cmath>

namespace straightdimension {

double ChooseTextAngle(Dimension2dFeatureBase* dimension, bool freeMode, double lineAngle)
{
    const double stored = dimension->GetValueTextAngle();
    // A stored angle of 0 counts as not set, so such a free text goes on to the switch like an
    // automatic one.
    if (freeMode && stored != 0.0)
        return stored;
    switch (dimension->GetPosAngle()) {
    case DimAngleGiven:
        dimension->SetVerticalPos(DimValueCenter);
        return stored;
    case DimAngleHorizontal:
        dimension->SetVerticalPos(DimValueCenter);
        return 0.0;
    case DimAngleParallel:
        return lineAngle;
    default:
        return 0.0;
    }
}

double TextExtentAlongLine(double lineAngle, double textAngle, double width, double height, int follow)
{
    // The negated tests also reject NaN, which a plain "<= 0" would let through.
    if (!(width > 0.0) || !(height > 0.0))
        return 0.0;
    DimensionTool::ColectionDimAngle(lineAngle, textAngle, follow);
    // The angles are in degrees. A 10 by 3 text along the line (d = 0) takes 10, and one across it
    // (d = 90 degrees) takes 3.
    const double d = (textAngle - lineAngle) * PI180;
    return std::fabs(std::fabs(width * std::cos(d)) + height * std::cos(PI / 2.0 - d));
}

DimArrowPosition ArrowPositionFor(DimValuePosHorizonPos horizonPos, DimensionTool::DimTextHorizonPosChk near,
    DimArrowPosition arrows)
{
    switch (horizonPos) {
    case DimHorizonCenter:
    case DimHorizonStartSide:
    case DimHorizonEndSide:
        return DimArrowInside;
    case DimHorizonOutsideStart:
    case DimHorizonOutsideEnd:
        return DimArrowOutside;
    case DimHorizonSpecified:
        // A text placed between the ends leaves the arrows where they are.
        return near == DimensionTool::DimTextPosBetween ? arrows : DimArrowOutside;
    default:
        return arrows;
    }
}

void StoreTextCentre(Dimension2dFeatureBase* dimension, const gp_Pnt2d& corner, double width, double height,
    double lineAngle, double textAngle, int follow, bool keepPoint)
{
    DimensionTool::ColectionDimAngle(lineAngle, textAngle, follow);
    // The centre is found on the unturned box, then rotated about the corner: corner (0, 0), size
    // 10 by 4 and 90 degrees turn (5, 2) into (-2, 5).
    if (!keepPoint)
        dimension->SetValueTextPoint(
            gp_Pnt2d(corner.X() + width / 2.0, corner.Y() + height / 2.0).Rotated(corner, textAngle * PI180));
    dimension->SetValueTextLocateOrigin(LocateMiddleCenter);
    dimension->SetValueTextAngle(textAngle);
}

bool SetNewDimensionText(Dimension2dFeatureBase* dimension, BYTE manualMode, const CString& valueText, BYTE freeMode,
    const gp_Pnt2d& textPoint, const DimensionSetting* setting, int& autoHorizon)
{
    // Set before the first return, so the caller reads a defined flag even when the text is
    // refused.
    autoHorizon = 0;
    dimension->SetValueTextManualMode(manualMode);
    if (!dimension->SetValueText(valueText))
        return false;
    dimension->SetValueTextPosFreeMode(static_cast<DimTextPosFreeMode>(freeMode));
    dimension->SetValueTextPoint(textPoint);
    if (!setting)
        return true;
    autoHorizon = setting->GetAutoHorizonPos() == 1 ? 1 : 0;
    // The text fields are already stored here, so a refused setting returns false but does not
    // take them back.
    return FeatureSettingConverter::SetDimensionSettingToFeature(dimension, setting) != 0;
}

} // namespace straightdimension
