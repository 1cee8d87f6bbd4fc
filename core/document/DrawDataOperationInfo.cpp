#include "DrawDataOperationInfo.h"

#include "Draw2dDocument.h"

IMPLEMENT_DYNCREATE(DrawDataOperationInfo, OperationInfoBase)

DrawDataOperationInfo::DrawDataOperationInfo()
    : m_kind(KindActiveDrawing),
      m_drawingID(-1),
      m_colorNo(0xFFFF),
      m_lineTypeNo(0xFFFF),
      m_lineWidthNo(0xFFFF),
      m_layerID(-1)
{
}

DrawDataOperationInfo::~DrawDataOperationInfo() = default;

void DrawDataOperationInfo::SetActiveDrawingOperation(int drawingID)
{
    m_kind = KindActiveDrawing;
    m_drawingID = drawingID;
}

int DrawDataOperationInfo::Undo(Draw2dDocument* document)
{
    return Exchange(document);
}

int DrawDataOperationInfo::Redo(Draw2dDocument* document)
{
    return Exchange(document);
}

int DrawDataOperationInfo::Exchange(Draw2dDocument* document)
{
    if (document == nullptr)
        return 0;
    switch (m_kind) {
    case KindActiveDrawing:
        return ExchangeActiveDrawing(document);
    default:
        return 0;
    }
}

// A drawing that can no longer be activated is reported as a failure, and the record keeps
// its id for another attempt.
int DrawDataOperationInfo::ExchangeActiveDrawing(Draw2dDocument* document)
{
    const int activeID = document->GetActiveDrawingID();
    if (!document->ActivateDrawingFeature(document->GetDrawingFeatureByID(m_drawingID), 1))
        return 0;
    m_drawingID = activeID;
    return 1;
}

void DrawDataOperationInfo::Copy(const OperationInfoBase* other)
{
    const auto* source = dynamic_cast<const DrawDataOperationInfo*>(other);
    if (source == nullptr || source == this)
        return;
    m_kind = source->m_kind;
    m_drawingID = source->m_drawingID;
    m_colorNo = source->m_colorNo;
    m_lineTypeNo = source->m_lineTypeNo;
    m_lineWidthNo = source->m_lineWidthNo;
    m_layerID = source->m_layerID;
    m_styleName = source->m_styleName;
}
