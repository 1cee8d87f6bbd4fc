/*
 * Gathers the input for three trim commands and applies the outcome to the document. Execute turns
 * a pick or a rectangle into world coordinates and passes it to TrimByPick or TrimByRange. Both
 * let FeatureTrimming work out the deleted features and the remaining pieces, then share
 * ApplyTrimming, which is where the document is changed. The circle kind stops after reading its
 * inputs.
 */
#include "Trim2dCommand.h"

#include "CommandManager.h"
#include "DoubleParameterItem.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawCommandTool.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "Feature2dList.h"
#include "FeatureParameterItem.h"
#include "FeatureReplacement.h"
#include "FeatureTrimming.h"
#include "MeasureCommandTool.h"
#include "PointParameterItem.h"
#include "Tolerance.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNCREATE(Trim2dCommand, CommandBase)

namespace {

enum : int {
    KindPick = 350,
    KindRectangle = 351,
    KindCircle = 352,
};

// FeatureId and StartId share the value 1 without clashing, because SetUpParameters gives a
// command the parameters of one kind only.
enum : int {
    FeatureId = 1,
    StartId = 1,
    EndId = 2,
    CentreId = 3,
    LengthId = 4,
};

// Lines, polylines, circles, arcs, ellipses, elliptic arcs, Bézier and B-spline curves,
// infinite and semi-infinite lines.
constexpr DWORD kTrimFilter = 0xDFE;
// The context menu's types: no Bézier curves and no infinite lines.
constexpr DWORD kSelectionFilter = 0x17E;

} // namespace

int Trim2dCommand::CanExecuteWithSelection(int kind, Draw2dDocument* document)
{
    if (kind != KindPick)
        return 0;
    // Exactly one picked group is needed, since the command takes a single feature; none or
    // several give 0.
    return MeasureCommandTool::CountPointPickedGroups(document, kSelectionFilter) == 1 ? 1 : 0;
}

void Trim2dCommand::SetUpParameters()
{
    // An unknown kind gets no parameters, and Execute then keeps answering CommandStepContinue
    // because its parameter count is 0.
    switch (GetKind()) {
    case KindPick: {
        auto feature = DrawCommandTool::MakeFeatureItem(FeatureId, "図形", "図形のトリムしたい部分をクリックします。",
            kTrimFilter);
        feature.SetEditableOnly(1);
        feature.SetTakesSelection(1);
        DrawCommandTool::AddParameter(*this, {&feature});
        break;
    }
    case KindRectangle: {
        const auto start = DrawCommandTool::MakeItem<PointParameterItem>(StartId, "範囲開始点",
            "トリムする矩形範囲の 1 点目を入力します。");
        const auto end = DrawCommandTool::MakeItem<PointParameterItem>(EndId, "範囲終了点",
            "トリムする矩形範囲の 2 点目を入力します。");
        DrawCommandTool::AddParameter(*this, {&start});
        DrawCommandTool::AddParameter(*this, {&end});
        break;
    }
    case KindCircle: {
        const auto centre = DrawCommandTool::MakeItem<PointParameterItem>(CentreId, "図形", "");
        const auto length = DrawCommandTool::MakeItem<LengthParameterItem>(LengthId, "図形", "");
        DrawCommandTool::AddParameter(*this, {&centre});
        DrawCommandTool::AddParameter(*this, {&length});
        break;
    }
    default:
        break;
    }
}

void Trim2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    if (GetKind() != KindRectangle)
        return;
    // With true, a point not yet entered is taken from the cursor, so the rectangle follows the
    // mouse; Execute passes false and accepts entered values only.
    const DrawCommandInputs inputs(*this, true);
    gp_Pnt2d first, second;
    if (inputs.Point(StartId, first) != 1 || inputs.Point(EndId, second) != 1)
        return;
    // Coinciding corners span no rectangle, so nothing is drawn for them.
    if (first.Distance(second) > POINT_TOLERANCE)
        DrawRubberbandPolyline(first, second);
}

int Trim2dCommand::Execute(int)
{
    // The first parameter is required by every kind, so this test comes before the kinds part
    // ways.
    if (GetParameterCount() == 0 || IsParameterEmpty(0))
        return CommandStepContinue;
    Draw2dDocument* document = GetDocument();
    const CommandManager* manager = GetManager();
    const Draw2dView* view = manager != nullptr ? manager->GetDraw2dView() : nullptr;
    const DrawCommandInputs inputs(*this, false);
    const int kind = GetKind();
    if (kind == KindPick) {
        int recordID = -1;
        gp_Pnt2d pick;
        // The pick position matters as well as the feature: it tells which span is to go.
        if (inputs.PickedFeature(FeatureId, recordID, pick) != 1)
            return CommandStepContinue;
        if (document != nullptr && view != nullptr)
            TrimByPick(*document, *view, recordID, pick, manager->GetOption("SelectionDisplayStateMode", 0));
        // The step repeats even when nothing could be trimmed, so the user can go on picking.
        return CommandStepRepeat;
    }
    if (GetParameterCount() < 2 || IsParameterEmpty(1))
        return CommandStepContinue;
    gp_Pnt2d first;
    // The first point sits under a different id in the two remaining kinds: the rectangle's start
    // or the circle's centre.
    if (inputs.Point(kind == KindRectangle ? StartId : CentreId, first) != 1)
        return CommandStepContinue;
    if (kind == KindCircle) {
        // Read, and left inert.
        double length = 0.0;
        return inputs.Number(LengthId, length) == 1 ? CommandStepRepeat : CommandStepContinue;
    }
    gp_Pnt2d second;
    if (inputs.Point(EndId, second) != 1)
        return CommandStepContinue;
    if (document == nullptr || view == nullptr)
        return CommandStepRepeat;
    // The two corners may come in any order. For (5, 1) and (2, 4) this gives left 2, right 5,
    // bottom 1 and top 4.
    const double left = std::min(first.X(), second.X()), right = std::max(first.X(), second.X());
    const double bottom = std::min(first.Y(), second.Y()), top = std::max(first.Y(), second.Y());
    // The first corner is repeated at the end because TrimByRange expects a closed polygon.
    const gp_Pnt2d corners[] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}};
    TColgp_SequenceOfPnt2d polygon;
    for (const gp_Pnt2d& corner : corners) {
        gp_Pnt2d world = corner;
        // Each corner is converted by itself, as the rectangle is square to the active drawing's
        // axes and need not be so in world coordinates.
        manager->ConvertPointLocalToWorld(corner, world);
        polygon.Append(world);
    }
    TrimByRange(*document, *view, polygon);
    return CommandStepRepeat;
}

int Trim2dCommand::TrimByPick(Draw2dDocument& document, const Draw2dView& view, int recordID,
    const gp_Pnt2d& worldPick, int displayed)
{
    const Feature2dBase* feature = document.GetFeature(recordID);
    const DrawingFeatureBase* drawing = document.GetParentDrawingFeature(recordID);
    if (feature == nullptr || drawing == nullptr)
        return 0;
    gp_Pnt2d local = worldPick;
    // The trimming works in the coordinates of the drawing that owns the feature, which need not
    // be the active one.
    view.ConvertPointWorldToLocal(drawing, worldPick, local);
    FeatureTrimming trimming;
    if (!trimming.TrimFeature(&document, &view, feature, local, displayed))
        return 0;
    return ApplyTrimming(document, trimming, 1);
}

int Trim2dCommand::TrimByRange(Draw2dDocument& document, const Draw2dView& view,
    const TColgp_SequenceOfPnt2d& polygon)
{
    FeatureTrimming trimming;
    if (!trimming.TrimFeature(&document, &view, polygon))
        return 0;
    return ApplyTrimming(document, trimming, 0);
}

int Trim2dCommand::ApplyTrimming(Draw2dDocument& document, const FeatureTrimming& trimming, int redrawReplaced)
{
    const int deleted = trimming.GetDeletedFeatureCount();
    const int trimmed = trimming.GetTrimmedFeatureCount();
    // Leaving before BeginUndoOperation keeps a trim without results from adding an empty undo
    // step.
    if (deleted == 0 && trimmed == 0)
        return 0;
    // Deletions and replacements share this one operation, so a single undo brings back everything
    // the trim touched.
    document.BeginUndoOperation(nullptr);
    for (int i = 0; i < deleted; ++i)
        document.DeleteFeature(static_cast<int>(trimming.GetDeletedFeature(i)), 0);
    for (int i = 0; i < trimmed; ++i) {
        const int recordID = static_cast<int>(trimming.GetTrimmedFeature(i));
        const Feature2dBase* source = document.GetFeature(recordID);
        // A feature that can no longer be found is skipped, and the remaining ones are still
        // replaced.
        if (source == nullptr)
            continue;
        FeatureReplacement replacement(document, recordID, document.GetParentDrawingFeature(recordID));
        const Feature2dList* pieces = trimming.GetTrimmedResult(i);
        // Pieces are only collected here; the loop stops at the first refusal, since one refused
        // piece keeps the whole source feature.
        for (int k = 0; k < pieces->GetFeatureSize() && !replacement.IsRefused(); ++k) {
            // The pieces belong to the trimming result, which is const here, so copies are changed
            // and added instead.
            std::unique_ptr<Feature2dBase> copy(pieces->GetFeature(k)->CopyObject(Feature2dBase::CopyAllParts));
            if (!copy) {
                replacement.Refuse();
                break;
            }
            // Gives the piece the source's common properties; it must happen before Add, which
            // takes the piece as it then is.
            copy->CopyBase(source);
            replacement.Add(*copy);
        }
        // Called after a refusal too: the replacement itself knows whether it was refused.
        replacement.Commit(redrawReplaced, false);
    }
    document.EndUndoOperation();
    // One refresh after the undo operation is closed serves all the changes.
    document.UpdateAllFeatures(1);
    return 1;
}
