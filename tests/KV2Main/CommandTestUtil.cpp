/*
 * Runs a command whose behaviour is data: each override looks up the Script of its own kind,
 * counts the call and answers as the script says. Tests fill that script before starting the
 * command and read the counters afterwards. The scripts live in one map shared by the whole test
 * program, so tests must clear it between runs.
 */
#include "CommandTestUtil.h"

namespace commandtest {

IMPLEMENT_DYNCREATE(ScriptCommand, CommandBase)

std::map<int, Script>& Scripts()
{
    static std::map<int, Script> scripts;
    return scripts;
}

void AddTestRows()
{
    // The table is given pointers to these rows, so they are static and last as long as the
    // program.
    static const CommandTableEntry rows[] = {
        {IdA, KindA, "A", "ScriptCommand"},
        {IdB, KindB, "B", "ScriptCommand"},
        {IdNested, KindNested, "N", "ScriptCommand"},
        {IdMissing, KindMissing, "M", "NoSuchTestCommand"},
    };
    // A static initialiser runs once, so repeated calls add no duplicate rows.
    static const bool added = [] {
        for (const CommandTableEntry& row : rows)
            CommandTable::AddRow(&row);
        return true;
    }();
    (void)added;
}

void ScriptCommand::SetUpParameters()
{
    Script& script = Own();
    SetClearSelection(script.clearSelection);
    SetRememberParameters(script.remember);
    if (script.setUp)
        script.setUp(*this);
}

int ScriptCommand::Begin()
{
    Script& script = Own();
    if (script.onBegin)
        script.onBegin(*this);
    return script.begin;
}

int ScriptCommand::Execute(int index)
{
    Script& script = Own();
    ++script.executes;
    script.executedIndexes.push_back(index);
    if (script.onExecute)
        script.onExecute(*this, index);
    // Read after onExecute, so that hook can still set the answer of the step it runs in.
    if (script.results.empty())
        return CommandStepContinue;
    const int result = script.results.front();
    // Each answer serves one step: with one entry, the second step already falls back to
    // CommandStepContinue.
    script.results.erase(script.results.begin());
    return result;
}

int ScriptCommand::CheckParameter(int index, ParameterItemBase* value)
{
    Script& script = Own();
    ++script.checks;
    return script.check ? script.check(index, value) : 1;
}

int ScriptCommand::OnResume()
{
    ++Own().resumes;
    return 1;
}

void ScriptCommand::OnEnd()
{
    ++Own().ends;
}

void ScriptCommand::OnParametersRestored()
{
    ++Own().restored;
}

int ScriptCommand::OnSelectParameterItem(int, int)
{
    return Own().allowAlternative;
}

void ScriptCommand::OnDocumentNotify(NotifyInfoBase*)
{
    ++Own().notices;
}

void ScriptCommand::DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
    UINT keyFlags)
{
    if (Own().drawPreview)
        Own().drawPreview(*this, localPoint);
    else
        CommandBase::DrawPreview(cursor, worldPoint, localPoint, keyFlags);
}

void ScriptCommand::OnFeaturesRemoved()
{
    ++Own().featuresRemoved;
    CommandBase::OnFeaturesRemoved();
}

} // namespace commandtest
