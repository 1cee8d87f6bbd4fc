/*
 * Finds the picture of a command and wraps it in an icon that renders the SVG anew for each size.
 * LoadCommandImage first maps the command to the owner of its picture, then loads the owner's SVG,
 * and last lets the desktop theme replace it. The icons it makes are kept by owner, so commands
 * with a shared picture share one icon. The engine behind the icons keeps the pixmaps it has
 * rendered, by size and mode.
 */
#include "CommandImages.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace {

// A group button shows its default command's picture; commands that do the same thing
// elsewhere (the print preview's) show the same picture.
const std::pair<UINT, UINT> kSharedImages[] = {
    {33936, 33402},
    {33924, 33412},
    {33925, 33433},
    {33926, 33502},
    {33927, 33442},
    {33928, 33462},
    {33929, 33513},
    {33930, 33552},
    {33931, 33572},
    {33932, 33723},
    {33933, 33724},
    {33934, 33753},
    {33935, 33823},
    {58116, 57607},
    {34530, 34029},
    {34531, 34030},
    {34532, 34031},
    {34533, 34025},
    {34534, 34028},
    {34229, 57632},
    {34329, 57632},
    {34429, 57632},
    {34336, 34240},
    {37266, 34432},
    {37267, 34431},
};

// The standard actions take the desktop theme's icon of their freedesktop name when the theme
// has one.
const std::pair<UINT, const char*> kThemeNames[] = {
    {57600, "document-new"},
    {57601, "document-open"},
    {57603, "document-save"},
    {57607, "document-print"},
    {57609, "document-print-preview"},
    {57635, "edit-cut"},
    {57634, "edit-copy"},
    {57637, "edit-paste"},
    {57643, "edit-undo"},
    {57644, "edit-redo"},
    {57632, "edit-delete"},
};

// Takes one step and follows no chain. No owner in the table is listed as a command itself, so a
// second call changes nothing: 34229 gives 57632, and 57632 gives 57632. LoadCommandImage needs
// this, as it passes an owner to CommandImagePath, which maps it again.
UINT ImageOwner(UINT id)
{
    for (const auto& [command, owner] : kSharedImages) {
        if (command == id)
            return owner;
    }
    return id;
}

// Expects an owner id: 58116 has no entry here and gets "document-print" only through its owner
// 57607.
const char* ThemeName(UINT id)
{
    for (const auto& [command, name] : kThemeNames) {
        if (command == id)
            return name;
    }
    return nullptr;
}

constexpr int kSmallPictureSize = 24;

// Renders an SVG picture at the size asked for, so that it is sharp at every scale; the
// disabled look is the style's.
// A small picture of its own, when given, serves the sizes up to kSmallPictureSize.
class SvgIconEngine : public QIconEngine {
public:
    SvgIconEngine(std::shared_ptr<QSvgRenderer> renderer, std::shared_ptr<QSvgRenderer> small, QList<QSize> sizes)
        : m_renderer(std::move(renderer)),
          m_small(std::move(small)),
          m_sizes(std::move(sizes)) { }

    QIconEngine* clone() const override { return new SvgIconEngine(m_renderer, m_small, m_sizes); }
    QString key() const override { return QStringLiteral("KV2SvgIcon"); }
    // Any size can be rendered, so the answer is the size asked for and not the nearest of
    // m_sizes, which is only what the icon reports as available.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return m_sizes; }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (size.isEmpty())
            return QPixmap();
        // The state is left out because the drawing does not depend on it; on and off share one
        // pixmap.
        const auto key = std::make_tuple(size.width(), size.height(), static_cast<int>(mode));
        const auto it = m_made.find(key);
        if (it != m_made.end())
            return it->second;
        QPixmap picture;
        // The disabled look is made from the normal picture, fetched by one recursive call that
        // also caches it. Without a QApplication there is no style to ask, and the normal picture
        // serves.
        if (mode == QIcon::Disabled) {
            const QPixmap normal = pixmap(size, QIcon::Normal, state);
            if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
                QStyleOption option;
                option.palette = QApplication::palette();
                picture = app->style()->generatedIconPixmap(QIcon::Disabled, normal, &option);
            } else {
                picture = normal;
            }
        } else {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            // The longer side decides: 24 by 24 takes the small picture, 25 by 16 the large one.
            QSvgRenderer* renderer = m_small && std::max(size.width(), size.height()) <= kSmallPictureSize
                ? m_small.get()
                : m_renderer.get();
            renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
            painter.end();
            picture = QPixmap::fromImage(image);
        }
        m_made.emplace(key, picture);
        return picture;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Renders in device pixels: a 16 by 16 rectangle at scale 1.5 asks for 24 by 24. The ratio
        // is set on a local copy, so the cached pixmap keeps its own.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = pixmap(rect.size() * scale, mode, state);
        picture.setDevicePixelRatio(scale);
        painter->drawPixmap(rect, picture);
    }

private:
    // Shared with the clones, which parse no SVG again but start with an empty m_made.
    std::shared_ptr<QSvgRenderer> m_renderer;
    std::shared_ptr<QSvgRenderer> m_small;
    QList<QSize> m_sizes;
    std::map<std::tuple<int, int, int>, QPixmap> m_made;
};

} // namespace

QString CommandImagePath(UINT commandId)
{
    const QString path = QStringLiteral(":/kv2/commands/%1.svg").arg(ImageOwner(commandId));
    return QFile::exists(path) ? path : QString();
}

QIcon LoadSvgIcon(const QString& path)
{
    auto renderer = std::make_shared<QSvgRenderer>(path);
    if (!renderer->isValid())
        return QIcon();
    return QIcon(new SvgIconEngine(std::move(renderer), nullptr, {QSize(16, 16), QSize(32, 32)}));
}

QIcon LoadProgramIcon()
{
    // Made once, on the first call; a null icon from a failed load is kept as well. An invalid
    // small picture only means that the large one serves all sizes.
    static const QIcon icon = [] {
        auto large = std::make_shared<QSvgRenderer>(QStringLiteral(":/kv2/kelvaro2.svg"));
        auto small = std::make_shared<QSvgRenderer>(QStringLiteral(":/kv2/kelvaro2-small.svg"));
        if (!large->isValid())
            return QIcon();
        QList<QSize> sizes;
        for (int side : {16, 24, 32, 48, 64, 128, 256})
            sizes << QSize(side, side);
        return QIcon(new SvgIconEngine(std::move(large), small->isValid() ? std::move(small) : nullptr, sizes));
    }();
    return icon;
}

QIcon LoadCommandImage(UINT commandId)
{
    // Null icons are stored too, so a command without a picture is looked up on disk or in the
    // theme no second time.
    static std::map<UINT, QIcon> made;
    const UINT owner = ImageOwner(commandId);
    const auto it = made.find(owner);
    if (it != made.end())
        return it->second;
    QIcon icon;
    const QString path = CommandImagePath(owner);
    if (!path.isEmpty())
        icon = LoadSvgIcon(path);
    // The theme is asked only when the command has a picture of its own, which is also the
    // fallback when the theme lacks the name.
    if (const char* name = ThemeName(owner); name && !icon.isNull())
        icon = QIcon::fromTheme(QString::fromLatin1(name), icon);
    made.emplace(owner, icon);
    return icon;
}
