// Dimension settings for the update tests: one that changes nothing and one the converter
// refuses.
#pragma once

#include "DimensionSetting.h"
#include "SettingConverterTestUtil.h"
#include "TextSetting.h"

namespace dimensionsettingtest {

inline DimensionSetting UndefinedSetting()
{
    DimensionSetting s;
    s.SetAllUndefValue();
    return s;
}

// A value text colour number of -1.
inline DimensionSetting RefusedSetting()
{
    DimensionSetting s = UndefinedSetting();
    converter_test::TextFields fields;
    fields.colorNo = -1;
    TextSetting font;
    converter_test::LoadSetting(font, [&](CArchive& ar) { fields.Write(ar); });
    s.SetDimTextFont(font);
    return s;
}

} // namespace dimensionsettingtest
