// The one entry of the SXF converter library and the table it returns.
#pragma once

#include "ConverterServices.h"

#include <cstdint>

class CString;
class Draw2dDocument;
class SXFSetting;

/// The operations of the SXF converter, as the library's entry returns them; the program calls
/// through this table only and builds the SXFSetting (defined wholly in its header) itself.
struct SxfConvInterface {
    /// kSxfConvInterfaceVersion of the library; the program refuses another.
    uint32_t interfaceVersion;
    /// sizeof(SXFSetting) as the library was built; the program refuses another.
    uint32_t settingSize;
    /// SxfFileConverter::ReadFile: -1 with the library's message in the error text, else a
    /// non-negative status.
    int (*ReadFile)(const char* path, Draw2dDocument* document, const SXFSetting* setting, CString* errorText);
    /// SxfFileConverter::IsConvertableImageFeatureInKV.
    int (*IsConvertableImageFeatureInKV)(const Draw2dDocument* document);
    /// SxfFileConverter::WriteFile: -1 with the library's message in the error text, else a
    /// non-negative status.
    int (*WriteFile)(const char* path, const Draw2dDocument* document, const SXFSetting* setting, CString* errorText);
};

/// Raised whenever the table or SXFSetting changes.
constexpr uint32_t kSxfConvInterfaceVersion = 2;
/// The library's file name and its entry: extern "C" const SxfConvInterface*
/// KV2SxfConvEntry(const ConverterServices*).
constexpr const char* kSxfConvLibraryName = "libKV2SxfConv.so";
constexpr const char* kSxfConvEntryName = "KV2SxfConvEntry";
