// The main frame's keys, edit commands, status prompt and help.
#include "FrameTestUtil.h"

#include "CChildFrame.h"
#include "CKV2TabView.h"
#include "CKV2View.h"
#include "CKV2Doc.h"
#include "Draw2dDocument.h"
#include "FeatureTrackerBase.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <functional>

namespace {

// The stand-in of the active drawing view: counts its paints.
class PaintCounter : public QWidget {
public:
    // Tests reset and read this directly. It goes up only when a paint event is delivered, so
    // pending events have to be processed before its value means anything.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// A frame whose active drawing view is the stand-in.
class FrameWithDrawView : public CMainFrame {
public:
    // The callable returns the same 1920 x 1040 rectangle on each call, so what the frame does
    // with it does not vary with the machine running the test.
    FrameWithDrawView(CKV2App* app, QWidget* view)
        : CMainFrame(app, [] { return QRect(0, 0, 1920, 1040); }),
          m_view(view) { }

protected:
    QWidget* GetActiveDrawViewWindow() const override { return m_view; }

private:
    // Not owned. Each test declares the view before the frame, so the frame is destroyed first and
    // the pointer stays valid for its whole life.
    QWidget* m_view;
};

// Delivers the event synchronously and straight to the target, whatever has the focus. Building
// the event by hand also allows the auto-repeat flag to be set, which the repeat steps depend on.
void SendKey(QWidget* target, QEvent::Type type, Qt::Key key, bool autoRepeat)
{
    // A press carries its own key's modifier and a release carries none: Shift goes down with
    // ShiftModifier and comes up with NoModifier. Any key other than Shift is treated as Ctrl.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Shift ? Qt::ShiftModifier : Qt::ControlModifier;
    QKeyEvent event(type, key, type == QEvent::KeyPress ? modifiers : Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
}

} // namespace

class MainFrameKeysTest : public FrameTest {
protected:
    // Qt posts repaint requests and merges those for the same widget, so a paint count is only
    // final after the event queue has run.
    static void Settle() { ProcessEvents(); }
};

TEST_F(MainFrameKeysTest, ShiftRepaintsTheTrackedViewOncePerPressAndRelease)
{
    MakePlayingApp();
    Draw2dDocument model;
    // Locals die in reverse order: the frame goes first, then the view, the tracker and the model,
    // so nothing outlives what it points to.
    MultiFeatureTracker tracker(&model);
    PaintCounter view;
    view.resize(100, 100);
    // A hidden widget gets no paint events, so without this the counter would stay at zero
    // whatever the frame did.
    view.show();
    FrameWithDrawView frame(m_app.get(), &view);
    ASSERT_TRUE(frame.LoadFrame(110));
    frame.show();
    Settle();

    // Without a tracker Shift changes nothing.
    view.paints = 0;
    SendKey(&frame, QEvent::KeyPress, Qt::Key_Shift, false);
    SendKey(&frame, QEvent::KeyRelease, Qt::Key_Shift, false);
    Settle();
    EXPECT_EQ(view.paints, 0);

    Manager()->tracker = &tracker;
    struct Step {
        QEvent::Type type;
        bool autoRepeat;
        // Running total since the reset, not the paints of this step: the first press makes it 1,
        // both repeats leave it at 1 and the release makes it 2.
        int paints;
    };
    const Step steps[] = {
        {QEvent::KeyPress, false, 1},
        {QEvent::KeyPress, true, 1},
        {QEvent::KeyPress, true, 1},
        {QEvent::KeyRelease, false, 2},
    };
    for (const Step& step : steps) {
        SendKey(&frame, step.type, Qt::Key_Shift, step.autoRepeat);
        Settle();
        EXPECT_EQ(view.paints, step.paints);
    }
    EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();
}

TEST_F(MainFrameKeysTest, CtrlSetsTheCursorOncePerPressAndReleaseWhileTracking)
{
    MakePlayingApp();
    Draw2dDocument model;
    MultiFeatureTracker tracker(&model);
    PaintCounter view;
    FrameWithDrawView frame(m_app.get(), &view);
    ASSERT_TRUE(frame.LoadFrame(110));
    // A tracker alone is not enough: with tracking still unset the first Ctrl press must produce
    // no call.
    Manager()->tracker = &tracker;

    SendKey(&frame, QEvent::KeyPress, Qt::Key_Control, false);
    EXPECT_TRUE(calls.isEmpty());

    // From here a plain press and its release give one cursor call each, while the auto-repeated
    // press between them adds nothing, hence two entries for three events.
    Manager()->tracking = 1;
    SendKey(&frame, QEvent::KeyPress, Qt::Key_Control, false);
    SendKey(&frame, QEvent::KeyPress, Qt::Key_Control, true);
    SendKey(&frame, QEvent::KeyRelease, Qt::Key_Control, false);
    EXPECT_EQ(calls, QStringList({"OnSetCursor(1)", "OnSetCursor(1)"}));
}

TEST_F(MainFrameKeysTest, NavigationKeysReachingTheFrameGoToTheManager)
{
    StartPlayingApp();
    // Each key is paired with the code the manager must receive. A code of 0 means that the key
    // must not reach it, and both Return and Enter arrive as 13.
    const std::pair<Qt::Key, int> keys[] = {
        {Qt::Key_Return, 13},
        {Qt::Key_Enter, 13},
        {Qt::Key_Escape, 27},
        {Qt::Key_PageUp, 33},
        {Qt::Key_PageDown, 34},
        {Qt::Key_Left, 37},
        {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},
        {Qt::Key_Down, 40},
        {Qt::Key_A, 0},
        {Qt::Key_Home, 0},
    };
    for (const auto& [key, code] : keys) {
        calls.clear();
        QTest::keyClick(Frame(), key);
        const QStringList expected = code ? QStringList{QStringLiteral("OnKeyDown(%1)").arg(code)} : QStringList();
        EXPECT_EQ(calls, expected) << key;
    }
}

TEST_F(MainFrameKeysTest, EditKeysActOnTheFocusedEditNotOnTheDrawing)
{
    StartPlayingApp();
    // Keyboard focus belongs to the active window, so the frame is activated before the edit asks
    // for focus. The assertion on focusWidget stops the test early if that did not work.
    QApplication::setActiveWindow(Frame());
    auto* edit = new QLineEdit(QStringLiteral("abc def"));
    // The dock widget becomes the edit's parent and so deletes it.
    Frame()->GetCommandBar()->setWidget(edit);
    Frame()->ActivateCommandBar(1);
    edit->setFocus();
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Emptied first so that text left from elsewhere cannot satisfy the checks below.
    clipboard->clear();

    // Start 4, length 3 in "abc def" selects "def". The next steps build on each other: deleting
    // "a" leaves "bc def", and cutting "bc" leaves " def" with its leading space.
    edit->setSelection(4, 3);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "def");
    edit->setSelection(0, 1);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), "bc def");
    edit->setSelection(0, 2);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "bc");
    EXPECT_EQ(edit->text(), " def");
    // Position 4 is the end of " def", so the paste gives " defbc" and a single undo takes back
    // just the paste.
    edit->setCursorPosition(4);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), " defbc");
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), " def");
    EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();

    // Away from the edit the same key copies the drawing.
    auto* tabView = dynamic_cast<CKV2TabView*>(Frame()->MDIGetActive()->GetActiveView());
    ASSERT_NE(tabView, nullptr);
    CKV2View* page = tabView->GetActiveDrawView();
    ASSERT_NE(page, nullptr);
    page->setFocusPolicy(Qt::StrongFocus);
    page->setFocus();
    Settle();
    // Brings the command actions up to date before the key is sent, because Qt does not trigger
    // the shortcut of a disabled action.
    Frame()->UpdateCommandUI();
    QTest::keyClick(page, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(calls, QStringList({"ExecuteCommand(57634)"}));
}

// A focused text edit claims Ctrl+C for itself before shortcuts are matched, so a key click would
// not exercise the command's action. The shortcut event is therefore sent to the action directly,
// and the frame has to pass the copy on to whichever edit has the focus.
TEST_F(MainFrameKeysTest, AnAcceleratorOfAnEditCommandGoesToTheFocusedEdit)
{
    StartPlayingApp();
    QApplication::setActiveWindow(Frame());
    Frame()->UpdateCommandUI();
    QAction* copy = Frame()->GetCommandAction(57634);
    ASSERT_NE(copy, nullptr);
    QClipboard* clipboard = QGuiApplication::clipboard();

    auto* text = new QPlainTextEdit(QStringLiteral("line one"));
    auto* spin = new QSpinBox;
    spin->setValue(42);
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(text);
    layout->addWidget(spin);
    Frame()->GetPropertyBar()->setWidget(box);
    Frame()->ActivatePropertyBar(1);

    struct Case {
        QWidget* focus;
        std::function<void()> select;
        const char* copied;
    };
    const Case cases[] = {
        {text, [text] {
             QTextCursor cursor = text->textCursor();
             // Anchor at 5 and cursor at 8 cover the last three characters of "line one", which is
             // "one".
             cursor.setPosition(5);
             cursor.setPosition(8, QTextCursor::KeepAnchor);
             text->setTextCursor(cursor);
         },
            "one"},
        {spin, [spin] { spin->selectAll(); }, "42"},
    };
    for (const Case& c : cases) {
        clipboard->clear();
        c.focus->setFocus();
        Settle();
        // The selection is made after the focus change has settled, so that the change itself
        // cannot alter what is selected.
        c.select();
        const int id = 0;
        QShortcutEvent shortcut(copy->shortcut(), id);
        QApplication::sendEvent(copy, &shortcut);
        EXPECT_EQ(clipboard->text(), c.copied);
    }
    EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();
}

TEST_F(MainFrameKeysTest, MessagePaneShowsTheRunningCommandsPromptOrTheIdleText)
{
    StartPlayingApp();
    QLabel* pane = nullptr;
    // Takes the first label whose object name is not "160". Once pane is set, later labels leave
    // it alone.
    for (QLabel* label : Frame()->statusBar()->findChildren<QLabel*>()) {
        if (label->objectName() != "160")
            pane = pane ? pane : label;
    }
    ASSERT_NE(pane, nullptr);
    struct Case {
        int running;
        const char* prompt;
        const char* shown;
    };
    // The last two rows separate the two conditions: a running command with an empty prompt shows
    // the idle text, and so does a prompt with no command running.
    const Case cases[] = {
        {0, "", "レディ"},
        {1, "始点を指定してください", "始点を指定してください"},
        {1, "", "レディ"},
        {0, "始点を指定してください", "レディ"},
    };
    for (const Case& c : cases) {
        Manager()->running = c.running;
        Manager()->prompt = CStringFromUtf8(c.prompt);
        Frame()->UpdateCommandUI();
        EXPECT_EQ(pane->text(), QString::fromUtf8(c.shown)) << c.prompt;
        EXPECT_EQ(Frame()->GetMessageString(57345), QString::fromUtf8(c.shown));
    }
}

class MainFrameHelpTest : public FrameTest {
protected:
    // Creates the named pages as empty files and replaces the opener, so no page is really
    // displayed. A failed assertion in here leaves only this helper; the calling test goes on.
    void SetUpHelp(QStringList pages)
    {
        StartPlayingApp();
        for (const QString& page : pages) {
            QFile file(folder.filePath(page));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        Frame()->SetHelpFolder(folder.path());
        // Records only the file name of each attempt, including the attempts that are made to fail
        // through the opens flag.
        Frame()->SetHelpOpener([this](const QUrl& url) {
            opened << url.fileName();
            return opens;
        });
    }

    QTemporaryDir folder;
    QStringList opened;
    bool opens = true;
};

TEST_F(MainFrameHelpTest, F1WhileACommandRunsAsksForThatCommandsPage)
{
    SetUpHelp({"index.html", "00018284.html"});
    QApplication::setActiveWindow(Frame());
    Manager()->running = 1;
    Manager()->kind = 3;
    // Page names are the topic number as eight hex digits: 0x10000 + 33412 is 0x18284, which gives
    // 00018284.html.
    Manager()->commandIdOfKind = 33412;
    Frame()->UpdateCommandUI();
    QTest::keyClick(Frame(), Qt::Key_F1);
    // The topic passed in belongs to another command, yet the running command's page must be
    // opened here as well.
    Frame()->OnCommandHelp(0x20000 + 57600);
    EXPECT_EQ(opened, QStringList({"00018284.html", "00018284.html"}));

    // Without a command the frame's own page, which falls back to the contents here.
    opened.clear();
    Manager()->running = 0;
    Frame()->OnCommandHelp(0);
    m_app->GetCommandRouter().Execute(57667);
    EXPECT_EQ(opened, QStringList({"index.html", "index.html"}));
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

TEST_F(MainFrameHelpTest, HelpThatCannotOpenFallsBackToTheContentsThenSaysSo)
{
    SetUpHelp({"index.html", "00018284.html"});
    // 33723 is 0x83BB, and no page was created for topic 0x183BB. The opener is not even tried for
    // it; the contents page is the only attempt.
    Frame()->HtmlHelp(0x10000 + 33723, CMainFrame::HelpContext);
    EXPECT_EQ(opened, QStringList({"index.html"}));

    opened.clear();
    // Now the page exists but each opening fails, so the page is tried, then the contents, and
    // only then comes a single message.
    opens = false;
    Frame()->HtmlHelp(0x10000 + 33412, CMainFrame::HelpContext);
    EXPECT_EQ(opened, QStringList({"00018284.html", "index.html"}));
    EXPECT_EQ(dialogs.asked, QStringList({"ヘルプの起動に失敗しました。"}));

    // No help folder at all.
    dialogs.asked.clear();
    Frame()->SetHelpFolder(folder.filePath("missing"));
    Frame()->HtmlHelp(0, CMainFrame::HelpContents);
    EXPECT_EQ(dialogs.asked, QStringList({"ヘルプの起動に失敗しました。"}));
}

TEST_F(MainFrameHelpTest, ContextHelpIsWhatsThisMode)
{
    SetUpHelp({"index.html"});
    m_app->GetCommandRouter().Execute(57669);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // Asking for help without a topic in that mode opens no page.
    Frame()->HtmlHelp(0, CMainFrame::HelpContents);
    EXPECT_TRUE(opened.isEmpty());
    // What's This mode applies to the whole application, so leaving it on would carry over into
    // later tests.
    QWhatsThis::leaveWhatsThisMode();
}

TEST_F(MainFrameHelpTest, BundledPagesHoldTheContentsAndTheLineCommand)
{
    // Called with no pages just to start the application and install the recording opener; the
    // next line then points the frame at the help folder in the source tree.
    SetUpHelp({});
    Frame()->SetHelpFolder(QStringLiteral(KV2_TEST_DATA "/../../app/resources/help"));
    Frame()->HtmlHelp(0x10000 + 33412, CMainFrame::HelpContext);
    Frame()->HtmlHelp(0, CMainFrame::HelpContents);
    EXPECT_EQ(opened, QStringList({"00018284.html", "index.html"}));
}
