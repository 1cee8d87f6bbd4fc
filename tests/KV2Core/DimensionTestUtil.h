#pragma once

// Helpers of the dimension tests: records through an archive and dimension records built
// field by field.

#include "Cp932.h"
#include "Dimension2dFeatureBase.h"
#include "FeatureArchiveTestUtil.h"

#include <cstdint>
#include <memory>
#include <string>

namespace dimensiontest {

using featuretest::Bytes;
using featuretest::RecordBytes;

constexpr DWORD kCurrentVersion = 0x20000;

inline std::string Cp932(const char* utf8)
{
    return CStringFromUtf8(utf8).str();
}

// The record of a feature as Serialize writes it.
inline Bytes Record(const Feature2dBase& f, DWORD version = kCurrentVersion)
{
    return featuretest::StoreBytes(
        [&](CArchive& ar) { const_cast<Feature2dBase&>(f).Serialize(ar, version); });
}

// A feature of the type read back from a record.
inline std::unique_ptr<Feature2dBase> Load(FeatureType type, const Bytes& bytes,
    DWORD version = kCurrentVersion)
{
    std::unique_ptr<Feature2dBase> f(Feature2dBase::CreateObject(type));
    featuretest::LoadBytes(bytes, [&](CArchive& ar) { f->Serialize(ar, version); });
    return f;
}

template <class T>
std::unique_ptr<T> LoadAs(FeatureType type, const Bytes& bytes, DWORD version = kCurrentVersion)
{
    std::unique_ptr<Feature2dBase> f = Load(type, bytes, version);
    return std::unique_ptr<T>(dynamic_cast<T*>(f.release()));
}

// A string in the archive's form: a length byte, or 0xFF and a 16-bit length, then the bytes.
inline RecordBytes& AppendString(RecordBytes& r, const std::string& s)
{
    if (s.size() < 0xFF)
        return r.Str(s);
    r.U8(0xFF).I16(static_cast<int16_t>(s.size()));
    for (char c : s)
        r.U8(static_cast<uint8_t>(c));
    return r;
}

// The common feature record of a new dimension (line-type number 1).
inline void AppendCommonRecord(RecordBytes& r, DWORD version, int16_t lineTypeNo = 1)
{
    r.I32(-1).I16(0).U32(0).I16(lineTypeNo).I16(0).F64(0.0).I32(-1);
    if (version >= 0x20000)
        r.U8(0);
}

// The 48 fields of the common dimension record, with the values of a new dimension.
struct DimensionBaseRecord {
    double x = 0, y = 0;
    int32_t alignment = 4;
    int16_t colorNo = 0;
    uint32_t color = 0;
    std::string text;
    std::string font = Cp932("ＭＳ ゴシック");
    double height = 100, widthRatio = 1;
    uint8_t bold = 0;
    double slant = 0, angle = 0;
    uint8_t manual = 0;
    int32_t freeMode = 0; // one byte before version 0x10050
    int16_t precision = 2;
    uint8_t zeroVisible = 1;
    int32_t vertical = 0, horizon = 0;
    double distance = 5;
    int32_t posAngle = 0;
    uint8_t fullWidth = 0;
    int32_t toleranceType = 0;
    double tolerance1 = 0, tolerance2 = 0;
    uint8_t visibleValue = 1;
    int16_t tolerancePrecision = 2;
    uint8_t toleranceZero = 1;
    double toleranceRatio = 0.5;
    int32_t toleranceVertical = 2, toleranceHorizon = 0;
    uint8_t parenthesis = 0;
    std::string pre;
    int32_t middleType = 0;
    std::string middle1, middle2;
    double middleRatio = 0.5;
    int32_t middleVertical = 2, middleHorizon = 0;
    int32_t afterType = 0;
    std::string after1, after2;
    double afterRatio = 0.5;
    int32_t afterVertical = 2, afterHorizon = 0;
    uint8_t textColorDifferent = 0, autoArrow = 1, autoOutside = 1;
    int32_t overTextMode = 2;

    void Append(RecordBytes& r, DWORD version) const
    {
        r.F64(x).F64(y).I32(alignment).I16(colorNo).U32(color);
        AppendString(r, text);
        AppendString(r, font);
        r.F64(height);
        r.F64(widthRatio).U8(bold).F64(slant).F64(angle).U8(manual);
        if (version < 0x10050)
            r.U8(static_cast<uint8_t>(freeMode));
        else
            r.I32(freeMode);
        r.I16(precision).U8(zeroVisible).I32(vertical).I32(horizon).F64(distance).I32(posAngle);
        r.U8(fullWidth).I32(toleranceType).F64(tolerance1).F64(tolerance2).U8(visibleValue);
        r.I16(tolerancePrecision).U8(toleranceZero).F64(toleranceRatio).I32(toleranceVertical);
        r.I32(toleranceHorizon).U8(parenthesis).Str(pre).I32(middleType).Str(middle1).Str(middle2);
        r.F64(middleRatio).I32(middleVertical).I32(middleHorizon).I32(afterType).Str(after1);
        r.Str(after2).F64(afterRatio).I32(afterVertical).I32(afterHorizon).U8(textColorDifferent);
        r.U8(autoArrow).U8(autoOutside).I32(overTextMode);
    }
};

// The eight projection style fields of linear, angular and arc-length records.
inline void AppendProjectionStyle(RecordBytes& r, int16_t lineTypeNo = 1, double width = 0.13)
{
    r.U8(0).I16(0).U32(0).U8(0).I16(lineTypeNo).U8(0).I16(0).F64(width);
}

} // namespace dimensiontest
