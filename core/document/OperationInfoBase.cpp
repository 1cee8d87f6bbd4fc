/*
 * Gives history records harmless defaults and a way to be duplicated through a base pointer, so
 * storing one needs no knowledge of its subclass.
 */
#include "OperationInfoBase.h"

IMPLEMENT_DYNCREATE(OperationInfoBase, CObject)

OperationInfoBase::OperationInfoBase() = default;

OperationInfoBase::~OperationInfoBase() = default;

OperationInfoBase& OperationInfoBase::operator=(const OperationInfoBase& other)
{
    if (this != &other)
        Copy(&other);
    return *this;
}

int OperationInfoBase::Undo(Draw2dDocument*)
{
    return 0;
}

int OperationInfoBase::Redo(Draw2dDocument*)
{
    return 0;
}

void OperationInfoBase::Copy(const OperationInfoBase*)
{
}

void OperationInfoBase::ClearOperation(OperationHistoryManager*)
{
}

OperationInfoBase* OperationInfoBase::CopyObject() const
{
    // GetRuntimeClass is virtual, so the new object has the subclass's type only if that subclass
    // declares its own DYNCREATE.
    CObject* object = GetRuntimeClass()->CreateObject();
    auto* copy = dynamic_cast<OperationInfoBase*>(object);
    if (copy == nullptr) {
        delete object;
        return nullptr;
    }
    copy->Copy(this);
    return copy;
}
