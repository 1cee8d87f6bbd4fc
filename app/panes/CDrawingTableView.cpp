/*
 * Hosts the drawing list and an enlarged preview and connects both to the document. Edits in the
 * list and menu commands are resolved from rows to drawing ids or names, and the document is then
 * changed inside an undo step. The document's notices come back through OnDocumentNotice, which
 * brings the rows up to date, so the edit handlers do not refresh rows themselves. OnInitialUpdate
 * must hand the document to both children before they can show its drawings. A snapshot of the
 * selected rows filters out repeated selection notices and tells the preview what to show.
 */
#include "CDrawingTableView.h"

#include "CDeleteConfirmDialog.h"
#include "CDrawingListCtrl.h"
#include "CDrawingPreviewWnd.h"
#include "CKV2App.h"
#include "CKV2Doc.h"
#include "CMainFrame.h"
#include "CommandRouter.h"
#include "Cp932.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "DrawingListItem.h"
#include "FeaturePropertyBase.h"
#include "NotifyInfo.h"
#include "PaneListSupport.h"
#include "PaneSupport.h"
#include "ResourceTable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>

#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const char kWhere[] = "drawing table";
const char kDeleteCaption[] = "部分図の削除の確認";
const char kFeaturesQuestion[] = "'%s' には図形が含まれています。この部分図を削除しますか?";


// Keeps the order of the ids; each is converted to the unsigned type that the array holds.
CDWordArray IdArray(const std::vector<int>& ids)
{
    CDWordArray array;
    for (int id : ids)
        array.Add(static_cast<DWORD>(id));
    return array;
}

} // namespace

CDrawingTableView::CDrawingTableView(QWidget* parent)
    : QWidget(parent)
{
    // Qt does not erase the background with this attribute, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QFont uiFont = QApplication::font();
    m_list = new CDrawingListCtrl(this);
    m_list->setObjectName(QString::number(ListId));
    m_list->setFont(uiFont);
    m_list->SetOwner(this);
    m_preview = new CDrawingPreviewWnd(this);
    m_preview->setObjectName(QString::number(PreviewId));
    m_preview->setFont(uiFont);
    m_preview->hide();
    // Focus set on this widget goes on to the list, so callers need not know about the child.
    setFocusProxy(m_list);
    Layout();
}

CDrawingTableView::~CDrawingTableView() = default;

Draw2dDocument* CDrawingTableView::GetDrawDocument() const
{
    // A missing document and one of another class both give null here, so callers have a single
    // pointer to test.
    const auto* document = dynamic_cast<const CKV2Doc*>(GetDocument());
    return document ? document->GetDrawDocument() : nullptr;
}

void CDrawingTableView::OnInitialUpdate()
{
    pane::Guarded(kWhere, [this] {
        Draw2dDocument* document = GetDrawDocument();
        m_list->SetDocument(document);
        m_preview->SetDocument(document);
        // Applies the current type again once both children have the document, which also sets the
        // layout and, in the enlarged type, the preview's drawings.
        SetTableViewType(m_type);
    });
}

// ---- types and ranges ----

void CDrawingTableView::SetTableViewType(int type)
{
    // An unknown number becomes the details type, so it never reaches m_type or the switch below.
    if (type != TypeThumbnails && type != TypeEnlarged)
        type = TypeDetails;
    m_type = type;
    switch (type) {
    case TypeThumbnails:
        m_preview->hide();
        m_list->SetIconView();
        m_list->show();
        break;
    case TypeEnlarged:
        m_list->SetStripView();
        m_list->show();
        // The preview gets its drawings before it becomes visible, so it does not come up with an
        // earlier selection.
        ShowPreviewOfSelection();
        m_preview->show();
        break;
    default:
        m_preview->hide();
        m_list->SetReportView();
        m_list->show();
        break;
    }
    // The geometry depends on m_type, so it has to be worked out again after the type is stored.
    Layout();
}

void CDrawingTableView::SetThumbnailRange(int range)
{
    // The list's thumbnails and the preview get the same range, and the copy kept here drives the
    // check marks in OnUpdateCommand.
    m_range = range;
    m_list->SetThumbnailRange(range);
    m_preview->SetRange(range);
}

void CDrawingTableView::ShowPreviewOfSelection()
{
    // Reads the snapshot, not the live selection, so callers reacting to a new selection must
    // store it first. The callback turns a row into its drawing id.
    m_preview->ShowSelection(m_selectionSnapshot, m_list->GetFocusedRow(), [this](int row) { return m_list->GetDrawingId(row); });
}

// ---- layout and painting ----

void CDrawingTableView::Layout()
{
    // Leaves a border of 3 pixels on each side, which paintEvent fills with the button colour.
    const QRect client = rect().adjusted(3, 3, -3, -3);
    // Outside the enlarged type the preview is hidden, so the list takes the whole area and the
    // preview's old geometry does not matter.
    if (m_type != TypeEnlarged) {
        m_list->setGeometry(client);
        return;
    }
    // One row of thumbnails at the bottom, the preview above it.
    const QAbstractItemView* view = m_list->GetView();
    // The scroll bar's extent is included so that a horizontal bar does not cut into the
    // thumbnails. An item height of 100 and a bar of 16 give 100 + 8 + 4 + 16 = 128.
    const int stripHeight = m_list->GetIconItemHeight() + 8 + 2 * 2 + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With a client from y =
    // 3 to 302 and a strip of 128, the strip starts at 303 - 128 = 175 and the preview gets 172.
    // If the client is too short, the strip starts at 0 and the preview's height becomes 0.
    const int stripTop = std::max(client.bottom() + 1 - stripHeight, 0);
    m_list->setGeometry(client.left(), stripTop, client.width(), std::max(0, client.bottom() + 1 - stripTop));
    m_preview->setGeometry(client.left(), client.top(), client.width(), std::max(0, stripTop - client.top()));
}

void CDrawingTableView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void CDrawingTableView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
}

// ---- context menus ----

QMenu* CDrawingTableView::BuildContextMenu(bool onRow, QWidget* parent) const
{
    // Menu 226 is for a click on a row and 225 for empty space. If the resource is not found the
    // result is null, and ShowContextMenu then opens nothing.
    const std::vector<MenuEntry>* entries = FindMenuResource(onRow ? 226 : 225);
    if (entries == nullptr)
        return nullptr;
    auto* menu = new QMenu(parent);
    pane::FillMenu(*menu, *entries);
    // The enabled and checked states are set once, while the menu is built, by asking
    // OnUpdateCommand about its entries.
    pane::UpdateMenu(*menu, [this](CCmdUI& cmdUI) { return OnUpdateCommand(cmdUI); });
    return menu;
}

void CDrawingTableView::ShowContextMenu(const QPoint& viewportPoint, bool fromKeyboard)
{
    QWidget* viewport = m_list->GetView()->viewport();
    bool onRow = false;
    QPoint at = viewportPoint;
    // A keyboard request does not depend on the mouse position. The menu opens at the centre of
    // the focused row if there is a selection, otherwise at the viewport's top left corner.
    if (fromKeyboard) {
        const int focused = m_list->GetFocusedRow();
        onRow = !m_list->GetSelectedRows().empty();
        at = onRow && focused >= 0 ? m_list->GetItemRect(focused).center() : QPoint(0, 0);
    } else {
        onRow = m_list->FindRowAt(viewportPoint) >= 0 && m_list->GetView()->indexAt(viewportPoint).isValid();
    }
    const std::unique_ptr<QMenu> menu(BuildContextMenu(onRow, this));
    if (!menu)
        return;
    // The chosen command id comes back as the return value and is run from here, while 0 runs
    // nothing. The menu object lives until this method returns.
    const UINT command = DialogService::Current().TrackPopupMenu(menu.get(), viewport->mapToGlobal(at));
    if (command != 0)
        OnCommand(command);
}

void CDrawingTableView::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted before anything else, so the event does not go on to the parent even when no menu
    // can be shown.
    event->accept();
    QWidget* viewport = m_list->GetView()->viewport();
    // The list's hit test works in viewport coordinates, so the point goes through global
    // coordinates instead of using the position relative to this widget.
    const QPoint global = event->globalPos();
    pane::Guarded(kWhere, [&] {
        ShowContextMenu(viewport->mapFromGlobal(global), event->reason() == QContextMenuEvent::Keyboard);
    });
}

// ---- selection and properties ----

std::vector<int> CDrawingTableView::GetSelectedIds() const
{
    return pane::SelectedIds(*m_list, [this](int row) { return m_list->GetDrawingId(row); });
}

std::vector<int> CDrawingTableView::RowsConcerned(int row) const
{
    return pane::ConcernedIds(*m_list, row, [this](int at) { return m_list->GetDrawingId(at); });
}

// Ids that the document cannot resolve are left out, so the result can be shorter than the
// selection, or empty.
std::vector<CString> CDrawingTableView::SelectedNames() const
{
    std::vector<CString> names;
    const Draw2dDocument* document = GetDrawDocument();
    if (document == nullptr)
        return names;
    for (int id : GetSelectedIds()) {
        if (const DrawingFeatureBase* drawing = document->GetDrawingFeatureByID(id))
            names.push_back(drawing->GetDrawingName());
    }
    return names;
}

// True only if there is a selection and each drawing in it exists and passes the test. An empty
// selection gives false, so a menu entry is not checked when nothing is selected.
template <class Test>
bool CDrawingTableView::EverySelected(Test test) const
{
    const Draw2dDocument* document = GetDrawDocument();
    const std::vector<int> ids = GetSelectedIds();
    if (document == nullptr || ids.empty())
        return false;
    for (int id : ids) {
        const DrawingFeatureBase* drawing = document->GetDrawingFeatureByID(id);
        if (drawing == nullptr || !test(*drawing))
            return false;
    }
    return true;
}

// The selection and focus handlers pass 0 for activate, and the menu command passes 1. An empty
// selection is handed on as an empty id list instead of being skipped.
void CDrawingTableView::ShowProperties(int activate)
{
    Draw2dDocument* document = GetDrawDocument();
    if (document == nullptr)
        return;
    const std::vector<int> selected = GetSelectedIds();
    // The bar receives the ids together with a factory that builds the property object for one id.
    // The factory holds a plain document pointer, so the document must outlive its use.
    pane::ShowPropertiesInBar(FeaturePropertyBase::KindDrawing, std::vector<long>(selected.begin(), selected.end()),
        [document](long id) {
            return std::unique_ptr<FeaturePropertyBase>(
                FeaturePropertyBase::CreateDrawingFeatureProperty(document, static_cast<int>(id)));
        },
        activate, true);
}

void CDrawingTableView::OnDrawingListSelectionChanged()
{
    pane::Guarded(kWhere, [this] {
        const std::vector<int> rows = m_list->GetSelectedRows();
        // A repeated notice with the same rows ends here, before the preview and the properties
        // are built again.
        if (rows == m_selectionSnapshot)
            return;
        // Stored before the preview is updated, because ShowPreviewOfSelection reads the snapshot.
        m_selectionSnapshot = rows;
        if (m_type == TypeEnlarged)
            ShowPreviewOfSelection();
        // Without this test, a selection changed while the focus is elsewhere would take over the
        // property display.
        if (m_list->HasListFocus())
            ShowProperties(0);
    });
}

void CDrawingTableView::OnDrawingListFocusedRow(int row)
{
    pane::Guarded(kWhere, [&] {
        // The preview gets the focused row's drawing alone, however many rows are selected.
        if (m_type == TypeEnlarged)
            m_preview->ShowDrawing(m_list->GetDrawingId(row));
    });
}

void CDrawingTableView::OnDrawingListFocus()
{
    pane::Guarded(kWhere, [this] { ShowProperties(0); });
}

// ---- the list's calls ----

template <class Change>
void CDrawingTableView::ChangeDrawingOf(int row, Change change)
{
    // Used for edits that concern a single row. The drawing is resolved before the undo step is
    // opened, so a row without a drawing opens no step.
    pane::Guarded(kWhere, [&] {
        Draw2dDocument* document = GetDrawDocument();
        const DrawingFeatureBase* drawing = document ? document->GetDrawingFeatureByID(m_list->GetDrawingId(row)) : nullptr;
        if (drawing == nullptr)
            return;
        pane::UndoStep step(document);
        change(*document, *drawing);
    });
}

// Used for edits that can spread from one row to others; RowsConcerned decides which drawings are
// included. Names are collected before the first change, so no drawing pointer is held while the
// document is being modified.
template <class Change>
void CDrawingTableView::ChangeDrawingsOf(int row, Change change)
{
    pane::Guarded(kWhere, [&] {
        Draw2dDocument* document = GetDrawDocument();
        if (document == nullptr)
            return;
        std::vector<CString> names;
        for (int id : RowsConcerned(row)) {
            if (const DrawingFeatureBase* drawing = document->GetDrawingFeatureByID(id))
                names.push_back(drawing->GetDrawingName());
        }
        // One step object spans the loop, so the changes to several drawings belong to the same
        // undo step.
        pane::UndoStep step(document);
        for (const CString& name : names)
            change(*document, name);
    });
}

void CDrawingTableView::OnDrawingListCurrent(int row)
{
    ChangeDrawingOf(row, [](Draw2dDocument& document, const DrawingFeatureBase& drawing) {
        document.ActivateDrawingFeature(&drawing, 1);
    });
}

void CDrawingTableView::OnDrawingListState(int row, int state)
{
    ChangeDrawingsOf(row, [state](Draw2dDocument& document, const CString& name) {
        document.SetDrawingState(name, static_cast<DrawingFeatureState>(state), 1);
    });
}

void CDrawingTableView::OnDrawingListPrint(int row, int print)
{
    ChangeDrawingsOf(row, [print](Draw2dDocument& document, const CString& name) {
        document.SetDrawingPrintable(name, print);
    });
}

void CDrawingTableView::OnDrawingListOrigin(int row, double x, double y)
{
    ChangeDrawingOf(row, [x, y](Draw2dDocument& document, const DrawingFeatureBase& drawing) {
        document.SetPartDrawingOrigin(drawing.GetDrawingName(), gp_Pnt2d(x, y), 1);
    });
}

void CDrawingTableView::OnDrawingListAngle(int row, double angle)
{
    ChangeDrawingOf(row, [angle](Draw2dDocument& document, const DrawingFeatureBase& drawing) {
        document.SetPartDrawingAngle(drawing.GetDrawingName(), angle, 1);
    });
}

void CDrawingTableView::OnDrawingListScale(int row, double numerator, double denominator)
{
    ChangeDrawingOf(row, [numerator, denominator](Draw2dDocument& document, const DrawingFeatureBase& drawing) {
        document.SetPartDrawingScale(drawing.GetDrawingName(), numerator, denominator, 0, numerator, denominator, 1);
    });
}

// The row is the drop target, with position 0 for before it and 1 for after it. The drawings to
// move come from the selection, not from the arguments.
void CDrawingTableView::OnDrawingListDrop(int row, int position)
{
    pane::Guarded(kWhere, [&] { MoveSelected(row, position); });
}

void CDrawingTableView::OnDrawingListEndLabelEdit(int row, const CString& text)
{
    // The document refuses an empty, too long or taken name; the row keeps the old one.
    ChangeDrawingOf(row, [&text](Draw2dDocument& document, const DrawingFeatureBase& drawing) {
        document.SetDrawingName(drawing.GetDrawingName(), text);
    });
}

// ---- commands ----

void CDrawingTableView::OnCommand(UINT id)
{
    pane::Guarded(kWhere, [&] {
        Draw2dDocument* document = GetDrawDocument();
        switch (id) {
        case 34328:
            // The document's own command adds the part drawing.
            if (CKV2App* app = AfxGetApp())
                app->GetCommandRouter().Execute(34328);
            break;
        case 34329:
            DeleteSelected();
            break;
        // Activation needs exactly one selected drawing. OnUpdateCommand disables the entry
        // otherwise, and the test is repeated here because this method does not consult that
        // state.
        case 34330: {
            const std::vector<int> ids = GetSelectedIds();
            const DrawingFeatureBase* drawing =
                document != nullptr && ids.size() == 1 ? document->GetDrawingFeatureByID(ids[0]) : nullptr;
            if (drawing != nullptr) {
                pane::UndoStep step(document);
                document->ActivateDrawingFeature(drawing, 1);
            }
            break;
        }
        case 34331: {
            const std::vector<int> rows = m_list->GetSelectedRows();
            if (rows.size() == 1) {
                // The permission and the focus are given before EditLabel opens the editor. With
                // no row or several rows selected, nothing happens.
                m_list->SetLabelEditPermission(true);
                m_list->setFocus(Qt::OtherFocusReason);
                m_list->EditLabel(rows[0]);
            }
            break;
        }
        // The command id minus 34332 is the state, so 34333 gives 1. The three ids and the values
        // of DrawingFeatureState must stay in the same order.
        case 34332:
        case 34333:
        case 34334: {
            const std::vector<CString> names = SelectedNames();
            if (document == nullptr || names.empty())
                break;
            pane::UndoStep step(document);
            for (const CString& name : names)
                document->SetDrawingState(name, static_cast<DrawingFeatureState>(id - 34332), 1);
            break;
        }
        case 34335:
            TogglePrint();
            break;
        case 34336:
            ShowProperties(1);
            break;
        // The type is the distance from 37266, so 37268 gives 2. The type constants have to keep
        // matching these ids.
        case 37266:
        case 37267:
        case 37268:
            SetTableViewType(static_cast<int>(id - 37266));
            break;
        // The range is the distance from 37269, so 37270 gives 1; OnUpdateCommand uses the same
        // subtraction for the check mark.
        case 37269:
        case 37270:
        case 37271:
            SetThumbnailRange(static_cast<int>(id - 37269));
            break;
        default:
            break;
        }
    });
}

// Returns true for the ids handled here, even when the entry ends up disabled, and false for any
// other id.
bool CDrawingTableView::OnUpdateCommand(CCmdUI& cmdUI) const
{
    const Draw2dDocument* document = GetDrawDocument();
    const std::vector<int> ids = GetSelectedIds();
    const bool any = document != nullptr && !ids.empty();
    switch (cmdUI.m_nID) {
    case 34328:
        cmdUI.Enable(document != nullptr);
        return true;
    // One unsuitable drawing disables deletion for the whole selection: a paper drawing, the
    // active drawing or an id that no longer resolves. The loop starts from the general test, so a
    // null document is not dereferenced.
    case 34329: {
        bool enable = any;
        for (size_t i = 0; enable && i < ids.size(); ++i) {
            const DrawingFeatureBase* drawing = document->GetDrawingFeatureByID(ids[i]);
            enable = drawing != nullptr && !drawing->IsPaperFeature() && ids[i] != document->GetActiveDrawingID();
        }
        cmdUI.Enable(enable);
        return true;
    }
    case 34330: {
        const bool one = document != nullptr && ids.size() == 1;
        cmdUI.Enable(one);
        // The count is tested first, so ids[0] is read only when there is exactly one id.
        cmdUI.SetCheck(one && ids[0] == document->GetActiveDrawingID() ? 1 : 0);
        return true;
    }
    case 34331:
        cmdUI.Enable(document != nullptr && ids.size() == 1);
        return true;
    case 34332:
    case 34333:
    case 34334: {
        const int state = static_cast<int>(cmdUI.m_nID - 34332);
        cmdUI.Enable(any);
        // The entry is checked only if the whole selection shares its state, so a mixed selection
        // leaves all three entries unchecked.
        cmdUI.SetCheck(EverySelected([state](const DrawingFeatureBase& drawing) {
            return static_cast<int>(drawing.GetDrawingState()) == state;
        })
                ? 1
                : 0);
        return true;
    }
    case 34335:
        cmdUI.Enable(any);
        cmdUI.SetCheck(EverySelected([](const DrawingFeatureBase& drawing) { return drawing.IsPrintable() != 0; }) ? 1 : 0);
        return true;
    case 34336:
        cmdUI.Enable(any);
        return true;
    case 37266:
    case 37267:
    case 37268:
        cmdUI.Enable(TRUE);
        return true;
    case 37269:
    case 37270:
    case 37271:
        cmdUI.Enable(TRUE);
        cmdUI.SetCheck(m_range == static_cast<int>(cmdUI.m_nID - 37269) ? 1 : 0);
        return true;
    default:
        return false;
    }
}

void CDrawingTableView::DeleteSelected()
{
    Draw2dDocument* document = GetDrawDocument();
    const std::vector<int> ids = GetSelectedIds();
    if (document == nullptr || ids.empty())
        return;
    // The whole selection is tested before anything is deleted, so a single paper, active or
    // unknown drawing stops the command with the document unchanged.
    for (int id : ids) {
        const DrawingFeatureBase* drawing = document->GetDrawingFeatureByID(id);
        if (drawing == nullptr || drawing->IsPaperFeature() || id == document->GetActiveDrawingID())
            return;
    }
    DialogService& dialogs = DialogService::Current();
    // Opened once before the loop, so the deletions share one step; it stays open while the
    // questions are on screen.
    pane::UndoStep step(document);
    bool deleteAll = false;
    for (int id : ids) {
        // Looked up again by id, because an earlier pass of the loop has changed the document
        // since the first check.
        const DrawingFeatureBase* drawing = document->GetDrawingFeatureByID(id);
        if (drawing == nullptr)
            continue;
        const CString name = drawing->GetDrawingName();
        // A drawing without features is deleted without a question, and after a "delete all"
        // answer so are the remaining ones.
        if (!deleteAll && drawing->GetFeatureCount() > 0) {
            CDeleteConfirmDialog dialog(this);
            dialog.m_title = CStringFromUtf8(kDeleteCaption);
            CString message;
            message.Format(CStringFromUtf8(kFeaturesQuestion).GetString(), name.GetString());
            dialog.SetMessage(message);
            const int answer = dialogs.DoModal(&dialog);
            // No keeps this drawing and goes on to the next, and yes deletes only this one. For
            // three drawings with features, the answers yes, no and delete all remove the first
            // and the third. Any other answer ends the loop, but the drawings deleted before it
            // stay deleted.
            if (answer == CDeleteConfirmDialog::ResultNo)
                continue;
            if (answer == CDeleteConfirmDialog::ResultDeleteAll)
                deleteAll = true;
            else if (answer != CDeleteConfirmDialog::ResultYes)
                break;
        }
        document->DeleteDrawingFeature(name, 1);
    }
}

void CDrawingTableView::TogglePrint()
{
    Draw2dDocument* document = GetDrawDocument();
    const std::vector<CString> names = SelectedNames();
    if (document == nullptr || names.empty())
        return;
    // Printing is switched off only when the whole selection is printable. If one of three
    // drawings is not, all three are set to 1, and the next toggle sets all three to 0.
    const int print =
        EverySelected([](const DrawingFeatureBase& drawing) { return drawing.IsPrintable() != 0; }) ? 0 : 1;
    pane::UndoStep step(document);
    for (const CString& name : names)
        document->SetDrawingPrintable(name, print);
}

void CDrawingTableView::MoveSelected(int targetRow, int position)
{
    Draw2dDocument* document = GetDrawDocument();
    const std::vector<int> ids = GetSelectedIds();
    // The target is held as an id, because its row and display order can shift with each move.
    const int target = m_list->GetDrawingId(targetRow);
    if (document == nullptr || ids.empty() || target < 0 || (position != 0 && position != 1))
        return;
    pane::UndoStep step(document);
    // The focus is also remembered by drawing id, with -1 for none, since row numbers do not
    // survive the moves.
    const int focusedRow = m_list->GetFocusedRow();
    const int focused = focusedRow >= 0 ? m_list->GetDrawingId(focusedRow) : -1;
    // Moves one drawing next to the target. Both orders are read afresh on each call, because the
    // previous move may have shifted them.
    auto move = [&](int id) {
        const int order = document->GetDrawingDisplayOrder(target);
        const int current = document->GetDrawingDisplayOrder(id);
        if (order < 0 || current < 0)
            return;
        // The document takes the drawing out before it puts it in at the position.
        int to = position == 0 ? order : order + 1;
        // A drawing above the target shifts it up by one when taken out. Moving order 1 before
        // order 4 gives 4 - 1 = 3, and after it 5 - 1 = 4. Moving order 6 before order 4 needs no
        // correction and gives 4.
        if (current < order)
            --to;
        if (to != current)
            document->SetDrawingDisplayOrder(id, to);
    };
    // The direction of the loop keeps the moved drawings in their own order. Putting A and then B
    // before T gives A, B, T. After T each drawing lands directly behind it, so B goes first and A
    // second to give T, A, B.
    if (position == 0) {
        for (int id : ids)
            move(id);
    } else {
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
            move(*it);
    }
    // Selection and focus are restored by drawing id, because the rows have changed. Focus and
    // scrolling are skipped if the list has no row for the remembered drawing.
    m_list->SelectDrawings(IdArray(ids));
    if (m_list->FindRow(focused) >= 0) {
        m_list->FocusDrawing(focused);
        m_list->EnsureVisible(m_list->FindRow(focused));
    }
}

// ---- notices ----

void CDrawingTableView::OnDocumentNotice(QObject*, NotifyInfoBase* notice)
{
    if (notice == nullptr)
        return;
    pane::Guarded(kWhere, [&] {
        Draw2dDocument* document = GetDrawDocument();
        switch (notice->m_kind) {
        case NotifyInfoKindDrawing: {
            const auto* info = dynamic_cast<const UpdatedDrawingInfo*>(notice);
            // The list shows one document only, so a drawing notice that comes from another one
            // must not alter its rows.
            if (info == nullptr || document == nullptr || notice->m_document != document)
                return;
            // A notice that carries no drawing is given the id -1.
            const int id = info->m_drawing != nullptr ? info->m_drawing->GetDrawingID() : -1;
            switch (info->m_code) {
            // An existing row is only refreshed, so a repeated notice adds no duplicate. A new
            // drawing is appended only if its display order equals the row count: with 3 rows,
            // order 3 belongs at the end, while order 1 falls between existing rows and needs a
            // rebuild.
            case UpdatedDrawingInfo::CodeAdded:
                // A drawing put back by an undo comes at its old place, not last.
                if (m_list->FindRow(id) >= 0)
                    m_list->RefreshRowOf(id);
                else if (document->GetDrawingDisplayOrder(id) == m_list->GetRowCount())
                    m_list->AppendRowOf(id);
                else
                    m_list->Rebuild();
                break;
            case UpdatedDrawingInfo::CodeDeleted:
                m_list->RemoveRow(id);
                break;
            case UpdatedDrawingInfo::CodeActivated:
                m_list->MarkCurrent(id);
                break;
            case UpdatedDrawingInfo::CodeChanged:
                m_list->RefreshRowOf(id);
                break;
            // Codes without a case of their own do not say which rows are affected, so the whole
            // list is rebuilt.
            default:
                m_list->Rebuild();
                break;
            }
            break;
        }
        // The rows stay as they are; only the pictures, in the thumbnails and in the preview, are
        // renewed.
        case NotifyInfoKindView:
            m_list->MarkThumbnailsStale();
            m_preview->Refresh();
            break;
        // Only the feature counts held by the list are reset; the pictures are left to view
        // notices.
        case NotifyInfoKindFeature:
            m_list->ResetFeatureCounts();
            break;
        default:
            break;
        }
    });
}
