// The document properties sheet and its three pages.
#pragma once

#include "DocumentSummaryInfo.h"

#include <QDialog>
#include <QWidget>

#include <map>
#include <vector>

class CKV2Doc;
class DialogService;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

/// "ファイルの情報": what the file system says of the document's file (name, folder, type and
/// icon, size, times, attributes). It only shows; an unsaved document leaves it empty.
class CFileInfoPropertyPage : public QWidget {
public:
    enum : UINT {
        IDD = 614,
        IdReadOnly = 1005,
        IdArchive = 1006,
        IdName = 1008,
        IdType = 1009,
        IdLocation = 1010,
        IdSize = 1011,
        IdCreated = 1012,
        IdModified = 1013,
        IdAccessed = 1014,
        IdIcon = 1021,
        IdHidden = 1024,
        IdSystem = 1025,
    };

    explicit CFileInfoPropertyPage(QWidget* parent = nullptr);
    ~CFileInfoPropertyPage() override;

    /// Fills the fields from the document's file; empties them without a path or a file.
    void SetDocument(const CKV2Doc* document);
    /// The text of a field (IdName … IdAccessed).
    QString GetFieldText(UINT id) const;
    /// Whether an attribute box (IdReadOnly, IdArchive, IdHidden, IdSystem) is checked.
    bool IsChecked(UINT id) const;
    /// Whether the icon field shows an icon.
    bool HasIcon() const;

    /// "<number> <unit> (<bytes> バイト)": the number with one decimal in バイト, KB above 1024
    /// bytes, MB above 1024 KB; thousands separated by commas.
    static QString FormatFileSize(qint64 bytes);

private:
    void Clear();

    std::map<UINT, QLabel*> m_fields;
    std::map<UINT, QCheckBox*> m_attributes;
    QLabel* m_icon;
};

/// "ファイルの概要": the eight texts of the summary and document-summary information.
class CSummaryInfoPropertyPage : public QWidget {
public:
    enum : UINT {
        IDD = 611,
        IdTitle = 1008,
        IdSubject = 1009,
        IdAuthor = 1010,
        IdManager = 1011,
        IdCompany = 1012,
        IdCategory = 1013,
        IdKeywords = 1014,
        IdComments = 1015,
    };

    explicit CSummaryInfoPropertyPage(QWidget* parent = nullptr);
    ~CSummaryInfoPropertyPage() override;

    /// The record's eight texts into the boxes.
    void SetTexts(const DocumentSummaryInfo& properties);
    /// The boxes' eight texts into the record.
    void GetTexts(DocumentSummaryInfo& properties) const;
    QString GetText(UINT id) const;
    void SetText(UINT id, const QString& text);

private:
    std::map<UINT, QLineEdit*> m_edits;
    QPlainTextEdit* m_comments;
};

/// "ユーザー設定": the user-defined properties as a list of name, kind and value, with add,
/// change and delete. Properties of kinds the list does not show get no row and are left
/// out of what the page gives back.
class CUserDefinedPropertiesPropertyPage : public QWidget {
public:
    enum : UINT {
        IDD = 612,
        IdList = 1011,
        IdAdd = 2496,
        IdDelete = 2499,
        IdChange = 2501,
    };

    explicit CUserDefinedPropertiesPropertyPage(QWidget* parent = nullptr);
    ~CUserDefinedPropertiesPropertyPage() override;

    /// Rows for the properties that have a kind; the first row is selected.
    void SetProperties(const std::vector<UserDefinedProperty>& properties);
    /// The rows' properties in row order.
    const std::vector<UserDefinedProperty>& GetProperties() const { return m_rows; }

    QTableWidget* GetList() const { return m_list; }
    QPushButton* GetButton(UINT id) const;

    /// Proposes a new property in the property dialog; OK appends, selects and focuses it.
    void OnAdd();
    /// The property dialog for the first selected row; OK replaces the row.
    void OnChange();
    /// Removes the first selected row, without a question.
    void OnDelete();
    /// "プロパティ <n>" with the smallest n from 1 that no row's name has (case ignored).
    QString ProposeName() const;

private:
    int GetFirstSelectedRow() const;
    void ShowRow(int row);
    void UpdateButtons();

    QTableWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_change;
    QPushButton* m_delete;
    std::vector<UserDefinedProperty> m_rows;
};

/// The properties of one document (command 33202): a sheet of the file, summary and
/// user-defined pages without an Apply button, captioned with the document's title. It opens
/// on the page last closed in this run, the first time on the summary.
class CDocumentPropertiesPropertySheet : public QDialog {
public:
    enum : int {
        PageFileInfo = 0,
        PageSummary = 1,
        PageUserDefined = 2,
    };

    explicit CDocumentPropertiesPropertySheet(CKV2Doc* document, QWidget* parent = nullptr);
    /// Remembers the active page for the next sheet.
    ~CDocumentPropertiesPropertySheet() override;

    QTabWidget* GetTabs() const { return m_tabs; }
    CFileInfoPropertyPage* GetFilePage() const { return m_filePage; }
    CSummaryInfoPropertyPage* GetSummaryPage() const { return m_summaryPage; }
    CUserDefinedPropertiesPropertyPage* GetUserPage() const { return m_userPage; }

    /// What OK takes: the eight texts and the user-defined rows in row order.
    void ApplyTo(DocumentSummaryInfo& properties) const;

    /// Runs the sheet over the document through the dialog service; on OK the record takes
    /// the pages' contents (the document stays unmodified). The dialog's result.
    static int Run(CKV2Doc* document, QWidget* owner, DialogService& dialogs);

    /// The page the next sheet opens on; -1 before any sheet closed.
    static int GetLastActivePage() { return s_lastActivePage; }
    static void SetLastActivePage(int page) { s_lastActivePage = page; }

private:
    QTabWidget* m_tabs;
    CFileInfoPropertyPage* m_filePage;
    CSummaryInfoPropertyPage* m_summaryPage;
    CUserDefinedPropertiesPropertyPage* m_userPage;

    static inline int s_lastActivePage = -1;
};
