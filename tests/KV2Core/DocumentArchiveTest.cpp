/*
 * Checks how Draw2dDocument saves to and loads from an archive, with documents and hand-made older
 * archives held in memory. A test typically builds bytes with Save, SmallArchive or OldArchive,
 * damages them if need be, loads them into a second document and looks at the exception kind and
 * cause that Load reports. Two rules run through the tests: an intact file comes back byte for
 * byte, and a refused one leaves the document with no drawings and no feature records. The last
 * test covers CompressDrawData, which renumbers records without going through a file.
 */
#include "DocumentArchiveTestUtil.h"

#include "FeatureRecordTable.h"
#include "HatchPatternTable.h"
#include "KV2ArchiveException.h"
#include "KV2FileVersion.h"
#include "LayerFeatureTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

using archivetest::Bytes;
using archivetest::Load;
using archivetest::OldArchive;
using archivetest::RichDocument;
using archivetest::Save;

namespace {

// Walks the record ids, where -1 both starts the walk and marks its end, and counts the features
// per type code. The number of keys therefore tells how many different types the document holds.
std::map<int, int> TypeCounts(const Draw2dDocument& doc)
{
    std::map<int, int> counts;
    for (int id = doc.GetNextFeatureRecordID(-1); id != -1; id = doc.GetNextFeatureRecordID(id))
        ++counts[doc.GetFeatureType(id)];
    return counts;
}

// Copied into a vector so that the orders of two documents can be compared with EXPECT_EQ.
std::vector<DWORD> DisplayOrder(const Draw2dDocument& doc)
{
    CDWordArray ids;
    doc.GetDrawingDisplayOrderList(ids);
    return std::vector<DWORD>(ids.GetData(), ids.GetData() + ids.GetSize());
}

// Every live feature of every drawing is the stored feature of its own record.
void ExpectEveryFeatureRecorded(const Draw2dDocument& doc)
{
    int features = 0;
    for (int i = 0; i < doc.GetDrawingFeatureCount(); ++i) {
        // There is no access by index, so drawing i is reached by starting at the first and
        // stepping on i times: for i = 2 the call with -1 gives the first drawing and two more
        // steps give the third.
        const DrawingFeatureBase* drawing = doc.GetNextDrawingFeatureByDisplayOrder(-1);
        for (int skip = 0; skip < i; ++skip)
            drawing = doc.GetNextDrawingFeatureByDisplayOrder(drawing->GetDrawingID());
        for (int pos = drawing->GetNextFeaturePosition(-1); pos != -1; pos = drawing->GetNextFeaturePosition(pos)) {
            const Feature2dBase* feature = drawing->GetFeature(pos);
            // A fatal assertion returns from this helper only, and the calling test goes on.
            ASSERT_NE(feature->GetRecordID(), -1);
            EXPECT_EQ(doc.GetFeature(feature->GetRecordID()), feature);
            ++features;
        }
    }
    // The loop shows that each feature it reaches has its own record; the total shows that the
    // document counts no feature that the drawings do not reach.
    EXPECT_EQ(features, doc.GetFeatureCount());
}

int RecordCount(doctest::DocumentProbe& doc)
{
    return doc.GetFeatureRecordTable()->GetRecordCount();
}

// Kept to one layer, one line and one view, because two tests load it again for each of its bytes.
Bytes SmallArchive()
{
    doctest::DocumentProbe doc;
    const long layer = doc.Layers().AddLayer(-1, "L", LayerFeatureStateEditable);
    const Line2dFeature line = docfeaturetest::MakeLine(0, 0, 10, 0, layer);
    doc.AddFeature(&line, doc.GetPaperFeature(), 0);
    DrawViewInfo views;
    views.AddViewInfo(ViewTypePaper, 0);
    views.SetCurrentView(0);
    return Save(doc, &views);
}

// The offset of the drawings record: the archive of the document without it, less its view
// list.
struct DrawingsRecord {
    Bytes head;  // everything before the drawings record
    Bytes views; // the view list after it
};

// Relies on the drawings record and the view list being the last two parts of an archive, and on
// each having the same bytes when stored alone. Their sizes are taken off the end: 5000 bytes with
// a drawings record of 1200 and a list of 40 leave a head of 3760. The views must not be null, as
// they are stored separately here.
DrawingsRecord SplitAtDrawings(Draw2dDocument& doc, DrawViewInfo* views)
{
    const Bytes whole = Save(doc, views);
    const Bytes drawings = kv2test::StoreBytes([&](CArchive& ar) { doc.SerializeDrawingFeature(ar, 0x20000); });
    const Bytes list = kv2test::StoreBytes([&](CArchive& ar) { views->Serialize(ar, 0x20000); });
    DrawingsRecord r;
    r.head.assign(whole.begin(), whole.end() - static_cast<long>(drawings.size() + list.size()));
    r.views = list;
    return r;
}

Bytes Joined(const Bytes& a, const Bytes& b, const Bytes& c)
{
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    out.insert(out.end(), c.begin(), c.end());
    return out;
}

} // namespace

TEST(DocumentArchive, EverythingComesBackAsSaved)
{
    RichDocument doc;
    DrawViewInfo views = RichDocument::Views(doc.part1);
    const Bytes saved = Save(doc, &views);
    // The byte comparison further down means something only if saving is repeatable.
    EXPECT_EQ(Save(doc, &views), saved) << "two saves of one document differ";
    EXPECT_EQ(TypeCounts(doc).size(), archivetest::AllFeatureTypes().size());

    doctest::DocumentProbe loaded;
    DrawViewInfo loadedViews;
    int result = 0;
    const kv2test::Raised raised = Load(loaded, saved, &loadedViews, &result);
    ASSERT_EQ(raised.kind, 0) << raised.cause;
    EXPECT_EQ(result, 1);
    // Saving the loaded document again compares everything the format holds at once, including
    // what has no check of its own below.
    const Bytes again = Save(loaded, &loadedViews);
    EXPECT_EQ(again.size(), saved.size());
    // The four-iterator form stops at the end of the shorter range. A result where only the tail
    // is missing would pass the check for again.end(), which is why the sizes are compared
    // separately.
    const auto diff = std::mismatch(again.begin(), again.end(), saved.begin(), saved.end());
    EXPECT_TRUE(diff.first == again.end()) << "first difference at " << (diff.first - again.begin());
    EXPECT_EQ(TypeCounts(loaded), TypeCounts(doc));
    EXPECT_EQ(DisplayOrder(loaded), DisplayOrder(doc));
    EXPECT_EQ(loaded.GetActiveDrawingID(), doc.part1);
    EXPECT_EQ(loadedViews.GetViewInfoCount(), 3);
    EXPECT_EQ(loadedViews.GetCurrentView(), 1);
    EXPECT_EQ(loaded.GetFileVersion()->GetVersionNumber(), 0x20000u);
    EXPECT_EQ(loaded.GetProductVersion()->GetBuildNumber(), 17u);
    EXPECT_EQ(loaded.GetHatchPatternTable()->GetHatchPatternCount(), 2);
    EXPECT_STREQ(loaded.GetTextSettingStyles()->GetCurrentSettingStyleName(), "text B");
    ExpectEveryFeatureRecorded(loaded);
}

TEST(DocumentArchive, AStoringArchiveLeavesTheDocumentAsItWas)
{
    RichDocument doc;
    const int features = doc.GetFeatureCount();
    // Calling load on an archive opened for storing is answered with the return value 0 and no
    // exception. Unlike a refused file, it leaves the content of the document in place.
    const kv2test::Raised raised = kv2test::Catch<CKV2ArchiveException>([&]() {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        EXPECT_EQ(doc.LoadFromArchive(ar, nullptr), 0);
    });
    EXPECT_EQ(raised.kind, 0);
    EXPECT_EQ(doc.GetFeatureCount(), features);
    EXPECT_EQ(doc.GetDrawingFeatureCount(), 3);
}

TEST(DocumentArchive, ForeignAndNewerFilesAreRefused)
{
    Bytes foreign = SmallArchive();
    foreign[0] = 'W';
    Bytes newer = SmallArchive();
    // The signature takes 32 bytes, 15 characters and a terminator of two bytes each. The major
    // version follows at 32 and the minor at 36, both little-endian, so one byte is enough to
    // change either.
    newer[32] = 2; // major
    newer[36] = 1; // minor: 2.1
    const Bytes small = SmallArchive();
    const Bytes cut(small.begin(), small.begin() + 20);
    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    };
    // Twenty bytes end inside the signature, so the cut file gets the same cause as a foreign one.
    const Case cases[] = {{"foreign signature", foreign, 1}, {"version 2.1", newer, 2}, {"20 bytes", cut, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The document is full before the load, so the zero counts below show that a refusal
        // empties it even when the file fails at its very first check.
        RichDocument doc;
        const kv2test::Raised raised = Load(doc, c.bytes, nullptr);
        EXPECT_EQ(raised.kind, 2);
        EXPECT_EQ(raised.cause, c.cause);
        EXPECT_EQ(doc.GetDrawingFeatureCount(), 0);
        EXPECT_EQ(RecordCount(doc), 0);
    }
}

TEST(DocumentArchive, OlderVersionsLoadWithTheirGatesAndRepairs)
{
    struct Case {
        const char* what;
        DWORD version;
        int32_t link;
        double width;
        std::vector<int> lineLayers; // 0: the existing layer, 999: a missing one
        int32_t expectedLink;
        double expectedWidth;
        int expectedLines;
    };
    // Neighbouring versions pin each gate from both sides. At 1.70 an invalid link of 7 becomes 1
    // and a width of 0.0 becomes 0.5, while 1.71 keeps the width of 0.0. A line on missing layer
    // 999 is dropped at 1.71, leaving one of two, but is kept at 1.72. The pattern table is absent
    // at 0x1004F and present from 0x10050.
    const Case cases[] = {
        {"1.60", 0x1003C, 0, 0.7, {0}, 0, 0.7, 1},
        {"1.70 repairs", 0x10046, 7, 0.0, {0}, 1, 0.5, 1},
        {"1.71 keeps the width", 0x10047, 1, 0.0, {0}, 1, 0.0, 1},
        {"1.71 drops a missing layer", 0x10047, 0, 1.0, {0, 999}, 0, 1.0, 1},
        {"1.72 keeps a missing layer", 0x10048, 0, 1.0, {0, 999}, 0, 1.0, 2},
        {"1.79 has no pattern table", 0x1004F, 0, 1.0, {}, 0, 1.0, 0},
        {"1.80 has one", 0x10050, 0, 1.0, {}, 0, 1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldArchive old(c.version);
        old.link = c.link;
        old.standardWidth = c.width;
        // The id of the existing layer is known only once OldArchive has created it, so the table
        // uses 0 in its place and the id is filled in here.
        for (int layer : c.lineLayers)
            old.lineLayers.push_back(layer == 0 ? static_cast<int>(old.layer) : layer);
        const Bytes bytes = old.Build();

        doctest::DocumentProbe doc;
        // The document starts with a pattern and modes of its own, so that a value the file does
        // not carry can be told from one that was read.
        const LineHatchPattern kept = docfeaturetest::LinePattern("kept");
        doc.AddHatchPattern(&kept);
        doc.SetModes(LineWidthDisplayWorld, LinePitchDisplayWorld, LinePitchProportionalBaseWidth, 0.5,
            LineCapModeSquare, LineJoinModeMiterClipped);
        int result = 0;
        const kv2test::Raised raised = Load(doc, bytes, nullptr, &result);
        ASSERT_EQ(raised.kind, 0) << raised.cause;
        EXPECT_EQ(result, 1);
        EXPECT_EQ(doc.GetFileVersion()->GetVersionNumber(), c.version);
        EXPECT_EQ(static_cast<int32_t>(doc.GetLinkLineWidthOfFeature()), c.expectedLink);
        EXPECT_DOUBLE_EQ(doc.GetStandardLineWidth(), c.expectedWidth);
        EXPECT_EQ(doc.GetFeatureCount(), c.expectedLines);
        const bool hasTable = c.version >= 0x10050;
        // Below 1.80 the patterns the document held stay; from 1.80 on the file's replace them.
        ASSERT_EQ(doc.GetHatchPatternTable()->GetHatchPatternCount(), 1);
        EXPECT_STREQ(doc.GetHatchPatternTable()->GetHatchPatternByIndex(0)->GetPatternName(),
            hasTable ? "old pattern" : "kept");
        if (c.version < 0x10046) {
            // Cap and join stay as they were.
            EXPECT_EQ(doc.GetLineCapMode(), LineCapModeSquare);
            EXPECT_EQ(doc.GetLineJoinMode(), LineJoinModeMiterClipped);
        } else {
            EXPECT_EQ(static_cast<int>(doc.GetLineCapMode()), old.cap);
            EXPECT_EQ(static_cast<int>(doc.GetLineJoinMode()), old.join);
        }
        ExpectEveryFeatureRecorded(doc);
    }
}

TEST(DocumentArchive, AFileCutAnywhereEndsInTheArchiveException)
{
    const Bytes whole = SmallArchive();
    // Each shorter length is tried, starting from the empty file.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        doctest::DocumentProbe doc;
        const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(length));
        const kv2test::Raised raised = Load(doc, cut, nullptr);
        // Below 32 bytes the signature is incomplete and the file is not recognised as its own
        // kind. From 32 on, even with the version still missing, it is recognised and the failure
        // is an early end of data.
        if (length < 32) {
            EXPECT_EQ(raised.kind, 2);
            EXPECT_EQ(raised.cause, CKV2ArchiveException::notKV2File);
        } else {
            EXPECT_EQ(raised.kind, 1);
            EXPECT_EQ(raised.cause, CArchiveException::endOfFile);
        }
        EXPECT_EQ(doc.GetDrawingFeatureCount(), 0);
        EXPECT_EQ(RecordCount(doc), 0);
    }
}

TEST(DocumentArchive, DamagedDrawingsRecordsAreRefused)
{
    RichDocument rich;
    DrawViewInfo views = RichDocument::Views(rich.part1);
    const DrawingsRecord split = SplitAtDrawings(rich, &views);
    // An entry is the type code, 1 for the paper or 2 for a part, then the drawing's own record
    // and its feature count, here 0.
    const Bytes paper = kv2test::StoreBytes([&](CArchive& ar) {
        auto* drawing = rich.GetDrawingFeature(rich.GetPaperFeatureID());
        ar << static_cast<int32_t>(1);
        drawing->SerializeDrawingFeature(ar, 0x20000);
        ar << static_cast<int32_t>(0);
    });
    const Bytes part = kv2test::StoreBytes([&](CArchive& ar) {
        auto* drawing = rich.GetDrawingFeature(rich.part1);
        ar << static_cast<int32_t>(2);
        drawing->SerializeDrawingFeature(ar, 0x20000);
        ar << static_cast<int32_t>(0);
    });
    // The count and the active id are given apart from the entries, so that they can contradict
    // what follows.
    auto drawings = [&](int32_t count, int32_t active, std::initializer_list<const Bytes*> entries) {
        Bytes out;
        kv2test::PutInt32(out, static_cast<uint32_t>(count));
        kv2test::PutInt32(out, static_cast<uint32_t>(active));
        for (const Bytes* e : entries)
            out.insert(out.end(), e->begin(), e->end());
        return out;
    };
    Bytes unknownType = part;
    unknownType[0] = 3;
    Bytes badFeature = paper;
    // The last four bytes are the feature count, little-endian, so setting the first of them turns
    // 0 into 1. The 77 added after it is then read as the type of that feature.
    badFeature[badFeature.size() - 4] = 1; // one feature follows
    kv2test::PutInt32(badFeature, 77);     // of no type
    struct Case {
        const char* what;
        Bytes record;
    };
    const Case cases[] = {
        {"negative count", drawings(-1, 0, {})},
        {"count beyond the data", drawings(1000, 0, {&paper})},
        {"no paper", drawings(1, rich.part1, {&part})},
        {"two papers", drawings(2, 0, {&paper, &paper})},
        {"two drawings with one id", drawings(3, 0, {&paper, &part, &part})},
        {"unknown drawing type", drawings(2, 0, {&paper, &unknownType})},
        {"unknown feature type", drawings(1, 0, {&badFeature})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doctest::DocumentProbe doc;
        // Head and view list come from a valid save, so the drawings record is the only damaged
        // part.
        const kv2test::Raised raised = Load(doc, Joined(split.head, c.record, split.views), nullptr);
        EXPECT_EQ(raised.kind, 1);
        // Either cause is accepted, because a wrong count can make the reader take the view list
        // for a drawing, and what it meets first depends on those bytes.
        EXPECT_TRUE(raised.cause == CArchiveException::genericException || raised.cause == CArchiveException::endOfFile)
            << raised.cause;
        EXPECT_EQ(doc.GetDrawingFeatureCount(), 0);
        EXPECT_EQ(RecordCount(doc), 0);
    }

    // An active id that names no drawing falls to the paper.
    doctest::DocumentProbe doc;
    ASSERT_EQ(Load(doc, Joined(split.head, drawings(2, 55, {&paper, &part}), split.views), nullptr).kind, 0);
    EXPECT_EQ(doc.GetActiveDrawingID(), doc.GetPaperFeatureID());
}

TEST(DocumentArchive, ANonFiniteCoordinateIsADamagedFile)
{
    doctest::DocumentProbe source;
    const Line2dFeature line = docfeaturetest::MakeLine(0, 0, 10, 0, 0);
    source.AddFeature(&line, source.GetPaperFeature(), 0);
    Bytes bytes = Save(source, nullptr);
    // The line's last coordinate lies right before the view list (two int32).
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The view list takes the last 8 bytes and the y of the line's end point the 8 before them: in
    // a file of 1000 bytes the NaN lands on bytes 984 to 991.
    std::memcpy(bytes.data() + bytes.size() - 8 - 8, &nan, 8);
    doctest::DocumentProbe doc;
    const kv2test::Raised raised = Load(doc, bytes, nullptr);
    EXPECT_EQ(raised.kind, 1);
    EXPECT_EQ(raised.cause, CArchiveException::genericException);
    EXPECT_EQ(doc.GetDrawingFeatureCount(), 0);
}

TEST(DocumentArchive, FlippedBytesNeverRaiseAnythingButTheArchiveExceptions)
{
    const Bytes whole = SmallArchive();
    for (size_t i = 0; i < whole.size(); ++i) {
        Bytes flipped = whole;
        // The exclusive or with a nonzero value changes the byte whatever it holds.
        flipped[i] ^= 0xA5;
        doctest::DocumentProbe doc;
        const kv2test::Raised raised = Load(doc, flipped, nullptr);
        // Some flips, for instance in a coordinate, still give a valid file, so kind 0 is
        // accepted. Kind -1 stands for a CException of another class; anything not thrown as a
        // CException pointer passes through Catch and fails the test in the framework.
        ASSERT_NE(raised.kind, -1) << "byte " << i;
        if (raised.kind != 0) {
            EXPECT_EQ(doc.GetDrawingFeatureCount(), 0) << "byte " << i;
            EXPECT_EQ(RecordCount(doc), 0) << "byte " << i;
        }
    }
}

TEST(DocumentArchive, ArchiveExceptionsCarryAMessage)
{
    char text[128] = {};
    for (int cause : {CArchiveException::genericException, CArchiveException::endOfFile,
             CArchiveException::badClass, CArchiveException::badSchema}) {
        CArchiveException e(cause);
        EXPECT_TRUE(e.GetErrorMessage(text, sizeof(text)));
        EXPECT_GT(std::strlen(text), 0u);
    }
}

TEST(DocumentArchive, CompressingRenumbersTheRecordsAndKeepsTheFeatureNumbers)
{
    RichDocument doc;
    const Line2dFeature line = docfeaturetest::MakeLine(0, 0, 3, 3, static_cast<int>(doc.layerA));
    doc.BeginUndoOperation("add and delete");
    const int added = doc.AddFeature(&line, doc.GetPaperFeature(), 0);
    const int first = doc.GetNextFeatureRecordID(-1);
    // Read before the deletion, while the record still leads to the feature.
    const int deletedNo = doc.GetFeatureNo(first);
    doc.DeleteFeature(first, 0);
    doc.EndUndoOperation();
    // Shows that there is an undo history to lose, so that the 0 after compressing has a meaning.
    ASSERT_EQ(doc.CanUndo(), 1);
    std::map<int, int> before; // feature number -> record id
    for (int id = doc.GetNextFeatureRecordID(-1); id != -1; id = doc.GetNextFeatureRecordID(id))
        before[doc.GetFeatureNo(id)] = id;
    ASSERT_EQ(before.count(doc.GetFeatureNo(added)), 1u);

    EXPECT_EQ(doc.CompressDrawData(), 1);
    EXPECT_EQ(doc.CanUndo(), 0);
    // One record per live feature, issued anew in display order: the deleted one is gone.
    EXPECT_EQ(RecordCount(doc), doc.GetFeatureCount());
    std::map<int, int> after;
    // Ids are expected to run from 1 without gaps. The document starts with 26 features, one is
    // added and one deleted, so they go from 1 to 26.
    int expectedID = 1;
    for (int id = doc.GetNextFeatureRecordID(-1); id != -1; id = doc.GetNextFeatureRecordID(id)) {
        EXPECT_EQ(id, expectedID++);
        after[doc.GetFeatureNo(id)] = id;
    }
    // Both maps are sorted by feature number, so the two lists can be compared directly. The
    // record ids are left out, since they are allowed to change.
    std::vector<int> numbersBefore, numbersAfter;
    for (const auto& entry : before)
        numbersBefore.push_back(entry.first);
    for (const auto& entry : after)
        numbersAfter.push_back(entry.first);
    EXPECT_EQ(numbersAfter, numbersBefore);
    EXPECT_EQ(after.count(deletedNo), 0u);
    ExpectEveryFeatureRecorded(doc);
}
