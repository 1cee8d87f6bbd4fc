// The modifiers of point and point-list inputs.
#pragma once

#include "ParameterModifierBase.h"

/// A base point (0) moved by an X (1) and a Y (2) distance.
class RelativePointParameterModifier : public PointParameterModifierBase {
    DECLARE_DYNCREATE(RelativePointParameterModifier)

public:
    RelativePointParameterModifier();
    RelativePointParameterModifier(CommandManager* manager, CommandBase* command, int parameterIndex);

    int GetCurrentValue(ParameterItemBase* out) override;
    int Execute(int index, ParameterItemBase* out) override;
    void SetUpParameters() override;
};

/// The midpoint of a start (0) and an end point (1), each the other's base point.
class MiddlePointOf2PointParameterModifier : public PointParameterModifierBase {
    DECLARE_DYNCREATE(MiddlePointOf2PointParameterModifier)

public:
    MiddlePointOf2PointParameterModifier();
    MiddlePointOf2PointParameterModifier(CommandManager* manager, CommandBase* command, int parameterIndex);

    int GetCurrentValue(ParameterItemBase* out) override;
    int Execute(int index, ParameterItemBase* out) override;
    void SetUpParameters() override;
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
};
