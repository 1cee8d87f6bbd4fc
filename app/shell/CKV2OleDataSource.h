// The clipboard data of a copy from a drawing document.
#pragma once

#include "DocumentClipboardSource.h"

#include <QMimeData>
#include <QStringList>

#include <map>
#include <memory>

class CKV2SrvrItem;

/// The data a server item puts on the clipboard: a QMimeData whose types are offered first
/// and rendered by the item only when a reader asks for one (retrieveData), each time it is
/// asked. It reaches its item through a weak pointer: once the item is gone (its document
/// went without the closing question) it offers nothing. While it owns the clipboard it is
/// DocumentClipboardSource::Current(), so that closing the document can flush it.
class CKV2OleDataSource : public QMimeData, public DocumentClipboardSource {
public:
    /// The clipboard types besides the private one (CKV2Doc::ClipboardMimeType()).
    static constexpr const char* PictureMimeType = "image/svg+xml";
    static constexpr const char* BitmapMimeType = "image/png";
    /// Four little-endian int32: the extent's cx and cy (0.01 mm), then the point's x and y
    /// (CKV2Doc::GetClipboardDrawingInfo reads it).
    static constexpr const char* ObjectDescriptorMimeType = "application/x-kv2-object-descriptor";
    static constexpr const char* TextMimeType = "text/plain";

    /// A source for the item (none: it offers only what is cached in it).
    explicit CKV2OleDataSource(std::weak_ptr<CKV2SrvrItem> item = {});
    /// Stops being the current clipboard source.
    ~CKV2OleDataSource() override;

    /// The item, or null once it is gone.
    CKV2SrvrItem* GetServerItem() const;

    /// Offers the type; its bytes are rendered when asked for. A type offered before keeps
    /// its place.
    void DelayRenderData(const QString& mimeType);
    /// Offers the type with bytes made now.
    void CacheData(const QString& mimeType, const QByteArray& bytes);
    /// Puts the source on the clipboard, which takes it, and makes it the current source.
    void SetClipboard();
    /// How many times a delayed type was rendered.
    int GetRenderCount() const { return m_renderCount; }

    /// The offered types in their order; none once the item is gone.
    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

    // DocumentClipboardSource.
    bool IsFrom(const CKV2Doc* document) const override;
    int GetCarriedFeatureCount() const override;
    /// Renders every type into a plain QMimeData that takes this source's place on the
    /// clipboard (which deletes this source) and so outlives the document.
    void Flush() override;
    /// Empties the clipboard when this source owns it (which deletes it), else lets go of
    /// the item.
    void Empty() override;

protected:
    /// The bytes of the type: cached ones, else rendered by the item (the private format,
    /// the picture, the bitmap, the texts). Empty when refused or when rendering failed.
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QByteArray Render(const QString& mimeType) const;
    bool OwnsClipboard() const;

    std::weak_ptr<CKV2SrvrItem> m_item;
    QStringList m_formats;
    std::map<QString, QByteArray> m_cached;
    mutable int m_renderCount = 0;
};
