// The DWG/DXF converter.
#pragma once

#include "Mfc.h"

#include <string>
#include <string_view>
#include <vector>

class ACadConvSetting;
class Draw2dDocument;

/// Reads DXF files into a drawing and writes drawings as DXF files (DWG has no library on
/// this system: such files are refused with -3). Results are those of AcadConvInterface:
/// -1 cannot open, -2 not DXF or damaged, -3 DWG, -4 cannot write, -5 nothing to write.
class AcadConvert {
public:
    /// Reads the file into the drawing of the id: the number of features added, or a
    /// negative error. The file's group pairs are checked in memory before dxflib reads it.
    int ReadFile(const char* utf8Path, Draw2dDocument* document, const ACadConvSetting* setting, int drawingID);
    /// The same over the bytes of a file; the images it places are looked up in the folder
    /// (none without one).
    int ReadData(std::string_view bytes, Draw2dDocument* document, const ACadConvSetting* setting, int drawingID,
        const std::string& utf8Folder = std::string());
    /// Writes the images beside the file, then the file in one replacement (an existing file
    /// stays whole when anything fails): 0 or a negative error.
    int WriteFile(const char* utf8Path, const Draw2dDocument* document, const ACadConvSetting* setting);
    /// The DXF bytes of the document: 0 or a negative error. The images refer to the files of
    /// the names (CP932, in the DXF's folder), in the order of their numbers; none without.
    int WriteData(std::string& data, const Draw2dDocument* document, const ACadConvSetting* setting,
        const std::vector<std::string>& imageFileNames = {});

    /// The image features that the export writes as files: of the named drawing, or of all
    /// drawings for an empty or null name.
    static int IsConvertableImageFeatureInKV(const Draw2dDocument* document, const char* drawingName);
    /// "<folder>/<export name>_<n>.<ext>" in the 261-byte buffer; FALSE when it does not fit or
    /// the type is no image type.
    static BOOL GetImageFilePath(const char* utf8ExportPath, int number, int imageFileType, char* buffer);
};
