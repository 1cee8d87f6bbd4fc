#pragma once

#include "CommandBase.h"

#include <TColgp_SequenceOfPnt2d.hxx>

/// Draws one lead per repetition in the look of the document's lead setting (command kind
/// 120): an optional text, where the text goes (as the setting says, or at a point of its own)
/// and the points of the leader.
class Lead2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Lead2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;

private:
    // Makes the lead, sized for the drawing, and draws it as the rubber band (preview) or adds
    // it; 0 when it cannot be made or was not added.
    int Construct(const CString& text, const TColgp_SequenceOfPnt2d& points, int choice, const gp_Pnt2d& textPoint,
        bool preview);
};
