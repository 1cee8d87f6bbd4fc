#pragma once

#include "CommandBase.h"

#include <cstdint>

/// "回転配列複写" (kind 327): copies the chosen features around a centre in one undo step, by a
/// total angle and a count, a step angle and a count, or a total and a step angle. The copies
/// turn, or keep their orientation and follow a base point carried around the centre. The
/// list shows the angles, the count and the base point that the two choices ask for. No
/// preview.
class RotateArrangeCopy2dCommand : public CommandBase {
    DECLARE_DYNCREATE(RotateArrangeCopy2dCommand)

public:
    void SetUpParameters() override;
    int Begin() override { return 1; }
    /// Reshapes the list after a new choice; then 2 while an input is missing, 3 for a count
    /// below 2, an angle out of range or angles of opposite signs, 1 after the step (a
    /// cancelled one too), 4 (the inputs start over) when the inputs give no arrangement or a
    /// copy was refused.
    int Execute(int index) override;
    int OnSelectParameterItem(int index, int alternative) override;

    /// The tolerance of the angles, in degrees: 1e-12 radians.
    static double AngleTolerance();
    /// The step angle and the number of positions (the source's included) of the method (0
    /// total angle and count, 1 step angle and count, 2 total and step angle), from the count,
    /// the total angle and the step angle; false when they give no arrangement.
    static bool Arrange(int method, int count, double total, double step, double& angle, std::int64_t& positions);

private:
    /// Puts the parameter of the id into the list (after the one of the id after, or last)
    /// unless it is there, or takes it out.
    void InsertAfter(int id, int afterId);
    void Append(int id);
    void Remove(int id);
    /// The copies at the positions 1 to n - 1: false when a copy was refused.
    bool CopyAround(const CDWordArray& ids, const gp_Pnt2d& centre, bool turn, const gp_Pnt2d& base, double angle,
        std::int64_t positions);
};
