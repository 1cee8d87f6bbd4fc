#pragma once

#include "CommandBase.h"

/// "オプション" (kind 640) and "スナップのオプション設定" (kind 641, opening at the snap page):
/// edits the application options in COptionsDialog and hands the confirmed set to the
/// application. No document changes and no undo step arises; it runs with or without a
/// document.
class OptionsCommand : public CommandBase {
    DECLARE_DYNCREATE(OptionsCommand)

public:
    /// Runs the dialog over the built-in colour table; always 0 (finished).
    int Execute(int index) override;
};
