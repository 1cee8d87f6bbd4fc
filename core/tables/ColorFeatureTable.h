// The colour table of a document: colour numbers 0 to 256.
#pragma once

#include "ColorFeature.h"

/// Colour table: the position of an entry is its colour number. 0 stands for the layer's colour,
/// 1 to 16 are the named standard colours, 17 to 256 start as AutoCAD colour indices 10 to 249
/// and 17 to 255 may be redefined. Also converts AutoCAD colour indices to RGB.
class ColorFeatureTable : public CObject {
    DECLARE_DYNCREATE(ColorFeatureTable)
public:
    /// Entries of a complete table (numbers 0 to 256).
    static constexpr int kColorCount = 257;
    /// Number of the standard, named entries (0 to 16).
    static constexpr int kStandardColorCount = 17;

    ColorFeatureTable();
    ColorFeatureTable(const ColorFeatureTable& other);
    ColorFeatureTable& operator=(const ColorFeatureTable& other);
    ~ColorFeatureTable() override;

    /// Fills the 257 default entries.
    void InitializeColors();

    int GetColorSize() const;

    /// The entry with this number; the number must be 0 to size - 1 (invalid argument otherwise).
    ColorFeature* GetColor(short number);
    const ColorFeature* GetColor(short number) const;
    COLORREF GetColorRef(short number) const;

    // Copying lookups; a number out of range raises CInvalidArgException.
    void GetColor(short number, ColorFeature& color) const;
    void GetColor(short number, COLORREF& color, CString& name) const;
    void GetColor(short number, BYTE& red, BYTE& green, BYTE& blue, CString& name) const;
    void GetColor(short number, BYTE& red, BYTE& green, BYTE& blue) const;
    CString GetColorName(short number) const;

    /// Redefines entry 17 to 255 with the low 24 bits of the colour and no name; 0 otherwise.
    int SetColor(short number, COLORREF color);

    /// The first number from 1 up holding this colour, or -1.
    short FindColorNumberByRef(COLORREF color) const;

    /// RGB of an AutoCAD colour index 1 to 255; 0 with the outputs untouched for other indices.
    static int getACadColor(short index, int& red, int& green, int& blue);

    /// 1 for a table of exactly 257 valid entries.
    static int IsValidTable(const ColorFeatureTable* table);

    /// int32 count of entries from 17 up, then their colours.
    void Serialize(CArchive& ar) override;

private:
    void InitializeStandardColors();
    /// Component value of a shade (0 to 9) at a level (0 to 4) of the AutoCAD colour wheel.
    static int getACadeBaseColorValue(int shade, int level);
    void CheckNumber(short number) const;

    CArray<ColorFeature, const ColorFeature&> m_colors;
};
