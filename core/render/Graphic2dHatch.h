// Display primitives of hatches: the boundary with its holes, and the four fills.
#pragma once

#include "Graphic2dBase.h"
#include "Graphic2dCurve.h"
#include "Graphic2dDataList.h"
#include "Graphic2dRegion.h"

#include <Bnd_Box2d.hxx>
#include <gp_Pnt2d.hxx>

/// A hatch: its outer region, the inner regions (holes) that it owns, its transparency (0
/// opaque to 1 invisible) and its base point. The base colour is the hatch colour.
class Graphic2dHatchBase : public Graphic2dBase {
public:
    Graphic2dHatchBase();
    Graphic2dHatchBase(const Graphic2dHatchBase&) = delete;
    Graphic2dHatchBase& operator=(const Graphic2dHatchBase&) = delete;
    ~Graphic2dHatchBase() override;
    int Draw(GraphicManager* manager) override;
    using Graphic2dBase::Copy;
    /// Copies the base fields, transparency, base point, the outer region and copies of the
    /// inner regions (its own are deleted first).
    void Copy(const Graphic2dHatchBase* source);

    Graphic2dRegion* GetOuterRegion() { return &m_outerRegion; }
    const Graphic2dRegion* GetOuterRegion() const { return &m_outerRegion; }
    /// Raises CInvalidArgException for an index outside the inner regions.
    Graphic2dRegion* GetInnerRegion(int index) const;
    int GetInnerRegionCount() const { return static_cast<int>(m_innerRegions.GetSize()); }
    /// Deletes every inner region.
    void DeleteInnerRegion();

    Graphic2dRegion m_outerRegion;
    CPtrArray m_innerRegions;
    float m_transparency;
    gp_Pnt2d m_basePoint;
};

/// A hatch filled with its colour.
class Graphic2dSolidHatch : public Graphic2dHatchBase {
public:
    Graphic2dSolidHatch();
    ~Graphic2dSolidHatch() override;
    Graphic2dBase* CopyObject() const override;
    GraphicDataType GetType() const override { return GraphicDataSolidHatch; }
};

/// A hatch filled with a built-in pattern (HatchPatternType) in the pattern colour on the
/// hatch colour.
class Graphic2dPatternHatch : public Graphic2dHatchBase {
public:
    Graphic2dPatternHatch();
    ~Graphic2dPatternHatch() override;
    Graphic2dBase* CopyObject() const override;
    GraphicDataType GetType() const override { return GraphicDataPatternHatch; }
    using Graphic2dHatchBase::Copy;
    void Copy(const Graphic2dPatternHatch* source);

    COLORREF m_patternColor;
    int m_patternType;
};

/// A hatch filled with copies of a shape on a lattice: the shape's primitives in one cell,
/// the lattice's two spacings and angles (degrees) and the shape's box.
class Graphic2dShapePatternHatch : public Graphic2dHatchBase {
public:
    Graphic2dShapePatternHatch();
    ~Graphic2dShapePatternHatch() override;
    Graphic2dBase* CopyObject() const override;
    GraphicDataType GetType() const override { return GraphicDataShapePatternHatch; }
    using Graphic2dHatchBase::Copy;
    void Copy(const Graphic2dShapePatternHatch* source);

    Graphic2dDataList m_shapes;
    double m_firstSpacing;
    double m_secondSpacing;
    double m_firstAngle;
    double m_secondAngle;
    Bnd_Box2d m_shapeBox;
};

/// A hatch filled with families of parallel lines: one infinite line per family (owned, with
/// its own colour, dashes and width, its point offsetting the family from the base point) and
/// the family's spacing at the same index.
class Graphic2dLinePatternHatch : public Graphic2dHatchBase {
public:
    Graphic2dLinePatternHatch();
    ~Graphic2dLinePatternHatch() override;
    Graphic2dBase* CopyObject() const override;
    GraphicDataType GetType() const override { return GraphicDataLinePatternHatch; }
    using Graphic2dHatchBase::Copy;
    void Copy(const Graphic2dLinePatternHatch* source);

    /// Raises CInvalidArgException for an index outside the families.
    Graphic2dInfiniteLine* GetLine(int index) const;
    int GetLineCount() const { return static_cast<int>(m_lines.GetSize()); }
    /// Deletes every line family's primitive.
    void DeleteLines();

    CPtrArray m_lines;
    CArray<double, double> m_spacings;
};
