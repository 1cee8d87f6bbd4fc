// The commands that edit the document's selection filter and switch it on and off.
#pragma once

#include "CommandBase.h"

/// "条件選択" (kind 613) edits the document's filter in the conditional selection sheet, with
/// the box that switches it; "条件選択の有効/無効" (kind 612) switches it. Neither is undone or
/// reported as a change: the filter is no part of the drawing.
class SelectionFilterCommand : public CommandBase {
    DECLARE_DYNCREATE(SelectionFilterCommand)

public:
    /// 0 in every case.
    int Execute(int index) override;
};
