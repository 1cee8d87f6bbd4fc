// Hatches and regions: the fill's format, the boundary and holes, and user-defined patterns
// laid out at the hatch's scale and angle.

#include "Graphic2dDataCreator.h"

#include "CalculateFeatureBox.h"
#include "GeometryTool.h"
#include "Graphic2dHatch.h"
#include "Hatch2dFeature.h"
#include "HatchPatternTable.h"
#include "InfiniteLine2dFeature.h"
#include "LineHatchPattern.h"
#include "PatternHatchFormat.h"
#include "Region2dFeature.h"
#include "ShapeHatchPattern.h"
#include "SolidHatchFormat.h"
#include "TransformFeature.h"
#include "UserDefinedHatchFormat.h"

#include <memory>

// Goes over the hatch type twice: the first switch picks the concrete primitive, the second fills
// in what only that kind has. The base point and regions, common to all kinds, come last. The
// unique_ptr holds the result until the end, so an exception on the way frees it with the holes
// added so far.
Graphic2dBase* Graphic2dDataCreator::CreateHatchGraphicDataFromFeature(const Hatch2dFeature* feature) const
{
    std::unique_ptr<Graphic2dHatchBase> data;
    const HatchPatternBase* pattern = nullptr;
    switch (feature->GetHatchType()) {
    case HatchFeatureTypeSolid:
        data = std::make_unique<Graphic2dSolidHatch>();
        break;
    case HatchFeatureTypePattern:
        data = std::make_unique<Graphic2dPatternHatch>();
        break;
    case HatchFeatureTypeUserDefined: {
        const UserDefinedHatchFormat* format = feature->GetUserDefinedHatchFormat();
        if (format && m_hatchPatternTable)
            pattern = m_hatchPatternTable->GetHatchPattern(format->GetPatternID());
        // A pattern the table lacks leaves a line-pattern hatch without families: the boundary
        // and the selection still show.
        if (pattern && pattern->GetUserDefinedType() == 1)
            data = std::make_unique<Graphic2dShapePatternHatch>();
        else
            data = std::make_unique<Graphic2dLinePatternHatch>();
        break;
    }
    default:
        return nullptr;
    }
    CreateBaseGraphicDataFromFeature(feature, data.get());

    switch (feature->GetHatchType()) {
    case HatchFeatureTypeSolid:
        if (const SolidHatchFormat* format = feature->GetSolidHatchFormat())
            data->m_transparency = format->GetTransparency();
        break;
    case HatchFeatureTypePattern:
        if (const PatternHatchFormat* format = feature->GetPatternHatchFormat()) {
            // The cast holds because the first switch made this class for the same hatch type; the
            // two switches must change together, and so must the two tests for user-defined type
            // 1.
            auto* patternHatch = static_cast<Graphic2dPatternHatch*>(data.get());
            patternHatch->m_patternType = format->GetPatternType();
            patternHatch->m_patternColor =
                GetFeatureColor(format->GetPatternColorNo(), format->GetPatternColor(), feature->GetLayerID());
            patternHatch->m_transparency = format->GetTransparency();
        }
        break;
    default:
        // Only user-defined hatches get here, as other types have already returned. A non-null
        // pattern also proves that the format exists, because the lookup needed it, so it is read
        // without a check.
        if (pattern) {
            const UserDefinedHatchFormat* format = feature->GetUserDefinedHatchFormat();
            const double scale = format->GetPatternScale();
            // Both points are the origin, so the pattern is scaled and turned about its own origin
            // and not shifted; the hatch's base point is stored apart, below.
            const TransformFeature transform(gp_Pnt2d(0.0, 0.0), scale, scale, 1.0, format->GetPatternAngle(),
                gp_Pnt2d(0.0, 0.0));
            if (pattern->GetUserDefinedType() == 1)
                SetShapePattern(feature, static_cast<const ShapeHatchPattern*>(pattern), transform, data.get());
            else
                SetLinePattern(feature, static_cast<const LineHatchPattern*>(pattern), transform, data.get());
        }
        break;
    }
    data->m_basePoint = feature->GetPoint();

    // The hatch's layer is passed in place of the region's own, so a number 0 in the region's pen
    // reads the hatch's layer. The hatch is also the owner whose attributes the edges take.
    FillRegion(&feature->GetOuterRegion(), feature->GetLayerID(), feature, data->GetOuterRegion());
    for (int i = 0; i < feature->GetInnerRegionCount(); ++i) {
        auto hole = std::make_unique<Graphic2dRegion>();
        FillRegion(feature->GetInnerRegion(i), feature->GetLayerID(), feature, hole.get());
        // The array takes a raw pointer, so the hole is released only after Add has succeeded; if
        // Add throws, the unique_ptr still deletes it.
        data->m_innerRegions.Add(hole.get());
        hole.release();
    }
    return data.release();
}

void Graphic2dDataCreator::SetShapePattern(const Hatch2dFeature* hatch, const ShapeHatchPattern* pattern,
    const TransformFeature& transform, Graphic2dHatchBase* data) const
{
    auto* shapeHatch = static_cast<Graphic2dShapePatternHatch*>(data);
    const UserDefinedHatchFormat* format = hatch->GetUserDefinedHatchFormat();
    const double scale = format->GetPatternScale();
    const double angle = format->GetPatternAngle();
    // The cell's box always holds the origin, the lattice's anchor.
    shapeHatch->m_shapeBox.SetVoid();
    shapeHatch->m_shapeBox.Add(gp_Pnt2d(0.0, 0.0));
    for (int i = 0; i < pattern->GetFeatureCount(); ++i) {
        // The pattern comes from the table, so the layer is changed on this transformed copy,
        // freed at the end of each round. The layer must be set before the primitives are made,
        // since a number 0 in the shape is looked up there.
        std::unique_ptr<Feature2dBase> shape(transform.Transformed(pattern->GetFeature(i)));
        if (!shape)
            continue;
        shape->SetLayerID(hatch->GetLayerID());
        CreateGraphicDataListFromFeature(shape.get(), &shapeHatch->m_shapes);
        CalculateFeatureBox::CalculateBox(shape.get(), shapeHatch->m_shapeBox, nullptr, 0);
    }
    // The lattice follows the shapes: lengths take the scale, directions the angle. With scale 2
    // and angle 15, a first space of 5 becomes 10 and a first angle of 30 becomes 45.
    shapeHatch->m_firstSpacing = scale * pattern->GetSpace1();
    shapeHatch->m_secondSpacing = scale * pattern->GetSpace2();
    shapeHatch->m_firstAngle = pattern->GetAngle1() + angle;
    shapeHatch->m_secondAngle = pattern->GetAngle2() + angle;
}

void Graphic2dDataCreator::SetLinePattern(const Hatch2dFeature* hatch, const LineHatchPattern* pattern,
    const TransformFeature& transform, Graphic2dHatchBase* data) const
{
    auto* lineHatch = static_cast<Graphic2dLinePatternHatch*>(data);
    const double scale = hatch->GetUserDefinedHatchFormat()->GetPatternScale();
    const int layerID = hatch->GetLayerID();
    for (int i = 0; i < pattern->GetLineItemCount(); ++i) {
        const LineHatchPatternLineItem* item = pattern->GetLineItem(i);
        // A temporary line carries the family's point and direction through the transform; the
        // spacing is no part of it and is scaled separately below.
        InfiniteLine2dFeature carrier;
        carrier.SetPoint(item->GetPoint());
        carrier.SetDirection(GeometryTool::GetDir2d(item->GetAngle()));
        transform.TransformInfiniteLineFeature(&carrier);

        auto line = std::make_unique<Graphic2dInfiniteLine>();
        line->m_recordID = hatch->GetRecordID();
        line->m_layerID = layerID;
        line->m_point = carrier.GetPoint();
        line->m_direction = carrier.GetDirection();
        line->m_semiInfinite = false;
        // Colour, dashes and width resolve against the hatch's layer, and none of these calls
        // receives the scale: it acts on position and spacing only.
        line->m_color = GetFeatureColor(item->GetColorNo(), item->GetColor(), layerID);
        CArray<double, double> pitches;
        GetFeatureLineTypeArray(item->GetLineTypeNo(), layerID, pitches);
        line->m_pitches.Assign(pitches);
        line->m_width = GetFeatureLineWidth(item->GetLineWidthNo(), item->GetLineWidth(), layerID);
        lineHatch->m_lines.Add(line.get());
        line.release();
        // Added once per line, in the same round, to keep both arrays at equal indexes; scale 2
        // and space 3 store 6.
        lineHatch->m_spacings.Add(scale * item->GetSpace());
    }
}

void Graphic2dDataCreator::FillRegion(const Region2dFeature* region, int layerID, const Feature2dBase* edgeOwner,
    Graphic2dRegion* data) const
{
    data->m_recordID = region->GetRecordID();
    data->m_layerID = layerID;
    SetPenInfo(region, layerID, data);
    data->m_display = region->IsDisplay() != 0;
    // Every edge takes the owner's record, layer and pen: resolved once, copied onto each edge
    // (what an edge copy carrying the owner's common part would give, without the copies).
    Graphic2dLine pen;
    CreateBaseGraphicDataFromFeature(edgeOwner, &pen);
    for (int i = 0; i < region->GetFeatureCount(); ++i) {
        // Null for an edge type with no single primitive; it is skipped, so m_edges can be shorter
        // than the region's feature list.
        std::unique_ptr<Graphic2dBase> edge(CreateGraphicDataFromFeature(region->GetFeature(i)));
        if (!edge)
            continue;
        // Called through the base type, this overwrites only the common part; the edge's geometry
        // stays.
        edge->Copy(&pen);
        data->m_edges.Add(edge.get());
        edge.release();
    }
}

Graphic2dBase* Graphic2dDataCreator::CreateRegionGraphicDataFromFeature(const Region2dFeature* feature) const
{
    auto data = std::make_unique<Graphic2dRegion>();
    // The region serves as its own edge owner, so its pen and its edges resolve the same numbers
    // on the same layer.
    FillRegion(feature, feature->GetLayerID(), feature, data.get());
    return data.release();
}
