/*
 * Declares the setting of a balloon as a value type with polymorphic entry points. Callers that
 * know the type use the operators and accessors, while code holding a FeatureSettingBase uses the
 * overrides, which lead to the same operators. Setters returning int report whether the value was
 * accepted; those returning void store what they are given, so IsValidSetting remains the check
 * for them.
 */
#pragma once

#include "FeatureSettingBase.h"
#include "FeatureTypes.h"
#include "TextSetting.h"

// The attributes of a balloon: its shape and line, its text font and its leader line, which
// may take its own colour, line type and line width.
class BalloonSetting : public FeatureSettingBase {
    // Lets MFC create the class from its runtime class, which needs the default constructor below
    // and the matching IMPLEMENT_DYNCREATE in the source file.
    DECLARE_DYNCREATE(BalloonSetting)

public:
    BalloonSetting();
    BalloonSetting(const BalloonSetting& other) = default;
    ~BalloonSetting() override;

    BalloonSetting& operator=(const BalloonSetting& other);
    // Merge and overlay change the left operand in place and return it, as compound assignments
    // do.
    BalloonSetting& operator&=(const BalloonSetting& other);
    BalloonSetting& operator|=(const BalloonSetting& other);
    bool operator==(const BalloonSetting& other) const;

    void Copy(const FeatureSettingBase* source) override;
    int IsEqual(const FeatureSettingBase* other) const override;
    void SettingAndSetting(const FeatureSettingBase* other) override;
    void SetOnlyDefValue(const FeatureSettingBase* other) override;

    static int IsValidSetting(const BalloonSetting* setting);

    // Declaring a Serialize here would hide the base class overloads of that name, hence the using
    // declaration that follows.
    void Serialize(CArchive& ar, DWORD version);
    using FeatureSettingBase::Serialize;

    BalloonType GetType() const { return m_type; }
    void SetType(const BalloonType& type) { m_type = type; }
    double GetSize() const { return m_size; }
    int SetSize(double size);
    short GetColorNo() const { return m_colorNo; }
    int SetColorNo(short colorNo);
    COLORREF GetColor() const { return m_color; }
    int SetColor(COLORREF color);
    short GetLineTypeNo() const { return m_lineTypeNo; }
    int SetLineTypeNo(short lineTypeNo);
    short GetWidthNo() const { return m_widthNo; }
    int SetWidthNo(short widthNo);
    double GetLineWidth() const { return m_lineWidth; }
    int SetLineWidth(double lineWidth);
    // Hands out a copy, so changes to the caller's font do not reach this setting until
    // SetTextFont is called.
    void GetTextFont(TextSetting& font) const { font = m_textFont; }
    // Only a horizontal font is taken.
    int SetTextFont(const TextSetting& font);
    int GetTextColorDifferentBalloon() const { return m_textColorDifferentBalloon; }
    // The cast keeps the low 8 bits: 1 stays 1, while -1 becomes 255, which IsValidSetting
    // refuses. The other flag setters behave alike.
    void SetTextColorDifferentBalloon(int flag) { m_textColorDifferentBalloon = static_cast<BYTE>(flag); }
    ArrowType GetLeadArrowType() const { return m_leadArrowType; }
    void SetLeadArrowType(ArrowType type) { m_leadArrowType = type; }
    double GetLeadArrowSize() const { return m_leadArrowSize; }
    int SetLeadArrowSize(double size);
    int GetLeadColorDifferentBalloon() const { return m_leadColorDifferentBalloon; }
    void SetLeadColorDifferentBalloon(int flag) { m_leadColorDifferentBalloon = static_cast<BYTE>(flag); }
    short GetLeadColorNo() const { return m_leadColorNo; }
    int SetLeadColorNo(short colorNo);
    COLORREF GetLeadColor() const { return m_leadColor; }
    int SetLeadColor(COLORREF color);
    int GetLeadLineTypeDifferentBalloon() const { return m_leadLineTypeDifferentBalloon; }
    void SetLeadLineTypeDifferentBalloon(int flag) { m_leadLineTypeDifferentBalloon = static_cast<BYTE>(flag); }
    short GetLeadLineTypeNo() const { return m_leadLineTypeNo; }
    int SetLeadLineTypeNo(short lineTypeNo);
    int GetLeadLineWidthDifferentBalloon() const { return m_leadLineWidthDifferentBalloon; }
    void SetLeadLineWidthDifferentBalloon(int flag) { m_leadLineWidthDifferentBalloon = static_cast<BYTE>(flag); }
    short GetLeadLineWidthNo() const { return m_leadLineWidthNo; }
    int SetLeadLineWidthNo(short widthNo);
    double GetLeadLineWidth() const { return m_leadLineWidth; }
    int SetLeadLineWidth(double lineWidth);

private:
    // Fills the fields as a feature holds them, past the setters' checks.
    friend class FeatureSettingConverter;

    BalloonType m_type;
    double m_size;
    // A colour is kept twice, as a number and as a COLORREF. The setters change one without
    // touching the other, so a caller that wants them to agree has to set both.
    short m_colorNo;
    COLORREF m_color;
    short m_lineTypeNo;
    // Number and width in m_lineWidth are likewise set separately but checked together by
    // IsValidSetting.
    short m_widthNo;
    double m_lineWidth;
    TextSetting m_textFont;
    BYTE m_textColorDifferentBalloon;
    ArrowType m_leadArrowType;
    double m_leadArrowSize;
    BYTE m_leadColorDifferentBalloon;
    short m_leadColorNo;
    COLORREF m_leadColor;
    BYTE m_leadLineTypeDifferentBalloon;
    short m_leadLineTypeNo;
    BYTE m_leadLineWidthDifferentBalloon;
    short m_leadLineWidthNo;
    double m_leadLineWidth;
};
