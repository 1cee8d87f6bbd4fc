// The old flat drawing file: a directory of sections, each one record of the archive.
#include "Draw2dDocument.h"

#include "AtomicFile.h"
#include "Draw2dDocumentFile.h"
#include "Draw2dDocumentLoad.h"
#include "DrawViewInfo.h"
#include "DrawingFeatureBase.h"
#include "FileTool.h"
#include "KV2FileVersion.h"
#include "KV2ProductVersion.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

namespace {

// From this version on the drawings carry their ids and the features follow the display
// order; below it the drawings section holds the display order and the view index.
constexpr DWORD kVersionDrawingIDs = 0x1003C;
// The view list section is read above this version.
constexpr DWORD kVersionViewSection = 0x1003B;
// Position of the view list in the directory. For versions up to kVersionViewSection the loader
// passes over this index even when the directory lists it.
constexpr int kViewSection = 16;
// The style sections run from here to 23. A directory that stops before them still loads.
constexpr int kFirstStylesSection = 17;
// The least a drawing entry takes: type, name length and state, with the display-order entry
// and the feature count below 1.60, else with the id.
constexpr ULONGLONG kMinNumberedEntrySize = 4 + 4 + 1 + 4 + 4;
constexpr ULONGLONG kMinDrawingEntrySize = 4 + 4 + 1 + 4;

// Reads an entry count and tests it before anything is sized by it. A negative count throws, and
// the archive is then asked for count times the least entry size: 1000 drawings of at least 13
// bytes each ask for 13000 bytes.
int32_t ReadCount(CArchive& ar, ULONGLONG minEntrySize)
{
    int32_t count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    // The cast comes before the multiplication so that the product is formed in 64 bits; a count
    // near INT32_MAX times 17 would not fit in 32.
    ar.CheckAvailable(static_cast<ULONGLONG>(count) * minEntrySize);
    return count;
}

} // namespace

// Returns 0 while a flat file object is already held. The object stays in m_flatFile whatever Open
// returns, so CloseDrawFlatFile has to run before another attempt.
int Draw2dDocument::OpenDrawFlatFile(const CString& path, FileAccessType access)
{
    if (m_flatFile)
        return 0;
    m_flatFile = std::make_unique<Draw2dDocumentFile>();
    return m_flatFile->Open(path, access);
}

int Draw2dDocument::CloseDrawFlatFile()
{
    if (!m_flatFile)
        return 0;
    // The result is kept first because the object goes next, whatever Close answered.
    const int result = m_flatFile->Close();
    m_flatFile.reset();
    return result;
}

int Draw2dDocument::IsOpenDrawFlatFile() const
{
    // Holding the object is not enough: it must also report its file as open.
    return m_flatFile && m_flatFile->IsOpen() ? 1 : 0;
}

int Draw2dDocument::GetDrawFileVersion(KV2FileVersion& version) const
{
    // Without a flat file object the caller's version is left untouched. The test is for the
    // object only, not for an open file.
    if (!m_flatFile)
        return 0;
    version = m_flatFile->m_version;
    return 1;
}

FileAccessType Draw2dDocument::GetDrawFlatFileAccessType() const
{
    return m_flatFile ? m_flatFile->m_accessType : FileAccessNone;
}

// Replaces the document's contents with those of the open flat file. The document is emptied
// before the check for an open file, so a call without one returns 0 and leaves it empty. Any
// exception while reading empties it again, and the caller gets an archive, version, file or
// memory exception.
int Draw2dDocument::LoadDrawData(DrawViewInfo* views)
{
    ClearAllObjects();
    if (!IsOpenDrawFlatFile())
        return 0;
    CFile& file = *m_flatFile->m_file;
    const std::vector<Draw2dDocumentFile::SectionEntry>& directory = m_flatFile->m_directory;
    const DWORD version = m_flatFile->m_version.GetVersionNumber();
    return RunGuardedLoad(
        [&]() {
            const ULONGLONG fileSize = file.GetLength();
            // Last index the directory must list: 16 when the version has a view section,
            // otherwise 15.
            const int last = version > kVersionViewSection ? kViewSection : kViewSection - 1;
            for (int index = 0; index < Draw2dDocumentFile::SectionCount; ++index) {
                if (index == kViewSection && version <= kVersionViewSection)
                    continue;
                if (static_cast<size_t>(index) >= directory.size()) {
                    // The style sections are optional; the others must be listed.
                    if (index > last)
                        break;
                    // RunGuardedLoad is called with convertOthers set, so this reaches the caller
                    // as a generic archive exception.
                    AfxThrowInvalidArgException();
                }
                const Draw2dDocumentFile::SectionEntry& entry = directory[static_cast<size_t>(index)];
                // An empty section is not read, so its part of the document stays as
                // ClearAllObjects left it.
                if (entry.length <= 0)
                    continue;
                // A section is read only inside its own bytes, which lie inside the file.
                if (entry.offset < 0 ||
                    static_cast<ULONGLONG>(entry.offset) + static_cast<ULONGLONG>(entry.length) > fileSize)
                    AfxThrowArchiveException(CArchiveException::endOfFile);
                // Each section gets its own buffer and archive. A reader that stops short of the
                // section's end therefore cannot shift the start of the next one.
                std::vector<BYTE> bytes(static_cast<size_t>(entry.length));
                file.Seek(entry.offset, CFile::begin);
                if (file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
                    AfxThrowArchiveException(CArchiveException::endOfFile);
                // The memory file works directly on the vector's storage and does not own it, so
                // bytes has to be declared first and outlive both the file and the archive.
                CMemFile section(bytes.data(), static_cast<UINT>(bytes.size()));
                // With bNoFlushOnDelete the destructor does not close the archive when an
                // exception unwinds through here; the normal path closes it explicitly below.
                CArchive ar(&section, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
                ar.SetFiniteValuesOnly(TRUE);
                SerializeFlatSection(index, ar, version, views);
                ar.Close();
            }
            // Part-drawing views whose drawing is missing go.
            if (views && views->GetViewInfoCount() > 0) {
                // Walks backwards so that a removal does not shift the entries still to be
                // visited.
                for (int i = views->GetViewInfoCount() - 1; i >= 0; --i) {
                    if (views->GetViewType(i) != ViewTypePartDrawing)
                        continue;
                    const DrawingFeatureBase* drawing = GetDrawingFeature(static_cast<int>(views->GetViewID(i)));
                    if (drawing == nullptr || !drawing->IsPartFeature())
                        views->RemoveViewInfo(i);
                }
                // Removals can leave the current index past the end: with 3 views, current 2 and
                // one removed, 2 >= 2 resets it to 0.
                if (views->GetCurrentView() >= views->GetViewInfoCount())
                    views->SetCurrentView(0);
            }
            // Both calls work on the complete document, so they come after the last section.
            // LoadRecord's answer is the result of the load.
            CheckFeatureLayer();
            return LoadRecord();
        },
        [this]() { ClearAllObjects(); }, true);
}

// One entry point per section, in either direction.
void Draw2dDocument::SerializeFlatSection(int index, CArchive& ar, DWORD version, DrawViewInfo* views)
{
    // The case numbers are positions in the file's directory; renumbering them would hand the
    // sections of existing files to the wrong serializers. Loading and saving both go in ascending
    // order, which section 15 needs because it fills the drawings that section 14 creates.
    switch (index) {
    case 0:
        SerializeOldDrawFileInfo(ar);
        break;
    case 1:
        SerializeDrawData(ar, version);
        break;
    case 2:
        SerializeColorTable(ar);
        break;
    case 3:
        SerializeLineTypeTable(ar);
        break;
    case 4:
        SerializeLineWidthTable(ar);
        break;
    case 5:
        SerializeLayerTable(ar);
        break;
    case 6:
        SerializeComponentDefineTable(ar, version);
        break;
    case 7:
        SerializePlotSetting(ar, version);
        break;
    case 8:
        SerializePointMarkerSetting(ar, version);
        break;
    case 9:
        SerializeTextSetting(ar, version);
        break;
    case 10:
        SerializeLeadSetting(ar, version);
        break;
    case 11:
        SerializeBalloonSetting(ar, version);
        break;
    case 12:
        SerializeDimensionSetting(ar, version);
        break;
    case 13:
        SerializeHatchSetting(ar, version);
        break;
    case 14:
        SerializeOldDrawingFeature(ar, version, views);
        break;
    case 15:
        SerializeOldShapeFeature(ar, version);
        break;
    // Without a caller's list a local one stands in: loading reads the section into it and drops
    // it, and saving writes an empty list.
    case kViewSection: {
        DrawViewInfo none;
        (views ? views : &none)->Serialize(ar, version);
        break;
    }
    case kFirstStylesSection:
        SerializeGeneralFeatureSettingStyles(ar, version);
        break;
    case 18:
        SerializePointMarkerSettingStyles(ar, version);
        break;
    case 19:
        SerializeTextSettingStyles(ar, version);
        break;
    case 20:
        SerializeLeadSettingStyles(ar, version);
        break;
    case 21:
        SerializeBalloonSettingStyles(ar, version);
        break;
    case 22:
        SerializeDimensionSettingStyles(ar, version);
        break;
    case 23:
        SerializeHatchSettingStyles(ar, version);
        break;
    // An index without a serializer writes nothing. Saving then records length 0 for it, which the
    // loader skips.
    default:
        break;
    }
}

void Draw2dDocument::SerializeOldDrawFileInfo(CArchive& ar)
{
    m_productVersion->Serialize(ar);
    // A fixed 32-bit slot after the product version: written as 0, and read only to step over it.
    int32_t reserved = 0;
    if (ar.IsStoring())
        ar << reserved;
    else
        ar >> reserved;
}

// Storing always writes the layout with ids: count, active drawing, then type and record of each
// drawing in display order. Loading also accepts the numbered layout of versions below
// kVersionDrawingIDs, which puts the current view index and the display order ahead of the
// records.
void Draw2dDocument::SerializeOldDrawingFeature(CArchive& ar, DWORD version, DrawViewInfo* views)
{
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_drawings.size()) << static_cast<int32_t>(m_activeDrawingID);
        for (DrawingFeatureBase* drawing : m_drawings) {
            // The type precedes the record because the loader needs it to create the object that
            // reads the rest.
            ar << static_cast<int32_t>(drawing->GetDrawingType());
            drawing->SerializeDrawingFeature(ar, version);
        }
        return;
    }
    DeleteAllDrawingFeatures();
    const bool numbered = version < kVersionDrawingIDs;
    // Checked here, before order and seen are sized by the count.
    const int32_t count = ReadCount(ar, numbered ? kMinNumberedEntrySize : kMinDrawingEntrySize);
    int32_t activeID = -1;
    ar >> activeID;
    int32_t currentView = 0;
    std::vector<int32_t> order;
    if (numbered) {
        ar >> currentView;
        order.resize(static_cast<size_t>(count));
        std::vector<bool> seen(static_cast<size_t>(count), false);
        // Entries are zero-based positions in the file: 2, 0, 1 shows the third drawing first.
        // Being in range and without repeats, count entries form a permutation, so each drawing in
        // read is released exactly once further down.
        for (int32_t& entry : order) {
            ar >> entry;
            // The display order names every drawing once.
            if (entry < 0 || entry >= count || seen[static_cast<size_t>(entry)])
                AfxThrowArchiveException(CArchiveException::genericException);
            seen[static_cast<size_t>(entry)] = true;
        }
    }
    std::vector<LoadedDrawing> read;
    std::unordered_set<int> ids;
    for (int32_t i = 0; i < count; ++i) {
        int32_t type = 0;
        ar >> type;
        // Owned by the smart pointer until the whole section is read, so a throw at a later
        // drawing destroys the earlier ones together with their features.
        LoadedDrawing drawing(DrawingFeatureBase::CreateObject(static_cast<DrawingType>(type)));
        if (!drawing)
            AfxThrowArchiveException(CArchiveException::genericException);
        drawing->SerializeDrawingFeature(ar, version);
        // Numbered files store no id, so the position in the file becomes the id. The views built
        // below and SerializeOldShapeFeature look drawings up by it.
        if (numbered)
            drawing->SetDrawingID(i);
        // Lookups go by id, so two drawings with the same id make the file invalid.
        if (!ids.insert(drawing->GetDrawingID()).second)
            AfxThrowArchiveException(CArchiveException::genericException);
        read.push_back(std::move(drawing));
    }
    if (numbered) {
        DrawViewInfo none;
        DrawViewInfo* list = views ? views : &none;
        // Versions below 0x1003C are exactly those without a view section, so the list is built
        // here, one view per drawing in file order and not in display order.
        for (const LoadedDrawing& drawing : read)
            list->AddViewInfo(drawing->IsPaperFeature() ? ViewTypePaper : ViewTypePartDrawing, drawing->GetDrawingID());
        list->SetCurrentView(currentView);
        // Drawings move to the document in display order but keep their file positions as ids:
        // order 2, 0, 1 leaves m_drawings with ids 2, 0, 1.
        for (int32_t entry : order)
            m_drawings.push_back(read[static_cast<size_t>(entry)].release());
    } else {
        for (LoadedDrawing& drawing : read)
            m_drawings.push_back(drawing.release());
    }
    FinishLoadedDrawings(activeID);
}

// Three layouts when loading: below 0x1003C the blocks go by drawing id without a count, at
// exactly 0x1003C they follow m_drawings without a count, and above it they follow m_drawings and
// carry a count.
void Draw2dDocument::SerializeOldShapeFeature(CArchive& ar, DWORD version)
{
    // Files of this library are written at the current version, whose drawing records hold
    // no feature count: each block then carries its own count.
    const bool counted = version > kVersionDrawingIDs;
    if (ar.IsStoring()) {
        for (DrawingFeatureBase* drawing : m_drawings) {
            if (counted)
                drawing->SerializeShapeFeature(ar, version);
            else
                drawing->SerializeOldShapeFeature(ar, version);
        }
        return;
    }
    if (version < kVersionDrawingIDs) {
        // The blocks follow the drawings as they stood in the file, which numbered them.
        for (int id = 0; id < static_cast<int>(m_drawings.size()); ++id) {
            // Looked up by id because m_drawings is already in display order; its index would give
            // the wrong drawing whenever the two orders differ.
            DrawingFeatureBase* drawing = GetDrawingFeature(id);
            if (drawing == nullptr)
                AfxThrowArchiveException(CArchiveException::genericException);
            drawing->SerializeOldShapeFeature(ar, version);
        }
        return;
    }
    for (DrawingFeatureBase* drawing : m_drawings) {
        if (counted)
            drawing->SerializeShapeFeature(ar, version);
        else
            drawing->SerializeOldShapeFeature(ar, version);
    }
}

BOOL Draw2dDocument::GetFreeDiskSpace(const CString& path, ULONGLONG& available) const
{
    return FileTool::GetDiskFreeSpaceA(path, &available, nullptr, nullptr);
}

// Builds the file in memory, writes it beside the target and then swaps it in. Each refusal
// returns 0 before m_flatFile is touched, though CompressDrawData has already run by then. On
// success the document holds the new file with read-write access.
int Draw2dDocument::SaveDrawData(const CString& path, DrawViewInfo* views)
{
    CompressDrawData();
    const bool samePath = IsOpenDrawFlatFile() && m_flatFile->m_path.CompareNoCase(path) == 0;
    // A file opened without write access cannot be saved over itself; saving to a different path
    // is still allowed.
    if (samePath && m_flatFile->m_accessType != FileAccessReadWrite)
        return 0;
    const std::string native = CStringToUtf8(path);

    // The whole file in memory first.
    KV2FileVersion fileVersion;
    KV2FileVersion::GetCurrentFileVersion(fileVersion);
    const DWORD version = fileVersion.GetVersionNumber();
    std::vector<Draw2dDocumentFile::SectionEntry> directory = Draw2dDocumentFile::MakeDirectory();
    CMemFile data(1024);
    {
        CArchive ar(&data, CArchive::store, 4096);
        fileVersion.SerializeOld(ar);
        // The archive buffers its output, so without a flush the position in data would lag behind
        // what was written. The same holds for the flush after each section below.
        ar.Flush();
        const ULONGLONG directoryPosition = data.GetPosition();
        // A placeholder that reserves the directory's room; the real offsets are known only after
        // the sections are written.
        Draw2dDocumentFile::WriteDirectory(ar, directory);
        ar.Flush();
        for (int index = 0; index < Draw2dDocumentFile::SectionCount; ++index) {
            const ULONGLONG start = data.GetPosition();
            SerializeFlatSection(index, ar, version, views);
            ar.Flush();
            const ULONGLONG end = data.GetPosition();
            // Offsets and lengths are 32-bit.
            if (end > static_cast<ULONGLONG>(INT32_MAX))
                return 0;
            directory[static_cast<size_t>(index)].offset = static_cast<int32_t>(start);
            directory[static_cast<size_t>(index)].length = static_cast<int32_t>(end - start);
        }
        // The same entries are written again over the placeholder, now with their offsets and
        // lengths. The archive was flushed after the last section, so no section bytes are left to
        // land here.
        data.Seek(static_cast<LONGLONG>(directoryPosition), CFile::begin);
        Draw2dDocumentFile::WriteDirectory(ar, directory);
        ar.Close();
    }
    // Taken from the length and not the position, which now stands just behind the directory.
    const ULONGLONG length = data.GetLength();

    ULONGLONG available = 0;
    // A failed query does not stop the save; only a known shortage does.
    if (GetFreeDiskSpace(path, available) && available < length)
        return 0;
    if (!samePath) {
        // A target that another writer holds stays as it is.
        CFile probe;
        CFileException error;
        // Only a sharing violation or denied access refuses the save. A target that does not exist
        // yet fails with another cause and goes on. The probe closes at the end of this block,
        // before the replacement starts.
        if (!probe.Open(native.c_str(), CFile::modeReadWrite | CFile::shareDenyWrite, &error) &&
            (error.m_cause == CFileException::sharingViolation || error.m_cause == CFileException::accessDenied))
            return 0;
    }

    // Written beside the target and renamed over it, so that a failure leaves it whole.
    auto file = std::make_unique<CAtomicFile>();
    if (!file->BeginReplace(native.c_str()))
        return 0;
    try {
        // The check after each section keeps the length within INT32_MAX, so the cast to UINT
        // loses nothing.
        file->Write(data.GetBufferPtr(), static_cast<UINT>(length));
    } catch (CFileException* e) {
        e->Delete();
        return 0; // the destructor removes the temporary file
    }
    if (!file->CommitReplace())
        return 0;

    if (!m_flatFile)
        m_flatFile = std::make_unique<Draw2dDocumentFile>();
    // The previous file is let go only after the commit, so a failed save leaves it in place. The
    // fields set below are the ones LoadDrawData and GetDrawFileVersion read.
    m_flatFile->Close();
    m_flatFile->m_file = std::move(file);
    m_flatFile->m_path = path;
    m_flatFile->m_accessType = FileAccessReadWrite;
    m_flatFile->m_version = fileVersion;
    m_flatFile->m_directory = std::move(directory);
    return 1;
}
