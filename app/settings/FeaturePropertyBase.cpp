/*
 * Provides the row handling common to all property objects and the three makers that pick an
 * object's class for a feature, a layer or a drawing. A made object starts without rows: ResetRows
 * lets the subclass register them, GetRowValue fills an item for display, ParseItemText reads
 * typed text into an item, and ApplyRowValue validates that item before SetRowValue writes it.
 * Each maker first asks a replaceable function, kept once for the whole program, and falls back to
 * its built-in choice when that function is empty.
 */
#include "FeaturePropertyBase.h"

#include "CircleEllipseFeatureProperties.h"
#include "ComponentGroupFeatureProperties.h"
#include "DimensionFeatureProperties.h"
#include "DoubleParameterItem.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "DrawingFeatureProperty.h"
#include "Hatch2dFeatureProperty.h"
#include "Image2dFeatureProperty.h"
#include "InfiniteLine2dFeatureProperty.h"
#include "IntegerParameterItem.h"
#include "LayerFeatureProperty.h"
#include "LayerFeatureTable.h"
#include "LeadBalloonFeatureProperties.h"
#include "Line2dFeatureProperty.h"
#include "NumberTextReaders.h"
#include "OleObject2dFeatureProperty.h"
#include "ParameterItemBase.h"
#include "PointListFeatureProperties.h"
#include "PointMarker2dFeatureProperty.h"
#include "PointParameterItem.h"
#include "ScaleParameterItem.h"
#include "Text2dFeatureProperty.h"

#include <gp_Pnt2d.hxx>

#include <climits>
#include <cmath>

// Clone depends on this information. A subclass without its own macro reports its nearest
// ancestor's class, and its clone would be an object of that ancestor.
IMPLEMENT_DYNCREATE(FeaturePropertyBase, CObject)

namespace {

// The function object is created on the first call, so it is ready whatever the order of static
// initialisation. It is returned by reference because the setter assigns to it and the maker tests
// and calls it.
FeaturePropertyBase::FeaturePropertyFactory& Factory()
{
    static FeaturePropertyBase::FeaturePropertyFactory factory;
    return factory;
}

FeaturePropertyBase::LayerPropertyFactory& LayerFactory()
{
    static FeaturePropertyBase::LayerPropertyFactory factory;
    return factory;
}

FeaturePropertyBase::DrawingPropertyFactory& DrawingFactory()
{
    static FeaturePropertyBase::DrawingPropertyFactory factory;
    return factory;
}

// Serves plain numbers, lengths and angles alike, so the items of those types have to be
// DoubleParameterItem or derived from it; others are refused. The value is set only after the text
// has been read, which keeps the item as it was on a failure.
int ParseNumber(ParameterItemBase* item, const CString& text)
{
    auto* number = dynamic_cast<DoubleParameterItem*>(item);
    double value = 0.0;
    if (number == nullptr || !EvaluateNumberText(text, value))
        return 0;
    return number->SetValue(value);
}

int ParseInteger(ParameterItemBase* item, const CString& text)
{
    auto* integer = dynamic_cast<IntegerParameterItem*>(item);
    double value = 0.0;
    if (integer == nullptr || !EvaluateNumberText(text, value))
        return 0;
    // Fractions are cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    value = std::trunc(value);
    // The range is tested before the cast because converting a double outside the int range is
    // undefined. Written as a negated "inside" test it also refuses NaN, for which both
    // comparisons are false.
    if (!(value >= static_cast<double>(INT_MIN) && value <= static_cast<double>(INT_MAX)))
        return 0;
    return integer->SetValue(static_cast<int>(value));
}

int ParseScale(ParameterItemBase* item, const CString& text)
{
    auto* scale = dynamic_cast<ScaleParameterItem*>(item);
    double x = 0.0;
    double y = 0.0;
    if (scale == nullptr || !EvaluatePairText(text, x, y))
        return 0;
    return scale->SetScale(x, y);
}

int ParsePoint(ParameterItemBase* item, const CString& text)
{
    auto* target = dynamic_cast<PointParameterItem*>(item);
    gp_Pnt2d point;
    int relative = 0;
    int polar = 0;
    if (target == nullptr || !EvaluatePointText(text, point, relative, polar))
        return 0;
    // A polar point is measured from the origin; "@" means nothing here: rows hold absolute
    // points.
    if (polar) {
        // For a polar point X holds the distance and Y the angle in degrees: 10 at 90 degrees
        // becomes about (0, 10).
        const double angle = point.Y() * M_PI / 180.0;
        point = gp_Pnt2d(point.X() * std::cos(angle), point.X() * std::sin(angle));
    }
    return target->SetPoint(point);
}

} // namespace

// The frame and manager pointers are borrowed; the destructor does not delete them.
FeaturePropertyBase::FeaturePropertyBase()
    : m_kind(KindNone), m_recordID(-1), m_mainFrame(nullptr), m_manager(nullptr)
{
}

FeaturePropertyBase::~FeaturePropertyBase() = default;

int FeaturePropertyBase::GetRowValue(WORD, ParameterItemBase*, int) const
{
    return 0;
}

int FeaturePropertyBase::IsShapeProperty() const
{
    return 0;
}

// The base has no target to compare, so it answers 0 even for the object itself.
int FeaturePropertyBase::IsSameTarget(const FeaturePropertyBase*) const
{
    return 0;
}

// The frame and manager are shared with the source, while the rows are copied as they stand and
// not registered again. An override has to call this and then copy its own binding, or its clones
// stay unbound.
void FeaturePropertyBase::CopyFrom(const FeaturePropertyBase* other)
{
    if (other == nullptr || other == this)
        return;
    m_kind = other->m_kind;
    m_recordID = other->m_recordID;
    m_mainFrame = other->m_mainFrame;
    m_manager = other->m_manager;
    m_rows = other->m_rows;
}

void FeaturePropertyBase::RegisterRows()
{
}

int FeaturePropertyBase::ValidateRowValue(WORD, const ParameterItemBase*) const
{
    return 1;
}

// Answers accepted without writing anything, so a subclass with editable rows has to override it.
int FeaturePropertyBase::SetRowValue(WORD, const ParameterItemBase*)
{
    return 1;
}

void FeaturePropertyBase::OnClearRows()
{
}

int FeaturePropertyBase::CheckNotify(const NotifyInfoBase*)
{
    return 0;
}

int FeaturePropertyBase::ApplyRowValue(WORD rowId, const ParameterItemBase* item)
{
    // SetRowValue is not reached when the validation refuses, but it can still refuse for itself;
    // its answer is passed on.
    if (!ValidateRowValue(rowId, item))
        return 0;
    return SetRowValue(rowId, item);
}

int FeaturePropertyBase::ApplyRowValueAt(int index, const ParameterItemBase* item)
{
    // The test comes before the cast to size_t, where a negative index would turn into a huge one.
    if (index < 0 || index >= GetRowCount())
        return 0;
    return ApplyRowValue(m_rows[static_cast<size_t>(index)].rowId, item);
}

int FeaturePropertyBase::FindRowIndex(WORD rowId) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].rowId == rowId)
            return static_cast<int>(i);
    }
    return -1;
}

FeaturePropertyBase* FeaturePropertyBase::Clone() const
{
    // The run-time class builds an empty object with its default constructor; the virtual CopyFrom
    // then gives it the binding and the rows.
    CObject* object = GetRuntimeClass()->CreateObject();
    auto* copy = dynamic_cast<FeaturePropertyBase*>(object);
    // Reached when nothing could be created or the object is no property object; deleting null
    // does nothing.
    if (copy == nullptr) {
        delete object;
        return nullptr;
    }
    copy->CopyFrom(this);
    return copy;
}

void FeaturePropertyBase::ResetRows()
{
    // AddRow appends, so without this a second call would list each row twice. The clear hook is
    // not run here, only in ClearRows.
    m_rows.clear();
    RegisterRows();
}

void FeaturePropertyBase::ClearRows()
{
    // The hook runs first so that an override can still see the rows.
    OnClearRows();
    m_rows.clear();
}

int FeaturePropertyBase::ParseItemText(ParameterItemBase* item, const CString& text)
{
    if (item == nullptr)
        return 0;
    const int type = item->GetType();
    // The type is checked before the text, so that an empty text does not clear an item whose type
    // takes no typed text, such as a list.
    switch (type) {
    case ParameterItemTypeDouble:
    case ParameterItemTypeLength:
    case ParameterItemTypeAngle:
    case ParameterItemTypeInteger:
    case ParameterItemTypeScale:
    case ParameterItemTypePoint:
        break;
    default:
        return 0;
    }
    if (text.IsEmpty()) {
        item->Clear();
        return 1;
    }
    switch (type) {
    case ParameterItemTypeInteger:
        return ParseInteger(item, text);
    case ParameterItemTypeScale:
        return ParseScale(item, text);
    case ParameterItemTypePoint:
        return ParsePoint(item, text);
    // Double, length and angle are what remains of the six types let through above.
    default:
        return ParseNumber(item, text);
    }
}

FeaturePropertyBase* FeaturePropertyBase::CreateFeatureProperty(Draw2dDocument* document, long recordId)
{
    if (document == nullptr)
        return nullptr;
    // A function that has been set takes over completely: the record is not looked up and its
    // answer, null included, is returned as it is.
    if (Factory())
        return Factory()(document, recordId);
    const Feature2dBase* feature = nullptr;
    try {
        feature = document->GetFeature(static_cast<int>(recordId));
    } catch (CInvalidArgException* e) {
        // MFC exceptions are thrown as pointers and freed with Delete. The feature stays null, so
        // a rejected id ends like a record without a feature.
        e->Delete();
    }
    if (feature == nullptr)
        return nullptr;
    // One class per feature type, each on ShapeFeaturePropertyBase; the classes of further types
    // join this switch. A type without one gives null.
    switch (feature->GetFeatureType()) {
    case FeatureTypePointMarker:
        return new PointMarker2dFeatureProperty(document, recordId);
    case FeatureTypeLine:
        return new Line2dFeatureProperty(document, recordId);
    case FeatureTypePolyline:
        return new Polyline2dFeatureProperty(document, recordId);
    case FeatureTypeCircle:
        return new Circle2dFeatureProperty(document, recordId);
    case FeatureTypeArc:
        return new Arc2dFeatureProperty(document, recordId);
    case FeatureTypeEllipse:
        return new Ellipse2dFeatureProperty(document, recordId);
    case FeatureTypeEllipseArc:
        return new EllipseArc2dFeatureProperty(document, recordId);
    case FeatureTypeBSplineCurve:
        return new BSplineCurve2dFeatureProperty(document, recordId);
    // Both kinds of infinite line share one class, as linear and parallel dimensions do further
    // down.
    case FeatureTypeInfiniteLine:
    case FeatureTypeSemiInfiniteLine:
        return new InfiniteLine2dFeatureProperty(document, recordId);
    case FeatureTypeText:
        return new Text2dFeatureProperty(document, recordId);
    case FeatureTypeLead:
        return new Lead2dFeatureProperty(document, recordId);
    case FeatureTypeBalloon:
        return new Balloon2dFeatureProperty(document, recordId);
    case FeatureTypeLinearDimension:
    case FeatureTypeParallelDimension:
        return new LinearDimension2dFeatureProperty(document, recordId);
    case FeatureTypeRadiusDimension:
        return new RadiusDimension2dFeatureProperty(document, recordId);
    case FeatureTypeDiameterDimension:
        return new DiameterDimension2dFeatureProperty(document, recordId);
    case FeatureTypeAngularDimension:
        return new AngularDimension2dFeatureProperty(document, recordId);
    case FeatureTypeArcDimension:
        return new ArcDimension2dFeatureProperty(document, recordId);
    case FeatureTypeHatch:
        return new Hatch2dFeatureProperty(document, recordId);
    case FeatureTypeImage:
        return new Image2dFeatureProperty(document, recordId);
    case FeatureTypeOleObject:
        return new OleObject2dFeatureProperty(document, recordId);
    case FeatureTypeDrawGroup:
        return new DrawGroup2dFeatureProperty(document, recordId);
    case FeatureTypeDrawComponent:
        return new DrawComponent2dFeatureProperty(document, recordId);
    default:
        return nullptr;
    }
}

void FeaturePropertyBase::SetFeaturePropertyFactory(FeaturePropertyFactory factory)
{
    Factory() = std::move(factory);
}

FeaturePropertyBase* FeaturePropertyBase::CreateLayerFeatureProperty(Draw2dDocument* document, long layerId)
{
    if (document == nullptr)
        return nullptr;
    if (LayerFactory())
        return LayerFactory()(document, layerId);
    const LayerFeatureTable* layers = document->GetLayerTable();
    // The id is checked here because the constructor is given only the number; an unknown id
    // yields null and not an object without a target.
    if (layers == nullptr || !layers->IsExistLayerID(layerId))
        return nullptr;
    return new LayerFeatureProperty(document, layerId);
}

void FeaturePropertyBase::SetLayerFeaturePropertyFactory(LayerPropertyFactory factory)
{
    LayerFactory() = std::move(factory);
}

FeaturePropertyBase* FeaturePropertyBase::CreateDrawingFeatureProperty(Draw2dDocument* document, int drawingId)
{
    if (document == nullptr)
        return nullptr;
    if (DrawingFactory())
        return DrawingFactory()(document, drawingId);
    // The lookup rejects unknown ids. The constructor takes just the id from the drawing, so the
    // pointer is not needed after this call.
    const DrawingFeatureBase* drawing = document->GetDrawingFeatureByID(drawingId);
    return drawing != nullptr ? new DrawingFeatureProperty(document, drawing) : nullptr;
}

void FeaturePropertyBase::SetDrawingFeaturePropertyFactory(DrawingPropertyFactory factory)
{
    // Each maker has its own function, so replacing this one leaves the feature and layer makers
    // as they are.
    DrawingFactory() = std::move(factory);
}
