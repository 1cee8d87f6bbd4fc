#pragma once

#include "CommandBase.h"

/// "図形から設定を取得" (kind 430): the settings of the picked features, merged per kind (a value
/// the features do not share stays the document's), in the feature setting dialog with only
/// those kinds' pages. OK makes the shown values the document's settings, or, with a style
/// registered, its current style, in one undo step; the command then waits for the next pick.
/// Cancel ends it. With the paper shown, sizes are taken as they appear on the paper.
class SaveFeatureSetting2dCommand : public CommandBase {
    DECLARE_DYNCREATE(SaveFeatureSetting2dCommand)

public:
    void SetUpParameters() override;
    int Execute(int index) override;

    /// Nonzero when a selected id is not a group, component, image or OLE object (an id without
    /// a feature counts); 0 for no selection.
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);
};
