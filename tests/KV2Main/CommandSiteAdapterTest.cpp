/*
 * Checks that a CommandManager given a document works on that document's own model and last input
 * point, and that a null document takes the site away and makes StartCommand return 0.
 */
#include "CKV2Doc.h"
#include "CommandManager.h"
#include "Draw2dDocument.h"

#include <gtest/gtest.h>

TEST(CommandSiteAdapterTest, TheManagerWorksOnTheActiveDocumentsModel)
{
    CKV2Doc document;
    CommandManager manager;
    EXPECT_EQ(manager.GetDraw2dDocument(), nullptr);
    manager.SetActiveDocument(&document);
    EXPECT_EQ(manager.GetActiveDocument(), &document);
    EXPECT_EQ(manager.GetDraw2dDocument(), document.GetDrawDocument());

    CommandDocumentSite* site = manager.GetDocumentSite();
    ASSERT_NE(site, nullptr);
    EXPECT_TRUE(site->GetLastInputPoint().IsEqual(gp_Pnt2d(0, 0), 0));
    site->SetLastInputPoint(gp_Pnt2d(3, -4));
    double x = 0, y = 0;
    // Read from the document, not the site, to prove that the write went through.
    document.GetLastInputPoint(x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, -4);
    EXPECT_EQ(site->GetInPlaceActiveItem(nullptr), nullptr);

    manager.SetActiveDocument(nullptr);
    EXPECT_EQ(manager.GetDocumentSite(), nullptr);
    EXPECT_EQ(manager.StartCommand(10), 0);
}
