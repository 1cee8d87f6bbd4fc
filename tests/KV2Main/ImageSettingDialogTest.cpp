// The image colour dialog: values, trackbars, up-downs and edits kept together, the preview and
// its scaling, the checks of OK, and the program's dialog service opening it.
#include "CImageSettingDialog.h"

#include "CSpinButtonCtrl.h"
#include "CannedDialogService.h"
#include "GdiplusImage.h"
#include "ImageSetting.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <memory>

namespace {

// Two clearly different colours, so a single pixel tells which half of the image lies there and
// whether it was altered.
const QRgb kLeft = qRgb(200, 30, 30);
const QRgb kRight = qRgb(30, 30, 200);

// A source image of the size, its left half kLeft and its right half kRight.
std::unique_ptr<Gdiplus::Bitmap> TwoColourImage(int width, int height)
{
    QImage pixels(width, height, QImage::Format_ARGB32);
    // With an odd width the middle column goes to the right half, as width / 2 rounds down: 5
    // columns give 2 and 3.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.setPixel(x, y, x < width / 2 ? kLeft : kRight);
    }
    return std::make_unique<Gdiplus::Bitmap>(pixels);
}

// Takes fractions from 0 to 1, where the dialog shows 0 to 100. 0.5 for both is the neutral
// setting.
ImageSetting Setting(float brightness, float contrast)
{
    ImageSetting setting;
    setting.SetBrightness(brightness);
    setting.SetContrast(contrast);
    return setting;
}

// Opens the real dialog in an active window, since many of the tests depend on keys and focus.
class ImageSettingDialogTest : public ::testing::Test {
protected:
    /// A dialog on the setting and the source, its preview area of the size, shown and active.
    std::unique_ptr<CImageSettingDialog> Open(const ImageSetting& setting, const Gdiplus::Image* source,
        QSize area = QSize(200, 200), BOOL notSetAllowed = FALSE)
    {
        auto dialog = std::make_unique<CImageSettingDialog>(nullptr, notSetAllowed);
        dialog->SetSetting(setting);
        // The tests declare the source before the dialog, so the picture is still there when the
        // dialog is destroyed.
        dialog->SetPreviewImage(source);
        dialog->GetPreviewArea()->resize(area);
        dialog->show();
        // Focus changes and typed keys reach the edits only in an active window, so the tests wait
        // for that.
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }
    /// What the preview area shows.
    static QImage Shown(const CImageSettingDialog& dialog)
    {
        // grab() paints the area, and painting is what builds the adjusted preview, so tests also
        // call this just to have it made. In RGB32 each pixel is opaque and can be compared with
        // qRgb values.
        return dialog.GetPreviewArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    /// Types the text into the edit, replacing its text, and moves the focus to the next one.
    static void TypeAndLeave(QLineEdit* edit, QLineEdit* next, const char* text)
    {
        // The old text is selected, so the first key typed replaces it.
        edit->setFocus();
        edit->selectAll();
        // Clicking the keys of an empty text would send nothing and leave the old number, so the
        // selection is deleted instead.
        if (*text == '\0')
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, QString::fromUtf8(text));
        // Losing the focus is what makes the dialog read the edit.
        next->setFocus();
    }

    CannedDialogService dialogs;
    ScopedDialogService scope {&dialogs};
};

TEST_F(ImageSettingDialogTest, OpeningOnHalfShowsFiftyAndTheScaledImage)
{
    const auto source = TwoColourImage(40, 20);
    const auto dialog = Open(Setting(0.5f, 0.5f), source.get());
    EXPECT_EQ(dialog->GetBrightnessEdit()->text(), QStringLiteral("50"));
    EXPECT_EQ(dialog->GetContrastEdit()->text(), QStringLiteral("50"));
    EXPECT_EQ(dialog->GetBrightnessSlider()->value(), 50);
    EXPECT_EQ(dialog->GetContrastSlider()->value(), 50);
    EXPECT_EQ(dialog->GetBrightnessSlider()->minimum(), 0);
    EXPECT_EQ(dialog->GetBrightnessSlider()->maximum(), 100);
    // Starts at -1, which is no possible limit, so a GetRange that wrote nothing would be noticed.
    int lower = -1;
    int upper = -1;
    dialog->GetContrastSpin()->GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);

    ASSERT_NE(dialog->GetBasePreview(), nullptr);
    // 40 × 20 grows by the smaller of 200/40 = 5 and 200/20 = 10, which gives 200 × 100.
    EXPECT_EQ(dialog->GetBasePreview()->GetWidth(), 200u);
    EXPECT_EQ(dialog->GetBasePreview()->GetHeight(), 100u);
    EXPECT_EQ(dialog->GetBasePreview()->GetPixelFormat(), Gdiplus::PixelFormat32bppARGB);
    // Has to come before the checks of the adjusted preview, which exists only after painting.
    const QImage shown = Shown(*dialog);
    // 50 and 50 leave the pixels as they are: the area shows the scaled image, centred.
    ASSERT_NE(dialog->GetAdjustedPreview(), nullptr);
    EXPECT_EQ(dialog->GetAdjustedPreview()->GetQImage(), dialog->GetBasePreview()->GetQImage());
    EXPECT_EQ(shown.pixel(50, 100), kLeft);
    EXPECT_EQ(shown.pixel(150, 100), kRight);
    // Centred in 200 rows, the 100 rows of the image run from 50 to 149, so 52 lies just inside
    // and 48 and 151 just outside.
    EXPECT_EQ(shown.pixel(50, 52), kLeft);
    EXPECT_NE(shown.pixel(50, 48), kLeft) << "above the image";
    EXPECT_NE(shown.pixel(50, 151), kLeft) << "below the image";

    // Starts from zeros, so that values which were not written would show.
    ImageSetting out = Setting(0, 0);
    EXPECT_EQ(dialog->GetSetting(out), 1);
    EXPECT_FLOAT_EQ(out.GetBrightness(), 0.5f);
    EXPECT_FLOAT_EQ(out.GetContrast(), 0.5f);
}

TEST_F(ImageSettingDialogTest, AWideImageFillsTheWidthCentredVertically)
{
    const auto source = TwoColourImage(400, 100);
    const auto dialog = Open(Setting(0.5f, 0.5f), source.get(), QSize(200, 200));
    ASSERT_NE(dialog->GetBasePreview(), nullptr);
    // The width decides here: 200/400 = 0.5 gives 200 × 50, although 100 rows would have had room
    // to grow.
    EXPECT_EQ(dialog->GetBasePreview()->GetWidth(), 200u);
    EXPECT_EQ(dialog->GetBasePreview()->GetHeight(), 50u);
    const QImage shown = Shown(*dialog);
    // (200 - 50) / 2 = 75, so the image covers rows 75 to 124. Both edge rows are checked here and
    // their outer neighbours below.
    for (int y : {75, 100, 124})
        EXPECT_EQ(shown.pixel(10, y), kLeft) << y;
    for (int y : {74, 125})
        EXPECT_NE(shown.pixel(10, y), kLeft) << y;
    EXPECT_EQ(shown.pixel(199, 100), kRight);
}

TEST_F(ImageSettingDialogTest, NoBasePreviewWhereTheScalingHasNothingToWorkOn)
{
    struct Case {
        const char* what;
        QSize source; // empty: no source image
        QSize area;
    };
    // In the last case the factor is 200/4000 = 0.05, so the 10 rows would shrink to half a pixel.
    const Case cases[] = {
        {"no source", QSize(), QSize(200, 200)},
        {"a source of no width", QSize(0, 10), QSize(200, 200)},
        {"an area of no height", QSize(40, 20), QSize(200, 0)},
        {"an area of no width", QSize(40, 20), QSize(0, 200)},
        {"a scaled height below a pixel", QSize(4000, 10), QSize(200, 200)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Gdiplus::Bitmap> source;
        // A default QSize is invalid and means no source at all. QSize(0, 10) is valid but empty
        // and gets a bitmap without pixels, so the two cases stay apart.
        if (c.source.isValid())
            source = c.source.isEmpty() ? std::make_unique<Gdiplus::Bitmap>(QImage()) : TwoColourImage(c.source.width(), c.source.height());
        const auto dialog = Open(Setting(0.5f, 0.5f), source.get(), c.area);
        EXPECT_EQ(dialog->GetBasePreview(), nullptr) << c.what;
        // Painting without a base preview must pass quietly and leave the adjusted one null.
        Shown(*dialog);
        EXPECT_EQ(dialog->GetAdjustedPreview(), nullptr) << c.what;
        // The dialog still works.
        TypeAndLeave(dialog->GetBrightnessEdit(), dialog->GetContrastEdit(), "20");
        // Reading the edits and moving the trackbars does not depend on there being a picture.
        EXPECT_EQ(dialog->GetBrightnessSlider()->value(), 20) << c.what;
    }
}

TEST_F(ImageSettingDialogTest, OkRefusesANumberOutsideTheRangeAndStaysOnItsEdit)
{
    const auto source = TwoColourImage(40, 20);
    const auto dialog = Open(Setting(0.5f, 0.5f), source.get());
    TypeAndLeave(dialog->GetBrightnessEdit(), dialog->GetContrastEdit(), "120");
    EXPECT_TRUE(dialogs.asked.isEmpty()) << "leaving the edit reads it quietly";
    // The refused number stays in the edit, while the trackbar keeps the last good value.
    EXPECT_EQ(dialog->GetBrightnessSlider()->value(), 50);
    QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].toStdString(), "0 から 100 までの数字を入力してください。");
    // Checked as well as the result, because Rejected is also what result() gives before a dialog
    // has ended.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // The focus goes back to the faulty edit with its text selected, so the next number typed
    // replaces it.
    EXPECT_TRUE(dialog->GetBrightnessEdit()->hasFocus());
    EXPECT_EQ(dialog->GetBrightnessEdit()->selectedText(), QStringLiteral("120"));

    // The text is set without leaving the edit, so OK has to read it itself. 100 is still inside
    // the range and comes out as 1.0.
    dialog->GetBrightnessEdit()->setText(QStringLiteral("100"));
    QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ImageSetting out;
    dialog->GetSetting(out);
    EXPECT_FLOAT_EQ(out.GetBrightness(), 1.0f);
}

TEST_F(ImageSettingDialogTest, TrackbarsUpDownsAndEditsFollowEachOther)
{
    const auto source = TwoColourImage(40, 20);
    const auto dialog = Open(Setting(0.5f, 0.5f), source.get());
    // Paints once to build the adjusted preview, so that its disappearance after the next change
    // means something.
    Shown(*dialog);
    ASSERT_NE(dialog->GetAdjustedPreview(), nullptr);

    // A value typed and left moves only its own trackbar, and drops the adjusted preview.
    TypeAndLeave(dialog->GetContrastEdit(), dialog->GetBrightnessEdit(), "30");
    EXPECT_EQ(dialog->GetContrastSlider()->value(), 30);
    EXPECT_EQ(dialog->GetBrightnessSlider()->value(), 50);
    // The dialog counts in percent, 30 and not 0.3; only GetSetting turns the values into
    // fractions.
    EXPECT_FLOAT_EQ(dialog->GetContrast(), 30);
    // A change just throws the picture away; the next painting builds it again from the kept base
    // preview.
    EXPECT_EQ(dialog->GetAdjustedPreview(), nullptr);
    const QImage lowContrast = Shown(*dialog);
    ASSERT_NE(dialog->GetAdjustedPreview(), nullptr);
    EXPECT_NE(lowContrast.pixel(50, 100), kLeft);

    // A trackbar moved by the user rewrites the edits.
    dialog->GetBrightnessSlider()->setValue(70);
    EXPECT_EQ(dialog->GetBrightnessEdit()->text(), QStringLiteral("70"));
    // Both edits are written from the current values, so the 30 typed before must survive a move
    // of the other trackbar.
    EXPECT_EQ(dialog->GetContrastEdit()->text(), QStringLiteral("30"));
    EXPECT_FLOAT_EQ(dialog->GetBrightness(), 70);
    EXPECT_EQ(dialog->GetAdjustedPreview(), nullptr);

    // An up-down steps its edit and moves its trackbar.
    dialog->GetContrastSpin()->Click(true);
    // One step up from 30. The step must reach the edit, the trackbar and the value alike.
    EXPECT_EQ(dialog->GetContrastEdit()->text(), QStringLiteral("31"));
    EXPECT_EQ(dialog->GetContrastSlider()->value(), 31);
    EXPECT_FLOAT_EQ(dialog->GetContrast(), 31);
    // One step down from the 70 set by the trackbar, which shows that the up-down goes on from
    // there.
    dialog->GetBrightnessSpin()->Click(false);
    EXPECT_EQ(dialog->GetBrightnessSlider()->value(), 69);

    ImageSetting out;
    dialog->GetSetting(out);
    EXPECT_FLOAT_EQ(out.GetContrast(), 0.31f);
    EXPECT_FLOAT_EQ(out.GetBrightness(), 0.69f);
}

TEST_F(ImageSettingDialogTest, AnEmptiedEditIsNotSetAndRemovesThePreview)
{
    const auto source = TwoColourImage(40, 20);
    // The last argument allows fields that are not set; without it OK would refuse the empty edit,
    // as the strict dialog below does.
    const auto dialog = Open(Setting(0.5f, 0.5f), source.get(), QSize(200, 200), TRUE);
    EXPECT_EQ(Shown(*dialog).pixel(50, 100), kLeft);
    TypeAndLeave(dialog->GetBrightnessEdit(), dialog->GetContrastEdit(), "");
    // FLT_MAX is the mark for a value that is not set, inside the dialog as well as in the
    // setting.
    EXPECT_EQ(dialog->GetBrightness(), FLT_MAX);
    const QImage shown = Shown(*dialog);
    // Still null after painting: with one value missing there is nothing to adjust the picture by.
    EXPECT_EQ(dialog->GetAdjustedPreview(), nullptr);
    EXPECT_NE(shown.pixel(50, 100), kLeft);
    EXPECT_NE(dialog->GetBasePreview(), nullptr) << "kept for the next value";

    QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ImageSetting out = Setting(0.1f, 0.1f);
    dialog->GetSetting(out);
    // The literal is FLT_MAX itself. The mark has to pass through unchanged, without the division
    // by 100 that other values get.
    EXPECT_EQ(out.GetBrightness(), 3.4028235e38f);
    EXPECT_FLOAT_EQ(out.GetContrast(), 0.5f);

    // A value that is not set opens as an empty edit; without not-set an empty edit is refused.
    const auto other = Open(Setting(FLT_MAX, 0.5f), source.get(), QSize(200, 200), TRUE);
    EXPECT_TRUE(other->GetBrightnessEdit()->text().isEmpty());
    // Opened with the default, which does not allow empty edits.
    const auto strict = Open(Setting(0.5f, 0.5f), source.get());
    strict->GetContrastEdit()->clear();
    QTest::mouseClick(strict->GetOkButton(), Qt::LeftButton);
    EXPECT_EQ(strict->result(), QDialog::Rejected);
    ASSERT_FALSE(dialogs.asked.isEmpty());
    // An empty edit gets its own message, different from the one for a number outside the range.
    EXPECT_EQ(dialogs.asked.back().toStdString(), "数字を入力してください。");
}

// The program's service over a dialog whose controls the test works in place of the user.
class WorkedDialogService : public QtDialogService {
public:
    // Has to be set before the service opens a dialog, because calling an empty std::function
    // throws.
    std::function<int(QDialog*)> work;
    // Only the modal loop is replaced; making the dialog, filling it and reading it back remain
    // the work of QtDialogService.
    int DoModal(QDialog* dialog) override { return work(dialog); }
};

TEST_F(ImageSettingDialogTest, TheProgramsServiceOpensItWithEmptyFieldsAllowed)
{
    const auto source = TwoColourImage(40, 20);
    WorkedDialogService service;
    const CImageSettingDialog* seen = nullptr;
    service.work = [&](QDialog* dialog) {
        auto* image = qobject_cast<CImageSettingDialog*>(dialog);
        EXPECT_NE(image, nullptr);
        // The lambda has to return a value, so ASSERT cannot be used and the null case leaves by
        // hand. The cast gives both returns the same type, int.
        if (image == nullptr)
            return static_cast<int>(QDialog::Rejected);
        // Only tells that the dialog was reached. It is compared with null later and not used, as
        // the dialog need not outlive the call.
        seen = image;
        image->show();
        EXPECT_TRUE(image->IsNotSetAllowed());
        EXPECT_NE(image->GetBasePreview(), nullptr) << "the service hands the picture on";
        image->GetContrastEdit()->clear();
        image->GetBrightnessEdit()->setText(QStringLiteral("80"));
        // Neither edit was left by the focus, so accept has to read both texts before it ends the
        // dialog.
        image->accept();
        return image->result();
    };
    ImageSetting edited = Setting(0.5f, 0.5f);
    EXPECT_EQ(service.EditImageSetting(Setting(0.5f, 0.5f), source.get(), edited), IDOK);
    EXPECT_NE(seen, nullptr);
    EXPECT_FLOAT_EQ(edited.GetBrightness(), 0.8f);
    // The emptied contrast comes back as not set and replaces the 0.5 that edited started with.
    EXPECT_EQ(edited.GetContrast(), FLT_MAX);

    service.work = [](QDialog*) { return static_cast<int>(QDialog::Rejected); };
    ImageSetting untouched = Setting(0.5f, 0.5f);
    // After a cancel the output must keep its own 0.5 and not take the 0.2 the dialog was opened
    // with. Having no picture is allowed here.
    EXPECT_EQ(service.EditImageSetting(Setting(0.2f, 0.2f), nullptr, untouched), IDCANCEL);
    EXPECT_FLOAT_EQ(untouched.GetBrightness(), 0.5f);
}

} // namespace
