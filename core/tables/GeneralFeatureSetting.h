/*
 * Declares a feature setting that behaves as a value, with operators for typed use and overrides
 * for use through a base pointer. The overrides rely on the operators, so a change to an operator
 * changes both routes.
 */
#pragma once

#include "FeatureSettingBase.h"

// The common attributes of a feature: colour, line type and line width.
class GeneralFeatureSetting : public FeatureSettingBase {
    DECLARE_DYNCREATE(GeneralFeatureSetting)

public:
    GeneralFeatureSetting();
    // The defaulted copy picks up a new field by itself. The assignment, merge, overlay and
    // comparison operators and Serialize name each field and must be extended by hand.
    GeneralFeatureSetting(const GeneralFeatureSetting& other) = default;
    ~GeneralFeatureSetting() override;

    GeneralFeatureSetting& operator=(const GeneralFeatureSetting& other);
    GeneralFeatureSetting& operator&=(const GeneralFeatureSetting& other);
    GeneralFeatureSetting& operator|=(const GeneralFeatureSetting& other);
    bool operator==(const GeneralFeatureSetting& other) const;

    void Copy(const FeatureSettingBase* source) override;
    int IsEqual(const FeatureSettingBase* other) const override;
    void SettingAndSetting(const FeatureSettingBase* other) override;
    void SetOnlyDefValue(const FeatureSettingBase* other) override;

    static int IsValidSetting(const GeneralFeatureSetting* setting);

    // Declaring this name hides the base class overloads, which the using declaration below brings
    // back.
    void Serialize(CArchive& ar, DWORD version);
    using FeatureSettingBase::Serialize;

    short GetColorNo() const { return m_colorNo; }
    int SetColorNo(short colorNo);
    COLORREF GetColor() const { return m_color; }
    int SetColor(COLORREF color);
    short GetLineTypeNo() const { return m_lineTypeNo; }
    int SetLineTypeNo(short lineTypeNo);
    short GetLineWidthNo() const { return m_lineWidthNo; }
    int SetLineWidthNo(short lineWidthNo);
    double GetLineWidth() const { return m_lineWidth; }
    int SetLineWidth(double lineWidth);

private:
    // Fills the fields as a feature holds them, past the setters' checks.
    friend class FeatureSettingConverter;

    // Number and value are independent: setting m_colorNo leaves m_color alone, and m_lineWidthNo
    // does not update m_lineWidth.
    short m_colorNo;
    COLORREF m_color;
    short m_lineTypeNo;
    short m_lineWidthNo;
    double m_lineWidth;
};
