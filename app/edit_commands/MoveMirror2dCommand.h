#pragma once

#include "CommandBase.h"

/// Mirrors the chosen features about the axis through two points: kind 307 ("鏡像移動")
/// replaces each feature by its mirror image, a new feature under a new record id; kind 325
/// ("鏡像複写") adds the images beside the features. The only preview is the axis's rubber
/// band; the command holds nothing of its own.
class MoveMirror2dCommand : public CommandBase {
    DECLARE_DYNCREATE(MoveMirror2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Begin() override { return 1; }
    /// 2 while an input is missing, 3 for an empty feature list or an axis shorter than 1e-7
    /// on the paper, else 1 after the step.
    int Execute(int index) override;
};
