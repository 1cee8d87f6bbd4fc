// The steps that the text, lead and balloon commands share.
#pragma once

#include <memory>

class CommandBase;
class Feature2dBase;

/// Texts, leads and balloons take their look from the document's setting of their kind, so a
/// command gives them only the current layer; and on a part drawing shown on the paper their
/// sizes are scaled so that they show on the paper at the setting's size.
class AnnotationCommandTool {
public:
    /// The factor for every size of a new feature: the reciprocal of the active part drawing's
    /// scale when the view shows the paper and that scale is uniform and not 1, else 1. 0 when
    /// the factors cannot be had.
    static int GetSizeFactor(const CommandBase& command, double& factor);

    /// Puts the feature on the current layer, then draws it as the command's rubber band
    /// (preview; 1 when drawn) or adds it to the active drawing inside one unnamed undo step
    /// (1 when added). 0 for null or without a document.
    static int Place(CommandBase& command, std::unique_ptr<Feature2dBase> feature, bool preview);
};
