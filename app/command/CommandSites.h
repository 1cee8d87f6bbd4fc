// What the command manager needs of the program's windows and options. The shell's document,
// tab view, drawing view, main frame, command bar and option store stand behind these; the
// tests fake them.
#pragma once

#include "Mfc.h"

#include <gp_Pnt2d.hxx>

#include <cstddef>
#include <memory>

class CommandBase;
class Draw2dDocument;
class Draw2dView;
class DrawViewInfo;
class DrawingFeatureBase;
class ParameterItemBase;
class ParameterModifierBase;
class QWidget;

/// One drawing view of a document window.
class CommandDrawViewSite {
public:
    virtual ~CommandDrawViewSite() = default;
    virtual Draw2dView* GetDraw2dView() const = 0;

    // What the pointer input asks of the view's window.
    /// The view's window, or null.
    virtual QWidget* GetViewWindow() const { return nullptr; }
    /// Nonzero when the pointer lies over the window (it is the window under the pointer) and
    /// inside its client area.
    virtual int IsPointerOverView() const;
    /// The input monitor: starts noting wheel turns, drags and navigation keys afresh.
    virtual void BeginNoteInput() { }
    /// Nonzero when such input was noted since BeginNoteInput; none is noted yet.
    virtual int IsInputNoted() const { return 0; }
};

/// The document window: its tabs of drawing views and tables.
class CommandTabViewSite {
public:
    virtual ~CommandTabViewSite() = default;
    /// The drawing view of the active tab; null when the active tab holds a table.
    virtual CommandDrawViewSite* GetActiveDrawView() const = 0;
    /// Nonzero when the active tab is a drawing view.
    virtual int IsDrawViewActive() const = 0;
    virtual void ShowLayerTableTab() = 0;
    virtual void ShowDrawingTableTab() = 0;

    // The tabs in the window's order; a window without them answers none.
    virtual int GetTabCount() const { return 0; }
    /// The drawing a tab shows (the paper for the paper page); null for a table tab or an
    /// index outside the tabs.
    virtual const DrawingFeatureBase* GetTabDrawing(int /*index*/) const { return nullptr; }
    /// The index of the active tab, or -1.
    virtual int GetActiveTabIndex() const { return -1; }
};

/// The document a clipboard copy carries: a window-less drawing document of the source's own
/// class and template, made as a new document (the paper, one part drawing, one layer) and
/// listed among no open documents. It sends no change notices, so that filling it reaches no
/// window and no command. The copy fills its model and view list, then hands it to
/// CommandDocumentSite::PutOnClipboard; one destroyed before that is closed and deleted.
class CommandClipboardDocument {
public:
    virtual ~CommandClipboardDocument() = default;
    virtual Draw2dDocument* GetDraw2dDocument() const = 0;
    /// The view list saved with the document's archive: its current entry tells a reader
    /// whether the base point is in paper coordinates (view type 0) or in those of the part
    /// drawing the entry names (view type 1).
    virtual void SetDrawViewInfo(const DrawViewInfo& views) = 0;
    /// The view list: the one set, or the one a paste read with the archive; null for none.
    virtual const DrawViewInfo* GetDrawViewInfo() const { return nullptr; }
};

/// The document the commands work on.
class CommandDocumentSite {
public:
    virtual ~CommandDocumentSite() = default;
    /// Null only while the document is made or closed.
    virtual Draw2dDocument* GetDraw2dDocument() const = 0;
    /// The last accepted input point, in world coordinates; (0, 0) when the window is made.
    virtual gp_Pnt2d GetLastInputPoint() const = 0;
    virtual void SetLastInputPoint(const gp_Pnt2d& world) = 0;
    /// The embedded object that is in-place active in the view; embedded objects stay
    /// passive, so none.
    virtual void* GetInPlaceActiveItem(const Draw2dView* /*view*/) const { return nullptr; }

    // The clipboard; a document without one makes no copy (null, 0).
    /// A new clipboard document for a copy from this document; null when none can be made.
    virtual std::unique_ptr<CommandClipboardDocument> NewClipboardDocument() const { return nullptr; }
    /// Hands the clipboard document and the base point to this document's server item, which
    /// closes and deletes the one it held before, and puts a new data source of the item on
    /// the clipboard (its private format: the held document's archive, then base x and y).
    /// 1; 0, with the document deleted, for one this site did not make.
    virtual int PutOnClipboard(std::unique_ptr<CommandClipboardDocument> /*document*/, const gp_Pnt2d& /*base*/)
    {
        return 0;
    }
    /// The private clipboard format read back for a paste: a new clipboard document made as
    /// NewClipboardDocument makes one, filled from the document archive at the head of the
    /// bytes (items, model, view list), and the base point (x, y) of the 16 bytes after it.
    /// Null, with nothing left behind, for damaged bytes: any archive error, fewer than 16
    /// bytes after the document, a base point that is not finite or a current view entry
    /// outside the view list.
    virtual std::unique_ptr<CommandClipboardDocument> ReadClipboardDocument(const void* /*data*/, size_t /*size*/,
        gp_Pnt2d& /*base*/) const
    {
        return nullptr;
    }
};

/// The main frame.
class CommandFrameSite {
public:
    virtual ~CommandFrameSite() = default;
    /// The set-message-string message with the idle-message id: the frame asks the manager
    /// for the prompt and shows it.
    virtual void RefreshStatusPrompt() = 0;
    /// The active-document notice (notification code 0x8064); the document may be null.
    virtual void NotifyActiveDocument(Draw2dDocument* document) = 0;
    /// Shows the command bar and gives it the focus; 0 when it does not exist.
    virtual int ActivateCommandBar(int show) = 0;
    /// An id chosen in a view context menu, routed like a menu command.
    virtual void RouteCommand(UINT /*id*/) { }
    /// Posts the command id to the main window: it is routed after the current event.
    virtual void PostCommand(UINT /*id*/) { }

    // The drawing-component pane; a frame without one answers 0 and ignores the rest.
    /// Nonzero when the pane is visible.
    virtual int IsDrawComponentBarVisible() const { return 0; }
    /// Shows the pane with the focus (1) or hides it (0); 0 when there is none.
    virtual int ActivateDrawComponentBar(int /*show*/) { return 0; }
    /// The pane lists the components of the document.
    virtual void SelectDocument(Draw2dDocument* /*document*/) { }
    /// The pane selects and shows the definition of the id.
    virtual void SelectComponent(long /*defineId*/) { }

    // The drawing pane and the property pane; a frame without them ignores these.
    /// The drawing pane puts the caret on the item of the drawing of the id.
    virtual void SelectDrawingBarItem(int /*drawingId*/) { }
    /// The property pane shows the properties of the document's drawing of the id; with the
    /// flag it is also shown and focused.
    virtual void ShowDrawingProperties(Draw2dDocument* /*document*/, int /*drawingId*/, int /*activate*/) { }
    /// Shows the property pane with the focus (1) or hides it (0); 0 when there is none.
    virtual int ActivatePropertyBar(int /*show*/) { return 0; }
};

/// The command bar: one row per parameter of the top command.
class CommandBarSink {
public:
    virtual ~CommandBarSink() = default;
    /// Rows for every parameter of the command, replacing what the bar showed.
    virtual void ShowCommand(CommandBase* command) = 0;
    virtual void ClearCommand() = 0;
    virtual void SelectParameterRow(int index) = 0;
    virtual void UpdateParameterRow(int index) = 0;
    virtual void ClearParameterRow(int index) = 0;
    virtual void InsertParameterRow(int index) = 0;
    virtual void RemoveParameterRow(int index) = 0;
    /// Gives the bar the keyboard focus.
    virtual void TakeFocus() = 0;

    // The modifier block: a header row and one row per sub-parameter of the active modifier,
    // right below the row of the parameter it serves. At most one block is shown.
    /// Replaces any modifier rows by the modifier's block under the parameter's row and selects
    /// its current sub-parameter row when it has one.
    virtual void ShowModifier(int /*index*/, ParameterModifierBase* /*modifier*/) { }
    /// The row of the sub-parameter takes a copy of the item; redraw resets the input toolbar.
    virtual void UpdateModifierRow(int /*index*/, const ParameterItemBase* /*item*/, int /*redraw*/) { }
    virtual void SelectModifierRow(int /*index*/) { }
    /// Removes the header of the level and the modifier rows of that level and deeper; 0 when
    /// no such header is shown.
    virtual int RemoveModifierRows(int /*level*/) { return 0; }
    /// RemoveModifierRows(0).
    virtual int RemoveAllModifierRows() { return RemoveModifierRows(0); }
    /// RemoveModifierRows with the deepest level shown.
    virtual int RemoveLastModifierRows() { return 0; }
};

/// The application options, by their registry names.
class CommandOptions {
public:
    virtual ~CommandOptions() = default;
    /// The value of the option, or the fallback when the store has no such option.
    virtual int GetOptionValue(const char* name, int fallback) const = 0;
    /// The value of a real option ("SnapAngle"), or the fallback.
    virtual double GetOptionReal(const char* /*name*/, double fallback) const { return fallback; }
};
