/*
 * Keeps an ordered list of offered types and produces the bytes of one when retrieveData is
 * called, from the cache first and otherwise through the server item. The weak item pointer gates
 * all reads: when it has expired formats() is empty, so hasFormat and retrieveData refuse as well.
 * SetClipboard gives the object to the clipboard and registers it as current, while Flush and
 * Empty end that and may leave this object deleted.
 */
#include "CKV2OleDataSource.h"

#include "CKV2Doc.h"
#include "CKV2SrvrItem.h"
#include "Draw2dDocument.h"
#include "Mfc.h"

#include <QClipboard>
#include <QGuiApplication>

#include <exception>

CKV2OleDataSource::CKV2OleDataSource(std::weak_ptr<CKV2SrvrItem> item)
    : m_item(std::move(item))
{
}

CKV2OleDataSource::~CKV2OleDataSource()
{
    // A newer source may be registered by now; the comparison keeps its registration intact.
    if (Current() == this)
        SetCurrent(nullptr);
}

CKV2SrvrItem* CKV2OleDataSource::GetServerItem() const
{
    // The locked pointer ends with this statement, so the result does not keep the item alive.
    // Render holds its own lock instead.
    return m_item.lock().get();
}

void CKV2OleDataSource::DelayRenderData(const QString& mimeType)
{
    if (!m_formats.contains(mimeType))
        m_formats << mimeType;
}

void CKV2OleDataSource::CacheData(const QString& mimeType, const QByteArray& bytes)
{
    DelayRenderData(mimeType);
    m_cached[mimeType] = bytes;
}

void CKV2OleDataSource::SetClipboard()
{
    QGuiApplication::clipboard()->setMimeData(this);
    SetCurrent(this);
}

QStringList CKV2OleDataSource::formats() const
{
    return m_item.expired() ? QStringList() : m_formats;
}

bool CKV2OleDataSource::hasFormat(const QString& mimeType) const
{
    return formats().contains(mimeType);
}

bool CKV2OleDataSource::IsFrom(const CKV2Doc* document) const
{
    const CKV2SrvrItem* item = GetServerItem();
    return item != nullptr && document != nullptr && item->GetDocument() == document;
}

int CKV2OleDataSource::GetCarriedFeatureCount() const
{
    const CKV2SrvrItem* item = GetServerItem();
    const CKV2Doc* source = item ? item->GetSourceDocument() : nullptr;
    return source ? source->GetDrawDocument()->GetFeatureCount() : 0;
}

bool CKV2OleDataSource::OwnsClipboard() const
{
    return QGuiApplication::clipboard()->mimeData() == this;
}

void CKV2OleDataSource::Flush()
{
    // Rendering has to finish before the clipboard is replaced, because data() needs this object's
    // item and cache. A type whose rendering fails is carried over with empty bytes.
    auto* plain = new QMimeData;
    for (const QString& mimeType : formats())
        plain->setData(mimeType, data(mimeType));
    if (Current() == this)
        SetCurrent(nullptr);
    if (!OwnsClipboard()) {
        delete plain;
        return;
    }
    // The clipboard deletes this source: nothing of it is touched afterwards.
    QGuiApplication::clipboard()->setMimeData(plain);
}

void CKV2OleDataSource::Empty()
{
    if (Current() == this)
        SetCurrent(nullptr);
    if (OwnsClipboard()) {
        // Deletes this source.
        QGuiApplication::clipboard()->clear();
        return;
    }
    // Off the clipboard the object lives on, but without an item it lists no types and later reads
    // are refused.
    m_item.reset();
}

QVariant CKV2OleDataSource::retrieveData(const QString& mimeType, QMetaType) const
{
    // An invalid QVariant means the type is not offered; an offered type that fails to render
    // gives an empty QByteArray.
    if (!hasFormat(mimeType))
        return QVariant();
    if (const auto cached = m_cached.find(mimeType); cached != m_cached.end())
        return cached->second;
    // A reader's request arrives inside an event handler: a failure becomes empty data.
    try {
        return Render(mimeType);
    } catch (CException* e) {
        // Zero filled, so the log shows an empty text if no message is written.
        char text[256] = {};
        e->GetErrorMessage(text, sizeof(text));
        qWarning("rendering %s failed: %s", qPrintable(mimeType), text);
        e->Delete();
    } catch (const std::exception& e) {
        qWarning("rendering %s failed: %s", qPrintable(mimeType), e.what());
    }
    return QByteArray();
}

QByteArray CKV2OleDataSource::Render(const QString& mimeType) const
{
    // Holding the shared pointer keeps the item alive until rendering returns.
    const std::shared_ptr<CKV2SrvrItem> item = m_item.lock();
    if (!item)
        return QByteArray();
    // Counts attempts, so a rendering that throws is included; cached types never get here.
    ++m_renderCount;
    if (mimeType == QLatin1String(CKV2Doc::ClipboardMimeType()))
        return item->RenderPrivateFormat();
    if (mimeType == QLatin1String(PictureMimeType))
        return item->RenderMetafile();
    if (mimeType == QLatin1String(BitmapMimeType))
        return item->RenderDib();
    if (mimeType == QLatin1String(TextMimeType))
        return item->RenderText();
    return QByteArray();
}
