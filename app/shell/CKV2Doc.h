// The document of one drawing.
#pragma once

#include "DrawViewInfo.h"
#include "Mfc.h"
#include "OleServerDoc.h"
#include "ViewOptionChanges.h"

#include <memory>
#include <vector>

struct CCmdUI;
class CKV2TabView;
class CommandManager;
class CommandRouter;
class DocumentNoticeSink;
class Draw2dDocument;
class DrawEnvironment;
class NotifyInfoBase;

/// One open drawing: owns its drawing model and the list of its window's tabs. Every other
/// part of the program reaches the model through it.
class CKV2Doc : public COleServerDoc {
    DECLARE_DYNCREATE(CKV2Doc)
public:
    CKV2Doc();
    ~CKV2Doc() override;

    Draw2dDocument* GetDrawDocument() const { return m_drawingModel.get(); }
    const DrawViewInfo& GetDrawViewInfo() const { return m_viewInfo; }
    /// The window's last input point (world x and y); (0, 0) when the document is made.
    void GetLastInputPoint(double& x, double& y) const
    {
        x = m_lastInputPoint[0];
        y = m_lastInputPoint[1];
    }
    void SetLastInputPoint(double x, double y)
    {
        m_lastInputPoint[0] = x;
        m_lastInputPoint[1] = y;
    }

    /// A new untitled drawing: the paper and one part drawing (active), the default style
    /// tables, one new top-level layer (current); unmodified.
    BOOL OnNewDocument() override;
    /// Stores the flag and makes the recovery flag follow it.
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    /// The document's own flag; its embedded items are not asked.
    BOOL IsModified() override;

    /// Copies the program's default colour, line-type and line-width tables into the model,
    /// sets the current numbers to 0 (by layer) and activates the paper.
    void ApplyDefaultTables();
    /// Empties the array and appends every tab view of the document in view order; 0.
    int GetTabViews(CPtrArray& tabViews) const;

    int IsRecoveryNeeded() const { return m_recoveryNeeded; }
    /// Writes the document's recovery copy; until the document can save, writes nothing and
    /// answers FALSE.
    virtual BOOL SaveRecoveryCopy();
    /// Marks the document as reopened from a recovery copy (the path it stands for, the copy
    /// and its profile sub-key); until the document can save, does nothing and answers FALSE.
    virtual BOOL SetRecoveryOrigin(const CString& originalPath, const CString& recoveryPath, const CString& keyName);
    /// Passes changed view options on to the document's tab views.
    virtual void ApplyViewOptions(const ViewOptionChanges& changes);

    /// The model's notice callback; the user value is the document. The notice goes to the
    /// tab views, then the main frame's panes and pickers, then the command manager; 1, or 0
    /// without a document.
    static int NotifyCallback(NotifyInfoBase* notice, void* user);

    /// The toolbar group of a drawing or editing command (33924 …, 33936), or 0.
    static UINT GetCommandGroup(UINT commandId);
    /// The private clipboard format "KV!! 図面" as a MIME type.
    static const char* ClipboardMimeType();

private:
    /// Registers the document's commands and update tests with the router.
    void RegisterCommands(CommandRouter& router);
    /// The drawing and editing commands: run, then the group and the command pane follow.
    void OnDrawCommand(UINT id);
    /// A group button runs the group's current command through the routing.
    void OnGroupButton(UINT id);
    void OnDrawComponentCommand(UINT id);
    void OnUpdateSelectionCommand(CCmdUI& cmdUI) const;
    /// The receivers of the notice among the document's views, in view order: every tab
    /// view, or only the tab view of the active view for drawing activation and undo.
    std::vector<DocumentNoticeSink*> GetNoticeTabViews(const NotifyInfoBase* notice) const;
    static CommandManager* GetCommandManager();

    /// The environment of the running application, or null (a document made outside it).
    static const DrawEnvironment* GetDrawEnvironment();

    std::unique_ptr<Draw2dDocument> m_drawingModel;
    CommandRouter* m_router = nullptr;
    DrawViewInfo m_viewInfo;
    int m_recoveryNeeded = 0;
    CString m_recoveryFilePath;
    int m_recoverySaveActive = 0;
    CString m_restoredOriginalPath;
    CString m_recoveryKeyName;
    double m_lastInputPoint[2] = {0.0, 0.0};
};
