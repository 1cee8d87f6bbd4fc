/*
 * Lets the user rearrange the drawings of a document in a list without changing the document
 * itself. The first show fills one item per drawing and keeps the drawing id in the item's user
 * data. The buttons then move the items, so the list widget alone holds the working order.
 * Accepting reads the ids from top to bottom into the result array, where the caller can fetch
 * them. The document and the initial row must be set before the first show, because later shows do
 * not fill the list again.
 */
#include "CDrawingOrderDialog.h"

#include "Cp932.h"
#include "DialogHelp.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "ProgramBitmaps.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

CDrawingOrderDialog::CDrawingOrderDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("部分図の並び替え"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* caption = new QLabel(QStringLiteral("部分図の順序(&L):"), this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(IdList));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setMinimumSize(200, 220);
    caption->setBuddy(m_list);
    left->addWidget(caption);
    left->addWidget(m_list, 1);
    layout->addLayout(left, 1);

    auto* side = new QVBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(IdOk));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QString::number(IdCancel));
    m_up = new QPushButton(QStringLiteral("上へ移動(&U)"), this);
    m_up->setObjectName(QString::number(IdUp));
    m_down = new QPushButton(QStringLiteral("下へ移動(&D)"), this);
    m_down->setObjectName(QString::number(IdDown));
    auto* help = new QPushButton(this);
    help->setObjectName(QString::number(IdHelp));
    help->setIcon(HelpButtonIcon());
    side->addWidget(ok);
    side->addWidget(cancel);
    side->addSpacing(12);
    side->addWidget(m_up);
    side->addWidget(m_down);
    side->addStretch(1);
    side->addWidget(help);
    layout->addLayout(side);

    connect(ok, &QPushButton::clicked, this, &CDrawingOrderDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &CDrawingOrderDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { OpenDialogHelp(IDD); });
    // The argument is a row offset: -1 goes towards row 0, the first in display order.
    connect(m_up, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { Move(1); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
}

CDrawingOrderDialog::~CDrawingOrderDialog() = default;

void CDrawingOrderDialog::showEvent(QShowEvent* event)
{
    // A second show keeps the rows as they are, because filling again would discard the moves
    // already made.
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CDrawingOrderDialog::OnInitDialog()
{
    m_initialised = true;
    m_list->clear();
    const QFontMetrics metrics(m_list->font());
    // A quarter taller than the font in integer arithmetic: a height of 16 gives 16 * 5 / 4 = 20.
    const int itemHeight = std::abs(metrics.height()) * 5 / 4;
    int widest = 0;
    // Without a document the count is 0, so the list stays empty and both move buttons end up
    // disabled.
    const int count = m_document != nullptr ? m_document->GetDrawingFeatureCount() : 0;
    for (int i = 0; i < count; ++i) {
        const DrawingFeatureBase* drawing = m_document->GetDrawingFeatureByDisplayOrder(i);
        if (drawing == nullptr)
            continue;
        const QString name = ToQString(drawing->GetDrawingName());
        auto* item = new QListWidgetItem(name, m_list);
        item->setData(Qt::UserRole, drawing->GetDrawingID());
        item->setSizeHint(QSize(metrics.horizontalAdvance(name) + 10, itemHeight));
        widest = std::max(widest, metrics.horizontalAdvance(name) + 10);
    }
    // The widest item plus 24, held between 200 and 480: 300 gives 324, while 600 gives 480 and
    // leaves the rest to the scroll bar.
    m_list->setMinimumWidth(std::min(std::max(200, widest + 24), 480));
    if (m_initialSelection >= 0 && m_initialSelection < m_list->count())
        m_list->setCurrentRow(m_initialSelection);
    UpdateButtons();
}

void CDrawingOrderDialog::Move(int step)
{
    const int row = m_list->currentRow();
    const int to = row + step;
    if (row < 0 || m_list->selectedItems().isEmpty() || to < 0 || to >= m_list->count())
        return;
    // takeItem hands ownership to the caller and insertItem gives it back, so the id and size hint
    // travel with the item. The target index counts rows after the removal: row 2 with step 1
    // lands in row 3.
    QListWidgetItem* item = m_list->takeItem(row);
    m_list->insertItem(to, item);
    // Removal makes another row current, so the moved item is selected again and repeated clicks
    // carry it further.
    m_list->setCurrentItem(item);
    UpdateButtons();
}

void CDrawingOrderDialog::UpdateButtons()
{
    const bool selected = !m_list->selectedItems().isEmpty();
    const int row = selected ? m_list->currentRow() : -1;
    m_up->setEnabled(selected && row > 0);
    m_down->setEnabled(selected && row >= 0 && row < m_list->count() - 1);
}

void CDrawingOrderDialog::accept()
{
    // Cleared first, so accepting the dialog a second time does not append to the earlier order.
    m_order.RemoveAll();
    for (int i = 0; i < m_list->count(); ++i)
        m_order.Add(static_cast<DWORD>(m_list->item(i)->data(Qt::UserRole).toInt()));
    done(IdOk);
}
