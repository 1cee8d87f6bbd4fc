#pragma once

#include "CommandBase.h"

/// The grid of the active drawing: kind 611 ("グリッド") edits it in CGridSettingDialog, any
/// other kind (610, "グリッドの有効/無効") shows or hides it at once. Either change is one undo
/// step; the command takes no parameters and ends after one run.
class GridSettingCommand : public CommandBase {
    DECLARE_DYNCREATE(GridSettingCommand)

public:
    /// Always 0 (finished), whether the grid changed or not.
    int Execute(int index) override;
};
