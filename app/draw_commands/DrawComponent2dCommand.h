#pragma once

#include "CommandBase.h"

/// Places a drawing component of the component source document's table at a point, with a
/// scale and an angle, on the current layer or with the layers inside it (command kind 181).
/// The definition is brought into the active document on the first placement; the placed
/// component is previewed at the cursor through the command's drag.
class DrawComponent2dCommand : public CommandBase {
    DECLARE_DYNCREATE(DrawComponent2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    /// Shows the component pane when it is hidden; it is hidden again after the next placement.
    void SetUpParameters() override;
    /// A new definition, layer choice, scale or angle drops the drag's preview.
    int CheckParameter(int index, ParameterItemBase* value) override;
    int Execute(int index) override;
    /// The remembered definition item takes the current source's table.
    void OnParametersRestored() override;

private:
    // The preview's features: the definition's members resolved for the active drawing.
    void BuildDrag();

    int m_shownPane = 0; // the command made the component pane visible
};
