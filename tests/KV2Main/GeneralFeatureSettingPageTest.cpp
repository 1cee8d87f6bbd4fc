// The general page in the feature setting dialog: its pickers with the by-layer entries and the
// undefined number of change mode, a choice reported to the dialog, and its preview.
#include "CGeneralFeatureSettingPage.h"

#include "CFeatureSettingTreeDialog.h"
#include "CSelectColorComboBox.h"
#include "CSelectLineTypeComboBox.h"
#include "CSelectLineWidthComboBox.h"
#include "CannedDialogService.h"
#include "Circle2dFeature.h"
#include "Draw2dDocument.h"
#include "Feature2dList.h"
#include "GdiplusImage.h"
#include "GeneralFeatureSetting.h"
#include "GeneralFeatureSettingStyles.h"
#include "LayerFeature.h"
#include "Line2dFeature.h"
#include "TreeTestUtil.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Page = CFeatureSettingPropertyPage;

/// The dialog, keeping copies of the last preview's features as they were rendered.
class RecordingDialog : public CFeatureSettingTreeDialog {
public:
    using CFeatureSettingTreeDialog::CFeatureSettingTreeDialog;
    void ShowPreview(Feature2dList* list) override
    {
        // The base class handles the list first, so the copies show the features as that call left
        // them. A null list empties `shown` and still counts as a preview.
        CFeatureSettingTreeDialog::ShowPreview(list);
        shown.RemoveAllFeatures();
        for (int i = 0; list && i < list->GetFeatureSize(); ++i)
            shown.AddFeature(list->GetFeature(i), 1);
        ++previews;
    }
    Feature2dList shown;
    int previews = 0;
};

// Sets just the three numbers the page edits; the other fields keep their defaults. A 0 stands for
// the by-layer entry.
GeneralFeatureSetting Numbers(short color, short lineType, short lineWidth)
{
    GeneralFeatureSetting setting;
    setting.SetColorNo(color);
    setting.SetLineTypeNo(lineType);
    setting.SetLineWidthNo(lineWidth);
    return setting;
}

class GeneralFeatureSettingPageTest : public ::testing::Test {
protected:
    GeneralFeatureSettingPageTest()
    {
        // The layer's three numbers differ from each other, so a picker that took the wrong one
        // would show. The layer is made current because the dialogs are opened with layer -1,
        // which the page and the preview resolve through the current layer.
        LayerFeature entry;
        entry.SetLayerName("A");
        entry.SetColorNo(3);
        entry.SetLineTypeNo(2);
        entry.SetLineWidthNo(4);
        layer = doc.AddLayer(-1, entry);
        doc.SetCurrentLayerID(layer, 0);
    }
    ~GeneralFeatureSettingPageTest() override
    {
        // Reset by hand so that Pump runs after the dialog is gone, but while the document and the
        // dialog service still exist.
        dialog.reset();
        treetest::Pump();
    }
    CGeneralFeatureSettingPage* Open(const GeneralFeatureSetting& setting, int changeMode)
    {
        // The setting has to be in the dialog before OnInitDialog, which brings up the page with
        // it. A second Open replaces the dialog, so page and picker pointers from the first are no
        // longer valid.
        dialog = std::make_unique<RecordingDialog>(&doc, -1, Page::PageGeneral, changeMode);
        // EXPECT is used because an ASSERT cannot leave a function that returns a value.
        EXPECT_TRUE(dialog->SetGeneralFeatureSetting(setting));
        EXPECT_TRUE(dialog->OnInitDialog());
        return static_cast<CGeneralFeatureSettingPage*>(dialog->GetPage(Page::PageGeneral));
    }
    // Finds a picker by its control id and reports a missing one with that id; null is then
    // returned to the caller.
    template <class Picker>
    Picker* Item(CGeneralFeatureSettingPage* page, int id)
    {
        auto* picker = page->GetDlgItem<Picker>(id);
        EXPECT_NE(picker, nullptr) << id;
        return picker;
    }

    CannedDialogService dialogs;
    // Declared after `dialogs`, whose address it takes, so it is destroyed first.
    ScopedDialogService scope {&dialogs};
    Draw2dDocument doc;
    long layer = -1;
    // Declared after the document it points to, for the same reason.
    std::unique_ptr<RecordingDialog> dialog;
};

TEST_F(GeneralFeatureSettingPageTest, TheFeatureSettingDialogMakesItForTheGeneralKind)
{
    CGeneralFeatureSettingPage* page = Open(Numbers(1, 1, 1), 0);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsKindOf(RUNTIME_CLASS(CGeneralFeatureSettingPage)));
    EXPECT_EQ(page->GetPageKind(), Page::PageGeneral);
    EXPECT_EQ(page->GetTemplateId(), 500u);
    EXPECT_EQ(dialog->GetShownPage(), page);
    auto* label = page->GetSafeWindow()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    // Compared as std::string so that a failure prints readable text.
    EXPECT_EQ(label->text().toStdString(), "色(&C):");
    // The buddy is what makes the label's Alt+C move the focus to the colour picker.
    EXPECT_EQ(label->buddy(), page->GetDlgItem(CGeneralFeatureSettingPage::IdColor));
}

TEST_F(GeneralFeatureSettingPageTest, ByLayerEntriesShowTheDialogsLayerAndNothingWithoutOne)
{
    CGeneralFeatureSettingPage* page = Open(Numbers(0, 0, 0), 0);
    // Entry 0 shows the layer's colour 3, yet the number chosen stays 0: the picker does not
    // replace "by layer" with the layer's present value.
    EXPECT_EQ(Item<CSelectColorComboBox>(page, CGeneralFeatureSettingPage::IdColor)->GetEntryZeroColorNo(), 3);
    EXPECT_EQ(Item<CSelectColorComboBox>(page, CGeneralFeatureSettingPage::IdColor)->GetColorNo(), 0);
    EXPECT_EQ(Item<CSelectLineTypeComboBox>(page, CGeneralFeatureSettingPage::IdLineType)->GetEntryZeroLineTypeNo(), 2);
    EXPECT_EQ(Item<CSelectLineWidthComboBox>(page, CGeneralFeatureSettingPage::IdLineWidth)->GetEntryZeroLineWidthNo(), 4);
    EXPECT_TRUE(Item<CSelectLineTypeComboBox>(page, CGeneralFeatureSettingPage::IdLineType)->HasEntryZero());

    // Change mode keeps -1: no layer, nothing shown for entry 0.
    page = Open(Numbers(0, 0, 0), 1);
    // Without change mode the same -1 led to the current layer and its 3, 2 and 4; here no layer
    // is looked up, although one is current.
    EXPECT_EQ(page->GetLayerColorNo(), Page::kNoNumber);
    EXPECT_EQ(page->GetLayerLineTypeNo(), Page::kNoNumber);
    EXPECT_EQ(page->GetLayerLineWidthNo(), Page::kNoNumber);
    EXPECT_EQ(Item<CSelectColorComboBox>(page, CGeneralFeatureSettingPage::IdColor)->GetEntryZeroColorNo(), Page::kNoNumber);
}

TEST_F(GeneralFeatureSettingPageTest, MergedColoursShowNoSelectionAndComeBackUndefined)
{
    GeneralFeatureSetting merged = Numbers(1, 1, 2);
    const GeneralFeatureSetting other = Numbers(2, 1, 2);
    // Merging keeps a number both settings share and makes a differing one undefined: colours 1
    // and 2 give 0x7FFF, while line type 1 and line width 2 stay.
    merged.SettingAndSetting(&other);
    ASSERT_EQ(merged.GetColorNo(), 0x7FFF);
    CGeneralFeatureSettingPage* page = Open(merged, 1);
    auto* color = Item<CSelectColorComboBox>(page, CGeneralFeatureSettingPage::IdColor);
    EXPECT_EQ(color->GetColorNo(), 0x7FFF);
    EXPECT_EQ(Item<CSelectLineWidthComboBox>(page, CGeneralFeatureSettingPage::IdLineWidth)->GetLineWidthNo(), 2);
    ASSERT_TRUE(page->OnKillActive());
    // The 9s are numbers no picker holds here, so one left unwritten would be noticed. The width
    // 0.5 is a field the page does not edit and has to come through unchanged.
    GeneralFeatureSetting read = Numbers(9, 9, 9);
    read.SetLineWidth(0.5);
    ASSERT_TRUE(dialog->GetGeneralFeatureSetting(read));
    EXPECT_EQ(read.GetColorNo(), 0x7FFF);
    EXPECT_EQ(read.GetLineTypeNo(), 1);
    EXPECT_EQ(read.GetLineWidthNo(), 2);
    EXPECT_DOUBLE_EQ(read.GetLineWidth(), 0.5); // other fields are not touched
}

TEST_F(GeneralFeatureSettingPageTest, ThePreviewIsTheLineAndTheCircleWithTheDefinedNumbersOnTheLayer)
{
    CGeneralFeatureSettingPage* page = Open(Numbers(5, FeatureSettingBase::UNDEF_SHORT, 3), 1);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(dialog->shown.GetFeatureSize(), 2);
    const auto* line = dynamic_cast<const Line2dFeature*>(dialog->shown.GetFeature(0));
    const auto* circle = dynamic_cast<const Circle2dFeature*>(dialog->shown.GetFeature(1));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(circle, nullptr);
    // The coordinates fix the sample drawing. The circle spans 45 to 95 across and 5 to 55 down,
    // so it lies within the box from (10, 5) to (110, 75) that the line crosses.
    EXPECT_EQ(line->GetStartPoint().X(), 10);
    EXPECT_EQ(line->GetStartPoint().Y(), 5);
    EXPECT_EQ(line->GetEndPoint().X(), 110);
    EXPECT_EQ(line->GetEndPoint().Y(), 75);
    EXPECT_EQ(circle->GetCenterPoint().X(), 70);
    EXPECT_EQ(circle->GetCenterPoint().Y(), 30);
    EXPECT_EQ(circle->GetRadius(), 25);
    // A default line supplies the line type number of a feature nobody has set. The circle is
    // compared with it too, so both classes have to start from the same number.
    const Line2dFeature plain;
    for (const Feature2dBase* feature : {static_cast<const Feature2dBase*>(line), static_cast<const Feature2dBase*>(circle)}) {
        EXPECT_EQ(feature->GetColorNo(), 5);
        EXPECT_EQ(feature->GetLineTypeNo(), plain.GetLineTypeNo()); // undefined: left as it was
        EXPECT_EQ(feature->GetLineWidthNo(), 3);
        EXPECT_EQ(feature->GetLayerID(), layer); // change mode's -1: the current layer
    }
    const QImage& image = dialog->GetPreviewImage()->GetQImage();
    EXPECT_EQ(image.size(), dialog->GetPreviewSize());
    // Neither the line nor the circle reaches the corner, so it shows the background.
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(Qt::white));
    // The features are drawn: something is not white.
    bool drawn = false;
    // Stops at the first coloured pixel; the mask drops the alpha byte, so only the colour counts.
    for (int y = 0; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_TRUE(drawn);
}

TEST_F(GeneralFeatureSettingPageTest, AChoiceIsTakenRebuildsThePreviewAndTellsTheDialog)
{
    // The style holds the same numbers as the setting given to the dialog, which is why the combo
    // starts on it at index 0.
    GeneralFeatureSettingStyles styles;
    const GeneralFeatureSetting red = Numbers(2, 1, 1);
    styles.SetSettingStyle("red", &red, 0);
    styles.SetCurrentSettingStyleName("red");
    // Open is not used here because the styles, too, have to be in the dialog before OnInitDialog.
    dialog = std::make_unique<RecordingDialog>(&doc, -1, Page::PageGeneral, 0);
    dialog->SetGeneralFeatureSetting(red);
    dialog->SetGeneralFeatureSettingStyles(&styles);
    ASSERT_TRUE(dialog->OnInitDialog());
    auto* page = static_cast<CGeneralFeatureSettingPage*>(dialog->GetPage(Page::PageGeneral));
    ASSERT_EQ(dialog->GetStyleCombo()->currentIndex(), 0);
    // Opening the dialog has already shown a preview, so the checks below count from this number.
    const int previews = dialog->previews;

    // The same colour chosen again: equal to the style, which stays.
    auto* color = Item<CSelectColorComboBox>(page, CGeneralFeatureSettingPage::IdColor);
    color->SetColorNo(2);
    // The setter alone does not report a choice, so the test emits the signal a user's choice
    // would send. One choice gives one new preview, even if the number is the same as before.
    emit color->selEndOk();
    EXPECT_EQ(dialog->GetStyleCombo()->currentIndex(), 0);
    EXPECT_EQ(dialog->previews, previews + 1);

    auto* width = Item<CSelectLineWidthComboBox>(page, CGeneralFeatureSettingPage::IdLineWidth);
    width->SetLineWidthNo(5);
    // Width 5 no longer matches the style's 1, so the style is deselected in the combo and its
    // name is cleared as the current one.
    emit width->selChange();
    EXPECT_EQ(page->GetLineWidthNo(), 5);
    EXPECT_EQ(dialog->previews, previews + 2);
    EXPECT_EQ(dialog->shown.GetFeature(0)->GetLineWidthNo(), 5);
    EXPECT_EQ(dialog->GetStyleCombo()->currentIndex(), -1);
    EXPECT_TRUE(dialog->GetGeneralFeatureSettingStyles()->GetCurrentSettingStyleName().IsEmpty());

    // A style chosen in the combo reaches the pickers.
    dialog->OnStyleChosen(0);
    // The style's width 1 has to arrive in both places, the number the page holds and the picker
    // that shows it.
    EXPECT_EQ(page->GetLineWidthNo(), 1);
    EXPECT_EQ(width->GetLineWidthNo(), 1);
}

} // namespace
