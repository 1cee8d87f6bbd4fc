#pragma once

#include "CommandBase.h"

/// "オフセット" (kind 380): adds, in the current layer and style, a copy of a picked curve at a
/// kept distance on the side of a direction point, or (second parameter switched to "通過点")
/// through a point. The picked feature stays as it is.
class Offset2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Offset2dCommand)

public:
    /// One selection group picked at a point whose first feature is a line, polyline, circle,
    /// arc, ellipse, elliptic arc, B-spline curve, infinite line or ray.
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);

    void SetUpParameters() override;
    /// Only the second parameter switches; the direction point row follows the distance.
    int OnSelectParameterItem(int index, int alternative) override;
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    /// 2 while an input is missing, 3 when the picked feature is gone, 1 after the offset was
    /// added, 0 (the command ends) when none could be made or added.
    int Execute(int index) override;

private:
    void AddDirectionParameter();
    bool IsDistanceMode() const;
};
