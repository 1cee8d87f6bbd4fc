// The printer a document prints to, and its settings.
#pragma once

#include "GlobalMemory.h"
#include "Mfc.h"
#include "PrinterRecords.h"

#include <vector>

class DeviceContext;
class PrinterCatalog;
class QPrinter;
typedef DeviceContext* HDC;

/// Remembers a document's printer: its driver, device and port names and a copy of its
/// device-mode record (DEVMODEA, exactly dmSize + dmDriverExtra bytes). The device counts as
/// set only while that copy exists; the names alone never set it. Nothing is saved with the
/// drawing: the document's plot setting keeps paper and orientation and pushes them in
/// before each dialog.
///
/// The shell uses it in one pattern around its page-setup and print dialogs:
/// 1. when IsEmptyDevice, CreateDefaultDevice; then SetPaperSize with the plot setting's
///    paper code and SetPaperOrientation (2 landscape, else 1), results ignored;
/// 2. ApplyToPrinter on the dialog's QPrinter (or CreateDevNamesHandle and
///    CreateDevModeHandle, freed after the dialog); for drawing, CreateDCA (null ends the
///    printing) or a context of its own over the dialog's printer;
/// 3. on OK, TakeFromPrinter (or SetDevMode and SetDevNames with the dialog's blocks), then
///    GetPaperSize into the plot setting and landscape when GetPaperOrientation is not 1.
///
/// Printers come from a PrinterCatalog: the system's (CUPS queues, else the PDF printer
/// writing a file) unless one is given. Results: non-zero success, 0 failure, unless said.
class PlotDevice : public CObject {
    DECLARE_DYNAMIC(PlotDevice)
public:
    /// Empty, over the system's printers.
    PlotDevice();
    /// Empty, over the given printers; the catalogue must outlive the device.
    explicit PlotDevice(const PrinterCatalog* catalog);
    ~PlotDevice() override;
    PlotDevice(const PlotDevice&) = delete;
    PlotDevice& operator=(const PlotDevice&) = delete;

    /// Empties the names and frees the device mode; the device stays usable.
    void ClearDevice();
    /// 1 while no device mode is held, else 0.
    int IsEmptyDevice() const;

    CString GetDriverName() const { return m_driverName; }
    CString GetDeviceName() const { return m_deviceName; }
    CString GetPortName() const { return m_portName; }
    /// The held record (the driver's part follows it); null when empty. Stays the device's.
    const DEVMODEA* GetDevMode() const;

    /// Clears, then takes the catalogue's default printer: 1 when it gave a usable device
    /// mode, else 0 (the names it gave are kept all the same).
    int CreateDefaultDevice();
    /// A new movable block with a copy of the device mode; null when empty. The caller frees
    /// it with GlobalFree.
    HGLOBAL CreateDevModeHandle() const;
    /// A new DEVNAMES block of the three names (offsets 8, then each after the previous name's
    /// zero; wDefault 0); null when empty or when the names overflow 16-bit offsets. The caller
    /// frees it.
    HGLOBAL CreateDevNamesHandle() const;
    /// Replaces the device mode by a copy of the block's record: 0, and the old copy kept, for
    /// a null block, one that cannot be locked, or one whose dmSize is not DEVMODEA's or whose
    /// dmSize + dmDriverExtra the block does not hold. The block stays the caller's.
    int SetDevMode(HGLOBAL devMode);
    /// Replaces the names from a DEVNAMES block whose names each end inside it; always 0.
    int SetDevNames(HGLOBAL devNames);
    /// A new context of the printer (PrinterDeviceContext); null when empty or when the
    /// printer is not there. The caller frees it with DeleteDC.
    HDC CreateDCA() const;

    /// dmPaperSize, or -1 when empty.
    short GetPaperSize() const;
    /// Sets dmPaperSize when the printer lists the code: 0, unchanged, when empty, when the
    /// printer lists no paper or not this one.
    int SetPaperSize(short code);
    /// dmOrientation (1 portrait, 2 landscape), or -1 when empty.
    short GetPaperOrientation() const;
    /// 0 when empty or for a value other than 1 and 2.
    int SetPaperOrientation(short orientation);

    /// Sets the printer up from the names and the device mode for the shell's dialogs and
    /// printing: 0, and the printer untouched, when empty.
    int ApplyToPrinter(QPrinter& printer) const;
    /// Takes the names and a device mode from the printer (after a dialog's OK): 1.
    int TakeFromPrinter(const QPrinter& printer);

private:
    DEVMODEA* GetRecord();

    CString m_driverName;
    CString m_deviceName;
    CString m_portName;
    std::vector<BYTE> m_devMode; // empty: none
    const PrinterCatalog* m_catalog;
};
