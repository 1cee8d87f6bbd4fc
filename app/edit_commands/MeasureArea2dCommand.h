#pragma once

#include "CommandBase.h"

#include <TColgp_SequenceOfPnt2d.hxx>

/// "面積測定" (kind 503): the area of a closed point list that does not cross itself, or of a
/// circle or ellipse, in the units of the active drawing.
class MeasureArea2dCommand : public CommandBase {
    DECLARE_DYNCREATE(MeasureArea2dCommand)

public:
    void SetUpParameters() override;
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    int Execute(int index) override;

    /// Closes the list (a last point within 1e-7 of the first is dropped first): false when
    /// two edges that are not neighbours meet, the first and the closing edge at the first
    /// point excepted.
    static bool CloseRing(TColgp_SequenceOfPnt2d& points);
};
