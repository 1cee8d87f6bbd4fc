// The splash window: its image, frame, place and how it goes.
#include "ShellTestUtil.h"

#include "CSplashWnd.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Drives the splash window through its static interface. The fixture points the image path at a
// file in a temporary folder that does not exist until MakeImage writes it, so a test can run with
// a missing, a good or a broken picture. ShowSplash switches the splash on and shows it over a
// bare widget, while the start-up tests leave that to StartApp and look at the main window. Image
// path, switch and current window are class-wide state, so TearDown hides the window and puts the
// settings back before the next test.
class SplashWndTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        CSplashWnd::SetImageFile(m_dir.filePath(QStringLiteral("splash.jpg")));
    }
    void TearDown() override
    {
        // Null here when the test closed the window itself or never got one.
        if (CSplashWnd* splash = CSplashWnd::GetSplashWnd())
            splash->HideSplashScreen();
        m_owner.reset();
        ProcessEvents();
        CSplashWnd::SetImageFile(QString());
        CSplashWnd::EnableSplashScreen(FALSE);
        ShellTest::TearDown();
    }
    /// A white JPEG of the size as the splash image.
    void MakeImage(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        // White, so that the dark frame and notice line stand out from the picture.
        image.fill(Qt::white);
        // On failure ASSERT_TRUE leaves only this helper; the calling test runs on, already marked
        // as failed.
        ASSERT_TRUE(image.save(m_dir.filePath(QStringLiteral("splash.jpg")), "JPG"));
    }
    CSplashWnd* ShowSplash()
    {
        // A repeated call destroys the owner of the call before and starts with a fresh one.
        m_owner = std::make_unique<QWidget>();
        CSplashWnd::EnableSplashScreen(TRUE);
        EXPECT_EQ(CSplashWnd::ShowSplashScreen(m_owner.get()), 1);
        return CSplashWnd::GetSplashWnd();
    }
    // JPEG is lossy, so exact 0 or 255 is not expected: each channel must lie under 40 here or
    // over 215 below, and a mid grey such as 128 passes neither.
    static bool IsBlack(QRgb pixel) { return qRed(pixel) < 40 && qGreen(pixel) < 40 && qBlue(pixel) < 40; }
    static bool IsWhite(QRgb pixel) { return qRed(pixel) > 215 && qGreen(pixel) > 215 && qBlue(pixel) > 215; }

    QTemporaryDir m_dir;
    std::unique_ptr<QWidget> m_owner;
};

TEST_F(SplashWndTest, WithoutTheImageTheProgramStartsSilently)
{
    StartApp();
    // The switch stays on, so it is the absent file that keeps the window away.
    EXPECT_TRUE(CSplashWnd::IsSplashScreenEnabled());
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(Frame()->isVisible());
}

TEST_F(SplashWndTest, StartUpShowsTheSplashOwnedByTheMainWindow)
{
    MakeImage(300, 200);
    StartApp();
    CSplashWnd* splash = CSplashWnd::GetSplashWnd();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->parentWidget(), Frame());
    EXPECT_EQ(splash->size(), QSize(300, 200));
}

TEST_F(SplashWndTest, AWideImageIsHalvedFramedAndCentred)
{
    MakeImage(1000, 600);
    CSplashWnd* splash = ShowSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(500, 300));
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);

    const QImage& bitmap = splash->GetBitmap();
    ASSERT_EQ(bitmap.size(), QSize(500, 300));
    // The points pin a frame two pixels wide: at 500 by 300 they touch columns 0, 1, 498 and 499
    // and rows 0, 1, 298 and 299. The white points begin right inside it, at 2 and 497.
    for (const QPoint& p : {QPoint(0, 0), QPoint(1, 1), QPoint(250, 0), QPoint(250, 1), QPoint(0, 150), QPoint(1, 150),
             QPoint(499, 299), QPoint(498, 298), QPoint(499, 150), QPoint(250, 298)})
        EXPECT_TRUE(IsBlack(bitmap.pixel(p))) << p.x() << "," << p.y();
    for (const QPoint& p : {QPoint(2, 2), QPoint(250, 2), QPoint(497, 150), QPoint(250, 150)})
        EXPECT_TRUE(IsWhite(bitmap.pixel(p))) << p.x() << "," << p.y();

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred in the area left free by panels, whose origin need not be zero. An area of 1280 by
    // 1024 at (0, 0) gives (390, 362).
    EXPECT_EQ(splash->pos(), QPoint(area.x() + (area.width() - 500) / 2, area.y() + (area.height() - 300) / 2));

    // The notice line stands in black near the bottom left, over the white picture.
    const QImage shown = splash->grab().toImage();
    int dark = 0;
    // Rows 280 to 295 must hold the text. A low count of dark pixels is asked for, so the check
    // does not hang on one font.
    for (int y = 300 - 20; y < 300 - 4; ++y) {
        for (int x = 10; x < 200; ++x)
            dark += IsBlack(shown.pixel(x, y)) ? 1 : 0;
    }
    EXPECT_GT(dark, 20);
    // Row 296 must be free of text, which separates the notice from the frame at row 298.
    for (int x = 10; x < 200; ++x)
        EXPECT_FALSE(IsBlack(shown.pixel(x, 300 - 4))) << x;

    // At most one.
    EXPECT_EQ(CSplashWnd::ShowSplashScreen(m_owner.get()), 0);
}

TEST_F(SplashWndTest, AKeyOrAClickClosesItAtOnceAndIsConsumed)
{
    MakeImage(400, 240);
    // Kind 0 is a plain key, 1 is Alt+F4 and 2 a right click.
    for (int kind = 0; kind < 3; ++kind) {
        CSplashWnd* splash = ShowSplash();
        ASSERT_NE(splash, nullptr) << kind;
        EXPECT_EQ(splash->size(), QSize(400, 240));
        std::unique_ptr<QInputEvent> event;
        if (kind == 0)
            event = std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        else if (kind == 1)
            event = std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
        else
            event = std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20),
                Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        // Qt creates events as accepted; clearing the flag makes the check below prove that the
        // window took the event.
        event->setAccepted(false);
        QCoreApplication::sendEvent(splash, event.get());
        EXPECT_TRUE(event->isAccepted()) << kind;
        // Hidden as soon as sendEvent returns, but GetSplashWnd is checked only after events have
        // run; splash itself is not used after that.
        EXPECT_FALSE(splash->isVisible()) << kind;
        ProcessEvents();
        EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr) << kind;
    }
}

TEST_F(SplashWndTest, ItClosesByItselfAfterTwoAndAHalfSeconds)
{
    MakeImage(200, 100);
    CSplashWnd* splash = ShowSplash();
    ASSERT_NE(splash, nullptr);
    QTest::qWait(2000);
    EXPECT_TRUE(splash->isVisible());
    // Polls the static pointer instead of splash, which may be gone by then. With the 2000 ms
    // above, the window has about five seconds in all to close.
    EXPECT_TRUE(QTest::qWaitFor([] { return CSplashWnd::GetSplashWnd() == nullptr; }, 3000));
}

TEST_F(SplashWndTest, NothingShowsWhileSwitchedOffOrWithoutAnImage)
{
    MakeImage(200, 100);
    QWidget owner;
    CSplashWnd::EnableSplashScreen(FALSE);
    EXPECT_EQ(CSplashWnd::ShowSplashScreen(&owner), 0);
    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::SetImageFile(m_dir.filePath(QStringLiteral("none.jpg")));
    EXPECT_EQ(CSplashWnd::ShowSplashScreen(&owner), 0);
    // Not a picture at all.
    QFile broken(m_dir.filePath(QStringLiteral("broken.jpg")));
    // This file exists and can be opened, so the refusal comes from reading the picture, not from
    // finding it.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\xFF\xD8\xFF\xE0 not a picture");
    broken.close();
    CSplashWnd::SetImageFile(broken.fileName());
    EXPECT_EQ(CSplashWnd::ShowSplashScreen(&owner), 0);
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr);
}

} // namespace
