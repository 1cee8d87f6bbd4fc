#pragma once

#include "HatchFormatBase.h"

// A solid fill in the hatch's colour.
class SolidHatchFormat : public HatchFormatBase {
    DECLARE_DYNCREATE(SolidHatchFormat)
public:
    SolidHatchFormat();
    ~SolidHatchFormat() override;

    void Copy(const HatchFormatBase* other) override;
    // The transparency as a 4-byte float; a value read that the setter refuses is not taken.
    void Serialize(CArchive& ar, DWORD version) override;

    float GetTransparency() const { return m_transparency; }
    // From 0 to 1.
    int SetTransparency(float transparency);

private:
    float m_transparency;
};
