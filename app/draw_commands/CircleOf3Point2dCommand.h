#pragma once

#include "CommandBase.h"

/// Draws one circle per repetition through three points (command kind 62).
class CircleOf3Point2dCommand : public CommandBase {
    DECLARE_DYNCREATE(CircleOf3Point2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
};

/// Draws one arc per repetition from the first point through the second to the third; it turns
/// the way the points run (command kind 82).
class ArcOf3Point2dCommand : public CommandBase {
    DECLARE_DYNCREATE(ArcOf3Point2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
};
