// The step that the constrained circle and arc commands share.
#pragma once

#include "DrawCommandTool.h"

#include <gp_Pnt2d.hxx>

#include <memory>
#include <vector>

class CommandBase;
class Feature2dBase;
class FeatureConstrainedCircle;

/// The inputs of one solver call, read by item id for Execute or for the preview. Each read
/// answers 1 with the value, 2 while the input is missing or its picked feature is gone, and 3
/// when it cannot be read. Picked features are copies in the active drawing that live as long
/// as the reader.
class ConstrainedCircleInputs {
public:
    ConstrainedCircleInputs(CommandBase& command, bool preview);
    ConstrainedCircleInputs(const ConstrainedCircleInputs&) = delete;
    ConstrainedCircleInputs& operator=(const ConstrainedCircleInputs&) = delete;
    ~ConstrainedCircleInputs();

    int Point(int id, gp_Pnt2d& point) const;
    int Number(int id, double& value) const;
    int Feature(int id, const Feature2dBase*& feature);

private:
    CommandBase& m_command;
    DrawCommandInputs m_inputs;
    std::vector<std::unique_ptr<Feature2dBase>> m_copies;
};

/// A command's solver call for its current alternatives: reads the inputs and fills the
/// solver. 1 when the solver holds solutions, else a step result (3 for a failed call).
using ConstrainedCircleSolve = int (*)(CommandBase& command, ConstrainedCircleInputs& inputs,
    FeatureConstrainedCircle& solver);

/// Inputs present, solve, count, rank against the selection point and convert: the pattern of
/// every constrained circle and arc command.
class ConstrainedCircleTool {
public:
    /// The chosen solution as a new feature (1), or the step result: 2 while an input (or the
    /// selection point, when several solutions fit) is missing, 3 when nothing can be made.
    static int BuildFeature(CommandBase& command, bool preview, int selectionId,
        ConstrainedCircleSolve solve, std::unique_ptr<Feature2dBase>& feature);
    /// Adds the chosen solution in one undo step.
    static int Execute(CommandBase& command, int selectionId, ConstrainedCircleSolve solve);
    /// Draws the solution a click at the cursor would make as the rubber band.
    static void DrawPreview(CommandBase& command, int selectionId, ConstrainedCircleSolve solve);
};
