/*
 * Creates leads from an optional template, points, text and settings, and recomputes the text
 * placement of a lead. Creation fills a stack object, has UpdateLeadFeature place its text and
 * returns a heap copy.
 */
#include "FeatureCreator.h"

#include "FeatureSettingConverter.h"
#include "GeometryTool.h"
#include "Lead2dFeature.h"

#include <memory>

int FeatureCreator::UpdateLeadFeature(Lead2dFeature* lead, const LeadSetting* setting)
{
    if (setting && !FeatureSettingConverter::SetLeadSettingToFeature(lead, setting))
        return 0;
    // Set before the text info is computed from the lead.
    if (lead->GetTextAngleType() == TextAngleGiven)
        lead->SetTextVerticalOrient(TextVerticalOrientCenter);
    gp_Pnt2d textPoint;
    double angle, width, height, lineAngle, underLineLength;
    Lead2dFeature::GetLeadTextInfo(lead, textPoint, angle, width, height, lineAngle, underLineLength);
    lead->SetTextAngle(GeometryTool::CorrectAngle(angle));
    // In free mode the lead keeps its own text point and takes only the angle, and only if the
    // uncorrected value lies in [0, 360).
    if (lead->GetTextPosFreeMode() != 1)
        lead->SetTextPoint(textPoint);
    else if (angle >= 0.0 && angle < 360.0)
        lead->SetTextPosAngle(angle);
    return 1;
}

Lead2dFeature* FeatureCreator::CreateLeadFeature(const Lead2dFeature* templateLead, const CString& text,
    const TColgp_SequenceOfPnt2d& points, int freeMode,
    const gp_Pnt2d& textPoint, const LeadSetting* setting)
{
    Lead2dFeature lead;
    if (templateLead)
        lead.Copy(templateLead, Feature2dBase::CopyWithoutAttributes);
    if (!lead.SetPointArray(points))
        return nullptr;
    lead.SetText(text);
    lead.SetTextPosFreeMode(freeMode);
    lead.SetTextPoint(textPoint);
    if (setting && !FeatureSettingConverter::SetLeadSettingToFeature(&lead, setting))
        return nullptr;
    // The settings are already applied; without any, the update returns 1, so its result needs no
    // test.
    UpdateLeadFeature(&lead, nullptr);
    return static_cast<Lead2dFeature*>(lead.CopyObject(Feature2dBase::CopyWithoutAttributes));
}
