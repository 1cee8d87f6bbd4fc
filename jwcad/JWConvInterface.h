// The one entry of the Jw_cad import library and the table it returns.
#pragma once

#include "ConverterServices.h"

#include <cstdint>

class Draw2dDocument;
class JWSetting;

/// The operations of the Jw_cad import, as the library's entry returns them. The program
/// links no symbol of the library: it calls through this table only, and builds the JWSetting
/// (defined wholly in its header) itself. Paths are UTF-8. Results are JWConvert's.
struct JWConvInterface {
    /// kJWConvInterfaceVersion of the library; the program refuses another.
    uint32_t interfaceVersion;
    /// sizeof(JWSetting) as the library was built; the program refuses another.
    uint32_t settingSize;
    /// A JWC drawing into the document (JWConvert::ReadJWCFile with headersOnly 0).
    int (*ReadJWCFile)(const char* utf8Path, Draw2dDocument* document);
    /// The symbol files named (folder + name, count of them) as component definitions; the
    /// name-clash question goes through the services' message box.
    int (*ReadJWKFile)(const char* utf8Folder, const char* const* utf8FileNames, int count, Draw2dDocument* document,
        const JWSetting* setting);
    /// A JWW drawing into the document (JWConvert::ReadJWWFile).
    int (*ReadJWWFile)(const char* utf8Path, Draw2dDocument* document);
};

/// Raised whenever the table or JWSetting changes.
constexpr uint32_t kJWConvInterfaceVersion = 2;
/// The library's file name and its entry: extern "C" const JWConvInterface*
/// KV2JWConvEntry(const ConverterServices*).
constexpr const char* kJWConvLibraryName = "libKV2JWConv.so";
constexpr const char* kJWConvEntryName = "KV2JWConvEntry";
