#include "UserToolbarImages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdlib>

namespace {

// The colour that stands for transparency in the file, as toolbar bitmaps have it.
const QRgb kTransparentKey = qRgb(192, 192, 192);
const char kUserImageFolder[] = ":/kv2/user/";

// A strip of MaxImages cells at 32 bits a pixel, with room for a header and a palette.
const qint64 kMaxFileSize = qint64(UserToolbarImages::MaxImages) * UserToolbarImages::ImageSize
        * UserToolbarImages::ImageSize * 4 + 4096;

quint32 LittleEndian(const QByteArray& data, qsizetype at, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(data[at + i]);
    return value;
}

// Whether the bytes hold all that their BMP header promises: the decoder fills what is missing
// of a file cut short with nothing, and that must not pass for a picture.
bool IsWholeBmp(const QByteArray& data)
{
    constexpr qsizetype kFileHeader = 14;
    if (data.size() < kFileHeader + 12 || data[0] != 'B' || data[1] != 'M')
        return false;
    const qint64 fileSize = LittleEndian(data, 2, 4);
    const qint64 pixelsAt = LittleEndian(data, 10, 4);
    const qint64 infoSize = LittleEndian(data, 14, 4);
    if ((fileSize != 0 && fileSize > data.size()) || kFileHeader + infoSize > data.size())
        return false;
    qint64 width = 0;
    qint64 height = 0;
    qint64 bits = 0;
    quint32 compression = 0;
    if (infoSize == 12) {
        width = LittleEndian(data, 18, 2);
        height = LittleEndian(data, 20, 2);
        bits = LittleEndian(data, 24, 2);
    } else if (infoSize >= 40) {
        width = static_cast<qint32>(LittleEndian(data, 18, 4));
        height = static_cast<qint32>(LittleEndian(data, 22, 4));
        bits = LittleEndian(data, 28, 2);
        compression = LittleEndian(data, 30, 4);
    } else {
        return false;
    }
    // Run-length and embedded pictures have no fixed size to check; Qt reads them whole or not.
    if (compression != 0 && compression != 3)
        return true;
    // Beyond these no strip of the file's size is meant.
    if (std::abs(width) > 0x10000 || std::abs(height) > 0x10000 || bits > 64)
        return false;
    const qint64 stride = (std::abs(width) * bits + 31) / 32 * 4;
    return pixelsAt + stride * std::abs(height) <= data.size();
}

// Whole pixels only, as the file keeps them: half-transparent ones become transparent or
// opaque, and an opaque light grey one a shade off, so that the file does not take it for
// transparent.
void MakeFilePixels(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) < 128)
                line[x] = qRgba(0, 0, 0, 0);
            else if ((line[x] & 0x00FFFFFFu) == (kTransparentKey & 0x00FFFFFFu))
                line[x] = qRgb(192, 192, 193);
            else
                line[x] |= 0xFF000000u;
        }
    }
}

// The image as a 16 × 16 cell: scaled when it has another size.
QImage Cell(const QImage& image)
{
    QImage cell = image.convertToFormat(QImage::Format_ARGB32);
    if (cell.size() != QSize(UserToolbarImages::ImageSize, UserToolbarImages::ImageSize))
        cell = cell.scaled(UserToolbarImages::ImageSize, UserToolbarImages::ImageSize, Qt::IgnoreAspectRatio,
            Qt::SmoothTransformation);
    MakeFilePixels(cell);
    return cell;
}

} // namespace

UserToolbarImages::UserToolbarImages()
    : m_images(BuiltInImages())
{
}

std::vector<QImage> UserToolbarImages::BuiltInImages()
{
    std::vector<QImage> images;
    const QStringList files = QDir(QString::fromLatin1(kUserImageFolder)).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        QSvgRenderer renderer(QString::fromLatin1(kUserImageFolder) + file);
        if (!renderer.isValid())
            continue;
        QImage image(ImageSize, ImageSize, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, ImageSize, ImageSize));
        painter.end();
        MakeFilePixels(image);
        images.push_back(image);
    }
    return images;
}

BOOL UserToolbarImages::Load(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxFileSize)
        return FALSE;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FALSE;
    QByteArray data = file.read(kMaxFileSize + 1);
    if (data.size() > kMaxFileSize || !IsWholeBmp(data))
        return FALSE;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!reader.canRead() || size.height() != ImageSize || size.width() < ImageSize || size.width() % ImageSize != 0
        || size.width() / ImageSize > MaxImages)
        return FALSE;
    const QImage strip = reader.read();
    if (strip.isNull() || strip.size() != size)
        return FALSE;
    const QImage pixels = strip.convertToFormat(QImage::Format_ARGB32);
    std::vector<QImage> images;
    for (int x = 0; x < pixels.width(); x += ImageSize) {
        QImage cell = pixels.copy(x, 0, ImageSize, ImageSize);
        for (int y = 0; y < ImageSize; ++y) {
            auto* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
            for (int i = 0; i < ImageSize; ++i) {
                if ((line[i] & 0x00FFFFFFu) == (kTransparentKey & 0x00FFFFFFu))
                    line[i] = qRgba(0, 0, 0, 0);
                else
                    line[i] |= 0xFF000000u;
            }
        }
        images.push_back(cell);
    }
    m_images = std::move(images);
    return TRUE;
}

BOOL UserToolbarImages::Save(const QString& path) const
{
    if (m_images.empty())
        return FALSE;
    QImage strip(ImageSize * GetCount(), ImageSize, QImage::Format_RGB32);
    strip.fill(kTransparentKey);
    QPainter painter(&strip);
    for (int i = 0; i < GetCount(); ++i)
        painter.drawImage(i * ImageSize, 0, m_images[static_cast<size_t>(i)]);
    painter.end();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return FALSE;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FALSE;
    QImageWriter writer(&file, "bmp");
    if (!writer.write(strip)) {
        file.cancelWriting();
        return FALSE;
    }
    return file.commit() ? TRUE : FALSE;
}

QImage UserToolbarImages::GetImage(int index) const
{
    return index >= 0 && index < GetCount() ? m_images[static_cast<size_t>(index)] : QImage();
}

QIcon UserToolbarImages::GetIcon(int index) const
{
    const QImage image = GetImage(index);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

BOOL UserToolbarImages::SetImage(int index, const QImage& image)
{
    if (index < 0 || index >= GetCount() || image.isNull())
        return FALSE;
    m_images[static_cast<size_t>(index)] = Cell(image);
    return TRUE;
}

int UserToolbarImages::AddImage(const QImage& image)
{
    if (image.isNull() || GetCount() >= MaxImages)
        return -1;
    m_images.push_back(Cell(image));
    return GetCount() - 1;
}
