/*
 * Guards and serialises the placement of a rectangular object: setters return 0 and keep the old
 * value when they refuse one, while the angle is normalised instead.
 */
#include "FeatureFrame.h"

#include "GeometryTool.h"
#include "Mfc.h"

int FeatureFrame::SetAlignment(LocateAlignment value)
{
    if (!IsFrameAlignment(value))
        return 0;
    alignment = value;
    return 1;
}

int FeatureFrame::SetWidth(double value)
{
    if (!IsFrameSize(value))
        return 0;
    width = value;
    return 1;
}

int FeatureFrame::SetHeight(double value)
{
    if (!IsFrameSize(value))
        return 0;
    height = value;
    return 1;
}

void FeatureFrame::SetAngle(double value)
{
    angle = GeometryTool::CorrectAngle(value);
}

void FeatureFrame::Store(CArchive& ar) const
{
    ar << point.X() << point.Y() << static_cast<int32_t>(alignment) << width << height << angle;
}

// Must read in exactly the order and types Store writes, with the alignment as a 32-bit integer.
void FeatureFrame::Load(CArchive& ar)
{
    double x, y;
    int32_t value;
    ar >> x >> y >> value >> width >> height >> angle;
    point.SetCoord(x, y);
    alignment = static_cast<LocateAlignment>(value); // as stored, unchecked
}
