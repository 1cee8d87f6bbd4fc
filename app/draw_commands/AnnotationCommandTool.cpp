/*
 * Gives annotation commands two shared steps: GetSizeFactor finds the factor for the sizes, and
 * Place shows or stores the finished feature.
 */
#include "AnnotationCommandTool.h"

#include "CommandBase.h"
#include "CommandManager.h"
#include "Draw2dDocument.h"
#include "Feature2dBase.h"
#include "Tolerance.h"

#include <cmath>

// Factors (2, 2) give 2; (2, 3) and (1, 1) give 1, which factor also holds when the call returns
// 0.
int AnnotationCommandTool::GetSizeFactor(const CommandBase& command, double& factor)
{
    factor = 1.0;
    double x = 1.0, y = 1.0;
    if (!command.GetDrawingScaleFactor(x, y))
        return 0;
    // Unequal factors leave the sizes alone.
    if (std::abs(x - 1.0) > POINT_TOLERANCE && std::abs(x - y) < POINT_TOLERANCE)
        factor = x;
    return 1;
}

int AnnotationCommandTool::Place(CommandBase& command, std::unique_ptr<Feature2dBase> feature, bool preview)
{
    const CommandManager* manager = command.GetManager();
    Draw2dDocument* document = manager ? manager->GetDraw2dDocument() : nullptr;
    if (document == nullptr || !feature)
        return 0;
    feature->SetLayerID(document->GetCurrentLayerID());
    if (preview)
        return command.DrawRubberbandFeature(feature.get()) ? 1 : 0;
    // No return may come between begin and end, or the undo step stays open; a failed add closes
    // it too.
    document->BeginUndoOperation(nullptr);
    const int id = document->AddFeature(feature.get(), document->GetActiveDrawingFeature(), 1);
    document->EndUndoOperation();
    return id >= 0 ? 1 : 0;
}
