// The one command dispatcher of the program, as the application shell sees it.
#pragma once

#include "Mfc.h"

class CKV2Doc;
class CKV2TabView;
class CMainFrame;
class FeatureTrackerBase;
class NotifyInfoBase;
class ParameterItemBase;
class QDockWidget;
class QWidget;

/// Runs the commands of the active document. Until the command framework stands, no command
/// runs: the operations keep what the shell hands over and answer "nothing runs".
class CommandManager {
public:
    CommandManager() = default;
    /// The application deletes the manager through this destructor.
    virtual ~CommandManager() = default;
    CommandManager(const CommandManager&) = delete;
    CommandManager& operator=(const CommandManager&) = delete;

    /// Ends every command and forgets the point sequence and the remembered parameters.
    virtual void Shutdown() { }

    // The frame's bars and the frame itself: set when the frame is created, cleared (null)
    // when it is destroyed.
    virtual void SetCommandBar(QDockWidget* bar) { m_commandBar = bar; }
    virtual void SetPropertyBar(QDockWidget* bar) { m_propertyBar = bar; }
    virtual void SetMainFrame(CMainFrame* frame) { m_mainFrame = frame; }
    QDockWidget* GetCommandBar() const { return m_commandBar; }
    QDockWidget* GetPropertyBar() const { return m_propertyBar; }
    CMainFrame* GetMainFrame() const { return m_mainFrame; }

    /// Switches to the document; null detaches the manager.
    virtual void SetActiveDocument(CKV2Doc* document) { m_activeDocument = document; }
    /// Binds the manager to the tab view (null unbinds).
    virtual void SetActiveTabView(CKV2TabView* tabView) { m_activeTabView = tabView; }
    CKV2Doc* GetActiveDocument() const { return m_activeDocument; }
    CKV2TabView* GetActiveTabView() const { return m_activeTabView; }

    /// Ends every running command, top first.
    virtual void CancelAllCommands() { }
    /// Drops the points collected for the rubber band.
    virtual void ClearRubberband() { }
    /// Ends the top command.
    virtual void EndCommand() { }
    /// Starts the command of the id: 0 when the id starts nothing.
    virtual int ExecuteCommand(UINT /*commandId*/) { return 0; }
    virtual int ExecuteNestedCommand(UINT /*commandId*/) { return 0; }
    /// Creates and starts a command of the kind.
    virtual int StartCommand(int /*kind*/) { return 0; }
    virtual void AddToHistory(UINT /*commandId*/) { }
    /// Nonzero while a command runs.
    virtual int HasRunningCommand() const { return 0; }
    /// The kind of the top command, 0 when none runs.
    virtual int GetRunningCommandKind() const { return 0; }
    /// The item awaiting input (the active modifier's sub-parameter, else the current
    /// parameter's chosen item), or null.
    virtual ParameterItemBase* GetCurrentInputItem() const { return nullptr; }
    /// The status bar's prompt of the running command; empty when there is none.
    virtual CString GetStatusPrompt() const { return CString(); }
    /// Lets the running command react to a change notice (valid during the call only).
    virtual void OnDocumentNotify(NotifyInfoBase* /*notice*/) { }
    /// The command id of the command kind, or -1.
    virtual int GetCommandIdOfKind(int /*kind*/) const { return -1; }
    /// The active document's feature tracker, or null.
    virtual FeatureTrackerBase* GetActiveTracker() const { return nullptr; }
    /// Nonzero while the feature tracker drags.
    virtual int IsTracking() const { return 0; }
    /// Keys of the drawing views; 1 when handled.
    virtual int OnKeyDown(UINT /*key*/, UINT /*repeatCount*/, UINT /*flags*/) { return 0; }
    /// Sets the drawing cursor over the window; nonzero when it set one.
    virtual int OnSetCursor(QWidget* /*window*/, UINT /*hitTest*/, UINT /*message*/) { return 0; }

    // Selection and display commands of the active drawing.
    virtual void SelectAll() { }
    virtual void InvertSelection() { }
    virtual void NarrowSelection() { }
    virtual void ShowLayerTable() { }
    /// Shows the property rows of the features.
    virtual void ShowFeatureProperties(const CDWordArray& /*ids*/, int /*flag*/) { }

private:
    QDockWidget* m_commandBar = nullptr;
    QDockWidget* m_propertyBar = nullptr;
    CMainFrame* m_mainFrame = nullptr;
    CKV2Doc* m_activeDocument = nullptr;
    CKV2TabView* m_activeTabView = nullptr;
};
