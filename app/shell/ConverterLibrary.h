// The one loader of the converter libraries.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

struct AcadConvInterface;
struct SxfConvInterface;
struct JWConvInterface;

/// Loads the converter libraries (DWG/DXF, SXF, Jw_cad) on their first use, as the design's
/// delay-loaded libraries are, and never unloads them: each by its absolute path in one
/// folder (GetFolder), never through the library search path. A library has one C-linkage
/// entry that takes the program's services (ConverterServices) and returns a versioned table
/// of its operations; the program links none of its symbols.
///
/// A library that is missing, has no entry or answers with a table of another version shows
/// "<name> を読み込めませんでした。" and gives null; the next use tries again.
///
/// The next converters load through LoadTable with their own entry name and table check, for
/// example:
///     const auto* sxf = static_cast<const SxfConvInterface*>(ConverterLibrary::LoadTable(
///         "libKV2SxfConv.so", "KV2SxfConvEntry", [](const void* t) { return IsSxfTableOk(t); }));
class ConverterLibrary {
public:
    /// The folder of the converters: the program's own folder, or <prefix>/<libdir> for a
    /// program installed in <prefix>/bin.
    static QString GetFolder();
    /// Points the loader at another folder (tests); an empty one goes back to GetFolder's
    /// rule. Tables loaded before are forgotten (their libraries stay loaded).
    static void SetFolder(const QString& folder);

    /// The table of the library's entry, loaded once; null after the message.
    static const void* LoadTable(const char* libraryName, const char* entryName,
        const std::function<bool(const void*)>& accept);

    /// The DWG/DXF converter (KV2AcadConv): its table when its interface version and settings
    /// layout are this program's, else null after the message.
    static const AcadConvInterface* GetAcadConverter();
    /// The SXF converter (KV2SxfConv), likewise.
    static const SxfConvInterface* GetSxfConverter();

    /// The Jw_cad import (KV2JWConv): its table when its interface version and settings layout
    /// are this program's, else null after the message.
    static const JWConvInterface* GetJWConverter();

    /// How many times a library was opened (tests: the first use loads, later uses do not).
    static int GetLoadCount();
};
