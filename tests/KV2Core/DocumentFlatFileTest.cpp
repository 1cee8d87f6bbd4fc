/*
 * Tests how a drawing document is written to a flat file and read back. Sound files come from
 * SaveDrawData; old and damaged ones are built by OldFlatFile or patched in memory with PutI32At
 * and written out again. The layout they rely on is a version record, a directory made of a count
 * and 24-byte entries, then the section bodies. Loading takes two calls in order, OpenDrawFlatFile
 * and then LoadDrawData, and a document that has a path open for writing keeps other writers out
 * until CloseDrawFlatFile.
 */
#include "DocumentArchiveTestUtil.h"

#include "Draw2dDocumentFile.h"
#include "KV2ArchiveException.h"
#include "KV2FileVersion.h"
#include "Line2dFeature.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using archivetest::Bytes;
using archivetest::RichDocument;
using featuretest::RecordBytes;

namespace {

// A file that cannot be opened gives an empty result, not an error, so a comparison of contents
// also fails when the file has gone.
Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates first, so nothing of a longer earlier file remains. The stream closes on return, which
// puts the bytes on disk before a document opens the path.
void WriteAll(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The bytes of one record of the document.
template <class Write>
Bytes RecordOf(Write write)
{
    return kv2test::StoreBytes(write);
}

// The offset of the directory: right behind the version record.
size_t DirectoryOffset()
{
    // Measured by writing a default version record, because the record holds strings and has no
    // fixed length. It fits files written by SaveDrawData; the hand-built header of OldFlatFile
    // has its own text and need not be as long.
    KV2FileVersion version;
    return kv2test::StoreBytes([&](CArchive& ar) { version.SerializeOld(ar); }).size();
}

// Overwrites four bytes in place, low byte first: 24 becomes 18 00 00 00 in hex. The buffer must
// already reach offset + 4, since nothing here grows it or checks the range.
void PutI32At(Bytes& bytes, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<BYTE>(static_cast<uint32_t>(value) >> (8 * i));
}

// A flat file of an old version built by hand: the paper and a part drawing (file order),
// with the display-order entries given, one line on the paper, and a view-list section that
// must not be read below 1.60.
Bytes OldFlatFile(DWORD version, int32_t first, int32_t second)
{
    RecordBytes head;
    // The minor version is the low word alone, so 0x10032 is written as 1 and 0x32.
    head.Str(KV2FileVersion::kSignature).U32(1).U32(version & 0xFFFF).U32(1).U32(0).U32(0).Str("KV!!");
    std::vector<Bytes> sections(Draw2dDocumentFile::SectionCount);
    sections[0] = RecordOf([](CArchive& ar) {
        KV2ProductVersion().Serialize(ar);
        ar << 0;
    });
    RecordBytes drawings;
    // The last two numbers are the display order, given as positions in the file: 1, 0 shows the
    // part before the paper, while 0, 0 names the paper twice and is no valid order.
    drawings.I32(2).I32(1).I32(1).I32(first).I32(second);
    drawings.I32(1).Str("paper").I32(15).I32(1);
    // The grid's layout depends on the version, so it is produced for the version asked for; the
    // same bytes then serve both drawings.
    Bytes grid = drawingtest::GridRecord(version);
    Bytes out = drawings.Get();
    out.insert(out.end(), grid.begin(), grid.end());
    RecordBytes paper;
    paper.I32(2).I32(1).F64(420).F64(297);
    paper.I32(2).Str("part").I32(15).I32(0);
    out.insert(out.end(), paper.Get().begin(), paper.Get().end());
    out.insert(out.end(), grid.begin(), grid.end());
    RecordBytes part;
    part.I32(0).F64(5).F64(6).F64(1).F64(2).F64(1).F64(2).F64(0).F64(1);
    out.insert(out.end(), part.Get().begin(), part.Get().end());
    sections[14] = out;
    RecordBytes features; // the paper's line (no attribute flag below 2.0); the part has none
    features.I32(FeatureTypeLine).I32(1).I16(1).U32(0).I16(1).I16(1).F64(0).I32(0);
    features.F64(0).F64(0).F64(10).F64(0);
    sections[15] = features.Get();
    DrawViewInfo bogus;
    // A bait: were this section read, the loaded views would hold a layer list with id -1 instead
    // of the two drawings.
    bogus.AddViewInfo(ViewTypeLayerList, -1);
    sections[16] = RecordOf([&](CArchive& ar) { bogus.Serialize(ar, version); });

    Bytes file = head.Get();
    const size_t directory = file.size();
    kv2test::PutInt32(file, Draw2dDocumentFile::SectionCount);
    // The whole directory is reserved with zeros before a body is appended, so file.size() in the
    // loop below is already the final offset of the next section, counted from the start of the
    // file.
    file.resize(file.size() + Draw2dDocumentFile::SectionCount * 24, 0);
    for (int i = 0; i < Draw2dDocumentFile::SectionCount; ++i) {
        const Bytes& s = sections[static_cast<size_t>(i)];
        // Four bytes of count precede the entries, so the entry of section 15 starts 4 + 15 * 24 =
        // 364 bytes into the directory. The offset lies at byte 16 of an entry and the length at
        // byte 20; the first 16 bytes stay zero.
        const size_t entry = directory + 4 + static_cast<size_t>(i) * 24;
        // Must run before the insert below, while the file's size is still the start of this
        // section. A section without bytes gets offset 0 and length 0.
        PutI32At(file, entry + 16, s.empty() ? 0 : static_cast<int32_t>(file.size()));
        PutI32At(file, entry + 20, static_cast<int32_t>(s.size()));
        file.insert(file.end(), s.begin(), s.end());
    }
    return file;
}

// A document whose free disk space is what the test says.
class LowSpaceDocument : public doctest::DocumentProbe {
public:
    ULONGLONG space = 0;

protected:
    // Returns TRUE so that the query itself counts as successful; a save that is refused is then
    // refused for the number, not for a failed query.
    BOOL GetFreeDiskSpace(const CString&, ULONGLONG& available) const override
    {
        available = space;
        return TRUE;
    }
};

// The folder is a member of the fixture, so it outlives the documents and file handles local to a
// test body. Those are gone before QTemporaryDir removes the folder.
class FlatFile : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
    QTemporaryDir dir;
};

} // namespace

// A full round trip at version 2.0. The saving document is not closed first, so the second one
// opens a path that is still held.
TEST_F(FlatFile, WhatIsSavedReadsBackWithItsSettingStyles)
{
    RichDocument doc;
    DrawViewInfo views = RichDocument::Views(doc.part1);
    const std::string path = Path("drawing.kv2");
    ASSERT_EQ(doc.SaveDrawData(path.c_str(), &views), 1);
    EXPECT_EQ(doc.IsOpenDrawFlatFile(), 1);
    EXPECT_EQ(doc.GetDrawFlatFileAccessType(), FileAccessReadWrite);

    doctest::DocumentProbe loaded;
    ASSERT_EQ(loaded.OpenDrawFlatFile(path.c_str(), FileAccessReadWrite), 1);
    KV2FileVersion version;
    ASSERT_EQ(loaded.GetDrawFileVersion(version), 1);
    EXPECT_EQ(version.GetVersionNumber(), 0x20000u);
    DrawViewInfo loadedViews;
    ASSERT_EQ(loaded.LoadDrawData(&loadedViews), 1);

    const DWORD v = 0x20000;
    // Both documents are serialized again at the same version and the bytes compared, which covers
    // the stored fields without a getter for each. A mismatch tells that something differs, not
    // which style it was.
    auto styles = [&](Draw2dDocument& d) {
        return RecordOf([&](CArchive& ar) {
            d.SerializeGeneralFeatureSettingStyles(ar, v);
            d.SerializePointMarkerSettingStyles(ar, v);
            d.SerializeTextSettingStyles(ar, v);
            d.SerializeLeadSettingStyles(ar, v);
            d.SerializeBalloonSettingStyles(ar, v);
            d.SerializeDimensionSettingStyles(ar, v);
            d.SerializeHatchSettingStyles(ar, v);
        });
    };
    EXPECT_EQ(styles(loaded), styles(doc));
    auto tables = [&](Draw2dDocument& d) {
        return RecordOf([&](CArchive& ar) {
            d.SerializeDrawData(ar, v);
            d.SerializeLayerTable(ar);
            d.SerializeComponentDefineTable(ar, v);
            d.SerializeTextSetting(ar, v);
            d.SerializePlotSetting(ar, v);
        });
    };
    EXPECT_EQ(tables(loaded), tables(doc));
    // The flat file holds no pattern table: the hatch of a user pattern cannot come back.
    EXPECT_EQ(loaded.GetFeatureCount(), doc.GetFeatureCount() - 1);
    EXPECT_EQ(loaded.GetActiveDrawingID(), doc.part1);
    EXPECT_EQ(loadedViews.GetViewInfoCount(), 3);
    EXPECT_EQ(loaded.CloseDrawFlatFile(), 1);
    // A second close finds nothing open and answers 0.
    EXPECT_EQ(loaded.CloseDrawFlatFile(), 0);
}

TEST_F(FlatFile, ASectionOfLengthZeroLeavesItsRecordAsItWas)
{
    RichDocument doc;
    const std::string path = Path("drawing.kv2");
    ASSERT_EQ(doc.SaveDrawData(path.c_str(), nullptr), 1);
    doc.CloseDrawFlatFile();
    Bytes bytes = ReadAll(path);
    // Section 13's length lies 4 + 13 * 24 + 20 = 336 bytes into the directory. Its offset and
    // body stay as they were, so the zero length alone must make the loader skip it.
    PutI32At(bytes, DirectoryOffset() + 4 + 13 * 24 + 20, 0); // the hatch setting
    WriteAll(path, bytes);

    doctest::DocumentProbe loaded;
    HatchSetting before = *loaded.GetHatchSetting();
    // The value is set before loading, so finding 0.25 afterwards shows that the load neither read
    // the section nor reset the setting.
    before.SetTransparency(0.25f);
    loaded.Hatch() = before;
    ASSERT_EQ(loaded.OpenDrawFlatFile(path.c_str(), FileAccessReadOnly), 1);
    ASSERT_EQ(loaded.LoadDrawData(nullptr), 1);
    EXPECT_FLOAT_EQ(loaded.GetHatchSetting()->GetTransparency(), 0.25f);
}

TEST_F(FlatFile, OldFilesTakeTheDisplayOrderAndBuildTheViewsFromTheDrawings)
{
    // 0x32 is 50 and 0x3B is 59, so these are 1.50 and 1.59, the latter just below the 1.60 from
    // which the view section counts.
    for (DWORD version : {0x10032u, 0x1003Bu}) {
        SCOPED_TRACE(version);
        const std::string path = Path("old.kv2");
        WriteAll(path, OldFlatFile(version, 1, 0));
        doctest::DocumentProbe doc;
        ASSERT_EQ(doc.OpenDrawFlatFile(path.c_str(), FileAccessReadWrite), 1);
        DrawViewInfo views;
        ASSERT_EQ(doc.LoadDrawData(&views), 1);
        CDWordArray order;
        doc.GetDrawingDisplayOrderList(order);
        ASSERT_EQ(order.GetSize(), 2);
        EXPECT_EQ(order[0], 1u) << "the second drawing of the file comes first";
        EXPECT_EQ(doc.GetDrawingFeatureByID(1)->IsPartFeature(), 1);
        EXPECT_EQ(doc.GetDrawingFeatureByID(0)->IsPaperFeature(), 1);
        EXPECT_EQ(doc.GetDrawingFeatureByID(0)->GetFeatureCount(), 1);
        EXPECT_EQ(doc.GetActiveDrawingID(), 1);
        // The view section is not read: the views are the drawings', in file order.
        ASSERT_EQ(views.GetViewInfoCount(), 2);
        EXPECT_EQ(views.GetViewType(0), ViewTypePaper);
        EXPECT_EQ(views.GetViewID(0), 0);
        EXPECT_EQ(views.GetViewType(1), ViewTypePartDrawing);
        EXPECT_EQ(views.GetViewID(1), 1);
        EXPECT_EQ(views.GetCurrentView(), 1);
        doc.CloseDrawFlatFile();
    }
}

// Opening succeeds for both files, as the header and directory are complete; the damage shows in
// LoadDrawData, which throws. The document must then be empty, with no drawing or feature record
// left from a partial load.
TEST_F(FlatFile, DamagedFilesAreRefused)
{
    const std::string path = Path("bad.kv2");
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes repeated = OldFlatFile(0x10032, 0, 0);
    Bytes outside = OldFlatFile(0x10032, 1, 0);
    {
        // Section 15's offset far beyond the file.
        RecordBytes head;
        // The header is rebuilt with the same fields as in OldFlatFile, just to learn its length
        // and so where the directory starts.
        head.Str(KV2FileVersion::kSignature).U32(1).U32(0x32).U32(1).U32(0).U32(0).Str("KV!!");
        // The offset is 15 below the largest signed 32-bit value, and the section's four
        // coordinates alone take 32 bytes, so offset plus length does not fit in 32 signed bits. A
        // range check has to cope with that sum.
        PutI32At(outside, head.Get().size() + 4 + 15 * 24 + 16, 0x7FFFFFF0);
    }
    const Case cases[] = {{"display order not a permutation", repeated}, {"section outside the file", outside}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(path, c.bytes);
        doctest::DocumentProbe doc;
        ASSERT_EQ(doc.OpenDrawFlatFile(path.c_str(), FileAccessReadOnly), 1);
        const kv2test::Raised raised = kv2test::Catch<CKV2ArchiveException>([&]() { doc.LoadDrawData(nullptr); });
        EXPECT_EQ(raised.kind, 1);
        EXPECT_EQ(doc.GetDrawingFeatureCount(), 0);
        EXPECT_EQ(doc.GetFeatureRecordTable()->GetRecordCount(), 0);
    }
}

// Two kinds of refusal: a file with the right signature but a cut-off directory makes the open
// return 0, while a foreign signature makes it throw notKV2File. Neither leaves the document open.
TEST_F(FlatFile, OpeningRefusesWhatIsNoDrawingOrTooShort)
{
    const std::string path = Path("short.kv2");
    RecordBytes head;
    head.Str(KV2FileVersion::kSignature).U32(2).U32(0).U32(2).U32(0).U32(0).Str("KV!! Ver2.0").I32(24);
    WriteAll(path, head.Get()); // a directory of 24 entries and no bytes for them
    doctest::DocumentProbe doc;
    EXPECT_EQ(doc.OpenDrawFlatFile(path.c_str(), FileAccessReadWrite), 0);
    EXPECT_EQ(doc.IsOpenDrawFlatFile(), 0);
    EXPECT_EQ(doc.OpenDrawFlatFile(path.c_str(), FileAccessReadWrite), 0) << "the object stays until closed";
    // Answers 0 because no file was open, yet it is needed: it drops the object kept from the
    // failed open, so that the next open looks at the new file.
    EXPECT_EQ(doc.CloseDrawFlatFile(), 0);
    EXPECT_EQ(doc.LoadDrawData(nullptr), 0);

    RecordBytes foreign;
    foreign.Str("Other Draw").U32(2).U32(0);
    WriteAll(path, foreign.Get());
    const kv2test::Raised raised =
        kv2test::Catch<CKV2ArchiveException>([&]() { doc.OpenDrawFlatFile(path.c_str(), FileAccessReadWrite); });
    EXPECT_EQ(raised.kind, 2);
    EXPECT_EQ(raised.cause, CKV2ArchiveException::notKV2File);
    EXPECT_EQ(doc.IsOpenDrawFlatFile(), 0);
}

TEST_F(FlatFile, AFileLockedByAnotherWriterOpensReadOnlyAndIsNotSavedOver)
{
    RichDocument doc;
    const std::string path = Path("locked.kv2");
    ASSERT_EQ(doc.SaveDrawData(path.c_str(), nullptr), 1);
    doc.CloseDrawFlatFile();
    const Bytes before = ReadAll(path);

    CFile other;
    // Denies writing but not reading, so the document can still fall back to read-only access and
    // ReadAll can compare the contents at the end.
    ASSERT_TRUE(other.Open(path.c_str(), CFile::modeReadWrite | CFile::shareDenyWrite));
    doctest::DocumentProbe second;
    // Asking for read-write still succeeds here; a caller learns of the downgrade from
    // GetDrawFlatFileAccessType, not from the result.
    ASSERT_EQ(second.OpenDrawFlatFile(path.c_str(), FileAccessReadWrite), 1);
    EXPECT_EQ(second.GetDrawFlatFileAccessType(), FileAccessReadOnly);
    ASSERT_EQ(second.LoadDrawData(nullptr), 1);
    EXPECT_EQ(second.SaveDrawData(path.c_str(), nullptr), 0);
    // A new document saving to the locked path is refused as well.
    doctest::DocumentProbe third;
    EXPECT_EQ(third.SaveDrawData(path.c_str(), nullptr), 0);
    EXPECT_EQ(ReadAll(path), before);
}

// Covers too little disk space, a missing folder and a path that is itself a folder. In each case
// the save answers 0, and the file already there keeps its three bytes.
TEST_F(FlatFile, FailedSavesTouchNoFile)
{
    RichDocument doc;
    const std::string path = Path("kept.kv2");
    WriteAll(path, Bytes{1, 2, 3});
    LowSpaceDocument low;
    low.space = 10;
    EXPECT_EQ(low.SaveDrawData(path.c_str(), nullptr), 0);
    EXPECT_EQ(ReadAll(path), (Bytes{1, 2, 3}));
    EXPECT_EQ(low.IsOpenDrawFlatFile(), 0);

    EXPECT_EQ(doc.SaveDrawData(Path("missing/folder.kv2").c_str(), nullptr), 0);
    EXPECT_EQ(doc.SaveDrawData(dir.path().toStdString().c_str(), nullptr), 0);
    // Nothing is left behind in the folder but the file that was there.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(FlatFile, SavingToTheOpenPathReplacesTheFileWhole)
{
    RichDocument doc;
    const std::string path = Path("again.kv2");
    // The old content is far longer than the drawing, so a save that wrote over it without cutting
    // the rest would leave 200000 bytes and fail the size check.
    WriteAll(path, Bytes(200000, 0x55));
    ASSERT_EQ(doc.SaveDrawData(path.c_str(), nullptr), 1);
    const Bytes first = ReadAll(path);
    EXPECT_LT(first.size(), 200000u);
    const Line2dFeature line = docfeaturetest::MakeLine(0, 0, 9, 9, static_cast<int>(doc.layerA));
    doc.AddFeature(&line, doc.GetPaperFeature(), 0);
    // The document still holds the path open from its first save, so this one has to replace a
    // file under its own lock and hold the lock again afterwards.
    ASSERT_EQ(doc.SaveDrawData(path.c_str(), nullptr), 1);
    EXPECT_GT(ReadAll(path).size(), first.size());
    EXPECT_EQ(doc.GetDrawFlatFileAccessType(), FileAccessReadWrite);
    // The file stays locked against other writers.
    CFile other;
    EXPECT_FALSE(other.Open(path.c_str(), CFile::modeReadWrite | CFile::shareDenyWrite));
    doc.CloseDrawFlatFile();
    EXPECT_TRUE(other.Open(path.c_str(), CFile::modeReadWrite | CFile::shareDenyWrite));
}
