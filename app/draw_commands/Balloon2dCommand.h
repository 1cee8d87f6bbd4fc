#pragma once

#include "CommandBase.h"

#include <TColgp_SequenceOfPnt2d.hxx>

/// Draws one balloon per repetition in the look of the document's balloon setting (command
/// kind 130): a text and either the points of a leader ending at the balloon or the one point
/// the balloon sits on.
class Balloon2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Balloon2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;

private:
    // Makes the balloon, sized for the drawing, and draws it as the rubber band (preview) or
    // adds it; 0 when it cannot be made or was not added.
    int Construct(const CString& text, const TColgp_SequenceOfPnt2d& points, bool preview);
};
