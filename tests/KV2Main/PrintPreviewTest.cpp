// The print preview in the main frame: opening and closing, the zoom buttons and box, pan and
// scrolling, page setup and printing from the preview, and the page recorded once.
#include "PrintTestUtil.h"

#include "CKV2PreviewView.h"
#include "CKV2ToolBar.h"
#include "CMainFrame.h"
#include "CPreviewZoomToolbarComboBoxButton.h"
#include "Cursor.h"
#include "DeviceCaps.h"
#include "Line2dFeature.h"
#include "Paper2dFeature.h"
#include "PrinterRecord.h"
#include "ProgramCursors.h"
#include "ToolbarImageTestUtil.h"

#include <QComboBox>
#include <QImage>
#include <QDockWidget>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class PrintPreviewTest : public PrintCommandTest {
protected:
    void SetPaper(short paper, PaperOrientType orientation)
    {
        PlotSetting setting(*model->GetPlotSetting());
        ASSERT_EQ(setting.SetPaperType(paper), 1);
        ASSERT_EQ(setting.SetOrientType(orientation), 1);
        model->SetPlotSetting(setting);
    }
    // Null while another widget, such as the window area of the documents, is the frame's central
    // widget. Tests use this to tell whether a preview is open.
    CKV2PreviewView* Preview() const { return qobject_cast<CKV2PreviewView*>(Frame()->centralWidget()); }
    CKV2PreviewView* Open()
    {
        Run(57609);
        CKV2PreviewView* preview = Preview();
        // EXPECT, because ASSERT cannot be used in a function that returns a value. Callers
        // therefore check the pointer themselves before using it.
        EXPECT_NE(preview, nullptr);
        return preview;
    }
    static QComboBox* Box(CKV2PreviewView* preview)
    {
        CPreviewZoomToolbarComboBoxButton* button = preview->GetZoomButton();
        return button ? button->GetComboBox() : nullptr;
    }
    static void Choose(CKV2PreviewView* preview, const char* text)
    {
        QComboBox* box = Box(preview);
        const int index = box->findText(QString::fromUtf8(text));
        ASSERT_GE(index, 0) << text;
        box->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the
        // user, so the signal is sent by hand.
        emit box->activated(index);
        ProcessEvents();
    }
    static void Type(CKV2PreviewView* preview, const char* text)
    {
        QLineEdit* edit = Box(preview)->lineEdit();
        edit->setFocus();
        // With the old text selected, the first key replaces it. Otherwise "75" would be added to
        // the "100%" already there.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
        QTest::keyClick(edit, Qt::Key_Return);
        ProcessEvents();
    }
    // Goes through the command's action, as its toolbar button does, and lets posted work finish
    // before the caller looks at the result.
    static void Trigger(CKV2PreviewView* preview, UINT id)
    {
        QAction* action = preview->GetCommandAction(id);
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
        ProcessEvents();
    }
    // The paper's width on screen, in pixels, as the scroll area draws it.
    double ScreenPageWidth(CKV2PreviewView* preview) const
    {
        // The scene is measured in the printer's device units, and m11 is the number of screen
        // pixels per unit. This reads the width from what is really drawn, independently of the
        // preview's own GetPageWidth.
        return preview->GetGraphicsView()->transform().m11() * GetDeviceCaps(view->GetPrintDC(), PHYSICALWIDTH);
    }
    static void Mouse(CKV2PreviewView* preview, QEvent::Type type, QPoint at, Qt::MouseButton button,
        Qt::MouseButtons buttons)
    {
        // The event goes to the viewport, which receives the mouse in a scroll area. sendEvent
        // returns after it is handled, so the scroll bars can be read right away.
        QWidget* viewport = preview->GetGraphicsView()->viewport();
        QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    static QPoint ScrollPosition(CKV2PreviewView* preview)
    {
        const QGraphicsView* area = preview->GetGraphicsView();
        return {area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()};
    }
    // At 200 % with both bars in the middle of their ranges.
    static void CentreAt200(CKV2PreviewView* preview)
    {
        // The events are processed before the bars are read, so that their ranges belong to the
        // new zoom.
        ASSERT_EQ(preview->SetZoomMode(2, 2.0), 1);
        ProcessEvents();
        for (QScrollBar* bar : {preview->GetGraphicsView()->horizontalScrollBar(), preview->GetGraphicsView()->verticalScrollBar()}) {
            // Half of a range above 100 leaves at least 50 pixels on either side, more than the
            // drags and line steps of the tests need. With less, a bar could stop at its end and
            // hide a wrong distance.
            ASSERT_GT(bar->maximum(), 100);
            bar->setValue(bar->maximum() / 2);
        }
    }
    static void FlushDeletes()
    {
        // Objects given to deleteLater are not reliably deleted by just processing events from
        // within a test, so their delete events are sent explicitly. Pointers to a closed preview
        // must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProcessEvents();
    }
};

} // namespace

TEST_F(PrintPreviewTest, OpensOnTheWholePageWithItsToolbarInPlaceOfTheDocumentWindows)
{
    CKV2PreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(view->IsInPrintPreview(), 1);
    // Mode 1 fits the whole page, mode 0 fits the width and mode 2 uses a given factor.
    EXPECT_EQ(preview->GetZoomMode(), 1);
    EXPECT_EQ(Box(preview)->currentText(), QString::fromUtf8("用紙全体を表示"));
    // The whole page fits: neither bar scrolls.
    EXPECT_EQ(preview->GetGraphicsView()->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(preview->GetGraphicsView()->verticalScrollBar()->maximum(), 0);
    // Compares the width as drawn with the width the preview reports; the two must not drift apart
    // by more than a pixel.
    EXPECT_NEAR(ScreenPageWidth(preview), preview->GetPageWidth(), 1.0);
    // Whole page at any height: the fit never leaves a bar behind.
    for (int height = 700; height <= 1000; height += 13) {
        SCOPED_TRACE(height);
        Frame()->resize(Frame()->width(), height);
        ProcessEvents();
        // The fit is asked for again after each resize, because resizing does not by itself
        // promise a new factor. The steps of 13 give 24 heights from 700 to 999, which catches a
        // fit that is one pixel too large at some of them only.
        ASSERT_EQ(preview->SetZoomMode(1, 0.0), 1);
        ProcessEvents();
        EXPECT_EQ(preview->GetGraphicsView()->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(preview->GetGraphicsView()->verticalScrollBar()->maximum(), 0);
    }

    CKV2ToolBar* bar = preview->GetPreviewToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    std::vector<UINT> ids;
    for (int i = 0; i < bar->GetCount(); ++i) {
        // Items with ID 0 carry no command and are left out. The rest is compared as a vector, so
        // the order on the toolbar counts too.
        if (bar->GetItemID(i) != 0)
            ids.push_back(bar->GetItemID(i));
    }
    EXPECT_EQ(ids, (std::vector<UINT>{58116, 34536, 34531, 34532, 34530, 34535, 58112, 57666}));
    EXPECT_EQ(preview->GetCommandAction(34536)->iconText(), QString::fromUtf8("設定(&U)..."));
    EXPECT_EQ(preview->GetCommandAction(58112)->iconText(), QString::fromUtf8("閉じる(&C)"));

    EXPECT_FALSE(Frame()->GetMdiArea()->isVisible());
    EXPECT_FALSE(Frame()->menuBar()->isVisible());
    EXPECT_FALSE(Frame()->statusBar()->isVisible());
    for (UINT id : {59392u, 59473u, 59474u, 59475u, 59476u})
        EXPECT_FALSE(Frame()->GetToolBar(id)->isVisible()) << id;
    // Only panes that belong directly to the frame are looked at, not docks nested in other
    // widgets.
    for (QDockWidget* pane : Frame()->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(pane->isVisible()) << pane->objectName().toStdString();
}

TEST_F(PrintPreviewTest, AtOneHundredPercentThePaperHasItsRealSizeOnTheScreen)
{
    SetPaper(DMPAPER_A3, PaperOrientLandscape);
    CKV2PreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    Choose(preview, "100%");
    EXPECT_EQ(preview->GetZoomMode(), 2);
    EXPECT_DOUBLE_EQ(preview->GetZoomFactor(), 1.0);
    // Millimetres to inches to pixels: at 96 dpi, 420 / 25.4 * 96 is about 1587 pixels. The height
    // below uses the vertical resolution and gives about 1123.
    const double expected = 420.0 / 25.4 * preview->logicalDpiX();
    EXPECT_NEAR(ScreenPageWidth(preview), expected, 1.0);
    EXPECT_NEAR(preview->GetPageWidth(), expected, 1.0);
    EXPECT_NEAR(preview->GetPageHeight(), 297.0 / 25.4 * preview->logicalDpiY(), 1.0);
}

TEST_F(PrintPreviewTest, ZoomButtonsMultiplyTheFactorAndTheBoxShowsItCut)
{
    CKV2PreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    Choose(preview, "100%");
    for (int i = 0; i < 3; ++i)
        Trigger(preview, 34531);
    // Each press multiplies by 1.2, so three of them give 1.2 * 1.2 * 1.2 = 1.728.
    EXPECT_NEAR(preview->GetZoomFactor(), 1.728, 1e-12);
    // 172.8 is shown as 172: the fraction is cut, not rounded. The factor itself keeps its full
    // value, as the next step shows.
    EXPECT_EQ(Box(preview)->currentText(), QStringLiteral("172%"));
    Trigger(preview, 34532);
    // Zooming out multiplies by 0.8, which is not the inverse of 1.2. The result is 1.3824, shown
    // as 138 %, and not the 1.44 from before the third press.
    EXPECT_NEAR(preview->GetZoomFactor(), 1.728 * 0.8, 1e-12);
    EXPECT_EQ(Box(preview)->currentText(), QStringLiteral("138%"));
    EXPECT_NEAR(ScreenPageWidth(preview), preview->GetPageWidth(), 1.0);
}

TEST_F(PrintPreviewTest, TypedZoomIsTakenOnEnterAndRefusedEntriesShowTheZoomAgain)
{
    CKV2PreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    struct Case {
        const char* text;
        double factor;
        const char* shown; // null: not looked at
    };
    // The percent sign is optional and blanks around it are allowed. The refused entries are zero,
    // a word, a number too large for a 64-bit integer and a negative one.
    const Case cases[] = {
        {"75", 0.75, "75%"},
        {"75%", 0.75, "75%"},
        {"150 % ", 1.5, "150%"},
        {"0", 1.0, "100%"},
        {"abc", 1.0, "100%"},
        {"99999999999999999999", 1.0, "100%"},
        {"-5", 1.0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case starts from 100 %, so a refused entry must lead back to exactly 1.0, and a
        // factor from the case before cannot pass for the right one.
        Choose(preview, "100%");
        Type(preview, c.text);
        EXPECT_NEAR(preview->GetZoomFactor(), c.factor, 1e-12);
        if (c.shown)
            EXPECT_EQ(Box(preview)->currentText(), QString::fromUtf8(c.shown));
    }
    // Leaving the box with text not confirmed shows the zoom.
    Choose(preview, "50%");
    // setEditText changes the text without confirming it. The lost focus is then reported straight
    // to the button, so the test does not depend on the window system moving the focus.
    Box(preview)->setEditText(QStringLiteral("33"));
    preview->GetZoomButton()->NotifyCommand(CKV2ToolbarComboBoxButton::NotifyKillFocus);
    EXPECT_EQ(Box(preview)->currentText(), QStringLiteral("50%"));
}

TEST_F(PrintPreviewTest, FitWidthOnATallPageLeavesRoomForTheVerticalBar)
{
    SetPaper(DMPAPER_A4, PaperOrientPortrait);
    CKV2PreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    // The width in the whole-page fit. On a tall page the height limits that fit, so fitting to
    // the width has to make the page wider.
    const float wholeWidth = preview->GetPageWidth();
    Choose(preview, "用紙幅を基準に");
    ProcessEvents();
    EXPECT_EQ(preview->GetZoomMode(), 0);
    EXPECT_EQ(Box(preview)->currentText(), QString::fromUtf8("用紙幅を基準に"));
    const QGraphicsView* area = preview->GetGraphicsView();
    EXPECT_GT(preview->GetPageWidth(), wholeWidth);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    // If the fit used the full width and forgot the vertical bar, the page would be wider than
    // what is left and this bar would get a range.
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    // Little more than the bar is left over.
    const int spare = area->viewport()->width() - int(std::lround(area->mapFromScene(area->sceneRect()).boundingRect().width()));
    EXPECT_LE(spare, 4);
    // A resize keeps the factor.
    const double factor = preview->GetZoomFactor();
    Frame()->resize(Frame()->width() - 200, Frame()->height());
    ProcessEvents();
    // Compared exactly: resizing must leave the stored factor untouched, not work out a similar
    // one.
    EXPECT_EQ(preview->GetZoomFactor(), factor);
    EXPECT_NEAR(ScreenPageWidth(preview), preview->GetPageWidth(), 1.0);
}

TEST_F(PrintPreviewTest, ScrollingStepsTwentyPixelsALineAndTheClientAPage)
{
    CKV2PreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    CentreAt200(preview);
    for (QScrollBar* bar : {preview->GetGraphicsView()->verticalScrollBar(), preview->GetGraphicsView()->horizontalScrollBar()}) {
        // The length of a page step is what the viewport shows in the direction of the bar: its
        // height for the vertical bar, its width for the horizontal one.
        const int client = bar->orientation() == Qt::Vertical ? preview->GetGraphicsView()->viewport()->height()
                                                              : preview->GetGraphicsView()->viewport()->width();
        const int start = bar->value();
        struct Step {
            QAbstractSlider::SliderAction action;
            int expected;
        };
        // The steps build on each other, each starting where the last one left the bar. With start
        // 300 and a client of 500, the first four expect 320, 300, 280 and 780. The steps after
        // each end check that the bar does not go beyond it.
        const Step steps[] = {
            {QAbstractSlider::SliderSingleStepAdd, start + 20},
            {QAbstractSlider::SliderSingleStepSub, start},
            {QAbstractSlider::SliderSingleStepSub, start - 20},
            {QAbstractSlider::SliderPageStepAdd, start - 20 + client},
            {QAbstractSlider::SliderToMinimum, bar->minimum()},
            {QAbstractSlider::SliderSingleStepSub, bar->minimum()},
            {QAbstractSlider::SliderToMaximum, bar->maximum()},
            {QAbstractSlider::SliderSingleStepAdd, bar->maximum()},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.action);
            bar->triggerAction(step.action);
            // A page step can reach past the end of the range, so the expected value is limited.
            // With a maximum of 600, the 780 of the example becomes 600.
            EXPECT_EQ(bar->value(), std::min(step.expected, bar->maximum()));
        }
    }
    // The wheel scrolls as the scroll area does.
    QScrollBar* vertical = preview->GetGraphicsView()->verticalScrollBar();
    vertical->setValue(vertical->maximum() / 2);
    const int before = vertical->value();
    QWidget* viewport = preview->GetGraphicsView()->viewport();
    // An angle of -120 is one notch of the wheel towards the user, which moves the view down and
    // raises the bar's value. The distance is left to Qt, so only the direction is checked.
    QWheelEvent wheel(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_GT(vertical->value(), before);
}

TEST_F(PrintPreviewTest, PanModeTogglesWithItsCursor)
{
    CKV2PreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    QAction* pan = preview->GetCommandAction(34530);
    ASSERT_NE(pan, nullptr);
    EXPECT_FALSE(pan->isChecked());
    Trigger(preview, 34530);
    EXPECT_EQ(preview->IsPanMode(), 1);
    EXPECT_TRUE(pan->isChecked());
    EXPECT_TRUE(pan->isEnabled());
    const QCursor cursor = preview->GetGraphicsView()->viewport()->cursor();
    const QCursor expected = MakeQCursor(LoadProgramCursor(IDC_PROGRAM_PAN));
    EXPECT_EQ(cursor.shape(), expected.shape());
    // Cursors made from a picture all report the same shape, so the pictures have to be compared
    // to know that it is the pan cursor.
    EXPECT_EQ(cursor.pixmap().toImage(), expected.pixmap().toImage());
    Trigger(preview, 34530);
    EXPECT_EQ(preview->IsPanMode(), 0);
    EXPECT_FALSE(pan->isChecked());
    EXPECT_EQ(preview->GetGraphicsView()->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PrintPreviewTest, DragsPanThePageOncePastFivePixels)
{
    struct Case {
        const char* name;
        bool panMode;
        Qt::MouseButton button;
        std::vector<QPoint> moves; // from (200, 200), the first storing the anchor
        QPoint shift;              // of the scroll positions
        int panModeAfter;
    };
    // The page follows the mouse, so the bars move the other way: 30 pixels to the right give -30.
    // The distance is measured from the anchor, not from the last move: 3 pixels do nothing, but 3
    // more make 6 and pan by all 6. Exactly 5 is still too little.
    const Case cases[] = {
        {"left in pan mode", true, Qt::LeftButton, {{200, 200}, {230, 220}}, {-30, -20}, 1},
        {"three pixels", true, Qt::LeftButton, {{200, 200}, {203, 203}}, {0, 0}, 1},
        {"slow drag adds up", true, Qt::LeftButton, {{200, 200}, {203, 200}, {206, 200}}, {-6, 0}, 1},
        {"exactly five", true, Qt::LeftButton, {{200, 200}, {205, 195}}, {0, 0}, 1},
        {"left without pan mode", false, Qt::LeftButton, {{200, 200}, {240, 240}}, {0, 0}, 0},
        {"middle at any time", false, Qt::MiddleButton, {{200, 200}, {190, 230}}, {10, -30}, 0},
        {"right never", true, Qt::RightButton, {{200, 200}, {240, 240}}, {0, 0}, 1},
    };
    CKV2PreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Centred anew for each case, as the drag before has moved the bars.
        CentreAt200(preview);
        // Pan mode outlasts a drag and is only switched by its command, so the command runs just
        // when the state differs from what the case needs.
        if (preview->IsPanMode() != (c.panMode ? 1 : 0))
            Trigger(preview, 34530);
        const QPoint start = ScrollPosition(preview);
        Mouse(preview, QEvent::MouseButtonPress, {200, 200}, c.button, c.button);
        // A move reports no changed button; the held one is in the buttons argument alone.
        for (const QPoint& at : c.moves)
            Mouse(preview, QEvent::MouseMove, at, Qt::NoButton, c.button);
        EXPECT_EQ(ScrollPosition(preview) - start, c.shift);
        Mouse(preview, QEvent::MouseButtonRelease, c.moves.back(), c.button, Qt::NoButton);
        EXPECT_EQ(preview->IsPanMode(), c.panModeAfter);
        // Released, nothing pans.
        const QPoint after = ScrollPosition(preview);
        // A long way from the last point, so an anchor that survived the release would show as a
        // shift.
        Mouse(preview, QEvent::MouseMove, {300, 300}, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(ScrollPosition(preview), after);
    }
}

TEST_F(PrintPreviewTest, ThePageIsPlottedOncePerPreparation)
{
    CKV2PreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPlotCount(), 1);
    CentreAt200(preview);
    // Scrolling, the zoom button, a chosen zoom and a forced repaint must all be served by the
    // page already recorded, so the count stays at 1.
    preview->GetGraphicsView()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    Trigger(preview, 34531);
    Choose(preview, "25%");
    preview->GetGraphicsView()->viewport()->repaint();
    ProcessEvents();
    EXPECT_EQ(preview->GetPlotCount(), 1);
    // An explicit refresh prepares the page again and is what raises the count here.
    ASSERT_TRUE(preview->RefreshPreview());
    EXPECT_EQ(preview->GetPlotCount(), 2);
}

TEST_F(PrintPreviewTest, PageSetupOffersNoPrintOrPreviewAndAChangedPaperShowsAtOnce)
{
    SetPaper(DMPAPER_A4, PaperOrientPortrait);
    CKV2PreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    Choose(preview, "100%");
    const float a4Width = preview->GetPageWidth();
    std::vector<int> shown;
    float appliedWidth = 0;
    int appliedPlots = 0;
    answers.push_back(Then(
        [&](QDialog* dialog) {
            // Called from the preview, page setup hides the print and preview buttons, but 1026 is
            // visible, unlike when it is called from the print dialog.
            for (UINT id : {2288u, 2284u, 1026u})
                shown.push_back(dialog->findChild<QWidget*>(QString::number(id))->isVisible() ? 1 : 0);
            auto* paper = dialog->findChild<QComboBox*>(QString::number(CKV2PageSetupDialog::IdPaperSize));
            // The entry is found by its paper number, so neither its text nor its place in the
            // list matters.
            const int a3 = paper->findData(static_cast<int>(DMPAPER_A3));
            ASSERT_GE(a3, 0);
            paper->setCurrentIndex(a3);
            // As in Choose, the signal for a user's choice must be sent by hand.
            emit paper->activated(a3);
            Click(dialog->findChild<QAbstractButton*>(QString::number(CKV2PageSetupDialog::IdApply)));
            // Read while the dialog is still open, which proves that the apply button itself
            // changes the preview, not the closing of the dialog.
            appliedWidth = preview->GetPageWidth();
            appliedPlots = preview->GetPlotCount();
        },
        Press(CKV2PageSetupDialog::IdCancel)));
    Trigger(preview, 34536);
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1}));
    // A3 portrait is 297 mm wide and A4 210 mm. At 100 % and 96 dpi the width grows from about 794
    // to about 1123 pixels.
    EXPECT_NEAR(appliedWidth, a4Width * 297.0 / 210.0, 1.0);
    // One plot from opening and exactly one from applying.
    EXPECT_EQ(appliedPlots, 2);
    // The same preview object is still in place; page setup has refreshed it, not replaced it.
    EXPECT_EQ(Preview(), preview);

    // OK with a changed paper: refreshed again.
    answers.push_back(Then(
        [&](QDialog* dialog) {
            Click(dialog->findChild<QAbstractButton*>(QString::number(CKV2PageSetupDialog::IdLandscape)));
        },
        Press(CKV2PageSetupDialog::IdOk)));
    Trigger(preview, 34536);
    EXPECT_GE(preview->GetPlotCount(), 3);
    // 420 mm is the width of A3 landscape. This dialog changed only the orientation, so the A3
    // applied earlier has outlasted the cancel.
    EXPECT_NEAR(preview->GetPageWidth(), 420.0 / 25.4 * preview->logicalDpiX(), 1.0);
    EXPECT_EQ(model->GetPlotSetting()->GetOrientType(), PaperOrientLandscape);
}

TEST_F(PrintPreviewTest, PickingThePrintRangeClosesThePreviewAndRunsTheRangeCommand)
{
    CKV2PreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    answers.push_back(Press(CKV2PageSetupDialog::IdPickRange));
    Trigger(preview, 34536);
    // The closed preview may still be waiting for its deletion. From here on the test asks only
    // the frame and the view.
    FlushDeletes();
    EXPECT_EQ(Frame()->centralWidget(), Frame()->GetMdiArea());
    EXPECT_TRUE(calls.contains(QStringLiteral("ExecuteCommand(37316)")));
    EXPECT_EQ(view->IsInPrintPreview(), 0);
}

TEST_F(PrintPreviewTest, PrintClosesThePreviewThenPrints)
{
    CKV2PreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    Trigger(preview, 58116);
    FlushDeletes();
    EXPECT_EQ(opened, std::vector<std::string>{"print"});
    EXPECT_EQ(Frame()->centralWidget(), Frame()->GetMdiArea());
}

TEST_F(PrintPreviewTest, ClosingRestoresTheFrameAsItWasAndASecondPreviewOpensAlike)
{
    // The status bar is shown in one pass and hidden in the other, and the drawing bar is hidden
    // in both. Closing must bring back what was there before, not simply show everything.
    for (bool statusShown : {true, false}) {
        SCOPED_TRACE(statusShown);
        Frame()->statusBar()->setVisible(statusShown);
        Frame()->GetDrawingBar()->hide();
        ProcessEvents();
        QStringList panesShown;
        for (QDockWidget* pane : Frame()->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
            if (pane->isVisible())
                panesShown << pane->objectName();
        }
        CKV2PreviewView* preview = Open();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->GetPlotCount(), 1);
        EXPECT_EQ(Box(preview)->currentText(), QString::fromUtf8("用紙全体を表示"));
        Trigger(preview, 58112);
        // Needed before the search for leftover previews below, which would otherwise still find
        // one whose deletion is pending.
        FlushDeletes();

        EXPECT_EQ(Frame()->centralWidget(), Frame()->GetMdiArea());
        EXPECT_TRUE(Frame()->GetMdiArea()->isVisible());
        EXPECT_EQ(Frame()->statusBar()->isVisible(), statusShown);
        EXPECT_TRUE(Frame()->menuBar()->isVisible());
        EXPECT_TRUE(Frame()->GetToolBar(59392)->isVisible());
        QStringList panesAfter;
        for (QDockWidget* pane : Frame()->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
            if (pane->isVisible())
                panesAfter << pane->objectName();
        }
        // Both lists are sorted because the order in which the frame lists its children is not
        // part of the check.
        panesAfter.sort();
        panesShown.sort();
        EXPECT_EQ(panesAfter, panesShown);
        EXPECT_FALSE(Frame()->GetDrawingBar()->isVisible());
        // isVisible is also false when only a parent is hidden. isHidden makes sure the bar itself
        // is still hidden.
        EXPECT_TRUE(Frame()->GetDrawingBar()->isHidden());
        EXPECT_TRUE(Frame()->findChildren<CKV2PreviewView*>().isEmpty());
        EXPECT_EQ(Frame()->findChild<QToolBar*>(QStringLiteral("PreviewToolBar")), nullptr);
        EXPECT_EQ(Frame()->GetActiveKV2View(), view);
        EXPECT_EQ(view->IsInPrintPreview(), 0);
        // The printer context lives only as long as the preview; ScreenPageWidth, which reads it,
        // can no longer be used.
        EXPECT_EQ(view->GetPrintDC(), nullptr);
    }
    // Page setup from the view offers print and preview again.
    std::vector<int> shown;
    answers.push_back(Then(
        [&shown](QDialog* dialog) {
            for (UINT id : {2288u, 2284u})
                shown.push_back(dialog->findChild<QWidget*>(QString::number(id))->isVisible() ? 1 : 0);
        },
        Press(CKV2PageSetupDialog::IdCancel)));
    Run(57605);
    EXPECT_EQ(shown, (std::vector<int>{1, 1}));
}

TEST_F(PrintPreviewTest, APreparationThatFailsSaysSoAndLeavesTheFrameAsItWas)
{
    // A queue the system does not know: no printer context can be made.
    PlotDevice* device = document->GetPlotDevice();
    HGLOBAL devMode = nullptr;
    HGLOBAL devNames = nullptr;
    // The default device mode goes with the name of an unknown queue, so that the name is the one
    // thing that is wrong. The three blocks belong to the test, which frees them below.
    ASSERT_TRUE(catalog.GetDefaults(devMode, devNames));
    ASSERT_TRUE(device->SetDevMode(devMode));
    HGLOBAL names = PrinterRecord::CreateDevNamesBlock(PrinterRecord::kCupsDriverName, "NoSuchQueue", "");
    device->SetDevNames(names);
    GlobalFree(names);
    GlobalFree(devMode);
    GlobalFree(devNames);

    Run(57609);
    FlushDeletes();
    // Exactly one message: the failure must not be reported a second time on the way out.
    EXPECT_EQ(dialogs.asked, QStringList{QString::fromUtf8("コマンドの実行に失敗しました。")});
    EXPECT_EQ(Frame()->centralWidget(), Frame()->GetMdiArea());
    EXPECT_TRUE(Frame()->GetMdiArea()->isVisible());
    EXPECT_TRUE(Frame()->statusBar()->isVisible());
    EXPECT_TRUE(Frame()->menuBar()->isVisible());
    EXPECT_TRUE(Frame()->GetToolBar(59392)->isVisible());
    EXPECT_EQ(Frame()->findChild<QToolBar*>(QStringLiteral("PreviewToolBar")), nullptr);
    EXPECT_EQ(view->IsInPrintPreview(), 0);
    EXPECT_EQ(Frame()->GetActiveKV2View(), view);
}

// The preview's buttons show their pictures; page setup and close show their texts beside them.
TEST_F(PrintPreviewTest, ThePreviewToolbarShowsPictures)
{
    CKV2PreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    // The first list names the buttons with text beside the picture, the second the zoom box,
    // which is no picture button. The result is a set, so the order is not checked here.
    const std::set<UINT> seen = ExpectImageButtons(preview->GetPreviewToolBar(),
        {CKV2PreviewView::IdPageSetup, CKV2PreviewView::IdClose}, {CKV2PreviewView::IdZoomBox});
    EXPECT_EQ(seen, (std::set<UINT>{58116, 34536, 34531, 34532, 34530, 34535, 58112, 57666}));
}

namespace {

// Ink on the page: a pixel darker than the paper with paper a few rows above and below it.
bool IsInkOnPage(const QImage& image, int x, int y)
{
    return y >= 6 && y + 6 < image.height() && qGray(image.pixel(x, y)) < 245 &&
        qGray(image.pixel(x, y - 6)) >= 250 && qGray(image.pixel(x, y + 6)) >= 250;
}

// Along the row of the page that holds the most ink (with the rows beside it), the starts of
// the inked runs at least minLength pixels long.
std::vector<int> LongRunStarts(const QImage& image, int minLength)
{
    int lineRow = -1;
    int most = 0;
    // Rows 0 to 5 cannot hold ink by the rule above. On equal counts the topmost row wins, since
    // only a greater count replaces it.
    for (int y = 6; y < image.height(); ++y) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += IsInkOnPage(image, x, y) ? 1 : 0;
        if (count > most) {
            most = count;
            lineRow = y;
        }
    }
    std::vector<int> starts;
    // An image without ink gives an empty list, which fails the caller's check for three starts.
    if (lineRow < 0)
        return starts;
    int runStart = -1;
    // Runs one column past the right edge. There ink stays false, so a dash that reaches the edge
    // is still closed and counted.
    for (int x = 0; x <= image.width(); ++x) {
        bool ink = false;
        // Ink in the row above or below also counts, so a line drawn across two rows does not
        // break into pieces.
        for (int y = std::max(6, lineRow - 1); x < image.width() && y <= std::min(image.height() - 1, lineRow + 1); ++y)
            ink = ink || IsInkOnPage(image, x, y);
        if (ink && runStart < 0)
            runStart = x;
        if (!ink && runStart >= 0) {
            // The length is the distance to the first column without ink: a run from 40 to 84 is
            // 44 long. Shorter runs are dropped, but still end here.
            if (x - runStart >= minLength)
                starts.push_back(runStart);
            runStart = -1;
        }
    }
    return starts;
}

} // namespace

TEST_F(PrintPreviewTest, ADashDotLineKeepsItsPatternAtEveryZoom)
{
    // 一点長鎖線 (24, 3, 0.5, 3 standard widths of 0.5 mm) at 0.13 mm, printed at full size: a
    // period of 15.25 mm on paper, as the PDF prints it.
    double w = 0.0, h = 0.0;
    model->GetPaperSize(w, h);
    ASSERT_DOUBLE_EQ(w, 420.0);
    SetPaper(DMPAPER_A3, PaperOrientLandscape);
    PlotSetting setting(*model->GetPlotSetting());
    // A given scale of 1 keeps the pattern at its real size. At half scale the period on paper
    // would be half as long too.
    ASSERT_EQ(setting.SetScaleMode(PlotScaleGiven), 1);
    ASSERT_EQ(setting.SetScale(1.0), 1);
    model->SetPlotSetting(setting);
    Line2dFeature line;
    // Level and 5 mm short of both sides, 410 mm in all, which holds many periods and lies along a
    // single pixel row.
    line.SetPoint(gp_Pnt2d(5.0, h - 20.0), gp_Pnt2d(w - 5.0, h - 20.0));
    line.SetLineTypeNo(4);
    line.SetLineWidthNo(1);
    line.SetLayerID(model->GetCurrentLayerID());
    ASSERT_GT(model->AddFeature(&line, view->GetDrawingFeature(), 0), 0);
    // The expected 15.25 mm rests on this width: 12 + 1.5 + 0.25 + 1.5.
    ASSERT_DOUBLE_EQ(model->GetStandardLineWidth(), 0.5);
    // Wide enough for three periods at 500 %.
    Frame()->resize(1400, 900);
    ProcessEvents();
    CKV2PreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    HDC printDC = view->GetPrintDC();
    // The paper's width from the printer's own numbers: 9921 units at 600 dpi are 9921 * 25.4 /
    // 600 = 420 mm.
    const double paperMm = GetDeviceCaps(printDC, PHYSICALWIDTH) * 25.4 / GetDeviceCaps(printDC, LOGPIXELSX);
    // Zero stands for the whole-page fit the preview opens with; the others are factors for mode
    // 2.
    for (double zoom : {0.0, 1.0, 5.0}) {
        SCOPED_TRACE(zoom);
        if (zoom > 0.0) {
            ASSERT_EQ(preview->SetZoomMode(2, zoom), 1);
            ProcessEvents();
            // The top left of the page, where the line begins.
            preview->GetGraphicsView()->horizontalScrollBar()->setValue(0);
            preview->GetGraphicsView()->verticalScrollBar()->setValue(0);
            ProcessEvents();
        }
        // The scale as drawn, so distances in the picture can be turned back into millimetres of
        // paper at whatever zoom is set.
        const double pixelsPerMm = ScreenPageWidth(preview) / paperMm;
        const QImage image = preview->GetGraphicsView()->viewport()->grab().toImage();
        // The long dashes are 12 mm; the short ones and the gaps under 2 mm.
        const std::vector<int> starts = LongRunStarts(image, static_cast<int>(std::ceil(5.0 * pixelsPerMm)));
        // Three starts give at least two distances, so the pattern is seen to repeat.
        ASSERT_GE(starts.size(), 3u);
        // Measured from start to start, so blurred dash ends shift both sides alike. The 0.6 mm
        // leaves room for whole pixels: at 100 % and 96 dpi it is a little over two.
        for (size_t i = 1; i < starts.size(); ++i)
            EXPECT_NEAR((starts[i] - starts[i - 1]) / pixelsPerMm, 15.25, 0.6) << i;
    }
}
