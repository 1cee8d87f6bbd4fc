// Windows metafiles (the 16-bit form of the clipboard's metafile picture), written and checked.
#pragma once

#include "types.h"

#include <vector>

class QImage;

namespace Gdiplus {

/// The bits of a Windows metafile that stretches one bitmap over its window: the header,
/// the anisotropic mapping mode, the window origin (0, 0) and extent (the image's size in
/// pixels), one stretched device-independent bitmap (24 bits a pixel) and the end record.
/// Empty for an empty image or one too large for the records' 16-bit sizes.
std::vector<BYTE> WriteBitmapMetafile(const QImage& image);

/// What a reader finds in metafile bits: the records by function number, in order, when the
/// header and every record's size hold and the last record is the end record.
struct MetafileRecords {
    bool valid = false;
    std::vector<WORD> functions;
};
MetafileRecords ReadMetafileRecords(const BYTE* data, size_t size);

} // namespace Gdiplus
