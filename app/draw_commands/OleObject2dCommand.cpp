/*
 * Sets up a start and an end point for a range, while Begin shows the passive-object message and
 * returns 0.
 */
#include "OleObject2dCommand.h"

#include "CommandManager.h"
#include "DialogService.h"
#include "DrawCommandTool.h"
#include "PointParameterItem.h"

IMPLEMENT_DYNCREATE(OleObject2dCommand, CommandBase)

void OleObject2dCommand::SetUpParameters()
{
    // Each AddParameter call makes a row of its own, so start and end are separate inputs.
    const auto start = DrawCommandTool::MakeItem<PointParameterItem>(0, "範囲開始点",
        "オブジェクトを配置する範囲の開始座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&start});
    const auto end = DrawCommandTool::MakeItem<PointParameterItem>(1, "範囲終了点",
        "オブジェクトを配置する範囲の終了座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&end});
}

int OleObject2dCommand::Begin()
{
    DialogService::Current().ShowMessage(CommandManager::GetPassiveObjectMessage());
    return 0;
}
