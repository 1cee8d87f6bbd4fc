/*
 * Shows the drawing components of one document in a dock pane: a document combo, a tool bar and
 * the component list. The combo decides which document feeds the list, either the active one
 * (entry 0) or a fixed one, and ApplyDocumentChoice keeps m_document, the list and the command
 * manager in step with it. Commands from the tool bar and the list go through SendCommand to the
 * router, or straight to OnCommand without one. Edits are made on the document, and the list's
 * rows follow from the notices that come back to OnDocumentNotice.
 */
#include "CDrawComponentBar.h"

#include "CDrawComponentListCtrl.h"
#include "CFlatComboBox.h"
#include "CommandBase.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "Cp932.h"
#include "DialogService.h"
#include "DocumentName.h"
#include "DocumentNoticeSink.h"
#include "Draw2dDocument.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "FeatureAttribute.h"
#include "NotifyInfo.h"
#include "PaneSupport.h"
#include "ParameterItemBase.h"
#include "ParameterItemType.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr char kWhere[] = "component bar";
const char kActiveDocumentEntry[] = "現在の図面";
const char kInUseWarning[] = "使われている作図部品を削除することはできません。";
// The kind of the command that places a component; PlaceSelectedComponent starts it or feeds the
// one already running.
constexpr int kPlaceKind = 181;

/// The pane's content: the notice sink and the component commands the frame and the
/// document class find.
class DrawComponentBarContent : public QWidget, public DocumentNoticeSink, public DrawComponentBarCommands {
public:
    DrawComponentBarContent(CDrawComponentBar* bar, QWidget* parent)
        : QWidget(parent),
          m_bar(bar) { }
    // Passed on without Run, because the bar's own handler already guards the work and refreshes
    // the tool bar.
    void OnDocumentNotice(QObject* sender, NotifyInfoBase* notice) override { m_bar->OnDocumentNotice(sender, notice); }
    void DeleteSelectedComponent() override { Run([this] { m_bar->DeleteSelectedComponent(); }); }
    void RenameSelectedComponent() override { Run([this] { m_bar->RenameSelectedComponent(); }); }
    void SetComponentListLargeIcons(int largeIcons) override
    {
        Run([&] { m_bar->SetComponentListLargeIcons(largeIcons); });
    }
    void EditSelectedComponentAttributes() override { Run([this] { m_bar->EditSelectedComponentAttributes(); }); }
    void PlaceSelectedComponent() override { Run([this] { m_bar->PlaceSelectedComponent(); }); }
    void OnUpdateCommandRange(CCmdUI& cmdUI) override { m_bar->OnUpdateCommandRange(cmdUI); }
    void AddDocument(Draw2dDocument* model, const CString& title) override
    {
        Run([&] { m_bar->AddDocument(model, title); });
    }
    void RemoveDocument(const Draw2dDocument* model) override { Run([&] { m_bar->RemoveDocument(model); }); }
    void RenameDocument(const Draw2dDocument* model, const CString& title) override
    {
        Run([&] { m_bar->RenameDocument(model, title); });
    }
    void SelectDocument(Draw2dDocument* model) override { Run([&] { m_bar->SelectDocument(model); }); }
    void SelectComponent(long defineId) override { Run([&] { m_bar->SelectComponent(defineId); }); }

private:
    // Calls from outside may change the document, the selection or the icon size, so the buttons
    // are brought up to date after each one.
    template <class Call>
    void Run(Call&& call)
    {
        pane::Guarded(kWhere, call);
        m_bar->UpdateToolBar();
    }

    // Not owned: the bar is this widget's Qt parent and outlives it.
    CDrawComponentBar* m_bar;
};

} // namespace

CDrawComponentBarToolBar::~CDrawComponentBarToolBar() = default;

CDrawComponentBar::CDrawComponentBar(const QString& title, QWidget* parent)
    : QDockWidget(title, parent)
{
    auto* content = new DrawComponentBarContent(this, this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);

    m_combo = new CFlatComboBox(content);
    m_combo->setObjectName(QString::number(ComboId));
    m_combo->setMaxVisibleItems(ComboDroppedItems);
    // The value 0 marks the entry that follows the active document. It stays at index 0, and real
    // documents are added behind it.
    m_combo->addItem(QString::fromUtf8(kActiveDocumentEntry), QVariant::fromValue<quintptr>(0));
    m_combo->setCurrentIndex(0);
    layout->addWidget(m_combo);
    // QComboBox emits activated only for a choice by the user, so code that calls setCurrentIndex
    // has to call ApplyDocumentChoice itself.
    connect(m_combo, &QComboBox::activated, this, [this](int) {
        pane::Guarded(kWhere, [this] { ApplyDocumentChoice(); });
        UpdateToolBar();
    });

    m_toolBar = new CDrawComponentBarToolBar(content);
    m_toolBar->SetFocusTarget(this);
    m_toolBar->SetCommandHandler([this](UINT id) { SendCommand(id); });
    layout->addWidget(m_toolBar);

    m_list = new CDrawComponentListCtrl(content);
    layout->addWidget(m_list, 1);
    m_list->SetCommandSender([this](UINT id) { SendCommand(id); });
    m_list->SetUpdateHandler([this](CCmdUI& cmdUI) {
        OnUpdateCommandRange(cmdUI);
        return true;
    });
    // The list model only reports a typed name; the change goes through the document, and the row
    // is renamed by the notice that follows.
    m_list->GetModel()->SetRenameHandler([this](long id, const QString& name) {
        pane::Guarded(kWhere, [&] { RenameComponent(id, name); });
    });
    // Which buttons are enabled depends on whether a component is selected, so each selection
    // change refreshes them.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateToolBar(); });

    // Focus given to the pane or its content ends up in the list.
    content->setFocusProxy(m_list);
    setFocusProxy(m_list);
    setWidget(content);
    UpdateToolBar();
}

CDrawComponentBar::~CDrawComponentBar() = default;

void CDrawComponentBar::SetCommandRouter(CommandRouter* router)
{
    m_router = router;
    UpdateToolBar();
}

// ---- documents ----

Draw2dDocument* CDrawComponentBar::EntryDocument(int index) const
{
    // Null for entry 0, for the combo's -1 when nothing is current, and for an index past the end;
    // callers take null as "follow the active document".
    if (index <= 0 || index >= m_combo->count())
        return nullptr;
    return reinterpret_cast<Draw2dDocument*>(m_combo->itemData(index).value<quintptr>());
}

int CDrawComponentBar::FindDocumentEntry(const Draw2dDocument* document) const
{
    // The search starts at 1 to pass over the active document's entry. A null document finds
    // nothing and gives -1.
    for (int index = 1; document != nullptr && index < m_combo->count(); ++index) {
        if (EntryDocument(index) == document)
            return index;
    }
    return -1;
}

void CDrawComponentBar::AddDocument(Draw2dDocument* document, const CString& title)
{
    // A document is listed once; adding it again changes neither its entry nor its title.
    if (document == nullptr || FindDocumentEntry(document) >= 0)
        return;
    m_combo->addItem(DocumentNameText(title), QVariant::fromValue(reinterpret_cast<quintptr>(document)));
}

void CDrawComponentBar::RemoveDocument(const Draw2dDocument* document)
{
    const int index = FindDocumentEntry(document);
    if (index < 0)
        return;
    // Falling back to entry 0 before the removal keeps the combo from moving on to a neighbouring
    // document by itself.
    if (m_combo->currentIndex() == index)
        m_combo->setCurrentIndex(0);
    m_combo->removeItem(index);
    // Cleared before ApplyDocumentChoice, which would otherwise copy the pointer to the removed
    // document into m_document and the list.
    if (m_activeDocument == document)
        m_activeDocument = nullptr;
    ApplyDocumentChoice();
}

void CDrawComponentBar::RenameDocument(const Draw2dDocument* document, const CString& title)
{
    const int index = FindDocumentEntry(document);
    // A rename for a document not listed yet adds it under the new title; a null document is
    // dropped by AddDocument.
    if (index < 0) {
        AddDocument(const_cast<Draw2dDocument*>(document), title);
        return;
    }
    m_combo->setItemText(index, DocumentNameText(title));
}

void CDrawComponentBar::SelectDocument(Draw2dDocument* document)
{
    const int index = FindDocumentEntry(document);
    if (index < 0)
        return;
    m_combo->setCurrentIndex(index);
    // Needed because setCurrentIndex does not raise the activated signal that the constructor
    // connects.
    ApplyDocumentChoice();
}

void CDrawComponentBar::SelectComponent(long defineId)
{
    m_list->SelectDefine(defineId);
}

void CDrawComponentBar::ApplyDocumentChoice()
{
    Draw2dDocument* chosen = EntryDocument(m_combo->currentIndex());
    if (chosen == nullptr) {
        // m_activeDocument may be null when no document is active, and the list is then given null
        // as well.
        m_document = m_activeDocument;
        if (m_manager != nullptr)
            m_manager->SetComponentSourceActive(1);
    } else {
        if (m_manager != nullptr) {
            // The manager must learn of the fixed source too, since the place command is given
            // only a component id and not its document.
            m_manager->SetComponentSourceActive(0);
            m_manager->SetComponentSourceDocument(chosen);
        }
        m_document = chosen;
    }
    m_list->SetDocument(m_document);
}

// ---- commands ----

void CDrawComponentBar::PlaceSelectedComponent()
{
    const long id = m_list->GetSelectedId();
    if (id < 0 || m_manager == nullptr)
        return;
    // A running place command is reused, so choosing another component swaps the one being placed
    // instead of starting over.
    if (m_manager->GetRunningCommandKind() != kPlaceKind && !m_manager->StartCommand(kPlaceKind))
        return;
    // Looked up again after the start, because the command now running is not certain to be the
    // place command.
    const CommandBase* command = m_manager->GetRunningCommand();
    if (command == nullptr || command->GetKind() != kPlaceKind)
        return;
    for (int index = 0; index < command->GetParameterCount(); ++index) {
        const ParameterItemBase* item = command->GetParameterItem(index);
        // The parameter is found by type rather than by a fixed index; the first component
        // parameter takes the id and the search ends.
        if (item != nullptr && item->GetType() == ParameterItemTypeDrawComponent) {
            m_manager->SetDrawComponentParameter(index, static_cast<int>(id));
            return;
        }
    }
}

void CDrawComponentBar::DeleteSelectedComponent()
{
    const long id = m_list->GetSelectedId();
    if (id < 0 || m_document == nullptr)
        return;
    // A definition that is in use is kept. The check comes before the undo step is opened, so a
    // refusal leaves no step behind.
    if (m_document->IsDrawComponentIdUsed(id)) {
        DialogService::Current().MessageBox(this, QString::fromUtf8(kInUseWarning), QStringLiteral("KV!!"),
            MB_OK | MB_ICONWARNING);
        return;
    }
    // The item goes with the document's notice.
    pane::UndoStep step(m_document);
    m_document->DeleteDrawComponentDefine(id);
}

void CDrawComponentBar::RenameSelectedComponent()
{
    // The list takes the focus first, as the label is edited in place inside it.
    m_list->setFocus(Qt::OtherFocusReason);
    m_list->EditSelectedLabel();
}

void CDrawComponentBar::RenameComponent(long defineId, const QString& name)
{
    // An empty name is ignored before an undo step is opened.
    if (m_document == nullptr || name.isEmpty())
        return;
    pane::UndoStep step(m_document);
    // A refused name leaves the item showing the document's name: the model never takes the
    // typed text.
    m_document->SetDrawComponentDefineName(defineId, FromQString(name));
}

void CDrawComponentBar::EditSelectedComponentAttributes()
{
    const long id = m_list->GetSelectedId();
    // Each link may be missing: no document, no table, or no definition for the id, which is also
    // the result when nothing is selected.
    const DrawComponent2dFeatureDefineTable* table = m_document ? m_document->GetComponentDefineTable() : nullptr;
    const DrawComponent2dFeatureDefine* define = table ? table->GetComponentDefine(id) : nullptr;
    if (define == nullptr)
        return;
    // The dialog edits a copy of the attributes, so a cancel changes nothing; the undo step is
    // opened only after OK.
    FeatureAttribute values = define->GetAttribute();
    int prompt = define->IsAttributePrompt() ? 1 : 0;
    if (DialogService::Current().EditDrawComponentDefineAttribute(values, prompt) != IDOK)
        return;
    pane::UndoStep step(m_document);
    m_document->SetDrawComponentDefineAttribute(id, values, prompt != 0 ? TRUE : FALSE);
}

void CDrawComponentBar::SetComponentListLargeIcons(int largeIcons)
{
    m_list->SetLargeIcons(largeIcons != 0);
}

void CDrawComponentBar::OnUpdateCommandRange(CCmdUI& cmdUI)
{
    const bool selected = m_list->GetSelectedId() >= 0;
    // Deleting, editing attributes and placing need a selected component, while renaming and the
    // two icon sizes stay enabled. Any id not listed is disabled.
    switch (cmdUI.m_nID) {
    case 34429:
    case 34433:
    case 34434:
        cmdUI.Enable(selected);
        break;
    case 34430:
        cmdUI.Enable(TRUE);
        break;
    case 34431:
        cmdUI.Enable(TRUE);
        // 34431 and 34432 behave as a pair: exactly one of them is checked, depending on the
        // list's icon size.
        cmdUI.SetCheck(m_list->IsLargeIcons() ? 1 : 0);
        break;
    case 34432:
        cmdUI.Enable(TRUE);
        cmdUI.SetCheck(m_list->IsLargeIcons() ? 0 : 1);
        break;
    default:
        cmdUI.Enable(FALSE);
        break;
    }
}

void CDrawComponentBar::OnCommand(UINT id)
{
    pane::Guarded(kWhere, [&] {
        switch (id) {
        // This command belongs to the manager rather than the pane, which is why UpdateToolBar
        // also enables it separately from OnUpdateCommandRange.
        case 33613:
            if (m_manager != nullptr)
                m_manager->ExecuteCommand(id);
            break;
        case 34429:
            DeleteSelectedComponent();
            break;
        case 34430:
            RenameSelectedComponent();
            break;
        case 34431:
        case 34432:
            SetComponentListLargeIcons(id == 34431 ? 1 : 0);
            break;
        case 34433:
            EditSelectedComponentAttributes();
            break;
        case 34434:
            PlaceSelectedComponent();
            break;
        default:
            break;
        }
    });
    UpdateToolBar();
}

void CDrawComponentBar::SendCommand(UINT id)
{
    // With a router the command takes the application's usual route; OnCommand is the fallback for
    // a bar that has none.
    if (m_router != nullptr) {
        m_router->Execute(id);
        UpdateToolBar();
        return;
    }
    OnCommand(id);
}

void CDrawComponentBar::UpdateToolBar()
{
    // Lets the method be called before the constructor has created the tool bar.
    if (m_toolBar == nullptr)
        return;
    m_toolBar->UpdateButtons([this](CCmdUI& cmdUI) {
        // Button states are asked from the same place that SendCommand would send the command to,
        // so the two agree.
        if (m_router != nullptr) {
            m_router->Update(cmdUI);
            return true;
        }
        if (cmdUI.m_nID == 33613)
            cmdUI.Enable(m_manager != nullptr && m_manager->GetDraw2dDocument() != nullptr);
        else
            OnUpdateCommandRange(cmdUI);
        return true;
    });
}

// ---- notices ----

void CDrawComponentBar::OnDocumentNotice(QObject*, NotifyInfoBase* notice)
{
    if (notice == nullptr)
        return;
    pane::Guarded(kWhere, [&] {
        switch (notice->m_kind) {
        case NotifyInfoKindDocument: {
            const auto* info = dynamic_cast<const UpdatedDocumentInfo*>(notice);
            if (info == nullptr || info->m_code != 1)
                return;
            // Remembered even while a fixed document is shown, so that going back to entry 0 finds
            // the current active document.
            m_activeDocument = notice->m_document;
            // The list switches only when the combo follows the active document; a fixed choice
            // stays put.
            if (m_combo->currentIndex() <= 0) {
                m_document = m_activeDocument;
                m_list->SetDocument(m_document);
            }
            break;
        }
        case NotifyInfoKindLayer: {
            const auto* info = dynamic_cast<const UpdatedLayerInfo*>(notice);
            // Notices from documents other than the one shown are ignored, as their ids mean
            // nothing in this list.
            if (info == nullptr || notice->m_document != m_document || m_document == nullptr)
                return;
            // The listed layer changes redraw the items; the rows themselves stay the same.
            switch (info->m_code) {
            case 3:
            case 4:
            case 5:
            case 8:
            case 10:
            case 11:
            case 12:
            case 13:
            case 14:
                m_list->RedrawAllItems();
                break;
            default:
                return;
            }
            break;
        }
        case NotifyInfoKindDrawComponent: {
            const auto* info = dynamic_cast<const DrawComponentNotifyInfo*>(notice);
            if (info == nullptr || notice->m_document != m_document || m_document == nullptr)
                return;
            const DrawComponent2dFeatureDefineTable* table = m_document->GetComponentDefineTable();
            const long id = info->m_defineID;
            switch (info->m_change) {
            case 1: {
                const DrawComponent2dFeatureDefine* define = table ? table->GetComponentDefine(id) : nullptr;
                // The new component is selected only if the model really took it in.
                if (define != nullptr && m_list->GetModel()->Insert(id, ToQString(define->GetComponentName())) >= 0)
                    m_list->SelectDefine(id);
                break;
            }
            case 2: {
                const int row = m_list->GetModel()->Remove(id);
                // The row number now belongs to the item that moved up: after removing row 2, the
                // former row 3 is selected. A negative row means the id was not listed.
                if (row >= 0)
                    m_list->SelectRow(row);
                break;
            }
            case 4: {
                const DrawComponent2dFeatureDefine* define = table ? table->GetComponentDefine(id) : nullptr;
                // The name is read back from the document, so the row shows what was stored and
                // not what was typed.
                if (define != nullptr)
                    m_list->GetModel()->Rename(id, ToQString(define->GetComponentName()));
                break;
            }
            default:
                return;
            }
            break;
        }
        // Colour, line type and line width notices redraw the items whichever document they come
        // from.
        case NotifyInfoKindColor:
        case NotifyInfoKindLineType:
        case NotifyInfoKindLineWidth:
            m_list->RedrawAllItems();
            break;
        default:
            return;
        }
    });
    // Reached for ignored notices too, because a return inside the lambda leaves only the lambda.
    UpdateToolBar();
}

void CDrawComponentBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_list->setFocus(Qt::MouseFocusReason);
    // The base class still gets the event, so the dock widget can be dragged as usual.
    QDockWidget::mousePressEvent(event);
}
