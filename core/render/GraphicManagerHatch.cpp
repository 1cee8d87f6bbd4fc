#include "GraphicManager.h"

int GraphicManager::DrawHatchGraphicData(const Graphic2dHatchBase*)
{
    // Hatches are painted once region fills are in place.
    return FALSE;
}
