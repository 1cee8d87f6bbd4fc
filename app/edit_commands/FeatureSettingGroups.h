// The setting groups of feature types and the size round trip between a part drawing and the
// paper, shared by the commands that change and copy feature settings.
#pragma once

#include "Mfc.h"

#include <memory>

class Draw2dDocument;
class Feature2dBase;
class FeatureSettingBase;

namespace featuresettings {

/// The setting a feature type is read with and written by, in the order the settings dialog
/// is loaded.
enum SettingGroup : int {
    GroupGeneral,
    GroupPointMarker,
    GroupText,
    GroupLead,
    GroupBalloon,
    GroupDimension,
    GroupHatch,
    GroupImage,
    GroupCount,
};

/// The group of a feature type: images have their own group only when `withImages` is set,
/// otherwise they fall in the general group as every type without a setting of its own.
int GroupOf(int featureType, int withImages);
/// A new, default setting of the group's class.
std::unique_ptr<FeatureSettingBase> NewSetting(int group);
/// Fills the setting (of the group's class) from the feature.
void ReadSetting(const Feature2dBase& feature, int group, FeatureSettingBase& setting);
/// Writes the defined values of the setting into the feature: nonzero on success.
int WriteSetting(Feature2dBase& feature, int group, const FeatureSettingBase& setting);

/// The X scale of the drawing holding the record (1 for the paper or a missing drawing).
double DrawingScaleOf(const Draw2dDocument& document, int recordID);
/// A copy of the feature with its sizes multiplied by the factor, positions kept (a text by
/// ScaleSize, any other type by the size scale of a transform); a plain copy for a factor of
/// 1. Null when the copy cannot be made.
std::unique_ptr<Feature2dBase> ScaledCopy(const Feature2dBase& feature, double factor);
/// After its setting was written: a lead or a dimension is recomputed; nonzero when the
/// feature may be stored.
int Recompute(Feature2dBase& feature);

} // namespace featuresettings

class CommandBase;

namespace featuresettings {

/// Nonzero when the document's selection holds a feature of the type.
int SelectionHoldsType(const Draw2dDocument* document, int featureType);
/// Adds the one parameter of a change command: the features ("図形", id 0) of the mask, taken
/// from the selection, editable only; no description for null.
void AddFeaturesParameter(CommandBase& command, DWORD filter, const char* description);

} // namespace featuresettings
