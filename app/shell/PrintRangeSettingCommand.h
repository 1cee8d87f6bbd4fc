#pragma once

#include "CommandBase.h"

/// Picks the print range of the shown drawing with two points (command kind 670): the box
/// they span becomes the drawing's print range in one undo step, and page setup opens again.
/// A paper view converts the points from the active drawing into paper coordinates; a part
/// view keeps them as picked, in the drawing's own units, which its print range is read in.
/// The active view shows the print range frame while the command runs.
class PrintRangeSettingCommand : public CommandBase {
    DECLARE_DYNCREATE(PrintRangeSettingCommand)

public:
    void SetUpParameters() override;
    int Begin() override;
    /// The rubber band: the rectangle between the two points (the cursor for one not given).
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    /// 2 while a point is missing, 3 for points within 1e-7 of each other, else 0 once the
    /// range is set.
    int Execute(int index) override;
    void OnEnd() override;

    /// The page setup command posted to the main window once the range is set.
    static constexpr UINT kPageSetupCommand = 57605;

private:
    void ShowPrintRange(int visible) const;
};
