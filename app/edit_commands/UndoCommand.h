#pragma once

#include "CommandBase.h"

/// Undoes (kind 450) or redoes (any other kind, 451 in the table) one step of the document's
/// history. Started nested, so that a command in progress goes on afterwards.
class UndoCommand : public CommandBase {
    DECLARE_DYNCREATE(UndoCommand)

public:
    /// 0 when a step was undone or redone, 3 when there was none (no message either way).
    int Execute(int index) override;
};
