#pragma once

#include "CommandBase.h"

class FeatureTransformStep;

/// Cuts the curves that a rectangular range holds or crosses at the range's border and moves
/// (kind 306, "切り取り移動") or copies (kind 324, "切り取り複写") what lies inside, scaled and
/// turned about a base point that lands on a placement point. Lines, polylines, circles, arcs,
/// ellipses, elliptic arcs and B-spline curves only; other features in the range stay. The
/// preview is the range's rubber band, then the drag of the inside parts; the command holds
/// nothing else of its own.
class MoveCut2dCommand : public CommandBase {
    DECLARE_DYNCREATE(MoveCut2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Begin() override { return 1; }
    /// Accepts every value; a new range point, base point, scale or angle drops the drag.
    int CheckParameter(int index, ParameterItemBase* value) override;
    /// 2 while an input is missing or the range catches nothing, 1 after the step, 0 (the
    /// command ends) when a copy was refused.
    int Execute(int index) override;

    /// The feature types that the range takes, in the bits of SelectionFeatureFilter.
    static constexpr unsigned long kCurveTypes = 0x17e;

private:
    /// The range as a closed polygon of five world points; false while a range point is
    /// empty or unreadable.
    bool GetRange(TColgp_SequenceOfPnt2d& polygon) const;
    /// The record ids of the curves that the range holds or crosses, with the document's
    /// selection filter at execution only.
    void FindCurves(const TColgp_SequenceOfPnt2d& polygon, bool filtered, CDWordArray& ids) const;
    /// Builds the drag of the inside parts: 0 when an input is missing or nothing was found.
    int PrepareDragData();
    /// The cut-move of the found curves: always 1.
    int CutMove(FeatureTransformStep& step, const CDWordArray& ids, const TColgp_SequenceOfPnt2d& polygon,
        const gp_Pnt2d& base, double scaleX, double scaleY, double angle, const gp_Pnt2d& place);
    /// The cut-copy of the found curves: 0 when a whole curve's copy was refused.
    int CutCopy(FeatureTransformStep& step, const CDWordArray& ids, const TColgp_SequenceOfPnt2d& polygon,
        const gp_Pnt2d& base, double scaleX, double scaleY, double angle, const gp_Pnt2d& place);
};
