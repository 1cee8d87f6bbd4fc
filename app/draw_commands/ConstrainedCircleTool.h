// The step that the constrained circle and arc commands share.
#pragma once

#include "CommandBase.h"
#include "DrawCommandTool.h"
#include "FeatureConstrainedCircle.h"

#include <gp_Pnt2d.hxx>

#include <memory>
#include <string>
#include <vector>

class Feature2dBase;

/// The inputs of one solver call, read by item id for Execute or for the preview. Each read
/// answers 1 with the value, 2 while the input is missing or its picked feature is gone, and 3
/// when it cannot be read. Picked features are copies in the active drawing that live as long
/// as the reader. The reads also note what they gave, so that the preview can reuse the
/// solutions of the same inputs while only the selection point follows the cursor.
class ConstrainedCircleInputs {
public:
    ConstrainedCircleInputs(CommandBase& command, bool preview);
    ConstrainedCircleInputs(const ConstrainedCircleInputs&) = delete;
    ConstrainedCircleInputs& operator=(const ConstrainedCircleInputs&) = delete;
    ~ConstrainedCircleInputs();

    int Point(int id, gp_Pnt2d& point);
    int Number(int id, double& value);
    int Feature(int id, const Feature2dBase*& feature);

    /// Fills the solver by the finder call on the inputs read so far, or in the preview with the
    /// solutions of the last call on the same inputs: 1 when it holds solutions, else 3.
    template <class Find>
    int Solve(FeatureConstrainedCircle& solver, Find&& find)
    {
        if (Reuse(solver))
            return solver.GetConstrainedCount() > 0 ? 1 : CommandStepUnchanged;
        const int found = find(solver);
        Keep(solver);
        return found ? 1 : CommandStepUnchanged;
    }

private:
    bool Reuse(FeatureConstrainedCircle& solver) const;
    void Keep(const FeatureConstrainedCircle& solver) const;
    void Note(char tag, int id, const void* bytes, size_t size);

    CommandBase& m_command;
    bool m_preview;
    DrawCommandInputs m_inputs;
    std::vector<std::unique_ptr<Feature2dBase>> m_copies;
    // The command kind and every value read, as bytes.
    std::string m_key;
};

/// A command's solver call for its current alternatives: reads the inputs and fills the
/// solver through ConstrainedCircleInputs::Solve. 1 when the solver holds solutions, else a
/// step result (3 for a failed call).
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
