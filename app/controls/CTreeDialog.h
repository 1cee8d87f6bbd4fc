// The dialog that shows property pages one at a time, chosen from a page tree.
#pragma once

#include "Mfc.h"

#include <QDialog>

#include <memory>

class CDragTreeCtrl;
class CKV2PropertyPage;
class QFrame;
class QGroupBox;
class QPushButton;
class QTreeWidgetItem;

namespace Gdiplus {
class Image;
}

/// A modal dialog (template 552) with a page tree on its left in place of tabs, the shown
/// page's area on its right, an optional preview picture under the tree, and help, OK and
/// キャンセル below. It is the base of the options dialog and the feature setting dialog,
/// which own their pages.
///
/// How a derived dialog uses it:
/// - construct it with the preview flag, set the extra height (SetExtraHeight) if the dialog
///   keeps room below the page area for controls of its own;
/// - in its OnInitDialog override, call the base's first, then insert its pages (InsertPage,
///   with the fit flag to grow the page area to each page's template) and select the page to
///   show first (SelectPage); the tree shows it;
/// - after OK, read the values from its pages' members.
///
/// Only the shown page has a window. Before the tree's selection moves, the shown page is asked
/// to let go (OnKillActive): a page that refuses keeps the selection, and OK too asks it, so a
/// page whose check fails keeps the dialog open on itself. A page that lets go loses its window.
/// F1 and the help button open the help page of the shown page's template.
class CTreeDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog resource and its controls; each control carries its id as its object name.
    enum : UINT {
        IDD = 552,
        IdPageArea = 2021,
        IdPageTree = 2022,
        IdPreview = 2025,
        IdHelp = 57670,
        IdOk = 1,
        IdCancel = 2,
        IdSeparator = 0xFFFF,
    };

    /// The tree's root and last-item markers of InsertPage (a null parent is the root too, a
    /// null insert-after item the last one).
    static QTreeWidgetItem* const TVI_ROOT;
    static QTreeWidgetItem* const TVI_LAST;

    /// The preview area is shown and the preview image kept only with the preview flag.
    explicit CTreeDialog(QWidget* parent = nullptr, BOOL preview = FALSE);
    ~CTreeDialog() override;

    /// Inserts a tree item with the text under the parent after the given item, standing for
    /// the page (not owned). The image indexes are kept on the item (ImageRole,
    /// SelectedImageRole) for a derived dialog that gives the tree images. With the fit flag
    /// the page area grows to the page's template (FitPageArea). The new item.
    QTreeWidgetItem* InsertPage(CKV2PropertyPage* page, const QString& text, int image = 0, int selectedImage = 0,
        QTreeWidgetItem* parent = TVI_ROOT, QTreeWidgetItem* insertAfter = TVI_LAST, BOOL fit = FALSE);
    /// Selects the page's item (the first in depth-first order): 1 when the page is in the
    /// tree, 0 otherwise. The shown page may refuse to let go; the item then stays unselected.
    BOOL SelectPage(CKV2PropertyPage* page);
    /// The page shown last, or null.
    CKV2PropertyPage* GetShownPage() const { return m_shownPage; }
    /// The page of the selected tree item, or null.
    CKV2PropertyPage* GetSelectedPage() const;
    /// The page an item stands for, or null.
    static CKV2PropertyPage* GetItemPage(const QTreeWidgetItem* item);

    /// Creates the page's window in the dialog, 5 pixels below the page area's top, shows it and
    /// records it as the shown page: 1; 0 when the page cannot be created. The feature setting
    /// dialog extends it.
    virtual BOOL ShowPage(CKV2PropertyPage* page);
    /// Grows the page area, keeping its top-left corner, to hold the page's template in both
    /// directions, and lays the dialog out again when it grew.
    void FitPageArea(CKV2PropertyPage* page);
    /// Arranges the tree, the preview, the separator, the buttons and the dialog's size around
    /// the page area and the extra height.
    void LayoutDialog();

    /// With the preview flag: keeps a copy of the image (null: none) and repaints the dialog at
    /// once; without it nothing happens.
    void SetPreviewImage(Gdiplus::Image* image);
    /// The kept preview image, or null.
    Gdiplus::Image* GetPreviewImage() const { return m_previewImage.get(); }
    /// The preview area's width and height in pixels.
    QSize GetPreviewSize() const;
    BOOL HasPreview() const { return m_preview; }

    /// Pixels kept between the page area's bottom and the buttons; 0 at first.
    void SetExtraHeight(int pixels) { m_extraHeight = pixels; }
    int GetExtraHeight() const { return m_extraHeight; }
    /// The page area (control 2021's rectangle) in client coordinates.
    QRect GetPageAreaRect() const;
    /// The template whose help page F1 and the help button open: the shown page's, else 552.
    UINT GetHelpTemplateId() const { return m_helpTemplateId; }

    /// Runs when the dialog is first shown (unless called before): the preview area is shown
    /// only with the preview flag, the separator is placed. Derived dialogs insert their pages
    /// after calling it.
    virtual BOOL OnInitDialog();
    /// OK: the selected page must let go, else the dialog stays.
    virtual void OnOK();
    /// Opens the help page of GetHelpTemplateId.
    void OnHelp();

    CDragTreeCtrl* GetPageTree() const { return m_tree; }
    QWidget* GetPreviewArea() const;
    QGroupBox* GetPageArea() const { return m_pageArea; }
    QFrame* GetSeparator() const { return m_separator; }
    QPushButton* GetHelpButton() const { return m_help; }
    QPushButton* GetOkButton() const { return m_ok; }
    QPushButton* GetCancelButton() const { return m_cancel; }

    /// The item data roles of the page and the image indexes.
    enum : int {
        PageRole = Qt::UserRole,
        ImageRole = Qt::UserRole + 1,
        SelectedImageRole = Qt::UserRole + 2,
    };

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    class PageSelectionModel;
    class PreviewArea;

    // The tree asks before its selection moves (the design's TVN_SELCHANGING): true lets it.
    bool OnSelChanging(QTreeWidgetItem* selected);
    // After the selection moved (TVN_SELCHANGED).
    void OnSelChanged();
    QTreeWidgetItem* FindPageItem(const CKV2PropertyPage* page) const;

    BOOL m_preview;
    int m_extraHeight = 0;
    CKV2PropertyPage* m_shownPage = nullptr;
    UINT m_helpTemplateId = IDD;
    bool m_initialized = false;
    std::unique_ptr<Gdiplus::Image> m_previewImage;

    CDragTreeCtrl* m_tree;
    PageSelectionModel* m_selection;
    PreviewArea* m_previewArea;
    QGroupBox* m_pageArea;
    QFrame* m_separator;
    QPushButton* m_help;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
