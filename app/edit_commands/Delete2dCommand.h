#pragma once

#include "CommandBase.h"

/// Deletes the chosen editable features in one undo step (command kind 340). It repeats until
/// ended, unless it started on a selection.
class Delete2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Delete2dCommand)

public:
    void SetUpParameters() override;
    int Execute(int index) override;
};
