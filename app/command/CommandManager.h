// The one command dispatcher of the program.
#pragma once

#include "CommandHistory.h"
#include "CommandSites.h"
#include "Mfc.h"
#include "ViewCommand.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class CKV2Doc;
class CKV2TabView;
class CMainFrame;
class CPropertyBar;
class CommandBase;
class CommandParameter;
class DeviceContext;
class Draw2dDocument;
class Draw2dView;
class DrawingFeatureBase;
class MultiParameterItem;
class ProgressWindow;
class PropertyBarSink;
class FeatureTrackerBase;
class NotifyInfoBase;
class ParameterItemBase;
class ParameterModifierBase;
class QDockWidget;
class QMenu;
class QPoint;
class QWidget;
class SelectionFilter;
class SelectionManager;
typedef DeviceContext* HDC;

// The shell's sites of its document, tab view and main frame (null in, null out).
std::unique_ptr<CommandDocumentSite> MakeCommandDocumentSite(CKV2Doc* document);
std::unique_ptr<CommandTabViewSite> MakeCommandTabViewSite(CKV2TabView* tabView);
std::unique_ptr<CommandFrameSite> MakeCommandFrameSite(CMainFrame* frame);

/// The abort callback of the hover search and of long previews: 0 ("stop") once the running
/// hover search has used its budget or the active view noted new input, else nonzero.
int IsRedrawInterruptRequested();

/// Runs the commands of the active document: a stack whose top command takes all input, the
/// commands below it suspended while nested ones run. Creates commands from the command
/// table, drives them through their steps, remembers the last parameter set of each kind and
/// keeps the command bar and the status prompt in step. It sees the program's windows through
/// the sites of CommandSites.h.
class CommandManager {
public:
    CommandManager();
    /// The application deletes the manager through this destructor.
    virtual ~CommandManager();
    CommandManager(const CommandManager&) = delete;
    CommandManager& operator=(const CommandManager&) = delete;

    /// Ends every command and forgets the range points and the remembered parameters.
    virtual void Shutdown();

    // The frame's bars and the frame itself: set when the frame is created, cleared (null)
    // when it is destroyed.
    virtual void SetCommandBar(QDockWidget* bar) { m_commandBar = bar; }
    virtual void SetPropertyBar(QDockWidget* bar) { m_propertyBar = bar; }
    virtual void SetMainFrame(CMainFrame* frame);
    QDockWidget* GetCommandBar() const { return m_commandBar; }
    QDockWidget* GetPropertyBar() const { return m_propertyBar; }
    CMainFrame* GetMainFrame() const { return m_mainFrame; }
    /// The main frame as the parent of the commands' dialogs; null without one.
    QWidget* GetMainWindow() const;

    /// Switches to the document: the running commands end. Null detaches the manager.
    virtual void SetActiveDocument(CKV2Doc* document);
    /// Binds the manager to the tab view (null unbinds).
    virtual void SetActiveTabView(CKV2TabView* tabView);
    CKV2Doc* GetActiveDocument() const { return m_activeDocument; }
    CKV2TabView* GetActiveTabView() const { return m_activeTabView; }

    // The sites directly (tests and shells without the classes above); not owned.
    void SetDocumentSite(CommandDocumentSite* site);
    void SetTabViewSite(CommandTabViewSite* site) { m_tabViewSite = site; }
    void SetFrameSite(CommandFrameSite* site) { m_frameSite = site; }
    void SetCommandBarSink(CommandBarSink* sink) { m_barSink = sink; }
    void SetOptions(const CommandOptions* options) { m_options = options; }
    void SetOptionStore(CommandOptionStore* store) { m_optionStore = store; }
    CommandDocumentSite* GetDocumentSite() const { return m_documentSite; }
    CommandTabViewSite* GetTabViewSite() const { return m_tabViewSite; }
    CommandFrameSite* GetFrameSite() const { return m_frameSite; }
    CommandBarSink* GetCommandBarSink() const { return m_barSink; }
    CommandOptionStore* GetOptionStore() const { return m_optionStore; }

    // The command table.
    /// The display name of the id; empty without a row.
    CString GetCommandDisplayName(UINT commandId) const;
    /// The command id of the command kind, or -1.
    virtual int GetCommandIdOfKind(int kind) const;

    // Life cycle. Calls that arrive while a command's Begin, CheckParameter or Execute runs
    // (from a dialog's message loop) wait until that call returns and answer 0.
    /// Starts the command of the id: 0 when the id starts nothing.
    virtual int ExecuteCommand(UINT commandId);
    virtual int ExecuteNestedCommand(UINT commandId);
    /// Creates and starts a command of the kind over no other: 1 when it runs.
    virtual int StartCommand(int kind);
    /// Starts a command of the kind on top of the running one.
    virtual int StartNestedCommand(int kind);
    /// A new command of the kind's row (or kind-only row) with manager, name and kind
    /// stored; null without a row or when its class is not in the program.
    CommandBase* CreateCommand(int kind);
    /// Runs the top command's step and acts on its result: nonzero when the value that
    /// caused the step stays accepted.
    int StepCommand(int index, int advance);
    /// Ends the top command.
    virtual void EndCommand();
    /// Ends every running command, top first.
    virtual void CancelAllCommands();
    /// Ends every command above the bottom one, which resumes.
    void CancelNestedCommands();
    virtual void AddToHistory(UINT commandId) { m_history.Add(commandId); }
    const CommandHistory& GetHistory() const { return m_history; }

    // Remembered parameter sets.
    int SaveParameters(CommandBase* command);
    CommandBase* FindRememberedParameters(int kind) const;
    int ClearRememberedParameters();

    // The top command's parameters.
    void ReviseParameters();
    void ResetParametersForRepeat();
    int AdvanceParameter();
    int SelectParameter(int index);
    /// Raises CInvalidArgException for an index outside the parameters.
    int SelectParameterItem(int index, int alternative);
    /// Appends to the running command; the command takes the parameter.
    int AddParameter(CommandParameter* parameter);
    int InsertParameter(int index, CommandParameter* parameter);
    int RemoveParameter(int index);
    int UnselectFeaturesOfParameter(int index, int force, int refresh);
    int IsFeatureHeldByOtherParameter(int index, int featureId) const;
    void UpdateParameterRow(int index);
    /// The application option of the name, or the fallback when the store has none.
    int GetOption(const char* name, int fallback) const;
    /// The running command's check of a candidate value (0 refuses), with life-cycle calls held
    /// back while it runs.
    int CheckParameterValue(int index, ParameterItemBase* value);
    /// Offers the document's selection to the top command.
    int ShowParameterSelection();

    // Values. Each setter answers nonzero when the value was accepted or was already held, 0
    // when refused; the old value stays on a refusal.
    /// Checks, stores and steps; step 0 with advance 0 leaves a feature group unstepped.
    int SetParameterValue(int index, ParameterItemBase* value, int advance, int step = 1);
    int SetIntegerParameter(int index, int value);
    int SetDoubleParameter(int index, double value);
    int SetLengthParameter(int index, double value);
    /// The angle in degrees.
    int SetAngleParameter(int index, double angle);
    int SetScaleParameter(int index, double x, double y);
    int SetPointParameter(int index, const gp_Pnt2d& point, int relative, int polar);
    int SetFeatureParameter(int index, int featureId, const gp_Pnt2d& pickPoint);
    int AddPointToPointList(int index, const gp_Pnt2d& point, int finish, int relative, int polar);
    int RemoveLastPoint(int index);
    int AddFeatureToList(int index, int featureId, const gp_Pnt2d& pickPoint, int advance);
    int AddFeatureToSequence(int index, int featureId, const gp_Pnt2d& pickPoint, int advance);
    int RemoveLastFeature(int index);
    /// One selection step of a feature-group parameter: the records toggled into the group
    /// (add) or replacing it, as one range of the kind with its points (kind 0: no range); set
    /// as SetParameterValue with the step flag.
    int UpdateFeatureGroup(int index, const CDWordArray& ids, int rangeKind, const TColgp_SequenceOfPnt2d& points,
        int add, int step, int advance);
    /// Adds the pick to the current sequence of a sequence-list parameter and steps; the
    /// feature joins the document selection once accepted.
    int AddFeatureToSequenceList(int index, int featureId, const gp_Pnt2d& pickPoint, int advance);
    /// The component definition of the component source's table (-1 empties), with advance.
    int SetDrawComponentParameter(int index, int defineId);
    /// A value of alternatives (an item of type 24), as SetParameterValue.
    int SetMultiParameter(int index, MultiParameterItem* value, int advance);
    /// Unselects the feature unless a parameter's feature item holds it or a sub-parameter of
    /// the active modifier other than the given one does: 1 when it was unselected.
    int UnselectFeatureUnlessHeld(int featureId, int index, int modifierIndex, int refresh);
    /// The document whose component definitions fill drawing-component parameters. It follows
    /// the active document.
    Draw2dDocument* GetComponentSourceDocument() const;
    /// Drops from a filled feature group what the filter refuses and steps; 0 for an empty
    /// group, 1 without change for another item type.
    int FilterGroupParameter(int index, const SelectionFilter& filter);
    int ClearParameter(int index, int advance);
    /// As ClearParameter without advance; kept (retention 1, 2) values answer 0.
    int ResetParameter(int index);
    /// Unselects the parameters' features, resets every parameter and makes the first empty
    /// editable one current.
    int ResetAllParameters();
    /// Completes the multi-part input of the current parameter and steps.
    int FinishInput();
    /// Unselects every selected feature of the document: 1 when anything was selected.
    int UnselectAll();
    /// Reads the typed text by the current item's type and sets it with advance; an empty
    /// text clears. 0 for a refused text or a row that takes no typed text.
    int SetParameterText(int index, const CString& text);
    /// Typed text committed with Enter in the command bar: as SetParameterText, and when the
    /// value is taken (or was there already) and the command waits for more input, the next
    /// editable parameter after the typed one becomes current, as Enter on an untouched row
    /// makes it, also when it holds a value.
    int EnterParameterText(int index, const CString& text);
    /// The typed text of a sub-parameter row of the active modifier: an empty text clears it,
    /// a length row takes a number, a point row a point text; 0 for anything else.
    int SetModifierParameterText(int index, const CString& text);
    /// Polar (distance, degrees) first, then relative to the last input point.
    gp_Pnt2d ApplyPointInputMode(const gp_Pnt2d& point, int relative, int polar) const;

    // Parameter modifiers: one at a time, on a length, angle or point parameter of the running
    // command; its sub-parameters take clicks, picks and typed values until its value is
    // complete and goes to the parameter through SetParameterValue.
    /// Ends the modifiers, chooses the parameter for the code from the current one on and
    /// attaches the modifier: 1 when attached.
    int ApplyParameterModifier(int code);
    /// Ends the modifiers, clears the parameter when it holds a value and attaches the
    /// modifier there. Always 0.
    int ApplyParameterModifierAt(int index, int code);
    /// Ends every modifier of the running command: 1 when one was there.
    int EndModifierInput();
    /// Ends the innermost modifier and selects the row it served again: 1 when one was there.
    int EndModifier();
    /// Dispatches by the value's type (length, point, feature); checks, stores and steps the
    /// modifier; the old value stays on a refusal.
    int SetModifierParameterValue(int index, ParameterItemBase* value, int advance);
    /// The point after the relative and polar modes.
    int SetModifierPoint(int index, const gp_Pnt2d& point, int relative, int polar);
    int SetModifierLength(int index, double value);
    int SetModifierFeature(int index, int featureId, const gp_Pnt2d& pickPoint);
    int ClearModifierParameter(int index, int advance);
    int SelectModifierParameter(int index);
    /// Selects the next empty editable sub-parameter after the current one, wrapping once.
    int AdvanceModifierParameter();
    void UpdateModifierRow(int index, int redraw);
    int HasModifierInput() const;
    /// The active modifier's current sub-parameter, or -1.
    int GetModifierParameterIndex() const;
    /// Runs the modifier's step for the sub-parameter and acts on it: nonzero when the value
    /// that caused it stays accepted. The modifier may be gone afterwards.
    int StepModifier(int index, int advance);

    // Services on the active drawing view; without one (a table tab active) they do nothing
    // and answer 0.
    int ConvertPointLocalToWorld(const gp_Pnt2d& local, gp_Pnt2d& world) const;
    int ConvertPointWorldToLocal(const gp_Pnt2d& world, gp_Pnt2d& local) const;
    int ConvertPointWorldToClient(const gp_Pnt2d& world, CPoint& client) const;
    int ZoomAll();
    int ZoomPaper();
    int ZoomIn(double factor);
    int ZoomOut(double factor);
    /// Zooms about the client point.
    int ZoomInAt(double factor, const CPoint& client);
    int ZoomOutAt(double factor, const CPoint& client);
    int MoveViewBy(int dx, int dy);
    int RestoreView();
    /// Embedded objects stay passive: always 0.
    int HasInPlaceActiveItem() const { return 0; }
    /// Starts a view operation of the mode (1 realtime zoom, 2 two-point zoom, 9 realtime pan).
    void BeginViewOperation(int mode);
    /// Draws the running view operation's feedback for the key flags and the cursor's client
    /// point; 0 when none runs or no drawing view is active.
    int DrawViewOperation(UINT flags, const CPoint& client);

    // The progress dialog of a long command, one at a time: BeginProgress, then per unit of
    // work StepProgress and IsProgressCancelled, then EndProgress. Each answers 0 without it.
    /// Opens the dialog with the text, range and step; 0 when one is open already.
    int BeginProgress(const CString& text, int low, int high, int step);
    /// Advances the bar; events are handled meanwhile.
    int StepProgress();
    int IsProgressCancelled() const;
    /// Closes the dialog and repaints the active drawing view at once.
    int EndProgress();

    /// The property bar's sink (not owned; null detaches).
    void SetPropertyBarSink(PropertyBarSink* sink) { m_propertyBarSink = sink; }

    /// Ends a running zoom or pan.
    void EndViewOperation();
    ViewCommand& GetViewCommand() { return m_viewCommand; }

    // Queries.
    /// Nonzero while a command runs.
    virtual int HasRunningCommand() const { return m_stack.empty() ? 0 : 1; }
    /// The kind of the top command, 0 when none runs.
    virtual int GetRunningCommandKind() const;
    CommandBase* GetRunningCommand() const { return m_stack.empty() ? nullptr : m_stack.back(); }
    /// What the last command step returned (a CommandStepResult).
    int GetLastStepResult() const { return m_lastStepResult; }
    int GetCommandCount() const { return static_cast<int>(m_stack.size()); }
    CommandBase* GetCommand(int index) const;
    int GetCurrentInputType() const;
    /// The item type of the top command's current parameter; 0 without one.
    int GetCurrentParameterType() const;
    /// The active drawing of the active document, or null.
    const DrawingFeatureBase* GetActiveDrawingFeature() const;
    /// The item awaiting input (the active modifier's sub-parameter, else the current
    /// parameter's chosen item), or null.
    virtual ParameterItemBase* GetCurrentInputItem() const;
    /// The status bar's prompt of the running command; empty when there is none.
    virtual CString GetStatusPrompt() const;
    void RefreshStatusPrompt() const;
    SelectionManager* GetSelectionManager() const;
    int GetSelectionRangeKind() const;
    int IsSelectionRangeKindAllowed(int shapeMode) const;
    Draw2dDocument* GetDraw2dDocument() const;
    Draw2dView* GetDraw2dView() const;
    const gp_Pnt2d& GetCursorLocalPoint() const { return m_cursorLocalPoint; }
    const gp_Pnt2d& GetCursorWorldPoint() const { return m_cursorWorldPoint; }
    /// The record id of the feature under the cursor, or -1.
    int GetFeatureUnderCursor() const { return m_featureUnderCursor; }

    /// Lets the running command react to a change notice (valid during the call only).
    virtual void OnDocumentNotify(NotifyInfoBase* notice);
    /// Drops the points of a range pick.
    virtual void ClearRubberband();

    // Served by the pointer, key and selection input, which come later.
    /// The active document's feature tracker, or null.
    virtual FeatureTrackerBase* GetActiveTracker() const;
    /// Nonzero while the feature tracker drags.
    virtual int IsTracking() const;
    /// Keys of the drawing views and the frame (8, 13, 27, 33, 34, 37 to 40): always 1.
    virtual int OnKeyDown(UINT key, UINT repeatCount, UINT flags);
    /// Sets the drawing cursor over the window (hit-test code 1: the client area); nonzero
    /// when it set one, 0 for the window's own cursor.
    virtual int OnSetCursor(QWidget* window, UINT hitTest, UINT message);
    /// "すべて選択" (34134): 1 when done.
    virtual int SelectAll();
    /// "選択を反転" (34135): 1 when done.
    virtual int InvertSelection();
    /// "選択図形の絞り込み" (34133): the conditional selection sheet, then its filter.
    virtual void NarrowSelection();
    /// Asks the tab view for its table tab: 0 without a tab view.
    virtual int ShowLayerTable();
    int ShowDrawingTable();
    /// Shows the property rows of the features; with the flag the property bar is shown and
    /// focused. 0 for an empty array.
    virtual int ShowFeatureProperties(const CDWordArray& ids, int show);

    // Selection without a command and the selection commands (CommandManagerSelection.cpp).
    // The selection is the document's; the property bar shows the selected features' rows.
    /// The selection click at the world point (Shift 0x4 in the flags adds or toggles): a
    /// range pick's next point, a grip handle, a pick, or the start of a range pick when
    /// allowed.
    virtual void SelectAtPoint(const gp_Pnt2d& world, UINT flags, int mayStartRange);
    /// Selects the feature as a pick at the point, or with toggle unselects it when selected:
    /// 1 when done; 0 while a command runs or for the id -1.
    int SelectFeatureAt(long id, const gp_Pnt2d& pickPoint, int toggle);
    /// The records replace the selection, or with toggle the selected ones are unselected and
    /// the others added; with a range kind (FeatureSelectShapeMode) and its points they are
    /// one selection group. 1 when done; 0 while a command runs or for no records.
    int SelectFeatures(const CDWordArray& ids, int shape, const TColgp_SequenceOfPnt2d& points, int toggle);
    /// Unselects those of the records that are selected: 1 when any was; 0 while a command
    /// runs.
    int UnselectFeatures(const CDWordArray& ids);
    /// Narrows the running command's current parameter, else the selection, to what the filter
    /// accepts: 1 when anything changed.
    int ApplySelectionFilter(const SelectionFilter& filter);
    /// The document's filter when it is on, else null.
    const SelectionFilter* GetActiveSelectionFilter() const;
    /// Fills the property bar with the selected features unless it shows features already or
    /// a command runs: 1 when it was given rows.
    int ShowSelectionProperties();
    /// The property bar, or null when the frame has none.
    CPropertyBar* GetPropertyBarWindow() const;

    // Drawing view input (pointer input fills these). Flags are the mouse-key flags (left 0x1,
    // right 0x2, Shift 0x4, Ctrl 0x8, middle 0x10), points client pixels of the active drawing
    // view; without an active tab view (and, but for the cursor, a document) nothing happens.
    virtual void OnLButtonDown(UINT flags, const CPoint& point);
    virtual void OnLButtonUp(UINT flags, const CPoint& point);
    virtual void OnRButtonDown(UINT flags, const CPoint& point);
    virtual void OnMButtonDown(UINT flags, const CPoint& point);
    virtual void OnMButtonUp(UINT flags, const CPoint& point);
    virtual void OnMouseMove(UINT flags, const CPoint& point);
    /// After the window painted: the command feedback on top (dc may be null).
    virtual void DrawOverlay(QWidget* window, HDC dc);

    // Pointer input state and the per-parameter selection settings.
    int IsPanning() const { return m_panActive; }
    int IsRangePickActive() const { return m_rangePickActive; }
    const TColgp_SequenceOfPnt2d& GetRangePoints() const { return m_rangePoints; }
    const CPoint& GetCursorClientPoint() const { return m_cursorClientPoint; }
    UINT GetMouseKeyFlags() const { return m_mouseKeyFlags; }
    /// The SnapPointType bit of the snap that made the cursor point; 0 for none or the grid.
    int GetSnapKind() const { return m_snapKind; }
    int IsAngularSnapped() const { return m_angularSnap; }
    const gp_Pnt2d& GetSnappedPoint() const { return m_snappedPoint; }
    const gp_Pnt2d& GetSnapBasePoint() const { return m_snapBasePoint; }
    double GetSnapAngle() const { return m_snapAngle; }
    /// "SnapBoxSize" as a world length of the active view; 0 without one.
    double GetPickAperture() const;
    /// The parameter (or modifier sub-parameter) that takes clicks: -1 for none.
    int GetPointInputTarget() const;
    int GetParameterShapeMode(int index) const;
    int GetParameterPartMode(int index) const;
    int GetParameterSideMode(int index) const;
    int GetParameterDisplayStateMode(int index) const;
    DWORD GetParameterFeatureFilter(int index) const;
    int GetModifierDisplayStateMode(int index) const;
    DWORD GetModifierFeatureFilter(int index) const;
    /// Picks the range with the parameter's modes into its group: no record clears it.
    int PickRangeParameter(int index, int shape, const TColgp_SequenceOfPnt2d& points, int add, int step, int advance);
    /// Nonzero when the pointer needs no cross-hair: no view operation or pan, and no command
    /// or one awaiting features.
    int UsesSystemCursor() const;

    // Keys, completion and double click (CommandManagerKeys.cpp).
    /// Enter: the range pick, else the multi-part input, else the next parameter.
    virtual int CompleteInput();
    /// Backspace: the last point or feature of the current input goes.
    int TakeBackInput();
    /// Esc: ends the innermost thing in progress, else activates the command bar.
    virtual void CancelInput();
    /// Completes a polygon or crossing-polyline range pick: 0 when none is active, else 1.
    int CompleteRangePick();
    /// The left double click at the client point of the active drawing view.
    virtual void OnLButtonDblClk(UINT flags, const CPoint& point);
    /// What the user is told when an embedded object would be opened or inserted: embedded
    /// objects stay passive here.
    static CString GetPassiveObjectMessage();

    // Documents, tab views, drawings and notices (CommandManagerDocument.cpp).
    /// Binds the manager to the tab view's site: its drawing becomes the document's active
    /// one and the selection fills the property bar. The same site again does nothing.
    void ActivateTabViewSite(CommandTabViewSite* site);
    /// The tab view switched tabs.
    virtual void OnActiveTabChanged();
    void OnDrawingActivated(const DrawingFeatureBase* drawing);
    /// Clears from the top command's editable-only parameters what is no longer editable.
    void DropNonEditableFeatures();
    /// The document whose component table fills drawing-component parameters (null: none).
    void SetComponentSourceDocument(Draw2dDocument* document);
    /// With 1 the component source follows the active document again, at once.
    void SetComponentSourceActive(int follow);
    int IsComponentSourceActive() const { return m_componentSourceFollowsActive; }
    /// The document window's document closes: a component source on it goes back to the
    /// active document (or none) before its table is freed.
    void OnDocumentClosing(Draw2dDocument* document);

    // View context menus (CommandManagerMenus.cpp). Each answers the chosen id, or 0.
    /// The command menu while a command runs, else the general or the feature menu.
    virtual void OnContextMenu(QWidget* window, const CPoint& screenPoint);
    UINT ShowViewContextMenu(QWidget* parent, const QPoint& screenPoint);
    UINT ShowCommandContextMenu(QWidget* parent, const QPoint& screenPoint);
    UINT ShowFeatureContextMenu(QWidget* parent, const QPoint& screenPoint);
    /// The repeat entry at the position and the recent list in the submenu after it.
    void FillRecentCommandMenu(QMenu* menu, int position) const;

protected:
    // Pointer input state; written by the pointer input.
    void SetCursorPoints(const gp_Pnt2d& world, const gp_Pnt2d& local, int featureUnderCursor);

private:
    class BusyScope;
    friend class BusyScope;

    int Deferred(std::function<void()> call);
    void RunDeferred();
    int StartCommandNow(int kind);
    int StartNestedCommandNow(int kind);
    int Launch(CommandBase* command, int restore);
    void EndCommandNow();
    void CancelAllCommandsNow();
    void CancelNestedCommandsNow();
    void DropCommand(CommandBase* command);
    void UnselectParameterFeatures(CommandBase* command);
    int UnselectFeatures(CommandBase* command, int index, int force);
    void ShowInBar(CommandBase* command);
    // Features that left the document while a command runs (a deleted feature or drawing).
    // While a step runs, one check waits until it returns.
    void OnFeaturesRemoved(const NotifyInfoBase* notice);
    // Drops the removed features from the top command's parameters, tells it (OnFeaturesRemoved)
    // and draws the feedback again: 1 when anything went.
    int DropRemovedFeatures();
    // 1 when the command's drag holds a copy of a removed feature, or copies of a deleted
    // drawing were dropped since the last check.
    int TakeRemovedDragCopies(CommandBase* command, const Draw2dDocument* document);
    void DropRangePoints();
    int PassesFeatureChecks(const ParameterItemBase* current, ParameterItemBase* value) const;
    int StoreAndStep(int index, ParameterItemBase* current, const ParameterItemBase* value, int advance);
    // The modifiers.
    int UnselectModifierFeatures(ParameterModifierBase* modifier);
    void ShowModifierInBar(CommandBase* command, int index);

    // Pointer input (CommandManagerPointer.cpp).
    struct SnapQuery;
    struct SnapAnswer;
    CommandDrawViewSite* GetActiveDrawViewSite() const;
    int IsPointerInputReady() const;
    void ResetSnapFields();
    void UpdateCursorPoint(UINT flags, const CPoint& point);
    void PointInput(const gp_Pnt2d& world, UINT flags);
    void PrepareSnapQuery(int index, SnapQuery& query) const;
    void SnapPointInput(int index);
    void SearchSnapPoint(const gp_Pnt2d& world, const SnapQuery& query, int interruptible, SnapAnswer& answer) const;
    void ApplySnap(const SnapAnswer& answer);
    void SetCursorWorldPoint(const gp_Pnt2d& world);
    void UpdateCursorTarget(int interruptible);
    void SnapTrackerPoint(int interruptible);
    void FeaturePickInput(int index, const gp_Pnt2d& world, int shift);
    int PickAtPoint(const gp_Pnt2d& world, int displayState, DWORD filter, long& id) const;
    void PickFeatureGroupParameter(int index, const gp_Pnt2d& world, int shift);
    void PickMultiParameter(int index);
    int PickModifierFeature(int index, const gp_Pnt2d& world);
    void DrawFeedback(HDC dc);
    void DrawInputPreview(HDC dc);
    void DrawCursorMarks();
    void DrawRangeMarquee();
    void SetViewCursor(HICON cursor) const;
    void BeginPan(const CPoint& point);
    void PanTo(const CPoint& point);
    void EndPan();

    // Selection (CommandManagerSelection.cpp).
    /// The selectable features of the active drawing view that the active filter accepts,
    /// less the excluded ones: their count.
    int CollectSelectableFeatures(int displayState, const std::unordered_set<int>* excluded, CDWordArray& ids) const;

    QDockWidget* m_commandBar = nullptr;
    QDockWidget* m_propertyBar = nullptr;
    CMainFrame* m_mainFrame = nullptr;
    CKV2Doc* m_activeDocument = nullptr;
    CKV2TabView* m_activeTabView = nullptr;
    std::unique_ptr<CommandDocumentSite> m_ownDocumentSite;
    std::unique_ptr<CommandTabViewSite> m_ownTabViewSite;
    std::unique_ptr<CommandFrameSite> m_ownFrameSite;
    CommandDocumentSite* m_documentSite = nullptr;
    CommandTabViewSite* m_tabViewSite = nullptr;
    CommandFrameSite* m_frameSite = nullptr;
    CommandBarSink* m_barSink = nullptr;
    const CommandOptions* m_options = nullptr;
    CommandOptionStore* m_optionStore = nullptr;

    std::vector<CommandBase*> m_stack;   // owned; the last is the top
    CommandBase* m_barCommand = nullptr; // the command whose rows the bar shows
    gp_Pnt2d m_cursorWorldPoint;
    gp_Pnt2d m_cursorLocalPoint;
    int m_featureUnderCursor = -1;
    TColgp_SequenceOfPnt2d m_rangePoints;
    int m_rangePickActive = 0;
    // Pointer input.
    CPoint m_cursorClientPoint;
    UINT m_mouseKeyFlags = 0;
    int m_snapKind = 0;
    int m_angularSnap = 0;
    gp_Pnt2d m_snapBasePoint;
    double m_snapAngle = 0.0;
    double m_referenceAngle = 0.0;
    gp_Pnt2d m_snappedPoint;
    int m_panActive = 0;
    CPoint m_panPoint;
    ViewCommand m_viewCommand{this};
    // Shared, so that a dialog ended from inside its own step lives until the step returns.
    std::shared_ptr<ProgressWindow> m_progress;
    PropertyBarSink* m_propertyBarSink = nullptr;
    CommandHistory m_history;
    std::vector<CommandBase*> m_remembered; // owned; most recently saved first

    int m_busy = 0;
    int m_lastStepResult = 0; // what the last command step returned
    unsigned m_stepCount = 0; // command steps so far
    std::vector<std::function<void()>> m_deferred;
    int m_removalCheckQueued = 0;
    int m_dragCopiesDropped = 0;

    // Keys, documents and menus.
    void MoveViewByKey(UINT key, UINT repeatCount);
    void RefreshTrackerCursor();
    int TakeBackRangePoint();
    void EndRangePick();
    int RemoveLastSequenceFeature(int index);
    void SelectTextForEditing(long id, const gp_Pnt2d& world);
    void SelectRange(int shape, const TColgp_SequenceOfPnt2d& points, int add);
    int DropNonEditable(int index);
    void PointComponentItemsAt(Draw2dDocument* document);
    void OnDocumentSwitched();
    void ShowSelectionPropertiesOnActivation();
    UINT RunContextMenu(QMenu* menu, const QPoint& screenPoint, int place,
        const std::vector<std::pair<UINT, std::function<void()>>>& actions);
    Draw2dDocument* m_componentSource = nullptr;
    int m_componentSourceFollowsActive = 1;
};
