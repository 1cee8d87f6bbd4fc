/*
 * Implements the scripted property objects that the property bar tests show in place of real ones.
 * StandInProperty holds no values: it reads a row from the document's feature when asked, and
 * writes by changing a copy of that feature and handing it to UpdateFeature. A Behaviour shared by
 * an object and its copies can lock, refuse, answer notices and count calls. StandInFactory
 * installs itself as the maker of these objects for as long as it lives, and OtherKindProperty
 * gives the tests an object of a second kind.
 */
#include "PropertyBarTestUtil.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "ColorParameterItem.h"
#include "Cp932.h"
#include "DoubleParameterItem.h"
#include "Draw2dDocument.h"
#include "IntegerParameterItem.h"
#include "Line2dFeature.h"
#include "NotifyInfo.h"
#include "PointParameterItem.h"
#include "TextParameterItem.h"

#include <memory>

namespace propertytest {

// The macros need the default constructors below. An object made that way gets its document and
// behaviour later, from CopyFrom.
IMPLEMENT_DYNCREATE(StandInProperty, FeaturePropertyBase)
IMPLEMENT_DYNCREATE(OtherKindProperty, FeaturePropertyBase)

StandInProperty::StandInProperty()
{
    m_kind = KindShape;
}

// Neither pointer is owned, and both may be null: without a document there are no rows, and
// without a behaviour nothing is locked, refused or counted.
StandInProperty::StandInProperty(Draw2dDocument* document, long recordId, Behaviour* behaviour)
    : m_document(document), m_behaviour(behaviour)
{
    m_kind = KindShape;
    m_recordID = recordId;
}

// Fills the item from the current state of the feature. Answers 0 when the feature is gone, lacks
// the row or the item has the wrong class, so a caller may use the item only after a 1.
int StandInProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    const Feature2dBase* feature = m_document ? m_document->GetFeature(static_cast<int>(m_recordID)) : nullptr;
    if (feature == nullptr || item == nullptr)
        return 0;
    const FeatureType type = feature->GetFeatureType();
    const char* caption = nullptr;
    item->SetId(rowId);
    switch (rowId) {
    case RowKind: {
        auto* text = dynamic_cast<TextParameterItem*>(item);
        if (text == nullptr)
            return 0;
        text->SetText(CStringFromUtf8(type == FeatureTypeLine ? "線" : type == FeatureTypeCircle ? "円" : "円弧"));
        text->SetEditable(0);
        caption = "図形タイプ";
        break;
    }
    case RowNumber: {
        auto* number = dynamic_cast<IntegerParameterItem*>(item);
        if (number == nullptr)
            return 0;
        number->SetValue(static_cast<int>(m_recordID));
        number->SetEditable(0);
        caption = "図形番号";
        break;
    }
    case RowColor: {
        auto* color = dynamic_cast<ColorParameterItem*>(item);
        if (color == nullptr)
            return 0;
        color->SetColorNo(feature->GetColorNo());
        color->SetEditable(m_behaviour && m_behaviour->colorLocked ? 0 : 1);
        caption = "色";
        break;
    }
    case RowStart: {
        const auto* line = dynamic_cast<const Line2dFeature*>(feature);
        auto* point = dynamic_cast<PointParameterItem*>(item);
        if (line == nullptr || point == nullptr)
            return 0;
        point->SetPoint(line->GetStartPoint());
        caption = "始点";
        break;
    }
    case RowRadius: {
        const auto* circle = dynamic_cast<const Circle2dFeature*>(feature);
        const auto* arc = dynamic_cast<const Arc2dFeature*>(feature);
        auto* length = dynamic_cast<DoubleParameterItem*>(item);
        if ((circle == nullptr && arc == nullptr) || length == nullptr)
            return 0;
        length->SetValue(circle ? circle->GetRadius() : arc->GetRadius());
        caption = "半径";
        break;
    }
    case RowAngle: {
        const auto* arc = dynamic_cast<const Arc2dFeature*>(feature);
        auto* angle = dynamic_cast<DoubleParameterItem*>(item);
        if (arc == nullptr || angle == nullptr)
            return 0;
        angle->SetValue(arc->GetStartAngle());
        caption = "開始角";
        break;
    }
    default:
        return 0;
    }
    // The caption is set only when the row is first built; a later refresh changes the value and
    // leaves the name alone.
    if (init)
        item->SetName(CStringFromUtf8(caption));
    return 1;
}

// A null or another class fails the cast and gives 0. Record 4 in two different documents is not
// the same target.
int StandInProperty::IsSameTarget(const FeaturePropertyBase* other) const
{
    const auto* same = dynamic_cast<const StandInProperty*>(other);
    return same != nullptr && same->m_recordID == m_recordID && same->m_document == m_document ? 1 : 0;
}

void StandInProperty::CopyFrom(const FeaturePropertyBase* other)
{
    // The base class copies its own part first. The behaviour is shared and not duplicated, so a
    // copy in the bar uses up the same answers and raises the same counters as the original.
    FeaturePropertyBase::CopyFrom(other);
    if (const auto* source = dynamic_cast<const StandInProperty*>(other)) {
        m_document = source->m_document;
        m_behaviour = source->m_behaviour;
    }
}

// The types given here must suit the casts in GetRowValue, or the row would be registered but not
// filled. A feature that is gone registers nothing.
void StandInProperty::RegisterRows()
{
    const Feature2dBase* feature = m_document ? m_document->GetFeature(static_cast<int>(m_recordID)) : nullptr;
    if (feature == nullptr)
        return;
    AddRow(RowKind, ParameterItemTypeText);
    AddRow(RowNumber, ParameterItemTypeInteger);
    AddRow(RowColor, ParameterItemTypeColor);
    switch (feature->GetFeatureType()) {
    case FeatureTypeLine:
        AddRow(RowStart, ParameterItemTypePoint);
        break;
    case FeatureTypeCircle:
        AddRow(RowRadius, ParameterItemTypeLength);
        break;
    case FeatureTypeArc:
        AddRow(RowRadius, ParameterItemTypeLength);
        AddRow(RowAngle, ParameterItemTypeAngle);
        break;
    default:
        break;
    }
}

// The call is counted and the hook runs before the refusal is checked, so refused writes count
// too.
int StandInProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    if (m_behaviour != nullptr) {
        ++m_behaviour->writes;
        if (m_behaviour->duringWrite)
            m_behaviour->duringWrite();
        if (m_behaviour->refuse)
            return 0;
    }
    // Looked up only after the hook, since the hook may have changed the document.
    const Feature2dBase* feature = m_document ? m_document->GetFeature(static_cast<int>(m_recordID)) : nullptr;
    if (feature == nullptr || item == nullptr || item->IsEmpty())
        return 0;
    // The stored feature is read-only here, so the edit goes into a copy. The early returns below
    // free that copy and leave the document untouched.
    std::unique_ptr<Feature2dBase> copy(feature->CopyObject(Feature2dBase::CopyAllParts));
    switch (rowId) {
    case RowColor: {
        short number = 0;
        const auto* color = dynamic_cast<const ColorParameterItem*>(item);
        if (color == nullptr || !color->GetColorNo(number))
            return 0;
        copy->SetColorNo(number);
        break;
    }
    case RowStart: {
        gp_Pnt2d point;
        auto* line = dynamic_cast<Line2dFeature*>(copy.get());
        const auto* value = dynamic_cast<const PointParameterItem*>(item);
        if (line == nullptr || value == nullptr || !value->GetPoint(point))
            return 0;
        line->SetStartPoint(point);
        break;
    }
    case RowRadius: {
        double radius = 0.0;
        auto* circle = dynamic_cast<Circle2dFeature*>(copy.get());
        auto* arc = dynamic_cast<Arc2dFeature*>(copy.get());
        const auto* value = dynamic_cast<const DoubleParameterItem*>(item);
        if ((circle == nullptr && arc == nullptr) || value == nullptr || !value->GetValue(radius))
            return 0;
        if (circle != nullptr)
            circle->SetRadius(radius);
        else
            arc->SetRadius(radius);
        break;
    }
    // Kind, number and start angle take no writes.
    default:
        return 0;
    }
    // The document may send its notice inside this call, so CheckNotify can run on this same
    // object before the write returns.
    return m_document->UpdateFeature(static_cast<int>(m_recordID), copy.get(), 1, 0) > 0 ? 1 : 0;
}

// Takes one scripted answer per call, front first: {1, 2} gives 1, then 2, then 0 from there on.
// The question is counted even when no answer is left.
int StandInProperty::CheckNotify(const NotifyInfoBase*)
{
    if (m_behaviour == nullptr)
        return 0;
    ++m_behaviour->asked;
    if (m_behaviour->answers.empty())
        return 0;
    const int answer = m_behaviour->answers.front();
    m_behaviour->answers.pop_front();
    return answer;
}

OtherKindProperty::OtherKindProperty()
{
    m_kind = KindLayer;
}

// The row id must be the one added in RegisterRows. The init flag is ignored, so the row gets no
// caption.
int OtherKindProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int) const
{
    auto* text = dynamic_cast<TextParameterItem*>(item);
    if (rowId != 89 || text == nullptr)
        return 0;
    text->SetId(rowId);
    text->SetText(CStringFromUtf8("A"));
    return 1;
}

void OtherKindProperty::RegisterRows()
{
    AddRow(89, ParameterItemTypeText);
}

StandInFactory::StandInFactory()
{
    FeaturePropertyBase::SetFeaturePropertyFactory([this](Draw2dDocument* document, long id) -> FeaturePropertyBase* {
        ++made;
        // The index operator makes an entry with default behaviour for a new id. The object keeps
        // the entry's address, so entries must stay in place while others are added.
        return new StandInProperty(document, id, &behaviours[id]);
    });
}

StandInFactory::~StandInFactory()
{
    // The installed function holds this object's address, so it is replaced by an empty one before
    // the object goes.
    FeaturePropertyBase::SetFeaturePropertyFactory({});
}

} // namespace propertytest
