/*
 * Helpers that bracket document changes as an undo operation, feed features to the property bar,
 * and build and refresh menus. FillMenu turns a flat entry list into nested menus and stores each
 * command's id in its action's data; UpdateMenu later reads that id back to ask the caller's
 * function for the command's state.
 */
#include "PaneSupport.h"

#include "CKV2App.h"
#include "CMainFrame.h"
#include "CommandRouter.h"
#include "Draw2dDocument.h"
#include "FeaturePropertyBase.h"
#include "ResourceTable.h"

#include <QApplication>
#include <QMenu>
#include <QWidget>

#include <stack>

namespace pane {

// Opens an undo operation that the destructor closes on every way out of the scope; document must
// be non-null and outlive this object.
UndoStep::UndoStep(Draw2dDocument* document)
    : m_document(document)
{
    m_document->BeginUndoOperation(nullptr);
}

UndoStep::~UndoStep()
{
    m_document->EndUndoOperation();
}

// Swaps 0 and 1, as the two numberings differ: view range 0 (paper) gives render type 1. Any other
// value gives 2.
int ImageRangeType(int thumbnailRange)
{
    switch (thumbnailRange) {
    case 0:
        return 1;
    case 1:
        return 0;
    default:
        return 2;
    }
}

void ShowPropertiesInBar(int kind, const std::vector<long>& ids,
    const std::function<std::unique_ptr<FeaturePropertyBase>(long id)>& make, int activate, bool activateWhenNone)
{
    CKV2App* app = AfxGetApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (frame == nullptr)
        return;
    if (ids.empty()) {
        frame->ClearPropertyBarItem(kind);
        return;
    }
    // Owns the objects until the function returns; properties holds only bare pointers to them.
    std::vector<std::unique_ptr<FeaturePropertyBase>> built;
    CPtrArray properties;
    for (long id : ids) {
        std::unique_ptr<FeaturePropertyBase> property = make(id);
        if (!property)
            continue;
        properties.Add(property.get());
        built.push_back(std::move(property));
    }
    if (properties.GetSize() > 0)
        frame->ShowPropertiesInPropertyBar(properties, 0, activate);
    else if (activate && activateWhenNone)
        frame->ActivatePropertyBar(1);
}

bool HasFocusInside(const QWidget* widget)
{
    const QWidget* focus = QApplication::focusWidget();
    // isAncestorOf is false for the widget itself, hence the separate comparison.
    return widget != nullptr && focus != nullptr && (focus == widget || widget->isAncestorOf(focus));
}

void FillMenu(QMenu& menu, const std::vector<MenuEntry>& entries)
{
    std::stack<QMenu*> open;
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Popup:
            // An outermost popup stands for menu itself, so its text is unused; only nested popups
            // add a submenu.
            open.push(open.empty() ? &menu : open.top()->addMenu(QString::fromUtf8(entry.text)));
            break;
        case MenuEntry::EndPopup:
            if (!open.empty())
                open.pop();
            break;
        case MenuEntry::Command:
            if (!open.empty()) {
                const CommandResource* command = FindCommandResource(entry.id);
                const char* text = entry.text ? entry.text : (command ? command->menuText : "");
                open.top()->addAction(QString::fromUtf8(text))->setData(entry.id);
            }
            break;
        case MenuEntry::Separator:
            if (!open.empty())
                open.top()->addSeparator();
            break;
        }
    }
}

void UpdateAction(QAction& action, const std::function<bool(CCmdUI&)>& update)
{
    if (action.isSeparator())
        return;
    CCmdUI cmdUI;
    cmdUI.m_nID = action.data().toUInt();
    if (!update(cmdUI))
        return;
    action.setEnabled(cmdUI.m_bEnabled);
    // Has to come before setChecked, which Qt ignores on an action that is not checkable. A
    // negative m_nCheck means no check mark at all.
    action.setCheckable(cmdUI.m_nCheck >= 0);
    if (cmdUI.m_nCheck >= 0)
        action.setChecked(cmdUI.m_nCheck != 0);
}

void UpdateMenu(QMenu& menu, const std::function<bool(CCmdUI&)>& update)
{
    for (QAction* action : menu.actions()) {
        if (QMenu* sub = action->menu())
            UpdateMenu(*sub, update);
        else
            UpdateAction(*action, update);
    }
}

} // namespace pane
