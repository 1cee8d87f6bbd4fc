/*
 * Turns a set of picked features into one named hatch pattern stored in the document. Execute
 * first reads the inputs by item id, then requires that the features share one parent drawing,
 * then builds a ShapeHatchPattern from transformed features. The dialog edits a second pattern
 * object, and its result is copied back after an OK. The document is written last, inside one undo
 * operation, so the earlier exits leave it as it was.
 */
#include "HatchPattern2dCommand.h"

#include "CommandManager.h"
#include "DialogService.h"
#include "DoubleParameterItem.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawCommandTool.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "FeatureGroupParameterItem.h"
#include "HatchPatternTable.h"
#include "PointParameterItem.h"
#include "ShapeHatchPattern.h"
#include "TextParameterItem.h"
#include "TransformFeature.h"

#include <gp.hxx>

#include <memory>

IMPLEMENT_DYNCREATE(HatchPattern2dCommand, CommandBase)

namespace {

// Parameter item ids, shared by SetUpParameters and Execute. Values are looked up by these numbers
// and not by row position, so both methods must use the same constants.
enum : int {
    FeaturesId = 0,
    BasePointId = 1,
    Space1Id = 2,
    Angle1Id = 3,
    Space2Id = 4,
    Angle2Id = 5,
    NameId = 6
};
// Point markers, lines, polylines, circles, arcs, ellipses, elliptic arcs and B-spline curves.
constexpr DWORD kPatternFilter = 0x17F;
constexpr const char* kOtherDrawings = "異なる部分図上の図形をハッチングパターンに登録することはできません。";

// The drawing of the first picked feature that still exists; null when features of two
// drawings are among them (or none exists).
const DrawingFeatureBase* CommonDrawing(const Draw2dDocument& document, const CDWordArray& ids, bool& mixed)
{
    // Reset on entry because a null result has two meanings: with mixed true the features lie in
    // different drawings, with mixed false no drawing was found. Execute answers the two cases
    // differently.
    mixed = false;
    const DrawingFeatureBase* common = nullptr;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        // An id whose feature is gone is skipped and does not count as another drawing. With ids
        // 5, 6, 7 and 5 gone, the drawing of 6 becomes the one that 7 is compared with.
        if (document.GetFeature(id) == nullptr)
            continue;
        const DrawingFeatureBase* drawing = document.GetParentDrawingFeature(id);
        if (common == nullptr) {
            common = drawing;
        } else if (drawing != common) {
            mixed = true;
            return nullptr;
        }
    }
    return common;
}

// The features in the active drawing's units, moved so that the base point is the origin:
// false when a copy cannot be made or the pattern cannot hold it.
bool AddPatternFeatures(const Draw2dDocument& document, const Draw2dView& view, const CDWordArray& ids,
    const gp_Pnt2d& base, ShapeHatchPattern& pattern)
{
    // Maps the base point to the origin. With base (10, 5), a feature point at (12, 9) ends at (2,
    // 4). It is applied after the conversion to the active drawing, so base is taken in that
    // drawing's coordinates.
    const TransformFeature move(base, gp::Origin2d());
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        const Feature2dBase* feature = document.GetFeature(id);
        // Skips the same vanished ids as CommonDrawing, so the two passes agree on which features
        // count.
        if (feature == nullptr)
            continue;
        // The way to the active drawing leads through world coordinates, because the features'
        // parent may be a different drawing from the active one. The unique_ptrs own the three
        // intermediate features, which are freed at the end of the pass, early returns included.
        const std::unique_ptr<Feature2dBase> world(view.ConvertFeatureLocalToWorld(document.GetParentDrawingFeature(id), feature));
        if (!world)
            return false;
        const std::unique_ptr<Feature2dBase> local(view.ConvertFeatureWorldToLocal(view.GetActiveDrawingFeature(), world.get()));
        if (!local)
            return false;
        const std::unique_ptr<Feature2dBase> moved(move.Transformed(local.get()));
        // A negative result from AddFeature means the pattern did not take the feature. One
        // refusal fails the whole call, so a partly filled pattern is not used by Execute.
        if (!moved || pattern.AddFeature(moved.get()) < 0)
            return false;
    }
    // Fails too when the ids were all skipped, since a pattern without features has nothing to
    // repeat.
    return pattern.GetFeatureCount() > 0;
}

} // namespace

// Adds one row per input, in the order features, base point, first spacing and angle, second
// spacing and angle, name. The length and angle items are both read back through Number in
// Execute.
void HatchPattern2dCommand::SetUpParameters()
{
    auto features = DrawCommandTool::MakeItem<FeatureGroupParameterItem>(FeaturesId, "図形", "");
    features.SetTakesSelection(1);
    features.SetFeatureFilter(kPatternFilter);
    DrawCommandTool::AddParameter(*this, {&features});

    const auto base = DrawCommandTool::MakeItem<PointParameterItem>(BasePointId, "基準点", "");
    DrawCommandTool::AddParameter(*this, {&base});
    const auto space1 = DrawCommandTool::MakeItem<LengthParameterItem>(Space1Id, "間隔 1", "");
    DrawCommandTool::AddParameter(*this, {&space1});
    const auto angle1 = DrawCommandTool::MakeItem<AngleParameterItem>(Angle1Id, "角度 1", "");
    DrawCommandTool::AddParameter(*this, {&angle1});
    const auto space2 = DrawCommandTool::MakeItem<LengthParameterItem>(Space2Id, "間隔 2", "");
    DrawCommandTool::AddParameter(*this, {&space2});
    const auto angle2 = DrawCommandTool::MakeItem<AngleParameterItem>(Angle2Id, "角度 2", "");
    DrawCommandTool::AddParameter(*this, {&angle2});
    const auto name = DrawCommandTool::MakeItem<TextParameterItem>(NameId, "名称", "");
    DrawCommandTool::AddParameter(*this, {&name});
}

int HatchPattern2dCommand::Execute(int)
{
    CommandManager* manager = GetManager();
    Draw2dDocument* document = GetDocument();
    // The view does the coordinate conversions, so the command cannot go on without one, even when
    // the document exists.
    const Draw2dView* view = manager ? manager->GetDraw2dView() : nullptr;
    if (document == nullptr || view == nullptr)
        return CommandStepUnchanged;
    const DrawCommandInputs inputs(*this, false);
    CDWordArray ids;
    gp_Pnt2d base;
    double space1 = 0, angle1 = 0, space2 = 0, angle2 = 0;
    CString name;
    // The braced list is evaluated before Collect runs, so each input is read and its variable
    // written even when an earlier one is missing. A result of 1 lets the command go on; other
    // results are handed back as the step result.
    const int state = DrawCommandInputs::Collect({inputs.FeatureGroup(FeaturesId, ids), inputs.Point(BasePointId, base),
        inputs.Number(Space1Id, space1), inputs.Number(Angle1Id, angle1), inputs.Number(Space2Id, space2),
        inputs.Number(Angle2Id, angle2), inputs.Text(NameId, name)});
    if (state != 1)
        return state;
    if (ids.GetSize() == 0)
        return CommandStepUnchanged;
    bool mixed = false;
    // Without a common drawing, mixed tells whether to warn the user and reset, or to leave the
    // step unchanged because none of the ids led to a drawing.
    if (CommonDrawing(*document, ids, mixed) == nullptr) {
        if (!mixed)
            return CommandStepUnchanged;
        DrawCommandTool::MessageBox(*this, kOtherDrawings, MB_OK | MB_ICONWARNING);
        return CommandStepReset;
    }

    ShapeHatchPattern pattern;
    if (!AddPatternFeatures(*document, *view, ids, base, pattern))
        return CommandStepUnchanged;
    // The setters can refuse their values, and the chain stops at the first refusal. Both angles
    // go in together through one call.
    if (!pattern.SetSpace1(space1) || !pattern.SetSpace2(space2) || !pattern.SetAngle(angle1, angle2) ||
        !pattern.SetPatternName(name))
        return CommandStepUnchanged;

    const HatchPatternTable* table = document->GetHatchPatternTable();
    // The names already in the table are handed to the dialog together with the pattern. Table
    // slots that return null are left out, so positions in this list can differ from table
    // indexes.
    CStringArray names;
    for (int i = 0; i < table->GetHatchPatternCount(); ++i) {
        if (const HatchPatternBase* existing = table->GetHatchPatternByIndex(i))
            names.Add(existing->GetPatternName());
    }
    // The dialog works on a copy, and pattern takes over the edited state only after IDOK.
    ShapeHatchPattern shown(pattern);
    if (DialogService::Current().EditUserDefinedHatchPattern(document, 1, names, shown) != IDOK)
        return CommandStepReset;
    pattern.Copy(&shown);

    // Opened after the dialog has closed, so cancelling it leaves no undo operation behind.
    document->BeginUndoOperation(nullptr);
    int stored = 0;
    // The name is read after the copy back, so the one confirmed in the dialog decides between
    // replacing and adding. The two calls report success differently, 1 for SetHatchPattern and
    // anything but -1 for AddHatchPattern, and stored brings both to one flag.
    if (table->IsPatternNameExists(pattern.GetPatternName()))
        stored = document->SetHatchPattern(table->GetHatchPatternID(pattern.GetPatternName()), &pattern, 1) == 1;
    else
        stored = document->AddHatchPattern(&pattern) != -1;
    // Closed before the result is looked at, so a failed store also ends the undo operation.
    document->EndUndoOperation();
    return stored ? CommandStepFinished : CommandStepReset;
}
