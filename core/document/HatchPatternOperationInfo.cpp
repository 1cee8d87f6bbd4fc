/*
 * Records one addition, deletion or change of a hatch pattern so that it can be undone and redone
 * on a document. One of the Set...Operation methods fills the record first; Undo and Redo then
 * pick the step by kind. Deleting and restoring are each other's reverse, while a change swaps the
 * stored pattern with the document's. The record owns its stored pattern, a copy separate from the
 * caller's object.
 */
#include "HatchPatternOperationInfo.h"

#include "Draw2dDocument.h"
#include "HatchPatternTable.h"

#include <memory>

IMPLEMENT_DYNCREATE(HatchPatternOperationInfo, OperationInfoBase)

namespace {

HatchPatternBase* CopyPattern(const HatchPatternBase* pattern)
{
    return pattern ? pattern->CopyObject() : nullptr;
}

} // namespace

HatchPatternOperationInfo::HatchPatternOperationInfo()
    : m_kind(KindAdded), m_patternID(-1), m_pattern(nullptr)
{
}

HatchPatternOperationInfo::~HatchPatternOperationInfo()
{
    delete m_pattern;
}

void HatchPatternOperationInfo::StorePattern(HatchPatternBase* pattern)
{
    // Takes ownership of the argument, which must not be the pattern already held, since that one
    // is deleted first.
    delete m_pattern;
    m_pattern = pattern;
}

void HatchPatternOperationInfo::SetAddOperation(LONG patternID)
{
    // An addition holds no pattern until Undo copies it from the document, so a Redo before any
    // Undo returns 0.
    StorePattern(nullptr);
    m_kind = KindAdded;
    m_patternID = patternID;
}

void HatchPatternOperationInfo::SetDeleteOperation(LONG patternID, const HatchPatternBase* pattern)
{
    StorePattern(CopyPattern(pattern));
    m_kind = KindDeleted;
    m_patternID = patternID;
}

void HatchPatternOperationInfo::SetChangeOperation(LONG patternID, const HatchPatternBase* pattern)
{
    StorePattern(CopyPattern(pattern));
    m_kind = KindChanged;
    m_patternID = patternID;
}

int HatchPatternOperationInfo::Undo(Draw2dDocument* document)
{
    if (document == nullptr)
        return 0;
    switch (m_kind) {
    case KindAdded:
        return DeletePattern(document);
    case KindDeleted:
        return RestorePattern(document);
    default:
        return Exchange(document);
    }
}

int HatchPatternOperationInfo::Redo(Draw2dDocument* document)
{
    if (document == nullptr)
        return 0;
    switch (m_kind) {
    case KindAdded:
        return RestorePattern(document);
    case KindDeleted:
        return DeletePattern(document);
    default:
        return Exchange(document);
    }
}

int HatchPatternOperationInfo::DeletePattern(Draw2dDocument* document)
{
    // Copied before the deletion, while the table can still be asked for it; if either step fails,
    // the stored pattern stays as it was.
    std::unique_ptr<HatchPatternBase> copy(CopyPattern(document->GetHatchPatternTable()->GetHatchPattern(m_patternID)));
    if (copy == nullptr || !document->DeleteHatchPattern(m_patternID))
        return 0;
    StorePattern(copy.release());
    return 1;
}

int HatchPatternOperationInfo::RestorePattern(Draw2dDocument* document) const
{
    return m_pattern ? document->RestoreHatchPattern(m_pattern) : 0;
}

int HatchPatternOperationInfo::Exchange(Draw2dDocument* document)
{
    if (m_kind != KindChanged || m_pattern == nullptr)
        return 0;
    std::unique_ptr<HatchPatternBase> current(CopyPattern(document->GetHatchPatternTable()->GetHatchPattern(m_patternID)));
    if (current == nullptr || !document->SetHatchPattern(m_patternID, m_pattern, 1))
        return 0;
    // The replaced state becomes the stored one, so the same call serves Undo and Redo: with A
    // stored and B in the document, it leaves B stored and A in the document.
    StorePattern(current.release());
    return 1;
}

void HatchPatternOperationInfo::Copy(const OperationInfoBase* other)
{
    const auto* source = dynamic_cast<const HatchPatternOperationInfo*>(other);
    // A null source or another kind of operation leaves this record unchanged.
    if (source == nullptr || source == this)
        return;
    StorePattern(CopyPattern(source->m_pattern));
    m_kind = source->m_kind;
    m_patternID = source->m_patternID;
}
