/*
 * Puts the program's modal questions behind one replaceable service. The base class methods fill a
 * dialog, run it through the virtual DoModal and copy the result out only when it was confirmed,
 * so a service that replaces DoModal also decides these. QtDialogService supplies the real message
 * box, file dialogs and menus. The service in use is a single unowned pointer, which
 * ScopedDialogService swaps and puts back.
 */
#include "DialogService.h"

#include "CAttributeDialog.h"
#include "CFeatureSelectionPropertySheet.h"
#include "CImageSettingDialog.h"
#include "CDrawingOrderDialog.h"
#include "CLayerMoveDialog.h"
#include "COleObjectSettingDialog.h"
#include "Cp932.h"
#include "SaveFileDialog.h"
#include "SelectionFilter.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Null means that the built-in Qt service answers. Whoever installs a service must keep it alive
// while it is set.
DialogService* g_current = nullptr;

// While a modal runs over a long operation's wait cursor, the user sees the arrow.
class ModalArrowCursor {
public:
    ModalArrowCursor()
        : m_shown(QGuiApplication::overrideCursor() != nullptr)
    {
        // Override cursors form a stack. The arrow is pushed only over an existing one, so that
        // without a wait cursor the widgets keep their own cursors.
        if (m_shown)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ModalArrowCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    ModalArrowCursor(const ModalArrowCursor&) = delete;
    ModalArrowCursor& operator=(const ModalArrowCursor&) = delete;

private:
    // Remembered from construction: asking overrideCursor again in the destructor would find the
    // arrow itself, and a pop without a matching push would end the caller's wait cursor.
    bool m_shown;
};

} // namespace

DialogService& DialogService::Current()
{
    static QtDialogService fallback;
    return g_current != nullptr ? *g_current : fallback;
}

void DialogService::SetCurrent(DialogService* service)
{
    g_current = service;
}

int DialogService::ShowMessage(const CString& text)
{
    return MessageBox(QApplication::activeWindow(), ToQString(text), QApplication::applicationDisplayName(),
        MB_OK | MB_ICONWARNING);
}

int DialogService::ChooseDrawingOrder(QWidget* owner, Draw2dDocument* document, int initialRow, CDWordArray& order)
{
    CDrawingOrderDialog dialog(owner);
    dialog.SetDocument(document);
    dialog.SetInitialSelection(initialRow);
    // A cancelled QDialog gives 0 while IDCANCEL is 2, so the test is against IDOK, which equals
    // QDialog::Accepted (1).
    if (DoModal(&dialog) != IDOK)
        return IDCANCEL;
    order.Copy(dialog.GetOrder());
    return IDOK;
}

int DialogService::ChooseLayerMove(QWidget* owner, Draw2dDocument* document, const CDWordArray& layerIds,
    long& target, int& position)
{
    CLayerMoveDialog dialog(owner);
    dialog.SetDocument(document);
    dialog.SetMovingLayers(layerIds);
    if (DoModal(&dialog) != IDOK)
        return IDCANCEL;
    target = dialog.GetTarget();
    position = dialog.GetPosition();
    return IDOK;
}

int DialogService::EditOleObjectSetting(const ColorFeatureTable*, const LayerFeatureTable*, long, const OleObjectSetting&,
    OleObjectSetting&)
{
    // The base has no dialog for this and answers as if cancelled, leaving the output untouched;
    // QtDialogService overrides it.
    return IDCANCEL;
}

int DialogService::EditImageSetting(const ImageSetting&, const Gdiplus::Image*, ImageSetting&)
{
    return IDCANCEL;
}

int DialogService::EditDrawComponentAttribute(FeatureAttribute& values)
{
    // The single list travels under key 0 and is read back under the same key. The prompt flag is
    // a local that is dropped afterwards.
    std::map<long, FeatureAttribute> lists{{0, values}};
    int prompt = 0;
    if (EditFeatureAttributes(CAttributeDialog::ModeComponent, lists, prompt) != IDOK)
        return IDCANCEL;
    values = lists[0];
    return IDOK;
}

int DialogService::EditDrawComponentDefineAttribute(FeatureAttribute& values, int& prompt)
{
    std::map<long, FeatureAttribute> lists{{0, values}};
    if (EditFeatureAttributes(CAttributeDialog::ModeComponentDefine, lists, prompt) != IDOK)
        return IDCANCEL;
    values = lists[0];
    return IDOK;
}

int DialogService::EditFeatureAttributes(int mode, std::map<long, FeatureAttribute>& lists, int& prompt)
{
    CAttributeDialog dialog(mode);
    for (const auto& [key, list] : lists)
        dialog.AddFeatureAttribute(list, key);
    dialog.m_prompt = prompt;
    // On cancel the caller's lists and prompt stay as they were, since the dialog worked on what
    // it was handed above.
    if (DoModal(&dialog) != IDOK)
        return IDCANCEL;
    lists = dialog.TakeFeatureAttributes();
    prompt = dialog.m_prompt;
    return IDOK;
}

int DialogService::EditSelectionConditions(QWidget* owner, const CString& caption, Draw2dDocument* document,
    SelectionFilter& filter, int showEnableBox)
{
    CFeatureSelectionPropertySheet sheet(caption, owner, 0);
    sheet.m_showEnableBox = showEnableBox;
    sheet.SetDocument(document);
    sheet.SetSelectionFilter(filter);
    if (DoModal(&sheet) != IDOK)
        return IDCANCEL;
    sheet.GetSelectionFilter(filter);
    return IDOK;
}

QString DialogService::RunSaveFileDialog(QWidget* owner, const QString& title, const QString& path,
    const QString& filter, QString* selectedFilter, const SaveFileRules& rules)
{
    // Each refused round starts from the path as the rule left it: if accept turns "plan" into
    // "plan.dxf" and returns false, the dialog reopens on "plan.dxf". Only the accept rule is
    // applied here, not typeChanged.
    QString start = path;
    for (;;) {
        QString chosen = GetSaveFileName(owner, title, start, filter, selectedFilter);
        if (chosen.isEmpty())
            return {};
        // The rule takes the path by reference, so an accepted path is returned with its changes.
        // Without a selectedFilter the rule sees an empty filter.
        if (!rules.accept || rules.accept(chosen, selectedFilter ? *selectedFilter : QString()))
            return chosen;
        start = chosen;
    }
}

ScopedDialogService::ScopedDialogService(DialogService* service)
    : m_previous(g_current)
{
    // Scopes must end in the reverse order of their start, or an older pointer is put back over a
    // newer one. A null service selects the default for the scope.
    g_current = service;
}

ScopedDialogService::~ScopedDialogService()
{
    g_current = m_previous;
}

int QtDialogService::MessageBox(QWidget* owner, const QString& text, const QString& caption, UINT type)
{
    QMessageBox box(owner);
    box.setText(text);
    box.setWindowTitle(caption.isEmpty() ? QStringLiteral("KV!!") : caption);
    // The flags share one number: the low digit picks the buttons, the next the icon. MB_YESNO |
    // MB_ICONWARNING | MB_DEFBUTTON2 is 0x134: 0x30 gives the warning icon, 0x4 gives Yes and No,
    // and 0x100 makes No the default.
    switch (type & 0xF0) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct Button {
        QMessageBox::StandardButton button;
        int answer;
    };
    std::vector<Button> buttons;
    switch (type & 0xF) {
    case MB_OKCANCEL:
        buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        break;
    default:
        buttons = {{QMessageBox::Ok, IDOK}};
        break;
    }
    for (const Button& b : buttons)
        box.addButton(b.button);
    // A lone OK button stays the default even with MB_DEFBUTTON2, which keeps the index inside the
    // list.
    const size_t defaultIndex = (type & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(buttons[defaultIndex].button);
    const ModalArrowCursor arrow;
    const int pressed = box.exec();
    // Translates Qt's button value into the answer id. A result that matches no button falls
    // through to the refusing answer of the set, or to OK when that is the only button.
    for (const Button& b : buttons) {
        if (pressed == b.button)
            return b.answer;
    }
    // Closed by Esc or the window's close button.
    return buttons.size() == 1 ? IDOK : (type & 0xF) == MB_YESNO ? IDNO
                                                                 : IDCANCEL;
}

QStringList QtDialogService::GetOpenFileNames(QWidget* owner, const QString& title, const QString& directory,
    const QString& filter, QString* selectedFilter, bool multiple)
{
    const ModalArrowCursor arrow;
    if (multiple)
        return QFileDialog::getOpenFileNames(owner, title, directory, filter, selectedFilter);
    const QString path = QFileDialog::getOpenFileName(owner, title, directory, filter, selectedFilter);
    // A cancelled dialog must give an empty list, not a list holding one empty path.
    return path.isEmpty() ? QStringList() : QStringList{path};
}

QString QtDialogService::GetSaveFileName(QWidget* owner, const QString& title, const QString& path,
    const QString& filter, QString* selectedFilter)
{
    // This relies on the override below: the base RunSaveFileDialog calls GetSaveFileName, so
    // without the override the two would call each other endlessly.
    return RunSaveFileDialog(owner, title, path, filter, selectedFilter, SaveFileRules());
}

QString QtDialogService::RunSaveFileDialog(QWidget* owner, const QString& title, const QString& path,
    const QString& filter, QString* selectedFilter, const SaveFileRules& rules)
{
    const ModalArrowCursor arrow;
    SaveFileDialog dialog(owner, title, path, filter, rules);
    // Goes both ways: it preselects a type here and receives the final one after acceptance. On
    // cancel it is not written.
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    // The path recorded by the dialog comes first; the plain file selection is used only when that
    // is empty.
    if (!dialog.GetAcceptedPath().isEmpty())
        return dialog.GetAcceptedPath();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

UINT QtDialogService::TrackPopupMenu(QMenu* menu, const QPoint& screenPoint)
{
    if (menu == nullptr)
        return 0;
    QAction* chosen = menu->exec(screenPoint);
    // The command id is carried in the action's data. A menu closed without a choice gives 0, as
    // does an action without data.
    return chosen ? chosen->data().toUInt() : 0;
}

int QtDialogService::DoModal(QDialog* dialog)
{
    const ModalArrowCursor arrow;
    return dialog ? dialog->exec() : QDialog::Rejected;
}

int QtDialogService::EditOleObjectSetting(const ColorFeatureTable* colors, const LayerFeatureTable* layers,
    long layerId, const OleObjectSetting& setting, OleObjectSetting& edited)
{
    COleObjectSettingDialog dialog(QApplication::activeWindow(), TRUE);
    dialog.SetColorTable(colors, layers, layerId);
    dialog.SetSetting(setting);
    // DoModal is virtual, so a derived service that overrides it also answers for this dialog.
    if (DoModal(&dialog) != QDialog::Accepted)
        return IDCANCEL;
    dialog.GetSetting(edited);
    return IDOK;
}

int QtDialogService::EditImageSetting(const ImageSetting& setting, const Gdiplus::Image* preview, ImageSetting& edited)
{
    CImageSettingDialog dialog(QApplication::activeWindow(), TRUE);
    dialog.SetSetting(setting);
    dialog.SetPreviewImage(preview);
    if (DoModal(&dialog) != QDialog::Accepted)
        return IDCANCEL;
    dialog.GetSetting(edited);
    return IDOK;
}

