// The splash window shown while the main window is built.
#pragma once

#include "Mfc.h"

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

/// A frameless window showing the splash image with a notice line, centred on the screen. A
/// key or mouse press on it, or its timer, closes it; at most one exists.
class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    /// How long the splash stays without a key or click, in milliseconds.
    static constexpr int kShowTime = 2500;
    /// The widest splash; a wider image is scaled down to it.
    static constexpr int kMaxWidth = 500;

    /// The switch that start-up sets; off, no splash is shown.
    static void EnableSplashScreen(BOOL enable);
    static BOOL IsSplashScreenEnabled();
    /// Creates and shows the splash owned by the window: 1 when shown, 0 when the switch is
    /// off, a splash exists already or there is no image.
    static int ShowSplashScreen(QWidget* parent);
    /// The splash window that exists, or null.
    static CSplashWnd* GetSplashWnd();

    /// The image: "splash.jpg" in the program's data folder (beside the program, else
    /// share/kelvaro2 of the installation). A path set here takes its place; empty goes back.
    static void SetImageFile(const QString& path);
    static QString GetImageFile();

    /// The picture shown: the scaled image in its black frame.
    const QImage& GetBitmap() const { return m_bitmap; }
    /// Hides the splash at once, updates the main window and deletes the window soon.
    void HideSplashScreen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    explicit CSplashWnd(QWidget* parent);
    ~CSplashWnd() override;
    /// Loads and frames the image and places the window; FALSE when there is no splash.
    BOOL Create();

    QImage m_bitmap;
    QTimer m_timer;
    bool m_hiding = false;
};
