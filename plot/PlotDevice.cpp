/*
 * Holds one printer selection as three names and a raw byte copy of its device-mode record, and
 * moves it between global memory blocks, the printer catalogue and a QPrinter. PrinterRecord does
 * the conversions; the methods here decide when the held copy may be replaced. Paper and
 * orientation are edited in place inside the byte copy, so a record must be loaded before either
 * can be set.
 */
#include "PlotDevice.h"

#include "PrinterCatalog.h"
#include "PrinterDeviceContext.h"
#include "PrinterRecord.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(PlotDevice, CObject)

PlotDevice::PlotDevice()
    : PlotDevice(&PrinterCatalog::GetSystemCatalog())
{
}

// A null catalogue is accepted: CreateDefaultDevice and SetPaperSize then answer 0, while the rest
// works without it.
PlotDevice::PlotDevice(const PrinterCatalog* catalog)
    : m_catalog(catalog)
{
}

PlotDevice::~PlotDevice()
{
    ClearDevice();
}

void PlotDevice::ClearDevice()
{
    m_driverName.Empty();
    m_deviceName.Empty();
    m_portName.Empty();
    m_devMode.clear();
    m_devMode.shrink_to_fit();
}

int PlotDevice::IsEmptyDevice() const
{
    return m_devMode.empty() ? 1 : 0;
}

const DEVMODEA* PlotDevice::GetDevMode() const
{
    // Points into the vector's own storage, so it goes stale once the record is cleared or
    // replaced.
    return m_devMode.empty() ? nullptr : reinterpret_cast<const DEVMODEA*>(m_devMode.data());
}

DEVMODEA* PlotDevice::GetRecord()
{
    return m_devMode.empty() ? nullptr : reinterpret_cast<DEVMODEA*>(m_devMode.data());
}

int PlotDevice::CreateDefaultDevice()
{
    // Cleared before anything can fail, so a failed call does not leave the previous printer
    // behind.
    ClearDevice();
    if (m_catalog == nullptr)
        return 0;
    HGLOBAL devMode = nullptr;
    HGLOBAL devNames = nullptr;
    if (!m_catalog->GetDefaults(devMode, devNames)) {
        // Both blocks belong to this method on either outcome; they start as null so that a
        // failure never frees an unset handle.
        GlobalFree(devMode);
        GlobalFree(devNames);
        return 0;
    }
    const int copied = PrinterRecord::ReadDevModeBlock(devMode, m_devMode);
    PrinterRecord::ReadDevNamesBlock(devNames, m_driverName, m_deviceName, m_portName);
    GlobalFree(devMode);
    GlobalFree(devNames);
    return copied;
}

HGLOBAL PlotDevice::CreateDevModeHandle() const
{
    return PrinterRecord::CreateDevModeBlock(m_devMode);
}

HGLOBAL PlotDevice::CreateDevNamesHandle() const
{
    // Tested here because names can be held without a record, and such a device must not hand out
    // a names block.
    if (IsEmptyDevice())
        return nullptr;
    return PrinterRecord::CreateDevNamesBlock(m_driverName, m_deviceName, m_portName);
}

int PlotDevice::SetDevMode(HGLOBAL devMode)
{
    // Read into a local first, so a refused block leaves the held record as it was.
    std::vector<BYTE> record;
    if (!PrinterRecord::ReadDevModeBlock(devMode, record))
        return 0;
    m_devMode = std::move(record);
    return 1;
}

int PlotDevice::SetDevNames(HGLOBAL devNames)
{
    PrinterRecord::ReadDevNamesBlock(devNames, m_driverName, m_deviceName, m_portName);
    return 0;
}

HDC PlotDevice::CreateDCA() const
{
    if (IsEmptyDevice())
        return nullptr;
    // The leading :: is needed: inside the class the plain name finds this method, not the global
    // function.
    return ::CreateDCA(m_driverName, m_deviceName, m_portName, GetDevMode());
}

short PlotDevice::GetPaperSize() const
{
    const DEVMODEA* record = GetDevMode();
    return record ? record->dmPaperSize : -1;
}

int PlotDevice::SetPaperSize(short code)
{
    DEVMODEA* record = GetRecord();
    if (record == nullptr || m_catalog == nullptr)
        return 0;
    std::vector<WORD> codes;
    if (m_catalog->GetPaperCodes(m_driverName, m_deviceName, m_portName, record, codes) <= 0)
        return 0;
    // The code as a signed value against the list's unsigned ones.
    const int wanted = code;
    // Compared as int so that a negative code matches nothing: -1 stays -1, whereas as a WORD it
    // would equal a listed 65535.
    if (std::none_of(codes.begin(), codes.end(), [wanted](WORD listed) { return static_cast<int>(listed) == wanted; }))
        return 0;
    record->dmPaperSize = code;
    return 1;
}

short PlotDevice::GetPaperOrientation() const
{
    const DEVMODEA* record = GetDevMode();
    return record ? record->dmOrientation : -1;
}

int PlotDevice::SetPaperOrientation(short orientation)
{
    DEVMODEA* record = GetRecord();
    // Checked against the two known values only; unlike the paper size, the printer is not asked.
    if (record == nullptr || (orientation != DMORIENT_PORTRAIT && orientation != DMORIENT_LANDSCAPE))
        return 0;
    record->dmOrientation = orientation;
    return 1;
}

int PlotDevice::ApplyToPrinter(QPrinter& printer) const
{
    if (IsEmptyDevice())
        return 0;
    PrinterRecord::ToPrinter(m_driverName, m_deviceName, m_portName, GetDevMode(), printer);
    return 1;
}

int PlotDevice::TakeFromPrinter(const QPrinter& printer)
{
    PrinterRecord::FromPrinter(printer, m_driverName, m_deviceName, m_portName, m_devMode);
    return 1;
}
