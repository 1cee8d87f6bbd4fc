#pragma once

#include "CommandBase.h"

/// "ストレッチ" (kind 370): the features that one or more ranges caught are stretched by the
/// vector from a base point to a placement point. A feature wholly within the bounding
/// rectangle of its range moves whole; of the others, the stretchable types move their defining
/// points inside the range and keep the rest, and every other type stays. One stretch is one
/// undo step; the preview shows the stretched features following the cursor.
class Stretch2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Stretch2dCommand)

public:
    /// The preview draws at most this many stretched features ...
    static constexpr int kPreviewLimit = 201;
    /// ... and asks for waiting input before every this many features.
    static constexpr int kPreviewPollInterval = 10;

    void SetUpParameters() override;
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    /// 2 while an input is missing, 1 after the stretch, 0 (the command ends) when the document
    /// refused a replacement; the others stay in the undo step.
    int Execute(int index) override;

    /// 1 for the types stretched part by part when they cross the range: lines, polylines,
    /// arcs, elliptic arcs, B-spline curves, rays, leads, balloons, hatches, linear, radius,
    /// diameter and parallel dimensions and images.
    static int IsStretchedType(int type);
};
