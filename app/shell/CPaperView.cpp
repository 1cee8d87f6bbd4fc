/*
 * Shows a drawing in a child view above a strip of drawing tabs, and turns tab clicks, label edits
 * and menu commands into undoable changes of the document. The strip and m_drawings run in
 * parallel, index for index, so code that adds, removes or moves a tab must change both. While it
 * does, m_updatingStrip keeps the strip's signal from being taken for a user's click. User actions
 * reach the Draw2dDocument through InUndoStep and find their drawing by display order, so the tabs
 * have to stand in that order.
 */
#include "CPaperView.h"

#include "CKV2App.h"
#include "CKV2Doc.h"
#include "CKV2TabView.h"
#include "CKV2View.h"
#include "CommandManager.h"
#include "CMainFrame.h"
#include "CommandRouter.h"
#include "Cp932.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "FeaturePropertyBase.h"
#include "ParameterValueText.h"
#include "ResourceTable.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QTabBar>

#include <algorithm>
#include <memory>
#include <new>
#include <stack>

namespace {

// The commands of the drawing-tab menu.
enum : UINT {
    IdAddPartDrawing = 34328,
    IdDeleteDrawing = 34329,
    IdCurrentDrawing = 34330,
    // The state is computed as id minus IdStateEditable, so IdStateDisplayOnly gives 1 and
    // IdStateHidden gives 2. These three must stay consecutive and in the order of the
    // DrawingFeatureState values.
    IdStateEditable = 34332,
    IdStateDisplayOnly = 34333,
    IdStateHidden = 34334,
    IdPrintable = 34335,
    IdProperties = 34336,
    IdDisplayOrder = 34337,
    IdEditFeatures = 34338,
    // The same rule holds for this run, counted from IdOthersEditable.
    IdOthersEditable = 34339,
    IdOthersDisplayOnly = 34340,
    IdOthersHidden = 34341,
};

const char kDeleteQuestion[] = "'%1' には図形が含まれています。この部分図を削除しますか?";

QString Utf8(const char* text)
{
    return QString::fromUtf8(text ? text : "");
}

QString NumberText(double value)
{
    CString text;
    FormatNumberText(value, text, PARAMETER_VALUE_DIGITS);
    return ToQString(text);
}

QString PointText(const gp_Pnt2d& point)
{
    CString text;
    FormatPointText(point, text, PARAMETER_VALUE_DIGITS);
    return ToQString(text);
}

QString ScaleText(double numerator, double denominator)
{
    CString text;
    FormatScaleText(numerator, denominator, text, PARAMETER_VALUE_DIGITS);
    return ToQString(text);
}

QString StateText(const DrawingFeatureBase* drawing)
{
    switch (drawing->GetDrawingState()) {
    case DrawingStateEditable:
        return QStringLiteral("編集");
    case DrawingStateDisplayOnly:
        return QStringLiteral("表示");
    // Any value other than the two above reads as hidden.
    default:
        return QStringLiteral("非表示");
    }
}

/// The drawing name of a label typed by the user: false when CP932 lacks one of its
/// characters, so that no drawing is renamed to a name with substitutes in it.
bool ToDrawingName(const QString& label, CString& name)
{
    name = FromQString(label);
    // The converter puts '?' for what it cannot convert; no CP932 trail byte is a '?'.
    const std::string& bytes = name.str();
    const auto substituted = std::count(bytes.begin(), bytes.end(), '?');
    // The label "A?" has one '?' before and after conversion and passes. If a character that CP932
    // lacks is added, the bytes hold more of them than the label, and the name is refused. The
    // output name has been overwritten in both cases.
    return substituted == label.count(QLatin1Char('?'));
}

} // namespace

CPaperView::CPaperView(CKV2Doc* document, QWidget* parent)
    : CKV2BaseView(parent)
{
    SetViewType(ViewTypePaper);
    if (document)
        document->AddView(this);

    m_strip = new QTabBar(this);
    m_strip->setObjectName(QString::number(IdStrip));
    m_strip->setShape(QTabBar::RoundedSouth);
    m_strip->setTabsClosable(false);
    m_strip->setMovable(false);
    m_strip->setExpanding(false);
    m_strip->setUsesScrollButtons(true);
    m_strip->setDocumentMode(true);
    m_strip->setContextMenuPolicy(Qt::CustomContextMenu);
    // The strip stays hidden until InsertDrawingTab adds a first tab.
    m_strip->hide();
    // currentChanged also fires when code inserts, removes or selects tabs. The flag lets just the
    // user's changes through, and the test of the index drops the -1 sent when no tab is left.
    connect(m_strip, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_updatingStrip && index >= 0)
            OnChangeActiveTab(index);
    });
    connect(m_strip, &QTabBar::tabBarDoubleClicked, this, &CPaperView::EditTabLabel);
    // The signal carries a point in strip coordinates, whereas OnContextMenu expects a screen
    // point.
    connect(m_strip, &QTabBar::customContextMenuRequested, this,
        [this](const QPoint& point) { OnContextMenu(m_strip->mapToGlobal(point)); });

    m_placeholder = new QWidget(this);
    m_placeholder->setObjectName(QString::number(IdPlaceholder));
    m_placeholder->hide();
}

CPaperView::~CPaperView()
{
    // An open label edit is dropped without a commit, so destroying the view cannot rename a
    // drawing. This has to happen while the strip, the edit's parent, still exists.
    EndTabLabelEdit(false);
    delete m_drawView;
    m_drawView = nullptr;
}

CKV2Doc* CPaperView::GetKV2Doc() const
{
    // Null when there is no document or it is of another class; GetModel passes that on as a null
    // model, on which the commands do nothing.
    return dynamic_cast<CKV2Doc*>(GetDocument());
}

Draw2dDocument* CPaperView::GetModel() const
{
    CKV2Doc* document = GetKV2Doc();
    return document ? document->GetDrawDocument() : nullptr;
}

int CPaperView::CreateDrawView(CKV2Doc* document, const DrawingFeatureBase* paper)
{
    // The new view is built before the old one is deleted, so running out of memory here returns 0
    // and leaves the present view in place.
    CKV2View* view = nullptr;
    try {
        view = new CKV2View(this);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    delete m_drawView;
    m_drawView = view;
    view->SetViewType(ViewTypePaper);
    if (document)
        document->AddView(view);
    view->OnCreate();
    view->SetDrawingFeature(paper);
    view->SetActiveDrawingFeature(paper);
    view->setGeometry(rect());
    view->show();
    // The drawing view lies over the strip's top row.
    m_strip->stackUnder(view);
    // Focus given to this widget goes on to the drawing view.
    setFocusProxy(view);
    RecalcLayout();
    // Comes last, when the view has its drawing and its final size from RecalcLayout.
    view->OnInitialUpdate();
    return 1;
}

int CPaperView::InsertDrawingTab(int position, const DrawingFeatureBase* drawing)
{
    if (drawing == nullptr)
        return 0;
    // With three tabs, -1 becomes 0 and 9 becomes 3, which appends.
    position = std::clamp(position, 0, GetDrawingTabCount());
    // A first tab becomes current as soon as it is inserted and emits currentChanged while
    // m_drawings still lacks its drawing, so the flag must cover the insertion.
    m_updatingStrip = true;
    m_strip->show();
    m_strip->insertTab(position, QString());
    m_updatingStrip = false;
    m_drawings.insert(m_drawings.begin() + position, drawing);
    SetTabLabel(position, drawing);
    RecalcLayout();
    return 1;
}

int CPaperView::AppendDrawingTab(const DrawingFeatureBase* drawing)
{
    return InsertDrawingTab(GetDrawingTabCount(), drawing);
}

int CPaperView::RemoveDrawingTab(const DrawingFeatureBase* drawing)
{
    const int index = FindDrawingTab(drawing);
    if (index < 0)
        return 0;
    // Ended while the tab is still there, and without a commit, as its drawing is leaving the
    // strip.
    if (index == m_labelEditTab)
        EndTabLabelEdit(false);
    m_updatingStrip = true;
    m_strip->removeTab(index);
    m_drawings.erase(m_drawings.begin() + index);
    // A single remaining drawing needs no strip. With tabs A and B, removing B makes A the active
    // drawing of the view, then takes A's tab away as well and hides the strip. m_drawings is
    // empty afterwards, a case GetSelectedDrawing and RecalcLayout handle separately.
    if (m_drawings.size() == 1) {
        if (m_drawView)
            m_drawView->SetActiveDrawingFeature(m_drawings.front());
        EndTabLabelEdit(false);
        m_strip->removeTab(0);
        m_drawings.clear();
    }
    if (m_drawings.empty())
        m_strip->hide();
    m_updatingStrip = false;
    RecalcLayout();
    return 1;
}

int CPaperView::SelectDrawingTab(const DrawingFeatureBase* drawing)
{
    const int index = FindDrawingTab(drawing);
    if (index < 0)
        return 0;
    // View and strip are set directly. SetStripIndex holds back the signal, so OnChangeActiveTab
    // does not run and no undo step is made.
    if (m_drawView)
        m_drawView->SetActiveDrawingFeature(drawing);
    SetStripIndex(index);
    return 1;
}

int CPaperView::RenameDrawingTab(const DrawingFeatureBase* drawing)
{
    const int index = FindDrawingTab(drawing);
    if (index < 0)
        return 0;
    // This rebuilds the tool tip along with the label.
    SetTabLabel(index, drawing);
    return 1;
}

void CPaperView::MoveDrawingTab(const DrawingFeatureBase* drawing, int position)
{
    const int index = FindDrawingTab(drawing);
    if (index < 0)
        return;
    // Remembered because the strip picks another current tab when the selected one is taken out;
    // the selection is put back below.
    const DrawingFeatureBase* selected = GetSelectedDrawing();
    EndTabLabelEdit(false);
    m_updatingStrip = true;
    m_strip->removeTab(index);
    m_drawings.erase(m_drawings.begin() + index);
    // The position counts in the list without the moved tab. With A, B, C, moving A to 2 leaves B,
    // C, and inserting at 2 gives B, C, A.
    position = std::clamp(position, 0, GetDrawingTabCount());
    m_strip->insertTab(position, QString());
    m_drawings.insert(m_drawings.begin() + position, drawing);
    m_updatingStrip = false;
    SetTabLabel(position, drawing);
    SelectDrawingTab(selected);
    RecalcLayout();
}

void CPaperView::SetDrawingTabs(const std::vector<const DrawingFeatureBase*>& drawings)
{
    const DrawingFeatureBase* selected = GetSelectedDrawing();
    EndTabLabelEdit(false);
    m_updatingStrip = true;
    while (m_strip->count() > 0)
        m_strip->removeTab(m_strip->count() - 1);
    m_drawings.clear();
    m_updatingStrip = false;
    for (const DrawingFeatureBase* drawing : drawings)
        AppendDrawingTab(drawing);
    if (m_drawings.empty())
        m_strip->hide();
    // The old selection is looked up by address alone, so it is not dereferenced if its drawing
    // has gone. In that case the strip keeps the current tab it chose itself, the first one
    // inserted.
    if (FindDrawingTab(selected) >= 0)
        SelectDrawingTab(selected);
    RecalcLayout();
}

const DrawingFeatureBase* CPaperView::GetSelectedDrawing() const
{
    // Without tabs the selection is the drawing the view was created for.
    if (m_drawings.empty())
        return m_drawView ? m_drawView->GetDrawingFeature() : nullptr;
    return GetDrawingTab(m_strip->currentIndex());
}

int CPaperView::FindDrawingTab(const DrawingFeatureBase* drawing) const
{
    if (drawing == nullptr)
        return -1;
    // Drawings are matched by address, not by name; if one were listed twice, its first tab would
    // be found.
    const auto it = std::find(m_drawings.begin(), m_drawings.end(), drawing);
    return it == m_drawings.end() ? -1 : static_cast<int>(it - m_drawings.begin());
}

const DrawingFeatureBase* CPaperView::GetDrawingTab(int index) const
{
    return index >= 0 && index < GetDrawingTabCount() ? m_drawings[static_cast<size_t>(index)] : nullptr;
}

QString CPaperView::GetDrawingTabDescription(const DrawingFeatureBase* drawing)
{
    if (drawing == nullptr)
        return QString();
    const QString printing = drawing->IsPrintable() ? QStringLiteral("する") : QStringLiteral("しない");
    // Drawings other than part drawings get just the state and printing lines; origin, angle and
    // scale are listed for parts.
    if (!drawing->IsPartFeature())
        return QStringLiteral("状態: %1\n印刷: %2").arg(StateText(drawing), printing);
    QString scale = ScaleText(drawing->GetScaleNumeratorX(), drawing->GetScaleDenominatorX());
    // The Y scale is added when it is enabled, so the line holds either one scale or two separated
    // by a comma.
    if (drawing->IsScaleYEnabled())
        scale += QStringLiteral(", ") + ScaleText(drawing->GetScaleNumeratorY(), drawing->GetScaleDenominatorY());
    // One arg call fills all five places in a single pass, so a percent sign inside a value cannot
    // be mistaken for a placeholder.
    return QStringLiteral("状態: %1\n配置原点: (%2)\n配置角度: %3°\n配置スケール: %4\n印刷: %5")
        .arg(StateText(drawing), PointText(drawing->GetOrigin()), NumberText(drawing->GetAngle()), scale, printing);
}

void CPaperView::SetTabLabel(int index, const DrawingFeatureBase* drawing)
{
    m_strip->setTabText(index, ToQString(drawing->GetDrawingName()));
    m_strip->setTabToolTip(index, GetDrawingTabDescription(drawing));
}

void CPaperView::SetStripIndex(int index)
{
    m_updatingStrip = true;
    m_strip->setCurrentIndex(index);
    m_updatingStrip = false;
}

void CPaperView::RecalcLayout()
{
    const QRect client = rect();
    // isHidden tells whether the strip itself was hidden, so the layout is also right while the
    // parent window is not yet on screen.
    if (m_drawings.empty() || m_strip->isHidden()) {
        if (m_drawView)
            m_drawView->setGeometry(client);
        return;
    }
    // In a client area 400 high with a strip of 24, the strip starts at 376 and the view is 377
    // high. The shared row shows the view, which CreateDrawView stacks above the strip.
    const int stripHeight = m_strip->sizeHint().height();
    m_strip->setGeometry(client.left(), client.top() + client.height() - stripHeight, client.width(), stripHeight);
    // One pixel taller than the space above the strip.
    if (m_drawView)
        m_drawView->setGeometry(client.left(), client.top(), client.width(), client.height() - stripHeight + 1);
    // An open label edit follows its tab when the size changes.
    if (m_labelEdit && m_labelEditTab >= 0)
        m_labelEdit->setGeometry(m_strip->tabRect(m_labelEditTab));
}

void CPaperView::resizeEvent(QResizeEvent* event)
{
    CKV2BaseView::resizeEvent(event);
    RecalcLayout();
}

// Puts everything the change does into one undo step. Without a model the change is not run at
// all, so results it would set keep their initial values.
template <class Change>
void CPaperView::InUndoStep(Change&& change)
{
    Draw2dDocument* model = GetModel();
    if (model == nullptr)
        return;
    model->BeginUndoOperation(nullptr);
    // The step is closed on an exception too, since otherwise later changes would fall into an
    // operation left open. The exception then goes on to the caller.
    try {
        change(*model);
    } catch (...) {
        model->EndUndoOperation();
        throw;
    }
    model->EndUndoOperation();
}

int CPaperView::OnChangeActiveTab(int index)
{
    m_placeholder->hide();
    Draw2dDocument* model = GetModel();
    if (m_suppressTabChange || model == nullptr)
        return 0;
    const DrawingFeatureBase* drawing = model->GetDrawingFeatureByDisplayOrder(index);
    // A click on the drawing that is already active would only add an undo step with no effect.
    if (drawing == nullptr || drawing == model->GetActiveDrawingFeature())
        return 0;
    InUndoStep([drawing](Draw2dDocument& document) { document.ActivateDrawingFeature(drawing, 1); });
    return 0;
}

// Returns 0 when the document took the new name and 1 when the label was refused or nothing was
// renamed.
int CPaperView::OnRenameTab(int index, const QString& label)
{
    Draw2dDocument* model = GetModel();
    const DrawingFeatureBase* drawing = model ? model->GetDrawingFeatureByDisplayOrder(index) : nullptr;
    if (drawing == nullptr)
        return 1;
    CString name;
    if (label.isEmpty() || !ToDrawingName(label, name))
        return 1;
    int renamed = 0;
    // The document finds the drawing by its name, so the old one is copied before the change.
    const CString oldName = drawing->GetDrawingName();
    InUndoStep([&](Draw2dDocument& document) { renamed = document.SetDrawingName(oldName, name); });
    if (renamed != 1)
        return 1;
    // The strip tab takes the new label.
    RenameDrawingTab(drawing);
    return 0;
}

void CPaperView::EditTabLabel(int index)
{
    if (index < 0 || index >= m_strip->count())
        return;
    // An edit still open is dropped, which keeps at most one alive and m_labelEditTab unambiguous.
    EndTabLabelEdit(false);
    // As a child of the strip, the edit can use tabRect coordinates unchanged.
    auto* edit = new QLineEdit(m_strip);
    edit->setText(m_strip->tabText(index));
    edit->setGeometry(m_strip->tabRect(index));
    edit->selectAll();
    // The filter is how Return, Escape and loss of focus reach EndTabLabelEdit.
    edit->installEventFilter(this);
    m_labelEdit = edit;
    m_labelEditTab = index;
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
}

void CPaperView::EndTabLabelEdit(bool commit)
{
    QLineEdit* edit = m_labelEdit;
    if (edit == nullptr)
        return;
    const int index = m_labelEditTab;
    const QString label = edit->text();
    // The members are cleared and the filter removed before hide, because hiding the edit takes
    // its focus away. The resulting FocusOut would otherwise enter this function again and commit
    // a cancelled label.
    m_labelEdit = nullptr;
    m_labelEditTab = -1;
    edit->removeEventFilter(this);
    edit->hide();
    // Deletion is deferred because this function can be running inside the edit's own key or focus
    // event.
    edit->deleteLater();
    // An empty label is never sent.
    if (commit && !label.isEmpty() && index >= 0 && index < m_strip->count() && label != m_strip->tabText(index))
        OnRenameTab(index, label);
}

bool CPaperView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_labelEdit) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                EndTabLabelEdit(true);
                // The key is consumed, so it does not also act on the edit or its parents.
                return true;
            }
            if (key == Qt::Key_Escape) {
                EndTabLabelEdit(false);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the field commits like Return. The event is still passed on, as the edit has
            // its own work to do on losing focus.
            EndTabLabelEdit(true);
        }
    }
    return CKV2BaseView::eventFilter(watched, event);
}

bool CPaperView::IsContextTabInRange() const
{
    return m_contextTab >= 0 && m_contextTab < GetDrawingTabCount();
}

const DrawingFeatureBase* CPaperView::GetContextDrawing() const
{
    // Looked up when the command runs: the drawing may have gone or moved since the menu
    // opened.
    Draw2dDocument* model = GetModel();
    if (model == nullptr || !IsContextTabInRange())
        return nullptr;
    return model->GetDrawingFeatureByDisplayOrder(m_contextTab);
}

void CPaperView::BuildContextMenu(QMenu& menu)
{
    // The top of the stack is the innermost popup still open. Entries outside a popup are dropped,
    // and a surplus end marker is ignored.
    std::stack<QMenu*> open;
    for (const MenuEntry& entry : GetDrawingTabMenuResource()) {
        switch (entry.kind) {
        case MenuEntry::Popup:
            // The resource's outer popup is the menu itself.
            open.push(open.empty() ? &menu : open.top()->addMenu(Utf8(entry.text)));
            break;
        case MenuEntry::EndPopup:
            if (!open.empty())
                open.pop();
            break;
        case MenuEntry::Command:
            if (!open.empty()) {
                const CommandResource* command = FindCommandResource(entry.id);
                // A text in the menu entry takes precedence over the command's own menu text; with
                // neither, the item is blank.
                const char* text = entry.text ? entry.text : (command ? command->menuText : "");
                QAction* action = open.top()->addAction(Utf8(text));
                // UpdateMenuActions reads the id back from here.
                action->setData(entry.id);
            }
            break;
        case MenuEntry::Separator:
            if (!open.empty())
                open.top()->addSeparator();
            break;
        }
    }
}

void CPaperView::UpdateMenuActions(QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        // An action that opens a submenu carries no command, so its entries are updated in its
        // place.
        if (QMenu* sub = action->menu()) {
            UpdateMenuActions(*sub);
            continue;
        }
        if (action->isSeparator())
            continue;
        CCmdUI cmdUI;
        cmdUI.m_nID = action->data().toUInt();
        OnUpdateContextCommand(cmdUI);
        action->setEnabled(cmdUI.m_bEnabled);
        // A negative m_nCheck means no check mark at all, 0 an unchecked item and anything higher
        // a checked one. Checkable is set first, since a check only shows on a checkable action.
        action->setCheckable(cmdUI.m_nCheck >= 0);
        if (cmdUI.m_nCheck >= 0)
            action->setChecked(cmdUI.m_nCheck != 0);
    }
}

void CPaperView::OnContextMenu(const QPoint& screenPoint)
{
    // Cleared first, so that leaving early does not keep the tab of an earlier menu.
    m_contextTab = -1;
    if (m_strip->isHidden())
        return;
    const int index = m_strip->tabAt(m_strip->mapFromGlobal(screenPoint));
    if (index < 0)
        return;
    QMenu menu(this);
    BuildContextMenu(menu);
    // Must be set before the update, which judges each command by this tab. It stays set
    // afterwards because OnContextCommand and DeleteDrawing look the drawing up through it.
    m_contextTab = index;
    UpdateMenuActions(menu);
    const UINT chosen = DialogService::Current().TrackPopupMenu(&menu, screenPoint);
    if (chosen != 0)
        OnContextCommand(chosen);
}

void CPaperView::OnContextCommand(UINT id)
{
    // Exceptions passed on by InUndoStep end here as a warning, instead of travelling up into Qt's
    // event handling.
    try {
        // Adding a part needs no drawing under the pointer, so it is handled before the lookup
        // that can return.
        if (id == IdAddPartDrawing) {
            InUndoStep([](Draw2dDocument& document) {
                const int drawingID = document.AddPartDrawingFeature(nullptr);
                // -1 means nothing was added. Adding and activating share one step, so a single
                // undo reverts both.
                if (drawingID != -1)
                    document.ActivateDrawingFeature(document.GetDrawingFeatureByID(drawingID), 1);
            });
            return;
        }
        const DrawingFeatureBase* drawing = GetContextDrawing();
        if (drawing == nullptr)
            return;
        // A copy, because the document's calls take the drawing by name while they change it.
        const CString name = drawing->GetDrawingName();
        switch (id) {
        case IdStateEditable:
        case IdStateDisplayOnly:
        case IdStateHidden: {
            // For IdStateHidden, 34334 - 34332 gives state 2.
            const auto state = static_cast<DrawingFeatureState>(id - IdStateEditable);
            InUndoStep([&](Draw2dDocument& document) { document.SetDrawingState(name, state, 1); });
            break;
        }
        case IdCurrentDrawing:
            InUndoStep([drawing](Draw2dDocument& document) { document.ActivateDrawingFeature(drawing, 1); });
            break;
        case IdOthersEditable:
        case IdOthersDisplayOnly:
        case IdOthersHidden:
            SetStateOfOthers(drawing, static_cast<int>(id - IdOthersEditable));
            break;
        case IdEditFeatures:
            // Opening a drawing in its own tab applies to parts; if there is no app, manager or
            // active tab view, the command does nothing.
            if (drawing->IsPartFeature()) {
                CKV2App* app = AfxGetApp();
                CommandManager* manager = app != nullptr ? app->GetCommandManager() : nullptr;
                if (CKV2TabView* tabView = manager != nullptr ? manager->GetActiveTabView() : nullptr)
                    tabView->ShowDrawingTab(drawing);
            }
            break;
        case IdDeleteDrawing:
            DeleteDrawing(drawing);
            break;
        case IdPrintable: {
            const int printable = drawing->IsPrintable() ? 0 : 1;
            InUndoStep([&](Draw2dDocument& document) { document.SetDrawingPrintable(name, printable); });
            break;
        }
        case IdProperties:
            ShowDrawingProperty(drawing);
            break;
        case IdDisplayOrder: {
            CDWordArray order;
            // The chosen order is applied after OK; cancelling makes no undo step.
            if (DialogService::Current().ChooseDrawingOrder(this, GetModel(), m_contextTab, order) == IDOK)
                InUndoStep([&](Draw2dDocument& document) { document.SetDrawingDisplayOrderList(order); });
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& e) {
        qWarning("drawing tab command failed: %s", e.what());
    } catch (CException* e) {
        qWarning("drawing tab command failed");
        // MFC exceptions are caught by pointer and have to be released with Delete by whoever
        // handles them.
        e->Delete();
    }
}

void CPaperView::ShowDrawingProperty(const DrawingFeatureBase* drawing)
{
    CKV2App* app = AfxGetApp();
    CMainFrame* frame = app != nullptr ? app->GetMainFrame() : nullptr;
    Draw2dDocument* model = GetModel();
    if (frame == nullptr || model == nullptr)
        return;
    const std::unique_ptr<FeaturePropertyBase> property(
        FeaturePropertyBase::CreateDrawingFeatureProperty(model, drawing->GetDrawingID()));
    if (property)
        frame->ShowPropertyInPropertyBar(property.get(), 0, 1);
}

void CPaperView::SetStateOfOthers(const DrawingFeatureBase* drawing, int state)
{
    Draw2dDocument* model = GetModel();
    // With a single drawing there are no others, and returning here avoids an empty undo step.
    if (model == nullptr || model->GetDrawingFeatureCount() <= 1)
        return;
    // The names are gathered before the first change, so the second loop depends on neither the
    // drawings' addresses nor their order while states change.
    std::vector<CString> others;
    for (int i = 0; i < model->GetDrawingFeatureCount(); ++i) {
        const DrawingFeatureBase* other = model->GetDrawingFeatureByDisplayOrder(i);
        if (other && other != drawing)
            others.push_back(other->GetDrawingName());
    }
    // One undo step covers all of them. With three others, the redraw argument is 0, 0 and then 1.
    InUndoStep([&](Draw2dDocument& document) {
        for (size_t i = 0; i < others.size(); ++i) {
            // One redraw, after the last.
            document.SetDrawingState(others[i], static_cast<DrawingFeatureState>(state), i + 1 == others.size() ? 1 : 0);
        }
    });
}

void CPaperView::DeleteDrawing(const DrawingFeatureBase* drawing)
{
    if (drawing->IsPaperFeature())
        return;
    const CString name = drawing->GetDrawingName();
    // A drawing without features is deleted unasked. The question's default button is No, so
    // pressing Return at once keeps the drawing.
    if (drawing->GetFeatureCount() > 0) {
        const QString question = Utf8(kDeleteQuestion).arg(ToQString(name));
        if (DialogService::Current().MessageBox(this, question, QString(), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
            return;
        // The question may have let the document change: look again.
        drawing = GetContextDrawing();
        // Another drawing may now stand at the same position; comparing names keeps it from being
        // deleted in place of the one asked about.
        if (drawing == nullptr || drawing->GetDrawingName() != name)
            return;
    }
    InUndoStep([&](Draw2dDocument& document) { document.DeleteDrawingFeature(name, 1); });
}

void CPaperView::OnUpdateContextCommand(CCmdUI& cmdUI) const
{
    const UINT id = cmdUI.m_nID;
    // Commands not treated below stay enabled, such as properties, display order and the states of
    // the others.
    cmdUI.Enable(TRUE);
    if (id == IdAddPartDrawing)
        return;
    if (!IsContextTabInRange()) {
        cmdUI.Enable(FALSE);
        return;
    }
    const DrawingFeatureBase* drawing = GetContextDrawing();
    Draw2dDocument* model = GetModel();
    // With no drawing to judge by, the command stays enabled, but OnContextCommand looks again and
    // does nothing if the drawing is still missing.
    if (drawing == nullptr || model == nullptr)
        return;
    switch (id) {
    case IdStateEditable:
    case IdStateDisplayOnly:
    case IdStateHidden:
        // Exactly the item whose offset from IdStateEditable equals the drawing's state is
        // checked, so the three act like radio buttons.
        cmdUI.SetCheck(static_cast<int>(drawing->GetDrawingState()) == static_cast<int>(id - IdStateEditable) ? 1 : 0);
        break;
    case IdCurrentDrawing:
        cmdUI.SetCheck(drawing == model->GetActiveDrawingFeature() ? 1 : 0);
        break;
    case IdEditFeatures:
        cmdUI.Enable(drawing->IsPartFeature());
        break;
    case IdDeleteDrawing:
        // Matches the test at the top of DeleteDrawing, which refuses the paper as well.
        cmdUI.Enable(!drawing->IsPaperFeature());
        break;
    case IdPrintable:
        cmdUI.SetCheck(drawing->IsPrintable() ? 1 : 0);
        break;
    default:
        break;
    }
}
