#pragma once

// The enumerations of the dimension features and the dimension setting. The values are stored
// in drawing files as int32; the setting pages list the choices in value order.

#include <cstdint>

// The kind of tolerance text.
enum DimToleranceType : int32_t {
    DimToleranceNone = 0,
    DimToleranceOneTier = 1,     // "±" and the absolute first value
    DimToleranceTwoTier = 2,     // both values signed
    DimToleranceLimits = 3,      // value plus each tolerance
    DimToleranceMinimum = 4,     // one-sided limit with " min."
    DimToleranceMaximum = 5,     // one-sided limit with " max."
    DimToleranceTheoretical = 6, // no tolerance text; the value text is boxed
};

// Digit grouping of the value.
enum DimSeparateTextType : int32_t {
    DimSeparateNone = 0,
    DimSeparateComma = 1,
    DimSeparateSpace = 2,
};

// The value text against the dimension line.
enum DimValueVerticalPos : int32_t {
    DimValueAbove = 0,
    DimValueCenter = 1,
    DimValueBelow = 2,
};

// Where along the dimension line the value text stands.
enum DimValuePosHorizonPos : int32_t {
    DimHorizonCenter = 0,
    DimHorizonStartSide = 1,
    DimHorizonEndSide = 2,
    DimHorizonOutsideStart = 3,
    DimHorizonOutsideEnd = 4,
    DimHorizonOnStartProjection = 5,
    DimHorizonOnEndProjection = 6,
    DimHorizonSpecified = 7, // the user moved the text
};

// How the value text's angle is chosen.
enum DimValuePosAngleType : int32_t {
    DimAngleParallel = 0,
    DimAngleHorizontal = 1,
    DimAngleGiven = 2,
};

enum DimArrowPosition : int32_t {
    DimArrowInside = 0,
    DimArrowOutside = 1,
};

// What the two projection values of a dimension are.
enum DimProjectionLineMode : int32_t {
    DimProjectionOffset = 0, // gaps between the measured points and the projection lines
    DimProjectionLength = 1, // lengths of the projection lines
};

enum DimAddTextStepType : int32_t {
    DimAddTextOneTier = 0,
    DimAddTextTwoTiers = 1,
};

enum TextVerticalTrueUpType : int32_t {
    TextTrueUpTop = 0,
    TextTrueUpMiddle = 1,
    TextTrueUpBottom = 2,
};

enum TextHorizonTrueUpType : int32_t {
    TextTrueUpLeft = 0,
    TextTrueUpCenter = 1,
    TextTrueUpRight = 2,
};

// What happens to the arrows when text and arrows do not fit inside.
enum OverTextArrowSizeMode : int32_t {
    OverTextArrowUnchanged = 0,
    OverTextArrowNone = 1,    // both arrow types become 0
    OverTextArrowOutside = 2, // arrows turned outside
};

enum DimTextPosFreeMode : int32_t {
    DimTextPosBySetting = 0,
    DimTextPosFree = 1,           // the stored point stays
    DimTextPosFreeWithLeader = 2, // and a leader line runs from the dimension line to the text
};

enum DimValueAngleUnit : int32_t {
    DimAngleUnitDegree = 0,
    DimAngleUnitDMS = 1,
};

// Precision of a degrees-minutes-seconds value.
enum AngleDMS_Precision : int32_t {
    AngleDMS_Degree = 0,
    AngleDMS_Minute = 1,
    AngleDMS_Second = 2,
    AngleDMS_Second1 = 3,
    AngleDMS_Second2 = 4,
    AngleDMS_Second3 = 5,
    AngleDMS_Second4 = 6,
};
