/*
 * Measures one drawing of a document and turns it into the formats offered on the clipboard.
 * GetSourceDocument settles which document is meant and GetPresentationDrawing which of its
 * drawings; the extent, the picture and the bitmap all build on these two. FillClipboardData
 * mostly registers promises, so the Render methods run later and read whatever the item holds by
 * then, which is why SetClipboardDocument has to come before CopyToClipboard. The picture and the
 * bitmap take their pixel size from GetExtent and the area they show from GetPaperPresentationBox.
 */
#include "CKV2SrvrItem.h"

#include "CKV2Doc.h"
#include "CKV2OleDataSource.h"
#include "CKV2TabView.h"
#include "CKV2View.h"
#include "DeviceContext.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "DrawingManager.h"
#include "Cp932.h"
#include "Mfc.h"
#include "Graphics.h"
#include "Text2dFeature.h"

#include <QBuffer>
#include <QImage>
#include <QSvgGenerator>

#include <Bnd_Box2d.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Frame units per 0.01 mm: 1200 and 600 dots per inch.
constexpr double kMetafileDotsPerExtentUnit = 0.47244094488188976;
// 600 / 2540, as an inch is 2540 units of 0.01 mm: a side of 21000 (210 mm) gives 4960 pixels
// after cutting.
constexpr double kBitmapDotsPerExtentUnit = 0.23622047244094488;
// Has to agree with kMetafileDotsPerExtentUnit (1200 / 2540); if only one changed, the SVG would
// state a physical size other than the extent.
constexpr int kMetafileDotsPerInch = 1200;
// The presentation rectangle's margin around the features, in the drawing's units.
constexpr double kPresentationMargin = 5.0;
// Growth of the private format's memory file and its archive's buffer.
constexpr UINT kPrivateFormatBlock = 4096;

// A length in 0.01 mm cut to an integer that int32 holds.
LONG ExtentUnits(double millimetres)
{
    // The sign is dropped here, and 12.345 mm ends as 1234.
    const double units = std::abs(millimetres) * 100.0;
    // Written as a negated comparison so that NaN lands here too; NaN gives 0, a length that is
    // too large or infinite the greatest LONG. Casting either of them directly would be undefined.
    if (!(units < static_cast<double>(std::numeric_limits<LONG>::max())))
        return std::isnan(units) ? 0 : std::numeric_limits<LONG>::max();
    return static_cast<LONG>(units);
}

// Appends the lowest byte first whatever the host's byte order. Going through DWORD keeps the
// shifts well defined for negative values: -1 becomes four bytes FF.
void PutLe32(QByteArray& out, LONG value)
{
    const auto bits = static_cast<DWORD>(value);
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

} // namespace

CKV2SrvrItem::CKV2SrvrItem(CKV2Doc* document)
    : m_document(document)
{
}

CKV2SrvrItem::~CKV2SrvrItem()
{
    // Goes through the setter so that the clipboard document is closed before it is deleted; the
    // member's own destructor would only delete it.
    SetClipboardDocument(nullptr, 0.0, 0.0);
}

void CKV2SrvrItem::SetClipboardDocument(CKV2Doc* document, double baseX, double baseY)
{
    // The old document is moved out first, so the new one and its base point are already in place
    // when OnCloseDocument runs on the old one.
    std::unique_ptr<CKV2Doc> previous = std::move(m_clipboardDocument);
    m_clipboardDocument.reset(document);
    m_baseX = baseX;
    m_baseY = baseY;
    // After closing, the old document is deleted as previous goes out of scope. If the caller
    // handed in the document already held, both pointers name one object, and previous must give
    // it up or the member would dangle.
    if (previous && previous.get() != document)
        previous->OnCloseDocument();
    else
        (void)previous.release();
}

void CKV2SrvrItem::GetBasePoint(double& x, double& y) const
{
    x = m_baseX;
    y = m_baseY;
}

CKV2Doc* CKV2SrvrItem::GetSourceDocument() const
{
    return m_clipboardDocument ? m_clipboardDocument.get() : m_document;
}

const DrawingFeatureBase* CKV2SrvrItem::GetPresentationDrawing() const
{
    const CKV2Doc* source = GetSourceDocument();
    const Draw2dDocument* model = source ? source->GetDrawDocument() : nullptr;
    if (model == nullptr)
        return nullptr;
    // The fallback on both paths below, whenever no other drawing can be determined.
    const DrawingFeatureBase* paper = model->GetDrawingFeatureByID(model->GetPaperFeatureID());
    if (m_clipboardDocument) {
        const DrawViewInfo& views = source->GetDrawViewInfo();
        const long current = views.GetCurrentView();
        // The current entry may be negative or beyond the list, so it is checked before GetViewID
        // is asked.
        if (current < 0 || current >= views.GetViewInfoCount())
            return paper;
        const DrawingFeatureBase* drawing = model->GetDrawingFeatureByID(static_cast<int>(views.GetViewID(current)));
        return drawing ? drawing : paper;
    }
    // Only the first view counts. If it is not a tab view, or its active tab shows no drawing, the
    // paper is presented.
    POSITION pos = source->GetFirstViewPosition();
    const auto* tabView = pos ? dynamic_cast<const CKV2TabView*>(source->GetNextView(pos)) : nullptr;
    const CKV2View* drawView = tabView ? tabView->GetActiveDrawView() : nullptr;
    const DrawingFeatureBase* shown = drawView ? drawView->GetDrawingFeature() : nullptr;
    return shown ? shown : paper;
}

BOOL CKV2SrvrItem::OnGetExtent(DVASPECT aspect, CSize& size) const
{
    if (aspect != DVASPECT_CONTENT)
        return FALSE;
    // From here on the answer is TRUE even without a drawing or features; callers recognise an
    // empty drawing by the 0 × 0 size.
    size = CSize(0, 0);
    const CKV2Doc* source = GetSourceDocument();
    const DrawingFeatureBase* drawing = GetPresentationDrawing();
    if (drawing == nullptr)
        return TRUE;
    Bnd_Box2d box;
    source->GetDrawDocument()->GetAllFeatureBox(drawing, box);
    if (box.IsVoid())
        return TRUE;
    double xMin = 0.0, yMin = 0.0, xMax = 0.0, yMax = 0.0;
    box.Get(xMin, yMin, xMax, yMax);
    double width = std::abs(xMax - xMin);
    double height = std::abs(yMax - yMin);
    // A part drawing's box is in its own units. If the conversion turns a width of 100 into 50
    // paper millimetres, the extent is 5000.
    if (drawing->GetDrawingType() == DrawingTypePart) {
        width = drawing->ConvertLengthLocalToWorld(width);
        height = drawing->ConvertLengthLocalToWorld(height);
    }
    size = CSize(ExtentUnits(width), ExtentUnits(height));
    return TRUE;
}

CSize CKV2SrvrItem::GetExtent() const
{
    CSize size(0, 0);
    OnGetExtent(DVASPECT_CONTENT, size);
    return size;
}

int CKV2SrvrItem::GetPresentationRect(gp_Pnt2d& lowerLeft, gp_Pnt2d& upperRight) const
{
    const DrawingFeatureBase* drawing = GetPresentationDrawing();
    if (drawing == nullptr)
        return 0;
    Bnd_Box2d box;
    GetSourceDocument()->GetDrawDocument()->GetAllFeatureBox(drawing, box);
    if (box.IsVoid())
        return 0;
    double xMin = 0.0, yMin = 0.0, xMax = 0.0, yMax = 0.0;
    box.Get(xMin, yMin, xMax, yMax);
    // The extent does not include this margin: a box from (0, 0) to (100, 50) is shown as (-5, -5)
    // to (105, 55), while a paper drawing's extent stays 10000 × 5000.
    lowerLeft.SetCoord(xMin - kPresentationMargin, yMin - kPresentationMargin);
    upperRight.SetCoord(xMax + kPresentationMargin, yMax + kPresentationMargin);
    return 1;
}

bool CKV2SrvrItem::GetPaperPresentationBox(gp_Pnt2d& lowerLeft, gp_Pnt2d& upperRight) const
{
    gp_Pnt2d p1, p2;
    if (!GetPresentationRect(p1, p2))
        return false;
    const DrawingFeatureBase* drawing = GetPresentationDrawing();
    // The renderer draws the paper: a part drawing's own rectangle would show another area.
    if (drawing->GetDrawingType() != DrawingTypePart) {
        lowerLeft = p1;
        upperRight = p2;
        return true;
    }
    double xMin = std::numeric_limits<double>::max(), yMin = xMin;
    double xMax = -xMin, yMax = -xMin;
    // All four corners are converted because two are not enough once the conversion turns the
    // drawing. With a turn of 45 degrees the corners (0, 0) and (10, 10) alone would give a box
    // without width, though the square is about 14.1 wide.
    for (const gp_Pnt2d& corner : {p1, gp_Pnt2d(p2.X(), p1.Y()), p2, gp_Pnt2d(p1.X(), p2.Y())}) {
        gp_Pnt2d paper;
        drawing->ConvertPointLocalToWorld(corner, paper);
        xMin = std::min(xMin, paper.X());
        yMin = std::min(yMin, paper.Y());
        xMax = std::max(xMax, paper.X());
        yMax = std::max(yMax, paper.Y());
    }
    lowerLeft.SetCoord(xMin, yMin);
    upperRight.SetCoord(xMax, yMax);
    return true;
}

void CKV2SrvrItem::Serialize(CArchive& ar)
{
    GetSourceDocument()->Serialize(ar);
}

CKV2OleDataSource* CKV2SrvrItem::GetClipboardData(BOOL includeLink, const CPoint* offset, const CSize* size)
{
    // The source holds the item weakly, which needs the item to be owned by a shared pointer
    // already. The unique_ptr frees the source if filling it throws.
    auto source = std::make_unique<CKV2OleDataSource>(weak_from_this());
    FillClipboardData(source.get(), includeLink, offset, size);
    return source.release();
}

void CKV2SrvrItem::CopyToClipboard(BOOL includeLink)
{
    GetClipboardData(includeLink)->SetClipboard();
}

void CKV2SrvrItem::FillClipboardData(CKV2OleDataSource* source, BOOL, const CPoint* offset, const CSize* size)
{
    if (source == nullptr)
        return;
    source->DelayRenderData(QString::fromLatin1(CKV2OleDataSource::PictureMimeType));
    source->DelayRenderData(QString::fromLatin1(CKV2OleDataSource::BitmapMimeType));
    const CSize extent = size ? *size : GetExtent();
    // Sixteen bytes: width, height, offset x, offset y. An extent of 10000 × 5000 without an
    // offset starts 10 27 00 00 88 13 00 00, followed by eight zero bytes.
    QByteArray descriptor;
    PutLe32(descriptor, extent.cx);
    PutLe32(descriptor, extent.cy);
    PutLe32(descriptor, offset ? offset->x : 0);
    PutLe32(descriptor, offset ? offset->y : 0);
    source->CacheData(QString::fromLatin1(CKV2OleDataSource::ObjectDescriptorMimeType), descriptor);
    source->DelayRenderData(QString::fromLatin1(CKV2Doc::ClipboardMimeType()));
    // The texts are gathered here only to decide whether to offer them; RenderText gathers them
    // again on request.
    if (!GetTexts().isEmpty())
        source->DelayRenderData(QString::fromLatin1(CKV2OleDataSource::TextMimeType));
}

QByteArray CKV2SrvrItem::RenderPrivateFormat()
{
    CMemFile file(kPrivateFormatBlock);
    {
        // With bNoFlushOnDelete the archive's destructor writes nothing more if Serialize throws.
        // In return Close has to run explicitly before the file's bytes are read.
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, kPrivateFormatBlock);
        ar.m_pDocument = GetSourceDocument();
        Serialize(ar);
        // The base point follows the document's data, so a reader has to load the document
        // completely before it reads the two doubles.
        ar << m_baseX << m_baseY;
        ar.Close();
    }
    // Copies the bytes, as the memory file's buffer ends with this function.
    return QByteArray(reinterpret_cast<const char*>(file.GetBufferPtr()), static_cast<qsizetype>(file.GetLength()));
}

// Fractions are cut: 10000 × 5000 gives 4724 × 2362. A side below 3 units becomes 0, which
// RenderMetafile treats as nothing to draw.
QSize CKV2SrvrItem::GetMetafileFrame(const CSize& extent)
{
    return QSize(static_cast<int>(extent.cx * kMetafileDotsPerExtentUnit),
        static_cast<int>(extent.cy * kMetafileDotsPerExtentUnit));
}

QSize CKV2SrvrItem::GetDibSize(const CSize& extent)
{
    double width = std::floor(std::abs(extent.cx * kBitmapDotsPerExtentUnit));
    double height = std::floor(std::abs(extent.cy * kBitmapDotsPerExtentUnit));
    if (width * height > MaxBitmapPixels) {
        // The root spreads the reduction over both sides. 32768 × 8192 holds 2^28 pixels, four
        // times the limit, so the factor is 0.5 and the result 16384 × 4096.
        const double factor = std::sqrt(MaxBitmapPixels / (width * height));
        // Keeps a very thin picture from losing a side to rounding, which would make its size
        // empty.
        width = std::max(1.0, std::floor(width * factor));
        height = std::max(1.0, std::floor(height * factor));
    }
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

QByteArray CKV2SrvrItem::RenderMetafile()
{
    const QSize frame = GetMetafileFrame(GetExtent());
    gp_Pnt2d p1, p2;
    if (frame.isEmpty() || !GetPaperPresentationBox(p1, p2))
        return QByteArray();
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    // The inner block ends the painting before svg is read: QSvgGenerator completes its output
    // only when painting ends, and graphics is destroyed before the generator it draws on.
    int drawn = 0;
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&svg);
        generator.setSize(frame);
        generator.setViewBox(QRect(QPoint(0, 0), frame));
        generator.setResolution(kMetafileDotsPerInch);
        Gdiplus::Graphics graphics(&generator);
        drawn = DrawingManager::DrawOleServerDocument(&graphics, GetSourceDocument()->GetDrawDocument(),
            GetPresentationDrawing()->GetDrawingID(), p1, p2, frame.width(), frame.height(), 0);
    }
    return drawn ? svg.data() : QByteArray();
}

QByteArray CKV2SrvrItem::RenderDib()
{
    const QSize size = GetDibSize(GetExtent());
    gp_Pnt2d p1, p2;
    if (size.isEmpty() || !GetPaperPresentationBox(p1, p2))
        return QByteArray();
    QImage bitmap(size, QImage::Format_ARGB32);
    // An image that cannot be allocated is null; the format is then answered with empty data.
    if (bitmap.isNull())
        return QByteArray();
    // A new QImage holds undefined pixels, so it has to be filled before drawing.
    bitmap.fill(Qt::white);
    int drawn = 0;
    {
        DeviceContext dc(&bitmap);
        drawn = DrawingManager::DrawOleServerDocument(&dc, GetSourceDocument()->GetDrawDocument(),
            GetPresentationDrawing()->GetDrawingID(), p1, p2, size.width(), size.height(), 0);
    }
    if (!drawn)
        return QByteArray();
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    return bitmap.save(&png, "PNG") ? png.data() : QByteArray();
}

QStringList CKV2SrvrItem::GetTexts() const
{
    QStringList texts;
    const CKV2Doc* source = GetSourceDocument();
    const Draw2dDocument* model = source ? source->GetDrawDocument() : nullptr;
    if (model == nullptr)
        return texts;
    // Both walks start from -1. They cover the whole source document, not just the presentation
    // drawing.
    for (const DrawingFeatureBase* drawing = model->GetNextDrawingFeatureByDisplayOrder(-1); drawing;
         drawing = model->GetNextDrawingFeatureByDisplayOrder(drawing->GetDrawingID())) {
        for (int id = model->GetNextFeatureRecordID(drawing, -1); id != -1; id = model->GetNextFeatureRecordID(drawing, id)) {
            const auto* text = dynamic_cast<const Text2dFeature*>(model->GetFeature(id));
            if (text == nullptr || text->GetText().IsEmpty())
                continue;
            QString line = ToQString(text->GetText());
            line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            texts << line;
        }
    }
    return texts;
}

// A text with line breaks takes several lines: "A\nB" and "C" are joined as "A\nB\nC", so the
// reader cannot tell where one text ends.
QByteArray CKV2SrvrItem::RenderText()
{
    const QStringList texts = GetTexts();
    return texts.isEmpty() ? QByteArray() : texts.join(QLatin1Char('\n')).toUtf8();
}
