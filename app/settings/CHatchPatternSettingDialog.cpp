/*
 * Lists the user-defined hatch patterns of a document and lets the user add, edit, rename and
 * delete them. The handlers change the document first and touch the list only after the document
 * has accepted, taking the shown pattern from the document's table again. While they update the
 * list its signals are blocked, because a changed item would otherwise be taken for a label typed
 * by the user, and the buttons are then refreshed by hand where needed. A pattern id of -1 stands
 * for no pattern. Positions in the list change with sorting, so patterns are found again by id.
 */
#include "CHatchPatternSettingDialog.h"

#include "CHatchPatternListCtrl.h"
#include "CLineHatchPatternDialog.h"
#include "CUserDefinedHatchDialog.h"
#include "Cp932.h"
#include "DialogHelp.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "HatchPatternTable.h"
#include "LineHatchPattern.h"
#include "MainWindowCommands.h"
#include "ProgramBitmaps.h"
#include "ResourceTable.h"
#include "SettingDialogGuard.h"
#include "ShapeHatchPattern.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// The object name is what GetButton searches for. Without auto-default the close button, made the
// default later, keeps the Enter key.
QPushButton* MakeButton(QWidget* parent, const QString& text, UINT id)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    return button;
}

void Warn(QWidget* owner, const char* text)
{
    DialogService::Current().MessageBox(owner, Utf8(text), QApplication::applicationDisplayName(),
        MB_OK | MB_ICONWARNING);
}

// The names of the table's patterns, leaving out the one of the id (-1: none left out).
CStringArray PatternNames(const Draw2dDocument* document, LONG except)
{
    CStringArray names;
    // Without a document or a table the result is an empty array, so no name counts as taken.
    const HatchPatternTable* table = document ? document->GetHatchPatternTable() : nullptr;
    for (int i = 0; table != nullptr && i < table->GetHatchPatternCount(); ++i) {
        // A pattern being edited must not collide with its own name, so its id is passed here.
        if (table->GetHatchPatternID(i) == except)
            continue;
        names.Add(table->GetHatchPatternByIndex(i)->GetPatternName());
    }
    return names;
}

} // namespace

// Builds the widgets but leaves the list empty; OnInitDialog fills it. The document is not owned
// and may be null, which the handlers test before they use it.
CHatchPatternSettingDialog::CHatchPatternSettingDialog(Draw2dDocument* document, LONG selectId, QWidget* parent)
    : QDialog(parent)
    , m_document(document)
    , m_selectId(selectId)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Utf8("ユーザ定義ハッチング設定"));
    BuildControls();
}

CHatchPatternSettingDialog::~CHatchPatternSettingDialog() = default;

void CHatchPatternSettingDialog::BuildControls()
{
    auto* label = new QLabel(Utf8("ユーザ定義ハッチング(&L):"), this);
    m_list = new CHatchPatternListCtrl(this);
    m_list->setObjectName(QString::number(IdList));
    m_list->setMinimumSize(360, 240);
    // F2 or a click on an item already selected opens the label for editing. Double click is left
    // out because it opens the pattern's own dialog through OnChange.
    m_list->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    label->setBuddy(m_list);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { SettingDialogGuarded([&] { OnChange(); }); });
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { OnItemChanged(item); });

    m_menu = new QMenu(this);
    // The command entries of the menu resource become actions that carry their command id as data,
    // which the triggered signal hands to OnAddCommand. Without the resource the menu stays empty.
    if (const std::vector<MenuEntry>* entries = FindMenuResource(IdMenu)) {
        for (const MenuEntry& entry : *entries)
            if (entry.kind == MenuEntry::Command)
                m_menu->addAction(Utf8(entry.text ? entry.text : ""))->setData(entry.id);
    }
    connect(m_menu, &QMenu::triggered, this, [this](QAction* action) {
        SettingDialogGuarded([&] { OnAddCommand(action->data().toUInt()); });
    });
    auto* add = MakeButton(this, Utf8("追加(&A)"), IdAdd);
    add->setMenu(m_menu);
    auto* change = MakeButton(this, Utf8("変更(&E)..."), IdChange);
    connect(change, &QPushButton::clicked, this, [this] { SettingDialogGuarded([&] { OnChange(); }); });
    auto* remove = MakeButton(this, Utf8("削除(&D)"), IdDelete);
    connect(remove, &QPushButton::clicked, this, [this] { SettingDialogGuarded([&] { OnDelete(); }); });
    auto* setting = MakeButton(this, Utf8("ハッチング設定(&S)..."), IdHatchSetting);
    // The result 100 differs from Accepted (1) and Rejected (0), so the caller can tell this way
    // out from the others.
    connect(setting, &QPushButton::clicked, this, [this] { done(kResultHatchSetting); });
    auto* help = MakeButton(this, QString(), IdHelp);
    help->setIcon(HelpButtonIcon());
    connect(help, &QPushButton::clicked, this, [] { OpenDialogHelp(IDD); });
    auto* close = MakeButton(this, Utf8("閉じる"), IdClose);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, [this] { accept(); });

    auto* side = new QVBoxLayout;
    side->addWidget(add);
    side->addWidget(change);
    side->addWidget(remove);
    side->addSpacing(12);
    side->addWidget(setting);
    side->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(m_list, 1);
    body->addLayout(side);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* main = new QVBoxLayout(this);
    main->addWidget(label);
    main->addLayout(body, 1);
    main->addLayout(buttons);
}

QPushButton* CHatchPatternSettingDialog::GetButton(UINT id) const
{
    return findChild<QPushButton*>(QString::number(id));
}

BOOL CHatchPatternSettingDialog::OnInitDialog()
{
    m_initialized = true;
    SettingDialogGuarded([&] {
        // Filling the list and setting item flags both report changed items, which would arrive in
        // OnItemChanged as renames.
        const QSignalBlocker block(m_list);
        m_list->SetDocument(m_document, m_document ? m_document->GetCurrentLayerID() : -1);
        m_list->Rebuild();
        // A list item is not editable by default, so without this flag the edit triggers would
        // have no effect.
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setFlags(m_list->item(i)->flags() | Qt::ItemIsEditable);
        // Sorting comes before the selection, so that item 0 is the first one the user sees.
        m_list->sortItems();
        if (m_selectId != -1)
            m_list->SelectPattern(m_selectId);
        else if (m_list->count() > 0)
            m_list->SelectPattern(m_list->GetItemPatternId(0));
    });
    // The selection was made with the signals blocked, so the buttons have not followed it yet.
    UpdateButtons();
    return TRUE;
}

void CHatchPatternSettingDialog::showEvent(QShowEvent* event)
{
    if (!m_initialized)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CHatchPatternSettingDialog::UpdateButtons()
{
    const bool selected = m_list->GetSelectedPatternId() != -1;
    GetButton(IdChange)->setEnabled(selected);
    GetButton(IdDelete)->setEnabled(selected);
}

// Returns -1 when no item has the id. The position holds only until the next sort, insertion or
// removal.
int CHatchPatternSettingDialog::FindItem(LONG id) const
{
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->GetItemPatternId(i) == id)
            return i;
    return -1;
}

// Tries n = 1, 2, 3 and so on against the names in the table: with "ハッチング 1" and "ハッチング 3" taken
// the result is "ハッチング 2". The loop ends because the table has a finite number of names.
CString CHatchPatternSettingDialog::MakeNewPatternName(const Draw2dDocument* document)
{
    const CStringArray names = PatternNames(document, -1);
    for (int n = 1;; ++n) {
        const CString name = FromQString(Utf8("ハッチング %1").arg(n));
        bool taken = false;
        for (INT_PTR i = 0; i < names.GetSize() && !taken; ++i)
            taken = names[i] == name;
        if (!taken)
            return name;
    }
}

void CHatchPatternSettingDialog::OnAddCommand(UINT commandId)
{
    // An id other than IdAddLine is treated as the registration of a shape. The dialog closes
    // before the command is posted, so that the drawing is free for it.
    if (commandId != IdAddLine) {
        accept();
        PostMainWindowCommand(IdRegisterShapeCommand);
        return;
    }
    if (m_document == nullptr)
        return;
    LineHatchPattern pattern;
    pattern.SetPatternName(MakeNewPatternName(m_document));
    CLineHatchPatternDialog dialog(this);
    dialog.SetPattern(pattern);
    // A new pattern has no entry of its own yet, so no name is left out.
    dialog.SetExistingNames(PatternNames(m_document, -1));
    dialog.SetDocument(m_document);
    dialog.SetAddFirstLine(1);
    if (DialogService::Current().DoModal(&dialog) != QDialog::Accepted)
        return;
    // An id of -1 means that the document did not take the pattern; the list then stays as it is.
    const LONG id = m_document->AddHatchPattern(&dialog.GetPattern());
    const HatchPatternTable* table = m_document->GetHatchPatternTable();
    const HatchPatternBase* added = id != -1 && table ? table->GetHatchPattern(id) : nullptr;
    if (added == nullptr)
        return;
    // The item comes from the table, so that it carries the id just given.
    const QSignalBlocker block(m_list);
    const int index = m_list->AddPattern(added);
    if (index < 0)
        return;
    m_list->item(index)->setFlags(m_list->item(index)->flags() | Qt::ItemIsEditable);
    m_list->sortItems();
    // Selected by id, because the sort may have moved the item away from the index that AddPattern
    // returned.
    m_list->SelectPattern(id);
    UpdateButtons();
}

// Opens the editor that fits the class of the selected pattern, stores the edited copy under the
// same id and refreshes the item. Without a selection the id is -1, FindItem finds nothing and the
// method returns.
void CHatchPatternSettingDialog::OnChange()
{
    const LONG id = m_list->GetSelectedPatternId();
    const int index = FindItem(id);
    const HatchPatternBase* pattern = index >= 0 ? m_list->GetItemPattern(index) : nullptr;
    if (pattern == nullptr || m_document == nullptr)
        return;
    const CStringArray names = PatternNames(m_document, id);
    int result = QDialog::Rejected;
    // Holds a copy, since the dialog with its pattern is destroyed at the end of its branch. It
    // stays empty after Cancel or for a pattern of another class, and then nothing is stored.
    std::unique_ptr<HatchPatternBase> edited;
    if (const auto* shape = dynamic_cast<const ShapeHatchPattern*>(pattern)) {
        CUserDefinedHatchDialog dialog(this);
        dialog.SetPattern(*shape);
        dialog.SetExistingNames(names);
        dialog.SetDocument(m_document);
        dialog.SetOverwriteAllowed(0);
        result = DialogService::Current().DoModal(&dialog);
        if (result == QDialog::Accepted)
            edited.reset(dialog.GetPattern().CopyObject());
    } else if (const auto* lines = dynamic_cast<const LineHatchPattern*>(pattern)) {
        CLineHatchPatternDialog dialog(this);
        dialog.SetPattern(*lines);
        dialog.SetExistingNames(names);
        dialog.SetDocument(m_document);
        dialog.SetAddFirstLine(0);
        result = DialogService::Current().DoModal(&dialog);
        if (result == QDialog::Accepted)
            edited.reset(dialog.GetPattern().CopyObject());
    }
    if (!edited || !m_document->SetHatchPattern(id, edited.get(), 1))
        return;
    const HatchPatternTable* table = m_document->GetHatchPatternTable();
    if (const HatchPatternBase* stored = table ? table->GetHatchPattern(id) : nullptr) {
        const QSignalBlocker block(m_list);
        // The index is used before the sort, while it still names the edited item.
        m_list->UpdatePattern(index, stored);
        m_list->sortItems();
        m_list->SelectPattern(id);
    }
}

void CHatchPatternSettingDialog::OnDelete()
{
    const LONG id = m_list->GetSelectedPatternId();
    const int index = FindItem(id);
    if (index < 0 || m_document == nullptr)
        return;
    // Tested before the question, so the user is not asked to confirm something that would be
    // refused.
    if (m_document->IsHatchPatternUsed(id)) {
        Warn(this, "使われているユーザ定義ハッチングを削除することはできません。");
        return;
    }
    const QString question = Utf8("'%1' を削除します。よろしいですか?").arg(ToQString(m_list->GetItemPattern(index)->GetPatternName()));
    if (DialogService::Current().MessageBox(this, question, QApplication::applicationDisplayName(),
            MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    if (!m_document->DeleteHatchPattern(id))
        return;
    {
        const QSignalBlocker block(m_list);
        // takeItem hands the item to the caller, who has to delete it.
        delete m_list->takeItem(index);
        // Selects the item that moved up into the gap, or the new last one: after removing index 4
        // of five items, min(4, 3) gives 3. With an empty list nothing is selected and
        // UpdateButtons disables both buttons.
        if (m_list->count() > 0)
            m_list->SelectPattern(m_list->GetItemPatternId(std::min(index, m_list->count() - 1)));
    }
    UpdateButtons();
}

int CHatchPatternSettingDialog::OnRenamed(int index, const CString& text)
{
    const HatchPatternBase* pattern = m_list->GetItemPattern(index);
    if (pattern == nullptr || m_document == nullptr)
        return 0;
    const LONG id = pattern->GetPatternID();
    // An unchanged text does not reach the document. It takes the same path as a refusal, which
    // writes the old name back and returns 0.
    const bool renamed = text != pattern->GetPatternName() && m_document->SetHatchPatternName(id, text);
    const QSignalBlocker block(m_list);
    const HatchPatternTable* table = m_document->GetHatchPatternTable();
    if (renamed && table != nullptr && table->GetHatchPattern(id) != nullptr) {
        m_list->UpdatePattern(index, table->GetHatchPattern(id));
        m_list->sortItems();
        m_list->SelectPattern(id);
        return 1;
    }
    // Refused: the label shows the old name again.
    m_list->item(index)->setText(ToQString(pattern->GetPatternName()));
    return 0;
}

void CHatchPatternSettingDialog::OnItemChanged(QListWidgetItem* item)
{
    // The flag ignores item changes that arrive while a rename is still being worked on.
    if (m_renaming || item == nullptr)
        return;
    m_renaming = true;
    SettingDialogGuarded([&] { OnRenamed(m_list->row(item), FromQString(item->text())); });
    m_renaming = false;
}
