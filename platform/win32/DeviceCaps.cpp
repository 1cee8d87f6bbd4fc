/*
 * Passes a capability query on to the device context's own method.
 */
#include "DeviceCaps.h"

int GetDeviceCaps(HDC hdc, int index)
{
    return hdc ? hdc->GetDeviceCaps(index) : 0;
}
