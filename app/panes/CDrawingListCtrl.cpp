/*
 * Lists the drawings of a document as rows, shown by a report view or an icon view over one model
 * and one selection. Rebuild copies the values from the document into the rows; later changes
 * arrive row by row through the append, update and remove methods. Edits made here are not written
 * to the row or the document but handed to the owner, who has to bring the new values back.
 * Thumbnails and feature counts are costly, so they are made at the first request and cached in
 * the row. The value editor remembers a drawing id and not a row, because rows can move while it
 * is open.
 */
#include "CDrawingListCtrl.h"

#include "CDrawingListCtrlViews.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "DrawingListItem.h"
#include "DrawingListOwner.h"
#include "DrawingManager.h"
#include "GdiplusImage.h"
#include "NumberTextReaders.h"
#include "PaneListInput.h"
#include "PaneListSupport.h"
#include "PaneSupport.h"
#include "ParameterValueText.h"

#include <gp_Pnt2d.hxx>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Widths in pixels, one per column in column order; ApplyColumns widens a column whose header text
// needs more.
const int kColumnWidths[CDrawingListCtrl::ColumnCount] = {150, 50, 70, 70, 70, 50, 70};

CString Utf8(const char* text)
{
    return CStringFromUtf8(text);
}

// A number as the readers take it back: the general form, or where that has an exponent
// (which the readers do not know) the positional form with as many significant digits.
CString NumberText(double value)
{
    CString text;
    FormatNumberText(value, text, PARAMETER_VALUE_DIGITS);
    if (text.Find('e') < 0 && text.Find('E') < 0)
        return text;
    // The magnitude is the power of ten of the leading digit. With 10 digits, 1.5e-7 has magnitude
    // -7 and gets 10 - 1 + 7 = 16 decimals, giving 0.0000001500000000 and, once trimmed,
    // 0.00000015. For 2.5e20 the count would be negative and is clamped to 0.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::clamp(PARAMETER_VALUE_DIGITS - 1 - magnitude, 0, 330);
    QString fixed = QString::number(value, 'f', decimals);
    // Zeros are trimmed only behind a decimal point; in a whole number such as 2500 they are part
    // of the value.
    if (fixed.contains(QLatin1Char('.'))) {
        while (fixed.endsWith(QLatin1Char('0')))
            fixed.chop(1);
        if (fixed.endsWith(QLatin1Char('.')))
            fixed.chop(1);
    }
    return FromQString(fixed);
}

} // namespace

CDrawingListCtrl::CDrawingListCtrl(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QString::number(ControlId));
    UpdateBoldFont();
    // The model comes before the views, and both views get it before they share a selection model,
    // since Qt accepts a selection model only if it works on the view's own model.
    m_model = new Model(this);
    m_reportView = new ReportView(this);
    m_iconView = new IconView(this);
    m_reportView->setModel(m_model);
    m_iconView->setModel(m_model);
    // One selection for both views.
    QItemSelectionModel* own = m_iconView->selectionModel();
    m_iconView->setSelectionModel(m_reportView->selectionModel());
    delete own;
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_reportView), static_cast<QAbstractItemView*>(m_iconView)})
        view->setItemDelegate(new Delegate(this)); // one each: an editor reports to its own view
    connect(m_reportView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { OnSelectionChanged(); });
    connect(m_reportView->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current, const QModelIndex& previous) {
            OnCurrentChanged(current.isValid() ? current.row() : -1, previous.isValid() ? previous.row() : -1);
        });
    // A column resize closes the value editor without applying it.
    connect(m_reportView->header(), &QHeaderView::sectionResized, this, [this] { CancelEditor(); });
    // A press on the header has to close the value editor too, even when no column is resized;
    // eventFilter handles it.
    m_reportView->header()->viewport()->installEventFilter(this);

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_reportView);
    m_stack->addWidget(m_iconView);
    setFocusProxy(m_reportView);

    m_dragTimer = new QTimer(this);
    m_dragTimer->setInterval(DragTimerInterval);
    connect(m_dragTimer, &QTimer::timeout, this, &CDrawingListCtrl::OnDragTimer);
    SetReportView();
}

CDrawingListCtrl::~CDrawingListCtrl()
{
    // The views go first, while the rows they might ask for still stand.
    delete m_editor;
    delete m_reportView;
    delete m_iconView;
    // GetView() tests for this null, so code that still runs during the rest of the destruction
    // gets no view instead of a dangling one.
    m_reportView = nullptr;
    m_iconView = nullptr;
}

DrawingListOwner* CDrawingListCtrl::GetOwner() const
{
    // An owner set explicitly wins; otherwise the parent widget serves if it implements the
    // interface. The result can be null, and callers have to check it.
    return m_owner != nullptr ? m_owner : dynamic_cast<DrawingListOwner*>(parentWidget());
}

void CDrawingListCtrl::SetDocument(Draw2dDocument* document)
{
    m_document = document;
    Rebuild();
}

// ---- rows

DrawingListItem* CDrawingListCtrl::Row(int row) const
{
    // A row out of range gives null. FindRow's -1 can therefore be passed straight in, which
    // several methods here do.
    return row >= 0 && row < GetRowCount() ? m_rows[static_cast<size_t>(row)].get() : nullptr;
}

const DrawingListItem* CDrawingListCtrl::GetRow(int row) const
{
    return Row(row);
}

int CDrawingListCtrl::GetDrawingId(int row) const
{
    const DrawingListItem* item = Row(row);
    return item != nullptr ? item->m_drawingId : -1;
}

int CDrawingListCtrl::FindRow(int drawingId) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i]->m_drawingId == drawingId)
            return static_cast<int>(i);
    }
    return -1;
}

BOOL CDrawingListCtrl::MakeRowValues(int drawingId, DrawingListItem& values) const
{
    const DrawingFeatureBase* drawing = m_document != nullptr ? m_document->GetDrawingFeatureByID(drawingId) : nullptr;
    if (drawing == nullptr)
        return FALSE;
    // Everything is reset first, so for the paper the origin, angle and scale keep their default
    // values. For other drawings only the X scale is read.
    values = DrawingListItem();
    values.m_drawingId = drawingId;
    values.m_name = drawing->GetDrawingName();
    values.m_state = static_cast<int>(drawing->GetDrawingState());
    values.m_print = drawing->IsPrintable() ? 1 : 0;
    values.m_paper = drawing->IsPaperFeature() ? 1 : 0;
    if (!values.m_paper) {
        const gp_Pnt2d origin = drawing->GetOrigin();
        values.m_originX = origin.X();
        values.m_originY = origin.Y();
        values.m_angle = drawing->GetAngle();
        values.m_scaleNumerator = drawing->GetScaleNumeratorX();
        values.m_scaleDenominator = drawing->GetScaleDenominatorX();
    }
    return TRUE;
}

void CDrawingListCtrl::Rebuild()
{
    // The editor and a running drag refer to the present rows, so both end before the rows are
    // thrown away.
    CancelEditor();
    CancelDrag();
    m_model->beginResetModel();
    m_rows.clear();
    const int count = m_document != nullptr ? m_document->GetDrawingFeatureCount() : 0;
    m_rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const DrawingFeatureBase* drawing = m_document->GetDrawingFeatureByDisplayOrder(i);
        auto item = std::make_unique<DrawingListItem>();
        // A drawing that cannot be read is skipped, so a row number may be smaller than the
        // drawing's display position. Use FindRow to get from a drawing to its row.
        if (drawing == nullptr || !MakeRowValues(drawing->GetDrawingID(), *item))
            continue;
        m_rows.push_back(std::move(item));
    }
    m_model->endResetModel();
    // A model reset clears the selection without sending selectionChanged. The snapshot is emptied
    // by hand to match, or the next real change might compare equal and go unreported.
    m_selectionSnapshot.clear();
    if (m_document != nullptr)
        MarkCurrent(m_document->GetActiveDrawingID());
}

int CDrawingListCtrl::AppendRow(const DrawingListItem& values)
{
    auto item = std::make_unique<DrawingListItem>(values);
    // The given values may be a copy of another row, so the cached picture and count and the
    // current mark are not taken over. They start as stale, not counted (-1) and not current.
    item->m_thumbnailStale = 1;
    item->m_thumbnail = QPixmap();
    item->m_current = 0;
    item->m_featureCount = -1;
    const int row = GetRowCount();
    // The rows may change only between the begin and end calls; otherwise the views and the
    // selection model would hold indexes that no longer fit the rows.
    m_model->beginInsertRows(QModelIndex(), row, row);
    m_rows.push_back(std::move(item));
    m_model->endInsertRows();
    return row;
}

int CDrawingListCtrl::AppendRowOf(int drawingId)
{
    DrawingListItem values;
    if (!MakeRowValues(drawingId, values))
        return -1;
    return AppendRow(values);
}

int CDrawingListCtrl::UpdateRow(int drawingId, const DrawingListItem& values)
{
    const int row = FindRow(drawingId);
    DrawingListItem* item = Row(row);
    if (item == nullptr)
        return 0;
    // Only the drawing's own values are copied; the current mark, the thumbnail and the feature
    // count stay as they are. A caller whose change alters the picture must also mark the
    // thumbnails stale.
    item->m_name = values.m_name;
    item->m_state = values.m_state;
    item->m_print = values.m_print;
    item->m_paper = values.m_paper;
    if (!values.m_paper) {
        item->m_originX = values.m_originX;
        item->m_originY = values.m_originY;
        item->m_angle = values.m_angle;
        item->m_scaleNumerator = values.m_scaleNumerator;
        item->m_scaleDenominator = values.m_scaleDenominator;
    }
    RepaintRow(row);
    return 1;
}

int CDrawingListCtrl::RefreshRowOf(int drawingId)
{
    DrawingListItem values;
    if (FindRow(drawingId) < 0 || !MakeRowValues(drawingId, values))
        return 0;
    return UpdateRow(drawingId, values);
}

int CDrawingListCtrl::RemoveRow(int drawingId)
{
    const int row = FindRow(drawingId);
    if (row < 0)
        return 0;
    // Only an editor open on this very drawing is closed. One on another drawing stays open, as it
    // finds its row again by id.
    if (drawingId == m_editedDrawingId)
        CancelEditor();
    m_model->beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    m_model->endRemoveRows();
    return 1;
}

int CDrawingListCtrl::MarkCurrent(int drawingId)
{
    // An id that is not listed takes the mark off every row and gives 0. Only rows whose mark
    // really changes are repainted.
    int marked = 0;
    for (int row = 0; row < GetRowCount(); ++row) {
        DrawingListItem* item = Row(row);
        const int current = item->m_drawingId == drawingId ? 1 : 0;
        marked |= current;
        if (item->m_current != current) {
            item->m_current = current;
            RepaintRow(row);
        }
    }
    return marked;
}

void CDrawingListCtrl::MarkThumbnailsStale()
{
    for (const auto& item : m_rows)
        item->m_thumbnailStale = 1;
    // Nothing is rendered here. The signal makes the views repaint, and each thumbnail is made
    // again when GetThumbnail next asks for it.
    if (!m_rows.empty())
        emit m_model->dataChanged(m_model->index(0, 0), m_model->index(GetRowCount() - 1, ColumnCount - 1));
}

void CDrawingListCtrl::ResetFeatureCounts()
{
    for (const auto& item : m_rows)
        item->m_featureCount = -1;
    RepaintColumn(ColumnCount - 1);
}

void CDrawingListCtrl::RepaintRow(int row)
{
    emit m_model->dataChanged(m_model->index(row, 0), m_model->index(row, ColumnCount - 1));
}

void CDrawingListCtrl::RepaintColumn(int column)
{
    if (!m_rows.empty())
        emit m_model->dataChanged(m_model->index(0, column), m_model->index(GetRowCount() - 1, column));
}

// Gives the text for the origin, angle and scale columns, and an empty string for other columns,
// the paper and rows out of range. The value editor opens with this text and reads it back on
// commit, so it must stay in a form the readers understand.
CString CDrawingListCtrl::GetCellText(int row, int column) const
{
    const DrawingListItem* item = Row(row);
    CString text;
    if (item == nullptr || item->m_paper)
        return text;
    switch (column) {
    case ColumnOrigin:
        FormatPairText(item->m_originX, item->m_originY, text, PARAMETER_VALUE_DIGITS);
        // An exponent in either number makes both be written again without one: an origin of
        // 2.5e-9 and 3 becomes "0.0000000025, 3".
        if (text.Find('e') >= 0 || text.Find('E') >= 0)
            text = NumberText(item->m_originX) + ", " + NumberText(item->m_originY);
        break;
    case ColumnAngle:
        text = NumberText(item->m_angle);
        break;
    case ColumnScale:
        FormatScaleText(item->m_scaleNumerator, item->m_scaleDenominator, text, PARAMETER_VALUE_DIGITS);
        if (text.Find('e') >= 0 || text.Find('E') >= 0)
            text = NumberText(item->m_scaleNumerator) + " / " + NumberText(item->m_scaleDenominator);
        break;
    default:
        break;
    }
    return text;
}

// ---- thumbnails and counts

void CDrawingListCtrl::SetThumbnailRange(int range)
{
    m_thumbnailRange = range;
    MarkThumbnailsStale();
}

QPixmap CDrawingListCtrl::GetThumbnail(int row)
{
    DrawingListItem* item = Row(row);
    if (item == nullptr)
        return QPixmap();
    // The flag is cleared even if the picture came out blank, so a drawing that cannot be rendered
    // is not tried again at every repaint.
    if (item->m_thumbnailStale) {
        item->m_thumbnail = RenderThumbnail(*item);
        item->m_thumbnailStale = 0;
    }
    return item->m_thumbnail;
}

QPixmap CDrawingListCtrl::RenderThumbnail(const DrawingListItem& item)
{
    constexpr int w = ThumbnailWidth;
    constexpr int h = ThumbnailHeight;
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CDWordArray drawings;
    drawings.Add(static_cast<DWORD>(item.m_drawingId));
    // The drawing is rendered 8 pixels smaller each way, leaving at least 4 pixels on every side.
    // A smaller result is centred: 60 pixels wide in a thumbnail of 100, it starts at 20. Without
    // a result the thumbnail is an empty white frame.
    const QImage features = RenderDrawingImage(drawings, pane::ImageRangeType(m_thumbnailRange), w - 8, h - 8);
    if (!features.isNull())
        painter.drawImage((w - features.width()) / 2, (h - features.height()) / 2, features);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(Qt::NoBrush);
    // QPainter outlines a rectangle one pixel wider and higher than its given size, so the 1 is
    // taken off to keep the right and bottom edges inside the image.
    painter.drawRect(0, 0, w - 1, h - 1);
    painter.end();
    return QPixmap::fromImage(image);
}

QImage CDrawingListCtrl::RenderDrawingImage(const CDWordArray& drawingIds, int rangeType, int width, int height)
{
    std::unique_ptr<Gdiplus::Bitmap> bitmap(DrawingManager::CreateDrawingFeatureImage(
        m_document, drawingIds, rangeType, nullptr, width, height, 0xFFFFFF, 0));
    // The bitmap is freed on return, so the caller gets a deep copy of its pixels. A failed
    // rendering gives a null image.
    return bitmap != nullptr ? bitmap->GetQImage().copy() : QImage();
}

int CDrawingListCtrl::GetFeatureCount(int row)
{
    DrawingListItem* item = Row(row);
    if (item == nullptr)
        return -1;
    // A drawing that is no longer in the document counts as 0, which is cached like any other
    // count; only a row out of range gives -1.
    if (item->m_featureCount < 0)
        item->m_featureCount = CountFeatures(item->m_drawingId);
    return item->m_featureCount;
}

int CDrawingListCtrl::CountFeatures(int drawingId) const
{
    const DrawingFeatureBase* drawing = m_document != nullptr ? m_document->GetDrawingFeatureByID(drawingId) : nullptr;
    return drawing != nullptr ? drawing->GetFeatureCount() : 0;
}

// ---- view kinds

QAbstractItemView* CDrawingListCtrl::GetView() const
{
    if (m_reportView == nullptr)
        return nullptr;
    return m_viewKind == ViewReport ? static_cast<QAbstractItemView*>(m_reportView) : m_iconView;
}

QTreeView* CDrawingListCtrl::GetReportView() const
{
    return m_reportView;
}

QListView* CDrawingListCtrl::GetIconView() const
{
    return m_iconView;
}

void CDrawingListCtrl::ApplyColumns()
{
    QHeaderView* header = m_reportView->header();
    // Blocking the header keeps these resizes from cancelling the value editor through
    // sectionResized. The view does not hear of them either, which is why its viewport is updated
    // by hand below.
    const QSignalBlocker blocker(header);
    // A column is never narrower than its header's text.
    for (int i = 0; i < ColumnCount; ++i)
        header->resizeSection(i, std::max(kColumnWidths[i], header->sectionSizeHint(i)));
    m_reportView->viewport()->update();
}

void CDrawingListCtrl::SetReportView()
{
    pane::ListViewSwitch<CDrawingListCtrl>::ShowReport(*this, [this] { ApplyColumns(); });
}

void CDrawingListCtrl::SetIconView()
{
    // The value editor lives inside the report view, so it is closed before that view is replaced
    // by the icons.
    CancelEditor();
    pane::ListViewSwitch<CDrawingListCtrl>::ShowIcons(*this, ViewIcon);
}

void CDrawingListCtrl::SetStripView()
{
    CancelEditor();
    pane::ListViewSwitch<CDrawingListCtrl>::ShowIcons(*this, ViewStrip);
}

int CDrawingListCtrl::GetRowHeight() const
{
    // A quarter is added to the font's height, but never less than 18 pixels result: a height of
    // 12 gives 15 and so 18, a height of 20 gives 25.
    return std::max(18, QFontMetrics(font()).height() * 5 / 4);
}

void CDrawingListCtrl::UpdateBoldFont()
{
    m_boldFont = font();
    m_boldFont.setBold(true);
}

void CDrawingListCtrl::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        // The bold font is a copy of the widget's font and the row height is derived from it, so a
        // font change has to renew the first and lay out both views again.
        UpdateBoldFont();
        if (m_reportView != nullptr) {
            m_reportView->doItemsLayout();
            m_iconView->doItemsLayout();
            if (m_editor != nullptr)
                m_editor->setFont(font());
        }
    }
    QWidget::changeEvent(event);
}

// ---- selection and focus

int CDrawingListCtrl::SelectOnly(int drawingId)
{
    return pane::SelectOnlyRow(*m_reportView->selectionModel(), *m_model, FindRow(drawingId));
}

void CDrawingListCtrl::SelectDrawings(const CDWordArray& ids)
{
    std::unordered_set<int> wanted;
    // The array holds unsigned values while drawing ids are signed, so 0xFFFFFFFF is turned into
    // -1 before comparing. Duplicate ids and ids that are not listed do no harm.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        wanted.insert(static_cast<int>(static_cast<int32_t>(ids[i])));
    pane::SelectRowsWhere(*m_reportView->selectionModel(), *m_model, GetRowCount(),
        [&](int row) { return wanted.count(Row(row)->m_drawingId) != 0; });
}

void CDrawingListCtrl::FocusDrawing(int drawingId)
{
    pane::FocusRow(*m_reportView->selectionModel(), *m_model, FindRow(drawingId));
}

int CDrawingListCtrl::GetFocusedRow() const
{
    return pane::FocusedRow(*m_reportView->selectionModel());
}

std::vector<int> CDrawingListCtrl::GetSelectedRows() const
{
    return pane::SelectedRows(*m_reportView->selectionModel(), GetRowCount());
}

void CDrawingListCtrl::EnsureVisible(int row)
{
    if (Row(row) != nullptr)
        GetView()->scrollTo(m_model->index(row, 0));
}

bool CDrawingListCtrl::HasListFocus() const
{
    const QAbstractItemView* view = GetView();
    return view != nullptr && view->hasFocus();
}

void CDrawingListCtrl::OnSelectionChanged()
{
    std::vector<int> rows = GetSelectedRows();
    // Selection signals can arrive although the selected rows end up the same; comparing with the
    // last reported rows keeps the owner from being told twice.
    if (rows == m_selectionSnapshot)
        return;
    m_selectionSnapshot = std::move(rows);
    PostWithoutRow([](DrawingListOwner& owner) { owner.OnDrawingListSelectionChanged(); });
}

void CDrawingListCtrl::OnCurrentChanged(int row, int previous)
{
    // Losing the current row altogether, as when the list is emptied, is not reported.
    if (row < 0 || row == previous)
        return;
    // Told at once, so that the selection report queued with it comes after.
    if (DrawingListOwner* owner = GetOwner())
        owner->OnDrawingListFocusedRow(row);
}

void CDrawingListCtrl::OnViewFocusIn(Qt::FocusReason reason)
{
    pane::ListInput<CDrawingListCtrl>::NoteViewFocus(*this, reason);
    PostWithoutRow([](DrawingListOwner& owner) { owner.OnDrawingListFocus(); });
}

// ---- label editing

int CDrawingListCtrl::EditLabel(int row)
{
    if (!m_labelEditAllowed || Row(row) == nullptr)
        return 0;
    // The value editor is closed first, so that it and the label editor are never open together.
    CancelEditor();
    QAbstractItemView* view = GetView();
    view->setFocus();
    view->edit(m_model->index(row, 0));
    // The view's edit() returns nothing, so success is read from the editing row afterwards.
    return IsLabelEditing() ? 1 : 0;
}

bool CDrawingListCtrl::IsLabelEditing() const
{
    return m_editingRow >= 0;
}

void CDrawingListCtrl::OnEndLabelEdit(int row, const QString& text)
{
    if (Row(row) == nullptr)
        return;
    const CString name = FromQString(text);
    // The row is handed on as a drawing id, since rows may have moved by the time the owner is
    // called. The name is captured by value because the text reference may not last that long.
    Post(GetDrawingId(row), [name](DrawingListOwner& owner, int at) { owner.OnDrawingListEndLabelEdit(at, name); });
}

// ---- the value editor

int CDrawingListCtrl::OpenEditor(int row, int column)
{
    const DrawingListItem* item = Row(row);
    // Values are edited only in the report view, only in the columns from origin to scale, and
    // never for the paper, which has none of them.
    if (m_viewKind != ViewReport || item == nullptr || item->m_paper || column < ColumnOrigin || column > ColumnScale)
        return 0;
    m_reportView->scrollTo(m_model->index(row, column));
    QRect cell = GetCellRect(row, column).adjusted(1, 1, -1, -1);
    const CString text = GetCellText(row, column);
    const int width = QFontMetrics(font()).horizontalAdvance(ToQString(text));
    // The editor lines up with right-aligned text and gets 20 pixels to spare. In a cell from 100
    // to 169, a text 30 wide starts at 170 - 30 = 140 and the editor is 50 wide; a text 90 wide
    // starts at the cell's left edge, 100.
    const int left = std::max(cell.left(), cell.right() + 1 - width);
    QRect rect(left, cell.top(), width + 20, cell.height());
    // The editor is brought inside the client area by scrolling.
    const QRect client = m_reportView->viewport()->rect();
    QScrollBar* bar = m_reportView->horizontalScrollBar();
    int shift = 0;
    // If the editor sticks out on both sides, the left edge wins, so the start of the text is
    // visible.
    if (rect.left() < client.left())
        shift = rect.left() - client.left();
    else if (rect.right() > client.right())
        shift = rect.right() - client.right();
    if (shift != 0) {
        const int before = bar->value();
        bar->setValue(before + shift);
        // The scroll bar stops at its limits, so the editor moves by the distance really scrolled.
        // Asked to go from 0 to 10 with a maximum of 6, the bar stops at 6 and the editor moves 6
        // to the left.
        rect.translate(before - bar->value(), 0);
    }
    // The editor is made once and then reused; between uses it is only hidden. The event filter
    // delivers its keys and its loss of focus to this class.
    if (m_editor == nullptr) {
        auto* editor = new QLineEdit(m_reportView->viewport());
        editor->setObjectName(QString::number(EditorId));
        editor->setFrame(true);
        editor->setFont(font());
        editor->hide();
        editor->installEventFilter(this);
        m_editor = editor;
    }
    m_editedColumn = column;
    m_editedDrawingId = item->m_drawingId;
    // A commit queued by an earlier loss of focus must not run against the text that is about to
    // be filled in.
    m_commitQueued = false;
    m_editor->setText(ToQString(text));
    m_editor->setGeometry(rect);
    m_editor->show();
    m_editor->raise();
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editor->selectAll();
    return 1;
}

void CDrawingListCtrl::CommitEditor()
{
    m_commitQueued = false;
    if (!IsEditorVisible())
        return;
    // Column, drawing and text are copied first because CancelEditor clears them. The editor is
    // closed before the owner is called, as the owner may well rebuild the rows in reply.
    const int column = m_editedColumn;
    const int drawingId = m_editedDrawingId;
    const CString text = FromQString(m_editor->text().trimmed());
    CancelEditor();
    const DrawingListItem* item = Row(FindRow(drawingId));
    DrawingListOwner* owner = GetOwner();
    // An empty text counts as a cancel. The same holds if the drawing has left the list or nobody
    // is there to take the value.
    if (item == nullptr || item->m_paper || text.IsEmpty() || owner == nullptr)
        return;
    const int row = FindRow(drawingId);
    double first = 0.0;
    double second = 0.0;
    switch (column) {
    case ColumnOrigin:
        // A text that cannot be read is dropped without a message, and the cell goes on showing
        // its old value.
        if (EvaluatePairText(text, first, second))
            owner->OnDrawingListOrigin(row, first, second);
        break;
    case ColumnAngle:
        if (EvaluateNumberText(text, first))
            owner->OnDrawingListAngle(row, first);
        break;
    case ColumnScale:
        if (EvaluateScaleText(text, first, second))
            owner->OnDrawingListScale(row, first, second);
        break;
    default:
        break;
    }
}

void CDrawingListCtrl::CancelEditor()
{
    // The state is cleared even when no editor is visible; this also stops a commit that is still
    // waiting in the timer.
    m_commitQueued = false;
    m_editedColumn = -1;
    m_editedDrawingId = -1;
    if (m_editor == nullptr || !m_editor->isVisible())
        return;
    // Hiding takes the focus away, so it is asked for beforehand. The view gets the focus only if
    // the editor had it, so a focus the user has moved elsewhere is not pulled back.
    const bool hadFocus = m_editor->hasFocus();
    m_editor->hide();
    if (hadFocus && GetView() != nullptr)
        GetView()->setFocus();
}

void CDrawingListCtrl::OnEditorFocusOut()
{
    // Run once the event that moved the focus is done: a press on the list cancels instead.
    if (m_commitQueued || !IsEditorVisible())
        return;
    // The flag allows one waiting commit at a time and lets CancelEditor withdraw it, since the
    // timer looks at it again before committing.
    m_commitQueued = true;
    QTimer::singleShot(0, this, [this] {
        if (m_commitQueued)
            CommitEditor();
    });
}

QLineEdit* CDrawingListCtrl::GetEditor() const
{
    return m_editor;
}

bool CDrawingListCtrl::IsEditorVisible() const
{
    return m_editor != nullptr && m_editor->isVisible();
}

int CDrawingListCtrl::GetEditedRow() const
{
    // The row is looked up anew at each call, so it stays right when rows above the edited one are
    // removed.
    return IsEditorVisible() ? FindRow(m_editedDrawingId) : -1;
}

bool CDrawingListCtrl::IsEditorActive() const
{
    return IsEditorVisible() || IsLabelEditing();
}

bool CDrawingListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (m_editor != nullptr && watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (PreTranslateMessage(key))
                return true;
        } else if (event->type() == QEvent::ShortcutOverride) {
            // Enter and Esc belong to the editor, not to a shortcut of the window.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape) {
                // Accepting the override makes Qt deliver the key as an ordinary key press, which
                // then reaches PreTranslateMessage through the branch above.
                event->accept();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            OnEditorFocusOut();
        }
    }
    // The press is not swallowed, so the header still handles it after the editor has closed.
    if (m_reportView != nullptr && watched == m_reportView->header()->viewport() && event->type() == QEvent::MouseButtonPress)
        CancelEditor();
    return QWidget::eventFilter(watched, event);
}

// ---- tips

CString CDrawingListCtrl::GetInfoTip(int row)
{
    const DrawingListItem* item = Row(row);
    if (item == nullptr || item->m_paper)
        return CString();
    static const char* const kStates[] = {"編集", "表示", "非表示"};
    // The state is used as an index from 0 to 2; any other value leaves that part of the tip
    // empty. State 1, print 1 and 12 features give the lines "状態: 表示", "印刷: する" and "図形数: 12".
    const CString state = item->m_state >= 0 && item->m_state < 3 ? Utf8(kStates[item->m_state]) : CString();
    const CString print = Utf8(item->m_print == 1 ? "する" : "しない");
    CString tip;
    tip.Format(Utf8("状態: %s\n印刷: %s\n図形数: %d").GetString(), state.GetString(), print.GetString(),
        GetFeatureCount(row));
    return tip;
}

// ---- keys

BOOL CDrawingListCtrl::PreTranslateMessage(QKeyEvent* event)
{
    // The Enter key of the number pad carries the keypad modifier, which is masked out so that it
    // counts as a plain key.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain && IsEditorVisible()) {
        CommitEditor();
        return TRUE;
    }
    // One Esc ends one thing: an open value editor first, and a drag only if there is no editor.
    // With neither, FALSE leaves the key to others.
    if (event->key() == Qt::Key_Escape && plain) {
        if (IsEditorVisible()) {
            CancelEditor();
            return TRUE;
        }
        if (m_dragState != DragNone) {
            CancelDrag();
            return TRUE;
        }
        return FALSE;
    }
    if (event->key() == Qt::Key_F2 && plain && !IsLabelEditing() && !IsEditorVisible()) {
        // With no focused row, or with label editing not allowed, EditLabel does nothing, but the
        // key still counts as handled.
        EditLabel(GetFocusedRow());
        return TRUE;
    }
    return FALSE;
}
