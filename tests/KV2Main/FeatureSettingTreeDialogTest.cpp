// The feature setting dialog with stand-in pages: the tree and its first page, the style row,
// choosing, registering and deleting styles, the page-changed message and the preview.
#include "FeatureSettingDialogTestUtil.h"

#include "CDragTreeCtrl.h"
#include "CRegisterStyleDialog.h"
#include "CannedDialogService.h"
#include "Cp932.h"
#include "DimensionSettingStyles.h"
#include "Draw2dDocument.h"
#include "Feature2dList.h"
#include "GdiplusImage.h"
#include "GeneralFeatureSettingStyles.h"
#include "LayerFeature.h"
#include "Line2dFeature.h"
#include "ProgramBitmaps.h"
#include "TextSettingStyles.h"
#include "TreeTestUtil.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace settingtest;

namespace {

// Turns Qt text into std::string, which gtest can compare and print in a readable form.
std::string Utf8(const QString& text)
{
    return text.toStdString();
}

// The entries in the order shown, so a comparison also checks the sorting.
std::vector<std::string> Items(const QComboBox* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->count(); ++i)
        items.push_back(Utf8(combo->itemText(i)));
    return items;
}

TextSetting TextOfHeight(double height)
{
    TextSetting setting;
    setting.SetTextHeight(height);
    return setting;
}

class FeatureSettingTreeDialogTest : public ::testing::Test {
protected:
    FeatureSettingTreeDialogTest()
    {
        layer = doc.AddLayer(-1, "A", LayerFeatureStateEditable);
        doc.SetCurrentLayerID(layer, 0);
    }
    ~FeatureSettingTreeDialogTest() override
    {
        // The dialog goes first and the event loop is run once more while the document, the pages
        // and the dialog service still exist.
        dialog.reset();
        treetest::Pump();
    }

    // A dialog with every kind loaded (the settings of the document) and the text styles.
    void Make(int firstPage, int changeMode = 0)
    {
        // Does not initialise the dialog, so that a test can still add styles before Init. The
        // text height of 3.5 matches none of the styles of LoadTextStyles, which lets a test tell
        // the plain setting from a loaded style.
        dialog = std::make_unique<CFeatureSettingTreeDialog>(&doc, -1, firstPage, changeMode);
        GeneralFeatureSetting general;
        dialog->SetGeneralFeatureSetting(general);
        dialog->SetPointMarkerSetting(*doc.GetPointMarkerSetting());
        dialog->SetTextSetting(TextOfHeight(3.5));
        dialog->SetLeadSetting(*doc.GetLeadSetting());
        dialog->SetBalloonSetting(*doc.GetBalloonSetting());
        dialog->SetDimensionSetting(*doc.GetDimensionSetting());
        dialog->SetHatchSetting(*doc.GetHatchSetting());
    }
    void Init() { ASSERT_TRUE(dialog->OnInitDialog()); }
    void Select(int kind) { ASSERT_TRUE(dialog->SelectPage(dialog->GetPage(kind))); }
    QString SelectedText() const
    {
        const QTreeWidgetItem* item = dialog->GetPageTree()->currentItem();
        return item ? item->text(0) : QString();
    }
    // Text styles "beta" (height 2), "Alpha" (height 5), "gamma" (height 7), "beta" current.
    void LoadTextStyles(const char* current = "beta")
    {
        // The container and the settings are local and gone after the call; this works because the
        // dialog keeps its own copy. The names are added unsorted and in mixed case to exercise
        // the sorting of the combo.
        TextSettingStyles styles;
        const TextSetting beta = TextOfHeight(2), alpha = TextOfHeight(5), gamma = TextOfHeight(7);
        styles.SetSettingStyle("beta", &beta, 0);
        styles.SetSettingStyle("Alpha", &alpha, 0);
        styles.SetSettingStyle("gamma", &gamma, 0);
        styles.SetCurrentSettingStyleName(current);
        dialog->SetTextSettingStyles(&styles);
    }
    QComboBox* Combo() const { return dialog->GetStyleCombo(); }
    void Choose(const char* item)
    {
        const int index = Combo()->findText(QString::fromUtf8(item));
        ASSERT_GE(index, 0) << item;
        // Setting the index from code does not raise Qt's activated signal, which reports a choice
        // by the user, so the handler is called directly afterwards.
        Combo()->setCurrentIndex(index);
        dialog->OnStyleChosen(index);
    }
    CString CurrentText() const { return dialog->GetTextSettingStyles()->GetCurrentSettingStyleName(); }

    // The order of the members counts: the scope points to the service declared before it, and the
    // dialog comes last and is destroyed before all it uses.
    CannedDialogService dialogs;
    ScopedDialogService scope {&dialogs};
    StandInPages pages;
    Draw2dDocument doc;
    long layer = -1;
    std::unique_ptr<CFeatureSettingTreeDialog> dialog;
};

// The listing marks child pages with a leading "-". The first child repeats no mark of its parent:
// its image is 0 while the dimension entry has image 6.
TEST_F(FeatureSettingTreeDialogTest, TheTreeHoldsEveryKindInOrderWithTheDimensionPagesBelowDimension)
{
    Make(0);
    Init();
    EXPECT_EQ(treetest::Listing(*dialog->GetPageTree()),
        (std::vector<std::string> {"一般図形", "点", "文字", "引き出し線", "バルーン", "寸法", "-寸法値", "-付加文字列",
            "-許容差", "-色 / 線幅", "-自動", "ハッチング"}));
    const QTreeWidgetItem* dimension = dialog->GetPageTree()->topLevelItem(5);
    // The dimension entry has to be open from the start, since its pages would otherwise be out of
    // sight in a tree without root decoration.
    EXPECT_TRUE(dimension->isExpanded());
    EXPECT_FALSE(dimension->child(0)->icon(0).isNull());
    EXPECT_EQ(dimension->child(0)->data(0, CTreeDialog::ImageRole).toInt(), 0);
    EXPECT_EQ(dimension->data(0, CTreeDialog::ImageRole).toInt(), 6);
    EXPECT_EQ(Utf8(dialog->windowTitle()), "図形設定");
    EXPECT_FALSE(dialog->GetPageTree()->rootIsDecorated());
    // Outside change mode -1 is the current layer, which the pages' by-layer entries show.
    EXPECT_EQ(dialog->GetLayerId(), layer);
    EXPECT_EQ(pages[Page::PageText]->tablesLayer, layer);
    EXPECT_EQ(pages[Page::PageText]->changeModeAtLoad, 0);
    EXPECT_EQ(dialog->GetPageKindOf(dialog->GetShownPage()), Page::PageGeneral);
}

// Each cell is compared with those before it, which covers all 28 pairs of the eight. An index
// past the last cell gives a null pixmap and not a repeated or blank one.
TEST(FeatureSettingTreeImagesTest, BitmapFourHundredSevenHoldsEightDistinctMarks)
{
    std::vector<QImage> cells;
    for (int cell = 0; cell < 8; ++cell) {
        const QPixmap pixmap = LoadProgramBitmapCell(IDB_FEATURE_SETTING_TREE, cell);
        ASSERT_FALSE(pixmap.isNull()) << cell;
        EXPECT_EQ(pixmap.size(), QSize(16, 16));
        cells.push_back(pixmap.toImage());
        for (int other = 0; other < cell; ++other)
            EXPECT_NE(cells[static_cast<size_t>(other)], cells.back()) << other << " " << cell;
    }
    EXPECT_TRUE(LoadProgramBitmapCell(IDB_FEATURE_SETTING_TREE, 8).isNull());
}

// Both 0 and 12 lead to the general page, and so does 99, a number without a page. The numbers 6
// to 10 belong to the pages below the dimension entry.
TEST_F(FeatureSettingTreeDialogTest, TheFirstPageNumberChoosesTheShownPage)
{
    const struct {
        int firstPage;
        const char* shown;
    } cases[] = {
        {0, "一般図形"}, {12, "一般図形"}, {1, "点"}, {2, "文字"}, {3, "引き出し線"}, {4, "バルーン"},
        {5, "寸法"}, {8, "許容差"}, {10, "自動"}, {11, "ハッチング"}, {99, "一般図形"},
    };
    for (const auto& c : cases) {
        Make(c.firstPage);
        Init();
        EXPECT_EQ(Utf8(SelectedText()), c.shown) << c.firstPage;
        EXPECT_EQ(Utf8(dialog->GetPageTree()->currentItem()->text(0)), c.shown);
        // Ends this dialog before the next row makes its own; a plain assignment in Make would
        // build the new one while the old one still exists.
        dialog.reset();
        treetest::Pump();
    }
}

// The pages shown follow from the settings given: with a text setting alone the tree has one
// entry. In change mode the layer -1 is kept as it is and not replaced by the current layer.
TEST_F(FeatureSettingTreeDialogTest, ChangeModeWithATextPageOnlyShowsTextAloneAndNoRegisterOrDelete)
{
    dialog = std::make_unique<CFeatureSettingTreeDialog>(&doc, -1, 0, 1);
    EXPECT_EQ(dialog->GetLayerId(), -1);
    ASSERT_TRUE(dialog->SetTextSetting(TextOfHeight(3.5)));
    LoadTextStyles();
    Init();
    EXPECT_EQ(treetest::Listing(*dialog->GetPageTree()), (std::vector<std::string> {"文字"}));
    EXPECT_EQ(Utf8(dialog->windowTitle()), "図形変更");
    EXPECT_TRUE(dialog->GetRegisterButton()->isHidden());
    EXPECT_TRUE(dialog->GetDeleteButton()->isHidden());
    EXPECT_EQ(pages[Page::PageText]->changeModeAtLoad, 1);
    EXPECT_EQ(pages[Page::PageText]->tablesLayer, -1);
    const QRect area = dialog->GetPageAreaRect();
    const QRect combo = Combo()->geometry();
    // With the two buttons hidden the combo takes their room and ends at the right edge of the
    // page area; the label moves right by 142.
    EXPECT_EQ(combo.x() + combo.width(), area.x() + area.width());
    EXPECT_EQ(combo.y(), area.y() + area.height() + 7);
    EXPECT_EQ(dialog->GetStyleLabel()->x(), area.x() + 142);
    // Change mode clears the copy's current style; choosing one only loads it into the page.
    EXPECT_EQ(Combo()->currentIndex(), -1);
    EXPECT_TRUE(CurrentText().IsEmpty());
    Choose("gamma");
    EXPECT_DOUBLE_EQ(pages[Page::PageText]->Value<TextSetting>().GetTextHeight(), 7.0);
}

// The row is anchored to the page area's left, right and bottom edges, so these offsets hold for
// any size of area. From the label on, the gaps are 5 and then 7 twice: for example, the register
// button ends at r - 135 + 68 = r - 67 and the delete button starts at r - 60.
TEST_F(FeatureSettingTreeDialogTest, TheStyleRowLiesBelowThePageAreaAndTheButtonsAfterTheCombo)
{
    Make(0);
    Init();
    const QRect area = dialog->GetPageAreaRect();
    const int l = area.x(), r = area.x() + area.width(), b = area.y() + area.height();
    EXPECT_EQ(dialog->GetStyleLabel()->geometry(), QRect(l, b + 10, 140, 20));
    EXPECT_EQ(Combo()->geometry().topLeft(), QPoint(l + 145, b + 7));
    // QRect::right() is the last column inside the rectangle, so 1 is added to get the edge.
    EXPECT_EQ(Combo()->geometry().right() + 1, r - 142);
    EXPECT_EQ(dialog->GetRegisterButton()->geometry(), QRect(r - 135, b + 7, 68, 23));
    EXPECT_EQ(dialog->GetDeleteButton()->geometry(), QRect(r - 60, b + 7, 60, 23));
    EXPECT_FALSE(dialog->GetRegisterButton()->isHidden());
    EXPECT_EQ(dialog->GetStyleLine()->y(), b);
    // The buttons of the dialog stand below the style row.
    EXPECT_GE(dialog->GetOkButton()->y(), b + CFeatureSettingTreeDialog::kStyleRowHeight);
}

// The label names the kind of setting and not the single page, so the pages 5 to 10 share one
// text: a dimension style covers all of them.
TEST_F(FeatureSettingTreeDialogTest, TheLabelNamesTheShownKind)
{
    Make(0);
    Init();
    const struct {
        int kind;
        const char* label;
    } cases[] = {
        {12, "一般図形のスタイル(&Z):"}, {1, "点のスタイル(&Z):"}, {2, "文字のスタイル(&Z):"},
        {3, "引き出し線のスタイル(&Z):"}, {4, "バルーンのスタイル(&Z):"}, {5, "寸法のスタイル(&Z):"},
        {6, "寸法のスタイル(&Z):"}, {7, "寸法のスタイル(&Z):"}, {8, "寸法のスタイル(&Z):"},
        {9, "寸法のスタイル(&Z):"}, {10, "寸法のスタイル(&Z):"}, {11, "ハッチングのスタイル(&Z):"},
    };
    for (const auto& c : cases) {
        Select(c.kind);
        EXPECT_EQ(Utf8(dialog->GetStyleLabel()->text()), c.label) << c.kind;
    }
}

// The current name is matched without regard to case: "BETA" selects "beta", and the combo shows
// the spelling stored with the style.
TEST_F(FeatureSettingTreeDialogTest, TheComboListsTheKindsNamesSortedWithTheCurrentOneAndDeleteNeedsASelection)
{
    Make(0);
    LoadTextStyles("BETA");
    GeneralFeatureSettingStyles general;
    GeneralFeatureSetting red;
    red.SetColorNo(2);
    general.SetSettingStyle("red", &red, 0);
    dialog->SetGeneralFeatureSettingStyles(&general);
    Init();
    EXPECT_EQ(Items(Combo()), std::vector<std::string> {"red"});
    // The general styles have no current name, so nothing is selected. Deleting needs a selection,
    // while registering works on the values of the page and stays possible.
    EXPECT_EQ(Combo()->currentIndex(), -1);
    EXPECT_FALSE(dialog->GetDeleteButton()->isEnabled());
    EXPECT_TRUE(dialog->GetRegisterButton()->isEnabled());

    Select(Page::PageText);
    EXPECT_EQ(Items(Combo()), (std::vector<std::string> {"Alpha", "beta", "gamma"}));
    EXPECT_EQ(Utf8(Combo()->currentText()), "beta");
    EXPECT_TRUE(dialog->GetDeleteButton()->isEnabled());
    // A kind without styles keeps the list it shows.
    Select(Page::PageLead);
    EXPECT_EQ(Items(Combo()), (std::vector<std::string> {"Alpha", "beta", "gamma"}));
}

// A choice has two effects, both checked here: the page gets the style's values, 7.0 in place of
// 3.5, and the dialog's copy of the styles records the name. The page with the added texts is
// edited for dimension styles and must stay untouched by a text style.
TEST_F(FeatureSettingTreeDialogTest, ChoosingAStyleLoadsItIntoThePageAndMakesItCurrent)
{
    Make(Page::PageText);
    LoadTextStyles();
    Init();
    Choose("gamma");
    EXPECT_DOUBLE_EQ(pages[Page::PageText]->Value<TextSetting>().GetTextHeight(), 7.0);
    EXPECT_EQ(CStringToUtf8(CurrentText()), "gamma");
    EXPECT_EQ(pages[Page::PageDimensionAddText]->textsEdited, 0);
}

TEST_F(FeatureSettingTreeDialogTest, ADimensionStyleGoesIntoAllSixDimensionPagesThenTheAddedTextsAreEdited)
{
    Make(Page::PageDimensionTolerance);
    DimensionSettingStyles styles;
    // Starts from the document's setting and changes one value, so the style is sure to differ
    // from what the pages already hold unless that value was 4.5 before.
    DimensionSetting wide = *doc.GetDimensionSetting();
    ASSERT_TRUE(wide.SetArrowSize1(4.5));
    styles.SetSettingStyle("wide", &wide, 0);
    dialog->SetDimensionSettingStyles(&styles);
    Init();
    Choose("wide");
    for (int kind = Page::PageDimension; kind <= Page::PageDimensionAuto; ++kind) {
        // One load comes from the setting given in Make and the second from the style. A count of
        // 1 would mean that the page still shows old values, which would be mixed into the setting
        // when it is read.
        EXPECT_EQ(pages[kind]->loads, 2) << kind;
        EXPECT_TRUE(pages[kind]->value->IsEqual(&wide)) << kind;
        EXPECT_EQ(pages[kind]->textsEdited, kind == Page::PageDimensionAddText ? 1 : 0) << kind;
    }
    EXPECT_EQ(CStringToUtf8(dialog->GetDimensionSettingStyles()->GetCurrentSettingStyleName()), "wide");
    // The whole setting is read from the six pages in their order.
    DimensionSetting read;
    EXPECT_TRUE(dialog->GetDimensionSetting(read));
    EXPECT_TRUE(read.IsEqual(&wide));
    // Reading stops at the first page that refuses. The count of the automatic page stays at 1,
    // from the successful read above.
    pages[Page::PageDimensionColorLine]->refuseRead = true;
    EXPECT_FALSE(dialog->GetDimensionSetting(read));
    EXPECT_EQ(pages[Page::PageDimensionAuto]->reads, 1); // stopped before the automatic page
}

// The argument of NotifyPageChanged tells a typed change (1) from a choice (0). A choice reads the
// page and compares its values with the current style; a typed change ends the style without that
// comparison.
TEST_F(FeatureSettingTreeDialogTest, ATypedChangeEndsTheStyleAtOnceAChoiceOnlyWhenTheValuesDiffer)
{
    Make(Page::PageText);
    LoadTextStyles();
    Init();
    StandInSettingPage* text = pages[Page::PageText];
    // Shown with the plain values (height 3.5) while "beta" is current: a choice ends it.
    text->NotifyPageChanged(0);
    EXPECT_TRUE(CurrentText().IsEmpty());

    // A choice that leaves the values as the style's keeps it.
    Choose("beta");
    EXPECT_EQ(text->NotifyPageChanged(0), 0);
    EXPECT_EQ(CStringToUtf8(CurrentText()), "beta");
    // A choice that changes them ends it, and making them equal again does not bring it back.
    text->Value<TextSetting>().SetTextHeight(9.0);
    text->NotifyPageChanged(0);
    EXPECT_TRUE(CurrentText().IsEmpty());
    EXPECT_EQ(Combo()->currentIndex(), -1);
    EXPECT_FALSE(dialog->GetDeleteButton()->isEnabled());
    // The height is that of "beta" again, but with no current style there is nothing left to
    // compare with, so the combo stays empty.
    text->Value<TextSetting>().SetTextHeight(2.0);
    text->NotifyPageChanged(0);
    EXPECT_EQ(Combo()->currentIndex(), -1);

    // A typed value ends a style without reading the page.
    Choose("Alpha");
    // Remembers the count so that the check below shows that no read took place, not just that the
    // style ended.
    const int reads = text->reads;
    text->NotifyPageChanged(1);
    EXPECT_TRUE(CurrentText().IsEmpty());
    EXPECT_EQ(Combo()->currentIndex(), -1);
    EXPECT_EQ(text->reads, reads);

    // A page that cannot give its values changes nothing.
    Choose("gamma");
    text->refuseRead = true;
    text->Value<TextSetting>().SetTextHeight(1.0);
    // The height 1.0 differs from the 7.0 of "gamma", so a successful read would have ended the
    // style. The failed read leaves the name as it was.
    text->NotifyPageChanged(0);
    EXPECT_EQ(CStringToUtf8(CurrentText()), "gamma");
}

// Runs the whole path: the page's values are taken, the name dialog is filled with the known names
// and the current one, a clash is asked about, and the setting is stored, made current and shown
// in the combo.
TEST_F(FeatureSettingTreeDialogTest, RegisteringStoresThePageUnderTheNameAndReplacesOneOfOtherCase)
{
    Make(Page::PageText);
    LoadTextStyles();
    Init();
    std::vector<std::vector<std::string>> shownNames;
    std::vector<std::string> shownName;
    const char* typed = "ALPHA";
    // Runs in place of the modal loop: it initialises the name dialog, records what it shows,
    // types a name and accepts. The name is captured by reference, so a later change of `typed`
    // takes effect in the next call.
    dialogs.onModal = [&](QDialog* modal) {
        auto* named = dynamic_cast<CRegisterStyleDialog*>(modal);
        if (named == nullptr)
            return int(IDCANCEL);
        named->OnInitDialog();
        shownNames.push_back(Items(named->GetNameCombo()));
        shownName.push_back(Utf8(named->GetNameCombo()->currentText()));
        named->GetNameCombo()->setEditText(QString::fromUtf8(typed));
        named->accept();
        return named->result();
    };
    // Answers the question about the existing name, which the name dialog asks in its accept. The
    // second registration below uses a new name and needs no answer.
    dialogs.messageAnswers = {IDYES};
    // Changed without notifying the dialog, so "beta" is still the current style and is offered as
    // the name.
    pages[Page::PageText]->Value<TextSetting>().SetTextHeight(4.0);
    dialog->OnRegisterStyle();

    ASSERT_EQ(shownNames.size(), 1u);
    EXPECT_EQ(shownNames[0], (std::vector<std::string> {"Alpha", "beta", "gamma"}));
    EXPECT_EQ(shownName[0], "beta");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(Utf8(dialogs.asked[0]), "ALPHA は既に存在します。\n上書きしますか?");
    EXPECT_EQ(Items(Combo()), (std::vector<std::string> {"ALPHA", "beta", "gamma"}));
    EXPECT_EQ(Utf8(Combo()->currentText()), "ALPHA");
    const TextSettingStyles* styles = dialog->GetTextSettingStyles();
    // The count stays at 3: "ALPHA" takes the place of "Alpha" and its spelling. The lookup by
    // "alpha" finds it too, since names are compared without regard to case.
    EXPECT_EQ(styles->GetSettingStyleCount(), 3);
    EXPECT_EQ(CStringToUtf8(styles->GetCurrentSettingStyleName()), "ALPHA");
    const auto* stored = static_cast<const TextSetting*>(styles->GetSettingStyle("alpha"));
    ASSERT_NE(stored, nullptr);
    EXPECT_DOUBLE_EQ(stored->GetTextHeight(), 4.0);

    // A new name is added in its sorted place.
    typed = "delta";
    dialog->OnRegisterStyle();
    EXPECT_EQ(Items(Combo()), (std::vector<std::string> {"ALPHA", "beta", "delta", "gamma"}));
    EXPECT_EQ(Utf8(Combo()->currentText()), "delta");
    EXPECT_EQ(styles->GetSettingStyleCount(), 4);
}

// There are two points at which registering can stop. A page that does not let go of its values
// ends it before the name is asked for, so the counter stays at 0; a cancelled name ends it after
// that. Neither touches the styles or the current name.
TEST_F(FeatureSettingTreeDialogTest, ARefusingPageOrACancelledNameRegistersNothing)
{
    Make(Page::PageText);
    LoadTextStyles();
    Init();
    int asked = 0;
    dialogs.onModal = [&](QDialog*) {
        ++asked;
        return int(IDCANCEL);
    };
    pages[Page::PageText]->refuseLeave = true;
    dialog->OnRegisterStyle();
    EXPECT_EQ(asked, 0);
    pages[Page::PageText]->refuseLeave = false;
    dialog->OnRegisterStyle();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialog->GetTextSettingStyles()->GetSettingStyleCount(), 3);
    EXPECT_EQ(CStringToUtf8(CurrentText()), "beta");
}

TEST_F(FeatureSettingTreeDialogTest, DeletingAsksWithNoAsDefaultAndYesLeavesNoStyleSelected)
{
    Make(Page::PageText);
    LoadTextStyles();
    Init();
    // One answer for each of the first two calls: No keeps the style, Yes deletes it. The third
    // call has nothing selected and must not ask, so there is no answer for it.
    dialogs.messageAnswers = {IDNO, IDYES};
    dialog->OnDeleteStyle();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(Utf8(dialogs.asked[0]), "スタイル beta を削除します。よろしいですか?");
    // MB_DEFBUTTON2 makes No the default, so pressing Enter does not delete.
    EXPECT_EQ(dialogs.askedTypes[0], UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(Items(Combo()).size(), 3u);
    EXPECT_EQ(CStringToUtf8(CurrentText()), "beta");

    dialog->OnDeleteStyle();
    EXPECT_EQ(Items(Combo()), (std::vector<std::string> {"Alpha", "gamma"}));
    // No neighbour is selected in place of the deleted style. The values on the page belong to
    // none of the remaining ones, so the current name is cleared as well and the delete button is
    // disabled.
    EXPECT_EQ(Combo()->currentIndex(), -1);
    EXPECT_FALSE(dialog->GetDeleteButton()->isEnabled());
    EXPECT_TRUE(CurrentText().IsEmpty());
    EXPECT_EQ(dialog->GetTextSettingStyles()->GetSettingStyle("beta"), nullptr);
    // Nothing selected: nothing asked.
    dialog->OnDeleteStyle();
    EXPECT_EQ(dialogs.asked.size(), 2u);
}

TEST_F(FeatureSettingTreeDialogTest, EscapeEndsWithCancelAndTheStylesAreTheDialogsOwnCopies)
{
    Make(0);
    TextSettingStyles styles;
    const TextSetting one = TextOfHeight(1);
    styles.SetSettingStyle("one", &one, 0);
    dialog->SetTextSettingStyles(&styles);
    ASSERT_NE(dialog->GetTextSettingStyles(), &styles);
    // Emptying the source after handing it over shows that the dialog holds a copy; with a shared
    // container the count below would be 0. A kind that was given no styles returns null and not
    // an empty container, as the hatch styles show.
    styles.RemoveAll();
    EXPECT_EQ(dialog->GetTextSettingStyles()->GetSettingStyleCount(), 1);
    EXPECT_EQ(dialog->GetHatchSettingStyles(), nullptr);
    Init();
    dialog->reject();
    // The result is IDCANCEL, which is 2, and not Qt's own Rejected, which is 0.
    EXPECT_EQ(dialog->result(), int(IDCANCEL));
}

// Both dialogs are in change mode, where the layer -1 is kept as the dialog's layer. A feature
// still needs a real layer to be drawn, so the preview falls back to the current layer; a given
// layer is used as it is.
TEST_F(FeatureSettingTreeDialogTest, ThePreviewPutsTheFeaturesOnTheDialogsLayerAndRendersThemOnWhite)
{
    const long other = doc.AddLayer(-1, "B", LayerFeatureStateEditable);
    for (const long given : {-1L, other}) {
        dialog = std::make_unique<CFeatureSettingTreeDialog>(&doc, given, 0, 1);
        Init();
        Feature2dList list;
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(100, 50));
        list.AddFeature(&line, 1);
        dialog->ShowPreview(&list);
        // The layer is written into the features of the caller's list, so the list is changed by
        // showing it.
        EXPECT_EQ(list.GetFeature(0)->GetLayerID(), given == -1 ? layer : other);
        const Gdiplus::Image* image = dialog->GetPreviewImage();
        ASSERT_NE(image, nullptr);
        const QImage& pixels = image->GetQImage();
        EXPECT_EQ(pixels.size(), dialog->GetPreviewSize());
        // The line starts at the model's origin, but the corner pixel must still show the
        // background.
        EXPECT_EQ(QColor(pixels.pixel(0, 0)), QColor(Qt::white));
    }
}

// ---- the register-style dialog ----

class RegisterStyleDialogTest : public ::testing::Test {
protected:
    // Fills the names before OnInitDialog, which builds the combo from them and selects the entry
    // for the given name.
    void Open(const char* name)
    {
        dialog.GetStyleNames().Add("Alpha");
        dialog.GetStyleNames().Add("beta");
        dialog.SetName(name);
        ASSERT_TRUE(dialog.OnInitDialog());
    }
    void Type(const QString& text) { dialog.GetNameCombo()->setEditText(text); }

    CannedDialogService dialogs;
    ScopedDialogService scope {&dialogs};
    CRegisterStyleDialog dialog;
};

// The name "BETA" selects the entry "beta" at index 1, so the lookup ignores case here too. The
// combo is editable, which lets the user type a name that is not in the list.
TEST_F(RegisterStyleDialogTest, TheListIsSortedAndTheCurrentNameIsSelected)
{
    Open("BETA");
    EXPECT_EQ(Utf8(dialog.windowTitle()), "スタイルの登録");
    EXPECT_EQ(Items(dialog.GetNameCombo()), (std::vector<std::string> {"Alpha", "beta"}));
    EXPECT_EQ(dialog.GetNameCombo()->currentIndex(), 1);
    EXPECT_TRUE(dialog.GetNameCombo()->isEditable());
}

TEST_F(RegisterStyleDialogTest, AnEmptyNameIsRefusedAndTheDialogStaysOpen)
{
    Open("");
    EXPECT_EQ(dialog.GetNameCombo()->currentIndex(), -1);
    EXPECT_TRUE(dialog.GetNameCombo()->currentText().isEmpty());
    dialog.accept();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(Utf8(dialogs.asked[0]), "名前を入力してください。");
    EXPECT_EQ(dialogs.askedTypes[0], UINT(MB_OK | MB_ICONWARNING));
    // A result of 0 means that the dialog has not ended: IDOK is 1 and IDCANCEL is 2.
    EXPECT_EQ(dialog.result(), 0);
}

// "ALPHA" clashes with "Alpha" although the spelling differs. After No the typed text has to
// survive so that the user can correct it; after Yes the dialog closes and returns the typed
// spelling, not the one in the list.
TEST_F(RegisterStyleDialogTest, AnExistingNameInOtherCaseAsksAndNoKeepsTheDialogAndTheText)
{
    Open("");
    Type(QStringLiteral("ALPHA"));
    dialogs.messageAnswers = {IDNO, IDYES};
    dialog.accept();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(Utf8(dialog.GetNameCombo()->currentText()), "ALPHA");
    // The icon is a warning here, while deleting a style shows a question mark; both have No as
    // the default.
    EXPECT_EQ(dialogs.askedTypes[0], UINT(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2));
    dialog.accept();
    EXPECT_EQ(dialog.result(), int(IDOK));
    EXPECT_EQ(CStringToUtf8(dialog.GetName()), "ALPHA");
    EXPECT_EQ(dialogs.asked.size(), 2u);
}

// The limit counts bytes and not characters. Text set from code gets past the check made while
// typing, so accept has to test the length again.
TEST_F(RegisterStyleDialogTest, ANewNameClosesWithOkAndANameOverTwoHundredFiftyFiveBytesIsStopped)
{
    Open("");
    // 128 double-byte characters: 256 bytes of CP932.
    const QString tooLong(128, QChar(0x3042));
    Type(tooLong);
    dialog.accept();
    EXPECT_EQ(dialog.result(), 0);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(Utf8(dialogs.asked[0]), "255 文字以内で入力してください。");
    // Typing stops at the limit.
    QLineEdit* edit = dialog.GetNameCombo()->lineEdit();
    edit->clear();
    for (int i = 0; i < 130; ++i)
        edit->insert(QString(QChar(0x3042)));
    // 127 characters take 254 bytes. One more would make 256, which is over 255, so that insert
    // and the ones after it are dropped.
    EXPECT_EQ(FromQString(edit->text()).GetLength(), 254);

    Type(QStringLiteral("gamma"));
    // Shows that both ways of ending give their own result. The new name is in neither entry of
    // the list, so accept closes the dialog without needing an answer.
    dialog.reject();
    EXPECT_EQ(dialog.result(), int(IDCANCEL));
    dialog.accept();
    EXPECT_EQ(dialog.result(), int(IDOK));
    EXPECT_EQ(CStringToUtf8(dialog.GetName()), "gamma");
}

} // namespace
