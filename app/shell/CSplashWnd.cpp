/*
 * Shows a framed picture during start-up and removes it on a timer, key or mouse press. The switch
 * starts off, so EnableSplashScreen has to come before ShowSplashScreen, and so does SetImageFile
 * if its path is to be used. ShowSplashScreen makes the window and lets Create prepare the picture
 * once; paintEvent then just copies it and adds the notice. The timer, key and mouse handlers all
 * end in HideSplashScreen. The switch, the path and the pointer to the window are shared by the
 * static methods.
 */
#include "CSplashWnd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

BOOL g_splashEnabled = FALSE;
CSplashWnd* g_splash = nullptr;
QString g_imageFile;

const char kImageName[] = "splash.jpg";
const char kNotice[] = "Copyright © VARNEL. All rights reserved.";

} // namespace

void CSplashWnd::EnableSplashScreen(BOOL enable)
{
    g_splashEnabled = enable ? TRUE : FALSE;
}

BOOL CSplashWnd::IsSplashScreenEnabled()
{
    return g_splashEnabled;
}

CSplashWnd* CSplashWnd::GetSplashWnd()
{
    return g_splash;
}

void CSplashWnd::SetImageFile(const QString& path)
{
    g_imageFile = path;
}

QString CSplashWnd::GetImageFile()
{
    // A path that was set is returned without a look at the disk; if it cannot be loaded, Create
    // fails and no other place is tried.
    if (!g_imageFile.isEmpty())
        return g_imageFile;
    const QDir program(QCoreApplication::applicationDirPath());
    const QString beside = program.filePath(QString::fromLatin1(kImageName));
    if (QFileInfo(beside).isFile())
        return beside;
    return QDir::cleanPath(program.filePath(QStringLiteral("../share/kelvaro2/") + QString::fromLatin1(kImageName)));
}

int CSplashWnd::ShowSplashScreen(QWidget* parent)
{
    if (!g_splashEnabled || g_splash != nullptr)
        return 0;
    auto* splash = new CSplashWnd(parent);
    g_splash = splash;
    if (!splash->Create()) {
        // The destructor resets g_splash, so a later call can try again after a failure.
        delete splash;
        return 0;
    }
    splash->show();
    // Paints at once instead of waiting for the event loop, which may not be running yet during
    // start-up.
    splash->repaint();
    return 1;
}

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    // paintEvent covers the whole window with the picture, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CSplashWnd::HideSplashScreen);
}

CSplashWnd::~CSplashWnd()
{
    if (g_splash == this)
        g_splash = nullptr;
}

BOOL CSplashWnd::Create()
{
    // No image, no splash, and nothing said about it.
    QImage image;
    if (!image.load(GetImageFile()) || image.isNull())
        return FALSE;
    QSize size = image.size();
    // The height shrinks in proportion: 1000 x 600 becomes 500 x 300. The product is taken in 64
    // bits so that a tall image cannot overflow it.
    if (size.width() > kMaxWidth)
        size = QSize(kMaxWidth, static_cast<int>(static_cast<qint64>(size.height()) * kMaxWidth / size.width()));
    // A very flat image can lose its height in the integer division: 2000 x 1 gives 500 x 0, and
    // there is no splash.
    if (size.isEmpty())
        return FALSE;
    m_bitmap = QImage(size, QImage::Format_ARGB32);
    if (m_bitmap.isNull())
        return FALSE;
    // White shows through where the image is transparent.
    m_bitmap.fill(Qt::white);
    QPainter painter;
    if (!painter.begin(&m_bitmap))
        return FALSE;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    // A frame two pixels wide, inside the bounds.
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the rectangle's line, one pixel to either side. At a width of 500 the
    // line runs from 1 to 499, so the frame covers 0 to 500 and nothing is cut off.
    painter.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
    painter.end();

    setFixedSize(size);
    QRect area(QPoint(0, 0), size);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    // The time counts from here, shortly before the window is shown.
    m_timer.start(kShowTime);
    return TRUE;
}

void CSplashWnd::HideSplashScreen()
{
    // Another key, click or timeout may arrive before the deferred deletion takes place; it must
    // not repeat the steps below.
    if (m_hiding)
        return;
    m_hiding = true;
    m_timer.stop();
    hide();
    if (QWidget* owner = parentWidget())
        owner->update();
    // Deletion is deferred because the callers are this window's own event handlers and its timer.
    // Until it happens g_splash stays set, and ShowSplashScreen returns 0.
    deleteLater();
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_bitmap);
    // The notice in "ＭＳ Ｐゴシック", whose stand-in here is IPAPGothic.
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int bottom = m_bitmap.height() - 5;
    painter.drawText(QRect(10, 0, std::max(m_bitmap.width() - 10, 0), std::max(bottom, 0)),
        Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, QString::fromUtf8(kNotice));
}

void CSplashWnd::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    HideSplashScreen();
}

void CSplashWnd::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    HideSplashScreen();
}

// Qt reports the second press of a double click here and not as a plain press.
void CSplashWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    HideSplashScreen();
}
