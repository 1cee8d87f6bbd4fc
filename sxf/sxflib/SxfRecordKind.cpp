/*
 * Maps record kinds to and from the table codes, assembly types and feature names that callers
 * use, and creates, copies, assigns and deletes records held as void pointers. The lookups rest on
 * the enum's order: table kinds first, with values equal to their codes, then assemblies, then
 * features. The heap functions expand SXF_RECORD_KINDS into one case per kind, so the kind passed
 * must be that of the record behind the pointer.
 */
#include "SxfRecordKind.h"

#include <cstring>

namespace {

struct FeatureName {
    SxfRecordKind kind;
    const char* name;
};

// Both lookups scan this list, so a feature kind without an entry can be neither found by name nor
// named. Names must match exactly, including case.
const FeatureName kFeatureNames[] = {
    {SxfRecordKind::Line, "LINE"},
    {SxfRecordKind::Circle, "CIRCLE"},
    {SxfRecordKind::Arc, "ARC"},
    {SxfRecordKind::Ellipse, "ELLIPSE"},
    {SxfRecordKind::EllipseArc, "ELLIPSE_ARC"},
    {SxfRecordKind::Polyline, "POLYLINE"},
    {SxfRecordKind::Spline, "SPLINE"},
    {SxfRecordKind::PointMarker, "POINT_MARKER"},
    {SxfRecordKind::Text, "TEXT"},
    {SxfRecordKind::Label, "LABEL"},
    {SxfRecordKind::Balloon, "BALLOON"},
    {SxfRecordKind::LinearDimension, "LINEAR_DIMENSION"},
    {SxfRecordKind::AngularDimension, "ANGULAR_DIMENSION"},
    {SxfRecordKind::RadiusDimension, "RADIUS_DIMENSION"},
    {SxfRecordKind::DiameterDimension, "DIAMETER_DIMENSION"},
    {SxfRecordKind::FigureLocate, "SFIG_LOCATE"},
    {SxfRecordKind::FillColour, "FILL_AREA_STYLE_COLOUR"},
    {SxfRecordKind::ExternalHatch, "EXTERNALLY_DEFINED_HATCH"},
    {SxfRecordKind::Hatching, "FILL_AREA_STYLE_HATCHING"},
    {SxfRecordKind::Tiles, "FILL_AREA_STYLE_TILES"},
};

} // namespace

SxfRecordKind SxfKindOfTable(int code)
{
    // The cast works because the table kinds head the enum after None: code 3 is UserColour, the
    // third kind. Reordering SXF_RECORD_KINDS would break it.
    return code >= SxfTableLayer && code <= SxfTableTextFont ? static_cast<SxfRecordKind>(code) : SxfRecordKind::None;
}

SxfRecordKind SxfKindOfAssembly(int type)
{
    // No cast is possible here, since the assembly kinds follow the seven tables: Sheet has the
    // enum value 8, outside the assembly types 1 to 3.
    switch (type) {
    case SxfAssemblySheet:
        return SxfRecordKind::Sheet;
    case SxfAssemblyFigure:
        return SxfRecordKind::Figure;
    case SxfAssemblyCurve:
        return SxfRecordKind::Curve;
    default:
        return SxfRecordKind::None;
    }
}

SxfRecordKind SxfKindOfFeatureName(const char* name)
{
    if (name == nullptr)
        return SxfRecordKind::None;
    for (const FeatureName& entry : kFeatureNames)
        if (std::strcmp(entry.name, name) == 0)
            return entry.kind;
    return SxfRecordKind::None;
}

const char* SxfFeatureNameOf(SxfRecordKind kind)
{
    for (const FeatureName& entry : kFeatureNames)
        if (entry.kind == kind)
            return entry.name;
    return nullptr;
}

int SxfTableCodeOf(SxfRecordKind kind)
{
    const int value = static_cast<int>(kind);
    return value >= SxfTableLayer && value <= SxfTableTextFont ? value : 0;
}

int SxfAssemblyTypeOf(SxfRecordKind kind)
{
    switch (kind) {
    case SxfRecordKind::Sheet:
        return SxfAssemblySheet;
    case SxfRecordKind::Figure:
        return SxfAssemblyFigure;
    case SxfRecordKind::Curve:
        return SxfAssemblyCurve;
    default:
        return 0;
    }
}

bool SxfIsFeatureKind(SxfRecordKind kind)
{
    // Line is the first kind after the assemblies, so a new feature must be added to the list
    // behind it.
    return static_cast<int>(kind) >= static_cast<int>(SxfRecordKind::Line);
}

void* SxfNewRecord(SxfRecordKind kind)
{
    switch (kind) {
#define SXF_KIND_NEW(k, type) \
    case SxfRecordKind::k:    \
        return new type();
        SXF_RECORD_KINDS(SXF_KIND_NEW)
#undef SXF_KIND_NEW
    default:
        return nullptr;
    }
}

void* SxfCopyRecord(SxfRecordKind kind, const void* record)
{
    // The null test comes before the switch because the copy dereferences the record.
    if (record == nullptr)
        return nullptr;
    switch (kind) {
#define SXF_KIND_COPY(k, type) \
    case SxfRecordKind::k:     \
        return new type(*static_cast<const type*>(record));
        SXF_RECORD_KINDS(SXF_KIND_COPY)
#undef SXF_KIND_COPY
    default:
        return nullptr;
    }
}

void SxfDeleteRecord(SxfRecordKind kind, void* record)
{
    // Deleting through void* would be undefined, so the kind picks the type whose destructor runs.
    // A null record is harmless.
    switch (kind) {
#define SXF_KIND_DELETE(k, type)         \
    case SxfRecordKind::k:               \
        delete static_cast<type*>(record); \
        break;
        SXF_RECORD_KINDS(SXF_KIND_DELETE)
#undef SXF_KIND_DELETE
    default:
        break;
    }
}

void SxfAssignRecord(SxfRecordKind kind, void* to, const void* from)
{
    // Both pointers are dereferenced without a null test, and the target must already be a
    // constructed record.
    switch (kind) {
#define SXF_KIND_ASSIGN(k, type)                                       \
    case SxfRecordKind::k:                                             \
        *static_cast<type*>(to) = *static_cast<const type*>(from); \
        break;
        SXF_RECORD_KINDS(SXF_KIND_ASSIGN)
#undef SXF_KIND_ASSIGN
    default:
        break;
    }
}
