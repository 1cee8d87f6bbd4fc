// One line type: its number, name and dash pattern.
#pragma once

#include "Mfc.h"

/// A line type: a number (0 by layer, 1 to 15 built in, 16 up user types), a name of at most
/// 256 bytes and segments in millimetres, alternately dash and gap; no segments is a solid line.
class LineTypeFeature : public CObject {
    DECLARE_DYNCREATE(LineTypeFeature)
public:
    static constexpr int kMaxNameLength = 256;
    /// Most segments of any line type (built-in 15 has ten).
    static constexpr int kMaxSegmentCount = 10;
    /// Most segments of a user line type (numbers above 15).
    static constexpr int kMaxUserSegmentCount = 8;
    /// Highest line-type number; 0x7FFF is the undefined value of the settings.
    static constexpr short kMaxLineTypeNo = 0x7FFE;

    LineTypeFeature();
    LineTypeFeature(const LineTypeFeature& other);
    LineTypeFeature& operator=(const LineTypeFeature& other);
    ~LineTypeFeature() override;

    /// Stores number, name and segments; 0 for an odd or too long segment list, a number out of
    /// range, or a name that is too long (or empty for a number other than 0).
    int SetLineType(short number, const CString& name, const CArray<double, double>& segments);

    /// Copies name and segments out and returns the number.
    short GetLineType(CString& name, CArray<double, double>& segments) const;
    /// Copies the segments out and returns their count.
    int GetLineTypeSegment(CArray<double, double>& segments) const;

    short GetLineTypeNo() const { return m_number; }
    CString GetLineTypeName() const { return m_name; }
    int GetLineTypeSegmentSize() const { return static_cast<int>(m_segments.GetSize()); }

    /// 1 for a number 0 to 0x7FFE, a name of at most 256 bytes, at most 10 segments (8 above
    /// number 15), each above 0 and below 1e15.
    static int IsValidLineTypeFeature(const LineTypeFeature* lineType);

    /// WORD number, name, segment count (archive count form) and the segments as doubles.
    void Serialize(CArchive& ar) override;

private:
    short m_number;
    CString m_name;
    CArray<double, double> m_segments;
};
