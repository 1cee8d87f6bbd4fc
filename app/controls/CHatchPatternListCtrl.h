// The icon list of a document's user-defined hatch patterns.
#pragma once

#include "Mfc.h"

#include <QListWidget>
#include <QPixmap>

#include <vector>

class Draw2dDocument;
class HatchPatternBase;

/// An icon-view list of the document's user hatch patterns: each item shows a rendered sample of
/// its pattern, labelled with the pattern's name, and owns a copy of the pattern. The hatch pattern
/// dialog and the hatch setting page show, add, replace and pick patterns by id through it.
class CHatchPatternListCtrl : public QListWidget {
    Q_OBJECT
public:
    explicit CHatchPatternListCtrl(QWidget* parent = nullptr);
    ~CHatchPatternListCtrl() override;

    /// The document whose pattern table and styles are used, and the layer whose by-layer styles
    /// the samples take (neither owned).
    void SetDocument(const Draw2dDocument* document, long layerId);
    /// Size of each rendered sample, from the next Rebuild on; 0 when either is not positive.
    int SetIconSize(int width, int height);
    int GetIconWidth() const { return m_iconWidth; }
    int GetIconHeight() const { return m_iconHeight; }

    /// Empties the list and fills it from the document's pattern table in table order; 0 without
    /// a document.
    int Rebuild();
    /// Appends an item for a copy of the pattern; its index, or -1 for a pattern that cannot be
    /// copied.
    int AddPattern(const HatchPatternBase* pattern);
    /// Renders the pattern into the item's image slot (a new slot when it had none) and replaces
    /// the item's label and copy; the pattern may be the item's own. 0 for an item not in the list.
    int UpdatePattern(int index, const HatchPatternBase* pattern);

    /// The item's pattern copy, or null.
    const HatchPatternBase* GetItemPattern(int index) const;
    /// The pattern id of the item, or -1.
    LONG GetItemPatternId(int index) const;
    /// The pattern id of the selected item, or -1 when nothing is selected.
    LONG GetSelectedPatternId() const;
    /// -1 clears the selection and focus; another id selects, focuses and shows the first item of
    /// that id. 0 for an empty list or an id not found.
    int SelectPattern(LONG id);

    /// The item's slot in the image list, or -1 for an item without image.
    int GetItemImageIndex(int index) const;
    /// The images of the items, by slot.
    const std::vector<QPixmap>& GetImageList() const { return m_images; }

private:
    class PatternItem;
    PatternItem* ItemAt(int index) const;
    /// A sample of the pattern on white, or a null pixmap when it cannot be rendered.
    QPixmap RenderIcon(const HatchPatternBase* pattern) const;
    /// Puts the image into the slot (appending when slot is -1); the slot used, or -1 for no image.
    int StoreImage(const QPixmap& image, int slot);
    void ArrangeIcons();

    const Draw2dDocument* m_document = nullptr;
    long m_layerId = -1;
    std::vector<QPixmap> m_images;
    int m_iconWidth = 64;
    int m_iconHeight = 64;
};
