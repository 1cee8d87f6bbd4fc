#pragma once

// Helpers of the image tests: bitmaps made in code, image files in memory and on disk.

#include "GdiplusImage.h"
#include "Image2dFeature.h"
#include "Mfc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace imagetest {

using Bytes = std::vector<BYTE>;

// A bitmap with a distinct colour in every pixel, at the resolution given (0: none).
inline std::unique_ptr<Gdiplus::Bitmap> Pattern(int width, int height, float dpi = 0.0f,
    QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 7 % 256, y * 11 % 256, (x + y) * 5 % 256, 255));
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(image.convertToFormat(format));
    if (dpi > 0.0f)
        bitmap->SetResolution(dpi, dpi);
    return bitmap;
}

// A bilevel bitmap: a diagonal band of black on white.
inline std::unique_ptr<Gdiplus::Bitmap> Bilevel(int width, int height)
{
    Gdiplus::Bitmap blank(width, height, Gdiplus::PixelFormat1bppIndexed);
    QImage image = blank.GetQImage();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, std::abs(x - y) < 3 ? 0 : 1);
    return std::make_unique<Gdiplus::Bitmap>(image);
}

// The image encoded as a file of the MIME type, with a TIFF compression value when given.
inline Bytes Encode(const Gdiplus::Image& image, const char* mime, LONG compression = 0)
{
    Gdiplus::EncoderParameters params;
    params.compression = compression;
    Bytes bytes;
    EXPECT_EQ(image.Save(bytes, mime, &params), Gdiplus::Ok) << mime;
    return bytes;
}

// The decoded image of a file's bytes, as loading makes it.
inline std::unique_ptr<Gdiplus::Bitmap> Decode(const Bytes& file)
{
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(file.data(), file.size());
    EXPECT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
    return bitmap;
}

// Files in a temporary folder removed with the object.
class TempFiles {
public:
    CString Write(const char* name, const Bytes& bytes)
    {
        const QString path = QDir(m_dir.path()).filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        if (!bytes.empty())
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return FromQString(path);
    }
    CString Folder() const { return FromQString(m_dir.path()); }

private:
    QTemporaryDir m_dir;
};

// An image feature that frees its images with itself, as the document does.
struct FreeImages {
    void operator()(Image2dFeature* feature) const
    {
        feature->DeleteImage();
        feature->DeleteEditedImage();
        delete feature;
    }
};
using ImageFeaturePtr = std::unique_ptr<Image2dFeature, FreeImages>;

} // namespace imagetest
