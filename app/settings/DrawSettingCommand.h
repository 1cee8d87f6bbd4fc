#pragma once

#include "CommandBase.h"

/// "図面設定": edits the paper's size type, orientation and size and the document's four line
/// display modes in CDrawSettingDialog, writes them in one undo step and redraws every
/// feature. The display modes keep no undo record: undoing the step restores the paper only.
/// The command takes no parameters and ends after one run.
class DrawSettingCommand : public CommandBase {
    DECLARE_DYNCREATE(DrawSettingCommand)

public:
    /// Always 0 (finished).
    int Execute(int index) override;
};
