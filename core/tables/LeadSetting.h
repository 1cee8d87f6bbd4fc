/*
 * Declares the value object for a lead's look and text placement. Code that knows the type uses
 * the operators and accessors; code that holds a FeatureSettingBase pointer uses the virtual
 * overrides. Some setters check their value and return an int, others store it unchecked, so
 * IsValidSetting is the place where the object as a whole is judged.
 */
#pragma once

#include "FeatureSettingBase.h"
#include "FeatureTypes.h"
#include "TextSetting.h"

// The attributes of a lead: arrowhead, line, text font and the placement of the text.
class LeadSetting : public FeatureSettingBase {
    // Allows creation by runtime class, which needs the default constructor to stay available.
    DECLARE_DYNCREATE(LeadSetting)

public:
    LeadSetting();
    LeadSetting(const LeadSetting& other) = default;
    ~LeadSetting() override;

    LeadSetting& operator=(const LeadSetting& other);
    LeadSetting& operator&=(const LeadSetting& other);
    LeadSetting& operator|=(const LeadSetting& other);
    bool operator==(const LeadSetting& other) const;

    void Copy(const FeatureSettingBase* source) override;
    int IsEqual(const FeatureSettingBase* other) const override;
    void SettingAndSetting(const FeatureSettingBase* other) override;
    void SetOnlyDefValue(const FeatureSettingBase* other) override;

    static int IsValidSetting(const LeadSetting* setting);

    // This overload would hide the Serialize functions of the base, so the using declaration below
    // brings them back into view.
    void Serialize(CArchive& ar, DWORD version);
    using FeatureSettingBase::Serialize;

    ArrowType GetType() const { return m_type; }
    // Stores the value without a check, as do the setters for the text orientation and the angle
    // type. Since those two depend on each other only in IsValidSetting, they can be set in either
    // order.
    void SetType(const ArrowType& type) { m_type = type; }
    double GetSize() const { return m_size; }
    int SetSize(double size);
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
    void GetTextFont(TextSetting& font) const { font = m_textFont; }
    // Only a horizontal font is taken.
    int SetTextFont(const TextSetting& font);
    int GetTextColorDifferentLead() const { return m_textColorDifferentLead; }
    // The cast keeps the low eight bits: 256 becomes 0, and 2 stays 2 and is later refused by
    // IsValidSetting. SetWithUnderLine narrows its flag in the same way.
    void SetTextColorDifferentLead(int flag) { m_textColorDifferentLead = static_cast<BYTE>(flag); }
    TextVerticalOrientType GetTextVerticalOrient() const { return m_textVerticalOrient; }
    void SetTextVerticalOrient(TextVerticalOrientType orient) { m_textVerticalOrient = orient; }
    double GetVerticalDistance() const { return m_verticalDistance; }
    int SetVerticalDistance(double distance);
    double GetDistanceFromLastPoint() const { return m_distanceFromLastPoint; }
    int SetDistanceFromLastPoint(double distance);
    TextAngleType GetTextAngleType() const { return m_textAngleType; }
    void SetTextAngleType(TextAngleType type) { m_textAngleType = type; }
    double GetTextPosAngle() const { return m_textPosAngle; }
    int SetTextPosAngle(double angle);
    int GetWithUnderLine() const { return m_withUnderLine; }
    void SetWithUnderLine(int flag) { m_withUnderLine = static_cast<BYTE>(flag); }
    double GetUnderLineExtension() const { return m_underLineExtension; }
    int SetUnderLineExtension(double extension);

private:
    // Fills the fields as a feature holds them, past the setters' checks.
    friend class FeatureSettingConverter;

    ArrowType m_type;
    double m_size;
    // Number and explicit value are kept side by side for colour and for line width; no setter
    // here derives one from the other.
    short m_colorNo;
    COLORREF m_color;
    short m_lineTypeNo;
    short m_lineWidthNo;
    double m_lineWidth;
    TextSetting m_textFont;
    // A byte rather than a bool, so that it can also hold UNDEF_FLAG in a merge.
    BYTE m_textColorDifferentLead;
    TextVerticalOrientType m_textVerticalOrient;
    double m_verticalDistance;
    double m_distanceFromLastPoint;
    TextAngleType m_textAngleType;
    // Keeps its value when the angle type changes.
    double m_textPosAngle;
    BYTE m_withUnderLine;
    double m_underLineExtension;
};
