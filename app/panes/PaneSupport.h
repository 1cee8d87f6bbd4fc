// Small pieces the drawing and component panes share.
#pragma once

#include "Mfc.h"

#include <QtGlobal>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class Draw2dDocument;
class FeaturePropertyBase;
class QAction;
class QMenu;
class QWidget;
struct CCmdUI;
struct MenuEntry;

namespace pane {

/// Runs the work of an event handler: nothing thrown gets out; a failure is logged under the
/// name of the place.
template <class Call>
void Guarded(const char* where, Call&& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        qWarning("%s: %s", where, e.what());
    } catch (CException* e) {
        qWarning("%s: failed", where);
        e->Delete();
    } catch (...) {
        qWarning("%s: failed", where);
    }
}

/// One undo step with no name around the document calls of one user action.
class UndoStep {
public:
    explicit UndoStep(Draw2dDocument* document);
    ~UndoStep();
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

private:
    Draw2dDocument* m_document;
};

/// The range type of the feature image renderer for a thumbnail range (0 the paper, 1 all
/// features, 2 the rows' own features): 1 paper, 0 all, 2 the listed features.
int ImageRangeType(int thumbnailRange);

/// Shows in the main frame's property bar the properties make(id) builds for the ids, the bar
/// activated when asked; with no id, clears the bar's items of the kind. When none of the ids
/// gives a property, an asked activation still activates the bar if activateWhenNone. Nothing
/// without a main frame.
void ShowPropertiesInBar(int kind, const std::vector<long>& ids,
    const std::function<std::unique_ptr<FeaturePropertyBase>(long id)>& make, int activate, bool activateWhenNone);

/// Whether the keyboard focus is on the widget or inside it.
bool HasFocusInside(const QWidget* widget);

/// Fills the menu from a menu resource whose outer popup is the menu itself; each action
/// carries its command id as data.
void FillMenu(QMenu& menu, const std::vector<MenuEntry>& entries);

/// Asks the update handler about the action's command id and applies its answer: enabled,
/// and checked when it set a check. Separators and ids the handler declines are left alone.
void UpdateAction(QAction& action, const std::function<bool(CCmdUI&)>& update);

/// UpdateAction on every command of the menu and of its submenus.
void UpdateMenu(QMenu& menu, const std::function<bool(CCmdUI&)>& update);

} // namespace pane
