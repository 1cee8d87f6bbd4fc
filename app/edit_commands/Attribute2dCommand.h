// The command that edits the user attributes of the chosen features.
#pragma once

#include "CommandBase.h"

/// "属性" (kind 650): the attributes of the chosen features go into the attribute dialog, in
/// its component mode when they are placed components; the lists the user confirms replace the
/// features' own in one undo step. Placed components and other features are never mixed.
class Attribute2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Attribute2dCommand)

public:
    void SetUpParameters() override;
    /// 2 without a choice, 3 without features, 4 for a mix of placed components and other
    /// features; 1 once the dialog closed, confirmed or not.
    int Execute(int index) override;
};
