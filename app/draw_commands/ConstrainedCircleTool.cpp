/*
 * Turns the inputs of a constrained circle or arc command into a single feature. The command's
 * solve function reads its inputs through a ConstrainedCircleInputs, which appends every value it
 * delivers to a byte key, and then runs the solver. In the preview one static slot keeps the last
 * solver with its key, so mouse moves that change only the selection point skip the solve.
 * BuildFeature then chooses among the solutions and converts the chosen curve. Execute adds the
 * result to the drawing, while DrawPreview only draws it.
 */
#include "ConstrainedCircleTool.h"

#include "CommandBase.h"
#include "CommandManager.h"
#include "ConvertGeom2dToFeature.h"
#include "Draw2dDocument.h"
#include "Feature2dBase.h"
#include "FeatureConstrainedCircle.h"
#include "FeatureParameterItem.h"
#include "KV2FileVersion.h"
#include "ParameterItemBase.h"

#include <Standard_Failure.hxx>

namespace {

// The solutions of the last preview solve and the inputs they came from. The preview runs on
// the user-interface thread only.
struct KeptSolve {
    std::string key;
    FeatureConstrainedCircle solver;
};

// One slot shared by all these commands, built on first use. Its key starts empty and so matches
// no reader, because a reader's key holds at least the command kind.
KeptSolve& Kept()
{
    static KeptSolve kept;
    return kept;
}

// The feature's stored form: what its carrier curve depends on.
std::string FeatureBytes(const Feature2dBase& feature)
{
    KV2FileVersion version;
    KV2FileVersion::GetCurrentFileVersion(version);
    CMemFile file(1024);
    {
        // The archive has its own scope so that it is flushed and closed before the buffer and
        // length of the file are read.
        CArchive ar(&file, CArchive::store);
        const_cast<Feature2dBase&>(feature).Serialize(ar, version.GetVersionNumber());
        ar.Flush();
    }
    const auto type = static_cast<int>(feature.GetFeatureType());
    // The type goes in front so that two kinds of feature with equal stored bytes still give
    // different keys.
    std::string bytes(reinterpret_cast<const char*>(&type), sizeof type);
    bytes.append(reinterpret_cast<const char*>(file.GetBufferPtr()), static_cast<size_t>(file.GetLength()));
    return bytes;
}

} // namespace

// The kind opens the key, so two commands given the same points and numbers never take each
// other's solutions.
ConstrainedCircleInputs::ConstrainedCircleInputs(CommandBase& command, bool preview)
    : m_command(command), m_preview(preview), m_inputs(command, preview)
{
    const int kind = command.GetKind();
    m_key.assign(reinterpret_cast<const char*>(&kind), sizeof kind);
}

// Defined here because the header only forward-declares Feature2dBase, and destroying m_copies
// needs the complete type.
ConstrainedCircleInputs::~ConstrainedCircleInputs() = default;

// Appends in reading order, so keys match only when the same ids were read in the same order with
// bit-identical values. A point adds 21 bytes: 1 for the tag, 4 for the id and 16 for two doubles.
void ConstrainedCircleInputs::Note(char tag, int id, const void* bytes, size_t size)
{
    m_key.push_back(tag);
    m_key.append(reinterpret_cast<const char*>(&id), sizeof id);
    m_key.append(static_cast<const char*>(bytes), size);
}

int ConstrainedCircleInputs::Point(int id, gp_Pnt2d& point)
{
    const int state = m_inputs.Point(id, point);
    if (state == 1) {
        const double xy[2] = {point.X(), point.Y()};
        Note('p', id, xy, sizeof xy);
    }
    return state;
}

int ConstrainedCircleInputs::Number(int id, double& value)
{
    const int state = m_inputs.Number(id, value);
    if (state == 1)
        Note('n', id, &value, sizeof value);
    return state;
}

// Call it only after all inputs of the solve are read; with a shorter key it could match solutions
// that ignore the later ones.
bool ConstrainedCircleInputs::Reuse(FeatureConstrainedCircle& solver) const
{
    if (!m_preview || Kept().key != m_key)
        return false;
    solver = Kept().solver;
    return true;
}

// Failed solves are kept too, so a preview on the same inputs does not repeat them. Execute
// neither reads nor changes the slot.
void ConstrainedCircleInputs::Keep(const FeatureConstrainedCircle& solver) const
{
    if (!m_preview)
        return;
    Kept().key = m_key;
    Kept().solver = solver;
}

// The returned pointer is borrowed from m_copies. It stays valid when more features are read,
// since a growing vector moves the owning pointers and not the features.
int ConstrainedCircleInputs::Feature(int id, const Feature2dBase*& feature)
{
    feature = nullptr;
    std::unique_ptr<Feature2dBase> copy;
    gp_Pnt2d pick;
    const int state = m_inputs.Feature(id, copy, pick);
    if (state == 1) {
        feature = copy.get();
        // Serializing is spent on the preview alone, because Reuse never looks at the key
        // otherwise.
        if (m_preview) {
            const std::string bytes = FeatureBytes(*copy);
            Note('f', id, bytes.data(), bytes.size());
        }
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
    // The rows before the selection point are the required inputs. The selection point itself may
    // be empty here, since a single solution does not need it.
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
            // Read through a separate DrawCommandInputs so that the selection point stays out of
            // the key; noting it would force a new solve at each cursor move.
            const int state = DrawCommandInputs(command, preview).Point(selectionId, point);
            if (state != 1)
                return state;
            chosen = solver.GetNearestConstrained(point);
            if (chosen < 0)
                return CommandStepUnchanged;
        }
        // A conversion that gives no feature leaves the pointer empty, and the last line turns
        // that into CommandStepUnchanged, as it does for a caught geometry failure.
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
