// The framework's document: views, path and title, the modified flag and a new document.
#include "Mfc.h"
#include "OleServerDoc.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the calls instead of emptying anything, so a test can see that OnNewDocument reaches this
// hook.
class CountingDocument : public COleServerDoc {
public:
    int cleared = 0;
    void DeleteContents() override { ++cleared; }
};

// GetNextView returns the view at pos and moves pos on. A null pos ends the walk, so a document
// without views gives an empty vector.
std::vector<CView*> Views(const CDocument& document)
{
    std::vector<CView*> views;
    for (POSITION pos = document.GetFirstViewPosition(); pos;)
        views.push_back(document.GetNextView(pos));
    return views;
}

} // namespace

TEST(DocumentTest, ViewsAttachOnceMoveBetweenDocumentsAndDetachOnEitherSide)
{
    CDocument a;
    CDocument b;
    CView v1;
    {
        // Lives in an inner scope so that it is destroyed while b still lists it; b must then drop
        // it.
        CView v2;
        a.AddView(&v1);
        a.AddView(&v1);
        a.AddView(&v2);
        EXPECT_EQ(Views(a), (std::vector<CView*>{&v1, &v2}));
        EXPECT_EQ(v2.GetDocument(), &a);
        // A view has one document at a time, so adding it to b has to take it out of a.
        b.AddView(&v2);
        EXPECT_EQ(Views(a), (std::vector<CView*>{&v1}));
        EXPECT_EQ(Views(b), (std::vector<CView*>{&v2}));
    }
    EXPECT_EQ(b.GetViewCount(), 0);

    auto c = std::make_unique<CDocument>();
    CView v3;
    c->AddView(&v3);
    // Here the document goes first and must clear the pointer its view holds to it.
    c.reset();
    EXPECT_EQ(v3.GetDocument(), nullptr);
}

TEST(DocumentTest, PathGivesTheTitleAndANewDocumentIsCleanAndUntitled)
{
    CountingDocument document;
    EXPECT_TRUE(document.IsKindOf(RUNTIME_CLASS(CDocument)));
    EXPECT_TRUE(document.IsKindOf(RUNTIME_CLASS(COleDocument)));
    document.SetPathName("/home/user/plans/floor.kvc");
    EXPECT_STREQ(document.GetTitle(), "floor.kvc");
    EXPECT_STREQ(document.GetPathName(), "/home/user/plans/floor.kvc");
    document.SetModifiedFlag();
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(document.OnNewDocument());
    EXPECT_EQ(document.cleared, 1);
    EXPECT_FALSE(document.IsModified());
    EXPECT_STREQ(document.GetPathName(), "");
    EXPECT_FALSE(document.OnOpenDocument("/home/user/plans/floor.kvc"));
}
