// Importing and exporting drawings through the converters.
#include "CKV2Doc.h"

#include "ACadConvSetting.h"
#include "AcadConvInterface.h"
#include "CDwgLoadSettingDialog.h"
#include "CDwgSaveSettingDialog.h"
#include "CSxfLoadSettingDialog.h"
#include "CSxfSaveSettingDialog.h"
#include "AtomicFile.h"
#include "CKV2App.h"
#include "CKV2FileDialog.h"
#include "CMainFrame.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "ConverterLibrary.h"
#include "Cp932.h"
#include "DialogService.h"
#include "DocumentName.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "FileTool.h"
#include "Paper2dFeature.h"
#include "SXFSetting.h"
#include "SxfConvInterface.h"
#include "WaitCursor.h"

#include <Bnd_Box2d.hxx>
#include <gp_Pnt2d.hxx>

#include <QDialog>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Without an application object the process-wide current service answers, so messages and dialogs
// still have somewhere to go.
DialogService& Dialogs()
{
    CKV2App* app = AfxGetApp();
    return app ? app->GetDialogService() : DialogService::Current();
}

// Null when there is no application object; dialogs and messages then run without a parent window.
QWidget* MainWindow()
{
    CKV2App* app = AfxGetApp();
    return app ? static_cast<QWidget*>(app->GetMainFrame()) : nullptr;
}

int Message(const QString& text, UINT type)
{
    return Dialogs().MessageBox(MainWindow(), text, QStringLiteral("KV!!"), type);
}

int Message(const CString& text, UINT type)
{
    return Message(ToQString(text), type);
}

int Message(const char* utf8, UINT type)
{
    return Message(CStringFromUtf8(utf8), type);
}

// The nearest integer, halves away from zero.
double Nearest(double value)
{
    return std::round(value);
}

// A file without write bits is read-only even for the superuser, as in saving.
bool IsReadOnlyFile(const char* path)
{
    // A file that cannot be examined counts as read-only too, so the caller refuses to overwrite
    // it.
    struct stat info { };
    return ::stat(path, &info) != 0 || (info.st_mode & 0222) == 0 || ::access(path, W_OK) != 0;
}

bool Exists(const char* path)
{
    struct stat info { };
    // lstat looks at the name itself: a symbolic link whose target is gone still counts as
    // existing. IsReadOnlyFile follows the link, fails on such a name and reports it as read-only.
    return ::lstat(path, &info) == 0;
}

const char* const kDwgRefused = "DWG ファイルには対応していません。DXF ファイルをお使いください。";

} // namespace

// Asks for the read setting, then lets the converter fill the document's model. A null path, a
// missing converter, a cancelled dialog and a failed read all give FALSE; only the failed read
// shows a message here.
BOOL CKV2Doc::ImportSxfFile(const char* lpszPathName)
{
    if (lpszPathName == nullptr)
        return FALSE;
    const SxfConvInterface* converter = ConverterLibrary::GetSxfConverter();
    if (converter == nullptr)
        return FALSE;
    SXFSetting setting;
    CSxfLoadSettingDialog dialog(MainWindow());
    dialog.m_whiteIsChagedKvBlack = setting.GetWhiteIsChagedKvBlack();
    if (Dialogs().DoModal(&dialog) != QDialog::Accepted) {
        // Cancelling returns the same FALSE as a failure, and this flag is what tells the two
        // apart.
        s_openCancelled = true;
        return FALSE;
    }
    setting.SetWhiteIsChagedKvBlack(dialog.m_whiteIsChagedKvBlack);

    CWaitCursor wait;
    // Comes after the dialog, so a cancelled import does not reach it, and before the reader
    // starts to fill the model.
    ApplyDefaultTables();
    CString errorText;
    const int result = converter->ReadFile(lpszPathName, m_drawingModel.get(), &setting, &errorText);
    // Only negative results are failures; zero and positive ones count as read.
    if (result < 0) {
        CString text;
        text.Format(CStringFromUtf8("ファイルの読み込みに失敗しました。エラー番号：%d\n%s").GetString(), result,
            errorText.GetString());
        Message(text, MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    return TRUE;
}

// Reads a DXF file into a new part drawing, then sets up the paper and places and scales the
// drawing on it. The scale is either the one entered in the dialog or one computed from the
// drawing's extent, depending on the dialog's scale mode.
BOOL CKV2Doc::ImportAcadFile(const char* lpszPathName)
{
    if (lpszPathName == nullptr)
        return FALSE;
    // Tested before the converter is looked up, so the refusal is shown even when no converter can
    // be loaded.
    if (FileTool::GetFileType(lpszPathName) == FileTypeDwg) {
        Message(kDwgRefused, MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    // The converter is bound on first use; without it nothing is asked.
    const AcadConvInterface* converter = ConverterLibrary::GetAcadConverter();
    if (converter == nullptr)
        return FALSE;
    ACadConvSetting setting;
    CDwgLoadSettingDialog dialog(MainWindow());
    // The paper, scale and line width start from these fixed values, A3 landscape at 1:1, while
    // the remaining fields start from the setting.
    dialog.m_paperType = PaperSizeA3;
    dialog.m_paperSizeX = 420;
    dialog.m_paperSizeY = 297;
    dialog.m_paperOrientType = PaperOrientLandscape;
    dialog.m_scaleNumerator = 1;
    dialog.m_scaleDenominator = 1;
    dialog.m_defLineWidthNo = 2;
    dialog.m_resolveDimension = setting.resolveDimensionRead;
    dialog.m_textFactor = setting.GetTextHiFacterRead();
    dialog.m_whiteIsChangedBlack = setting.whiteIsChangedBlack;
    // The dialog counts the scale mode the other way round: a setting of 0 shows as 1, and any
    // other value shows as 0. The same swap after the dialog turns it back, so both lines must
    // change together.
    dialog.m_drawScaleMode = setting.scaleMode == 0 ? 1 : 0;
    dialog.m_resolveMText = setting.resolveMText;
    dialog.m_adjustTextHeight = setting.adjustTextHeight;
    dialog.m_hatchTransparency = setting.GetHatchTransparency();
    if (Dialogs().DoModal(&dialog) != QDialog::Accepted) {
        s_openCancelled = true;
        return FALSE;
    }

    CWaitCursor wait;
    setting.resolveDimensionRead = dialog.m_resolveDimension;
    setting.SetTextHiFacterRead(dialog.m_textFactor);
    setting.whiteIsChangedBlack = dialog.m_whiteIsChangedBlack;
    setting.adjustTextHeight = dialog.m_adjustTextHeight;
    setting.resolveMText = dialog.m_resolveMText;
    setting.SetHatchTransparency(dialog.m_hatchTransparency);
    setting.scaleMode = dialog.m_drawScaleMode == 0 ? 1 : 0;
    // The dialog holds only a position in its list of widths; the setting needs the width behind
    // it.
    setting.SetDefaultLineWidth(CDwgLoadSettingDialog::LineWidthOfIndex(dialog.m_defLineWidthNo));

    Draw2dDocument* model = m_drawingModel.get();
    ApplyDefaultTables();
    // The drawing must exist before the read, because the converter is told by ID which drawing to
    // fill.
    const int drawingID = model->AddPartDrawingFeature(nullptr);
    const int result = converter->ReadFile(lpszPathName, model, &setting, drawingID);
    if (result < 0) {
        CString text;
        text.Format(CStringFromUtf8("ファイルの読み込みに失敗しました。エラー番号：%d").GetString(), result);
        Message(text, MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    // Fetched by ID only after the read. If the ID no longer finds a drawing, there is nothing to
    // place and the import fails.
    const DrawingFeatureBase* drawing = model->GetDrawingFeatureByID(drawingID);
    if (drawing == nullptr)
        return FALSE;
    // The origin and scale calls below address the drawing by name, not by ID, so the name is
    // taken after the read.
    const CString name = drawing->GetDrawingName();
    model->ActivateDrawingFeature(drawing, 1);
    // A standard paper takes its size from the type, and the dialog's width and height are
    // ignored. Only a user-defined paper uses them, and a size the model rejects ends the import.
    if (dialog.m_paperType != PaperSizeUser) {
        model->SetPaperSizeType(static_cast<PaperSizeType>(dialog.m_paperType), 0);
        model->SetPaperOrientType(static_cast<PaperOrientType>(dialog.m_paperOrientType), 1);
    } else if (!model->SetPaperSize(dialog.m_paperSizeX, dialog.m_paperSizeY, 1)) {
        return FALSE;
    }
    double width = 0, height = 0;
    // Read back from the model, so the fit below works with the size that type and orientation
    // really gave.
    model->GetPaperSize(width, height);
    double numerator = dialog.m_scaleNumerator;
    double denominator = dialog.m_scaleDenominator;
    Bnd_Box2d box;
    // With an empty drawing or another scale mode the box stays void, the block below is skipped
    // and the dialog's scale is applied unchanged.
    if (drawing->GetFeatureCount() > 0 && dialog.m_drawScaleMode == 0)
        model->GetAllFeatureBox(drawing, box);
    // An unbounded feature (an infinite line) leaves no extent to place by.
    if (!box.IsVoid() && !box.IsOpenXmin() && !box.IsOpenXmax() && !box.IsOpenYmin() && !box.IsOpenYmax()) {
        double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        box.Get(xmin, ymin, xmax, ymax);
        const double dx = xmax - xmin;
        const double dy = ymax - ymin;
        if (dx < width && dy < height) {
            // It fits: enlarged along the axis with the smaller margin.
            denominator = 1;
            // On 420 x 297 paper a 100 x 60 drawing leaves 320 across and 237 up, so the height
            // decides: 297 / 60 = 4.95.
            const bool byHeight = height - dy <= width - dx;
            const double extent = byHeight ? dy : dx;
            // A flat extent, such as that of a single horizontal line, would divide by zero, so
            // the dialog's numerator stands in for the ratio.
            const double ratio = extent > 0 ? (byHeight ? height : width) / extent : numerator;
            // Subtracting a half before rounding takes the ratio down to a whole number: 4.95
            // becomes 4.45 and gives 4:1, while an exact 2 becomes 1.5 and stays 2.
            numerator = Nearest(ratio - 0.5);
        } else {
            // Reduced along the axis that exceeds more.
            numerator = 1;
            // A 1000 x 500 drawing on 420 x 297 paper exceeds it by 580 across and 203 up, so the
            // width decides: 1000 / 420 = 2.38.
            const bool byHeight = dy - height >= dx - width;
            const double paper = byHeight ? height : width;
            const double ratio = paper > 0 ? (byHeight ? dy : dx) / paper : denominator;
            // Adding a half rounds upwards, since rounding down would leave the drawing too large:
            // 2.38 becomes 2.88 and gives 1:3.
            denominator = Nearest(ratio + 0.5);
        }
        // Shifts the drawing by its scaled lower left corner, so that this corner falls on zero.
        // With xmin = 50 at 4:1 the origin's x is -200; with xmin = 30 at 1:3 it is -10.
        model->SetPartDrawingOrigin(name, gp_Pnt2d(-xmin * numerator / denominator, -ymin * numerator / denominator), 0);
    }
    model->SetPartDrawingScale(name, numerator, denominator, 0, numerator, denominator, 1);
    return TRUE;
}

// Finds the target path, checks that it can be written and hands it to the exporter for its file
// type. An empty or null path opens the file dialog; an unknown type gives FALSE without a
// message.
BOOL CKV2Doc::Export(const char* lpszPathName)
{
    // Running commands end before the path is known, so they stay cancelled even if the user then
    // leaves the file dialog.
    if (CommandManager* manager = GetCommandManager())
        manager->CancelAllCommands();
    std::string path = lpszPathName ? lpszPathName : "";
    if (path.empty()) {
        // The types the converters write: DXF and both SXF kinds; no DWG library is here.
        CKV2FileDialog dialog(FALSE, 0x200 | 0x10000 | 0x20000, MainWindow());
        dialog.SetDefaultFilter(0x200);
        dialog.SetTitle(QString::fromUtf8("エクスポート"));
        if (dialog.DoModal() != IDOK || dialog.GetFileCount() != 1)
            return FALSE;
        path = dialog.GetFilePath(0).toStdString();
    }
    // Checked ahead of the exporters, so a write-protected target is refused before the user fills
    // in any settings.
    if (!FileTool::IsWritableFile(CStringFromUtf8(path))) {
        Message("書き込み禁止のファイルです。", MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    switch (FileTool::GetFileType(path.c_str())) {
    // The braces confine the wait cursor to this case; without them the later labels would jump
    // past its initialisation, which C++ does not allow.
    case FileTypeDxf: {
        CWaitCursor wait;
        return ExportAcadFile(path.c_str());
    }
    case FileTypeDwg:
        Message(kDwgRefused, MB_OK | MB_ICONWARNING);
        return FALSE;
    case FileTypeSfc:
    case FileTypeP21: {
        CWaitCursor wait;
        return ExportSxfFile(path.c_str());
    }
    default:
        return FALSE;
    }
}

// Collects the settings, clears every image file name with the user and only then calls the
// converter. Each refusal before that call leaves the drawing file unwritten.
BOOL CKV2Doc::ExportAcadFile(const char* lpszPathName)
{
    if (lpszPathName == nullptr)
        return FALSE;
    const AcadConvInterface* converter = ConverterLibrary::GetAcadConverter();
    if (converter == nullptr)
        return FALSE;
    const Draw2dDocument* model = m_drawingModel.get();
    ACadConvSetting setting;
    setting.InitMapKVtoDWGColor(model);
    CDwgSaveSettingDialog dialog(MainWindow());
    dialog.m_drawingSaveType = setting.drawingSaveType;
    std::vector<CString> names;
    // Starting from -1, each drawing's ID leads to the next one in display order until null ends
    // the walk, so the dialog lists the names in that order.
    for (const DrawingFeatureBase* drawing = model->GetNextDrawingFeatureByDisplayOrder(-1); drawing;
         drawing = model->GetNextDrawingFeatureByDisplayOrder(drawing->GetDrawingID()))
        names.push_back(drawing->GetDrawingName());
    dialog.SetDrawingNames(names);
    // The dialog works with list positions for version and image type; the paired functions below
    // turn them back into the setting's codes.
    dialog.m_versionIndex = CDwgSaveSettingDialog::VersionIndexOfCode(setting.dwgVersion);
    dialog.m_resolveDimension = setting.resolveDimensionWrite;
    dialog.m_textFactor = setting.GetTextHiFacterWrite();
    dialog.m_useTrueType = setting.useTrueType;
    dialog.m_blackIsChangedWhite = setting.blackIsChangedWhite;
    dialog.m_imageTypeIndex = CDwgSaveSettingDialog::ImageIndexOfType(setting.GetImageFileType());
    if (Dialogs().DoModal(&dialog) != QDialog::Accepted)
        return FALSE;

    setting.drawingSaveType = dialog.m_drawingSaveType;
    setting.SetSelectDrawingNameA(dialog.m_drawingName);
    setting.dwgVersion = CDwgSaveSettingDialog::VersionCodeOfIndex(dialog.m_versionIndex);
    setting.resolveDimensionWrite = dialog.m_resolveDimension;
    setting.SetTextHiFacterWrite(dialog.m_textFactor);
    setting.useTrueType = dialog.m_useTrueType;
    setting.blackIsChangedWhite = dialog.m_blackIsChangedWhite;
    setting.SetImageFileType(CDwgSaveSettingDialog::ImageTypeOfIndex(dialog.m_imageTypeIndex));
    setting.isDxf = FileTool::GetFileType(lpszPathName) == FileTypeDxf ? 1 : 0;

    // The image files the export writes beside the drawing.
    const CString drawingName = setting.drawingSaveType == 1 ? dialog.m_drawingName : CString();
    const int images = converter->IsConvertableImageFeatureInKV(model, drawingName.GetString());
    // Image numbers start at 1. A number that yields no path, or a path where nothing exists yet,
    // needs no question.
    for (int number = 1; number <= images; ++number) {
        char imagePath[kAcadImagePathSize] = {};
        if (!converter->GetImageFilePath(lpszPathName, number, setting.GetImageFileType(), imagePath) || !Exists(imagePath))
            continue;
        const QString image = DocumentNameText(CString(imagePath));
        // Comes before the overwrite question, because a yes could not be carried out. One
        // protected file stops the whole export.
        if (IsReadOnlyFile(imagePath)) {
            Message(QString::fromUtf8("これから保存するイメージファイル名と同じ名前のイメージファイルがすでに存在し、\n"
                                      "上書き禁止になっています。\n%1")
                        .arg(image),
                MB_OK | MB_ICONERROR);
            return FALSE;
        }
        if (Message(QString::fromUtf8("これから保存するイメージファイル名と同じ名前のイメージファイルがすでに存在します。\n"
                                      "%1\n上書きしますか? ")
                        .arg(image),
                MB_YESNO | MB_ICONWARNING)
            != IDYES)
            return FALSE;
    }

    const int result = converter->WriteFile(lpszPathName, model, &setting);
    if (result < 0) {
        CString text;
        text.Format(CStringFromUtf8("ファイルの書き込みに失敗しました。エラー番号：%d").GetString(), result);
        Message(text, MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    Message("ファイルの書き込みが完了しました。", MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

// Settles the TIFF name first, then asks for the settings, then writes. Because the converter may
// touch the TIFF before it fails, the state found beforehand decides how a failure is cleaned up.
BOOL CKV2Doc::ExportSxfFile(const char* lpszPathName)
{
    if (lpszPathName == nullptr)
        return FALSE;
    const SxfConvInterface* converter = ConverterLibrary::GetSxfConverter();
    if (converter == nullptr)
        return FALSE;
    const Draw2dDocument* model = m_drawingModel.get();
    SXFSetting setting;

    // The image goes into a TIFF file of the export's name.
    std::string tiffPath;
    bool tiffExisted = false;
    if (converter->IsConvertableImageFeatureInKV(model)) {
        // Only the last extension is exchanged: plan.v2.sfc gives plan.v2.tif in the same folder.
        tiffPath = std::filesystem::path(lpszPathName).replace_extension(".tif").string();
        // Must be recorded before the write; afterwards a TIFF just made could not be told from
        // one that was there already.
        tiffExisted = Exists(tiffPath.c_str());
        if (tiffExisted && Message("保存する SXF ファイル名と同じ名前のイメージファイル (TIFF) がすでに存在します。\n上書きしますか? ", MB_YESNO | MB_ICONWARNING) != IDYES)
            return FALSE;
        if (!setting.SetTifFilePathName(tiffPath.c_str())) {
            Message("ファイル名が長すぎます。", MB_OK | MB_ICONWARNING);
            return FALSE;
        }
    }

    CSxfSaveSettingDialog dialog(MainWindow());
    dialog.m_kvBlackIsChagedWhite = setting.GetKvBlackIsChagedWhite();
    dialog.m_onlyDisplayDrawingFeatureWrite = setting.GetOnlyDisplayDrawingFeatureWrite();
    dialog.m_resolveDimensionWrite = setting.GetResolveDimensionWrite();
    dialog.m_resolveMinusScaleCompWrite = setting.GetResolveMinusScaleCompWrite();
    dialog.m_resolveDifferPenCompWrite = setting.GetResolveDifferPenCompWrite();
    if (Dialogs().DoModal(&dialog) != QDialog::Accepted)
        return FALSE;
    setting.SetKvBlackIsChagedWhite(dialog.m_kvBlackIsChagedWhite);
    setting.SetOnlyDisplayDrawingFeatureWrite(dialog.m_onlyDisplayDrawingFeatureWrite);
    setting.SetResolveDimensionWrite(dialog.m_resolveDimensionWrite);
    setting.SetResolveMinusScaleCompWrite(dialog.m_resolveMinusScaleCompWrite);
    setting.SetResolveDifferPenCompWrite(dialog.m_resolveDifferPenCompWrite);

    // An existing TIFF is kept aside, so that a failed write leaves it as it was.
    std::string oldTiff;
    if (tiffExisted) {
        std::ifstream in(tiffPath, std::ios::binary);
        oldTiff.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    CString errorText;
    const int result = converter->WriteFile(lpszPathName, model, &setting, &errorText);
    // Without an image the path is empty and the flag false, so neither branch touches a file.
    if (result < 0) {
        // The drawing was not written: the TIFF made for it goes too.
        if (!tiffPath.empty() && !tiffExisted) {
            // With an error object the removal does not throw when it fails, and the message below
            // still appears.
            std::error_code error;
            std::filesystem::remove(tiffPath, error);
        } else if (tiffExisted)
            CAtomicFile::ReplaceFile(tiffPath.c_str(), oldTiff.data(), oldTiff.size());
        CString text;
        text.Format(CStringFromUtf8("ファイルの書き込みに失敗しました。エラー番号：%d\n%s").GetString(), result,
            errorText.GetString());
        Message(text, MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    Message("ファイルの書き込みが完了しました。", MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

// Binds the two command IDs to this document. The handlers capture the bare pointer, so they must
// not be called after the document is gone.
void CKV2Doc::RegisterExportCommands(CommandRouter& router)
{
    // A void pointer keeps no type, and a base part may lie at another address than the whole
    // object. Lookups must therefore also use the CDocument pointer.
    const void* target = static_cast<const CDocument*>(this);
    // The null path makes Export ask for the file.
    router.Register(target, 33200, [this](UINT) { Export(nullptr); });
    router.Register(target, 33201, [this](UINT) { OnImportComponents(); });
}
