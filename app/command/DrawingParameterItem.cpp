/*
 * Holds a drawing pointer with a second number, and beside them the document and list mode.
 * SetValueFrom and IsEqual deal with the drawing and its number alone, so passing a value on
 * leaves the receiver's document and list mode as they were; CopyFrom takes these too, along with
 * the base class state. Emptying through SetDrawing only sets m_empty, and GetDrawing therefore
 * checks for empty before it returns the stored pair.
 */
#include "DrawingParameterItem.h"

IMPLEMENT_DYNCREATE(DrawingParameterItem, ParameterItemBase)

DrawingParameterItem::DrawingParameterItem()
    : ParameterItemBase(ParameterItemTypeDrawing), m_document(nullptr), m_drawing(nullptr), m_drawingValue(0), m_listMode(3)
{
}

DrawingParameterItem::DrawingParameterItem(const DrawingParameterItem& other)
    : DrawingParameterItem()
{
    CopyFrom(&other);
}

DrawingParameterItem::~DrawingParameterItem() = default;

int DrawingParameterItem::SetValueFrom(const ParameterItemBase* other)
{
    const DrawingParameterItem* source = ValueSource<DrawingParameterItem>(other);
    // A filled source without a drawing is handled before TakeValue, whose lambda would write the
    // null pointer over the drawing stored here.
    if (source != nullptr && !source->IsEmpty() && source->m_drawing == nullptr) {
        m_empty = 1;
        return 1;
    }
    return TakeValue<DrawingParameterItem>(other, [this](const DrawingParameterItem& filled) {
        m_drawing = filled.m_drawing;
        m_drawingValue = filled.m_drawingValue;
    });
}

void DrawingParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const DrawingParameterItem* source = CopySource<DrawingParameterItem>(other);
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    m_document = source->m_document;
    m_drawing = source->m_drawing;
    m_drawingValue = source->m_drawingValue;
    m_listMode = source->m_listMode;
}

int DrawingParameterItem::IsEqual(const ParameterItemBase* other) const
{
    return CompareValue<DrawingParameterItem>(other, [this](const DrawingParameterItem& source) {
        return m_drawing == source.m_drawing && m_drawingValue == source.m_drawingValue;
    });
}

int DrawingParameterItem::SetDrawing(const DrawingFeatureBase* drawing, int value)
{
    if (drawing == nullptr) {
        m_empty = 1;
        return 1;
    }
    m_drawing = drawing;
    m_drawingValue = value;
    m_empty = 0;
    return 1;
}

int DrawingParameterItem::GetDrawing(const DrawingFeatureBase*& drawing, int& value) const
{
    if (IsEmpty())
        return 0;
    drawing = m_drawing;
    value = m_drawingValue;
    return 1;
}
