#pragma once

#include "CommandBase.h"

/// "矩形配列複写" (kind 326): copies the chosen features on a grid of columns and rows, the
/// source position counted, at column and row spacings turned by an angle, in one undo step.
/// A spacing parameter is in the list only while its count asks for it. No preview.
class RectangleArrangeCopy2dCommand : public CommandBase {
    DECLARE_DYNCREATE(RectangleArrangeCopy2dCommand)

public:
    void SetUpParameters() override;
    int Begin() override { return 1; }
    /// 2 while an input is missing (a spacing just put in the list included), 3 for counts
    /// outside 1 to 32767 or both 1, a spacing below 1e-7 or an empty feature list, 1 after
    /// the step (a cancelled one too), 0 (the command ends) when a copy was refused.
    int Execute(int index) override;
    int OnSelectParameterItem(int index, int alternative) override;

private:
    /// The grid copy in one undo step: false when a copy was refused.
    bool CopyGrid(const CDWordArray& ids, int columns, int rows, double angle, double dx, double dy);
    /// Puts the spacing parameter of the id into the list when it is missing.
    void InsertSpacing(int id);
};
