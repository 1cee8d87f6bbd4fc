#include "ConstrainedCircleTool.h"

#include "CommandBase.h"
#include "CommandManager.h"
#include "ConvertGeom2dToFeature.h"
#include "Draw2dDocument.h"
#include "Feature2dBase.h"
#include "FeatureConstrainedCircle.h"
#include "FeatureParameterItem.h"
#include "ParameterItemBase.h"

#include <Standard_Failure.hxx>

ConstrainedCircleInputs::ConstrainedCircleInputs(CommandBase& command, bool preview)
    : m_command(command), m_inputs(command, preview)
{
}

ConstrainedCircleInputs::~ConstrainedCircleInputs() = default;

int ConstrainedCircleInputs::Point(int id, gp_Pnt2d& point) const
{
    return m_inputs.Point(id, point);
}

int ConstrainedCircleInputs::Number(int id, double& value) const
{
    return m_inputs.Number(id, value);
}

int ConstrainedCircleInputs::Feature(int id, const Feature2dBase*& feature)
{
    feature = nullptr;
    std::unique_ptr<Feature2dBase> copy;
    gp_Pnt2d pick;
    const int state = m_inputs.Feature(id, copy, pick);
    if (state == 1) {
        feature = copy.get();
        m_copies.push_back(std::move(copy));
        return 1;
    }
    if (state != CommandStepUnchanged)
        return state;
    // A stored record that names no feature any more is an input still to be given.
    const ParameterItemBase* item = m_command.GetParameterItemById(id);
    const CommandManager* manager = m_command.GetManager();
    const Draw2dDocument* document = manager ? manager->GetDraw2dDocument() : nullptr;
    int recordId = -1;
    if (item != nullptr && item->GetType() == ParameterItemTypeFeature && !item->IsEmpty() && document != nullptr &&
        static_cast<const FeatureParameterItem*>(item)->GetFeatureID(recordId) && document->GetFeature(recordId) == nullptr)
        return CommandStepContinue;
    return CommandStepUnchanged;
}

int ConstrainedCircleTool::BuildFeature(CommandBase& command, bool preview, int selectionId,
    ConstrainedCircleSolve solve, std::unique_ptr<Feature2dBase>& feature)
{
    feature.reset();
    const CommandManager* manager = command.GetManager();
    if (manager == nullptr || manager->GetDraw2dDocument() == nullptr)
        return CommandStepUnchanged;
    const int selection = command.FindParameterIndex(selectionId);
    if (selection < 0)
        return CommandStepUnchanged;
    if (!preview) {
        for (int i = 0; i < selection; ++i)
            if (command.IsParameterEmpty(i))
                return CommandStepContinue;
    }
    try {
        FeatureConstrainedCircle solver;
        {
            // The feature copies go with the reader, right after the call.
            ConstrainedCircleInputs inputs(command, preview);
            const int state = solve(command, inputs, solver);
            if (state != 1)
                return state;
        }
        const int count = solver.GetConstrainedCount();
        if (count <= 0)
            return CommandStepUnchanged;
        int chosen = 0;
        if (count > 1) {
            gp_Pnt2d point;
            const int state = DrawCommandInputs(command, preview).Point(selectionId, point);
            if (state != 1)
                return state;
            chosen = solver.GetNearestConstrained(point);
            if (chosen < 0)
                return CommandStepUnchanged;
        }
        feature.reset(ConvertGeom2dToFeature::Convert(solver.GetConstrainedCurve(chosen)));
    } catch (const Standard_Failure&) {
        feature.reset();
    }
    return feature ? 1 : CommandStepUnchanged;
}

int ConstrainedCircleTool::Execute(CommandBase& command, int selectionId, ConstrainedCircleSolve solve)
{
    std::unique_ptr<Feature2dBase> feature;
    const int state = BuildFeature(command, false, selectionId, solve, feature);
    if (state != 1)
        return state;
    return DrawCommandTool::AddFeature(command, std::move(feature));
}

void ConstrainedCircleTool::DrawPreview(CommandBase& command, int selectionId, ConstrainedCircleSolve solve)
{
    std::unique_ptr<Feature2dBase> feature;
    if (BuildFeature(command, true, selectionId, solve, feature) == 1)
        DrawCommandTool::DrawPreviewFeature(command, std::move(feature));
}
