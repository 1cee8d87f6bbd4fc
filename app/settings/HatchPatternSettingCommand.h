#pragma once

#include "CommandBase.h"

/// "ユーザ定義ハッチング設定" (kind 623): the active document's user hatch patterns in
/// CHatchPatternSettingDialog, all it changes as one undo step. After the dialog's result 100
/// the hatch setting (34637) is posted. Ends after one run.
class HatchPatternSettingCommand : public CommandBase {
    DECLARE_DYNCREATE(HatchPatternSettingCommand)

public:
    /// Always 0 (finished).
    int Execute(int index) override;
};
