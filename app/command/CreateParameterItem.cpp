#include "CreateParameterItem.h"

#include "ColorParameterItem.h"
#include "DoubleParameterItem.h"
#include "DrawComponentParameterItem.h"
#include "DrawingParameterItem.h"
#include "IntegerParameterItem.h"
#include "LayerParameterItem.h"
#include "LineTypeParameterItem.h"
#include "LineWidthParameterItem.h"
#include "ListParameterItem.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "ScaleParameterItem.h"
#include "SettingParameterItem.h"
#include "TextParameterItem.h"

#include <array>

namespace {

// The class of each type code; a null entry is a code whose class this program does not make.
const std::array<CRuntimeClass*, ParameterItemTypeMulti + 1>& ItemClasses()
{
    static const std::array<CRuntimeClass*, ParameterItemTypeMulti + 1> classes = {
        nullptr, // the base class is never made
        RUNTIME_CLASS(DoubleParameterItem),
        RUNTIME_CLASS(LengthParameterItem),
        RUNTIME_CLASS(AngleParameterItem),
        RUNTIME_CLASS(IntegerParameterItem),
        RUNTIME_CLASS(TextParameterItem),
        RUNTIME_CLASS(ListParameterItem),
        RUNTIME_CLASS(ScaleParameterItem),
        RUNTIME_CLASS(PointParameterItem),
        RUNTIME_CLASS(PointArrayParameterItem),
        nullptr, // feature
        nullptr, // feature list
        nullptr, // feature sequence list
        nullptr, // feature sequence
        nullptr, // feature group
        RUNTIME_CLASS(ColorParameterItem),
        RUNTIME_CLASS(LineTypeParameterItem),
        RUNTIME_CLASS(LineWidthParameterItem),
        RUNTIME_CLASS(LayerParameterItem),
        RUNTIME_CLASS(DrawingParameterItem),
        RUNTIME_CLASS(SettingParameterItem),
        RUNTIME_CLASS(ImageSettingParameterItem),
        RUNTIME_CLASS(DrawComponentParameterItem),
        RUNTIME_CLASS(FilePathParameterItem),
        nullptr, // item with alternatives
    };
    return classes;
}

} // namespace

ParameterItemBase* CreateParameterItem(int type)
{
    if (type <= ParameterItemTypeBase || type > ParameterItemTypeMulti)
        return nullptr;
    const CRuntimeClass* itemClass = ItemClasses()[static_cast<size_t>(type)];
    if (itemClass == nullptr)
        return nullptr;
    return static_cast<ParameterItemBase*>(itemClass->CreateObject());
}
