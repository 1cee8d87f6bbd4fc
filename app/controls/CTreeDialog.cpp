/*
 * Runs a dialog that shows one property page at a time, picked from a tree. When the tree's
 * current item is about to change, the selection model first asks the page being left to let go;
 * if it agrees, its window is destroyed, the current item moves, and the selection signal creates
 * the new page's window. OK puts the same question to the selected page before the dialog closes.
 * The layout is computed from the page area's rectangle, so a page that enlarges this area moves
 * the tree, preview, buttons and dialog edge with it.
 */
#include "CTreeDialog.h"

#include "CDragTreeCtrl.h"
#include "CKV2PropertyPage.h"
#include "DialogHelp.h"
#include "DialogResources.h"
#include "DialogUnits.h"
#include "GdiplusImage.h"
#include "ImageTool.h"
#include "ProgramBitmaps.h"

#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// The platform's values of the markers; only compared, never followed.
QTreeWidgetItem* Marker(std::intptr_t value)
{
    return reinterpret_cast<QTreeWidgetItem*>(value);
}

const int kPageOffset = 5; // the page's window lies this far below the page area's top
const int kTreeGap = 10;   // between the tree's bottom and the preview's top
const int kButtonGap = 8;  // between the page area (and the extra height) and the buttons

// The page tree: as the platform's tree, a held button does not drag the selection along.
class PageTreeCtrl : public CDragTreeCtrl {
public:
    using CDragTreeCtrl::CDragTreeCtrl;

protected:
    // A move with the left button held ends here, and accepting it keeps it from going on to the
    // parent widget. Other moves reach the base class as usual.
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() & Qt::LeftButton) {
            event->accept();
            return;
        }
        CDragTreeCtrl::mouseMoveEvent(event);
    }
};

// Gives the tree a selection model of its own. QTreeWidget keeps its items' selected flags and
// sends itemSelectionChanged and currentItemChanged through connections to the model it made
// itself (Qt 6.4): the new model gets the same ones where the tree has those slots.
void AdoptSelectionModel(QTreeWidget* tree, QItemSelectionModel* model)
{
    QItemSelectionModel* standard = tree->selectionModel();
    tree->setSelectionModel(model);
    // The view does not delete a model it is given a replacement for. It goes after the switch, so
    // the tree never points to a deleted model, and its old connections go with it.
    delete standard;
    const QMetaObject& meta = QTreeWidget::staticMetaObject;
    // These slots are private to QTreeWidget, so they can be reached by name only. Looking them up
    // first skips the connection where the tree has no such slot. Without the signal they pass on,
    // OnSelChanged would not run.
    if (meta.indexOfSlot("_q_selectionChanged(QItemSelection,QItemSelection)") >= 0) {
        QObject::connect(model, SIGNAL(selectionChanged(QItemSelection,QItemSelection)), tree,
            SLOT(_q_selectionChanged(QItemSelection,QItemSelection)));
    }
    if (meta.indexOfSlot("_q_emitCurrentItemChanged(QModelIndex,QModelIndex)") >= 0) {
        QObject::connect(model, SIGNAL(currentChanged(QModelIndex,QModelIndex)), tree,
            SLOT(_q_emitCurrentItemChanged(QModelIndex,QModelIndex)));
    }
}

} // namespace

// Both values differ from null and from each other, which is all InsertPage needs to tell them
// apart. Neither may be dereferenced.
QTreeWidgetItem* const CTreeDialog::TVI_ROOT = Marker(-0x10000);
QTreeWidgetItem* const CTreeDialog::TVI_LAST = Marker(-0x0FFFE);

/// The tree's selection: it follows the current item, and the current item moves only when
/// the dialog lets it (the shown page lets go), so a refused change never happens at all.
class CTreeDialog::PageSelectionModel : public QItemSelectionModel {
public:
    // mayMove is asked before the current item goes to another row. It is more than a test: when
    // it returns true, the old page's window is already gone.
    PageSelectionModel(QAbstractItemModel* model, QObject* parent, std::function<bool()> mayMove)
        : QItemSelectionModel(model, parent)
        , m_mayMove(std::move(mayMove))
    {
    }

    using QItemSelectionModel::select;

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override
    {
        // Each move of the current item is a new attempt.
        m_refused = QPersistentModelIndex();
        MoveCurrent(index, command);
    }

    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override
    {
        // A tree's selected item is never taken away by the user.
        if (command & (Deselect | Toggle))
            return;
        const QModelIndexList indexes = selection.indexes();
        if ((command & Select) && !indexes.isEmpty()) {
            // Column 0 stands for the whole row, so that two cells of one row compare as the same
            // item.
            const QModelIndex target = indexes.front().siblingAtColumn(0);
            if (target != currentIndex().siblingAtColumn(0)) {
                // Another item goes through the current one, which asks first; a click asks
                // once, though the view selects after moving the current item.
                if (target != m_refused)
                    MoveCurrent(target, ClearAndSelect | Rows);
                // If the move was allowed, the base class made the item current and then called
                // select() again. That inner call finds the target equal to the current item and
                // goes on to the base, so nothing is left to do here.
                return;
            }
        }
        QItemSelectionModel::select(selection, command);
    }

private:
    void MoveCurrent(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
    {
        // An invalid index, which clears the current item, passes without a question and with the
        // caller's own command.
        if (index.isValid()) {
            // The row comparison must come first: m_mayMove destroys the page's window when it
            // agrees, so it must not run for a move within the same row.
            if (index.siblingAtColumn(0) != currentIndex().siblingAtColumn(0) && !m_mayMove()) {
                m_refused = index.siblingAtColumn(0);
                return;
            }
            // Whatever the caller asked for, even no selection change, the new current row becomes
            // the one selected row. Code that reads the current item can therefore take it for the
            // selection.
            command = ClearAndSelect | Rows;
        }
        QItemSelectionModel::setCurrentIndex(index, command);
    }

    std::function<bool()> m_mayMove;
    // Column 0 of the row refused last, invalid if there is none. A click on a refused item calls
    // setCurrentIndex, which notes the row here, and then select, which finds the same row and
    // returns without asking again. The index is persistent so that it follows its row when others
    // are inserted or removed.
    QPersistentModelIndex m_refused;
};

/// The preview picture, drawn at its own size in the middle of the area.
class CTreeDialog::PreviewArea : public QFrame {
public:
    explicit PreviewArea(CTreeDialog* dialog)
        : QFrame(dialog)
        , m_dialog(dialog)
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The frame is drawn first; the picture is then clipped to the contents rectangle, so it
        // cannot cover the border.
        QFrame::paintEvent(event);
        const Gdiplus::Image* image = m_dialog->HasPreview() ? m_dialog->GetPreviewImage() : nullptr;
        if (image == nullptr)
            return;
        const QImage& picture = image->GetQImage();
        const QRect area = contentsRect();
        QPainter painter(this);
        painter.setClipRect(area);
        // A picture larger than the area gets a negative offset and loses the same amount on both
        // sides: for an area 100 wide and a picture 140 wide, x starts 20 pixels left of the area
        // and the clip cuts 20 pixels at each edge.
        painter.drawImage(area.x() + (area.width() - picture.width()) / 2,
            area.y() + (area.height() - picture.height()) / 2, picture);
    }

private:
    CTreeDialog* m_dialog;
};

CTreeDialog::CTreeDialog(QWidget* parent, BOOL preview)
    : QDialog(parent)
    , m_preview(preview)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QString());
    // The font has to be set before the units are made, since they turn template units into pixels
    // by this font.
    setFont(DialogUnits::DialogFont(font()));
    const DialogUnits units(font());
    const DialogResource* resource = FindDialogResource(IDD);
    // Names a control by its id and places it from the template row with that id. Without a
    // resource or a row the control keeps its default geometry.
    auto place = [&](QWidget* control, UINT id) {
        control->setObjectName(QString::number(id));
        if (const DialogControlResource* row = resource ? resource->FindControl(id) : nullptr)
            control->setGeometry(units.Rect(row->x, row->y, row->width, row->height));
    };

    // Created in the template's tab order.
    m_tree = new PageTreeCtrl(this);
    place(m_tree, IdPageTree);
    m_tree->SetControlId(IdPageTree);
    m_tree->setHeaderHidden(true);
    m_tree->SetLinesAtRoot(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // The model calls this before it moves, so currentItem() is still the item being left.
    m_selection = new PageSelectionModel(m_tree->model(), m_tree, [this] { return OnSelChanging(m_tree->currentItem()); });
    AdoptSelectionModel(m_tree, m_selection);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &CTreeDialog::OnSelChanged);

    m_previewArea = new PreviewArea(this);
    place(m_previewArea, IdPreview);
    m_previewArea->hide();

    m_pageArea = new QGroupBox(this);
    place(m_pageArea, IdPageArea);
    // The group box stays hidden in this code; its geometry is what counts, as the rectangle that
    // pages and layout go by.
    m_pageArea->hide();

    m_help = new QPushButton(this);
    place(m_help, IdHelp);
    m_help->setIcon(HelpButtonIcon());
    // In a QDialog a push button is auto-default unless told otherwise and takes over Enter while
    // it has the focus. Switching this off here and for キャンセル leaves Enter to OK.
    m_help->setAutoDefault(false);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    place(m_ok, IdOk);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QString::fromUtf8("キャンセル"), this);
    place(m_cancel, IdCancel);
    m_cancel->setAutoDefault(false);

    m_separator = new QFrame(this);
    m_separator->setObjectName(QString::number(IdSeparator));
    m_separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    // A placeholder size; LayoutDialog gives the line its real place.
    m_separator->setGeometry(0, 0, 1, 1);
    m_separator->hide();

    connect(m_ok, &QPushButton::clicked, this, &CTreeDialog::accept);
    // Cancel goes straight to QDialog::reject, so the page is not asked and cannot hold the dialog
    // open.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, &CTreeDialog::OnHelp);
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(helpKey, &QShortcut::activated, this, &CTreeDialog::OnHelp);

    if (resource)
        setFixedSize(units.Size(resource->width, resource->height));
}

CTreeDialog::~CTreeDialog() = default;

BOOL CTreeDialog::OnInitDialog()
{
    // Marks the work as done, so that showEvent does not run it again if it was called earlier. An
    // override that left out the base call would run at each show.
    m_initialized = true;
    m_previewArea->setVisible(m_preview);
    m_separator->show();
    return TRUE;
}

void CTreeDialog::showEvent(QShowEvent* event)
{
    // The call is virtual and comes before the base handler, so a derived dialog has inserted its
    // pages before the show event is handled.
    if (!m_initialized)
        OnInitDialog();
    QDialog::showEvent(event);
}

QTreeWidgetItem* CTreeDialog::InsertPage(CKV2PropertyPage* page, const QString& text, int image, int selectedImage,
    QTreeWidgetItem* parent, QTreeWidgetItem* insertAfter, BOOL fit)
{
    // The marker is turned into null before anything uses the parent; from here on null means the
    // top level.
    if (parent == TVI_ROOT)
        parent = nullptr;
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    // Stored as a plain void pointer, which QVariant can hold without registering a type.
    // GetItemPage casts it back to the same class, so the two must change together.
    item->setData(0, PageRole, QVariant::fromValue(static_cast<void*>(page)));
    item->setData(0, ImageRole, image);
    item->setData(0, SelectedImageRole, selectedImage);
    m_tree->PrepareItem(item);
    const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
    int index = count;
    if (insertAfter != nullptr && insertAfter != TVI_LAST) {
        const int after = parent ? parent->indexOfChild(insertAfter) : m_tree->indexOfTopLevelItem(insertAfter);
        // With four siblings and insertAfter at index 1 the new item gets index 2. An item that is
        // not a child of this parent is not found (-1), and the new one goes to the end.
        if (after >= 0)
            index = after + 1;
    }
    if (parent)
        parent->insertChild(index, item);
    else
        m_tree->insertTopLevelItem(index, item);
    if (fit && page)
        FitPageArea(page);
    return item;
}

CKV2PropertyPage* CTreeDialog::GetItemPage(const QTreeWidgetItem* item)
{
    return item ? static_cast<CKV2PropertyPage*>(item->data(0, PageRole).value<void*>()) : nullptr;
}

CKV2PropertyPage* CTreeDialog::GetSelectedPage() const
{
    return GetItemPage(m_tree->currentItem());
}

QTreeWidgetItem* CTreeDialog::FindPageItem(const CKV2PropertyPage* page) const
{
    if (page == nullptr)
        return nullptr;
    // In an empty tree topLevelItem(0) is null and the loop does not start.
    for (QTreeWidgetItem* item = m_tree->topLevelItem(0); item; item = m_tree->GetNextItemInOrder(item)) {
        if (GetItemPage(item) == page)
            return item;
    }
    return nullptr;
}

BOOL CTreeDialog::SelectPage(CKV2PropertyPage* page)
{
    QTreeWidgetItem* item = FindPageItem(page);
    if (item == nullptr)
        return 0;
    // This goes through PageSelectionModel, so the old page has been asked and, if it agreed, the
    // new one shown by the time the call returns.
    m_tree->setCurrentItem(item);
    return 1;
}

// An item without a page, or no current item at all, lets the selection move freely. That is how
// the first selection gets through.
bool CTreeDialog::OnSelChanging(QTreeWidgetItem* selected)
{
    CKV2PropertyPage* page = GetItemPage(selected);
    if (page == nullptr)
        return true;
    // An exception from the page counts as a refusal and stops here instead of passing through
    // Qt's event handling.
    try {
        if (!page->OnKillActive())
            return false;
    } catch (...) {
        qWarning("page refused to let go");
        return false;
    }
    // The window may go only after the page has agreed, as a refusing page must stay usable.
    // m_shownPage still names this page until ShowPage records another.
    page->DestroyWindow();
    return true;
}

void CTreeDialog::OnSelChanged()
{
    CKV2PropertyPage* page = GetItemPage(m_tree->currentItem());
    // A page that already has a window is on display, so a repeated signal does not create it
    // twice.
    if (page == nullptr || page->GetSafeWindow() != nullptr)
        return;
    if (ShowPage(page)) {
        // Tab goes from the tree into the page's controls, then on as before.
        QWidget* window = page->GetSafeWindow();
        // The controls are collected before any order is set, because setTabOrder relinks the very
        // chain being walked. With a and b in the page the result is tree, a, b.
        std::vector<QWidget*> controls;
        for (QWidget* next = window->nextInFocusChain(); next != window && window->isAncestorOf(next);
             next = next->nextInFocusChain())
            controls.push_back(next);
        QWidget* previous = m_tree;
        for (QWidget* control : controls) {
            QWidget::setTabOrder(previous, control);
            previous = control;
        }
    }
    m_helpTemplateId = page->GetTemplateId();
}

BOOL CTreeDialog::ShowPage(CKV2PropertyPage* page)
{
    if (page == nullptr || !page->CreatePage(this))
        return 0;
    QWidget* window = page->GetSafeWindow();
    const QRect area = GetPageAreaRect();
    // The area is in the dialog's client coordinates and the page's window lies in the dialog, so
    // the position needs no conversion.
    window->move(area.x(), area.y() + kPageOffset);
    window->show();
    m_shownPage = page;
    return 1;
}

QRect CTreeDialog::GetPageAreaRect() const
{
    return m_pageArea->geometry().normalized();
}

void CTreeDialog::FitPageArea(CKV2PropertyPage* page)
{
    QRect area = GetPageAreaRect();
    const QSize needed = DialogUnits(font()).Size(page->GetTemplateSize());
    if (area.height() >= needed.height() && area.width() >= needed.width())
        return;
    // Each direction grows by itself and neither shrinks: an area of 300 x 200 and a need of 280 x
    // 240 give 300 x 240.
    area.setSize(area.size().expandedTo(needed));
    m_pageArea->setGeometry(area);
    LayoutDialog();
}

// Everything is derived from the page area, the extra height and sizes this method leaves alone,
// so calling it again without a change gives the same layout.
void CTreeDialog::LayoutDialog()
{
    // Right and bottom edges below are exclusive, as the platform's rectangles have them.
    const QRect area = GetPageAreaRect();
    const int areaBottom = area.y() + area.height();
    const int areaRight = area.x() + area.width();
    // SetExtraHeight only stores the number; it takes effect here, at the next layout.
    const int extra = m_extraHeight;

    QRect tree = m_tree->geometry();
    int treeBottom = areaBottom;
    if (m_preview) {
        QRect preview = m_previewArea->geometry();
        // The preview's bottom meets the page area's bottom plus the extra height. With areaBottom
        // 300, extra 20 and a preview 100 high, its top is at 220 and the tree ends at 210.
        preview.moveTop(areaBottom + extra - preview.height());
        m_previewArea->setGeometry(preview);
        treeBottom = preview.y() - kTreeGap;
    }
    // The limit keeps the height from going negative when the preview leaves the tree no room.
    tree.setHeight(std::max(0, treeBottom - tree.y()));
    m_tree->setGeometry(tree);

    const int separatorY = m_preview ? areaBottom + extra - 2 : treeBottom - 2;
    // The line starts 3 pixels left of the page area and ends 4 pixels right of it, hence the 7.
    m_separator->setGeometry(area.x() - 3, separatorY, area.width() + 7, 2);

    QRect help = m_help->geometry();
    help.moveTop(areaBottom + extra + kButtonGap);
    m_help->setGeometry(help);
    const int buttonWidth = m_cancel->width();
    // The buttons are set from the right: with areaRight 500 and a width of 80, キャンセル starts at
    // 420 and OK at 332. Both take the width of キャンセル and the height of the help button.
    const QRect cancel(areaRight - buttonWidth, help.y(), buttonWidth, help.height());
    m_cancel->setGeometry(cancel);
    m_ok->setGeometry(cancel.x() - kButtonGap - buttonWidth, help.y(), buttonWidth, help.height());

    // The tree's left distance serves as the right and bottom margin too.
    const int margin = tree.x();
    setFixedSize(cancel.x() + cancel.width() + margin + 2, cancel.y() + cancel.height() + margin);
}

void CTreeDialog::SetPreviewImage(Gdiplus::Image* image)
{
    if (!m_preview)
        return;
    // The dialog owns the copy, and the caller keeps its own image. The copy is made before reset
    // deletes the old picture, so passing the kept image itself works.
    m_previewImage.reset(image ? ImageTool::CloneImage(image) : nullptr);
    repaint();
}

QWidget* CTreeDialog::GetPreviewArea() const
{
    return m_previewArea;
}

QSize CTreeDialog::GetPreviewSize() const
{
    return m_previewArea->size();
}

void CTreeDialog::OnOK()
{
    CKV2PropertyPage* page = GetSelectedPage();
    if (page != nullptr) {
        bool released = false;
        try {
            released = page->OnKillActive();
        } catch (...) {
            qWarning("page refused to let go");
        }
        if (!released)
            return;
    }
    // The base method is called by name: accept() is overridden to call OnOK and would recurse
    // without end.
    QDialog::accept();
}

// Sends each accept, from the OK button or from code, through the virtual OnOK, so a page's
// refusal and a derived dialog's override both take effect.
void CTreeDialog::accept()
{
    OnOK();
}

void CTreeDialog::OnHelp()
{
    OpenDialogHelp(m_helpTemplateId);
}
