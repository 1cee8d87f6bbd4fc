#pragma once

#include "CommandBase.h"

#include <memory>

/// Draws a parallel to a picked line, polyline segment, infinite line or ray, or a concentric
/// arc to a picked circle or arc (command kind 18). The carrier lies at a spacing towards a
/// direction point or passes through a point; each end is a point, an angle (circular bases),
/// a length (straight bases) or the meeting with a picked curve. The start and end rows are
/// rebuilt when the base changes between straight and circular.
class ParallelLine2dCommand : public CommandBase {
    DECLARE_DYNCREATE(ParallelLine2dCommand)

public:
    ParallelLine2dCommand();

    /// One group made by a single pick whose first feature is a straight or circular base.
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);

    /// Takes a single picked base into parameter 0 (adapting the end rows to it) and marks the
    /// command to end after its first parallel.
    int TakeSelection(Draw2dDocument* document) override;
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    /// Accepts every value; a new base first adapts the start and end rows to its kind.
    int CheckParameter(int index, ParameterItemBase* value) override;
    int Execute(int index) override;
    /// Parameter 1 switches between the spacing, which brings the direction-point row, and the
    /// pass point; a switch to the current alternative is refused.
    int OnSelectParameterItem(int index, int alternative) override;
    /// The layout flags follow the restored start and end rows.
    void OnParametersRestored() override;

private:
    // The start and end rows, the last two.
    int StartIndex() const { return GetParameterCount() - 2; }
    int EndIndex() const { return GetParameterCount() - 1; }
    // Rebuilds the start and end rows when the layout differs from the feature's kind.
    void AdaptLayout(int featureId);
    void AddStartParameter(int index, int angleLayout);
    void AddEndParameter(int index, int angleLayout);
    // 1 with the parallel (null when degenerate), else the step result.
    int BuildParallel(bool preview, std::unique_ptr<Feature2dBase>& parallel);
    // The whole offset carrier as the preview shows it before any end is given.
    void DrawCarrierPreview();

    int m_startAngleLayout;
    int m_endAngleLayout;
};
