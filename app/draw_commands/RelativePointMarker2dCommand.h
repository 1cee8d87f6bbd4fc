#pragma once

#include "CommandBase.h"

class Feature2dList;

/// Places one point marker at an offset from a base point (command kind 2): by X and Y
/// distances, or by a length towards a direction point or along an angle. Choosing between
/// the distances and the length reshapes the third row.
class RelativePointMarker2dCommand : public CommandBase {
    DECLARE_DYNCREATE(RelativePointMarker2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
    /// Refuses the alternative already current; swaps the third row between the Y distance and
    /// the direction point or angle, and links the base point to the direction point while that
    /// is current.
    int OnSelectParameterItem(int index, int alternative) override;

private:
    int BuildMarker(bool preview, Feature2dList& markers);
};
