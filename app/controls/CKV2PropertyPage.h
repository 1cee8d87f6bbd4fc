// The base of the program's setting and option pages.
#pragma once

#include "Mfc.h"

#include <QPointer>
#include <QSize>

class CDataExchange;
class DialogUnits;
class QWidget;

/// A setting or option page. A page is a plain object that keeps its values as members: they
/// live from construction to destruction, whether the page has a window or not, so a dialog
/// reads them after OK (or fills them before the page is shown).
///
/// The page's window exists only while it is shown: CreatePage builds it as a child of any
/// window (the tree dialog's page area, a tab), DestroyWindow or the parent's end removes it.
/// Building runs in three steps:
/// 1. a QWidget named after the template id, with the dialog font (DialogUnits::DialogFont)
///    and the template's size;
/// 2. BuildPage, which the page overrides to create its controls: each control's object name
///    is its control id, its geometry comes from the template's dialog units through the
///    DialogUnits given (units.Rect(x, y, width, height));
/// 3. OnInitDialog, by default the loading exchange (UpdateData(FALSE)).
///
/// DoDataExchange moves the members to and from the controls with the DDX_ and DDV_ functions
/// (CDataExchange.h); OnKillActive, asked before the page is left or the dialog ends with OK,
/// runs the saving exchange and answers whether the page may be left.
///
/// The template's size in dialog units is known without a window (GetTemplateSize): by default
/// from the program's dialog resources (FindDialogResource, app/resources/DialogResources).
class CKV2PropertyPage : public CObject {
    DECLARE_DYNCREATE(CKV2PropertyPage)
public:
    CKV2PropertyPage();
    /// A page on the dialog template with a caption from the string table.
    CKV2PropertyPage(UINT templateId, UINT captionId);
    ~CKV2PropertyPage() override;
    CKV2PropertyPage(const CKV2PropertyPage&) = delete;
    CKV2PropertyPage& operator=(const CKV2PropertyPage&) = delete;

    UINT GetTemplateId() const { return m_templateId; }
    UINT GetCaptionId() const { return m_captionId; }
    /// The caption's text from the string table; empty when it has none.
    CString GetCaption() const;

    /// The template's width and height in dialog units; (0, 0) for a template the program's
    /// dialog resources do not list.
    virtual QSize GetTemplateSize() const;
    /// The same in pixels of the dialog font.
    QSize GetTemplatePixelSize() const;

    /// Creates the page's window as a child of the parent (steps above): non-zero on success;
    /// 0, with no window left, when the page has a window already or BuildPage fails.
    BOOL CreatePage(QWidget* parent);
    /// Removes the page's window at once (its deletion follows in the event loop); the members
    /// stay.
    void DestroyWindow();
    /// The page's window, or null while it has none.
    QWidget* GetSafeWindow() const;
    /// The control of the id in the page's window, or null.
    QWidget* GetDlgItem(int id) const;
    template <class Control>
    Control* GetDlgItem(int id) const
    {
        return qobject_cast<Control*>(GetDlgItem(id));
    }

    /// Runs DoDataExchange over the window: saving (TRUE) reads and checks the controls into the
    /// members, loading (FALSE) writes the members into the controls. FALSE when a check
    /// refused (its message shown, its control focused); TRUE without a window.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    /// After BuildPage: loads the members into the controls. The result is the platform's
    /// focus answer (TRUE: the dialog focuses the first control), not a failure.
    virtual BOOL OnInitDialog();
    /// Before the page is left or its dialog closes with OK: the saving exchange; FALSE keeps
    /// the page.
    virtual BOOL OnKillActive();
    /// The exchanges of the page's controls; the base exchanges nothing.
    virtual void DoDataExchange(CDataExchange* pDX);

protected:
    /// Creates the page's controls in its new window. FALSE fails the creation.
    virtual BOOL BuildPage(QWidget* window, const DialogUnits& units);

private:
    UINT m_templateId = 0;
    UINT m_captionId = 0;
    QPointer<QWidget> m_window;
};
