/*
 * Runs a combo box whose drop-down is a popup layer tree, and wraps it as a picker for a property
 * list. Each opening refills the tree from the document, sizes it to its rows, places it by the
 * combo and selects the current id. Mouse and keys then only move the tree's selection. A choice
 * or a cancel made in the tree ends in the picked signal, and OnPicked tells them apart by whether
 * a selectable item is still selected. The new id is stored before the owner is signalled.
 */
#include "CLayerComboBox.h"

#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DropDownPlacement.h"
#include "LayerFeatureTable.h"
#include "PaneImages.h"
#include "PropertyListPicker.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTreeWidgetItemIterator>

namespace {

constexpr int kExtentMargin = 10;
constexpr int kIconLeft = 2;
constexpr int kIconSize = 16;
const char kRootText[] = "レイヤ";
const char kNoneText[] = "(なし)";

// An item has a row only when each of its ancestors is expanded, so the walk goes up to the top
// level: a collapsed grandparent hides the item even under an expanded parent.
bool IsShown(const QTreeWidgetItem* item)
{
    if (item->isHidden())
        return false;
    for (const QTreeWidgetItem* up = item->parent(); up; up = up->parent()) {
        if (!up->isExpanded())
            return false;
    }
    return true;
}

} // namespace

// ---- drop-down ----

CLayerDropDownTreeCtrl::CLayerDropDownTreeCtrl(QWidget* parent)
    : CLayerTreeCtrl(parent)
{
    // A popup is a window of its own that also receives presses outside it, which event() relies
    // on. The combo stays its parent widget.
    setWindowFlags(Qt::Popup);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    // Without tracking, moves arrive only while a button is held, and hovering would not move the
    // caret.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // The selected item shows in highlight colours without the focus too.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
        colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
}

CLayerDropDownTreeCtrl::~CLayerDropDownTreeCtrl() = default;

// Unites the rectangles of the shown rows and measures from the viewport's origin, so the indent
// at the left counts too. Rows reaching right 119 and bottom 59 in a frame 1 pixel wide give 120 +
// 10 + 2 = 132 by 60 + 10 + 2 = 72.
QSize CLayerDropDownTreeCtrl::GetContentExtent() const
{
    QRect all;
    // The iterator takes a non-const tree only; nothing is changed through it.
    for (QTreeWidgetItemIterator it(const_cast<CLayerDropDownTreeCtrl*>(this)); *it; ++it) {
        QTreeWidgetItem* item = *it;
        if (!IsShown(item))
            continue;
        QRect row = visualItemRect(item);
        const QRect label = GetItemPartRect(item, HitLabel);
        if (!label.isEmpty()) {
            const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
            // The row's rectangle follows the column's width, so its right edge is moved to the
            // end of the text. QRect's right is inclusive, hence the - 1: a label at 40 with 50
            // pixels of text and a margin of 3 ends at 40 + 50 + 6 - 1 = 95.
            row.setRight(label.left() + QFontMetrics(item->font(0)).horizontalAdvance(item->text(0)) + 2 * margin - 1);
        }
        all |= row;
    }
    if (all.isEmpty())
        return QSize(kExtentMargin, kExtentMargin);
    // The rows are measured in the viewport; the frame lies around it.
    const int frame = 2 * frameWidth();
    return QSize(all.right() + 1 + kExtentMargin + frame, all.bottom() + 1 + kExtentMargin + frame);
}

// A null result is how a cancel is told from a choice: the cancelling paths clear the selection
// before they emit picked.
QTreeWidgetItem* CLayerDropDownTreeCtrl::GetPickedItem() const
{
    QTreeWidgetItem* item = GetSelectedItem();
    return item != nullptr && IsItemSelectable(item) ? item : nullptr;
}

// Steps through the shown items in tree order and passes over those that cannot be selected. It
// does not wrap: past either end the result is null and the caret stays.
QTreeWidgetItem* CLayerDropDownTreeCtrl::NextChoosable(int direction) const
{
    std::vector<QTreeWidgetItem*> shown;
    for (QTreeWidgetItemIterator it(const_cast<CLayerDropDownTreeCtrl*>(this)); *it; ++it) {
        if (IsShown(*it))
            shown.push_back(*it);
    }
    const auto at = std::find(shown.begin(), shown.end(), currentItem());
    // Without a shown caret the search starts just outside the list: with five rows, down starts
    // at -1 and up at 5, so the first rows tried are 0 and 4.
    int index = at == shown.end() ? (direction > 0 ? -1 : static_cast<int>(shown.size())) : static_cast<int>(at - shown.begin());
    for (index += direction; index >= 0 && index < static_cast<int>(shown.size()); index += direction) {
        if (IsItemSelectable(shown[static_cast<size_t>(index)]))
            return shown[static_cast<size_t>(index)];
    }
    return nullptr;
}

bool CLayerDropDownTreeCtrl::event(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (!rect().contains(press->position().toPoint())) {
            // A press on the combo closes the drop-down and must not open it again.
            const QWidget* owner = parentWidget();
            // Qt may replay the closing press to the widget beneath. The combo would then find its
            // popup hidden and show it again.
            if (owner != nullptr && owner->rect().contains(owner->mapFromGlobal(press->globalPosition().toPoint())))
                setAttribute(Qt::WA_NoMouseReplay);
            // Cleared before the signal, because OnPicked reads the selection as soon as it is
            // called.
            SetSelectedItem(nullptr);
            emit picked();
            return true;
        }
    }
    return CLayerTreeCtrl::event(event);
}

void CLayerDropDownTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    // Every key is accepted and none reaches the base class, so neither the combo nor the search
    // by typed letters of Qt's item views acts on it.
    event->accept();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With nothing selectable selected, Enter ends like a cancel.
        emit picked();
        return;
    case Qt::Key_Escape:
        SetSelectedItem(nullptr);
        emit picked();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (QTreeWidgetItem* next = NextChoosable(event->key() == Qt::Key_Down ? 1 : -1)) {
            setCurrentItem(next);
            scrollToItem(next);
        }
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (QTreeWidgetItem* item = currentItem(); item != nullptr && item->childCount() > 0)
            item->setExpanded(event->key() == Qt::Key_Right);
        return;
    default:
        return;
    }
}

// A press only toggles a branch or moves the caret. The pick waits for the release, so the user
// can press, drag to another item and let go there.
void CLayerDropDownTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    int part = HitNowhere;
    QTreeWidgetItem* item = HitTest(event->position().toPoint(), &part);
    if (item == nullptr)
        return;
    if (part == HitButton)
        item->setExpanded(!item->isExpanded());
    else if ((part == HitIcon || part == HitLabel || part == HitStateIcon) && IsItemSelectable(item))
        setCurrentItem(item);
}

// Over an item that cannot be selected the caret stays on the last one that can.
void CLayerDropDownTreeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item != nullptr && item != currentItem() && IsItemSelectable(item))
        setCurrentItem(item);
}

void CLayerDropDownTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // The hit test is made anew at the release point. A release on a branch button or beside the
    // item's parts leaves the drop-down open.
    int part = HitNowhere;
    QTreeWidgetItem* item = HitTest(event->position().toPoint(), &part);
    if (item == nullptr || !IsItemSelectable(item) || (part != HitIcon && part != HitLabel && part != HitStateIcon))
        return;
    setCurrentItem(item);
    emit picked();
}

// Keeps the base class from acting on the second click, as Qt trees do by toggling the branch.
void CLayerDropDownTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void CLayerDropDownTreeCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

void CLayerDropDownTreeCtrl::hideEvent(QHideEvent* event)
{
    CLayerTreeCtrl::hideEvent(event);
    // Sent for any hide, also when Qt closes the popup itself, so that the combo can repaint its
    // focus colours.
    emit hidden();
}

// ---- combo ----

CLayerComboBox::CLayerComboBox(QWidget* parent)
    : CFlatComboBox(parent)
{
}

CLayerComboBox::~CLayerComboBox()
{
    // The pointer is null when the drop-down was never opened or is already gone, and deleting
    // null does nothing.
    delete m_dropDown.data();
}

void CLayerComboBox::SetDocument(Draw2dDocument* document)
{
    m_document = document;
    update();
}

void CLayerComboBox::SetCurrentLayerId(long id)
{
    m_currentId = id;
    update();
}

void CLayerComboBox::SetSelectableMode(WORD mode)
{
    m_mode = mode;
    if (m_dropDown)
        m_dropDown->SetMode(mode);
}

void CLayerComboBox::SetShowGroupIcon(WORD flags)
{
    m_flags = flags;
    update();
}

// The fixed texts for -1 and 0 come before any look at the table, but without a document they are
// empty too. An id that is neither a layer nor a group any more, such as that of a deleted layer,
// gives an empty face.
CString CLayerComboBox::GetFaceText() const
{
    if (m_document == nullptr)
        return CString();
    if (m_currentId == -1)
        return CStringFromUtf8(kRootText);
    if (m_currentId == 0)
        return CStringFromUtf8(kNoneText);
    const LayerFeatureTable* table = m_document->GetLayerTable();
    if (table == nullptr || (!table->IsExistLayerID(m_currentId) && !table->IsGroup(m_currentId)))
        return CString();
    return table->GetLayerName(m_currentId);
}

BOOL CLayerComboBox::IsDroppedDown() const
{
    return m_dropDown && m_dropDown->isVisible() ? TRUE : FALSE;
}

// A provider wins over the screens. A combo whose centre lies off every screen falls back to its
// own screen, and without one to a square of 65536 pixels.
QRect CLayerComboBox::MonitorRect() const
{
    if (m_monitorRect)
        return m_monitorRect();
    const QScreen* nearest = QGuiApplication::screenAt(mapToGlobal(rect().center()));
    if (nearest == nullptr)
        nearest = screen();
    return nearest ? nearest->geometry() : QRect(0, 0, 1 << 16, 1 << 16);
}

void CLayerComboBox::ShowDropDown()
{
    if (IsDroppedDown())
        return;
    // The tree is made once and reused, so its signals are connected only once.
    if (!m_dropDown) {
        m_dropDown = new CLayerDropDownTreeCtrl(this);
        connect(m_dropDown, &CLayerDropDownTreeCtrl::picked, this, &CLayerComboBox::OnPicked);
        connect(m_dropDown, &CLayerDropDownTreeCtrl::hidden, this, [this] { update(); });
    }
    // Undoes what event() may have set when a press on the combo closed the last drop-down; left
    // on, it would stop later outside presses from being replayed as well.
    m_dropDown->setAttribute(Qt::WA_NoMouseReplay, false);
    m_dropDown->setFont(font());
    m_dropDown->SetMode(m_mode);
    // Built at each opening: the layer table may have changed since the last one.
    m_dropDown->SetDocument(m_document);
    const QRect combo(mapToGlobal(QPoint(0, 0)), size());
    // The extent depends on the font, the mode and the rows, so it is measured after all three are
    // set.
    const QRect place = PlaceDropDown(combo, m_dropDown->GetContentExtent(), MonitorRect());
    m_dropDown->setGeometry(place);
    m_dropDown->show();
    m_dropDown->setFocus(Qt::PopupFocusReason);
    // Scrolling needs the final geometry, so it follows show(). An id that is not in the tree
    // leaves it unscrolled.
    if (m_dropDown->SelectLayer(m_currentId))
        m_dropDown->scrollToItem(m_dropDown->currentItem());
    update();
}

void CLayerComboBox::CloseDropDown()
{
    if (!IsDroppedDown())
        return;
    m_dropDown->hide();
    setFocus(Qt::PopupFocusReason);
    update();
}

void CLayerComboBox::OnPicked()
{
    QTreeWidgetItem* item = m_dropDown ? m_dropDown->GetPickedItem() : nullptr;
    // The item is read before the popup closes. -2 stands for no item, since -1 and 0 are real
    // choices.
    const long id = item != nullptr ? CLayerTreeCtrl::GetItemLayerId(item) : -2;
    CloseDropDown();
    if (item == nullptr)
        return;
    m_currentId = id;
    update();
    // The owner may delete the combo when it hears the choice.
    const QPointer<CLayerComboBox> alive(this);
    emit selEndOk();
    // The index 0 says nothing about the choice; the owner reads the id with GetCurrentLayerId.
    if (alive)
        emit activated(0);
}

void CLayerComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws only the frame and the arrow; the field's text and icon are painted below.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    QColor background = palette().color(QPalette::Base);
    QColor text = palette().color(QPalette::Text);
    // The field is highlighted only while the drop-down is closed, which is why opening and hiding
    // it both ask for a repaint.
    if (!isEnabled()) {
        background = palette().color(QPalette::Midlight);
        text = palette().color(QPalette::Disabled, QPalette::Text);
    } else if (hasFocus() && !IsDroppedDown()) {
        background = palette().color(QPalette::Highlight);
        text = palette().color(QPalette::HighlightedText);
    }
    painter.fillRect(field, background);
    const CString face = GetFaceText();
    if (face.IsEmpty())
        return;
    QRect textRect = field.adjusted(2, 0, -2, 0);
    if (m_flags & ShowGroupIcon) {
        const bool group = m_currentId == -1 ||
            (m_document != nullptr && m_document->GetLayerTable()->IsGroup(m_currentId));
        const std::vector<QPixmap>& images = LoadPaneImageList(IDB_LAYER_TREE);
        if (group && !images.empty())
            painter.drawPixmap(field.left() + kIconLeft, field.center().y() - kIconSize / 2 + 1, images[0]);
        // Layers are indented like groups although they get no icon, so names line up: a field
        // starting at 3 has its text at 3 + 2 + 16 + 2 = 23.
        textRect.setLeft(field.left() + kIconLeft + kIconSize + 2);
    }
    painter.setPen(text);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ToQString(face));
}

void CLayerComboBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        CFlatComboBox::mousePressEvent(event);
        return;
    }
    event->accept();
    setFocus(Qt::MouseFocusReason);
    if (IsDroppedDown())
        CloseDropDown();
    else
        ShowDropDown();
}

void CLayerComboBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down && !IsDroppedDown()) {
        event->accept();
        ShowDropDown();
        return;
    }
    // Nothing of its own to step through.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Home || event->key() == Qt::Key_End ||
        event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        event->accept();
        return;
    }
    CFlatComboBox::keyPressEvent(event);
}

void CLayerComboBox::wheelEvent(QWheelEvent* event)
{
    // An ignored wheel event goes on to the parent, so a list scrolls under the mouse and the
    // chosen layer stays.
    event->ignore();
}

// ---- the property list's picker ----

namespace {

// Fits the combo to the picker interface of the property list. A layer value needs only the mode,
// the document and the number, which is the layer id; the setters for tables, zero entry and
// drawings do nothing here.
class LayerPicker : public CLayerComboBox, public PropertyListPicker {
public:
    using CLayerComboBox::CLayerComboBox;
    QWidget* GetWidget() override { return this; }
    Kind GetKind() const override { return PickerLayer; }
    void SetMode(int mode) override { SetSelectableMode(static_cast<WORD>(mode)); }
    void SetColorTable(const ColorFeatureTable*) override { }
    void SetLineTypeTable(const LineTypeFeatureTable*, int) override { }
    void SetLineWidthTable(const LineWidthFeatureTable*, int) override { }
    void SetDocument(Draw2dDocument* document) override { CLayerComboBox::SetDocument(document); }
    void SetEntryZeroNo(int) override { }
    void SetNumber(int number) override { SetCurrentLayerId(number); }
    int GetNumber() const override { return static_cast<int>(GetCurrentLayerId()); }
    void SetSelectedDrawing(const DrawingFeatureBase*, int) override { }
    int GetSelectedDrawing(const DrawingFeatureBase*& drawing, int& value) const override
    {
        // Both results are cleared, so a caller that ignores the returned 0 reads no undefined
        // values.
        drawing = nullptr;
        value = 0;
        return 0;
    }
    void ShowDropDown() override { CLayerComboBox::ShowDropDown(); }
};

} // namespace

PropertyListPicker* CreateLayerPropertyListPicker(QWidget* parent)
{
    auto* picker = new LayerPicker(parent);
    picker->hide();
    return picker;
}
