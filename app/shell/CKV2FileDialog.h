// The program's file dialog: file types by flag bits, the save dialog's extension rules.
#pragma once

#include "DialogService.h"
#include "Mfc.h"

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

/// A file type offered by the dialog.
struct FileDialogType {
    DWORD flag;
    const char* text;      // display text (UTF-8)
    const char* patterns;  // "*.kvc;*.kv2"
    const char* extension; // without dot; empty for a group of types
};

/// Chooses files to open or a file to save to, through the application's dialog service.
class CKV2FileDialog {
public:
    /// Single selection, the mode's title (61440 "開く" or 61441 "名前を付けて保存"), the
    /// first type preselected.
    CKV2FileDialog(BOOL bOpen, DWORD filterFlags, QWidget* owner = nullptr);
    virtual ~CKV2FileDialog() = default;

    void SetMultiSelect(BOOL bMulti) { m_multiSelect = bMulti; }
    void SetTitle(const QString& title) { m_title = title; }
    const QString& GetTitle() const { return m_title; }
    /// The title of the string: 61440, 61441 or 61444; FALSE (title unchanged) for another.
    BOOL LoadTitle(UINT stringId);
    void SetInitialDirectory(const QString& folder) { m_folder = folder; }
    /// Ignored when it is 260 characters or longer.
    void SetFileName(const QString& name);
    const QString& GetFileName() const { return m_fileName; }
    /// Rebuilds the type list from the bits, in the table's order ("all files" last).
    void SetFilter(DWORD flags);
    /// Preselects the first entry of that flag; its index, or the entry count when none.
    int SetDefaultFilter(DWORD flag);
    int GetDefaultFilterIndex() const { return m_defaultIndex; }
    /// IDOK when the user confirmed, else 0 (no paths). A save dialog runs the OK rule and the
    /// overwrite question before it closes.
    int DoModal();
    int GetFileCount() const { return static_cast<int>(m_paths.size()); }
    /// Raises CInvalidArgException out of range.
    QString GetFilePath(int index) const;
    /// The 1-based type's extension without dot; raises CInvalidArgException out of range.
    QString GetFilterExtension(int index) const;
    int GetEntryCount() const { return static_cast<int>(m_types.size()); }
    /// The Qt filter: "text (*.a *.b);;…".
    QString GetQtFilter() const;
    int GetReadOnly() const { return 0; }

    /// The name after a type change: a name with an extension takes the new one (or loses
    /// it when the type has none); a name without one is left alone.
    static QString NameForTypeChange(const QString& name, const QString& extension);
    /// The path on OK: unless it ends in the type's extension (any case), "." and the
    /// extension are appended.
    static QString PathForAccept(const QString& path, const QString& extension);

    /// The OK of a save dialog with the chosen Qt filter: the path takes the type's extension
    /// (PathForAccept); an existing file is replaced only when the user agrees. FALSE keeps
    /// the dialog open.
    BOOL AcceptSavePath(QString& path, const QString& filter) const;
    /// What the save dialog runs on a type change (NameForTypeChange with the new type's
    /// extension) and on OK (AcceptSavePath). They refer to this object.
    SaveFileRules MakeSaveRules() const;

private:
    QString QtFilterOf(const FileDialogType& type) const;
    /// The extension of the type whose Qt filter this is; empty for none.
    QString ExtensionOfFilter(const QString& filter) const;

    BOOL m_open;
    BOOL m_multiSelect = FALSE;
    QWidget* m_owner;
    QString m_title;
    QString m_folder;
    QString m_fileName;
    std::vector<const FileDialogType*> m_types;
    int m_defaultIndex = 0;
    QStringList m_paths;
};
