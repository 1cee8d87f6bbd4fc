/*
 * Shows the properties of one or more objects as a single list of rows and writes an edited row
 * back to them. The bar owns the objects; RebuildRows merges their values into rows, and
 * WriteToAll carries a new value the other way inside one undo operation. Document notices either
 * drop the objects or ask the list to rebuild or refresh later. While a write runs, a drop only
 * sets a flag, which the write acts on at its end. Whatever changes the object list must also
 * invalidate the notice index, which stores positions in it.
 */
#include "CPropertyBar.h"

#include "CFeaturePropertyListWnd.h"
#include "CPropertyPickToolBar.h"
#include "CommandManager.h"
#include "CreateParameterItem.h"
#include "Draw2dDocument.h"
#include "Exceptions.h"
#include "FeaturePropertyBase.h"
#include "NotifyInfo.h"
#include "ParameterItemBase.h"
#include "PropertyListItem.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>
#include <unordered_set>

namespace {

/// Runs the work of an event handler: nothing thrown gets out, a failure answers the fallback.
template <class Call>
int Guarded(Call call, int fallback = 0)
{
    // Handlers run from Qt's event loop, which exceptions must not cross. MFC exceptions come as
    // pointers and are freed with Delete; the last branch takes whatever is left.
    try {
        return call();
    } catch (const std::exception& e) {
        qWarning("property bar: %s", e.what());
    } catch (CException* e) {
        qWarning("property bar: failed");
        e->Delete();
    } catch (...) {
        qWarning("property bar: failed");
    }
    return fallback;
}

struct PickCommand {
    UINT id;
    int kind;
    int modifier; // ParameterModifierCode; 0 for none
};

// The commands of the pick menus: command kind (coordinate 660, length 661, angle 662) and the
// modifier attached to its parameter 0.
const PickCommand kPickCommands[] = {
    {37256, 661, 1},
    {37257, 661, 2},
    {37258, 662, 10},
    {37259, 662, 11},
    {37260, 662, 12},
    {37261, 660, 20},
    {37262, 660, 21},
    {37263, 660, 0},
};

/// The pane's content: the pick toolbar over the list. It hears the frame's notices for the
/// bar, and a click on its background gives the list the focus.
class PropertyBarContent : public QWidget, public DocumentNoticeSink {
public:
    PropertyBarContent(CPropertyBar* bar, QWidget* parent)
        : QWidget(parent), m_bar(bar)
    {
    }
    void OnDocumentNotice(QObject* sender, NotifyInfoBase* notice) override { m_bar->OnDocumentNotice(sender, notice); }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (m_bar->GetList() != nullptr)
            m_bar->GetList()->setFocus(Qt::MouseFocusReason);
        QWidget::mousePressEvent(event);
    }

private:
    CPropertyBar* m_bar;
};

/// Whether the record holds no feature any more (deleted, or never one of the document's).
bool IsFeatureGone(const Draw2dDocument* document, long recordId)
{
    const int id = static_cast<int>(recordId);
    return !document->IsFeatureRecordID(id) || document->GetFeature(id) == nullptr;
}

} // namespace

CPropertyBar::CPropertyBar(const QString& title, QWidget* parent)
    : QDockWidget(title, parent)
{
    auto* content = new PropertyBarContent(this, this);
    content->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_pickToolBar = new CPropertyPickToolBar(content);
    m_pickToolBar->SetCommandHandler([this](UINT id) { OnPickCommand(id); });
    layout->addWidget(m_pickToolBar);

    m_list = new CFeaturePropertyListWnd(this, content);
    m_list->setObjectName(QString::number(ListId));
    m_list->SetControlId(ListId);
    m_list->SetArrowsShown(0);
    m_list->SetBoldWhenValued(0);
    m_list->SetDescriptionShown(1);
    m_list->SetOwner(this);
    m_list->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(m_list, 1);

    content->setFocusProxy(m_list);
    setFocusProxy(m_list);
    setWidget(content);
}

// Adds up what surrounds the rows, so a caller can size the bar to show a given number. Ten rows
// of 20 pixels need 200 for the rows, 4 for the splitter, then the description, toolbar, title and
// frame.
int CPropertyBar::GetHeightForRows(int rows) const
{
    const int title = fontMetrics().height() + 2 * style()->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, this);
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, this);
    // The list: the rows, the splitter band and the description pane below them.
    const int list = rows * m_list->GetRowHeight() + 4 + m_list->GetDescriptionHeight();
    return title + frame + m_pickToolBar->sizeHint().height() + list;
}

// The list lets go first: its pending update is cancelled, the owner link cut and the rows
// removed, and only then are the objects deleted. The list is a child widget and outlives this
// body, so it must not be left pointing at the bar.
CPropertyBar::~CPropertyBar()
{
    if (m_list) {
        m_list->CancelUpdate();
        m_list->SetOwner(nullptr);
        m_list->RemoveAll();
    }
    DeleteObjects();
}

// ---- the objects ----

FeaturePropertyBase* CPropertyBar::GetPropertyAt(int index) const
{
    if (index < 0 || index >= GetPropertyCount())
        return nullptr;
    return m_objects[static_cast<size_t>(index)];
}

void CPropertyBar::DeleteObject(FeaturePropertyBase* property)
{
    if (property == nullptr)
        return;
    property->ClearRows();
    delete property;
}

// Moves the objects out before deleting them, so code reached from a destructor finds an empty bar
// rather than dangling pointers.
void CPropertyBar::DeleteObjects()
{
    std::vector<FeaturePropertyBase*> objects;
    objects.swap(m_objects);
    m_noticeIndexValid = false;
    for (FeaturePropertyBase* property : objects)
        DeleteObject(property);
}

// Takes the rows down before the objects and forgets the kind. The remembered item id stays, so
// the next content can open on the same row; the document stays too.
void CPropertyBar::Empty()
{
    m_list->CancelUpdate();
    m_list->RemoveAll();
    DeleteObjects();
    m_shownKind = 0;
    m_pickToolBar->SetItemType(0, 0);
}

// Takes ownership. The frame and manager are set before ResetRows, so that the object has them
// when it makes up its rows.
void CPropertyBar::Adopt(FeaturePropertyBase* property)
{
    property->SetMainFrame(m_mainFrame);
    property->SetCommandManager(m_manager);
    property->ResetRows();
    m_objects.push_back(property);
    m_noticeIndexValid = false;
}

// Shows a clone of the property; the caller keeps its own. With keep, the clone joins objects of
// the same kind, and another kind is emptied first. Without keep, a sole object with the same
// target answers 0 and nothing is rebuilt. Null empties the bar and answers 1.
int CPropertyBar::SetProperty(const FeaturePropertyBase* property, int keep)
{
    if (property == nullptr) {
        Empty();
        return 1;
    }
    if (keep) {
        if (!m_objects.empty() && m_shownKind != property->GetPropertyKind())
            Empty();
    } else {
        if (m_objects.size() == 1 && m_objects.front()->IsSameTarget(property))
            return 0;
        Empty();
    }
    FeaturePropertyBase* copy = property->Clone();
    if (copy == nullptr)
        return 0;
    m_shownKind = property->GetPropertyKind();
    Adopt(copy);
    RebuildRows();
    return 1;
}

// Shows several properties of one kind. Without copy, the bar takes the passed pointers themselves
// and deletes them later; with copy it takes clones. All kinds are compared before any object is
// adopted, so an answer of 0 leaves ownership with the caller.
int CPropertyBar::SetProperties(const CPtrArray& properties, int keep, int copy)
{
    const INT_PTR count = properties.GetSize();
    if (count == 0)
        return 0;
    m_list->RemoveAll();
    const auto* first = static_cast<const FeaturePropertyBase*>(properties.GetAt(0));
    if (first == nullptr)
        return 0;
    const int kind = first->GetPropertyKind();
    for (INT_PTR i = 1; i < count; ++i) {
        const auto* property = static_cast<const FeaturePropertyBase*>(properties.GetAt(i));
        if (property == nullptr || property->GetPropertyKind() != kind)
            return 0;
    }
    if (!(keep && m_shownKind == kind)) {
        DeleteObjects();
        m_pickToolBar->SetItemType(0, 0);
    }
    m_shownKind = kind;
    m_objects.reserve(m_objects.size() + static_cast<size_t>(count));
    for (INT_PTR i = 0; i < count; ++i) {
        auto* property = static_cast<FeaturePropertyBase*>(properties.GetAt(i));
        FeaturePropertyBase* taken = copy ? property->Clone() : property;
        if (taken != nullptr)
            Adopt(taken);
    }
    RebuildRows();
    return 1;
}

int CPropertyBar::ClearProperty(int kind)
{
    if (m_shownKind != kind)
        return 0;
    Empty();
    return 1;
}

void CPropertyBar::ClearFeatureProperties()
{
    ClearProperty(FeaturePropertyBase::KindShape);
}

int CPropertyBar::RemoveFeatures(const CDWordArray& recordIds)
{
    if (m_shownKind != FeaturePropertyBase::KindShape || recordIds.IsEmpty())
        return 0;
    std::unordered_set<long> ids;
    // Through int first, so the sign survives where long has 64 bits: 0xFFFFFFFF becomes -1, not
    // 4294967295.
    for (INT_PTR i = 0; i < recordIds.GetSize(); ++i)
        ids.insert(static_cast<long>(static_cast<int>(recordIds.GetAt(i))));
    std::vector<FeaturePropertyBase*> kept;
    std::vector<FeaturePropertyBase*> removed;
    kept.reserve(m_objects.size());
    for (FeaturePropertyBase* property : m_objects)
        (ids.count(property->GetRecordID()) ? removed : kept).push_back(property);
    if (removed.empty())
        return 0;
    m_objects.swap(kept);
    m_noticeIndexValid = false;
    for (FeaturePropertyBase* property : removed)
        DeleteObject(property);
    if (m_objects.empty()) {
        // The last shown feature went: the bar shows nothing, so a later selection may fill it.
        Empty();
        return 1;
    }
    RebuildRows();
    return 1;
}

int CPropertyBar::RemoveFeature(long recordId)
{
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(recordId));
    return RemoveFeatures(ids);
}

// ---- the rows ----

ParameterItemBase* CPropertyBar::MergedItem(WORD rowId, int type, bool skipMissing) const
{
    // Builds one item from the row's value in the shown objects; the caller owns it. There must be
    // at least one object. When a later object has no such row, skipMissing decides: RebuildRows
    // passes false, so the row is not shown, while UpdateRows passes true and merges the rest.
    std::unique_ptr<ParameterItemBase> merged(CreateParameterItem(type));
    if (merged == nullptr)
        return nullptr;
    merged->SetId(rowId);
    // The first object's answer is not asked: a row it cannot fill shows no value.
    m_objects.front()->GetRowValue(rowId, merged.get(), 1);
    // Set again because GetRowValue gets the whole item to fill and may replace the id, by which
    // later writes find the row.
    merged->SetId(rowId);
    // One editable object is enough: answers of 0, 1, 0 make the merged row editable.
    int editable = merged->IsEditable();
    for (size_t i = 1; i < m_objects.size(); ++i) {
        std::unique_ptr<ParameterItemBase> other(CreateParameterItem(type));
        if (!m_objects[i]->GetRowValue(rowId, other.get(), 0)) {
            if (skipMissing)
                continue;
            return nullptr;
        }
        merged->MergeValue(other.get());
        if (other->IsEditable())
            editable = 1;
    }
    merged->SetEditable(editable);
    return merged.release();
}

// Deletes the shown shapes whose records have gone, if a notice asked for that check. True means
// that objects went, so the rows need building again.
bool CPropertyBar::DropGoneFeatures()
{
    if (!m_goneCheckPending)
        return false;
    // Cleared before the other tests, so one deletion notice leads to one pass over the objects,
    // not one at every refresh.
    m_goneCheckPending = false;
    if (m_shownKind != FeaturePropertyBase::KindShape || m_document == nullptr)
        return false;
    std::vector<FeaturePropertyBase*> kept;
    std::vector<FeaturePropertyBase*> gone;
    kept.reserve(m_objects.size());
    for (FeaturePropertyBase* property : m_objects)
        (IsFeatureGone(m_document, property->GetRecordID()) ? gone : kept).push_back(property);
    if (gone.empty())
        return false;
    m_objects.swap(kept);
    m_noticeIndexValid = false;
    for (FeaturePropertyBase* property : gone)
        DeleteObject(property);
    if (m_objects.empty())
        Empty();
    return true;
}

void CPropertyBar::RebuildRows()
{
    DropGoneFeatures();
    m_list->RemoveAll();
    if (m_objects.empty())
        return;
    std::vector<std::unique_ptr<ParameterItemBase>> items;
    for (const FeaturePropertyRow& row : m_objects.front()->GetRows()) {
        if (ParameterItemBase* item = MergedItem(row.rowId, row.itemType, false))
            items.emplace_back(item);
    }
    PropertyListItem row;
    for (size_t i = 0; i < items.size(); ++i) {
        row.SetItem(items[i].get());
        // Laid out and painted once, with the last row.
        m_list->AddRow(&row, i + 1 == items.size() ? 1 : 0);
    }
    if (m_list->GetRowCount() == 0)
        return;
    // Selects the row of the item chosen last, or the first row when that item is not listed.
    int select = 0;
    for (int i = 0; i < m_list->GetRowCount(); ++i) {
        const ParameterItemBase* item = m_list->GetRow(i)->GetItem();
        if (item != nullptr && item->GetId() == m_selectedItemId) {
            select = i;
            break;
        }
    }
    m_list->SelectRow(select);
}

void CPropertyBar::UpdateRows()
{
    // Fewer objects may share other rows.
    if (DropGoneFeatures()) {
        RebuildRows();
        return;
    }
    if (m_objects.empty())
        return;
    for (int i = 0; i < m_list->GetRowCount(); ++i) {
        const PropertyListItem* row = m_list->GetRow(i);
        const ParameterItemBase* item = row->GetItem();
        if (item == nullptr)
            continue;
        std::unique_ptr<ParameterItemBase> fresh(MergedItem(static_cast<WORD>(item->GetId()), item->GetType(), true));
        if (fresh == nullptr)
            continue;
        // Only the item changes; the clone carries over the rest of the row's state.
        std::unique_ptr<PropertyListItem> copy(row->Clone());
        copy->SetItem(fresh.get());
        m_list->SetRow(i, copy.get(), 1);
    }
    m_list->update();
}

PropertyListItem* CPropertyBar::GetFocusedRow() const
{
    return m_list->GetSelectedRow();
}

WORD CPropertyBar::GetFocusedItemId() const
{
    const PropertyListItem* row = GetFocusedRow();
    const ParameterItemBase* item = row != nullptr ? row->GetItem() : nullptr;
    return item != nullptr ? static_cast<WORD>(item->GetId()) : static_cast<WORD>(0xFFFF);
}

// ---- writing ----

int CPropertyBar::WriteToAll(const ParameterItemBase* item, bool byIndex)
{
    if (item == nullptr)
        return 0;
    const auto rowId = static_cast<WORD>(item->GetId());
    // Held in a local so that the end of the undo operation reaches the document that began it.
    Draw2dDocument* document = m_document;
    if (document != nullptr)
        document->BeginUndoOperation(nullptr);
    int result = 1;
    ++m_writing;
    try {
        // A notice that drops the objects only marks the drop while the loop runs.
        for (size_t i = 0; i < m_objects.size() && !m_dropPending; ++i) {
            FeaturePropertyBase* property = m_objects[i];
            // By index, an object without the row is passed over and the result is 1. By row id, a
            // refusal turns the result to 0, but the remaining objects are still written.
            if (byIndex) {
                const int index = property->FindRowIndex(rowId);
                if (index >= 0)
                    property->ApplyRowValueAt(index, item);
            } else if (!property->ApplyRowValue(rowId, item)) {
                result = 0;
            }
        }
    } catch (...) {
        --m_writing;
        if (document != nullptr)
            document->EndUndoOperation();
        throw;
    }
    --m_writing;
    if (document != nullptr)
        document->EndUndoOperation();
    // Now that the loop is over, the postponed drop is carried out. A pending document change
    // follows Empty, as in HandleNotice, so the old objects go while the old document is still
    // set.
    if (m_dropPending) {
        m_dropPending = false;
        Empty();
        if (m_rebindPending) {
            m_rebindPending = false;
            m_document = m_pendingDocument;
            m_pendingDocument = nullptr;
        }
        return byIndex ? 1 : 0;
    }
    UpdateRows();
    return byIndex ? 1 : result;
}

int CPropertyBar::ApplyItemToAll(const ParameterItemBase* item)
{
    return WriteToAll(item, true);
}

// ---- the list's reports ----

void CPropertyBar::OnPropertyListSelectionChanged(CPropertyListWnd* list, int index)
{
    if (list != m_list || index < 0 || index >= m_list->GetRowCount())
        return;
    const PropertyListItem* row = m_list->GetRow(index);
    // Only a row that is now selected counts, so the remembered id is not overwritten by a row
    // that lost the selection.
    if (!row->IsSelected() || row->GetItem() == nullptr)
        return;
    m_selectedItemId = row->GetItem()->GetId();
    m_pickToolBar->SetItemType(row->GetItem()->GetType(), 1);
}

int CPropertyBar::OnPropertyListNotify(const PropertyListNotifyInfo& info)
{
    return Guarded([&]() -> int {
        switch (info.header.code) {
        case PropertyListNotifyNewValue:
            if (info.row == nullptr)
                return 0;
            return WriteToAll(info.row->GetItem(), false);
        case PropertyListNotifyTypedText: {
            const ParameterItemBase* current = info.row != nullptr ? info.row->GetItem() : nullptr;
            if (current == nullptr)
                return 0;
            // The text is parsed into a clone, so text that does not parse leaves the shown item
            // as it was.
            std::unique_ptr<ParameterItemBase> typed(current->Clone());
            if (typed == nullptr || !FeaturePropertyBase::ParseItemText(typed.get(), info.text))
                return 0;
            return WriteToAll(typed.get(), false);
        }
        case PropertyListNotifyCancel:
            // Cancelling goes to the manager only while the list itself has the focus.
            if (m_manager != nullptr && QApplication::focusWidget() == m_list)
                m_manager->CancelInput();
            return 1;
        default:
            return 0;
        }
    });
}

void CPropertyBar::OnPickCommand(UINT id)
{
    Guarded([&]() -> int {
        for (const PickCommand& command : kPickCommands) {
            if (command.id != id)
                continue;
            if (m_manager == nullptr || !m_manager->StartCommand(command.kind))
                return 0;
            if (command.modifier != 0)
                AttachPickModifier(command.modifier);
            return 1;
        }
        return 0;
    });
}

void CPropertyBar::AttachPickModifier(int code)
{
    m_manager->ApplyParameterModifierAt(0, code);
}

// ---- change notices ----

void CPropertyBar::OnDocumentNotice(QObject*, NotifyInfoBase* notice)
{
    if (notice == nullptr)
        return;
    Guarded([&]() -> int {
        HandleNotice(notice);
        return 1;
    });
}

void CPropertyBar::HandleNotice(NotifyInfoBase* notice)
{
    switch (notice->m_kind) {
    case NotifyInfoKindDocument:
        // WriteToAll is walking the objects, so the change of document waits for its end; the last
        // such notice wins.
        if (m_writing) {
            m_dropPending = true;
            m_rebindPending = true;
            m_pendingDocument = notice->m_document;
            return;
        }
        Empty();
        m_document = notice->m_document;
        return;
    case NotifyInfoKindDrawing:
    case NotifyInfoKindLayer:
    case NotifyInfoKindFeature:
    case NotifyInfoKindColor:
    case NotifyInfoKindLineType:
    case NotifyInfoKindLineWidth:
        break;
    default:
        return;
    }
    if (notice->m_kind == NotifyInfoKindFeature && m_shownKind == FeaturePropertyBase::KindShape &&
        static_cast<const UpdatedFeatureInfo*>(notice)->m_code == UpdatedFeatureInfo::CodeDeleted) {
        // The notice names no record: the shown ones are looked at once, at the next idle turn
        // (the rows are built again only when one of them went).
        m_goneCheckPending = true;
        m_list->RequestUpdate(CFeaturePropertyListWnd::UpdateRefresh);
    }
    // Null means that the whole object list is walked. Otherwise the targets are positions, held
    // in the bar's members, so they must not be used once the objects change.
    const std::vector<size_t>* targets = nullptr;
    if (notice->m_kind == NotifyInfoKindFeature)
        targets = &FeatureNoticeTargets(static_cast<const UpdatedFeatureInfo*>(notice)->m_recordID);
    const size_t count = targets ? targets->size() : m_objects.size();
    for (size_t k = 0; k < count; ++k) {
        FeaturePropertyBase* property = m_objects[targets ? (*targets)[k] : k];
        // 1 asks for new rows and ends the walk, as a rebuild reads the values again anyway. 2
        // asks for fresh values and goes on, because a later object may need more. 3 drops
        // everything, after which the positions are void; during a write the drop is left to
        // WriteToAll.
        switch (property->CheckNotify(notice)) {
        case 1:
            property->ResetRows();
            m_list->RequestUpdate(CFeaturePropertyListWnd::UpdateRebuild);
            return;
        case 2:
            m_list->RequestUpdate(CFeaturePropertyListWnd::UpdateRefresh);
            break;
        case 3:
            if (m_writing) {
                m_dropPending = true;
                return;
            }
            Empty();
            return;
        default:
            break;
        }
    }
}

// Answers the positions in m_objects of the objects that a feature notice concerns. The index is
// built on first use and sorts the objects into those that answer only for their own record and
// those that hear any. The result refers to a member and holds until the next call or change of
// objects.
const std::vector<size_t>& CPropertyBar::FeatureNoticeTargets(long recordId)
{
    if (!m_noticeIndexValid) {
        m_ownNoticeObjects.clear();
        m_anyNoticeObjects.clear();
        for (size_t i = 0; i < m_objects.size(); ++i) {
            if (m_objects[i]->AnswersOwnFeatureNoticesOnly())
                m_ownNoticeObjects[m_objects[i]->GetRecordID()].push_back(i);
            else
                m_anyNoticeObjects.push_back(i);
        }
        m_noticeIndexValid = true;
    }
    const auto own = m_ownNoticeObjects.find(recordId);
    if (own == m_ownNoticeObjects.end())
        return m_anyNoticeObjects;
    if (m_anyNoticeObjects.empty())
        return own->second;
    // Both lists were filled in ascending order, so merging keeps the order of m_objects: own 1, 4
    // and any 0, 3 give 0, 1, 3, 4.
    m_noticeTargets.clear();
    std::merge(own->second.begin(), own->second.end(), m_anyNoticeObjects.begin(), m_anyNoticeObjects.end(),
        std::back_inserter(m_noticeTargets));
    return m_noticeTargets;
}
