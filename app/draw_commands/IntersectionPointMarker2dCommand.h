#pragma once

#include "CommandBase.h"

class Feature2dList;

/// Places a point marker at every intersection of two picked curves, or at every crossing of
/// one curve with itself when the same one is picked twice (command kind 3). The search runs
/// in world coordinates, so the curves may lie in different drawings.
class IntersectionPointMarker2dCommand : public CommandBase {
    DECLARE_DYNCREATE(IntersectionPointMarker2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;

private:
    int BuildMarkers(bool preview, Feature2dList& markers);
};
