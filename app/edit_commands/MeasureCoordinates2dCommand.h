#pragma once

#include "CommandBase.h"

/// "座標測定" (kind 500): shows the coordinates of a point of the active drawing.
class MeasureCoordinates2dCommand : public CommandBase {
    DECLARE_DYNCREATE(MeasureCoordinates2dCommand)

public:
    void SetUpParameters() override;
    int Execute(int index) override;
};
