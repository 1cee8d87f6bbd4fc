// The large picture the layer and drawing table views show in their enlarged display.
#pragma once

#include "Mfc.h"

#include <QImage>
#include <QWidget>

#include <vector>

class Draw2dDocument;

/// Shows a picture of some rows' features centred on a pale ground, framed grey, in the
/// thumbnail range of the view. The picture is rendered at the first paint after any change
/// and kept until the next one; what it shows comes from RenderPicture.
class PanePreviewWnd : public QWidget {
    Q_OBJECT
public:
    enum : int {
        Margin = 10,
    };

    ~PanePreviewWnd() override;

    void SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }
    /// 0 paper, 1 all features, 2 the shown rows' features.
    void SetRange(int range);
    int GetRange() const { return m_range; }
    /// Drops the picture.
    void Refresh();
    bool HasImage() const { return !m_image.isNull(); }
    /// Shows the rows' ids (idOf gives a row's id); with no row, the focused row's id, or -1
    /// (no row) without one.
    template <class IdOf>
    void ShowSelection(const std::vector<int>& rows, int focusedRow, IdOf idOf)
    {
        CDWordArray ids;
        if (rows.empty())
            ids.Add(static_cast<DWORD>(focusedRow >= 0 ? idOf(focusedRow) : -1));
        for (int row : rows)
            ids.Add(static_cast<DWORD>(idOf(row)));
        ShowIds(ids);
    }

protected:
    /// frameWindow: the window's own edge is framed too, not only the picture.
    PanePreviewWnd(int controlId, bool frameWindow, QWidget* parent);

    /// The ids the picture shows (an id of -1 stands for no row).
    const CDWordArray& GetShownIds() const { return m_ids; }
    void ShowIds(const CDWordArray& ids);
    /// Drops the picture and repaints.
    void Drop();
    /// The picture of the shown ids in width × height (range type 0 all, 1 paper, 2 the rows'
    /// features); a null image when nothing can be drawn.
    virtual QImage RenderPicture(int rangeType, int width, int height) = 0;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Draw2dDocument* m_document = nullptr;
    CDWordArray m_ids;
    int m_range = 0;
    bool m_frameWindow = false;
    QImage m_image;
    bool m_imageValid = false;
};
