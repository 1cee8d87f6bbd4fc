/*
 * Keeps primitives as untyped pointers and deletes them when the list is emptied or destroyed. A
 * null element is allowed and keeps its index through a copy.
 */
#include "Graphic2dDataList.h"

#include <memory>

Graphic2dDataList::Graphic2dDataList()
    : m_recordID(-1)
{
}

Graphic2dDataList::~Graphic2dDataList()
{
    RemoveAll();
}

int Graphic2dDataList::Add(Graphic2dBase* data)
{
    return static_cast<int>(m_data.Add(data));
}

Graphic2dBase* Graphic2dDataList::GetAt(int index) const
{
    return static_cast<Graphic2dBase*>(m_data.GetAt(index));
}

void Graphic2dDataList::RemoveAll()
{
    for (void* data : m_data)
        delete static_cast<Graphic2dBase*>(data);
    m_data.RemoveAll();
}

void Graphic2dDataList::Copy(const Graphic2dDataList* source)
{
    if (source == nullptr || source == this)
        return;
    // The self check above must come first, as this would delete the source's elements.
    RemoveAll();
    m_recordID = source->m_recordID;
    for (int i = 0; i < source->GetSize(); ++i) {
        const Graphic2dBase* data = source->GetAt(i);
        std::unique_ptr<Graphic2dBase> copy(data ? data->CopyObject() : nullptr);
        // Ownership passes only after Add returns, so a throwing Add leaks nothing.
        Add(copy.get());
        copy.release();
    }
}

Graphic2dDataList* Graphic2dDataList::CopyObject() const
{
    auto copy = std::make_unique<Graphic2dDataList>();
    copy->Copy(this);
    return copy.release();
}
