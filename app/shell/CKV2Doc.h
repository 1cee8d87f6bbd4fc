// The document of one drawing.
#pragma once

#include "DrawViewInfo.h"
#include "Mfc.h"
#include "OleServerDoc.h"
#include "ViewOptionChanges.h"

#include <memory>

class CKV2TabView;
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

    /// The model's notice callback; the user value is the document.
    static int NotifyCallback(NotifyInfoBase* notice, void* user);

private:
    /// The environment of the running application, or null (a document made outside it).
    static const DrawEnvironment* GetDrawEnvironment();

    std::unique_ptr<Draw2dDocument> m_drawingModel;
    DrawViewInfo m_viewInfo;
    int m_recoveryNeeded = 0;
    CString m_recoveryFilePath;
    int m_recoverySaveActive = 0;
    CString m_restoredOriginalPath;
    CString m_recoveryKeyName;
    double m_lastInputPoint[2] = {0.0, 0.0};
};
