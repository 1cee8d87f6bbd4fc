#pragma once

#include "CommandBase.h"

#include <memory>

class Text2dFeature;

/// Places texts in the look of the document's text setting: one line typed in the command bar
/// per repetition (command kind 110), or a text of several lines asked for at the start and
/// placed once (kind 111).
class Text2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Text2dCommand)

public:
    Text2dCommand();
    ~Text2dCommand() override;

    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    /// Kind 111 asks for its text here: cancelled or empty, the command ends at once.
    int Begin() override;
    int Execute(int index) override;

private:
    // The text of the inputs, sized for the drawing: 1 with the text, 4 when it cannot be made,
    // else the step result.
    int BuildText(bool preview, std::unique_ptr<Text2dFeature>& text);

    CString m_dialogText;
};
