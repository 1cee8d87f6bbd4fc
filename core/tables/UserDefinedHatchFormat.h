#pragma once

#include "HatchFormatBase.h"

// A fill with a pattern of the document's hatch pattern table, turned and scaled.
class UserDefinedHatchFormat : public HatchFormatBase {
    DECLARE_DYNCREATE(UserDefinedHatchFormat)
public:
    UserDefinedHatchFormat();
    ~UserDefinedHatchFormat() override;

    void Copy(const HatchFormatBase* other) override;
    // int32 pattern id, double angle, double scale. Values read go through the setters: a
    // refused one is not taken.
    void Serialize(CArchive& ar, DWORD version) override;

    LONG GetPatternID() const { return m_patternID; }
    double GetPatternAngle() const { return m_patternAngle; }
    double GetPatternScale() const { return m_patternScale; }
    // Not looked up in the table.
    int SetPatternID(LONG id);
    // Normalised into [0, 360).
    int SetPatternAngle(double angle);
    // Its absolute value from 1e-7 up to below 1e15; the sign is kept.
    int SetPatternScale(double scale);

private:
    LONG m_patternID;
    double m_patternAngle;
    double m_patternScale;
};
