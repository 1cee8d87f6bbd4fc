#pragma once

#include "CommandBase.h"

class Draw2dDocument;

/// Changes the setting of the chosen OLE objects in one undo step through the OLE-object setting dialog,
/// a value on which they differ shown blank (kind 429).
class ChangeOleObjectFeatureSetting2dCommand : public CommandBase {
    DECLARE_DYNCREATE(ChangeOleObjectFeatureSetting2dCommand)

public:
    /// Nonzero when the selection holds an OLE object (90).
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);

    void SetUpParameters() override;
    int Execute(int index) override;
};
