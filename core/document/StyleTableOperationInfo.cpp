/*
 * Lets the replacement of a colour, line-type or line-width table be undone and redone by
 * swapping. Each record holds one table; undo and redo both run the same exchange, which puts the
 * stored table into the document and keeps the one that was there, so that the next call goes the
 * opposite way. SetTableOperation must fill the record with the old table first. The line-type
 * record swaps the link mode and the standard line width along with its table.
 */
#include "StyleTableOperationInfo.h"

#include "Draw2dDocument.h"
#include "Tolerance.h"

// DYNCREATE lets MFC create these records from their run-time class, which needs the default
// constructors below.
IMPLEMENT_DYNCREATE(ColorTableOperationInfo, OperationInfoBase)
IMPLEMENT_DYNCREATE(LineTypeTableOperationInfo, OperationInfoBase)
IMPLEMENT_DYNCREATE(LineWidthTableOperationInfo, OperationInfoBase)

namespace {

// The exchange of a whole table: the document's table is taken out, the stored one put in,
// and the one taken out kept, unless the document refuses the stored table.
template <class Table>
int ExchangeTable(Draw2dDocument* document, Table& stored, void (Draw2dDocument::*get)(Table&) const,
    int (Draw2dDocument::*set)(const Table*, int))
{
    if (document == nullptr)
        return 0;
    // The document's table must be copied before the set call replaces it, or there would be
    // nothing to keep for the way back.
    Table current;
    (document->*get)(current);
    // Any result other than 1 counts as a refusal. The stored table is passed as const and is not
    // yet overwritten, so the record stays as it was.
    if ((document->*set)(&stored, 0) != 1)
        return 0;
    // With A stored and B in the document, the first exchange leaves A in the document and B here;
    // the second one restores the starting state.
    stored = current;
    return 1;
}

} // namespace

ColorTableOperationInfo::ColorTableOperationInfo() = default;

ColorTableOperationInfo::~ColorTableOperationInfo() = default;

void ColorTableOperationInfo::SetTableOperation(const ColorFeatureTable& table)
{
    m_table = table;
}

int ColorTableOperationInfo::Undo(Draw2dDocument* document)
{
    return Exchange(document);
}

int ColorTableOperationInfo::Redo(Draw2dDocument* document)
{
    return Exchange(document);
}

int ColorTableOperationInfo::Exchange(Draw2dDocument* document)
{
    return ExchangeTable<ColorFeatureTable>(document, m_table, &Draw2dDocument::GetColorFeatureTable,
        &Draw2dDocument::SetColorFeatureTable);
}

void ColorTableOperationInfo::Copy(const OperationInfoBase* other)
{
    // A null pointer or a record of another class gives null from the cast and leaves this record
    // unchanged.
    const auto* source = dynamic_cast<const ColorTableOperationInfo*>(other);
    if (source && source != this)
        m_table = source->m_table;
}

// The width of 0.0 fails the range check in Exchange, so a record that was never filled by
// SetTableOperation does nothing and returns 0.
LineTypeTableOperationInfo::LineTypeTableOperationInfo()
    : m_linkMode(0), m_standardWidth(0.0)
{
}

LineTypeTableOperationInfo::~LineTypeTableOperationInfo() = default;

void LineTypeTableOperationInfo::SetTableOperation(const LineTypeFeatureTable& table,
    LinePitchProportionalMode linkMode, double standardWidth)
{
    m_table = table;
    m_linkMode = linkMode;
    m_standardWidth = standardWidth;
}

int LineTypeTableOperationInfo::Undo(Draw2dDocument* document)
{
    return Exchange(document);
}

int LineTypeTableOperationInfo::Redo(Draw2dDocument* document)
{
    return Exchange(document);
}

// The three values go back together or not at all: the width is checked before the table is
// put in.
int LineTypeTableOperationInfo::Exchange(Draw2dDocument* document)
{
    // Written as a negated range so that a NaN width is refused too, since every comparison with
    // NaN is false. Zero and MAX_LENGTH themselves are also refused.
    if (document == nullptr || !(m_standardWidth > 0.0 && m_standardWidth < MAX_LENGTH))
        return 0;
    // The document's values wait in locals because the members still hold the values to be put in.
    // With 0.5 stored and 0.25 in the document, the document ends with 0.5 and the record with
    // 0.25.
    const int linkMode = document->GetLinkLineWidthOfFeature();
    const double standardWidth = document->GetStandardLineWidth();
    // A refused table ends the exchange before the mode or the width has changed on either side.
    if (!ExchangeTable<LineTypeFeatureTable>(document, m_table, &Draw2dDocument::GetLineTypeFeatureTable,
            &Draw2dDocument::SetLineTypeFeatureTable))
        return 0;
    document->SetLinkLineWidthOfFeature(static_cast<LinePitchProportionalMode>(m_linkMode));
    document->SetStandardLineWidth(m_standardWidth);
    m_linkMode = linkMode;
    m_standardWidth = standardWidth;
    return 1;
}

void LineTypeTableOperationInfo::Copy(const OperationInfoBase* other)
{
    const auto* source = dynamic_cast<const LineTypeTableOperationInfo*>(other);
    // The type-specific values are copied together, as Exchange treats them as one state.
    if (source == nullptr || source == this)
        return;
    m_table = source->m_table;
    m_linkMode = source->m_linkMode;
    m_standardWidth = source->m_standardWidth;
}

LineWidthTableOperationInfo::LineWidthTableOperationInfo() = default;

LineWidthTableOperationInfo::~LineWidthTableOperationInfo() = default;

void LineWidthTableOperationInfo::SetTableOperation(const LineWidthFeatureTable& table)
{
    m_table = table;
}

int LineWidthTableOperationInfo::Undo(Draw2dDocument* document)
{
    return Exchange(document);
}

int LineWidthTableOperationInfo::Redo(Draw2dDocument* document)
{
    return Exchange(document);
}

int LineWidthTableOperationInfo::Exchange(Draw2dDocument* document)
{
    return ExchangeTable<LineWidthFeatureTable>(document, m_table, &Draw2dDocument::GetLineWidthFeatureTable,
        &Draw2dDocument::SetLineWidthFeatureTable);
}

void LineWidthTableOperationInfo::Copy(const OperationInfoBase* other)
{
    const auto* source = dynamic_cast<const LineWidthTableOperationInfo*>(other);
    if (source && source != this)
        m_table = source->m_table;
}
