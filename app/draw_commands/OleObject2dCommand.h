#pragma once

#include "CommandBase.h"

/// The object insertion (command kind 200). Embedded objects stay passive here: the command
/// says so at the start and ends without asking for its range.
class OleObject2dCommand : public CommandBase {
    DECLARE_DYNCREATE(OleObject2dCommand)

public:
    void SetUpParameters() override;
    /// The passive-object message; 0.
    int Begin() override;
};
