/*
 * Lets the user pick a place in the layer tree and whether the moved layers go before, after or
 * into it. The document and the ids to move have to be set before the first show, because that is
 * when the tree is filled. From then on each change of the current tree item decides which
 * positions and whether OK can be used. Accepting copies the checked position and the id of the
 * current item into members, which the caller reads after the dialog has closed.
 */
#include "CLayerMoveDialog.h"

#include "CLayerTreeCtrl.h"
#include "DialogHelp.h"
#include "Draw2dDocument.h"
#include "LayerFeatureTable.h"
#include "ProgramBitmaps.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The index is the position code itself. It also numbers the buttons in their group and gives
// their object names from IdBefore on, so index 2 becomes 2435, which is IdInto.
const char* const kPositionTexts[3] = {"前へ移動(&P)", "後ろへ移動(&N)", "中へ移動(&I)"};

} // namespace

CLayerMoveDialog::CLayerMoveDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("レイヤの移動"));
    auto* layout = new QHBoxLayout(this);
    m_tree = new CLayerTreeCtrl(this);
    m_tree->setObjectName(QString::number(IdTree));
    m_tree->SetControlId(IdTree);
    m_tree->SetMode(CLayerTreeCtrl::ModeDefault);
    m_tree->setMinimumSize(220, 260);
    layout->addWidget(m_tree, 1);

    auto* side = new QVBoxLayout;
    auto* box = new QGroupBox(QStringLiteral("移動先"), this);
    auto* boxLayout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_positions[i] = new QRadioButton(QString::fromUtf8(kPositionTexts[i]), box);
        m_positions[i]->setObjectName(QString::number(IdBefore + i));
        group->addButton(m_positions[i], i);
        boxLayout->addWidget(m_positions[i]);
    }
    side->addWidget(box);
    side->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QString::number(IdOk));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QString::number(IdCancel));
    auto* help = new QPushButton(this);
    help->setObjectName(QString::number(IdHelp));
    help->setIcon(HelpButtonIcon());
    side->addWidget(m_ok);
    side->addWidget(cancel);
    side->addWidget(help);
    layout->addLayout(side);

    connect(m_ok, &QPushButton::clicked, this, &CLayerMoveDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &CLayerMoveDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { OpenDialogHelp(IDD); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnSelectionChanged(current); });
}

CLayerMoveDialog::~CLayerMoveDialog() = default;

void CLayerMoveDialog::SetMovingLayers(const CDWordArray& ids)
{
    // The ids are copied, so the caller's array need not outlive the call, and a second call
    // replaces the first list.
    m_moving.RemoveAll();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        m_moving.Add(ids[i]);
}

QRadioButton* CLayerMoveDialog::GetPositionButton(int position) const
{
    return position >= 0 && position < 3 ? m_positions[position] : nullptr;
}

void CLayerMoveDialog::showEvent(QShowEvent* event)
{
    // Qt can show a dialog more than once, but the tree is filled and the root chosen only the
    // first time.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CLayerMoveDialog::OnInitDialog()
{
    m_tree->SetDocument(m_document);
    // The root item is chosen first, and nothing can be done with it.
    m_tree->SelectLayer(-1);
    // Selecting the root emits no signal if it is already the current item, so the controls are
    // also disabled here and not left to OnSelectionChanged.
    for (QRadioButton* button : m_positions)
        button->setEnabled(false);
    m_ok->setEnabled(false);
    if (m_position >= 0 && m_position < 3)
        m_positions[m_position]->setChecked(true);
}

bool CLayerMoveDialog::IsMoving(long id) const
{
    const LayerFeatureTable* table = m_document ? m_document->GetLayerTable() : nullptr;
    for (INT_PTR i = 0; i < m_moving.GetSize(); ++i) {
        // The ids are stored unsigned. Going through the 32-bit LONG turns 0xFFFFFFFF back into -1
        // even where long has 64 bits.
        const long moving = static_cast<long>(static_cast<LONG>(m_moving[i]));
        if (moving == id || (table != nullptr && table->IsGroup(moving) && table->IsParentLayerFeature(moving, id)))
            return true;
    }
    return false;
}

void CLayerMoveDialog::OnSelectionChanged(QTreeWidgetItem* item)
{
    const long id = CLayerTreeCtrl::GetItemLayerId(item);
    if (item == nullptr || id == -1) {
        for (QRadioButton* button : m_positions)
            button->setEnabled(false);
        m_ok->setEnabled(false);
        return;
    }
    const bool group = CLayerTreeCtrl::IsGroupItem(item);
    m_positions[0]->setEnabled(true);
    m_positions[1]->setEnabled(true);
    m_positions[2]->setEnabled(group);
    // A layer cannot take others in, so a choice of into falls back to before and no disabled
    // button stays checked.
    if (!group && m_positions[2]->isChecked())
        m_positions[0]->setChecked(true);
    // On a moving item the positions can still be changed; only OK is blocked.
    m_ok->setEnabled(!IsMoving(id));
}

void CLayerMoveDialog::accept()
{
    // With no button checked the position stays 0, before. Without a current item the target
    // becomes 0.
    m_position = 0;
    for (int i = 0; i < 3; ++i) {
        if (m_positions[i]->isChecked())
            m_position = i;
    }
    QTreeWidgetItem* item = m_tree->currentItem();
    m_target = item != nullptr ? CLayerTreeCtrl::GetItemLayerId(item) : 0;
    done(IdOk);
}
