/*
 * Puts the caller's rules between Qt's save dialog and its closing. A new type passes the name
 * through typeChanged; OK passes the full path through the accept rule, which may change it or
 * refuse. Both rules are optional, and both write their result back through SetNameFieldText.
 */
#include "SaveFileDialog.h"

#include <QFileInfo>
#include <QLineEdit>

SaveFileDialog::SaveFileDialog(QWidget* owner, const QString& title, const QString& path, const QString& filter,
    SaveFileRules rules)
    : QFileDialog(owner, title, path, filter), m_rules(std::move(rules))
{
    // Set before the other properties, as Qt asks; the name field can only be found in Qt's own
    // widgets.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    connect(this, &QFileDialog::filterSelected, this, &SaveFileDialog::OnFilterSelected);
}

QLineEdit* SaveFileDialog::NameField() const
{
    // Qt's internal object name for the field; callers handle a null result.
    return findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

QString SaveFileDialog::GetNameFieldText() const
{
    const QLineEdit* field = NameField();
    return field ? field->text() : QString();
}

void SaveFileDialog::SetNameFieldText(const QString& text)
{
    if (QLineEdit* field = NameField())
        field->setText(text);
    else
        selectFile(text);
}

void SaveFileDialog::OnFilterSelected(const QString& filter)
{
    if (!m_rules.typeChanged)
        return;
    const QString name = GetNameFieldText();
    if (name.isEmpty())
        return;
    const QString changed = m_rules.typeChanged(name, filter);
    if (changed != name)
        SetNameFieldText(changed);
}

void SaveFileDialog::accept()
{
    const QStringList files = selectedFiles();
    const QLineEdit* field = NameField();
    // An empty field or a folder name: Qt's own handling (it opens the folder).
    if (files.isEmpty() || (field && field->text().isEmpty()) || QFileInfo(files.first()).isDir()) {
        QFileDialog::accept();
        return;
    }
    QString path = files.first();
    const bool accepted = !m_rules.accept || m_rules.accept(path, selectedNameFilter());
    // The rule only changes the name; the field shows it also while it has the focus.
    if (path != files.first())
        SetNameFieldText(QFileInfo(path).fileName());
    if (!accepted)
        return;
    // Stored before the base call, whose signals may run slots that ask for the accepted path.
    m_accepted = path;
    QFileDialog::accept();
}
