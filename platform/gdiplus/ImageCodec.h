// Decoding and encoding of image files held in memory: BMP, GIF, icons, JPEG and PNG through
// Qt, TIFF through libtiff (which gives its tags and the CCITT fax compressions).
#pragma once

#include "GdiplusImage.h"

namespace Gdiplus::Codec {

/// A decoded image file: pixels, format, stated resolution (0 when none) and TIFF tags.
struct ImageFile {
    QImage image;
    GUID rawFormat = ImageFormatUndefined;
    REAL dpiX = 0.0f;
    REAL dpiY = 0.0f;
    std::map<PROPID, PropertyItem> properties;
};

Status Decode(const BYTE* data, size_t size, ImageFile& out);
Status Encode(const ImageFile& in, const char* mimeType, const EncoderParameters* params, std::vector<BYTE>& out);

/// One of the image encoders: its class id and MIME type.
struct ImageCodecInfo {
    CLSID Clsid;
    const wchar_t* MimeType;
    const char* MimeTypeA;
};

/// The encoders, in a fixed order: bmp, jpeg, png, tiff.
const ImageCodecInfo* GetImageEncoders(UINT& count);
/// The MIME type of the encoder with the class id; null when there is none.
const char* GetEncoderMimeType(const CLSID& clsid);

bool IsTiff(const BYTE* data, size_t size);
Status DecodeTiff(const BYTE* data, size_t size, ImageFile& out);
Status EncodeTiff(const ImageFile& in, const EncoderParameters* params, std::vector<BYTE>& out);

/// Whether a decoder may allocate the pixels of an image of this size.
bool IsAllowedPixelSize(qint64 width, qint64 height);

/// The first SHORT value of a property; false when the image has none.
bool GetShortProperty(const std::map<PROPID, PropertyItem>& properties, PROPID id, WORD& value);
PropertyItem MakeShortProperty(PROPID id, const std::vector<WORD>& values);

} // namespace Gdiplus::Codec
