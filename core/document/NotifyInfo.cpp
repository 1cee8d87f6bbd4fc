/*
 * Stamps each notice with its kind code through the protected base constructor, so a receiver
 * holding a base pointer can tell from m_kind which class it has. The other fields keep their
 * in-class defaults until the sender sets them.
 */
#include "NotifyInfo.h"

NotifyInfoBase::~NotifyInfoBase() = default;

UpdatedDocumentInfo::UpdatedDocumentInfo()
    : NotifyInfoBase(NotifyInfoKindDocument)
{
}

UpdatedViewInfo::UpdatedViewInfo()
    : NotifyInfoBase(NotifyInfoKindView)
{
    // A new Bnd_Box2d is void and covers nothing; without this call the notice would name an empty
    // area.
    m_area.SetWhole();
}

UpdatedDrawingInfo::UpdatedDrawingInfo()
    : NotifyInfoBase(NotifyInfoKindDrawing)
{
}

UpdatedLayerInfo::UpdatedLayerInfo()
    : NotifyInfoBase(NotifyInfoKindLayer)
{
}

UpdatedFeatureInfo::UpdatedFeatureInfo()
    : NotifyInfoBase(NotifyInfoKindFeature)
{
}

DrawComponentNotifyInfo::DrawComponentNotifyInfo()
    : NotifyInfoBase(NotifyInfoKindDrawComponent)
{
}

HatchPatternNotifyInfo::HatchPatternNotifyInfo()
    : NotifyInfoBase(NotifyInfoKindHatchPattern)
{
}

UpdatedColorInfo::UpdatedColorInfo()
    : NotifyInfoBase(NotifyInfoKindColor)
{
}

UpdatedLineTypeInfo::UpdatedLineTypeInfo()
    : NotifyInfoBase(NotifyInfoKindLineType)
{
}

UpdatedLineWidthInfo::UpdatedLineWidthInfo()
    : NotifyInfoBase(NotifyInfoKindLineWidth)
{
}

UpdatedFeatureSettingInfo::UpdatedFeatureSettingInfo()
    : NotifyInfoBase(NotifyInfoKindFeatureSetting)
{
}

UpdatedFeatureSettingStylesInfo::UpdatedFeatureSettingStylesInfo()
    : NotifyInfoBase(NotifyInfoKindFeatureSettingStyles)
{
}

UndoNotifyInfo::UndoNotifyInfo()
    : NotifyInfoBase(NotifyInfoKindUndo)
{
}
