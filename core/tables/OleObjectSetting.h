#pragma once

#include "FeatureSettingBase.h"

// Size, scale and background of embedded OLE objects. Never written to a drawing file. The
// copy takes the base flag; the merge, overlay and comparison leave it alone.
class OleObjectSetting : public FeatureSettingBase {
    DECLARE_DYNCREATE(OleObjectSetting)

public:
    OleObjectSetting();
    OleObjectSetting(const OleObjectSetting& other) = default;
    ~OleObjectSetting() override;

    OleObjectSetting& operator=(const OleObjectSetting& other);
    OleObjectSetting& operator&=(const OleObjectSetting& other);
    OleObjectSetting& operator|=(const OleObjectSetting& other);
    bool operator==(const OleObjectSetting& other) const;

    void Copy(const FeatureSettingBase* source) override;
    int IsEqual(const FeatureSettingBase* other) const override;
    void SettingAndSetting(const FeatureSettingBase* other) override;
    void SetOnlyDefValue(const FeatureSettingBase* other) override;

    static int IsValidSetting(const OleObjectSetting* setting);

    double GetWidth() const { return m_width; }
    int SetWidth(double width);
    double GetHeight() const { return m_height; }
    int SetHeight(double height);
    // The natural extent of the embedded object; the scales relate the size to it.
    double GetOriginalWidth() const { return m_originalWidth; }
    int SetOriginalWidth(double width);
    double GetOriginalHeight() const { return m_originalHeight; }
    int SetOriginalHeight(double height);
    float GetScaleX() const { return m_scaleX; }
    int SetScaleX(float scale);
    float GetScaleY() const { return m_scaleY; }
    int SetScaleY(float scale);
    int GetBackgroundMode() const { return m_backgroundMode != 0 ? 1 : 0; }
    // Any non-zero mode is stored as 1.
    int SetBackgroundMode(int mode);
    short GetBackColorNo() const { return m_backColorNo; }
    int SetBackColorNo(short colorNo);
    COLORREF GetBackColor() const { return m_backColor; }
    int SetBackColor(COLORREF color);

private:
    // Fills the fields as a feature holds them, past the setters' checks.
    friend class FeatureSettingConverter;

    double m_width;
    double m_height;
    double m_originalWidth;
    double m_originalHeight;
    float m_scaleX;
    float m_scaleY;
    BYTE m_backgroundMode;
    short m_backColorNo;
    COLORREF m_backColor;
};
