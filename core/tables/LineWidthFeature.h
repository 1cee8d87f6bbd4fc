// One line width of the line-width table.
#pragma once

#include "Mfc.h"

/// A line width in millimetres.
class LineWidthFeature : public CObject {
    DECLARE_DYNCREATE(LineWidthFeature)
public:
    /// Width of a default-constructed entry.
    static constexpr double kDefaultWidth = 0.13;

    LineWidthFeature();
    explicit LineWidthFeature(double width);
    LineWidthFeature(const LineWidthFeature& other);
    LineWidthFeature& operator=(const LineWidthFeature& other);
    ~LineWidthFeature() override;

    double GetLineWidth() const { return m_width; }
    /// Stores 0 <= width < 1e15; 0 otherwise, keeping the old width.
    int SetLineWidth(double width);

    /// 1 when 0 < width < 1e15.
    static int IsValidLineWidthFeature(const LineWidthFeature* lineWidth);

    /// The width as one double.
    void Serialize(CArchive& ar) override;

private:
    double m_width;
};
