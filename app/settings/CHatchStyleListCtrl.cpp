/*
 * Shows the built-in hatch patterns as a grid of icons, one item per pattern, drawn in the current
 * colours and transparency. Filling the list and changing a colour both go through the same
 * rendering of a complete image set, which replaces the old one only if every image succeeded.
 * Filling creates the items; later colour changes swap just their icons. Row numbers equal pattern
 * type numbers, so selecting and reading a style need no lookup table.
 */
#include "CHatchStyleListCtrl.h"

#include "GdiplusImage.h"
#include "GraphicManager.h"
#include "Graphics.h"
#include "HatchBrush.h"
#include "HatchSetting.h"
#include "Pen.h"

#include <QFontMetrics>

namespace {

Gdiplus::Color WithAlpha(COLORREF color, BYTE alpha)
{
    return Gdiplus::Color(alpha, GetRValue(color), GetGValue(color), GetBValue(color));
}

// Both ends are allowed; NaN fails the comparisons and is refused too.
bool IsTransparency(float value)
{
    return value >= 0.0f && value <= 1.0f;
}

} // namespace

CHatchStyleListCtrl::CHatchStyleListCtrl(QWidget* parent)
    : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(kImageSize, kImageSize));
}

CHatchStyleListCtrl::~CHatchStyleListCtrl() = default;

// Returns a null image for a type outside the pattern table, which BuildImageList takes as
// failure.
QImage CHatchStyleListCtrl::RenderStyleImage(int type, COLORREF back, COLORREF fore, float transparency)
{
    if (type < 0 || type >= HatchSetting::GetPatternSize())
        return {};
    // Transparency is the reverse of alpha, and the cast drops the fraction: 0 gives 255, 0.5
    // gives 127 (from 127.5), 1 gives 0.
    const auto alpha = static_cast<BYTE>((1.0f - transparency) * 255.0f);
    Gdiplus::Bitmap bitmap(kImageSize, kImageSize, Gdiplus::PixelFormat32bppARGB);
    {
        Gdiplus::Graphics graphics(&bitmap);
        // The opaque white ground is what a translucent hatch blends with, so higher transparency
        // looks paler.
        graphics.Clear(Gdiplus::Color(255, 255, 255, 255));
        Gdiplus::HatchBrush brush(GraphicManager::ConvertToGdiPlusHatchStyle(static_cast<HatchPatternType>(type)),
            WithAlpha(fore, alpha), WithAlpha(back, alpha));
        graphics.FillRectangle(&brush, 0.0f, 0.0f, static_cast<float>(kImageSize), static_cast<float>(kImageSize));
        Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 0), 2.0f);
        graphics.DrawRectangle(&pen, 0.0f, 0.0f, static_cast<float>(kImageSize), static_cast<float>(kImageSize));
    }
    return bitmap.GetQImage();
}

bool CHatchStyleListCtrl::BuildImageList(std::vector<QPixmap>& images) const
{
    images.clear();
    const int count = HatchSetting::GetPatternSize();
    images.reserve(static_cast<size_t>(count));
    for (int type = 0; type < count; ++type) {
        QImage image = RenderStyleImage(type, m_backColor, m_foreColor, m_transparency);
        if (image.isNull())
            return false;
        images.push_back(QPixmap::fromImage(std::move(image)));
    }
    return true;
}

int CHatchStyleListCtrl::FillItems()
{
    std::vector<QPixmap> images;
    // Rendering comes before clear(), so a failure returns 0 with the existing items untouched.
    if (!BuildImageList(images))
        return 0;
    clear();
    m_images = std::move(images);
    for (int type = 0; type < static_cast<int>(m_images.size()); ++type) {
        auto* item = new QListWidgetItem(QIcon(m_images[static_cast<size_t>(type)]),
            ToQString(HatchSetting::GetPatternName(static_cast<HatchPatternType>(type))));
        addItem(item);
    }
    const int label = fontMetrics().height();
    // The cell leaves room for one line of text under the icon: a font height of 16 gives a cell
    // kImageSize + 26 high.
    setGridSize(QSize(kImageSize + 20, label + kImageSize + 10));
    doItemsLayout();
    return 1;
}

// An index of -1 changes nothing and returns 0, whereas any other index outside the rows clears
// the selection and returns 1.
int CHatchStyleListCtrl::SelectStyle(int index)
{
    if (index == -1)
        return 0;
    if (index >= 0 && index < count()) {
        QListWidgetItem* target = item(index);
        setCurrentItem(target);
        target->setSelected(true);
        scrollToItem(target);
        return 1;
    }
    clearSelection();
    return 1;
}

// Gives the lowest selected row, or -1 when nothing is selected.
int CHatchStyleListCtrl::GetSelectedStyle() const
{
    int first = -1;
    for (QListWidgetItem* selected : selectedItems()) {
        const int index = row(selected);
        if (first < 0 || index < first)
            first = index;
    }
    return first;
}

// Sets all three values with a single redraw; a transparency outside 0 to 1 returns 0 before any
// of them is stored.
int CHatchStyleListCtrl::SetColors(COLORREF back, COLORREF fore, float transparency)
{
    if (!IsTransparency(transparency))
        return 0;
    m_backColor = back;
    m_foreColor = fore;
    m_transparency = transparency;
    RefreshImages();
    return 1;
}

int CHatchStyleListCtrl::SetBackColor(COLORREF color)
{
    m_backColor = color;
    RefreshImages();
    return 1;
}

int CHatchStyleListCtrl::SetForeColor(COLORREF color)
{
    m_foreColor = color;
    RefreshImages();
    return 1;
}

int CHatchStyleListCtrl::SetTransparency(float transparency)
{
    if (!IsTransparency(transparency))
        return 0;
    m_transparency = transparency;
    RefreshImages();
    return 1;
}

// Before FillItems has run there are no items, so only the stored images change.
void CHatchStyleListCtrl::RefreshImages()
{
    std::vector<QPixmap> images;
    if (!BuildImageList(images))
        return;
    m_images = std::move(images);
    // Icons only: the items, and so the selection, stay.
    for (int i = 0; i < count() && i < static_cast<int>(m_images.size()); ++i)
        item(i)->setIcon(QIcon(m_images[static_cast<size_t>(i)]));
}
