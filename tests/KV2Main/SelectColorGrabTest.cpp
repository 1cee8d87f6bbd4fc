// The colour palettes in a real X server (run under xvfb-run, label "xvfb"): the main palette
// holds the pointer grab, so a click on the extra palette reaches it through the palette.
// Elsewhere the test is skipped.
#include "CSelectColorComboBox.h"
#include "CSelectColorWnd.h"

#include "ColorFeatureTable.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Set to a folder to keep pictures of the screen with the palettes open.
constexpr const char* kShotsVariable = "KV2_XVFB_SHOTS";

// Handles events in slices of up to 20 ms until the condition holds or the time is up. The
// condition is asked once more at the end, so a change made in the last slice still counts.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Objects given to deleteLater() are not removed by processEvents() when no event loop is
        // running, so their deletion is forced here. Without it a wait for a palette to be gone
        // could run out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return condition();
}

// Moves the X pointer and clicks, as the user does.
void ClickOnScreen(const QPoint& global)
{
    // The short sleep between the move and the click gives the window time to notice the pointer
    // before the button goes down.
    const QStringList arguments{QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
        QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("click"), QStringLiteral("1")};
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
    // The condition is never true, so this just handles events for 200 ms. The process call above
    // blocks, and the click is delivered only now.
    WaitFor([] { return false; }, 200);
}

// Does nothing unless the variable is set. The result of saving is not looked at, so a picture
// that cannot be written does not fail the test.
void Shot(const char* name)
{
    const char* folder = std::getenv(kShotsVariable);
    if (folder == nullptr)
        return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name) + ".png"));
}

TEST(SelectColorGrabUnderXvfb, TheExtraPaletteIsReachedThroughThePalettesGrab)
{
    // Both conditions are checked before a window is made; a platform other than xcb has no X
    // pointer to move.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xdotool";

    // Declared before the host, so it outlives the picker that uses it.
    ColorFeatureTable table;
    table.InitializeColors();
    QWidget host;
    host.setGeometry(100, 100, 320, 160);
    auto* combo = new CSelectColorComboBox(true, true, false, true, &host);
    combo->setGeometry(20, 20, 180, 26);
    combo->SetColorTable(&table);
    combo->SetColorNo(3);
    combo->SetEntryZeroColorNo(4);
    std::vector<std::string> notices;
    QObject::connect(combo, &CSelectColorComboBox::closeUp, [&notices] { notices.push_back("closeUp"); });
    QObject::connect(combo, &CSelectColorComboBox::selEndOk, [&notices] { notices.push_back("selEndOk"); });
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // The result is not asserted: the clicks go by screen position and need the window exposed,
    // not necessarily active.
    WaitFor([&host] { return host.isActiveWindow(); }, 2000);

    ClickOnScreen(combo->mapToGlobal(combo->rect().center()));
    ASSERT_TRUE(WaitFor([combo] { return combo->GetDropDown() != nullptr && combo->GetDropDown()->isVisible(); }));
    // Turns null when the palette is deleted, so the waits below can test it before using it.
    QPointer<CSelectColorWnd> palette(combo->GetDropDown());
    EXPECT_EQ(QApplication::activePopupWidget(), palette.data());
    Shot("palette");

    ClickOnScreen(palette->mapToGlobal(palette->GetLayout().bottomButton.center() + CSelectColorWnd::ContentOrigin()));
    // Asks for the palette first, since the click might have closed it, and a null pointer must
    // not be followed.
    ASSERT_TRUE(WaitFor([&palette] { return palette && palette->GetExtraWnd() != nullptr && palette->GetExtraWnd()->isVisible(); }));
    QPointer<CSelectExtraColorWnd> extra(palette->GetExtraWnd());
    EXPECT_TRUE(notices.empty());
    Shot("extra-palette");

    QRect cell;
    for (const SelectColorCell& c : extra->GetCells())
        if (c.colorNo == 200)
            cell = c.rect;
    // A plain screen position is enough here, because the X server itself sends the click to
    // whichever window holds the grab.
    ClickOnScreen(extra->mapToGlobal(cell.center() + CSelectColorWnd::ContentOrigin()));
    // Waits for both to be deleted, by which time the choice has been reported to the picker.
    ASSERT_TRUE(WaitFor([&palette, &extra] { return palette.isNull() && extra.isNull(); }));
    EXPECT_EQ(combo->GetColorNo(), 200);
    EXPECT_EQ(notices, (std::vector<std::string>{"closeUp", "selEndOk"}));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // A click beside the palettes cancels.
    notices.clear();
    ClickOnScreen(combo->mapToGlobal(combo->rect().center()));
    ASSERT_TRUE(WaitFor([combo] { return combo->GetDropDown() != nullptr && combo->GetDropDown()->isVisible(); }));
    // The point lies inside the host but right of the box, which ends at x = 200, and above the
    // palette, which opens below y = 46.
    ClickOnScreen(host.mapToGlobal(QPoint(300, 10)));
    ASSERT_TRUE(WaitFor([combo] { return combo->GetDropDown() == nullptr; }));
    // The 200 chosen before is kept, and only the close-up is heard.
    EXPECT_EQ(combo->GetColorNo(), 200);
    EXPECT_EQ(notices, (std::vector<std::string>{"closeUp"}));
}

} // namespace
