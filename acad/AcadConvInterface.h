// The one entry of the DWG/DXF converter library and the table it returns.
#pragma once

#include "ConverterServices.h"

#include <cstddef>
#include <cstdint>

class ACadConvSetting;
class Draw2dDocument;

/// The operations of the DWG/DXF converter, as the library's entry returns them. The program
/// links no symbol of the library: it calls through this table only, and builds the
/// ACadConvSetting (defined wholly in its header) itself.
///
/// Results of ReadFile and WriteFile: 0 or more on success; -1 the file cannot be opened,
/// -2 not a DXF file or a damaged one, -3 a DWG file (not supported), -4 the file cannot be
/// written, -5 nothing to write.
struct AcadConvInterface {
    /// kAcadConvInterfaceVersion of the library; the program refuses another.
    uint32_t interfaceVersion;
    /// sizeof(ACadConvSetting) as the library was built; the program refuses another.
    uint32_t settingSize;
    /// Reads the file into the drawing of the id (a new, empty part drawing), adding layers,
    /// line types and component definitions to the document.
    int (*ReadFile)(const char* utf8Path, Draw2dDocument* document, const ACadConvSetting* setting, int drawingID);
    /// Writes the document (the paper with its part drawings as blocks, or the chosen part
    /// drawing) and the images beside it.
    int (*WriteFile)(const char* utf8Path, const Draw2dDocument* document, const ACadConvSetting* setting);
    /// The number of image features that the export writes as image files: of the drawing of
    /// that name, or of every drawing for an empty or null name.
    int (*IsConvertableImageFeatureInKV)(const Draw2dDocument* document, const char* drawingName);
    /// The path of the n-th image file (from 1) that the export writes, in the buffer of 261
    /// bytes: "<export name>_<n>.<ext>" in the export's folder. FALSE when it does not fit.
    int (*GetImageFilePath)(const char* utf8ExportPath, int number, int imageFileType, char* buffer);
};

/// Raised whenever the table or ACadConvSetting changes.
constexpr uint32_t kAcadConvInterfaceVersion = 1;
/// The size of GetImageFilePath's buffer.
constexpr size_t kAcadImagePathSize = 261;
/// The library's file name and its entry: extern "C" const AcadConvInterface*
/// KV2AcadConvEntry(const ConverterServices*).
constexpr const char* kAcadConvLibraryName = "libKV2AcadConv.so";
constexpr const char* kAcadConvEntryName = "KV2AcadConvEntry";
using AcadConvEntryProc = const AcadConvInterface* (*)(const ConverterServices* services);
