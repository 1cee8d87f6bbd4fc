#pragma once

#include "CommandBase.h"

class Feature2dList;

/// Places one point marker at a point per repetition (command kind 1).
class PointMarker2dCommand : public CommandBase {
    DECLARE_DYNCREATE(PointMarker2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;

private:
    // The finished marker of the input, for the preview or for Execute: 1 with it, else the
    // step result.
    int BuildMarker(bool preview, Feature2dList& markers);
};
