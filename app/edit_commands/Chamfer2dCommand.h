#pragma once

#include "CommandBase.h"

/// Cuts the corner between two picked lines or polylines with a bevel line ("面取り") given by
/// its face length (method 0), one distance on both features (1) or a distance for each (2),
/// and trims both, the first or neither to it. Choosing the method adds or removes the second
/// distance and relabels the first. The geometry is FeatureChamfering's; each chamfer is one
/// undo step, and the trim mode, method and sizes stay for the next two picks.
class Chamfer2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Chamfer2dCommand)

public:
    void SetUpParameters() override;
    /// Both feature items from two point-picked selection groups.
    int TakeSelection(Draw2dDocument* document) override;
    /// 2 while an input is missing or unreadable, 1 after a chamfer, 3 when it is refused.
    int Execute(int index) override;

    /// Two point-picked selection groups whose first features are lines or polylines.
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);

private:
    /// Adds or removes the second distance for the method and relabels the first: 2 when the
    /// method cannot be read.
    int ArrangeForMethod();
};
