#pragma once

// The fuzz harness of the drawing archive: loads bytes from memory into a fresh document.
// Only the archive's exceptions end a load cleanly, and after one the document must hold no
// drawing and no record. Shared by the libFuzzer entry and the replay test.

#include "Draw2dDocument.h"
#include "DrawViewInfo.h"
#include "../FixedTextMeasurer.h"
#include "KV2ArchiveException.h"
#include "Mfc.h"

#include <cstddef>
#include <cstdint>

namespace kv2fuzz {

enum LoadOutcome : int {
    Loaded = 0,
    Refused = 1, // an archive or version exception, the document left empty
    Finding = 2, // anything else: another exception, or a document not emptied
};

inline LoadOutcome LoadDocumentArchive(const uint8_t* data, size_t size)
{
    FixedTextMeasurer measurer; // for the loaded texts, while the load lasts
    Draw2dDocument doc;
    DrawViewInfo views;
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    LoadOutcome outcome = Finding;
    try {
        CArchive ar(&file, CArchive::load);
        outcome = doc.LoadFromArchive(ar, &views) == 1 ? Loaded : Refused;
    } catch (CArchiveException* e) {
        e->Delete();
        outcome = Refused;
    } catch (CKV2ArchiveException* e) {
        e->Delete();
        outcome = Refused;
    } catch (CException* e) {
        e->Delete();
        return Finding;
    } catch (...) {
        return Finding;
    }
    if (outcome == Refused && (doc.GetDrawingFeatureCount() != 0 || doc.GetNextFeatureRecordID(-1) != -1))
        return Finding;
    return outcome;
}

} // namespace kv2fuzz
