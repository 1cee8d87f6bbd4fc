#pragma once

#include "CommandBase.h"

#include <memory>

/// Draws one closed rectangular polyline per repetition (command kind 31): from two diagonal
/// corners, or, once the first row is switched to the width, from width, height, angle, one of
/// nine anchors and the point the anchor lies on.
class Rectangle2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Rectangle2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
    /// Switching the first row between corner and width rebuilds the rows after it.
    int OnSelectParameterItem(int index, int alternative) override;

private:
    // The rectangle of the inputs: 1 with the rectangle (null when the creator refuses), else
    // the step result.
    int BuildRectangle(bool preview, std::unique_ptr<Feature2dBase>& rectangle);
};
