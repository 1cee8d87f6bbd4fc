/*
 * Checks how Draw2dDocument adds, renames, changes, deletes, restores and orders its drawings,
 * starting from a document that holds just the paper, id 0. Tests typically set up drawings, call
 * ResetCounts so setup leaves no trace, then act and look at three results: the return value, the
 * notices gathered in recorder, and the modified calls counted in owner. Recorded wraps a call and
 * tells whether it left an undo step. Refused calls are expected to leave all of these untouched,
 * while Undo and Redo are checked by comparing ids, order or serialized settings.
 */
#include "DocumentFeatureTestUtil.h"
#include "DrawingOperationInfo.h"
#include "GridSetting.h"
#include "Paper2dFeature.h"
#include "PartDrawing2dFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using docfeaturetest::DocumentFeatureFixture;
using doctest::DocumentProbe;

namespace {

// Both sides of a byte comparison are stored with this one version, so a difference comes from the
// settings and not from the format.
constexpr DWORD kVersion = 0x20000;

// Needed for the Japanese names, which stand in this source as UTF-8; plain ASCII names can go to
// the document as literals.
CString U(const char* utf8)
{
    return CStringFromUtf8(utf8);
}

// The drawing's whole settings record: equal bytes, equal settings.
std::vector<BYTE> SettingBytes(const DrawingFeatureBase* drawing)
{
    // The cast lets drawings held through const pointers, as the document hands them out, be
    // passed to the serializer, which is used here for storing.
    return kv2test::StoreBytes(
        [&](CArchive& ar) { const_cast<DrawingFeatureBase*>(drawing)->SerializeDrawingFeature(ar, kVersion); });
}

// Ids by display position, position 0 first. EXPECT is used because the ASSERT macros return void
// and cannot stand in a function with a result.
std::vector<DWORD> Order(const Draw2dDocument& doc)
{
    CDWordArray ids;
    EXPECT_EQ(doc.GetDrawingDisplayOrderList(ids), 1);
    return std::vector<DWORD>(ids.begin(), ids.end());
}

// Takes the ids as given, duplicates and unknown ones included, so that tests can also build lists
// the document must refuse.
CDWordArray IdList(std::initializer_list<DWORD> ids)
{
    CDWordArray list;
    for (DWORD id : ids)
        list.Add(id);
    return list;
}

} // namespace

class DocumentDrawing : public DocumentFeatureFixture {
protected:
    // Gives the new drawing's id, or -1 when the name is refused.
    int AddNamed(const char* name) { return doc.AddPartDrawingFeature(U(name).GetString()); }
    // The id must belong to a drawing in the document, since the result of the lookup is used
    // without a check.
    CString NameOf(int drawingID) const { return doc.GetDrawingFeatureByID(drawingID)->GetDrawingName(); }
};

// A new id is one above the largest in use, and a default name takes the lowest number not yet
// used by a part drawing. The two numbers are independent of each other.
TEST_F(DocumentDrawing, PartDrawingIdsAndDefaultNames)
{
    ResetCounts();
    int first = -1;
    // A null name asks the document to make up the default one.
    EXPECT_TRUE(Recorded([&] { first = doc.AddPartDrawingFeature(nullptr); }));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(NameOf(first), U("部分図 1"));
    EXPECT_EQ(doc.GetActiveDrawingID(), 0); // not activated
    EXPECT_EQ(doc.GetDrawingDisplayOrder(first), 1);
    ASSERT_EQ(recorder.notices.size(), 1u);
    EXPECT_EQ(recorder.notices[0].kind, NotifyInfoKindDrawing);
    EXPECT_EQ(recorder.notices[0].code, UpdatedDrawingInfo::CodeAdded);
    EXPECT_EQ(recorder.notices[0].drawing, doc.GetDrawingFeatureByID(first));
    EXPECT_EQ(owner.modifiedCalls, 1);

    // The largest id is 0 again, and the name is free again.
    ASSERT_EQ(doc.DeleteDrawingFeature(U("部分図 1"), 0), 1);
    EXPECT_EQ(doc.AddPartDrawingFeature(nullptr), 1);
    EXPECT_EQ(NameOf(1), U("部分図 1"));

    // Number 3 is now in a name while the id is 2. With 1 and 3 taken, the next default name fills
    // the gap with 2, although its drawing gets id 3.
    EXPECT_EQ(AddNamed("部分図 3"), 2);
    EXPECT_EQ(doc.GetNewPartDrawingName(), U("部分図 2"));
    EXPECT_EQ(doc.AddPartDrawingFeature(nullptr), 3);
    EXPECT_EQ(NameOf(3), U("部分図 2"));
    // The paper's name is not among those compared.
    DocumentProbe named;
    // If the paper's name counted, the suggestion below would be number 2 instead of 1.
    ASSERT_EQ(named.SetDrawingName(U("用紙"), U("部分図 1")), 1);
    EXPECT_EQ(named.GetNewPartDrawingName(), U("部分図 1"));
}

TEST_F(DocumentDrawing, AddPartDrawingRefusesBadAndTakenNames)
{
    ASSERT_EQ(AddNamed("Detail"), 1);
    ResetCounts();
    // The two lengths stand on either side of the limit: 256 characters are accepted at the end of
    // the test, 257 are refused.
    const std::string longest(256, 'x');
    const std::string tooLong(257, 'x');
    // In turn: the paper's name, a part drawing's name in other letter case, an empty name and one
    // character too many.
    const char* refused[] = {"用紙", "DETAIL", "", tooLong.c_str()};
    for (const char* name : refused) {
        int id = 0;
        EXPECT_FALSE(Recorded([&] { id = AddNamed(name); })) << name;
        EXPECT_EQ(id, -1) << name;
    }
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(owner.modifiedCalls, 0);
    // The paper and Detail; none of the refused calls left a drawing behind.
    EXPECT_EQ(doc.GetDrawingFeatureCount(), 2);
    EXPECT_EQ(AddNamed(longest.c_str()), 2);
}

TEST_F(DocumentDrawing, AddingAPartDrawingUndoesAndRedoes)
{
    ASSERT_EQ(AddNamed("A"), 1);
    int added = -1;
    ASSERT_TRUE(Recorded([&] { added = AddNamed("B"); }));
    // The second step lies on top of the first. The final 0 asks for no redraw, so undoing and
    // redoing start from one added drawing and one changed angle.
    ASSERT_TRUE(Recorded([&] { doc.SetPartDrawingAngle("B", 30, 0); }));
    ResetCounts();
    // Steps are undone newest first: the angle goes back, reported as a change, and only then is
    // the drawing removed, reported as deleted.
    EXPECT_EQ(doc.Undo(2), 1);
    EXPECT_EQ(doc.GetDrawingFeatureByName("B"), nullptr);
    EXPECT_EQ(recorder.notices[0].code, UpdatedDrawingInfo::CodeChanged);
    EXPECT_EQ(recorder.notices[1].code, UpdatedDrawingInfo::CodeDeleted);

    EXPECT_EQ(doc.Redo(2), 1);
    const DrawingFeatureBase* again = doc.GetDrawingFeatureByName("B");
    ASSERT_NE(again, nullptr);
    // Redo must bring back the same id, because the angle step that follows and later lookups
    // refer to the drawing by it.
    EXPECT_EQ(again->GetDrawingID(), added);
    EXPECT_EQ(doc.GetDrawingDisplayOrder(added), 2);
    EXPECT_EQ(again->GetAngle(), 30.0);
}

// A new name is compared without regard to letter case, and the drawing's own present name is
// among those compared. So A to a is refused, which is stricter than SetDrawingFeature.
TEST_F(DocumentDrawing, RenamingComparesTheNewNameWithEveryDrawing)
{
    const int part = AddNamed("A");
    AddNamed("B");
    ResetCounts();
    struct Case {
        const char* from;
        std::string to;
        int expected;
    };
    const Case refused[] = {
        {"A", "a", 0},                   // letter case only
        {"A", "b", 0},                   // another drawing's
        {"A", "用紙", 0},                // the paper's
        {"A", "", 0},                    //
        {"A", std::string(257, 'x'), 0}, //
        {"Nowhere", "C", 0},             //
        {"A", "A", 1},                   // unchanged as given: nothing happens
        {"a", "a", 1},                   //
    };
    // The last two entries succeed with 1 but must be just as silent as the refusals: from and to
    // are equal as given, so the call ends before anything is recorded.
    for (const Case& c : refused) {
        int result = -1;
        EXPECT_FALSE(Recorded([&] { result = doc.SetDrawingName(U(c.from), U(c.to.c_str())); })) << c.to;
        EXPECT_EQ(result, c.expected) << c.to;
    }
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(owner.modifiedCalls, 0);
    // Also settles the a to a entry: it found the drawing named A and returned 1, yet the name
    // kept its capital letter.
    EXPECT_EQ(NameOf(part), U("A"));

    // The old name is looked up without regard to letter case, so a finds the drawing named A.
    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.SetDrawingName("a", "C"), 1); }));
    EXPECT_EQ(NameOf(part), U("C"));
    ASSERT_EQ(recorder.notices.size(), 1u);
    EXPECT_EQ(recorder.notices[0].code, UpdatedDrawingInfo::CodeChanged);
    EXPECT_EQ(recorder.notices[0].drawing, doc.GetDrawingFeatureByID(part));
    EXPECT_EQ(owner.modifiedCalls, 1);
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(NameOf(part), U("A"));
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(NameOf(part), U("C"));
}

// Runs one script over each setter: a refused call changes nothing, a valid one changes the
// settings, notifies, marks the owner modified and can be undone and redone.
TEST_F(DocumentDrawing, DrawingSettersRecordNotifyAndRefuse)
{
    const int part = AddNamed("Part");
    const CString name("Part");
    const CString paperName = U("用紙");
    GridSetting grid;
    // The grid gets steps of its own so that applying it changes the stored bytes; the loop
    // requires a difference.
    ASSERT_EQ(grid.SetStep(7, 9), 1);
    Bnd_Box2d range;
    range.Update(0, 0, 50, 40);
    const double nan = std::numeric_limits<double>::quiet_NaN();

    struct Case {
        const char* what;
        int drawingID;
        bool redraws;
        std::function<int()> valid;
        std::function<int()> refused;
    };
    // The cases share one document and run in order. Each ends with a redo, so its valid value
    // stays in force and is part of the next case's starting bytes. Drawing id 0 marks the
    // settings made on the paper. The refusals cover enum values out of range, unknown names, an
    // empty box, a zero size, a zero divisor, a NaN coordinate, and an angle for the paper, which
    // is no part drawing.
    const Case cases[] = {
        {"state", part, true, [&] { return doc.SetDrawingState(name, DrawingStateDisplayOnly, 1); },
            [&] { return doc.SetDrawingState(name, static_cast<DrawingFeatureState>(7), 1); }},
        {"printable", part, false, [&] { return doc.SetDrawingPrintable(name, 0); },
            [&] { return doc.SetDrawingPrintable("Nowhere", 0); }},
        {"grid", 0, true, [&] { return doc.SetDrawingGridSetting(paperName, grid, 1); },
            [&] { return doc.SetDrawingGridSetting("Nowhere", grid, 1); }},
        {"print range", part, false, [&] { return doc.SetDrawingPrintRange(name, range); },
            [&] { return doc.SetDrawingPrintRange(name, Bnd_Box2d()); }},
        {"size type", 0, true, [&] { return doc.SetPaperSizeType(PaperSizeA1, 1); },
            [&] { return doc.SetPaperSizeType(static_cast<PaperSizeType>(9), 1); }},
        {"orientation", 0, true, [&] { return doc.SetPaperOrientType(PaperOrientPortrait, 1); },
            [&] { return doc.SetPaperOrientType(static_cast<PaperOrientType>(5), 1); }},
        {"paper size", 0, true, [&] { return doc.SetPaperSize(100, 200, 1); },
            [&] { return doc.SetPaperSize(0, 200, 1); }},
        {"scale", part, true, [&] { return doc.SetPartDrawingScale(name, 1, 50, 1, 1, 20, 1); },
            [&] { return doc.SetPartDrawingScale(name, 1, 0, 0, 1, 1, 1); }},
        {"origin", part, true, [&] { return doc.SetPartDrawingOrigin(name, gp_Pnt2d(10, 20), 1); },
            [&] { return doc.SetPartDrawingOrigin(name, gp_Pnt2d(nan, 0), 1); }},
        {"angle", part, true, [&] { return doc.SetPartDrawingAngle(name, 30, 1); },
            [&] { return doc.SetPartDrawingAngle(paperName, 30, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DrawingFeatureBase* drawing = doc.GetDrawingFeatureByID(c.drawingID);
        const std::vector<BYTE> before = SettingBytes(drawing);
        ResetCounts();
        int result = -1;
        // The refused call runs first. Because it must leave no notices and no modified call, the
        // counts need no reset before the valid call.
        EXPECT_FALSE(Recorded([&] { result = c.refused(); }));
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(recorder.notices.empty());
        EXPECT_EQ(owner.modifiedCalls, 0);
        EXPECT_EQ(SettingBytes(drawing), before);

        EXPECT_TRUE(Recorded([&] { result = c.valid(); }));
        EXPECT_EQ(result, 1);
        const std::vector<BYTE> after = SettingBytes(drawing);
        // Without a real change here, the undo and redo comparisons below would pass even if
        // neither did anything.
        EXPECT_NE(after, before);
        // A redraw comes before the change notice.
        std::vector<int> kinds{NotifyInfoKindDrawing};
        if (c.redraws)
            kinds.insert(kinds.begin(), NotifyInfoKindView);
        ASSERT_EQ(recorder.Kinds(), kinds);
        EXPECT_EQ(recorder.notices.back().code, UpdatedDrawingInfo::CodeChanged);
        EXPECT_EQ(recorder.notices.back().drawing, drawing);
        EXPECT_EQ(owner.modifiedCalls, 1);

        EXPECT_EQ(doc.Undo(1), 1);
        // The same pointer is used after undo and redo: a settings step works on the existing
        // drawing and does not replace it.
        EXPECT_EQ(SettingBytes(drawing), before);
        EXPECT_EQ(doc.Redo(1), 1);
        EXPECT_EQ(SettingBytes(drawing), after);
    }
}

TEST_F(DocumentDrawing, AnEqualValueIsRecordedAndReportedAllTheSame)
{
    AddNamed("Part");
    ResetCounts();
    // The angle is 0 already, yet a step and a change notice are expected, unlike a rename to the
    // same name, which leaves nothing. The last argument 0 keeps the view notice away.
    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.SetPartDrawingAngle("Part", 0, 0), 1); }));
    EXPECT_EQ(recorder.Kinds(), std::vector<int>{NotifyInfoKindDrawing});
}

// SetDrawingFeature copies a whole settings record, name included, onto a drawing while its id and
// its features stay. The record must be of the drawing's own type.
TEST_F(DocumentDrawing, SetDrawingFeatureKeepsTheDrawingsId)
{
    const int target = AddNamed("Target");
    const int source = AddNamed("Source");
    // Scale 1 to 2 with the flag 0: the 1 and 1 that follow do not take effect, and the first pair
    // serves both axes, as the converted point below shows.
    ASSERT_EQ(doc.SetPartDrawingScale("Source", 1, 2, 0, 1, 1, 0), 1);
    ASSERT_EQ(doc.SetPartDrawingOrigin("Source", gp_Pnt2d(5, 6), 0), 1);
    const int line = AddLine(doc.GetDrawingFeatureByID(target), 1, layerA);
    // The snapshot is owned by the test and detached from the document, so its name can be changed
    // below without renaming Source.
    std::unique_ptr<DrawingFeatureBase> settings(
        DrawingOperationInfo::CreateSnapshot(doc.GetDrawingFeatureByID(source)));
    std::unique_ptr<DrawingFeatureBase> paperSettings(DrawingOperationInfo::CreateSnapshot(paper));

    // Settings of the other type, a name another drawing has, and no settings are refused.
    ASSERT_EQ(doc.SetDrawingName("Source", CString('y', 256)), 1);
    paperSettings->SetDrawingName(CString('y', 256));
    ResetCounts();
    EXPECT_EQ(doc.SetDrawingFeature("Target", paperSettings.get(), 1), 0);
    EXPECT_EQ(doc.SetDrawingFeature(U("用紙"), settings.get(), 1), 0);
    settings->SetDrawingName(CString('y', 256));
    EXPECT_EQ(doc.SetDrawingFeature("Target", settings.get(), 1), 0);
    EXPECT_EQ(doc.SetDrawingFeature(U("用紙"), paperSettings.get(), 1), 0);
    EXPECT_EQ(doc.SetDrawingFeature("Target", nullptr, 1), 0);
    EXPECT_EQ(doc.SetDrawingFeature("Nowhere", settings.get(), 1), 0);
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(owner.modifiedCalls, 0);

    settings->SetDrawingName("TARGET 2");
    // The call succeeds, redraws and marks the owner modified, but leaves no undo step, unlike the
    // single setters.
    EXPECT_FALSE(Recorded([&] { EXPECT_EQ(doc.SetDrawingFeature("target", settings.get(), 1), 1); }));
    const DrawingFeatureBase* drawing = doc.GetDrawingFeatureByID(target);
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->GetDrawingName(), CString("TARGET 2"));
    EXPECT_EQ(drawing->GetScaleX(), 0.5);
    // The transforms follow: a local point lands where the source's scale and origin put it.
    gp_Pnt2d world;
    drawing->ConvertPointLocalToWorld(gp_Pnt2d(2, 2), world);
    // Origin (5, 6) plus half of (2, 2) gives (6, 7).
    EXPECT_NEAR(world.X(), 6.0, 1e-12);
    EXPECT_NEAR(world.Y(), 7.0, 1e-12);
    EXPECT_EQ(doc.GetParentDrawingFeature(line), drawing);
    EXPECT_EQ(recorder.Kinds(), (std::vector<int>{NotifyInfoKindView, NotifyInfoKindDrawing}));
    EXPECT_EQ(owner.modifiedCalls, 1);

    // Its own name in another letter case is no other drawing's.
    settings->SetDrawingName("target 2");
    // The drawing itself is left out of the name comparison here, so a change of letter case alone
    // goes through, whereas SetDrawingName refuses it.
    EXPECT_EQ(doc.SetDrawingFeature("Target 2", settings.get(), 0), 1);
    EXPECT_EQ(drawing->GetDrawingName(), CString("target 2"));
}

// The drawing, its features, its position, its settings and its active state must go and come back
// together as one undo step.
TEST_F(DocumentDrawing, DeletingAPartDrawingWithFeaturesUndoesInOneStep)
{
    const int keep = AddNamed("Keep");
    const int gone = AddNamed("Gone");
    const DrawingFeatureBase* drawing = doc.GetDrawingFeatureByID(gone);
    ASSERT_EQ(doc.SetPartDrawingScale("Gone", 1, 5, 0, 1, 1, 0), 1);
    // The lines lie on different layers, so the last check can tell whether each came back on its
    // own.
    const std::vector<int> lines{AddLine(drawing, 1, layerA), AddLine(drawing, 2, layerB)};
    const int other = AddLine(doc.GetDrawingFeatureByID(keep), 3, layerA);
    // Gone moves from position 2 to 1, ahead of Keep. An undo that merely appended the drawing
    // would be noticed.
    ASSERT_EQ(doc.SetDrawingDisplayOrder(gone, 1), 1); // paper, Gone, Keep
    ASSERT_EQ(doc.ActivateDrawingFeature(drawing, 0), 1);
    const std::vector<BYTE> settings = SettingBytes(drawing);
    ResetCounts();

    // The paper cannot be deleted; an unknown name is refused in the same way.
    EXPECT_EQ(doc.DeleteDrawingFeature(U("用紙"), 1), 0);
    EXPECT_EQ(doc.DeleteDrawingFeature("Nowhere", 1), 0);
    EXPECT_TRUE(recorder.notices.empty());

    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.DeleteDrawingFeature("gone", 1), 1); }));
    EXPECT_EQ(doc.GetDrawingFeatureByID(gone), nullptr);
    EXPECT_EQ(doc.GetActiveDrawingID(), 0); // it stood at position 1
    // The two lines go first, then the paper becomes active, then the drawing is reported deleted,
    // and the redraw comes last.
    ASSERT_EQ(recorder.Kinds(), (std::vector<int>{NotifyInfoKindFeature, NotifyInfoKindFeature, NotifyInfoKindDrawing, NotifyInfoKindDrawing, NotifyInfoKindView}));
    EXPECT_EQ(recorder.notices[2].code, UpdatedDrawingInfo::CodeActivated);
    EXPECT_EQ(recorder.notices[3].code, UpdatedDrawingInfo::CodeDeleted);
    EXPECT_EQ(recorder.notices[3].drawing, drawing);
    // The deletion is reported while the drawing is still in the document, so a receiver can still
    // look it up at that moment.
    EXPECT_TRUE(recorder.notices[3].drawingInDocument);
    for (int line : lines)
        EXPECT_TRUE(doc.IsDeletedFeature(line));
    // Only the deleted drawing's features go; the line on Keep stays.
    EXPECT_NE(doc.GetFeature(other), nullptr);

    ResetCounts();
    EXPECT_EQ(doc.Undo(1), 1);
    // Looked up again by id after the undo, in place of the pointer taken before the deletion.
    const DrawingFeatureBase* back = doc.GetDrawingFeatureByID(gone);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(doc.GetDrawingDisplayOrder(gone), 1);
    EXPECT_EQ(SettingBytes(back), settings);
    EXPECT_EQ(doc.GetActiveDrawingID(), gone);
    // The lines keep their ids and belong to the restored drawing again.
    for (int line : lines) {
        EXPECT_NE(doc.GetFeature(line), nullptr);
        EXPECT_EQ(doc.GetParentDrawingFeature(line), back);
    }
    // The drawing comes back first, then its features.
    EXPECT_EQ(recorder.notices[0].kind, NotifyInfoKindDrawing);
    EXPECT_EQ(recorder.notices[0].code, UpdatedDrawingInfo::CodeAdded);

    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(doc.GetDrawingFeatureByID(gone), nullptr);
    EXPECT_EQ(doc.GetActiveDrawingID(), 0);
    EXPECT_EQ(doc.GetDrawingFeatureCount(), 2);
    // A second undo after the redo shows that the step can be replayed, with the layer of the
    // second line intact.
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.GetFeature(lines[1])->GetLayerID(), layerB);
}

// The replacement depends on where the deleted drawing stood. In order 1, 2, 0 drawing A is first,
// so the second, B with id 2, becomes active; in 0, 2, 1 it is last, so the first, the paper,
// does.
TEST_F(DocumentDrawing, DeletingTheActiveDrawingActivatesTheFirstOrTheSecond)
{
    // The paper has id 0, A 1 and B 2; A is active and deleted.
    struct Case {
        std::initializer_list<DWORD> order;
        int expected;
    };
    const Case cases[] = {
        {{1, 2, 0}, 2}, // first: the second becomes active
        {{1, 0, 2}, 0},
        {{2, 1, 0}, 2}, // elsewhere: the first
        {{0, 2, 1}, 0},
    };
    for (const Case& c : cases) {
        // A new document for each case, so that A and B get ids 1 and 2 every time.
        DocumentProbe probe;
        probe.AddPartDrawingFeature("A");
        probe.AddPartDrawingFeature("B");
        ASSERT_EQ(probe.SetDrawingDisplayOrderList(IdList(c.order)), 1);
        ASSERT_EQ(probe.ActivateDrawingFeature("A", 0), 1);
        EXPECT_EQ(probe.DeleteDrawingFeature("A", 0), 1);
        EXPECT_EQ(probe.GetActiveDrawingID(), c.expected) << *c.order.begin();
    }
}

TEST_F(DocumentDrawing, DeletingAnEmptyDrawingMarksTheOwnerModified)
{
    const int part = AddNamed("Empty");
    // With no features in the drawing, the modified call counted below can only come from deleting
    // the drawing itself.
    ResetCounts();
    EXPECT_EQ(doc.DeleteDrawingFeature(part), 1); // by id, without a step
    EXPECT_EQ(owner.modifiedCalls, 1);
    // Neither the paper nor a drawing already deleted can be deleted by id.
    EXPECT_EQ(doc.DeleteDrawingFeature(0), 0);
    EXPECT_EQ(doc.DeleteDrawingFeature(part), 0);
}

// A restored drawing returns with the id and name of its snapshot, so both must be free. The steps
// below block both, then the id alone, then the name alone, before the restore is let through.
TEST_F(DocumentDrawing, RestoreRefusesTakenNamesAndIds)
{
    const int part = AddNamed("Part");
    AddNamed("Other");
    std::unique_ptr<DrawingFeatureBase> snapshot(DrawingOperationInfo::CreateSnapshot(doc.GetDrawingFeatureByID(part)));
    // The snapshot comes back as the base type, while the restore takes a part drawing.
    const auto* partSnapshot = dynamic_cast<const PartDrawing2dFeature*>(snapshot.get());
    ASSERT_NE(partSnapshot, nullptr);
    EXPECT_EQ(doc.RestorePartDrawingFeature(partSnapshot, -1, 0), 0); // id and name taken
    ASSERT_EQ(doc.SetDrawingName("Part", "Renamed"), 1);
    EXPECT_EQ(doc.RestorePartDrawingFeature(partSnapshot, -1, 0), 0); // the id
    ASSERT_EQ(doc.DeleteDrawingFeature("Renamed", 0), 1);
    // Id 1 is free after the deletion, so PART, which differs from Part only in letter case, is
    // the sole obstacle.
    ASSERT_EQ(doc.SetDrawingName("Other", "PART"), 1);
    EXPECT_EQ(doc.RestorePartDrawingFeature(partSnapshot, -1, 0), 0); // the name
    EXPECT_EQ(doc.RestorePartDrawingFeature(nullptr, -1, 0), 0);
    ASSERT_EQ(doc.SetDrawingName("PART", "Other"), 1);

    ResetCounts();
    EXPECT_EQ(doc.RestorePartDrawingFeature(partSnapshot, -1, 0), 1);
    // With -1 the drawing ends up at the front: 1, 0, 2. The notices show how it gets there: it is
    // added first and then moved, with the move's redraw in between, although the last argument is
    // 0.
    EXPECT_EQ(Order(doc), (std::vector<DWORD>{static_cast<DWORD>(part), 0, 2}));
    ASSERT_EQ(recorder.Kinds(), (std::vector<int>{NotifyInfoKindDrawing, NotifyInfoKindView, NotifyInfoKindDrawing}));
    EXPECT_EQ(recorder.notices[0].code, UpdatedDrawingInfo::CodeAdded);
    EXPECT_EQ(recorder.notices[2].code, UpdatedDrawingInfo::CodeMoved);
    EXPECT_GE(owner.modifiedCalls, 1);
}

TEST_F(DocumentDrawing, MovingADrawingInTheDisplayOrder)
{
    const int a = AddNamed("A");
    const int b = AddNamed("B");
    ResetCounts();
    // With three drawings the valid positions are 0 to 2. Refused are the position A already has,
    // one below and one above the range, and an unknown id.
    const int refused[][2] = {{a, 1}, {a, -1}, {a, 3}, {99, 0}};
    for (const auto& r : refused)
        EXPECT_FALSE(Recorded([&] { EXPECT_EQ(doc.SetDrawingDisplayOrder(r[0], r[1]), 0); }));
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(owner.modifiedCalls, 0);

    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.SetDrawingDisplayOrder(b, 0), 1); }));
    // Moving B from 2 to 0 shifts the others back by one: 0, 1, 2 becomes 2, 0, 1.
    EXPECT_EQ(Order(doc), (std::vector<DWORD>{2, 0, 1}));
    ASSERT_EQ(recorder.Kinds(), (std::vector<int>{NotifyInfoKindView, NotifyInfoKindDrawing}));
    EXPECT_EQ(recorder.notices[1].code, UpdatedDrawingInfo::CodeMoved);
    // The notice carries the new position.
    EXPECT_EQ(recorder.notices[1].index, 0);
    EXPECT_EQ(recorder.notices[1].drawing, doc.GetDrawingFeatureByID(b));
    EXPECT_EQ(owner.modifiedCalls, 1);

    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(Order(doc), (std::vector<DWORD>{0, 1, 2}));
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(Order(doc), (std::vector<DWORD>{2, 0, 1}));
    EXPECT_EQ(doc.GetDrawingDisplayOrder("a"), 2);
    EXPECT_EQ(doc.GetDrawingDisplayOrder("Nowhere"), -1);
    EXPECT_EQ(doc.GetDrawingDisplayOrder(99), -1);
}

TEST_F(DocumentDrawing, ReplacingTheDisplayOrder)
{
    AddNamed("A");
    AddNamed("B");
    ResetCounts();
    // A list must name each drawing exactly once. Refused are a duplicate in place of id 2, a list
    // too short, one too long and one with an unknown id.
    const CDWordArray refused[] = {IdList({0, 1, 1}), IdList({0, 1}), IdList({0, 1, 2, 2}), IdList({0, 1, 7})};
    for (const CDWordArray& ids : refused)
        EXPECT_FALSE(Recorded([&] { EXPECT_EQ(doc.SetDrawingDisplayOrderList(ids), 0); }));
    EXPECT_TRUE(recorder.notices.empty());

    // The current order is taken all the same, and redraws.
    EXPECT_EQ(doc.SetDrawingDisplayOrderList(IdList({0, 1, 2})), 1);
    ResetCounts();
    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.SetDrawingDisplayOrderList(IdList({1, 2, 0})), 1); }));
    EXPECT_EQ(Order(doc), (std::vector<DWORD>{1, 2, 0}));
    ASSERT_EQ(recorder.Kinds(), (std::vector<int>{NotifyInfoKindView, NotifyInfoKindDrawing}));
    EXPECT_EQ(recorder.notices[1].code, UpdatedDrawingInfo::CodeOrderReplaced);
    // The change concerns no single drawing, so the notice names none and carries the whole new
    // order instead.
    EXPECT_EQ(recorder.notices[1].drawing, nullptr);
    EXPECT_EQ(recorder.notices[1].order, (std::vector<DWORD>{1, 2, 0}));
    EXPECT_EQ(owner.modifiedCalls, 1);

    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(Order(doc), (std::vector<DWORD>{0, 1, 2}));
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(Order(doc), (std::vector<DWORD>{1, 2, 0}));
}

TEST_F(DocumentDrawing, WalkingTheDisplayOrder)
{
    AddNamed("A");
    AddNamed("B");
    // The order differs from that of the ids, so a walk that went by id would fail.
    ASSERT_EQ(doc.SetDrawingDisplayOrderList(IdList({2, 0, 1})), 1);
    std::vector<int> forward;
    // Passing -1 starts at the front, each drawing's id leads to the next one, and null ends the
    // walk.
    for (const DrawingFeatureBase* d = doc.GetNextDrawingFeatureByDisplayOrder(-1); d;
         d = doc.GetNextDrawingFeatureByDisplayOrder(d->GetDrawingID()))
        forward.push_back(d->GetDrawingID());
    EXPECT_EQ(forward, (std::vector<int>{2, 0, 1}));
    std::vector<int> backward;
    // Backward, -1 starts at the last position instead.
    for (const DrawingFeatureBase* d = doc.GetPrevDrawingFeatureByDisplayOrder(-1); d;
         d = doc.GetPrevDrawingFeatureByDisplayOrder(d->GetDrawingID()))
        backward.push_back(d->GetDrawingID());
    EXPECT_EQ(backward, (std::vector<int>{1, 0, 2}));
    // An id that is not in the document acts like -1 and gives the first drawing, not null.
    EXPECT_EQ(doc.GetNextDrawingFeatureByDisplayOrder(99)->GetDrawingID(), 2);
    for (int position = 0; position < 3; ++position)
        EXPECT_EQ(doc.GetDrawingFeatureByDisplayOrder(position)->GetDrawingID(), forward[position]);
    EXPECT_EQ(doc.GetDrawingFeatureByDisplayOrder(-1), nullptr);
    EXPECT_EQ(doc.GetDrawingFeatureByDisplayOrder(3), nullptr);

    // The comparator of a halving search over drawings sorted by id.
    const DrawingFeatureBase* byID[] = {doc.GetDrawingFeatureByID(0), doc.GetDrawingFeatureByID(1),
        doc.GetDrawingFeatureByID(2)};
    for (int32_t id = 0; id < 3; ++id) {
        // The search hands the comparator the key first and then the address of an array element.
        // The key is a 32 bit id and the element is itself a pointer, hence the double pointer in
        // the cast below.
        const void* found = std::bsearch(&id, byID, 3, sizeof(byID[0]), &Draw2dDocument::CompareSearchDrawingID);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ((*static_cast<const DrawingFeatureBase* const*>(found))->GetDrawingID(), id);
    }
    const int32_t missing = 5;
    EXPECT_EQ(std::bsearch(&missing, byID, 3, sizeof(byID[0]), &Draw2dDocument::CompareSearchDrawingID), nullptr);
}
