// The options dialog: the application options on six pages chosen from a tree.
#pragma once

#include "CCursorOptionsPage.h"
#include "CFileSaveOptionsPage.h"
#include "CGeneralOptionsPage.h"
#include "CSelectionOptionsPage.h"
#include "CSnapAppearanceOptionsPage.h"
#include "CSnapOptionsPage.h"
#include "CTreeDialog.h"

class ColorFeatureTable;
class OptionSettings;

/// "オプション": a tree dialog without preview over the pages "全般", "カーソル", "スナップ"
/// (with "スナップの表示" under it), "図形の選択" and "保存". LoadOptions fills the pages
/// before the dialog is shown, StoreOptions writes them into a new option set after OK.
///
/// It opens at the page remembered from its last closing in this program run (the general page
/// at first). Leaving the general or the cursor page hands the preview values (paper colour,
/// cursor colour, snap box) to the pages that draw previews.
class COptionsDialog : public CTreeDialog {
    Q_OBJECT
public:
    /// The pages by their remembered numbers.
    enum Page : int {
        PageNone = 0,
        PageGeneral = 1,
        PageCursor = 2,
        PageSnap = 3,
        PageSnapAppearance = 4,
        PageSelection = 5,
        PageFileSave = 6,
    };

    /// The colour table of the pickers (not owned). A start page of PageSnap makes the snap
    /// page the remembered one.
    COptionsDialog(const ColorFeatureTable* colors, int startPage, QWidget* parent = nullptr);
    ~COptionsDialog() override;

    /// Copies the options into the pages' members; 1.
    int LoadOptions(const OptionSettings& options);
    /// Writes the pages' members through the option setters in the page order; a value a
    /// setter refuses keeps what the set held. 1.
    int StoreOptions(OptionSettings& options) const;

    /// Inserts the pages, selects the remembered one, expands "スナップ" and sets the title.
    BOOL OnInitDialog() override;
    /// Before the page is shown, the page left hands on its preview values.
    BOOL ShowPage(CKV2PropertyPage* page) override;

    /// The number of a page of this dialog, PageNone for any other.
    int GetPageNumber(const CKV2PropertyPage* page) const;
    CKV2PropertyPage* GetPage(int number);
    /// Remembers the page shown last, when one was shown.
    void RememberShownPage() const;
    /// The page remembered for this program run (PageNone at start).
    static int GetRememberedPage();
    static void SetRememberedPage(int page);

    CGeneralOptionsPage& GetGeneralPage() { return m_general; }
    CCursorOptionsPage& GetCursorPage() { return m_cursor; }
    CSnapOptionsPage& GetSnapPage() { return m_snap; }
    CSnapAppearanceOptionsPage& GetSnapAppearancePage() { return m_snapAppearance; }
    CSelectionOptionsPage& GetSelectionPage() { return m_selection; }
    CFileSaveOptionsPage& GetFileSavePage() { return m_fileSave; }

private:
    void HandOnPreviewValues(const CKV2PropertyPage* left);

    CGeneralOptionsPage m_general;
    CCursorOptionsPage m_cursor;
    CSnapOptionsPage m_snap;
    CSnapAppearanceOptionsPage m_snapAppearance;
    CSelectionOptionsPage m_selection;
    CFileSaveOptionsPage m_fileSave;
};
