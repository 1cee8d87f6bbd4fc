/*
 * Range-checks the projection line settings of a dimension, returning 0 before the assignment when
 * a value is refused, and streams the eight fields through a CArchive in one order that storing
 * and loading must share.
 */
#include "DimensionProjectionStyle.h"

#include "DimensionFieldRules.h"

int DimensionProjectionStyle::SetColorNo(short value)
{
    if (!IsDimensionColorNo(value))
        return 0;
    colorNo = value;
    return 1;
}

int DimensionProjectionStyle::SetLineTypeNo(short value)
{
    if (!IsDimensionLineTypeNo(value))
        return 0;
    lineTypeNo = value;
    return 1;
}

int DimensionProjectionStyle::SetWidthNo(short value)
{
    if (!IsDimensionLineWidthNo(value))
        return 0;
    widthNo = value;
    return 1;
}

int DimensionProjectionStyle::SetWidth(double value)
{
    return StoreDimensionRoundOrWidth(width, value);
}

void DimensionProjectionStyle::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << colorDifferentDim << colorNo << static_cast<DWORD>(color) << lineTypeDifferentDim
           << lineTypeNo << widthDifferentDim << widthNo << width;
        return;
    }
    // The colour is stored as a DWORD, so it is read into a local of that type and converted
    // afterwards.
    DWORD colorRef = 0;
    ar >> colorDifferentDim >> colorNo >> colorRef >> lineTypeDifferentDim >> lineTypeNo >>
        widthDifferentDim >> widthNo >> width;
    color = colorRef;
}
