// Where a printer device learns which printers there are.
#pragma once

#include "GlobalMemory.h"
#include "Mfc.h"
#include "PrinterRecords.h"

#include <QString>
#include <QStringList>

#include <vector>

/// The printers of the system as the printer device asks for them: the default printer's
/// records, and the papers a printer offers. PlotDevice takes one (the system's unless a
/// test gives its own).
class PrinterCatalog {
public:
    virtual ~PrinterCatalog() = default;

    /// The default printer's device mode and names, each in a new movable block that the
    /// caller frees (either may be null). 0, with both null, when no printer is installed.
    virtual int GetDefaults(HGLOBAL& devMode, HGLOBAL& devNames) const = 0;
    /// The Windows paper codes the named printer offers (DC_PAPERS) into codes: their count,
    /// or -1 when the printer is not known.
    virtual int GetPaperCodes(const CString& driver, const CString& device, const CString& port,
        const DEVMODEA* devMode, std::vector<WORD>& codes) const = 0;

    /// The system's catalogue (a QtPrinterCatalog writing PDF files to the documents folder).
    static const PrinterCatalog& GetSystemCatalog();
};

/// The printers Qt knows over CUPS; with no queue installed, the PDF printer (driver and
/// device "PDF", the output file as its port, every paper that has a Windows code).
class QtPrinterCatalog : public PrinterCatalog {
public:
    /// The PDF printer writes to pdfFile.
    explicit QtPrinterCatalog(const QString& pdfFile);

    int GetDefaults(HGLOBAL& devMode, HGLOBAL& devNames) const override;
    int GetPaperCodes(const CString& driver, const CString& device, const CString& port, const DEVMODEA* devMode,
        std::vector<WORD>& codes) const override;

    /// The PDF file of the PDF printer: "print.pdf" in the user's documents folder.
    static QString GetDefaultPdfFile();

protected:
    /// The installed queues, the default one first; empty without CUPS queues.
    virtual QStringList GetQueueNames() const;

private:
    QString m_pdfFile;
};
