/*
 * Moves settings between features and setting objects, steered by a group number derived from the
 * feature type. A caller gets the group from GroupOf, creates the object with NewSetting, fills it
 * with ReadSetting and applies it with WriteSetting, using one group throughout. The feature's
 * class is checked at run time, but the setting's class is taken from the group, so a setting made
 * for another group would be cast to the wrong type. Around these steps, DrawingScaleOf and
 * ScaledCopy convert sizes between drawing and paper, and Recompute rebuilds leads and dimensions
 * before they are stored.
 */
#include "FeatureSettingGroups.h"

#include "Balloon2dFeature.h"
#include "CommandBase.h"
#include "CommandParameter.h"
#include "Cp932.h"
#include "FeatureGroupParameterItem.h"
#include "SelectionManager.h"
#include "BalloonSetting.h"
#include "Dimension2dFeatureBase.h"
#include "DimensionSetting.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "FeatureCreator.h"
#include "FeatureSettingConverter.h"
#include "FeatureTypes.h"
#include "GeneralFeatureSetting.h"
#include "Hatch2dFeature.h"
#include "HatchSetting.h"
#include "Image2dFeature.h"
#include "ImageSetting.h"
#include "Lead2dFeature.h"
#include "LeadSetting.h"
#include "PointMarker2dFeature.h"
#include "PointMarkerSetting.h"
#include "Text2dFeature.h"
#include "TextSetting.h"
#include "TransformFeature.h"

#include <cmath>

namespace featuresettings {

namespace {

// A range test on the type constants: a new dimension type has to be numbered between these two to
// be treated as one.
bool IsDimension(int type)
{
    return type >= FeatureTypeLinearDimension && type <= FeatureTypeParallelDimension;
}

} // namespace

// Types with no group of their own, lines and curves among them, fall into the general group.
// Images join them when withImages is 0, and then only the base setting is exchanged.
int GroupOf(int featureType, int withImages)
{
    switch (featureType) {
    case FeatureTypePointMarker:
        return GroupPointMarker;
    case FeatureTypeText:
        return GroupText;
    case FeatureTypeLead:
        return GroupLead;
    case FeatureTypeBalloon:
        return GroupBalloon;
    case FeatureTypeHatch:
        return GroupHatch;
    case FeatureTypeImage:
        return withImages ? GroupImage : GroupGeneral;
    default:
        return IsDimension(featureType) ? GroupDimension : GroupGeneral;
    }
}

// The class created for a group must be the one that ReadSetting and WriteSetting cast to for the
// same group. The default also takes unknown numbers, so the result is never null.
std::unique_ptr<FeatureSettingBase> NewSetting(int group)
{
    switch (group) {
    case GroupPointMarker:
        return std::make_unique<PointMarkerSetting>();
    case GroupText:
        return std::make_unique<TextSetting>();
    case GroupLead:
        return std::make_unique<LeadSetting>();
    case GroupBalloon:
        return std::make_unique<BalloonSetting>();
    case GroupDimension:
        return std::make_unique<DimensionSetting>();
    case GroupHatch:
        return std::make_unique<HatchSetting>();
    case GroupImage:
        return std::make_unique<ImageSetting>();
    default:
        return std::make_unique<GeneralFeatureSetting>();
    }
}

// When the feature is not of the group's class, the setting keeps the values it had and the caller
// gets no signal. The group should therefore come from the type of the same feature.
void ReadSetting(const Feature2dBase& feature, int group, FeatureSettingBase& setting)
{
    using C = FeatureSettingConverter;
    switch (group) {
    case GroupPointMarker:
        if (auto* f = dynamic_cast<const PointMarker2dFeature*>(&feature))
            C::GetPointMarkerSettingFromFeature(f, static_cast<PointMarkerSetting*>(&setting));
        break;
    case GroupText:
        if (auto* f = dynamic_cast<const Text2dFeature*>(&feature))
            C::GetTextSettingFromFeature(f, static_cast<TextSetting*>(&setting));
        break;
    case GroupLead:
        if (auto* f = dynamic_cast<const Lead2dFeature*>(&feature))
            C::GetLeadSettingFromFeature(f, static_cast<LeadSetting*>(&setting));
        break;
    case GroupBalloon:
        if (auto* f = dynamic_cast<const Balloon2dFeature*>(&feature))
            C::GetBalloonSettingFromFeature(f, static_cast<BalloonSetting*>(&setting));
        break;
    case GroupDimension:
        if (auto* f = dynamic_cast<const Dimension2dFeatureBase*>(&feature))
            C::GetDimensionSettingFromFeature(f, static_cast<DimensionSetting*>(&setting));
        break;
    case GroupHatch:
        if (auto* f = dynamic_cast<const Hatch2dFeature*>(&feature))
            C::GetHatchSettingFromFeature(f, static_cast<HatchSetting*>(&setting));
        break;
    case GroupImage:
        if (auto* f = dynamic_cast<const Image2dFeature*>(&feature))
            C::GetImageSettingFromFeature(f, static_cast<ImageSetting*>(&setting));
        break;
    // This branch reads through the base class, so it accepts a feature of whatever type.
    default:
        C::GetFeatureBaseSettingFromFeature(&feature, static_cast<GeneralFeatureSetting*>(&setting));
        break;
    }
}

// Changes the feature in place and answers 0 when its class does not fit the group.
// CopyFeatureSetting2dCommand therefore passes a copy and drops it on 0, which keeps the stored
// feature as it was.
int WriteSetting(Feature2dBase& feature, int group, const FeatureSettingBase& setting)
{
    using C = FeatureSettingConverter;
    switch (group) {
    case GroupPointMarker: {
        auto* f = dynamic_cast<PointMarker2dFeature*>(&feature);
        return f ? C::SetPointMarkerSettingToFeature(f, static_cast<const PointMarkerSetting*>(&setting)) : 0;
    }
    case GroupText: {
        auto* f = dynamic_cast<Text2dFeature*>(&feature);
        return f ? C::SetTextSettingToFeature(f, static_cast<const TextSetting*>(&setting)) : 0;
    }
    case GroupLead: {
        auto* f = dynamic_cast<Lead2dFeature*>(&feature);
        return f ? C::SetLeadSettingToFeature(f, static_cast<const LeadSetting*>(&setting)) : 0;
    }
    case GroupBalloon: {
        auto* f = dynamic_cast<Balloon2dFeature*>(&feature);
        return f ? C::SetBalloonSettingToFeature(f, static_cast<const BalloonSetting*>(&setting)) : 0;
    }
    // The cast goes to the common base class, so this one case serves the whole range accepted by
    // IsDimension.
    case GroupDimension: {
        auto* f = dynamic_cast<Dimension2dFeatureBase*>(&feature);
        return f ? C::SetDimensionSettingToFeature(f, static_cast<const DimensionSetting*>(&setting)) : 0;
    }
    case GroupHatch: {
        auto* f = dynamic_cast<Hatch2dFeature*>(&feature);
        return f ? C::SetHatchSettingToFeature(f, static_cast<const HatchSetting*>(&setting)) : 0;
    }
    case GroupImage: {
        auto* f = dynamic_cast<Image2dFeature*>(&feature);
        return f ? C::SetImageSettingToFeature(f, static_cast<const ImageSetting*>(&setting)) : 0;
    }
    default:
        return C::SetFeatureBaseSettingToFeature(&feature, static_cast<const GeneralFeatureSetting*>(&setting));
    }
}

// Only the x scale counts: (2, 3) gives 2. Zero, negative and non-finite values give 1, as does a
// record without a drawing, so callers can divide by the result.
double DrawingScaleOf(const Draw2dDocument& document, int recordID)
{
    const DrawingFeatureBase* drawing = document.GetParentDrawingFeature(recordID);
    if (drawing == nullptr)
        return 1.0;
    double x = 1.0, y = 1.0;
    drawing->GetScale(x, y);
    return std::isfinite(x) && x > 0 ? x : 1.0;
}

std::unique_ptr<Feature2dBase> ScaledCopy(const Feature2dBase& feature, double factor)
{
    // The exact comparison is enough, since 1.0 arrives as a literal or as the fallback of
    // DrawingScaleOf, and 1.0 / 1.0 is again exactly 1.0. Such a copy skips the transformation and
    // its rounding.
    if (factor == 1.0)
        return std::unique_ptr<Feature2dBase>(feature.CopyObject(Feature2dBase::CopyAllParts));
    // Text is resized through its own method and not by the general transformation below.
    if (feature.GetFeatureType() == FeatureTypeText) {
        std::unique_ptr<Feature2dBase> copy(feature.CopyObject(Feature2dBase::CopyAllParts));
        if (copy != nullptr)
            static_cast<Text2dFeature&>(*copy).ScaleSize(factor, 0);
        return copy;
    }
    const gp_Pnt2d origin(0, 0);
    // The origin is the fixed point in both directions, so a second call with the inverse factor
    // leads back: 100 at factor 0.5 becomes 50, and 50 at factor 2 becomes 100 again.
    return std::unique_ptr<Feature2dBase>(TransformFeature::Transformed(&feature, origin, 1, 1, factor, 0, origin));
}

// Meant for a feature whose setting has changed, after its final scaling. Types other than leads
// and dimensions have nothing to rebuild here and answer 1, so callers can test the result
// whatever the type.
int Recompute(Feature2dBase& feature)
{
    const int type = feature.GetFeatureType();
    if (type == FeatureTypeLead)
        return FeatureCreator::UpdateLeadFeature(static_cast<Lead2dFeature*>(&feature), nullptr);
    if (IsDimension(type))
        return FeatureCreator::UpdateDimensionFeature(static_cast<Dimension2dFeatureBase*>(&feature), nullptr, 0, 1.0, 1.0);
    return 1;
}

// Stops at the first match. An empty selection, like a missing document or selection manager,
// answers 0.
int SelectionHoldsType(const Draw2dDocument* document, int featureType)
{
    if (document == nullptr || document->GetSelectionManager() == nullptr)
        return 0;
    CDWordArray ids;
    document->GetSelectionManager()->GetSelectedFeatureList(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (document->GetFeatureType(static_cast<int>(ids[i])) == featureType)
            return 1;
    return 0;
}

// Gives a command one feature group item with id 0, the id by which the command has to fetch it
// later. The description must be UTF-8 because it is converted from that encoding; null leaves it
// unset.
void AddFeaturesParameter(CommandBase& command, DWORD filter, const char* description)
{
    FeatureGroupParameterItem features;
    features.SetId(0);
    features.SetName(CStringFromUtf8("図形"));
    if (description != nullptr)
        features.SetDescription(CStringFromUtf8(description));
    features.SetTakesSelection(1);
    features.SetEditableOnly(1);
    features.SetFeatureFilter(filter);
    auto* parameter = new CommandParameter;
    parameter->AddItem(&features);
    parameter->SetCurrentItem(0);
    command.AddParameter(parameter);
}

} // namespace featuresettings
