#pragma once

// The steps that the updates of the dimensions with a straight dimension line (linear,
// parallel, radius, diameter) share; the angular and arc-length updates use them too.

#include "DimensionTool.h"

#include "Mfc.h"

class Dimension2dFeatureBase;
class DimensionSetting;

namespace straightdimension {

// The text angle by the position-angle kind (a free text keeps a stored angle other than 0):
// a given angle or horizontal text sits centred on the line, a parallel one takes the line
// angle.
double ChooseTextAngle(Dimension2dFeatureBase* dimension, bool freeMode, double lineAngle);
// The extent along the line of a text of the width and height at the text angle against the
// line angle, both as the reading direction brings them.
double TextExtentAlongLine(double lineAngle, double textAngle, double width, double height, int follow);
// The arrow side that an automatically placed arrow takes for the horizontal position.
DimArrowPosition ArrowPositionFor(DimValuePosHorizonPos horizonPos, DimensionTool::DimTextHorizonPosChk near,
    DimArrowPosition arrows);
// Stores the centre of the text box whose lower left corner is given (the stored point stays
// when keepPoint is set), the centre anchor and the text angle as the reading direction turns it.
void StoreTextCentre(Dimension2dFeatureBase* dimension, const gp_Pnt2d& corner, double width, double height,
    double lineAngle, double textAngle, int follow, bool keepPoint);

// The text fields of a new dimension, then the setting when one is given: false when the
// text is too long or the setting is refused. autoHorizon becomes the setting's automatic
// horizontal position flag (0 without a setting).
bool SetNewDimensionText(Dimension2dFeatureBase* dimension, BYTE manualMode, const CString& valueText, BYTE freeMode,
    const gp_Pnt2d& textPoint, const DimensionSetting* setting, int& autoHorizon);

} // namespace straightdimension
