#pragma once

#include "CommandBase.h"

class Draw2dDocument;

/// Changes the settings of the chosen features in one undo step (kinds 420 to 427, each
/// admitting its own feature types): every feature's setting is read by its group and merged,
/// the feature setting dialog shows the merged settings in change mode, and only the groups
/// the user changed are written back. With the paper shown, sizes are shown at paper size.
class ChangeFeatureSetting2dCommand : public CommandBase {
    DECLARE_DYNCREATE(ChangeFeatureSetting2dCommand)

public:
    /// Nonzero when the selection holds a feature that is not a group, component, image or
    /// OLE object (a record whose feature is gone counts too).
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);
    /// The feature-type mask of a kind, 0 outside 420 to 427.
    static DWORD FeatureFilterOf(int kind);

    void SetUpParameters() override;
    int Execute(int index) override;
};
