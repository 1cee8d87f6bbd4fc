// The icon list of the built-in hatch patterns.
#pragma once

#include "Mfc.h"

#include <QListWidget>
#include <QPixmap>

#include <vector>

/// An icon-view list of the 53 built-in hatch pattern types: item i is pattern type i, labelled
/// with its name, its image the type's hatch in the fore colour on the back colour at the list's
/// transparency, over white, framed by a 2-pixel black rectangle.
class CHatchStyleListCtrl : public QListWidget {
    Q_OBJECT
public:
    explicit CHatchStyleListCtrl(QWidget* parent = nullptr);
    ~CHatchStyleListCtrl() override;

    /// Builds the images and puts in the 53 items; 0 when the images cannot be made.
    int FillItems();
    /// 0-52 selects, focuses and shows that item (1); -1 does nothing (0); any other value
    /// clears the selection (1).
    int SelectStyle(int index);
    /// The first selected item, or -1.
    int GetSelectedStyle() const;

    /// Transparency 0 (opaque) to 1; outside that nothing changes and the result is 0.
    int SetColors(COLORREF back, COLORREF fore, float transparency);
    int SetBackColor(COLORREF color);
    int SetForeColor(COLORREF color);
    int SetTransparency(float transparency);
    /// Renders the images again and puts them on the items, the selection kept.
    void RefreshImages();

    COLORREF GetBackColor() const { return m_backColor; }
    COLORREF GetForeColor() const { return m_foreColor; }
    float GetTransparency() const { return m_transparency; }
    const std::vector<QPixmap>& GetImageList() const { return m_images; }
    static constexpr int kImageSize = 48;

    /// The image of one pattern type with the colours and transparency; a null image for a type
    /// outside 0-52.
    static QImage RenderStyleImage(int type, COLORREF back, COLORREF fore, float transparency);

private:
    bool BuildImageList(std::vector<QPixmap>& images) const;

    COLORREF m_backColor = 0x0000FF;
    COLORREF m_foreColor = 0x00FF00;
    float m_transparency = 0.0f;
    std::vector<QPixmap> m_images;
};
