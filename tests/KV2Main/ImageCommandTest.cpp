// Placing an image from a file into a spanned range, and the passive object command.
#include "DrawCommandTestUtil.h"

#include "CannedDialogService.h"
#include "Image2dFeature.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace drawcommandtest;

namespace {

// The command that asks for a file and then for two corner points.
constexpr UINT kImageId = 33622;
// The command that only shows a message and never keeps running.
constexpr UINT kObjectId = 57856;

// A one-pixel GIF, a type the image feature does not take.
const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF,
    0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
    0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

// Writes one file the command accepts and one it refuses into a folder of its own, and answers the
// file dialog from a queue.
class ImageCommandTest : public DrawCommandTest {
protected:
    ImageCommandTest()
        : dialogScope(&dialogs)
    {
        // 200 × 100 pixels at 1000 dots per metre: 200 × 100 mm.
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // PNG stores the dots per metre, so the saved file carries its size in millimetres as well
        // as its 2 : 1 shape.
        image.setDotsPerMeterX(1000);
        image.setDotsPerMeterY(1000);
        png = folder.filePath(QStringLiteral("plate.png"));
        // EXPECT is used because the fatal ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(image.save(png, "PNG"));
        gif = folder.filePath(QStringLiteral("dot.gif"));
        QFile file(gif);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // file is closed, and so flushed, when the constructor ends, before a test can read it.
        file.write(reinterpret_cast<const char*>(kGif), sizeof kGif);
    }
    // Starts the command with the file chosen in the dialog.
    int Start(const QString& path)
    {
        // The answer has to be queued first, because the dialog is opened inside ExecuteCommand.
        dialogs.openAnswers.push_back(QStringList{path});
        return manager->ExecuteCommand(kImageId);
    }

    // Removed from the disk with both files when the fixture is destroyed.
    QTemporaryDir folder;
    QString png;
    QString gif;
    CannedDialogService dialogs;
    // Declared after dialogs, so it is set up once that exists and ends before it is destroyed.
    ScopedDialogService dialogScope;
};

TEST_F(ImageCommandTest, TheImageIsFittedIntoTheRangeEitherWayAndTheCommandEnds)
{
    // The same square spanned upwards to the right and downwards to the left. Both must place the
    // same image.
    const struct {
        gp_Pnt2d first, second;
    } cases[] = {{{0, 0}, {50, 50}}, {{50, 50}, {0, 0}}};
    for (const auto& c : cases) {
        // Taken anew in each pass, because the image of the first pass is still in the document
        // during the second.
        const std::vector<int> before = FeatureIds();
        // Empties the history, so that the one undo step expected below belongs to this placement
        // alone.
        doc.ClearUndoRedoHistory();
        ASSERT_EQ(Start(png), 1);
        ASSERT_EQ(Point(0, c.first.X(), c.first.Y()), 1);
        // The first corner only starts the range; nothing is added before the second.
        EXPECT_EQ(FeatureIds().size(), before.size());
        ASSERT_EQ(Point(1, c.second.X(), c.second.Y()), 1);
        EXPECT_EQ(manager->HasRunningCommand(), 0);
        const std::vector<int> ids = FeatureIds();
        ASSERT_EQ(ids.size(), before.size() + 1);
        const auto* image = dynamic_cast<const Image2dFeature*>(doc.GetFeature(ids.back()));
        ASSERT_NE(image, nullptr);
        // 200 × 100 has to fit into 50 × 50: the smaller of 50/200 and 50/100 is 0.25, which gives
        // 50 × 25.
        EXPECT_NEAR(image->GetWidth(), 50, 1e-4);
        EXPECT_NEAR(image->GetHeight(), 25, 1e-4);
        // The image sits at the lower left corner of the range even when (50, 50) was given first.
        EXPECT_NEAR(image->GetPoint().X(), 0, 1e-9);
        EXPECT_NEAR(image->GetPoint().Y(), 0, 1e-9);
        EXPECT_EQ(image->GetAlignment(), LocateBottomLeft);
        EXPECT_EQ(image->GetAngle(), 0);
        EXPECT_EQ(image->GetLayerID(), layer);
        EXPECT_EQ(image->GetColorNo(), doc.GetCurrentColorNo());
        EXPECT_EQ(image->GetLineTypeNo(), doc.GetCurrentLineTypeNo());
        EXPECT_EQ(image->GetLineWidthNo(), doc.GetCurrentLineWidthNo());
        EXPECT_EQ(UndoSteps(), 1);
    }
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

TEST_F(ImageCommandTest, ARangeOfNoHeightIsRefusedAndAnotherMayBeSpanned)
{
    ASSERT_EQ(Start(png), 1);
    ASSERT_EQ(Point(0, 0, 0), 1);
    // The corners differ in X but share Y, so there is no height to fit the image into.
    EXPECT_EQ(Point(1, 50, 0), 0);
    EXPECT_TRUE(FeatureIds().empty());
    // The command goes on running with both points emptied, so the user spans again without
    // choosing the file a second time.
    EXPECT_EQ(manager->GetRunningCommandKind(), 190);
    EXPECT_EQ(IsParameterEmpty(0), 1);
    EXPECT_EQ(IsParameterEmpty(1), 1);
    ASSERT_EQ(Point(0, 0, 0), 1);
    ASSERT_EQ(Point(1, 50, 50), 1);
    EXPECT_EQ(FeatureIds().size(), 1u);
}

TEST_F(ImageCommandTest, TheRangeIsPreviewedAsARectangle)
{
    ASSERT_EQ(Start(png), 1);
    ASSERT_EQ(Point(0, 100, 100), 1);
    // The second corner is only hovered over, not entered, so what is drawn is the preview.
    const std::vector<QPoint> drawn = Preview(gp_Pnt2d(160, 140));
    ASSERT_FALSE(drawn.empty());
    QRect box;
    // Uniting with the empty starting rectangle gives the other one, so box grows to enclose just
    // the drawn pixels.
    for (const QPoint& p : drawn)
        box |= QRect(p, QSize(1, 1));
    // Y grows upwards in the drawing and downwards on the screen, so the top left comes from (100,
    // 140) and the bottom right from (160, 100).
    const QRect expected = QRect(Client(gp_Pnt2d(100, 140)), Client(gp_Pnt2d(160, 100)));
    EXPECT_NEAR(box.left(), expected.left(), 2);
    EXPECT_NEAR(box.right(), expected.right(), 2);
    EXPECT_NEAR(box.top(), expected.top(), 2);
    EXPECT_NEAR(box.bottom(), expected.bottom(), 2);
}

TEST_F(ImageCommandTest, ACancelledDialogEndsTheCommandSilently)
{
    // No file name is queued, so the dialog counts as cancelled.
    EXPECT_EQ(manager->ExecuteCommand(kImageId), 0);
    EXPECT_EQ(manager->HasRunningCommand(), 0);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ImageCommandTest, AnUnsupportedFileIsNamedAndEndsTheCommand)
{
    // The dialog succeeds here; it is the type of the chosen file that ends the command.
    EXPECT_EQ(Start(gif), 0);
    EXPECT_EQ(manager->HasRunningCommand(), 0);
    EXPECT_EQ(dialogs.asked, QStringList{QString::fromUtf8("サポートされていないイメージファイルです。")});
    EXPECT_TRUE(FeatureIds().empty());
}

TEST_F(ImageCommandTest, TheObjectCommandOnlySaysObjectsStayPassive)
{
    doc.ClearUndoRedoHistory();
    // Returns 0 because no command is left running, although the message was shown.
    EXPECT_EQ(manager->ExecuteCommand(kObjectId), 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], CommandManager::GetPassiveObjectMessage());
    EXPECT_EQ(manager->HasRunningCommand(), 0);
    EXPECT_TRUE(FeatureIds().empty());
    // Neither a feature nor an undo step may come from a command that only informs.
    EXPECT_EQ(UndoSteps(), 0);
}

} // namespace
