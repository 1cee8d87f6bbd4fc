#include "DimensionProjectionStyle.h"

void DimensionProjectionStyle::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << colorDifferentDim << colorNo << static_cast<DWORD>(color) << lineTypeDifferentDim
       << lineTypeNo << widthDifferentDim << widthNo << width;
    return;
  }
  DWORD colorRef = 0;
  ar >> colorDifferentDim >> colorNo >> colorRef >> lineTypeDifferentDim >> lineTypeNo >>
      widthDifferentDim >> widthNo >> width;
  color = colorRef;
}
