/*
 * Leaves the row painting to the subclass: RowDelegate forwards each dropped row to DrawItem, and
 * paintEvent calls the same DrawItem for the current row of the closed box. showPopup and
 * hidePopup keep m_dropped in step with the list, and paintEvent reads it to decide on the
 * highlight. A choice arrives through activated and goes on to OnItemChosen.
 */
#include "COwnerDrawComboBox.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QListView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

/// Draws the dropped rows through the combo box.
class COwnerDrawComboBox::RowDelegate : public QAbstractItemDelegate {
public:
    explicit RowDelegate(COwnerDrawComboBox* combo)
        : QAbstractItemDelegate(combo)
        , m_combo(combo)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        // Selection wins over the disabled look, so DrawItem never gets both flags from here.
        const bool disabled = !selected && (option.state & QStyle::State_Enabled) == 0;
        m_combo->DrawItem(*painter, option.rect, index.row(), selected, disabled);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the height of a row's own size hint counts, and only when positive; the width stays
        // the option's.
        const QVariant own = index.data(Qt::SizeHintRole);
        if (own.canConvert<QSize>() && own.toSize().height() > 0)
            return QSize(option.rect.width(), own.toSize().height());
        return QSize(option.rect.width(), m_combo->GetItemHeight());
    }

private:
    COwnerDrawComboBox* m_combo;
};

COwnerDrawComboBox::COwnerDrawComboBox(QWidget* parent)
    : CFlatComboBox(parent)
{
    setItemDelegate(new RowDelegate(this));
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
    // The box's width never depends on the rows, which would measure them all.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    // Connected first, so the chosen number is taken before the owner hears of the choice.
    connect(this, &QComboBox::activated, this, [this](int item) { OnItemChosen(item); });
}

COwnerDrawComboBox::~COwnerDrawComboBox() = default;

int COwnerDrawComboBox::GetItemHeight() const
{
    return m_itemHeight > 0 ? m_itemHeight : fontMetrics().height() + 2;
}

void COwnerDrawComboBox::SetDroppedWidth(int width)
{
    m_droppedWidth = width;
    view()->setMinimumWidth(width);
}

void COwnerDrawComboBox::showPopup()
{
    m_dropped = true;
    QComboBox::showPopup();
    // The list can be resized only after QComboBox has made and placed its popup. The comparison
    // with window() keeps the box's own window from being resized instead.
    QWidget* popup = view()->window();
    if (popup != nullptr && popup != window()) {
        // Opened above the box, the list keeps its bottom edge; below it, its top edge.
        const QRect box(mapToGlobal(QPoint(0, 0)), size());
        QRect list = popup->geometry();
        // Read before setHeight, which moves the bottom edge. With the box's top at 600, a list
        // above it is moved to end at 599 and, being 350 high, starts at 250.
        const bool above = list.bottom() <= box.top();
        list.setHeight(kDroppedHeight);
        if (above)
            list.moveBottom(box.top() - 1);
        popup->setGeometry(list);
    }
    update();
}

void COwnerDrawComboBox::hidePopup()
{
    m_dropped = false;
    QComboBox::hidePopup();
    update();
}

void COwnerDrawComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are blanked so that the style draws no content of its own under DrawItem's.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const int item = currentIndex();
    if (item < 0 || item >= count())
        return;
    const bool selected = hasFocus() && !m_dropped;
    DrawItem(painter, field, item, selected, !selected && !isEnabled());
}
