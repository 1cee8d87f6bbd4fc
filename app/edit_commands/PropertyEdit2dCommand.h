// The command that gives the focused property row a value picked on the drawing.
#pragma once

#include "CommandBase.h"

/// "座標を画面から指定" (kind 660), "長さを画面から指定" (661) and "角度を画面から指定" (662):
/// one point, length or angle given on the drawing goes into the focused row of the property
/// bar, for every object the bar shows, in one undo step. The selection stays as it is while
/// the user picks, and the command runs once.
class PropertyEdit2dCommand : public CommandBase {
    DECLARE_DYNCREATE(PropertyEdit2dCommand)

public:
    PropertyEdit2dCommand();

    void SetUpParameters() override;
    /// Takes the focused row: the command and its item are named after the row's caption. 0
    /// (the command ends) without the main frame, the property bar or a focused row.
    int Begin() override;
    /// 2 while the value is missing; 0 after the value was written and the property bar was
    /// shown and focused; 4 without the main frame or the property bar.
    int Execute(int index) override;

    /// The item id of the row to fill; 0xFFFF until the command has begun.
    WORD GetRowItemId() const { return m_rowItemId; }

private:
    WORD m_rowItemId;
};
