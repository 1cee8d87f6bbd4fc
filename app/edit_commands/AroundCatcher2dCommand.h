#pragma once

#include "CommandBase.h"

/// "包絡" (kind 400): the lines and polylines that a rectangle of two corners catches are
/// replaced by the enclosing operation's line pieces, each in the drawing of the feature it
/// comes from, in one undo step.
class AroundCatcher2dCommand : public CommandBase {
    DECLARE_DYNCREATE(AroundCatcher2dCommand)

public:
    /// One selection group picked at a point whose first feature is a line or polyline.
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);

    void SetUpParameters() override;
    /// The rectangle from the first corner (or the cursor) to the second (or the cursor).
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    /// 2 while a corner is missing, 3 for coinciding corners or a result the document refused
    /// (nothing changed), 4 when the operation refused the range, else 1.
    int Execute(int index) override;
};
