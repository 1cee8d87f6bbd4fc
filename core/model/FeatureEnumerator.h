// A walk over the features that a view can select or shows.
#pragma once

#include "FeatureEnumerateProc.h"
#include "Mfc.h"

class Draw2dDocument;
class Draw2dView;

/// Steps through the records of a document in the order the view walks them (its part
/// drawing, or every drawing in display order for the paper) and keeps those that can be
/// edited, or with display-state selectable set those displayed: a drawing by its state bits
/// or being active, a layer by the layer table unless it is 0 or the current layer.
class FeatureEnumerator : public CObject {
    DECLARE_DYNAMIC(FeatureEnumerator)
public:
    /// The document is not owned. InitEnumeration comes before the first NextRecord.
    explicit FeatureEnumerator(Draw2dDocument* document);
    ~FeatureEnumerator() override;

    /// Sets the view (not owned) and starts the walk again.
    void InitEnumeration(const Draw2dView* view);
    void SetDisplayStateSelectable(int selectable) { m_displayStateSelectable = selectable; }
    int GetDisplayStateSelectable() const { return m_displayStateSelectable; }
    /// 1 when the walk found another record (GetRecordID), 0 at the end.
    int NextRecord();
    int GetRecordID() const { return m_recordID; }

    /// Calls the procedure for every record that passes the same filter, with its drawing and
    /// feature, until the procedure answers 0.
    static void EnumerateFeatures(Draw2dDocument* document, const Draw2dView* view, int displayStateSelectable,
        DocumentFeatureEnumerateProc proc, void* user1, void* user2);

private:
    Draw2dDocument* m_document;
    const Draw2dView* m_view;
    int m_recordID;
    int m_displayStateSelectable;
};
