// The print operations of the drawing view: print, page setup and the start of print preview.
#include "CKV2View.h"

#include "AtomicFile.h"
#include "CKV2App.h"
#include "CKV2Doc.h"
#include "CKV2PreviewView.h"
#include "CKV2PageSetupDialog.h"
#include "CKV2PrintDialog.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "DialogService.h"
#include "DocumentName.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "Graphics.h"
#include "Paper2dFeature.h"
#include "PlotDevice.h"
#include "PlotManager.h"
#include "PlotSetting.h"
#include "PrinterCatalog.h"
#include "PrinterDeviceContext.h"
#include "PrinterRecord.h"
#include "StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the print, page setup and print preview commands for the drawing a view shows. A command
// starts with the printer check, then works on the document's plot device and on the plot setting
// held by its model. The dialogs write an accepted setting back to the model and queue any
// follow-up command instead of calling it. A print job goes through OnPreparePrinting,
// OnBeginPrinting, OnPrint and OnEndPrinting in that order: the first fills m_printDC and
// m_printPreview, OnPrint draws with them and the last clears them.
const char* const kCaption = "KV!!";
const char* const kNoPrinter = "プリンタがインストールされていません。";
const char* const kPrintFileRefused = "ファイル %1 に印刷できません。";
const char* const kPrintFailed = "印刷できませんでした。";

void Warn(QWidget* owner, const QString& text)
{
    DialogService::Current().MessageBox(owner, text, QString::fromUtf8(kCaption), MB_OK | MB_ICONWARNING);
}

// The PDF file a new device of the document writes: the document's name with ".pdf" beside
// its file, or, for a document without one, beside the catalogue's file.
QString DefaultPdfFile(const CKV2Doc& document, const QString& catalogFile)
{
    const QString path = DocumentNameText(document.GetPathName());
    if (!path.isEmpty()) {
        const QFileInfo info(path);
        // Cuts just the last suffix: "plan.v2.abc" becomes "plan.v2.pdf" in the same directory.
        return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
    }
    // An unsaved document goes by its title; fileName() drops any directory part, so the title
    // "a/b" gives "b.pdf".
    const QString title = QFileInfo(DocumentNameText(document.GetTitle()).trimmed()).fileName();
    if (title.isEmpty() || catalogFile.isEmpty())
        return catalogFile;
    return QFileInfo(catalogFile).dir().filePath(title + QStringLiteral(".pdf"));
}

// Whether the catalogue still lists the device's printer.
bool IsPrinterListed(const PrinterCatalog& catalog, const PlotDevice& device)
{
    std::vector<WORD> codes;
    // Just the sign counts: a listed printer with no paper codes returns 0 and still passes, and
    // the codes are discarded.
    return catalog.GetPaperCodes(device.GetDriverName(), device.GetDeviceName(), device.GetPortName(),
               device.GetDevMode(), codes) >= 0;
}

// The file a path names, and whether a whole-file replacement may write it: a regular file or
// none yet.
bool IsWritableTarget(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo target(QString::fromStdString(CAtomicFile::ResolveTarget(QFile::encodeName(path).toStdString())));
    // An existing directory fails the test; a name that does not exist yet passes.
    return !target.exists() || target.isFile();
}

} // namespace

int CKV2View::BeginPrintCommand()
{
    // Running commands end even when the printer check below then fails.
    if (CommandManager* manager = GetCommandManager())
        manager->CancelAllCommands();
    const CKV2Doc* document = GetKV2Doc();
    HGLOBAL devMode = nullptr;
    HGLOBAL devNames = nullptr;
    // Wanted for its answer alone, so both blocks are freed at once. Without a document the answer
    // is 0 and the user gets the same message.
    const int installed = document ? document->GetPrinterCatalog().GetDefaults(devMode, devNames) : 0;
    GlobalFree(devMode);
    GlobalFree(devNames);
    if (!installed) {
        Warn(this, QString::fromUtf8(kNoPrinter));
        return 0;
    }
    return 1;
}

void CKV2View::OnUpdatePrintCommand(CCmdUI& cmdUI) const
{
    // A missing printer does not disable the command; it is reported when the command runs.
    cmdUI.Enable(GetKV2Doc() != nullptr);
}

void CKV2View::OnFilePrint()
{
    if (!BeginPrintCommand())
        return;
    m_view->SetPrintRangeVisible(1);
    if (OnPreparePrinting(FALSE)) {
        OnBeginPrinting();
        OnPrint();
    }
    // Runs after a failed or cancelled preparation too; with no context it merely resets the
    // preview flag.
    OnEndPrinting();
    m_view->SetPrintRangeVisible(0);
}

void CKV2View::OnFilePageSetup()
{
    if (!BeginPrintCommand())
        return;
    // Not null here: BeginPrintCommand returns 1 only when there is a document.
    CKV2Doc* document = GetKV2Doc();
    m_view->SetPrintRangeVisible(1);
    const int buttons = m_inPrintPreview ? 0 : 1;
    ShowPageSetup(document->GetPlotDevice(), buttons, buttons, 1, &CKV2View::ApplyPlotSetting, this);
    m_view->SetPrintRangeVisible(0);
}

void CKV2View::OnFilePrintPreview()
{
    if (!BeginPrintCommand())
        return;
    // Raised before the opening, so that whatever runs during it already sees a preview. After a
    // success nothing here lowers it.
    SetInPrintPreview(1);
    if (!DoPrintPreview()) {
        SetInPrintPreview(0);
        Warn(this, QString::fromUtf8(FindStringResource(IDP_COMMAND_FAILURE)));
    }
}

BOOL CKV2View::DoPrintPreview()
{
    CKV2App* app = AfxGetApp();
    return CKV2PreviewView::OpenPreview(this, app ? app->GetMainFrame() : nullptr);
}

void CKV2View::ApplyPlotSetting(PlotDevice*, const PlotSetting& setting, void* view)
{
    // The data must have been passed as a CKV2View*. The class has several bases, so a void* made
    // from a pointer to one of them could hold another address and this cast would give a wrong
    // object.
    auto* self = static_cast<CKV2View*>(view);
    Draw2dDocument* model = self ? self->m_view->GetDrawDocument() : nullptr;
    if (model == nullptr)
        return;
    model->SetPlotSetting(setting);
    self->m_view->UpdateView(0, 0);
}

void CKV2View::PrepareDevice(PlotDevice* device) const
{
    const CKV2Doc* document = GetKV2Doc();
    const Draw2dDocument* model = m_view->GetDrawDocument();
    // The order of the conditions matters: the default printer is created only for an empty
    // device, and the driver name is read after that. A device that already holds a printer keeps
    // its output file.
    if (device->IsEmptyDevice() && device->CreateDefaultDevice() && document &&
        device->GetDriverName() == PrinterRecord::kPdfDriverName) {
        // The port name of the PDF printer is its output file. For a document saved as
        // "/jobs/plan.abc" the port becomes "/jobs/plan.pdf".
        const QString file = DefaultPdfFile(*document, ToQString(device->GetPortName()));
        HGLOBAL names = PrinterRecord::CreateDevNamesBlock(device->GetDriverName(), device->GetDeviceName(), FromQString(file));
        device->SetDevNames(names);
        GlobalFree(names);
    }
    // Done on every call, also for a device already set up, so the device follows the plot
    // setting. Any orientation other than landscape gives portrait.
    if (const PlotSetting* setting = model ? model->GetPlotSetting() : nullptr) {
        device->SetPaperSize(setting->GetPaperType());
        device->SetPaperOrientation(setting->GetOrientType() == PaperOrientLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
    }
}

void CKV2View::PostViewCommand(UINT id)
{
    // Queued, so the command starts after the dialog code that posted it has returned to the event
    // loop. With the view as context object, Qt drops the call if the view is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, id] {
            switch (id) {
            case IdFilePrint:
                OnFilePrint();
                break;
            case IdFilePrintPreview:
                OnFilePrintPreview();
                break;
            default:
                // The view passes the others on, as the document's routing does.
                if (CommandManager* manager = GetCommandManager())
                    manager->ExecuteCommand(id);
                break;
            }
        },
        Qt::QueuedConnection);
}

int CKV2View::ShowPageSetup(PlotDevice* device, int showPrint, int showPreview, int showPrinter,
    PlotSettingApplyProc apply, void* data)
{
    CKV2Doc* document = GetKV2Doc();
    Draw2dDocument* model = m_view->GetDrawDocument();
    // The plot setting is dereferenced below, so its absence counts as a cancelled dialog, like
    // that of the device or document.
    if (device == nullptr || document == nullptr || model == nullptr || model->GetPlotSetting() == nullptr)
        return CKV2PageSetupDialog::ResultCancel;
    PrepareDevice(device);

    CKV2PageSetupDialog dialog(this, 0);
    // Both handles belong to this function and must stay valid until DoModal has returned.
    HGLOBAL devMode = device->CreateDevModeHandle();
    HGLOBAL devNames = device->CreateDevNamesHandle();
    dialog.SetDevMode(devMode);
    dialog.SetDevNames(devNames);
    dialog.SetPrinterCatalog(&document->GetPrinterCatalog());
    dialog.SetPlotSetting(*model->GetPlotSetting());
    dialog.SetShowButtons(showPrint, showPreview, showPrinter);
    dialog.SetDevice(device);
    dialog.SetApplyCallback(apply, data);
    DialogService::Current().DoModal(&dialog);
    GlobalFree(devMode);
    GlobalFree(devNames);

    const int result = dialog.GetResult();
    switch (result) {
    case CKV2PageSetupDialog::ResultOk:
    case CKV2PageSetupDialog::ResultPreview:
    case CKV2PageSetupDialog::ResultPrint:
    case CKV2PageSetupDialog::ResultPickRange:
        // Stored before the follow-up command is posted, so that command prepares the device from
        // the new setting.
        model->SetPlotSetting(dialog.GetPlotSetting());
        break;
    // Nothing is rolled back: a setting the apply callback stored while the dialog was open stays
    // in the model.
    default:
        break;
    }
    if (result == CKV2PageSetupDialog::ResultPreview)
        PostViewCommand(IdFilePrintPreview);
    else if (result == CKV2PageSetupDialog::ResultPrint)
        PostViewCommand(IdFilePrint);
    else if (result == CKV2PageSetupDialog::ResultPickRange)
        PostViewCommand(IdPrintRangeSetting);
    return result;
}

int CKV2View::RunPrintDialog(PlotDevice* device)
{
    CKV2Doc* document = GetKV2Doc();
    Draw2dDocument* model = m_view->GetDrawDocument();
    if (device == nullptr || document == nullptr || model == nullptr || model->GetPlotSetting() == nullptr)
        return CKV2PrintDialog::ResultCancel;
    // Qt's dialog reports no missing printer: a queue that is gone gives way to the default
    // printer here, once, so that the dialog never opens on it.
    if (!device->IsEmptyDevice() && !IsPrinterListed(document->GetPrinterCatalog(), *device)) {
        // PrepareDevice picks a default printer only for an empty device, so the old one has to be
        // cleared first.
        device->ClearDevice();
        PrepareDevice(device);
    }
    // Only a return from page setup leads to another pass. The QPrinter is built anew each time,
    // so it takes up what page setup changed in the device.
    for (;;) {
        QPrinter printer(QPrinter::HighResolution);
        device->ApplyToPrinter(printer);
        CKV2PrintDialog dialog(&printer, device, this);
        dialog.SetPlotSetting(*model->GetPlotSetting());
        const int answer = DialogService::Current().DoModal(&dialog);
        if (answer == QDialog::Rejected)
            return CKV2PrintDialog::ResultCancel;
        // An accepted dialog is asked for its result; any other code that ended it, apart from a
        // rejection, is taken as the result itself.
        switch (answer == QDialog::Accepted ? dialog.GetResult() : answer) {
        case CKV2PrintDialog::ResultPreview:
            model->SetPlotSetting(dialog.GetPlotSetting());
            PostViewCommand(IdFilePrintPreview);
            // Reported as cancelled so that OnPreparePrinting makes no context and this job ends
            // before the queued preview starts.
            return CKV2PrintDialog::ResultCancel;
        case CKV2PrintDialog::ResultPageSetup:
            model->SetPlotSetting(dialog.GetPlotSetting());
            // For a range pick ShowPageSetup has already posted the command. Any other answer,
            // cancel included, leaves the switch and opens the print dialog again.
            if (ShowPageSetup(device, 0, 0, 0, &CKV2View::ApplyPlotSetting, this) == CKV2PageSetupDialog::ResultPickRange)
                return CKV2PrintDialog::ResultCancel;
            break;
        case CKV2PrintDialog::ResultCancel:
            return CKV2PrintDialog::ResultCancel;
        default:
            return CKV2PrintDialog::ResultPrint;
        }
    }
}

BOOL CKV2View::OnPreparePrinting(BOOL preview)
{
    // Frees a context left by an earlier job, which the assignment below would otherwise leak.
    OnEndPrinting();
    CKV2Doc* document = GetKV2Doc();
    PlotDevice* device = document ? document->GetPlotDevice() : nullptr;
    if (device == nullptr || m_view->GetDrawDocument() == nullptr)
        return FALSE;
    PrepareDevice(device);
    if (!preview && RunPrintDialog(device) != CKV2PrintDialog::ResultPrint)
        return FALSE;
    // Still empty when no default printer could be created and none was chosen since.
    if (device->IsEmptyDevice())
        return FALSE;
    // The view owns this context until OnEndPrinting deletes it.
    m_printDC = device->CreateDCA();
    m_printPreview = preview != FALSE;
    return m_printDC != nullptr ? TRUE : FALSE;
}

void CKV2View::OnBeginPrinting()
{
}

BOOL CKV2View::OnPrint()
{
    // Gives null for a null context and for one that is no printer's; both end in FALSE below.
    auto* context = dynamic_cast<PrinterDeviceContext*>(m_printDC);
    CKV2Doc* document = GetKV2Doc();
    const Draw2dDocument* model = m_view->GetDrawDocument();
    if (m_printPreview || context == nullptr || document == nullptr || model == nullptr)
        return FALSE;
    QPrinter* printer = context->GetPrinter();
    // The job, and the PDF's title, are named after the document.
    printer->setDocName(DocumentNameText(document->GetTitle()));
    // A PDF is spooled to a file of its own and replaces its target whole once the page is done.
    QString target;
    // Stays null for output that is no PDF, which later skips the file replacement. The directory
    // is removed with this object, so it must outlive the reading of the page.
    std::unique_ptr<QTemporaryDir> spool;
    if (printer->outputFormat() == QPrinter::PdfFormat) {
        target = printer->outputFileName();
        if (!IsWritableTarget(target)) {
            Warn(this, QString::fromUtf8(kPrintFileRefused).arg(target));
            return FALSE;
        }
        spool = std::make_unique<QTemporaryDir>();
        if (!spool->isValid()) {
            Warn(this, QString::fromUtf8(kPrintFailed));
            return FALSE;
        }
        printer->setOutputFileName(spool->filePath(QStringLiteral("page.pdf")));
    }
    bool printed = false;
    {
        // The job starts with the graphics and ends when they go.
        Gdiplus::Graphics graphics(m_printDC);
        if (graphics.GetLastStatus() == Gdiplus::Ok) {
            document->GetPlotManager()->PlotOut(model, m_view->GetDrawingFeature(), &graphics, m_printDC);
            printed = true;
        }
    }
    // The graphics are gone by now, so the job has ended and the spooled file can be read
    // complete.
    if (printed && spool) {
        QFile page(printer->outputFileName());
        QByteArray bytes;
        if (page.open(QIODevice::ReadOnly))
            bytes = page.readAll();
        // An unreadable or empty page leaves no bytes and counts as a failure, so an existing
        // target is not replaced by an empty file.
        printed = !bytes.isEmpty() &&
            CAtomicFile::ReplaceFile(QFile::encodeName(target).constData(), bytes.constData(), static_cast<size_t>(bytes.size()));
        // Restored before the result is tested, so the printer has its real file name back after a
        // failed replacement too.
        printer->setOutputFileName(target);
        if (!printed) {
            Warn(this, QString::fromUtf8(kPrintFileRefused).arg(target));
            return FALSE;
        }
    }
    if (!printed)
        Warn(this, QString::fromUtf8(kPrintFailed));
    return printed ? TRUE : FALSE;
}

void CKV2View::OnEndPrinting()
{
    // The check and the reset allow repeated calls: a print command comes here both at the start
    // of preparation and at its end.
    if (m_printDC != nullptr) {
        DeleteDC(m_printDC);
        m_printDC = nullptr;
    }
    m_printPreview = false;
}
