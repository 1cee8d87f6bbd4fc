#pragma once

#include "CommandBase.h"

/// Scales the chosen features about a base point, turns them about it and carries the base
/// point onto a placement point. Kinds 300 to 305 ("回転", "拡大縮小", "移動", "回転移動",
/// "倍率移動", "倍率回転移動") replace the features in place under their record ids; kinds 320
/// to 323 ("複写", "回転複写", "倍率複写", "倍率回転複写") add transformed copies and keep the
/// features and the base point for the next placement. The preview is the base class's drag;
/// the command holds nothing else of its own.
class Move2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Move2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Begin() override { return 1; }
    /// Accepts every value; a new feature set, base point or scale drops the drag preview.
    int CheckParameter(int index, ParameterItemBase* value) override;
    /// 2 while a needed input is empty or unreadable, 3 for an empty feature list, 1 when
    /// every feature was stored, 0 (the command ends) when one failed.
    int Execute(int index) override;

    static bool IsRotatingKind(int kind);
    static bool IsScalingKind(int kind);
    static bool HasPlacementPoint(int kind);
    static bool IsCopyKind(int kind);

    /// The factors of a scale item; an empty (or other) item counts as 1, 1. For the move
    /// commands' drag checks and steps.
    static void GetScaleFactors(const ParameterItemBase* item, double& x, double& y);
    /// Appends "配置点", the placement point given from the base point of the id, as the move
    /// commands ask for it.
    static void AddPlacementParameter(CommandBase& command, int id, int baseId);

private:
    /// Builds the drag preview from the chosen features, the base point and the scale: 0 when
    /// an input is missing or no preview could be made.
    int PrepareDragData();
    /// The local point of the active drawing in world coordinates.
    gp_Pnt2d ToWorld(const gp_Pnt2d& local) const;
};
