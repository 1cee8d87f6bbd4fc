/*
 * Shows hatch patterns as a list of icons with their names. Each item owns a copy of its pattern
 * and remembers a slot in m_images, where the rendered sample is kept. The document must be set
 * before Rebuild, which empties the list and fills it from the document's pattern table;
 * AddPattern and UpdatePattern then change single items by the same steps of copying, rendering,
 * storing the image and setting the icon. Lookups go by row or by pattern id, with -1 standing for
 * none.
 */
#include "CHatchPatternListCtrl.h"

#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawingManager.h"
#include "GdiplusImage.h"
#include "HatchPatternBase.h"
#include "HatchPatternTable.h"

#include <QIcon>
#include <QImage>

#include <memory>

/// An item of the list: owns its pattern copy and knows its slot in the list's image list.
class CHatchPatternListCtrl::PatternItem : public QListWidgetItem {
public:
    // Takes ownership of the pattern, which must not be null because its name is read at once. The
    // index is just recorded; the icon appears with SetImage.
    PatternItem(HatchPatternBase* pattern, int imageIndex)
        : m_pattern(pattern)
        , m_imageIndex(imageIndex)
    {
        setText(ToQString(pattern->GetPatternName()));
    }
    ~PatternItem() override = default;
    PatternItem(const PatternItem&) = delete;
    PatternItem& operator=(const PatternItem&) = delete;

    const HatchPatternBase* GetPattern() const { return m_pattern.get(); }
    /// Takes the new copy and deletes the old one.
    void SetPattern(HatchPatternBase* pattern)
    {
        // Deletes the old copy, so the argument must be a different object from the one held.
        m_pattern.reset(pattern);
        setText(ToQString(pattern->GetPatternName()));
    }
    int GetImageIndex() const { return m_imageIndex; }
    void SetImage(int imageIndex, const std::vector<QPixmap>& images)
    {
        m_imageIndex = imageIndex;
        // A negative index removes the icon; any other must be a valid slot of the images passed
        // in.
        setIcon(imageIndex >= 0 ? QIcon(images[static_cast<size_t>(imageIndex)]) : QIcon());
    }

private:
    std::unique_ptr<HatchPatternBase> m_pattern;
    int m_imageIndex;
};

CHatchPatternListCtrl::CHatchPatternListCtrl(QWidget* parent)
    : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWrapping(true);
    setUniformItemSizes(true);
    setIconSize(QSize(m_iconWidth, m_iconHeight));
}

CHatchPatternListCtrl::~CHatchPatternListCtrl() = default;

// Only records the two values; the list shows the new document after the next Rebuild. The
// document is not owned and must outlive its use here.
void CHatchPatternListCtrl::SetDocument(const Draw2dDocument* document, long layerId)
{
    m_document = document;
    m_layerId = layerId;
}

// Refuses a size that is not positive and keeps the old one. A new size reaches the view and the
// existing samples with the next Rebuild.
int CHatchPatternListCtrl::SetIconSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    m_iconWidth = width;
    m_iconHeight = height;
    return 1;
}

// Gives null for a row outside the list, which the callers rely on instead of checking the range.
CHatchPatternListCtrl::PatternItem* CHatchPatternListCtrl::ItemAt(int index) const
{
    return dynamic_cast<PatternItem*>(item(index));
}

// Draws a sample of the pattern on white at the current icon size. Failure gives a null pixmap,
// which StoreImage turns into slot -1, so the item then shows its name alone.
QPixmap CHatchPatternListCtrl::RenderIcon(const HatchPatternBase* pattern) const
{
    std::unique_ptr<Gdiplus::Bitmap> bitmap(DrawingManager::CreateHatchPatternImage(m_document, pattern,
        m_layerId, nullptr, m_iconWidth, m_iconHeight, RGB(255, 255, 255)));
    if (!bitmap)
        return QPixmap();
    QImage image = bitmap->GetQImage();
    bitmap.reset();
    if (image.isNull())
        return QPixmap();
    // The sample is opaque: without its alpha channel the pixels pass to the pixmap as they are.
    image.convertTo(QImage::Format_RGB32);
    return QPixmap::fromImage(std::move(image));
}

// Overwrites an existing slot or adds a new one, and returns the slot used. With four images, slot
// 2 is replaced and gives 2, while slot -1 appends and gives 4. A null image changes nothing and
// gives -1.
int CHatchPatternListCtrl::StoreImage(const QPixmap& image, int slot)
{
    if (image.isNull())
        return -1;
    if (slot >= 0 && slot < static_cast<int>(m_images.size())) {
        m_images[static_cast<size_t>(slot)] = image;
        return slot;
    }
    m_images.push_back(image);
    return static_cast<int>(m_images.size()) - 1;
}

int CHatchPatternListCtrl::Rebuild()
{
    // Items and images are cleared together, because the items refer to images by position.
    // Without a document the list stays empty and the result is 0.
    clear();
    m_images.clear();
    setIconSize(QSize(m_iconWidth, m_iconHeight));
    if (m_document == nullptr)
        return 0;
    if (const HatchPatternTable* table = m_document->GetHatchPatternTable()) {
        const int count = table->GetHatchPatternCount();
        m_images.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const HatchPatternBase* pattern = table->GetHatchPatternByIndex(i);
            HatchPatternBase* copy = pattern != nullptr ? pattern->CopyObject() : nullptr;
            // A pattern that is missing or cannot be copied is left out, so later rows fall behind
            // the table's index: if entry 1 is skipped, entry 2 lands in row 1, as insertItem
            // appends when the row is past the end.
            if (copy == nullptr)
                continue;
            auto* entry = new PatternItem(copy, -1);
            entry->SetImage(StoreImage(RenderIcon(pattern), -1), m_images);
            // The list widget owns the item from here on and deletes it in clear().
            insertItem(i, entry);
        }
    }
    ArrangeIcons();
    return 1;
}

void CHatchPatternListCtrl::ArrangeIcons()
{
    // Room for the label under each icon.
    const int label = fontMetrics().height();
    // Adds a margin of 20 across and 10 down: an icon of 48 by 32 with a label 15 high gives cells
    // of 68 by 57.
    setGridSize(QSize(m_iconWidth + 20, m_iconHeight + label + 10));
}

// Appends a copy, so the caller keeps its own pattern. Returns the new row, or -1 when there is
// nothing to copy; a sample that fails to render does not stop the item from being added.
int CHatchPatternListCtrl::AddPattern(const HatchPatternBase* pattern)
{
    HatchPatternBase* copy = pattern != nullptr ? pattern->CopyObject() : nullptr;
    if (copy == nullptr)
        return -1;
    auto* entry = new PatternItem(copy, -1);
    entry->SetImage(StoreImage(RenderIcon(pattern), -1), m_images);
    addItem(entry);
    return count() - 1;
}

int CHatchPatternListCtrl::UpdatePattern(int index, const HatchPatternBase* pattern)
{
    PatternItem* entry = ItemAt(index);
    if (entry == nullptr || pattern == nullptr)
        return 0;
    // Copied before the old copy goes: the pattern may be the item's own.
    HatchPatternBase* copy = pattern->CopyObject();
    if (copy == nullptr)
        return 0;
    // Rendering still reads the pattern passed in, so it must come before SetPattern, which may
    // delete that very object. The item's slot is reused, so repeated updates do not make m_images
    // grow.
    entry->SetImage(StoreImage(RenderIcon(pattern), entry->GetImageIndex()), m_images);
    entry->SetPattern(copy);
    return 1;
}

// The pointer still belongs to the item and is good until that item is updated or removed.
const HatchPatternBase* CHatchPatternListCtrl::GetItemPattern(int index) const
{
    const PatternItem* entry = ItemAt(index);
    return entry != nullptr ? entry->GetPattern() : nullptr;
}

LONG CHatchPatternListCtrl::GetItemPatternId(int index) const
{
    const HatchPatternBase* pattern = GetItemPattern(index);
    return pattern != nullptr ? pattern->GetPatternID() : -1;
}

LONG CHatchPatternListCtrl::GetSelectedPatternId() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : GetItemPatternId(row(selected.first()));
}

// Selects the first item with the id and scrolls to it; 0 means that nothing matched and the
// selection is unchanged. An empty list gives 0 even for -1.
int CHatchPatternListCtrl::SelectPattern(LONG id)
{
    if (count() == 0)
        return 0;
    // The id -1 stands for no pattern, so it clears the selection and the current item and counts
    // as success.
    if (id == -1) {
        clearSelection();
        setCurrentItem(nullptr);
        return 1;
    }
    for (int i = 0; i < count(); ++i) {
        if (GetItemPatternId(i) != id)
            continue;
        setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(i));
        return 1;
    }
    return 0;
}

// The result -1 covers both a row outside the list and an item without an image.
int CHatchPatternListCtrl::GetItemImageIndex(int index) const
{
    const PatternItem* entry = ItemAt(index);
    return entry != nullptr ? entry->GetImageIndex() : -1;
}
