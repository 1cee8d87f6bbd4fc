#pragma once

#include "CommandBase.h"

#include <memory>

/// Draws one ellipse per repetition from a centre, two radii (each a point or a length) and a
/// rotation (a point or an angle); the larger radius lies along the rotation (command kind 100).
class Ellipse2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Ellipse2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;

private:
    int BuildEllipse(bool preview, std::unique_ptr<Feature2dBase>& ellipse);
};

/// The ellipse's inputs and a start and an end, each a point, an angle or a picked feature;
/// the arc runs counter-clockwise from the start to the end (command kind 101).
class EllipseArc2dCommand : public CommandBase {
    DECLARE_DYNCREATE(EllipseArc2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;

private:
    // The arc of the inputs (or, for the preview while both ends are empty, its whole ellipse):
    // 1 with the feature (null when degenerate), else the step result.
    int BuildArc(bool preview, std::unique_ptr<Feature2dBase>& feature);
};
