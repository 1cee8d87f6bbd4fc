#pragma once

#include "Mfc.h"

// How a hatch fills its region. A hatch owns one format of the class its hatch type names:
// SolidHatchFormat, PatternHatchFormat or UserDefinedHatchFormat.
class HatchFormatBase : public CObject {
    DECLARE_DYNCREATE(HatchFormatBase)
public:
    HatchFormatBase();
    ~HatchFormatBase() override;

    using CObject::Serialize;
    // Takes the fields of another format of the same class; the base has none.
    virtual void Copy(const HatchFormatBase* other);
    // The format record; the base writes and reads nothing.
    virtual void Serialize(CArchive& ar, DWORD version);
};

// The rule of every transparency: from 0 (opaque) to 1, NaN refused.
inline bool IsTransparencyInRange(float transparency)
{
    return transparency >= 0.0f && transparency <= 1.0f;
}
