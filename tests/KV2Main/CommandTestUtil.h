// Helpers of the command manager tests: fake sites, a scripted command class in rows of its own,
// and a document with a view.
#pragma once

#include "CommandBase.h"
#include "CommandManager.h"
#include "CommandParameter.h"
#include "CommandTable.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewWindow.h"
#include "PartDrawing2dFeature.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace commandtest {

// Kinds and ids of the rows only the tests have.
enum : int {
    // The tests start a command by its kind, and the scripts are keyed by kind too, not by row id.
    KindA = 9001,
    KindB = 9002,
    KindNested = 9003,
    KindMissing = 9004, // a row whose class is not in the program
    IdA = 60001,
    IdB = 60002,
    IdNested = 60003,
    IdMissing = 60004,
};

// What a scripted command does; one per kind, set by the test before the start.
struct Script {
    // Runs at the end of SetUpParameters, after the flags below were applied, so it can override
    // them; this is where tests add parameters.
    std::function<void(CommandBase&)> setUp;
    // Returned by Begin after onBegin has run.
    int begin = 1;
    std::vector<int> results; // Execute's answers in turn; 2 once they are used up
    std::function<void(CommandBase&, int)> onExecute;
    std::function<void(CommandBase&)> onBegin;
    std::function<int(int, ParameterItemBase*)> check; // CheckParameter; null accepts
    std::function<void(CommandBase&, const gp_Pnt2d&)> drawPreview; // given the local cursor point
    int checks = 0;
    // This flag and the next are handed to the command during its set-up, so changing them later
    // does not affect a running command.
    int clearSelection = 1;
    int remember = 1;
    int allowAlternative = 1; // OnSelectParameterItem's answer
    // Counts steps. The counters belong to the script, not the command, so they run on over
    // several starts of the same kind until Scripts() is cleared.
    int executes = 0;
    int notices = 0;
    int resumes = 0;
    int ends = 0;
    int restored = 0;
    int featuresRemoved = 0;
    std::vector<int> executedIndexes;
};

// The one map behind all scripted commands. References into it stay valid while other kinds are
// added, but not after clear().
std::map<int, Script>& Scripts();
// Must run before a test kind is started; further calls do nothing.
void AddTestRows();

// One class serves several rows; the kind of the running command picks the script, so nested
// commands of different kinds can behave differently.
class ScriptCommand : public CommandBase {
    DECLARE_DYNCREATE(ScriptCommand)

public:
    void SetUpParameters() override;
    int Begin() override;
    int Execute(int index) override;
    int CheckParameter(int index, ParameterItemBase* value) override;
    int OnResume() override;
    void OnEnd() override;
    void OnParametersRestored() override;
    int OnSelectParameterItem(int index, int alternative) override;
    void OnDocumentNotify(NotifyInfoBase* notice) override;
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void OnFeaturesRemoved() override;

private:
    // Creates a default script if the test set none: Begin answers 1, checks accept and steps
    // continue.
    Script& Own() { return Scripts()[GetKind()]; }
};

class FakeDrawView : public CommandDrawViewSite {
public:
    Draw2dView* GetDraw2dView() const override { return view; }
    // Not owned. Null stands for a tab without a usable view.
    Draw2dView* view = nullptr;
};

class FakeTabView : public CommandTabViewSite {
public:
    CommandDrawViewSite* GetActiveDrawView() const override { return drawView; }
    // Follows from the pointer, so a test switches to a table tab just by setting drawView to
    // null.
    int IsDrawViewActive() const override { return drawView != nullptr ? 1 : 0; }
    void ShowLayerTableTab() override { }
    void ShowDrawingTableTab() override { }
    CommandDrawViewSite* drawView = nullptr;
};

// Keeps the last input point as plain data, so a test can both preset it and read what the manager
// stored.
class FakeDocument : public CommandDocumentSite {
public:
    Draw2dDocument* GetDraw2dDocument() const override { return document; }
    gp_Pnt2d GetLastInputPoint() const override { return last; }
    void SetLastInputPoint(const gp_Pnt2d& world) override { last = world; }
    Draw2dDocument* document = nullptr;
    gp_Pnt2d last;
};

// Records what the manager asks of the frame, in the order of the calls, and answers 1 where an
// answer is wanted.
class FakeFrame : public CommandFrameSite {
public:
    // Takes a reference to the manager pointer, not its value, so the frame can be built before
    // the manager exists. That pointer must outlive the frame.
    explicit FakeFrame(CommandManager*& manager)
        : m_manager(manager) { }
    // Stores the prompt as it reads at the moment of the call, or an empty text while there is no
    // manager.
    void RefreshStatusPrompt() override { prompts.push_back(m_manager ? m_manager->GetStatusPrompt() : CString()); }
    void NotifyActiveDocument(Draw2dDocument* document) override { notices.push_back(document); }
    int ActivateCommandBar(int) override
    {
        ++commandBarActivations;
        return 1;
    }
    void RouteCommand(UINT id) override { routed.push_back(id); }
    void PostCommand(UINT id) override { posted.push_back(id); }
    // The component pane: its visibility and the calls it got, one text each.
    int IsDrawComponentBarVisible() const override { return componentBarVisible; }
    int ActivateDrawComponentBar(int show) override
    {
        // Remembered as the new visibility, so IsDrawComponentBarVisible agrees with the last
        // activation.
        componentBarVisible = show;
        componentBarCalls.push_back("activate " + std::to_string(show));
        return 1;
    }
    void SelectDocument(Draw2dDocument* document) override
    {
        componentBarDocument = document;
        componentBarCalls.emplace_back("document");
    }
    void SelectComponent(long defineId) override { componentBarCalls.push_back("component " + std::to_string(defineId)); }
    // The drawing and property panes: the calls they got, one text each.
    void SelectDrawingBarItem(int drawingId) override { paneCalls.push_back("select " + std::to_string(drawingId)); }
    void ShowDrawingProperties(Draw2dDocument*, int drawingId, int activate) override
    {
        paneCalls.push_back("properties " + std::to_string(drawingId) + " " + std::to_string(activate));
    }
    int ActivatePropertyBar(int show) override
    {
        paneCalls.push_back("property bar " + std::to_string(show));
        return 1;
    }
    std::vector<std::string> paneCalls;
    int componentBarVisible = 0;
    Draw2dDocument* componentBarDocument = nullptr;
    std::vector<std::string> componentBarCalls;
    std::vector<CString> prompts;
    std::vector<Draw2dDocument*> notices;
    int commandBarActivations = 0;
    std::vector<UINT> routed;
    std::vector<UINT> posted;

private:
    CommandManager*& m_manager;
};

// Turns each call into a short text such as "update 0", so tests can look for a call and its row
// together.
class FakeBar : public CommandBarSink {
public:
    // Reads the kind at once and keeps no pointer, so the log stays usable after the command ends.
    void ShowCommand(CommandBase* command) override { Log("show " + std::to_string(command->GetKind())); }
    void ClearCommand() override { Log("clear"); }
    void SelectParameterRow(int index) override { Log("select " + std::to_string(index)); }
    void UpdateParameterRow(int index) override { Log("update " + std::to_string(index)); }
    void ClearParameterRow(int index) override { Log("clearrow " + std::to_string(index)); }
    void InsertParameterRow(int index) override { Log("insert " + std::to_string(index)); }
    void RemoveParameterRow(int index) override { Log("remove " + std::to_string(index)); }
    void TakeFocus() override { Log("focus"); }
    // Compares whole texts: "update 1" does not match "update 10". It tells nothing about order or
    // number of calls.
    bool Has(const std::string& call) const
    {
        for (const std::string& c : calls)
            if (c == call)
                return true;
        return false;
    }
    std::vector<std::string> calls;

private:
    void Log(std::string call) { calls.push_back(std::move(call)); }
};

class FakeWindow : public Draw2dViewWindow {
public:
    CDocument* GetDocument() const override { return nullptr; }
    // A fixed client area of 400 by 300, the same size the value tests give the view's device.
    void GetClientRect(RECT& rect) const override
    {
        rect.left = 0;
        rect.top = 0;
        rect.right = 400;
        rect.bottom = 300;
    }
    void Invalidate() override { ++invalidations; }
    // Lets a test see that a redraw was asked for by comparing the count before and after.
    int invalidations = 0;
};

// The document's protected editors, opened.
class TestDocument : public Draw2dDocument {
public:
    using Draw2dDocument::AddDrawingFeature;
    using Draw2dDocument::DeleteFeature;
    using Draw2dDocument::GetDrawingFeature;
};

class TestPart : public PartDrawing2dFeature {
public:
    using PartDrawing2dFeature::SetOrigin;
    using PartDrawing2dFeature::SetScale;
};

// A parameter of one item.
template <class Item>
CommandParameter* OneItem(const Item& item)
{
    // Handed to the caller, who passes it on to a command; the tests do not delete it themselves.
    auto* parameter = new CommandParameter;
    // The item is often a temporary of the caller, so this address is good only until the caller's
    // statement ends.
    parameter->AddItem(&item);
    parameter->SetCurrentItem(0);
    return parameter;
}

} // namespace commandtest
