// What a user meets around files and windows: the titles after a save, the recent files of
// the File menu, a file opened twice, the Window menu and the windows dialog, cascade and
// tile, the selection entries of the Edit menu and Qt's own texts.
#include "ShellTestUtil.h"

#include "CChildFrame.h"
#include "CCommandBar.h"
#include "CDocTemplate.h"
#include "CWindowsDialog.h"
#include "ConverterLibrary.h"
#include "DocumentNoticeSink.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "InstanceChannel.h"
#include "Line2dFeature.h"
#include "OptionSettings.h"
#include "QtTranslations.h"
#include "SelectionManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTranslator>

#include <gp_Pnt2d.hxx>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class ShellWindowsTest : public ShellFileTest {
protected:
    // Gives the first of the document's frames, or null when it has none.
    CChildFrame* FrameOf(const CKV2Doc* document) const
    {
        const std::vector<CChildFrame*> frames = document->GetDocTemplate()->GetFrames(document);
        return frames.empty() ? nullptr : frames.front();
    }

    /// The active drawing saved under the name (Save As), then a new untitled drawing.
    CKV2Doc* SaveActiveAs(const char* name)
    {
        // Fetched before the command runs, so the caller gets the document that was saved whatever
        // is active afterwards.
        CKV2Doc* document = ActiveDocument();
        // The answer has to be waiting before Run, because the file dialog asks for it while the
        // command is running.
        dialogs.saveAnswers = {Path(name)};
        Run(57604);
        return document;
    }

    /// The texts of the File menu's entries from the first recent file to the exit.
    QStringList RecentFileTexts() const
    {
        QMenu* menu = Frame()->GetFileMenu();
        // Sent by hand in place of opening the menu, so that whatever is refreshed on this signal
        // is up to date before the entries are read.
        emit menu->aboutToShow();
        QStringList texts;
        bool inList = false;
        for (QAction* action : menu->actions()) {
            const UINT id = action->data().toUInt();
            // Once the first recent file is met the flag stays set, so the separator and the exit
            // are collected too. Without a recent file it is never set and the result is empty,
            // although the menu still has its exit.
            inList = inList || (id >= CMainFrame::IdFirstRecentFile && id <= CMainFrame::IdLastRecentFile);
            if (inList)
                texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return texts;
    }

    // Finds the entry by its zero-based place in the list, or gives null. It does not send
    // aboutToShow, so call RecentFileTexts first when the list may have changed.
    QAction* RecentFileAction(int index) const
    {
        for (QAction* action : Frame()->GetFileMenu()->actions()) {
            if (action->data().toUInt() == CMainFrame::IdFirstRecentFile + static_cast<UINT>(index))
                return action;
        }
        return nullptr;
    }

    /// The Window menu's document entries: text and check mark ("*" when checked).
    QStringList WindowEntries() const
    {
        QMenu* menu = Frame()->GetWindowMenu();
        emit menu->aboutToShow();
        QStringList entries;
        for (QAction* action : menu->actions()) {
            // Entries below this id are the menu's fixed commands; an action without data counts
            // as 0 and is skipped as well.
            if (action->data().toUInt() >= CMainFrame::IdFirstWindow)
                entries << action->text() + (action->isChecked() ? QStringLiteral("*") : QString());
        }
        return entries;
    }
};

// The drawing-component pane as far as a new title reaches it.
class RenameRecordingBar : public QWidget, public DrawComponentBarCommands {
public:
    // One pair for each call, in call order, so a test can detect a missing or repeated notice as
    // well as a wrong title.
    std::vector<std::pair<const Draw2dDocument*, std::string>> renamed;
    void DeleteSelectedComponent() override { }
    void RenameSelectedComponent() override { }
    void SetComponentListLargeIcons(int) override { }
    void EditSelectedComponentAttributes() override { }
    void PlaceSelectedComponent() override { }
    void OnUpdateCommandRange(CCmdUI&) override { }
    void RenameDocument(const Draw2dDocument* model, const CString& title) override { renamed.emplace_back(model, title.str()); }
};

// Accepts null, so that a missing window shows up as a failed comparison with "(none)" instead of
// a crash.
QString Title(const QWidget* window)
{
    return window ? window->windowTitle() : QStringLiteral("(none)");
}

} // namespace

// Follows one drawing through two saves, a recovery state, a cascade and a change of the active
// window, and compares the titles after each step.
TEST_F(ShellWindowsTest, SaveAsGivesTheDrawingAndItsWindowsTheFilesName)
{
    CKV2Doc* doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Title(Frame()), QStringLiteral("KV!! - [KV!!1]"));
    // Put into the pane before the save, since it can only record renames that happen while it is
    // there.
    auto* bar = new RenameRecordingBar;
    Frame()->GetDrawComponentBar()->setWidget(bar);

    SaveActiveAs("a.kvc");
    EXPECT_EQ(doc->GetTitle().str(), "a.kvc");
    // The whole vector is compared, so the save must report the new name exactly once and with
    // this drawing's model.
    EXPECT_EQ(bar->renamed, (std::vector<std::pair<const Draw2dDocument*, std::string>>{{doc->GetDrawDocument(), "a.kvc"}}));
    EXPECT_EQ(Title(FrameOf(doc)), QStringLiteral("a.kvc"));
    EXPECT_EQ(Title(Frame()), QStringLiteral("KV!! - [a.kvc]"));

    // A restored drawing carries its marker into the windows.
    doc->SetRecoveryOrigin(CString(Path("a.kvc").toStdString()), CString(Path("~a.kvr").toStdString()), CString("1"));
    // The marker becomes part of the child window's title, and the main frame then wraps that
    // whole title in its own brackets.
    EXPECT_EQ(Title(FrameOf(doc)), QString::fromUtf8("a.kvc [復旧図面]"));
    EXPECT_EQ(Title(Frame()), QString::fromUtf8("KV!! - [a.kvc [復旧図面]]"));

    // Saving the restored drawing under a new name ends the state and the marker.
    SaveActiveAs("b.kvc");
    EXPECT_EQ(Title(Frame()), QStringLiteral("KV!! - [b.kvc]"));

    // The window keeps the frame's title when it stops being maximised, and when another
    // window becomes active the title follows that one.
    Frame()->CascadeWindows();
    ProcessEvents();
    EXPECT_EQ(Title(Frame()), QStringLiteral("KV!! - [b.kvc]"));
    // The new drawing is numbered 2 although the first one no longer has its untitled name.
    m_app->OnFileNew();
    ProcessEvents();
    EXPECT_EQ(Title(Frame()), QStringLiteral("KV!! - [KV!!2]"));
    Frame()->ActivateDocumentWindow(FrameOf(doc));
    ProcessEvents();
    EXPECT_EQ(Title(Frame()), QStringLiteral("KV!! - [b.kvc]"));
}

TEST_F(ShellWindowsTest, TheFileMenuListsTheRecentFilesAndOpensThem)
{
    // The profile lies in a fresh temporary folder, so the list starts empty.
    EXPECT_TRUE(RecentFileTexts().isEmpty());
    SaveActiveAs("a.kvc");
    // Closes a.kvc, so that choosing it later really opens a document and does not just bring an
    // open one forward. The new drawing after it gives the next save something to work on.
    Run(57602);
    m_app->OnFileNew();
    SaveActiveAs("b&c.kvc");
    // This path goes into the list without a file ever being written, which makes it the missing
    // file chosen further down. The ampersand in the other name checks that menu texts escape it.
    const QString gone = Path("gone.kvc");
    m_app->AddToRecentFileList(gone);
    // Newest first, each shortened, then a separator above the exit.
    const auto entry = [](int index, const QString& path) {
        // The expected text is built with the frame's own functions because the temporary folder's
        // path differs from run to run. MainFrameMenuText checks those functions against fixed
        // texts.
        return CMainFrame::NumberedMenuText(index, CMainFrame::AbbreviatePath(path, CMainFrame::RecentFileDisplayLength));
    };
    EXPECT_EQ(RecentFileTexts(), (QStringList{entry(0, gone), entry(1, Path("b&c.kvc")), entry(2, Path("a.kvc")),
                                     QStringLiteral("-"), Frame()->GetCommandAction(57665)->text()}));
    EXPECT_EQ(RecentFileAction(2)->statusTip(), Path("a.kvc"));

    // Choosing a.kvc opens it; it moves to the front.
    const int before = DocumentCount();
    // The order is gone, b&c, a, so index 2 is a.kvc. Opening it makes the order a, gone, b&c,
    // which is why the missing file is chosen at index 1 below.
    RecentFileAction(2)->trigger();
    ProcessEvents();
    EXPECT_EQ(DocumentCount(), before + 1);
    ASSERT_NE(ActiveDocument(), nullptr);
    EXPECT_EQ(ActiveDocument()->GetPathName().str(), Path("a.kvc").toStdString());
    EXPECT_EQ(m_app->GetRecentFiles().front(), Path("a.kvc"));

    // A file that is gone says so and leaves the list; nothing opens.
    dialogs.asked.clear();
    // Called for its refresh of the menu; the texts are not needed here.
    RecentFileTexts();
    RecentFileAction(1)->trigger();
    ProcessEvents();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(dialogs.asked.front().contains(gone)) << dialogs.asked.front().toStdString();
    EXPECT_FALSE(m_app->GetRecentFiles().contains(gone));
    EXPECT_EQ(DocumentCount(), before + 1);
    // Two files remain, a.kvc and b&c.kvc, and the separator and the exit make four.
    EXPECT_EQ(RecentFileTexts().size(), 4);

    // The list is there again after a restart.
    const QStringList recent = m_app->GetRecentFiles();
    // The profile folders belong to the fixture and not to the program, so the second start reads
    // what the first one stored.
    EndApp();
    StartApp();
    EXPECT_EQ(m_app->GetRecentFiles(), recent);
    EXPECT_EQ(RecentFileTexts().size(), recent.size() + 2);
}

// Tells a cancelled reading dialog from a failed read: cancelling leaves the entry alone and shows
// no message, while a file that cannot be read is reported and dropped from the list.
TEST_F(ShellWindowsTest, ARecentFileWhoseReadingDialogWasCancelledStaysInTheList)
{
    ConverterLibrary::SetFolder(QStringLiteral(KV2_CONVERTER_DIR));
    // The QFile closes when the lambda returns, so the bytes are written out before the program
    // reads the file.
    const auto write = [this](const char* name, const char* bytes) {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(name);
    };
    const QString dxf = write("plan.dxf", "0\nEOF\n");
    const QString sfc = write("plan.sfc", "ISO-10303-21;\n");
    // The files are only listed, not opened, so the document count below starts without them.
    for (const QString& path : {dxf, sfc})
        m_app->AddToRecentFileList(path);
    const auto open = [this](const QString& path) {
        RecentFileTexts();
        // The position is looked up anew for each open, because the order of the list can change
        // between two calls.
        QAction* action = RecentFileAction(static_cast<int>(m_app->GetRecentFiles().indexOf(path)));
        ASSERT_NE(action, nullptr);
        action->trigger();
        ProcessEvents();
    };
    const int before = DocumentCount();
    // Plays the user for every modal dialog that comes up, here by cancelling it.
    dialogs.onModal = [](QDialog*) { return int(QDialog::Rejected); };
    for (const QString& path : {dxf, sfc}) {
        SCOPED_TRACE(path.toStdString());
        open(path);
        EXPECT_TRUE(m_app->GetRecentFiles().contains(path));
    }
    EXPECT_EQ(DocumentCount(), before);
    // No message may have been shown for either file; this also leaves the list empty for the
    // count of one after the next open.
    EXPECT_TRUE(dialogs.asked.isEmpty()) << dialogs.asked.join('|').toStdString();

    // Read after OK, the damaged file says why and leaves the list.
    dialogs.onModal = [](QDialog*) { return int(QDialog::Accepted); };
    // The file holds nothing but its header line, so once the dialog is accepted the reading
    // itself fails.
    open(sfc);
    ASSERT_EQ(dialogs.asked.size(), 1);
    // Only the beginning of the message is compared; the text after it is left open.
    EXPECT_TRUE(dialogs.asked.front().startsWith(QString::fromUtf8("ファイルの読み込みに失敗しました。"))) << dialogs.asked.front().toStdString();
    EXPECT_FALSE(m_app->GetRecentFiles().contains(sfc));
    EXPECT_TRUE(m_app->GetRecentFiles().contains(dxf));
    EXPECT_EQ(DocumentCount(), before);
    // The folder is set through a static call and outlives this fixture, so it is reset for the
    // tests that follow.
    ConverterLibrary::SetFolder(QString());
}

TEST(MainFrameMenuText, RecentPathsAreShortenedToFit)
{
    struct Case {
        const char* path;
        int length;
        const char* shown;
    };
    // The second path has 42 characters for a limit of 40. Keeping "/projects" after the dots
    // would still take 41, so it goes and 32 remain. At 20 only the first folder and the file name
    // fit, with 18. When the first folder itself is too long it is dropped and no middle folder is
    // shown, although ".../b/plan.kvc" would fit with 14. A file name is never cut, even when its
    // 37 characters exceed the limit.
    for (const Case& c : {
             Case{"/home/u/plan.kvc", 40, "/home/u/plan.kvc"},
             Case{"/home/user/projects/bridge/sheets/plan.kvc", 40, "/home/.../bridge/sheets/plan.kvc"},
             Case{"/home/user/projects/bridge/sheets/plan.kvc", 20, "/home/.../plan.kvc"},
             Case{"/verylongfirstfolder/b/plan.kvc", 20, ".../plan.kvc"},
             Case{"/a/b/a-file-name-longer-than-the-limit.kvc", 20, "a-file-name-longer-than-the-limit.kvc"},
         }) {
        EXPECT_EQ(CMainFrame::AbbreviatePath(QString::fromUtf8(c.path), c.length), QString::fromUtf8(c.shown)) << c.path;
    }
    // Index 0 is shown as 1 with an access key, and an ampersand in the name is doubled so that
    // the menu does not take it for one. The tenth entry has two digits and gets no access key.
    EXPECT_EQ(CMainFrame::NumberedMenuText(0, QStringLiteral("R&D.kvc")), QStringLiteral("&1 R&&D.kvc"));
    EXPECT_EQ(CMainFrame::NumberedMenuText(9, QStringLiteral("x")), QStringLiteral("10 x"));
}

// Tries each way by which a path can reach the program, including other spellings of the same
// file, and expects the drawing that is already open to become active without a second document.
TEST_F(ShellWindowsTest, AFileOpenAlreadyComesForwardInsteadOfOpeningTwice)
{
    CKV2Doc* doc = SaveActiveAs("plan.kvc");
    // On Unix this makes a symbolic link, a second name for the same drawing.
    ASSERT_TRUE(QFile::link(Path("plan.kvc"), Path("link.kvc")));
    // The folder must exist for "sub/../plan.kvc" to lead anywhere on disk.
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    m_app->OnFileNew();
    ProcessEvents();
    // Two documents are open here: plan.kvc and an untitled drawing.
    const int count = DocumentCount();

    const auto dropped = [this](const QString& path) {
        // The event only points to the data. Both may live on the stack because the handler is
        // called directly and is done before the lambda returns.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the frame's handler: the offscreen platform delivers no drops.
        static_cast<QObject*>(Frame())->event(&drop);
        EXPECT_TRUE(drop.isAccepted());
    };
    // The name of each way appears in the failure messages. For the recent files index 0 will do,
    // since the entries made so far all lead to the same drawing.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"open", [this] { m_app->OpenDocumentFile(Path("plan.kvc")); }},
        {"relative", [this] { m_app->OpenDocumentFile(Path("sub/../plan.kvc")); }},
        {"link", [this] { m_app->OpenDocumentFile(Path("link.kvc")); }},
        {"recent", [this] {
             RecentFileTexts();
             RecentFileAction(0)->trigger();
         }},
        {"hand-off", [this] { Frame()->OnCopyData(HandOffOpen, Path("plan.kvc").toUtf8()); }},
        {"drop", [&] { dropped(Path("plan.kvc")); }},
    };
    for (const auto& [name, open] : ways) {
        // Moves another drawing to the front first. Without it plan.kvc could still be active from
        // the way before, and the check would pass without anything happening.
        CDocument* fresh = m_app->OnFileNew();
        ProcessEvents();
        ASSERT_NE(ActiveDocument(), doc);
        open();
        ProcessEvents();
        EXPECT_EQ(ActiveDocument(), doc) << name;
        // The one extra document is the fresh untitled drawing, so the opened path added none.
        EXPECT_EQ(DocumentCount(), count + 1) << name;
        // The new untitled drawing goes again, so that each way starts alike.
        m_app->GetDocTemplates().front()->CloseDocument(fresh);
        ProcessEvents();
    }
    // The open question is asked of the file dialog's choice too.
    dialogs.openAnswers = {{Path("plan.kvc")}};
    Run(57601);
    EXPECT_EQ(ActiveDocument(), doc);
    EXPECT_EQ(DocumentCount(), count);
}

TEST_F(ShellWindowsTest, TheWindowMenuListsTheDocumentWindowsAndActivatesOne)
{
    m_app->OnFileNew();
    m_app->OnFileNew();
    ProcessEvents();
    // The newest drawing is the active one and has the check mark.
    EXPECT_EQ(WindowEntries(), (QStringList{"&1 KV!!1", "&2 KV!!2", "&3 KV!!3*"}));

    QAction* first = nullptr;
    // Searched by id because the menu also holds its fixed commands. WindowEntries has just sent
    // aboutToShow, so the entries are current.
    for (QAction* action : Frame()->GetWindowMenu()->actions()) {
        if (action->data().toUInt() == CMainFrame::IdFirstWindow)
            first = action;
    }
    ASSERT_NE(first, nullptr);
    first->trigger();
    ProcessEvents();
    EXPECT_EQ(Title(Frame()->MDIGetActive()), QStringLiteral("KV!!1"));
    EXPECT_EQ(Title(Frame()), QStringLiteral("KV!! - [KV!!1]"));
    // The check mark moves with the activation, while the entries keep their order and numbers.
    EXPECT_EQ(WindowEntries(), (QStringList{"&1 KV!!1*", "&2 KV!!2", "&3 KV!!3"}));

    // A closed window leaves the list; without windows the window commands are off.
    Run(57602);
    EXPECT_EQ(WindowEntries().size(), 2);
    Run(57602);
    Run(57602);
    EXPECT_TRUE(WindowEntries().isEmpty());
    // Run would refuse a disabled command, so the states are updated here directly and then only
    // looked at.
    Frame()->UpdateCommandUI();
    for (UINT id : {57650u, 57651u, 34783u})
        EXPECT_FALSE(Frame()->GetCommandAction(id)->isEnabled()) << id;
}

TEST_F(ShellWindowsTest, TheWindowsDialogOpensAndClosesTheChosenWindows)
{
    m_app->OnFileNew();
    m_app->OnFileNew();
    ProcessEvents();
    CKV2Doc* changed = ActiveDocument();
    // A changed drawing makes the program ask before closing it; the other two close without a
    // question.
    changed->SetModifiedFlag(TRUE);

    QStringList shown;
    // Called while Run is still inside the modal dialog. It works the dialog as a user would, and
    // the value it returns serves as the dialog's result.
    dialogs.onModal = [&](QDialog* dialog) {
        auto* windows = qobject_cast<CWindowsDialog*>(dialog);
        // Any other dialog is cancelled, so an unexpected one cannot hold up the test.
        if (windows == nullptr)
            return static_cast<int>(QDialog::Rejected);
        QListWidget* list = windows->GetList();
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->text() + (list->item(row)->isSelected() ? QStringLiteral("*") : QString());
        // Close the first and the third (changed: Cancel keeps it), then open the second.
        list->clearSelection();
        list->item(0)->setSelected(true);
        list->item(2)->setSelected(true);
        // Queued before OnCloseWindows, which brings up the question about the changed drawing.
        dialogs.messageAnswers = {IDCANCEL};
        windows->OnCloseWindows();
        // The dialog stays open after closing windows, so its list is read again. KV!!1 is gone,
        // and row 0 below therefore means KV!!2.
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->text();
        list->clearSelection();
        list->item(0)->setSelected(true);
        windows->OnOpen();
        return windows->result();
    };
    Run(34783);
    // The first three texts are the list as it opened, with the active window selected; the last
    // two are the list after the closing.
    EXPECT_EQ(shown, (QStringList{"KV!!1", "KV!!2", "KV!!3*", "KV!!2", "KV!!3"}));
    EXPECT_EQ(DocumentCount(), 2);
    EXPECT_EQ(Title(Frame()->MDIGetActive()), QStringLiteral("KV!!2"));
    // Exactly one question was asked, the one about the changed drawing.
    EXPECT_EQ(dialogs.asked.size(), 1);
}

TEST_F(ShellWindowsTest, CascadeKeepsTheWindowsLargeAndTileFillsTheArea)
{
    m_app->OnFileNew();
    m_app->OnFileNew();
    ProcessEvents();
    QMdiArea* area = Frame()->GetMdiArea();
    CChildFrame* active = Frame()->MDIGetActive();
    ASSERT_TRUE(active->isMaximized());
    // The area that both layouts are measured against, in the same coordinates as the windows'
    // geometry.
    const QRect viewport = area->viewport()->rect();

    Run(57650);
    // Stacking order runs from the bottom window to the topmost, so the active one is expected
    // last.
    const QList<QMdiSubWindow*> stacked = area->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(stacked.size(), 3);
    EXPECT_EQ(stacked.back(), active);
    EXPECT_EQ(Frame()->MDIGetActive(), active);
    for (int i = 0; i < stacked.size(); ++i) {
        const QRect g = stacked[i]->geometry();
        EXPECT_FALSE(stacked[i]->isMaximized()) << i;
        EXPECT_TRUE(viewport.contains(g)) << i;
        // Multiplied before dividing, because 3 / 4 alone is 0 in integers. A viewport 1000 wide
        // asks for at least 750.
        EXPECT_GE(g.width(), viewport.width() * 3 / 4) << i;
        EXPECT_GE(g.height(), viewport.height() * 3 / 4) << i;
        if (i > 0) {
            // Each window must lie lower and further right than the one beneath it, by the same
            // amount both ways, so that the title bars form a diagonal.
            const QPoint step = g.topLeft() - stacked[i - 1]->geometry().topLeft();
            EXPECT_GT(step.x(), 0) << i;
            EXPECT_EQ(step.x(), step.y()) << i;
        }
    }

    Run(57651);
    // Adds up the areas of the tiled windows in 64 bits. The sum need only reach 95 percent of the
    // viewport, which leaves room for rounding and narrow gaps: 1000 by 800 asks for 760000.
    qint64 covered = 0;
    for (QMdiSubWindow* window : area->subWindowList()) {
        const QRect g = window->geometry();
        EXPECT_TRUE(viewport.contains(g));
        covered += static_cast<qint64>(g.width()) * g.height();
    }
    EXPECT_GE(covered, static_cast<qint64>(viewport.width()) * viewport.height() * 95 / 100);
}

TEST_F(ShellWindowsTest, SelectAllAndInvertFromTheEditMenuThenDeleteEndsAtOnce)
{
    CKV2Doc* doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    Draw2dDocument* model = doc->GetDrawDocument();
    // Two horizontal lines on the current layer give the selection commands something to count.
    for (double y : {10.0, 20.0}) {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(10, y), gp_Pnt2d(100, y));
        line.SetLayerID(model->GetCurrentLayerID());
        ASSERT_GT(model->AddFeature(&line, model->GetActiveDrawingFeature(), 0), 0);
    }
    EXPECT_EQ(Frame()->GetCommandAction(34134)->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    // Asks the model's selection manager anew at each call, so the count reflects the command that
    // has just run.
    const auto selected = [model] {
        CDWordArray ids;
        model->GetSelectionManager()->GetSelectedFeatureList(ids);
        return static_cast<int>(ids.GetSize());
    };

    Run(34134);
    EXPECT_EQ(selected(), 2);
    // Inverting a full selection empties it, and inverting the empty one selects both lines again,
    // which leaves two features for the deletion.
    Run(34135);
    EXPECT_EQ(selected(), 0);
    Run(34135);
    EXPECT_EQ(selected(), 2);

    auto* bar = qobject_cast<CCommandBar*>(Frame()->GetCommandBar());
    ASSERT_NE(bar, nullptr);
    // Deletes the selected lines. As they were chosen beforehand, the command has nothing to wait
    // for and must not be running afterwards.
    Run(57632);
    EXPECT_EQ(selected(), 0);
    EXPECT_FALSE(m_app->GetCommandManager()->HasRunningCommand());
    EXPECT_FALSE(bar->GetCommandAction(36887)->isEnabled());
}

TEST(QtTranslationTest, QtsOwnTextsFollowTheUserOrFallBackToJapanese)
{
    // The C locale names no language and gets Japanese; a real user locale is kept as it is,
    // German included.
    EXPECT_EQ(QtTranslationLocale(QLocale::c()).language(), QLocale::Japanese);
    EXPECT_EQ(QtTranslationLocale(QLocale(QLocale::German, QLocale::Germany)).name(), QStringLiteral("de_DE"));
    EXPECT_EQ(QtTranslationLocale(QLocale(QLocale::Japanese, QLocale::Japan)).name(), QStringLiteral("ja_JP"));

    // The Debian package of Qt's translations (scripts/deps.sh) holds the Japanese texts.
    ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance(), QLocale(QLocale::Japanese, QLocale::Japan)))
        << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();
    // Both texts are fetched while the translators are installed and compared after their removal.
    // Deleting a QTranslator also takes it out of the application, so the last lookup gives the
    // English source text again.
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    const QString restore = QCoreApplication::translate("QMdiSubWindow", "&Restore");
    // Put back for the other tests.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
    EXPECT_EQ(cancel, QString::fromUtf8("キャンセル"));
    // Only checks that some translation was found and leaves its wording open.
    EXPECT_NE(restore, QStringLiteral("&Restore"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    // A folder without them installs nothing.
    QTemporaryDir empty;
    EXPECT_FALSE(InstallQtTranslations(*QCoreApplication::instance(), QLocale(QLocale::Japanese), empty.path()));
    // The failed installation must not leave a translator behind on the application, where later
    // tests would meet it.
    EXPECT_TRUE(QCoreApplication::instance()->findChildren<QTranslator*>().isEmpty());
}
