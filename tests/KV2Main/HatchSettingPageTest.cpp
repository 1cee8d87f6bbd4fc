// The hatch page in the feature setting dialog: its setting in and out, the controls of each
// hatch type, the style images and the transparency controls, and the sample it previews.
#include "CHatchSettingPage.h"

#include "CFeatureSettingTreeDialog.h"
#include "CHatchPatternListCtrl.h"
#include "CHatchStyleListCtrl.h"
#include "CannedDialogService.h"
#include "ColorFeatureTable.h"
#include "Draw2dDocument.h"
#include "Feature2dList.h"
#include "FeatureSettingPageFactory.h"
#include "Hatch2dFeature.h"
#include "HatchSetting.h"
#include "LayerFeature.h"
#include "Line2dFeature.h"
#include "LineHatchPattern.h"
#include "PointMarker2dFeature.h"
#include "ShapeHatchPattern.h"
#include "TreeTestUtil.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace {

using Page = CFeatureSettingPropertyPage;

// Keeps the features of the latest preview and counts the previews, so a test can look at what the
// page drew without reading pixels.
class RecordingDialog : public CFeatureSettingTreeDialog {
public:
    using CFeatureSettingTreeDialog::CFeatureSettingTreeDialog;
    // The base class shows the list first, then shown is refilled from it. A null list leaves
    // shown empty but still counts as a preview, so previews counts calls and not pictures.
    void ShowPreview(Feature2dList* list) override
    {
        CFeatureSettingTreeDialog::ShowPreview(list);
        shown.RemoveAllFeatures();
        for (int i = 0; list && i < list->GetFeatureSize(); ++i)
            shown.AddFeature(list->GetFeature(i), 1);
        ++previews;
    }
    // Looks at the last feature alone, so it relies on the hatch being added after whatever lies
    // behind it, such as the checkerboard. Gives null for an empty preview or when the last
    // feature is of another kind. Fetch it again after each preview, because ShowPreview empties
    // the list it comes from.
    const Hatch2dFeature* ShownHatch() const
    {
        const int last = shown.GetFeatureSize() - 1;
        return last >= 0 ? dynamic_cast<const Hatch2dFeature*>(shown.GetFeature(last)) : nullptr;
    }
    // Features that are not point markers fail the cast and are passed over, so the hatch itself
    // never enters the count.
    int Markers(PointMarkerType type) const
    {
        int count = 0;
        for (int i = 0; i < shown.GetFeatureSize(); ++i)
            if (const auto* marker = dynamic_cast<const PointMarker2dFeature*>(shown.GetFeature(i)))
                count += marker->GetPointMarkerType() == type ? 1 : 0;
        return count;
    }
    Feature2dList shown;
    int previews = 0;
};

/// The page with the focus on a control of the test's choice.
class FocusedHatchPage : public CHatchSettingPage {
public:
    // The control id the page is told has the focus. Changing it redraws nothing by itself; the
    // test has to call a handler such as OnStyleChanged afterwards.
    int focus = 0;

protected:
    // Answers from the field, so the test needs neither an active window nor real keyboard focus.
    int GetFocusControlId() const override { return focus; }
};

// Takes an int so that -1, the undefined type, can be passed like the kinds 0 solid, 1 built-in
// pattern and 2 user-defined.
HatchSetting Setting(int type)
{
    HatchSetting setting;
    setting.SetHatchType(static_cast<HatchFeatureType>(type));
    return setting;
}

// Holds a document with one current layer and at most one open dialog. The member order matters:
// dialog is declared last because it works on doc, and scope comes after the dialogs it points to.
class HatchSettingPageTest : public ::testing::Test {
protected:
    // The layer's colour 3 is what by-layer colours resolve to in the tests that open the page
    // outside change mode.
    HatchSettingPageTest()
    {
        LayerFeature entry;
        entry.SetLayerName("A");
        entry.SetColorNo(3);
        layer = doc.AddLayer(-1, entry);
        doc.SetCurrentLayerID(layer, 0);
    }
    // Members are destroyed only after this body has run, so the dialog is reset by hand to have
    // it gone before Pump runs.
    ~HatchSettingPageTest() override
    {
        dialog.reset();
        treetest::Pump();
    }
    // Opens a dialog on the setting and gives back its hatch page. The previous dialog is
    // destroyed by the assignment, so page pointers from an earlier Open must not be used
    // afterwards. A changeMode of 1 is the mode in which fields may be undefined.
    CHatchSettingPage* Open(const HatchSetting& setting, int changeMode = 0)
    {
        dialog = std::make_unique<RecordingDialog>(&doc, -1, Page::PageHatch, changeMode);
        // The setting goes in before OnInitDialog, so the page starts from it. EXPECT is used
        // because the fatal ASSERT macros do not compile in a function that returns a value.
        EXPECT_TRUE(dialog->SetHatchSetting(setting));
        EXPECT_TRUE(dialog->OnInitDialog());
        return static_cast<CHatchSettingPage*>(dialog->GetPage(Page::PageHatch));
    }
    // Adds a user pattern of two spacings and two angles, whose shape is a single diagonal line
    // from (0, 0) to (4, 4), and returns the id by which a setting can refer to it.
    LONG AddShape(const char* name, double space1, double angle1, double space2, double angle2)
    {
        ShapeHatchPattern pattern;
        pattern.SetPatternName(name);
        pattern.SetSpace1(space1);
        pattern.SetSpace2(space2);
        pattern.SetAngle(angle1, angle2);
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(4, 4));
        pattern.AddFeature(&line);
        return doc.AddHatchPattern(&pattern);
    }
    // Asks isHidden and not isVisible, because a control inside a window that is not on screen is
    // never visible, even when the page has not hidden it.
    static bool Shown(CHatchSettingPage* page, int id) { return !page->GetDlgItem(id)->isHidden(); }

    CannedDialogService dialogs;
    ScopedDialogService scope {&dialogs};
    Draw2dDocument doc;
    long layer = -1;
    std::unique_ptr<RecordingDialog> dialog;
};

TEST_F(HatchSettingPageTest, TheDialogMakesItForTheHatchKind)
{
    CHatchSettingPage* page = Open(Setting(1));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsKindOf(RUNTIME_CLASS(CHatchSettingPage)));
    EXPECT_EQ(page->GetTemplateId(), 511u);
    EXPECT_EQ(page->GetStyleList()->count(), 53);
    // With 53 styles the last index is 52, so its name shows that the list runs to the end in the
    // expected order.
    EXPECT_EQ(page->GetStyleList()->item(52)->text().toStdString(), "SolidDiamond");
}

TEST_F(HatchSettingPageTest, FieldsGoInAndComeBackOutWithTheirUndefinedMarks)
{
    HatchSetting in;
    in.SetHatchType(HatchFeatureTypeSolid);
    in.SetTransparency(0.25f);
    in.SetSolidColorNo(4);
    // Features that differ in the outline give a mode other than 0 and 1: it shows checked and
    // goes back as 1.
    HatchSetting other = in;
    // other was copied before this line, so the two settings differ in the outline mode alone and
    // the merge below leaves type, transparency and colour as they were.
    in.SetRegionDisplayMode(0);
    other.SetRegionDisplayMode(1);
    in &= other;
    ASSERT_NE(in.GetRegionDisplayMode(), 0);
    ASSERT_NE(in.GetRegionDisplayMode(), 1);
    CHatchSettingPage* page = Open(in);
    EXPECT_EQ(page->m_regionDisplay, 1);
    // The setting holds a fraction and the page a whole percentage: 0.25 becomes 25 here and 0.25
    // again on the way out.
    EXPECT_EQ(page->m_transparency, 25);
    HatchSetting out;
    ASSERT_TRUE(page->GetPageSetting(out));
    EXPECT_EQ(out.GetRegionDisplayMode(), 1);
    EXPECT_FLOAT_EQ(out.GetTransparency(), 0.25f);
    EXPECT_EQ(out.GetSolidColorNo(), 4);
    EXPECT_EQ(out.GetHatchType(), HatchFeatureTypeSolid);

    // Undefined transparency and type, in change mode: empty edit, and back undefined.
    HatchSetting undefined;
    // Each field has its own undefined mark: FLT_MAX for the transparency and -1 for the type. The
    // page holds -1 for both.
    undefined.SetTransparency(FLT_MAX);
    undefined.SetHatchType(static_cast<HatchFeatureType>(-1));
    page = Open(undefined, 1);
    EXPECT_EQ(page->m_transparency, -1);
    EXPECT_TRUE(page->GetDlgItem<QLineEdit>(CHatchSettingPage::IdTransparency)->text().isEmpty());
    // Reads the controls back into the page's members. The empty edit has to come through as -1
    // and not as 0, which would mean opaque.
    ASSERT_TRUE(page->UpdateData(TRUE));
    // out still holds 0.25 and the solid type from the first half, so the checks below pass only
    // if the undefined marks are really written over them.
    ASSERT_TRUE(page->GetPageSetting(out));
    EXPECT_EQ(out.GetTransparency(), FLT_MAX);
    EXPECT_EQ(out.GetHatchType(), -1);
}

TEST_F(HatchSettingPageTest, EachTypeShowsItsOwnControls)
{
    using P = CHatchSettingPage;
    // One row for each type, -1 being undefined. A built-in pattern shows both colours because it
    // has a ground and lines; a user pattern shows neither colour nor transparency.
    const struct {
        int type;
        bool solidColor, patternColor, transparency, styles, users, patternLabel;
    } rows[] = {
        {-1, false, false, false, false, false, false},
        {0, true, false, true, false, false, false},
        {1, true, true, true, true, false, true},
        {2, false, false, false, false, true, true},
    };
    for (const auto& row : rows) {
        // Each row opens in change mode, where -1 is allowed, so the rows differ in the type
        // alone.
        CHatchSettingPage* page = Open(Setting(row.type), 1);
        EXPECT_EQ(Shown(page, P::IdSolidColor), row.solidColor) << row.type;
        EXPECT_EQ(Shown(page, P::IdPatternColor), row.patternColor) << row.type;
        EXPECT_EQ(Shown(page, P::IdTransparency), row.transparency) << row.type;
        // The slider shares the column of the edit, since the two always appear and vanish
        // together.
        EXPECT_EQ(Shown(page, P::IdSlider), row.transparency) << row.type;
        EXPECT_EQ(Shown(page, P::IdStyleList), row.styles) << row.type;
        EXPECT_EQ(Shown(page, P::IdUserPatternList), row.users) << row.type;
        EXPECT_EQ(Shown(page, P::IdPatternLabel), row.patternLabel) << row.type;
        // These controls stay whatever the type is, the undefined one included.
        for (int always : {P::IdSolid, P::IdPattern, P::IdUserDefined, P::IdPatternSetting, P::IdRegionDisplay,
                 P::IdRegionColor})
            EXPECT_TRUE(Shown(page, always)) << row.type << " " << always;
    }
    // Undefined: the preview is a hatch of the default kind, a built-in pattern.
    Open(Setting(-1), 1);
    ASSERT_NE(dialog->ShownHatch(), nullptr);
    EXPECT_EQ(dialog->ShownHatch()->GetHatchType(), HatchFeatureTypePattern);
}

TEST_F(HatchSettingPageTest, ChoosingATypeSelectsAFirstPatternWhenNoneIs)
{
    HatchSetting solid = Setting(0);
    CHatchSettingPage* page = Open(solid);
    // Takes away any selected style, so that the click on the pattern button has to choose one
    // itself.
    page->GetStyleList()->clearSelection();
    page->GetDlgItem<QAbstractButton>(CHatchSettingPage::IdPattern)->click();
    EXPECT_EQ(page->m_hatchType, 1);
    // With nothing selected the page falls back to style 0, and its member and the list must agree
    // on it.
    EXPECT_EQ(page->m_patternType, 0);
    EXPECT_EQ(page->GetStyleList()->GetSelectedStyle(), 0);
    EXPECT_TRUE(Shown(page, CHatchSettingPage::IdStyleList));
    EXPECT_FALSE(page->GetDlgItem<QAbstractButton>(CHatchSettingPage::IdSolid)->isChecked());

    // No user pattern: the list stays empty-handed.
    page->GetDlgItem<QAbstractButton>(CHatchSettingPage::IdUserDefined)->click();
    EXPECT_EQ(page->m_hatchType, 2);
    EXPECT_EQ(page->GetUserPatternList()->GetSelectedPatternId(), -1);

    AddShape("B", 10, 0, 10, 90);
    const LONG first = AddShape("A", 10, 0, 10, 90);
    // A new dialog is opened so that its list is filled with the two patterns just added.
    page = Open(solid);
    page->GetDlgItem<QAbstractButton>(CHatchSettingPage::IdUserDefined)->click();
    // Takes whichever pattern the list puts at the top, so the test depends neither on the order
    // of adding nor on the order of the names.
    const LONG shown = page->GetUserPatternList()->GetItemPatternId(0);
    // Without this check the two comparisons below would also pass if nothing were listed and all
    // ids were -1.
    EXPECT_NE(shown, -1);
    EXPECT_EQ(page->m_patternId, shown);
    EXPECT_EQ(page->GetUserPatternList()->GetSelectedPatternId(), shown);
    (void)first;
}

TEST_F(HatchSettingPageTest, AUserTypeWithoutUserPatternsKeepsThePage)
{
    CHatchSettingPage* page = Open(Setting(2));
    // A false result keeps the page from being left, and the user is told why exactly once.
    EXPECT_FALSE(page->OnKillActive());
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].toStdString(), "ユーザ定義ハッチングが定義されていません。");

    AddShape("A", 10, 0, 10, 90);
    // The same setting as before, still without a pattern id. The only difference is the pattern
    // now in the document, and that is enough to leave the page.
    page = Open(Setting(2));
    EXPECT_TRUE(page->OnKillActive());
}

TEST_F(HatchSettingPageTest, TheSettingButtonEndsTheDialogWith100)
{
    CHatchSettingPage* page = Open(Setting(1));
    page->GetDlgItem<QPushButton>(CHatchSettingPage::IdPatternSetting)->click();
    // 100 is neither Accepted (1) nor Rejected (0), so the caller can tell this way of closing
    // from OK and Cancel.
    EXPECT_EQ(dialog->result(), 100);
}

TEST_F(HatchSettingPageTest, StyleImagesFollowTheColoursAndTransparency)
{
    // The middle of an edge, used below to look at the frame away from its corners.
    const int inside = CHatchStyleListCtrl::kImageSize / 2;
    // Fully transparent: the brush at alpha 0 over the white ground.
    QImage image = CHatchStyleListCtrl::RenderStyleImage(HatchPatternSolidDiamond, 0x0000FF, 0x00FF00, 1.0f);
    // Samples every third pixel from 4 to 43, which stays clear of the frame.
    for (int y = 4; y < 44; y += 3)
        for (int x = 4; x < 44; x += 3)
            ASSERT_EQ(QColor(image.pixel(x, y)), QColor(Qt::white)) << x << "," << y;
    // Opaque: every pixel inside is the fore or the back colour, both present.
    image = CHatchStyleListCtrl::RenderStyleImage(HatchPatternForwardDiagonal, 0x0000FF, 0x00FF00, 0.0f);
    // Both flags are needed: an image filled with one of the colours alone would pass the check on
    // each pixel.
    bool red = false;
    bool green = false;
    for (int y = 4; y < 44; ++y)
        for (int x = 4; x < 44; ++x) {
            const QColor c(image.pixel(x, y));
            red = red || c == QColor(255, 0, 0);
            green = green || c == QColor(0, 255, 0);
            ASSERT_TRUE(c == QColor(255, 0, 0) || c == QColor(0, 255, 0)) << x << "," << y;
        }
    EXPECT_TRUE(red && green);
    // The 2-pixel black frame.
    EXPECT_EQ(QColor(image.pixel(0, inside)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(inside, 0)), QColor(Qt::black));
    // The styles run from 0 to 52, so 53 is the first index without an image.
    EXPECT_TRUE(CHatchStyleListCtrl::RenderStyleImage(53, 0, 0, 0.0f).isNull());

    // The list refuses a transparency outside 0-1 and keeps what it had.
    CHatchStyleListCtrl list;
    ASSERT_EQ(list.FillItems(), 1);
    // The call is refused as a whole: the back colour stays 0x0000FF instead of taking one of the
    // new colours along with the bad transparency.
    EXPECT_EQ(list.SetColors(1, 2, 1.5f), 0);
    EXPECT_EQ(list.GetBackColor(), 0x0000FFu);
    EXPECT_EQ(list.SetTransparency(-0.1f), 0);
    EXPECT_EQ(list.SelectStyle(-1), 0);
    EXPECT_EQ(list.SelectStyle(7), 1);
    EXPECT_EQ(list.GetSelectedStyle(), 7);
    // Unlike -1, an index past the last style is not refused: the call returns 1 and the selection
    // of 7 is dropped.
    EXPECT_EQ(list.SelectStyle(99), 1);
    EXPECT_EQ(list.GetSelectedStyle(), -1);
}

TEST_F(HatchSettingPageTest, ByLayerColoursWithoutALayerGiveWhiteGroundAndBlackLines)
{
    HatchSetting setting = Setting(1);
    // Colour number 0 means by layer for both the ground and the lines.
    setting.SetSolidColorNo(0);
    setting.SetPatternColorNo(0);
    // Change mode keeps layer -1: the by-layer colour is undefined.
    CHatchSettingPage* page = Open(setting, 1);
    // The two fall back differently, white for the ground and black for the lines, so the pattern
    // can still be seen.
    EXPECT_EQ(page->GetStyleList()->GetBackColor(), 0xFFFFFFu);
    EXPECT_EQ(page->GetStyleList()->GetForeColor(), 0x000000u);
    // With the current layer (colour 3), both take its colour.
    page = Open(setting, 0);
    EXPECT_EQ(page->GetStyleList()->GetBackColor(), doc.GetColorFeatureTable()->GetColorRef(3));
    EXPECT_EQ(page->GetStyleList()->GetForeColor(), doc.GetColorFeatureTable()->GetColorRef(3));
}

TEST_F(HatchSettingPageTest, TransparencyTextIsTakenOnlyWhenWholeAndTheSliderFollowsOnRelease)
{
    HatchSetting setting = Setting(1);
    setting.SetTransparency(0.1f);
    CHatchSettingPage* page = Open(setting);
    auto* edit = page->GetDlgItem<QLineEdit>(CHatchSettingPage::IdTransparency);
    auto* slider = page->GetDlgItem<QSlider>(CHatchSettingPage::IdSlider);
    // A trailing letter, a number above 100, one below 0, a leading blank and an empty text are
    // each refused, and the 10 from the setting stays.
    for (const char* text : {"50x", "101", "-5", " 5", ""}) {
        edit->setText(QString::fromUtf8(text));
        // setText emits no textEdited and no focus really moves, so both handlers are called by
        // hand in the order a user would cause them.
        page->OnTransparencyTextChanged();
        page->OnTransparencyFocusLost();
        EXPECT_EQ(page->m_transparency, 10) << text;
        EXPECT_EQ(slider->value(), 10) << text;
    }
    edit->setText("40");
    page->OnTransparencyTextChanged();
    // The number and the slider follow each accepted text at once. Only the redrawing of the style
    // images is put off, so they still have 0.1 until the focus is lost.
    EXPECT_EQ(page->m_transparency, 40);
    EXPECT_EQ(slider->value(), 40);
    EXPECT_FLOAT_EQ(page->GetStyleList()->GetTransparency(), 0.1f) << "the images wait for the focus to go";
    page->OnTransparencyFocusLost();
    EXPECT_FLOAT_EQ(page->GetStyleList()->GetTransparency(), 0.4f);

    // Dragging writes the number only; the release brings the images and the preview.
    const int previews = dialog->previews;
    // Marks the slider as held, so the setValue that follows counts as a drag and not as a
    // finished change.
    slider->setSliderDown(true);
    slider->setValue(70);
    EXPECT_EQ(edit->text().toStdString(), "70");
    EXPECT_EQ(page->m_transparency, 70);
    EXPECT_FLOAT_EQ(page->GetStyleList()->GetTransparency(), 0.4f);
    EXPECT_EQ(dialog->previews, previews);
    // Letting go emits sliderReleased, which ends the drag.
    slider->setSliderDown(false);
    EXPECT_FLOAT_EQ(page->GetStyleList()->GetTransparency(), 0.7f);
    // Only asks for more previews than before, leaving open how many one release causes.
    EXPECT_GT(dialog->previews, previews);

    // Change mode: an emptied edit reads as undefined.
    page = Open(setting, 1);
    page->GetDlgItem<QLineEdit>(CHatchSettingPage::IdTransparency)->clear();
    ASSERT_TRUE(page->UpdateData(TRUE));
    // The same empty text that was refused above is accepted here, because a changed set of
    // features may have no common transparency.
    EXPECT_EQ(page->m_transparency, -1);
}

TEST_F(HatchSettingPageTest, AWhiteSolidFillPreviewsWithAGreyOutlineAndIsWrittenAsItIs)
{
    HatchSetting setting = Setting(0);
    // Colour 8 is the white that would not show on a white ground. With mode 0 the setting asks
    // for no outline.
    setting.SetSolidColorNo(8);
    setting.SetRegionDisplayMode(0);
    CHatchSettingPage* page = Open(setting);
    const Hatch2dFeature* hatch = dialog->ShownHatch();
    ASSERT_NE(hatch, nullptr);
    // The preview alone switches the outline on and gives it colour 15; the setting read back
    // below still has mode 0.
    EXPECT_EQ(hatch->GetRegionDisplayMode(), 1);
    EXPECT_EQ(hatch->GetRegionColorNo(), 15);
    EXPECT_EQ(hatch->GetInnerRegionCount(), 1);
    HatchSetting out;
    page->GetPageSetting(out);
    EXPECT_EQ(out.GetRegionDisplayMode(), 0);
}

TEST_F(HatchSettingPageTest, TheTransparencyFocusPutsACheckerboardBehindTheSample)
{
    FocusedHatchPage* made = nullptr;
    // Has to be in place before Open, which creates the page. The lambda both returns the page and
    // keeps its pointer in made, so the test can set the focus later.
    ScopedFeatureSettingPageMaker maker(Page::PageHatch, [&] { return made = new FocusedHatchPage; });
    Open(Setting(1));
    ASSERT_NE(made, nullptr);
    // The first preview was made with focus 0, so no checkerboard is there yet.
    EXPECT_EQ(dialog->Markers(PointMarkerFilledSquare), 0);
    made->focus = CHatchSettingPage::IdSlider;
    made->OnStyleChanged();
    // W = 95, m = 9.5: cells of 9.5, rows 0 to 9, columns 0 to 12, the odd half.
    EXPECT_EQ(dialog->Markers(PointMarkerFilledSquare), 65);
    EXPECT_EQ(dialog->Markers(PointMarkerDot), 2);
    for (int i = 0; i < dialog->shown.GetFeatureSize(); ++i)
        if (const auto* marker = dynamic_cast<const PointMarker2dFeature*>(dialog->shown.GetFeature(i)))
            if (marker->GetPointMarkerType() == PointMarkerFilledSquare) {
                // The squares are exactly as large as the cell pitch, so neighbours touch at the
                // corners without gaps or overlaps.
                EXPECT_DOUBLE_EQ(marker->GetSize(), 9.5);
                EXPECT_EQ(marker->GetColorNo(), 15);
            }
}

TEST_F(HatchSettingPageTest, AUserPatternSizesTheSampleAndAMissingOneLeavesThePreview)
{
    const LONG shape = AddShape("S", 10, 0, 20, 90);
    HatchSetting setting = Setting(2);
    setting.SetPatternID(shape);
    CHatchSettingPage* page = Open(setting);
    double w = 0;
    double h = 0;
    // The sample takes its size from the spacings and angles of the pattern, so the id must be
    // found in the document's table.
    ASSERT_TRUE(page->GetSampleSize(setting, w, h));
    EXPECT_DOUBLE_EQ(w, 90.0);
    EXPECT_NEAR(h, 65.7, 1e-9);
    ASSERT_NE(dialog->ShownHatch(), nullptr);
    EXPECT_EQ(dialog->ShownHatch()->GetHatchType(), HatchFeatureTypeUserDefined);

    // An id no longer in the table: the preview stays as it was.
    setting.SetPatternID(999);
    // The size cannot be worked out without the pattern, and the false result is what the page's
    // own preview has to respect as well.
    EXPECT_FALSE(page->GetSampleSize(setting, w, h));
    const int before = dialog->previews;
    // The page draws from its own member and not from the local setting, so the missing id has to
    // be put here too before the handler is called.
    page->m_patternId = 999;
    page->OnStyleChanged();
    EXPECT_EQ(dialog->previews, before);
}

} // namespace
