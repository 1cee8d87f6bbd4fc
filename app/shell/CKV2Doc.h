// The document of one drawing.
#pragma once

#include "DocumentSummaryInfo.h"
#include "DrawViewInfo.h"
#include "Mfc.h"
#include "OleServerDoc.h"
#include "ViewOptionChanges.h"

#include <memory>
#include <vector>

struct CCmdUI;
class CKV2SrvrItem;
class CKV2TabView;
class CStorage;
class CommandManager;
class CommandRouter;
class DocumentNoticeSink;
class Draw2dDocument;
class DrawEnvironment;
class NotifyInfoBase;
class PlotDevice;
class PlotManager;
class PrinterCatalog;
class QMimeData;
class QString;

/// One open drawing: owns its drawing model and the list of its window's tabs. Every other
/// part of the program reaches the model through it.
class CKV2Doc : public COleServerDoc {
    DECLARE_DYNCREATE(CKV2Doc)
public:
    CKV2Doc();
    ~CKV2Doc() override;

    Draw2dDocument* GetDrawDocument() const { return m_drawingModel.get(); }
    /// What prints the document's drawings, and the printer and its settings it prints to;
    /// both live as long as the document.
    PlotManager* GetPlotManager() const { return m_plotManager.get(); }
    PlotDevice* GetPlotDevice() const { return m_plotDevice.get(); }
    /// The printers the device chooses from: the application's, else the system's.
    const PrinterCatalog& GetPrinterCatalog() const { return *m_printers; }
    const DrawViewInfo& GetDrawViewInfo() const { return m_viewInfo; }

    /// A new untitled drawing: the paper and one part drawing (active), the default style
    /// tables, one new top-level layer (current); unmodified.
    BOOL OnNewDocument() override;
    /// Opens by file type: a native file (kvc, kvt, kvb, kvr) that is a compound file, an old
    /// flat file (kv2), or through a converter (dxf, jwc); any other type is refused with a
    /// message. A successful open
    /// registers the notice callback, builds an empty view list from the drawings and clears
    /// the modified flag.
    BOOL OnOpenDocument(const char* lpszPathName) override;
    /// Whether the last OnOpenDocument ended at the Cancel of its reading dialog (DXF, SXF)
    /// rather than at a failure.
    static bool WasOpenCancelled() { return s_openCancelled; }
    /// Clears the undo history and the view list, then the items.
    void DeleteContents() override;
    /// Reads the property record, then the stream "KV2Document". A native file without that
    /// stream, or with an empty one, raises CKV2ArchiveException (cause 1).
    void LoadFromStorage() override;
    /// Fills the storage: the class identifier, the property sets, the thumbnail (with the
    /// option PreviewSaveEnabled), "KV2Document" and the root storage's other elements
    /// (embedded objects' sub-storages, foreign streams).
    void SaveToStorage(CStorage& storage, CObject* pObject = nullptr) override;
    /// The item list (a DWORD count, then each item), then the drawing archive with the view
    /// list.
    void Serialize(CArchive& ar) override;
    /// Tells the user of a failed read or write through the dialog service.
    void ReportSaveLoadException(const char* lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) override;
    /// The text followed by " [復旧図面]" for a restored document, else by " [読み取り専用]"
    /// when the storage is read-only; the document's windows and the main frame follow.
    void SetTitle(const char* lpszTitle) override;
    /// The path and the title from it (with its marker); the path enters the recent-file list
    /// when asked. The document's windows take the new title at once.
    void SetPathName(const char* lpszPathName, BOOL bAddToMRU = TRUE) override;
    /// Fills this new untitled document from a template file: its drawing and properties, and
    /// the sub-storages of its embedded objects. FALSE after a reported failure.
    virtual BOOL LoadTemplate(const char* lpszPathName);
    /// Save: in place for a writable native file of an ordinary document, else Save As.
    virtual BOOL DoFileSave();
    /// Saves to the path, or asks for one when it is null, not native or the document is
    /// restored. FALSE for bReplace saves a copy; the document keeps its path.
    virtual BOOL DoSave(const char* lpszPathName, BOOL bReplace = TRUE);
    /// Writes the native file, or exports by the path's type.
    BOOL OnSaveDocument(const char* lpszPathName) override;
    /// Asks before a changed or restored document closes; FALSE stops the close.
    virtual BOOL SaveModified();
    /// Lets go of the command manager and the clipboard, closes, then removes the recovery copy.
    void OnCloseDocument() override;
    /// Copies the document's file beside it with the extension kvb (option BackupSaveEnabled);
    /// TRUE when a copy was made.
    virtual BOOL CreateBackupCopy();
    /// Command 33200 (null: the export file dialog asks for the path) and Save As to a foreign
    /// type: ends the running commands, refuses a path that cannot be written ("書き込み禁止の
    /// ファイルです。") and exports by the path's type (dxf through ExportAcadFile, sfc and p21
    /// through ExportSxfFile; dwg is refused with its message). The document's title, path and modified flag stay; TRUE
    /// when a file was written.
    virtual BOOL Export(const char* lpszPathName);
    /// Opens a DXF file as this new document's drawing: the reading dialog (601), the default
    /// tables, a new part drawing that the converter fills, then the paper, the placement and
    /// the scale. FALSE after Cancel or a reported failure.
    virtual BOOL ImportAcadFile(const char* lpszPathName);
    /// Dialog 602, then the SXF converter reads the file into this new document: TRUE when it
    /// did; FALSE after Cancel or the failure message.
    virtual BOOL ImportSxfFile(const char* lpszPathName);
    /// Opens a Jw_cad drawing (jwc) as this new document's drawing: the default tables, then
    /// the converter makes the part drawings, layers and paper; the line widths show thinnest.
    /// FALSE after a reported failure.
    virtual BOOL ImportJwFile(const char* lpszPathName);
    /// Command 33201: JWK symbol files chosen in the file dialog become component definitions
    /// after the settings dialog (604), in one undo step; a failure is reported with its number.
    void OnImportComponents();
    /// Writes the document as DXF after the writing dialog (600) and the questions about the
    /// image files beside it; TRUE when written.
    virtual BOOL ExportAcadFile(const char* lpszPathName);
    /// Writes the document as SFC or P21 after the questions about the TIFF file beside it and
    /// the writing dialog (603); TRUE when written.
    virtual BOOL ExportSxfFile(const char* lpszPathName);
    /// Waits for the copy on its way, then removes its profile entry and the copy (only a
    /// regular file directly in the data folder, never the document's own file); TRUE.
    virtual BOOL DeleteRecoveryCopy();
    /// Marks or clears the restored state without touching the title (tests and the offer).
    void SetRestoredOriginalPath(const CString& path) { m_restoredOriginalPath = path; }
    void SetRecoveryFilePath(const CString& path) { m_recoveryFilePath = path; }

    /// 1 when the document is open read-only, else 2.
    int GetStorageAccessType() const;
    /// Writes the stream "KV2Thumbnail" into the storage: a metafile picture of the paper.
    void WriteThumbnail(CStorage& storage) const;

    DocumentSummaryInfo& GetProperties() { return m_properties; }
    const DocumentSummaryInfo& GetProperties() const { return m_properties; }
    void SetDrawViewInfo(const DrawViewInfo& viewInfo);
    const CString& GetRestoredOriginalPath() const { return m_restoredOriginalPath; }
    int IsRecoverySaveActive() const { return m_recoverySaveActive; }
    /// The window's last input point (world x and y), the base of relative coordinate input;
    /// (0, 0) when the document is made, kept for the command manager, never saved.
    void GetLastInputPoint(double& x, double& y) const;
    void SetLastInputPoint(double x, double y);

    /// The stream names of the native file.
    static constexpr const char* DocumentStreamName = "KV2Document";
    static constexpr const char* ThumbnailStreamName = "KV2Thumbnail";
    /// The thumbnail's longer side in pixels.
    static constexpr int ThumbnailSize = 256;

    /// Stores the flag and makes the recovery flag follow it.
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    /// The document's own flag; its embedded items are not asked.
    BOOL IsModified() override;

    /// Copies the program's default colour, line-type and line-width tables into the model,
    /// sets the current numbers to 0 (by layer) and activates the paper.
    void ApplyDefaultTables();
    /// The main frame's component bar lists this document under its title.
    void AddToComponentBar();
    /// Empties the array and appends every tab view of the document in view order; 0.
    int GetTabViews(CPtrArray& tabViews) const;

    int IsRecoveryNeeded() const { return m_recoveryNeeded; }
    /// One recovery cycle: a changed document hands the bytes of its native file to the
    /// recovery writer (TRUE; the entry follows the write); an unchanged one does nothing
    /// (TRUE). FALSE for a restored document, for one whose save or last copy is still running
    /// (it keeps its change for the next cycle) and when no copy could be started.
    virtual BOOL SaveRecoveryCopy();
    /// Marks the document as reopened from a recovery copy (the path it stands for, the copy
    /// and its profile sub-key) and sets the title again, with its marker; TRUE.
    virtual BOOL SetRecoveryOrigin(const CString& originalPath, const CString& recoveryPath, const CString& keyName);
    /// The recovery copy's path: the one chosen before, else a new empty file "~<name>.kvr"
    /// (or "~<name> (<n>).kvr") made in the application data folder, where <name> is the file
    /// name of the title without extension; empty when none can be made.
    virtual CString GetRecoveryFilePath();
    /// The name of the copy's sub-key in the profile section "DocumentRecovery": the one
    /// chosen before, else the smallest positive number not taken; empty without a profile.
    virtual CString GetRecoveryKeyName();
    /// Deletes the copy's sub-key and forgets its name; nothing without one.
    virtual void RemoveRecoveryEntry();
    /// What the copy stands for ("OriginalFilePath"): the path, the title without a path, the
    /// bare file name of a drawing read from a foreign file.
    QString GetRecoveryOriginalPath() const;
    /// The section "DocumentRecovery" of the profile, or empty without an application.
    static CString GetRecoverySectionPath();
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
    /// Reads the object descriptor of clipboard data: the extent (cx, cy in 0.01 mm) into
    /// size and, when asked, its point. 1, or 0 with both set to 0 when the data carry none.
    static int GetClipboardDrawingInfo(const QMimeData* data, CSize& size, CPoint* point = nullptr);

    /// The document's server item, made on first use; it lives as long as the document.
    CKV2SrvrItem* GetEmbeddedItem();
    /// The document properties sheet (command 33202); OK puts its texts and user-defined
    /// properties into the record without marking the document modified.
    void OnFileProperties();

private:
    /// The old flat file read into the document, which gets an empty storage; FALSE after a
    /// reported failure.
    BOOL ConvertFlatFile(const char* lpszPathName);
    /// The stream "KV2Document" of the storage read into the document.
    void ReadDocumentStream(const CStorage& storage);
    /// After a successful open: the notice callback, a view list, the modified flag cleared.
    void FinishOpen();
    void BuildDefaultViewInfo();
    /// The required product named by the drawing archive at the offset, or empty.
    static CString ReadRequiredProduct(const std::vector<BYTE>& stream, ULONGLONG offset);
    /// Shows a warning through the application's dialog service.
    static void ShowWarning(const CString& text);
    static void ShowWarning(const QString& text);

    /// Registers the document's commands and update tests with the router.
    void RegisterCommands(CommandRouter& router);
    /// The save commands (57603 save, 57604 Save As) and the close command (57602).
    void RegisterSaveCommands(CommandRouter& router);
    /// The export command (33200).
    void RegisterExportCommands(CommandRouter& router);
    /// Copies the tab state of the document's first tab view into the view list before a save.
    void SaveTabViewState();
    /// The close command: asks as SaveModified does, then the template closes the document.
    void OnFileClose();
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

    /// The recovery copy's bytes made from the storage and handed to the writer; FALSE when
    /// they could not be made.
    BOOL HandRecoveryCopyToWriter(const char* lpszPathName);
    /// The writer's outcome: on success the copy's profile entry is written.
    void OnRecoveryCopyWritten(const CString& path, BOOL written);

    /// The environment of the running application, or null (a document made outside it).
    static const DrawEnvironment* GetDrawEnvironment();

    // Declared before the model, so that the model goes first.
    const PrinterCatalog* m_printers;
    std::unique_ptr<PlotDevice> m_plotDevice;
    std::unique_ptr<PlotManager> m_plotManager;
    std::unique_ptr<Draw2dDocument> m_drawingModel;
    /// Shared with nobody: the clipboard's data sources watch it through weak pointers.
    std::shared_ptr<CKV2SrvrItem> m_serverItem;
    CommandRouter* m_router = nullptr;
    DrawViewInfo m_viewInfo;
    DocumentSummaryInfo m_properties;
    int m_recoveryNeeded = 0;
    CString m_recoveryFilePath;
    int m_recoverySaveActive = 0;
    CString m_restoredOriginalPath;
    CString m_recoveryKeyName;
    double m_lastInputPoint[2] = {0.0, 0.0};
    /// Set while DoSave runs (its dialogs let the recovery timer in).
    int m_saveActive = 0;
    static inline bool s_openCancelled = false;
    /// Bytes of "KV2Document" left when the drawing archive began, while it is read.
    ULONGLONG m_archiveOffset = 0;
};
