#pragma once

#include "CommandBase.h"

class Feature2dList;

/// Places point markers dividing the segment between two points, into a number of equal parts
/// or at a whole-number spacing from the start (command kind 4). A step that would place more
/// than PointMarkerCommandTool::kMaxMarkers markers is refused before any is made.
class DivisionPointMarker2dCommand : public CommandBase {
    DECLARE_DYNCREATE(DivisionPointMarker2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;

private:
    int BuildMarkers(bool preview, Feature2dList& markers);
};
