#pragma once

#include "CommandBase.h"

#include <memory>

/// Draws one arc per repetition from a centre, a through point or radius, and a start and an
/// end each given by a point, an angle or a picked feature; it always runs counter-clockwise
/// from the start to the end (command kind 80).
class Arc2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Arc2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;

private:
    // The arc of the inputs (or, for the preview while both ends are empty, its whole circle):
    // 1 with the feature (null when degenerate), else the step result.
    int BuildArc(bool preview, std::unique_ptr<Feature2dBase>& feature);
};
