#pragma once

// Helpers shared by the sources of FeatureSettingConverter; not for other callers.

#include "Feature2dBase.h"
#include "Feature2dList.h"
#include "FeatureSettingBase.h"

#include <memory>
#include <type_traits>

namespace feature_setting_converter {

using Undef = FeatureSettingBase;

// Whether a setting field holds a value rather than its undefined marker.
inline bool Defined(short value)
{
    return value != Undef::UNDEF_SHORT;
}
inline bool Defined(COLORREF value)
{
    return value != Undef::UNDEF_COLORREF;
}
inline bool Defined(double value)
{
    return !Undef::IsUndefDouble(value);
}
inline bool Defined(float value)
{
    return !Undef::IsUndefFloat(value);
}
inline bool Defined(BYTE flag)
{
    return flag != Undef::UNDEF_FLAG;
}
inline bool Defined(const CString& text)
{
    return !Undef::IsUndefText(text);
}
template <class E>
requires std::is_enum_v<E>
bool Defined(E value)
{
    return static_cast<int>(value) != Undef::UNDEF_ENUM;
}

// A flag field is written as 1 when it holds 1 and as 0 otherwise.
inline int FlagValue(BYTE flag)
{
    return flag == 1 ? 1 : 0;
}

// The table checks of the common part.
inline bool IsColorNoTaken(short colorNo)
{
    return colorNo <= 256;
}
inline bool IsLineWidthNoTaken(short lineWidthNo)
{
    return lineWidthNo <= 15;
}
inline bool IsLineWidthTaken(double lineWidth)
{
    return lineWidth >= 0.0;
}

// The working copy of a set operation: a new object of the feature's class holding its common
// part and shape (copy flags 3); null when the type code names no class of type F.
template <class F>
std::unique_ptr<F> MakeWorkingCopy(const F* feature)
{
    std::unique_ptr<Feature2dBase> made(Feature2dBase::CreateObject(feature->GetFeatureType()));
    auto* typed = dynamic_cast<F*>(made.get());
    if (typed == nullptr)
        return nullptr;
    made.release();
    std::unique_ptr<F> copy(typed);
    copy->Copy(feature, Feature2dBase::CopyWithoutAttributes);
    return copy;
}

// The last step of a set operation: the feature takes the working copy's common part and
// shape; its attributes stay.
inline int CommitWorkingCopy(Feature2dBase* feature, const Feature2dBase* working)
{
    feature->Copy(working, Feature2dBase::CopyWithoutAttributes);
    return 1;
}

// The common part of the lead and balloon tables, checked as in the general setting.
inline bool ApplyCommonPart(Feature2dBase* working, short colorNo, COLORREF color, short lineTypeNo,
    short lineWidthNo, double lineWidth)
{
    if (Defined(colorNo) && !(IsColorNoTaken(colorNo) && working->SetColorNo(colorNo)))
        return false;
    if (Defined(color))
        working->SetColor(color);
    if (Defined(lineTypeNo) && !working->SetLineTypeNo(lineTypeNo))
        return false;
    if (Defined(lineWidthNo) && !(IsLineWidthNoTaken(lineWidthNo) && working->SetLineWidthNo(lineWidthNo)))
        return false;
    if (Defined(lineWidth) && !(IsLineWidthTaken(lineWidth) && working->SetLineWidth(lineWidth)))
        return false;
    return true;
}

// The list form of a get operation: one working setting of the class, with its defaults,
// refilled from each feature that `as` accepts (it gives the feature as F, or null) and merged
// into the output setting.
template <class S, class As, class Get>
void MergeOverList(const Feature2dList* features, S* setting, As as, Get get)
{
    if (features == nullptr || setting == nullptr)
        return;
    S working;
    const int count = features->GetFeatureSize();
    for (int i = 0; i < count; ++i) {
        const auto* feature = as(features->GetFeature(i));
        if (feature == nullptr)
            continue;
        get(feature, &working);
        setting->SettingAndSetting(&working);
    }
}

// The feature as F when its type code is the given one and it is of that class, else null.
template <class F>
const F* OfType(const Feature2dBase* feature, FeatureType type)
{
    if (feature == nullptr || feature->GetFeatureType() != type)
        return nullptr;
    return dynamic_cast<const F*>(feature);
}
template <class F>
F* OfType(Feature2dBase* feature, FeatureType type)
{
    return const_cast<F*>(OfType<F>(static_cast<const Feature2dBase*>(feature), type));
}

} // namespace feature_setting_converter
