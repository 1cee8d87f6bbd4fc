/*
 * Answers from Qt's printer list which printer is the default and which papers a printer offers.
 * GetDefaults sets up a QPrinter for the first queue, or for a PDF file when there is none, and
 * has PrinterRecord turn it into the two memory blocks. The driver name in those blocks is what
 * GetPaperCodes later branches on.
 */
#include "PrinterCatalog.h"

#include "PrinterRecord.h"

#include <QDir>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <algorithm>

const PrinterCatalog& PrinterCatalog::GetSystemCatalog()
{
    // Built on the first call, so the PDF path is fixed from then on.
    static const QtPrinterCatalog catalog(QtPrinterCatalog::GetDefaultPdfFile());
    return catalog;
}

QtPrinterCatalog::QtPrinterCatalog(const QString& pdfFile)
    : m_pdfFile(pdfFile)
{
}

QString QtPrinterCatalog::GetDefaultPdfFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("print.pdf"));
}

QStringList QtPrinterCatalog::GetQueueNames() const
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    const QString preferred = QPrinterInfo::defaultPrinterName();
    // Moves the default to the front, so A, B, C with default B becomes B, A, C. A default that is
    // not in the list is not added.
    if (names.removeAll(preferred) > 0)
        names.prepend(preferred);
    return names;
}

int QtPrinterCatalog::GetDefaults(HGLOBAL& devMode, HGLOBAL& devNames) const
{
    devMode = nullptr;
    devNames = nullptr;
    const QStringList queues = GetQueueNames();
    QPrinter printer(QPrinter::HighResolution);
    if (queues.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_pdfFile);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    } else {
        // The queue's own defaults (paper, duplex, colour) come with its name.
        printer.setPrinterName(queues.first());
    }
    CString driver, device, port;
    std::vector<BYTE> record;
    PrinterRecord::FromPrinter(printer, driver, device, port, record);
    devMode = PrinterRecord::CreateDevModeBlock(record);
    devNames = PrinterRecord::CreateDevNamesBlock(driver, device, port);
    return 1;
}

int QtPrinterCatalog::GetPaperCodes(const CString& driver, const CString& device, const CString&, const DEVMODEA*,
    std::vector<WORD>& codes) const
{
    codes.clear();
    if (driver == PrinterRecord::kPdfDriverName) {
        codes = PrinterRecord::AllPaperCodes();
        return static_cast<int>(codes.size());
    }
    if (driver != PrinterRecord::kCupsDriverName)
        return -1;
    const QPrinterInfo info = QPrinterInfo::printerInfo(ToQString(device));
    if (info.isNull())
        return -1;
    for (const QPageSize& page : info.supportedPageSizes()) {
        // Papers without a Windows code are left out, and a code shared by several papers is
        // listed once. A known queue may thus give 0, which differs from the -1 of an unknown one.
        const int code = page.windowsId();
        if (PrinterRecord::IsKnownPaperCode(code) && std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(static_cast<WORD>(code));
    }
    return static_cast<int>(codes.size());
}
