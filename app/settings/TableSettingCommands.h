// The commands that edit the document's colour, line-type and line-width tables.
#pragma once

#include "CommandBase.h"

/// "色テーブル設定" (kind 620): the user colours of the document's colour table, edited in
/// CColorSettingDialog; OK writes the whole table back in one undo step.
class ColorSettingCommand : public CommandBase {
    DECLARE_DYNCREATE(ColorSettingCommand)

public:
    /// Runs the dialog; 0 (the command ends).
    int Execute(int index) override;
};

/// "線種テーブル設定" (kind 621): the line-type table, the pitch mode and the standard width,
/// edited in CLineTypeSettingDialog; OK writes the three back in one undo step.
class LineTypeSettingCommand : public CommandBase {
    DECLARE_DYNCREATE(LineTypeSettingCommand)

public:
    /// Runs the dialog; 0 (the command ends).
    int Execute(int index) override;
};

/// "線幅テーブル設定" (kind 622): the widths of the line-width table, edited in
/// CLineWidthSettingDialog; OK writes the table back in one undo step.
class LineWidthSettingCommand : public CommandBase {
    DECLARE_DYNCREATE(LineWidthSettingCommand)

public:
    /// Runs the dialog; 0 (the command ends).
    int Execute(int index) override;
};
