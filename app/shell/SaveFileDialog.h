// The non-native save dialog whose type change and OK follow the program's rules.
#pragma once

#include "DialogService.h"

#include <QFileDialog>

class QLineEdit;

/// A save dialog in Qt's own widgets: a type change gives the name field the rule's name, and
/// OK runs the accept rule before the dialog closes (a refusal keeps it open on the rule's
/// name). Qt's own overwrite question is off; the rule asks instead.
class SaveFileDialog : public QFileDialog {
public:
    SaveFileDialog(QWidget* owner, const QString& title, const QString& path, const QString& filter,
        SaveFileRules rules);

    /// The path the dialog closed with, or empty.
    const QString& GetAcceptedPath() const { return m_accepted; }
    /// The name field's text.
    QString GetNameFieldText() const;
    void SetNameFieldText(const QString& text);

    void accept() override;

private:
    void OnFilterSelected(const QString& filter);
    QLineEdit* NameField() const;

    SaveFileRules m_rules;
    QString m_accepted;
};
