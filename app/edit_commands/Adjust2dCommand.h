#pragma once

#include "CommandBase.h"

/// "線調整" (kind 390): moves the end of each picked line, polyline, arc or elliptic arc that
/// lies nearest its reference point (the pick point, or where a crossing line first meets it):
/// onto a reference feature, onto the foot of a point, by a length or to a total length, by
/// the method chosen in the kept list. All adjusted features are one undo step.
class Adjust2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Adjust2dCommand)

public:
    /// The methods of the list, which also choose the third parameter.
    enum Method : int {
        ToFeature = 0,
        ToPoint = 1,
        ByLength = 2,
        ToLength = 3,
    };

    /// At least one selection group, every group made by a point pick, a crossing line or a
    /// crossing polyline, and every feature a line, polyline, arc or elliptic arc.
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);

    void SetUpParameters() override;
    /// Adds each point-picked, crossing-line or crossing-polyline selection group holding an
    /// editable feature of the adjusted types as one range: the command then runs once.
    int TakeSelection(Draw2dDocument* document) override;
    /// A new method replaces the third parameter (2). Otherwise 2 while an input is missing,
    /// 3 when nothing could be changed (a feature gone, the reference being the last feature
    /// to adjust, no adjustable end), 1 after a change.
    int Execute(int index) override;

private:
    /// Replaces the third parameter by the item of the method.
    void SetMethodParameter(int method);
};
