// The preview window the layer and drawing table views share: framing and the shown picture.
#include "CDrawingPreviewWnd.h"
#include "CLayerPreviewWnd.h"
#include "TreeTestUtil.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Both preview windows are painted off screen with a canned red picture in place of the rendered
// drawing, and single pixels show where ground, frame and picture fall. The canned class sits
// between the real window and a thin override of its render method, so the window's own framing
// and caching run unchanged. Its counter and last requested size show when a new picture is asked
// for and how large.
const QRgb kGround = qRgb(0xEE, 0xF2, 0xFB);
const QRgb kFrame = qRgb(0x80, 0x80, 0x80);

/// A picture of 40 × 20 red pixels instead of the document's features; counts the renders.
template <class Preview>
class CannedPreview : public Preview {
public:
    int renders = 0;
    QSize asked;

protected:
    QImage Canned(int width, int height)
    {
        ++renders;
        asked = QSize(width, height);
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    }
};

class CannedLayerPreview : public CannedPreview<CLayerPreviewWnd> {
protected:
    // The ids and the range are ignored; only the requested size matters here.
    QImage RenderLayerImage(const CDWordArray&, int, int width, int height) override { return Canned(width, height); }
};

class CannedDrawingPreview : public CannedPreview<CDrawingPreviewWnd> {
protected:
    QImage RenderDrawingImage(const CDWordArray&, int, int width, int height) override { return Canned(width, height); }
};

template <class Preview>
QImage Paint(Preview& preview)
{
    // grab paints the widget even when it was never shown. RGB32 makes the pixels opaque, so they
    // compare equal to qRgb values.
    return preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(PanePreviewWndTest, TheLayerPreviewFramesItsEdgeTheDrawingPreviewOnlyThePicture)
{
    treetest::LayerDocument doc;
    CannedLayerPreview layers;
    CannedDrawingPreview drawings;
    for (QWidget* preview : {static_cast<QWidget*>(&layers), static_cast<QWidget*>(&drawings)})
        preview->resize(100, 60);
    layers.SetDocument(&doc);
    layers.ShowLayer(doc.l1);
    drawings.SetDocument(&doc);
    drawings.ShowDrawing(doc.GetPaperFeatureID());

    const QImage framed = Paint(layers);
    const QImage plain = Paint(drawings);
    EXPECT_EQ(framed.pixel(0, 0), kFrame);
    EXPECT_EQ(framed.pixel(99, 59), kFrame);
    EXPECT_EQ(plain.pixel(0, 0), kGround);
    EXPECT_EQ(plain.pixel(99, 59), kGround);
    // Both: the picture centred in a grey frame, asked for the window less the margin.
    for (const QImage& image : {framed, plain}) {
        // The 40 × 20 picture centred in 100 × 60 starts at (30, 20), so that corner lies on its
        // frame, (50, 30) is inside it and (20, 30) is ground to its left.
        EXPECT_EQ(image.pixel(30, 20), kFrame);
        EXPECT_EQ(image.pixel(50, 30), qRgb(255, 0, 0));
        EXPECT_EQ(image.pixel(20, 30), kGround);
    }
    // The margin takes 10 from each dimension: 100 × 60 leaves 90 × 50.
    EXPECT_EQ(layers.asked, QSize(90, 50));
    EXPECT_EQ(drawings.asked, QSize(90, 50));
}

TEST(PanePreviewWndTest, ThePictureIsKeptUntilAChangeAndNothingIsDrawnWithoutADocument)
{
    treetest::LayerDocument doc;
    CannedLayerPreview preview;
    preview.resize(100, 60);
    preview.show();
    treetest::Pump();
    // Without a document even the edge frame is missing, so the corner shows the ground.
    EXPECT_EQ(Paint(preview).pixel(0, 0), kGround);
    EXPECT_EQ(preview.renders, 0);

    preview.SetDocument(&doc);
    preview.ShowLayer(doc.l1);
    Paint(preview);
    // The second paint must reuse the picture, so the count stays at 1.
    Paint(preview);
    EXPECT_EQ(preview.renders, 1);
    EXPECT_TRUE(preview.HasImage());
    // Changing the range drops the picture at once, but a new one is made only at the next paint.
    preview.SetRange(1);
    EXPECT_FALSE(preview.HasImage());
    Paint(preview);
    EXPECT_EQ(preview.renders, 2);
    preview.resize(120, 60);
    // Lets the resize take effect before the picture is asked for again.
    treetest::Pump();
    Paint(preview);
    EXPECT_EQ(preview.renders, 3);
    EXPECT_EQ(preview.asked, QSize(110, 50));

    // A window no larger than the margin asks for no picture.
    preview.resize(10, 60);
    treetest::Pump();
    Paint(preview);
    EXPECT_EQ(preview.renders, 3);
    // A width of 10 less the margin of 10 leaves nothing to draw, and the old picture is not kept
    // either.
    EXPECT_FALSE(preview.HasImage());
}

} // namespace
