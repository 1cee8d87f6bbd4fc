#include "DialogService.h"

#include "CKV2FileDialog.h"
#include "Cp932.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace {

DialogService* g_current = nullptr;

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

int DialogService::EditMultiLineText(CString&, int)
{
    return IDCANCEL;
}

int DialogService::EditFeatureSetting(Draw2dDocument*, const FeatureSettingBase&, FeatureSettingBase&)
{
    return IDCANCEL;
}

int DialogService::EditOleObjectSetting(const ColorFeatureTable*, const OleObjectSetting&, OleObjectSetting&)
{
    return IDCANCEL;
}

int DialogService::EditImageSetting(const ImageSetting&, int, ImageSetting&)
{
    return IDCANCEL;
}

ScopedDialogService::ScopedDialogService(DialogService* service)
    : m_previous(g_current)
{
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
    const size_t defaultIndex = (type & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(buttons[defaultIndex].button);
    const int pressed = box.exec();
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
    if (multiple)
        return QFileDialog::getOpenFileNames(owner, title, directory, filter, selectedFilter);
    const QString path = QFileDialog::getOpenFileName(owner, title, directory, filter, selectedFilter);
    return path.isEmpty() ? QStringList() : QStringList{path};
}

QString QtDialogService::GetSaveFileName(QWidget* owner, const QString& title, const QString& path,
    const QString& filter, QString* selectedFilter)
{
    // Not the native dialog, so that a type change can put its extension into the name.
    QFileDialog dialog(owner, title, path, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty())
            return;
        // One pattern "*.ext" gives the type's extension; a group gives none.
        const QRegularExpression single(QStringLiteral("\\(\\*\\.(\\w+)\\)$"));
        const QRegularExpressionMatch match = single.match(chosen);
        const QString name = QFileInfo(files.first()).fileName();
        dialog.selectFile(CKV2FileDialog::NameForTypeChange(name, match.hasMatch() ? match.captured(1) : QString()));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().first();
}

UINT QtDialogService::TrackPopupMenu(QMenu* menu, const QPoint& screenPoint)
{
    if (menu == nullptr)
        return 0;
    QAction* chosen = menu->exec(screenPoint);
    return chosen ? chosen->data().toUInt() : 0;
}

int QtDialogService::DoModal(QDialog* dialog)
{
    return dialog ? dialog->exec() : QDialog::Rejected;
}
