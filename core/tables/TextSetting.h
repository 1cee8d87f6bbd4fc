/*
 * Declares a text's attributes as one setting with two ways in: operators for code that knows it
 * holds a TextSetting, and virtual methods on a base pointer for code that handles settings in
 * general. The setters that return int check their value and answer 1 or 0, while the void ones
 * store what they get. IsValidSetting judges the setting as a whole.
 */
#pragma once

#include "FeatureSettingBase.h"
#include "FeatureTypes.h"

// The attributes of a text: font, sizes, spacing, style flags, orientation, alignment and
// colour. Lead, balloon and dimension settings embed one as their text font.
class TextSetting : public FeatureSettingBase {
    DECLARE_DYNCREATE(TextSetting)

public:
    static constexpr int MAX_FONT_NAME_LENGTH = 256; // bytes of CP932

    TextSetting();
    TextSetting(const TextSetting& other) = default;
    ~TextSetting() override;

    // Returns the setting itself; assigning a setting to itself changes nothing.
    TextSetting& operator=(const TextSetting& other);
    TextSetting& operator&=(const TextSetting& other);
    TextSetting& operator|=(const TextSetting& other);
    bool operator==(const TextSetting& other) const;

    void Copy(const FeatureSettingBase* source) override;
    int IsEqual(const FeatureSettingBase* other) const override;
    void SettingAndSetting(const FeatureSettingBase* other) override;
    void SetOnlyDefValue(const FeatureSettingBase* other) override;

    // A null pointer is allowed and answers 0.
    static int IsValidSetting(const TextSetting* setting);

    // Every own field undefined; the base flag is kept.
    void SetAllUndefValue();

    // Declaring this name hides the base class's Serialize overloads, which is why the
    // using-declaration follows.
    void Serialize(CArchive& ar, DWORD version);
    using FeatureSettingBase::Serialize;

    CString GetFontName() const { return m_fontName; }
    int SetFontName(const CString& fontName);
    double GetTextHeight() const { return m_textHeight; }
    int SetTextHeight(double height);
    double GetTextWidthRatio() const { return m_textWidthRatio; }
    int SetTextWidthRatio(double ratio);
    double GetSpace() const { return m_space; }
    int SetSpace(double space);
    double GetLineSpace() const { return m_lineSpace; }
    int SetLineSpace(double lineSpace);
    int GetBold() const { return m_bold; }
    // The cast keeps the low byte alone: 256 becomes 0, and -1 becomes 255, which IsValidSetting
    // refuses. The other flag setters work the same way.
    void SetBold(int bold) { m_bold = static_cast<BYTE>(bold); }
    double GetSlant() const { return m_slant; }
    int SetSlant(double slant);
    TextOrientType GetOrientType() const { return m_orientType; }
    void SetOrientType(TextOrientType orientType) { m_orientType = orientType; }
    LocateAlignment GetLocateOrigin() const { return m_locateOrigin; }
    void SetLocateOrigin(LocateAlignment origin) { m_locateOrigin = origin; }
    short GetColorNo() const { return m_colorNo; }
    int SetColorNo(short colorNo);
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color) { m_color = color; }
    int GetOutLine() const { return m_outLine; }
    void SetOutLine(int outLine) { m_outLine = static_cast<BYTE>(outLine); }
    int GetUpsidedown() const { return m_upsidedown; }
    void SetUpsidedown(int upsidedown) { m_upsidedown = static_cast<BYTE>(upsidedown); }
    int GetReverseLeftRight() const { return m_reverseLeftRight; }
    void SetReverseLeftRight(int reverse) { m_reverseLeftRight = static_cast<BYTE>(reverse); }

private:
    // Fills the fields as a feature holds them, past the setters' checks.
    friend class FeatureSettingConverter;

    // CP932 text, at most MAX_FONT_NAME_LENGTH bytes when it comes through the setter.
    CString m_fontName;
    double m_textHeight;
    double m_textWidthRatio;
    double m_space;
    double m_lineSpace;
    // 0 or 1 in a valid setting, UNDEF_FLAG when undefined; the same goes for the three flags at
    // the end.
    BYTE m_bold;
    double m_slant;
    TextOrientType m_orientType;
    LocateAlignment m_locateOrigin;
    short m_colorNo;
    COLORREF m_color;
    BYTE m_outLine;
    BYTE m_upsidedown;
    BYTE m_reverseLeftRight;
};
