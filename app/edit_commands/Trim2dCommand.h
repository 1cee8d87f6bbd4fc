#pragma once

#include "CommandBase.h"

#include <TColgp_SequenceOfPnt2d.hxx>

class Draw2dView;
class FeatureTrimming;

/// Cuts curve features back to the features that cross them. Kind 350 ("トリム") removes the
/// span of a picked feature between the cutting points nearest the pick and repeats per pick;
/// kind 351 ("矩形範囲トリム") removes every part of the view's features inside a rectangle of
/// two corners; kind 352 ("円範囲トリム") takes a centre and a length and changes nothing. The
/// geometry is FeatureTrimming's; each trim that changes something is one undo step.
class Trim2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Trim2dCommand)

public:
    void SetUpParameters() override;
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    /// 2 while an input is missing or unreadable, else 1 (whether or not anything changed).
    int Execute(int index) override;

    /// Kind 350: one point-picked selection group whose first feature is a line, polyline,
    /// circle, arc, ellipse, elliptic arc or B-spline curve.
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);

    /// The trim of the feature at the pick point (paper coordinates); the cutting features are
    /// those the view shows (displayed non-zero) or can edit. 1 when something changed.
    static int TrimByPick(Draw2dDocument& document, const Draw2dView& view, int recordID, const gp_Pnt2d& worldPick,
        int displayed);
    /// The trim inside the closed polygon (paper coordinates). 1 when something changed.
    static int TrimByRange(Draw2dDocument& document, const Draw2dView& view, const TColgp_SequenceOfPnt2d& polygon);
    /// Applies the tool's results in one undo step: the deleted features go; each trimmed one
    /// is replaced by copies of its pieces with its common properties, unless a piece is
    /// refused, when it stays whole. 0, and no undo step, when there are no results.
    static int ApplyTrimming(Draw2dDocument& document, const FeatureTrimming& trimming, int redrawReplaced);
};
