// The document's walks over the features of its drawings and of its component definitions,
// for its own sources.
#pragma once

#include "Draw2dDocument.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawingFeatureBase.h"

// Walks the features of all drawings, or of all component definitions, and hands each one to the
// callable until it returns true, which ends the walk and becomes the result. False means no
// feature was accepted, as with empty lists.
template <class Visit>
bool Draw2dDocument::AnyDrawingFeature(Visit&& visit) const
{
    for (const DrawingFeatureBase* drawing : m_drawings) {
        // Here -1 both asks for the first position and marks the end, so a drawing without
        // features is passed over.
        for (int pos = drawing->GetNextFeaturePosition(-1); pos != -1; pos = drawing->GetNextFeaturePosition(pos)) {
            if (visit(drawing->GetFeature(pos)))
                return true;
        }
    }
    return false;
}

template <class Visit>
bool Draw2dDocument::AnyDefineFeature(Visit&& visit) const
{
    for (int i = 0; i < m_componentDefineTable->GetComponentDefineCount(); ++i) {
        const DrawComponent2dFeatureDefine* define = m_componentDefineTable->GetComponentDefineByIndex(i);
        for (int j = 0; j < define->GetFeatureCount(); ++j) {
            if (visit(define->GetFeature(j)))
                return true;
        }
    }
    return false;
}
