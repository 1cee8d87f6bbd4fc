/*
 * Turns a type code into a new parameter item by using the code as an index into a table of
 * run-time classes. A code outside the table, or one whose slot is null, gives null instead of an
 * object.
 */
#include "CreateParameterItem.h"

#include "ColorParameterItem.h"
#include "DoubleParameterItem.h"
#include "DrawComponentParameterItem.h"
#include "DrawingParameterItem.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureListParameterItem.h"
#include "FeatureParameterItem.h"
#include "FeatureSequenceListParameterItem.h"
#include "IntegerParameterItem.h"
#include "LayerParameterItem.h"
#include "LineTypeParameterItem.h"
#include "LineWidthParameterItem.h"
#include "ListParameterItem.h"
#include "MultiParameterItem.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "ScaleParameterItem.h"
#include "SettingParameterItem.h"
#include "TextParameterItem.h"

#include <array>

namespace {

// The class of each type code; code 0, the base class, is never made.
const std::array<CRuntimeClass*, ParameterItemTypeMulti + 1>& ItemClasses()
{
    // The position in this list is the type code, so the order must follow ParameterItemType:
    // index 1 makes a DoubleParameterItem, index 2 a LengthParameterItem. A new type needs its
    // entry at the matching place, and the array bound must grow if it comes after the multi item.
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
        RUNTIME_CLASS(FeatureParameterItem),
        RUNTIME_CLASS(FeatureListParameterItem),
        RUNTIME_CLASS(FeatureSequenceListParameterItem),
        RUNTIME_CLASS(FeatureSequenceParameterItem),
        RUNTIME_CLASS(FeatureGroupParameterItem),
        RUNTIME_CLASS(ColorParameterItem),
        RUNTIME_CLASS(LineTypeParameterItem),
        RUNTIME_CLASS(LineWidthParameterItem),
        RUNTIME_CLASS(LayerParameterItem),
        RUNTIME_CLASS(DrawingParameterItem),
        RUNTIME_CLASS(SettingParameterItem),
        RUNTIME_CLASS(ImageSettingParameterItem),
        RUNTIME_CLASS(DrawComponentParameterItem),
        RUNTIME_CLASS(FilePathParameterItem),
        RUNTIME_CLASS(MultiParameterItem),
    };
    return classes;
}

} // namespace

ParameterItemBase* CreateParameterItem(int type)
{
    // The range is tested while the code is still signed. A negative code cast to size_t would
    // become a huge index.
    if (type <= ParameterItemTypeBase || type > ParameterItemTypeMulti)
        return nullptr;
    const CRuntimeClass* itemClass = ItemClasses()[static_cast<size_t>(type)];
    // Also catches a slot left without an entry, which the array fills with null.
    if (itemClass == nullptr)
        return nullptr;
    // The cast is unchecked, so each class in the table must derive from ParameterItemBase. It
    // must also support dynamic creation, or CreateObject returns null.
    return static_cast<ParameterItemBase*>(itemClass->CreateObject());
}
