/*
 * Builds a tabbed dialog that edits a selection filter, with one page each for figure kinds,
 * layers, partial drawings, colours, line types and line widths. The caller copies a filter and a
 * document into the sheet, and each page turns its part of the filter into check marks the first
 * time it is shown. Checking a row makes the page emit a signal, and the sheet answers by marking
 * or unmarking that page's tab. On OK the sheet asks every page to write its checks back to its
 * own filter copy, which the caller then collects. Filter and document have to be set before a
 * page is shown, because its rows are built just once.
 */
#include "CFeatureSelectionPropertySheet.h"

#include "CDrawingTreeCtrl.h"
#include "CLayerTreeCtrl.h"
#include "ColorFeatureTable.h"
#include "Cp932.h"
#include "DialogHelp.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "OwnerDrawItems.h"
#include "ProgramBitmaps.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <TColStd_MapIteratorOfMapOfInteger.hxx>
#include <TColStd_MapOfInteger.hxx>

#include <algorithm>

namespace {

// The literals handed in here must be UTF-8, since the bytes are converted as such whatever the
// system code page is.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// One row of the figure page: its label and the filter bits it stands for. A mask may hold several
// bits, so one check box can switch a whole family of types.
struct FeatureKind {
    const char* text;
    unsigned long mask;
};

// The position in this table is the number stored with each row, and GetKindMask turns it back
// into bits. Table order is therefore also display order.
const FeatureKind kFeatureKinds[] = {
    {"点", 0x1},
    {"線", 0x2},
    {"連続線", 0x4},
    {"無限線/半無限線", 0xC00},
    {"曲線", 0x100},
    {"円/円弧", 0x18},
    {"楕円/楕円弧", 0x60},
    {"文字", 0x200},
    {"引き出し線", 0x2000},
    {"バルーン", 0x4000},
    {"寸法", 0x7E0000},
    {"ハッチング", 0x8000},
    {"作図グループ", 0x800000},
    {"作図部品", 0x1000000},
    {"イメージ", 0x2000000},
    {"オブジェクト", 0x4000000},
};

// The numbers of a usage map, ascending.
std::vector<int> Sorted(const TColStd_MapOfInteger& numbers)
{
    // The map iterates in hash order, so the numbers are copied out and sorted to give the pages a
    // stable ascending row order.
    std::vector<int> sorted;
    sorted.reserve(static_cast<size_t>(numbers.Extent()));
    for (TColStd_MapIteratorOfMapOfInteger it(numbers); it.More(); it.Next())
        sorted.push_back(it.Key());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The object name set here is how the list page constructor finds the widget again, after it has
// passed through the base class as a plain QWidget.
QListWidget* NewCheckList(UINT id)
{
    auto* list = new QListWidget;
    list->setObjectName(QString::number(id));
    // Multi-column, in the order they are added.
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    // Adjust lays the columns out again whenever the list is resized; otherwise they would keep
    // the arrangement of the first layout.
    list->setResizeMode(QListView::Adjust);
    list->setSortingEnabled(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// Every item with children checked exactly when all of its children are, from the leaves up.
bool FollowChildren(CDragTreeCtrl& tree, QTreeWidgetItem* item)
{
    // A leaf keeps its own check and reports it upwards; the checks of inner items are derived
    // from it.
    if (item->childCount() == 0)
        return CDragTreeCtrl::GetCheck(item);
    bool all = true;
    // The recursive call stands before "&& all" on purpose: the other way round, the first
    // unchecked child would short-circuit the rest and leave their subtrees without an update.
    for (int i = 0; i < item->childCount(); ++i)
        all = FollowChildren(tree, item->child(i)) && all;
    tree.SetCheck(item, all);
    return all;
}

// Starts the recursion at each top-level item. The pages run it after loading a filter, so that
// the parents agree with the leaves just checked.
void FollowChildren(CDragTreeCtrl& tree)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        FollowChildren(tree, tree.topLevelItem(i));
}

bool AnyTreeItemChecked(const QTreeWidget& tree)
{
    // The iterator takes a non-const tree pointer, hence the cast; the loop just reads the checks.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it) {
        if (CDragTreeCtrl::GetCheck(*it))
            return true;
    }
    return false;
}

// Sets parents and leaves alike, so the tree is consistent afterwards without a FollowChildren
// pass.
void CheckTree(CDragTreeCtrl& tree, bool checked)
{
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        tree.SetCheck(*it, checked);
}

// Draws a colour row: its check box, then the number and the colour's swatch.
class ColorRowDelegate : public QStyledItemDelegate {
public:
    // Takes the address of the page's document pointer, not the pointer itself: the delegate is
    // created in the page's constructor, before SetDocument, and must see the later value. The
    // page has to outlive the delegate.
    ColorRowDelegate(const Draw2dDocument* const* document, QObject* parent)
        : QStyledItemDelegate(parent), m_document(document)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem check = option;
        // Fills in the model's side of the option, including that the item has a check box; the
        // style needs this to work out the indicator's rectangle below.
        initStyleOption(&check, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style == nullptr)
            return;
        const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &check, widget);
        check.rect = box;
        // Only the indicator is drawn with this option, so the focus state is dropped and the
        // on/off state is taken from the model.
        check.state &= ~QStyle::State_HasFocus;
        check.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);

        const int number = index.data(Qt::UserRole).toInt();
        const ColorFeatureTable* table = *m_document ? (*m_document)->GetColorFeatureTable() : nullptr;
        // The range is tested on the int before the cast to short, so a number outside the table
        // gives a null entry instead of a wrong colour.
        const ColorFeature* entry =
            table != nullptr && number >= 0 && number < table->GetColorSize() ? table->GetColor(static_cast<short>(number)) : nullptr;
        OwnerDrawFlags flags;
        flags.selected = (option.state & QStyle::State_Selected) != 0;
        // The row counts as focused whenever it is selected, whatever the view's real focus is.
        flags.focused = flags.selected;
        flags.disabled = (option.state & QStyle::State_Enabled) == 0;
        flags.showName = false;
        flags.palette = &option.palette;
        QRect rect = option.rect;
        // Keeps the right edge and moves the left one past the check box. With a box covering x =
        // 2 to 14 the colour part starts at 17, leaving two free pixels.
        rect.setLeft(box.right() + 3);
        // Save and restore keep pen, brush or font changes made while drawing from leaking into
        // the next row.
        painter->save();
        DrawColorItem(*painter, &option.font, rect, number, entry, flags);
        painter->restore();
    }

    // Room for the check box, the number column and a swatch.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base size is a lower bound too: a larger font can make the row taller than 18
        // pixels, but never smaller than 170 by 18.
        const QSize base = QStyledItemDelegate::sizeHint(option, index);
        return QSize(std::max(base.width(), 170), std::max(base.height(), 18));
    }

private:
    const Draw2dDocument* const* m_document;
};

} // namespace

// ---- the page base

CFeatureSelectionPage::CFeatureSelectionPage(UINT dialogId, const char* caption, const char* listLabel, QWidget* list,
    QWidget* parent)
    : QWidget(parent), m_dialogId(dialogId), m_caption(U(caption)), m_list(list)
{
    setObjectName(QString::number(dialogId));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(U(listLabel), this);
    label->setBuddy(list);
    layout->addWidget(label);
    // Reparenting the list gives the page ownership and makes it a child, which the derived
    // constructors rely on when they look it up with findChild.
    list->setParent(this);
    list->setMinimumSize(300, 200);
    layout->addWidget(list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_selectAll = new QPushButton(U("すべて選択(&A)"), this);
    m_selectAll->setObjectName(QString::number(IdSelectAll));
    m_clear = new QPushButton(U("クリア(&C)"), this);
    m_clear->setObjectName(QString::number(IdClear));
    for (QPushButton* button : {m_selectAll, m_clear}) {
        // Without this, a focused button in a dialog would become the default one, and Enter would
        // change the checks instead of pressing OK.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(m_selectAll, &QPushButton::clicked, this, [this] { OnSelectAll(); });
    connect(m_clear, &QPushButton::clicked, this, [this] { OnClear(); });
}

CFeatureSelectionPage::~CFeatureSelectionPage() = default;

QString CFeatureSelectionPage::GetMarkedCaption(bool marked) const
{
    // Derives the tab text from the plain caption each time, so repeated calls don't pile up
    // markers: "色" becomes "色 *" and goes back to "色".
    return marked ? m_caption + QStringLiteral(" *") : m_caption;
}

void CFeatureSelectionPage::showEvent(QShowEvent* event)
{
    // Fills the page before the base class handles the event. Pages on tabs the user never opens
    // stay unfilled.
    InitPage();
    QWidget::showEvent(event);
}

void CFeatureSelectionPage::InitPage()
{
    // Later shows, such as switching back to the tab, must not run OnInitDialog again: it would
    // add the rows a second time and lose unsaved checks.
    if (m_initialised)
        return;
    m_initialised = true;
    OnInitDialog();
}

void CFeatureSelectionPage::ApplyChecks()
{
    // A page that was never shown has no rows, and OnOK would read that as "nothing checked" and
    // wipe its filter. Skipping it keeps the filter as the caller set it.
    if (m_initialised)
        OnOK();
}

void CFeatureSelectionPage::OnSelectAll()
{
    // List pages stay silent during CheckAll, so the tab marker is refreshed by the explicit
    // notification that follows.
    CheckAll(true);
    NotifyChecks();
}

void CFeatureSelectionPage::OnClear()
{
    CheckAll(false);
    NotifyChecks();
}

// With no rows there is nothing to check, so the list and both buttons are disabled together.
void CFeatureSelectionPage::EnableForRows(int rows)
{
    const bool any = rows > 0;
    m_list->setEnabled(any);
    m_selectAll->setEnabled(any);
    m_clear->setEnabled(any);
}

void CFeatureSelectionPage::NotifyChecks()
{
    // The signal carries whether at least one check remains, not which row changed; the sheet
    // needs no more than that for the tab marker.
    emit checksChanged(AnyChecked());
}

// ---- list pages

CFeatureSelectionListPage::CFeatureSelectionListPage(UINT dialogId, UINT listId, const char* caption,
    const char* listLabel, QWidget* parent)
    : CFeatureSelectionPage(dialogId, caption, listLabel, NewCheckList(listId), parent)
{
    // Works because the base constructor has already made the list a child of this page; the name
    // is the control id given by NewCheckList.
    m_listBox = findChild<QListWidget*>(QString::number(listId));
    connect(m_listBox, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
        // itemChanged also fires for changes made by code. The flag mutes it while rows are added
        // or checked in bulk, leaving user clicks and SetRowCheck to notify.
        if (!m_filling)
            NotifyChecks();
    });
}

bool CFeatureSelectionListPage::AnyChecked() const
{
    for (int i = 0; i < m_listBox->count(); ++i) {
        if (m_listBox->item(i)->checkState() == Qt::Checked)
            return true;
    }
    return false;
}

// One entry per row in display order, so index i here belongs to index i of GetRowData.
std::vector<bool> CFeatureSelectionListPage::GetChecks() const
{
    std::vector<bool> checks;
    for (int i = 0; i < m_listBox->count(); ++i)
        checks.push_back(m_listBox->item(i)->checkState() == Qt::Checked);
    return checks;
}

std::vector<int> CFeatureSelectionListPage::GetRowData() const
{
    std::vector<int> data;
    for (int i = 0; i < m_listBox->count(); ++i)
        data.push_back(m_listBox->item(i)->data(Qt::UserRole).toInt());
    return data;
}

void CFeatureSelectionListPage::SetRowCheck(int row, bool checked)
{
    // A row out of range is ignored. The filling flag is left alone, so a real change notifies the
    // sheet just as a click does.
    if (row >= 0 && row < m_listBox->count())
        m_listBox->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CFeatureSelectionListPage::CheckAll(bool checked)
{
    // Without the flag, each row that changes would send its own notification and rescan the list;
    // the callers send a single one afterwards.
    m_filling = true;
    for (int i = 0; i < m_listBox->count(); ++i)
        m_listBox->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
}

void CFeatureSelectionListPage::AddRow(const QString& text, int data, bool checked)
{
    // Setting flags, data and check state on an item already in the list can each raise
    // itemChanged, so all of it happens under the flag.
    m_filling = true;
    auto* item = new QListWidgetItem(text, m_listBox);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // The number goes into UserRole, apart from the label. CheckedData reads it back, so label
    // text can change without affecting what is saved.
    item->setData(Qt::UserRole, data);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
}

// The bridge from check marks to filter: the OnOK methods of the list pages loop over this result.
// It is empty when nothing is checked.
std::vector<int> CFeatureSelectionListPage::CheckedData() const
{
    std::vector<int> data;
    for (int i = 0; i < m_listBox->count(); ++i) {
        if (m_listBox->item(i)->checkState() == Qt::Checked)
            data.push_back(m_listBox->item(i)->data(Qt::UserRole).toInt());
    }
    return data;
}

// ---- feature kinds

CFeatureSelectionFeaturePropertyPage::CFeatureSelectionFeaturePropertyPage(QWidget* parent)
    : CFeatureSelectionListPage(540, 2455, "図形", "図形(&L):", parent)
{
}

int CFeatureSelectionFeaturePropertyPage::GetKindCount()
{
    return static_cast<int>(std::size(kFeatureKinds));
}

const char* CFeatureSelectionFeaturePropertyPage::GetKindText(int index)
{
    // An index outside the table yields an empty text, and GetKindMask likewise yields 0, which
    // adds nothing when combined with other masks.
    return index >= 0 && index < GetKindCount() ? kFeatureKinds[index].text : "";
}

unsigned long CFeatureSelectionFeaturePropertyPage::GetKindMask(int index)
{
    return index >= 0 && index < GetKindCount() ? kFeatureKinds[index].mask : 0;
}

void CFeatureSelectionFeaturePropertyPage::OnInitDialog()
{
    const unsigned long mask = m_filter.GetFeatureFilter();
    // A row is checked if at least one of its bits is set. A filter of 0x8 thus checks the row
    // with mask 0x18, and saving that row writes both bits, 0x18.
    for (int i = 0; i < GetKindCount(); ++i)
        AddRow(U(kFeatureKinds[i].text), i, (mask & kFeatureKinds[i].mask) != 0);
}

void CFeatureSelectionFeaturePropertyPage::OnOK()
{
    // The mask is rebuilt from zero out of the checked rows: the rows with 0x1 and 0x18 together
    // give 0x19. Bits that belong to no row are not carried over.
    unsigned long mask = 0;
    for (const int index : CheckedData())
        mask |= GetKindMask(index);
    m_filter.SetFeatureFilter(mask);
}

// ---- layers

CFeatureSelectionLayerPropertyPage::CFeatureSelectionLayerPropertyPage(QWidget* parent)
    : CFeatureSelectionPage(541, "レイヤ", "レイヤ(&L):", new CLayerTreeCtrl, parent)
{
    // The tree was created in the initialiser list and handed to the base class, so it is fetched
    // back here by its type.
    m_tree = findChild<CLayerTreeCtrl*>();
    m_tree->setObjectName(QStringLiteral("2465"));
    m_tree->SetControlId(2465);
    m_tree->SetMode(0x77);
    connect(m_tree, &CDragTreeCtrl::itemCheckChanged, this, [this](QTreeWidgetItem*) { NotifyChecks(); });
}

bool CFeatureSelectionLayerPropertyPage::AnyChecked() const
{
    return AnyTreeItemChecked(*m_tree);
}

void CFeatureSelectionLayerPropertyPage::OnInitDialog()
{
    // The document has to come first, because the saved layer ids are then looked up among the
    // tree's items.
    m_tree->SetDocument(m_document);
    for (int i = 0; i < m_filter.GetLayerFilterCount(); ++i)
        m_tree->SetCheck(m_tree->FindItemByLayerId(m_filter.GetLayerFilter(i)), true);
    // The filter stores layers but no groups, so the group checks are worked out from their layers
    // after those have been set.
    FollowChildren(*m_tree);
    m_tree->expandAll();
    EnableForRows(m_tree->topLevelItemCount());
}

void CFeatureSelectionLayerPropertyPage::OnOK()
{
    // Emptying the filter first makes the result exactly the present checks; otherwise layers that
    // were unchecked would stay in it.
    m_filter.ClearAllLayerFilters();
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        const long id = CLayerTreeCtrl::GetItemLayerId(*it);
        // Group items are skipped even when checked, since their layers are visited by the same
        // loop. Ids of 0 or below are not stored.
        if (CDragTreeCtrl::GetCheck(*it) && id > 0 && !CLayerTreeCtrl::IsGroupItem(*it))
            m_filter.AddLayerFilter(id);
    }
}

void CFeatureSelectionLayerPropertyPage::CheckAll(bool checked)
{
    CheckTree(*m_tree, checked);
}

// ---- drawings

CFeatureSelectionDrawingPropertyPage::CFeatureSelectionDrawingPropertyPage(QWidget* parent)
    : CFeatureSelectionPage(545, "部分図", "部分図(&L):", new CDrawingTreeCtrl, parent)
{
    m_tree = findChild<CDrawingTreeCtrl*>();
    m_tree->setObjectName(QStringLiteral("2470"));
    m_tree->SetControlId(2470);
    m_tree->SetMode(15);
    connect(m_tree, &CDragTreeCtrl::itemCheckChanged, this, [this](QTreeWidgetItem*) { NotifyChecks(); });
}

bool CFeatureSelectionDrawingPropertyPage::AnyChecked() const
{
    return AnyTreeItemChecked(*m_tree);
}

void CFeatureSelectionDrawingPropertyPage::OnInitDialog()
{
    // Same order as on the layer page: fill the tree, check the saved drawings, then let the
    // parents follow their children.
    m_tree->SetDocument(m_document);
    for (int i = 0; i < m_filter.GetDrawingFilterCount(); ++i)
        m_tree->SetCheck(m_tree->FindItem(static_cast<int>(m_filter.GetDrawingFilter(i))), true);
    FollowChildren(*m_tree);
    m_tree->expandAll();
    EnableForRows(m_tree->topLevelItemCount());
}

void CFeatureSelectionDrawingPropertyPage::OnOK()
{
    m_filter.ClearAllDrawingFilters();
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        const int id = CDrawingTreeCtrl::GetItemDrawingId(*it);
        // Unlike layer ids, a drawing id of 0 is valid here; negative ids are left out.
        if (CDragTreeCtrl::GetCheck(*it) && id >= 0)
            m_filter.AddDrawingFilter(id);
    }
}

void CFeatureSelectionDrawingPropertyPage::CheckAll(bool checked)
{
    CheckTree(*m_tree, checked);
}

// ---- colours

CFeatureSelectionColorPropertyPage::CFeatureSelectionColorPropertyPage(QWidget* parent)
    : CFeatureSelectionListPage(542, 2467, "色", "色(&L):", parent)
{
    // The address of the member is passed because m_document is set later. The list is the
    // delegate's parent and deletes it.
    m_listBox->setItemDelegate(new ColorRowDelegate(&m_document, m_listBox));
}

void CFeatureSelectionColorPropertyPage::OnInitDialog()
{
    // Rows are offered just for colours the document uses. Without a document the map stays empty,
    // and the page ends up disabled.
    TColStd_MapOfInteger numbers;
    if (m_document != nullptr)
        m_document->GetUsedFeatureColorNoMap(numbers);
    for (const int number : Sorted(numbers)) {
        // Such numbers get no row, so OnOK never passes them to the filter.
        if (number > SelectionColorFilter::MaxColorNo)
            continue;
        AddRow(QString::number(number), number, m_filter.GetColorFilter(static_cast<short>(number)) != 0);
    }
    EnableForRows(m_listBox->count());
}

void CFeatureSelectionColorPropertyPage::OnOK()
{
    // Once the page has been shown, the filter is rebuilt from its rows alone, so a colour that
    // was set but isn't used in the document drops out. If the page was never shown, ApplyChecks
    // doesn't get here and the colour stays.
    m_filter.ClearAllColorFilters();
    for (const int number : CheckedData())
        m_filter.SetColorFilter(static_cast<short>(number), 1);
}

// ---- line types

CFeatureSelectionLineTypePropertyPage::CFeatureSelectionLineTypePropertyPage(QWidget* parent)
    : CFeatureSelectionListPage(543, 2468, "線種", "線種(&L):", parent)
{
}

void CFeatureSelectionLineTypePropertyPage::OnInitDialog()
{
    TColStd_MapOfInteger numbers;
    if (m_document != nullptr)
        m_document->GetUsedFeatureLineTypeNoMap(numbers);
    const LineTypeFeatureTable* table = m_document ? m_document->GetLineTypeFeatureTable() : nullptr;
    for (const int number : Sorted(numbers)) {
        // Stays empty when there is no table, so the row then shows the number and colon alone.
        CString name;
        if (table != nullptr)
            table->GetLineTypeName(static_cast<short>(number), name);
        // The name is substituted last, so a "%1" inside it is shown as it is and not taken for a
        // placeholder.
        AddRow(QStringLiteral("%1: %2").arg(number).arg(ToQString(name)), number,
            m_filter.IsExistLineTypeFilter(static_cast<short>(number)) != 0);
    }
    EnableForRows(m_listBox->count());
}

void CFeatureSelectionLineTypePropertyPage::OnOK()
{
    // Clear and refill, as on the colour page: what counts afterwards is the checked rows.
    m_filter.ClearAllLineTypeFilters();
    for (const int number : CheckedData())
        m_filter.AddLineTypeFilter(static_cast<short>(number));
}

// ---- line widths

CFeatureSelectionLineWidthPropertyPage::CFeatureSelectionLineWidthPropertyPage(QWidget* parent)
    : CFeatureSelectionListPage(544, 2469, "線幅", "線幅(&L):", parent)
{
}

void CFeatureSelectionLineWidthPropertyPage::OnInitDialog()
{
    TColStd_MapOfInteger numbers;
    if (m_document != nullptr)
        m_document->GetUsedFeatureLineWidthNoMap(numbers);
    const LineWidthFeatureTable* table = m_document ? m_document->GetLineWidthFeatureTable() : nullptr;
    for (const int number : Sorted(numbers)) {
        // The starting value is what the label shows when there is no table. A number 2 with a
        // width of 0.25 reads "2: 0.25", always with two decimals.
        double width = 0.0;
        if (table != nullptr)
            table->GetLineWidth(static_cast<short>(number), width);
        AddRow(QStringLiteral("%1: %2").arg(number).arg(width, 0, 'f', 2), number,
            m_filter.GetLineWidthFilter(static_cast<short>(number)) != 0);
    }
    EnableForRows(m_listBox->count());
}

void CFeatureSelectionLineWidthPropertyPage::OnOK()
{
    // The filter is keyed by the width's number, not the width itself, so two numbers with equal
    // widths remain separate conditions.
    m_filter.ClearAllLineWidthFilters();
    for (const int number : CheckedData())
        m_filter.SetLineWidthFilter(static_cast<short>(number), 1);
}

// ---- the sheet

CFeatureSelectionPropertySheet::CFeatureSelectionPropertySheet(const CString& caption, QWidget* parent, int firstPage)
    : QDialog(parent), m_firstPage(firstPage), m_featurePage(new CFeatureSelectionFeaturePropertyPage), m_layerPage(new CFeatureSelectionLayerPropertyPage), m_drawingPage(new CFeatureSelectionDrawingPropertyPage), m_colorPage(new CFeatureSelectionColorPropertyPage), m_lineTypePage(new CFeatureSelectionLineTypePropertyPage), m_lineWidthPage(new CFeatureSelectionLineWidthPropertyPage)
{
    setWindowTitle(ToQString(caption));
    auto* layout = new QVBoxLayout(this);
    m_enableBox = new QCheckBox(U("条件選択を有効にする(&S)"), this);
    m_enableBox->setObjectName(QString::number(IdEnable));
    // Hidden until OnInitDialog, which lets the caller choose through m_showEnableBox after
    // construction.
    m_enableBox->setVisible(false);
    layout->addWidget(m_enableBox);
    m_tabs = new QTabWidget(this);
    // Tabs are added in GetPage order, so tab index and page index are the same; the caption
    // updates and the first-page choice depend on this. The pages are created without a parent and
    // get one from the tab widget.
    for (int i = 0; i < PageCount; ++i) {
        CFeatureSelectionPage* page = GetPage(i);
        m_tabs->addTab(page, page->GetPlainCaption());
        // The index is captured by value, so each page's signal changes its own tab after the loop
        // has ended.
        connect(page, &CFeatureSelectionPage::checksChanged, this, [this, i](bool any) {
            m_tabs->setTabText(i, GetPage(i)->GetMarkedCaption(any));
        });
    }
    layout->addWidget(m_tabs, 1);

    auto* buttons = new QHBoxLayout;
    m_help = new QPushButton(this);
    m_help->setObjectName(QString::number(IdHelp));
    m_help->setIcon(HelpButtonIcon());
    m_help->setFixedWidth(26);
    m_help->setAutoDefault(false);
    buttons->addWidget(m_help);
    buttons->addStretch(1);
    auto* ok = new QPushButton(U("OK"), this);
    ok->setObjectName(QString::number(IDOK));
    // Enter in the dialog presses OK, as the help and page buttons have auto-default switched off.
    ok->setDefault(true);
    auto* cancel = new QPushButton(U("キャンセル"), this);
    cancel->setObjectName(QString::number(IDCANCEL));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    setTabOrder(m_help, ok);
    setTabOrder(ok, cancel);
    setTabOrder(cancel, m_enableBox);
    setTabOrder(m_enableBox, m_tabs);

    connect(ok, &QPushButton::clicked, this, &CFeatureSelectionPropertySheet::accept);
    connect(cancel, &QPushButton::clicked, this, &CFeatureSelectionPropertySheet::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { OnHelp(); });
    // The enable state is taken over at each toggle, whereas the page checks wait until OK.
    connect(m_enableBox, &QCheckBox::toggled, this, [this](bool checked) { m_enabled = checked ? 1 : 0; });
}

CFeatureSelectionPropertySheet::~CFeatureSelectionPropertySheet() = default;

// Any index outside the six pages gives null; the callers here loop below PageCount and so don't
// test for it.
CFeatureSelectionPage* CFeatureSelectionPropertySheet::GetPage(int index) const
{
    switch (index) {
    case PageFeature:
        return m_featurePage;
    case PageLayer:
        return m_layerPage;
    case PageDrawing:
        return m_drawingPage;
    case PageColor:
        return m_colorPage;
    case PageLineType:
        return m_lineTypePage;
    case PageLineWidth:
        return m_lineWidthPage;
    default:
        return nullptr;
    }
}

void CFeatureSelectionPropertySheet::SetDocument(Draw2dDocument* document)
{
    // Starts at the layer page because the figure page works from a fixed table and needs no
    // document. Call it before the sheet is shown, as the pages read the document when they fill
    // their rows.
    for (int i = PageLayer; i < PageCount; ++i)
        GetPage(i)->SetDocument(document);
}

int CFeatureSelectionPropertySheet::SetSelectionFilter(const SelectionFilter& filter)
{
    m_enabled = filter.GetSelectionFilterMode() != 0 ? 1 : 0;
    // Each page gets its own copy, so the caller's filter stays untouched while the dialog is
    // open. Pages that are already filled don't rebuild their rows from a new filter.
    m_featurePage->m_filter = *filter.GetFeatureFilter();
    m_layerPage->m_filter = *filter.GetLayerFilter();
    m_drawingPage->m_filter = *filter.GetDrawingFilter();
    m_colorPage->m_filter = *filter.GetColorFilter();
    m_lineTypePage->m_filter = *filter.GetLineTypeFilter();
    m_lineWidthPage->m_filter = *filter.GetLineWidthFilter();
    return 1;
}

int CFeatureSelectionPropertySheet::GetSelectionFilter(SelectionFilter& filter) const
{
    // Hands out the pages' copies, not the check marks. Checks reach those copies through
    // accept(), so after a cancel the page conditions are still the ones put in.
    filter.SetSelectionFilterMode(m_enabled);
    filter.SetFeatureFilter(m_featurePage->m_filter);
    filter.SetLayerFilter(m_layerPage->m_filter);
    filter.SetDrawingFilter(m_drawingPage->m_filter);
    filter.SetColorFilter(m_colorPage->m_filter);
    filter.SetLineTypeFilter(m_lineTypePage->m_filter);
    filter.SetLineWidthFilter(m_lineWidthPage->m_filter);
    return 1;
}

void CFeatureSelectionPropertySheet::showEvent(QShowEvent* event)
{
    // Hiding and showing the sheet again keeps the current tab and captions, since the setup runs
    // once.
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CFeatureSelectionPropertySheet::OnInitDialog()
{
    m_initialised = true;
    m_enableBox->setVisible(m_showEnableBox != 0);
    m_enableBox->setChecked(m_enabled != 0);
    for (int i = 0; i < PageCount; ++i) {
        CFeatureSelectionPage* page = GetPage(i);
        // The tab's present text becomes the plain caption, and the marked form is then derived
        // from it.
        page->SetPlainCaption(m_tabs->tabText(i));
        // Pages not yet shown have no rows, so AnyChecked would be false for them; HasCondition is
        // asked instead.
        m_tabs->setTabText(i, page->GetMarkedCaption(page->HasCondition()));
    }
    // A first page out of range, such as -1, falls back to the first tab.
    m_tabs->setCurrentIndex(m_firstPage >= 0 && m_firstPage < PageCount ? m_firstPage : 0);
}

void CFeatureSelectionPropertySheet::keyPressEvent(QKeyEvent* event)
{
    // F1 reaches the sheet from whichever control has the focus.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        OnHelp();
        // Accepting the event ends its journey here, so a parent widget doesn't handle the same
        // key press again.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CFeatureSelectionPropertySheet::OnHelp()
{
    // Listeners get the topic before the help is opened; the button and F1 both come through here.
    emit helpRequested(HelpTopic);
    OpenHelpTopic(HelpTopic);
}

void CFeatureSelectionPropertySheet::accept()
{
    // Every page has to be written back before the dialog closes, because the caller reads the
    // filters afterwards. Pages that were never shown skip this step themselves.
    for (int i = 0; i < PageCount; ++i)
        GetPage(i)->ApplyChecks();
    done(IDOK);
}
