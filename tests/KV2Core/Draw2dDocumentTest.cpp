/*
 * The tests build Draw2dDocument objects, mostly through DocumentProbe, change them and compare
 * the state left behind. A NoticeRecorder collects what the document's callback is sent, and a
 * RecordingServerDoc counts the update and modified calls made on the owner. The constructor
 * itself runs InitDocument, so tests that count calls reset the counters after their set-up.
 * Tables and setting styles are compared by their serialized bytes, single settings with
 * operator==. Results differ by method: some refusals give 0, others -1, while 0 can also be a
 * valid drawing ID.
 */
#include "CKV2OleClientItem.h"
#include "ColorFeatureTable.h"
#include "DimensionSetting.h"
#include "DimensionSettingStyles.h"
#include "DocumentArchiveBytes.h"
#include "DocumentTestUtil.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "GeneralFeatureSetting.h"
#include "GeneralFeatureSettingStyles.h"
#include "HatchPatternTable.h"
#include "HatchSetting.h"
#include "HatchSettingStyles.h"
#include "Image2dFeature.h"
#include "LayerFeatureTable.h"
#include "LineHatchPattern.h"
#include "Line2dFeature.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "LeadSetting.h"
#include "LeadSettingStyles.h"
#include "BalloonSetting.h"
#include "BalloonSettingStyles.h"
#include "OperationHistoryManager.h"
#include "Paper2dFeature.h"
#include "PlotSetting.h"
#include "PointMarkerSetting.h"
#include "PointMarkerSettingStyles.h"
#include "FeatureRecordTable.h"
#include "TextSetting.h"
#include "TextSettingStyles.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

using doctest::DocumentProbe;
using doctest::EventLog;
using doctest::NoticeRecorder;
using doctest::RecordingServerDoc;

// The program's item class stands in a test by this one.
class TestDocumentItem : public CKV2OleClientItem {
    // Gives the class its own CRuntimeClass, so that RUNTIME_CLASS can name it and an object can
    // be made from it at run time. That creation needs a constructor without arguments, which the
    // class has implicitly.
    DECLARE_DYNCREATE(TestDocumentItem)
};
// The second argument has to be the real base class: MFC follows this link when it asks whether a
// runtime class derives from another.
IMPLEMENT_DYNCREATE(TestDocumentItem, CKV2OleClientItem)

namespace {

// Both sides of a comparison are stored with this one value, so a difference in the bytes comes
// from the content and not from the version.
constexpr DWORD kVersion = 0x20000;

LineHatchPattern MakeLinePattern(const char* name)
{
    LineHatchPattern pattern;
    pattern.SetPatternName(name);
    LineHatchPatternLineItem item;
    item.SetSpace(2.0);
    pattern.AddLineItem(item);
    return pattern;
}

const CString& PaperName()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The text is UTF-8 in the source and is therefore converted instead of being handed to
    // CString directly.
    static const CString name = CStringFromUtf8("用紙");
    return name;
}

template <class T>
std::vector<BYTE> Bytes(const T* object)
{
    // Serialize is not const because one method serves both loading and storing. The cast lets the
    // const getters of a document be used here, where the archive only stores.
    return kv2test::StoreBytes([&](CArchive& ar) { const_cast<T*>(object)->Serialize(ar); });
}

template <class T>
std::vector<BYTE> VersionedBytes(const T* object)
{
    // For the classes whose Serialize takes a version beside the archive. The four tables compared
    // with Bytes have no such parameter in the call.
    return kv2test::StoreBytes([&](CArchive& ar) { const_cast<T*>(object)->Serialize(ar, kVersion); });
}

// Changes every kind of thing InitDocument and CopyDocument look at.
void ChangeEverything(DocumentProbe& doc)
{
    // The text height is changed before the style is set, because the style is taken from this
    // same setting object.
    doc.Text().SetTextHeight(7.5);
    doc.TextStyles().SetSettingStyle("Large", &doc.Text(), 0);
    LineHatchPattern pattern = MakeLinePattern("Brick");
    // ASSERT macros return from the function they stand in, which is why this helper returns void.
    // A failure here ends the helper but not the test that called it.
    ASSERT_NE(doc.HatchPatterns().AddHatchPattern(&pattern), -1);
    // Each of the six values differs from that of a new document, for example 0.25 against a
    // standard width of 0.5, so both a reset and a copy can be told from doing nothing.
    doc.SetModes(LineWidthDisplayThinnest, LinePitchDisplayScreen, LinePitchProportionalWidth, 0.25,
        LineCapModeFlat, LineJoinModeBevel);
    // The layer number need not belong to a layer of the table; it only has to differ from the
    // initial -1.
    doc.SetCurrentLayer(7);
    ASSERT_EQ(doc.Colors().SetColor(20, RGB(1, 2, 3)), 1);
    ASSERT_NE(doc.Layers().AddLayer(-1, "Walls", LayerFeatureStateEditable), -1);
}

} // namespace

// The state checked here is also the one InitDocument returns to in the next test, apart from the
// settings it keeps, such as the line cap and join modes.
TEST(Draw2dDocumentTest, ANewDocumentHoldsTheActivePaper)
{
    DocumentProbe doc;
    ASSERT_EQ(doc.GetDrawingFeatureCount(), 1);
    const Paper2dFeature* paper = doc.GetPaperFeature();
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->GetDrawingID(), 0);
    EXPECT_EQ(paper->GetDrawingName().Compare(PaperName()), 0);
    EXPECT_EQ(paper->GetPaperSizeType(), PaperSizeA3);
    EXPECT_EQ(paper->GetOrientType(), PaperOrientLandscape);
    double width = 0, height = 0;
    doc.GetPaperSize(width, height);
    // A3 in landscape has its long side as the width, 420 by 297.
    EXPECT_EQ(width, 420.0);
    EXPECT_EQ(height, 297.0);
    EXPECT_EQ(doc.GetActiveDrawingID(), 0);
    EXPECT_EQ(doc.GetActiveDrawingFeature(), paper);
    EXPECT_EQ(doc.GetPartFeatureCount(), 0);
    // This counts the features inside the drawings, not the drawings themselves, so it is 0
    // although the paper exists.
    EXPECT_EQ(doc.GetFeatureCount(), 0);
    EXPECT_EQ(doc.GetFeatureRecordTable()->GetNextFeatureNo(), 1);
    // -1 stands for no current layer, as 0 or more could be a layer's ID.
    EXPECT_EQ(doc.GetCurrentLayerID(), -1);
    EXPECT_EQ(doc.GetLineWidthDisplayMode(), LineWidthDisplayWorld);
    EXPECT_EQ(doc.GetLinePitchDisplayMode(), LinePitchDisplayWorld);
    EXPECT_EQ(doc.GetLinkLineWidthOfFeature(), LinePitchProportionalBaseWidth);
    EXPECT_EQ(doc.GetStandardLineWidth(), 0.5);
    EXPECT_EQ(doc.GetLineCapMode(), LineCapModeRound);
    EXPECT_EQ(doc.GetLineJoinMode(), LineJoinModeRound);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(doc.GetOperationHistoryManager()->GetMaxUndoSize(), 50);
}

TEST(Draw2dDocumentTest, InitDocumentEmptiesTheModelAndKeepsSettings)
{
    EventLog log;
    RecordingServerDoc owner(&log);
    DocumentProbe doc(&owner);
    EXPECT_EQ(owner.updateCalls, 1); // the constructor's own InitDocument
    EXPECT_EQ(owner.modifiedCalls, 0);
    // The recorder writes to the same log as the owner, so the log shows the order between notices
    // and owner updates. It is attached after construction and misses the constructor's
    // InitDocument.
    NoticeRecorder recorder(doc, &log);

    const int part = doc.AddPart("Detail");
    // The drawing takes over the feature; the test keeps no pointer and does not delete it.
    doc.GetDrawingFeature(part)->AddFeature(new Line2dFeature);
    int featureNo = 0;
    // With a record present, the count of 0 and the next number of 1 checked after InitDocument
    // show a real reset.
    doc.GetFeatureRecordTable()->AddRecord(part, 0, 1, featureNo);
    // This step gives the history something to undo and moves the active ID from 0 to the part's.
    // Without it, CanUndo and the active ID would already have the values expected after
    // InitDocument.
    ASSERT_EQ(doc.BeginUndoOperation("activate"), 1);
    doc.ActivateDrawingFeature(doc.GetDrawingFeatureByID(part), 0);
    ASSERT_EQ(doc.EndUndoOperation(), 1);
    ChangeEverything(doc);
    // The set-up has itself sent notices and owner calls. The counters, log and recorder are
    // cleared last, because the log is compared whole below.
    owner.ResetCounts();
    log.clear();
    recorder.Clear();

    doc.InitDocument();

    // The order is part of the contract: two notices that carry the new paper come first, then one
    // of another kind, and the owner's items are updated last. A listener can thus look up the
    // paper before the owner is told to redraw.
    EXPECT_EQ(log, (EventLog{"notice 3.1", "notice 3.3", "notice 2", "update items"}));
    EXPECT_EQ(owner.updateCalls, 1);
    EXPECT_EQ(owner.modifiedCalls, 0);
    ASSERT_EQ(doc.GetDrawingFeatureCount(), 1);
    const Paper2dFeature* paper = doc.GetPaperFeature();
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->GetDrawingID(), 0);
    EXPECT_EQ(paper->GetOrientType(), PaperOrientLandscape);
    EXPECT_EQ(doc.GetActiveDrawingID(), 0);
    for (const auto& notice : recorder.notices)
        EXPECT_TRUE(notice.documentNull);
    // The paper fetched after the call is the expected one, so the notices must name the newly
    // made paper and not the deleted one.
    EXPECT_EQ(recorder.notices[0].drawing, paper);
    EXPECT_EQ(recorder.notices[1].drawing, paper);
    EXPECT_EQ(doc.GetFeatureCount(), 0);
    EXPECT_EQ(doc.GetFeatureRecordTable()->GetNextFeatureNo(), 1);
    EXPECT_EQ(doc.GetFeatureRecordTable()->GetRecordCount(), 0);
    EXPECT_FALSE(doc.CanUndo());

    // Kept.
    EXPECT_EQ(doc.GetTextSetting()->GetTextHeight(), 7.5);
    EXPECT_EQ(doc.GetTextSettingStyles()->GetSettingStyleCount(), 1);
    EXPECT_EQ(doc.GetHatchPatternTable()->GetHatchPatternCount(), 1);
    EXPECT_EQ(doc.GetLineCapMode(), LineCapModeFlat);
    EXPECT_EQ(doc.GetLineJoinMode(), LineJoinModeBevel);
    // Reset.
    EXPECT_EQ(doc.GetStandardLineWidth(), 0.5);
    EXPECT_EQ(doc.GetLineWidthDisplayMode(), LineWidthDisplayWorld);
    EXPECT_EQ(doc.GetLinePitchDisplayMode(), LinePitchDisplayWorld);
    EXPECT_EQ(doc.GetLinkLineWidthOfFeature(), LinePitchProportionalBaseWidth);
    EXPECT_EQ(doc.GetCurrentLayerID(), -1);
    // A fresh table supplies the expected colour. Colour 20 had been set to RGB(1, 2, 3), so
    // equality shows that the document's table went back to the built-in colours.
    ColorFeatureTable builtIn;
    builtIn.InitializeColors();
    EXPECT_EQ(doc.GetColorFeatureTable()->GetColorRef(20), builtIn.GetColorRef(20));
    EXPECT_EQ(doc.GetLayerTable()->GetLayerCount(), 0);
}

TEST(Draw2dDocumentTest, CopyDocumentTakesSettingsButNoDrawing)
{
    DocumentProbe source;
    ChangeEverything(source);
    const int part = source.AddPart("Detail");
    // Makes the source's active ID differ from the 0 that the target starts with, so that a copied
    // ID can be recognised.
    source.ActivateDrawingFeature(source.GetDrawingFeatureByID(part), 0);

    RecordingServerDoc owner;
    DocumentProbe doc(&owner);
    NoticeRecorder recorder(doc);
    owner.ResetCounts();
    doc.CopyDocument(&source);

    // CopyDocument is silent: it sends no notice, updates no owner items and does not mark the
    // owner as modified.
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(owner.updateCalls, 0);
    EXPECT_EQ(owner.modifiedCalls, 0);
    EXPECT_FALSE(doc.CanUndo());
    // The target's own paper goes too, so after a copy the document has no drawing at all until
    // one is added.
    EXPECT_EQ(doc.GetDrawingFeatureCount(), 0);
    // The active ID is copied as a bare number. No drawing in the target carries it, so the lookup
    // on the next line gives null, and code that runs after CopyDocument has to expect that.
    EXPECT_EQ(doc.GetActiveDrawingID(), part);
    EXPECT_EQ(doc.GetActiveDrawingFeature(), nullptr);
    EXPECT_EQ(doc.GetCurrentLayerID(), 7);
    EXPECT_EQ(doc.GetLineWidthDisplayMode(), LineWidthDisplayThinnest);
    EXPECT_EQ(doc.GetLinePitchDisplayMode(), LinePitchDisplayScreen);
    EXPECT_EQ(doc.GetLinkLineWidthOfFeature(), LinePitchProportionalWidth);
    EXPECT_EQ(doc.GetStandardLineWidth(), 0.25);
    EXPECT_EQ(doc.GetLineCapMode(), LineCapModeFlat);
    EXPECT_EQ(doc.GetLineJoinMode(), LineJoinModeBevel);

    EXPECT_EQ(Bytes(doc.GetColorFeatureTable()), Bytes(source.GetColorFeatureTable()));
    EXPECT_EQ(Bytes(doc.GetLineTypeFeatureTable()), Bytes(source.GetLineTypeFeatureTable()));
    EXPECT_EQ(Bytes(doc.GetLineWidthFeatureTable()), Bytes(source.GetLineWidthFeatureTable()));
    EXPECT_EQ(Bytes(doc.GetLayerTable()), Bytes(source.GetLayerTable()));
    EXPECT_EQ(VersionedBytes(doc.GetHatchPatternTable()), VersionedBytes(source.GetHatchPatternTable()));
    EXPECT_EQ(VersionedBytes(doc.GetComponentDefineTable()), VersionedBytes(source.GetComponentDefineTable()));
    EXPECT_EQ(VersionedBytes(doc.GetPlotSetting()), VersionedBytes(source.GetPlotSetting()));
    EXPECT_TRUE(*doc.GetGeneralFeatureSetting() == *source.GetGeneralFeatureSetting());
    EXPECT_TRUE(*doc.GetPointMarkerSetting() == *source.GetPointMarkerSetting());
    EXPECT_TRUE(*doc.GetTextSetting() == *source.GetTextSetting());
    EXPECT_TRUE(*doc.GetLeadSetting() == *source.GetLeadSetting());
    EXPECT_TRUE(*doc.GetBalloonSetting() == *source.GetBalloonSetting());
    EXPECT_TRUE(*doc.GetDimensionSetting() == *source.GetDimensionSetting());
    EXPECT_TRUE(*doc.GetHatchSetting() == *source.GetHatchSetting());
    EXPECT_EQ(VersionedBytes(doc.GetGeneralFeatureSettingStyles()),
        VersionedBytes(source.GetGeneralFeatureSettingStyles()));
    EXPECT_EQ(VersionedBytes(doc.GetPointMarkerSettingStyles()), VersionedBytes(source.GetPointMarkerSettingStyles()));
    EXPECT_EQ(VersionedBytes(doc.GetTextSettingStyles()), VersionedBytes(source.GetTextSettingStyles()));
    // Two empty style lists would also store equal bytes; the count of 1 shows that the style
    // "Large" really came across.
    EXPECT_EQ(doc.GetTextSettingStyles()->GetSettingStyleCount(), 1);
    EXPECT_EQ(VersionedBytes(doc.GetLeadSettingStyles()), VersionedBytes(source.GetLeadSettingStyles()));
    EXPECT_EQ(VersionedBytes(doc.GetBalloonSettingStyles()), VersionedBytes(source.GetBalloonSettingStyles()));
    EXPECT_EQ(VersionedBytes(doc.GetDimensionSettingStyles()), VersionedBytes(source.GetDimensionSettingStyles()));
    EXPECT_EQ(VersionedBytes(doc.GetHatchSettingStyles()), VersionedBytes(source.GetHatchSettingStyles()));
    // The copies are the document's own.
    EXPECT_NE(doc.GetHatchPatternTable()->GetHatchPatternByIndex(0),
        source.GetHatchPatternTable()->GetHatchPatternByIndex(0));
}

TEST(Draw2dDocumentTest, UpdateAllFeaturesSendsTheDefaultViewNotice)
{
    // Declared before the document, so it is destroyed after it and the pointer given to
    // SetNotifyFunction stays valid for the document's whole life.
    struct Seen {
        int count = 0;
        // The start value -1 differs from the 0 expected later, so a 0 proves that the callback
        // wrote it.
        int code = -1, flag = -1;
        bool whole = false;
    } seen;
    RecordingServerDoc owner;
    Draw2dDocument doc(&owner);
    // A lambda without captures converts to a plain function pointer, and its state travels
    // through the user pointer instead. Notices of other kinds are passed over with 0, so the
    // count covers view notices alone.
    doc.SetNotifyFunction(
        [](NotifyInfoBase* notice, void* user) {
            auto* s = static_cast<Seen*>(user);
            const auto* view = dynamic_cast<UpdatedViewInfo*>(notice);
            if (view == nullptr || notice->m_kind != NotifyInfoKindView)
                return 0;
            ++s->count;
            s->code = view->m_code;
            s->flag = view->m_flag;
            s->whole = view->m_area.IsWhole();
            return 1;
        },
        &seen);
    owner.ResetCounts();
    doc.UpdateAllFeatures(0);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.code, 0);
    EXPECT_EQ(seen.flag, 0);
    EXPECT_TRUE(seen.whole);
    // A redraw reaches the owner once but is not a change to the document, so the modified count
    // stays 0.
    EXPECT_EQ(owner.updateCalls, 1);
    EXPECT_TRUE(owner.lastUpdateWasPlain);
    EXPECT_EQ(owner.modifiedCalls, 0);
}

TEST(Draw2dDocumentTest, CompoundFeaturesAreThoseDisplayedThroughResolution)
{
    const FeatureType compound[] = {FeatureTypeLead, FeatureTypeBalloon, FeatureTypeRegion,
        FeatureTypeLinearDimension, FeatureTypeRadiusDimension, FeatureTypeDiameterDimension,
        FeatureTypeAngularDimension, FeatureTypeArcDimension, FeatureTypeParallelDimension, FeatureTypeDrawGroup,
        FeatureTypeDrawComponent};
    // The two cast numbers at the end check that a value outside both lists gives 0 as well.
    const FeatureType simple[] = {FeatureTypePointMarker, FeatureTypeLine, FeatureTypePolyline, FeatureTypeCircle,
        FeatureTypeArc, FeatureTypeEllipse, FeatureTypeEllipseArc, FeatureTypeBezierCurve, FeatureTypeBSplineCurve,
        FeatureTypeText, FeatureTypeInfiniteLine, FeatureTypeSemiInfiniteLine, FeatureTypeArrow, FeatureTypeHatch,
        FeatureTypeImage, FeatureTypeOleObject, static_cast<FeatureType>(0), static_cast<FeatureType>(99)};
    for (FeatureType type : compound)
        EXPECT_EQ(Draw2dDocument::IsCompoundFeature(type), 1) << type;
    for (FeatureType type : simple)
        EXPECT_EQ(Draw2dDocument::IsCompoundFeature(type), 0) << type;
}

TEST(Draw2dDocumentTest, WithoutCallbackChangesWorkAndNothingIsReported)
{
    DocumentProbe doc;
    // No callback is set at this point: adding and activating must give their normal results
    // without one.
    const int part = doc.AddPart("Detail");
    EXPECT_EQ(doc.ActivateDrawingFeature(doc.GetDrawingFeatureByID(part), 1), 1);
    EXPECT_EQ(doc.GetActiveDrawingID(), part);

    NoticeRecorder recorder(doc);
    // With 0 as the second argument, activation sends its drawing notice without a view notice
    // after it.
    EXPECT_EQ(doc.ActivateDrawingFeature(PaperName(), 0), 1);
    EXPECT_EQ(recorder.Kinds(), (std::vector<int>{NotifyInfoKindDrawing}));
    // A null function switches reporting off even though the user pointer is still given.
    doc.SetNotifyFunction(nullptr, &recorder);
    // Activation by name ignores case, so "DETAIL" finds "Detail".
    EXPECT_EQ(doc.ActivateDrawingFeature("DETAIL", 1), 1);
    EXPECT_EQ(doc.GetActiveDrawingID(), part);
    doc.UpdateAllFeatures(1);
    // The one notice is from the activation of the paper. Neither the later activation with redraw
    // nor UpdateAllFeatures added another.
    EXPECT_EQ(recorder.notices.size(), 1u);
}

TEST(Draw2dDocumentTest, ActivationRecordsTheOldDrawingAndUndoesBack)
{
    RecordingServerDoc owner;
    DocumentProbe doc(&owner);
    const int part = doc.AddPart("Detail");
    NoticeRecorder recorder(doc);
    owner.ResetCounts();

    // The active drawing: 1, nothing sent or recorded.
    ASSERT_EQ(doc.BeginUndoOperation("none"), 1);
    EXPECT_EQ(doc.ActivateDrawingFeature(doc.GetPaperFeature(), 1), 1);
    // EndUndoOperation gives 0 when nothing was recorded since the matching Begin, and 1 for the
    // real activation further down.
    EXPECT_EQ(doc.EndUndoOperation(), 0);
    EXPECT_TRUE(recorder.notices.empty());

    // A drawing of another document, an unknown name and null are refused.
    DocumentProbe other;
    // The other document's paper has ID 0 just like this one's, so the refusal shows that the
    // object itself is looked for and not merely its ID.
    EXPECT_EQ(doc.ActivateDrawingFeature(other.GetPaperFeature(), 1), 0);
    EXPECT_EQ(doc.ActivateDrawingFeature("Nowhere", 1), 0);
    // The cast selects the overload that takes a drawing, not the one that takes a name.
    EXPECT_EQ(doc.ActivateDrawingFeature(static_cast<const DrawingFeatureBase*>(nullptr), 1), 0);
    EXPECT_TRUE(recorder.notices.empty());

    ASSERT_EQ(doc.BeginUndoOperation("activate"), 1);
    EXPECT_EQ(doc.ActivateDrawingFeature(doc.GetDrawingFeatureByID(part), 0), 1);
    EXPECT_EQ(doc.EndUndoOperation(), 1);
    ASSERT_EQ(recorder.notices.size(), 1u);
    EXPECT_EQ(recorder.notices[0].code, UpdatedDrawingInfo::CodeActivated);
    EXPECT_EQ(recorder.notices[0].drawing, doc.GetDrawingFeatureByID(part));

    recorder.Clear();
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.GetActiveDrawingID(), 0);
    // The record activates with redraw, then the history redraws once more; no undo notice.
    ASSERT_EQ(recorder.Kinds(), (std::vector<int>{NotifyInfoKindDrawing, NotifyInfoKindView, NotifyInfoKindView}));
    EXPECT_EQ(recorder.notices[0].code, UpdatedDrawingInfo::CodeActivated);
    EXPECT_EQ(recorder.notices[0].drawing, doc.GetPaperFeature());

    // Going forward and back once more shows that a record can be used repeatedly: the active ID
    // runs 0, part, 0.
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(doc.GetActiveDrawingID(), part);
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.GetActiveDrawingID(), 0);
    // Activation, undo and redo of it change what is shown and not the model, so the owner was
    // never marked as modified.
    EXPECT_EQ(owner.modifiedCalls, 0);
}

// The new ID is the largest one in use plus 1, even if there are gaps: ids 0 and 5 give 6. If the
// largest is already 0x7FFFFFFF, adding 1 would overflow an int, and the lowest free number from 0
// upwards is taken: 0, 0x7FFFFFFF, 5 and 1 give 2.
TEST(Draw2dDocumentTest, NewDrawingIdsAreNeverInUse)
{
    struct Case {
        std::vector<int> ids; // in display order, the paper's first
        int expected;
    };
    const Case cases[] = {
        {{0}, 1},
        {{0, 1, 2}, 3},
        {{0, 5}, 6},
        {{0, 0x7FFFFFFF}, 1},
        // Descending ids after the largest: the first gap in display order would name 1.
        {{0, 0x7FFFFFFF, 5, 1}, 2},
        {{0x7FFFFFFF}, 0},
        {{0x7FFFFFFF, 0x7FFFFFFE, 0}, 1},
    };
    for (const Case& c : cases) {
        DocumentProbe doc;
        doc.GetDrawingFeature(0)->SetDrawingID(c.ids[0]);
        for (size_t i = 1; i < c.ids.size(); ++i) {
            // Each part gets a distinct name, P1, P2 and so on, and is renumbered before the next
            // one is added, so each AddPart already meets the ids of the case. The returned ID
            // finds the part for renumbering.
            const int id = doc.AddPart(("P" + std::to_string(i)).c_str());
            ASSERT_NE(id, -1);
            doc.GetDrawingFeature(id)->SetDrawingID(c.ids[i]);
        }
        EXPECT_EQ(doc.GetNewDrawingID(), c.expected) << "case ending " << c.ids.back();
    }
    DocumentProbe empty;
    // With no drawing left there is no largest ID, and numbering starts at 0.
    empty.DeleteAllDrawingFeatures();
    EXPECT_EQ(empty.GetNewDrawingID(), 0);
}

TEST(Draw2dDocumentTest, AddPaperRefusesASecondPaperAndBadNames)
{
    DocumentProbe doc;
    NoticeRecorder recorder(doc);
    // 0 is also the ID of the paper already present, so the result alone does not show a refusal;
    // the unchanged count and the missing notice do.
    EXPECT_EQ(doc.AddPaper("Second"), 0);
    EXPECT_EQ(doc.GetDrawingFeatureCount(), 1);

    doc.DeleteAllDrawingFeatures();
    EXPECT_EQ(doc.GetActiveDrawingID(), -1);
    EXPECT_EQ(doc.GetPaperFeature(), nullptr);
    // Starting at -1 shows that both outputs are written as 0 when there is no paper, not left
    // untouched.
    double width = -1, height = -1;
    doc.GetPaperSize(width, height);
    EXPECT_EQ(width, 0.0);
    EXPECT_EQ(height, 0.0);
    // A name must have 1 to 256 characters. The empty one and the one of 257 give -1 without a
    // notice; 256 is accepted below.
    EXPECT_EQ(doc.AddPaper(""), -1);
    EXPECT_EQ(doc.AddPaper(CString('x', 257)), -1);
    EXPECT_TRUE(recorder.notices.empty());

    EXPECT_EQ(doc.AddPaper(CString('x', 256)), 0);
    ASSERT_EQ(recorder.notices.size(), 1u);
    EXPECT_EQ(recorder.notices[0].code, UpdatedDrawingInfo::CodeAdded);
    EXPECT_EQ(recorder.notices[0].drawing, doc.GetPaperFeature());
    EXPECT_EQ(doc.GetActiveDrawingID(), -1); // added, not activated
}

TEST(Draw2dDocumentTest, DrawingLookups)
{
    DocumentProbe doc;
    const int detail = doc.AddPart("Detail");
    const int plan = doc.AddPart("Plan");
    ASSERT_EQ(detail, 1);
    ASSERT_EQ(plan, 2);
    EXPECT_EQ(doc.GetDrawingFeatureCount(), 3);
    EXPECT_EQ(doc.GetPartFeatureCount(), 2);

    // The general name lookup ignores case, unlike GetPartIDFromName below, which finds "Plan" but
    // not "plan".
    EXPECT_EQ(doc.GetDrawingFeatureByName("dEtAiL"), doc.GetDrawingFeatureByID(detail));
    EXPECT_EQ(doc.GetDrawingFeatureByName("Elevation"), nullptr);
    EXPECT_EQ(doc.GetDrawingFeatureByID(99), nullptr);
    EXPECT_EQ(doc.GetDrawingIDFromName("PLAN"), plan);
    EXPECT_EQ(doc.GetDrawingIDFromName("Elevation"), -1);
    // The part and paper lookups compare exactly and by type.
    EXPECT_EQ(doc.GetPartIDFromName("Plan"), plan);
    EXPECT_EQ(doc.GetPartIDFromName("plan"), -1);
    EXPECT_EQ(doc.GetPartIDFromName(PaperName()), -1);
    EXPECT_EQ(doc.GetPaperIDFromName(PaperName()), 0);
    EXPECT_EQ(doc.GetPaperIDFromName("Plan"), -1);
    EXPECT_EQ(doc.GetPaperFeatureID(), 0);

    // Its paper also has ID 0, so the pointer check below can fail only if objects are compared.
    DocumentProbe other;
    EXPECT_EQ(doc.IsDrawingFeatureExists("detail"), 1);
    EXPECT_EQ(doc.IsDrawingFeatureExists("Elevation"), 0);
    EXPECT_EQ(doc.IsDrawingFeatureExists(doc.GetDrawingFeatureByID(plan)), 1);
    EXPECT_EQ(doc.IsDrawingFeatureExists(other.GetPaperFeature()), 0);
    // The integer overload takes a drawing ID: 2 is the plan's, while 3 is not in use although
    // there are three drawings.
    EXPECT_EQ(doc.IsDrawingFeatureExists(2), 1);
    EXPECT_EQ(doc.IsDrawingFeatureExists(3), 0);
}

TEST(Draw2dDocumentTest, FeatureCountsAndImageDataGoWithTheDrawings)
{
    DocumentProbe doc;
    const int part = doc.AddPart("Detail");
    doc.GetDrawingFeature(0)->AddFeature(new Line2dFeature);
    doc.GetDrawingFeature(part)->AddFeature(new Line2dFeature);
    auto* image = new Image2dFeature;
    // Only the bitmap's lifetime matters here; its pixels are never set or read.
    image->SetImage(new Gdiplus::Bitmap(QImage(4, 4, QImage::Format_ARGB32)));
    doc.GetDrawingFeature(part)->AddFeature(image);
    EXPECT_EQ(doc.GetFeatureCount(), 3);
    // A deleted node's feature is the caller's.
    std::unique_ptr<Feature2dBase> removed(doc.GetDrawingFeature(part)->GetFeature(1));
    // The pointer has to be fetched before this call, which removes the node and leaves the
    // feature alive. The unique_ptr then frees it, and the count falls from 3 to 2.
    doc.GetDrawingFeature(part)->DeleteFeature(1);
    EXPECT_EQ(doc.GetFeatureCount(), 2);

    // The document owns its features' images: emptying it frees them (the leak check sees it).
    doc.InitDocument();
    EXPECT_EQ(doc.GetFeatureCount(), 0);
}

TEST(Draw2dDocumentTest, ClientItemsAreOfTheRecordedClassInTheOwnersList)
{
    RecordingServerDoc owner;
    Draw2dDocument doc(&owner);
    CKV2OleClientItem* item = doc.CreateOleClientItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetRuntimeClass(), RUNTIME_CLASS(CKV2OleClientItem));
    EXPECT_EQ(item->GetDocument(), &owner);

    // The class applies to items created from now on; the first item keeps the class it was made
    // with.
    doc.SetCntrItemRTC(RUNTIME_CLASS(TestDocumentItem));
    CKV2OleClientItem* derived = doc.CreateOleClientItem();
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->GetRuntimeClass(), RUNTIME_CLASS(TestDocumentItem));
    // A class that is no client item is ignored.
    doc.SetCntrItemRTC(RUNTIME_CLASS(ColorFeatureTable));
    CKV2OleClientItem* again = doc.CreateOleClientItem();
    EXPECT_EQ(again->GetRuntimeClass(), RUNTIME_CLASS(TestDocumentItem));
    // The three items are held in the owner's list, so the test does not delete them.
    EXPECT_EQ(owner.GetItemCount(), 3);

    // Without an owner an item has no container.
    Draw2dDocument loose;
    // No container holds this item, so the test has to delete it through the unique_ptr.
    std::unique_ptr<CKV2OleClientItem> alone(loose.CreateOleClientItem());
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->GetDocument(), nullptr);
}
