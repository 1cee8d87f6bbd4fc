// Every modal question of the program: message boxes, file dialogs, popup menus and dialogs.
#pragma once

#include "Mfc.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class ColorFeatureTable;
class Draw2dDocument;
class FeatureAttribute;
class FeatureSettingBase;
class ImageSetting;
class LayerFeatureTable;
class OleObjectSetting;
class QDialog;
class QMenu;
class QWidget;
class SelectionFilter;
class ShapeHatchPattern;

namespace Gdiplus {
class Image;
}

// Buttons and icons of a message box, and its answers, as the design's message boxes have them.
enum : UINT {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
};
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

/// An open progress dialog of a long operation, over an owner window that takes no input
/// meanwhile. Deleting it closes the dialog.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    /// Advances the bar by its step (up to the range's end) and lets pending events through,
    /// so that Cancel works.
    virtual void StepIt() = 0;
    /// Nonzero once the user cancelled (the Cancel button or Esc).
    virtual int IsCancelled() const = 0;
};

/// What a save dialog does with its name field: on a type change and on OK.
struct SaveFileRules {
    /// The name field's new text after the type changed to the filter.
    std::function<QString(const QString& name, const QString& filter)> typeChanged;
    /// On OK, with the full path and the chosen filter: the path may be changed (the dialog
    /// then shows it); FALSE keeps the dialog open.
    std::function<bool(QString& path, const QString& filter)> accept;
};

/// The one place where the program asks the user. The real service opens the Qt dialog or
/// menu; tests inject one that gives canned answers.
class DialogService {
public:
    virtual ~DialogService() = default;

    /// A message box with the design's button and icon flags; the button pressed (IDOK …).
    virtual int MessageBox(QWidget* owner, const QString& text, const QString& caption, UINT type) = 0;
    /// The files chosen to open (empty when cancelled). The filter is Qt's "text (*.a *.b);;…".
    virtual QStringList GetOpenFileNames(QWidget* owner, const QString& title, const QString& directory,
        const QString& filter, QString* selectedFilter, bool multiple) = 0;
    /// The file chosen to save to, or empty when cancelled.
    virtual QString GetSaveFileName(QWidget* owner, const QString& title, const QString& path,
        const QString& filter, QString* selectedFilter) = 0;
    /// A save dialog that runs the rules before it closes; the accepted path, or empty when
    /// cancelled. The base asks GetSaveFileName again, on the path the rule left, until the
    /// rule accepts or the user cancels.
    virtual QString RunSaveFileDialog(QWidget* owner, const QString& title, const QString& path,
        const QString& filter, QString* selectedFilter, const SaveFileRules& rules);
    /// Shows the popup at the screen point; the command id chosen, or 0.
    virtual UINT TrackPopupMenu(QMenu* menu, const QPoint& screenPoint) = 0;
    /// Runs the dialog modally; its result (QDialog::Accepted or Rejected, or the value given
    /// to done()).
    virtual int DoModal(QDialog* dialog) = 0;

    /// A warning with an OK button, owned by the active window; IDOK.
    virtual int ShowMessage(const CString& text);
    /// The multi-line text input dialog: the text comes in and, on IDOK, goes out edited. The
    /// base runs CTextInputDialog ("文章") over the active window through DoModal; line breaks
    /// go out as CR LF, and an empty text counts as cancelled where it is refused.
    virtual int EditMultiLineText(CString& text, int emptyTextAllowed);
    /// The feature-setting tree dialog of the document showing the setting; on IDOK or on its
    /// result 100 the edited setting (a copy of the shown one) holds what the user chose. The
    /// base runs CFeatureSettingTreeDialog in change mode (layer -1) on the setting and the
    /// document's styles of its kind through DoModal; IDCANCEL when it has no page for it.
    virtual int EditFeatureSetting(Draw2dDocument* document, const FeatureSettingBase& setting,
        FeatureSettingBase& edited);
    /// The OLE object setting dialog over a colour table, a layer table and a layer id (-1 for
    /// none); edited as above (IDOK).
    virtual int EditOleObjectSetting(const ColorFeatureTable* colors, const LayerFeatureTable* layers, long layerId,
        const OleObjectSetting& setting, OleObjectSetting& edited);
    /// The image setting dialog previewing the image (null for none; it stays the caller's);
    /// edited as above (IDOK).
    virtual int EditImageSetting(const ImageSetting& setting, const Gdiplus::Image* preview, ImageSetting& edited);
    /// The attribute dialog in its component mode, without a parent: the values come in filled
    /// from the definition's template and, on IDOK, go out as the user left them. The base asks
    /// EditFeatureAttributes in that mode.
    virtual int EditDrawComponentAttribute(FeatureAttribute& values);
    /// The attribute dialog over a component definition's template, with its prompt flag; on
    /// IDOK both hold what the user left. The base asks EditFeatureAttributes in the
    /// component-definition mode.
    virtual int EditDrawComponentDefineAttribute(FeatureAttribute& values, int& prompt);
    /// The attribute dialog (CAttributeDialog) in its mode over the lists by key: on IDOK the
    /// lists and the prompt flag (mode 1) are the edited ones. The base runs the dialog through
    /// DoModal.
    virtual int EditFeatureAttributes(int mode, std::map<long, FeatureAttribute>& lists, int& prompt);
    /// The conditional selection sheet over the document, with the caption, loaded with the
    /// filter and, when showEnableBox is set, with the box that switches it: on IDOK the filter
    /// holds the conditions chosen. The base runs CFeatureSelectionPropertySheet through DoModal.
    virtual int EditSelectionConditions(QWidget* owner, const CString& caption, Draw2dDocument* document,
        SelectionFilter& filter, int showEnableBox = 0);
    /// The shape-pattern dialog over the document, in confirm-overwrite mode or not, with the
    /// names of the existing patterns and the pattern to show: on IDOK the pattern holds the
    /// name, spacings and angles the user confirmed. The base runs CUserDefinedHatchDialog
    /// through DoModal; IDCANCEL when the user cancels.
    virtual int EditUserDefinedHatchPattern(Draw2dDocument* document, int confirmOverwrite, const CStringArray& names,
        ShapeHatchPattern& pattern);
    /// The layer move dialog over the document for the layers and groups to move: on IDOK the
    /// target's id and the position (0 before it, 1 after it, 2 into it); runs CLayerMoveDialog
    /// through DoModal.
    virtual int ChooseLayerMove(QWidget* owner, Draw2dDocument* document, const CDWordArray& layerIds, long& target,
        int& position);
    /// The drawing order dialog over the document, the row selected first: on IDOK the drawing
    /// ids in the new order; runs CDrawingOrderDialog through DoModal.
    virtual int ChooseDrawingOrder(QWidget* owner, Draw2dDocument* document, int initialRow, CDWordArray& order);
    /// Opens the progress dialog over the owner (the active window when null) with its caption,
    /// text, cancel button text, range (low to high) and step. Null when none can be shown.
    virtual std::unique_ptr<ProgressWindow> OpenProgress(QWidget* owner, const CString& title, const CString& text,
        const CString& cancelText, int low, int high, int step);
    /// The colour dialog over the owner, starting at the colour: IDOK with the chosen colour in
    /// it, or IDCANCEL with it unchanged. The base runs Qt's colour dialog through DoModal.
    virtual int ChooseColor(QWidget* owner, COLORREF& color);

    /// The installed service; a QtDialogService when none was installed.
    static DialogService& Current();
    /// Installs the service (not owned); null goes back to the default one.
    static void SetCurrent(DialogService* service);
};

/// Installs a service for the lifetime of a scope and puts the previous one back.
class ScopedDialogService {
public:
    explicit ScopedDialogService(DialogService* service);
    ~ScopedDialogService();
    ScopedDialogService(const ScopedDialogService&) = delete;
    ScopedDialogService& operator=(const ScopedDialogService&) = delete;

private:
    DialogService* m_previous;
};

/// The service of the running program: Qt's message box, file dialogs, menus and dialogs.
class QtDialogService : public DialogService {
public:
    int MessageBox(QWidget* owner, const QString& text, const QString& caption, UINT type) override;
    QStringList GetOpenFileNames(QWidget* owner, const QString& title, const QString& directory,
        const QString& filter, QString* selectedFilter, bool multiple) override;
    QString GetSaveFileName(QWidget* owner, const QString& title, const QString& path, const QString& filter,
        QString* selectedFilter) override;
    /// Runs SaveFileDialog.
    QString RunSaveFileDialog(QWidget* owner, const QString& title, const QString& path, const QString& filter,
        QString* selectedFilter, const SaveFileRules& rules) override;
    UINT TrackPopupMenu(QMenu* menu, const QPoint& screenPoint) override;
    int DoModal(QDialog* dialog) override;
    /// A CProgressDialog, window-modal over the owner.
    std::unique_ptr<ProgressWindow> OpenProgress(QWidget* owner, const CString& title, const CString& text,
        const CString& cancelText, int low, int high, int step) override;
    /// COleObjectSettingDialog over the active window, with empty fields allowed.
    int EditOleObjectSetting(const ColorFeatureTable* colors, const LayerFeatureTable* layers, long layerId,
        const OleObjectSetting& setting, OleObjectSetting& edited) override;
    /// CImageSettingDialog over the active window, with empty fields allowed.
    int EditImageSetting(const ImageSetting& setting, const Gdiplus::Image* preview, ImageSetting& edited) override;
};
