// The line-width table of a document: line-width numbers 0 to 15.
#pragma once

#include "LineWidthFeature.h"

/// Line-width table: the position of an entry is its number; 0 stands for the layer's width,
/// 1 to 15 are widths in millimetres that the user may change.
class LineWidthFeatureTable : public CObject {
    DECLARE_DYNCREATE(LineWidthFeatureTable)
public:
    /// Entries of a complete table.
    static constexpr int kLineWidthCount = 16;

    LineWidthFeatureTable();
    LineWidthFeatureTable(const LineWidthFeatureTable& other);
    LineWidthFeatureTable& operator=(const LineWidthFeatureTable& other);
    ~LineWidthFeatureTable() override;

    /// Empties the table and fills the 16 built-in widths.
    void InitializeLineWidths();

    int GetLineWidthSize() const;

    /// The width or entry of a number 0 to size - 1 (invalid argument otherwise).
    double GetLineWidth(short number) const;
    LineWidthFeature* GetLineWidthFeature(short number);
    const LineWidthFeature* GetLineWidthFeature(short number) const;

    /// Sets width to 0, then copies the width of number 1 to size - 1 and returns 1; 0 otherwise.
    int GetLineWidth(short number, double& width) const;
    /// Copies the entry of number 0 to size - 1 and returns 1; 0 otherwise.
    int GetLineWidthFeature(short number, LineWidthFeature& lineWidth) const;

    /// Changes the width of number 1 to size - 1 to 0 < width < 1e15; 0 otherwise.
    int SetLineWidth(short number, double width);

    /// 1 for exactly 16 valid entries.
    static int IsValidTable(const LineWidthFeatureTable* table);

    /// int32 count, then every width from number 0 up.
    void Serialize(CArchive& ar) override;

private:
    void CheckNumber(short number) const;

    CArray<LineWidthFeature, const LineWidthFeature&> m_widths;
};
