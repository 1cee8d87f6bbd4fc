// Printer records in movable blocks, and their conversion to and from a Qt printer.
#pragma once

#include "GlobalMemory.h"
#include "Mfc.h"
#include "PrinterRecords.h"

#include <vector>

class QPrinter;

namespace PrinterRecord {

/// The driver name of the PDF printer, which writes to the file its port names; device "PDF".
inline constexpr const char* kPdfDriverName = "PDF";
/// The driver name of the CUPS queues; the device is the queue's name.
inline constexpr const char* kCupsDriverName = "CUPS";

/// A copy of a device-mode block's record, public part and driver's part: 1, or 0 (out left
/// alone) for a null block, one that cannot be locked, one whose dmSize is not our record's
/// size or whose two sizes exceed 16 bits or the block.
int ReadDevModeBlock(HGLOBAL block, std::vector<BYTE>& record);
/// A new movable zero-filled block holding the bytes; null when none can be made.
HGLOBAL CreateDevModeBlock(const std::vector<BYTE>& record);

/// The three names of a DEVNAMES block: 1, or 0 (the names left alone) for a null block, one
/// that cannot be locked, or one whose header or any name does not end inside it.
int ReadDevNamesBlock(HGLOBAL block, CString& driver, CString& device, CString& port);
/// A new DEVNAMES block (wDefault 0); null when the names do not fit 16-bit offsets.
HGLOBAL CreateDevNamesBlock(const CString& driver, const CString& device, const CString& port);

/// The names and the record of the printer's settings: the PDF printer for PDF output (its
/// file as the port), else the CUPS queue. The record sets orientation, paper (a paper
/// without a Windows code as DMPAPER_USER with its size), copies, collation, duplex, colour
/// and resolution; the queue's job options follow as text lines "name=value".
void FromPrinter(const QPrinter& printer, CString& driver, CString& device, CString& port, std::vector<BYTE>& record);
/// Sets the printer up from the names and the record (null: names only). Values the record
/// does not name validly keep the printer's own.
void ToPrinter(const CString& driver, const CString& device, const CString& port, const DEVMODEA* record,
    QPrinter& printer);

/// The Windows codes of the papers Qt knows (DMPAPER_USER left out), each once.
std::vector<WORD> AllPaperCodes();
/// 1 when Qt knows a paper of that Windows code.
int IsKnownPaperCode(int code);

} // namespace PrinterRecord
