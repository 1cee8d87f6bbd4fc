// The sequence form of the feature to curve conversion.

#include "ConvertFeatureToGeom2d.h"

#include "Arrow2dFeature.h"
#include "FeatureResolver.h"
#include "GeometryTool.h"
#include "Polyline2dFeature.h"

// The handle is passed by value but refers to the caller's sequence, so what is appended here
// reaches the caller. Composite features go to the resolver, which calls ConvertResolveFeature,
// and that comes back to this method for each primitive.
int ConvertFeatureToGeom2d::Convert(const Feature2dBase* feature, Handle(TColGeom2d_HSequenceOfGeometry) sequence)
{
    if (sequence.IsNull())
        return 0;
    if (!feature)
        return sequence->Length();
    switch (feature->GetFeatureType()) {
    case FeatureTypePointMarker:
    case FeatureTypeLine:
    case FeatureTypeCircle:
    case FeatureTypeArc:
    case FeatureTypeEllipse:
    case FeatureTypeEllipseArc:
    case FeatureTypeBSplineCurve:
    case FeatureTypeInfiniteLine:
    case FeatureTypeSemiInfiniteLine: {
        // This is the form that returns one geometry. Its null result is dropped, so the length
        // does not grow for a feature that could not be converted.
        Handle(Geom2d_Geometry) geometry = Convert(feature);
        if (!geometry.IsNull())
            sequence->Append(geometry);
        break;
    }
    case FeatureTypePolyline: {
        const TColgp_SequenceOfPnt2d& points = static_cast<const Polyline2dFeature*>(feature)->GetPointArray();
        // Four vertices whose second and third coincide give two segments. With fewer than two
        // vertices the loop does not run.
        for (int i = 1; i < points.Length(); ++i) {
            // Coincident vertices make no segment and are stepped over.
            Handle(Geom2d_TrimmedCurve) segment = GeometryTool::MakeLine(points.Value(i), points.Value(i + 1));
            if (!segment.IsNull())
                sequence->Append(segment);
        }
        break;
    }
    case FeatureTypeLead:
    case FeatureTypeBalloon:
    case FeatureTypeLinearDimension:
    case FeatureTypeRadiusDimension:
    case FeatureTypeDiameterDimension:
    case FeatureTypeAngularDimension:
    case FeatureTypeArcDimension:
    case FeatureTypeParallelDimension:
        // The callback receives the address of this method's own handle, so it may be used only
        // while the call is running.
        FeatureResolver::ResolveFeature(nullptr, feature, ConvertResolveFeature, &sequence, nullptr);
        break;
    case FeatureTypeArrow:
        // The head's lines and curves; the hatch of a filled head adds nothing.
        FeatureResolver::ResolveArrowFeature(nullptr, static_cast<const Arrow2dFeature*>(feature), ConvertResolveFeature,
            &sequence, nullptr);
        break;
    default:
        // Texts, hatches, regions, groups, components, images and OLE objects.
        break;
    }
    return sequence->Length();
}

// Using the sequence form here means that a polyline delivered by the resolver is still split into
// segments, and a composite one is resolved further.
int ConvertFeatureToGeom2d::ConvertResolveFeature(const DrawingFeatureBase*, const Feature2dBase* feature,
    void* user1, void*)
{
    Convert(feature, *static_cast<Handle(TColGeom2d_HSequenceOfGeometry)*>(user1));
    return 1;
}
