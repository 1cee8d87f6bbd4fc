// The colour table command and its dialog over a real document: palettes, the colour editor
// and the write-back in one undo step.
#include "TableSettingTestUtil.h"

#include "CColorPaletteWnd.h"
#include "CColorSettingDialog.h"
#include "ColorFeatureTable.h"
#include "ColorPickerFields.h"

#include <QColor>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <cmath>

using namespace tablesettingtest;

namespace {

constexpr UINT kColorTableId = 34640;
using Dialog = CColorSettingDialog;

// Searches by colour number, because the basic and user palettes start at different numbers. If no
// cell matches, the failure is recorded and (0, 0) is returned, so a click that follows would land
// in the corner.
QPoint CellCentre(const CColorPaletteWnd& palette, int colorNo)
{
    for (const CColorPaletteCell& cell : palette.GetCells())
        if (cell.GetColorNo() == colorNo)
            return cell.GetRect().center();
    ADD_FAILURE() << "no cell " << colorNo;
    return QPoint();
}

// Sends a real mouse click, so the dialog learns of the choice through the palette's own event
// handling, not through a setter.
void ClickCell(CColorPaletteWnd& palette, int colorNo)
{
    QTest::mouseClick(&palette, Qt::LeftButton, Qt::NoModifier, CellCentre(palette, colorNo));
}

// Grabbing renders the palette at this moment, so the pixel shows the colour table as it is now.
// The centre of a cell lies inside its swatch, clear of the selection marks.
QRgb PixelOfCell(CColorPaletteWnd& palette, int colorNo)
{
    return palette.grab().toImage().pixel(CellCentre(palette, colorNo));
}

// The defaulted comparison lets one EXPECT_EQ check all three channels together.
struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb&) const = default;
};

struct Hls {
    int hue, saturation, lightness;
    bool operator==(const Hls&) const = default;
};

// Must stay in the namespace of its type, where GoogleTest finds it by argument-dependent lookup;
// a failure then prints as rgb(0, 128, 0) instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Rgb& rgb)
{
    return out << "rgb(" << rgb.red << ", " << rgb.green << ", " << rgb.blue << ")";
}

std::ostream& operator<<(std::ostream& out, const Hls& hls)
{
    return out << "hls(" << hls.hue << ", " << hls.saturation << ", " << hls.lightness << ")";
}

// Reads the texts shown in the edits, not the dialog's stored colour. Text that is not a number
// reads as 0.
Rgb RgbEdits(Dialog& dialog)
{
    return {TableSettingTest::TextOf(dialog, Dialog::IdRed).toInt(), TableSettingTest::TextOf(dialog, Dialog::IdGreen).toInt(),
        TableSettingTest::TextOf(dialog, Dialog::IdBlue).toInt()};
}

Hls HlsEdits(Dialog& dialog)
{
    return {TableSettingTest::TextOf(dialog, Dialog::IdHue).toInt(),
        TableSettingTest::TextOf(dialog, Dialog::IdSaturation).toInt(),
        TableSettingTest::TextOf(dialog, Dialog::IdLightness).toInt()};
}

// The fields are typed one after another, so the dialog passes through mixed colours; its values
// are worth checking once blue has been entered.
void TypeRgb(Dialog& dialog, const Rgb& rgb)
{
    TableSettingTest::Type(dialog, Dialog::IdRed, QString::number(rgb.red));
    TableSettingTest::Type(dialog, Dialog::IdGreen, QString::number(rgb.green));
    TableSettingTest::Type(dialog, Dialog::IdBlue, QString::number(rgb.blue));
}

// Rewrites the red, green and blue edits as a result. For example 85, 255, 64 gives 0, 128, 0.
void TypeHls(Dialog& dialog, const Hls& hls)
{
    TableSettingTest::Type(dialog, Dialog::IdHue, QString::number(hls.hue));
    TableSettingTest::Type(dialog, Dialog::IdSaturation, QString::number(hls.saturation));
    TableSettingTest::Type(dialog, Dialog::IdLightness, QString::number(hls.lightness));
}

class ColorSettingTest : public TableSettingTest {
protected:
    ColorSettingTest()
    {
        // Colour 20 with a name of its own, which "変更(&S)" keeps.
        ColorFeatureTable table = *doc.GetColorFeatureTable();
        // Works on a copy of the document's table, which reaches the document through
        // SetColorFeatureTable.
        table.GetColor(20)->SetColor(RGB(10, 20, 30), CStringFromUtf8("藍"));
        doc.SetColorFeatureTable(&table, 0);
        // Clears the history after the preparation, so that UndoSteps counts from 0 in the tests.
        doc.ClearUndoRedoHistory();
    }
    // Opens the dialog through the command and runs the work on it. The work returns true to end
    // with OK and false to leave without it.
    int RunColorCommand(const std::function<bool(Dialog&)>& work) { return RunCommand<Dialog>(kColorTableId, work); }
};

} // namespace

// Compares every view of the colour with the document's table: label, palettes, edits, pickers and
// swatch. Leaving without OK must record no undo step.
TEST_F(ColorSettingTest, OpensOnColour17InTheActiveUserPalette)
{
    const COLORREF colour17 = doc.GetColorFeatureTable()->GetColorRef(17);
    RunColorCommand([&](Dialog& dialog) {
        EXPECT_EQ(dialog.GetColorNoLabel()->text(), "17");
        EXPECT_EQ(dialog.GetUserPalette()->GetSelectedIndex(), 17);
        EXPECT_TRUE(dialog.GetUserPalette()->IsActive());
        EXPECT_FALSE(dialog.GetBasicPalette()->IsActive());
        EXPECT_TRUE(dialog.GetChangeButton()->isEnabled());
        EXPECT_EQ(dialog.GetNewColor(), colour17);
        EXPECT_EQ(dialog.GetCurrentColor(), colour17);
        const Rgb rgb = RgbEdits(dialog);
        EXPECT_EQ(rgb.red, GetRValue(colour17));
        EXPECT_EQ(rgb.green, GetGValue(colour17));
        EXPECT_EQ(rgb.blue, GetBValue(colour17));
        const QColor qt(GetRValue(colour17), GetGValue(colour17), GetBValue(colour17));
        // Qt reports a hue of -1 for a colour without one, while the dialog shows 0, hence the
        // lower bound.
        EXPECT_EQ(TextOf(dialog, Dialog::IdHue).toInt(), Dialog::ToEditValue(std::max(0.0f, qt.hslHueF())));
        EXPECT_EQ(TextOf(dialog, Dialog::IdSaturation).toInt(), Dialog::ToEditValue(qt.hslSaturationF()));
        EXPECT_EQ(TextOf(dialog, Dialog::IdLightness).toInt(), Dialog::ToEditValue(qt.lightnessF()));
        EXPECT_EQ(dialog.GetPicker()->GetColor(), colour17);
        EXPECT_EQ(dialog.GetLightnessBar()->GetBarWidth(), 14);
        // Both halves of the swatch show the colour.
        const QRect swatch = dialog.GetSwatchRect();
        const QImage box = dialog.GetCreateGroup()->grab().toImage();
        const QColor expected(GetRValue(colour17), GetGValue(colour17), GetBValue(colour17));
        // Samples five pixels in from the top and from the bottom, one point in each half. The
        // rectangle is used in the coordinates of the group box, which is why that widget is
        // grabbed.
        EXPECT_EQ(QColor(box.pixel(swatch.center().x(), swatch.top() + 5)), expected);
        EXPECT_EQ(QColor(box.pixel(swatch.center().x(), swatch.bottom() - 5)), expected);
        return false;
    });
    EXPECT_EQ(dialogsOpened, 1);
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(ColorSettingTest, ABasicColourCannotChange)
{
    const COLORREF colour5 = doc.GetColorFeatureTable()->GetColorRef(5);
    RunColorCommand([&](Dialog& dialog) {
        ClickCell(*dialog.GetBasicPalette(), 5);
        EXPECT_EQ(dialog.GetCurrentColorNo(), 5);
        EXPECT_EQ(dialog.GetColorNoLabel()->text(), "5");
        EXPECT_TRUE(dialog.GetBasicPalette()->IsActive());
        EXPECT_FALSE(dialog.GetUserPalette()->IsActive());
        EXPECT_FALSE(dialog.GetChangeButton()->isEnabled());
        Type(dialog, Dialog::IdRed, "1");
        Type(dialog, Dialog::IdGreen, "2");
        // Called directly because the button is disabled and a click would not get through: the
        // handler itself must also leave a basic colour alone.
        dialog.OnChange();
        EXPECT_EQ(dialog.GetColorTable().GetColorRef(5), colour5);
        // Ends with OK, so the check after the dialog shows that not even a write-back alters
        // colour 5.
        return true;
    });
    EXPECT_EQ(doc.GetColorFeatureTable()->GetColorRef(5), colour5);
}

TEST_F(ColorSettingTest, ChangedUserColourGoesToTheDocumentOnlyOnOkInOneUndoStep)
{
    const COLORREF before = doc.GetColorFeatureTable()->GetColorRef(20);
    // Shared by both runs below, so that they differ just in how the dialog ends.
    auto makeRed = [&](Dialog& dialog) {
        ClickCell(*dialog.GetUserPalette(), 20);
        EXPECT_EQ(dialog.GetCurrentColorNo(), 20);
        EXPECT_TRUE(dialog.GetChangeButton()->isEnabled());
        Type(dialog, Dialog::IdRed, "255");
        Type(dialog, Dialog::IdGreen, "0");
        Type(dialog, Dialog::IdBlue, "0");
        EXPECT_EQ(dialog.GetNewColor(), RGB(255, 0, 0));
        Click(dialog, Dialog::IdChange);
        // The change button alters the dialog's own table; the document's table is checked after
        // the dialog has closed.
        EXPECT_EQ(dialog.GetColorTable().GetColorRef(20), RGB(255, 0, 0));
        // Changing a colour replaces its red, green and blue but must carry its name over.
        EXPECT_EQ(CStringToUtf8(dialog.GetColorTable().GetColorName(20)), "藍");
        EXPECT_EQ(QColor(PixelOfCell(*dialog.GetUserPalette(), 20)), QColor(255, 0, 0));
    };

    RunColorCommand([&](Dialog& dialog) {
        makeRed(dialog);
        return false;
    });
    // The first run ends without OK, so the change made in the dialog's table is dropped and no
    // undo step appears.
    EXPECT_EQ(doc.GetColorFeatureTable()->GetColorRef(20), before);
    EXPECT_EQ(UndoSteps(), 0);

    RunColorCommand([&](Dialog& dialog) {
        makeRed(dialog);
        return true;
    });
    EXPECT_EQ(doc.GetColorFeatureTable()->GetColorRef(20), RGB(255, 0, 0));
    EXPECT_EQ(CStringToUtf8(doc.GetColorFeatureTable()->GetColorName(20)), "藍");
    EXPECT_EQ(UndoSteps(), 1);
    // A single undo must bring back the old colour, which shows that the whole write-back is one
    // step.
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(doc.GetColorFeatureTable()->GetColorRef(20), before);
}

// The value 300 can be typed; it is the OK that refuses it, with a message asking for an integer
// from 0 to 255.
TEST_F(ColorSettingTest, AValueAbove255IsRefusedByTheRangeCheck)
{
    RunColorCommand([&](Dialog& dialog) {
        Type(dialog, Dialog::IdRed, "300");
        return true;
    });
    EXPECT_EQ(okRefused, 1);
    // Stops here if the count is wrong, since the next line reads the first entry.
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QString::fromUtf8("0 から 255 までの整数を入力してください。"));
    EXPECT_EQ(UndoSteps(), 0);
}

// An edit value is the factor times 255, rounded to the nearest integer. The factor 0.5 gives
// 127.5 and so 128, where cutting off the fraction would give 127.
TEST(ColorSettingValues, EditValuesAndFactors)
{
    struct Case {
        int edit;
        double factor;
    };
    const Case cases[] = {{255, 1.0}, {254, 254.0 / 255}, {0, 0.0}, {128, 128.0 / 255}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CColorSettingDialog::FromEditValue(c.edit), c.factor) << c.edit;
    EXPECT_EQ(CColorSettingDialog::ToEditValue(1.0), 255);
    EXPECT_EQ(CColorSettingDialog::ToEditValue(0.5), 128);
    EXPECT_EQ(CColorSettingDialog::ToEditValue(0.0), 0);
    // Every edit value comes back as itself.
    for (int value = 0; value <= 255; ++value)
        EXPECT_EQ(CColorSettingDialog::ToEditValue(CColorSettingDialog::FromEditValue(value)), value) << value;
    // An achromatic colour's hue is 0.
    EXPECT_EQ(HslValues::FromColor(RGB(128, 128, 128)).hue, 0.0);
}

TEST_F(ColorSettingTest, RgbEditsMoveThePickersAndHlsEditsRewriteRgb)
{
    RunColorCommand([&](Dialog& dialog) {
        Type(dialog, Dialog::IdRed, "0");
        Type(dialog, Dialog::IdGreen, "0");
        Type(dialog, Dialog::IdBlue, "200");
        EXPECT_EQ(dialog.GetNewColor(), RGB(0, 0, 200));
        EXPECT_EQ(dialog.GetPicker()->GetColor(), RGB(0, 0, 200));
        EXPECT_EQ(dialog.GetLightnessBar()->GetColor(), RGB(0, 0, 200));
        // Blue is at 240 of 360 degrees, and 2/3 of 255 is 170. The saturation is full, and the
        // lightness is the mean of the largest and smallest channel, (200 + 0) / 2 = 100.
        EXPECT_EQ(HlsEdits(dialog), (Hls{170, 255, 100}));

        Type(dialog, Dialog::IdHue, "85");
        Type(dialog, Dialog::IdSaturation, "255");
        Type(dialog, Dialog::IdLightness, "64");
        // Hue 85 is a third of the circle, pure green. At full saturation and a lightness below
        // one half the largest channel is twice the lightness, 2 * 64 = 128.
        EXPECT_EQ(RgbEdits(dialog), (Rgb{0, 128, 0}));
        EXPECT_EQ(dialog.GetNewColor(), RGB(0, 128, 0));
        // The pickers work with factors from 0 to 1, so the typed values are divided by 255 before
        // comparing.
        EXPECT_NEAR(dialog.GetPicker()->GetValues().hue, 85.0 / 255, 1e-9);
        EXPECT_NEAR(dialog.GetLightnessBar()->GetValues().lightness, 64.0 / 255, 1e-9);
        // The edits kept what was typed.
        EXPECT_EQ(HlsEdits(dialog), (Hls{85, 255, 64}));
        return false;
    });
}

// Typed red, green and blue show the colour's hue, saturation and lightness in the dialog's
// scale of 0 to 255; typing those back gives the colour within the rounding of that scale, and
// the colour they give shows them again.
namespace {

// The colour that comes back is listed separately because rounding can shift it. Red has a
// lightness of 127.5, shown as 128, and that slightly lighter value gives 255, 1, 1.
struct ConversionCase {
    const char* name;
    Rgb rgb;
    Hls hls;
    Rgb back; // the colour of the typed hls
};

// Joins the document and dialog fixture with the parameter, so each case runs against a fresh
// document.
class ColorConversionTest : public ColorSettingTest, public ::testing::WithParamInterface<ConversionCase> { };

} // namespace

TEST_P(ColorConversionTest, BothWaysAndRoundTrips)
{
    const ConversionCase& c = GetParam();
    RunColorCommand([&](Dialog& dialog) {
        TypeRgb(dialog, c.rgb);
        EXPECT_EQ(dialog.GetNewColor(), RGB(c.rgb.red, c.rgb.green, c.rgb.blue));
        EXPECT_EQ(HlsEdits(dialog), c.hls);

        TypeHls(dialog, c.hls);
        EXPECT_EQ(RgbEdits(dialog), c.back);
        EXPECT_EQ(dialog.GetNewColor(), RGB(c.back.red, c.back.green, c.back.blue));
        // Bounds the loss of one trip through the rounded scale to 2 per channel, so that a
        // wrongly entered expectation in the case table fails as well.
        EXPECT_LE(std::abs(c.back.red - c.rgb.red), 2);
        EXPECT_LE(std::abs(c.back.green - c.rgb.green), 2);
        EXPECT_LE(std::abs(c.back.blue - c.rgb.blue), 2);

        // The returned colour must show the same hue, saturation and lightness again, so that
        // repeated conversion does not drift.
        TypeRgb(dialog, c.back);
        EXPECT_EQ(HlsEdits(dialog), c.hls);
        return false;
    });
}

// The greys have no hue or saturation and expect 0 for both. Orange shows rounding in the hue: 20
// degrees is 14.17, shown as 14, which brings green back as 99 instead of 100. The last argument
// names each test after its case, so the names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Colours, ColorConversionTest,
    ::testing::Values(ConversionCase{"Black", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        ConversionCase{"White", {255, 255, 255}, {0, 0, 255}, {255, 255, 255}},
        ConversionCase{"Grey", {128, 128, 128}, {0, 0, 128}, {128, 128, 128}},
        ConversionCase{"Green", {0, 128, 0}, {85, 255, 64}, {0, 128, 0}},
        ConversionCase{"Red", {255, 0, 0}, {0, 255, 128}, {255, 1, 1}},
        ConversionCase{"Blue", {0, 0, 255}, {170, 255, 128}, {1, 1, 255}},
        ConversionCase{"Orange", {200, 100, 50}, {14, 153, 125}, {200, 99, 50}}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

TEST_F(ColorSettingTest, PickerAndLightnessBarSetTheNewColourAndEachOther)
{
    RunColorCommand([&](Dialog& dialog) {
        CHueSaturationField* picker = dialog.GetPicker();
        CLightnessBar* bar = dialog.GetLightnessBar();
        const QPoint middle = picker->PointOf(0.5, 0.75);
        QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, middle);
        double hue = 0, saturation = 0;
        // A pixel can rarely hit 0.5 and 0.75 exactly, so the values that belong to the clicked
        // pixel are read back and serve as the expectation.
        picker->ValuesAt(middle, hue, saturation);
        // The tight tolerance demands that the bar receives the picker's own values, not ones
        // rounded to the 0 to 255 scale of the edits.
        EXPECT_NEAR(bar->GetValues().hue, hue, 1e-12);
        EXPECT_NEAR(bar->GetValues().saturation, saturation, 1e-12);
        EXPECT_EQ(dialog.GetNewColor(), picker->GetColor());
        EXPECT_EQ(TextOf(dialog, Dialog::IdHue).toInt(), Dialog::ToEditValue(hue));
        EXPECT_EQ(TextOf(dialog, Dialog::IdSaturation).toInt(), Dialog::ToEditValue(saturation));

        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(5, bar->RowOf(0.25)));
        EXPECT_NEAR(picker->GetValues().lightness, bar->GetValues().lightness, 1e-12);
        // Looser than the check above because the click can choose just a whole pixel row, whose
        // lightness is merely close to 0.25.
        EXPECT_NEAR(bar->GetValues().lightness, 0.25, 0.01);
        EXPECT_EQ(dialog.GetNewColor(), picker->GetColor());
        const COLORREF made = dialog.GetNewColor();
        const Rgb rgb = RgbEdits(dialog);
        // The edits must add up to exactly the new colour, as they show its whole-number channels.
        EXPECT_EQ(RGB(rgb.red, rgb.green, rgb.blue), made);
        EXPECT_EQ(TextOf(dialog, Dialog::IdLightness).toInt(), Dialog::ToEditValue(bar->GetValues().lightness));
        return false;
    });
}
