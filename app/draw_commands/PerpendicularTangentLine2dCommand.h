// The line segments that stand perpendicular to a feature or touch one or two curves.
#pragma once

#include "CommandBase.h"

#include <memory>

/// Draws a segment perpendicular to a picked curve (command kind 14): in layout A from the
/// foot of a point on the curve out to an end point's projection on the normal, in layout B
/// (parameter 0 switched to its point) from a start point to its foot nearest the pick.
class PerpendicularLine2dCommand : public CommandBase {
    DECLARE_DYNCREATE(PerpendicularLine2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
    /// Only parameter 0 switches, swapping layouts A and B.
    int OnSelectParameterItem(int index, int alternative) override;

private:
    int BuildLine(bool preview, std::unique_ptr<Feature2dBase>& line);
};

/// Draws a segment tangent to a picked curve (command kind 15): in layout A along the tangent
/// at a point's foot, in layout B from a start point to where its tangent touches the curve.
/// Built in world coordinates, so that a curve of a part drawing touches as it is shown.
class TangentLine2dCommand : public CommandBase {
    DECLARE_DYNCREATE(TangentLine2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
    /// Only parameter 0 switches, swapping layouts A and B.
    int OnSelectParameterItem(int index, int alternative) override;

private:
    int BuildLine(bool preview, std::unique_ptr<Feature2dBase>& line);
};

/// Draws the segment between the touching points of a common tangent of two circles, arcs,
/// ellipses or elliptic arcs (command kind 16), the tangent nearest the two picks.
class Tangent2Line2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Tangent2Line2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;

private:
    int BuildLine(bool preview, std::unique_ptr<Feature2dBase>& line);
};
