/*
 * Shows the attributes that several features have in common in a two-column grid and applies the
 * edits to each feature's list. AddFeatureAttribute fills m_lists before the first show;
 * OnInitDialog then has BuildRows condense them into m_rows and InsertGridRow mirror these in the
 * grid. From then on the user data of a grid row ties it to its record in m_rows, and
 * OnGridNotify, OnAdd and OnDelete note changes there. The lists stay as loaded until accept,
 * where ApplyRows carries the records into a copy of each list.
 */
#include "CAttributeDialog.h"

#include "CGridColumn.h"
#include "CGridCtrl.h"
#include "CGridRow.h"
#include "Cp932.h"
#include "DialogHelp.h"
#include "DialogService.h"
#include "ProgramBitmaps.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <string>
#include <unordered_map>

namespace {

const char* const kDuplicateNow = "指定された属性名はすでに存在します。別の属性名を入力してください。";
const char* const kDuplicateOnOk = "属性名 %1 はすでに存在します。別の属性名を入力してください。";

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The key a name is looked up by, letter case aside (as FeatureAttribute compares names).
std::string NameKey(const CString& name)
{
    // Works on a copy, as MakeLower changes the string in place. The key has to match names in the
    // same way as CompareNoCase, which NameFinder and FirstDuplicate use as well.
    CString lower = name;
    lower.MakeLower();
    return std::string(static_cast<const char*>(lower));
}

// Per name key, the first item of that name in the list.
using NameIndex = std::unordered_map<std::string, int>;

// The emplace call keeps an entry that is already there, so the first item of a name wins: A, b, a
// give a at 0 and b at 1.
NameIndex IndexNames(const FeatureAttribute& list)
{
    NameIndex index;
    index.reserve(static_cast<size_t>(list.GetAttributeCount()));
    for (int i = 0; i < list.GetAttributeCount(); ++i)
        index.emplace(NameKey(list.GetAttributeName(i)), i);
    return index;
}

// Finds names in one list: first at the place the caller expects (lists of one origin share
// their order), else through an index built on first need.
class NameFinder {
public:
    // Keeps a reference, so the list must outlive the finder, and names must not change once the
    // index is built; ApplyRows therefore looks everything up before it renames.
    explicit NameFinder(const FeatureAttribute& list)
        : m_list(list)
    {
    }
    /// The index of the first item of the name, or -1.
    int Find(const CString& name, const std::string& key, int expected)
    {
        // The expected place counts only if no earlier item has the same name; without that test
        // this route could give a later item than the index would.
        if (expected >= 0 && expected < m_list.GetAttributeCount() &&
            m_list.GetAttributeItem(expected)->m_name.CompareNoCase(name) == 0 && !HasEarlier(name, expected))
            return expected;
        if (!m_built) {
            m_index = IndexNames(m_list);
            m_built = true;
        }
        const auto found = m_index.find(key);
        return found != m_index.end() ? found->second : -1;
    }

private:
    bool HasEarlier(const CString& name, int index) const
    {
        for (int i = 0; i < index; ++i) {
            if (m_list.GetAttributeItem(i)->m_name.CompareNoCase(name) == 0)
                return true;
        }
        return false;
    }

    const FeatureAttribute& m_list;
    NameIndex m_index;
    bool m_built = false;
};

// The first index i of the pairwise comparison i < j whose name another item repeats, or -1.
int FirstDuplicate(const FeatureAttribute& list)
{
    // Both routes give the same answer. For x, y, y, x the comparison finds 0 and 3 equal and
    // returns 0; the hashed route first notes 1 at the second y, then lowers it to 0 at the second
    // x.
    const int count = list.GetAttributeCount();
    if (count <= 32) {
        // Short lists: comparing in place costs less than hashing.
        for (int i = 0; i < count; ++i) {
            for (int j = i + 1; j < count; ++j) {
                if (list.GetAttributeItem(i)->m_name.CompareNoCase(list.GetAttributeItem(j)->m_name) == 0)
                    return i;
            }
        }
        return -1;
    }
    NameIndex seen;
    int first = -1;
    for (int j = 0; j < list.GetAttributeCount(); ++j) {
        const auto [it, inserted] = seen.emplace(NameKey(list.GetAttributeName(j)), j);
        if (!inserted && (first == -1 || it->second < first))
            first = it->second;
    }
    return first;
}

} // namespace

// Creates the widgets alone; columns and rows wait for OnInitDialog, when the lists are known.
// Object names are the control ids in decimal, which is what GetButton searches by.
CAttributeDialog::CAttributeDialog(int mode, QWidget* parent)
    : QDialog(parent), m_mode(mode)
{
    setObjectName(QString::number(IDD));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(U("属性一覧(&L)"), this);
    layout->addWidget(label);

    auto* body = new QHBoxLayout;
    m_grid = new CGridCtrl(this);
    m_grid->setObjectName(QString::number(IdGrid));
    m_grid->SetControlId(IdGrid);
    m_grid->SetOwner(this);
    m_grid->setFrameShape(QFrame::StyledPanel);
    m_grid->setMinimumSize(360, 180);
    label->setBuddy(m_grid);
    body->addWidget(m_grid, 1);

    auto* side = new QVBoxLayout;
    m_add = new QPushButton(U("追加(&A)"), this);
    m_add->setObjectName(QString::number(IdAdd));
    m_delete = new QPushButton(U("削除(&D)"), this);
    m_delete->setObjectName(QString::number(IdDelete));
    m_copy = new QPushButton(U("コピー(&C)"), this);
    m_copy->setObjectName(QString::number(IdCopy));
    for (QPushButton* button : {m_add, m_delete, m_copy}) {
        // Qt makes push buttons in a dialog auto-default, so Enter would press the focused one;
        // with this off, Enter goes to OK.
        button->setAutoDefault(false);
        side->addWidget(button);
    }
    side->addStretch(1);
    body->addLayout(side);
    layout->addLayout(body, 1);

    m_promptBox = new QCheckBox(U("作図部品を配置するときに、属性を入力する(&P)"), this);
    m_promptBox->setObjectName(QString::number(IdPrompt));
    layout->addWidget(m_promptBox);
    auto* line = new QFrame(this);
    line->setObjectName(QString::number(IdLine));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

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
    ok->setDefault(true);
    auto* cancel = new QPushButton(U("キャンセル"), this);
    cancel->setObjectName(QString::number(IDCANCEL));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CAttributeDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &CAttributeDialog::reject);
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_copy, &QPushButton::clicked, this, [this] { OnCopy(); });
    connect(m_help, &QPushButton::clicked, this, [] { OpenDialogHelp(IDD); });
}

CAttributeDialog::~CAttributeDialog() = default;

// A second list for a key already present is ignored, so the first one stays.
void CAttributeDialog::AddFeatureAttribute(const FeatureAttribute& attribute, long key)
{
    m_lists.emplace(key, attribute);
}

// The pointer leads into m_lists and is good until accept replaces that map.
const FeatureAttribute* CAttributeDialog::GetFeatureAttribute(long key) const
{
    const auto it = m_lists.find(key);
    return it != m_lists.end() ? &it->second : nullptr;
}

QPushButton* CAttributeDialog::GetButton(UINT id) const
{
    return findChild<QPushButton*>(QString::number(id));
}

void CAttributeDialog::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CAttributeDialog::OnInitDialog()
{
    if (m_initialised)
        return;
    m_initialised = true;
    setWindowTitle(U(m_mode == ModeFeature ? "図形の属性" : "作図部品の属性"));
    m_promptBox->setVisible(m_mode == ModeComponentDefine);
    m_promptBox->setChecked(m_prompt != 0);

    // The columns share the width the row numbers leave.
    const int shown = m_grid->viewport()->width() - m_grid->GetRowHeaderWidth();
    // When 60 or less is left beside the row header, the minimum width of 360 less 40 is used
    // instead. A width of 400 gives 132 for names and 264 for values; the fallback of 320 gives
    // 105 and 210.
    const int width = shown > 60 ? shown : m_grid->minimumWidth() - 40;
    const int nameWidth = width / 3 - 1;
    CGridColumn name;
    name.SetCaption(U("属性名"));
    name.SetKind(GridKindEdit);
    name.SetWidth(nameWidth);
    m_grid->InsertColumn(ColumnName, name);
    CGridColumn value;
    value.SetCaption(U("属性値"));
    value.SetKind(GridKindEdit);
    value.SetWidth(nameWidth * 2);
    m_grid->InsertColumn(ColumnValue, value);

    BuildRows();
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
        InsertGridRow(i);
    m_grid->UpdateScrollBars();
    if (!m_rows.empty())
        m_grid->SetCurrentCell(0, ColumnValue);
    m_add->setEnabled(m_mode != ModeComponent);
    UpdateButtons();
}

// Shows the names that all lists share, in the order of the first list. From color=red, size=1 and
// color=blue, size=1, note=x come two rows: color with an empty value, because the values differ,
// and size with 1; note is left out. A record is not marked as changed here, so the empty color
// overwrites nothing unless the user edits it.
void CAttributeDialog::BuildRows()
{
    m_rows.clear();
    if (m_lists.empty())
        return;
    const FeatureAttribute& first = m_lists.begin()->second;
    std::vector<NameFinder> finders;
    finders.reserve(m_lists.size());
    for (auto it = std::next(m_lists.begin()); it != m_lists.end(); ++it)
        finders.emplace_back(it->second);

    for (int i = 0; i < first.GetAttributeCount(); ++i) {
        const CString& name = first.GetAttributeItem(i)->m_name;
        const CString& value = first.GetAttributeItem(i)->m_value;
        const std::string key = NameKey(name);
        bool everywhere = true;
        bool same = true;
        size_t list = 0;
        for (auto it = std::next(m_lists.begin()); it != m_lists.end() && everywhere; ++it, ++list) {
            const int found = finders[list].Find(name, key, i);
            if (found < 0)
                everywhere = false;
            else if (same && it->second.GetAttributeItem(found)->m_value != value)
                same = false;
        }
        if (!everywhere)
            continue;
        Row row;
        // Stays as loaded when the user renames the row: ApplyRows finds the item by it. An empty
        // loadedName marks a row that OnAdd made.
        row.loadedName = name;
        row.name = name;
        row.value = same ? value : CString();
        row.loadedIndex = i;
        m_rows.push_back(row);
    }
}

void CAttributeDialog::InsertGridRow(int record)
{
    const Row& source = m_rows[static_cast<size_t>(record)];
    CGridRow row;
    row.SetValue(ColumnName, ToQString(source.name));
    row.SetValue(ColumnValue, ToQString(source.value));
    row.SetUserData(record);
    if (m_mode == ModeComponent)
        row.FindCell(ColumnName)->SetEditable(FALSE);
    m_grid->InsertRow(-1, row, FALSE);
}

void CAttributeDialog::UpdateButtons()
{
    if (m_mode == ModeComponent) {
        m_delete->setEnabled(false);
        return;
    }
    const int row = m_grid->GetCurrentRow();
    m_delete->setEnabled(row >= 0 && row < m_grid->GetRowCount());
}

int CAttributeDialog::Warn(const QString& text)
{
    return DialogService::Current().MessageBox(this, text, windowTitle(), MB_OK | MB_ICONWARNING);
}

// Answers the grid's notices: 1 refuses a new value, 0 lets it pass. The changing notice checks a
// name before it is taken, the changed notice copies the cell into its record.
int CAttributeDialog::OnGridNotify(CGridCtrl& grid, NMGRID& notice)
{
    switch (notice.hdr.code) {
    case GRIDN_CURRENTCHANGED:
        UpdateButtons();
        return 0;
    case GRIDN_VALUECHANGING: {
        if (notice.column != ColumnName)
            return 0;
        if (m_mode == ModeComponent)
            return 1;
        const CString name = FromQString(notice.value.toString());
        if (name.IsEmpty())
            return 1;
        // The row's own record is left out of the comparison, so a name can be retyped in other
        // letter case. Records with an empty name, such as deleted ones, are passed over and keep
        // no name taken.
        const int own = grid.GetRow(notice.row)->GetUserData();
        for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
            if (i != own && !m_rows[static_cast<size_t>(i)].name.IsEmpty() &&
                m_rows[static_cast<size_t>(i)].name.CompareNoCase(name) == 0) {
                // Taken all the same: OK catches it.
                Warn(U(kDuplicateNow));
                break;
            }
        }
        return 0;
    }
    case GRIDN_VALUECHANGED: {
        if (notice.row < 0 || notice.row >= grid.GetRowCount())
            return 0;
        CGridRow* row = grid.GetRow(notice.row);
        const int record = row->GetUserData();
        if (record < 0 || record >= static_cast<int>(m_rows.size()))
            return 0;
        QString text;
        row->GetText(notice.row, notice.column, text);
        const CString value = FromQString(text);
        Row& target = m_rows[static_cast<size_t>(record)];
        CString& field = notice.column == ColumnName ? target.name : target.value;
        // Only a real difference sets the flags. Name and value have separate ones, so renaming a
        // row whose values differ between the lists leaves those values alone.
        if (field != value) {
            field = value;
            target.changed = 1;
            (notice.column == ColumnName ? target.nameChanged : target.valueChanged) = 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

void CAttributeDialog::OnAdd()
{
    if (m_mode == ModeComponent)
        return;
    CString name;
    // Ends at the latest at one more than the number of records: with 属性 1 and 属性 3 taken, n stops
    // at 2.
    for (int n = 1;; ++n) {
        name = FromQString(U("属性 %1").arg(n));
        bool taken = false;
        for (const Row& row : m_rows)
            taken = taken || row.name.CompareNoCase(name) == 0;
        if (!taken)
            break;
    }
    Row row;
    row.name = name;
    row.changed = 1;
    row.nameChanged = 1;
    m_rows.push_back(row);
    InsertGridRow(static_cast<int>(m_rows.size()) - 1);
    m_grid->UpdateScrollBars();
    const int last = m_grid->GetRowCount() - 1;
    m_grid->SetCurrentCell(last, ColumnName);
    m_grid->EnsureCellVisible(last, ColumnName);
    m_grid->setFocus(Qt::OtherFocusReason);
    m_grid->BeginEdit(last, ColumnName);
}

void CAttributeDialog::OnDelete()
{
    if (m_mode == ModeComponent)
        return;
    const int row = m_grid->GetCurrentRow();
    if (row < 0 || row >= m_grid->GetRowCount() || m_grid->GetCurrentColumn() < 0)
        return;
    if (m_grid->GetEditorKind() != 0)
        m_grid->EndEdit(FALSE, TRUE);
    const int record = m_grid->GetRow(row)->GetUserData();
    if (record >= 0 && record < static_cast<int>(m_rows.size())) {
        // The record stays in m_rows with an empty name, since erasing it would shift the numbers
        // held as user data by other rows. ApplyRows removes the loaded item of such a record, and
        // passes over one that OnAdd had made.
        m_rows[static_cast<size_t>(record)].name.Empty();
        m_rows[static_cast<size_t>(record)].changed = 1;
        m_rows[static_cast<size_t>(record)].nameChanged = 1;
    }
    m_grid->DeleteRow(row);
    UpdateButtons();
}

void CAttributeDialog::OnCopy()
{
    const int row = m_grid->GetCurrentRow();
    const int column = m_grid->GetCurrentColumn();
    if (row < 0 || row >= m_grid->GetRowCount() || column < 0)
        return;
    QString text;
    m_grid->GetRow(row)->GetText(row, column, text);
    // An empty cell leaves the clipboard as it was.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

// Carries the changed records into one list: find the loaded items, rename and set values, remove
// the deleted, test for duplicates, then add the new ones. On a 0 result the list may be half
// changed, so the caller passes a copy.
int CAttributeDialog::ApplyRows(FeatureAttribute& list)
{
    // The loaded items are found before anything changes, so that a rename cannot be taken
    // for another row's loaded name.
    bool loadedChanged = false;
    bool added = false;
    for (const Row& row : m_rows) {
        loadedChanged = loadedChanged || (row.changed && !row.loadedName.IsEmpty());
        added = added || (row.changed && row.loadedName.IsEmpty() && !row.name.IsEmpty());
    }
    NameFinder finder(list);
    std::vector<FeatureAttributeItem*> items(m_rows.size(), nullptr);
    for (size_t i = 0; i < m_rows.size() && loadedChanged; ++i) {
        const Row& row = m_rows[i];
        if (row.changed && !row.loadedName.IsEmpty()) {
            const int found = finder.Find(row.loadedName, NameKey(row.loadedName), row.loadedIndex);
            if (found >= 0)
                items[i] = list.GetAttributeItem(found);
        }
    }
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        if (items[i] == nullptr || row.name.IsEmpty())
            continue;
        if (row.nameChanged)
            items[i]->m_name = row.name;
        if (row.valueChanged)
            items[i]->m_value = row.value;
    }
    // From the back, so that a removal moves only items already looked at and the pointers kept
    // for earlier ones still fit.
    for (int j = list.GetAttributeCount() - 1; j >= 0 && loadedChanged; --j) {
        const FeatureAttributeItem* item = list.GetAttributeItem(j);
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (items[i] == item && m_rows[i].name.IsEmpty()) {
                list.RemoveAttribute(j);
                break;
            }
        }
    }

    // Tests the whole list, including attributes the grid does not show. It runs after all
    // renames, so swapping the names a and b passes.
    auto duplicate = [&]() {
        const int first = FirstDuplicate(list);
        if (first < 0)
            return false;
        Warn(U(kDuplicateOnOk).arg(ToQString(list.GetAttributeName(first))));
        return true;
    };
    if (duplicate())
        return 0;
    for (const Row& row : m_rows) {
        if (row.changed && row.loadedName.IsEmpty() && !row.name.IsEmpty())
            list.AddAttribute(row.name, row.value, m_mode == ModeComponentDefine ? TRUE : FALSE);
    }
    // An added name may repeat one that this list holds but the grid does not show.
    return added && duplicate() ? 0 : 1;
}

void CAttributeDialog::accept()
{
    // An open editor is closed first, so that its text reaches the records; if it does not close,
    // the dialog stays.
    if (m_grid->GetEditorKind() != 0 && !m_grid->EndEdit(TRUE, TRUE))
        return;
    // Works on a copy of the map, so the change goes into all lists or none: a duplicate in the
    // third list returns with m_lists untouched, even though two copies were already edited.
    std::map<long, FeatureAttribute> edited = m_lists;
    for (auto& [key, list] : edited) {
        if (!ApplyRows(list))
            return;
    }
    m_lists = std::move(edited);
    m_prompt = m_promptBox->isChecked() ? 1 : 0;
    done(IDOK);
}
