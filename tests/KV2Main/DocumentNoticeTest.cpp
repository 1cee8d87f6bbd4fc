// Change notices from the drawing model to the windows, and the document's command routing
// and update tests.
#include "FrameTestUtil.h"

#include "CChildFrame.h"
#include "CKV2Doc.h"
#include "CommandRouter.h"
#include "DocumentNoticeSink.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "GridSetting.h"
#include "LayerFeature.h"
#include "NotifyInfo.h"

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QImage>
#include <QMimeData>
#include <QToolBar>

#include <functional>
#include <stdexcept>

namespace {

// What one receiver heard: its name, the kind, and checks of the record it was given.
struct Heard {
    // The log is borrowed and shared by every receiver in a test, so its order is the order in
    // which they were called.
    QStringList* log;
    // While this is null the identity check is skipped; otherwise a receiver must be handed this
    // very object.
    NotifyInfoBase* expected = nullptr;
    // This is compared even when null, so a test that leaves it unset requires notices that carry
    // no document.
    Draw2dDocument* document = nullptr;
    QObject* sender = nullptr;

    /// Tab views hear the notice from the document itself (no sender), the others from the
    /// frame.
    void Note(const QString& name, QObject* from, NotifyInfoBase* notice, bool fromDocument = false)
    {
        // A correct notice leaves a bare entry such as "layer(8)". Each failed check below appends
        // a suffix, so one list comparison covers receivers, order, kind and record contents, and
        // a failure shows what went wrong and where.
        QString entry = QStringLiteral("%1(%2)").arg(name).arg(notice->m_kind);
        if (expected && notice != expected)
            entry += QStringLiteral(" copy");
        if (notice->m_document != document)
            entry += QStringLiteral(" no document");
        // A tab view must be given a null sender; other receivers must be given the frame stored
        // in the record.
        if (from != (fromDocument ? nullptr : sender))
            entry += QStringLiteral(" other sender");
        *log << entry;
    }
};

// A tab view of the document: a view that hears notices.
class RecordingTabView : public QWidget, public CView, public DocumentNoticeSink {
public:
    // The record is not owned and must outlive the view, because later notices still write through
    // it.
    RecordingTabView(QString name, Heard* heard)
        : m_name(std::move(name)),
          m_heard(heard) { }
    void OnDocumentNotice(QObject* sender, NotifyInfoBase* notice) override
    {
        m_heard->Note(m_name, sender, notice, true);
    }

private:
    QString m_name;
    Heard* m_heard;
};

// A page of a tab view: a view that hears nothing itself.
class PageView : public QWidget, public CView {
public:
    explicit PageView(QWidget* parent)
        : QWidget(parent) { }
};

// A pane's content or a toolbar picker that hears notices; one may throw after noting.
class RecordingWidget : public QWidget, public DocumentNoticeSink {
public:
    RecordingWidget(QString name, Heard* heard, bool throws = false)
        : m_name(std::move(name)),
          m_heard(heard),
          m_throws(throws) { }
    void OnDocumentNotice(QObject* sender, NotifyInfoBase* notice) override
    {
        // The entry is written before the throw, so a throwing pane still appears in the log and
        // the entries after it show that the relay carried on.
        m_heard->Note(m_name, sender, notice);
        if (m_throws)
            throw std::runtime_error("broken pane");
    }

private:
    QString m_name;
    Heard* m_heard;
    bool m_throws;
};

// The component pane's operations, recorded.
class RecordingComponentBar : public QWidget, public DrawComponentBarCommands {
public:
    explicit RecordingComponentBar(QStringList* log)
        : m_log(log) { }
    void DeleteSelectedComponent() override { *m_log << "Delete"; }
    void RenameSelectedComponent() override { *m_log << "Rename"; }
    void SetComponentListLargeIcons(int largeIcons) override { *m_log << QStringLiteral("LargeIcons(%1)").arg(largeIcons); }
    void EditSelectedComponentAttributes() override { *m_log << "Attributes"; }
    void PlaceSelectedComponent() override { *m_log << "Place"; }
    // Only the upper bound is tested: 34434 is enabled and 34435 is not, which gives the test a
    // visible edge in the routed range.
    void OnUpdateCommandRange(CCmdUI& cmdUI) override { cmdUI.Enable(cmdUI.m_nID <= 34434); }

private:
    QStringList* m_log;
};

// The id is stored as data on the action that the toolbar creates for the widget, not on the
// widget itself. The toolbar takes ownership of the picker.
void AddPicker(QToolBar* bar, UINT id, QWidget* picker)
{
    bar->addWidget(picker)->setData(id);
}

// Each query starts from a fresh CCmdUI, so no enabled or checked state carries over from an
// earlier query.
CCmdUI UpdateOf(CommandRouter& router, UINT id)
{
    CCmdUI cmdUI;
    cmdUI.m_nID = id;
    router.Update(cmdUI);
    return cmdUI;
}

} // namespace

class DocumentNoticeTest : public FrameTest {
protected:
    // A document window must be active, since its result is dereferenced. A document of another
    // class gives null through the cast.
    CKV2Doc* ActiveDocument() const
    {
        return dynamic_cast<CKV2Doc*>(Frame()->MDIGetActive()->GetActiveDocument());
    }
};

TEST_F(DocumentNoticeTest, NoticesReachTabViewsPanesPickersThenTheManager)
{
    StartPlayingApp();
    CKV2Doc* document = ActiveDocument();
    ASSERT_NE(document, nullptr);
    QStringList heard;
    Heard record{&heard};
    record.document = document->GetDrawDocument();
    record.sender = Frame();
    Manager()->lastNotice = nullptr;
    // The manager notes into the same list.
    calls.clear();

    // Two tab views; the active document window shows a page of the second one.
    RecordingTabView second(QStringLiteral("tabB"), &record);
    // This view is registered before tabA, which is why notices sent to both list tabB first.
    document->AddView(&second);
    auto* first = new RecordingTabView(QStringLiteral("tabA"), &record);
    auto* page = new PageView(first);
    auto* child = new CChildFrame(document, first, page, Manager());
    Frame()->AddChildFrame(child);
    // The window has to be active before sending, because the undo and activation notices reach
    // only the tab view of the active window. Its active view is the page, so tabA must be found
    // from the page it contains.
    child->ActivateFrame();
    ProcessEvents();
    document->AddView(first);
    ASSERT_EQ(Frame()->MDIGetActive(), child);

    Frame()->GetLayerBar()->setWidget(new RecordingWidget(QStringLiteral("layer"), &record));
    // This pane throws after noting. The property and component panes and the pickers come after
    // it in the expected list, so they must still be reached.
    Frame()->GetDrawingBar()->setWidget(new RecordingWidget(QStringLiteral("drawing"), &record, true));
    Frame()->GetPropertyBar()->setWidget(new RecordingWidget(QStringLiteral("property"), &record));
    Frame()->GetDrawComponentBar()->setWidget(new RecordingWidget(QStringLiteral("component"), &record));
    // The command bar gets a recorder too, but its name is missing from the expected list, so a
    // notice arriving here would fail the comparison.
    Frame()->GetCommandBar()->setWidget(new RecordingWidget(QStringLiteral("command"), &record));
    QToolBar* standard = Frame()->GetToolBar(CMainFrame::IdStandardToolBar);
    QToolBar* style = Frame()->GetToolBar(CMainFrame::IdStyleToolBar);
    // The pickers are added out of order on purpose of the check: the expected order is by id, and
    // for the shared id 34646 the standard toolbar comes before the style toolbar, giving colourA,
    // colourB, type, width.
    AddPicker(standard, 34648, new RecordingWidget(QStringLiteral("width"), &record));
    AddPicker(style, 34646, new RecordingWidget(QStringLiteral("colourB"), &record));
    AddPicker(style, 34647, new RecordingWidget(QStringLiteral("type"), &record));
    AddPicker(standard, 34646, new RecordingWidget(QStringLiteral("colourA"), &record));

    const QStringList relayed{"layer", "drawing", "property", "component", "colourA", "colourB", "type", "width"};
    // Builds the full expected log: the tab views first, then the eight relayed names, all with
    // the same kind. With one tab and kind 8 it gives nine entries, from "tabA(8)" and "layer(8)"
    // to "width(8)".
    auto expect = [&](const QStringList& tabs, int kind) {
        QStringList expected;
        for (const QString& name : tabs + relayed)
            expected << QStringLiteral("%1(%2)").arg(name).arg(kind);
        return expected;
    };

    struct Case {
        const char* what;
        NotifyInfoBase* notice;
        QStringList tabs;
    };
    UndoNotifyInfo undo;
    // This record and the next have the same class and differ in their code, so the code alone
    // decides whether one or both tab views hear them.
    UpdatedDrawingInfo activated;
    activated.m_code = UpdatedDrawingInfo::CodeActivated;
    UpdatedDrawingInfo added;
    added.m_code = UpdatedDrawingInfo::CodeAdded;
    UpdatedFeatureInfo features;
    // Undo and drawing activation go to the active tab view alone; an added drawing and changed
    // features go to both, in registration order.
    const Case cases[] = {
        {"undo", &undo, {"tabA"}},
        {"drawing activated", &activated, {"tabA"}},
        {"drawing added", &added, {"tabB", "tabA"}},
        {"features", &features, {"tabB", "tabA"}},
    };
    for (const Case& c : cases) {
        heard.clear();
        calls.clear();
        record.expected = c.notice;
        // Clearing the document first means that only the sending can have filled it in; otherwise
        // each entry would end in " no document".
        c.notice->m_document = nullptr;
        document->GetDrawDocument()->SendNotifyInfo(c.notice);
        EXPECT_EQ(heard, expect(c.tabs, c.notice->m_kind)) << c.what;
        // The manager's entry is collected in calls, apart from heard, and exactly one is expected
        // for each notice.
        EXPECT_EQ(calls, QStringList({QStringLiteral("manager(%1)").arg(c.notice->m_kind)})) << c.what;
        EXPECT_EQ(Manager()->lastNotice, c.notice) << c.what;
    }

    // The second argument is the receiving document passed as context. The callback answers 1 when
    // it has one and 0 when it is null.
    EXPECT_EQ(CKV2Doc::NotifyCallback(&features, document), 1);
    EXPECT_EQ(CKV2Doc::NotifyCallback(&features, nullptr), 0);

    delete child;
    // The view is a local object while the document outlives this test body, so it must leave the
    // document's list before it is destroyed.
    document->RemoveView(&second);
    // The panes note into this test's list: the closing documents announce no active one to them.
    Manager()->SetFrameSite(nullptr);
}

namespace {

// A frame whose component pane cannot be made.
class FrameWithoutComponentPane : public CMainFrame {
public:
    using CMainFrame::CMainFrame;

protected:
    // Virtual calls made while the base class is being constructed cannot reach this override, so
    // it takes effect only for a pane created after construction.
    QDockWidget* CreateDrawComponentBar() override { return nullptr; }
};

} // namespace

TEST_F(DocumentNoticeTest, RelaySkipsAMissingPaneAndPanesThatDoNotListen)
{
    MakePlayingApp();
    FrameWithoutComponentPane frame(m_app.get(), [] { return QRect(0, 0, 1920, 1040); });
    ASSERT_TRUE(frame.LoadFrame(110));
    QStringList heard;
    Heard record{&heard};
    record.sender = &frame;
    frame.GetLayerBar()->setWidget(new RecordingWidget(QStringLiteral("layer"), &record));
    frame.GetPropertyBar()->setWidget(new RecordingWidget(QStringLiteral("property"), &record));
    UpdatedColorInfo colours;
    record.expected = &colours;
    // The frame is called directly, with no document involved, so the record's document stays null
    // and the notice must carry none.
    frame.RelayDocumentNotice(&colours);
    // The missing component pane is passed over, and the drawing pane, which has no recorder, adds
    // nothing; the remaining two keep their order.
    EXPECT_EQ(heard, QStringList({"layer(8)", "property(8)"}));
}

TEST_F(DocumentNoticeTest, GroupButtonsRunTheLastCommandChosenInTheirGroup)
{
    StartPlayingApp();
    CommandRouter& router = m_app->GetCommandRouter();
    // The bar is hidden first so that its being visible later can be credited to the command that
    // was run.
    Frame()->ActivateCommandBar(0);
    ASSERT_FALSE(Frame()->GetCommandBar()->isVisible());

    // Before anything is chosen, each group button runs a preset command: 33932 runs 33723 and
    // 33924 runs 33412.
    EXPECT_TRUE(router.Execute(33932));
    EXPECT_TRUE(router.Execute(33924));
    EXPECT_EQ(calls, QStringList({"ExecuteCommand(33723)", "ExecuteCommand(33412)"}));

    calls.clear();
    // Running a member of the group directly does three things: it executes, becomes the command
    // of button 33932, and brings up the command bar.
    EXPECT_TRUE(router.Execute(33727));
    EXPECT_EQ(calls, QStringList({"ExecuteCommand(33727)"}));
    EXPECT_EQ(Frame()->GetGroupButtonCommand(33932), 33727);
    EXPECT_TRUE(Frame()->GetCommandBar()->isVisible());
    // Triggering the button's action takes the user's path instead of calling the router, and must
    // run the remembered 33727 a second time.
    Frame()->GetCommandAction(33932)->trigger();
    EXPECT_EQ(calls, QStringList({"ExecuteCommand(33727)", "ExecuteCommand(33727)"}));

    // A command outside every group leaves the groups alone; a group without a command, or
    // one that names a group button, runs nothing.
    calls.clear();
    router.Execute(33600);
    EXPECT_EQ(Frame()->GetGroupButtonCommand(33932), 33727);
    EXPECT_EQ(Frame()->GetGroupButtonCommand(33990), -1);
    router.Execute(33990);
    // A button set to itself would send the router round in circles if its command were simply
    // executed, so nothing may run.
    Frame()->SetGroupButtonCommand(33933, 33933);
    router.Execute(33933);
    EXPECT_EQ(calls, QStringList({"ExecuteCommand(33600)"}));
}

TEST_F(DocumentNoticeTest, ComponentCommandsReachTheComponentPane)
{
    StartPlayingApp();
    QStringList operations;
    Frame()->GetDrawComponentBar()->setWidget(new RecordingComponentBar(&operations));
    CommandRouter& router = m_app->GetCommandRouter();
    // The loop covers 101 ids, but only six lead to an operation. The results of Execute are
    // ignored for that reason, and the log shows the six in ascending id order.
    for (UINT id = 34429; id <= 34529; ++id)
        router.Execute(id);
    EXPECT_EQ(operations,
        QStringList({"Delete", "Rename", "LargeIcons(1)", "LargeIcons(0)", "Attributes", "Place"}));
    EXPECT_TRUE(UpdateOf(router, 34434).m_bEnabled);
    EXPECT_FALSE(UpdateOf(router, 34435).m_bEnabled);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(DocumentNoticeTest, DocumentCommandsGoToTheManager)
{
    StartPlayingApp();
    CommandRouter& router = m_app->GetCommandRouter();
    // Most ids are passed on unchanged, but 34647 runs 34631 as a nested command, 34126 cancels
    // everything, and 34329 starts command 171 and then enters its own id in the history, in that
    // order.
    const std::pair<UINT, QStringList> cases[] = {
        {57634, {"ExecuteCommand(57634)"}},
        {57637, {"ExecuteCommand(57637)"}},
        {57643, {"ExecuteNestedCommand(57643)"}},
        {34131, {"ExecuteNestedCommand(34131)"}},
        {34639, {"ExecuteNestedCommand(34639)"}},
        {34647, {"ExecuteNestedCommand(34631)"}},
        {34126, {"CancelAllCommands"}},
        {34329, {"StartCommand(171)", "AddToHistory(34329)"}},
        {34740, {"ExecuteCommand(34740)"}},
        {57856, {"ExecuteCommand(57856)"}},
    };
    for (const auto& [id, expected] : cases) {
        calls.clear();
        EXPECT_TRUE(router.Execute(id)) << id;
        EXPECT_EQ(calls, expected) << id;
    }
    // No live embedded objects: links, convert and verbs stay disabled.
    for (UINT id : {57857u, 57858u, 57872u})
        EXPECT_FALSE(UpdateOf(router, id).m_bEnabled) << id;
}

TEST_F(DocumentNoticeTest, UpdateTestsFollowClipboardHistoryFilterAndGrid)
{
    StartPlayingApp();
    CommandRouter& router = m_app->GetCommandRouter();
    CKV2Doc* document = ActiveDocument();
    Draw2dDocument* model = document->GetDrawDocument();
    QClipboard* clipboard = QGuiApplication::clipboard();

    struct Offer {
        const char* what;
        // The clipboard is filled only when the case is reached, since each offer replaces the one
        // before.
        std::function<void()> put;
        bool enabled;
    };
    const Offer offers[] = {
        {"empty", [&] { clipboard->clear(); }, false},
        {"text", [&] { clipboard->setText(QStringLiteral("線分")); }, true},
        {"image", [&] {
             QImage image(4, 4, QImage::Format_RGB32);
             image.fill(Qt::red);
             clipboard->setImage(image);
         },
            true},
        {"drawing", [&] {
             // The clipboard takes ownership of the data, so it is not deleted here. Three bytes
             // under the document's own type are enough to enable pasting.
             auto* data = new QMimeData;
             data->setData(QString::fromLatin1(CKV2Doc::ClipboardMimeType()), QByteArray("KV2", 3));
             clipboard->setMimeData(data);
         },
            true},
        {"other", [&] {
             // Following the drawing offer, this also shows that formats from the previous content
             // no longer count.
             auto* data = new QMimeData;
             data->setData(QStringLiteral("application/x-other"), QByteArray("x", 1));
             clipboard->setMimeData(data);
         },
            false},
    };
    for (const Offer& offer : offers) {
        offer.put();
        EXPECT_EQ(UpdateOf(router, 57637).m_bEnabled, offer.enabled) << offer.what;
        EXPECT_EQ(UpdateOf(router, 57639).m_bEnabled, offer.enabled) << offer.what;
    }
    // The clipboard is shared by the whole process, so it is emptied for whatever runs next.
    clipboard->clear();

    EXPECT_FALSE(UpdateOf(router, 57643).m_bEnabled);
    EXPECT_FALSE(UpdateOf(router, 57644).m_bEnabled);
    // The layer is added between begin and end so that it forms one undoable step. That enables
    // 57643; undoing the single step then disables it and enables 57644.
    model->BeginUndoOperation("layer");
    model->AddLayer(-1, nullptr, LayerFeatureStateEditable);
    model->EndUndoOperation();
    EXPECT_TRUE(UpdateOf(router, 57643).m_bEnabled);
    EXPECT_FALSE(UpdateOf(router, 57644).m_bEnabled);
    model->Undo(1);
    EXPECT_FALSE(UpdateOf(router, 57643).m_bEnabled);
    EXPECT_TRUE(UpdateOf(router, 57644).m_bEnabled);

    EXPECT_EQ(UpdateOf(router, 34131).m_nCheck, 0);
    model->SetSelectionFilterMode(1);
    EXPECT_EQ(UpdateOf(router, 34131).m_nCheck, 1);

    EXPECT_EQ(UpdateOf(router, 34639).m_nCheck, 0);
    const DrawingFeatureBase* drawing = model->GetActiveDrawingFeature();
    ASSERT_NE(drawing, nullptr);
    // The setting is copied, changed and handed back through the model, because the drawing is
    // reached here only through a const pointer.
    GridSetting grid(*drawing->GetGridSetting());
    grid.ShowGrid(1);
    ASSERT_TRUE(model->SetDrawingGridSetting(drawing->GetDrawingName(), grid, 0));
    EXPECT_EQ(UpdateOf(router, 34639).m_nCheck, 1);

    // The selection tool is checked while no command runs.
    EXPECT_EQ(UpdateOf(router, 34126).m_nCheck, 1);
    Manager()->running = 1;
    EXPECT_EQ(UpdateOf(router, 34126).m_nCheck, 0);

    // The manager still reports a running command at this point, and these ids must stay enabled
    // regardless. This is also the baseline for the check after the window is closed.
    for (UINT id : {33723u, 33800u, 33923u, 34646u, 34647u, 34648u}) {
        const CCmdUI state = UpdateOf(router, id);
        EXPECT_TRUE(state.m_bEnabled) << id;
    }
    // With the window closed nothing of the document answers (the changes are not saved).
    dialogs.messageAnswers = {IDNO};
    Frame()->GetChildFrames()[0]->close();
    ProcessEvents();
    EXPECT_FALSE(UpdateOf(router, 33723).m_bEnabled);
}
