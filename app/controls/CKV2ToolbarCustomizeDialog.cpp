/*
 * Runs a toolbar customisation session: a modeless dialog with pages for toolbars, commands and
 * shortcut keys, plus an event filter on the whole application that turns mouse gestures on the
 * live toolbars into edits. The constructor gathers the command categories from the main menu,
 * builds the pages from them, switches the toolbars into customising mode and starts the filter;
 * Finish undoes the last two and tells the site. List rows on the pages are indexes into
 * m_categories, so the lists and that vector must keep the same order. Toolbars and commands
 * travel through list items as ids and are looked up at the site again on use, because both may
 * change while the dialog is open.
 */
#include "CKV2ToolbarCustomizeDialog.h"

#include "CKV2ButtonAppearanceDialog.h"
#include "CKV2MenuBar.h"
#include "CKV2ToolBar.h"
#include "DialogService.h"
#include "ResourceTable.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

const char kCaption[] = "ユーザー設定";

// Runs the callable and turns an exception into a warning. The slots and the event filter are
// called from Qt's event loop, which exceptions must not pass through.
template <class F>
void Guarded(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        qWarning("toolbar customisation: %s", e.what());
    } catch (...) {
        qWarning("toolbar customisation failed");
    }
}

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A label whose access key goes to the control.
QLabel* Label(const char* text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setBuddy(buddy);
    return label;
}

// A command's text as a list shows it: without its access key.
QString PlainText(QString text)
{
    // Japanese captions carry the access key as a suffix, so the whole group goes first: "削除(&D)"
    // becomes "削除". The plain removal after it handles the other form, "&File" to "File". In the
    // reverse order the "(D)" would stay behind.
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)"));
    text.remove(accessKey);
    text.remove(QLatin1Char('&'));
    return text;
}

// The entries of a button's menu while customising.
struct MenuEntryText {
    // Stored as the menu action's data and compared with the id that the popup returns.
    UINT id;
    const char* text;
    bool separatorBefore;
};
const MenuEntryText kButtonMenu[] = {
    {IdCustomizeReset, "リセット(&R)", false},
    {IdCustomizeCopyImage, "ボタンイメージのコピー(&C)", false},
    {IdCustomizeDelete, "削除(&D)", false},
    {IdCustomizeEditImage, "ボタンのデザイン(&A)...", true},
    {IdCustomizeImageOnly, "イメージのみ(&I)", true},
    {IdCustomizeTextOnly, "テキストのみ(&T)", false},
    {IdCustomizeImageAndText, "イメージおよびテキスト(&A)", false},
};

// The display style that a style entry sets.
int StyleOfEntry(UINT id)
{
    // StyleDefault doubles as the answer "not a style entry"; ShowButtonMenu uses it to decide
    // which entries get a check mark.
    switch (id) {
    case IdCustomizeImageOnly:
        return ToolbarButtonRecord::StyleImageOnly;
    case IdCustomizeTextOnly:
        return ToolbarButtonRecord::StyleTextOnly;
    case IdCustomizeImageAndText:
        return ToolbarButtonRecord::StyleImageAndText;
    default:
        return ToolbarButtonRecord::StyleDefault;
    }
}

} // namespace

/// The drags of customisation, over the mouse events of the whole program: a button of a
/// toolbar or a command of the commands page, taken with the left button and let go over a
/// toolbar (inserted there), over the menu bar (refused) or elsewhere (a button is removed).
class CKV2ToolbarCustomizeDialog::DragController : public QObject {
public:
    explicit DragController(CKV2ToolbarCustomizeDialog* dialog)
        : m_dialog(dialog)
    {
        // On the application object the filter sees an event before the widget it is meant for, so
        // a press on a toolbar button can be taken before the button reacts to it.
        qApp->installEventFilter(this);
    }
    ~DragController() override
    {
        qApp->removeEventFilter(this);
        // Clears a drag cut short by the end of the session: override cursor and insertion marks.
        // It reads the dialog's site, so the controller has to go while the dialog's members still
        // exist; Finish sees to that.
        EndDrag();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Stays false when Handle throws, so the event then goes on to its receiver as usual.
        bool consumed = false;
        Guarded([&] { consumed = Handle(watched, event); });
        return consumed;
    }

private:
    // No button is a null bar or a negative index; a press checks for both.
    struct ButtonPlace {
        CKV2ToolBar* bar = nullptr;
        int index = -1;
    };

    ToolbarCustomizeSite* Site() const { return m_dialog->m_site; }

    std::vector<CKV2ToolBar*> Bars() const
    {
        // Asked anew on each call, since the toolbars page can create and delete toolbars during
        // the session.
        return Site() ? Site()->GetCustomizableToolBars() : std::vector<CKV2ToolBar*>();
    }

    // The button of a customised toolbar that the widget is (or lies in).
    ButtonPlace ButtonAt(QWidget* widget) const
    {
        const std::vector<CKV2ToolBar*> bars = Bars();
        // Climbs until the parent is a customised toolbar, so w ends as the toolbar's direct
        // child. A press on an inner part of a button, such as the edit of a combo box, thus still
        // finds the button, while the toolbar's bare background finds none.
        for (QWidget* w = widget; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
            auto* bar = qobject_cast<CKV2ToolBar*>(w->parentWidget());
            if (bar && std::find(bars.begin(), bars.end(), bar) != bars.end())
                return {bar, bar->IndexOfWidget(w)};
        }
        return {};
    }

    // The customised toolbar under the screen point, floating ones first.
    CKV2ToolBar* ToolBarAt(const QPoint& global) const
    {
        const std::vector<CKV2ToolBar*> bars = Bars();
        // Pass 0 takes the bars that are windows of their own, pass 1 the docked ones. A floating
        // bar can lie over a docked one, and the one on top must win.
        for (int pass = 0; pass < 2; ++pass) {
            for (CKV2ToolBar* bar : bars) {
                if (bar->isVisible() && bar->isWindow() == (pass == 0) && bar->rect().contains(bar->mapFromGlobal(global)))
                    return bar;
            }
        }
        return nullptr;
    }

    bool OverMenuBar(const QPoint& global) const
    {
        // A true result implies a menu bar, so Drop and ShowDropPlace use the pointer after it
        // without another test.
        CKV2MenuBar* menuBar = Site() ? Site()->GetMenuBar() : nullptr;
        return menuBar && menuBar->isVisible() && menuBar->rect().contains(menuBar->mapFromGlobal(global));
    }

    bool InCommandList(QObject* watched) const
    {
        // A list widget gets its mouse events through its viewport, so the viewport is what must
        // be compared, not the list.
        return m_dialog->m_commandList && watched == m_dialog->m_commandList->viewport();
    }

    // The drag as a small state machine: a left press makes it pending, a move past the start
    // distance makes it a drag, and the release drops. Returning true swallows the event, which
    // keeps a toolbar button from running its command while customising.
    bool Handle(QObject* watched, QEvent* event)
    {
        // Qt also delivers mouse events to the native window object before the widget. Skipping
        // receivers that are not widgets keeps one press from being handled twice.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint global = mouse->globalPosition().toPoint();
            if (InCommandList(watched)) {
                // The position is relative to the viewport, the coordinates that itemAt expects.
                QListWidgetItem* item = m_dialog->m_commandList->itemAt(mouse->position().toPoint());
                if (mouse->button() == Qt::LeftButton && item) {
                    // A null bar marks a command from the list. The press is still passed on
                    // below, so that the list selects the item.
                    StartPending(nullptr, -1, item->data(Qt::UserRole).toUInt(), global);
                }
                return false;
            }
            const ButtonPlace place = ButtonAt(widget);
            if (place.bar == nullptr || place.index < 0)
                return false;
            if (mouse->button() == Qt::LeftButton) {
                StartPending(place.bar, place.index, place.bar->GetItemID(place.index), global);
            } else if (mouse->button() == Qt::RightButton) {
                ShowButtonMenu(place.bar, place.index, global);
            }
            // Taken for the middle button too, though it starts nothing: no press on a customised
            // button may reach it.
            return true;
        }
        case QEvent::MouseMove: {
            if (!m_pending)
                return false;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint global = mouse->globalPosition().toPoint();
            if (!(mouse->buttons() & Qt::LeftButton))
                return false;
            // Measures the path as horizontal plus vertical distance: with a start distance of 10,
            // a move of 6 right and 4 down begins the drag. Smaller movements stay a click.
            if (!m_dragging && (global - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
                m_dragging = true;
                // Qt keeps override cursors on a stack, so this needs exactly one restore.
                // m_dragging records that one is due, and EndDrag pays it back.
                QApplication::setOverrideCursor(Qt::DragMoveCursor);
            }
            if (m_dragging)
                ShowDropPlace(global);
            // Moves from a toolbar button are swallowed even below the start distance; those from
            // the command list only once the drag has begun.
            return m_dragging || m_sourceBar != nullptr;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (!m_pending || mouse->button() != Qt::LeftButton) {
                // The release of a press taken above.
                return mouse->button() == Qt::RightButton && ButtonAt(widget).bar != nullptr;
            }
            // Copies the state of the gesture, because EndDrag clears the fields before Drop needs
            // them.
            const bool fromBar = m_sourceBar != nullptr;
            const bool dragged = m_dragging;
            const QPoint global = mouse->globalPosition().toPoint();
            const bool copy = (mouse->modifiers() & Qt::ControlModifier) != 0;
            const QPointer<CKV2ToolBar> source = m_sourceBar;
            const int index = m_sourceIndex;
            const UINT id = m_dragId;
            // Ends the drag before anything is dropped, so the cursor and marks are gone when the
            // toolbars change.
            EndDrag();
            if (dragged)
                Drop(source, fromBar, index, id, global, copy);
            // A plain click on a command leaves its release to the list, which also saw the press.
            // A release from a toolbar button is swallowed even without a drag.
            return fromBar || dragged;
        }
        // Qt reports the second press of a double click as this separate type, so it would slip
        // past the press case and reach the button. The context menu is held back because the
        // right press has already opened the customising menu.
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
            return ButtonAt(widget).bar != nullptr;
        case QEvent::KeyPress:
            // Before the drag has begun, Escape keeps its usual meaning. After a cancel, the later
            // release finds nothing pending and drops nothing.
            if (m_dragging && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                EndDrag();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

    void StartPending(CKV2ToolBar* bar, int index, UINT id, const QPoint& at)
    {
        // Drops what an unfinished gesture left behind, for example when its release went
        // elsewhere.
        EndDrag();
        m_pending = true;
        m_sourceBar = bar;
        m_sourceIndex = index;
        // Kept beside the index so that Drop can tell whether the index still names the same
        // button.
        m_dragId = id;
        m_pressAt = at;
    }

    // Returns to the idle state. It may be called with nothing pending, as StartPending and the
    // destructor do; the cursor and the menu bar are touched only if a drag had reached them.
    void EndDrag()
    {
        if (m_dragging)
            QApplication::restoreOverrideCursor();
        m_pending = false;
        m_dragging = false;
        m_sourceBar = nullptr;
        m_sourceIndex = -1;
        m_dragId = 0;
        for (CKV2ToolBar* bar : Bars())
            bar->SetInsertionMark(-1);
        if (m_overMenuBar && Site() && Site()->GetMenuBar())
            Site()->GetMenuBar()->OnDragLeave();
        m_overMenuBar = false;
    }

    // Updates the drag feedback for the current point. The menu bar gets one enter, then overs,
    // then one leave, worked out by comparing this move with m_overMenuBar from the move before.
    void ShowDropPlace(const QPoint& global)
    {
        CKV2MenuBar* menuBar = Site() ? Site()->GetMenuBar() : nullptr;
        const bool overMenuBar = OverMenuBar(global);
        if (overMenuBar && !m_overMenuBar)
            menuBar->OnDragEnter(menuBar->mapFromGlobal(global));
        else if (overMenuBar)
            menuBar->OnDragOver(menuBar->mapFromGlobal(global));
        else if (m_overMenuBar && menuBar)
            menuBar->OnDragLeave();
        m_overMenuBar = overMenuBar;
        // The menu bar has precedence: over it no toolbar is a target, and the loop below clears
        // the marks of them all. The same loop removes the old mark when the pointer passes from
        // one toolbar to another.
        CKV2ToolBar* target = overMenuBar ? nullptr : ToolBarAt(global);
        for (CKV2ToolBar* bar : Bars())
            bar->SetInsertionMark(bar == target ? bar->FindDropIndex(bar->mapFromGlobal(global)) : -1);
    }

    // Carries out the drop. fromBar is passed apart from source because the toolbar may have been
    // deleted during the drag: a null source with fromBar set means that, and a null source
    // without it means a command from the list.
    void Drop(CKV2ToolBar* source, bool fromBar, int sourceIndex, UINT id, const QPoint& global, bool copy)
    {
        if (OverMenuBar(global)) {
            CKV2MenuBar* menuBar = Site()->GetMenuBar();
            menuBar->OnDrop(menuBar->mapFromGlobal(global));
            return;
        }
        if (fromBar && source == nullptr)
            return;
        CKV2ToolBar* target = ToolBarAt(global);
        QAction* button = fromBar ? source->GetButton(sourceIndex) : nullptr;
        // The toolbar may have changed during the drag, so the place must still hold a button with
        // the id that was picked up.
        if (fromBar && (button == nullptr || source->GetItemID(sourceIndex) != id))
            return;
        // Outside the toolbars, a command from the list or a button dragged with Ctrl leaves
        // everything as it was.
        if (target == nullptr) {
            // Dragged off its toolbar: gone.
            if (fromBar && !copy)
                source->RemoveButton(sourceIndex);
            return;
        }
        // The slot to insert at, counted while a button moved within the same toolbar still
        // occupies its old place.
        int index = target->FindDropIndex(target->mapFromGlobal(global));
        if (!fromBar) {
            if (Site() == nullptr)
                return;
            // The site returns either a special button, which Insert may delete if the toolbar
            // refuses it, or a plain action, which Insert leaves alone.
            QAction* made = Site()->CreateButton(id);
            Insert(target, made, index, qobject_cast<ToolbarButtonBase*>(made) != nullptr);
            return;
        }
        auto* special = qobject_cast<ToolbarButtonBase*>(button);
        // Read before the button is taken out, since afterwards the index stands for its neighbour
        // or for nothing.
        const int style = source->GetButtonStyle(sourceIndex);
        // A copy gets a fresh separator or a clone of a special button. A plain button is shared
        // as the same action, so Insert refuses it where the toolbar already holds it; copying one
        // within its own toolbar therefore does nothing.
        if (copy) {
            if (button->isSeparator())
                target->InsertSeparator(index);
            else
                Insert(target, special ? special->Clone() : button, index, special != nullptr);
            return;
        }
        // The slots on both sides of the button mean its present place: button 2 dropped at slot 2
        // or 3 does not move.
        if (target == source && (index == sourceIndex || index == sourceIndex + 1))
            return;
        if (button->isSeparator()) {
            // A separator is removed and made anew at the target rather than carried over.
            source->RemoveButton(sourceIndex);
            if (target == source && index > sourceIndex)
                --index;
            target->InsertSeparator(index);
            return;
        }
        // A plain button sits in a toolbar once.
        if (special == nullptr && target != source && target->GetButtons().contains(button))
            return;
        // Detaches the button for reuse. The duplicate test has to come first, or a refused button
        // would already be missing from its old toolbar.
        source->TakeButton(sourceIndex);
        // Taking the button out shifts the later slots down by one. In A B C D, moving B (index 1)
        // to slot 3 leaves A C D and inserts at 2, giving A C B D.
        if (target == source && index > sourceIndex)
            --index;
        const int at = Insert(target, button, index, special != nullptr);
        // The style of a plain button belongs to its place in a toolbar, so it has to be set again
        // at the new place.
        if (at >= 0 && special == nullptr)
            target->SetButtonStyle(at, style);
    }

    // "ボタンのデザイン" for a plain button: its style and its image.
    void EditButtonLook(CKV2ToolBar* target, int index, UINT id)
    {
        if (Site() == nullptr)
            return;
        // The dialog needs a concrete style, so the default is replaced by what the toolbar shows
        // at present.
        int style = target->GetButtonStyle(index);
        if (style == ToolbarButtonRecord::StyleDefault)
            style = StyleOfToolBar(target);
        // The dialog below runs its own event loop, in which the toolbar can be deleted or its
        // buttons moved; hence the guarded pointer and the comparison of the button afterwards.
        const QPointer<CKV2ToolBar> bar = target;
        QAction* button = target->GetButton(index);
        CKV2ButtonAppearanceDialog dialog(Site()->GetUserImages(), Site()->GetDefaultImage(id), Site()->GetUserImage(id),
            style, m_dialog);
        const int result = DialogService::Current().DoModal(&dialog);
        if (Site() == nullptr)
            return;
        // Comes before the test of the result: changes to the shared set of images are reported
        // even if the dialog was cancelled.
        if (dialog.IsImagesChanged())
            Site()->OnUserImagesChanged();
        if (result != QDialog::Accepted || !bar || bar->GetButton(index) != button)
            return;
        Site()->SetUserImage(id, dialog.GetUserImage());
        // A choice equal to the toolbar's own style is stored as the default, so the button keeps
        // following the toolbar. In an image-only toolbar, choosing image only stores
        // StyleDefault.
        bar->SetButtonStyle(index, dialog.GetStyle() == StyleOfToolBar(bar) ? ToolbarButtonRecord::StyleDefault : dialog.GetStyle());
    }

    // The style the toolbar gives its buttons.
    static int StyleOfToolBar(const CKV2ToolBar* bar)
    {
        // Text beside and text under the icon both count as image and text, as does any other
        // style Qt may report.
        switch (bar->toolButtonStyle()) {
        case Qt::ToolButtonTextOnly:
            return ToolbarButtonRecord::StyleTextOnly;
        case Qt::ToolButtonIconOnly:
            return ToolbarButtonRecord::StyleImageOnly;
        default:
            return ToolbarButtonRecord::StyleImageAndText;
        }
    }

    // Inserts the button; an owned special button that the toolbar refuses is deleted.
    static int Insert(CKV2ToolBar* target, QAction* button, int index, bool owned)
    {
        // Returns the index of the inserted button, or -1 if nothing was inserted. A null button
        // is accepted, so callers can pass on a failed creation or clone.
        if (button == nullptr)
            return -1;
        // An action can stand in a toolbar once. Special buttons skip the test, as they arrive
        // here newly made or just taken from their toolbar.
        if (!owned && target->GetButtons().contains(button))
            return -1;
        const int at = target->InsertButton(button, index);
        // A refused special button has no other holder and would leak. A plain action belongs to
        // its command and must survive.
        if (at < 0 && owned)
            delete button;
        return at;
    }

    void ShowButtonMenu(CKV2ToolBar* bar, int index, const QPoint& global)
    {
        QAction* button = bar->GetButton(index);
        if (button == nullptr)
            return;
        // Lives on the stack, so its actions stay valid until the chosen id has been dealt with
        // below.
        QMenu menu;
        for (const MenuEntryText& entry : kButtonMenu) {
            if (entry.separatorBefore)
                menu.addSeparator();
            QAction* item = menu.addAction(U(entry.text));
            item->setData(entry.id);
            if (StyleOfEntry(entry.id) != ToolbarButtonRecord::StyleDefault)
                item->setCheckable(true);
            // Only a button with an image has one to copy.
            if (entry.id == IdCustomizeCopyImage && button->icon().isNull())
                item->setEnabled(false);
        }
        auto* special = qobject_cast<ToolbarButtonBase*>(button);
        // A special button decides for itself which entries apply; separators allow only deletion,
        // and plain buttons show their current style as checked.
        if (special) {
            special->OnCustomizeMenu(&menu);
        } else if (button->isSeparator()) {
            for (QAction* item : menu.actions())
                item->setEnabled(item->data().toUInt() == IdCustomizeDelete);
        } else {
            int style = bar->GetButtonStyle(index);
            if (style == ToolbarButtonRecord::StyleDefault)
                style = StyleOfToolBar(bar);
            for (QAction* item : menu.actions())
                item->setChecked(item->isCheckable() && StyleOfEntry(item->data().toUInt()) == style);
        }
        const QPointer<CKV2ToolBar> target = bar;
        const UINT chosen = DialogService::Current().TrackPopupMenu(&menu, global);
        QAction* item = nullptr;
        // Separators are skipped because their empty data reads as 0 and would match a result of
        // 0.
        for (QAction* entry : menu.actions()) {
            if (!entry->isSeparator() && entry->data().toUInt() == chosen)
                item = entry;
        }
        // The toolbar may have changed while the menu was open.
        if (item == nullptr || !item->isEnabled() || !target || target->GetButton(index) != button)
            return;
        const UINT id = button->data().toUInt();
        switch (chosen) {
        case IdCustomizeDelete:
            target->RemoveButton(index);
            break;
        case IdCustomizeCopyImage:
            QApplication::clipboard()->setImage(button->icon().pixmap(16, 16).toImage());
            break;
        case IdCustomizeEditImage:
            EditButtonLook(target, index, id);
            break;
        // Undoes both kinds of change: the image, which is set per command id, and the style,
        // which is set for this place in this toolbar.
        case IdCustomizeReset:
            // The command's own image and the toolbar's style again.
            if (Site())
                Site()->SetUserImage(id, -1);
            target->SetButtonStyle(index, ToolbarButtonRecord::StyleDefault);
            break;
        case IdCustomizeImageOnly:
        case IdCustomizeTextOnly:
        case IdCustomizeImageAndText:
            target->SetButtonStyle(index, StyleOfEntry(chosen));
            break;
        default:
            break;
        }
    }

    CKV2ToolbarCustomizeDialog* m_dialog;
    // Set from a left press on a button or command until EndDrag. m_dragging is set only while
    // this is, once the pointer has passed the start distance.
    bool m_pending = false;
    bool m_dragging = false;
    // Whether the last move was over the menu bar, which is then still owed a leave.
    bool m_overMenuBar = false;
    // Null for a command from the list, and also once the toolbar has been deleted.
    QPointer<CKV2ToolBar> m_sourceBar;
    int m_sourceIndex = -1;
    UINT m_dragId = 0;
    // In screen coordinates, as the moves may arrive at other widgets than the press did.
    QPoint m_pressAt;
};

CKV2ToolbarCustomizeDialog::CKV2ToolbarCustomizeDialog(ToolbarCustomizeSite* site, QWidget* parent)
    : QDialog(parent),
      m_site(site)
{
    setWindowTitle(U(kCaption));
    setObjectName(QStringLiteral("CKV2ToolbarCustomizeDialog"));
    // The dialog deletes itself on closing, so it must be created with new, and its creator must
    // not rely on the pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    // The categories: the main menu's popups, with their commands.
    int depth = 0;
    // Walks the flat menu table and tracks the nesting in depth. A popup met at depth 0 opens a
    // category; deeper ones open none, so commands of submenus join the category of their
    // top-level menu.
    for (const MenuEntry& entry : GetMainMenuResource()) {
        switch (entry.kind) {
        case MenuEntry::Popup:
            if (depth++ == 0)
                m_categories.push_back({U(entry.text), {}});
            break;
        case MenuEntry::EndPopup:
            // Held at 0, so that a surplus end entry cannot keep the next top-level popup from
            // opening a category.
            depth = std::max(0, depth - 1);
            break;
        case MenuEntry::Command:
            // Takes commands that have an action at the site, since the lists get their text and
            // icon from it, and lists a command once per category.
            if (!m_categories.empty() && m_site && m_site->GetCommandAction(entry.id)) {
                std::vector<UINT>& commands = m_categories.back().commands;
                if (std::find(commands.begin(), commands.end(), entry.id) == commands.end())
                    commands.push_back(entry.id);
            }
            break;
        case MenuEntry::Separator:
            break;
        }
    }

    m_pages = new QTabWidget(this);
    // The order of the tabs matters: OnCommand adds the index of the current tab to the first help
    // context.
    m_pages->addTab(MakeToolBarsPage(), U("ツールバー"));
    m_pages->addTab(MakeCommandsPage(), U("コマンド"));
    m_pages->addTab(MakeKeyboardPage(), U("キーボード"));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* help = buttons->addButton(U("ヘルプ"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("HelpButton"));
    QPushButton* close = buttons->addButton(U("閉じる"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CloseButton"));
    connect(help, &QPushButton::clicked, this, [this] { Guarded([this] { OnCommand(IdHelp); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);

    connect(this, &QDialog::finished, this, [this] { Finish(); });
    // The mode is switched on before the drag controller starts; Finish takes the two down in the
    // opposite order.
    CKV2ToolBar::SetCustomizing(TRUE);
    m_drag = std::make_unique<DragController>(this);
    UpdateToolBarList();
    resize(480, 400);
}

CKV2ToolbarCustomizeDialog::~CKV2ToolbarCustomizeDialog()
{
    // Covers a dialog that is destroyed without having been closed, for example along with its
    // parent.
    Finish();
}

void CKV2ToolbarCustomizeDialog::Finish()
{
    // Reached from the finished signal, the close event and the destructor, whichever comes first.
    // The flag is set before the work, so a call that comes back from the site's handler returns
    // at once.
    if (m_finished)
        return;
    m_finished = true;
    // The controller goes first: its destructor clears the insertion marks, and no event is
    // intercepted once the toolbars work normally again.
    m_drag.reset();
    CKV2ToolBar::SetCustomizing(FALSE);
    if (m_site)
        Guarded([this] { m_site->OnCustomizeClosed(); });
}

void CKV2ToolbarCustomizeDialog::closeEvent(QCloseEvent* event)
{
    Finish();
    QDialog::closeEvent(event);
}

void CKV2ToolbarCustomizeDialog::AddButton(const QString& category, UINT id)
{
    if (m_site == nullptr || m_site->GetCommandAction(id) == nullptr)
        return;
    // Compares the raw name with its access key, as the menu supplied it: "ファイル(&F)" would not be
    // found as "ファイル".
    auto it = std::find_if(m_categories.begin(), m_categories.end(),
        [&category](const ToolbarCommandCategory& c) { return c.name == category; });
    if (it == m_categories.end()) {
        // Appended to the vector and to both views together, which keeps their rows equal to the
        // vector's indexes.
        m_categories.push_back({category, {}});
        it = m_categories.end() - 1;
        if (m_categoryList)
            m_categoryList->addItem(PlainText(category));
        if (m_keyCategory)
            m_keyCategory->addItem(PlainText(category));
    }
    std::vector<UINT>& commands = it->commands;
    // Removes an earlier entry first, so the command stays single and moves to the end: adding 2
    // to 1, 2, 3 gives 1, 3, 2.
    commands.erase(std::remove(commands.begin(), commands.end(), id), commands.end());
    commands.push_back(id);
    FillCommandList();
    FillKeyCommands();
}

BOOL CKV2ToolbarCustomizeDialog::OnCommand(UINT id)
{
    // FALSE tells the caller that the command was not handled here. Help counts as handled even
    // when there is no site to open it.
    if (id != IdHelp)
        return FALSE;
    const int page = m_pages ? m_pages->currentIndex() : -1;
    // The index of the tab is the offset of its help topic, so the second tab (index 1) opens
    // FirstHelpContext + 1.
    if (page >= ToolbarsPage && page <= KeyboardPage && m_site)
        m_site->OpenHelp(FirstHelpContext + static_cast<DWORD>(page));
    return TRUE;
}

QWidget* CKV2ToolbarCustomizeDialog::MakeToolBarsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ToolbarsPage"));
    m_toolBarList = new QListWidget(page);
    m_toolBarList->setObjectName(QStringLiteral("ToolbarList"));
    m_newButton = new QPushButton(U("新規作成(&N)..."), page);
    m_renameButton = new QPushButton(U("名前の変更(&E)..."), page);
    m_deleteButton = new QPushButton(U("削除(&D)"), page);
    m_resetButton = new QPushButton(U("リセット(&R)"), page);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_newButton, m_renameButton, m_deleteButton, m_resetButton})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QGridLayout(page);
    layout->addWidget(Label("ツールバー(&A):", m_toolBarList, page), 0, 0);
    layout->addWidget(m_toolBarList, 1, 0);
    layout->addLayout(buttons, 1, 1);

    connect(m_newButton, &QPushButton::clicked, this, [this] { Guarded([this] { OnNewToolBar(); }); });
    connect(m_renameButton, &QPushButton::clicked, this, [this] { Guarded([this] { OnRenameToolBar(); }); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { Guarded([this] { OnDeleteToolBar(); }); });
    connect(m_resetButton, &QPushButton::clicked, this, [this] { Guarded([this] { OnResetToolBar(); }); });
    // Connected after the four buttons exist, because UpdateToolBarButtons uses them without a
    // test.
    connect(m_toolBarList, &QListWidget::currentRowChanged, this, [this] { UpdateToolBarButtons(); });
    // A checked toolbar shows.
    connect(m_toolBarList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // The signal also fires when code sets an item's data or check state. Without this test,
        // filling the list would show and hide toolbars.
        if (m_filling || m_site == nullptr)
            return;
        for (CKV2ToolBar* bar : m_site->GetCustomizableToolBars()) {
            if (bar->GetBarId() == item->data(Qt::UserRole).toUInt())
                bar->setVisible(item->checkState() == Qt::Checked);
        }
    });
    return page;
}

void CKV2ToolbarCustomizeDialog::UpdateToolBarList()
{
    if (m_toolBarList == nullptr)
        return;
    // Remembers the selection by id before clear() destroys the items, so that the same toolbar
    // can be selected again.
    const CKV2ToolBar* current = GetCurrentToolBar();
    const UINT currentId = current ? current->GetBarId() : 0;
    m_filling = true;
    m_toolBarList->clear();
    if (m_site) {
        for (CKV2ToolBar* bar : m_site->GetCustomizableToolBars()) {
            auto* item = new QListWidgetItem(bar->windowTitle(), m_toolBarList);
            item->setData(Qt::UserRole, bar->GetBarId());
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // isHidden reports a toolbar that was itself hidden. Testing isVisible instead would
            // uncheck the toolbars whenever the main window is not showing.
            item->setCheckState(bar->isHidden() ? Qt::Unchecked : Qt::Checked);
            if (bar->GetBarId() == currentId)
                m_toolBarList->setCurrentItem(item);
        }
    }
    if (m_toolBarList->currentRow() < 0 && m_toolBarList->count() > 0)
        m_toolBarList->setCurrentRow(0);
    m_filling = false;
    // Called directly as well, because an empty list may give no change of row to trigger it.
    UpdateToolBarButtons();
}

CKV2ToolBar* CKV2ToolbarCustomizeDialog::GetCurrentToolBar() const
{
    const QListWidgetItem* item = m_toolBarList ? m_toolBarList->currentItem() : nullptr;
    if (item == nullptr || m_site == nullptr)
        return nullptr;
    // Finds the toolbar by id among those the site has now; null if it has gone since the list was
    // filled.
    for (CKV2ToolBar* bar : m_site->GetCustomizableToolBars()) {
        if (bar->GetBarId() == item->data(Qt::UserRole).toUInt())
            return bar;
    }
    return nullptr;
}

void CKV2ToolbarCustomizeDialog::UpdateToolBarButtons()
{
    const CKV2ToolBar* bar = GetCurrentToolBar();
    // Reset and delete exclude each other: a toolbar that can be reset cannot be deleted. Renaming
    // depends on the separate question of whether the user made it.
    const bool resettable = bar && m_site && m_site->CanResetToolBar(bar);
    m_renameButton->setEnabled(bar && bar->IsUserDefined());
    m_deleteButton->setEnabled(bar && !resettable);
    m_resetButton->setEnabled(resettable);
}

QString CKV2ToolbarCustomizeDialog::AskToolBarName(const QString& title, const QString& name)
{
    QDialog dialog(this);
    dialog.setWindowTitle(title);
    auto* edit = new QLineEdit(name, &dialog);
    edit->setObjectName(QStringLiteral("ToolbarName"));
    edit->selectAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(U("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(Label("ツールバー名(&T):", edit, &dialog));
    layout->addWidget(edit);
    layout->addWidget(buttons);
    // Cancelling gives an empty string, and so does a name of blanks after trimming. The callers
    // take both as "do nothing".
    if (DialogService::Current().DoModal(&dialog) != QDialog::Accepted)
        return QString();
    return edit->text().trimmed();
}

void CKV2ToolbarCustomizeDialog::OnNewToolBar()
{
    if (m_site == nullptr)
        return;
    // Counts the user's toolbars for the suggested name: with two present, the edit starts with
    // "ユーザー定義 3".
    int userBars = 0;
    for (const CKV2ToolBar* bar : m_site->GetCustomizableToolBars())
        userBars += bar->IsUserDefined() ? 1 : 0;
    const QString name = AskToolBarName(U("新しいツールバー"), U("ユーザー定義 %1").arg(userBars + 1));
    if (name.isEmpty())
        return;
    CKV2ToolBar* bar = m_site->CreateUserToolBar(name);
    if (bar == nullptr) {
        DialogService::Current().MessageBox(
            this, U("これ以上ツールバーを作成できません。"), U(kCaption), MB_OK | MB_ICONWARNING);
        return;
    }
    UpdateToolBarList();
    // The refill kept the earlier selection, so the new toolbar is selected here explicitly.
    for (int row = 0; row < m_toolBarList->count(); ++row) {
        if (m_toolBarList->item(row)->data(Qt::UserRole).toUInt() == bar->GetBarId())
            m_toolBarList->setCurrentRow(row);
    }
}

void CKV2ToolbarCustomizeDialog::OnRenameToolBar()
{
    CKV2ToolBar* bar = GetCurrentToolBar();
    if (bar == nullptr || !bar->IsUserDefined())
        return;
    const QString name = AskToolBarName(U("ツールバー名の変更"), bar->windowTitle());
    if (name.isEmpty())
        return;
    // The list takes its texts from the window titles, so the refill below shows the new name.
    bar->setWindowTitle(name);
    UpdateToolBarList();
}

void CKV2ToolbarCustomizeDialog::OnDeleteToolBar()
{
    CKV2ToolBar* bar = GetCurrentToolBar();
    // Repeats the condition that enables the button, so that the method holds when it is reached
    // in another way.
    if (bar == nullptr || m_site == nullptr || m_site->CanResetToolBar(bar))
        return;
    const QString question = U("ツールバー '%1' を削除しますか?").arg(bar->windowTitle());
    if (DialogService::Current().MessageBox(this, question, U(kCaption), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    // The pointer must not be used after this; the refill asks the site for the remaining
    // toolbars.
    m_site->DeleteToolBar(bar);
    UpdateToolBarList();
}

void CKV2ToolbarCustomizeDialog::OnResetToolBar()
{
    CKV2ToolBar* bar = GetCurrentToolBar();
    if (bar == nullptr || m_site == nullptr || !m_site->CanResetToolBar(bar))
        return;
    const QString question = U("'%1' ツールバーに対する変更をリセットしますか?").arg(bar->windowTitle());
    if (DialogService::Current().MessageBox(this, question, U(kCaption), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    m_site->ResetToolBar(bar);
}

QWidget* CKV2ToolbarCustomizeDialog::MakeCommandsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("CommandsPage"));
    m_categoryList = new QListWidget(page);
    m_categoryList->setObjectName(QStringLiteral("16601"));
    m_commandList = new QListWidget(page);
    m_commandList->setObjectName(QStringLiteral("CommandList"));
    m_commandList->setIconSize(QSize(16, 16));
    m_description = new QLabel(page);
    m_description->setWordWrap(true);
    for (const ToolbarCommandCategory& category : m_categories)
        m_categoryList->addItem(PlainText(category.name));
    auto* layout = new QGridLayout(page);
    auto* hint = new QLabel(U("コマンドをツールバーに追加するには、カテゴリを選び、コマンドをこのダイアログ ボックスからツールバーにドラッグします。"), page);
    hint->setWordWrap(true);
    layout->addWidget(hint, 0, 0, 1, 2);
    layout->addWidget(Label("カテゴリ(&G):", m_categoryList, page), 1, 0);
    layout->addWidget(Label("コマンド(&D):", m_commandList, page), 1, 1);
    layout->addWidget(m_categoryList, 2, 0);
    layout->addWidget(m_commandList, 2, 1);
    layout->addWidget(m_description, 3, 0, 1, 2);
    layout->setColumnStretch(1, 2);
    connect(m_categoryList, &QListWidget::currentRowChanged, this, [this] { FillCommandList(); });
    connect(m_commandList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // The item is null when the list is cleared, which empties the description too.
        QAction* action = item && m_site ? m_site->GetCommandAction(item->data(Qt::UserRole).toUInt()) : nullptr;
        m_description->setText(action ? action->statusTip() : QString());
    });
    // Done after the connections, so that selecting the first category also fills the command
    // list.
    if (m_categoryList->count() > 0)
        m_categoryList->setCurrentRow(0);
    return page;
}

void CKV2ToolbarCustomizeDialog::FillCommandList()
{
    if (m_commandList == nullptr || m_categoryList == nullptr)
        return;
    // Cleared ahead of the tests below, so an invalid row or a lost site leaves an empty list
    // instead of stale commands.
    m_commandList->clear();
    const int row = m_categoryList->currentRow();
    if (row < 0 || row >= static_cast<int>(m_categories.size()) || m_site == nullptr)
        return;
    for (UINT id : m_categories[static_cast<size_t>(row)].commands) {
        if (QAction* action = m_site->GetCommandAction(id)) {
            auto* item = new QListWidgetItem(action->icon(), PlainText(action->text()), m_commandList);
            item->setData(Qt::UserRole, id);
        }
    }
}

QWidget* CKV2ToolbarCustomizeDialog::MakeKeyboardPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("KeyboardPage"));
    m_keyCategory = new QComboBox(page);
    m_keyCategory->setObjectName(QStringLiteral("KeyCategory"));
    for (const ToolbarCommandCategory& category : m_categories)
        m_keyCategory->addItem(PlainText(category.name));
    m_keyCommands = new QListWidget(page);
    m_keyCommands->setObjectName(QStringLiteral("KeyCommands"));
    m_currentKeys = new QListWidget(page);
    m_currentKeys->setObjectName(QStringLiteral("CurrentKeys"));
    m_newKey = new QKeySequenceEdit(page);
    m_newKey->setObjectName(QStringLiteral("NewKey"));
    m_keyOwner = new QLabel(page);
    auto* assign = new QPushButton(U("割り当て(&A)"), page);
    assign->setObjectName(QStringLiteral("AssignKey"));
    auto* remove = new QPushButton(U("削除(&R)"), page);
    remove->setObjectName(QStringLiteral("RemoveKey"));

    auto* layout = new QGridLayout(page);
    layout->addWidget(Label("カテゴリ(&G):", m_keyCategory, page), 0, 0);
    layout->addWidget(m_keyCategory, 1, 0);
    layout->addWidget(Label("コマンド(&D):", m_keyCommands, page), 2, 0);
    layout->addWidget(m_keyCommands, 3, 0, 4, 1);
    layout->addWidget(Label("現在のキー(&U):", m_currentKeys, page), 0, 1);
    layout->addWidget(m_currentKeys, 1, 1, 2, 1);
    layout->addWidget(Label("新しいショートカット キー(&N):", m_newKey, page), 3, 1);
    layout->addWidget(m_newKey, 4, 1);
    layout->addWidget(m_keyOwner, 5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(assign);
    buttons->addWidget(remove);
    layout->addLayout(buttons, 6, 1);

    connect(m_keyCategory, &QComboBox::currentIndexChanged, this, [this] { FillKeyCommands(); });
    connect(m_keyCommands, &QListWidget::currentRowChanged, this, [this] { FillCurrentKeys(); });
    connect(assign, &QPushButton::clicked, this, [this] { Guarded([this] { OnAssignKey(); }); });
    connect(remove, &QPushButton::clicked, this, [this] { Guarded([this] { OnRemoveKey(); }); });
    // Who has the typed key now.
    connect(m_newKey, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence& key) {
        // The first command found in category order is named. Sequences must be equal as a whole:
        // typing Ctrl+K does not report the owner of "Ctrl+K, Ctrl+C".
        QString owner;
        if (m_site && !key.isEmpty()) {
            for (const ToolbarCommandCategory& category : m_categories) {
                for (UINT id : category.commands) {
                    QAction* action = m_site->GetCommandAction(id);
                    if (action && owner.isEmpty() && action->shortcuts().contains(key))
                        owner = PlainText(action->text());
                }
            }
        }
        m_keyOwner->setText(owner.isEmpty() ? QString() : U("現在の割り当て: %1").arg(owner));
    });
    // The combo box selected its first category while it was being filled, before the signal was
    // connected, so the first fill has to be started by hand.
    FillKeyCommands();
    return page;
}

void CKV2ToolbarCustomizeDialog::FillKeyCommands()
{
    if (m_keyCommands == nullptr || m_keyCategory == nullptr)
        return;
    m_keyCommands->clear();
    const int row = m_keyCategory->currentIndex();
    if (row >= 0 && row < static_cast<int>(m_categories.size()) && m_site) {
        for (UINT id : m_categories[static_cast<size_t>(row)].commands) {
            if (QAction* action = m_site->GetCommandAction(id)) {
                auto* item = new QListWidgetItem(PlainText(action->text()), m_keyCommands);
                item->setData(Qt::UserRole, id);
            }
        }
    }
    if (m_keyCommands->count() > 0)
        m_keyCommands->setCurrentRow(0);
    // Needed for a category without commands, where no row is selected and the old keys would
    // otherwise stay.
    FillCurrentKeys();
}

QAction* CKV2ToolbarCustomizeDialog::CurrentKeyCommand() const
{
    const QListWidgetItem* item = m_keyCommands ? m_keyCommands->currentItem() : nullptr;
    // Null without a selection or a site, or if the site no longer has the command.
    return item && m_site ? m_site->GetCommandAction(item->data(Qt::UserRole).toUInt()) : nullptr;
}

void CKV2ToolbarCustomizeDialog::FillCurrentKeys()
{
    if (m_currentKeys == nullptr)
        return;
    m_currentKeys->clear();
    if (QAction* action = CurrentKeyCommand()) {
        // Adds the keys in the action's own order; OnRemoveKey uses the row as an index into that
        // same list.
        for (const QKeySequence& key : action->shortcuts())
            m_currentKeys->addItem(key.toString(QKeySequence::NativeText));
    }
}

void CKV2ToolbarCustomizeDialog::OnAssignKey()
{
    QAction* target = CurrentKeyCommand();
    const QKeySequence key = m_newKey->keySequence();
    // An empty sequence or a key that the command already has changes nothing, and the site is not
    // notified.
    if (target == nullptr || key.isEmpty() || target->shortcuts().contains(key))
        return;
    // A key runs one command.
    for (const ToolbarCommandCategory& category : m_categories) {
        for (UINT id : category.commands) {
            // The site needs no test here: CurrentKeyCommand returned an action, which it cannot
            // do without one. Qt treats a key shared by two enabled actions as ambiguous and
            // triggers neither, so the other command has to give it up.
            QAction* other = m_site->GetCommandAction(id);
            if (other && other != target && other->shortcuts().contains(key)) {
                QList<QKeySequence> keys = other->shortcuts();
                keys.removeAll(key);
                other->setShortcuts(keys);
            }
        }
    }
    QList<QKeySequence> keys = target->shortcuts();
    // Appended at the end, because Qt takes the first shortcut as the primary one, which menus
    // display. A command with Ctrl+S that gains F12 still shows Ctrl+S.
    keys << key;
    target->setShortcuts(keys);
    // Emptying the edit also clears the owner label through the changed signal.
    m_newKey->clear();
    FillCurrentKeys();
    if (m_site)
        m_site->OnShortcutsChanged();
}

void CKV2ToolbarCustomizeDialog::OnRemoveKey()
{
    QAction* target = CurrentKeyCommand();
    const int row = m_currentKeys->currentRow();
    // Checks the row against the action's present shortcuts, not the list, as they may have
    // changed since the list was filled.
    if (target == nullptr || row < 0 || row >= target->shortcuts().size())
        return;
    QList<QKeySequence> keys = target->shortcuts();
    keys.removeAt(row);
    target->setShortcuts(keys);
    FillCurrentKeys();
    if (m_site)
        m_site->OnShortcutsChanged();
}
