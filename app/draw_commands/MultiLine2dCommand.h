#pragma once

#include "CommandBase.h"

#include <memory>

class DrawCommandInputs;
class Feature2dList;

/// Draws parallel lines on the left and the right of a clicked point path or a picked curve,
/// optionally with the path itself, all in one undo step (command kind 19). Entering a count
/// or switching the spacing method reshapes the spacing rows.
class MultiLine2dCommand : public CommandBase {
    DECLARE_DYNCREATE(MultiLine2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
    /// Lets every switch to an existing alternative through.
    int OnSelectParameterItem(int index, int alternative) override;

private:
    // Execute's steps before the lines are added; the track points are brought in line with
    // the clicked points afterwards.
    int Step(int index, std::unique_ptr<Feature2dList>& lines);
    // The rows for the counts: one spacing when a side has no lines, else the method first.
    int ReshapeForCounts(int left, int right);
    // The rows for the method: one spacing or the left and right ones right after it.
    void ReshapeForMethod(int method);
    // The lines of the inputs from the counts on: 1 with the list (null when the construction
    // fails), else the step result.
    int BuildLines(const DrawCommandInputs& inputs, bool preview, std::unique_ptr<Feature2dList>& lines);
    // The path: 1 with a copy in the active drawing, else the step result.
    int BuildPath(const DrawCommandInputs& inputs, bool preview, std::unique_ptr<Feature2dBase>& path);
    void SyncTrackPoints();
};
