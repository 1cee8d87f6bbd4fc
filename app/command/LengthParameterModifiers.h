// The modifiers of length inputs.
#pragma once

#include "ParameterModifierBase.h"

/// The distance of two points: start (0) and end (1), each the other's base point.
class LengthOf2PointParameterModifier : public LengthParameterModifierBase {
    DECLARE_DYNCREATE(LengthOf2PointParameterModifier)

public:
    LengthOf2PointParameterModifier();
    LengthOf2PointParameterModifier(CommandManager* manager, CommandBase* command, int parameterIndex);

    int GetCurrentValue(ParameterItemBase* out) override;
    int Execute(int index, ParameterItemBase* out) override;
    void SetUpParameters() override;
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
};

/// The length of a picked line, polyline segment, circle, arc, ellipse or elliptic arc, in the
/// active drawing.
class FeatureLengthParameterModifier : public LengthParameterModifierBase {
    DECLARE_DYNCREATE(FeatureLengthParameterModifier)

public:
    FeatureLengthParameterModifier();
    FeatureLengthParameterModifier(CommandManager* manager, CommandBase* command, int parameterIndex);

    int GetCurrentValue(ParameterItemBase* out) override;
    int Execute(int index, ParameterItemBase* out) override;
    void SetUpParameters() override;
};
