/*
 * Reverts and repeats a switch of the active drawing or of a current drawing setting. A Set method
 * stores the old value and its kind, and leaves the fields of the other kinds untouched, since
 * they are not read for that kind. Undo and Redo run the same Exchange, which picks the step by
 * kind, reads the document's value, applies the stored one and keeps the value read. Direction is
 * therefore not recorded: the calls have to alternate for the record to match the document.
 */
#include "DrawDataOperationInfo.h"

#include "Draw2dDocument.h"
#include "GeneralFeatureSettingStyles.h"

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

void DrawDataOperationInfo::SetCurrentColorOperation(short colorNo, const CString& styleName)
{
    m_kind = KindCurrentColor;
    // The WORD keeps the 16 bits of the short, and the cast back restores the sign: -1 is held as
    // 0xFFFF and read as -1 again. The constructor's 0xFFFF thus also reads as -1.
    m_colorNo = static_cast<WORD>(colorNo);
    m_styleName = styleName;
}

void DrawDataOperationInfo::SetCurrentLineTypeOperation(short lineTypeNo, const CString& styleName)
{
    m_kind = KindCurrentLineType;
    m_lineTypeNo = static_cast<WORD>(lineTypeNo);
    m_styleName = styleName;
}

void DrawDataOperationInfo::SetCurrentLineWidthOperation(short lineWidthNo, const CString& styleName)
{
    m_kind = KindCurrentLineWidth;
    m_lineWidthNo = static_cast<WORD>(lineWidthNo);
    m_styleName = styleName;
}

void DrawDataOperationInfo::SetCurrentLayerOperation(int layerID)
{
    m_kind = KindCurrentLayer;
    m_layerID = layerID;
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
    case KindCurrentColor:
    case KindCurrentLineType:
    case KindCurrentLineWidth:
        return ExchangeCurrentNumber(document);
    case KindCurrentLayer:
        return ExchangeCurrentLayer(document);
    default:
        return 0;
    }
}

// A drawing that can no longer be activated is reported as a failure, and the record keeps
// its id for another attempt.
int DrawDataOperationInfo::ExchangeActiveDrawing(Draw2dDocument* document)
{
    // Read before activation, which replaces it. With 3 stored and 5 active, undo activates 3 and
    // stores 5; redo then activates 5 and stores 3.
    const int activeID = document->GetActiveDrawingID();
    if (!document->ActivateDrawingFeature(document->GetDrawingFeatureByID(m_drawingID), 1))
        return 0;
    m_drawingID = activeID;
    return 1;
}

// Setting a number ends the current general style; the stored style name is chosen again
// afterwards.
int DrawDataOperationInfo::ExchangeCurrentNumber(Draw2dDocument* document)
{
    // Taken before the setter runs, because afterwards the name could no longer be read from the
    // document.
    const CString styleName = document->GetGeneralFeatureSettingStyles()->GetCurrentSettingStyleName();
    // Points at the field of the kind in hand, so one assignment after the switch serves all
    // three. With colour 2 stored and 7 current, the document gets 2 and m_colorNo becomes 7.
    WORD* stored = nullptr;
    short current = 0;
    int result = 0;
    switch (m_kind) {
    case KindCurrentColor:
        stored = &m_colorNo;
        current = document->GetCurrentColorNo();
        result = document->SetCurrentColorNo(static_cast<short>(m_colorNo));
        break;
    case KindCurrentLineType:
        stored = &m_lineTypeNo;
        current = document->GetCurrentLineTypeNo();
        result = document->SetCurrentLineTypeNo(static_cast<short>(m_lineTypeNo));
        break;
    // This is the line width: Exchange calls this method for three kinds only, and the other two
    // have their own cases.
    default:
        stored = &m_lineWidthNo;
        current = document->GetCurrentLineWidthNo();
        result = document->SetCurrentLineWidthNo(static_cast<short>(m_lineWidthNo));
        break;
    }
    // Any nonzero result counts as success here. On 0 neither the number nor the style name in the
    // record has changed.
    if (!result)
        return 0;
    *stored = static_cast<WORD>(current);
    // This must follow the number's setter, which would end the style again, and must precede the
    // next line, which overwrites the stored name.
    document->SetCurrentGeneralFeatureSettingStyleName(m_styleName);
    m_styleName = styleName;
    return result;
}

int DrawDataOperationInfo::ExchangeCurrentLayer(Draw2dDocument* document)
{
    const int currentID = document->GetCurrentLayerID();
    const int result = document->SetCurrentLayerID(m_layerID, 1);
    // Only a result of exactly 1 swaps the ids; any other result is passed on with the stored
    // layer kept.
    if (result == 1)
        m_layerID = currentID;
    return result;
}

void DrawDataOperationInfo::Copy(const OperationInfoBase* other)
{
    // Null or a record of another type leaves this one unchanged. Otherwise all fields are taken,
    // including those the kind does not use.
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
