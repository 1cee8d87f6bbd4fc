/*
 * Keeps a docked tree of drawings in step with one document and passes the user's commands to the
 * tree, the frame or the command manager. The content widget is the notice sink and hands what it
 * hears to the bar, which switches documents on a document notice and turns a drawing notice into
 * tree calls. Commands run the other way, from the toolbar or menu through OnCommand, and the tree
 * shows their effect once the document's notice returns. The frame and the manager are set after
 * construction, so they are tested for null before use.
 */
#include "CDrawingBar.h"

#include "CChildFrame.h"
#include "CDrawingBarTreeCtrl.h"
#include "CKV2TabView.h"
#include "CMainFrame.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "DocumentNoticeSink.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "FeaturePropertyBase.h"
#include "NotifyInfo.h"
#include "PaneSupport.h"

#include <QPainter>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr char kWhere[] = "drawing bar";

/// The pane's content: the toolbar over the tree. It hears the frame's notices for the bar
/// and draws the tree's frame.
class DrawingBarContent : public QWidget, public DocumentNoticeSink {
public:
    DrawingBarContent(CDrawingBar* bar, QWidget* parent)
        : QWidget(parent),
          m_bar(bar) { }
    void OnDocumentNotice(QObject* sender, NotifyInfoBase* notice) override { m_bar->OnDocumentNotice(sender, notice); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_bar->GetTree() == nullptr)
            return;
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        // The outline lies one pixel outside the tree, in the room left by the layout's margins
        // and spacing of 1. For a tree at x 1 with width 100 the rectangle starts at 0 and its
        // right edge is drawn at 101, while the tree covers 1 to 100.
        painter.drawRect(m_bar->GetTree()->geometry().adjusted(-1, -1, 0, 0));
    }

private:
    // Not owned: the bar is this widget's parent and creates it with itself as the argument, so
    // the pointer is not null.
    CDrawingBar* m_bar;
};

} // namespace

CDrawingBarToolBar::~CDrawingBarToolBar() = default;

CDrawingBar::CDrawingBar(const QString& title, QWidget* parent)
    : QDockWidget(title, parent)
{
    auto* content = new DrawingBarContent(this, this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(1, 0, 1, 1);
    layout->setSpacing(1);

    m_toolBar = new CDrawingBarToolBar(content);
    m_toolBar->SetFocusTarget(this);
    m_toolBar->SetCommandHandler([this](UINT id) { OnCommand(id); });
    layout->addWidget(m_toolBar);

    m_tree = new CDrawingBarTreeCtrl(this, content);
    m_tree->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_tree, 1);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
            pane::Guarded(kWhere, [&] { OnCurrentItemChanged(previous != nullptr, current != nullptr); });
        });

    content->setFocusProxy(m_tree);
    setFocusProxy(m_tree);
    setWidget(content);
    // Runs last, when both the toolbar and the tree exist. With no document and no selection yet,
    // the commands OnUpdateCommand knows start out disabled.
    UpdateToolBar();
}

CDrawingBar::~CDrawingBar()
{
    // The tree's items go before the bar stops answering for them.
    if (m_tree != nullptr) {
        // Clearing the tree can raise currentItemChanged, which would run OnCurrentItemChanged and
        // reach for the property bar from a bar that is being destroyed.
        disconnect(m_tree, nullptr, this, nullptr);
        m_tree->DeleteAllItems();
    }
}

bool CDrawingBar::HasFocusInside() const
{
    return pane::HasFocusInside(this);
}

void CDrawingBar::OnDocumentNotice(QObject*, NotifyInfoBase* notice)
{
    if (notice == nullptr)
        return;
    pane::Guarded(kWhere, [&] {
        if (notice->m_kind == NotifyInfoKindDocument) {
            const auto* info = dynamic_cast<const UpdatedDocumentInfo*>(notice);
            if (info == nullptr || info->m_code != 1)
                return;
            // The old items go while m_document still names their document, so a selection change
            // raised by the removal does not look up an old drawing in the new document.
            m_tree->DeleteAllItems();
            m_document = notice->m_document;
            m_tree->SetDocument(m_document);
            if (const DrawingFeatureBase* active = m_document ? m_document->GetActiveDrawingFeature() : nullptr)
                m_tree->SelectDrawing(active->GetDrawingID());
        } else if (notice->m_kind == NotifyInfoKindDrawing) {
            const auto* info = dynamic_cast<const UpdatedDrawingInfo*>(notice);
            // Notices of other documents are dropped here, because a drawing id has meaning only
            // within its own document.
            if (info == nullptr || m_document == nullptr || notice->m_document != m_document)
                return;
            const int id = info->m_drawing ? info->m_drawing->GetDrawingID() : CDrawingTreeCtrl::NoDrawing;
            switch (info->m_code) {
            case UpdatedDrawingInfo::CodeAdded:
                m_tree->AddDrawing(id);
                break;
            case UpdatedDrawingInfo::CodeDeleted:
                m_tree->RemoveDrawing(id);
                break;
            case UpdatedDrawingInfo::CodeActivated:
                m_tree->SetCurrentDrawing(id);
                break;
            case UpdatedDrawingInfo::CodeChanged:
                m_tree->UpdateDrawing(id);
                break;
            case UpdatedDrawingInfo::CodeMoved:
                m_tree->MoveDrawing(id, info->m_index);
                break;
            case UpdatedDrawingInfo::CodeOrderReplaced: {
                // Rebuild makes the items anew, so the selection is saved as ids rather than as an
                // item pointer and is restored only if there was one.
                int selected = CDrawingTreeCtrl::NoDrawing;
                int parent = 0;
                const bool had = m_tree->GetSelection(selected, parent) != 0;
                m_tree->Rebuild();
                if (had)
                    m_tree->SelectDrawing(selected, parent);
                break;
            }
            default:
                return;
            }
        } else {
            return;
        }
        // Reached only when a notice was acted on: the returns above leave the lambda and skip the
        // refresh.
        UpdateToolBar();
    });
}

void CDrawingBar::OnCommand(UINT id)
{
    pane::Guarded(kWhere, [&] {
        // Tested before the range below, which also contains 34336. The tree has no case for that
        // id and would ignore it.
        if (id == 34336) {
            ShowCaretProperty(1);
        } else if (id == 37287) {
            if (m_manager != nullptr)
                m_manager->ShowDrawingTable();
        } else if (id >= 34328 && id <= 34428) {
            m_tree->OnCommand(id);
        }
    });
    // Outside the lambda, so it also runs after an id that matched no branch.
    UpdateToolBar();
}

bool CDrawingBar::OnUpdateCommand(CCmdUI& cmdUI) const
{
    // The result says whether the id is known here, not whether it is enabled. The tree's context
    // menu relies on this and leaves an action as it is when the answer is false.
    const QTreeWidgetItem* selected = m_tree ? m_tree->GetSelectedItem() : nullptr;
    const DrawingFeatureBase* drawing = m_tree ? m_tree->GetItemDrawing(selected) : nullptr;
    switch (cmdUI.m_nID) {
    case 34328:
        cmdUI.Enable(m_document != nullptr);
        return true;
    case 34329:
        cmdUI.Enable(drawing != nullptr && drawing->IsPartFeature());
        return true;
    case 34330:
    case 34336:
        cmdUI.Enable(drawing != nullptr);
        return true;
    case 34337:
        cmdUI.Enable(m_document != nullptr && m_document->GetDrawingFeatureCount() > 1);
        return true;
    case 37287:
        cmdUI.Enable(m_manager != nullptr && m_document != nullptr);
        return true;
    default:
        return false;
    }
}

void CDrawingBar::UpdateToolBar()
{
    if (m_toolBar != nullptr)
        m_toolBar->UpdateButtons([this](CCmdUI& cmdUI) { return OnUpdateCommand(cmdUI); });
}

void CDrawingBar::ShowCaretProperty(int activate)
{
    // Without the focus inside the bar nothing is shown, so a selection change made by a notice
    // does not replace the properties of whatever the user is working on elsewhere.
    if (m_mainFrame == nullptr || m_document == nullptr || !HasFocusInside())
        return;
    const DrawingFeatureBase* drawing = m_tree->GetItemDrawing(m_tree->GetSelectedItem());
    if (drawing == nullptr)
        return;
    // The property object is owned here and destroyed on return; the frame is handed a plain
    // pointer to it.
    const std::unique_ptr<FeaturePropertyBase> property(
        FeaturePropertyBase::CreateDrawingFeatureProperty(m_document, drawing->GetDrawingID()));
    if (property)
        m_mainFrame->ShowPropertyInPropertyBar(property.get(), 0, activate);
    else if (activate)
        m_mainFrame->ActivatePropertyBar(1);
}

int CDrawingBar::ShowDrawingTab(const DrawingFeatureBase* drawing)
{
    // A missing frame, no active child window, or an active view of another type each end as a
    // null tabView and give 0.
    CChildFrame* child = m_mainFrame ? m_mainFrame->MDIGetActive() : nullptr;
    auto* tabView = child ? dynamic_cast<CKV2TabView*>(child->GetActiveView()) : nullptr;
    if (tabView == nullptr || drawing == nullptr)
        return 0;
    return tabView->ShowDrawingTab(drawing);
}

void CDrawingBar::OnCurrentItemChanged(bool hadItem, bool hasItem)
{
    // Moving from one item to another shows the new drawing without activating the property pane.
    // Losing the last item clears the pane's drawing entry, again only with the focus inside the
    // bar.
    if (hasItem)
        ShowCaretProperty(0);
    else if (hadItem && m_mainFrame != nullptr && HasFocusInside())
        m_mainFrame->ClearPropertyBarItem(FeaturePropertyBase::KindDrawing);
    UpdateToolBar();
}

void CDrawingBar::OnTreeFocus()
{
    // Selection changes made while the focus was elsewhere were skipped by ShowCaretProperty, so
    // the properties catch up here.
    pane::Guarded(kWhere, [this] { ShowCaretProperty(0); });
    UpdateToolBar();
}
