#pragma once

#include "CommandBase.h"

/// Groups picked features of one drawing into a new group that holds copies of them (command
/// kind 160), or dissolves picked groups into their members (kind 161).
class DrawGroup2dCommand : public CommandBase {
    DECLARE_DYNCREATE(DrawGroup2dCommand)

public:
    void SetUpParameters() override;
    int Execute(int index) override;

    /// Ungrouping runs on a selection of groups only; grouping never starts from the test.
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);

private:
    int Group(Draw2dDocument& document, const CDWordArray& ids);
    int Ungroup(Draw2dDocument& document, const CDWordArray& ids);
};
