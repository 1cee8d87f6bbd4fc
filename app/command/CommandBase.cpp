/*
 * Keeps the state shared by interactive drawing commands: an owned list of parameters, the index
 * that is current and the index that takes picks, at most one outer modifier, the track points,
 * and the rubber band and drag helpers. SetUp makes the helpers before a subclass adds its
 * parameters, and CleanUp runs OnEnd before dropping them. Values come in from the selection
 * through TakeSelection and are read through GetParameterValue, which falls back from the stored
 * value to the modifier and then to the cursor. Apart from the instances, a static table of
 * selection tests decides whether a command kind can run on the current selection.
 */
#include "CommandBase.h"

#include "CommandManager.h"
#include "AngleParameterModifiers.h"
#include "CommandParameter.h"
#include "Drag.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureListParameterItem.h"
#include "FeatureParameterItem.h"
#include "FeatureSequenceListParameterItem.h"
#include "LengthParameterModifiers.h"
#include "MultiParameterItem.h"
#include "NotifyInfo.h"
#include "PointArrayParameterItem.h"
#include "PointParameterModifiers.h"
#include "PointParameterItem.h"
#include "Rubberband.h"
#include "SelectionManager.h"

#include <cmath>
#include <map>

IMPLEMENT_DYNCREATE(CommandBase, CObject)

namespace {

constexpr COLORREF kRubberbandColor = RGB(0, 255, 0);

// The map is built on the first call, so a command class can register its test from a static
// initialiser in another source file without depending on the order of initialisation.
std::map<int, CommandBase::SelectionTest>& SelectionTests()
{
    static std::map<int, CommandBase::SelectionTest> tests;
    return tests;
}

// The kinds whose selection test belongs to their command class.
bool DispatchesToClass(int kind)
{
    // SetSelectionTest consults this list before it stores a test. A kind that is neither listed
    // here nor answered directly by CanExecuteWithSelection can get no test, so that method gives
    // 0 for it.
    switch (kind) {
    case 18:
    case 150:
    case 151:
    case 152:
    case 153:
    case 154:
    case 155:
    case 156:
    case 157:
    case 161:
    case 350:
    case 360:
    case 361:
    case 380:
    case 390:
    case 400:
    case 410:
    case 420:
    case 428:
    case 429:
    case 430:
    case 440:
    case 441:
    case 501:
    case 502:
        return true;
    default:
        return false;
    }
}

// The caller must already know that the item's type is ParameterItemTypeMulti, since the cast is
// not checked. One of the two input bits is enough, so an item that allows points but no features
// also gives 1.
int AllowsPointOrFeature(const ParameterItemBase* item)
{
    const auto* multi = static_cast<const MultiParameterItem*>(item);
    return (multi->GetAllowedInput() & (MultiParameterInputPoint | MultiParameterInputFeature)) != 0 ? 1 : 0;
}

} // namespace

// An index of -1 means no parameter, because 0 would name the first one. Runtime creation passes
// no arguments, so manager, kind and name arrive later through SetCreationData, and the rubber
// band and drag pointers stay null until SetUp.
CommandBase::CommandBase()
    : m_manager(nullptr),
      m_kind(0),
      m_currentParameter(-1),
      m_pointerInputParameter(-1),
      m_clearSelection(1),
      m_startedWithSelection(0),
      m_rememberParameters(1),
      m_modifierParameter(-1),
      m_modifier(nullptr)
{
}

// The array holds raw pointers, so the parameters have to be deleted explicitly. The modifier gets
// its Finish call while they still exist.
CommandBase::~CommandBase()
{
    DetachModifier();
    ClearParameters();
}

void CommandBase::SetCreationData(CommandManager* manager, int kind, const CString& name)
{
    m_manager = manager;
    m_kind = kind;
    m_name = name;
}

// Null until SetCreationData has supplied a manager, which is why the drawing helpers test the
// result before they use it.
Draw2dDocument* CommandBase::GetDocument() const
{
    return m_manager ? m_manager->GetDraw2dDocument() : nullptr;
}

// --- Default reactions ---------------------------------------------------------------------

int CommandBase::TakeSelection(Draw2dDocument* document)
{
    SelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
    if (selection == nullptr || selection->IsSelectionEmpty())
        return 0;
    CDWordArray ids;
    selection->GetSelectedFeatureList(ids);
    // The first feature or group item that takes a selection decides the outcome. Once it has been
    // tried the method returns, even if the item refused, and later parameters are not offered the
    // selection. Items of other types, and those that do not take a selection, are passed over.
    for (int i = 0; i < GetParameterCount(); ++i) {
        ParameterItemBase* item = GetParameterItem(i);
        if (item == nullptr)
            continue;
        int taken = 0;
        if (item->GetType() == ParameterItemTypeFeature) {
            auto* feature = static_cast<FeatureParameterItem*>(item);
            if (!feature->TakesSelection())
                continue;
            // SetFeature wants a pick point along with the id, so a single feature is filled only
            // when the first selection group was selected by point. With another mode, or with no
            // group, the parameter gets nothing and the method returns 0.
            if (selection->GetSelectionGroupCount() > 0 && selection->GetSelectionGroupSelectShapeMode(0) == FeatureSelectShapePoint) {
                CDWordArray group;
                selection->GetSelectionGroup(0, group);
                const int id = group.GetSize() > 0 ? static_cast<int>(group[0]) : -1;
                const TColgp_SequenceOfPnt2d& points = selection->GetSelectionGroupPointList(0);
                // The id is -1 for an empty group; testing it first keeps that value out of the
                // document lookups.
                if (id >= 0 && feature->IsAcceptableFeatureType(document->GetFeatureType(id)) && (!feature->IsEditableOnly() || document->IsFeatureEditable(id))) {
                    const gp_Pnt2d pick = points.IsEmpty() ? gp_Pnt2d(0, 0) : points.First();
                    taken = feature->SetFeature(id, pick);
                }
            }
        } else if (item->GetType() == ParameterItemTypeFeatureGroup) {
            auto* group = static_cast<FeatureGroupParameterItem*>(item);
            if (!group->TakesSelection())
                continue;
            CDWordArray kept;
            // Walking backwards and inserting at the front keeps the order of the selection. With
            // ids 7, 9 and 12 where 9 is refused, 12 goes in first and 7 is put before it, giving
            // 7, 12.
            for (INT_PTR k = ids.GetSize() - 1; k >= 0; --k) {
                const int id = static_cast<int>(ids[k]);
                const int type = document->GetFeatureType(id);
                const DWORD filter = group->GetFeatureFilter();
                // A temporary feature item is used for its type test, so a group filter is judged
                // by the same rule as the filter of a single feature.
                FeatureParameterItem probe;
                probe.SetFeatureFilter(filter);
                if (!probe.IsAcceptableFeatureType(type))
                    continue;
                if (group->IsEditableOnly() && !document->IsFeatureEditable(id))
                    continue;
                kept.InsertAt(0, static_cast<DWORD>(id));
            }
            if (kept.GetSize() > 0)
                taken = group->ReplaceIds(kept);
        } else {
            continue;
        }
        if (taken) {
            m_startedWithSelection = 1;
            return 1;
        }
        return 0;
    }
    return 0;
}

// The point comes from another parameter: the item at the index names it by id, and 0xFFFF means
// that it names none. A point item gives its position, a point array its last point. The result is
// 0, with the point not written, when the base is not named, not found, empty or of another type.
int CommandBase::GetParameterPoint(int index, gp_Pnt2d& point)
{
    const ParameterItemBase* item = GetParameterItem(index);
    if (item == nullptr || item->GetBasePointItemId() == 0xFFFF)
        return 0;
    const ParameterItemBase* base = GetParameterItemById(item->GetBasePointItemId());
    if (base == nullptr || base->IsEmpty())
        return 0;
    if (base->GetType() == ParameterItemTypePoint)
        return static_cast<const PointParameterItem*>(base)->GetPoint(point);
    if (base->GetType() == ParameterItemTypePointArray)
        return static_cast<const PointArrayParameterItem*>(base)->GetLastPoint(point);
    return 0;
}

void CommandBase::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
}

// Track points and drag data describe the state before the switch, so both are dropped. The drag
// helper is tested because it does not exist before SetUp.
void CommandBase::OnDocumentDeactivate(Draw2dDocument*)
{
    ClearTrackPoints();
    if (m_drag)
        m_drag->ClearDragData();
}

// The kind must be tested first, since it is what makes the cast to UpdatedDrawingInfo valid.
// Activation goes through the virtual OnDrawingActivated, so an override sees it; the change codes
// drop the drag data but keep the track points.
void CommandBase::OnDocumentNotify(NotifyInfoBase* notice)
{
    if (notice == nullptr || notice->m_kind != NotifyInfoKindDrawing)
        return;
    auto* drawing = static_cast<UpdatedDrawingInfo*>(notice);
    // The second test is a range, so it depends on the order of the enumerators: a code placed
    // between CodeChanged and CodeOrderReplaced is treated as a change too.
    if (drawing->m_code == UpdatedDrawingInfo::CodeActivated)
        OnDrawingActivated(drawing->m_drawing, drawing->m_reserved);
    else if (drawing->m_code >= UpdatedDrawingInfo::CodeChanged && drawing->m_code <= UpdatedDrawingInfo::CodeOrderReplaced && m_drag)
        m_drag->ClearDragData();
}

void CommandBase::OnViewChanged()
{
    ClearTrackPoints();
    if (m_drag)
        m_drag->ClearDragData();
}

void CommandBase::OnFeaturesRemoved()
{
    ClearTrackPoints();
    if (!m_drag)
        return;
    // Copies are matched by record id and not by pointer. Without a document the ids cannot be
    // checked, so no copy is removed, but the drag data is still cleared below.
    if (const Draw2dDocument* document = GetDocument()) {
        m_drag->RemoveFeatures([document](const DrawingFeatureBase*, const Feature2dBase* copy) {
            return IsRemovedFeature(document, copy->GetRecordID()) != 0;
        });
    }
    m_drag->ClearDragData();
}

// An id that the document does not know counts as removed, and so does one that it knows but marks
// as deleted. Since -1 gives 0, a drag copy without a record survives the filter in
// OnFeaturesRemoved.
int CommandBase::IsRemovedFeature(const Draw2dDocument* document, int recordID)
{
    if (document == nullptr || recordID == -1)
        return 0;
    return !document->IsFeatureRecordID(recordID) || document->IsDeletedFeature(recordID) ? 1 : 0;
}

void CommandBase::OnDrawingActivated(const DrawingFeatureBase*, int)
{
    ClearTrackPoints();
    if (m_drag)
        m_drag->ClearDragData();
}

// Selects through the manager when there is one and sets the index directly otherwise. Apart from
// -1, the answer is the result of that call and not the index of the parameter.
int CommandBase::ResetForRepeat()
{
    const int index = FindFirstEmptyParameter();
    if (index < 0)
        return -1;
    return m_manager ? m_manager->SelectParameter(index) : SetCurrentParameter(index);
}

// --- Parameters ----------------------------------------------------------------------------

void CommandBase::CheckIndex(int index) const
{
    // With no parameters every index raises. Methods that answer 0 to a bad index, such as
    // RemoveParameter and SetCurrentParameter, test the range themselves and do not call this.
    if (index < 0 || index >= GetParameterCount())
        AfxThrowInvalidArgException();
}

// The command takes ownership and later calls delete, so the parameter must come from new and the
// caller must not free it. Null is ignored because GetParameterItem uses the stored pointer
// without a test.
void CommandBase::AddParameter(CommandParameter* parameter)
{
    if (parameter != nullptr)
        m_parameters.Add(parameter);
}

// An index out of range is moved to the nearest end and not refused: with three parameters, -2
// inserts at 0 and 9 appends at 3. Ownership passes as in AddParameter.
void CommandBase::InsertParameter(int index, CommandParameter* parameter)
{
    if (parameter == nullptr)
        return;
    if (index < 0)
        index = 0;
    if (index > GetParameterCount())
        index = GetParameterCount();
    m_parameters.InsertAt(index, parameter);
}

// A modifier working on this parameter is ended first, since it would otherwise outlive the
// parameter it serves. Later parameters move down by one, so indices that a caller kept for them
// no longer fit.
int CommandBase::RemoveParameter(int index)
{
    if (index < 0 || index >= GetParameterCount())
        return 0;
    if (IsModifierOnParameter(index))
        DetachModifier();
    delete m_parameters[index];
    m_parameters.RemoveAt(index);
    return 1;
}

// CObArray frees only its own storage, so the objects are deleted one by one; the virtual
// destructor of CObject makes this correct through the base pointer. Pointers taken earlier from
// GetParameter are dangling afterwards.
void CommandBase::ClearParameters()
{
    for (INT_PTR i = 0; i < m_parameters.GetSize(); ++i)
        delete m_parameters[i];
    m_parameters.RemoveAll();
}

// The downcast is not checked at run time. It relies on the array being filled with
// CommandParameter objects only, which the typed parameters of AddParameter and InsertParameter
// ensure.
CommandParameter* CommandBase::GetParameter(int index) const
{
    CheckIndex(index);
    return static_cast<CommandParameter*>(m_parameters[index]);
}

ParameterItemBase* CommandBase::GetParameterItem(int index) const
{
    return GetParameter(index)->GetCurrentItem();
}

// A parameter without a current item raises the same exception as a bad index, so a returned
// number is a real id between 0 and 65535.
int CommandBase::GetParameterItemId(int index) const
{
    const ParameterItemBase* item = GetParameterItem(index);
    if (item == nullptr)
        AfxThrowInvalidArgException();
    return item->GetId() & 0xFFFF;
}

int CommandBase::GetParameterItemType(int index) const
{
    return GetParameter(index)->GetCurrentItemType();
}

// Only the low 16 bits count on both sides, so 0x10005 finds an item whose id is 5. When ids
// repeat, the lowest index wins. The result is -1 when nothing matches.
int CommandBase::FindParameterIndex(int id) const
{
    for (int i = 0; i < GetParameterCount(); ++i) {
        const ParameterItemBase* item = GetParameterItem(i);
        if (item != nullptr && (item->GetId() & 0xFFFF) == (id & 0xFFFF))
            return i;
    }
    return -1;
}

ParameterItemBase* CommandBase::GetParameterItemById(int id) const
{
    const int index = FindParameterIndex(id);
    return index < 0 ? nullptr : GetParameterItem(index);
}

// A parameter without a current item counts as empty, so IsInputComplete answers 0 for it, whereas
// FindFirstEmptyParameter passes over it.
int CommandBase::IsParameterEmpty(int index) const
{
    const ParameterItemBase* item = GetParameterItem(index);
    return item == nullptr || item->IsEmpty() ? 1 : 0;
}

// Answers null and does not raise for a bad index, because the current index is -1 until a
// parameter is chosen and can lie past the end once parameters have been removed.
ParameterItemBase* CommandBase::GetCurrentParameterItem() const
{
    if (m_currentParameter < 0 || m_currentParameter >= GetParameterCount())
        return nullptr;
    return GetParameterItem(m_currentParameter);
}

int CommandBase::GetCurrentParameterType() const
{
    const ParameterItemBase* item = GetCurrentParameterItem();
    return item ? item->GetType() : 0;
}

// Choosing a parameter also moves the input away from the modifier, whose innermost level is told
// that it has no current sub-input. An index out of range changes nothing.
int CommandBase::SetCurrentParameter(int index)
{
    if (index < 0 || index >= GetParameterCount())
        return 0;
    m_currentParameter = index;
    if (m_modifier != nullptr)
        m_modifier->GetActiveModifier()->SetCurrentSubParameter(-1);
    return 1;
}

// Here -1 is a valid argument and means that no parameter takes the picks.
int CommandBase::SetPointerInputParameter(int index)
{
    if (index < -1 || index >= GetParameterCount())
        return 0;
    m_pointerInputParameter = index;
    return 1;
}

int CommandBase::NeedsPointerInput(int index) const
{
    const ParameterItemBase* item = GetParameterItem(index);
    if (item == nullptr)
        return 0;
    // Point, feature, group and multi items want a pick only while they are empty. Arrays and
    // lists collect several picks, so one that already holds values still counts until it is
    // finished.
    switch (item->GetType()) {
    case ParameterItemTypePoint:
        return item->IsEmpty() && static_cast<const PointParameterItem*>(item)->IsPointerInput() ? 1 : 0;
    case ParameterItemTypeFeature:
    case ParameterItemTypeFeatureGroup:
        return item->IsEmpty();
    case ParameterItemTypePointArray:
        return item->IsEmpty() || !static_cast<const PointArrayParameterItem*>(item)->IsFinished() ? 1 : 0;
    case ParameterItemTypeFeatureList:
    case ParameterItemTypeFeatureSequence:
        // Both kinds are read through FeaturePickArrayItem, so this cast holds only as long as
        // both item classes derive from it.
        return item->IsEmpty() || !static_cast<const FeaturePickArrayItem*>(item)->IsFinished() ? 1 : 0;
    case ParameterItemTypeFeatureSequenceList:
        return item->IsEmpty() || !static_cast<const FeatureSequenceListParameterItem*>(item)->IsFinished() ? 1 : 0;
    case ParameterItemTypeMulti:
        return item->IsEmpty() && AllowsPointOrFeature(item) ? 1 : 0;
    default:
        return 0;
    }
}

int CommandBase::UpdatePointerInputParameter()
{
    const ParameterItemBase* current = GetCurrentParameterItem();
    if (current != nullptr) {
        const int type = current->GetType();
        // A current parameter that can be picked takes the picks even when it already has a value,
        // unlike the search below. The range test depends on the order of the enumerators from
        // ParameterItemTypePoint to ParameterItemTypeFeatureGroup.
        if ((type >= ParameterItemTypePoint && type <= ParameterItemTypeFeatureGroup) || (type == ParameterItemTypeMulti && AllowsPointOrFeature(current))) {
            m_pointerInputParameter = m_currentParameter;
            return 1;
        }
    }
    // The current parameter cannot be picked, so the first one that still wants a pick takes over.
    // The index stays -1 when there is none.
    m_pointerInputParameter = -1;
    for (int i = 0; i < GetParameterCount(); ++i) {
        if (NeedsPointerInput(i)) {
            m_pointerInputParameter = i;
            break;
        }
    }
    return 1;
}

// Items that are not editable are passed over even when empty, so -1 does not mean that the input
// is complete.
int CommandBase::FindFirstEmptyParameter() const
{
    for (int i = 0; i < GetParameterCount(); ++i) {
        const ParameterItemBase* item = GetParameterItem(i);
        if (item != nullptr && item->IsEmpty() && item->IsEditable())
            return i;
    }
    return -1;
}

// A parameter that cannot be edited still blocks completion while it is empty. With no parameters
// at all the answer is 1.
int CommandBase::IsInputComplete() const
{
    for (int i = 0; i < GetParameterCount(); ++i) {
        if (IsParameterEmpty(i))
            return 0;
    }
    return 1;
}

int CommandBase::GetParameterValue(int index, ParameterItemBase* out)
{
    const ParameterItemBase* item = GetParameterItem(index);
    if (item == nullptr || out == nullptr)
        return 0;
    const int type = item->GetType();
    // A point array counts as a stored value only once it is finished. Before that, the code below
    // offers a copy of it with the cursor point added.
    const bool holds = !item->IsEmpty() && (type != ParameterItemTypePointArray || static_cast<const PointArrayParameterItem*>(item)->IsFinished());
    if (holds) {
        out->CopyFrom(item);
        return 1;
    }
    // The modifier works on a copy of the item. When it has no value to give and answers 0, the
    // cursor is tried next.
    if (IsModifierOnParameter(index)) {
        out->CopyFrom(item);
        if (const int answer = m_modifier->GetCurrentValue(out))
            return answer;
    }
    if (m_manager == nullptr)
        return 0;
    const gp_Pnt2d local = m_manager->GetCursorLocalPoint();
    const gp_Pnt2d world = m_manager->GetCursorWorldPoint();
    const int underCursor = m_manager->GetFeatureUnderCursor();
    // The copy brings the item's own settings and earlier points into out, and the cursor value is
    // then set on out alone, so the parameter stays as it was. For an unfinished array of two
    // points, the cursor is offered as the third.
    out->CopyFrom(item);
    switch (type) {
    case ParameterItemTypePoint:
        return static_cast<PointParameterItem*>(out)->SetPoint(local);
    case ParameterItemTypePointArray:
        return static_cast<PointArrayParameterItem*>(out)->AddPoint(local);
    case ParameterItemTypeFeature:
        // A negative id means that no feature lies under the cursor. Feature picks are passed in
        // world coordinates, while points use the local ones of the cursor.
        if (underCursor < 0)
            return 0;
        return static_cast<FeatureParameterItem*>(out)->SetFeature(underCursor, world);
    case ParameterItemTypeMulti: {
        auto* multi = static_cast<MultiParameterItem*>(out);
        // When the item allows both inputs, a feature under the cursor wins over the point. The
        // point is used only with no feature there, or when features are not allowed.
        if ((multi->GetAllowedInput() & MultiParameterInputFeature) && underCursor >= 0) {
            FeatureParameterItem feature(multi->GetFeatureItem());
            feature.SetFeature(underCursor, world);
            return multi->SetValueFrom(&feature);
        }
        if (multi->GetAllowedInput() & MultiParameterInputPoint) {
            PointParameterItem point(multi->GetPointItem());
            point.SetPoint(local);
            return multi->SetValueFrom(&point);
        }
        return 0;
    }
    default:
        return 0;
    }
}

int CommandBase::GetParameterValueById(int id, ParameterItemBase* out)
{
    const int index = FindParameterIndex(id);
    return index < 0 ? 0 : GetParameterValue(index, out);
}

// Only a step that continues the command leaves a track point. For other results the answer is 0
// and the list stays unchanged.
int CommandBase::AddTrackPoint(int stepResult, const gp_Pnt2d& point)
{
    if (stepResult != CommandStepContinue)
        return 0;
    m_trackPoints.Append(point);
    return 1;
}

// --- Previews and drawings -----------------------------------------------------------------

// Opens the rubber band on the active view for one drawing, unless a caller holds it open.
class CommandBase::RubberbandScope {
public:
    // Notes in m_opened whether this scope began the drawing. It becomes true only when BeginDraw
    // succeeded here, so a scope made while the band is already drawing leaves EndDraw to whoever
    // began it.
    explicit RubberbandScope(const CommandBase& command)
        : m_rubberband(command.m_rubberband.get())
    {
        if (m_rubberband == nullptr || m_rubberband->IsDrawing())
            return;
        Draw2dView* view = command.m_manager ? command.m_manager->GetDraw2dView() : nullptr;
        const Draw2dDocument* document = command.GetDocument();
        if (view != nullptr && document != nullptr)
            m_opened = m_rubberband->BeginDraw(view, document) != 0;
    }
    ~RubberbandScope()
    {
        if (m_opened)
            m_rubberband->EndDraw();
    }
    // A copied scope would call EndDraw a second time for one BeginDraw.
    RubberbandScope(const RubberbandScope&) = delete;
    RubberbandScope& operator=(const RubberbandScope&) = delete;

private:
    Rubberband* m_rubberband;
    bool m_opened = false;
};

int CommandBase::DrawRubberbandFeature(const Feature2dBase* feature)
{
    const Draw2dDocument* document = GetDocument();
    if (!m_rubberband || document == nullptr || feature == nullptr)
        return 0;
    // The scope needs a name: an unnamed temporary would be destroyed at the semicolon and close
    // the band before DrawFeature runs. As a local it closes after the return value has been
    // computed.
    const RubberbandScope scope(*this);
    return m_rubberband->DrawFeature(document->GetActiveDrawingFeature(), feature, 0.0);
}

int CommandBase::DrawRubberbandLine(const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    const Draw2dDocument* document = GetDocument();
    const DrawingFeatureBase* drawing = document ? document->GetActiveDrawingFeature() : nullptr;
    if (!m_rubberband || drawing == nullptr)
        return 0;
    // The arguments are in the local coordinates of the active drawing, while DrawLine is given
    // world coordinates.
    gp_Pnt2d a, b;
    drawing->ConvertPointLocalToWorld(p1, a);
    drawing->ConvertPointLocalToWorld(p2, b);
    const RubberbandScope scope(*this);
    return m_rubberband->DrawLine(kRubberbandColor, a, b);
}

int CommandBase::DrawRubberbandPolyline(const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    const Draw2dDocument* document = GetDocument();
    const DrawingFeatureBase* drawing = document ? document->GetActiveDrawingFeature() : nullptr;
    if (!m_rubberband || drawing == nullptr)
        return 0;
    // Two opposite corners become a closed rectangle of five points, the first repeated at the
    // end. From (0,0) and (4,3) come (0,0), (4,0), (4,3), (0,3), (0,0). The corners are formed in
    // local coordinates before conversion, so the sides follow the axes of the drawing.
    const gp_Pnt2d corners[5] = {a, gp_Pnt2d(b.X(), a.Y()), b, gp_Pnt2d(a.X(), b.Y()), a};
    TColgp_SequenceOfPnt2d points;
    for (const gp_Pnt2d& corner : corners) {
        gp_Pnt2d world;
        drawing->ConvertPointLocalToWorld(corner, world);
        points.Append(world);
    }
    const RubberbandScope scope(*this);
    return m_rubberband->DrawPolyline(kRubberbandColor, points);
}

Feature2dBase* CommandBase::ConvertFeatureToActiveDrawing(const DrawingFeatureBase* from,
    const Feature2dBase* feature) const
{
    const Draw2dDocument* document = GetDocument();
    if (document == nullptr || feature == nullptr)
        return nullptr;
    const DrawingFeatureBase* active = document->GetActiveDrawingFeature();
    // With the same drawing on both sides, or one of them missing, there is nothing to convert,
    // and the answer is a copy and not the argument itself.
    if (from == nullptr || active == nullptr || from == active)
        return feature->CopyObject(3);
    // The way between two drawings leads through world coordinates. The intermediate feature is
    // deleted here; the result is neither kept nor freed, so it passes to the caller.
    Feature2dBase* world = from->ConvertFeatureLocalToWorld(feature);
    if (world == nullptr)
        return nullptr;
    Feature2dBase* local = active->ConvertFeatureWorldToLocal(world);
    delete world;
    return local;
}

void CommandBase::ConvertPointToActiveDrawing(const DrawingFeatureBase* from, const gp_Pnt2d& in, gp_Pnt2d& out) const
{
    // Copying first gives out a usable value on the early return. The same object may be passed
    // for in and out, because in is read for the last time before the converted point is written.
    out = in;
    const Draw2dDocument* document = GetDocument();
    const DrawingFeatureBase* active = document ? document->GetActiveDrawingFeature() : nullptr;
    if (from == nullptr || active == nullptr || from == active)
        return;
    gp_Pnt2d world;
    from->ConvertPointLocalToWorld(in, world);
    active->ConvertPointWorldToLocal(world, out);
}

int CommandBase::GetDrawingScaleFactor(double& x, double& y) const
{
    const Draw2dView* view = m_manager ? m_manager->GetDraw2dView() : nullptr;
    if (view == nullptr)
        return 0;
    // Set before the remaining tests, so both factors are 1 whenever a view exists and no usable
    // part scale replaces them.
    x = 1.0;
    y = 1.0;
    const Draw2dDocument* document = GetDocument();
    const DrawingFeatureBase* active = document ? document->GetActiveDrawingFeature() : nullptr;
    if (!view->IsPaperView() || active == nullptr || !active->IsPartFeature())
        return 1;
    double sx = 0, sy = 0;
    active->GetScale(sx, sy);
    // A scale this close to zero, or a negative one, would make the reciprocal useless, so the
    // answer is 0 and both factors stay 1. Otherwise a scale of 0.5 gives the factor 2.
    if (sx <= 1e-7 || sy <= 1e-7)
        return 0;
    x = 1.0 / sx;
    y = 1.0 / sy;
    return 1;
}

// 1 with a part drawing shown alone; on the paper 0 for an empty item or a group of no record id,
// and for a point marker, lead, balloon or dimension on a part drawing of unequal scales.
int CommandBase::CheckParameterFeatureScales(int id) const
{
    const Draw2dView* view = m_manager ? m_manager->GetDraw2dView() : nullptr;
    const Draw2dDocument* document = GetDocument();
    const ParameterItemBase* item = GetParameterItemById(id);
    if (view == nullptr || document == nullptr)
        return 0;
    if (!view->IsPaperView())
        return 1;
    if (item == nullptr || item->IsEmpty())
        return 0;
    CDWordArray ids;
    if (item->GetType() == ParameterItemTypeFeature) {
        int featureId = -1;
        if (static_cast<const FeatureParameterItem*>(item)->GetFeatureID(featureId))
            ids.Add(static_cast<DWORD>(featureId));
    } else if (item->GetType() == ParameterItemTypeFeatureGroup) {
        if (!static_cast<const FeatureGroupParameterItem*>(item)->GetFeatureIds(ids) || ids.GetSize() == 0)
            return 0;
    } else {
        return 0;
    }
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int featureId = static_cast<int>(ids[i]);
        const int type = document->GetFeatureType(featureId);
        if (type != 1 && type != 30 && type != 31 && (type < 50 || type > 55))
            continue;
        const DrawingFeatureBase* drawing = document->GetParentDrawingFeature(featureId);
        if (drawing == nullptr || !drawing->IsPartFeature())
            continue;
        double sx = 0, sy = 0;
        drawing->GetScale(sx, sy);
        // Scales of 1 and 2 differ by 1 and give 0, while a difference below 1e-7 counts as equal.
        // One such feature is enough to refuse a whole group.
        if (std::fabs(sx - sy) >= 1e-7)
            return 0;
    }
    return 1;
}

// --- Modifiers -----------------------------------------------------------------------------

ParameterModifierBase* CommandBase::CreateModifier(int code, int index)
{
    // A code added here also needs a place in FitsModifier, or AttachModifier refuses it before it
    // gets this far. The new modifier is not stored here, so the caller owns it.
    switch (code) {
    case ParameterModifierLengthOf2Point:
        return new LengthOf2PointParameterModifier(m_manager, this, index);
    case ParameterModifierFeatureLength:
        return new FeatureLengthParameterModifier(m_manager, this, index);
    case ParameterModifierAngleOf2Point:
        return new AngleOf2PointParameterModifier(m_manager, this, index);
    case ParameterModifierAngleOf3Point:
        return new AngleOf3PointParameterModifier(m_manager, this, index);
    case ParameterModifierFeatureAngle:
        return new FeatureAngleParameterModifier(m_manager, this, index);
    case ParameterModifierRelativePoint:
        return new RelativePointParameterModifier(m_manager, this, index);
    case ParameterModifierMiddlePointOf2Point:
        return new MiddlePointOf2PointParameterModifier(m_manager, this, index);
    default:
        return nullptr;
    }
}

namespace {

// Ties a modifier code to the item types it can feed: lengths to length items, angles to angle
// items, and points to single points or point arrays. An unknown code fits nothing.
bool FitsModifier(int type, int code)
{
    switch (code) {
    case ParameterModifierLengthOf2Point:
    case ParameterModifierFeatureLength:
        return type == ParameterItemTypeLength;
    case ParameterModifierAngleOf2Point:
    case ParameterModifierAngleOf3Point:
    case ParameterModifierFeatureAngle:
        return type == ParameterItemTypeAngle;
    case ParameterModifierRelativePoint:
    case ParameterModifierMiddlePointOf2Point:
        return type == ParameterItemTypePoint || type == ParameterItemTypePointArray;
    default:
        return false;
    }
}

} // namespace

int CommandBase::AttachModifier(int index, int code)
{
    CheckIndex(index);
    const ParameterItemBase* item = GetParameterItem(index);
    if (item == nullptr || !item->IsDirectEntry() || !FitsModifier(item->GetType(), code))
        return 0;
    // The old modifier is ended only after the item and code have passed the tests, so a refused
    // request leaves it in place.
    DetachModifier();
    ParameterModifierBase* modifier = CreateModifier(code, index);
    if (modifier == nullptr)
        return 0;
    m_modifier = modifier;
    m_modifierParameter = index;
    modifier->ResetSubParameters();
    // If ResetSubParameters has already chosen a sub-input, that choice is kept.
    if (modifier->GetCurrentSubParameter() < 0)
        modifier->SetCurrentSubParameter(modifier->FindFirstEmptyEditable());
    return 1;
}

int CommandBase::DetachModifier()
{
    if (m_modifier == nullptr)
        return 0;
    ParameterModifierBase* modifier = m_modifier;
    // Both fields are reset before Finish runs, so a call back into the command from there finds
    // no modifier, and a nested DetachModifier returns 0 instead of deleting the object twice.
    m_modifier = nullptr;
    m_modifierParameter = -1;
    modifier->Finish();
    delete modifier;
    return 1;
}

int CommandBase::EndInnermostModifier()
{
    if (m_modifier == nullptr)
        return 0;
    ParameterModifierBase* innermost = m_modifier->GetActiveModifier();
    // When the outer modifier is itself the innermost, it is detached and deleted. A nested one is
    // only told to finish and to drop its sub-inputs, while the outer modifier stays attached.
    if (innermost == m_modifier)
        return DetachModifier();
    innermost->OnFinish();
    innermost->DeleteSubParameters();
    return 1;
}

int CommandBase::IsModifierOnParameter(int index) const
{
    return m_modifier != nullptr && m_modifierParameter == index ? 1 : 0;
}

int CommandBase::GetModifiedParameterIndex() const
{
    return m_modifier != nullptr ? m_currentParameter : -1;
}

ParameterModifierBase* CommandBase::GetActiveModifier() const
{
    return m_modifier != nullptr ? m_modifier->GetActiveModifier() : nullptr;
}

// Counts from the outer modifier inwards: 0 without a modifier, 1 for a single one, 2 when it has
// one nested inside.
int CommandBase::GetModifierDepth() const
{
    int depth = 0;
    for (const ParameterModifierBase* m = m_modifier; m != nullptr; m = m->GetNestedModifier())
        ++depth;
    return depth;
}

// A modifier can be attached without taking input, as after SetCurrentParameter, so this asks for
// a current sub-input and not just for a modifier.
int CommandBase::HasModifierInput() const
{
    const ParameterModifierBase* active = GetActiveModifier();
    return active != nullptr && active->GetCurrentSubParameter() >= 0 ? 1 : 0;
}

// The number counts the sub-inputs of the innermost modifier. It is not an index into the
// command's own parameters.
int CommandBase::GetModifierParameterIndex() const
{
    const ParameterModifierBase* active = GetActiveModifier();
    return active != nullptr ? active->GetCurrentSubParameter() : -1;
}

ParameterItemBase* CommandBase::GetModifierParameterItem() const
{
    return GetModifierParameter(GetModifierParameterIndex());
}

int CommandBase::GetCurrentModifierParameterType() const
{
    const ParameterItemBase* item = GetModifierParameterItem();
    return item != nullptr ? item->GetType() : 0;
}

ParameterItemBase* CommandBase::GetModifierParameter(int index) const
{
    const ParameterModifierBase* active = GetActiveModifier();
    return active != nullptr ? active->GetSubParameter(index) : nullptr;
}

int CommandBase::GetModifierParameterType(int index) const
{
    const ParameterItemBase* item = GetModifierParameter(index);
    return item != nullptr ? item->GetType() : 0;
}

// Empties the sub-input but leaves it in the modifier. The answer is 0 when there is no modifier
// or no such sub-input.
int CommandBase::ClearModifierParameter(int index)
{
    ParameterItemBase* item = GetModifierParameter(index);
    if (item == nullptr)
        return 0;
    item->Clear();
    return 1;
}

// --- Remembered sets -----------------------------------------------------------------------

void CommandBase::CopyParametersFrom(const CommandBase* other)
{
    // The test against itself is essential, because ClearParameters would delete the very
    // parameters that are about to be cloned.
    if (other == nullptr || other == this)
        return;
    ClearParameters();
    for (int i = 0; i < other->GetParameterCount(); ++i) {
        CommandParameter* copy = other->GetParameter(i)->Clone();
        // An item with retention 2 keeps its value in the copy, and the others are cleared. The
        // clones belong to this command, so the source stays unchanged.
        if (ParameterItemBase* item = copy->GetCurrentItem(); item && item->GetRetention() != 2)
            item->Clear();
        m_parameters.Add(copy);
    }
}

void CommandBase::RestoreParametersFrom(const CommandBase* other)
{
    if (other == nullptr || other == this)
        return;
    ClearParameters();
    for (int i = 0; i < other->GetParameterCount(); ++i) {
        CommandParameter* copy = other->GetParameter(i)->Clone();
        // Differs from CopyParametersFrom in that the other items receive their default and are
        // not cleared. An item without a default keeps what the source held.
        if (ParameterItemBase* item = copy->GetCurrentItem(); item && item->GetRetention() != 2 && !item->HasNoDefault())
            item->ApplyDefault();
        m_parameters.Add(copy);
    }
    // Called last, so an override finds the complete set in place.
    OnParametersRestored();
}

void CommandBase::SetUp()
{
    // The helpers are made once and kept across later calls. They come before SetUpParameters, so
    // an override can already use them.
    if (!m_rubberband)
        m_rubberband = std::make_unique<Rubberband>();
    if (!m_drag)
        m_drag = std::make_unique<Drag>();
    // SetUpParameters adds to the list, so without this a second SetUp would leave the earlier
    // parameters in front of the new ones.
    ClearParameters();
    DetachModifier();
    SetUpParameters();
}

// OnEnd runs first, while an override can still read the parameters and the modifier. The rubber
// band and drag helpers are kept for the next SetUp.
void CommandBase::CleanUp()
{
    OnEnd();
    ClearParameters();
    DetachModifier();
}

// --- Selection tests -----------------------------------------------------------------------

int CommandBase::CanExecuteWithSelection(int kind, Draw2dDocument* document)
{
    if (document == nullptr)
        return 0;
    // For these kinds one selected feature is enough. They are answered before the table is
    // searched, and as DispatchesToClass leaves them out, a class cannot register a test of its
    // own for them.
    switch (kind) {
    case 302:
    case 320:
    case 340:
    case 460:
    case 461: {
        const SelectionManager* selection = document->GetSelectionManager();
        return selection != nullptr && selection->GetSelectedFeatureCount() > 0 ? 1 : 0;
    }
    default:
        break;
    }
    const auto found = SelectionTests().find(kind);
    // A kind with no entry gives 0, and so does one whose stored test is null, which
    // SetSelectionTest permits.
    return found != SelectionTests().end() && found->second ? found->second(kind, document) : 0;
}

int CommandBase::SetSelectionTest(int kind, SelectionTest test)
{
    if (!DispatchesToClass(kind))
        return 0;
    // A later call for the same kind replaces the earlier test, and passing null switches the kind
    // off again.
    SelectionTests()[kind] = test;
    return 1;
}
