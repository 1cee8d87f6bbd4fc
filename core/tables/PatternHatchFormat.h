#pragma once

#include "HatchFormatBase.h"
#include "HatchPatternType.h"

// A fill with one of the 53 built-in hatch styles in its own colour.
class PatternHatchFormat : public HatchFormatBase {
    DECLARE_DYNCREATE(PatternHatchFormat)
public:
    PatternHatchFormat();
    ~PatternHatchFormat() override;

    void Copy(const HatchFormatBase* other) override;
    // int32 pattern type (only above version 0x10000), WORD colour number, COLORREF colour,
    // 4-byte float transparency. Values read go through the setters: a refused one is not
    // taken.
    void Serialize(CArchive& ar, DWORD version) override;

    HatchPatternType GetPatternType() const { return m_patternType; }
    short GetPatternColorNo() const { return m_patternColorNo; }
    COLORREF GetPatternColor() const { return m_patternColor; }
    float GetTransparency() const { return m_transparency; }
    int SetPatternType(HatchPatternType type); // 0 to 52
    int SetPatternColorNo(short colorNo);      // not above 256; -1 means the colour below
    int SetPatternColor(COLORREF color);
    int SetTransparency(float transparency); // 0 to 1

private:
    HatchPatternType m_patternType;
    short m_patternColorNo;
    COLORREF m_patternColor;
    float m_transparency;
};
