// The drawing order dialog, worked through its buttons, and the drawing preview.
#include "CDrawingOrderDialog.h"
#include "CDrawingPreviewWnd.h"
#include "CannedDialogService.h"
#include "Cp932.h"
#include "DrawingFeatureBase.h"
#include "TreeTestUtil.h"

#include <QImage>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives every test a document with the paper and the parts A, B and C in that order. The tests run
// the dialog without a modal loop, calling OnInitDialog themselves and clicking the real buttons,
// and then compare the lines or the resulting ids.
class DrawingOrderDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        paper = doc.GetPaperFeatureID();
        a = doc.AddPartDrawingFeature("A");
        b = doc.AddPartDrawingFeature("B");
        c = doc.AddPartDrawingFeature("C");
    }
    std::vector<std::string> Lines(const CDrawingOrderDialog& dialog) const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < dialog.GetList()->count(); ++i)
            lines.push_back(dialog.GetList()->item(i)->text().toStdString());
        return lines;
    }
    // Turns the array's unsigned entries into int, so they compare directly with the ids kept by
    // the fixture.
    std::vector<int> Ids(const CDWordArray& ids) const
    {
        std::vector<int> list;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            list.push_back(static_cast<int>(ids[i]));
        return list;
    }

    treetest::LayerDocument doc;
    int paper = -1, a = -1, b = -1, c = -1;
};

TEST_F(DrawingOrderDialogTest, ButtonsMoveTheSelectedLine)
{
    CDrawingOrderDialog dialog;
    // Document and initial row are set before OnInitDialog, which fills the list from them.
    dialog.SetDocument(&doc);
    dialog.SetInitialSelection(1);
    dialog.OnInitDialog();
    // The paper's name is read from the document, as the fixture doesn't set it.
    const std::string paperName = CStringToUtf8(doc.GetDrawingFeatureByID(paper)->GetDrawingName());
    EXPECT_EQ(Lines(dialog), (std::vector<std::string>{paperName, "A", "B", "C"}));
    EXPECT_EQ(dialog.GetList()->currentRow(), 1);
    QPushButton* up = dialog.GetUpButton();
    QPushButton* down = dialog.GetDownButton();
    EXPECT_TRUE(up->isEnabled() && down->isEnabled());

    // A moves from row 1 to row 0 and the selection goes with it. At the top Up is switched off.
    up->click();
    EXPECT_EQ(Lines(dialog), (std::vector<std::string>{"A", paperName, "B", "C"}));
    EXPECT_EQ(dialog.GetList()->currentRow(), 0);
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled());
    // Three clicks take A from row 0 to row 3, past the paper, B and C. This works only if the
    // selection follows the line after each click.
    for (int i = 0; i < 3; ++i)
        down->click();
    EXPECT_EQ(Lines(dialog), (std::vector<std::string>{paperName, "B", "C", "A"}));
    EXPECT_TRUE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());
    // With nothing selected neither button works.
    dialog.GetList()->clearSelection();
    EXPECT_FALSE(up->isEnabled() || down->isEnabled());

    // Accepting needs no selection. The order comes back as drawing ids in the sequence of the
    // lines, here paper, B, C, A.
    dialog.accept();
    EXPECT_EQ(dialog.result(), static_cast<int>(IDOK));
    EXPECT_EQ(Ids(dialog.GetOrder()), (std::vector<int>{paper, b, c, a}));
}

TEST_F(DrawingOrderDialogTest, InitialRowIsSelectedOnlyWhenValid)
{
    // Four lines have the rows 0 to 3, so 4 is the first row past the end. An invalid row leaves
    // nothing selected and is not moved to the nearest valid one.
    for (int row : {-1, 4, 9}) {
        CDrawingOrderDialog dialog;
        dialog.SetDocument(&doc);
        dialog.SetInitialSelection(row);
        dialog.OnInitDialog();
        EXPECT_TRUE(dialog.GetList()->selectedItems().isEmpty()) << row;
        EXPECT_FALSE(dialog.GetUpButton()->isEnabled() || dialog.GetDownButton()->isEnabled()) << row;
    }
    CDrawingOrderDialog last;
    last.SetDocument(&doc);
    // Row 3 is the last valid row. It is selected, but the line can move up only.
    last.SetInitialSelection(3);
    last.OnInitDialog();
    EXPECT_EQ(last.GetList()->currentRow(), 3);
    EXPECT_TRUE(last.GetUpButton()->isEnabled());
    EXPECT_FALSE(last.GetDownButton()->isEnabled());
}

TEST_F(DrawingOrderDialogTest, ServiceRunsTheDialogAndGivesTheOrder)
{
    CannedDialogService dialogs;
    // Puts the canned service in place for this test, so DialogService::Current() below leads to
    // the hook.
    ScopedDialogService scoped{&dialogs};
    dialogs.runDrawingOrderDialog = true;
    dialogs.onModal = [](QDialog* dialog) {
        auto* order = dynamic_cast<CDrawingOrderDialog*>(dialog);
        EXPECT_NE(order, nullptr);
        // The hook must return a number, so a fatal ASSERT can't be used in it. The check on null
        // ends it by hand, with a cast that keeps both returns of type int.
        if (order == nullptr)
            return static_cast<int>(IDCANCEL);
        order->OnInitDialog();
        order->GetDownButton()->click();
        order->accept();
        return order->result();
    };
    CDWordArray order;
    // Initial row 2 is B. One click on Down swaps it with C, which gives paper, A, C, B.
    ASSERT_EQ(DialogService::Current().ChooseDrawingOrder(nullptr, &doc, 2, order), IDOK);
    EXPECT_EQ(Ids(order), (std::vector<int>{paper, a, c, b}));
    dialogs.onModal = [](QDialog*) { return static_cast<int>(IDCANCEL); };
    CDWordArray untouched;
    // On cancel the caller's array stays as it was, here empty.
    EXPECT_EQ(DialogService::Current().ChooseDrawingOrder(nullptr, &doc, 0, untouched), IDCANCEL);
    EXPECT_EQ(untouched.GetSize(), 0);
}

} // namespace

namespace {

/// A preview whose renderer gives a red picture of the asked size less 40 in width, and notes
/// what it was asked for.
class RedPreview : public CDrawingPreviewWnd {
public:
    // The two lists grow together: entry i of both belongs to the same render call, and their size
    // tells how often the picture was rendered.
    std::vector<int> ranges;
    std::vector<std::vector<int>> asked;

protected:
    QImage RenderDrawingImage(const CDWordArray& ids, int rangeType, int width, int height) override
    {
        ranges.push_back(rangeType);
        std::vector<int> list;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            list.push_back(static_cast<int>(ids[i]));
        asked.push_back(list);
        // The narrower picture leaves space at the sides, so the test can tell a centred picture
        // from one that is placed at the left or stretched.
        QImage image(width - 40, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    }
};

TEST(DrawingPreviewWndTest, PictureIsCentredAndFramedOnThePaleGround)
{
    treetest::LayerDocument doc;
    const int part = doc.AddPartDrawingFeature("A");
    RedPreview preview;
    preview.resize(200, 100);
    preview.show();
    // Lets the window's first events run before a drawing is set, so they don't add a render call
    // to the count.
    treetest::Pump();
    preview.SetDocument(&doc);
    // The range given here and the type handed to the renderer are opposite numbers: range 1 asks
    // for type 0, and range 0 further down asks for type 1.
    preview.SetRange(1);
    preview.ShowDrawing(part);
    const QImage shot = preview.grab().toImage();
    ASSERT_EQ(preview.asked.size(), 1u);
    EXPECT_EQ(preview.asked[0], std::vector<int>{part});
    EXPECT_EQ(preview.ranges[0], 0); // all features
    // 150 × 90 centred in 200 × 100: from (25, 5).
    EXPECT_EQ(shot.pixel(2, 2) & 0xFFFFFF, 0xEEF2FBu);
    // The frame lies on the picture's own edge: grey at x = 25 and at y = 5, red inside, and the
    // ground again at x = 24.
    EXPECT_EQ(shot.pixel(25, 50) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(shot.pixel(100, 5) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(shot.pixel(100, 50) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.pixel(24, 50) & 0xFFFFFF, 0xEEF2FBu);
    // Kept until a change drops it.
    preview.grab();
    EXPECT_EQ(preview.asked.size(), 1u);
    // A new range makes the kept picture stale, so the next grab renders once more.
    preview.SetRange(0);
    preview.grab();
    ASSERT_EQ(preview.asked.size(), 2u);
    EXPECT_EQ(preview.ranges[1], 1); // the paper
    // No drawing: an empty picture, nothing rendered.
    preview.ShowDrawing(-1);
    const QImage empty = preview.grab().toImage();
    EXPECT_EQ(preview.asked.size(), 2u);
    EXPECT_FALSE(preview.HasImage());
    EXPECT_EQ(empty.pixel(100, 50) & 0xFFFFFF, 0xEEF2FBu);
}

} // namespace
