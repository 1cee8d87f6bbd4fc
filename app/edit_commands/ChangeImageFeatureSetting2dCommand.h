#pragma once

#include "CommandBase.h"

class Draw2dDocument;

/// Changes the setting of the chosen images in one undo step through the image setting dialog,
/// a value on which they differ shown blank (kind 428).
class ChangeImageFeatureSetting2dCommand : public CommandBase {
    DECLARE_DYNCREATE(ChangeImageFeatureSetting2dCommand)

public:
    /// Nonzero when the selection holds an image (80).
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);

    void SetUpParameters() override;
    int Execute(int index) override;
};
