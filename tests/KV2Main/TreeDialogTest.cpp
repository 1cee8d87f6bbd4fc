// The tree dialog driven through its controls: pages chosen in the tree, their checks keeping
// the dialog on them, the layout around the page area, the preview and help.
#include "CTreeDialog.h"

#include "CDataExchange.h"
#include "CDragTreeCtrl.h"
#include "CKV2PropertyPage.h"
#include "CNumericEdit.h"
#include "CannedDialogService.h"
#include "DialogUnits.h"
#include "FrameTestUtil.h"
#include "GdiplusImage.h"
#include "TreeTestUtil.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Drives the tree dialog by mouse, keys and direct calls, then compares its geometry, selection,
// page windows and result with expected values. The fixture owns three pages and the dialog; a
// test calls Make first, since the other helpers use the dialog, then InsertPages and Show as it
// needs. A page builds its window when it is shown, and its number passes between member and edit
// through the data exchange. Questions raised by a failed check go to the canned dialog service,
// where a test can count them. The last two parts use a page without a dialog, and help through
// the main frame.
enum : int { IdValue = 1001 };

/// A page of the given template size holding one number edit checked for 25 to 100.
class RangePage : public CKV2PropertyPage {
public:
    RangePage(UINT templateId, QSize size)
        : CKV2PropertyPage(templateId, 0)
        , m_size(size)
    {
    }
    // Returns the size given to the constructor, in dialog units, so a page can have a size
    // without an entry in the dialog resources.
    QSize GetTemplateSize() const override { return m_size; }
    // Serves both directions: it fills the edit from value when the page gets its window, and
    // reads and checks the edit when the page is left or OK is pressed. With 24.9 typed, the
    // exchange fails and value keeps its old number; 75 passes and is stored.
    void DoDataExchange(CDataExchange* pDX) override
    {
        CKV2PropertyPage::DoDataExchange(pDX);
        DDX_DoubleRange(pDX, IdValue, value, 25, 100, TRUE, TRUE, FALSE);
    }
    // The edit is a child of the page's window and goes with it, so fetch it again after the page
    // has been left and shown once more.
    CNumericEdit* Edit() const { return GetDlgItem<CNumericEdit>(IdValue); }

    // Starts inside the range, so a page nobody typed into passes its check.
    double value = 50;
    // Counts the calls of BuildPage, which shows whether a refused second CreatePage stopped
    // before building.
    int built = 0;

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits& units) override
    {
        ++built;
        auto* edit = new CNumericEdit(window);
        // The id is tied to the widget only through this name, "1001"; without it the lookups by
        // IdValue would have nothing to match.
        edit->setObjectName(QString::number(IdValue));
        edit->setGeometry(units.Rect(7, 7, 60, 14));
        return TRUE;
    }

private:
    QSize m_size;
};

/// A page whose window cannot be built.
class BrokenPage : public CKV2PropertyPage {
public:
    BrokenPage()
        : CKV2PropertyPage(9100, 0)
    {
    }

protected:
    // Reports failure without adding a control; CreatePage must then fail and leave no window
    // under the parent.
    BOOL BuildPage(QWidget*, const DialogUnits&) override { return FALSE; }
};

// One past the last row, unlike QRect::bottom(), which is one less: y 10 with height 20 gives 30
// here and 29 there. The layout sums below rely on this.
int Bottom(const QRect& r)
{
    return r.y() + r.height();
}

// The same for columns: x plus width, where QRect::right() would give one less.
int Right(const QRect& r)
{
    return r.x() + r.width();
}

class TreeDialogTest : public ::testing::Test {
protected:
    void Make(BOOL preview)
    {
        dialog = std::make_unique<CTreeDialog>(nullptr, preview);
    }
    // Three pages in the tree, the second with a child, each growing the page area.
    void InsertPages()
    {
        // The sizes are 180 by 100, 120 by 190 and 100 by 100, so after the three calls the page
        // area measures 180 by 190 dialog units.
        first = dialog->InsertPage(&pages[0], QStringLiteral("一般"), 0, 0, CTreeDialog::TVI_ROOT, CTreeDialog::TVI_LAST, TRUE);
        second = dialog->InsertPage(&pages[1], QStringLiteral("寸法"), 0, 0, CTreeDialog::TVI_ROOT, CTreeDialog::TVI_LAST, TRUE);
        child = dialog->InsertPage(&pages[2], QStringLiteral("寸法値"), 0, 0, second, CTreeDialog::TVI_LAST, TRUE);
        // An item under a collapsed parent has no visible rectangle, so ClickItem could not hit
        // the child.
        second->setExpanded(true);
    }
    void Show()
    {
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        // Keys and focus need an active window. A failed ASSERT leaves only this helper, not the
        // test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // The item's rectangle is in viewport coordinates, so the click goes to the viewport and not
    // to the tree widget itself. The item must be visible.
    void ClickItem(QTreeWidgetItem* item)
    {
        CDragTreeCtrl* tree = dialog->GetPageTree();
        const QPoint point = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    }
    // Counts only the pages of the fixture's array; a page local to a test is not included.
    int WindowCount() const
    {
        int count = 0;
        for (const RangePage& page : pages)
            count += page.GetSafeWindow() != nullptr;
        return count;
    }
    // Converts with the dialog's own font, so the expected pixels follow whatever font the machine
    // supplies. Needs the dialog made.
    QRect PixelsOf(QSize units) const { return QRect(QPoint(), DialogUnits(dialog->font()).Size(units)); }

    void TearDown() override
    {
        // Destroys the dialog while the fixture's pages still exist, then lets pending events run.
        // Pages local to a test body are already gone by this point.
        dialog.reset();
        treetest::Pump();
    }

    // Declared before scope, so it is destroyed after the scope that points to it.
    CannedDialogService dialogs;
    ScopedDialogService scope {&dialogs};
    // Pages outlive the dialog here, as a derived dialog's members would not: either works.
    RangePage pages[3] = {{9001, QSize(180, 100)}, {9002, QSize(120, 190)}, {9003, QSize(100, 100)}};
    std::unique_ptr<CTreeDialog> dialog;
    // The items belong to the dialog's tree; these pointers are set by InsertPages and are stale
    // once the dialog is reset.
    QTreeWidgetItem* first = nullptr;
    QTreeWidgetItem* second = nullptr;
    QTreeWidgetItem* child = nullptr;
};

TEST_F(TreeDialogTest, WithoutThePreviewFlagThePreviewIsHiddenAndTheTreeReachesThePageAreasBottom)
{
    Make(FALSE);
    InsertPages();
    Show();
    EXPECT_FALSE(dialog->GetPreviewArea()->isVisible());
    // The page area stays hidden even in a shown dialog; what the layout takes from it is its
    // rectangle.
    EXPECT_FALSE(dialog->GetPageArea()->isVisible());
    EXPECT_TRUE(dialog->GetSeparator()->isVisible());

    Gdiplus::Bitmap image(10, 10, Gdiplus::PixelFormat32bppARGB);
    dialog->SetPreviewImage(&image);
    // Without the preview flag the image is not kept at all, rather than kept and not drawn.
    EXPECT_EQ(dialog->GetPreviewImage(), nullptr);

    const QRect area = dialog->GetPageAreaRect();
    EXPECT_EQ(Bottom(dialog->GetPageTree()->geometry()), Bottom(area));
    // The line is two pixels high and ends at the area's bottom. It starts 3 pixels left of the
    // area and, being 7 wider, ends 4 pixels past its right.
    EXPECT_EQ(dialog->GetSeparator()->geometry(), QRect(area.x() - 3, Bottom(area) - 2, area.width() + 7, 2));
}

TEST_F(TreeDialogTest, PagesInsertedWithTheFitFlagGrowThePageAreaToTheLargestInBothDirections)
{
    Make(FALSE);
    const QRect initial = dialog->GetPageAreaRect();
    EXPECT_EQ(initial, PixelsOf(QSize(169, 145)).translated(DialogUnits(dialog->font()).X(99), DialogUnits(dialog->font()).Y(5)));
    InsertPages();
    const QRect area = dialog->GetPageAreaRect();
    EXPECT_EQ(area.topLeft(), initial.topLeft());
    // The width comes from the first page and the height from the second; no single page has both,
    // so the maximum must be taken for each direction.
    EXPECT_EQ(area.width(), PixelsOf(QSize(180, 0)).width());
    EXPECT_EQ(area.height(), PixelsOf(QSize(0, 190)).height());
    // The dialog took the new size: Cancel ends at the page area's right.
    EXPECT_EQ(Right(dialog->GetCancelButton()->geometry()), Right(area));
    EXPECT_EQ(dialog->width(), Right(area) + dialog->GetPageTree()->x() + 2);

    // A smaller page, or one inserted without the flag, changes nothing.
    RangePage large(9004, QSize(400, 400));
    // At 400 by 400 this page exceeds the area both ways, so only the missing flag keeps the area
    // as it was.
    dialog->InsertPage(&large, QStringLiteral("大"), 0, 0, CTreeDialog::TVI_ROOT, CTreeDialog::TVI_LAST, FALSE);
    EXPECT_EQ(dialog->GetPageAreaRect(), area);
}

TEST_F(TreeDialogTest, InsertPageHonoursTheParentAndTheItemToInsertAfter)
{
    Make(FALSE);
    InsertPages();
    RangePage extra(9005, QSize(10, 10));
    // A null parent puts the item at the top level, and naming first as predecessor places it
    // before the older second item.
    dialog->InsertPage(&extra, QStringLiteral("追加"), 3, 4, nullptr, first, FALSE);
    EXPECT_EQ(treetest::Listing(*dialog->GetPageTree()),
        (std::vector<std::string> {"一般", "追加", "寸法", "-寸法値"}));
    QTreeWidgetItem* item = dialog->GetPageTree()->topLevelItem(1);
    EXPECT_EQ(CTreeDialog::GetItemPage(item), &extra);
    EXPECT_EQ(item->data(0, CTreeDialog::ImageRole).toInt(), 3);
    EXPECT_EQ(item->data(0, CTreeDialog::SelectedImageRole).toInt(), 4);
}

TEST_F(TreeDialogTest, OnlyTheShownPageHasAWindowJustBelowThePageAreasTop)
{
    Make(FALSE);
    InsertPages();
    RangePage absent(9006, QSize(10, 10));
    // A page that is not in the tree is refused with 0, and no window is built. The inserted pages
    // have none either until one is selected.
    EXPECT_EQ(dialog->SelectPage(&absent), 0);
    EXPECT_EQ(dialog->GetShownPage(), nullptr);
    EXPECT_EQ(WindowCount(), 0);
    Show();

    EXPECT_EQ(dialog->SelectPage(&pages[0]), 1);
    EXPECT_EQ(dialog->GetPageTree()->currentItem(), first);
    EXPECT_TRUE(first->isSelected());
    EXPECT_EQ(dialog->GetShownPage(), &pages[0]);
    ASSERT_NE(pages[0].GetSafeWindow(), nullptr);
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_TRUE(pages[0].GetSafeWindow()->isVisible());
    const QRect area = dialog->GetPageAreaRect();
    EXPECT_EQ(pages[0].GetSafeWindow()->pos(), QPoint(area.x(), area.y() + 5));
    EXPECT_EQ(pages[0].Edit()->text(), QStringLiteral("50"));

    // Tab moves from the tree into the page.
    dialog->GetPageTree()->setFocus();
    QTest::keyClick(dialog->GetPageTree(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), pages[0].Edit());

    ClickItem(child);
    // Lets deferred deletes run, so that the count of edits below cannot include one from the page
    // just left.
    treetest::Pump();
    EXPECT_EQ(dialog->GetShownPage(), &pages[2]);
    EXPECT_EQ(pages[0].GetSafeWindow(), nullptr);
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_EQ(dialog->findChildren<CNumericEdit*>().size(), 1);
    // Ctrl+click does not take the selected item away.
    QTest::mouseClick(dialog->GetPageTree()->viewport(), Qt::LeftButton, Qt::ControlModifier,
        dialog->GetPageTree()->visualItemRect(child).center());
    EXPECT_TRUE(child->isSelected());
    EXPECT_NE(pages[2].GetSafeWindow(), nullptr);
}

TEST_F(TreeDialogTest, APageWhoseCheckFailsKeepsTheSelectionAndTheDialog)
{
    Make(FALSE);
    InsertPages();
    Show();
    ASSERT_TRUE(dialog->SelectPage(&pages[0]));
    CNumericEdit* edit = pages[0].Edit();
    // Selecting all makes the typed text replace the 50 instead of being added to it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("24.9"));
    const QString message = QString::fromUtf8("25 から 100 までの数字を入力してください。");

    // Another page by mouse, by key and by program: each asks once and stays.
    ClickItem(second);
    QTest::keyClick(dialog->GetPageTree(), Qt::Key_Down);
    dialog->SelectPage(&pages[2]);
    // Three attempts give exactly three messages: putting the selection back must not run the
    // check again.
    EXPECT_EQ(dialogs.asked, QStringList({message, message, message}));
    EXPECT_EQ(dialog->GetPageTree()->currentItem(), first);
    EXPECT_TRUE(first->isSelected());
    EXPECT_EQ(dialog->GetShownPage(), &pages[0]);
    ASSERT_NE(pages[0].GetSafeWindow(), nullptr);
    // The edit fetched before the attempts still sits in the page's window, so the page was kept
    // and not rebuilt.
    EXPECT_EQ(edit->parentWidget(), pages[0].GetSafeWindow());
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("24.9"));

    // OK asks the page too.
    dialogs.asked.clear();
    QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.asked, QStringList({message}));
    EXPECT_TRUE(dialog->isVisible());
    // Zero is also the result before any button is pressed, so the visibility check above is what
    // tells that OK did not close the dialog.
    EXPECT_EQ(dialog->result(), 0);

    // A good value lets the page go, into its member.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("75"));
    // Leaving the page destroys its window, so the edit pointer must not be used after this click;
    // the number is read from the member.
    ClickItem(second);
    treetest::Pump();
    EXPECT_EQ(pages[0].value, 75.0);
    EXPECT_EQ(dialog->GetShownPage(), &pages[1]);
    EXPECT_EQ(WindowCount(), 1);
    QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(TreeDialogTest, APageThatCannotBeBuiltLeavesThePageAreaEmpty)
{
    Make(FALSE);
    InsertPages();
    BrokenPage broken;
    QTreeWidgetItem* item = dialog->InsertPage(&broken, QStringLiteral("壊れた"), 0, 0, nullptr, nullptr, FALSE);
    Show();
    ASSERT_TRUE(dialog->SelectPage(&pages[0]));
    EXPECT_EQ(dialog->ShowPage(&broken), 0);
    // Unlike a failed check, a failed build does not hold the selection back: the tree moves to
    // the item and the former page's window is gone.
    ClickItem(item);
    treetest::Pump();
    EXPECT_EQ(dialog->GetPageTree()->currentItem(), item);
    EXPECT_EQ(WindowCount(), 0);
    EXPECT_EQ(broken.GetSafeWindow(), nullptr);
    // Nothing to check on it: OK closes.
    QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(TreeDialogTest, LayoutAroundThePageAreaWithExtraHeightAndPreview)
{
    Make(TRUE);
    dialog->SetExtraHeight(36);
    InsertPages();
    Show();
    EXPECT_TRUE(dialog->GetPreviewArea()->isVisible());
    const QRect area = dialog->GetPageAreaRect();
    const QRect preview = dialog->GetPreviewArea()->geometry();
    const QRect tree = dialog->GetPageTree()->geometry();
    const QRect help = dialog->GetHelpButton()->geometry();
    const QRect ok = dialog->GetOkButton()->geometry();
    const QRect cancel = dialog->GetCancelButton()->geometry();
    const DialogUnits units(dialog->font());

    EXPECT_EQ(preview.size(), units.Size(84, 70));
    // The extra height is in pixels and lies below the page area. The preview ends at its lower
    // edge, and the buttons start 8 pixels further down, hence the 44.
    EXPECT_EQ(Bottom(preview), Bottom(area) + 36);
    EXPECT_EQ(Bottom(tree), preview.y() - 10);
    EXPECT_EQ(tree.topLeft(), QPoint(units.X(7), units.Y(8)));
    for (const QRect& button : {help, ok, cancel})
        EXPECT_EQ(button.y(), Bottom(area) + 44);
    EXPECT_EQ(help.size(), units.Size(15, 14));
    EXPECT_EQ(ok.height(), help.height());
    EXPECT_EQ(cancel.height(), help.height());
    EXPECT_EQ(Right(cancel), Right(area));
    EXPECT_EQ(Right(ok), cancel.x() - 8);
    EXPECT_EQ(ok.width(), cancel.width());
    EXPECT_EQ(dialog->GetSeparator()->geometry(), QRect(area.x() - 3, Bottom(area) + 36 - 2, area.width() + 7, 2));
    // The tree's left offset serves as the margin on the right and at the bottom, with 2 more
    // pixels on the right.
    EXPECT_EQ(dialog->size(), QSize(Right(cancel) + tree.x() + 2, Bottom(cancel) + tree.x()));
    EXPECT_EQ(dialog->GetPreviewSize(), preview.size());
}

TEST_F(TreeDialogTest, ThePreviewKeepsACopyAndDrawsItCentred)
{
    Make(TRUE);
    Show();
    QImage red(20, 10, QImage::Format_ARGB32);
    red.fill(Qt::red);
    auto image = std::make_unique<Gdiplus::Bitmap>(red);
    dialog->SetPreviewImage(image.get());
    ASSERT_NE(dialog->GetPreviewImage(), nullptr);
    EXPECT_NE(dialog->GetPreviewImage(), image.get());
    // The source is gone before anything is drawn, so the red below can only come from the
    // dialog's copy.
    image.reset();

    const QImage shown = dialog->GetPreviewArea()->grab().toImage();
    const QPoint centre(shown.width() / 2, shown.height() / 2);
    EXPECT_EQ(shown.pixelColor(centre), QColor(Qt::red));
    // The image reaches 10 pixels to each side of the centre and 5 up and down. Points 15 to the
    // right and 8 below must be clear, which fails if it is stretched over the area.
    EXPECT_NE(shown.pixelColor(centre + QPoint(15, 0)), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(centre + QPoint(0, 8)), QColor(Qt::red));

    dialog->SetPreviewImage(nullptr);
    EXPECT_EQ(dialog->GetPreviewImage(), nullptr);
}

TEST(PropertyPageTest, APageKnowsItsTemplateWithoutAWindowAndKeepsItsMembersWithout)
{
    CannedDialogService dialogs;
    ScopedDialogService scope(&dialogs);
    // The size of a listed template comes from the program's dialog resources.
    const CKV2PropertyPage listed(CTreeDialog::IDD, 0);
    EXPECT_EQ(listed.GetTemplateSize(), QSize(275, 207));
    EXPECT_EQ(listed.GetSafeWindow(), nullptr);
    // An id without an entry in the dialog resources gives an empty size rather than an error.
    EXPECT_EQ(CKV2PropertyPage(9999, 0).GetTemplateSize(), QSize(0, 0));

    QWidget parent;
    RangePage page(9001, QSize(120, 60));
    page.value = 80;
    ASSERT_TRUE(page.CreatePage(&parent));
    QWidget* window = page.GetSafeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &parent);
    EXPECT_EQ(window->objectName(), QStringLiteral("9001"));
    EXPECT_EQ(window->font().pointSize(), 9);
    EXPECT_EQ(window->font().family(), DialogUnits::DialogFont().family());
    EXPECT_EQ(window->size(), page.GetTemplatePixelSize());
    EXPECT_EQ(page.Edit()->geometry(), DialogUnits(window->font()).Rect(7, 7, 60, 14));
    EXPECT_EQ(page.Edit()->text(), QStringLiteral("80"));
    // One window at a time.
    EXPECT_FALSE(page.CreatePage(&parent));
    EXPECT_EQ(page.built, 1);

    page.Edit()->setText(QStringLiteral("30"));
    EXPECT_TRUE(page.OnKillActive());
    page.DestroyWindow();
    EXPECT_EQ(page.GetSafeWindow(), nullptr);
    // The edit has left the parent as soon as DestroyWindow returns, before any event is
    // processed.
    EXPECT_TRUE(parent.findChildren<CNumericEdit*>().isEmpty());
    EXPECT_EQ(page.value, 30.0);
    // With no window there is no edit to read, and the call still reports success.
    EXPECT_TRUE(page.UpdateData(TRUE));
    treetest::Pump();

    // A page that cannot build leaves no window behind.
    BrokenPage broken;
    EXPECT_FALSE(broken.CreatePage(&parent));
    EXPECT_EQ(broken.GetSafeWindow(), nullptr);
    EXPECT_TRUE(parent.findChildren<QWidget*>().isEmpty());
}

/// Help through the running program's main frame.
class TreeDialogHelpTest : public FrameTest {
protected:
    QTemporaryDir folder;
    QStringList opened;
};

TEST_F(TreeDialogHelpTest, F1AndTheHelpButtonOpenTheShownPagesHelp)
{
    StartPlayingApp();
    // The name is 0x20000 plus the template id in eight hex digits: page 0x2329 gives 00022329.
    // The files stay empty, as only their names are compared.
    for (const char* page : {"index.html", "00022329.html", "0002232a.html", "00020228.html"}) {
        QFile file(folder.filePath(QString::fromLatin1(page)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Frame()->SetHelpFolder(folder.path());
    // Takes the place of opening a browser: it notes the file name and returns true.
    Frame()->SetHelpOpener([this](const QUrl& url) {
        opened << url.fileName();
        return true;
    });
    RangePage general(0x2329, QSize(100, 100));
    RangePage text(0x232a, QSize(100, 100));
    // Declared after the two pages, so it is destroyed before them.
    CTreeDialog dialog(Frame(), FALSE);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    // Before any page: the dialog's own page.
    QTest::mouseClick(dialog.GetHelpButton(), Qt::LeftButton);
    dialog.InsertPage(&general, QStringLiteral("一般"));
    QTreeWidgetItem* second = dialog.InsertPage(&text, QStringLiteral("文字"));
    dialog.SelectPage(&general);
    QTest::keyClick(dialog.GetPageTree(), Qt::Key_F1);
    // F1 pressed inside the page must lead to the same help as F1 in the tree, so this name is
    // expected twice in a row.
    QTest::keyClick(general.Edit(), Qt::Key_F1);
    dialog.GetPageTree()->setCurrentItem(second);
    QTest::mouseClick(dialog.GetHelpButton(), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList({"00020228.html", "00022329.html", "00022329.html", "0002232a.html"}));
    dialog.hide();
}

} // namespace
