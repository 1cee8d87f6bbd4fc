/*
 * Converts between a QPrinter's settings and the Windows form of them: a DEVMODEA record and the
 * driver, device and port names, each carried in a global memory block. FromPrinter produces names
 * and record and the Create functions pack them; the Read functions check and unpack a block, and
 * ToPrinter applies the values to a printer. The record is a DEVMODEA followed by dmDriverExtra
 * bytes of text, one "name=value" line for each CUPS option. The driver name decides whether the
 * device names a queue or the port names a PDF file.
 */
#include "PrinterRecord.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace PrinterRecord {

namespace {

// The job options of the CUPS print engine (name, value, name, value …), a key of its own
// above the engine's standard ones.
const QPrintEngine::PrintEnginePropertyKey kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The sizes and offsets in both blocks are 16-bit WORDs; within this limit the casts to WORD lose
// nothing.
constexpr size_t kMaxRecordSize = 0xFFFF;

// For the record's 16-bit fields: 40000 becomes 32767, and with low = 1 a zero becomes 1, which
// ToPrinter accepts.
short ClampShort(long value, long low)
{
    return static_cast<short>(std::clamp<long>(value, low, 32767));
}

// Cuts a long name to leave room for the closing zero. The names block carries the name in full.
void CopyName(const CString& name, BYTE (&field)[CCHDEVICENAME])
{
    const size_t length = std::min<size_t>(static_cast<size_t>(name.GetLength()), CCHDEVICENAME - 1);
    std::memcpy(field, name.GetString(), length);
    field[length] = 0;
}

} // namespace

// The record is replaced only on success; on 0 it keeps what it held.
int ReadDevModeBlock(HGLOBAL block, std::vector<BYTE>& record)
{
    if (block == nullptr)
        return 0;
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    int result = 0;
    if (bytes != nullptr) {
        const size_t available = GlobalSize(block);
        // dmSize and dmDriverExtra lie before dmFields, so a block that reaches this far can be
        // asked for both.
        if (available >= offsetof(DEVMODEA, dmFields)) {
            WORD size = 0, extra = 0;
            std::memcpy(&size, bytes + offsetof(DEVMODEA, dmSize), sizeof size);
            std::memcpy(&extra, bytes + offsetof(DEVMODEA, dmDriverExtra), sizeof extra);
            // The block's own sizes are trusted only as far as the block reaches.
            const size_t total = static_cast<size_t>(size) + extra;
            // A structure of another size is refused, because the option text is looked for
            // directly behind sizeof(DEVMODEA). Bytes of the block beyond total are not copied.
            if (size == sizeof(DEVMODEA) && total <= kMaxRecordSize && total <= available) {
                record.assign(bytes, bytes + total);
                result = 1;
            }
        }
    }
    GlobalUnlock(block);
    return result;
}

// The caller owns the new block. An empty record gives null, like a failed allocation.
HGLOBAL CreateDevModeBlock(const std::vector<BYTE>& record)
{
    if (record.empty())
        return nullptr;
    HGLOBAL block = GlobalAlloc(GHND, record.size());
    if (block == nullptr)
        return nullptr;
    if (void* bytes = GlobalLock(block)) {
        std::memcpy(bytes, record.data(), record.size());
        GlobalUnlock(block);
    }
    return block;
}

int ReadDevNamesBlock(HGLOBAL block, CString& driver, CString& device, CString& port)
{
    if (block == nullptr)
        return 0;
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    int result = 0;
    const size_t size = GlobalSize(block);
    if (bytes != nullptr && size >= sizeof(DEVNAMES)) {
        DEVNAMES header;
        std::memcpy(&header, bytes, sizeof header);
        // Each name must start inside the block and end with a zero before the block does.
        auto name = [&](WORD offset, CString& out) {
            if (offset >= size)
                return false;
            // The search stops at the block's end, so a name without its zero is rejected instead
            // of being read beyond it.
            const void* end = std::memchr(bytes + offset, 0, size - offset);
            if (end == nullptr)
                return false;
            out = CString(bytes + offset, static_cast<int>(static_cast<const char*>(end) - (bytes + offset)));
            return true;
        };
        // Read into temporaries first, so the caller's three strings change together or not at
        // all.
        CString d, v, p;
        if (name(header.wDriverOffset, d) && name(header.wDeviceOffset, v) && name(header.wOutputOffset, p)) {
            driver = d;
            device = v;
            port = p;
            result = 1;
        }
    }
    GlobalUnlock(block);
    return result;
}

// The names follow the header back to back, each with its zero, which the 3 counts. With an 8-byte
// header, "CUPS", "Laser" and an empty port start at 8, 13 and 19, and the total is 20.
HGLOBAL CreateDevNamesBlock(const CString& driver, const CString& device, const CString& port)
{
    const size_t total = sizeof(DEVNAMES) + static_cast<size_t>(driver.GetLength()) + device.GetLength()
        + port.GetLength() + 3;
    if (total > kMaxRecordSize)
        return nullptr;
    HGLOBAL block = GlobalAlloc(GHND, total);
    if (block == nullptr)
        return nullptr;
    if (auto* bytes = static_cast<char*>(GlobalLock(block))) {
        DEVNAMES header;
        header.wDriverOffset = sizeof(DEVNAMES);
        header.wDeviceOffset = static_cast<WORD>(header.wDriverOffset + driver.GetLength() + 1);
        header.wOutputOffset = static_cast<WORD>(header.wDeviceOffset + device.GetLength() + 1);
        header.wDefault = 0;
        std::memcpy(bytes, &header, sizeof header);
        std::memcpy(bytes + header.wDriverOffset, driver.GetString(), driver.GetLength() + 1);
        std::memcpy(bytes + header.wDeviceOffset, device.GetString(), device.GetLength() + 1);
        std::memcpy(bytes + header.wOutputOffset, port.GetString(), port.GetLength() + 1);
        GlobalUnlock(block);
    }
    return block;
}

// For a PDF printer the port carries the output file name, from which ToPrinter restores it; a
// queue leaves the port empty.
void FromPrinter(const QPrinter& printer, CString& driver, CString& device, CString& port, std::vector<BYTE>& record)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        driver = kPdfDriverName;
        device = kPdfDriverName;
        port = FromQString(printer.outputFileName());
    } else {
        driver = kCupsDriverName;
        device = FromQString(printer.printerName());
        port = CString();
    }

    DEVMODEA mode = {};
    CopyName(device, mode.dmDeviceName);
    mode.dmSpecVersion = DM_SPECVERSION;
    mode.dmSize = sizeof(DEVMODEA);
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLLATE | DM_DUPLEX | DM_COLOR | DM_PRINTQUALITY
        | DM_YRESOLUTION;
    const QPageLayout layout = printer.pageLayout();
    const QPageSize page = layout.pageSize();
    mode.dmOrientation = layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    const int code = page.windowsId();
    // A paper with a Windows code is stored by the code alone. Any other is stored as a user size
    // in tenths of a millimetre, so a width of 100.5 mm becomes 1005.
    if (IsKnownPaperCode(code)) {
        mode.dmPaperSize = static_cast<short>(code);
    } else {
        const QSizeF size = page.size(QPageSize::Millimeter);
        mode.dmPaperSize = DMPAPER_USER;
        mode.dmPaperWidth = ClampShort(std::lround(size.width() * 10.0), 1);
        mode.dmPaperLength = ClampShort(std::lround(size.height() * 10.0), 1);
        mode.dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
    }
    mode.dmCopies = ClampShort(printer.copyCount(), 1);
    mode.dmCollate = printer.collateCopies() ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    switch (printer.duplex()) {
    case QPrinter::DuplexLongSide:
    // Automatic duplex has no value of its own here and comes back from ToPrinter as long side.
    case QPrinter::DuplexAuto:
        mode.dmDuplex = DMDUP_VERTICAL;
        break;
    case QPrinter::DuplexShortSide:
        mode.dmDuplex = DMDUP_HORIZONTAL;
        break;
    default:
        mode.dmDuplex = DMDUP_SIMPLEX;
        break;
    }
    mode.dmColor = printer.colorMode() == QPrinter::Color ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    mode.dmPrintQuality = ClampShort(printer.resolution(), 1);
    mode.dmYResolution = mode.dmPrintQuality;

    std::string options;
    const QStringList pairs = printer.printEngine()->property(kCupsOptions).toStringList();
    // The list alternates names and values; the bound i + 1 drops a last name without a value.
    // "sides", "one-sided" becomes "sides=one-sided" and a line break.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        options += (pairs[i] + QLatin1Char('=') + pairs[i + 1] + QLatin1Char('\n')).toStdString();
    // Options that are too long are dropped whole, not cut inside a line. This keeps the record
    // within the size that ReadDevModeBlock accepts.
    if (options.size() > kMaxRecordSize - sizeof(DEVMODEA))
        options.clear();
    mode.dmDriverExtra = static_cast<WORD>(options.size());

    record.resize(sizeof(DEVMODEA) + options.size());
    std::memcpy(record.data(), &mode, sizeof mode);
    std::memcpy(record.data() + sizeof mode, options.data(), options.size());
}

// The printer is chosen first and the record applied over it, since a queue brings its own
// defaults with its name. The record must be followed in memory by its dmDriverExtra bytes.
void ToPrinter(const CString& driver, const CString& device, const CString& port, const DEVMODEA* record,
    QPrinter& printer)
{
    if (driver == kPdfDriverName) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(ToQString(port));
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(ToQString(device));
    }
    // From here on each field is judged by its own value, not by dmFields; a value outside the
    // accepted ones leaves the printer's setting as it is.
    if (record == nullptr || record->dmSize != sizeof(DEVMODEA))
        return;

    // Back from tenths of a millimetre: 1005 gives 100.5. ExactMatch keeps Qt from swapping the
    // size for a standard one close to it. A user size with a side of zero or less changes
    // nothing, since DMPAPER_USER is not a known code either.
    if (record->dmPaperSize == DMPAPER_USER && record->dmPaperWidth > 0 && record->dmPaperLength > 0) {
        const QSizeF size(record->dmPaperWidth / 10.0, record->dmPaperLength / 10.0);
        printer.setPageSize(QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    } else if (IsKnownPaperCode(record->dmPaperSize)) {
        printer.setPageSize(QPageSize(QPageSize::id(record->dmPaperSize)));
    }
    if (record->dmOrientation == DMORIENT_PORTRAIT || record->dmOrientation == DMORIENT_LANDSCAPE)
        printer.setPageOrientation(
            record->dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (record->dmCopies >= 1)
        printer.setCopyCount(record->dmCopies);
    if (record->dmCollate == DMCOLLATE_FALSE || record->dmCollate == DMCOLLATE_TRUE)
        printer.setCollateCopies(record->dmCollate == DMCOLLATE_TRUE);
    switch (record->dmDuplex) {
    case DMDUP_SIMPLEX:
        printer.setDuplex(QPrinter::DuplexNone);
        break;
    case DMDUP_VERTICAL:
        printer.setDuplex(QPrinter::DuplexLongSide);
        break;
    case DMDUP_HORIZONTAL:
        printer.setDuplex(QPrinter::DuplexShortSide);
        break;
    default:
        break;
    }
    if (record->dmColor == DMCOLOR_MONOCHROME || record->dmColor == DMCOLOR_COLOR)
        printer.setColorMode(record->dmColor == DMCOLOR_COLOR ? QPrinter::Color : QPrinter::GrayScale);
    // Only positive values are dots per inch; Windows uses negative ones for quality levels such
    // as draft or high.
    if (record->dmPrintQuality > 0)
        printer.setResolution(record->dmPrintQuality);

    if (record->dmDriverExtra > 0) {
        const char* text = reinterpret_cast<const char*>(record) + sizeof(DEVMODEA);
        const QStringList lines =
            QString::fromUtf8(text, record->dmDriverExtra).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList pairs;
        for (const QString& line : lines) {
            // Splits at the first equals sign, so a value may contain more of them: "a=b=c" gives
            // "a" and "b=c". Lines with no sign or no name are skipped.
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals > 0)
                pairs << line.left(equals) << line.mid(equals + 1);
        }
        // With no pairs read, the options the print engine already has stay in place.
        if (!pairs.isEmpty())
            printer.printEngine()->setProperty(kCupsOptions, pairs);
    }
}

// A code is known when Qt maps it to a page size and that size back to the same code. Zero is
// ruled out first, as Qt uses it for sizes without a Windows code, and so is the user size, which
// needs its own width and length.
int IsKnownPaperCode(int code)
{
    if (code <= 0 || code == DMPAPER_USER)
        return 0;
    return QPageSize::windowsId(QPageSize::id(code)) == code ? 1 : 0;
}

// Walks Qt's page size ids, so the codes come in that order, not sorted by number. Ids that share
// a code add it once.
std::vector<WORD> AllPaperCodes()
{
    std::vector<WORD> codes;
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const int code = QPageSize::windowsId(static_cast<QPageSize::PageSizeId>(id));
        if (IsKnownPaperCode(code) && std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(static_cast<WORD>(code));
    }
    return codes;
}

} // namespace PrinterRecord
