// The modifiers of angle inputs.
#pragma once

#include "ParameterModifierBase.h"

/// The direction from a start point (0) to an end point (1), degrees in [0, 360).
class AngleOf2PointParameterModifier : public AngleParameterModifierBase {
    DECLARE_DYNCREATE(AngleOf2PointParameterModifier)

public:
    AngleOf2PointParameterModifier();
    AngleOf2PointParameterModifier(CommandManager* manager, CommandBase* command, int parameterIndex);

    int GetCurrentValue(ParameterItemBase* out) override;
    int Execute(int index, ParameterItemBase* out) override;
    void SetUpParameters() override;
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
};

/// The angle at a centre (0) from the direction to a start point (1) to the direction to an
/// end point (2), counter-clockwise.
class AngleOf3PointParameterModifier : public AngleParameterModifierBase {
    DECLARE_DYNCREATE(AngleOf3PointParameterModifier)

public:
    AngleOf3PointParameterModifier();
    AngleOf3PointParameterModifier(CommandManager* manager, CommandBase* command, int parameterIndex);

    int GetCurrentValue(ParameterItemBase* out) override;
    int Execute(int index, ParameterItemBase* out) override;
    void SetUpParameters() override;
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
};

/// The angle of a picked line, polyline segment, infinite line or ray, the sweep of an arc or a
/// text's placement angle.
class FeatureAngleParameterModifier : public AngleParameterModifierBase {
    DECLARE_DYNCREATE(FeatureAngleParameterModifier)

public:
    FeatureAngleParameterModifier();
    FeatureAngleParameterModifier(CommandManager* manager, CommandBase* command, int parameterIndex);

    int GetCurrentValue(ParameterItemBase* out) override;
    int Execute(int index, ParameterItemBase* out) override;
    void SetUpParameters() override;
};
