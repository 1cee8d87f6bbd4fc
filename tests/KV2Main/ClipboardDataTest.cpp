// The drawing document's server item and the clipboard data it renders: extent, pictures,
// the private format, the order of the types and their life beyond the document.
#include "DrawViewTestUtil.h"

#include "ClipboardTestUtil.h"

#include "CKV2Doc.h"
#include "CKV2OleDataSource.h"
#include "CKV2PasteSpecialDialog.h"
#include "CKV2SrvrItem.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "FeatureCreator.h"
#include "Line2dFeature.h"
#include "Text2dFeature.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QMimeData>

#include <cstring>
#include <limits>
#include <memory>

namespace {

using namespace clipboardtest;

// The clipboard classes give the type names as byte strings. They are turned into QStrings here,
// so that they compare directly with the lists formats() returns.
const QString kPicture = QString::fromLatin1(CKV2OleDataSource::PictureMimeType);
const QString kBitmap = QString::fromLatin1(CKV2OleDataSource::BitmapMimeType);
const QString kDescriptor = QString::fromLatin1(CKV2OleDataSource::ObjectDescriptorMimeType);
const QString kText = QString::fromLatin1(CKV2OleDataSource::TextMimeType);
const QString kPrivate = QString::fromLatin1(CKV2Doc::ClipboardMimeType());

// A failed ASSERT in a void helper ends only the helper, so the test that called it runs on
// without the line. Its failure then stands next to later ones about extents or pictures.
void AddLine(Draw2dDocument* model, const DrawingFeatureBase* drawing, double x0, double y0, double x1, double y1)
{
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(x0, y0), gp_Pnt2d(x1, y1));
    line.SetLayerID(model->GetCurrentLayerID());
    ASSERT_GT(model->AddFeature(&line, drawing, 0), 0);
}

void AddText(Draw2dDocument* model, const DrawingFeatureBase* drawing, const char* utf8, double x, double y)
{
    // The helper keeps ownership: AddFeature gets a plain pointer, and the text object is deleted
    // when the helper returns, so nothing may hold on to that pointer.
    std::unique_ptr<Text2dFeature> text(
        FeatureCreator::CreateTextFeature(CStringFromUtf8(utf8), gp_Pnt2d(x, y), 0.0, model->GetTextSetting()));
    ASSERT_NE(text, nullptr);
    text->SetLayerID(model->GetCurrentLayerID());
    ASSERT_GT(model->AddFeature(text.get(), drawing, 0), 0);
}

bool IsDark(QRgb pixel)
{
    // qGray weighs only red, green and blue and ignores alpha, so a transparent pixel stored as
    // zero counts as dark. The searches for dark pixels tell something only because the background
    // is painted opaque white.
    return qGray(pixel) < 128;
}

// Whether a dark pixel lies within the square of the given half size around the point.
bool DarkNear(const QImage& image, int x, int y, int half = 3)
{
    // With the default half size of 3 this looks at 7 x 7 = 49 pixels. Points outside the image
    // are skipped, so a square that hangs over the edge can be asked for and one wholly outside
    // gives false.
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx)
            if (image.valid(x + dx, y + dy) && IsDark(image.pixel(x + dx, y + dy)))
                return true;
    return false;
}

// Counts the documents closed and deleted while it lives.
struct DocumentCounts {
    int closed = 0;
    int deleted = 0;
};

class CountedDoc : public CKV2Doc {
public:
    explicit CountedDoc(DocumentCounts& counts)
        : m_counts(counts) { }
    // Deletion is counted apart from closing, so that a test can tell a held document that was
    // closed first from one that was merely deleted.
    ~CountedDoc() override { ++m_counts.deleted; }
    void OnCloseDocument() override
    {
        ++m_counts.closed;
        // The base class still does the real closing; the override only adds the count.
        CKV2Doc::OnCloseDocument();
    }

private:
    DocumentCounts& m_counts;
};

class ClipboardDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = std::make_unique<CKV2Doc>();
        // Only a document that was started has the model and paper fetched below. If this fails,
        // SetUp ends with both pointers null and gtest does not run the test body.
        ASSERT_TRUE(doc->OnNewDocument());
        model = doc->GetDrawDocument();
        paper = model->GetPaperFeature();
    }
    void TearDown() override
    {
        // The clipboard belongs to the whole process, so whatever a test copied would be met by
        // the next one. It is cleared while the fixture's document, unless the test dropped it,
        // still exists.
        QGuiApplication::clipboard()->clear();
        DocumentClipboardSource::SetCurrent(nullptr);
    }

    /// A view-less copy document whose view list names the drawing at the display position,
    /// given to the item with the base point.
    CKV2Doc* HandClipboardDocument(CKV2Doc* copy, int displayPosition, double baseX, double baseY)
    {
        // EXPECT instead of ASSERT, because gtest's ASSERT macros return without a value and
        // cannot stand in a function that returns a pointer.
        EXPECT_TRUE(copy->OnNewDocument());
        Draw2dDocument* copyModel = copy->GetDrawDocument();
        DrawViewInfo views;
        // The order of these two calls fixes what displayPosition means: 0 selects the paper, 1
        // the first part drawing.
        views.AddViewInfo(ViewTypePaper, copyModel->GetPaperFeatureID());
        views.AddViewInfo(ViewTypePartDrawing, copyModel->GetDrawingFeatureByDisplayOrder(1)->GetDrawingID());
        views.SetCurrentView(displayPosition);
        copy->SetDrawViewInfo(views);
        // The item takes the copy over and closes and deletes it when another one is handed in or
        // when the item itself goes. The pointer returned below is therefore only borrowed and
        // must not be deleted by the test.
        doc->GetEmbeddedItem()->SetClipboardDocument(copy, baseX, baseY);
        return copy;
    }

    // Held by pointer so that a test can destroy the document halfway. The two pointers below lead
    // into it and dangle after doc.reset().
    std::unique_ptr<CKV2Doc> doc;
    Draw2dDocument* model = nullptr;
    const DrawingFeatureBase* paper = nullptr;
};

} // namespace

TEST_F(ClipboardDataTest, PaperFeaturesGiveTheExtentAndPicturesAtTheirResolutions)
{
    // The two diagonals span 10 to 130 and 10 to 90, thus 120 x 80 mm on the paper, and cross at
    // (70, 50).
    AddLine(model, paper, 10, 10, 130, 90);
    AddLine(model, paper, 10, 90, 130, 10);
    CKV2SrvrItem* item = doc->GetEmbeddedItem();
    ASSERT_EQ(item->GetPresentationDrawing(), paper);

    // The extent counts hundredths of a millimetre and has no margin: 120 mm give 12000 and 80 mm
    // give 8000.
    const CSize extent = item->GetExtent();
    EXPECT_EQ(extent.cx, 12000);
    EXPECT_EQ(extent.cy, 8000);
    CSize other(1, 1);
    EXPECT_FALSE(item->OnGetExtent(DVASPECT_ICON, other));

    gp_Pnt2d lowerLeft, upperRight;
    // The presentation rectangle is wider than the extent by 5 on each side: 10 - 5 = 5 at the
    // lower left, 130 + 5 = 135 and 90 + 5 = 95 at the upper right.
    ASSERT_EQ(item->GetPresentationRect(lowerLeft, upperRight), 1);
    EXPECT_DOUBLE_EQ(lowerLeft.X(), 5.0);
    EXPECT_DOUBLE_EQ(lowerLeft.Y(), 5.0);
    EXPECT_DOUBLE_EQ(upperRight.X(), 135.0);
    EXPECT_DOUBLE_EQ(upperRight.Y(), 95.0);

    const QByteArray svg = item->RenderMetafile();
    // The frame is the extent at 1200 dots per inch, cut to whole units: 12000 * 1200 / 2540 =
    // 5669.3 gives 5669, and 8000 gives 3779.5 and so 3779. Rounding would make the height 3780.
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 5669 3779\"")) << svg.left(400).toStdString();
    EXPECT_TRUE(svg.contains("<path") || svg.contains("<polyline") || svg.contains("<line"));

    const QImage bitmap = QImage::fromData(item->RenderDib(), "PNG");
    // The bitmap has half that resolution, 600 dots per inch, and is cut as well: 2834.6 gives
    // 2834 and 1889.8 gives 1889.
    ASSERT_EQ(bitmap.size(), QSize(2834, 1889));
    EXPECT_TRUE(bitmap.hasAlphaChannel());
    // An alpha channel alone would allow a see-through background; the upper corners have to be
    // white with full alpha.
    EXPECT_EQ(bitmap.pixel(0, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(bitmap.pixel(2833, 0), qRgba(255, 255, 255, 255));
    // The crossing of the two lines is the middle of the rectangle.
    EXPECT_TRUE(DarkNear(bitmap, 1417, 944));

    // The descriptor carries the extent and no offset.
    std::unique_ptr<CKV2OleDataSource> data(item->GetClipboardData());
    CSize size;
    // Starts away from zero, so that the zeros expected below prove the offset was written and not
    // just left alone.
    CPoint point(7, 7);
    ASSERT_EQ(CKV2Doc::GetClipboardDrawingInfo(data.get(), size, &point), 1);
    EXPECT_EQ(size.cx, 12000);
    EXPECT_EQ(size.cy, 8000);
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);
}

TEST_F(ClipboardDataTest, PartDrawingAtHalfScaleReportsPaperMillimetresAndItsPictureShowsIt)
{
    DocumentCounts counts;
    auto* copy = HandClipboardDocument(new CountedDoc(counts), 1, 0.0, 0.0);
    Draw2dDocument* copyModel = copy->GetDrawDocument();
    const DrawingFeatureBase* part = copyModel->GetDrawingFeatureByDisplayOrder(1);
    // At 1:2 a length of 120 in the part drawing takes 60 mm on the paper, which makes the extent
    // differ from the drawing's own measure.
    ASSERT_EQ(copyModel->SetPartDrawingScale(part->GetDrawingName(), 1, 2, 0, 1, 1, 0), 1);
    // Away from the paper's origin, so that the part drawing's own coordinates would frame
    // another area of the paper.
    ASSERT_EQ(copyModel->SetPartDrawingOrigin(part->GetDrawingName(), gp_Pnt2d(200, 150), 0), 1);
    AddLine(copyModel, part, 0, 0, 120, 80);
    AddLine(copyModel, part, 0, 80, 120, 0);

    CKV2SrvrItem* item = doc->GetEmbeddedItem();
    // From here the item describes the copy it was handed and no longer the document it belongs
    // to.
    ASSERT_EQ(item->GetSourceDocument(), copy);
    ASSERT_EQ(item->GetPresentationDrawing(), part);
    const CSize extent = item->GetExtent();
    // 120 x 80 at half scale are 60 x 40 mm, so 6000 x 4000 hundredths.
    EXPECT_EQ(extent.cx, 6000);
    EXPECT_EQ(extent.cy, 4000);
    gp_Pnt2d lowerLeft, upperRight;
    ASSERT_EQ(item->GetPresentationRect(lowerLeft, upperRight), 1);
    // Unlike the extent, the rectangle stays in the part drawing's own coordinates: 0 - 5 = -5 and
    // 80 + 5 = 85, neither halved nor moved by the origin (200, 150).
    EXPECT_DOUBLE_EQ(lowerLeft.X(), -5.0);
    EXPECT_DOUBLE_EQ(upperRight.Y(), 85.0);

    const QImage bitmap = QImage::fromData(item->RenderDib(), "PNG");
    // The size follows the halved extent: 6000 * 600 / 2540 = 1417.3 gives 1417, and 4000 gives
    // 944.9 and so 944.
    ASSERT_EQ(bitmap.size(), QSize(1417, 944));
    // Both lines, from corner to corner of the picture, cross in its middle.
    EXPECT_TRUE(DarkNear(bitmap, 708, 472));
    // The points lie on the upper arms of the cross. The lines rise 80 over 120, or 2 in 3: x =
    // 362 is 346 left of the middle, two thirds of that is about 231, and 472 - 231 = 241 = 472 /
    // 2 + 5. The next check mirrors it at x = 1054.
    EXPECT_TRUE(DarkNear(bitmap, 708 / 2 + 8, 472 / 2 + 5, 8));
    EXPECT_TRUE(DarkNear(bitmap, 708 + 708 / 2 - 8, 472 / 2 + 5, 8));
    // The gap between the two upper arms must stay blank. At y = 100 the lines are some 558 pixels
    // to either side of the middle, so a picture that is dark all over fails here.
    EXPECT_FALSE(DarkNear(bitmap, 708, 100, 20));
    // Measuring and rendering leave the held copy open; it is closed only when the item lets go of
    // it.
    EXPECT_EQ(counts.closed, 0);
}

TEST_F(ClipboardDataTest, TypesAreOfferedInOrderAndRenderedOnlyWhenAsked)
{
    AddLine(model, paper, 0, 0, 50, 50);
    CKV2SrvrItem* item = doc->GetEmbeddedItem();
    {
        std::unique_ptr<CKV2OleDataSource> data(item->GetClipboardData());
        // The drawing holds just a line, so the text type is missing from the list instead of
        // being offered with empty contents.
        EXPECT_EQ(data->formats(), (QStringList{kPicture, kBitmap, kDescriptor, kPrivate}));
        EXPECT_FALSE(data->hasText());
        EXPECT_EQ(data->GetRenderCount(), 0);
    }

    AddText(model, paper, "一行目\r\n二行目", 10, 10);
    // This text is in a part drawing while the item presents the paper. It shows below that the
    // text type gathers the whole document and not only the presented drawing.
    AddText(model, model->GetDrawingFeatureByDisplayOrder(1), "部分図の文字", 0, 0);
    std::unique_ptr<CKV2OleDataSource> data(item->GetClipboardData());
    // Text comes last, after the private format. Programs that take the first type they know
    // depend on this order.
    EXPECT_EQ(data->formats(), (QStringList{kPicture, kBitmap, kDescriptor, kPrivate, kText}));
    EXPECT_EQ(data->GetRenderCount(), 0);
    // The cached descriptor costs no rendering; each delayed type one, each time it is asked.
    EXPECT_EQ(data->data(kDescriptor).size(), 16);
    EXPECT_EQ(data->GetRenderCount(), 0);
    // The line break inside the first text arrives as a single newline, and another newline joins
    // the texts of the two drawings.
    EXPECT_EQ(data->text(), QString::fromUtf8("一行目\n二行目\n部分図の文字"));
    EXPECT_EQ(data->GetRenderCount(), 1);
    EXPECT_FALSE(data->data(kPrivate).isEmpty());
    EXPECT_FALSE(data->data(kPrivate).isEmpty());
    // One rendering for the text and one for each of the two private reads make 3. Nothing is kept
    // between reads, so a caller that needs the bytes twice should hold on to them.
    EXPECT_EQ(data->GetRenderCount(), 3);
    // A type that was not offered gives empty data without any attempt to render, so the count
    // stays at 3.
    EXPECT_TRUE(data->data(QStringLiteral("image/jpeg")).isEmpty());
    EXPECT_EQ(data->GetRenderCount(), 3);

    // The offset and size given go into the descriptor.
    CKV2OleDataSource filled(item->weak_from_this());
    // One negative coordinate shows that the sign survives the trip through the descriptor's
    // bytes.
    const CPoint offset(-30, 40);
    const CSize size(700, 800);
    // The size given here wins over the drawing's own extent; the values 700 and 800 read back
    // below could not come from the 50 x 50 line.
    item->FillClipboardData(&filled, FALSE, &offset, &size);
    CSize readSize;
    CPoint readPoint;
    ASSERT_EQ(CKV2Doc::GetClipboardDrawingInfo(&filled, readSize, &readPoint), 1);
    EXPECT_EQ(readSize.cx, 700);
    EXPECT_EQ(readSize.cy, 800);
    EXPECT_EQ(readPoint.x, -30);
    EXPECT_EQ(readPoint.y, 40);

    // Data without a descriptor (or with a short one) give nothing.
    for (const QByteArray& bytes : {QByteArray(), QByteArray(15, '\1')}) {
        QMimeData foreign;
        // The empty array stands for data with no descriptor at all, since the type is then not
        // set. The other case is 15 bytes, one short of a whole descriptor.
        if (!bytes.isEmpty())
            foreign.setData(kDescriptor, bytes);
        // Both outputs start at 5, because the reader has to reset them to zero even when it
        // reports failure. Callers then never go on with stale values.
        CSize none(5, 5);
        CPoint nowhere(5, 5);
        EXPECT_EQ(CKV2Doc::GetClipboardDrawingInfo(&foreign, none, &nowhere), 0);
        EXPECT_EQ(none.cx, 0);
        EXPECT_EQ(none.cy, 0);
        EXPECT_EQ(nowhere.x, 0);
        EXPECT_EQ(nowhere.y, 0);
    }
}

TEST_F(ClipboardDataTest, PrivateFormatIsTheHeldDocumentsArchiveAndTheBasePoint)
{
    // 12.5 and -3.25 have exact binary forms, so the base point can be compared with EXPECT_EQ
    // after it was written and read.
    CKV2Doc* copy = HandClipboardDocument(new CKV2Doc, 1, 12.5, -3.25);
    Draw2dDocument* copyModel = copy->GetDrawDocument();
    AddLine(copyModel, copyModel->GetDrawingFeatureByDisplayOrder(1), 1, 2, 3, 4);
    // A second line, outside the current drawing, shows that the format carries the whole document
    // and not just the current view.
    AddLine(copyModel, copyModel->GetPaperFeature(), 5, 6, 7, 8);

    const QByteArray bytes = doc->GetEmbeddedItem()->RenderPrivateFormat();
    const QByteArray archive = DocumentBytes(*copy);
    // The base point follows the archive as two little-endian doubles, 2 * 8 = 16 bytes: x right
    // after the document, y 8 bytes later.
    ASSERT_EQ(bytes.size(), archive.size() + 16);
    EXPECT_EQ(bytes.left(archive.size()), archive);
    EXPECT_EQ(LeDouble(bytes, archive.size()), 12.5);
    EXPECT_EQ(LeDouble(bytes, archive.size() + 8), -3.25);

    const PastedDrawing pasted = ReadPrivateFormat(bytes);
    // Reading the document must use up exactly its own bytes. If it took one more or one less, the
    // base point behind it would be read from the wrong place.
    EXPECT_EQ(pasted.leftAfterDocument, 16u);
    EXPECT_EQ(pasted.x, 12.5);
    EXPECT_EQ(pasted.y, -3.25);
    EXPECT_EQ(pasted.doc->GetDrawDocument()->GetFeatureCount(), 2);
    const DrawViewInfo& views = pasted.doc->GetDrawViewInfo();
    ASSERT_EQ(views.GetViewInfoCount(), 2);
    // The view list travels with the document, so whoever pastes can tell that position 1, the
    // part drawing, was the one copied from.
    EXPECT_EQ(views.GetCurrentView(), 1);
    EXPECT_EQ(views.GetViewType(1), ViewTypePartDrawing);
    // Writing the read document again gives the same bytes, so nothing stored in the archive is
    // lost or changed on the way.
    EXPECT_EQ(DocumentBytes(*pasted.doc), archive);

    // Without a clipboard document the item stands for its own document.
    doc->GetEmbeddedItem()->SetClipboardDocument(nullptr, 0, 0);
    AddLine(model, paper, 0, 0, 10, 10);
    const QByteArray own = doc->GetEmbeddedItem()->RenderPrivateFormat();
    // The last 16 bytes are the base point, which is cut off before comparing with the document's
    // own archive.
    EXPECT_EQ(own.left(own.size() - 16), DocumentBytes(*doc));
}

TEST_F(ClipboardDataTest, FlushedDataStayWholeWhenTheDocumentCloses)
{
    AddLine(model, paper, 0, 0, 40, 30);
    AddText(model, paper, "文字", 5, 5);
    CKV2SrvrItem* item = doc->GetEmbeddedItem();
    item->CopyToClipboard();
    auto* source = dynamic_cast<const CKV2OleDataSource*>(QGuiApplication::clipboard()->mimeData());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(DocumentClipboardSource::Current(), source);
    EXPECT_TRUE(source->IsFrom(doc.get()));
    EXPECT_EQ(source->GetCarriedFeatureCount(), 2);
    EXPECT_EQ(source->GetRenderCount(), 0);
    const QStringList types = source->formats();
    std::vector<QByteArray> expected;
    // Only the cached descriptor is fetched through the source; the other types get an empty
    // placeholder, which keeps the indexes the same as in types.
    for (const QString& type : types)
        expected.push_back(type == kDescriptor ? source->data(type) : QByteArray());
    // These are rendered through the item before the document closes, as there is nothing left
    // afterwards to compare the flushed data with.
    const QByteArray privateBytes = item->RenderPrivateFormat();
    const QByteArray textBytes = item->RenderText();
    const QSize bitmapSize = CKV2SrvrItem::GetDibSize(item->GetExtent());
    const QSize frame = CKV2SrvrItem::GetMetafileFrame(item->GetExtent());

    // Fewer than 10 features: closing asks nothing and flushes.
    doc->OnCloseDocument();
    const QMimeData* left = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(left, nullptr);
    // Flushing puts finished data in place of the delayed source. The source pointer from above
    // must not be used any more, and nothing on the clipboard needs the document from here on.
    EXPECT_EQ(dynamic_cast<const CKV2OleDataSource*>(left), nullptr);
    EXPECT_EQ(DocumentClipboardSource::Current(), nullptr);
    doc.reset();

    // Asked for anew after the document is destroyed, to show that the data outlive it and not
    // merely its closing.
    left = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(left->formats(), types);
    EXPECT_EQ(left->data(kPrivate), privateBytes);
    EXPECT_EQ(left->data(kText), textBytes);
    // The descriptor is third in the offered order, after picture and bitmap, hence index 2.
    EXPECT_EQ(left->data(kDescriptor), expected[2]);
    EXPECT_EQ(QImage::fromData(left->data(kBitmap), "PNG").size(), bitmapSize);
    EXPECT_TRUE(left->data(kPicture).contains(QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(frame.width()).arg(frame.height()).toLatin1()));
}

TEST_F(ClipboardDataTest, DataOfADocumentGoneUnclosedOfferNothing)
{
    AddLine(model, paper, 0, 0, 40, 30);
    doc->GetEmbeddedItem()->CopyToClipboard();
    const auto* source = dynamic_cast<const CKV2OleDataSource*>(QGuiApplication::clipboard()->mimeData());
    ASSERT_NE(source, nullptr);
    // Kept only as an address to hand to IsFrom; the document behind it is destroyed on the next
    // line.
    const CKV2Doc* gone = doc.get();
    doc.reset();

    // Without OnCloseDocument nothing is flushed, so the same source object stays on the clipboard
    // after its document has gone.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData(), source);
    // The source does not keep its item alive. With the item gone it must answer every question
    // below with nothing instead of reaching into the destroyed document.
    EXPECT_EQ(source->GetServerItem(), nullptr);
    EXPECT_TRUE(source->formats().isEmpty());
    EXPECT_TRUE(source->data(kPrivate).isEmpty());
    EXPECT_TRUE(source->data(kDescriptor).isEmpty());
    EXPECT_EQ(source->GetRenderCount(), 0);
    EXPECT_FALSE(source->IsFrom(gone));
    EXPECT_EQ(source->GetCarriedFeatureCount(), 0);
}

TEST_F(ClipboardDataTest, EmptyingLetsTheClipboardGo)
{
    AddLine(model, paper, 0, 0, 40, 30);
    doc->GetEmbeddedItem()->CopyToClipboard();
    ASSERT_NE(DocumentClipboardSource::Current(), nullptr);
    DocumentClipboardSource::Current()->Empty();
    EXPECT_EQ(DocumentClipboardSource::Current(), nullptr);
    const QMimeData* left = QGuiApplication::clipboard()->mimeData();
    // Either answer means an emptied clipboard: no data object at all, or one without types.
    EXPECT_TRUE(left == nullptr || left->formats().isEmpty());

    // A later copy replaces the earlier one, which stops being the current source.
    doc->GetEmbeddedItem()->CopyToClipboard();
    // Compared only by address below. The second copy replaces this source, so it must not be read
    // after that.
    const DocumentClipboardSource* first = DocumentClipboardSource::Current();
    doc->GetEmbeddedItem()->CopyToClipboard();
    EXPECT_NE(DocumentClipboardSource::Current(), nullptr);
    EXPECT_NE(DocumentClipboardSource::Current(), first);
}

TEST_F(ClipboardDataTest, HeldDocumentsAreClosedWhenReplacedAndWithTheItem)
{
    DocumentCounts counts;
    HandClipboardDocument(new CountedDoc(counts), 0, 0, 0);
    HandClipboardDocument(new CountedDoc(counts), 0, 0, 0);
    // Handing in the second copy closes and deletes the first, while the second stays open: 1 and
    // 1.
    EXPECT_EQ(counts.closed, 1);
    EXPECT_EQ(counts.deleted, 1);
    // The item goes with its document and takes the second copy along, which brings both counts to
    // 2.
    doc.reset();
    EXPECT_EQ(counts.closed, 2);
    EXPECT_EQ(counts.deleted, 2);
}

TEST_F(ClipboardDataTest, ExtentIsKeptWithinInt32AndTheBitmapWithinItsPixelBudget)
{
    // 30 km across: beyond what int32 holds in hundredths of a millimetre.
    AddLine(model, paper, 0, 0, 3.0e7, 1000);
    const CSize extent = doc->GetEmbeddedItem()->GetExtent();
    // 30 km are 3.0e7 mm or 3.0e9 hundredths, above 2147483647, so the width stops at the largest
    // value instead of wrapping to a negative one. The height is limited on its own and keeps its
    // true 100000.
    EXPECT_EQ(extent.cx, std::numeric_limits<LONG>::max());
    EXPECT_EQ(extent.cy, 100000);

    const struct {
        CSize extent;
        QSize expected; // empty: lowered, check the budget and the aspect
    } cases[] = {
        {CSize(12000, 8000), QSize(2834, 1889)},
        {CSize(0, 8000), QSize(0, 1889)},
        {CSize(29700, 21000), QSize(7015, 4960)},          // A4 stays at 600 dpi
        {CSize(42000, 29700), QSize()},                    // A3 is lowered
        {CSize(118900, 84100), QSize()},                   // A0
        {CSize(std::numeric_limits<LONG>::max(), 100), QSize()},
    };
    for (const auto& c : cases) {
        const QSize size = CKV2SrvrItem::GetDibSize(c.extent);
        // A default QSize is (-1, -1) and so not valid, whereas QSize(0, 1889) is valid though
        // empty. Testing isEmpty() here would send the zero-width case into the budget checks.
        if (c.expected.isValid()) {
            EXPECT_EQ(size, c.expected) << c.extent.cx;
            continue;
        }
        // The factor is 600 / 2540, pixels per hundredth of a millimetre at 600 dpi. Full size is
        // the bitmap before any lowering.
        const double full = c.extent.cx * 0.23622047244094488;
        const double fullHeight = c.extent.cy * 0.23622047244094488;
        EXPECT_LE(static_cast<double>(size.width()) * size.height(), CKV2SrvrItem::MaxBitmapPixels) << c.extent.cx;
        // Only the cut to whole pixels keeps it below the budget.
        EXPECT_GT((size.width() + 1.0) * (size.height() + 1.0), CKV2SrvrItem::MaxBitmapPixels) << c.extent.cx;
        // A very wide and flat extent could lose its whole height when lowered; 100 hundredths are
        // only 23.6 pixels high to begin with.
        EXPECT_GE(size.height(), 1);
        // Both quotients are the factor the picture was lowered by. Cutting to whole pixels shifts
        // the height's quotient by less than 1 / fullHeight, and 1 / size.height() is no smaller
        // than that. The allowance is wide only for very flat pictures.
        EXPECT_NEAR(static_cast<double>(size.width()) / full, static_cast<double>(size.height()) / fullHeight,
            1.0 / size.height() + 1e-9)
            << c.extent.cx;
    }
    // The frame has no pixel budget and is not lowered: 2147483647 * 1200 / 2540 = 1014559203.3,
    // cut to a whole number. The product before the division needs more than 32 bits.
    EXPECT_EQ(CKV2SrvrItem::GetMetafileFrame(CSize(std::numeric_limits<LONG>::max(), 1)).width(), 1014559203);
}

TEST_F(ClipboardDataTest, AnEmptyDrawingRendersNoPicture)
{
    CKV2SrvrItem* item = doc->GetEmbeddedItem();
    EXPECT_EQ(item->GetExtent().cx, 0);
    gp_Pnt2d p1, p2;
    // A result of 0 says there is nothing to present, so the two points mean nothing and are not
    // checked.
    EXPECT_EQ(item->GetPresentationRect(p1, p2), 0);
    EXPECT_TRUE(item->RenderMetafile().isEmpty());
    EXPECT_TRUE(item->RenderDib().isEmpty());
    EXPECT_TRUE(item->RenderText().isEmpty());
    // The private format is still there, since it holds the document's archive and the base point,
    // which exist without any feature.
    EXPECT_FALSE(item->RenderPrivateFormat().isEmpty());
}

namespace {
using ServerItemWindowTest = TabViewFixture;
} // namespace

TEST_F(ServerItemWindowTest, OwnDocumentPresentsTheDrawingOfTheActiveTab)
{
    CKV2SrvrItem* item = document.GetEmbeddedItem();
    // Before a window is opened there is no active tab to follow, and the paper is presented.
    EXPECT_EQ(item->GetPresentationDrawing(), paper);
    // The fixture's own AddLine, which needs no model argument, unlike the helper at the top.
    AddLine(paper, 0, 0, 100, 100);
    AddLine(part, 0, 0, 10, 20);

    OpenWindow();
    ASSERT_EQ(tabView->GetActiveDrawView()->GetDrawingFeature(), paper);
    EXPECT_EQ(item->GetPresentationDrawing(), paper);
    const int partTab = tabView->FindDrawingTab(part);
    ASSERT_GE(partTab, 0);
    tabView->GetTabWindow()->setCurrentIndex(partTab);
    EXPECT_EQ(item->GetPresentationDrawing(), part);
    // The part drawing's length of 10 is brought to paper millimetres first and then to
    // hundredths, so the expectation holds for whatever scale the fixture gave it.
    EXPECT_EQ(item->GetExtent().cx, static_cast<LONG>(part->ConvertLengthLocalToWorld(10) * 100));
    // A table tab shows no drawing: the paper stands for the document.
    tabView->GetTabWindow()->setCurrentIndex(tabView->GetLayerTableTabIndex());
    ASSERT_EQ(tabView->GetActiveDrawView(), nullptr);
    EXPECT_EQ(item->GetPresentationDrawing(), paper);
}

TEST(PasteSpecialDialog, ListsTheAddedFormatsTheDataOfferAndChoosesPaste)
{
    QMimeData data;
    // The contents hardly matter here; the dialog is asked which types the data offer.
    data.setData(kPrivate, "x");
    data.setData(kPicture, "<svg/>");
    data.setData(kText, "t");
    CKV2PasteSpecialDialog dialog;
    EXPECT_EQ(dialog.parent(), nullptr);
    // The dialog only collects here. The list is built in OnInitDialog, so data and formats have
    // to be set before it.
    dialog.SetDataObject(&data);
    dialog.AddFormat(kPrivate, QStringLiteral("KV!!"), QStringLiteral("KV!!"));
    dialog.AddStandardFormats();
    dialog.AddFormat(kPicture, QString::fromUtf8("図 (拡張メタファイル)"), QString::fromUtf8("図 (拡張メタファイル)"));
    dialog.AddFormat(kText, QString::fromUtf8("テキスト"), QString::fromUtf8("文字図形"));
    // A second entry for a type already added. It is not listed twice, and the result text checked
    // below is still the earlier one, not "again".
    dialog.AddFormat(kText, QStringLiteral("again"), QStringLiteral("again"));
    ASSERT_EQ(dialog.OnInitDialog(), TRUE);
    // The bitmap is not offered: it is left out.
    EXPECT_EQ(dialog.GetListedFormats(), (QStringList{kPrivate, kPicture, kText}));
    EXPECT_EQ(dialog.GetSelectedFormat(), kPrivate);
    EXPECT_FALSE(dialog.GetPasteLink());
    dialog.SetSelection(2);
    EXPECT_EQ(dialog.GetSelectedFormat(), kText);
    // Found by object name, so renaming the label or the radio button in the dialog breaks this
    // test.
    auto* result = dialog.findChild<QLabel*>(QStringLiteral("result"));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->text(), QString::fromUtf8("文字図形"));
    auto* paste = dialog.findChild<QRadioButton*>(QStringLiteral("paste"));
    ASSERT_NE(paste, nullptr);
    EXPECT_TRUE(paste->isChecked());
    // Paste is the only choice: there is no button for linking, in keeping with GetPasteLink()
    // being false.
    EXPECT_EQ(dialog.findChildren<QRadioButton*>().size(), 1);

    QMimeData nothing;
    dialog.SetDataObject(&nothing);
    // Running it again must rebuild the list from nothing. The formats added above are still
    // known, but these data offer none of them.
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.GetListedFormats().isEmpty());
    EXPECT_TRUE(dialog.GetSelectedFormat().isEmpty());
}
