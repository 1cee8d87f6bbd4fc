#pragma once

#include "CommandBase.h"

/// Draws one polyline per repetition through the points of a finished point list (command
/// kind 30). While the list is entered its points are the command's track points, so the
/// snap search offers them.
class Polyline2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Polyline2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
};
