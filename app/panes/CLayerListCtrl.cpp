/*
 * Lists the child layers and groups of one layer group, as a report or as icons, over one model
 * and one selection shared by both views. Row values are copied from the document's layer table,
 * while thumbnails and feature counts are made on demand and cached in the row. Picks, finished
 * label edits, column resizes and selection changes do not alter the document here: they are
 * handed to the owner through Post and PostWithoutRow. An open picker remembers its layer by id,
 * and actions that move or remove its cell close it first.
 */
#include "CLayerListCtrl.h"

#include "CLayerListCtrlViews.h"
#include "CSelectColorComboBox.h"
#include "CSelectLineTypeComboBox.h"
#include "CSelectLineWidthComboBox.h"
#include "ColorFeatureTable.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawingManager.h"
#include "GdiplusImage.h"
#include "LayerFeature.h"
#include "LayerFeatureTable.h"
#include "LayerListItem.h"
#include "LayerListOwner.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "PaneImages.h"
#include "PaneListInput.h"
#include "PaneListSupport.h"
#include "PaneSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>

#include <algorithm>
#include <unordered_set>

namespace {

const int kDefaultColumnWidths[CLayerListCtrl::ColumnCount] = {150, 50, 50, 70, 50, 70, 50, 70};

// A tip line longer than this many bytes is cut.
constexpr int kTipLineBytes = 64;

QColor ToQColor(COLORREF color)
{
    // COLORREF keeps red in its low byte, while a QRgb keeps blue there, so the channels are
    // passed one by one.
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

CString Utf8(const char* text)
{
    return CStringFromUtf8(text);
}

// The line cut after its last whole CP932 character within the byte limit, then "...".
CString CutTipLine(const CString& line)
{
    if (line.GetLength() <= kTipLineBytes)
        return line;
    // Walks whole characters, since a cut at a fixed byte could split a two-byte one. One
    // single-byte character and 31 double ones make 63 bytes; the next double would reach 65, so
    // the cut falls at 63. A lead byte at the very end counts as one byte.
    int end = 0;
    while (end < line.GetLength()) {
        const int step = IsCp932LeadByte(static_cast<BYTE>(line[end])) && end + 1 < line.GetLength() ? 2 : 1;
        if (end + step > kTipLineBytes)
            break;
        end += step;
    }
    return line.Left(end) + "...";
}

// The picture with its background pixels made transparent, so that a group's folder shows
// through between its features.
QImage ClearBackground(QImage image, COLORREF background)
{
    image = std::move(image).convertToFormat(QImage::Format_ARGB32);
    // The alpha is masked off on both sides, so pixels are matched by their exact colour alone.
    const QRgb ground = ToQColor(background).rgb() & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == ground)
                line[x] = 0;
        }
    }
    return image;
}

} // namespace

CLayerListCtrl::CLayerListCtrl(QWidget* parent)
    : QWidget(parent)
    , m_columnWidths(std::begin(kDefaultColumnWidths), std::end(kDefaultColumnWidths))
{
    setObjectName(QString::number(ControlId));
    UpdateBoldFont();
    m_model = new Model(this);
    m_reportView = new ReportView(this);
    m_iconView = new IconView(this);
    m_reportView->setModel(m_model);
    m_iconView->setModel(m_model);
    // One selection for both views.
    QItemSelectionModel* own = m_iconView->selectionModel();
    // Setting another selection model does not delete the one the view made for itself, so that
    // one is fetched beforehand and deleted afterwards.
    m_iconView->setSelectionModel(m_reportView->selectionModel());
    delete own;
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_reportView), static_cast<QAbstractItemView*>(m_iconView)})
        view->setItemDelegate(new Delegate(this)); // one each: an editor reports to its own view
    // One connection is enough for both views, because the selection model is shared.
    connect(m_reportView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { OnSelectionChanged(); });

    QHeaderView* header = m_reportView->header();
    // The list sizes a column on a divider double click by its own texts.
    disconnect(header, SIGNAL(sectionHandleDoubleClicked(int)), m_reportView, SLOT(resizeColumnToContents(int)));
    connect(header, &QHeaderView::sectionHandleDoubleClicked, this, [this](int column) { AutoSizeColumn(column); });
    // This signal also comes for resizes made by code; OnSectionResized tells a user's drag by the
    // press that the event filter saw.
    connect(header, &QHeaderView::sectionResized, this,
        [this](int column, int oldSize, int newSize) { OnSectionResized(column, oldSize, newSize); });
    // The header reports each step of a drag but not its end, so presses and releases are watched
    // on its viewport.
    header->viewport()->installEventFilter(this);

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_reportView);
    m_stack->addWidget(m_iconView);
    setFocusProxy(m_reportView);

    m_dragTimer = new QTimer(this);
    m_dragTimer->setInterval(DragTimerInterval);
    connect(m_dragTimer, &QTimer::timeout, this, &CLayerListCtrl::OnDragTimer);
    m_editTimer = new QTimer(this);
    m_editTimer->setSingleShot(true);
    connect(m_editTimer, &QTimer::timeout, this, [this] {
        // The waiting row is taken and cleared before the editor opens, so no old row is left
        // behind.
        const int row = m_editTimerRow;
        m_editTimerRow = -1;
        EditLabel(row);
    });
    // Any focus change in the application may mean that the user has left the picker.
    connect(qApp, &QApplication::focusChanged, this, [this] { SchedulePickerCheck(); });
    SetReportView();
}

CLayerListCtrl::~CLayerListCtrl()
{
    // The views go first, while the rows they might ask for still stand.
    delete m_picker;
    delete m_reportView;
    delete m_iconView;
    // changeEvent and eventFilter test this pointer before they touch the views.
    m_reportView = nullptr;
    m_iconView = nullptr;
}

// An owner set explicitly wins over the parent widget, which serves only when it implements
// LayerListOwner. The result can be null.
LayerListOwner* CLayerListCtrl::GetOwner() const
{
    return m_owner != nullptr ? m_owner : dynamic_cast<LayerListOwner*>(parentWidget());
}

// ---- rows

LayerListItem* CLayerListCtrl::Row(int row) const
{
    // The bounds check for row access: any index outside the list, including the -1 of FindRow,
    // gives null, so a lookup by id can be passed straight in.
    return row >= 0 && row < GetRowCount() ? m_rows[static_cast<size_t>(row)].get() : nullptr;
}

const LayerListItem* CLayerListCtrl::GetRow(int row) const
{
    return Row(row);
}

long CLayerListCtrl::GetLayerId(int row) const
{
    const LayerListItem* item = Row(row);
    return item != nullptr ? item->m_layerId : -1;
}

// A plain search on each call, since an index holds only until the next fill or removal. An
// unknown id gives -1.
int CLayerListCtrl::FindRow(long id) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i]->m_layerId == id)
            return static_cast<int>(i);
    }
    return -1;
}

// Copies what the table says about one id into values. Without a document, a table or an entry it
// returns FALSE and leaves values untouched. A layer is read from its own entry, a group from the
// table's summaries over its layers.
BOOL CLayerListCtrl::MakeRowValues(long id, LayerListItem& values) const
{
    const LayerFeatureTable* table = m_document != nullptr ? m_document->GetLayerTable() : nullptr;
    const LayerFeature* entry = table != nullptr ? table->GetLayerFeature(id) : nullptr;
    if (entry == nullptr)
        return FALSE;
    values = LayerListItem();
    values.m_layerId = id;
    values.m_name = entry->GetLayerName();
    if (!entry->IsGroup()) {
        values.m_state = entry->GetLayerState();
        values.m_colorNo = entry->GetColorNo();
        values.m_lineTypeNo = entry->GetLineTypeNo();
        values.m_lineWidthNo = entry->GetLineWidthNo();
        values.m_hide = entry->IsHide() ? 1 : 0;
        values.m_print = entry->IsPrintable() ? 1 : 0;
        values.m_displayOrder = table->GetLayerDisplayOrder(id);
        return TRUE;
    }
    values.m_group = TRUE;
    // A group without layers has nothing to sum up: its fields keep the defaults of a new item and
    // m_groupHasLayers stays unset.
    if (table->GetChildLayerCount(id, TRUE) == 0)
        return TRUE;
    values.m_groupHasLayers = TRUE;
    values.m_state = table->GetLayerGroupState(id);
    values.m_colorNo = table->GetLayerGroupColorNo(id);
    values.m_lineTypeNo = table->GetLayerGroupLineTypeNo(id);
    values.m_lineWidthNo = table->GetLayerGroupLineWidthNo(id);
    values.m_hide = table->GetLayerGroupHide(id);
    values.m_print = table->GetLayerGroupPrintable(id);
    return TRUE;
}

// Replaces the rows by the direct children of the group. When the id is not a group or there is no
// table, it returns 0 and the old rows stay.
int CLayerListCtrl::FillGroup(long groupId)
{
    const LayerFeatureTable* table = m_document != nullptr ? m_document->GetLayerTable() : nullptr;
    if (table == nullptr || !table->IsGroup(groupId))
        return 0;
    // The picker and a drag refer to rows that are about to go, so both end before the reset.
    ClosePicker();
    CancelDrag();
    const long current = m_document->GetCurrentLayerID();
    // The rows may change only between the begin and end calls, or the views would hold indexes to
    // rows that no longer exist.
    m_model->beginResetModel();
    m_rows.clear();
    m_shownGroup = groupId;
    const int count = table->GetChildLayerFeatureCount(groupId);
    m_rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<LayerListItem>();
        // A child whose entry cannot be read is left out, so there may be fewer rows than
        // children.
        if (!MakeRowValues(table->GetChildLayerID(groupId, i), *item))
            continue;
        // A group row is not marked here, even if its id were the current one.
        item->m_current = item->m_layerId == current && !item->m_group;
        m_rows.push_back(std::move(item));
    }
    m_model->endResetModel();
    return 1;
}

int CLayerListCtrl::AppendRow(const LayerListItem& values)
{
    auto item = std::make_unique<LayerListItem>(values);
    // The copy gives up what belonged to its source: the picture, the current mark and the count
    // are reset. A count of -1 means not counted yet.
    item->m_thumbnailStale = TRUE;
    item->m_thumbnail = QPixmap();
    item->m_current = FALSE;
    item->m_featureCount = -1;
    const int row = GetRowCount();
    // The model must be told the new row's index before the row is added.
    m_model->beginInsertRows(QModelIndex(), row, row);
    m_rows.push_back(std::move(item));
    m_model->endInsertRows();
    return row;
}

int CLayerListCtrl::AppendRowOf(long id)
{
    LayerListItem values;
    if (!MakeRowValues(id, values))
        return -1;
    return AppendRow(values);
}

// Copies the table's values into the existing row and repaints it. The thumbnail, the count and
// the current mark stay; MarkThumbnailsStale and ResetFeatureCounts exist for the first two.
int CLayerListCtrl::UpdateRow(long id, const LayerListItem& values)
{
    const int row = FindRow(id);
    LayerListItem* item = Row(row);
    if (item == nullptr)
        return 0;
    item->m_name = values.m_name;
    item->m_state = values.m_state;
    item->m_colorNo = values.m_colorNo;
    item->m_lineTypeNo = values.m_lineTypeNo;
    item->m_lineWidthNo = values.m_lineWidthNo;
    item->m_displayOrder = -1;
    item->m_hide = values.m_hide;
    item->m_print = values.m_print;
    item->m_group = values.m_group;
    item->m_groupHasLayers = values.m_groupHasLayers;
    RepaintRow(row);
    return 1;
}

int CLayerListCtrl::RefreshRowOf(long id)
{
    LayerListItem values;
    // The row is looked up first, so the table is not read for a layer that is not listed.
    if (FindRow(id) < 0 || !MakeRowValues(id, values))
        return 0;
    return UpdateRow(id, values);
}

int CLayerListCtrl::RemoveRow(long id)
{
    const int row = FindRow(id);
    if (row < 0)
        return 0;
    // A picker on another row stays open, as it finds its row by id. One on this row would be left
    // over a cell that is gone.
    if (id == m_editedLayerId)
        ClosePicker();
    m_model->beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    m_model->endRemoveRows();
    return 1;
}

// Moves the current mark to the row with this id and repaints only rows whose mark changes. The
// result is 1 when a row has the id, even if it was marked before. With 0, no row keeps the mark.
int CLayerListCtrl::MarkCurrent(long layerId)
{
    int marked = 0;
    for (int row = 0; row < GetRowCount(); ++row) {
        LayerListItem* item = Row(row);
        const BOOL current = item->m_layerId == layerId ? TRUE : FALSE;
        marked |= current;
        if (item->m_current != current) {
            item->m_current = current;
            RepaintRow(row);
        }
    }
    return marked;
}

// Draws nothing itself. The views are told to repaint, and GetThumbnail then renders a picture
// when one is asked for.
void CLayerListCtrl::MarkThumbnailsStale()
{
    for (const auto& item : m_rows)
        item->m_thumbnailStale = TRUE;
    // An empty list has no last row to name in the signal.
    if (!m_rows.empty())
        emit m_model->dataChanged(m_model->index(0, 0), m_model->index(GetRowCount() - 1, ColumnCount - 1));
}

void CLayerListCtrl::ResetFeatureCounts()
{
    for (const auto& item : m_rows)
        item->m_featureCount = -1;
    // The counts stand in the last column, so only that one is repainted.
    RepaintColumn(ColumnCount - 1);
}

void CLayerListCtrl::RepaintRow(int row)
{
    emit m_model->dataChanged(m_model->index(row, 0), m_model->index(row, ColumnCount - 1));
}

void CLayerListCtrl::RepaintColumn(int column)
{
    if (!m_rows.empty())
        emit m_model->dataChanged(m_model->index(0, column), m_model->index(GetRowCount() - 1, column));
}

// ---- thumbnails and counts

void CLayerListCtrl::SetThumbnailRange(int range)
{
    m_thumbnailRange = range;
    MarkThumbnailsStale();
}

void CLayerListCtrl::SetThumbnailBackColor(COLORREF color)
{
    // Setting the same colour again keeps the cached pictures.
    if (color == m_thumbnailBackColor)
        return;
    m_thumbnailBackColor = color;
    MarkThumbnailsStale();
}

QPixmap CLayerListCtrl::GetThumbnail(int row)
{
    LayerListItem* item = Row(row);
    if (item == nullptr)
        return QPixmap();
    // Rendering goes through the document's features, so it is done once and the picture is kept
    // until it is marked stale.
    if (item->m_thumbnailStale) {
        item->m_thumbnail = RenderThumbnail(*item);
        item->m_thumbnailStale = FALSE;
    }
    return item->m_thumbnail;
}

// Paints in layers from back to front: background, the folder for a group, the features, and the
// grey frame last so that nothing covers it.
QPixmap CLayerListCtrl::RenderThumbnail(const LayerListItem& item)
{
    constexpr int w = ThumbnailWidth;
    constexpr int h = ThumbnailHeight;
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(ToQColor(m_thumbnailBackColor));
    QPainter painter(&image);
    if (item.m_group)
        painter.drawPixmap(QRect(2, 2, w - 4, h - 4), LoadPaneBitmap(IDB_LAYER_FOLDER));
    CDWordArray layers;
    // A layer is drawn alone, a group with the layers the table lists for it. An empty list leaves
    // just the background, the folder and the frame.
    if (!item.m_group)
        layers.Add(static_cast<DWORD>(item.m_layerId));
    else if (const LayerFeatureTable* table = m_document != nullptr ? m_document->GetLayerTable() : nullptr)
        table->GetChildLayerList(item.m_layerId, layers, TRUE);
    if (layers.GetSize() > 0) {
        // Drawn at 6, 16, the features keep 6 pixels free at the left, right and bottom and 16 at
        // the top, hence the width less 12 and the height less 22.
        QImage features = RenderLayerImage(layers, pane::ImageRangeType(m_thumbnailRange), w - 12, h - 22);
        // The feature picture comes with a filled background, which would hide the folder beneath
        // it.
        if (!features.isNull() && item.m_group)
            features = ClearBackground(std::move(features), m_thumbnailBackColor);
        if (!features.isNull())
            painter.drawImage(6, 16, features);
    }
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel beyond the given size, so w - 1 and h - 1 put the frame on
    // the outermost pixels.
    painter.drawRect(0, 0, w - 1, h - 1);
    // The painter must let go of the image before it is converted.
    painter.end();
    return QPixmap::fromImage(image);
}

QImage CLayerListCtrl::RenderLayerImage(const CDWordArray& layerIds, int rangeType, int width, int height)
{
    // The bitmap is owned here and goes at the return, so the image is copied out of it. When none
    // is made the result is a null image, which RenderThumbnail leaves out.
    std::unique_ptr<Gdiplus::Bitmap> bitmap(DrawingManager::CreateLayerFeatureImage(
        m_document, layerIds, rangeType, nullptr, width, height, m_thumbnailBackColor, 1));
    return bitmap != nullptr ? bitmap->GetQImage().copy() : QImage();
}

int CLayerListCtrl::GetFeatureCount(int row)
{
    LayerListItem* item = Row(row);
    if (item == nullptr || item->m_group)
        return -1;
    // Only a negative count means unknown. A layer without features is stored as 0 and not counted
    // again.
    if (item->m_featureCount < 0)
        item->m_featureCount = CountFeatures(item->m_layerId);
    return item->m_featureCount;
}

int CLayerListCtrl::CountFeatures(long layerId) const
{
    return m_document != nullptr ? m_document->GetFeatureCountByLayer(layerId) : 0;
}

// ---- columns

void CLayerListCtrl::GetColumnWidths(CDWordArray& widths) const
{
    widths.RemoveAll();
    for (int width : m_columnWidths)
        widths.Add(static_cast<DWORD>(width));
}

// Takes the widths only when there is one for each column; otherwise it returns 0 and changes
// nothing.
int CLayerListCtrl::SetColumnWidths(const CDWordArray& widths)
{
    if (widths.GetSize() != ColumnCount)
        return 0;
    for (int i = 0; i < ColumnCount; ++i)
        m_columnWidths[static_cast<size_t>(i)] = static_cast<int>(widths[i]);
    // In the icon kinds the widths are only stored; SetReportView applies them on the way back.
    if (m_viewKind == ViewReport)
        ApplyColumnWidths();
    return 1;
}

void CLayerListCtrl::ApplyColumnWidths()
{
    QHeaderView* header = m_reportView->header();
    // With its signals blocked the header does not tell the tree view of the new sizes either, so
    // the viewport is repainted by hand below.
    const QSignalBlocker blocker(header);
    for (int i = 0; i < ColumnCount; ++i)
        header->resizeSection(i, m_columnWidths[static_cast<size_t>(i)]);
    m_reportView->viewport()->update();
}

// Reads the sizes back from the header, which may have held a requested width to its own limits.
void CLayerListCtrl::StoreColumnWidths()
{
    QHeaderView* header = m_reportView->header();
    for (int i = 0; i < ColumnCount; ++i)
        m_columnWidths[static_cast<size_t>(i)] = header->sectionSize(i);
}

void CLayerListCtrl::OnSectionResized(int, int, int)
{
    // Without a mouse press in the header the change came from code and is not the user's.
    if (!m_headerPressed)
        return;
    // The first step of a drag closes the picker, because its cell is about to move.
    if (!m_headerResized)
        ClosePicker();
    m_headerResized = true;
}

void CLayerListCtrl::OnHeaderPressed(const QPoint& point)
{
    m_headerPressed = true;
    m_headerResized = false;
    // A press on a divider begins a resize.
    QHeaderView* header = m_reportView->header();
    const int x = point.x();
    for (int i = 0; i < ColumnCount; ++i) {
        // A divider counts within 4 pixels on either side: with unscrolled widths 150 and 50 the
        // edges are 150 and 200, so a press at 147 is on the first and one at 140 on none.
        const int edge = header->sectionViewportPosition(i) + header->sectionSize(i);
        if (std::abs(x - edge) <= 4)
            ClosePicker();
    }
}

void CLayerListCtrl::OnHeaderReleased()
{
    const bool resized = m_headerResized;
    m_headerPressed = false;
    m_headerResized = false;
    // A click that moved no divider is not reported. A drag is reported once, at its end.
    if (!resized)
        return;
    StoreColumnWidths();
    PostWithoutRow([](LayerListOwner& owner) { owner.OnLayerListColumnsResized(); });
}

// Gives the width that fits the header and the column's texts in the list's font. The header's
// text plus one widest character is the lower bound, so an empty list still gets a readable
// column. A column outside the range gives 0.
int CLayerListCtrl::GetAutoSizeWidth(int column) const
{
    if (column < 0 || column >= ColumnCount)
        return 0;
    const QFontMetrics metrics(font());
    const int maxChar = metrics.maxWidth();
    const int averageChar = metrics.averageCharWidth();
    const QString header = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    int width = metrics.horizontalAdvance(header) + maxChar;
    // Raises the width to the widest row text plus the given room. A null string means that the
    // row shows nothing and is passed over. With a widest character of 14 pixels, a name of 80
    // asks for 80 + 14 + 16 = 110.
    auto widest = [&](int extra, auto text) {
        for (int row = 0; row < GetRowCount(); ++row) {
            const QString value = text(*Row(row), row);
            if (!value.isNull())
                width = std::max(width, metrics.horizontalAdvance(value) + extra);
        }
    };
    const ColorFeatureTable* colors = m_document != nullptr ? m_document->GetColorFeatureTable() : nullptr;
    const LineTypeFeatureTable* lineTypes = m_document != nullptr ? m_document->GetLineTypeFeatureTable() : nullptr;
    const LineWidthFeatureTable* lineWidths = m_document != nullptr ? m_document->GetLineWidthFeatureTable() : nullptr;
    switch (column) {
    case 0:
        widest(maxChar + 16, [](const LayerListItem& item, int) { return ToQString(item.m_name); });
        break;
    case 1:
        // Measured by the longest state text instead of the rows, so the width does not depend on
        // the states now shown.
        width = std::max(width, metrics.horizontalAdvance(QString::fromUtf8("非表示")) + averageChar + 16);
        break;
    case 3:
        widest(maxChar + 20, [colors](const LayerListItem& item, int) {
            // A row without a colour, or with a number outside the table, adds no text to the
            // measure.
            if (item.m_colorNo == -1 || colors == nullptr || item.m_colorNo < 0 || item.m_colorNo >= colors->GetColorSize())
                return QString();
            return QString::number(item.m_colorNo) + QStringLiteral(": ") + ToQString(colors->GetColorName(item.m_colorNo));
        });
        break;
    case 4:
        widest(maxChar, [lineTypes](const LayerListItem& item, int) {
            CString name;
            if (item.m_lineTypeNo == -1 || lineTypes == nullptr)
                return QString();
            lineTypes->GetLineTypeName(item.m_lineTypeNo, name);
            return QString::number(item.m_lineTypeNo) + QStringLiteral(": ") + ToQString(name);
        });
        break;
    case 5:
        widest(maxChar, [lineWidths](const LayerListItem& item, int) {
            if (item.m_lineWidthNo < 0 || lineWidths == nullptr || item.m_lineWidthNo >= lineWidths->GetLineWidthSize())
                return QString();
            // A width of 0.25 with number 2 is measured as "2: 0.25".
            return QString::number(item.m_lineWidthNo) + QStringLiteral(": ")
                + QString::number(lineWidths->GetLineWidth(item.m_lineWidthNo), 'f', 2);
        });
        break;
    case 7:
        widest(averageChar, [this](const LayerListItem& item, int row) {
            if (item.m_group)
                return QString();
            // The cast is needed because GetFeatureCount fills the row's cache. Sizing this column
            // therefore counts the features of each layer row not counted yet.
            return QString::number(const_cast<CLayerListCtrl*>(this)->GetFeatureCount(row));
        });
        break;
    default:
        width = std::max(width, 16);
        break;
    }
    return width;
}

void CLayerListCtrl::AutoSizeColumn(int column)
{
    if (column < 0 || column >= ColumnCount)
        return;
    ClosePicker();
    {
        // OnSectionResized does not hear this resize, so the new width is reported to the owner
        // just once, from below.
        const QSignalBlocker blocker(m_reportView->header());
        m_reportView->header()->resizeSection(column, GetAutoSizeWidth(column));
    }
    m_reportView->viewport()->update();
    StoreColumnWidths();
    PostWithoutRow([](LayerListOwner& owner) { owner.OnLayerListColumnsResized(); });
}

// ---- view kinds

QAbstractItemView* CLayerListCtrl::GetView() const
{
    // The icon and strip kinds share one view, so only the report needs telling apart.
    if (m_viewKind == ViewReport)
        return m_reportView;
    return m_iconView;
}

QTreeView* CLayerListCtrl::GetReportView() const
{
    return m_reportView;
}

QListView* CLayerListCtrl::GetIconView() const
{
    return m_iconView;
}

void CLayerListCtrl::SetReportView()
{
    // Widths set while icons were shown have only been stored, so they are applied with the
    // switch.
    pane::ListViewSwitch<CLayerListCtrl>::ShowReport(*this, [this] { ApplyColumnWidths(); });
}

void CLayerListCtrl::SetIconView()
{
    // The picker lies over a cell of the report and has no place in the icon view.
    ClosePicker();
    pane::ListViewSwitch<CLayerListCtrl>::ShowIcons(*this, ViewIcon);
}

void CLayerListCtrl::SetStripView()
{
    ClosePicker();
    pane::ListViewSwitch<CLayerListCtrl>::ShowIcons(*this, ViewStrip);
}

void CLayerListCtrl::SetRowHeight(int height)
{
    // Row heights are kept in the view's layout, so it has to be laid out again. A height of 0 or
    // less goes back to one taken from the font.
    m_rowHeight = height;
    m_reportView->doItemsLayout();
}

int CLayerListCtrl::GetRowHeight() const
{
    if (m_rowHeight > 0)
        return m_rowHeight;
    // A font 16 pixels high gives rows of 16 * 5 / 4 = 20; one of 12 gives 15, which is raised to
    // 18.
    return std::max(18, QFontMetrics(font()).height() * 5 / 4);
}

void CLayerListCtrl::UpdateBoldFont()
{
    // A copy of the list's font, so it has to be made again after each font change.
    m_boldFont = font();
    m_boldFont.setBold(true);
}

void CLayerListCtrl::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        UpdateBoldFont();
        // The font can also change at a time when the views do not exist.
        if (m_reportView != nullptr) {
            m_reportView->doItemsLayout();
            m_iconView->doItemsLayout();
        }
    }
    QWidget::changeEvent(event);
}

// ---- selection and focus

int CLayerListCtrl::SelectOnly(long id)
{
    return pane::SelectOnlyRow(*m_reportView->selectionModel(), *m_model, FindRow(id));
}

void CLayerListCtrl::SelectLayers(const CDWordArray& ids)
{
    std::unordered_set<long> wanted;
    // The array holds unsigned 32-bit values. Going through int32_t restores a negative id where
    // long has 64 bits: without it, -1 would become 4294967295 and match no row.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        wanted.insert(static_cast<long>(static_cast<int32_t>(ids[i])));
    pane::SelectRowsWhere(*m_reportView->selectionModel(), *m_model, GetRowCount(),
        [&](int row) { return wanted.count(Row(row)->m_layerId) != 0; });
}

void CLayerListCtrl::FocusLayer(long id)
{
    pane::FocusRow(*m_reportView->selectionModel(), *m_model, FindRow(id));
}

int CLayerListCtrl::GetFocusedRow() const
{
    return pane::FocusedRow(*m_reportView->selectionModel());
}

std::vector<int> CLayerListCtrl::GetSelectedRows() const
{
    return pane::SelectedRows(*m_reportView->selectionModel(), GetRowCount());
}

bool CLayerListCtrl::HasSelectedGroup() const
{
    for (int row : GetSelectedRows()) {
        if (Row(row)->m_group)
            return true;
    }
    return false;
}

void CLayerListCtrl::EnsureVisible(int row)
{
    if (Row(row) != nullptr)
        GetView()->scrollTo(m_model->index(row, 0));
}

bool CLayerListCtrl::HasListFocus() const
{
    const QAbstractItemView* view = GetView();
    return view != nullptr && view->hasFocus();
}

void CLayerListCtrl::OnSelectionChanged()
{
    std::vector<int> rows = GetSelectedRows();
    // The picker belongs to a selected row and closes once its row leaves the selection.
    if (m_editedLayerId != -1 && IsPickerVisible()) {
        const int edited = FindRow(m_editedLayerId);
        if (std::find(rows.begin(), rows.end(), edited) == rows.end())
            ClosePicker();
    }
    // Compared with the rows last reported, so a signal that leaves the same rows selected does
    // not reach the owner.
    if (rows == m_selectionSnapshot)
        return;
    m_selectionSnapshot = std::move(rows);
    PostWithoutRow([](LayerListOwner& owner) { owner.OnLayerListSelectionChanged(); });
}

void CLayerListCtrl::OnViewFocusIn(Qt::FocusReason reason)
{
    pane::ListInput<CLayerListCtrl>::NoteViewFocus(*this, reason);
    PostWithoutRow([](LayerListOwner& owner) { owner.OnLayerListFocus(); });
}

// ---- label editing

int CLayerListCtrl::EditLabel(int row)
{
    // A row that does not exist is turned down here, so the timer and the F2 key can pass an index
    // unchecked.
    if (!m_labelEditAllowed || Row(row) == nullptr)
        return 0;
    QAbstractItemView* view = GetView();
    view->setFocus();
    view->edit(m_model->index(row, 0));
    // The view's edit call returns nothing, so success is read from whether an editor is now open.
    return IsLabelEditing() ? 1 : 0;
}

bool CLayerListCtrl::IsLabelEditing() const
{
    return m_editingRow >= 0;
}

void CLayerListCtrl::OnEndLabelEdit(int row, const QString& text)
{
    if (Row(row) == nullptr)
        return;
    const long id = GetLayerId(row);
    // The row keeps its old name here; a new one comes with UpdateRow or the next fill.
    const CString name = FromQString(text);
    Post(id, [name](LayerListOwner& owner, int at) { owner.OnLayerListEndLabelEdit(at, name); });
}

// ---- pickers

int CLayerListCtrl::OpenPicker(int row, int column)
{
    const LayerListItem* item = Row(row);
    // Pickers exist only for columns 3 to 5 (colour, line type, line width) of the report, and
    // only on a row for which HasValues holds. Anything else returns 0 and leaves an open picker
    // as it is.
    if (m_document == nullptr || m_viewKind != ViewReport || item == nullptr || column < 3 || column > 5
        || !item->HasValues())
        return 0;
    // The kind of combo depends on the column. One of the same column is reused for the next row,
    // while one of another column is replaced.
    if (m_picker != nullptr && m_pickerColumn != column) {
        delete m_picker;
        m_picker = nullptr;
    }
    // Scrolled first, since the picker takes its place from the cell's rectangle further down.
    m_reportView->scrollTo(m_model->index(row, column));
    if (m_picker == nullptr) {
        // As a child of the viewport the picker shares the cells' coordinates and is clipped with
        // them.
        QWidget* parent = m_reportView->viewport();
        QComboBox* picker = nullptr;
        if (column == 3) {
            auto* colors = new CSelectColorComboBox(true, true, false, true, parent);
            colors->SetColorTable(m_document->GetColorFeatureTable());
            connect(colors, &CSelectColorComboBox::selEndOk, this, &CLayerListCtrl::CommitPick);
            picker = colors;
        } else if (column == 4) {
            auto* lineTypes = new CSelectLineTypeComboBox(parent);
            lineTypes->SetLineTypeTable(m_document->GetLineTypeFeatureTable(), false);
            connect(lineTypes, &QComboBox::activated, this, &CLayerListCtrl::CommitPick);
            picker = lineTypes;
        } else {
            auto* lineWidths = new CSelectLineWidthComboBox(parent);
            const LineWidthFeatureTable* table = m_document->GetLineWidthFeatureTable();
            lineWidths->SetLineWidthTable(table, false);
            int widest = 0;
            const QFontMetrics metrics(font());
            for (int n = 1; table != nullptr && n < table->GetLineWidthSize(); ++n) {
                const QString text = QString::number(n) + QStringLiteral(": ")
                    + QString::number(table->GetLineWidth(static_cast<short>(n)), 'f', 2);
                widest = std::max(widest, metrics.horizontalAdvance(text));
            }
            // The list may be wider than a narrow cell: a longest entry of 60 pixels gives 68.
            lineWidths->SetDroppedWidth(widest + 8);
            connect(lineWidths, &QComboBox::activated, this, &CLayerListCtrl::CommitPick);
            picker = lineWidths;
        }
        picker->setObjectName(QString::number(PickerId));
        picker->setFont(font());
        picker->setFocusPolicy(Qt::StrongFocus);
        // Lets eventFilter see the Esc key before the combo does.
        picker->installEventFilter(this);
        m_picker = picker;
        m_pickerColumn = column;
    }
    // Set at each opening, because a reused picker still holds the last row's value. The row's -1
    // is translated into the combo's own constant for no value.
    if (auto* colors = qobject_cast<CSelectColorComboBox*>(m_picker))
        colors->SetColorNo(item->m_colorNo == -1 ? CSelectColorComboBox::kNoColor : item->m_colorNo);
    else if (auto* lineTypes = qobject_cast<CSelectLineTypeComboBox*>(m_picker))
        lineTypes->SetLineTypeNo(item->m_lineTypeNo == -1 ? CSelectLineTypeComboBox::kNoLineType : item->m_lineTypeNo);
    else if (auto* lineWidths = qobject_cast<CSelectLineWidthComboBox*>(m_picker))
        lineWidths->SetLineWidthNo(item->m_lineWidthNo == -1 ? CSelectLineWidthComboBox::kNoLineWidth : item->m_lineWidthNo);
    m_picker->setGeometry(GetCellRect(row, column));
    // Kept as an id, as the row's index may change while the picker is open.
    m_editedLayerId = item->m_layerId;
    m_picker->show();
    m_picker->raise();
    // A hidden widget cannot take the focus, so this follows show().
    m_picker->setFocus();
    return 1;
}

// Hands the chosen number to the owner; the kind of combo decides which call it gets. Neither the
// row nor the document is changed here, and the picker stays open. A choice for a layer no longer
// listed is dropped.
void CLayerListCtrl::CommitPick()
{
    if (m_picker == nullptr || FindRow(m_editedLayerId) < 0)
        return;
    if (auto* colors = qobject_cast<CSelectColorComboBox*>(m_picker)) {
        // The number is copied into the call, so that it does not depend on the picker still being
        // there.
        const int number = colors->GetColorNo();
        Post(m_editedLayerId, [number](LayerListOwner& owner, int row) { owner.OnLayerListColor(row, number); });
    } else if (auto* lineTypes = qobject_cast<CSelectLineTypeComboBox*>(m_picker)) {
        const int number = lineTypes->GetLineTypeNo();
        Post(m_editedLayerId, [number](LayerListOwner& owner, int row) { owner.OnLayerListLineType(row, number); });
    } else if (auto* lineWidths = qobject_cast<CSelectLineWidthComboBox*>(m_picker)) {
        const int number = lineWidths->GetLineWidthNo();
        Post(m_editedLayerId, [number](LayerListOwner& owner, int row) { owner.OnLayerListLineWidth(row, number); });
    }
}

void CLayerListCtrl::ClosePicker()
{
    // Cleared before the hiding, so that a selection change set off by it finds no edited layer.
    // The combo itself is kept for the next opening.
    m_editedLayerId = -1;
    if (m_picker == nullptr || !m_picker->isVisible())
        return;
    // Read before the hiding, because a focused widget loses the focus when it is hidden.
    const QWidget* focus = QApplication::focusWidget();
    // The focus in the picker, or in its palette (a window of its own), goes back to the view.
    const bool hadFocus = focus == nullptr || IsInsidePicker(focus) || focus->window() != window();
    m_picker->hidePopup();
    m_picker->hide();
    // When the user has already moved to another widget of this window, the focus is left there.
    if (hadFocus)
        GetView()->setFocus();
}

QComboBox* CLayerListCtrl::GetPicker() const
{
    return m_picker;
}

bool CLayerListCtrl::IsPickerVisible() const
{
    return m_picker != nullptr && m_picker->isVisible();
}

int CLayerListCtrl::GetEditedRow() const
{
    return IsPickerVisible() ? FindRow(m_editedLayerId) : -1;
}

bool CLayerListCtrl::IsEditorActive() const
{
    return IsPickerVisible() || IsLabelEditing();
}

bool CLayerListCtrl::IsInsidePicker(const QWidget* widget) const
{
    // Qt's isAncestorOf does not look across windows, so a popup of the picker is not inside it;
    // the callers test for popups on their own.
    return widget != nullptr && m_picker != nullptr && (widget == m_picker || m_picker->isAncestorOf(widget));
}

void CLayerListCtrl::SchedulePickerCheck()
{
    // Several focus changes in a row lead to a single check.
    if (m_pickerCheckQueued || !IsPickerVisible())
        return;
    m_pickerCheckQueued = true;
    // Put off until the event loop runs again, when the new focus and any popup of the picker have
    // settled.
    QTimer::singleShot(0, this, [this] {
        m_pickerCheckQueued = false;
        CheckPicker();
    });
}

void CLayerListCtrl::CheckPicker()
{
    // An open popup may be the picker's own list, so nothing is closed under it.
    if (!IsPickerVisible() || QApplication::activePopupWidget() != nullptr)
        return;
    const QWidget* focus = QApplication::focusWidget();
    const std::vector<int> selected = GetSelectedRows();
    const int edited = FindRow(m_editedLayerId);
    // No focus widget at all, as when another application is in front, keeps the picker open. A
    // layer that has left the list gives -1, which is never among the selected rows, so its picker
    // closes.
    if ((focus != nullptr && !IsInsidePicker(focus)) || std::find(selected.begin(), selected.end(), edited) == selected.end())
        ClosePicker();
}

bool CLayerListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (m_picker != nullptr && watched == m_picker && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        ClosePicker();
        // The key is used up, so neither the combo nor a dialog around it acts on the same Esc.
        return true;
    }
    // Mouse events are only watched here and still reach the header. The filter runs before the
    // header's own handling, so the work for a release is queued until the sizes are final.
    if (m_reportView != nullptr && watched == m_reportView->header()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            OnHeaderPressed(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, this, [this] { OnHeaderReleased(); });
    }
    return QWidget::eventFilter(watched, event);
}

// ---- tips

CString CLayerListCtrl::GetInfoTip(int row)
{
    const LayerListItem* item = Row(row);
    if (item == nullptr || m_document == nullptr)
        return CString();
    if (!item->m_group) {
        static const char* const kStates[] = {"編集", "表示", "非表示"};
        // A state outside 0 to 2 gives an empty text instead of reading past the array; 2 gives
        // "非表示".
        const CString state = item->m_state >= 0 && item->m_state < 3 ? Utf8(kStates[item->m_state]) : CString();
        CString colorName;
        if (const ColorFeatureTable* colors = m_document->GetColorFeatureTable();
            colors != nullptr && item->m_colorNo >= 0 && item->m_colorNo < colors->GetColorSize())
            colorName = colors->GetColorName(item->m_colorNo);
        CString lineTypeName;
        if (const LineTypeFeatureTable* lineTypes = m_document->GetLineTypeFeatureTable())
            lineTypes->GetLineTypeName(item->m_lineTypeNo, lineTypeName);
        double width = 0.0;
        if (const LineWidthFeatureTable* widths = m_document->GetLineWidthFeatureTable();
            widths != nullptr && item->m_lineWidthNo >= 0 && item->m_lineWidthNo < widths->GetLineWidthSize())
            width = widths->GetLineWidth(item->m_lineWidthNo);
        const CString print = Utf8(item->m_print == 1 ? "する" : "しない");
        // Taken from the row's cache, so only the first tip for a layer has to count.
        const int count = GetFeatureCount(row);
        CString tip;
        // The arguments are untyped, so %s needs plain character pointers and %d an int, hence
        // GetString and the cast.
        tip.Format(Utf8("状態: %s\n色: %d %s\n線種: %s\n線幅: %.2f\n印刷: %s\n図形数: %d").GetString(), state.GetString(),
            static_cast<int>(item->m_colorNo), colorName.GetString(), lineTypeName.GetString(), width, print.GetString(),
            count);
        return tip;
    }
    const LayerFeatureTable* table = m_document->GetLayerTable();
    // Only direct children are named, groups and layers in separate lists; the content of a nested
    // group is not opened.
    CString groups;
    CString layers;
    const int count = table != nullptr ? table->GetChildLayerFeatureCount(item->m_layerId) : 0;
    for (int i = 0; i < count; ++i) {
        const long child = table->GetChildLayerID(item->m_layerId, i);
        CString& list = table->IsGroup(child) ? groups : layers;
        if (!list.IsEmpty())
            list += ", ";
        list += table->GetLayerName(child);
    }
    if (groups.IsEmpty() && layers.IsEmpty())
        return Utf8("レイヤグループは空です");
    CString tip;
    // Each line is cut on its own, heading included, so a long list of groups cannot crowd out the
    // layers.
    if (!groups.IsEmpty())
        tip = CutTipLine(Utf8("レイヤグループ: ") + groups);
    if (!layers.IsEmpty()) {
        if (!tip.IsEmpty())
            tip += "\n";
        tip += CutTipLine(Utf8("レイヤ: ") + layers);
    }
    return tip;
}

// ---- keys

BOOL CLayerListCtrl::PreTranslateMessage(QKeyEvent* event)
{
    // One Esc ends one thing: the picker if it is open, else a drag. With neither, FALSE lets the
    // key go on.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (IsPickerVisible()) {
            ClosePicker();
            return TRUE;
        }
        if (m_dragState != DragNone) {
            CancelDrag();
            return TRUE;
        }
        return FALSE;
    }
    // While a label is being edited, F2 is left to the editor. Otherwise it counts as handled even
    // when EditLabel refuses the row.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier && !IsLabelEditing()) {
        EditLabel(GetFocusedRow());
        return TRUE;
    }
    return FALSE;
}
