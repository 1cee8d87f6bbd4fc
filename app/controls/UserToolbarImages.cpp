#include "UserToolbarImages.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QSvgRenderer>

namespace {

// The colour that stands for transparency in the file, as toolbar bitmaps have it.
const QRgb kTransparentKey = qRgb(192, 192, 192);
const char kUserImageFolder[] = ":/kv2/user/";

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
    if (!QFileInfo(path).isFile())
        return FALSE;
    QImageReader reader(path, "bmp");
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
