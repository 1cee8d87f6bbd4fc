/*
 * Builds printer device contexts from Windows-style names and a device mode, refusing an unknown
 * driver or queue before any QPrinter is made.
 */
#include "PrinterDeviceContext.h"

#include "PrinterRecord.h"

#include <QPrinter>
#include <QPrinterInfo>

// The base is initialised before m_printer, so it receives the pointer while the argument still
// holds it.
PrinterDeviceContext::PrinterDeviceContext(std::unique_ptr<QPrinter> printer)
    : DeviceContext(printer.get())
    , m_printer(std::move(printer))
{
}

PrinterDeviceContext::~PrinterDeviceContext() = default;

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* devMode)
{
    const CString driverName(driver ? driver : "");
    const CString deviceName(device ? device : "");
    if (driverName != PrinterRecord::kPdfDriverName) {
        if (driverName != PrinterRecord::kCupsDriverName || QPrinterInfo::printerInfo(ToQString(deviceName)).isNull())
            return nullptr;
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    PrinterRecord::ToPrinter(driverName, deviceName, CString(port ? port : ""), devMode, *printer);
    return new PrinterDeviceContext(std::move(printer));
}
