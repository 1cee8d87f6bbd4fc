// The class identifier of the program's drawing document.
#pragma once

#include "types.h"

/// Written into the root storage of every saved drawing file.
inline constexpr CLSID CLSID_KV2Document = {0x5A6B0F6D, 0x063E, 0x4BBD, {0x95, 0xCE, 0x17, 0x53, 0x1B, 0x4F, 0xA2, 0x96}};
