#pragma once

// The type codes of the parameter items: each names one item class.

#include <cstdint>

// The code of a parameter item's class; CreateParameterItem makes an item from it.
// Code 0 stands for the base class alone and is never created.
enum ParameterItemType : int32_t {
    ParameterItemTypeBase = 0,
    ParameterItemTypeDouble = 1,
    ParameterItemTypeLength = 2,
    ParameterItemTypeAngle = 3,
    ParameterItemTypeInteger = 4,
    ParameterItemTypeText = 5,
    ParameterItemTypeList = 6,
    ParameterItemTypeScale = 7,
    ParameterItemTypePoint = 8,
    ParameterItemTypePointArray = 9,
    ParameterItemTypeFeature = 10,
    ParameterItemTypeFeatureList = 11,
    ParameterItemTypeFeatureSequenceList = 12,
    ParameterItemTypeFeatureSequence = 13,
    ParameterItemTypeFeatureGroup = 14,
    ParameterItemTypeColor = 15,
    ParameterItemTypeLineType = 16,
    ParameterItemTypeLineWidth = 17,
    ParameterItemTypeLayer = 18,
    ParameterItemTypeDrawing = 19,
    ParameterItemTypeSetting = 20,
    ParameterItemTypeImageSetting = 21,
    ParameterItemTypeDrawComponent = 22,
    ParameterItemTypeFilePath = 23,
    ParameterItemTypeMulti = 24,
};
