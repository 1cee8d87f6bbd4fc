// Helpers of the drawing tests: the document's setters opened, and record bytes by hand.
#pragma once

#include "FeatureArchiveTestUtil.h"
#include "Paper2dFeature.h"
#include "PartDrawing2dFeature.h"

#include <cstdint>
#include <string>

namespace drawingtest {

using featuretest::Bytes;

// The document's setters, opened for the tests.
class TestPaper : public Paper2dFeature {
public:
    using Paper2dFeature::SetOrientType;
    using Paper2dFeature::SetPaperSize;
    using Paper2dFeature::SetPaperSizeType;
};

class TestPart : public PartDrawing2dFeature {
public:
    using PartDrawing2dFeature::SetAngle;
    using PartDrawing2dFeature::SetOrigin;
    using PartDrawing2dFeature::SetScale;
    using PartDrawing2dFeature::SetScaleX;
    using PartDrawing2dFeature::SetScaleY;
};

// Little-endian record bytes of any width, floats included.
class Rec {
public:
    template <class T>
    Rec& Put(T v)
    {
        const auto* b = reinterpret_cast<const BYTE*>(&v);
        m_bytes.insert(m_bytes.end(), b, b + sizeof(T));
        return *this;
    }
    Rec& I32(int32_t v) { return Put(v); }
    Rec& F64(double v) { return Put(v); }
    // A short text in the archive's string form: a length byte, then the bytes.
    Rec& Str(const std::string& s)
    {
        Put(static_cast<BYTE>(s.size()));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    Rec& Append(const Bytes& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const Bytes& Get() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// A grid record in the form a file of the version holds: shown or not, point grid, origin
// (1, 2), steps 5 and 6, angles 15 and -20, colours 0x112233 and 0x445566, transparencies
// 0.5 and 0.75, the major interval, not whole-window, rectangle (-1, -2)-(30, 40).
inline Bytes GridRecord(DWORD version, BYTE show = 1, WORD interval = 7)
{
    Rec r;
    if (version >= 0x10002)
        r.Put<BYTE>(show);
    r.I32(1).F64(1).F64(2).F64(5).F64(6).F64(15).F64(-20);
    if (version < 0x10046)
        r.Put<WORD>(0x5A5A);
    r.Put<uint32_t>(0x112233).Put(0.5f);
    if (version >= 0x10003)
        r.Put<WORD>(interval);
    if (version < 0x10046)
        r.Put<WORD>(0x5A5A);
    r.Put<uint32_t>(0x445566).Put(0.75f).Put<BYTE>(0).F64(-1).F64(-2).F64(30).F64(40);
    return r.Get();
}

} // namespace drawingtest
