// A document's component definitions as thumbnails or as a list.
#pragma once

#include "Mfc.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPixmap>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class Draw2dDocument;

/// The rows of a component list: one per definition, sorted by name (letter case ignored),
/// each with its definition id; the images come from the owner's renderer on demand.
class DrawComponentListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum : int {
        DefineIdRole = Qt::UserRole + 1,
    };

    explicit DrawComponentListModel(QObject* parent = nullptr);
    ~DrawComponentListModel() override;

    /// Gives the image of a definition id (a null pixmap for none).
    void SetImageSource(std::function<QPixmap(long)> source) { m_images = std::move(source); }
    /// Gets a typed name; the model keeps the row's text as it is.
    void SetRenameHandler(std::function<void(long, const QString&)> handler) { m_rename = std::move(handler); }

    /// Every definition of the document, sorted; empty without one.
    void Fill(const Draw2dDocument* document);
    void Clear();
    /// The row of the new definition in its sorted place: its row, or -1 when it has one.
    int Insert(long defineId, const QString& name);
    /// Takes the definition's row out: the row it had, or -1.
    int Remove(long defineId);
    /// Gives the row the name and moves it to its sorted place: its new row, or -1.
    int Rename(long defineId, const QString& name);
    /// The row of the definition id, or -1.
    int RowOf(long defineId) const;
    /// The definition id of the row, or -1.
    long IdAt(int row) const;
    int GetCount() const { return static_cast<int>(m_rows.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Row {
        long id;
        QString name;
    };
    int SortedRow(const QString& name, long id, int skip) const;

    std::vector<Row> m_rows;
    std::function<QPixmap(long)> m_images;
    std::function<void(long, const QString&)> m_rename;
};

/// Shows a document's component definitions as 48 × 48 thumbnails (the icon view) or as a
/// list with 16 × 16 images. Each image is rendered when an item is first drawn at a size and
/// kept until RedrawAllItems (a change of a table the pictures use) or a switch of the view.
class CDrawComponentThumbnailListCtrl : public QListView {
    Q_OBJECT
public:
    enum : int {
        ThumbnailSize = 48,
        SmallImageSize = 16,
    };

    explicit CDrawComponentThumbnailListCtrl(QWidget* parent = nullptr);
    ~CDrawComponentThumbnailListCtrl() override;

    /// Stores the document and fills the list with its definitions.
    void SetDocument(const Draw2dDocument* document);
    const Draw2dDocument* GetDocument() const { return m_document; }
    /// Empties and fills the list again from the document.
    void Refill();
    /// true: the icon view with thumbnails; false: the list view.
    void SetLargeIcons(bool large);
    bool IsLargeIcons() const { return m_large; }
    /// Forgets every image: the items are drawn, and rendered, again.
    void RedrawAllItems();

    DrawComponentListModel* GetModel() const { return m_model; }
    /// The selected definition id, or -1.
    long GetSelectedId() const;
    /// Selects the definition's item and scrolls it into view: 1, or 0 without one.
    int SelectDefine(long defineId);
    /// Selects the item of the row (clamped to the list); nothing in an empty list.
    void SelectRow(int row);
    /// How many images were rendered so far.
    int GetRenderCount() const { return m_renders; }

protected:
    /// The image of the definition at the view's size: rendered once and kept.
    QPixmap ImageOf(long defineId);

private:
    const Draw2dDocument* m_document = nullptr;
    DrawComponentListModel* m_model = nullptr;
    bool m_large = true;
    std::map<std::pair<long, int>, QPixmap> m_images;
    int m_renders = 0;
};

/// The component bar's list: label editing, the context menu (resource 202) and keys. Its
/// commands go to the command sender: a double click sends 34434, Delete 34429 and F2 34430
/// (those two posted); the context menu's choice is sent as it stands.
class CDrawComponentListCtrl : public CDrawComponentThumbnailListCtrl {
    Q_OBJECT
public:
    enum : int {
        ListId = 1040,
    };

    explicit CDrawComponentListCtrl(QWidget* parent = nullptr);
    ~CDrawComponentListCtrl() override;

    /// Where the list's commands go.
    void SetCommandSender(std::function<void(UINT)> sender) { m_send = std::move(sender); }
    /// The update handler that enables the context menu's entries.
    void SetUpdateHandler(std::function<bool(struct CCmdUI&)> update) { m_update = std::move(update); }
    /// Opens the selected item's label editor: 1, or 0 without a selected item.
    int EditSelectedLabel();
    /// The open label editor, or null.
    QWidget* GetEditControl() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Post(UINT id);

    std::function<void(UINT)> m_send;
    std::function<bool(struct CCmdUI&)> m_update;
};
