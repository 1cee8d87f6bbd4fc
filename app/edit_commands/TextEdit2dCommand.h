// The command that edits the text of a text, lead or balloon.
#pragma once

#include "CommandBase.h"

/// "文字編集" (kind 410): the text of one chosen text, lead or balloon goes into the text
/// dialog; the text the user gives back replaces it in one undo step, a text's layout frame and
/// a lead's geometry recomputed.
class TextEdit2dCommand : public CommandBase {
    DECLARE_DYNCREATE(TextEdit2dCommand)

public:
    /// Exactly one selected feature, and it is a text, lead or balloon.
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);

    void SetUpParameters() override;
    /// 2 without a feature, 3 for one that is gone or of another type, 0 after cancel or an
    /// empty text, 1 after the replacement, 4 when the lead cannot be rebuilt or the document
    /// refuses the replacement.
    int Execute(int index) override;
};
