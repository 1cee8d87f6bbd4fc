/*
 * Maps key events to clipboard and undo actions and runs them on the line edit itself. A key
 * passes the same mapping twice: first as ShortcutOverride, where it is only claimed, then as
 * KeyPress, where PreTranslateMessage acts on it.
 */
#include "CClipboardEdit.h"

#include <QKeyEvent>

namespace {

enum class EditKey {
    None,
    Copy,
    Paste,
    Cut,
    Undo,
};

// Ctrl is tested first and settles the result, so Ctrl+Shift+Insert is a copy and not a paste.
EditKey EditKeyOf(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const int key = event->key();
    if (modifiers & Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Insert:
        case Qt::Key_C:
            return EditKey::Copy;
        case Qt::Key_V:
            return EditKey::Paste;
        case Qt::Key_X:
            return EditKey::Cut;
        case Qt::Key_Z:
            return EditKey::Undo;
        default:
            return EditKey::None;
        }
    }
    if (modifiers & Qt::ShiftModifier) {
        if (key == Qt::Key_Delete)
            return EditKey::Cut;
        if (key == Qt::Key_Insert)
            return EditKey::Paste;
        return EditKey::None;
    }
    if ((modifiers & Qt::AltModifier) && key == Qt::Key_Backspace)
        return EditKey::Undo;
    return EditKey::None;
}

} // namespace

CClipboardEdit::CClipboardEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

CClipboardEdit::~CClipboardEdit() = default;

BOOL CClipboardEdit::PreTranslateMessage(QKeyEvent* event)
{
    switch (EditKeyOf(event)) {
    case EditKey::Copy:
        copy();
        return TRUE;
    case EditKey::Paste:
        // A read-only edit changes nothing but still consumes the key, so it does not travel on to
        // the parent.
        if (!isReadOnly())
            paste();
        return TRUE;
    case EditKey::Cut:
        // Cutting from a read-only edit falls back to a copy.
        if (isReadOnly())
            copy();
        else
            cut();
        return TRUE;
    case EditKey::Undo:
        if (!isReadOnly())
            undo();
        return TRUE;
    case EditKey::None:
        break;
    }
    return FALSE;
}

bool CClipboardEdit::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        if (EditKeyOf(static_cast<QKeyEvent*>(event)) != EditKey::None) {
            // Accepting the override makes Qt deliver the key as an ordinary KeyPress instead of
            // firing a shortcut.
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        if (PreTranslateMessage(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}
