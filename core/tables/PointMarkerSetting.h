/*
 * Declares the setting that describes how a point marker looks, with one set of operators for
 * typed use and virtual methods for use through the base class.
 */
#pragma once

#include "FeatureSettingBase.h"
#include "FeatureTypes.h"

// The attributes of a point marker: symbol, colour, rotation and size.
class PointMarkerSetting : public FeatureSettingBase {
    DECLARE_DYNCREATE(PointMarkerSetting)

public:
    PointMarkerSetting();
    PointMarkerSetting(const PointMarkerSetting& other) = default;
    ~PointMarkerSetting() override;

    PointMarkerSetting& operator=(const PointMarkerSetting& other);
    PointMarkerSetting& operator&=(const PointMarkerSetting& other);
    PointMarkerSetting& operator|=(const PointMarkerSetting& other);
    bool operator==(const PointMarkerSetting& other) const;

    void Copy(const FeatureSettingBase* source) override;
    int IsEqual(const FeatureSettingBase* other) const override;
    void SettingAndSetting(const FeatureSettingBase* other) override;
    void SetOnlyDefValue(const FeatureSettingBase* other) override;

    // Static, so that a null pointer can be asked about too; it gives 0.
    static int IsValidSetting(const PointMarkerSetting* setting);

    // This overload would hide the inherited Serialize functions; the using-declaration below
    // keeps them callable.
    void Serialize(CArchive& ar, DWORD version);
    using FeatureSettingBase::Serialize;

    PointMarkerType GetType() const { return m_type; }
    // Stores the type unchecked; a number outside 0 to 9 shows up only in IsValidSetting. SetColor
    // leaves its check there too.
    void SetType(PointMarkerType type) { m_type = type; }
    short GetColorNo() const { return m_colorNo; }
    int SetColorNo(short colorNo);
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color) { m_color = color; }
    double GetRotateAngle() const { return m_rotateAngle; }
    int SetRotateAngle(double angle);
    double GetSize() const { return m_size; }
    int SetSize(double size);

private:
    // Fills the fields as a feature holds them, past the setters' checks.
    friend class FeatureSettingConverter;

    // May also hold UNDEF_ENUM, cast to this type, which the merge and overlay pass as the
    // undefined type.
    PointMarkerType m_type;
    short m_colorNo;
    COLORREF m_color;
    double m_rotateAngle;
    // Above 0 and below MAX_SYMBOL_SIZE in a valid setting; 5.0 at the start.
    double m_size;
};
