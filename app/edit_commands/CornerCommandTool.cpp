/*
 * Carries out an edit on two picked features whose geometry is supplied by the caller as a
 * function. TakeSelection can fill the command's two feature items from an existing selection, and
 * Apply later does the work: local features to world copies, the core call, results back to local,
 * then storage. No state is kept between calls; the document and view are reached through the
 * command's manager each time. The pick points given to Apply have to be in the same world space
 * as the converted copies.
 */
#include "CornerCommandTool.h"

#include "CommandBase.h"
#include "CommandManager.h"
#include "DimensionCommandTool.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "FeatureParameterItem.h"
#include "MeasureCommandTool.h"
#include "SelectionManager.h"

#include <memory>

int CornerCommandTool::CanExecuteWithSelection(const Draw2dDocument* document, DWORD mask)
{
    return MeasureCommandTool::CountPointPickedGroups(document, mask) == 2 ? 1 : 0;
}

int CornerCommandTool::TakeSelection(CommandBase& command, Draw2dDocument* document, int itemId1, int itemId2)
{
    const SelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
    // The total has to be two as well, because the loop addresses the groups by index 0 and 1:
    // group 0 goes to itemId1 and group 1 to itemId2.
    if (selection == nullptr || selection->GetSelectionGroupCount() != 2)
        return 0;
    const int itemIds[2] = {itemId1, itemId2};
    FeatureParameterItem* items[2] = {};
    int ids[2] = {-1, -1};
    gp_Pnt2d picks[2];
    for (int i = 0; i < 2; ++i) {
        ParameterItemBase* item = command.GetParameterItemById(itemIds[i]);
        // The type test is what permits the static cast below.
        if (item == nullptr || item->GetType() != ParameterItemTypeFeature)
            return 0;
        items[i] = static_cast<FeatureParameterItem*>(item);
        if (!DimensionCommandTool::GetPointPickedFeature(document, i, items[i]->GetFeatureFilter(), ids[i], picks[i]))
            return 0;
        if (items[i]->IsEditableOnly() && !document->IsFeatureEditable(ids[i]))
            return 0;
    }
    // Filling waits until both groups have passed, so a failure on the second never leaves the
    // first item filled alone.
    for (int i = 0; i < 2; ++i)
        items[i]->SetFeature(ids[i], picks[i]);
    command.SetStartedWithSelection(1);
    return 1;
}

double CornerCommandTool::ToWorldLength(const CommandBase& command, double length)
{
    const CommandManager* manager = command.GetManager();
    const Draw2dView* view = manager ? manager->GetDraw2dView() : nullptr;
    const Draw2dDocument* document = manager ? manager->GetDraw2dDocument() : nullptr;
    // Conversion depends on the active drawing. Without one, or without a view, the length comes
    // back as given, so 5 stays 5.
    const DrawingFeatureBase* active = document ? document->GetActiveDrawingFeature() : nullptr;
    if (view == nullptr || active == nullptr)
        return length;
    return view->ConvertLengthLocalToWorld(active, length);
}

// Each property is decided by itself. With layers 3 and 3 but line types 1 and 2, the piece gets
// layer 3 and the document's current line type.
void CornerCommandTool::StylePiece(const Draw2dDocument& document, const Feature2dBase& feature1,
    const Feature2dBase& feature2, Feature2dBase& piece)
{
    if (feature1.IsEqualColor(&feature2)) {
        piece.SetColorNo(feature1.GetColorNo());
        // A number of -1 means that the colour is held as an explicit value, so the number alone
        // would not carry it over. Line widths follow the same pattern below.
        if (feature1.GetColorNo() == -1)
            piece.SetColor(feature1.GetColor());
    } else {
        short number = 0;
        COLORREF color = 0;
        document.GetCurrentColor(number, color);
        piece.SetColorNo(number);
        if (number == -1)
            piece.SetColor(color);
    }
    piece.SetLineTypeNo(feature1.GetLineTypeNo() == feature2.GetLineTypeNo() ? feature1.GetLineTypeNo()
                                                                             : document.GetCurrentLineTypeNo());
    if (feature1.IsEqualLineWidth(&feature2)) {
        piece.SetLineWidthNo(feature1.GetLineWidthNo());
        if (feature1.GetLineWidthNo() == -1)
            piece.SetLineWidth(feature1.GetLineWidth());
    } else {
        short number = 0;
        double width = 0.0;
        document.GetCurrentLineWidth(number, width);
        piece.SetLineWidthNo(number);
        if (number == -1)
            piece.SetLineWidth(width);
    }
    piece.SetLayerID(feature1.GetLayerID() == feature2.GetLayerID() ? feature1.GetLayerID()
                                                                    : document.GetCurrentLayerID());
}

int CornerCommandTool::Apply(CommandBase& command, int recordA, const gp_Pnt2d& pickA, int recordB,
    const gp_Pnt2d& pickB, const CoreCall& call)
{
    const CommandManager* manager = command.GetManager();
    Draw2dDocument* document = manager ? manager->GetDraw2dDocument() : nullptr;
    const Draw2dView* view = manager ? manager->GetDraw2dView() : nullptr;
    // One record given twice is turned away because both trimmed results would be written to it,
    // the second over the first.
    if (document == nullptr || view == nullptr || recordA == recordB)
        return 0;
    const Feature2dBase* feature1 = document->GetFeature(recordA);
    const Feature2dBase* feature2 = document->GetFeature(recordB);
    const DrawingFeatureBase* drawing1 = document->GetParentDrawingFeature(recordA);
    const DrawingFeatureBase* drawing2 = document->GetParentDrawingFeature(recordB);
    if (feature1 == nullptr || feature2 == nullptr || drawing1 == nullptr || drawing2 == nullptr)
        return 0;
    // Each feature is converted through its own drawing, so two drawings of different scale meet
    // in one space before the core call. The trimmed results return through the same drawing.
    const std::unique_ptr<Feature2dBase> world1(view->ConvertFeatureLocalToWorld(drawing1, feature1));
    const std::unique_ptr<Feature2dBase> world2(view->ConvertFeatureLocalToWorld(drawing2, feature2));
    if (!world1 || !world2)
        return 0;
    Result result;
    if (!call(*world1, pickA, *world2, pickB, result))
        return 0;

    std::unique_ptr<Feature2dBase> piece;
    // Without a shared or active drawing this is null; the piece is then left out and the trims
    // still proceed.
    const DrawingFeatureBase* pieceDrawing = drawing1 == drawing2 ? drawing1 : document->GetActiveDrawingFeature();
    if (result.piece != nullptr && pieceDrawing != nullptr) {
        piece.reset(view->ConvertFeatureWorldToLocal(pieceDrawing, result.piece));
        if (piece)
            StylePiece(*document, *feature1, *feature2, *piece);
    }
    // A trimmed result that is null leaves its feature as stored.
    std::unique_ptr<Feature2dBase> trimmed1, trimmed2;
    if (result.trimmed1 != nullptr)
        trimmed1.reset(view->ConvertFeatureWorldToLocal(drawing1, result.trimmed1));
    if (result.trimmed2 != nullptr)
        trimmed2.reset(view->ConvertFeatureWorldToLocal(drawing2, result.trimmed2));

    // All conversions are finished by now, so only the storing itself happens inside the undo
    // operation.
    document->BeginUndoOperation(nullptr);
    if (piece)
        document->AddFeature(piece.get(), pieceDrawing, 0);
    // The stored features are read above and not after: an update replaces them.
    if (trimmed1)
        document->UpdateFeature(recordA, trimmed1.get(), 0, Feature2dBase::CopyWithoutAttributes);
    if (trimmed2)
        document->UpdateFeature(recordB, trimmed2.get(), 0, Feature2dBase::CopyWithoutAttributes);
    document->EndUndoOperation();
    document->UpdateAllFeatures(1);
    return 1;
}
