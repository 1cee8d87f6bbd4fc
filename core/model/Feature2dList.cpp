/*
 * Keeps features as untyped pointers in an MFC array and manages their lifetime by hand. The array
 * itself deletes nothing, so each method that drops an element also deletes it. Copies are made by
 * one helper that leaves attributes out, and index access passes through CheckIndex before the
 * array is touched.
 */
#include "Feature2dList.h"

#include "Feature2dBase.h"

namespace {
// A null feature gives a null copy, so empty places survive copying.
Feature2dBase* CopyWithoutAttributes(const Feature2dBase* feature)
{
    return feature ? feature->CopyObject(Feature2dBase::CopyWithoutAttributes) : nullptr;
}
} // namespace

Feature2dList::Feature2dList() = default;

Feature2dList::~Feature2dList()
{
    RemoveAllFeatures();
}

int Feature2dList::GetFeatureSize() const
{
    return static_cast<int>(m_features.GetSize());
}

void Feature2dList::CheckIndex(int index) const
{
    if (index < 0 || index >= GetFeatureSize())
        AfxThrowInvalidArgException();
}

Feature2dBase* Feature2dList::GetFeature(int index)
{
    CheckIndex(index);
    return static_cast<Feature2dBase*>(m_features.GetAt(index));
}

const Feature2dBase* Feature2dList::GetFeature(int index) const
{
    CheckIndex(index);
    return static_cast<const Feature2dBase*>(m_features.GetAt(index));
}

Feature2dBase* Feature2dList::operator[](int index)
{
    return GetFeature(index);
}

const Feature2dBase* Feature2dList::operator[](int index) const
{
    return GetFeature(index);
}

int Feature2dList::AddFeature(const Feature2dBase* feature, int copy)
{
    // Without the copy flag the caller hands the feature over.
    Feature2dBase* element = copy ? CopyWithoutAttributes(feature) : const_cast<Feature2dBase*>(feature);
    return static_cast<int>(m_features.Add(element));
}

void Feature2dList::SetFeature(int index, const Feature2dBase* feature)
{
    CheckIndex(index);
    Feature2dBase* old = static_cast<Feature2dBase*>(m_features.GetAt(index));
    // The copy is made before the old element is deleted. The feature passed in may therefore be
    // that very element, and an exception while copying leaves the list unchanged.
    m_features.SetAt(index, CopyWithoutAttributes(feature));
    delete old;
}

void Feature2dList::RemoveFeature(int index)
{
    CheckIndex(index);
    Feature2dBase* old = static_cast<Feature2dBase*>(m_features.GetAt(index));
    // Later elements move down by one, so indexes held by the caller may need adjusting.
    m_features.RemoveAt(index);
    delete old;
}

Feature2dBase* Feature2dList::CopyFeature(int index) const
{
    return CopyWithoutAttributes(GetFeature(index));
}

void Feature2dList::Copy(const Feature2dList& source)
{
    // Without this test, copying a list onto itself would delete the elements before they are
    // read.
    if (&source == this)
        return;
    RemoveAllFeatures();
    for (int i = 0; i < source.GetFeatureSize(); ++i)
        m_features.Add(CopyWithoutAttributes(source.GetFeature(i)));
}

void Feature2dList::RemoveAllFeatures()
{
    for (int i = 0; i < GetFeatureSize(); ++i)
        delete static_cast<Feature2dBase*>(m_features.GetAt(i));
    m_features.RemoveAll();
}
