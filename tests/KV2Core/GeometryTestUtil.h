#pragma once

// Helpers of the geometry and validation tests.

#include "DocumentArchiveBytes.h"
#include "Feature2dBase.h"

#include <Geom2d_Curve.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace geometrytest {

constexpr DWORD kFileVersion = 0x20000;

inline TColgp_SequenceOfPnt2d Points(std::initializer_list<gp_Pnt2d> list)
{
    TColgp_SequenceOfPnt2d s;
    for (const gp_Pnt2d& p : list)
        s.Append(p);
    return s;
}

// A feature of any type code without geometry: stands for the classes that convert to nothing.
class StubFeature : public Feature2dBase {
public:
    explicit StubFeature(int type)
        : Feature2dBase(static_cast<FeatureType>(type)) { }
    Feature2dBase* CopyObject(WORD) const override { return new StubFeature(GetFeatureType()); }
};

// The feature read back from its own record after `patch` changed the bytes: the way to values
// that the setters refuse, as a damaged or foreign file may hold them.
template <class T>
std::unique_ptr<T> Reloaded(T& feature, const std::function<void(std::vector<BYTE>&)>& patch)
{
    std::vector<BYTE> bytes =
        kv2test::StoreBytes([&](CArchive& ar) { feature.Serialize(ar, kFileVersion); });
    patch(bytes);
    auto copy = std::make_unique<T>();
    kv2test::LoadBytes(bytes, [&](CArchive& ar) { copy->Serialize(ar, kFileVersion); });
    return copy;
}

// Overwrites the double that ends `fromEnd` doubles before the end of the record (1 = last).
inline void SetTrailingDouble(std::vector<BYTE>& bytes, int fromEnd, double value)
{
    std::memcpy(&bytes[bytes.size() - 8 * fromEnd], &value, 8);
}

// Whether the curve comes within `tolerance` of the point between its first and last
// parameter, by sampling.
inline bool PassesThrough(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& p,
    double tolerance = 1e-3)
{
    const double first = curve->FirstParameter(), last = curve->LastParameter();
    const int n = 20000;
    for (int i = 0; i <= n; ++i) {
        if (curve->Value(first + (last - first) * i / n).Distance(p) <= tolerance)
            return true;
    }
    return false;
}

inline gp_Pnt2d PolarPoint(const gp_Pnt2d& center, double radius, double degrees)
{
    const double a = degrees * M_PI / 180.0;
    return gp_Pnt2d(center.X() + radius * std::cos(a), center.Y() + radius * std::sin(a));
}

} // namespace geometrytest
