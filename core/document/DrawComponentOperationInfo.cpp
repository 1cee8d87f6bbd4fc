/*
 * Undoes and redoes a change of a component definition by holding the state that the document
 * currently lacks. A Set method fills the record; Undo and Redo both enter Play, which picks the
 * step from the operation. The exchange steps swap stored and current values, so running one twice
 * brings both sides back. The steps that replace stored state first take what they need from the
 * document, then call it, and overwrite the record only when it answers 1.
 */
#include "DrawComponentOperationInfo.h"

#include "Draw2dDocument.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "FeatureAttribute.h"

#include <memory>

IMPLEMENT_DYNCREATE(DrawComponentOperationInfo, OperationInfoBase)

namespace {

DrawComponent2dFeatureDefine* CopyDefine(const DrawComponent2dFeatureDefine* define)
{
    // Null passes through, so a failed table lookup can be copied without a test and checked
    // afterwards.
    return define ? new DrawComponent2dFeatureDefine(*define) : nullptr;
}

} // namespace

DrawComponentOperationInfo::DrawComponentOperationInfo()
    : m_operation(OperationAdded), m_defineID(-1), m_define(nullptr), m_attribute(nullptr), m_prompt(1)
{
}

DrawComponentOperationInfo::~DrawComponentOperationInfo()
{
    delete m_define;
    delete m_attribute;
}

void DrawComponentOperationInfo::StoreDefine(DrawComponent2dFeatureDefine* define)
{
    // The old copy is deleted unconditionally, so the argument must be null or a newly owned
    // object, not the pointer already held here.
    delete m_define;
    m_define = define;
}

void DrawComponentOperationInfo::StoreAttribute(FeatureAttribute* attribute)
{
    delete m_attribute;
    m_attribute = attribute;
}

void DrawComponentOperationInfo::SetAddOperation(long defineID)
{
    // There is nothing to keep yet: TakeDefineOut fills m_define at the undo. Until then a redo
    // finds null and returns 0.
    StoreDefine(nullptr);
    m_operation = OperationAdded;
    m_defineID = defineID;
}

void DrawComponentOperationInfo::SetDeleteOperation(const DrawComponent2dFeatureDefine* define)
{
    StoreDefine(CopyDefine(define));
    m_operation = OperationDeleted;
    // A null definition leaves id -1 and no copy, so a later undo returns 0 in PutDefineBack.
    m_defineID = define ? define->GetComponentId() : -1;
}

void DrawComponentOperationInfo::SetNameOperation(long defineID, const CString& name)
{
    m_operation = OperationNameChanged;
    m_defineID = defineID;
    m_name = name;
}

void DrawComponentOperationInfo::SetAttributeOperation(long defineID, const FeatureAttribute& attribute, BOOL prompt)
{
    // The new copy is built before StoreAttribute deletes the old one, so the argument may be the
    // attribute this record already holds.
    StoreAttribute(new FeatureAttribute(attribute));
    m_operation = OperationAttributeSet;
    m_defineID = defineID;
    // Any nonzero BOOL is stored as 1.
    m_prompt = prompt ? 1 : 0;
}

void DrawComponentOperationInfo::SetContentOperation(const DrawComponent2dFeatureDefine* define)
{
    StoreDefine(CopyDefine(define));
    m_operation = OperationContentChanged;
    m_defineID = define ? define->GetComponentId() : -1;
}

int DrawComponentOperationInfo::Undo(Draw2dDocument* document)
{
    return Play(document, true);
}

int DrawComponentOperationInfo::Redo(Draw2dDocument* document)
{
    return Play(document, false);
}

// An addition and a deletion play opposite ways; the others are exchanges.
int DrawComponentOperationInfo::Play(Draw2dDocument* document, bool undo)
{
    if (document == nullptr)
        return 0;
    switch (m_operation) {
    case OperationAdded:
        return undo ? TakeDefineOut(document) : PutDefineBack(document);
    case OperationDeleted:
        return undo ? PutDefineBack(document) : TakeDefineOut(document);
    case OperationNameChanged:
        return ExchangeName(document);
    case OperationAttributeSet:
        return ExchangeAttribute(document);
    case OperationContentChanged:
        return ExchangeContent(document);
    default:
        return 0;
    }
}

int DrawComponentOperationInfo::TakeDefineOut(Draw2dDocument* document)
{
    // The copy has to be taken before the deletion, while the table can still find the definition.
    // The unique_ptr frees it if the document refuses; on success release hands it to the record.
    std::unique_ptr<DrawComponent2dFeatureDefine> copy(
        CopyDefine(document->GetComponentDefineTable()->GetComponentDefine(m_defineID)));
    if (!copy)
        return 0;
    const int result = document->DeleteDrawComponentDefine(m_defineID);
    if (result == 1)
        StoreDefine(copy.release());
    return result;
}

int DrawComponentOperationInfo::PutDefineBack(Draw2dDocument* document)
{
    // m_define stays set after the restore and still belongs to the record; the next TakeDefineOut
    // replaces it with a copy of the definition as it is then.
    return m_define ? document->RestoreDrawComponentDefine(m_define) : 0;
}

int DrawComponentOperationInfo::ExchangeName(Draw2dDocument* document)
{
    const DrawComponent2dFeatureDefine* define = document->GetComponentDefineTable()->GetComponentDefine(m_defineID);
    if (define == nullptr)
        return 0;
    // Held by value so that the old name outlives the change. With "A" stored and "B" in the
    // document, success leaves "A" in the document and "B" here, and the next call reverses that.
    const CString current = define->GetComponentName();
    const int result = document->SetDrawComponentDefineName(m_defineID, m_name);
    if (result == 1)
        m_name = current;
    return result;
}

int DrawComponentOperationInfo::ExchangeAttribute(Draw2dDocument* document)
{
    const DrawComponent2dFeatureDefine* define = document->GetComponentDefineTable()->GetComponentDefine(m_defineID);
    if (define == nullptr || m_attribute == nullptr)
        return 0;
    // Template and prompt flag are saved together before the setter replaces them, and are stored
    // together, so the record never mixes two states.
    auto current = std::make_unique<FeatureAttribute>(define->GetAttribute());
    const int prompt = define->IsAttributePrompt();
    const int result = document->SetDrawComponentDefineAttribute(m_defineID, *m_attribute, m_prompt);
    if (result == 1) {
        StoreAttribute(current.release());
        m_prompt = prompt;
    }
    return result;
}

int DrawComponentOperationInfo::ExchangeContent(Draw2dDocument* document)
{
    std::unique_ptr<DrawComponent2dFeatureDefine> current(
        CopyDefine(document->GetComponentDefineTable()->GetComponentDefine(m_defineID)));
    // Both sides of the swap are required: the definition must still be in the table and the
    // record must hold a copy to put in.
    if (!current || m_define == nullptr)
        return 0;
    const int result = document->SetDrawComponentDefine(m_defineID, m_define);
    if (result == 1)
        StoreDefine(current.release());
    return result;
}

void DrawComponentOperationInfo::Copy(const OperationInfoBase* other)
{
    // The cast gives null for a null pointer or another record type, and the record then stays
    // unchanged.
    const auto* source = dynamic_cast<const DrawComponentOperationInfo*>(other);
    if (source == nullptr || source == this)
        return;
    // Each record deletes what it holds, so the definition and the attribute are duplicated;
    // sharing the pointers would delete them twice.
    StoreDefine(CopyDefine(source->m_define));
    StoreAttribute(source->m_attribute ? new FeatureAttribute(*source->m_attribute) : nullptr);
    m_operation = source->m_operation;
    m_defineID = source->m_defineID;
    m_name = source->m_name;
    m_prompt = source->m_prompt;
}
