// The transform rules of groups and placed components.

#include "TransformFeature.h"

#include "DrawComponent2dFeature.h"
#include "DrawGroup2dFeature.h"

#include <memory>

// Applies the map to placed components and groups. A component takes it into its scale, origin and
// angle; SetScale runs first, so a refused scale leaves the other two alone. A group is rebuilt by
// sending its members through Transformed, which comes back here for nested groups and components.
// New objects belong to the caller.
int TransformFeature::TransformDrawComponentFeature(DrawComponent2dFeature* feature) const
{
    if (!feature)
        return 0;
    double scaleX = 0.0, scaleY = 0.0;
    feature->GetScale(scaleX, scaleY);
    if (!feature->SetScale(scaleX * m_scaleX, scaleY * m_scaleY))
        return 0;
    feature->SetOrigin(Map(feature->GetOrigin()));
    // A reflection turns the component's rotation the other way: M R(a) = R(-a) M.
    const bool reflection = (m_scaleX < 0.0) != (m_scaleY < 0.0);
    feature->SetAngle(reflection ? m_angle - feature->GetAngle() : feature->GetAngle() + m_angle);
    return 1;
}

DrawComponent2dFeature* TransformFeature::TransformedDrawComponentFeature(
    const DrawComponent2dFeature* feature) const
{
    if (!feature)
        return nullptr;
    std::unique_ptr<DrawComponent2dFeature> copy(
        static_cast<DrawComponent2dFeature*>(feature->CopyObject(Feature2dBase::CopyAllParts)));
    if (!TransformDrawComponentFeature(copy.get()))
        return nullptr;
    return copy.release();
}

DrawGroup2dFeature* TransformFeature::TransformedDrawGroupFeature(const DrawGroup2dFeature* feature) const
{
    if (!feature)
        return nullptr;
    auto group = std::make_unique<DrawGroup2dFeature>();
    group->CopyBase(feature);
    group->SetGroupName(feature->GetGroupName());
    for (int i = 0; i < feature->GetFeatureCount(); ++i) {
        // A member with no image is left out and the rest still goes through. The group takes
        // ownership when AddFeature returns 1; otherwise the unique_ptr frees the member.
        std::unique_ptr<Feature2dBase> member(Transformed(feature->GetFeature(i)));
        if (member && group->AddFeature(member.get(), 0) == 1)
            member.release();
    }
    return group.release();
}
