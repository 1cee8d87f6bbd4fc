/*
 * Handles copying, deletion and draw dispatch for hatch primitives. Drawing hands the object to
 * the manager through one base method shared by the four fills. A Copy first runs the base class's
 * Copy, then takes its own fields, replacing owned parts by fresh copies so that each hatch
 * deletes only its own. Holes and lines sit in untyped pointer arrays, so what is stored must have
 * exactly the type that the getters and deleters cast back to.
 */
#include "Graphic2dHatch.h"

#include "GraphicManager.h"

#include <memory>

// ---- Graphic2dHatchBase ----

Graphic2dHatchBase::Graphic2dHatchBase()
    : m_transparency(0.0f)
{
}

Graphic2dHatchBase::~Graphic2dHatchBase()
{
    DeleteInnerRegion();
}

int Graphic2dHatchBase::Draw(GraphicManager* manager)
{
    return manager->DrawHatchGraphicData(this);
}

Graphic2dRegion* Graphic2dHatchBase::GetInnerRegion(int index) const
{
    return static_cast<Graphic2dRegion*>(m_innerRegions.GetAt(index));
}

void Graphic2dHatchBase::DeleteInnerRegion()
{
    for (void* region : m_innerRegions)
        delete static_cast<Graphic2dRegion*>(region);
    // Emptying the array after the deletes lets this run again, by Copy and then by the
    // destructor, without a second delete.
    m_innerRegions.RemoveAll();
}

void Graphic2dHatchBase::Copy(const Graphic2dHatchBase* source)
{
    if (source == nullptr || source == this)
        return;
    Graphic2dBase::Copy(source);
    m_transparency = source->m_transparency;
    m_basePoint = source->m_basePoint;
    DeleteInnerRegion();
    m_outerRegion.Copy(&source->m_outerRegion);
    for (int i = 0; i < source->GetInnerRegionCount(); ++i) {
        const Graphic2dRegion* inner = source->GetInnerRegion(i);
        // A null hole is copied as null, which keeps the indexes equal to the source's.
        std::unique_ptr<Graphic2dRegion> copy(inner ? static_cast<Graphic2dRegion*>(inner->CopyObject()) : nullptr);
        m_innerRegions.Add(copy.get());
        copy.release();
    }
}

// ---- Graphic2dSolidHatch ----

Graphic2dSolidHatch::Graphic2dSolidHatch() = default;

Graphic2dSolidHatch::~Graphic2dSolidHatch() = default;

Graphic2dBase* Graphic2dSolidHatch::CopyObject() const
{
    return CopyNew(this);
}

// ---- Graphic2dPatternHatch ----

Graphic2dPatternHatch::Graphic2dPatternHatch()
    : m_patternColor(0), m_patternType(0)
{
}

Graphic2dPatternHatch::~Graphic2dPatternHatch() = default;

Graphic2dBase* Graphic2dPatternHatch::CopyObject() const
{
    return CopyNew(this);
}

void Graphic2dPatternHatch::Copy(const Graphic2dPatternHatch* source)
{
    if (source == nullptr || source == this)
        return;
    // The qualified name picks the base overload; a plain Copy(source) would match this method
    // again and recurse without end.
    Graphic2dHatchBase::Copy(source);
    m_patternColor = source->m_patternColor;
    m_patternType = source->m_patternType;
}

// ---- Graphic2dShapePatternHatch ----

Graphic2dShapePatternHatch::Graphic2dShapePatternHatch()
    : m_firstSpacing(0.0), m_secondSpacing(0.0), m_firstAngle(0.0), m_secondAngle(0.0)
{
}

Graphic2dShapePatternHatch::~Graphic2dShapePatternHatch()
{
    m_shapes.RemoveAll();
}

Graphic2dBase* Graphic2dShapePatternHatch::CopyObject() const
{
    return CopyNew(this);
}

void Graphic2dShapePatternHatch::Copy(const Graphic2dShapePatternHatch* source)
{
    if (source == nullptr || source == this)
        return;
    Graphic2dHatchBase::Copy(source);
    // The list deletes its old primitives and clones the source's, so no primitive has two owners.
    m_shapes.Copy(&source->m_shapes);
    m_firstSpacing = source->m_firstSpacing;
    m_secondSpacing = source->m_secondSpacing;
    m_firstAngle = source->m_firstAngle;
    m_secondAngle = source->m_secondAngle;
    m_shapeBox = source->m_shapeBox;
}

// ---- Graphic2dLinePatternHatch ----

Graphic2dLinePatternHatch::Graphic2dLinePatternHatch() = default;

Graphic2dLinePatternHatch::~Graphic2dLinePatternHatch()
{
    DeleteLines();
}

Graphic2dBase* Graphic2dLinePatternHatch::CopyObject() const
{
    return CopyNew(this);
}

Graphic2dInfiniteLine* Graphic2dLinePatternHatch::GetLine(int index) const
{
    return static_cast<Graphic2dInfiniteLine*>(m_lines.GetAt(index));
}

void Graphic2dLinePatternHatch::DeleteLines()
{
    for (void* line : m_lines)
        delete static_cast<Graphic2dInfiniteLine*>(line);
    m_lines.RemoveAll();
}

void Graphic2dLinePatternHatch::Copy(const Graphic2dLinePatternHatch* source)
{
    if (source == nullptr || source == this)
        return;
    Graphic2dHatchBase::Copy(source);
    // Old lines must go before the slots are overwritten below, or they would be lost undeleted.
    DeleteLines();
    // Sizing first fills the new slots with null, so if a later copy throws, the destructor
    // deletes the lines made so far and passes over the rest.
    m_lines.SetSize(source->GetLineCount());
    for (int i = 0; i < source->GetLineCount(); ++i) {
        const Graphic2dInfiniteLine* line = source->GetLine(i);
        m_lines.SetAt(i, line ? static_cast<Graphic2dInfiniteLine*>(line->CopyObject()) : nullptr);
    }
    m_spacings.Copy(source->m_spacings);
}
