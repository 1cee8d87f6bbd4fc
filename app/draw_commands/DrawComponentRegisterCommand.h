#pragma once

#include "CommandBase.h"

/// Makes a new component definition of the document from picked features, moved so that the
/// base point lies on the origin, under a name not yet taken (command kind 180).
class DrawComponentRegisterCommand : public CommandBase {
    DECLARE_DYNCREATE(DrawComponentRegisterCommand)

public:
    void SetUpParameters() override;
    int Execute(int index) override;
};
