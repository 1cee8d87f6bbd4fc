/*
 * Keeps one placement of a definition: its id, origin, angle, two scales and attribute values,
 * with a pointer to the definition itself. The setters for origin, angle, scale and attribute
 * values test their input before they change anything. Reading an archive clears the pointer, so
 * the definition table has to link the component again afterwards.
 */
#include "DrawComponent2dFeature.h"

#include "FeatureHelpers.h"
#include "Tolerance.h"

#include <cmath>
#include <cstdint>

namespace {
// The first version whose component record holds the attribute values.
constexpr DWORD kValuesRecordVersion = 0x20000;
} // namespace

DrawComponent2dFeature::DrawComponent2dFeature()
    : Feature2dBase(FeatureTypeDrawComponent),
      m_defineId(-1),
      m_origin(0.0, 0.0),
      m_angle(0.0),
      m_scaleX(1.0),
      m_scaleY(1.0),
      m_define(nullptr)
{
}

DrawComponent2dFeature::DrawComponent2dFeature(const DrawComponent2dFeature& other) = default;

DrawComponent2dFeature& DrawComponent2dFeature::operator=(const DrawComponent2dFeature& other)
{
    Copy(&other, CopyAllParts);
    return *this;
}

DrawComponent2dFeature::~DrawComponent2dFeature() = default;

Feature2dBase* DrawComponent2dFeature::CopyObject(WORD flags) const
{
    auto* copy = new DrawComponent2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void DrawComponent2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* component = dynamic_cast<const DrawComponent2dFeature*>(source);
    if (!component || component == this)
        return;
    if (flags & CopyShape) {
        m_defineId = component->m_defineId;
        m_origin = component->m_origin;
        m_angle = component->m_angle;
        m_scaleX = component->m_scaleX;
        m_scaleY = component->m_scaleY;
        // Only the pointer is copied, so both components refer to the same definition and depend
        // on its staying alive.
        m_define = component->m_define;
    }
    if (flags & CopyAttributes)
        m_values = component->m_values;
}

void DrawComponent2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << m_defineId << m_origin.X() << m_origin.Y() << m_angle << m_scaleX << m_scaleY;
        m_values.Serialize(ar, version);
        return;
    }
    int32_t id = 0;
    double x = 0.0, y = 0.0;
    ar >> id >> x >> y >> m_angle >> m_scaleX >> m_scaleY;
    m_defineId = id;
    m_origin.SetCoord(x, y);
    // A link made before reading may not match the id just read. The values are emptied too, so a
    // record below 0x20000 leaves none from earlier use.
    m_define = nullptr;
    m_values = FeatureAttribute();
    if (version >= kValuesRecordVersion)
        m_values.Serialize(ar, version);
}

int DrawComponent2dFeature::SetDefineID(long id)
{
    // Changes the id alone; m_define stays as it was until the table sets it.
    m_defineId = static_cast<int32_t>(id);
    return 1;
}

int DrawComponent2dFeature::SetOrigin(const gp_Pnt2d& origin)
{
    if (!IsFinitePoint(origin))
        return 0;
    m_origin = origin;
    return 1;
}

int DrawComponent2dFeature::SetAngle(double angle)
{
    if (!std::isfinite(angle))
        return 0;
    m_angle = angle;
    return 1;
}

int DrawComponent2dFeature::IsValidScale(double scale)
{
    // Testing the magnitude lets mirroring scales through: -2 passes, 0 does not. NaN fails both
    // comparisons and infinity fails the upper one.
    const double magnitude = std::fabs(scale);
    return magnitude >= POINT_TOLERANCE && magnitude < MAX_SCALE ? 1 : 0;
}

int DrawComponent2dFeature::SetScale(double scaleX, double scaleY)
{
    // Both scales are tested before either is stored, so a refusal never leaves half a change.
    if (!IsValidScale(scaleX) || !IsValidScale(scaleY))
        return 0;
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    return 1;
}

int DrawComponent2dFeature::SetDrawComponentAttribute(const FeatureAttribute& values)
{
    const int count = values.GetAttributeCount();
    for (int i = 0; i < count; ++i) {
        const LONG id = values.GetAttributeId(i);
        if (id < 0)
            return 0;
        for (int j = i + 1; j < count; ++j) {
            if (values.GetAttributeId(j) == id)
                return 0;
        }
    }
    m_values = values;
    // Runs from the last item down, so a removal cannot shift an item still to be visited. With
    // values "a", "" and "b", index 2 loses its name, index 1 is removed and index 0 loses its
    // name.
    for (int i = m_values.GetAttributeCount() - 1; i >= 0; --i) {
        FeatureAttributeItem* item = m_values.GetAttributeItem(i);
        if (item->m_value.IsEmpty())
            m_values.RemoveAttribute(i);
        else
            item->m_name.Empty();
    }
    return 1;
}
