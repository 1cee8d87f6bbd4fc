/*
 * Replaces the lines and polylines caught by a rectangle with the pieces that FeatureAroundCatcher
 * computes. SetUpParameters asks for two corners and DrawPreview shows the rectangle between them.
 * Execute converts the corners to world coordinates, hands the closed outline to the catcher, then
 * adds the resulting pieces and deletes the caught features within one undo operation.
 */
#include "AroundCatcher2dCommand.h"

#include "CommandManager.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "Feature2dList.h"
#include "FeatureAroundCatcher.h"
#include "MeasureCommandTool.h"
#include "PointParameterItem.h"
#include "SelectionFilter.h"
#include "WaitCursor.h"

#include <vector>

IMPLEMENT_DYNCREATE(AroundCatcher2dCommand, CommandBase)

namespace {

enum : int {
    StartId = 0,
    EndId = 1,
};

constexpr double kTolerance = 1e-7;

} // namespace

int AroundCatcher2dCommand::CanExecuteWithSelection(int, Draw2dDocument* document)
{
    const DWORD lines = SelectionFeatureFilter::GetFeatureTypeBit(FeatureTypeLine) |
        SelectionFeatureFilter::GetFeatureTypeBit(FeatureTypePolyline);
    return MeasureCommandTool::CountPointPickedGroups(document, lines) == 1 ? 1 : 0;
}

void AroundCatcher2dCommand::SetUpParameters()
{
    const auto start = DrawCommandTool::MakeItem<PointParameterItem>(StartId, "範囲開始点",
        "包絡範囲の開始座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&start});
    const auto end = DrawCommandTool::MakeItem<PointParameterItem>(EndId, "範囲終了点",
        "包絡範囲の終了座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&end});
}

void AroundCatcher2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    const DrawCommandInputs inputs(*this, true);
    gp_Pnt2d a, b;
    if (inputs.Point(StartId, a) == 1 && inputs.Point(EndId, b) == 1 && a.Distance(b) > kTolerance)
        DrawRubberbandPolyline(a, b);
}

int AroundCatcher2dCommand::Execute(int)
{
    const DrawCommandInputs inputs(*this, false);
    gp_Pnt2d a, b;
    const int state = DrawCommandInputs::Collect({inputs.Point(StartId, a), inputs.Point(EndId, b)});
    // An unchanged state from the inputs becomes continue, so the command keeps waiting for a
    // usable corner instead of ending; other states pass through.
    if (state != 1)
        return state == CommandStepUnchanged ? CommandStepContinue : state;
    Draw2dDocument* document = GetDocument();
    const CommandManager* manager = GetManager();
    const Draw2dView* view = manager ? manager->GetDraw2dView() : nullptr;
    gp_Pnt2d p, q;
    if (document == nullptr || view == nullptr || !manager->ConvertPointLocalToWorld(a, p) ||
        !manager->ConvertPointLocalToWorld(b, q))
        return CommandStepContinue;
    if (p.Distance(q) <= kTolerance)
        return CommandStepUnchanged;
    TColgp_SequenceOfPnt2d range;
    // The corners are joined in world coordinates, so the sides run along the world axes, and the
    // first one is repeated to close the outline. From (0,0) and (4,3) come (0,0), (4,0), (4,3),
    // (0,3), (0,0).
    for (const gp_Pnt2d& corner : {p, gp_Pnt2d(q.X(), p.Y()), q, gp_Pnt2d(p.X(), q.Y()), p})
        range.Append(corner);

    const CWaitCursor wait;
    FeatureAroundCatcher catcher;
    if (!catcher.AroundCatcherFeature(document, view, range))
        return CommandStepReset;
    const Feature2dList* results = catcher.GetAroundCatcherResultFeatureList();
    if (catcher.GetDeletedFeatureCount() == 0 && catcher.GetAroundCatcherFeatureCount() == 0)
        return CommandStepRepeat;

    // The pieces go in before the caught features go, so that a refused piece loses nothing.
    document->BeginUndoOperation(nullptr);
    std::vector<int> added;
    for (int i = 0; i < results->GetFeatureSize(); ++i) {
        const Feature2dBase* piece = results->GetFeature(i);
        const int source = piece != nullptr ? piece->GetRecordID() : -1;
        // A piece carries the record id of the feature it came from, which gives its drawing. A
        // piece that is null or has no positive id counts as refused, with -1, just like one the
        // document does not add.
        const int id = source > 0 ? document->AddFeature(piece, document->GetParentDrawingFeature(source), 0) : -1;
        if (id == -1) {
            // Takes back the pieces added so far; the source features have not been touched yet at
            // this point.
            for (const int done : added)
                document->DeleteFeature(done, 0);
            document->EndUndoOperation();
            return CommandStepUnchanged;
        }
        added.push_back(id);
    }
    for (int i = 0; i < catcher.GetDeletedFeatureCount(); ++i)
        document->DeleteFeature(static_cast<int>(catcher.GetDeletedFeature(i)), 0);
    document->EndUndoOperation();
    document->UpdateAllFeatures(1);
    return CommandStepRepeat;
}
