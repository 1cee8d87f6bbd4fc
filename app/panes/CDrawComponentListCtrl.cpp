/*
 * Lists a document's component definitions sorted by name, with images rendered on demand, and
 * turns keys, double clicks and menu choices into command ids. Filling copies ids and names from
 * the definition table into rows; painting asks the model for an image, and the model calls back
 * into the view's image cache. User edits leave the rows alone: a typed name goes to the rename
 * handler and a command to the sender, and the rows change only through the model's own fill,
 * clear, insert, remove and rename calls. The view keeps a plain pointer to the document and reads
 * it again when rendering, so it needs another document or null before that one is destroyed.
 */
#include "CDrawComponentListCtrl.h"

#include "CommandRouter.h"
#include "Cp932.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawingManager.h"
#include "GdiplusImage.h"
#include "PaneSupport.h"
#include "ResourceTable.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

// ---- model ----

DrawComponentListModel::DrawComponentListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

DrawComponentListModel::~DrawComponentListModel() = default;

// Gives the row where the name belongs, counted as if the skipped row were already gone; a skip of
// -1 counts all rows. The rows must already be in the order that Fill sorts by, or the search ends
// in a wrong place.
int DrawComponentListModel::SortedRow(const QString& name, long id, int skip) const
{
    // Binary search over the rows but the one skipped; ties of names go by id.
    int low = 0;
    int high = static_cast<int>(m_rows.size()) - (skip >= 0 ? 1 : 0);
    while (low < high) {
        const int middle = (low + high) / 2;
        // Steps over the skipped row. With Arc, Bolt, Cap, Door and row 1 renamed to Cord, the
        // search sees Arc, Cap, Door: middle 1 reads row 2 (Cap, lower), middle 2 reads row 3
        // (Door, higher), and the result is 2.
        const Row& row = m_rows[static_cast<size_t>(skip >= 0 && middle >= skip ? middle + 1 : middle)];
        const int order = row.name.compare(name, Qt::CaseInsensitive);
        if (order < 0 || (order == 0 && row.id < id))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Rebuilds the rows inside a model reset, so views drop their selection and current item; a caller
// that wants them kept must select again.
void DrawComponentListModel::Fill(const Draw2dDocument* document)
{
    beginResetModel();
    m_rows.clear();
    const DrawComponent2dFeatureDefineTable* table = document ? document->GetComponentDefineTable() : nullptr;
    if (table != nullptr) {
        m_rows.reserve(static_cast<size_t>(table->GetComponentDefineCount()));
        for (int i = 0; i < table->GetComponentDefineCount(); ++i) {
            const DrawComponent2dFeatureDefine* define = table->GetComponentDefineByIndex(i);
            if (define != nullptr)
                m_rows.push_back({define->GetComponentId(), ToQString(define->GetComponentName())});
        }
        // Must stay the same order as in SortedRow, which searches these rows. The id decides
        // between names that differ only in case, so "Bolt" with id 3 comes before "bolt" with id
        // 7.
        std::sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) {
            const int order = a.name.compare(b.name, Qt::CaseInsensitive);
            return order < 0 || (order == 0 && a.id < b.id);
        });
    }
    endResetModel();
}

void DrawComponentListModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

// A linear search, because the rows are ordered by name and not by id.
int DrawComponentListModel::RowOf(long defineId) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id == defineId)
            return static_cast<int>(i);
    }
    return -1;
}

long DrawComponentListModel::IdAt(int row) const
{
    return row >= 0 && row < GetCount() ? m_rows[static_cast<size_t>(row)].id : -1;
}

int DrawComponentListModel::Insert(long defineId, const QString& name)
{
    // Keeps ids unique, so that RowOf has one answer: a repeated insert changes nothing.
    if (RowOf(defineId) >= 0)
        return -1;
    const int row = SortedRow(name, defineId, -1);
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(m_rows.begin() + row, Row{defineId, name});
    endInsertRows();
    return row;
}

int DrawComponentListModel::Remove(long defineId)
{
    const int row = RowOf(defineId);
    if (row < 0)
        return -1;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    return row;
}

// Finds the new place with the row itself left out, moves it if that place differs, and only then
// stores the name. A move, unlike a remove and insert, lets views keep the selection on the item.
int DrawComponentListModel::Rename(long defineId, const QString& name)
{
    const int row = RowOf(defineId);
    if (row < 0)
        return -1;
    const int target = SortedRow(name, defineId, row);
    // Moving row 1 to target 2 announces destination 3, while the insert after the erase uses 2. A
    // move upwards needs no such correction.
    if (target != row) {
        // beginMoveRows counts the destination before the row is taken out.
        beginMoveRows(QModelIndex(), row, row, QModelIndex(), target > row ? target + 1 : target);
        Row moved = m_rows[static_cast<size_t>(row)];
        m_rows.erase(m_rows.begin() + row);
        m_rows.insert(m_rows.begin() + target, moved);
        endMoveRows();
    }
    m_rows[static_cast<size_t>(target)].name = name;
    const QModelIndex changed = index(target);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
    return target;
}

int DrawComponentListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : GetCount();
}

QVariant DrawComponentListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= GetCount())
        return QVariant();
    const Row& row = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return row.name;
    case Qt::DecorationRole: {
        // Asked for while painting, so an image is rendered only for items the view wants to draw.
        if (!m_images)
            return QVariant();
        const QPixmap image = m_images(row.id);
        return image.isNull() ? QVariant() : QVariant(image);
    }
    case DefineIdRole:
        return QVariant::fromValue(static_cast<qlonglong>(row.id));
    default:
        return QVariant();
    }
}

bool DrawComponentListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= GetCount())
        return false;
    // The id is read before the handler runs, since the handler may lead to changes in the rows.
    const long id = m_rows[static_cast<size_t>(index.row())].id;
    // The row keeps its text: an accepted name comes back with the document's notice.
    if (m_rename)
        m_rename(id, value.toString());
    return false;
}

Qt::ItemFlags DrawComponentListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

// ---- thumbnail list ----

CDrawComponentThumbnailListCtrl::CDrawComponentThumbnailListCtrl(QWidget* parent)
    : QListView(parent)
{
    m_model = new DrawComponentListModel(this);
    // The model calls back into this view for images; as the view's child it does not outlive it.
    m_model->SetImageSource([this](long id) { return ImageOf(id); });
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No click or key opens the editor by itself; editing starts only through an explicit edit()
    // call.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setTextElideMode(Qt::ElideRight);
    SetLargeIcons(true);
}

CDrawComponentThumbnailListCtrl::~CDrawComponentThumbnailListCtrl() = default;

void CDrawComponentThumbnailListCtrl::SetDocument(const Draw2dDocument* document)
{
    m_document = document;
    Refill();
}

void CDrawComponentThumbnailListCtrl::Refill()
{
    // Images are keyed by definition id and size, not by document, so old ones could show for
    // equal ids in another document.
    m_images.clear();
    m_model->Fill(m_document);
}

void CDrawComponentThumbnailListCtrl::SetLargeIcons(bool large)
{
    m_large = large;
    // Every image is made again at the new size.
    m_images.clear();
    if (large) {
        setViewMode(QListView::IconMode);
        setIconSize(QSize(ThumbnailSize, ThumbnailSize));
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        setWordWrap(true);
        setSpacing(4);
        // The cell leaves room for two lines of text under the image: with a font height of 15 it
        // is 80 wide and 48 + 30 + 8 = 86 high.
        setGridSize(QSize(ThumbnailSize + 32, ThumbnailSize + 2 * fontMetrics().height() + 8));
    } else {
        setViewMode(QListView::ListMode);
        setIconSize(QSize(SmallImageSize, SmallImageSize));
        setFlow(QListView::TopToBottom);
        setWrapping(false);
        setWordWrap(false);
        setSpacing(0);
        // An empty size turns the grid off, so rows take their own height.
        setGridSize(QSize());
    }
    // Icon mode by default lets the user drag items about; static movement keeps them in sorted
    // order.
    setMovement(QListView::Static);
    viewport()->update();
}

void CDrawComponentThumbnailListCtrl::RedrawAllItems()
{
    m_images.clear();
    viewport()->update();
}

// Looks in the cache first, then renders from the document's table. Without a document or
// definition the result is a null pixmap, which the model passes on as no image.
QPixmap CDrawComponentThumbnailListCtrl::ImageOf(long defineId)
{
    const int size = m_large ? ThumbnailSize : SmallImageSize;
    const auto key = std::make_pair(defineId, size);
    const auto found = m_images.find(key);
    if (found != m_images.end())
        return found->second;
    QPixmap image;
    const DrawComponent2dFeatureDefineTable* table = m_document ? m_document->GetComponentDefineTable() : nullptr;
    const DrawComponent2dFeatureDefine* define = table ? table->GetComponentDefine(defineId) : nullptr;
    if (define != nullptr) {
        // Counts attempts, including those that give no picture; cache hits are not counted.
        ++m_renders;
        std::unique_ptr<Gdiplus::Bitmap> bitmap(
            DrawingManager::CreateDrawComponentDefineImage(m_document, define, nullptr, size, size, RGB(255, 255, 255)));
        if (bitmap) {
            QImage picture = bitmap->GetQImage();
            if (!picture.isNull()) {
                picture.convertTo(QImage::Format_RGB32);
                image = QPixmap::fromImage(std::move(picture));
            }
        }
    }
    // One that cannot be made is kept too: it is not tried again at every paint.
    m_images.emplace(key, image);
    return image;
}

long CDrawComponentThumbnailListCtrl::GetSelectedId() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    return rows.isEmpty() ? -1 : m_model->IdAt(rows.first().row());
}

int CDrawComponentThumbnailListCtrl::SelectDefine(long defineId)
{
    const int row = m_model->RowOf(defineId);
    if (row < 0)
        return 0;
    SelectRow(row);
    return 1;
}

void CDrawComponentThumbnailListCtrl::SelectRow(int row)
{
    if (m_model->GetCount() == 0)
        return;
    // Clamping lets a caller reselect after a removal: row 4 in a list now 4 long becomes row 3.
    if (row >= m_model->GetCount())
        row = m_model->GetCount() - 1;
    if (row < 0)
        row = 0;
    const QModelIndex index = m_model->index(row);
    setCurrentIndex(index);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

// ---- the bar's list ----

CDrawComponentListCtrl::CDrawComponentListCtrl(QWidget* parent)
    : CDrawComponentThumbnailListCtrl(parent)
{
    setObjectName(QString::number(ListId));
}

CDrawComponentListCtrl::~CDrawComponentListCtrl() = default;

int CDrawComponentListCtrl::EditSelectedLabel()
{
    const int row = GetModel()->RowOf(GetSelectedId());
    if (row < 0)
        return 0;
    const QModelIndex index = GetModel()->index(row);
    // GetEditControl looks the editor up by the current index, so the edited item has to be the
    // current one.
    setCurrentIndex(index);
    edit(index);
    // Also 0 when the view did not open an editor for the item.
    return state() == QAbstractItemView::EditingState ? 1 : 0;
}

QWidget* CDrawComponentListCtrl::GetEditControl() const
{
    return state() == QAbstractItemView::EditingState ? indexWidget(currentIndex()) : nullptr;
}

// Queues the command so that it runs from the event loop, after the key handler has returned. With
// the list as context object, a command still waiting when the list is destroyed is dropped.
void CDrawComponentListCtrl::Post(UINT id)
{
    QMetaObject::invokeMethod(
        this, [this, id] {
            if (m_send)
                pane::Guarded("component list", [&] { m_send(id); });
        },
        Qt::QueuedConnection);
}

void CDrawComponentListCtrl::keyPressEvent(QKeyEvent* event)
{
    // While a label is being edited, or with a modifier held, the keys keep their usual meaning.
    if (state() != QAbstractItemView::EditingState && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Delete) {
            event->accept();
            Post(34429);
            return;
        }
        if (event->key() == Qt::Key_F2) {
            event->accept();
            Post(34430);
            return;
        }
    }
    CDrawComponentThumbnailListCtrl::keyPressEvent(event);
}

void CDrawComponentListCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted even when no item is hit, so the event does not go on to the parent widget.
    event->accept();
    QModelIndex index;
    QPoint point = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        index = indexAt(event->pos());
    } else {
        // Opened from the keyboard there is no useful mouse position, so the menu belongs to the
        // current item and appears at its centre.
        index = currentIndex();
        if (index.isValid())
            point = viewport()->mapToGlobal(visualRect(index).center());
    }
    if (!index.isValid())
        return;
    // Selected before the menu is filled, so that the update handler and the chosen command find
    // this item as the selection.
    SelectRow(index.row());
    pane::Guarded("component list", [&] {
        QMenu menu(this);
        pane::FillMenu(menu, GetDrawComponentListItemMenuResource());
        for (QAction* action : menu.actions()) {
            if (action->isSeparator() || !m_update)
                continue;
            CCmdUI cmdUI;
            cmdUI.m_nID = action->data().toUInt();
            // An entry the handler does not answer for keeps the state it was filled with.
            if (m_update(cmdUI))
                action->setEnabled(cmdUI.m_bEnabled);
        }
        const UINT command = DialogService::Current().TrackPopupMenu(&menu, point);
        // A 0 means nothing was chosen. The command is sent directly, once the menu call has
        // returned.
        if (command != 0 && m_send)
            m_send(command);
    });
}

void CDrawComponentListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Other buttons and empty space get the base class's handling.
    if (event->button() != Qt::LeftButton || !index.isValid()) {
        CDrawComponentThumbnailListCtrl::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    // Selected first, because the command carries only its id and not the item.
    SelectRow(index.row());
    if (m_send)
        pane::Guarded("component list", [&] { m_send(34434); });
}
