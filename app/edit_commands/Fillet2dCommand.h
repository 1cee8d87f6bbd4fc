#pragma once

#include "CommandBase.h"

/// Rounds the corner between two picked curve features with a tangent arc of the radius ("丸め
/// (フィレット"), or with radius 0 makes them meet at their corner, and trims both, the first
/// or neither to it. The geometry is FeatureFilletting's; each fillet is one undo step, and
/// the trim mode and the radius stay for the next two picks.
class Fillet2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Fillet2dCommand)

public:
    void SetUpParameters() override;
    /// Both feature items from two point-picked selection groups.
    int TakeSelection(Draw2dDocument* document) override;
    /// 2 while an input is missing or unreadable, 1 after a fillet, 3 when it is refused.
    int Execute(int index) override;

    /// Two point-picked selection groups whose first features are lines, polylines, circles,
    /// arcs, ellipses, elliptic arcs, B-spline curves, infinite or semi-infinite lines.
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);
};
