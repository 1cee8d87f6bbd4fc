// A passive embedded object: what a container keeps of an object it cannot run. The
// object's stored bytes and its cached picture pass through load and save unchanged, and
// nothing is ever activated.
#pragma once

#include "Object.h"

#include <memory>
#include <vector>

class COleDocument;

// What a running object tells its container (the code of COleClientItem::OnChange).
enum OLE_NOTIFICATION : int {
    OLE_CHANGED = 0,
    OLE_SAVED = 1,
    OLE_CLOSED = 2,
    OLE_RENAMED = 3,
    OLE_CHANGED_STATE = 4,
    OLE_CHANGED_ASPECT = 5,
};

namespace Gdiplus {
class Graphics;
struct RectF;
} // namespace Gdiplus

/// An embedded object of a document: its stored bytes, its cached picture (PNG or SVG
/// bytes, drawn in its place) and its cached extent in 0.01 mm.
class COleClientItem : public CObject {
    DECLARE_DYNAMIC(COleClientItem)
public:
    /// With a document given, the item is added to its list.
    explicit COleClientItem(COleDocument* pContainerDoc = nullptr);
    /// Unlists the item from its document.
    ~COleClientItem() override;
    COleClientItem(const COleClientItem&) = delete;
    COleClientItem& operator=(const COleClientItem&) = delete;

    COleDocument* GetDocument() const { return m_pDocument; }

    // The states of an item. A passive item is loaded (with stored bytes, or with a picture
    // alone: a static object) or empty; it is never open or active here.
    enum ItemState {
        emptyState = 0,
        loadedState = 1,
        openState = 2,
        activeState = 3,
        activeUIState = 4,
    };
    UINT GetItemState() const { return m_storedData.empty() && m_picture.empty() ? emptyState : loadedState; }
    /// Whether the object is being edited in place: never, as no object runs.
    BOOL IsInPlaceActive() const { return FALSE; }
    /// A change of the object (for OLE_CHANGED_STATE the parameter is the new state); the base
    /// does nothing. No running object raises it here.
    virtual void OnChange(OLE_NOTIFICATION nCode, DWORD dwParam);

    /// Drops the object (stored bytes, picture and extent); with bAutoDelete the item is
    /// also unlisted and freed.
    virtual void Delete(BOOL bAutoDelete = TRUE);

    /// Makes this empty item a copy of the source's object: its stored bytes, cached picture
    /// and cached extent; the item stays passive and keeps its own document. FALSE, and
    /// nothing taken, for no source, the item itself, a source that holds no object, or an
    /// item that holds one already.
    BOOL CreateCloneFrom(const COleClientItem* pSrcItem);

    /// The record: a marker and a version, then the stored bytes, the picture and the extent,
    /// each after its count. A record without the marker raises CArchiveException. An item
    /// read without a document joins the archive's document, when that is a COleDocument.
    void Serialize(CArchive& ar) override;

    const std::vector<BYTE>& GetStoredData() const { return m_storedData; }
    void SetStoredData(const std::vector<BYTE>& data) { m_storedData = data; }
    const std::vector<BYTE>& GetCachedPicture() const { return m_picture; }
    void SetCachedPicture(const std::vector<BYTE>& picture);

    /// Draws the cached picture (PNG or SVG) into the rectangle, in the graphics' world
    /// coordinates. FALSE without a picture or for one that cannot be read.
    BOOL Draw(Gdiplus::Graphics* graphics, const Gdiplus::RectF& bounds);

    /// FALSE when the object has no cached extent.
    BOOL GetCachedExtent(SIZE* pSize) const;
    void SetCachedExtent(const SIZE& size);
    void ClearCachedExtent() { m_hasExtent = false; }

    // Bounds of a record read from a file.
    static constexpr ULONGLONG MaxDataSize = 1ull << 30;

private:
    friend class COleDocument;
    struct DecodedPicture;

    // The cached picture decoded on first drawing; dropped when the picture changes.
    const DecodedPicture* GetDecodedPicture();

    COleDocument* m_pDocument = nullptr;
    std::vector<BYTE> m_storedData;
    std::vector<BYTE> m_picture;
    SIZE m_extent;
    bool m_hasExtent = false;
    std::unique_ptr<DecodedPicture> m_decoded;
};
