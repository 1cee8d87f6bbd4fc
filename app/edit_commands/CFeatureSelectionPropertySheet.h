// The sheet that chooses the conditions of the selection filter, and its six pages.
#pragma once

#include "Mfc.h"
#include "SelectionFilter.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <vector>

class CDrawingTreeCtrl;
class CLayerTreeCtrl;
class Draw2dDocument;
class QCheckBox;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidgetItem;

/// One page of the sheet: its own copy of one sub-filter, its list of rows and the buttons
/// "すべて選択(&A)" and "クリア(&C)". The rows are built when the page is first shown; only a
/// page that was shown writes its checks back on OK. Each control carries its id as its object
/// name.
class CFeatureSelectionPage : public QWidget {
    Q_OBJECT
public:
    enum : UINT {
        IdSelectAll = 2457,
        IdClear = 2458,
    };

    CFeatureSelectionPage(UINT dialogId, const char* caption, const char* listLabel, QWidget* list,
        QWidget* parent = nullptr);
    ~CFeatureSelectionPage() override;

    void SetDocument(Draw2dDocument* document) { m_document = document; }
    UINT GetDialogId() const { return m_dialogId; }
    /// The tab caption without the condition mark.
    const QString& GetPlainCaption() const { return m_caption; }
    void SetPlainCaption(const QString& caption) { m_caption = caption; }
    /// The caption the tab shows when the page has a condition: the plain one with " *".
    QString GetMarkedCaption(bool marked) const;
    /// Whether the page's sub-filter holds a condition.
    virtual bool HasCondition() const = 0;
    /// Whether any row or item is checked.
    virtual bool AnyChecked() const = 0;
    bool IsInitialised() const { return m_initialised; }
    QPushButton* GetSelectAllButton() const { return m_selectAll; }
    QPushButton* GetClearButton() const { return m_clear; }

    /// Fills the rows and their checks (once).
    void InitPage();
    /// Writes the checks into the sub-filter when the page was shown.
    void ApplyChecks();
    /// The two buttons.
    void OnSelectAll();
    void OnClear();

signals:
    /// The checks changed: the tab shows the mark when any is checked.
    void checksChanged(bool anyChecked);

protected:
    void showEvent(QShowEvent* event) override;
    virtual void OnInitDialog() = 0;
    virtual void OnOK() = 0;
    virtual void CheckAll(bool checked) = 0;
    /// A list that stays empty disables itself and both buttons.
    void EnableForRows(int rows);
    void NotifyChecks();

    Draw2dDocument* m_document = nullptr;

private:
    UINT m_dialogId;
    QString m_caption;
    bool m_initialised = false;
    QWidget* m_list;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_clear = nullptr;
};

/// A page whose rows are a checkable list (one row per entry, in the order added).
class CFeatureSelectionListPage : public CFeatureSelectionPage {
    Q_OBJECT
public:
    CFeatureSelectionListPage(UINT dialogId, UINT listId, const char* caption, const char* listLabel,
        QWidget* parent = nullptr);

    QListWidget* GetList() const { return m_listBox; }
    bool AnyChecked() const override;
    /// The checks of the rows, in order.
    std::vector<bool> GetChecks() const;
    /// The rows' data, in order.
    std::vector<int> GetRowData() const;
    /// Sets a row's check as the user would, with the notice.
    void SetRowCheck(int row, bool checked);

protected:
    void CheckAll(bool checked) override;
    void AddRow(const QString& text, int data, bool checked);
    /// The data of the checked rows, in order.
    std::vector<int> CheckedData() const;

    QListWidget* m_listBox;
    bool m_filling = false;
};

/// "図形" (dialog 540): the sixteen feature kinds and their type masks.
class CFeatureSelectionFeaturePropertyPage : public CFeatureSelectionListPage {
    Q_OBJECT
public:
    explicit CFeatureSelectionFeaturePropertyPage(QWidget* parent = nullptr);

    SelectionFeatureFilter m_filter;
    bool HasCondition() const override { return m_filter.IsFilterEmpty() == 0; }
    /// The rows' texts and masks, in order.
    static int GetKindCount();
    static const char* GetKindText(int index);
    static unsigned long GetKindMask(int index);

protected:
    void OnInitDialog() override;
    void OnOK() override;
};

/// "レイヤ" (dialog 541): the document's layer groups and layers, checked through the tree.
class CFeatureSelectionLayerPropertyPage : public CFeatureSelectionPage {
    Q_OBJECT
public:
    explicit CFeatureSelectionLayerPropertyPage(QWidget* parent = nullptr);

    SelectionLayerFilter m_filter;
    bool HasCondition() const override { return m_filter.IsFilterEmpty() == 0; }
    bool AnyChecked() const override;
    CLayerTreeCtrl* GetTree() const { return m_tree; }

protected:
    void OnInitDialog() override;
    void OnOK() override;
    void CheckAll(bool checked) override;

private:
    CLayerTreeCtrl* m_tree;
};

/// "部分図" (dialog 545): the paper and the part drawings under the root item.
class CFeatureSelectionDrawingPropertyPage : public CFeatureSelectionPage {
    Q_OBJECT
public:
    explicit CFeatureSelectionDrawingPropertyPage(QWidget* parent = nullptr);

    SelectionDrawingFilter m_filter;
    bool HasCondition() const override { return m_filter.IsFilterEmpty() == 0; }
    bool AnyChecked() const override;
    CDrawingTreeCtrl* GetTree() const { return m_tree; }

protected:
    void OnInitDialog() override;
    void OnOK() override;
    void CheckAll(bool checked) override;

private:
    CDrawingTreeCtrl* m_tree;
};

/// "色" (dialog 542): the colour numbers that features use, drawn with their swatches.
class CFeatureSelectionColorPropertyPage : public CFeatureSelectionListPage {
    Q_OBJECT
public:
    explicit CFeatureSelectionColorPropertyPage(QWidget* parent = nullptr);

    SelectionColorFilter m_filter;
    bool HasCondition() const override { return m_filter.IsFilterEmpty() == 0; }

protected:
    void OnInitDialog() override;
    void OnOK() override;
};

/// "線種" (dialog 543): the line-type numbers that features use, "%d: %s".
class CFeatureSelectionLineTypePropertyPage : public CFeatureSelectionListPage {
    Q_OBJECT
public:
    explicit CFeatureSelectionLineTypePropertyPage(QWidget* parent = nullptr);

    SelectionLineTypeFilter m_filter;
    bool HasCondition() const override { return m_filter.IsFilterEmpty() == 0; }

protected:
    void OnInitDialog() override;
    void OnOK() override;
};

/// "線幅" (dialog 544): the line-width numbers that features use, "%d: %.2f".
class CFeatureSelectionLineWidthPropertyPage : public CFeatureSelectionListPage {
    Q_OBJECT
public:
    explicit CFeatureSelectionLineWidthPropertyPage(QWidget* parent = nullptr);

    SelectionLineWidthFilter m_filter;
    bool HasCondition() const override { return m_filter.IsFilterEmpty() == 0; }

protected:
    void OnInitDialog() override;
    void OnOK() override;
};

/// "図形の条件選択": the six pages in tabs, the box that switches the filter (when asked for)
/// above them, help, OK and Cancel. Everything in it is a copy: the caller loads a filter,
/// runs it and on IDOK reads the conditions back.
class CFeatureSelectionPropertySheet : public QDialog {
    Q_OBJECT
public:
    enum : UINT {
        IdEnable = 2457,
        IdHelp = 57670,
        HelpTopic = 483,
    };
    enum : int {
        PageFeature = 0,
        PageLayer,
        PageDrawing,
        PageColor,
        PageLineType,
        PageLineWidth,
        PageCount,
    };

    CFeatureSelectionPropertySheet(const CString& caption, QWidget* parent, int firstPage);
    ~CFeatureSelectionPropertySheet() override;

    /// Gives the document to the five pages that list its data.
    void SetDocument(Draw2dDocument* document);
    /// Loads the switch and a copy of each condition into the pages; 1.
    int SetSelectionFilter(const SelectionFilter& filter);
    /// The switch and the pages' conditions; 1.
    int GetSelectionFilter(SelectionFilter& filter) const;

    /// 1 shows the box "条件選択を有効にする(&S)"; set before the sheet opens.
    int m_showEnableBox = 0;
    /// The switch's value, 0 or 1.
    int m_enabled = 0;

    CFeatureSelectionPage* GetPage(int index) const;
    CFeatureSelectionFeaturePropertyPage& FeaturePage() { return *m_featurePage; }
    CFeatureSelectionLayerPropertyPage& LayerPage() { return *m_layerPage; }
    CFeatureSelectionDrawingPropertyPage& DrawingPage() { return *m_drawingPage; }
    CFeatureSelectionColorPropertyPage& ColorPage() { return *m_colorPage; }
    CFeatureSelectionLineTypePropertyPage& LineTypePage() { return *m_lineTypePage; }
    CFeatureSelectionLineWidthPropertyPage& LineWidthPage() { return *m_lineWidthPage; }
    QTabWidget* GetTabs() const { return m_tabs; }
    QCheckBox* GetEnableBox() const { return m_enableBox; }
    QPushButton* GetHelpButton() const { return m_help; }

    /// Shows help topic 483 (the help button and F1).
    void OnHelp();
    /// Every shown page writes its checks back, then the sheet closes with IDOK.
    void accept() override;

signals:
    /// Help was asked for, with the topic.
    void helpRequested(DWORD topic);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();

    bool m_initialised = false;
    int m_firstPage;
    QTabWidget* m_tabs = nullptr;
    QCheckBox* m_enableBox = nullptr;
    QPushButton* m_help = nullptr;
    CFeatureSelectionFeaturePropertyPage* m_featurePage;
    CFeatureSelectionLayerPropertyPage* m_layerPage;
    CFeatureSelectionDrawingPropertyPage* m_drawingPage;
    CFeatureSelectionColorPropertyPage* m_colorPage;
    CFeatureSelectionLineTypePropertyPage* m_lineTypePage;
    CFeatureSelectionLineWidthPropertyPage* m_lineWidthPage;
};
