/*
 * Lets the user reorder a list of tabs and hands back the outcome, leaving the tabs themselves
 * untouched. The tab source and the selected index have to be set before the list is filled, which
 * showEvent does through OnInitDialog. Each entry carries its former tab index as item data, and
 * the index travels with the entry when MoveSelection shifts it. On OK, accept reads the entries
 * from top to bottom into the labels and the order for the caller to apply.
 */
#include "CTabOrderDialog.h"

#include "DialogHelp.h"
#include "DrawViewInfo.h"
#include "ProgramBitmaps.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

const char kCaption[] = "タブの並び替え";
const char kListLabel[] = "タブの順序(&L):";
const char kMoveUp[] = "上へ移動(&U)";
const char kMoveDown[] = "下へ移動(&D)";
const char kLayerList[] = "レイヤ一覧";
const char kDrawingList[] = "部分図一覧";

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

CTabOrderDialog::CTabOrderDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Utf8(kCaption));

    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(IdTabList));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* label = new QLabel(Utf8(kListLabel), this);
    // The buddy lets the label's "&L" shortcut move the focus to the list.
    label->setBuddy(m_list);
    m_moveUp = new QPushButton(Utf8(kMoveUp), this);
    m_moveUp->setObjectName(QString::number(IdMoveUp));
    m_moveDown = new QPushButton(Utf8(kMoveDown), this);
    m_moveDown->setObjectName(QString::number(IdMoveDown));
    // Otherwise a move button that has the focus would become the dialog's default button and take
    // Enter away from OK.
    for (QPushButton* button : {m_moveUp, m_moveDown})
        button->setAutoDefault(false);
    connect(m_moveUp, &QPushButton::clicked, this, &CTabOrderDialog::OnMoveUp);
    connect(m_moveDown, &QPushButton::clicked, this, &CTabOrderDialog::OnMoveDown);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CTabOrderDialog::UpdateButtons);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    QPushButton* help = buttons->button(QDialogButtonBox::Help);
    help->setObjectName(QString::number(IdHelp));
    help->setText(QString());
    help->setIcon(HelpButtonIcon());
    connect(buttons, &QDialogButtonBox::accepted, this, &CTabOrderDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { OpenDialogHelp(IDD); });

    auto* moves = new QVBoxLayout;
    moves->addWidget(m_moveUp);
    moves->addWidget(m_moveDown);
    moves->addStretch();
    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_list, 1, 0);
    layout->addLayout(moves, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    UpdateButtons();
}

CTabOrderDialog::~CTabOrderDialog() = default;

BOOL CTabOrderDialog::OnInitDialog()
{
    // Marks the list as filled even when the caller runs this before showing the dialog; a second
    // fill in showEvent would discard moves already made.
    m_initialized = true;
    m_list->clear();
    const QFontMetrics metrics(m_list->font());
    const int height = std::abs(metrics.height()) * 5 / 4;
    // Without a tab source the list stays empty, and OK then gives empty results.
    const int count = m_tabs ? m_tabs->GetTabCount() : 0;
    int widest = 0;
    for (int i = 0; i < count; ++i) {
        QString text;
        switch (m_tabs->GetTabViewType(i)) {
        case ViewTypePaper:
        case ViewTypePartDrawing:
            text = m_tabs->GetTabLabel(i);
            break;
        // List tabs are shown under fixed names and not under their own labels, so GetTabLabels
        // returns these names for them too.
        case ViewTypeLayerList:
            text = Utf8(kLayerList);
            break;
        default:
            text = Utf8(kDrawingList);
            break;
        }
        auto* item = new QListWidgetItem(text, m_list);
        item->setData(Qt::UserRole, i);
        // The widest text is known only after all entries are made, so the size hints are set in a
        // second pass.
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    // The widest entry and ten pixels is the width the list scrolls over.
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setSizeHint(QSize(widest + 10, height));
    if (m_selectedIndex >= 0 && m_selectedIndex < m_list->count())
        m_list->setCurrentRow(m_selectedIndex);
    UpdateButtons();
    return TRUE;
}

void CTabOrderDialog::UpdateButtons()
{
    // With four entries, row 0 can only go down and row 3 only up; with nothing selected the row
    // is -1 and both buttons are off.
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    const int row = selected.isEmpty() ? -1 : m_list->row(selected.front());
    m_moveUp->setEnabled(row > 0);
    m_moveDown->setEnabled(row >= 0 && row < m_list->count() - 1);
}

void CTabOrderDialog::MoveSelection(int step)
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = m_list->row(selected.front());
    const int target = row + step;
    // Calls at either end are ignored here as well, since OnMoveUp and OnMoveDown are public and
    // can be called whatever the state of the buttons.
    if (target < 0 || target >= m_list->count())
        return;
    // takeItem hands the item over without deleting it, and insertItem gives it back to the list.
    // The target is the final row in both directions: moving A down in A, B, C leaves B, C, and
    // inserting at 1 gives B, A, C.
    QListWidgetItem* item = m_list->takeItem(row);
    m_list->insertItem(target, item);
    // Taking the item out lost its selection, so it is selected again; repeated clicks then keep
    // moving the same entry.
    m_list->setCurrentItem(item);
    item->setSelected(true);
    UpdateButtons();
}

void CTabOrderDialog::OnMoveUp()
{
    MoveSelection(-1);
}

void CTabOrderDialog::OnMoveDown()
{
    MoveSelection(1);
}

void CTabOrderDialog::accept()
{
    // Old results are dropped first, so accepting the same dialog again does not append to them.
    m_labels.clear();
    m_order.RemoveAll();
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* item = m_list->item(row);
        m_labels << item->text();
        // The position is the new place and the value the former index: moving the first of three
        // tabs down once gives 1, 0, 2.
        m_order.Add(static_cast<DWORD>(item->data(Qt::UserRole).toInt()));
    }
    // Comes last because it closes the dialog and reports the result, by which time the labels and
    // order must be complete.
    QDialog::accept();
}

void CTabOrderDialog::showEvent(QShowEvent* event)
{
    // Showing the same dialog again keeps its entries in the order they were left in, even after
    // Cancel.
    if (!m_initialized)
        OnInitDialog();
    QDialog::showEvent(event);
}
