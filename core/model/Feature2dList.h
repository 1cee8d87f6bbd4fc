#pragma once

#include "Mfc.h"

class Feature2dBase;

// An ordered list of features that it owns: destroying the list deletes them. Elements may
// be null. An index outside the list raises CInvalidArgException.
class Feature2dList {
public:
    Feature2dList();
    virtual ~Feature2dList();
    Feature2dList(const Feature2dList&) = delete;
    Feature2dList& operator=(const Feature2dList&) = delete;

    int GetFeatureSize() const;
    Feature2dBase* GetFeature(int index);
    const Feature2dBase* GetFeature(int index) const;
    Feature2dBase* operator[](int index);
    const Feature2dBase* operator[](int index) const;

    // Appends a copy without attributes when copy is non-zero, else the feature itself, which
    // the list then owns. Returns the new index.
    int AddFeature(const Feature2dBase* feature, int copy);
    // Replaces the element by a copy without attributes and deletes the old one.
    void SetFeature(int index, const Feature2dBase* feature);
    void RemoveFeature(int index);
    // A new copy without attributes, owned by the caller.
    Feature2dBase* CopyFeature(int index) const;
    // Replaces the elements by copies without attributes of the source's.
    void Copy(const Feature2dList& source);
    void RemoveAllFeatures();

private:
    void CheckIndex(int index) const;

    CPtrArray m_features;
};
