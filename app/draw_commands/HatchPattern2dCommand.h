#pragma once

#include "CommandBase.h"

/// Registers picked features as a user-defined shape pattern of the document (kind 142): the
/// features, moved so that a base point becomes the origin, repeat on a lattice of two
/// spacings and two angles under a name. The user confirms the pattern in the shape-pattern
/// dialog; one undo step then replaces the pattern of that name, keeping its id, or adds it.
class HatchPattern2dCommand : public CommandBase {
    DECLARE_DYNCREATE(HatchPattern2dCommand)

public:
    void SetUpParameters() override;
    int Execute(int index) override;
};
