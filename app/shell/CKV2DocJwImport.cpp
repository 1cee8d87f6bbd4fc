// Jw_cad drawings opened and Jw_cad symbol files imported through the Jw_cad converter.
#include "CKV2Doc.h"

#include "CJwkImportSettingDialog.h"
#include "CKV2App.h"
#include "CKV2FileDialog.h"
#include "CMainFrame.h"
#include "CommandManager.h"
#include "ConverterLibrary.h"
#include "Cp932.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "FileTool.h"
#include "JWConvInterface.h"
#include "JWSetting.h"
#include "LineDisplayModes.h"
#include "WaitCursor.h"

#include <QDialog>
#include <QFileInfo>

#include <string>
#include <vector>

namespace {

DialogService& Dialogs()
{
    CKV2App* app = AfxGetApp();
    return app ? app->GetDialogService() : DialogService::Current();
}

CMainFrame* MainFrame()
{
    CKV2App* app = AfxGetApp();
    return app ? app->GetMainFrame() : nullptr;
}

QWidget* MainWindow()
{
    // Casting a null frame pointer gives a null widget pointer, so a missing frame simply means no
    // parent window.
    return static_cast<QWidget*>(MainFrame());
}

void ShowReadFailure(int result)
{
    CString text;
    text.Format(CStringFromUtf8("ファイルの読み込みに失敗しました。エラー番号：%d").GetString(), result);
    Dialogs().MessageBox(MainWindow(), ToQString(text), QStringLiteral("KV!!"), MB_OK | MB_ICONWARNING);
}

// The file dialog's flag of the JWK files.
constexpr DWORD kJwkFilter = 0x4000;

} // namespace

// The file type chooses between the two readers, and any other type returns FALSE without a
// message. Nothing is asked of the user.
BOOL CKV2Doc::ImportJwFile(const char* lpszPathName)
{
    if (lpszPathName == nullptr)
        return FALSE;
    const int fileType = FileTool::GetFileType(lpszPathName);
    if (fileType != FileTypeJwc && fileType != FileTypeJww)
        return FALSE;
    const JWConvInterface* converter = ConverterLibrary::GetJWConverter();
    if (converter == nullptr)
        return FALSE;
    CWaitCursor wait;
    Draw2dDocument* model = m_drawingModel.get();
    ApplyDefaultTables();
    const int result = fileType == FileTypeJwc ? converter->ReadJWCFile(lpszPathName, model)
                                               : converter->ReadJWWFile(lpszPathName, model);
    // Tested before the general failure check, which would also catch -2 and show just the number
    // instead of the version advice.
    if (result == -2) {
        Dialogs().MessageBox(MainWindow(),
            QString::fromUtf8("対応していないバージョンの Jw_cad for Windows で作成されたファイルです。\n"
                              "バージョン 2.30 以降の Jw_cad for Windows で保存したファイルを指定してください。"),
            QStringLiteral("KV!!"), MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    if (result < 0) {
        ShowReadFailure(result);
        return FALSE;
    }
    // Changed only once the read has succeeded; a failed import returns earlier.
    model->SetLineWidthDisplayMode(LineWidthDisplayThinnest, 0);
    return TRUE;
}

// Gathers the chosen JWK files, asks once for settings that apply to all of them, and passes them
// to the converter in a single call within one undo operation.
void CKV2Doc::OnImportComponents()
{
    if (CommandManager* manager = GetCommandManager())
        manager->CancelAllCommands();
    CKV2FileDialog files(TRUE, kJwkFilter, MainWindow());
    files.SetMultiSelect(TRUE);
    files.SetDefaultFilter(kJwkFilter);
    files.SetTitle(QString::fromUtf8("作図部品のインポート"));
    if (files.DoModal() != IDOK)
        return;
    CMainFrame* frame = MainFrame();
    // Shown as soon as files are chosen, so the bar stays even if the settings dialog is
    // cancelled.
    if (frame)
        frame->ActivateDrawComponentBar(1);
    if (files.GetFileCount() == 0)
        return;
    Draw2dDocument* model = m_drawingModel.get();
    // The converter receives one folder plus bare file names, so the first file's folder has to
    // hold for all the others.
    const std::string folder = QFileInfo(files.GetFilePath(0)).absolutePath().toStdString() + "/";
    JWSetting setting;
    std::vector<std::string> names;
    bool settingsAsked = false;
    for (int i = 0; i < files.GetFileCount(); ++i) {
        const QString path = files.GetFilePath(i);
        if (FileTool::GetFileType(path.toStdString().c_str()) != FileTypeJwk)
            continue;
        names.push_back(QFileInfo(path).fileName().toStdString());
        if (settingsAsked)
            continue;
        // Set at the first JWK file, so later ones only add their names. Files of other types are
        // skipped and do not trigger the dialog.
        settingsAsked = true;
        CJwkImportSettingDialog dialog(MainWindow());
        dialog.SetDrawingModel(model);
        // Cancelling drops the whole import, before the undo operation is opened.
        if (Dialogs().DoModal(&dialog) != QDialog::Accepted)
            return;
        setting.SetJwkLayerOfKvLayerID(dialog.m_layerId);
        // Only choice 1 uses the reference file for layers; every other choice gives 0.
        setting.SetJwkLayerUseReferenceJwc(dialog.m_layerChoice == 1 ? 1 : 0);
        setting.SetJwkTextUseReferenceJwc(dialog.m_useReferenceText);
        setting.SetJwkReferenceJwcFilePath(dialog.m_referencePath);
    }
    const JWConvInterface* converter = ConverterLibrary::GetJWConverter();
    if (converter == nullptr)
        return;
    // These pointers refer to the strings in names, which must not grow or change until the
    // converter returns.
    std::vector<const char*> list;
    for (const std::string& name : names)
        list.push_back(name.c_str());
    CWaitCursor wait;
    model->BeginUndoOperation(nullptr);
    const int result = converter->ReadJWKFile(folder.c_str(), list.data(), static_cast<int>(list.size()), model, &setting);
    // Closed before the result is examined, so the failure path does not leave the undo operation
    // open.
    model->EndUndoOperation();
    if (result < 0) {
        ShowReadFailure(result);
        return;
    }
    if (frame)
        frame->ActivateCommandBar(1);
}
