// The facade of the SXF exchange: reads SXF files into a document and writes documents as SXF files.
#pragma once

#include "Mfc.h"

class Draw2dDocument;
class SXFSetting;

/// Holds no state: each call runs a reader or writer that lives for the call. The SXF library's log goes
/// into a private folder made for the call and removed after it; the process's current folder
/// is never changed.
class SxfFileConverter {
public:
    SxfFileConverter() = default;
    SxfFileConverter(const SxfFileConverter&) = default;
    SxfFileConverter& operator=(const SxfFileConverter&) = default;
    virtual ~SxfFileConverter() = default;

    /// Reads the .sfc (feature comments) or any other (AP202 Part 21) file into the document:
    /// -1 with the library's message in the error text when it cannot open or close the file,
    /// else the non-negative status of the last feature read or of the size pass.
    int ReadFile(const CString& path, Draw2dDocument* document, const SXFSetting& setting, CString& errorText);

    /// Writes the document as a .sfc (feature comments) or any other (AP202 Part 21) file: -1
    /// with the library's message in the error text when it cannot open or close the file (no
    /// file is left then, an existing one stays whole), else the non-negative status of the
    /// write: 1 done, 4, 5, or 11 when there was nothing to convert.
    int WriteFile(const CString& path, const Draw2dDocument* document, const SXFSetting& setting, CString& errorText);

    /// 1 when a feature standing directly in a drawing is an image, else 0.
    int IsConvertableImageFeatureInKV(const Draw2dDocument* document);
};
