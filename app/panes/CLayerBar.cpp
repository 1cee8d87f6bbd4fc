/*
 * Hosts a toolbar and a layer tree in a dock pane and ties them to the document, the main frame
 * and the command manager. Notices reach OnDocumentNotice through the content widget; it updates
 * the matching tree items and then the toolbar. Commands go through OnCommand to the manager, the
 * property bar or the tree, and OnUpdateCommand decides from the caret and the layer table which
 * buttons are enabled. m_document comes from a document notice and may be null, so its users test
 * it first.
 */
#include "CLayerBar.h"

#include "CLayerBarTreeCtrl.h"
#include "CMainFrame.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "DocumentNoticeSink.h"
#include "Draw2dDocument.h"
#include "FeaturePropertyBase.h"
#include "LayerFeature.h"
#include "LayerFeatureTable.h"
#include "NotifyInfo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace {

/// Runs the work of an event handler: nothing thrown gets out.
template <class Call>
void Guarded(Call call)
{
    // MFC exceptions are thrown by pointer and must be released with Delete(), hence a handler of
    // their own ahead of the catch-all, which could not free them.
    try {
        call();
    } catch (const std::exception& e) {
        qWarning("layer bar: %s", e.what());
    } catch (CException* e) {
        qWarning("layer bar: failed");
        e->Delete();
    } catch (...) {
        qWarning("layer bar: failed");
    }
}

bool FocusInside(const QWidget* widget)
{
    const QWidget* focus = QApplication::focusWidget();
    // isAncestorOf does not count the widget itself, so that case is compared separately.
    return widget != nullptr && focus != nullptr && (focus == widget || widget->isAncestorOf(focus));
}

/// The pane's content: the toolbar over the tree. It hears the frame's notices for the bar,
/// takes Esc for it and draws the tree's frame.
class LayerBarContent : public QWidget, public DocumentNoticeSink {
public:
    LayerBarContent(CLayerBar* bar, QWidget* parent)
        : QWidget(parent),
          m_bar(bar) { }
    void OnDocumentNotice(QObject* sender, NotifyInfoBase* notice) override { m_bar->OnDocumentNotice(sender, notice); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            // Accepting the key stops it from travelling on to the parent widgets.
            event->accept();
            Guarded([this] { m_bar->OnEscape(); });
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        if (m_bar->GetTree() == nullptr)
            return;
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        // drawRect with a one-pixel pen covers one pixel more than the width and height, so the
        // line falls just outside the tree. A tree over x 1 to 100 gets lines at 0 and 101; the
        // layout's margins and spacing of 1 leave room for them.
        painter.drawRect(m_bar->GetTree()->geometry().adjusted(-1, -1, 0, 0));
    }

private:
    CLayerBar* m_bar;
};

} // namespace

// ---- toolbar ----

CLayerBarToolBar::~CLayerBarToolBar() = default;

// ---- bar ----

CLayerBar::CLayerBar(const QString& title, QWidget* parent)
    : QDockWidget(title, parent)
{
    auto* content = new LayerBarContent(this, this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(1, 0, 1, 1);
    layout->setSpacing(1);

    m_toolBar = new CLayerBarToolBar(content);
    m_toolBar->SetFocusTarget(this);
    m_toolBar->SetCommandHandler([this](UINT id) { OnCommand(id); });
    layout->addWidget(m_toolBar);

    m_tree = new CLayerBarTreeCtrl(this, content);
    m_tree->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_tree, 1);
    // Connected to the bar as receiver, which lets the destructor cut this link alone.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
            Guarded([&] { OnCurrentItemChanged(previous != nullptr, current != nullptr); });
        });

    // Focus given to the bar or its content lands in the tree, where HasFocusInside still finds
    // it.
    content->setFocusProxy(m_tree);
    setFocusProxy(m_tree);
    setWidget(content);
    UpdateToolBar();
}

CLayerBar::~CLayerBar()
{
    // The tree's items go before the bar stops answering for them.
    if (m_tree != nullptr) {
        // Deleting the items can change the current item; without the disconnect that would call
        // back into the bar while it is being destroyed.
        disconnect(m_tree, nullptr, this, nullptr);
        m_tree->DeleteAllItems();
    }
}

bool CLayerBar::HasFocusInside() const
{
    return FocusInside(this);
}

void CLayerBar::OnDocumentNotice(QObject* sender, NotifyInfoBase* notice)
{
    if (notice == nullptr)
        return;
    // The tree's own notices are passed on to the frame and go no further here; the tree is
    // updated by notices from other senders.
    if (sender != nullptr && sender == m_tree) {
        if (m_mainFrame != nullptr)
            m_mainFrame->RelayDocumentNotice(notice);
        return;
    }
    Guarded([&] {
        if (notice->m_kind == NotifyInfoKindDocument) {
            const auto* info = dynamic_cast<const UpdatedDocumentInfo*>(notice);
            if (info == nullptr || info->m_code != 1)
                return;
            // The items go while the old document is still set, and the new one is given to the
            // tree afterwards. A null document leaves the tree without a layer to select.
            m_tree->DeleteAllItems();
            m_document = notice->m_document;
            m_tree->SetDocument(m_document);
            if (m_document != nullptr)
                m_tree->SelectLayer(m_document->GetCurrentLayerID());
        } else if (notice->m_kind == NotifyInfoKindLayer) {
            const auto* info = dynamic_cast<const UpdatedLayerInfo*>(notice);
            // A notice about another document must not touch this tree, whose ids belong to
            // m_document.
            if (info == nullptr || m_document == nullptr || notice->m_document != m_document)
                return;
            switch (info->m_code) {
            case 1:
                m_tree->AddLayerItem(info->m_layerID, info->m_secondID);
                break;
            case 2:
                m_tree->RemoveLayerItem(info->m_layerID);
                break;
            case 3:
                // Code 3 takes its target from m_secondID, while codes 4 and 5 take the neighbour
                // from m_thirdID. After each move the moved layer is selected.
                m_tree->MoveItemInto(info->m_layerID, info->m_secondID);
                m_tree->SelectLayer(info->m_layerID);
                break;
            case 4:
                m_tree->MoveItemAfter(info->m_layerID, info->m_thirdID);
                m_tree->SelectLayer(info->m_layerID);
                break;
            case 5:
                m_tree->MoveItemBefore(info->m_layerID, info->m_thirdID);
                m_tree->SelectLayer(info->m_layerID);
                break;
            case 6:
                m_tree->RefreshAllItems();
                break;
            case 7:
            case 8:
            case 9:
            case 10:
            case 11:
            case 12:
            case 13:
                m_tree->UpdateLayerItem(info->m_layerID, info->m_flag);
                break;
            case 14:
                // The rebuild replaces the items, so the selection is set again from the
                // document's current layer.
                m_tree->Rebuild();
                m_tree->SelectLayer(m_document->GetCurrentLayerID());
                break;
            default:
                // An unknown code changed nothing, so the toolbar update below is skipped.
                return;
            }
        } else {
            return;
        }
        UpdateToolBar();
    });
}

void CLayerBar::OnCommand(UINT id)
{
    Guarded([&] {
        if (id == 33306) {
            if (m_manager != nullptr)
                m_manager->ShowLayerTable();
        } else if (id == 34240) {
            // Tested before the range because 34240 lies within 34227 to 34327 and would otherwise
            // go to the tree.
            ShowCaretProperty(1);
        } else if (id >= 34227 && id <= 34327) {
            m_tree->OnCommand(id);
        }
    });
    // Outside the guard, so the buttons are refreshed even when the command threw.
    UpdateToolBar();
}

// A true return means the id belongs to the bar, even if the command was just disabled; false
// leaves the state untouched.
bool CLayerBar::OnUpdateCommand(CCmdUI& cmdUI) const
{
    const QTreeWidgetItem* caret = m_tree ? m_tree->currentItem() : nullptr;
    const LayerFeature* record = CLayerTreeCtrl::GetItemLayer(caret);
    // Null without a document, so a non-null table also proves that m_document may be used below.
    const LayerFeatureTable* table = m_document ? m_document->GetLayerTable() : nullptr;
    switch (cmdUI.m_nID) {
    case 33306:
    case 34227:
    case 34228:
        cmdUI.Enable(table != nullptr);
        return true;
    case 34229: {
        bool enable = table != nullptr && record != nullptr;
        if (enable) {
            const long id = record->GetLayerID();
            const long current = m_document->GetCurrentLayerID();
            // Off for the current layer itself and for a group that the table reports as holding
            // it. With current layer 7 inside group 3, both 7 and 3 are refused, while a layer 8
            // beside it is allowed.
            enable = id != current && !(record->IsGroup() && table->IsChildLayerFeature(id, current, TRUE));
        }
        cmdUI.Enable(enable);
        return true;
    }
    case 34230:
        cmdUI.Enable(table != nullptr && record != nullptr && !record->IsGroup());
        return true;
    case 34240:
        cmdUI.Enable(table != nullptr && record != nullptr);
        return true;
    case 34241:
        // Layers and groups count together, so the last remaining entry is refused: one layer
        // alone gives 1, one layer and one group give 2.
        cmdUI.Enable(table != nullptr && record != nullptr && table->GetLayerCount() + table->GetLayerGroupCount() > 1);
        return true;
    default:
        return false;
    }
}

void CLayerBar::UpdateToolBar()
{
    if (m_toolBar != nullptr)
        m_toolBar->UpdateButtons([this](CCmdUI& cmdUI) { return OnUpdateCommand(cmdUI); });
}

// The focus test keeps caret moves caused by notices from replacing what the property bar shows
// while the user works elsewhere.
void CLayerBar::ShowCaretProperty(int activate)
{
    // The program is never in-place active elsewhere: its main window is always the frame.
    if (m_mainFrame == nullptr || m_document == nullptr || !HasFocusInside())
        return;
    const LayerFeature* record = CLayerTreeCtrl::GetItemLayer(m_tree->currentItem());
    if (record == nullptr)
        return;
    // The property object is owned here and destroyed on return; the frame gets a plain pointer
    // for the length of the call.
    const std::unique_ptr<FeaturePropertyBase> property(
        FeaturePropertyBase::CreateLayerFeatureProperty(m_document, record->GetLayerID()));
    if (property)
        m_mainFrame->ShowPropertyInPropertyBar(property.get(), 0, activate);
}

void CLayerBar::OnCurrentItemChanged(bool hadItem, bool hasItem)
{
    // The property bar is cleared when the caret goes from an item to none, not when there was
    // none before. The toolbar follows in each case, as its buttons depend on the caret.
    if (hasItem)
        ShowCaretProperty(0);
    else if (hadItem && m_mainFrame != nullptr && HasFocusInside())
        m_mainFrame->ClearPropertyBarItem(FeaturePropertyBase::KindLayer);
    UpdateToolBar();
}

// Shows the caret's layer again on return to the tree, since caret moves made without focus left
// the property bar alone.
void CLayerBar::OnTreeFocus()
{
    Guarded([this] { ShowCaretProperty(0); });
    UpdateToolBar();
}

void CLayerBar::OnEscape()
{
    if (m_manager != nullptr)
        m_manager->CancelInput();
}
