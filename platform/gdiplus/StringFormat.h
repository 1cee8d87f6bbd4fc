// How a string is laid out in its box: alignment along and across the lines, and direction.
#pragma once

#include "GdiplusTypes.h"

namespace Gdiplus {

/// Where text sits along a line (alignment) or across the lines (line alignment): near is the
/// start of the reading direction (left, or top), far its end.
enum StringAlignment {
    StringAlignmentNear = 0,
    StringAlignmentCenter = 1,
    StringAlignmentFar = 2,
};

enum StringFormatFlags {
    StringFormatFlagsDirectionRightToLeft = 0x00000001,
    StringFormatFlagsDirectionVertical = 0x00000002,
    StringFormatFlagsNoFitBlackBox = 0x00000004,
    StringFormatFlagsDisplayFormatControl = 0x00000020,
    StringFormatFlagsNoFontFallback = 0x00000400,
    StringFormatFlagsMeasureTrailingSpaces = 0x00000800,
    StringFormatFlagsNoWrap = 0x00001000,
    StringFormatFlagsLineLimit = 0x00002000,
    StringFormatFlagsNoClip = 0x00004000,
};

/// The layout settings of a string: its format flags and its two alignments.
class StringFormat {
public:
    explicit StringFormat(INT formatFlags = 0)
        : m_flags(formatFlags) { }
    StringFormat* Clone() const { return new StringFormat(*this); }

    Status SetFormatFlags(INT flags)
    {
        m_flags = flags;
        return Ok;
    }
    INT GetFormatFlags() const { return m_flags; }
    Status SetAlignment(StringAlignment alignment)
    {
        m_alignment = alignment;
        return Ok;
    }
    StringAlignment GetAlignment() const { return m_alignment; }
    Status SetLineAlignment(StringAlignment alignment)
    {
        m_lineAlignment = alignment;
        return Ok;
    }
    StringAlignment GetLineAlignment() const { return m_lineAlignment; }

private:
    INT m_flags;
    StringAlignment m_alignment = StringAlignmentNear;
    StringAlignment m_lineAlignment = StringAlignmentNear;
};

} // namespace Gdiplus
