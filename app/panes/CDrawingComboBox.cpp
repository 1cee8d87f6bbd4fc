/*
 * Lets the user pick one drawing of a document from a popup tree and paints the chosen drawing's
 * name in the combo's field. The combo creates the tree at the first opening, refills it at every
 * opening and listens to its signals. A pick is read from the tree's selection, stored as an id
 * with a parent value, and then announced. The drawing is looked up from that id whenever it is
 * needed, so nothing shows without a document. An adapter at the end offers the same combo through
 * the property list's picker interface.
 */
#include "CDrawingComboBox.h"

#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "DropDownPlacement.h"
#include "PropertyListPicker.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {

constexpr int kExtentMargin = 10;

} // namespace

// ---- drop-down ----

CDrawingDropDownTreeCtrl::CDrawingDropDownTreeCtrl(QWidget* parent)
    : CDrawingTreeCtrl(parent)
{
    // A Qt popup also receives mouse presses that fall outside it; event() relies on this to
    // notice a click elsewhere.
    setWindowFlags(Qt::Popup);
    SetMode(ModePaper | ModeDrawings);
    SetLinesAtRoot(true);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The selected item shows in highlight colours without the focus too.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
        colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
}

CDrawingDropDownTreeCtrl::~CDrawingDropDownTreeCtrl() = default;

QSize CDrawingDropDownTreeCtrl::GetContentExtent() const
{
    // Hidden items and items below a collapsed ancestor add nothing. The rectangles come from the
    // tree's layout, so the font and the items must be set before this is called.
    QRect all;
    for (QTreeWidgetItemIterator it(const_cast<CDrawingDropDownTreeCtrl*>(this)); *it; ++it) {
        QTreeWidgetItem* item = *it;
        bool shown = !item->isHidden();
        for (const QTreeWidgetItem* up = item->parent(); up && shown; up = up->parent())
            shown = up->isExpanded();
        if (!shown)
            continue;
        QRect row = visualItemRect(item);
        const QRect label = GetItemPartRect(item, HitLabel);
        if (!label.isEmpty()) {
            // The row is cut back to end at its text. With a label starting at 40, a text 60
            // pixels wide and a margin of 3, the right edge is 40 + 60 + 6 - 1 = 105, since a
            // QRect's right edge is its last pixel inside.
            const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
            QFont font = item->font(0);
            row.setRight(label.left() + QFontMetrics(font).horizontalAdvance(item->text(0)) + 2 * margin - 1);
        }
        all |= row;
    }
    if (all.isEmpty())
        return QSize(kExtentMargin, kExtentMargin);
    // A last pixel of 105 means a width of 106, which the extra margin brings to 116.
    return QSize(all.right() + 1 + kExtentMargin, all.bottom() + 1 + kExtentMargin);
}

bool CDrawingDropDownTreeCtrl::event(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (!rect().contains(press->position().toPoint())) {
            // A press on the combo closes the drop-down and must not open it again.
            const QWidget* owner = parentWidget();
            if (owner != nullptr && owner->rect().contains(owner->mapFromGlobal(press->globalPosition().toPoint())))
                setAttribute(Qt::WA_NoMouseReplay);
            // With the selection cleared, OnPicked finds no choice: it closes the popup and the
            // combo keeps the drawing it had.
            SetSelectedItem(nullptr);
            emit picked();
            return true;
        }
    }
    return CDrawingTreeCtrl::event(event);
}

void CDrawingDropDownTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        emit picked();
        return;
    case Qt::Key_Escape:
        event->accept();
        emit cancelled();
        return;
    default:
        CDrawingTreeCtrl::keyPressEvent(event);
        break;
    }
}

void CDrawingDropDownTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // A press only moves the caret or toggles a branch. The pick waits for the release, so the
    // user can press, drag to another item and let go there.
    int part = HitNowhere;
    QTreeWidgetItem* item = HitTest(event->position().toPoint(), &part);
    if (item == nullptr)
        return;
    if (part == HitButton)
        item->setExpanded(!item->isExpanded());
    else if (part == HitIcon || part == HitLabel || part == HitStateIcon)
        setCurrentItem(item);
}

void CDrawingDropDownTreeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item != nullptr && item != currentItem())
        setCurrentItem(item);
}

void CDrawingDropDownTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    int part = HitNowhere;
    QTreeWidgetItem* item = HitTest(event->position().toPoint(), &part);
    // A release on an expand button or on blank space leaves the popup open, so branches can be
    // toggled without ending the choice.
    if (item == nullptr || (part != HitIcon && part != HitLabel && part != HitStateIcon))
        return;
    setCurrentItem(item);
    emit picked();
}

void CDrawingDropDownTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click arrives here and not in mousePressEvent. It is swallowed
    // to keep the base class from acting on it; the release that follows makes the pick.
    event->accept();
}

void CDrawingDropDownTreeCtrl::hideEvent(QHideEvent* event)
{
    CDrawingTreeCtrl::hideEvent(event);
    // Sent however the popup came to be hidden, because the combo's colours depend on whether the
    // drop-down is visible and it has to repaint.
    emit hidden();
}

// ---- combo ----

CDrawingComboBox::CDrawingComboBox(QWidget* parent)
    : CFlatComboBox(parent)
{
}

CDrawingComboBox::~CDrawingComboBox()
{
    // The QPointer is null if the drop-down was never opened or is already gone, and deleting null
    // does nothing.
    delete m_dropDown.data();
}

void CDrawingComboBox::SetDocument(Draw2dDocument* document)
{
    // An id has meaning only within its own document; kept across a change, it could name an
    // unrelated drawing in the new one.
    if (document != m_document) {
        m_selectedId = CDrawingTreeCtrl::NoDrawing;
        m_parentValue = 0;
    }
    m_document = document;
    update();
}

void CDrawingComboBox::SetSelectedDrawing(const DrawingFeatureBase* drawing, int parentValue)
{
    // The id is kept and not the pointer, so a drawing deleted later is simply not found by
    // GetSelectedDrawing and no dangling pointer remains.
    m_selectedId = drawing ? drawing->GetDrawingID() : CDrawingTreeCtrl::NoDrawing;
    m_parentValue = drawing ? parentValue : 0;
    update();
}

int CDrawingComboBox::GetSelectedDrawing(const DrawingFeatureBase*& drawing, int& parentValue) const
{
    drawing = m_document && m_selectedId >= 0 ? m_document->GetDrawingFeatureByID(m_selectedId) : nullptr;
    parentValue = drawing ? m_parentValue : 0;
    return 1;
}

bool CDrawingComboBox::IsDropDownVisible() const
{
    return m_dropDown && m_dropDown->isVisible();
}

QRect CDrawingComboBox::WorkArea() const
{
    // A provider, when set, replaces the screen entirely. The large fixed rectangle serves only
    // when there is no primary screen, and then hardly restricts the placement.
    if (m_workArea)
        return m_workArea();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
}

void CDrawingComboBox::ShowDropDown()
{
    if (IsDropDownVisible())
        return;
    if (!m_dropDown) {
        m_dropDown = new CDrawingDropDownTreeCtrl(this);
        connect(m_dropDown, &CDrawingDropDownTreeCtrl::picked, this, &CDrawingComboBox::OnPicked);
        connect(m_dropDown, &CDrawingDropDownTreeCtrl::cancelled, this, &CDrawingComboBox::CloseDropDown);
        connect(m_dropDown, &CDrawingDropDownTreeCtrl::hidden, this, [this] { update(); });
    }
    // event() sets this attribute when a press on the combo closes the popup, and it stays set. It
    // is cleared for each opening; otherwise later presses elsewhere would no longer be replayed
    // to the widget under them.
    m_dropDown->setAttribute(Qt::WA_NoMouseReplay, false);
    m_dropDown->setFont(font());
    m_dropDown->SetMode(m_treeMode);
    // Filled at each opening: the document's drawings may have changed since the last one.
    m_dropDown->SetDocument(m_document);
    // The popup is a window of its own, so its place is worked out in global coordinates. The
    // extent is measured only now, after the font, mode and document that decide the rows have
    // been set.
    const QRect combo(mapToGlobal(QPoint(0, 0)), size());
    m_dropDown->setGeometry(PlaceDropDown(combo, m_dropDown->GetContentExtent(), WorkArea()));
    m_dropDown->show();
    if (m_selectedId >= 0)
        m_dropDown->SelectDrawing(m_selectedId, m_parentValue);
    update();
}

void CDrawingComboBox::CloseDropDown()
{
    // The guard makes a repeated close harmless, and keeps the combo from taking the focus when no
    // drop-down was open.
    if (!IsDropDownVisible())
        return;
    m_dropDown->hide();
    setFocus(Qt::PopupFocusReason);
    update();
}

void CDrawingComboBox::OnPicked()
{
    int id = CDrawingTreeCtrl::NoDrawing;
    int parentValue = 0;
    // The choice is read before the drop-down closes and applied afterwards. Without a choice the
    // stored id stays and neither signal is sent.
    const bool chosen = m_dropDown && m_dropDown->GetSelection(id, parentValue) != 0;
    CloseDropDown();
    if (!chosen)
        return;
    m_selectedId = id;
    m_parentValue = parentValue;
    update();
    // The owner may delete the combo when it hears the choice.
    const QPointer<CDrawingComboBox> alive(this);
    // The new id is already stored, so a handler of either signal can ask for the selected drawing
    // and get the new one.
    emit selEndOk();
    if (alive)
        emit activated(0);
}

void CDrawingComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are emptied because the style is wanted only for the frame and the arrow; the
    // name is drawn by hand below.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    QColor background = palette().color(QPalette::Base);
    QColor text = palette().color(QPalette::Text);
    // Being disabled wins over having the focus. While the drop-down is open the field keeps its
    // normal colours, so the highlight appears only in the tree.
    if (!isEnabled()) {
        background = palette().color(QPalette::Midlight);
        text = palette().color(QPalette::Disabled, QPalette::Text);
    } else if (hasFocus() && !IsDropDownVisible()) {
        background = palette().color(QPalette::Highlight);
        text = palette().color(QPalette::HighlightedText);
    }
    painter.fillRect(field, background);
    const DrawingFeatureBase* drawing = nullptr;
    int parentValue = 0;
    GetSelectedDrawing(drawing, parentValue);
    if (drawing == nullptr)
        return;
    painter.setPen(text);
    painter.drawText(field.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        ToQString(drawing->GetDrawingName()));
}

void CDrawingComboBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        CFlatComboBox::mousePressEvent(event);
        return;
    }
    event->accept();
    if (IsDropDownVisible())
        CloseDropDown();
    else
        ShowDropDown();
}

void CDrawingComboBox::keyPressEvent(QKeyEvent* event)
{
    // Down opens the tree instead of stepping to a next entry, as the combo holds no entries to
    // step through.
    if (event->key() == Qt::Key_Down && !IsDropDownVisible()) {
        event->accept();
        ShowDropDown();
        return;
    }
    // The combo lists nothing of its own: Up, Home and the like have nothing to step through.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Home || event->key() == Qt::Key_End ||
        event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        event->accept();
        return;
    }
    CFlatComboBox::keyPressEvent(event);
}

void CDrawingComboBox::wheelEvent(QWheelEvent* event)
{
    // An ignored wheel event goes on to the parent widget, so turning the wheel over the combo
    // never changes the drawing.
    event->ignore();
}

// ---- the property list's picker ----

namespace {

// Joins the combo to the picker interface. Several names exist in both bases, so the overrides
// call the combo's version with its class name; an unqualified call would recurse. The tables and
// the entry zero setting have no use for drawings and are ignored.
class DrawingPicker : public CDrawingComboBox, public PropertyListPicker {
public:
    using CDrawingComboBox::CDrawingComboBox;
    QWidget* GetWidget() override { return this; }
    Kind GetKind() const override { return PickerDrawing; }
    void SetMode(int mode) override { SetTreeMode(static_cast<WORD>(mode)); }
    void SetColorTable(const ColorFeatureTable*) override { }
    void SetLineTypeTable(const LineTypeFeatureTable*, int) override { }
    void SetLineWidthTable(const LineWidthFeatureTable*, int) override { }
    void SetDocument(Draw2dDocument* document) override { CDrawingComboBox::SetDocument(document); }
    void SetEntryZeroNo(int) override { }
    /// Numbers of drawings are display positions.
    void SetNumber(int number) override
    {
        Draw2dDocument* document = GetDocument();
        // A null result from the lookup, or a missing document, clears the selection. The parent
        // value is always 0 here, as a number carries none.
        CDrawingComboBox::SetSelectedDrawing(document ? document->GetDrawingFeatureByDisplayOrder(number) : nullptr, 0);
    }
    int GetNumber() const override
    {
        const DrawingFeatureBase* drawing = nullptr;
        int value = 0;
        CDrawingComboBox::GetSelectedDrawing(drawing, value);
        const Draw2dDocument* document = GetDocument();
        // The position is worked out at each call from the stored drawing, so it follows a
        // reordering in the document.
        return drawing && document ? document->GetDrawingDisplayOrder(drawing->GetDrawingID()) : kNoNumber;
    }
    void SetSelectedDrawing(const DrawingFeatureBase* drawing, int value) override
    {
        CDrawingComboBox::SetSelectedDrawing(drawing, value);
    }
    int GetSelectedDrawing(const DrawingFeatureBase*& drawing, int& value) const override
    {
        CDrawingComboBox::GetSelectedDrawing(drawing, value);
        // Unlike the combo's own method, which always returns 1, this one reports whether a
        // drawing was found.
        return drawing ? 1 : 0;
    }
    void ShowDropDown() override { CDrawingComboBox::ShowDropDown(); }
};

} // namespace

PropertyListPicker* CreateDrawingPropertyListPicker(QWidget* parent)
{
    auto* picker = new DrawingPicker(parent);
    picker->hide();
    return picker;
}
