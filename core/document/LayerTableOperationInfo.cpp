/*
 * Swaps a kept layer value or a whole layer table with the document's, so the same code serves
 * undo and redo. After a successful swap the record holds what the document had, and the next call
 * puts that back. One of the Set methods fills the record first; the kind it stores decides which
 * kept object is used.
 */
#include "LayerTableOperationInfo.h"

#include "Draw2dDocument.h"

IMPLEMENT_DYNCREATE(LayerTableOperationInfo, OperationInfoBase)

LayerTableOperationInfo::LayerTableOperationInfo()
    : m_kind(KindTable)
{
}

LayerTableOperationInfo::~LayerTableOperationInfo() = default;

void LayerTableOperationInfo::SetLayerOperation(int kind, const LayerFeature& layer)
{
    m_kind = kind;
    m_layer = layer;
}

void LayerTableOperationInfo::SetTableOperation(const LayerFeatureTable& table)
{
    m_kind = KindTable;
    m_table = table;
}

int LayerTableOperationInfo::Undo(Draw2dDocument* document)
{
    return Exchange(document);
}

int LayerTableOperationInfo::Redo(Draw2dDocument* document)
{
    return Exchange(document);
}

int LayerTableOperationInfo::Exchange(Draw2dDocument* document)
{
    if (document == nullptr)
        return 0;
    if (m_kind == KindTable)
        return ExchangeTable(document);
    if (m_kind >= KindState && m_kind <= KindPrintable)
        return ExchangeLayer(document);
    return 0;
}

int LayerTableOperationInfo::ExchangeLayer(Draw2dDocument* document)
{
    const long id = m_layer.GetLayerID();
    // The entry is read before the setter runs, because afterwards the document's old value is
    // gone. An id that is no longer in the table ends the exchange here.
    LayerFeature current;
    if (!document->GetLayerTable()->GetLayerFeature(id, current))
        return 0;
    int result = 0;
    switch (m_kind) {
    case KindState:
        result = document->SetLayerState(id, m_layer.GetLayerState(), 1);
        break;
    case KindHide:
        result = document->SetLayerHide(id, m_layer.IsHide(), 1);
        break;
    case KindColor:
        // With colour 3 kept and 5 in the document, undo sets 3 and the record then keeps 5, which
        // redo sets again.
        result = document->SetLayerColorNo(id, m_layer.GetColorNo(), 1);
        break;
    case KindLineType:
        result = document->SetLayerLineTypeNo(id, m_layer.GetLineTypeNo(), 1);
        break;
    case KindLineWidth:
        result = document->SetLayerLineWidthNo(id, m_layer.GetLineWidthNo(), 1);
        break;
    // Only KindPrintable arrives here, since Exchange lets through no other kind that lacks a
    // case.
    default:
        result = document->SetLayerPrintable(id, m_layer.IsPrintable());
        break;
    }
    if (result != 1)
        return 0;
    // The whole entry is taken over, though later exchanges read only its id and the attribute
    // that m_kind names.
    m_layer = current;
    return 1;
}

int LayerTableOperationInfo::ExchangeTable(Draw2dDocument* document)
{
    // This must be a copy, not the pointer, because SetLayerTable changes the table the document
    // returns here.
    LayerFeatureTable current(*document->GetLayerTable());
    if (document->SetLayerTable(&m_table, 0) != 1)
        return 0;
    m_table = current;
    return 1;
}

void LayerTableOperationInfo::Copy(const OperationInfoBase* other)
{
    // The cast gives null for a null pointer and for a record of another class; both leave this
    // record as it was.
    const auto* source = dynamic_cast<const LayerTableOperationInfo*>(other);
    if (source == nullptr || source == this)
        return;
    m_kind = source->m_kind;
    m_table = source->m_table;
    m_layer = source->m_layer;
}
