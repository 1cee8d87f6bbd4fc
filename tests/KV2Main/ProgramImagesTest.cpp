// The program's own pictures: the user toolbar images file, the dialogs' help buttons and the
// program's icon on its windows.
#include "ShellTestUtil.h"

#include "CAttributeDialog.h"
#include "CChildFrame.h"
#include "CColorSettingDialog.h"
#include "CDrawSettingDialog.h"
#include "CDrawingOrderDialog.h"
#include "CDwgLoadSettingDialog.h"
#include "CDwgSaveSettingDialog.h"
#include "CFeatureSelectionPropertySheet.h"
#include "CGridSettingDialog.h"
#include "CJwkImportSettingDialog.h"
#include "CKV2PageSetupDialog.h"
#include "CLayerMoveDialog.h"
#include "CLineTypeSettingDialog.h"
#include "CLineWidthSettingDialog.h"
#include "CMainFrame.h"
#include "CMeasureResultDialog.h"
#include "CSxfLoadSettingDialog.h"
#include "CSxfSaveSettingDialog.h"
#include "CTabOrderDialog.h"
#include "CTreeDialog.h"
#include "CommandImages.h"
#include "Cp932.h"
#include "ProgramBitmaps.h"
#include "UserToolbarImages.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// Every pixel has the same opaque colour, since the cases that use it differ only in size and
// format.
QImage Strip(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    return image;
}

// Encodes in memory, so that the bytes can be cut short before they reach a file.
QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// A file that cannot be opened gives the same empty array as an empty file, so callers check
// separately that it exists.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. The file is closed on return, so a Load() that follows sees all the
// bytes.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The folder is joined as it stands and has to end with its own separator.
QString UserImagesFile()
{
    return GetAppDataFolder() + QStringLiteral("UserToolbarImages.bmp");
}

} // namespace

// A file of the user's is taken only when it is a BMP strip of 16 × 16 cells; anything else
// leaves the images as they were.
TEST(UserToolbarImagesTest, OnlyABmpStripOfCellsIsTaken)
{
    // 48 pixels wide makes three cells of 16. The damaged cases are cut from these same bytes, so
    // only the missing part makes them fail.
    const QByteArray good = Encoded(Strip(48, 16), "bmp");
    // In the rejected rows count is not read; the number of built-in images is expected instead.
    // "Header only" keeps 54 bytes, the 14-byte file header and the 40-byte info header, without a
    // pixel. A width of 20 is no multiple of 16, and the widest strip is one cell over MaxImages.
    const struct {
        const char* name;
        QByteArray bytes;
        bool taken;
        int count;
    } cases[] = {
        {"three cells", good, true, 3},
        {"no image", QByteArray("not an image at all"), false, 0},
        {"cut short", good.left(good.size() / 2), false, 0},
        {"header only", good.left(54), false, 0},
        {"a PNG strip", Encoded(Strip(48, 16), "png"), false, 0},
        {"cells of another width", Encoded(Strip(20, 16), "bmp"), false, 0},
        {"another height", Encoded(Strip(16, 32), "bmp"), false, 0},
        {"too many cells", Encoded(Strip(16 * (UserToolbarImages::MaxImages + 1), 16), "bmp"), false, 0},
        {"empty", QByteArray(), false, 0},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("UserToolbarImages.bmp"));
        WriteAll(path, c.bytes);
        // A new object for each case, so that images taken from an earlier file cannot pass for
        // the built-in ones.
        UserToolbarImages images;
        const int builtIn = images.GetCount();
        EXPECT_EQ(images.Load(path), c.taken ? TRUE : FALSE) << c.name;
        EXPECT_EQ(images.GetCount(), c.taken ? c.count : builtIn) << c.name;
    }
    UserToolbarImages images;
    // A path with no file and a path that is a folder are refused just like bad contents.
    EXPECT_FALSE(images.Load(dir.filePath(QStringLiteral("missing.bmp"))));
    EXPECT_FALSE(images.Load(dir.path()));
}

// The program's own user images go through the file unchanged, transparent pixels too.
TEST(UserToolbarImagesTest, TheImagesComeBackFromTheFile)
{
    const std::vector<QImage> builtIn = UserToolbarImages::BuiltInImages();
    ASSERT_GE(builtIn.size(), 12u);
    QTemporaryDir dir;
    // The folder "sub" does not exist yet, so Save() has to create it.
    const QString path = dir.filePath(QStringLiteral("sub/UserToolbarImages.bmp"));
    UserToolbarImages images;
    ASSERT_TRUE(images.Save(path));
    UserToolbarImages read;
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // A new object already holds the built-in images, so a Load() that did nothing would pass the
    // comparison below. The red first image makes sure the pictures really come from the file.
    ASSERT_EQ(read.SetImage(0, red), TRUE);
    ASSERT_TRUE(read.Load(path));
    ASSERT_EQ(read.GetCount(), static_cast<int>(builtIn.size()));
    int transparent = 0;
    for (int i = 0; i < read.GetCount(); ++i) {
        EXPECT_EQ(read.GetImage(i), builtIn[static_cast<size_t>(i)]) << i;
        // Counts the images whose corner pixel is fully transparent. At least one is needed, or
        // the comparison would say nothing about transparency.
        transparent += qAlpha(read.GetImage(i).pixel(0, 0)) == 0 ? 1 : 0;
    }
    EXPECT_GT(transparent, 0);
    // Valid indexes end at count - 1, so the count itself is refused.
    EXPECT_EQ(read.SetImage(read.GetCount(), red), FALSE);
    // A null image is refused with -1 and adds nothing.
    EXPECT_EQ(read.AddImage(QImage()), -1);
    const int count = read.GetCount();
    // The result is the index of the new image, which equals the count before the call. The 32 ×
    // 32 picture is stored at the cell size of 16 × 16.
    EXPECT_EQ(read.AddImage(red.scaled(32, 32)), count);
    EXPECT_EQ(read.GetImage(read.GetCount() - 1).size(), QSize(16, 16));
}

// The first start writes the file from the program's own images; a damaged file is left as it
// is and the program's own images serve.
TEST_F(ShellTest, TheUserToolbarImagesFileIsWrittenOnTheFirstStart)
{
    // The file must be missing at this point, or finding it later would not prove that the start
    // wrote it.
    ASSERT_FALSE(QFile::exists(UserImagesFile()));
    StartApp();
    ASSERT_TRUE(QFile::exists(UserImagesFile()));
    // A separate object reads the file, so the check covers what is on disk and not what the
    // running program holds.
    UserToolbarImages onDisk;
    ASSERT_TRUE(onDisk.Load(UserImagesFile()));
    EXPECT_EQ(onDisk.GetCount(), static_cast<int>(UserToolbarImages::BuiltInImages().size()));
    EndApp();

    // The first 70 bytes still begin like a BMP but lack nearly all the pixels. The first run has
    // ended, so the next start meets the damaged file.
    const QByteArray damaged = ReadAll(UserImagesFile()).left(70);
    WriteAll(UserImagesFile(), damaged);
    StartApp();
    ASSERT_NE(Frame(), nullptr);
    ASSERT_NE(Frame()->GetUserToolbarImages(), nullptr);
    EXPECT_EQ(Frame()->GetUserToolbarImages()->GetCount(), static_cast<int>(UserToolbarImages::BuiltInImages().size()));
    // Only a missing file is written at the start; one that exists but cannot be read keeps its
    // bytes.
    EXPECT_EQ(ReadAll(UserImagesFile()), damaged);
}

// The main window and the document windows show the program's icon, from 16 to 256 pixels.
TEST_F(ShellTest, TheWindowsShowTheProgramsIcon)
{
    StartApp();
    const QIcon icon = LoadProgramIcon();
    ASSERT_FALSE(icon.isNull());
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        // QIcon scales a larger picture down on request, so the pixmap's size alone would not show
        // that the icon has a picture of this size.
        EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side))) << side;
        EXPECT_EQ(icon.pixmap(side, side).size(), QSize(side, side)) << side;
    }
    // The small sizes have a picture of their own.
    EXPECT_NE(icon.pixmap(16, 16).toImage(), icon.pixmap(256, 256).toImage().scaled(16, 16, Qt::IgnoreAspectRatio,
                                                                                     Qt::SmoothTransformation));
    // QIcon has no comparison of its own. Equal cache keys mean that both are copies of one icon,
    // so LoadProgramIcon() has to hand out the same icon on each call; one loaded afresh would
    // have another key.
    EXPECT_EQ(Frame()->windowIcon().cacheKey(), icon.cacheKey());
    CChildFrame* child = Frame()->MDIGetActive();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->windowIcon().cacheKey(), icon.cacheKey());
}

namespace {

// A converter's dialog with its controls made, as showing it makes them.
QDialog* Built(CConverterSettingDialog* dialog)
{
    // The test never shows the dialogs, and findChild() can only find a button that already
    // exists.
    dialog->UpdateData(FALSE);
    return dialog;
}

} // namespace

// The help buttons of these dialogs show the first cell of bitmap 404.
TEST(DialogHelpButtonTest, TheHelpButtonsShowTheProgramsQuestionMark)
{
    // QImage counts pictures of different formats as unequal, so both sides are converted to
    // ARGB32 before they are compared.
    const QImage expected = LoadProgramBitmapCell(IDB_PROGRAM_HELP, 0).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(expected.isNull());
    // The table holds functions rather than dialogs, so each dialog is made only when its turn
    // comes and is deleted before the next one.
    const std::pair<const char*, std::function<QDialog*()>> dialogs[] = {
        {"measure result", [] { return new CMeasureResultDialog; }},
        {"attribute", [] { return new CAttributeDialog(0); }},
        {"conditional selection", [] { return new CFeatureSelectionPropertySheet(FromQString(QStringLiteral("条件選択")), nullptr, 0); }},
        {"colour", [] { return new CColorSettingDialog; }},
        {"line type", [] { return new CLineTypeSettingDialog; }},
        {"line width", [] { return new CLineWidthSettingDialog; }},
        {"grid", [] { return new CGridSettingDialog; }},
        {"drawing setting", [] { return new CDrawSettingDialog; }},
        {"layer move", [] { return new CLayerMoveDialog; }},
        {"drawing order", [] { return new CDrawingOrderDialog; }},
        {"tree", [] { return new CTreeDialog; }},
        {"tab order", [] { return new CTabOrderDialog; }},
        {"page setup", [] { return new CKV2PageSetupDialog; }},
        {"DXF reading", [] { return Built(new CDwgLoadSettingDialog); }},
        {"DXF writing", [] { return Built(new CDwgSaveSettingDialog); }},
        {"SXF reading", [] { return Built(new CSxfLoadSettingDialog); }},
        {"SXF writing", [] { return Built(new CSxfSaveSettingDialog); }},
        {"JWK import", [] { return Built(new CJwkImportSettingDialog); }},
    };
    for (const auto& [name, make] : dialogs) {
        const std::unique_ptr<QDialog> dialog(make());
        // The button's object name is its control id as text. The search goes through nested
        // widgets too, so the button may sit on a page or panel inside the dialog.
        auto* help = dialog->findChild<QPushButton*>(QStringLiteral("57670"));
        ASSERT_NE(help, nullptr) << name;
        EXPECT_EQ(help->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32), expected) << name;
        EXPECT_TRUE(help->text().isEmpty()) << name;
    }
}
