// The name/value grid that edits the user attributes of features and drawing components.
#pragma once

#include "FeatureAttribute.h"
#include "GridNotify.h"
#include "Mfc.h"

#include <QDialog>

#include <map>
#include <vector>

class CGridCtrl;
class QCheckBox;
class QPushButton;

/// "図形の属性" / "作図部品の属性" (dialog 563). The caller gives it private copies of attribute
/// lists under integer keys (record ids), runs it and, on IDOK, reads the edited lists back.
/// Rows are the names that every list has; a value shows only where every list holds the same
/// one. Name and value edits are kept apart, so that renaming a row keeps each list's own value.
/// Mode 0 edits features' attributes, 1 a component definition's template (fresh ids, the
/// prompt check box), 2 a placed component's values (names locked, no adding or deleting).
/// Each control carries its id as its object name.
class CAttributeDialog : public QDialog, public GridNotifySink {
    Q_OBJECT
public:
    enum : int {
        ModeFeature = 0,
        ModeComponentDefine = 1,
        ModeComponent = 2,
    };
    enum : UINT {
        IDD = 563,
        IdFrame = 1001,
        IdGrid = 1004,
        IdPrompt = 1005,
        IdLine = 1006,
        IdCopy = 2421,
        IdAdd = 2496,
        IdDelete = 2499,
        IdHelp = 57670,
    };
    enum : int {
        ColumnName = 0,
        ColumnValue = 1,
    };

    /// One grid row: the name it was loaded with (empty for an added row), the current name and
    /// value, and which of them the user changed.
    struct Row {
        CString loadedName;
        CString name;
        CString value;
        int changed = 0;
        int nameChanged = 0;
        int valueChanged = 0;
        int loadedIndex = -1; // the place of the loaded name in the first list
    };

    explicit CAttributeDialog(int mode, QWidget* parent = nullptr);
    ~CAttributeDialog() override;

    int GetMode() const { return m_mode; }
    /// Stores a copy under the key; a key already present keeps its first list.
    void AddFeatureAttribute(const FeatureAttribute& attribute, long key);
    /// The list of the key (after IDOK the edited one), or null.
    const FeatureAttribute* GetFeatureAttribute(long key) const;
    const std::map<long, FeatureAttribute>& GetFeatureAttributes() const { return m_lists; }
    /// Moves the lists out, leaving the dialog without any.
    std::map<long, FeatureAttribute> TakeFeatureAttributes() { return std::move(m_lists); }

    /// The prompt check box's value: set before the dialog opens, read after IDOK (mode 1).
    int m_prompt = 0;

    CGridCtrl* GetGrid() const { return m_grid; }
    QPushButton* GetButton(UINT id) const;
    QCheckBox* GetPromptBox() const { return m_promptBox; }
    const std::vector<Row>& GetRows() const { return m_rows; }

    /// Builds the rows and the grid; runs once, when the dialog is first shown.
    void OnInitDialog();
    void OnAdd();
    void OnDelete();
    void OnCopy();
    /// Applies the edits to copies of the lists; stays open on a duplicate name.
    void accept() override;

    int OnGridNotify(CGridCtrl& grid, NMGRID& notice) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildRows();
    void InsertGridRow(int record);
    void UpdateButtons();
    int Warn(const QString& text);
    /// Applies the rows to one list: 0 (with the message shown) on a duplicate name.
    int ApplyRows(FeatureAttribute& list);

    int m_mode;
    bool m_initialised = false;
    std::map<long, FeatureAttribute> m_lists;
    std::vector<Row> m_rows;
    CGridCtrl* m_grid = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_help = nullptr;
    QCheckBox* m_promptBox = nullptr;
};
