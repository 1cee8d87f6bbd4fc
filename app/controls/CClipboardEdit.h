// The edit field that keeps the clipboard and undo keys to itself.
#pragma once

#include "Mfc.h"

#include <QLineEdit>

class QKeyEvent;

/// An edit that performs the clipboard and undo keys itself, before any shortcut of its window
/// or the main frame (which maps the same keys to drawing commands) can take them:
/// Ctrl+Insert and Ctrl+C copy, Ctrl+V and Shift+Insert paste, Ctrl+X and Shift+Delete cut,
/// Ctrl+Z and Alt+Backspace undo. It claims them in ShortcutOverride, so no shortcut fires.
class CClipboardEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CClipboardEdit(QWidget* parent = nullptr);
    ~CClipboardEdit() override;

    /// Performs the key when it is one of the keys above: TRUE, the key consumed.
    virtual BOOL PreTranslateMessage(QKeyEvent* event);

protected:
    bool event(QEvent* event) override;
};
