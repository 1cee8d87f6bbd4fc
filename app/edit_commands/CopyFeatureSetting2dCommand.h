#pragma once

#include "CommandBase.h"

/// Copies the setting of one source feature into the compatible targets in one undo step
/// (kind 431): colour, line type and line width between plain features, the whole setting
/// between features of one type. Started on a selection, the selection is the targets.
class CopyFeatureSetting2dCommand : public CommandBase {
    DECLARE_DYNCREATE(CopyFeatureSetting2dCommand)

public:
    /// Nonzero when a target of the type may take the setting of a source of the type.
    static int IsCompatible(int sourceType, int targetType);

    void SetUpParameters() override;
    int Execute(int index) override;
};
