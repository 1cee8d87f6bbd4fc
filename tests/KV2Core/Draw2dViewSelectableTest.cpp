/*
 * Walks a view's selectable record IDs over a document holding a paper, a part, a display-only
 * layer and a deleted line. The fixture supplies the document, and the view has no window, so it
 * is handed the document before the drawing feature.
 */
#include "DocumentFeatureTestUtil.h"
#include "Draw2dView.h"

#include <gtest/gtest.h>

#include <vector>

using docfeaturetest::DocumentFeatureFixture;

namespace {

class Draw2dViewSelectable : public DocumentFeatureFixture {
protected:
    std::vector<int> Walk(const Draw2dView& view, int flag) const
    {
        std::vector<int> ids;
        // -1 both starts the walk and ends it; a call returning the ID it was given would loop
        // forever.
        for (int id = view.GetNextSelectableFeatureRecordID(-1, flag); id != -1;
             id = view.GetNextSelectableFeatureRecordID(id, flag))
            ids.push_back(id);
        return ids;
    }
};

TEST_F(Draw2dViewSelectable, StepsOverWhatTheDocumentCannotSelect)
{
    DrawingFeatureBase* part = AddPart("部分図 1");
    const int onPaper = AddLine(paper, 0, layerA);
    const int shownOnly = AddLine(paper, 1, layerB);
    const int onPart = AddLine(part, 0, layerA);
    const int deleted = AddLine(paper, 2, layerA);
    ASSERT_EQ(doc.DeleteFeature(deleted, 0), 1);
    doc.Layers().SetLayerState(layerB, LayerFeatureStateDisplayOnly);
    ASSERT_EQ(doc.ActivateDrawingFeature(part, 0), 1);

    Draw2dView view(nullptr);
    view.SetDrawDocument(&doc);
    view.SetDrawingFeature(paper);
    EXPECT_EQ(Walk(view, 0), (std::vector<int>{onPaper, onPart}));
    // Flag 1 adds the display-only line; the deleted one stays out.
    EXPECT_EQ(Walk(view, 1), (std::vector<int>{onPaper, shownOnly, onPart}));
    EXPECT_EQ(view.GetNextSelectableFeatureRecordID(onPart, 1), -1);

    // A part view walks the shown drawing only.
    view.SetDrawingFeature(part);
    EXPECT_EQ(Walk(view, 1), (std::vector<int>{onPart}));
}

} // namespace
