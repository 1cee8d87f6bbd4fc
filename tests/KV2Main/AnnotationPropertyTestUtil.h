// Texts, leads, balloons and dimensions for the property-bar tests, and the stored record of a
// feature to compare a property edit with the same recomputation done by hand.
#pragma once

#include "ShapePropertyTestUtil.h"

#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "Balloon2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "FeatureCreator.h"
#include "KV2FileVersion.h"
#include "Lead2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "ParallelDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"

#include <memory>
#include <vector>

namespace shapepropertytest {

inline std::unique_ptr<Text2dFeature> MakeText(const char* text)
{
    auto feature = std::make_unique<Text2dFeature>();
    feature->SetText(CStringFromUtf8(text));
    feature->SetPoint(gp_Pnt2d(5, 5));
    feature->SetAutoLayoutRect();
    return feature;
}

/// A lead with the arrow at the first point and the text "AB" placed by its setting.
inline std::unique_ptr<Lead2dFeature> MakeLead(std::initializer_list<gp_Pnt2d> points)
{
    return std::unique_ptr<Lead2dFeature>(FeatureCreator::CreateLeadFeature(nullptr, CString("AB"), Points(points), 0, gp_Pnt2d(0, 0)));
}

inline std::unique_ptr<Balloon2dFeature> MakeBalloon(std::initializer_list<gp_Pnt2d> points)
{
    return std::unique_ptr<Balloon2dFeature>(FeatureCreator::CreateBalloonFeature(nullptr, CString("1"), Points(points)));
}

/// A computed dimension of the type (50 to 55), value text automatic and placed by the setting:
/// linear and parallel (0, 0)-(100, 0) at distance 20 with projection angle 90; radius 10 and
/// diameter 20 about the origin; angular from (10, 0) to (0, 10) about the origin with radius
/// 50; arc length of radius 10 from 0 to 90 degrees at distance 5.
inline std::unique_ptr<Dimension2dFeatureBase> MakeDimension(FeatureType type)
{
    switch (type) {
    case FeatureTypeLinearDimension:
    case FeatureTypeParallelDimension:
        return std::unique_ptr<Dimension2dFeatureBase>(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, 0), gp_Pnt2d(100, 0), 20, 90, 0, 0, "",
            0, gp_Pnt2d(50, 25), type == FeatureTypeParallelDimension ? 1 : 0, nullptr, 0));
    case FeatureTypeRadiusDimension:
        return std::unique_ptr<Dimension2dFeatureBase>(
            FeatureCreator::CreateRadiusDimensionFeature(gp_Pnt2d(10, 0), gp_Pnt2d(0, 0), 0, "", 0, gp_Pnt2d(5, 0), nullptr));
    case FeatureTypeDiameterDimension:
        return std::unique_ptr<Dimension2dFeatureBase>(
            FeatureCreator::CreateDiameterDimensionFeature(gp_Pnt2d(-10, 0), gp_Pnt2d(10, 0), 0, "", 0, gp_Pnt2d(0, 0), nullptr));
    case FeatureTypeAngularDimension:
        return std::unique_ptr<Dimension2dFeatureBase>(FeatureCreator::CreateAngularDimensionFeature(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(0, 10),
            50, 0, "", 0, gp_Pnt2d(40, 40), nullptr));
    case FeatureTypeArcDimension:
        return std::unique_ptr<Dimension2dFeatureBase>(
            FeatureCreator::CreateArcDimensionFeature(gp_Pnt2d(0, 0), 10, 0, 90, 5, 0, "", 0, gp_Pnt2d(20, 20), nullptr));
    default:
        return nullptr;
    }
}

/// The feature's record as the drawing file stores it.
inline std::vector<BYTE> RecordOf(const Feature2dBase& feature)
{
    std::unique_ptr<Feature2dBase> copy(feature.CopyObject(3));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        copy->Serialize(ar, KV2FileVersion::kCurrentVersion);
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

} // namespace shapepropertytest
