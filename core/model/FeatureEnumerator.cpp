/*
 * Steps through a view's records, skipping those the document does not report as selectable, and
 * offers the same walk as a single call that passes each hit to a callback.
 */
#include "FeatureEnumerator.h"

#include "Draw2dDocument.h"
#include "Draw2dView.h"

IMPLEMENT_DYNAMIC(FeatureEnumerator, CObject)

FeatureEnumerator::FeatureEnumerator(Draw2dDocument* document)
    : m_document(document), m_view(nullptr), m_recordID(-1), m_displayStateSelectable(0)
{
}

FeatureEnumerator::~FeatureEnumerator() = default;

void FeatureEnumerator::InitEnumeration(const Draw2dView* view)
{
    m_view = view;
    m_recordID = -1;
}

int FeatureEnumerator::NextRecord()
{
    if (m_document == nullptr || m_view == nullptr)
        return 0;
    for (;;) {
        // The value -1 both starts and ends the walk, so calling again after the end begins anew.
        m_recordID = m_view->GetNextFeatureRecordID(m_recordID);
        if (m_recordID == -1)
            return 0;
        if (m_document->IsFeatureSelectable(m_recordID, m_displayStateSelectable))
            return 1;
    }
}

void FeatureEnumerator::EnumerateFeatures(Draw2dDocument* document, const Draw2dView* view,
    int displayStateSelectable, DocumentFeatureEnumerateProc proc, void* user1, void* user2)
{
    if (proc == nullptr)
        return;
    FeatureEnumerator enumerator(document);
    enumerator.InitEnumeration(view);
    enumerator.SetDisplayStateSelectable(displayStateSelectable);
    while (enumerator.NextRecord()) {
        const int recordID = enumerator.GetRecordID();
        // The document can be used without a test here, because NextRecord returns 0 when it is
        // null.
        if (proc(document, view, document->GetParentDrawingFeature(recordID), document->GetFeature(recordID), user1,
                user2) == 0)
            return;
    }
}
