// The device context of a printer: the target that page drawing and the page measures use.
#pragma once

#include "DeviceContext.h"
#include "PrinterRecords.h"

#include <memory>

class QPrinter;

/// A device context that owns its printer (a CUPS queue or the PDF printer), set up from the
/// printer names and device mode. Drawing goes to the printable area: device (0, 0) is its
/// top-left corner, and GetDeviceCaps answers from the printer's page layout. The print job
/// runs while graphics are open on the context (they share one painter of the printer): the
/// first one starts it, QPrinter::newPage between pages, and deleting the last one ends it.
/// Delete the graphics before DeleteDC, which frees the printer.
class PrinterDeviceContext : public DeviceContext {
public:
    explicit PrinterDeviceContext(std::unique_ptr<QPrinter> printer);
    ~PrinterDeviceContext() override;

    QPrinter* GetPrinter() const { return m_printer.get(); }

private:
    std::unique_ptr<QPrinter> m_printer;
};

/// A new printer context for the driver, device and port names and the device mode (the
/// whole block; null keeps the printer's defaults): the PDF printer for driver "PDF", the CUPS
/// queue named by the device for driver "CUPS". Null for another driver or an unknown queue.
/// The caller frees it with DeleteDC.
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* devMode);
