// The point-marker and text pages of the feature setting dialog: their range checks and
// undefined values, the font name, the typed-change rule, the up-down steps and the previews
// that follow the focused control.
#include "CPointMarkerSettingPage.h"
#include "CTextSettingPage.h"

#include "AngularDimension2dFeature.h"
#include "CFeatureSettingTreeDialog.h"
#include "CFontComboBox.h"
#include "CNumericEdit.h"
#include "CSelectColorComboBox.h"
#include "CSpinButtonCtrl.h"
#include "CannedDialogService.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "Feature2dList.h"
#include "LinearDimension2dFeature.h"
#include "PointMarker2dFeature.h"
#include "PointMarkerSetting.h"
#include "Polyline2dFeature.h"
#include "Text2dFeature.h"
#include "TextSetting.h"
#include "TreeTestUtil.h"

#include <QApplication>
#include <QComboBox>

#include <gp_Pnt2d.hxx>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

using Page = CFeatureSettingPropertyPage;
using Marker = CPointMarkerSettingPage;
using TextPage = CTextSettingPage;

// Watches the dialog without changing it: both overrides note the call and then hand it on to the
// base class, so the pages get the same answers as in the real dialog. The tests read the notes to
// see which changes a page reported and how often it asked for a preview.
class CountingDialog : public CFeatureSettingTreeDialog {
public:
    using CFeatureSettingTreeDialog::CFeatureSettingTreeDialog;
    int OnPageChanged(int wParam) override
    {
        changes.push_back(wParam);
        return CFeatureSettingTreeDialog::OnPageChanged(wParam);
    }
    void ShowPreview(Feature2dList* list) override
    {
        ++previews;
        CFeatureSettingTreeDialog::ShowPreview(list);
    }
    // The arguments in the order of the calls. In these tests typing in an edit arrives as 1 and
    // choosing a symbol as 0.
    std::vector<int> changes;
    int previews = 0;
};

// Holds one dialog at a time on an empty document, with message boxes answered by a canned
// service, so a failed range check is recorded instead of waiting for a user.
class SettingPageTest : public ::testing::Test {
protected:
    // The dialog goes first, while the document and the dialog service it works with still exist,
    // and the events left over are run after it is gone.
    ~SettingPageTest() override
    {
        dialog.reset();
        treetest::Pump();
    }
    // Replaces the dialog of an earlier call, so a page pointer taken from that one must not be
    // used afterwards. A change mode of 1 is for editing several features at once, where a value
    // may stay undefined.
    Marker* OpenMarker(const PointMarkerSetting& setting, int changeMode)
    {
        dialog = std::make_unique<CountingDialog>(&doc, -1, Page::PagePointMarker, changeMode);
        // The setting has to be in place before OnInitDialog, which fills the controls from it.
        EXPECT_TRUE(dialog->SetPointMarkerSetting(setting));
        EXPECT_TRUE(dialog->OnInitDialog());
        return static_cast<Marker*>(dialog->GetPage(Page::PagePointMarker));
    }
    // The same steps for the text page; the two helpers share the one dialog member.
    TextPage* OpenText(const TextSetting& setting, int changeMode)
    {
        dialog = std::make_unique<CountingDialog>(&doc, -1, Page::PageText, changeMode);
        EXPECT_TRUE(dialog->SetTextSetting(setting));
        EXPECT_TRUE(dialog->OnInitDialog());
        return static_cast<TextPage*>(dialog->GetPage(Page::PageText));
    }
    // Puts the whole text in at once, without key presses. A failed ASSERT leaves this helper but
    // not the test.
    static void Type(Page* page, int id, const char* text)
    {
        auto* edit = page->GetDlgItem<CNumericEdit>(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setText(QString::fromUtf8(text));
    }
    // The saving exchange and the message it showed ("" when it passed).
    std::string Leave(Page* page)
    {
        // Messages of earlier steps are dropped, so what is found afterwards belongs to this
        // exchange. The page must refuse to be left exactly when a message was shown: a silent
        // refusal fails the check, and so does a message followed by leaving.
        dialogs.asked.clear();
        const BOOL left = page->OnKillActive();
        EXPECT_EQ(left == FALSE, !dialogs.asked.isEmpty());
        return dialogs.asked.isEmpty() ? std::string() : dialogs.asked[0].toStdString();
    }

    // Declared before the scope that keeps its address and before the dialog that uses it, since
    // members are destroyed in reverse order.
    CannedDialogService dialogs;
    ScopedDialogService scope {&dialogs};
    Draw2dDocument doc;
    std::unique_ptr<CountingDialog> dialog;
};

TEST_F(SettingPageTest, TheDialogMakesBothPagesWithTheirTemplates)
{
    Marker* marker = OpenMarker(PointMarkerSetting(), 0);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->IsKindOf(RUNTIME_CLASS(CPointMarkerSettingPage)));
    EXPECT_EQ(marker->GetTemplateId(), 501u);
    auto* symbols = marker->GetDlgItem<QComboBox>(Marker::IdType);
    ASSERT_NE(symbols, nullptr);
    ASSERT_EQ(symbols->count(), 10);
    EXPECT_EQ(symbols->itemText(0).toStdString(), "1 : *");
    EXPECT_EQ(symbols->itemText(9).toStdString(), "10: ▲");
    // The enum value serves directly as the index in the list, while the number in the label is
    // one higher. A default setting has the dot selected.
    EXPECT_EQ(symbols->currentIndex(), PointMarkerDot);

    TextPage* text = OpenText(TextSetting(), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetTemplateId(), 502u);
    auto* origins = text->GetDlgItem<QComboBox>(TextPage::IdOrigin);
    ASSERT_NE(origins, nullptr);
    EXPECT_EQ(origins->itemText(8).toStdString(), "右上");
}

TEST_F(SettingPageTest, RangeChecksRefuseWithTheirMessages)
{
    // Each row names the page, the control, the typed text and the expected message, which is
    // empty where the value must pass. The rows sit at the edges: 360 is refused and 359.9 taken,
    // -85 is taken and -86 refused, and 1000000000000000 equals the excluded upper bound 1e+15.
    const struct {
        int kind;
        int id;
        const char* text;
        const char* message;
    } cases[] = {
        {Page::PagePointMarker, Marker::IdAngle, "360", "0 以上 360 未満の数字を入力してください。"},
        {Page::PagePointMarker, Marker::IdAngle, "359.9", ""},
        {Page::PagePointMarker, Marker::IdSize, "0", "0 より大きく 2.5e+15 未満の数字を入力してください。"},
        {Page::PageText, TextPage::IdWidthRatio, "0.5", "1 から 10000 までの数字を入力してください。"},
        {Page::PageText, TextPage::IdWidthRatio, "10000", ""},
        {Page::PageText, TextPage::IdSlant, "-85", ""},
        {Page::PageText, TextPage::IdSlant, "-86", "-85 から 85 までの数字を入力してください。"},
        {Page::PageText, TextPage::IdHeight, "0", "0 より大きく 1e+15 未満の数字を入力してください。"},
        {Page::PageText, TextPage::IdSpace, "1000000000000000", "0 以上 1e+15 未満の数字を入力してください。"},
    };
    for (const auto& c : cases) {
        // A new dialog with default values for each row, so the typed text is the one thing that
        // can fail. The casts give both branches the same type.
        Page* page = c.kind == Page::PagePointMarker ? static_cast<Page*>(OpenMarker(PointMarkerSetting(), 0))
                                                     : static_cast<Page*>(OpenText(TextSetting(), 0));
        Type(page, c.id, c.text);
        EXPECT_EQ(Leave(page), c.message) << c.id << " " << c.text;
    }
    // The taken values as the settings hold them.
    Marker* marker = OpenMarker(PointMarkerSetting(), 0);
    Type(marker, Marker::IdAngle, "359.9");
    ASSERT_EQ(Leave(marker), "");
    PointMarkerSetting point;
    // Leave has passed the typed value on to the dialog, so it is read back from there and not
    // from the edit.
    ASSERT_TRUE(dialog->GetPointMarkerSetting(point));
    EXPECT_DOUBLE_EQ(point.GetRotateAngle(), 359.9);
    TextPage* text = OpenText(TextSetting(), 0);
    Type(text, TextPage::IdWidthRatio, "10000");
    ASSERT_EQ(Leave(text), "");
    TextSetting read;
    ASSERT_TRUE(dialog->GetTextSetting(read));
    // The page shows the width ratio in percent and the setting holds it as a factor: 10000
    // becomes 100.0.
    EXPECT_DOUBLE_EQ(read.GetTextWidthRatio(), 100.0);
}

TEST_F(SettingPageTest, ChangeModeGivesBackWhatTheFeaturesDoNotShare)
{
    // Markers of two types and sizes: no symbol, an empty size, both undefined.
    PointMarkerSetting merged;
    PointMarkerSetting other;
    other.SetType(PointMarkerCircle);
    other.SetSize(7.0);
    // Merges the two settings: what they share stays, and the type and size in which they differ
    // become undefined.
    merged.SettingAndSetting(&other);
    Marker* marker = OpenMarker(merged, 1);
    EXPECT_EQ(marker->GetDlgItem<QComboBox>(Marker::IdType)->currentIndex(), -1);
    EXPECT_TRUE(marker->GetDlgItem<CNumericEdit>(Marker::IdSize)->text().isEmpty());
    // In change mode an empty edit is no error. It passes the range check and comes back as
    // undefined, so leaving the page does not overwrite sizes the markers do not share.
    ASSERT_EQ(Leave(marker), "");
    PointMarkerSetting point;
    ASSERT_TRUE(dialog->GetPointMarkerSetting(point));
    EXPECT_EQ(point.GetType(), -1);
    EXPECT_EQ(point.GetSize(), FeatureSettingBase::UNDEF_DOUBLE);
    // A symbol chosen is taken.
    auto* symbols = marker->GetDlgItem<QComboBox>(Marker::IdType);
    symbols->setCurrentIndex(PointMarkerSquare);
    // In Qt setCurrentIndex does not emit activated, which marks a choice made by the user, so the
    // test emits it itself to reach the page's handler.
    emit symbols->activated(PointMarkerSquare);
    // The choice is in the page at once, without leaving it first.
    EXPECT_EQ(marker->GetMarkerType(), PointMarkerSquare);
    EXPECT_EQ(dialog->changes.back(), 0);

    // Texts of heights 5 and 7 and two fonts: an empty height and no font, both undefined.
    TextSetting texts;
    texts.SetTextHeight(5.0);
    texts.SetFontName("IPAGothic");
    // A copy, so that the two settings differ in height and font alone and the merge leaves the
    // rest defined.
    TextSetting seven = texts;
    seven.SetTextHeight(7.0);
    seven.SetFontName("IPAMincho");
    texts.SettingAndSetting(&seven);
    TextPage* text = OpenText(texts, 1);
    EXPECT_TRUE(text->GetDlgItem<CNumericEdit>(TextPage::IdHeight)->text().isEmpty());
    EXPECT_EQ(text->GetDlgItem<CFontComboBox>(TextPage::IdFont)->currentIndex(), -1);
    ASSERT_EQ(Leave(text), "");
    TextSetting read;
    ASSERT_TRUE(dialog->GetTextSetting(read));
    EXPECT_EQ(read.GetTextHeight(), FeatureSettingBase::UNDEF_DOUBLE);
    EXPECT_EQ(CStringToUtf8(read.GetFontName()), FeatureSettingBase::UNDEF_TEXT);
}

// A name beginning with @ is the vertical variant of a font family. The list holds plain family
// names, so the selection has to look past the sign without changing the stored name.
TEST_F(SettingPageTest, AStoredVerticalFaceSelectsItsFamily)
{
    TextSetting setting;
    setting.SetFontName("@IPAMincho");
    TextPage* page = OpenText(setting, 0);
    auto* fonts = page->GetDlgItem<CFontComboBox>(TextPage::IdFont);
    ASSERT_NE(fonts, nullptr);
    // A fixed list of two families keeps the result independent of the fonts installed on the
    // machine.
    fonts->SetFamilySource([] { return std::vector<FontFamilyEntry>{{"IPAGothic"}, {"IPAMincho"}}; });
    ASSERT_TRUE(fonts->FillFontList());
    // The setting was first applied when the dialog opened, before this list existed. It is
    // applied again so that the selection is looked up among the new entries.
    page->SetSetting(setting);
    ASSERT_GE(fonts->currentIndex(), 0);
    EXPECT_EQ(fonts->currentText().toStdString(), "IPAMincho");
    EXPECT_EQ(CStringToUtf8(page->GetFontName()), "@IPAMincho"); // the stored name stays until edited
}

// Typing is reported at each change, but the value is taken and previewed only when it is in
// range. A text on the way to a valid one, such as the 0 of 0.5, must bring up no message.
TEST_F(SettingPageTest, TypingFollowsTheTypedChangeRule)
{
    TextPage* page = OpenText(TextSetting(), 0);
    dialog->show();
    // An active window is needed for the edit to take the focus.
    QApplication::setActiveWindow(dialog.get());
    auto* height = page->GetDlgItem<CNumericEdit>(TextPage::IdHeight);
    height->setFocus();
    treetest::Pump();
    const double before = page->GetTextHeight();
    const int previews = dialog->previews;
    // Opening and focusing may have reported changes already, so the record starts empty here.
    dialog->changes.clear();

    // 0 is outside the range for a height. It is reported as a change, while the held value, the
    // preview count and the message list stay as they were.
    height->setText("0");
    EXPECT_EQ(dialog->changes, std::vector<int>{1});
    EXPECT_EQ(page->GetTextHeight(), before); // not validated
    EXPECT_EQ(dialog->previews, previews);
    EXPECT_TRUE(dialogs.asked.isEmpty());

    // Where the platform does not give the window the focus, this part is skipped, because taking
    // a typed value is tested for the focused edit.
    if (QApplication::focusWidget() == height) {
        height->setText("0.5");
        EXPECT_EQ(page->GetTextHeight(), 0.5);
        EXPECT_EQ(dialog->previews, previews + 1);
        EXPECT_EQ(dialog->changes, (std::vector<int>{1, 1}));
    }
}

TEST_F(SettingPageTest, UpDownControlsStepByOneAndStopAtZero)
{
    TextSetting setting;
    setting.SetSpace(2.0);
    TextPage* text = OpenText(setting, 0);
    auto* spaceSpin = text->GetDlgItem<CSpinButtonCtrl>(TextPage::IdSpaceSpin);
    ASSERT_NE(spaceSpin, nullptr);
    // Click(true) steps up: 2 becomes 3 in the edit, and Leave brings it into the page.
    spaceSpin->Click(true);
    ASSERT_EQ(Leave(text), "");
    EXPECT_DOUBLE_EQ(text->GetSpace(), 3.0);

    PointMarkerSetting point;
    point.SetSize(0.5);
    point.SetRotateAngle(0.0);
    Marker* marker = OpenMarker(point, 0);
    // The step is added to the value as it stands, without rounding: 0.5 becomes 1.5.
    marker->GetDlgItem<CSpinButtonCtrl>(Marker::IdSizeSpin)->Click(true);
    // The step down from 0 must have no effect. If it went to -1, the two steps up would end at 1
    // instead of 2.
    marker->GetDlgItem<CSpinButtonCtrl>(Marker::IdAngleSpin)->Click(false);
    marker->GetDlgItem<CSpinButtonCtrl>(Marker::IdAngleSpin)->Click(true);
    marker->GetDlgItem<CSpinButtonCtrl>(Marker::IdAngleSpin)->Click(true);
    ASSERT_EQ(Leave(marker), "");
    EXPECT_DOUBLE_EQ(marker->GetSize(), 1.5);
    EXPECT_DOUBLE_EQ(marker->GetAngle(), 2.0); // never below 0
}

// Sends a colour number through a page that has no dialog or controls, from one setting to
// another. Each of the four numbers must come out unchanged; 0xFFFF is -1 once stored in a short.
TEST_F(SettingPageTest, GetSettingWritesOnlyColourNumbersTheSettingHolds)
{
    const struct {
        short colorNo;
        short expected;
    } cases[] = {
        {0, 0}, {256, 256}, {static_cast<short>(0xFFFF), static_cast<short>(0xFFFF)}, {0x7FFF, 0x7FFF},
    };
    for (const auto& c : cases) {
        TextSetting in;
        in.SetColorNo(c.colorNo);
        CTextSettingPage page;
        page.SetSetting(in);
        TextSetting out;
        // A starting colour that none of the cases uses, so a number the page failed to write
        // shows up as 3.
        out.SetColorNo(3);
        ASSERT_EQ(page.GetSetting(out), 1);
        EXPECT_EQ(out.GetColorNo(), c.expected) << c.colorNo;
    }
}

// The marker preview: dots, marker, then the measure of the focused control.
TEST_F(SettingPageTest, TheMarkerPreviewFollowsTheFocus)
{
    const struct {
        PointMarkerType type;
        // The middle of the dimension line, which is also the point the measured points are turned
        // about.
        gp_Pnt2d mid;
        double angle;
        double extension1;
    } sizeCases[] = {
        {PointMarkerTriangle, gp_Pnt2d(10, 1.6666666666666665), 270, 7},
        {PointMarkerFilledTriangle, gp_Pnt2d(10, 1.6666666666666665), 270, 7},
        {PointMarkerDiagonalCross, gp_Pnt2d(9 * std::cos(std::numbers::pi / 4), 9 * std::sin(std::numbers::pi / 4)), 315, 3},
        {PointMarkerSquare, gp_Pnt2d(9, 0), 270, 3},
    };
    for (const auto& c : sizeCases) {
        PointMarkerSetting setting;
        setting.SetType(c.type);
        setting.SetRotateAngle(30.0);
        setting.SetColorNo(5);
        CPointMarkerSettingPage page;
        page.SetSetting(setting);
        Feature2dList list;
        page.BuildPreview(list, Marker::IdSize);
        // Two dots, the marker and the measure. The checks below rely on that order.
        ASSERT_EQ(list.GetFeatureSize(), 4) << c.type;
        for (int i = 0; i < 2; ++i) {
            const auto* dot = dynamic_cast<const PointMarker2dFeature*>(list.GetFeature(i));
            ASSERT_NE(dot, nullptr);
            EXPECT_EQ(dot->GetPointMarkerType(), PointMarkerDot);
            EXPECT_EQ(dot->GetColorNo(), 8);
            EXPECT_EQ(dot->GetPoint().X(), i == 0 ? -10 : 10);
            EXPECT_EQ(dot->GetPoint().Y(), i == 0 ? -10 : 10);
        }
        const auto* marker = dynamic_cast<const PointMarker2dFeature*>(list.GetFeature(2));
        ASSERT_NE(marker, nullptr);
        // The sample is 10 large, which matches the 10 between the two measured points.
        EXPECT_EQ(marker->GetSize(), 10);
        EXPECT_EQ(marker->GetAngle(), 0); // unturned while a size or angle is edited
        EXPECT_EQ(marker->GetColorNo(), 5);
        const auto* measure = dynamic_cast<const LinearDimension2dFeature*>(list.GetFeature(3));
        ASSERT_NE(measure, nullptr);
        // The measured points lie max(E1, 3) before a dimension line through the middle, 10
        // apart, turned by the angle.
        gp_Pnt2d start(c.mid.X() - 5, c.mid.Y() - c.extension1);
        gp_Pnt2d end(c.mid.X() + 5, c.mid.Y() - c.extension1);
        start.Rotate(c.mid, c.angle * std::numbers::pi / 180);
        end.Rotate(c.mid, c.angle * std::numbers::pi / 180);
        EXPECT_NEAR(measure->GetStartPoint().Distance(start), 0, 1e-9) << c.type;
        EXPECT_NEAR(measure->GetEndPoint().Distance(end), 0, 1e-9) << c.type;
    }

    PointMarkerSetting dotSetting;
    dotSetting.SetType(PointMarkerDot);
    CPointMarkerSettingPage dotPage;
    dotPage.SetSetting(dotSetting);
    // A dot has no extent and no visible angle, so neither focus adds a measure: two dots and the
    // marker remain. The casts bring the enum values and the 0 to one type for the list.
    for (const int focus : {0, int(Marker::IdSize), int(Marker::IdAngle)}) {
        Feature2dList list;
        dotPage.BuildPreview(list, focus);
        EXPECT_EQ(list.GetFeatureSize(), 3) << focus;
    }

    PointMarkerSetting turned;
    turned.SetType(PointMarkerPlus);
    turned.SetRotateAngle(30.0);
    CPointMarkerSettingPage page;
    page.SetSetting(turned);
    Feature2dList none;
    page.BuildPreview(none, Marker::IdType);
    ASSERT_EQ(none.GetFeatureSize(), 3);
    // With the focus on the symbol list nothing is measured, and the marker is shown turned as the
    // setting says.
    EXPECT_EQ(static_cast<const PointMarker2dFeature*>(none.GetFeature(2))->GetAngle(), 30);
    Feature2dList angle;
    page.BuildPreview(angle, Marker::IdAngle);
    // The angle adds two features to the usual three: the dimension arc and a dot at its vertex.
    ASSERT_EQ(angle.GetFeatureSize(), 5);
    EXPECT_EQ(static_cast<const PointMarker2dFeature*>(angle.GetFeature(2))->GetAngle(), 0);
    const auto* arc = dynamic_cast<const AngularDimension2dFeature*>(angle.GetFeature(3));
    ASSERT_NE(arc, nullptr);
    // The arc is centred on the origin, the point the angle is measured about.
    EXPECT_NEAR(arc->GetCenterPoint().Distance(gp_Pnt2d(0, 0)), 0, 1e-9);
    const auto* vertex = dynamic_cast<const PointMarker2dFeature*>(angle.GetFeature(4));
    ASSERT_NE(vertex, nullptr);
    EXPECT_EQ(vertex->GetPointMarkerType(), PointMarkerDot);
}

TEST_F(SettingPageTest, TheTextPreviewUsesDefaultsAndTheFocusedKind)
{
    // The control with the focus decides which property the sample illustrates. Font, bold and no
    // control at all give the plain sample.
    const struct {
        int focus;
        int kind;
    } cases[] = {
        {TextPage::IdSlant, Page::SampleSlant}, {TextPage::IdSpace, Page::SampleSpace},
        {TextPage::IdLineSpace, Page::SampleLineSpace}, {TextPage::IdOrigin, Page::SampleAlignment},
        {TextPage::IdHeight, Page::SampleTextHeight}, {TextPage::IdWidthRatio, Page::SampleWidthRatio},
        {TextPage::IdFont, Page::SampleNone}, {TextPage::IdBold, Page::SampleNone}, {0, Page::SampleNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextPage::SampleKindOf(c.focus), c.kind) << c.focus;

    // Everything undefined but the colour: the defaults, 10 high, at the origin bottom-left.
    TextSetting undefined;
    // Has to come before the two setters below, because it would wipe their values as well.
    undefined.SetAllUndefValue();
    undefined.SetColorNo(6);
    // A defined slant that the sample must not take over: with no control focused the text is
    // expected upright, at slant 0.
    undefined.SetSlant(40.0);
    CTextSettingPage page;
    page.SetSetting(undefined);
    Feature2dList list;
    page.BuildPreview(list, 0);
    const Text2dFeature* text = nullptr;
    // Looks for the first text instead of using a fixed index, so other features in the preview do
    // not matter.
    for (int i = 0; i < list.GetFeatureSize() && text == nullptr; ++i)
        text = dynamic_cast<const Text2dFeature*>(list.GetFeature(i));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetTextHeight(), 10);
    EXPECT_EQ(text->GetWidthRatio(), 1);
    EXPECT_EQ(text->GetSlant(), 0);
    EXPECT_EQ(text->GetColorNo(), 6);
    EXPECT_EQ(text->GetAlignment(), 0);
    EXPECT_EQ(text->GetPoint().X(), 0);
    EXPECT_EQ(text->GetPoint().Y(), 0);
    // The expected font is taken from a fresh setting, so the check follows the default name
    // instead of repeating it.
    EXPECT_EQ(CStringToUtf8(text->GetFontName()), CStringToUtf8(TextSetting().GetFontName()));
}

} // namespace
