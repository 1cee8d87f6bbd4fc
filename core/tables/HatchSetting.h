#pragma once

#include "FeatureSettingBase.h"
#include "FeatureTypes.h"
#include "HatchPatternType.h"

// The attributes of a new hatch: its kind, colours and transparency, the user pattern it uses
// and how its boundary region is displayed.
class HatchSetting : public FeatureSettingBase {
    DECLARE_DYNCREATE(HatchSetting)

public:
    // -1 is the user pattern id of "no user pattern", so the id has its own undefined value.
    static constexpr LONG UNDEF_PATTERN_ID = 0x7FFFFFFF;

    HatchSetting();
    HatchSetting(const HatchSetting& other) = default;
    ~HatchSetting() override;

    HatchSetting& operator=(const HatchSetting& other);
    HatchSetting& operator&=(const HatchSetting& other);
    HatchSetting& operator|=(const HatchSetting& other);
    bool operator==(const HatchSetting& other) const;

    void Copy(const FeatureSettingBase* source) override;
    int IsEqual(const FeatureSettingBase* other) const override;
    void SettingAndSetting(const FeatureSettingBase* other) override;
    void SetOnlyDefValue(const FeatureSettingBase* other) override;

    // Virtual in this setting class alone: the hatch styles write their settings through it.
    virtual void Serialize(CArchive& ar, DWORD version);
    using FeatureSettingBase::Serialize;

    static int IsValidSetting(const HatchSetting* setting);

    // The built-in patterns: their number, and the name of one (empty outside 0 to 52).
    static int GetPatternSize();
    static CString GetPatternName(HatchPatternType type);

    HatchFeatureType GetHatchType() const { return m_hatchType; }
    int SetHatchType(HatchFeatureType type);
    short GetSolidColorNo() const { return m_solidColorNo; }
    int SetSolidColorNo(short colorNo);
    COLORREF GetSolidColor() const { return m_solidColor; }
    int SetSolidColor(COLORREF color);
    HatchPatternType GetPatternType() const { return m_patternType; }
    int SetPatternType(HatchPatternType type);
    short GetPatternColorNo() const { return m_patternColorNo; }
    int SetPatternColorNo(short colorNo);
    COLORREF GetPatternColor() const { return m_patternColor; }
    int SetPatternColor(COLORREF color);
    float GetTransparency() const { return m_transparency; }
    int SetTransparency(float transparency);
    // An id of the document's hatch pattern table, or -1 for none.
    LONG GetPatternID() const { return m_patternID; }
    int SetPatternID(LONG id);
    int GetRegionDisplayMode() const { return m_regionDisplayMode; }
    // Any non-zero mode is stored as 1.
    int SetRegionDisplayMode(int mode);
    short GetRegionColorNo() const { return m_regionColorNo; }
    int SetRegionColorNo(short colorNo);
    COLORREF GetRegionColor() const { return m_regionColor; }
    int SetRegionColor(COLORREF color);
    short GetRegionLineTypeNo() const { return m_regionLineTypeNo; }
    int SetRegionLineTypeNo(short lineTypeNo);
    short GetRegionLineWidthNo() const { return m_regionLineWidthNo; }
    int SetRegionLineWidthNo(short lineWidthNo);
    double GetRegionLineWidth() const { return m_regionLineWidth; }
    int SetRegionLineWidth(double lineWidth);

private:
    // Fills the fields as a feature holds them, past the setters' checks.
    friend class FeatureSettingConverter;

    HatchFeatureType m_hatchType;
    short m_solidColorNo;
    COLORREF m_solidColor;
    HatchPatternType m_patternType;
    short m_patternColorNo;
    COLORREF m_patternColor;
    float m_transparency;
    LONG m_patternID;
    BYTE m_regionDisplayMode;
    short m_regionColorNo;
    COLORREF m_regionColor;
    short m_regionLineTypeNo;
    short m_regionLineWidthNo;
    double m_regionLineWidth;
};
