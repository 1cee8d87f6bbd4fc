#pragma once

#include "Mfc.h"

class Balloon2dFeature;
class BalloonSetting;
class Dimension2dFeatureBase;
class DimensionSetting;
class Feature2dBase;
class Feature2dList;
class GeneralFeatureSetting;
class Hatch2dFeature;
class HatchSetting;
class Lead2dFeature;
class LeadSetting;
class Image2dFeature;
class ImageSetting;
class OleObject2dFeature;
class OleObjectSetting;
class PointMarker2dFeature;
class PointMarkerSetting;
class Text2dFeature;
class TextSetting;

// Moves attributes between feature settings and features; static operations only.
// A set operation writes the defined fields of a setting into a working copy of the feature
// and copies it back (flags 3) only when every field was taken: 1, or 0 with the feature as it
// was. Feature number, record id, layer and attributes are never touched. A feature whose type
// code is not the kind the operation names is refused.
// A get operation fills a setting from one feature; fields the feature lacks keep their values.
// The list forms merge the settings of every feature of the kind into the setting, which is
// not reset first; other elements are skipped.
class FeatureSettingConverter {
public:
    FeatureSettingConverter(const FeatureSettingConverter&) { }
    FeatureSettingConverter& operator=(const FeatureSettingConverter&) { return *this; }

    // Colour, line type and line width of any feature.
    static int SetFeatureBaseSettingToFeature(Feature2dBase* feature, const GeneralFeatureSetting* setting);
    static void GetFeatureBaseSettingFromFeature(const Feature2dBase* feature, GeneralFeatureSetting* setting);
    static void GetFeatureBaseSettingFromFeature(const Feature2dList* features, GeneralFeatureSetting* setting);

    static int SetPointMarkerSettingToFeature(PointMarker2dFeature* feature, const PointMarkerSetting* setting);
    static void GetPointMarkerSettingFromFeature(const PointMarker2dFeature* feature, PointMarkerSetting* setting);
    static void GetPointMarkerSettingFromFeature(const Feature2dList* features, PointMarkerSetting* setting);

    // Ends by recomputing the text's layout box.
    static int SetTextSettingToFeature(Text2dFeature* feature, const TextSetting* setting);
    static void GetTextSettingFromFeature(const Text2dFeature* feature, TextSetting* setting);
    static void GetTextSettingFromFeature(const Feature2dList* features, TextSetting* setting);

    // Arrowhead, common part, the text's font (not its line spacing, orientation, alignment,
    // outline or mirroring; then its layout box is recomputed), colour and placement.
    static int SetLeadSettingToFeature(Lead2dFeature* feature, const LeadSetting* setting);
    // The font starts from the text setting's defaults; a slant outside [-85, 85], a spacing
    // outside [0, 1e15) and a colour number a setting cannot hold are not taken.
    static void GetLeadSettingFromFeature(const Lead2dFeature* feature, LeadSetting* setting);
    static void GetLeadSettingFromFeature(const Feature2dList* features, LeadSetting* setting);

    // Shape and size, common part, the text's font name, bold, slant and colour, and the leader.
    static int SetBalloonSettingToFeature(Balloon2dFeature* feature, const BalloonSetting* setting);
    static void GetBalloonSettingFromFeature(const Balloon2dFeature* feature, BalloonSetting* setting);
    static void GetBalloonSettingFromFeature(const Feature2dList* features, BalloonSetting* setting);

    // Dimensions of types 50 to 55 (any other type is refused): the common fields, then those
    // of the type; for an angular dimension the angle precisions replace the precisions.
    static int SetDimensionSettingToFeature(Dimension2dFeatureBase* feature, const DimensionSetting* setting);
    // Starts from an undefined setting, so that the fields a type lacks stay undefined; the
    // font starts from the text setting's defaults.
    static void GetDimensionSettingFromFeature(const Dimension2dFeatureBase* feature, DimensionSetting* setting);
    static void GetDimensionSettingFromFeature(const Feature2dList* features, DimensionSetting* setting);

    // The kind first (a new kind replaces the format); the colours and transparency only for a
    // setting of kind 0 or 1, the built-in pattern only for kind 1, the user pattern id only
    // for kind 2; then the region display and numbers. Region colour value and region line
    // width are not written.
    static int SetHatchSettingToFeature(Hatch2dFeature* feature, const HatchSetting* setting);
    static void GetHatchSettingFromFeature(const Hatch2dFeature* feature, HatchSetting* setting);
    static void GetHatchSettingFromFeature(const Feature2dList* features, HatchSetting* setting);

    static int SetImageSettingToFeature(Image2dFeature* feature, const ImageSetting* setting);
    static void GetImageSettingFromFeature(const Image2dFeature* feature, ImageSetting* setting);
    static void GetImageSettingFromFeature(const Feature2dList* features, ImageSetting* setting);

    // Size, scale and background. A width (height) left undefined with a defined X (Y) scale
    // becomes the scale times the client item's natural width (height), unless that is below
    // 1e-7 or the object has no item: the size then stays. Original size and background
    // colour value are not written.
    static int SetOleObjectSettingToFeature(OleObject2dFeature* feature, const OleObjectSetting* setting);
    // The original size comes from the client item and the scales are size / original size;
    // without an item (or with an original size of 0) those fields keep their values.
    static void GetOleObjectSettingFromFeature(const OleObject2dFeature* feature, OleObjectSetting* setting);
    static void GetOleObjectSettingFromFeature(const Feature2dList* features, OleObjectSetting* setting);

protected:
    FeatureSettingConverter() { }
    virtual ~FeatureSettingConverter() { }

private:
    // The field groups of the dimension classes.
    struct DimensionParts;
};
