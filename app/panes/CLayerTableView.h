// The layer list page of a document window.
#pragma once

#include "CKV2BaseView.h"
#include "DocumentNoticeSink.h"
#include "LayerListOwner.h"
#include "Mfc.h"
#include "PaneToolBar.h"

#include <vector>

class CLayerComboBox;
class CLayerListCtrl;
class CLayerPreviewWnd;
class Draw2dDocument;
class LayerTableViewState;
class QLabel;
class QMenu;
class QToolButton;
struct CCmdUI;

/// The view's toolbar (resource 309): never saved nor offered to customisation; its buttons
/// follow the view's update handlers. 37273 is a menu button of the view types (menu 230)
/// whose image is the current type's; 37274 the text button "ツール(&L)" with menu 231.
class CLayerTableViewToolBar : public PaneToolBar {
    Q_OBJECT
public:
    enum : int {
        ToolBarId = 1073,
        ResourceId = 309,
    };

    explicit CLayerTableViewToolBar(QWidget* parent = nullptr);
    ~CLayerTableViewToolBar() override;

    /// The popup of a menu button (230 or 231), or null.
    QMenu* GetButtonMenu(UINT menuId) const;
    /// The type button shows the image of the type's command (37266 to 37268).
    void SetTypeImage(UINT commandId);
    UINT GetTypeImage() const { return m_typeImage; }
    QToolButton* GetToolButton(UINT id) const;

private:
    QMenu* m_typeMenu = nullptr;
    QMenu* m_toolMenu = nullptr;
    UINT m_typeImage = 37266;
};

/// The "レイヤ一覧" tab of a document window (view kind 2): the children of one layer group
/// of its document, shown as a table, as thumbnails or as a strip under a large preview, with
/// the group combo and toolbar 309 above them. It is the list's owner: every user action is
/// one undo step with no name, and the rows change only when the document's notice comes back.
/// It keeps nothing of the document but the list's rows, the preview's picture and the
/// selection snapshot, and reaches the document through its CKV2Doc at every use.
class CLayerTableView : public CKV2BaseView, public DocumentNoticeSink, public LayerListOwner {
    Q_OBJECT
public:
    enum : int {
        CaptionId = 1075,
        ComboId = 1071,
        ListId = 1070,
        ComboMode = 37,
        /// The combo's width when the toolbar does not fit beside it, and the room it needs.
        NarrowComboWidth = 150,
        ComboRoom = 158,
    };
    enum TableViewType : int {
        TypeDetails = 0,
        TypeThumbnails = 1,
        TypeEnlarged = 2,
    };

    explicit CLayerTableView(QWidget* parent = nullptr);
    ~CLayerTableView() override;

    /// Takes the thumbnail colour, the type and range from the state, gives the document to
    /// the combo, the list and the preview, shows the current layer's parent group and
    /// applies the type and the range.
    void OnInitialUpdate() override;
    void OnDocumentNotice(QObject* sender, NotifyInfoBase* notice) override;
    /// The background of the layer thumbnails; 1.
    int SetThumbnailBackColor(COLORREF color);
    COLORREF GetThumbnailBackColor() const { return m_thumbnailBackColor; }

    /// The document's drawing model, through the view's CKV2Doc; null without one.
    virtual Draw2dDocument* GetDrawDocument() const;
    /// The state the view reads and writes (the application's when none was given).
    void SetViewState(LayerTableViewState* state) { m_state = state; }
    LayerTableViewState* GetViewState() const;

    /// Shows the group's children; row 0 selected and focused. A non-group changes nothing.
    void ShowGroup(long groupId);
    long GetShownGroup() const { return m_shownGroup; }
    int GetTableViewType() const { return m_type; }
    int GetThumbnailRange() const { return m_range; }
    /// 0 details, 1 thumbnails, 2 enlarged (anything else details); stored in the state.
    void SetTableViewType(int type);
    /// 0 to 2; stored in the state.
    void SetThumbnailRange(int range);

    /// A command of the toolbar, menus 223, 224, 230 and 231.
    void OnCommand(UINT id);
    /// The update handlers of the view's commands; false for other ids.
    bool OnUpdateCommand(CCmdUI& cmdUI) const;
    void UpdateToolBar();
    /// Menu 223 (no row) or 224 (on a row), trimmed and marked; each action carries its id.
    QMenu* BuildContextMenu(bool onRow, QWidget* parent) const;
    /// Opens the context menu for a point in the list's viewport (or from the keyboard) and
    /// runs the chosen command.
    void ShowContextMenu(const QPoint& viewportPoint, bool fromKeyboard);

    /// The layers concerned by the selected rows: the layer rows and every layer inside the
    /// group rows, at any depth.
    void GetConcernedLayers(CDWordArray& layers) const;
    /// The ids of the selected rows, in row order.
    std::vector<long> GetSelectedIds() const;
    /// Places the children (also done on every resize and type change).
    void Layout();

    QLabel* GetCaption() const { return m_caption; }
    CLayerComboBox* GetCombo() const { return m_combo; }
    CLayerTableViewToolBar* GetToolBar() const { return m_toolBar; }
    CLayerListCtrl* GetList() const { return m_list; }
    CLayerPreviewWnd* GetPreview() const { return m_preview; }

    // The list's calls.
    void OnLayerListCurrent(int row) override;
    void OnLayerListState(int row, int state) override;
    void OnLayerListHide(int row, int hide) override;
    void OnLayerListPrint(int row, int print) override;
    void OnLayerListSelectionChanged() override;
    void OnLayerListColor(int row, int colorNo) override;
    void OnLayerListLineType(int row, int lineTypeNo) override;
    void OnLayerListLineWidth(int row, int lineWidthNo) override;
    void OnLayerListDrop(int row, int position) override;
    void OnLayerListColumnsResized() override;
    void OnLayerListEndLabelEdit(int row, const CString& text) override;
    void OnLayerListDoubleClick(int row) override;
    void OnLayerListFocus() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// The rows a list call acts on: every selected row when the row is selected, else it.
    std::vector<long> RowsConcerned(int row) const;
    void ApplyTableViewType(int type, bool store);
    void ApplyThumbnailRange(int range, bool store);
    void AddLayer(bool group);
    void DeleteSelected();
    void ToggleHide();
    void TogglePrint();
    void SetOtherLayers(UINT command);
    void MoveSelected(long target, int position, bool focusList);
    void MoveWithDialog();
    void ShowProperties(int activate);
    void ShowPreviewOfSelection();
    void OnComboPicked();
    /// Runs change(document, id) on the row's layer in one undo step; nothing when the row has
    /// no layer. Nothing thrown gets out.
    template <class Change>
    void ChangeLayerOf(int row, Change change);
    /// Runs change(document, id) on every layer the row concerns in one undo step.
    template <class Change>
    void ChangeLayersOf(int row, Change change);
    /// Whether every layer concerned passes the test (false with none).
    template <class Test>
    bool EveryConcerned(Test test) const;

    COLORREF m_thumbnailBackColor = 0xFFFFFF;
    LayerTableViewState* m_state = nullptr;
    int m_type = TypeDetails;
    int m_range = 0;
    long m_shownGroup = -1;
    std::vector<int> m_selectionSnapshot;

    QLabel* m_caption = nullptr;
    CLayerComboBox* m_combo = nullptr;
    CLayerTableViewToolBar* m_toolBar = nullptr;
    CLayerListCtrl* m_list = nullptr;
    CLayerPreviewWnd* m_preview = nullptr;
};
