/*
 * Collects the sub-inputs from which a length, angle or point is worked out, and supports both the
 * preview and the delivery of the result. ResetSubParameters drops the old items and lets the
 * virtual SetUpParameters add new ones. While inputs are still empty, GetSubValue asks the nested
 * modifier for a value or else takes the pointer's, and GetFilledPoint reads only what has been
 * entered. Command, index and target item come from the modifier's own command first and otherwise
 * through its parent. The items are owned raw pointers, freed by DeleteSubParameters, which Finish
 * and the destructor both call.
 */
#include "ParameterModifierBase.h"

#include "CommandBase.h"
#include "CommandManager.h"
#include "Cp932.h"
#include "DoubleParameterItem.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Feature2dBase.h"
#include "FeatureParameterItem.h"
#include "GeometryTool.h"
#include "MeasureTool.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "Polyline2dFeature.h"
#include "Rubberband.h"

IMPLEMENT_DYNCREATE(ParameterModifierBase, CObject)
IMPLEMENT_DYNCREATE(LengthParameterModifierBase, ParameterModifierBase)
IMPLEMENT_DYNCREATE(AngleParameterModifierBase, ParameterModifierBase)
IMPLEMENT_DYNCREATE(PointParameterModifierBase, ParameterModifierBase)

namespace {

// The preview colour as a Windows colour value: pure green.
constexpr COLORREF kPreviewColor = 65280;

} // namespace

ParameterModifierBase::ParameterModifierBase()
    : ParameterModifierBase(nullptr, nullptr, -1)
{
}

// No sub-inputs are added here, because a virtual call from this constructor would not reach a
// derived SetUpParameters. ResetSubParameters does it once the object is complete.
ParameterModifierBase::ParameterModifierBase(CommandManager* manager, CommandBase* command, int parameterIndex)
    : m_manager(manager),
      m_command(command),
      m_parent(nullptr),
      m_parameterIndex(parameterIndex),
      m_code(0),
      m_currentSubParameter(-1),
      m_nestedIndex(-1),
      m_rubberband(std::make_unique<Rubberband>())
{
}

ParameterModifierBase::~ParameterModifierBase()
{
    m_rubberband.reset();
    m_nested.reset();
    // The vector holds plain pointers and would not free the items itself.
    DeleteSubParameters();
}

void ParameterModifierBase::SetCodeAndName(int code, const char* utf8Name)
{
    m_code = code;
    m_name = CStringFromUtf8(utf8Name);
}

// --- Virtual defaults ----------------------------------------------------------------------

int ParameterModifierBase::GetParameterPoint(int index, gp_Pnt2d& point)
{
    const ParameterItemBase* item = GetSubParameter(index);
    // An unset base-point id is stored as -1 but returned as a WORD, so the comparison is with
    // 0xFFFF; a test for -1 would never match.
    if (item == nullptr || item->GetBasePointItemId() == 0xFFFF)
        return 0;
    const ParameterItemBase* base = GetSubParameterById(item->GetBasePointItemId());
    if (base == nullptr || base->IsEmpty())
        return 0;
    // The type code alone selects the cast, so an item's code and its class must agree.
    if (base->GetType() == ParameterItemTypePoint)
        return static_cast<const PointParameterItem*>(base)->GetPoint(point);
    if (base->GetType() == ParameterItemTypePointArray)
        return static_cast<const PointArrayParameterItem*>(base)->GetLastPoint(point);
    return 0;
}

int ParameterModifierBase::GetCurrentValue(ParameterItemBase*)
{
    return 0;
}

void ParameterModifierBase::CopyFrom(const ParameterModifierBase* other)
{
    if (other == nullptr || other == this)
        return;
    m_manager = other->m_manager;
    m_code = other->m_code;
    m_name = other->m_name;
    m_currentSubParameter = other->m_currentSubParameter;
    DeleteSubParameters();
    // Each item is cloned, so the two modifiers never own the same pointer. Manager, command and
    // parent are only referred to and are copied as they stand.
    for (const ParameterItemBase* item : other->m_subParameters)
        AddSubParameter(item);
    m_nestedIndex = other->m_nestedIndex;
    m_nested.reset();
    if (other->m_nested) {
        // Creating through the runtime class gives the copy the same derived type as the original.
        // An object that turns out not to be a modifier is deleted, and no nested modifier is set.
        CObject* made = other->m_nested->GetRuntimeClass()->CreateObject();
        auto* nested = dynamic_cast<ParameterModifierBase*>(made);
        if (nested == nullptr) {
            delete made;
        } else {
            nested->CopyFrom(other->m_nested.get());
            // This must follow CopyFrom, which has just copied the other chain's parent pointer.
            // In the reverse order the nested copy would look up its command and target item
            // through the other chain.
            nested->m_parent = this;
            m_nested.reset(nested);
        }
    }
    m_command = other->m_command;
    m_parent = other->m_parent;
    m_parameterIndex = other->m_parameterIndex;
}

int ParameterModifierBase::CheckParameter(int, ParameterItemBase*)
{
    return 1;
}

int ParameterModifierBase::Execute(int, ParameterItemBase*)
{
    return 2;
}

void ParameterModifierBase::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
}

// --- The chain -----------------------------------------------------------------------------

CommandBase* ParameterModifierBase::GetCommand() const
{
    const ParameterModifierBase* modifier = this;
    // The nearest modifier with a command wins. When the topmost one has none either, the result
    // is null.
    while (modifier->m_command == nullptr && modifier->m_parent != nullptr)
        modifier = modifier->m_parent;
    return modifier->m_command;
}

int ParameterModifierBase::GetParameterIndex() const
{
    // The own command takes precedence over the parent. GetTargetItem uses the same order, so that
    // the index and the item describe the same parameter.
    if (m_command != nullptr)
        return m_parameterIndex;
    if (m_parent != nullptr)
        return m_parent->GetCurrentSubParameter();
    return -1;
}

ParameterModifierBase* ParameterModifierBase::GetActiveModifier()
{
    ParameterModifierBase* modifier = this;
    while (modifier->m_nested)
        modifier = modifier->m_nested.get();
    return modifier;
}

void ParameterModifierBase::DrawPreviewChain(const CPoint& cursor, const gp_Pnt2d& worldPoint,
    const gp_Pnt2d& localPoint, UINT keyFlags)
{
    if (m_nested)
        m_nested->DrawPreviewChain(cursor, worldPoint, localPoint, keyFlags);
    DrawPreview(cursor, worldPoint, localPoint, keyFlags);
}

// --- Sub-inputs ----------------------------------------------------------------------------

ParameterItemBase* ParameterModifierBase::GetSubParameter(int index) const
{
    if (index < 0 || index >= GetSubParameterCount())
        return nullptr;
    return m_subParameters[static_cast<size_t>(index)];
}

void ParameterModifierBase::SetCurrentSubParameter(int index)
{
    if (index == -1 || (index >= 0 && index < GetSubParameterCount()))
        m_currentSubParameter = index;
}

int ParameterModifierBase::FindSubParameter(int id) const
{
    for (int i = 0; i < GetSubParameterCount(); ++i) {
        // Base-point ids arrive here cut to 16 bits, so both sides are masked: 0x10005 finds an
        // item with id 5. With duplicate ids the lowest index wins.
        if ((m_subParameters[static_cast<size_t>(i)]->GetId() & 0xFFFF) == (id & 0xFFFF))
            return i;
    }
    return -1;
}

ParameterItemBase* ParameterModifierBase::GetSubParameterById(int id) const
{
    // An unknown id gives the index -1, which GetSubParameter answers with null.
    return GetSubParameter(FindSubParameter(id));
}

int ParameterModifierBase::FindFirstEmptyEditable() const
{
    for (int i = 0; i < GetSubParameterCount(); ++i) {
        const ParameterItemBase* item = m_subParameters[static_cast<size_t>(i)];
        if (item->IsEmpty() && item->IsEditable())
            return i;
    }
    return -1;
}

int ParameterModifierBase::GetPointInputIndex() const
{
    if (const ParameterItemBase* current = GetSubParameter(m_currentSubParameter)) {
        // The current sub-input is taken even when it is already filled, so a click can replace
        // its value. The scan below considers only empty items.
        if (current->GetType() == ParameterItemTypePoint || current->GetType() == ParameterItemTypeFeature)
            return m_currentSubParameter;
    }
    for (int i = 0; i < GetSubParameterCount(); ++i) {
        const ParameterItemBase* item = m_subParameters[static_cast<size_t>(i)];
        if (!item->IsEmpty())
            continue;
        if (item->GetType() == ParameterItemTypeFeature)
            return i;
        // An empty point item without pointer input is passed over here, although it is accepted
        // above when it is the current one.
        if (item->GetType() == ParameterItemTypePoint && static_cast<const PointParameterItem*>(item)->IsPointerInput())
            return i;
    }
    return -1;
}

int ParameterModifierBase::GetSubValue(int index, ParameterItemBase* out)
{
    const ParameterItemBase* item = GetSubParameter(index);
    if (item == nullptr || out == nullptr)
        return 0;
    // The copy is made even when the item is empty, so that out has its id, flags and settings
    // before a value is put in. CopyFrom ignores an item of another class, and the casts below
    // follow the type of item, so out must be of the same class.
    out->CopyFrom(item);
    if (!item->IsEmpty())
        return 1;
    // The nested modifier's answer is final for its sub-input: when it returns 0, the pointer is
    // not tried.
    if (m_nested && m_nestedIndex == index)
        return m_nested->GetCurrentValue(out);
    if (m_manager == nullptr)
        return 0;
    switch (item->GetType()) {
    case ParameterItemTypePoint:
        return static_cast<PointParameterItem*>(out)->SetPoint(m_manager->GetCursorLocalPoint());
    case ParameterItemTypeFeature: {
        const int underCursor = m_manager->GetFeatureUnderCursor();
        if (underCursor < 0)
            return 0;
        return static_cast<FeatureParameterItem*>(out)->SetFeature(underCursor, m_manager->GetCursorWorldPoint());
    }
    default:
        return 0;
    }
}

int ParameterModifierBase::GetSubValueById(int id, ParameterItemBase* out)
{
    const int index = FindSubParameter(id);
    return index < 0 ? 0 : GetSubValue(index, out);
}

int ParameterModifierBase::GetSubPoint(int index, gp_Pnt2d& point)
{
    PointParameterItem value;
    const ParameterItemBase* item = GetSubParameter(index);
    // The type is checked before GetSubValue runs, because the local value is a point item and may
    // only receive one.
    if (item == nullptr || item->GetType() != ParameterItemTypePoint || !GetSubValue(index, &value))
        return 0;
    return value.GetPoint(point);
}

ParameterItemBase* ParameterModifierBase::GetTargetItem() const
{
    if (m_command != nullptr) {
        if (m_parameterIndex < 0 || m_parameterIndex >= m_command->GetParameterCount())
            return nullptr;
        return m_command->GetParameterItem(m_parameterIndex);
    }
    // With no current sub-input in the parent, the index is -1 and the result is null.
    if (m_parent != nullptr)
        return m_parent->GetSubParameter(m_parent->GetCurrentSubParameter());
    return nullptr;
}

void ParameterModifierBase::AddSubParameter(const ParameterItemBase* item)
{
    if (item == nullptr)
        return;
    // An item that cannot be cloned, such as one with type code 0, is not appended, and the items
    // added after it get an index one lower.
    if (ParameterItemBase* copy = item->Clone())
        m_subParameters.push_back(copy);
}

void ParameterModifierBase::DeleteSubParameters()
{
    for (ParameterItemBase* item : m_subParameters)
        delete item;
    m_subParameters.clear();
    // An index kept from before would point outside the emptied list.
    m_currentSubParameter = -1;
}

void ParameterModifierBase::ResetSubParameters()
{
    DeleteSubParameters();
    SetUpParameters();
}

void ParameterModifierBase::Finish()
{
    if (m_nested)
        m_nested->Finish();
    // OnFinish runs before the deletion, so an override can still read the sub-inputs.
    OnFinish();
    DeleteSubParameters();
}

int ParameterModifierBase::DrawPreviewLine(const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    Draw2dView* view = m_manager ? m_manager->GetDraw2dView() : nullptr;
    // A preview that cannot be drawn is not an error, so the answer is 1 here too. EndDraw is
    // reached only after BeginDraw has succeeded.
    if (view == nullptr || !m_rubberband->BeginDraw(view, m_manager->GetDraw2dDocument()))
        return 1;
    m_rubberband->DrawLine(kPreviewColor, p1, p2);
    m_rubberband->EndDraw();
    return 1;
}

gp_Pnt2d ParameterModifierBase::ToWorld(const gp_Pnt2d& local) const
{
    gp_Pnt2d world = local;
    if (m_manager)
        m_manager->ConvertPointLocalToWorld(local, world);
    return world;
}

int ParameterModifierBase::DeliverNumber(ParameterItemBase* out, double value)
{
    // The cast also turns away a null item, which leaves nothing to write.
    auto* number = dynamic_cast<DoubleParameterItem*>(out);
    if (number != nullptr)
        number->SetValue(value);
    return 1;
}

int ParameterModifierBase::DeliverPoint(ParameterItemBase* out, const gp_Pnt2d& point)
{
    if (out == nullptr)
        return 1;
    if (out->GetType() == ParameterItemTypePoint) {
        static_cast<PointParameterItem*>(out)->SetPoint(point);
    } else if (out->GetType() == ParameterItemTypePointArray) {
        auto* list = static_cast<PointArrayParameterItem*>(out);
        // A finished list takes no further points; the call still answers 1.
        if (!list->IsFinished())
            list->AddPoint(point);
    }
    return 1;
}

void ParameterModifierBase::AddPointSubParameter(int id, const char* utf8Name, int basePointId)
{
    PointParameterItem item;
    item.SetId(id);
    item.SetName(CStringFromUtf8(utf8Name));
    // A negative id leaves the item with its initial mark for no base point.
    if (basePointId >= 0)
        item.SetBasePointItemId(basePointId);
    AddSubParameter(&item);
}

void ParameterModifierBase::AddLengthSubParameter(int id, const char* utf8Name)
{
    LengthParameterItem item;
    item.SetId(id);
    item.SetName(CStringFromUtf8(utf8Name));
    AddSubParameter(&item);
}

void ParameterModifierBase::AddFeatureSubParameter(int id, const char* utf8Name, DWORD featureFilter)
{
    FeatureParameterItem item;
    item.SetId(id);
    item.SetName(CStringFromUtf8(utf8Name));
    item.SetFeatureFilter(featureFilter);
    AddSubParameter(&item);
}

int ParameterModifierBase::GetFilledPoint(int index, gp_Pnt2d& point) const
{
    const ParameterItemBase* item = GetSubParameter(index);
    if (item == nullptr || item->IsEmpty() || item->GetType() != ParameterItemTypePoint)
        return 0;
    return static_cast<const PointParameterItem*>(item)->GetPoint(point);
}

void ParameterModifierBase::DrawPreviewBetween(int first, int second, const gp_Pnt2d& localPoint)
{
    // Both ends start at the pointer, and a filled sub-input overwrites its own end. With the
    // first point at (10,5), the second empty and the pointer at (30,5), the line runs from (10,5)
    // to (30,5) before conversion to paper coordinates. With both empty it has no length.
    gp_Pnt2d a = localPoint;
    gp_Pnt2d b = localPoint;
    GetFilledPoint(first, a);
    GetFilledPoint(second, b);
    DrawPreviewLine(ToWorld(a), ToWorld(b));
}

int ParameterModifierBase::MeasurePickedFeature(const ParameterItemBase* pick, int angle, double& value) const
{
    // Set before the checks, so every failure code comes with a value of 0.
    value = 0.0;
    const auto* feature = dynamic_cast<const FeatureParameterItem*>(pick);
    int id = -1;
    gp_Pnt2d pickPoint;
    if (feature == nullptr || !feature->GetFeatureID(id) || !feature->GetPickPoint(pickPoint))
        return 2;
    const Draw2dDocument* document = m_manager ? m_manager->GetDraw2dDocument() : nullptr;
    const Feature2dBase* stored = document ? document->GetFeature(id) : nullptr;
    if (stored == nullptr)
        return 3;
    const CommandBase* command = GetCommand();
    // The measurement is made on a copy converted to the active drawing, so the stored feature
    // stays untouched. The copy belongs to this method and must be deleted once it has been
    // measured.
    Feature2dBase* copy = command ? command->ConvertFeatureToActiveDrawing(document->GetParentDrawingFeature(id), stored) : nullptr;
    if (copy == nullptr)
        return 4;
    if (copy->GetFeatureType() == FeatureTypePolyline) {
        // The pick point is in paper coordinates and the copy's points are in those of the active
        // drawing. Without the conversion the nearest segment would be sought from the wrong
        // place.
        gp_Pnt2d local = pickPoint;
        m_manager->ConvertPointWorldToLocal(pickPoint, local);
        const TColgp_SequenceOfPnt2d& points = static_cast<const Polyline2dFeature*>(copy)->GetPointArray();
        const int segment = GeometryTool::GetNearestSegment(points, local);
        if (segment >= 0) {
            // Segments count from 0 but the sequence counts from 1, so segment 0 lies between
            // Value(1) and Value(2), and segment 2 between Value(3) and Value(4).
            const gp_Pnt2d& start = points.Value(segment + 1);
            const gp_Pnt2d& end = points.Value(segment + 2);
            value = angle ? MeasureTool::GetAngle(start, end) : start.Distance(end);
        }
    } else {
        value = angle ? MeasureTool::GetFeatureAngle(copy, 0) : MeasureTool::GetFeatureLength(copy);
    }
    delete copy;
    return 1;
}
