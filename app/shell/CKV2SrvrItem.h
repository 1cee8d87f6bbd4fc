// What a drawing document shows of itself outside its windows: on the clipboard.
#pragma once

#include "MfcPoint.h"
#include "MfcSize.h"
#include "OleServerDoc.h"

#include <QByteArray>
#include <QSize>
#include <QStringList>

#include <memory>

class CArchive;
class CKV2Doc;
class CKV2OleDataSource;
class DrawingFeatureBase;
class gp_Pnt2d;

/// The server item of a drawing document: a plain object that the document owns through a
/// shared pointer (CKV2Doc::GetEmbeddedItem), as the data it puts on the clipboard keep a
/// weak one. It stands for its own document, or for the clipboard document the copy command
/// gives it (a view-less CKV2Doc holding only the copied features) together with the copy's
/// base point. It measures the presentation drawing and renders the clipboard types when a
/// reader asks for them.
///
/// The copy command builds the clipboard document, hands it over with SetClipboardDocument
/// and calls CopyToClipboard; the paste command reads the types back (the private format is
/// the clipboard document's archive followed by the base point, see RenderPrivateFormat).
class CKV2SrvrItem : public std::enable_shared_from_this<CKV2SrvrItem> {
public:
    explicit CKV2SrvrItem(CKV2Doc* document);
    /// Closes and deletes the clipboard document it holds.
    ~CKV2SrvrItem();
    CKV2SrvrItem(const CKV2SrvrItem&) = delete;
    CKV2SrvrItem& operator=(const CKV2SrvrItem&) = delete;

    /// The document the item belongs to.
    CKV2Doc* GetDocument() const { return m_document; }

    /// Takes the clipboard document (the item's from now on; null for none) and the base
    /// point (x, y); the one held before is closed and deleted.
    void SetClipboardDocument(CKV2Doc* document, double baseX, double baseY);
    CKV2Doc* GetClipboardDocument() const { return m_clipboardDocument.get(); }
    void GetBasePoint(double& x, double& y) const;
    /// The clipboard document when there is one, else the item's own document.
    CKV2Doc* GetSourceDocument() const;

    /// With a clipboard document the drawing its view list's current entry names; else the
    /// drawing shown by the active tab of the document's first window, or the paper when that
    /// tab shows no drawing or there is no window. Null only for a document without drawings.
    const DrawingFeatureBase* GetPresentationDrawing() const;
    /// The content aspect's extent in 0.01 mm: the size of the box of the presentation
    /// drawing's features, in paper millimetres (a part drawing's own lengths are converted),
    /// each side cut to an integer and kept within int32. FALSE for any other aspect.
    BOOL OnGetExtent(DVASPECT aspect, CSize& size) const;
    /// The content aspect's extent; 0 × 0 for an empty drawing.
    CSize GetExtent() const;
    /// The box of the presentation drawing's features in its own coordinates, widened by 5
    /// on every side; 0 (nothing set) for an empty drawing.
    int GetPresentationRect(gp_Pnt2d& lowerLeft, gp_Pnt2d& upperRight) const;

    /// Stores or loads the source document (CKV2Doc::Serialize).
    void Serialize(CArchive& ar);

    /// A new data source for this item, filled by FillClipboardData; the caller's.
    CKV2OleDataSource* GetClipboardData(BOOL includeLink = FALSE, const CPoint* offset = nullptr,
        const CSize* size = nullptr);
    /// Puts a new data source of this item on the clipboard, which takes it.
    void CopyToClipboard(BOOL includeLink = FALSE);
    /// Offers, in this order: the picture (SVG) and the bitmap (PNG) for rendering on request,
    /// the object descriptor made now (the size, or the extent, and the offset, or 0, 0), the
    /// private format on request and, when the source document holds texts, the texts on
    /// request. No link is offered.
    void FillClipboardData(CKV2OleDataSource* source, BOOL includeLink = FALSE, const CPoint* offset = nullptr,
        const CSize* size = nullptr);

    /// The private format: the source document's archive (as its stream "KV2Document" holds
    /// it), then the base point's x and y as little-endian doubles. Raises the archive's
    /// exceptions.
    QByteArray RenderPrivateFormat();
    /// The picture as SVG: a frame of the extent at 1200 dots per inch showing the
    /// presentation rectangle; empty for an empty drawing.
    QByteArray RenderMetafile();
    /// The bitmap as PNG: the extent at 600 dots per inch (fewer for a picture beyond
    /// MaxBitmapPixels), 32 bits, on opaque white; empty for an empty drawing.
    QByteArray RenderDib();
    /// The source document's texts in UTF-8, one per line; empty without texts.
    QByteArray RenderText();
    /// The source document's texts (multi-line ones with their line breaks as "\n"), drawing
    /// by drawing in display order.
    QStringList GetTexts() const;

    /// The picture's frame for an extent: 1200 dots per inch.
    static QSize GetMetafileFrame(const CSize& extent);
    /// The bitmap's size for an extent: 600 dots per inch, or lowered with the aspect kept so
    /// that it holds at most MaxBitmapPixels.
    static QSize GetDibSize(const CSize& extent);
    static constexpr double MaxBitmapPixels = 67108864.0; // 2^26: 256 MiB of 32-bit pixels

private:
    /// The presentation rectangle in paper coordinates, where the renderer draws.
    bool GetPaperPresentationBox(gp_Pnt2d& lowerLeft, gp_Pnt2d& upperRight) const;

    CKV2Doc* m_document;
    std::unique_ptr<CKV2Doc> m_clipboardDocument;
    double m_baseX = 0.0;
    double m_baseY = 0.0;
};
