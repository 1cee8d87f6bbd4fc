// One entry of the colour table: a COLORREF and its name.
#pragma once

#include "Mfc.h"

/// A colour of the colour table: an RGB value (high byte 0 when valid) and a name of at most
/// 256 bytes. Only the colour is written to an archive.
class ColorFeature : public CObject {
    DECLARE_DYNCREATE(ColorFeature)
public:
    /// Longest name in bytes.
    static constexpr int kMaxNameLength = 256;

    ColorFeature();
    ColorFeature(const ColorFeature& other);
    ColorFeature& operator=(const ColorFeature& other);
    ~ColorFeature() override;

    COLORREF GetColorRef() const { return m_color; }
    CString GetColorName() const { return m_name; }

    /// Stores the colour as given and the name; 0 when the name is too long.
    int SetColor(COLORREF color, const CString& name);
    /// Stores the low 8 bits of each component and the name; 0 when the name is too long.
    int SetColor(int red, int green, int blue, const CString& name);

    void GetColor(COLORREF& color, CString& name) const;
    void GetColor(BYTE& red, BYTE& green, BYTE& blue, CString& name) const;

    /// 1 when the colour's high byte is 0 and the name is not too long.
    static int IsValidColorFeature(const ColorFeature* color);

    /// The colour as one 32-bit value; the name is not stored.
    void Serialize(CArchive& ar) override;

private:
    COLORREF m_color;
    CString m_name;
};
