// What the program hands a converter library when it loads it.
#pragma once

#include <cstdint>

/// The program's services to a converter library that it loads on first use. The library
/// keeps the pointer for as long as it is loaded (the program never unloads it).
struct ConverterServices {
    /// The version of this record; a library refuses a record older than it needs.
    uint32_t version;
    /// A message box over the program's main window: the UTF-8 text, the design's button and
    /// icon flags (MB_OK …); the button pressed (IDOK …).
    int (*messageBox)(const char* utf8Text, unsigned int type);
};

/// The version of ConverterServices described above.
constexpr uint32_t kConverterServicesVersion = 1;
