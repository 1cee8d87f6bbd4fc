/*
 * Shows the layers and groups directly inside one group as a table, as thumbnails, or as a strip
 * of thumbnails with a large picture above it, and turns list actions and command ids into changes
 * of the document. The edits run inside an undo step, and the rows are mostly brought up to date
 * by the notices that the document sends back to OnDocumentNotice. The shown group in m_shownGroup
 * ties the combo, the list and the notices together and has to match what the list was last filled
 * with. View type, thumbnail range and column widths live in a shared state object, which
 * OnInitialUpdate reads once the document is there.
 */
#include "CLayerTableView.h"

#include "CDeleteConfirmDialog.h"
#include "CKV2App.h"
#include "CKV2Doc.h"
#include "CLayerComboBox.h"
#include "CLayerListCtrl.h"
#include "CLayerPreviewWnd.h"
#include "CMainFrame.h"
#include "CommandImages.h"
#include "CommandRouter.h"
#include "Cp932.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "FeaturePropertyBase.h"
#include "LayerFeatureTable.h"
#include "LayerListItem.h"
#include "LayerTableViewState.h"
#include "NotifyInfo.h"
#include "OptionSettings.h"
#include "PaneListSupport.h"
#include "PaneSupport.h"
#include "ResourceTable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The texts are UTF-8 literals and have to be converted before use. The "&" marks the mnemonic
// letter, so Layout removes it before measuring the caption.
const char kCaption[] = "レイヤグループ(&I):";
// The first place takes the layer's name and the second the quoted list from ComponentNames.
const char kComponentWarning[] =
    "'%s' は、作図部品 %s で使われています。\n作図部品で使われているレイヤを削除することはできません。";
const char kDrawGroupWarning[] =
    "'%s' は、作図グループで使われています。\n作図グループで使われているレイヤを削除することはできません。";
const char kFeaturesQuestion[] = "'%s' には図形が含まれています。このレイヤを削除しますか?";
const char kDeleteCaption[] = "レイヤの削除の確認";
const char kToolText[] = "ツール(&L)";

// Positions in menu 224 of the add entries and the separator above them.
constexpr int kItemMenuAddFirst = 6;
constexpr int kItemMenuAddLast = 8;

// Fills one or two "%s" places. A format with a single place leaves the second argument unread,
// which is why it may be left out. The arguments must be passed as plain string pointers, since
// Format takes a variable argument list.
CString Message(const char* format, const CString& first, const CString& second = CString())
{
    CString text;
    text.Format(CStringFromUtf8(format).GetString(), first.GetString(), second.GetString());
    return text;
}

// Ids are kept as unsigned DWORDs in the arrays. The step through LONG restores the sign first, so
// a stored 0xFFFFFFFF comes back as -1 even where long has 64 bits; a direct cast would give
// 4294967295 there.
long IdAt(const CDWordArray& ids, INT_PTR i)
{
    return static_cast<long>(static_cast<LONG>(ids[i]));
}

/// "'A', 'B'": the component definitions that use the layer or a layer inside the group.
CString ComponentNames(const Draw2dDocument* document, long layerId)
{
    CDWordArray ids;
    if (document->FindComponentDefineIDUsingLayer(layerId, ids) == 0)
        return CString();
    // Keeps the ids already listed, so that a definition found several times is named once, at its
    // first place: ids 5, 7, 5 give two names. The comparison is by id, so two definitions with
    // the same name both appear.
    std::vector<DWORD> named;
    CString list;
    const DrawComponent2dFeatureDefineTable* defines = document->GetComponentDefineTable();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (std::find(named.begin(), named.end(), ids[i]) != named.end())
            continue;
        named.push_back(ids[i]);
        if (!list.IsEmpty())
            list += ", ";
        list += "'";
        list += defines->GetComponentDefineName(IdAt(ids, i));
        list += "'";
    }
    return list;
}


} // namespace

// ---- toolbar ----

CLayerTableViewToolBar::CLayerTableViewToolBar(QWidget* parent)
    : PaneToolBar(ResourceId, ToolBarId, parent)
{
    // Both menus are created even when their resource is not found and then stay empty. The view
    // connects to them without a null check, so GetButtonMenu must have a menu for 230 and for
    // 231.
    m_typeMenu = new QMenu(this);
    if (const std::vector<MenuEntry>* entries = FindMenuResource(230))
        pane::FillMenu(*m_typeMenu, *entries);
    m_toolMenu = new QMenu(this);
    if (const std::vector<MenuEntry>* entries = FindMenuResource(231))
        pane::FillMenu(*m_toolMenu, *entries);
    // This button is split: its main part sends command 37273, which steps to the next view type,
    // and its arrow opens the menu for picking a type directly. The tool button below has no such
    // main action and opens its menu at any click.
    if (QAction* type = GetButton(37273)) {
        type->setMenu(m_typeMenu);
        if (QToolButton* button = GetToolButton(37273))
            button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    if (QAction* tool = GetButton(37274)) {
        tool->setText(QString::fromUtf8(kToolText));
        tool->setIcon(QIcon());
        tool->setMenu(m_toolMenu);
        if (QToolButton* button = GetToolButton(37274)) {
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setPopupMode(QToolButton::InstantPopup);
        }
    }
    SetTypeImage(37266);
}

CLayerTableViewToolBar::~CLayerTableViewToolBar() = default;

QMenu* CLayerTableViewToolBar::GetButtonMenu(UINT menuId) const
{
    return menuId == 230 ? m_typeMenu : menuId == 231 ? m_toolMenu : nullptr;
}

// Null when the id has no action or when the tool bar's widget for it is not a QToolButton, so
// callers test the result.
QToolButton* CLayerTableViewToolBar::GetToolButton(UINT id) const
{
    QAction* action = GetButton(id);
    return action ? qobject_cast<QToolButton*>(widgetForAction(action)) : nullptr;
}

// The type button wears the picture of the view type now in use instead of one of its own, so this
// has to be called at each change of type.
void CLayerTableViewToolBar::SetTypeImage(UINT commandId)
{
    m_typeImage = commandId;
    if (QAction* type = GetButton(37273))
        type->setIcon(LoadCommandImage(commandId));
}

// ---- view ----

CLayerTableView::CLayerTableView(QWidget* parent)
    : CKV2BaseView(parent)
{
    SetViewType(ViewTypeLayerList);
    // Tells Qt not to clear the background before painting, so paintEvent has to fill the whole
    // rectangle itself; pixels it left out would keep old content.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QFont uiFont = QApplication::font();

    m_caption = new QLabel(QString::fromUtf8(kCaption), this);
    m_caption->setObjectName(QString::number(CaptionId));
    m_caption->setFont(uiFont);
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_combo = new CLayerComboBox(this);
    m_combo->setObjectName(QString::number(ComboId));
    m_combo->setFont(uiFont);
    m_combo->SetSelectableMode(ComboMode);
    m_combo->SetShowGroupIcon(CLayerComboBox::ShowGroupIcon);
    m_combo->setMinimumHeight(QFontMetrics(uiFont).height() * 5 / 4);
    m_caption->setBuddy(m_combo);
    connect(m_combo, &CFlatComboBox::selEndOk, this, [this] { pane::Guarded("layer table", [this] { OnComboPicked(); }); });

    m_toolBar = new CLayerTableViewToolBar(this);
    m_toolBar->SetCommandHandler([this](UINT id) { OnCommand(id); });
    // The menu entries carry their command id as action data and end in the same OnCommand as the
    // buttons. An action without data yields 0, which OnCommand ignores. Enabled and checked
    // states are worked out each time a menu is about to open.
    for (UINT menuId : {230u, 231u}) {
        QMenu* menu = m_toolBar->GetButtonMenu(menuId);
        connect(menu, &QMenu::triggered, this, [this](QAction* action) { OnCommand(action->data().toUInt()); });
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            pane::UpdateMenu(*menu, [this](CCmdUI& cmdUI) { return OnUpdateCommand(cmdUI); });
        });
    }

    m_list = new CLayerListCtrl(this);
    m_list->setObjectName(QString::number(ListId));
    m_list->setFont(uiFont);
    m_list->SetOwner(this);
    // The list and the preview both start hidden; ApplyTableViewType decides which of them to
    // show.
    m_list->hide();
    m_toolBar->SetFocusTarget(m_list);

    m_preview = new CLayerPreviewWnd(this);
    m_preview->setFont(uiFont);
    m_preview->hide();

    setTabOrder(m_combo, m_list);
    // Layout uses the combo, tool bar, list and preview without null checks, so it can run only
    // after all of them exist.
    Layout();
}

CLayerTableView::~CLayerTableView() = default;

Draw2dDocument* CLayerTableView::GetDrawDocument() const
{
    const auto* document = dynamic_cast<const CKV2Doc*>(GetDocument());
    return document ? document->GetDrawDocument() : nullptr;
}

// A state set on this view goes before the application's shared one. The result can be null when
// there is neither, so each caller tests it and then works without stored settings.
LayerTableViewState* CLayerTableView::GetViewState() const
{
    if (m_state != nullptr)
        return m_state;
    CKV2App* app = AfxGetApp();
    return app ? app->GetLayerTableViewState() : nullptr;
}

void CLayerTableView::OnInitialUpdate()
{
    pane::Guarded("layer table", [this] {
        if (CKV2App* app = AfxGetApp(); app && app->GetOptions())
            SetThumbnailBackColor(app->GetOptions()->GetTableViewThumbnailBackColor());
        int type = TypeDetails;
        int range = 0;
        if (const LayerTableViewState* state = GetViewState()) {
            type = state->GetViewType();
            range = state->GetThumbnailRange();
        }
        // The three children get the document before ShowGroup, which fills the list and sets the
        // combo from it. The view opens on the group that holds the current layer, or on the top
        // level when the parent is -1.
        Draw2dDocument* document = GetDrawDocument();
        m_combo->SetDocument(document);
        m_list->SetDocument(document);
        m_preview->SetDocument(document);
        if (document != nullptr)
            ShowGroup(document->GetLayerTable()->GetParentLayerID(document->GetCurrentLayerID()));
        // Applied without writing back: the state changes only when the user changes them.
        ApplyTableViewType(type, false);
        // A stored range outside 0 to 2 (damaged or foreign) draws the paper, as the type
        // falls back to details.
        ApplyThumbnailRange(range >= 0 && range <= 2 ? range : 0, false);
    });
    UpdateToolBar();
}

// The list and the preview are given the same colour so that small and large pictures match. The
// result is always 1.
int CLayerTableView::SetThumbnailBackColor(COLORREF color)
{
    m_thumbnailBackColor = color;
    m_list->SetThumbnailBackColor(color);
    m_preview->SetBackColor(color);
    return 1;
}

// ---- groups, types and ranges ----

void CLayerTableView::ShowGroup(long groupId)
{
    // Switches the view to a group, with -1 for the top level. Without a document, or for an id
    // that is not a group, everything stays as it was.
    Draw2dDocument* document = GetDrawDocument();
    if (document == nullptr || (groupId != -1 && !document->GetLayerTable()->IsGroup(groupId)))
        return;
    // The shown group, the combo and the rows have to change together, because OnDocumentNotice
    // compares a notice's group with m_shownGroup to decide whether the list is concerned.
    m_shownGroup = groupId;
    m_combo->SetCurrentLayerId(groupId);
    m_list->FillGroup(groupId);
    // Filling replaces the rows, so the first one is selected anew. SelectOnly takes a layer id
    // and not a row number, and an empty group has no row 0 to ask for.
    if (m_list->GetRowCount() > 0)
        m_list->SelectOnly(m_list->GetLayerId(0));
    UpdateToolBar();
}

void CLayerTableView::SetTableViewType(int type)
{
    ApplyTableViewType(type, true);
}

void CLayerTableView::ApplyTableViewType(int type, bool store)
{
    // Values other than the two picture types are taken as details before they are kept or stored,
    // so m_type holds one of the three types from here on.
    if (type != TypeThumbnails && type != TypeEnlarged)
        type = TypeDetails;
    m_type = type;
    if (LayerTableViewState* state = GetViewState(); state && store)
        state->SetViewType(type);
    switch (type) {
    case TypeThumbnails:
        m_preview->hide();
        m_list->SetIconView();
        m_list->show();
        break;
    case TypeEnlarged:
        // The strip shares the list control with the other types; only its mode and its place
        // differ. The preview gets its layers before it is shown, so it does not appear with an
        // earlier selection.
        m_list->SetStripView();
        m_list->show();
        ShowPreviewOfSelection();
        m_preview->show();
        break;
    default:
        // The widths come from the state that OnLayerListColumnsResized writes, so the user's
        // columns return when the view goes back to details.
        if (const LayerTableViewState* state = GetViewState()) {
            CDWordArray widths;
            state->GetColumnWidths(widths);
            m_list->SetColumnWidths(widths);
        }
        m_list->SetReportView();
        m_list->show();
        m_preview->hide();
        break;
    }
    // The type is used as an offset from the first type command: type 2 gives the image of 37268.
    // OnCommand and OnUpdateCommand do the reverse subtraction, so the type constants and the
    // three command ids must keep the same order.
    m_toolBar->SetTypeImage(37266 + static_cast<UINT>(type));
    Layout();
}

void CLayerTableView::SetThumbnailRange(int range)
{
    ApplyThumbnailRange(range, true);
}

// The range is taken as given. OnInitialUpdate limits a stored value before the call, and the
// commands can yield only 0 to 2. The list's thumbnails are marked stale because they were drawn
// for the range in use before.
void CLayerTableView::ApplyThumbnailRange(int range, bool store)
{
    m_range = range;
    if (LayerTableViewState* state = GetViewState(); state && store)
        state->SetThumbnailRange(range);
    m_list->SetThumbnailRange(range);
    m_list->MarkThumbnailsStale();
    m_preview->SetRange(range);
}

// Works from m_selectionSnapshot and not from the list's present selection, so the snapshot must
// be updated before the call, as OnLayerListSelectionChanged does. The snapshot holds row numbers;
// the function passed along turns them into layer ids.
void CLayerTableView::ShowPreviewOfSelection()
{
    m_preview->ShowSelection(m_selectionSnapshot, m_list->GetFocusedRow(), [this](int row) { return m_list->GetLayerId(row); });
}

void CLayerTableView::OnComboPicked()
{
    Draw2dDocument* document = GetDrawDocument();
    const long id = m_combo->GetCurrentLayerId();
    if (document != nullptr && (id == -1 || document->GetLayerTable()->IsGroup(id)))
        ShowGroup(id);
}

// ---- layout and painting ----

void CLayerTableView::Layout()
{
    // Places the caption, combo and tool bar in one row and gives the rest to the list, or to the
    // preview and the strip. It has to run again when the size or the view type changes.
    const QRect client = rect().adjusted(3, 3, -3, -3);
    const QSize bar = m_toolBar->sizeHint();
    const int comboHeight = m_combo->sizeHint().height();
    const int rowHeight = std::max(bar.height(), comboHeight);
    QString text = m_caption->text();
    text.remove(QLatin1Char('&'));
    const int labelWidth = QFontMetrics(m_caption->font()).horizontalAdvance(text) + 1;
    const int labelLeft = client.left() + 2;
    m_caption->setGeometry(labelLeft, client.top(), labelWidth, comboHeight);
    const int labelRight = labelLeft + labelWidth;
    int comboLeft = labelRight + 2;
    // Values for a narrow view: the combo has a fixed width and the bar follows at a fixed
    // distance from the caption, even if its end then runs past the right edge.
    int comboWidth = NarrowComboWidth;
    int barLeft = labelRight + ComboRoom;
    if (bar.width() + labelWidth + ComboRoom < client.width()) {
        // QRect::right() is the last column inside, hence the + 1. In a view 306 wide the client
        // area covers columns 3 to 302; a bar 100 wide starts at 303 - 100 = 203 and ends at 302.
        // The combo takes what is left, up to 8 pixels before the bar.
        barLeft = client.right() + 1 - bar.width();
        comboWidth = std::max(0, barLeft - 8 - comboLeft);
    }
    // Combo and bar are centred on each other. With a combo 20 high and a bar 26 high the combo
    // starts 3 lower, and the list begins at 26 + 2 = 28 below the client top.
    const int comboTop = client.top() + (rowHeight - comboHeight) / 2;
    const int barTop = client.top() + (rowHeight - bar.height()) / 2;
    m_combo->setGeometry(comboLeft, comboTop, comboWidth, comboHeight);
    m_toolBar->setGeometry(barLeft, barTop, bar.width(), bar.height());
    const int listTop = std::max(comboTop + comboHeight, barTop + bar.height()) + 2;
    if (m_type != TypeEnlarged) {
        m_list->setGeometry(client.left(), listTop, client.width(), std::max(0, client.bottom() + 1 - listTop));
        return;
    }
    // One row of thumbnails at the bottom, the preview above it.
    QAbstractItemView* view = m_list->GetView();
    // The delegate is asked for its height with an invalid index, since the list may have no rows;
    // the strip's height must therefore not depend on a particular row.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    const int itemHeight = view->itemDelegate()->sizeHint(option, QModelIndex()).height();
    // Room for one item, the spacing, an edge of 2 on both sides and a horizontal scroll bar. An
    // item of 80 and a scroll bar of 17 give 80 + 8 + 4 + 17 = 109.
    const int stripHeight = itemHeight + 8 + 2 * 2 + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    // In a very low view the strip stops at the top of the list area instead of covering the combo
    // row, and the preview's height becomes 0.
    const int stripTop = std::max(client.bottom() + 1 - stripHeight, listTop);
    m_list->setGeometry(client.left(), stripTop, client.width(), std::max(0, client.bottom() + 1 - stripTop));
    m_preview->setGeometry(client.left(), listTop, client.width(), std::max(0, stripTop - 2 - listTop));
}

void CLayerTableView::resizeEvent(QResizeEvent* event)
{
    CKV2BaseView::resizeEvent(event);
    Layout();
}

void CLayerTableView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
}

// ---- context menus ----

QMenu* CLayerTableView::BuildContextMenu(bool onRow, QWidget* parent) const
{
    // Uses menu 224 for a row and 223 for the empty area. Null means that the resource was not
    // found. The caller takes charge of deleting the menu; ShowContextMenu does so through a
    // unique_ptr.
    const std::vector<MenuEntry>* entries = FindMenuResource(onRow ? 224 : 223);
    if (entries == nullptr)
        return nullptr;
    auto* menu = new QMenu(parent);
    pane::FillMenu(*menu, *entries);
    if (onRow) {
        const std::vector<int> rows = m_list->GetSelectedRows();
        // The add entries are kept for a single selected group, the same case in which AddLayer
        // puts the new layer inside the selected row.
        const bool oneGroup = rows.size() == 1 && m_list->HasSelectedGroup();
        const QList<QAction*> actions = menu->actions();
        // The size test keeps the indexes within a shorter menu. The list of actions was taken
        // before the first removal, so positions 6 to 8 still name the same entries while the menu
        // shrinks.
        if (!oneGroup && actions.size() > kItemMenuAddLast) {
            for (int i = kItemMenuAddLast; i >= kItemMenuAddFirst; --i)
                menu->removeAction(actions[i]);
        }
    }
    pane::UpdateMenu(*menu, [this](CCmdUI& cmdUI) { return OnUpdateCommand(cmdUI); });
    return menu;
}

void CLayerTableView::ShowContextMenu(const QPoint& viewportPoint, bool fromKeyboard)
{
    QWidget* viewport = m_list->GetView()->viewport();
    bool onRow = false;
    QPoint at = viewportPoint;
    if (fromKeyboard) {
        const int focused = m_list->GetFocusedRow();
        // A keyboard request has no useful pointer position, so the selection decides which menu
        // opens, and the focused row decides where. With the mouse, the row under the pointer
        // decides instead.
        onRow = !m_list->GetSelectedRows().empty();
        at = onRow && focused >= 0 ? m_list->GetPartRect(focused, CLayerListCtrl::HitMarker).center() : QPoint(0, 0);
        // The centre of a null rectangle is (0, 0), so that point is read as a row without a
        // marker area, and the middle of the whole item is used.
        if (onRow && focused >= 0 && at == QPoint(0, 0))
            at = m_list->GetItemRect(focused).center();
    } else {
        onRow = m_list->HitTest(viewportPoint) >= 0;
    }
    const std::unique_ptr<QMenu> menu(BuildContextMenu(onRow, this));
    if (!menu)
        return;
    // BuildContextMenu makes no connection to OnCommand, so the chosen id comes back here and is
    // run once. 0 means that nothing was chosen.
    const UINT command = DialogService::Current().TrackPopupMenu(menu.get(), viewport->mapToGlobal(at));
    if (command != 0)
        OnCommand(command);
}

void CLayerTableView::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted even when no menu follows, so that Qt does not pass the request on to the parent
    // widget.
    event->accept();
    // Only requests from the view itself or its list; the combo and toolbar keep theirs.
    QWidget* viewport = m_list->GetView()->viewport();
    const QPoint global = event->globalPos();
    QWidget* under = QApplication::widgetAt(global);
    // A position where Qt finds no widget of the application counts as the list while the list is
    // visible. Keyboard requests skip this test by position.
    const bool fromList = m_list->isVisible() && (under == nullptr || m_list->isAncestorOf(under) || under == m_list);
    const bool fromView = under == this;
    if (event->reason() != QContextMenuEvent::Keyboard && !fromList && !fromView)
        return;
    pane::Guarded("layer table", [&] {
        ShowContextMenu(viewport->mapFromGlobal(global), event->reason() == QContextMenuEvent::Keyboard);
    });
}

// ---- selection and properties ----

std::vector<long> CLayerTableView::GetSelectedIds() const
{
    return pane::SelectedIds(*m_list, [this](int row) { return m_list->GetLayerId(row); });
}

std::vector<long> CLayerTableView::RowsConcerned(int row) const
{
    return pane::ConcernedIds(*m_list, row, [this](int at) { return m_list->GetLayerId(at); });
}

// Replaces the selected groups by the layers inside them: group 10 holding layers 11 and 12,
// selected with layer 20, gives 11, 12, 20. GetChildLayerList gets the same array for each group,
// so this relies on its adding to the array without clearing it. Ids that no longer exist are left
// out, and an empty group adds nothing.
void CLayerTableView::GetConcernedLayers(CDWordArray& layers) const
{
    layers.RemoveAll();
    const Draw2dDocument* document = GetDrawDocument();
    if (document == nullptr)
        return;
    const LayerFeatureTable* table = document->GetLayerTable();
    for (long id : GetSelectedIds()) {
        if (table->IsGroup(id))
            table->GetChildLayerList(id, layers, TRUE);
        else if (table->IsExistLayerID(id))
            layers.Add(static_cast<DWORD>(id));
    }
}

// True when the test holds for each concerned layer, and false when there are none, for example
// with no document or only empty groups selected. With a test that always holds it therefore
// answers whether any layer is concerned, which OnUpdateCommand uses for enabling.
template <class Test>
bool CLayerTableView::EveryConcerned(Test test) const
{
    CDWordArray layers;
    GetConcernedLayers(layers);
    if (layers.GetSize() == 0)
        return false;
    for (INT_PTR i = 0; i < layers.GetSize(); ++i) {
        if (!test(IdAt(layers, i)))
            return false;
    }
    return true;
}

// An activate of 0 comes from selection and focus changes, 1 from the properties command. Each
// property object made for an id is owned by the unique_ptr handed back.
void CLayerTableView::ShowProperties(int activate)
{
    Draw2dDocument* document = GetDrawDocument();
    if (document == nullptr)
        return;
    pane::ShowPropertiesInBar(FeaturePropertyBase::KindLayer, GetSelectedIds(),
        [document](long id) { return std::unique_ptr<FeaturePropertyBase>(FeaturePropertyBase::CreateLayerFeatureProperty(document, id)); },
        activate, false);
}

void CLayerTableView::OnLayerListSelectionChanged()
{
    pane::Guarded("layer table", [this] {
        const std::vector<int> rows = m_list->GetSelectedRows();
        // This leaves the lambda and not the method, so the tool bar is still updated after a
        // report that brings no change.
        if (rows == m_selectionSnapshot)
            return;
        m_selectionSnapshot = rows;
        if (m_type == TypeEnlarged)
            ShowPreviewOfSelection();
        // While the focus is elsewhere the properties are left alone; OnLayerListFocus shows them
        // once the list gets the focus.
        if (m_list->HasListFocus())
            ShowProperties(0);
    });
    UpdateToolBar();
}

void CLayerTableView::OnLayerListFocus()
{
    pane::Guarded("layer table", [this] { ShowProperties(0); });
}

// ---- the list's calls ----

template <class Change>
void CLayerTableView::ChangeLayerOf(int row, Change change)
{
    // For changes to the layer of one row, whatever else is selected. A negative id means that the
    // row has no layer, and then no undo step is opened. The step lasts until the end of the
    // lambda and so encloses the change.
    pane::Guarded("layer table", [&] {
        Draw2dDocument* document = GetDrawDocument();
        const long id = m_list->GetLayerId(row);
        if (document == nullptr || id < 0)
            return;
        pane::UndoStep step(document);
        change(*document, id);
    });
}

template <class Change>
void CLayerTableView::ChangeLayersOf(int row, Change change)
{
    pane::Guarded("layer table", [&] {
        Draw2dDocument* document = GetDrawDocument();
        if (document == nullptr)
            return;
        // The ids are collected before the first change, because a change can bring a notice that
        // alters the rows. One undo step spans the loop, so the user takes back the change to
        // several layers at once.
        const std::vector<long> ids = RowsConcerned(row);
        pane::UndoStep step(document);
        for (long id : ids)
            change(*document, id);
    });
}

void CLayerTableView::OnLayerListCurrent(int row)
{
    ChangeLayerOf(row, [](Draw2dDocument& document, long id) { document.SetCurrentLayerID(id, 1); });
    UpdateToolBar();
}

void CLayerTableView::OnLayerListState(int row, int state)
{
    ChangeLayersOf(row, [state](Draw2dDocument& document, long id) {
        // The last argument asks the document to redraw, as SetOtherLayers shows with its redraw
        // value; SetLayerPrintable takes none.
        document.SetLayerState(id, static_cast<LayerFeatureState>(state), 1);
    });
    UpdateToolBar();
}

void CLayerTableView::OnLayerListHide(int row, int hide)
{
    ChangeLayersOf(row, [hide](Draw2dDocument& document, long id) { document.SetLayerHide(id, hide, 1); });
    UpdateToolBar();
}

void CLayerTableView::OnLayerListPrint(int row, int print)
{
    ChangeLayersOf(row, [print](Draw2dDocument& document, long id) { document.SetLayerPrintable(id, print); });
    UpdateToolBar();
}

void CLayerTableView::OnLayerListColor(int row, int colorNo)
{
    // Colour, line type and line width go to the row's own layer alone, while state, hiding and
    // printing go through ChangeLayersOf.
    ChangeLayerOf(row, [colorNo](Draw2dDocument& document, long id) {
        document.SetLayerColorNo(id, static_cast<short>(colorNo), 1);
    });
}

void CLayerTableView::OnLayerListLineType(int row, int lineTypeNo)
{
    ChangeLayerOf(row, [lineTypeNo](Draw2dDocument& document, long id) {
        document.SetLayerLineTypeNo(id, static_cast<short>(lineTypeNo), 1);
    });
}

void CLayerTableView::OnLayerListLineWidth(int row, int lineWidthNo)
{
    ChangeLayerOf(row, [lineWidthNo](Draw2dDocument& document, long id) {
        document.SetLayerLineWidthNo(id, static_cast<short>(lineWidthNo), 1);
    });
}

void CLayerTableView::OnLayerListDrop(int row, int position)
{
    pane::Guarded("layer table", [&] {
        const long target = m_list->GetLayerId(row);
        // The target is the layer of the row dropped on, while the layers moved are the selected
        // ones. Position is 0 for before, 1 for behind and 2 for inside the target.
        if (target >= 0)
            MoveSelected(target, position, false);
    });
    UpdateToolBar();
}

void CLayerTableView::OnLayerListColumnsResized()
{
    if (LayerTableViewState* state = GetViewState()) {
        CDWordArray widths;
        m_list->GetColumnWidths(widths);
        state->SetColumnWidths(widths);
    }
}

void CLayerTableView::OnLayerListEndLabelEdit(int row, const CString& text)
{
    // An empty or clashing name is refused by the document; the row keeps its name.
    ChangeLayerOf(row, [&text](Draw2dDocument& document, long id) { document.SetLayerName(id, text); });
}

void CLayerTableView::OnLayerListDoubleClick(int row)
{
    pane::Guarded("layer table", [&] {
        const LayerListItem* item = m_list->GetRow(row);
        // Opens a group and does nothing for a plain layer. The id is passed by value, which
        // matters because ShowGroup refills the list that the item belongs to.
        if (item != nullptr && item->m_group)
            ShowGroup(item->m_layerId);
    });
}

// ---- commands ----

void CLayerTableView::OnCommand(UINT id)
{
    pane::Guarded("layer table", [&] {
        Draw2dDocument* document = GetDrawDocument();
        switch (id) {
        case 34227:
            AddLayer(false);
            break;
        case 34228:
            AddLayer(true);
            break;
        case 34229:
            DeleteSelected();
            break;
        case 34230: {
            const std::vector<long> ids = GetSelectedIds();
            // Only a layer can be made current, so a group or a selection of several rows is
            // passed over even if the command arrives.
            if (document != nullptr && ids.size() == 1 && !document->GetLayerTable()->IsGroup(ids[0])) {
                pane::UndoStep step(document);
                document->SetCurrentLayerID(ids[0], 1);
            }
            break;
        }
        case 34234:
        case 34235:
        case 34236: {
            const std::vector<long> ids = GetSelectedIds();
            if (document == nullptr || ids.empty())
                break;
            pane::UndoStep step(document);
            // The command's distance from 34234 is the state, so 34235 sets state 1. The selected
            // ids are passed as they are, groups included, and are not replaced by the layers
            // inside them.
            for (long layer : ids)
                document->SetLayerState(layer, static_cast<LayerFeatureState>(id - 34234), 1);
            break;
        }
        case 34237:
            ToggleHide();
            break;
        case 34238:
            TogglePrint();
            break;
        case 34239: {
            const std::vector<int> rows = m_list->GetSelectedRows();
            if (rows.size() == 1) {
                // The permission and the focus come before EditLabel, which opens the editor in
                // the one selected row. The new name arrives later through
                // OnLayerListEndLabelEdit.
                m_list->SetLabelEditPermission(true);
                m_list->setFocus(Qt::OtherFocusReason);
                m_list->EditLabel(rows[0]);
            }
            break;
        }
        case 34240:
            ShowProperties(1);
            break;
        case 34241:
            MoveWithDialog();
            break;
        case 34242:
        case 34243:
        case 34244:
        case 34245:
        case 34246:
            SetOtherLayers(id);
            break;
        case 37266:
        case 37267:
        case 37268:
            SetTableViewType(static_cast<int>(id - 37266));
            break;
        case 37269:
        case 37270:
        case 37271:
            SetThumbnailRange(static_cast<int>(id - 37269));
            break;
        case 37272:
            // Goes up one level. At the top level, where m_shownGroup is -1, there is no parent to
            // ask for.
            if (m_shownGroup != -1 && document != nullptr)
                ShowGroup(document->GetLayerTable()->GetParentLayerID(m_shownGroup));
            break;
        case 37273:
            // Steps through the types in a circle: 0, 1, 2, and from 2 back to 0, since (2 + 1) %
            // 3 is 0.
            SetTableViewType((m_type + 1) % 3);
            break;
        default:
            break;
        }
    });
    UpdateToolBar();
}

// Serves the tool bar, its menus and the context menus, so a command looks the same in each. False
// means that the id is not one of this view's and that cmdUI was left untouched.
bool CLayerTableView::OnUpdateCommand(CCmdUI& cmdUI) const
{
    const Draw2dDocument* document = GetDrawDocument();
    const LayerFeatureTable* table = document ? document->GetLayerTable() : nullptr;
    const std::vector<long> ids = GetSelectedIds();
    switch (cmdUI.m_nID) {
    case 34227:
    case 34228:
        cmdUI.Enable(table != nullptr);
        return true;
    case 34229: {
        bool enable = table != nullptr && !ids.empty();
        const long current = document ? document->GetCurrentLayerID() : -1;
        // The current layer must not be deleted, neither as a selected row nor inside a selected
        // group at any depth. Testing enable in the loop condition also keeps a null table from
        // being used.
        for (size_t i = 0; enable && i < ids.size(); ++i) {
            if (ids[i] == current || (table->IsGroup(ids[i]) && table->IsChildLayerFeature(ids[i], current, TRUE)))
                enable = false;
        }
        cmdUI.Enable(enable);
        return true;
    }
    case 34230: {
        const bool layer = table != nullptr && ids.size() == 1 && !table->IsGroup(ids[0]);
        cmdUI.Enable(layer);
        cmdUI.SetCheck(layer && ids[0] == document->GetCurrentLayerID() ? 1 : 0);
        return true;
    }
    case 34234:
    case 34235:
    case 34236: {
        const auto state = static_cast<LayerFeatureState>(cmdUI.m_nID - 34234);
        const bool any = EveryConcerned([](long) { return true; });
        cmdUI.Enable(any);
        // The check mark needs the same state in each concerned layer; a mixed selection shows
        // none. Without a document there are no concerned layers, so "any" is false and the table
        // is not touched. The hide and print cases work the same way.
        cmdUI.SetCheck(any && EveryConcerned([&](long id) { return table->GetLayerState(id) == state; }) ? 1 : 0);
        return true;
    }
    case 34237: {
        const bool any = EveryConcerned([](long) { return true; });
        cmdUI.Enable(any);
        cmdUI.SetCheck(any && EveryConcerned([&](long id) { return table->IsLayerHide(id) != 0; }) ? 1 : 0);
        return true;
    }
    case 34238: {
        const bool any = EveryConcerned([](long) { return true; });
        cmdUI.Enable(any);
        cmdUI.SetCheck(any && EveryConcerned([&](long id) { return table->IsLayerPrintable(id) != 0; }) ? 1 : 0);
        return true;
    }
    case 34239:
        cmdUI.Enable(table != nullptr && ids.size() == 1);
        return true;
    case 34240:
        cmdUI.Enable(table != nullptr && !ids.empty());
        return true;
    case 34241:
        cmdUI.Enable(table != nullptr && table->GetLayerCount() >= 2 && !ids.empty());
        return true;
    case 34242:
    case 34243:
    case 34244:
    case 34245:
    case 34246: {
        CDWordArray layers;
        GetConcernedLayers(layers);
        // The "other layers" commands need some concerned layers and some others: 3 of 10 enables
        // them, 0 or 10 of 10 does not. SetOtherLayers makes the same test before acting.
        cmdUI.Enable(table != nullptr && layers.GetSize() != 0 && layers.GetSize() != table->GetLayerCount());
        return true;
    }
    case 37266:
    case 37267:
    case 37268:
        cmdUI.Enable(TRUE);
        cmdUI.SetCheck(m_type == static_cast<int>(cmdUI.m_nID - 37266) ? 1 : 0);
        return true;
    case 37269:
    case 37270:
    case 37271:
        cmdUI.Enable(TRUE);
        cmdUI.SetCheck(m_range == static_cast<int>(cmdUI.m_nID - 37269) ? 1 : 0);
        return true;
    case 37272:
        cmdUI.Enable(table != nullptr && m_shownGroup != -1);
        return true;
    case 37273:
    case 37274:
        cmdUI.Enable(TRUE);
        return true;
    default:
        return false;
    }
}

void CLayerTableView::UpdateToolBar()
{
    m_toolBar->UpdateButtons([this](CCmdUI& cmdUI) { return OnUpdateCommand(cmdUI); });
}

void CLayerTableView::AddLayer(bool group)
{
    Draw2dDocument* document = GetDrawDocument();
    if (document == nullptr)
        return;
    // The new entry goes into the shown group unless exactly one group is selected; then it goes
    // inside that one.
    long parent = m_shownGroup;
    bool fromRow = false;
    const std::vector<long> ids = GetSelectedIds();
    if (ids.size() == 1 && document->GetLayerTable()->IsGroup(ids[0])) {
        parent = ids[0];
        fromRow = true;
    }
    pane::UndoStep step(document);
    // Adding and making the new layer current share one undo step. -1 means that nothing was
    // added, and the view stays as it is.
    const long added = group ? document->AddLayerGroup(nullptr, parent) : document->AddLayer(nullptr, parent);
    if (added == -1)
        return;
    // The row itself came with the document's notice.
    if (fromRow)
        ShowGroup(parent);
    // A new layer becomes the current one; a new group does not, as only layers can be current.
    if (!group)
        document->SetCurrentLayerID(added, 1);
    m_list->SelectOnly(added);
    m_list->EnsureVisible(m_list->FindRow(added));
}

void CLayerTableView::DeleteSelected()
{
    Draw2dDocument* document = GetDrawDocument();
    // A copy of the ids, so the loops below are not disturbed when deletions remove rows from the
    // list.
    const std::vector<long> ids = GetSelectedIds();
    if (document == nullptr || ids.empty())
        return;
    DialogService& dialogs = DialogService::Current();
    const LayerFeatureTable* table = document->GetLayerTable();
    // Every row is checked before anything goes.
    for (long id : ids) {
        const CString name = table->GetLayerName(id);
        const CString components = ComponentNames(document, id);
        if (!components.IsEmpty()) {
            dialogs.MessageBox(this, ToQString(Message(kComponentWarning, name, components)), QStringLiteral("KV!!"),
                MB_OK | MB_ICONWARNING);
            return;
        }
        if (document->IsUsedDrawGroupLayerID(id)) {
            dialogs.MessageBox(this, ToQString(Message(kDrawGroupWarning, name)), QStringLiteral("KV!!"),
                MB_OK | MB_ICONWARNING);
            return;
        }
    }
    pane::UndoStep step(document);
    // Once set, the remaining layers are deleted without asking. With features in A, B, C and D,
    // the answers yes, no and delete all remove A, keep B, remove C and then D without a question.
    bool deleteAll = false;
    for (long id : ids) {
        if (!deleteAll && document->IsExistFeatureInLayer(id)) {
            CDeleteConfirmDialog dialog(this);
            dialog.m_title = CStringFromUtf8(kDeleteCaption);
            dialog.SetMessage(Message(kFeaturesQuestion, document->GetLayerTable()->GetLayerName(id)));
            const int answer = dialogs.DoModal(&dialog);
            // "No" keeps this layer and goes on with the next. An answer other than yes or delete
            // all ends the loop, but layers deleted before it stay deleted, within the same undo
            // step. Layers without features go without a question.
            if (answer == CDeleteConfirmDialog::ResultNo)
                continue;
            if (answer == CDeleteConfirmDialog::ResultDeleteAll)
                deleteAll = true;
            else if (answer != CDeleteConfirmDialog::ResultYes)
                break;
        }
        document->DeleteLayer(id, 1);
    }
}

void CLayerTableView::ToggleHide()
{
    Draw2dDocument* document = GetDrawDocument();
    const std::vector<long> ids = GetSelectedIds();
    if (document == nullptr || ids.empty())
        return;
    const LayerFeatureTable* table = document->GetLayerTable();
    // Shows the layers only if each concerned one is hidden, otherwise hides them. With two of
    // three hidden, the first call hides the third and the next call shows all three. The value is
    // fixed before the first change, so that the loop does not affect it.
    const int hide = EveryConcerned([table](long id) { return table->IsLayerHide(id) != 0; }) ? 0 : 1;
    pane::UndoStep step(document);
    for (long id : ids)
        document->SetLayerHide(id, hide, 1);
}

void CLayerTableView::TogglePrint()
{
    Draw2dDocument* document = GetDrawDocument();
    const std::vector<long> ids = GetSelectedIds();
    if (document == nullptr || ids.empty())
        return;
    const LayerFeatureTable* table = document->GetLayerTable();
    // A mixed selection first becomes printable as a whole; only when each concerned layer is
    // printable does the command turn printing off.
    const int print = EveryConcerned([table](long id) { return table->IsLayerPrintable(id) != 0; }) ? 0 : 1;
    pane::UndoStep step(document);
    for (long id : ids)
        document->SetLayerPrintable(id, print);
}

void CLayerTableView::SetOtherLayers(UINT command)
{
    Draw2dDocument* document = GetDrawDocument();
    if (document == nullptr)
        return;
    CDWordArray concerned;
    GetConcernedLayers(concerned);
    const LayerFeatureTable* table = document->GetLayerTable();
    if (concerned.GetSize() == 0 || concerned.GetSize() == table->GetLayerCount())
        return;
    CDWordArray order;
    table->GetDisplayOrderList(order);
    std::vector<long> others;
    // Collects the layers in display order that are not concerned. The equal-count test above has
    // already left if there can be no others.
    for (INT_PTR i = 0; i < order.GetSize(); ++i) {
        bool mine = false;
        for (INT_PTR j = 0; j < concerned.GetSize() && !mine; ++j)
            mine = concerned[j] == order[i];
        if (!mine)
            others.push_back(IdAt(order, i));
    }
    pane::UndoStep step(document);
    for (size_t i = 0; i < others.size(); ++i) {
        // The document redraws once, after the last layer.
        const int redraw = i + 1 == others.size() ? 1 : 0;
        switch (command) {
        case 34242:
        case 34243:
        case 34244:
            document->SetLayerState(others[i], static_cast<LayerFeatureState>(command - 34242), redraw);
            break;
        case 34245:
            document->SetLayerHide(others[i], 1, redraw);
            break;
        // Of the commands that OnCommand sends here this leaves 34246, which shows the other
        // layers again.
        default:
            document->SetLayerHide(others[i], 0, redraw);
            break;
        }
    }
}

void CLayerTableView::MoveSelected(long target, int position, bool focusList)
{
    Draw2dDocument* document = GetDrawDocument();
    const std::vector<long> ids = GetSelectedIds();
    if (document == nullptr || ids.empty())
        return;
    pane::UndoStep step(document);
    // The focus is remembered as a layer id and not as a row number, because the moves can reorder
    // or refill the rows.
    const int focusedRow = m_list->GetFocusedRow();
    const long focused = focusedRow >= 0 ? m_list->GetLayerId(focusedRow) : -1;
    switch (position) {
    // First to last, each directly before the target: moving A and B before T gives A T, then A B
    // T, so their order is kept.
    case 0:
        for (long id : ids)
            document->MoveBeforeLayer(id, target, 1);
        break;
    case 1:
        // Last to first: each lands directly behind the target, so the order is kept.
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
            document->MoveAfterLayer(*it, target, 1);
        break;
    case 2:
        for (long id : ids)
            document->MoveInLayer(id, target, -1, 1);
        break;
    default:
        return;
    }
    CDWordArray moved;
    for (long id : ids)
        moved.Add(static_cast<DWORD>(id));
    // A move can lead to ShowGroup through a notice, which selects the first row alone; the moved
    // layers are therefore selected again here.
    m_list->SelectLayers(moved);
    // The focused layer may have left the shown group, for instance by being moved into another
    // one. It then has no row, and the focus is not set.
    if (m_list->FindRow(focused) >= 0) {
        m_list->FocusLayer(focused);
        m_list->EnsureVisible(m_list->FindRow(focused));
    }
    if (focusList)
        m_list->setFocus(Qt::OtherFocusReason);
}

void CLayerTableView::MoveWithDialog()
{
    Draw2dDocument* document = GetDrawDocument();
    const std::vector<long> ids = GetSelectedIds();
    if (document == nullptr || ids.empty())
        return;
    CDWordArray moving;
    for (long id : ids)
        moving.Add(static_cast<DWORD>(id));
    long target = 0;
    int position = 0;
    // Target and position are used only after IDOK. The position has the same meaning as for a
    // drop, and the list takes the focus back after the dialog.
    if (DialogService::Current().ChooseLayerMove(this, document, moving, target, position) != IDOK)
        return;
    MoveSelected(target, position, true);
}

// ---- notices ----

void CLayerTableView::OnDocumentNotice(QObject*, NotifyInfoBase* notice)
{
    if (notice == nullptr)
        return;
    pane::Guarded("layer table", [&] {
        Draw2dDocument* document = GetDrawDocument();
        switch (notice->m_kind) {
        case NotifyInfoKindLayer: {
            const auto* info = dynamic_cast<const UpdatedLayerInfo*>(notice);
            // Layer notices of other documents are passed over. This return also skips the tool
            // bar update at the end of the lambda.
            if (info == nullptr || document == nullptr || notice->m_document != document)
                return;
            const LayerFeatureTable* table = document->GetLayerTable();
            switch (info->m_code) {
            case 1:
                // The second id is the group that received the layer. The search for an existing
                // row keeps a layer from being listed twice.
                if (info->m_secondID == m_shownGroup && m_list->FindRow(info->m_layerID) < 0)
                    m_list->AppendRowOf(info->m_layerID);
                break;
            case 2:
                if (info->m_secondID == m_shownGroup)
                    m_list->RemoveRow(info->m_layerID);
                else if (m_shownGroup != -1 && !table->IsGroup(m_shownGroup))
                    ShowGroup(table->GetParentLayerID(document->GetCurrentLayerID()));
                break;
            case 6:
                if (info->m_secondID == m_shownGroup)
                    m_list->MarkCurrent(info->m_layerID);
                break;
            case 7:
            case 8:
            case 9:
            case 10:
            case 11:
            case 12:
            case 13:
                // Changes of a layer's values refresh its row in place and keep the selection. For
                // a layer in G2 inside G1 the loop refreshes G2 and then G1, and ends at the top
                // level.
                m_list->RefreshRowOf(info->m_layerID);
                // A group's merged values follow its layers.
                for (long up = table->GetParentLayerID(info->m_layerID); up != -1 && table->IsGroup(up);
                     up = table->GetParentLayerID(up))
                    m_list->RefreshRowOf(up);
                break;
            default:
                // Other codes refill the whole list, which also resets the selection to the first
                // row. If the shown group is gone, the group of the current layer takes its place.
                ShowGroup(m_shownGroup != -1 && !table->IsGroup(m_shownGroup)
                        ? table->GetParentLayerID(document->GetCurrentLayerID())
                        : m_shownGroup);
                break;
            }
            break;
        }
        case NotifyInfoKindView:
            m_list->MarkThumbnailsStale();
            update();
            m_preview->Refresh();
            break;
        case NotifyInfoKindFeature:
            // Resets the list's feature counts; the pictures are marked stale by the view notice
            // above.
            m_list->ResetFeatureCounts();
            break;
        default:
            return;
        }
        UpdateToolBar();
    });
}
