/*
 * Edits a multi-line text in which Enter starts a new line and Ctrl+Enter confirms. The edit works
 * with "\n" while m_text holds "\r\n"; SetText converts on the way in and ReadText on the way out.
 * Each change passes through OnTextChanged, which refreshes m_text and the OK button. Because
 * m_text follows the typing, it holds the edited text even after a cancel, so callers must go by
 * the dialog's result.
 */
#include "CTextInputDialog.h"

#include "Cp932.h"
#include "DialogHelp.h"
#include "ProgramBitmaps.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* MakeButton(QWidget* parent, const QString& text, UINT id)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    return button;
}

bool IsCtrlEnter(const QEvent* event)
{
    // Both of these event types are delivered as QKeyEvent, so the cast below is valid only after
    // this test.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Return is the main key and Enter the one on the keypad. Other modifiers may be held as well,
    // so Ctrl+Shift+Enter also matches.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier);
}

} // namespace

CTextInputDialog::CTextInputDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("文章"));

    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QString::number(IdText));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab moves on to the buttons, so it can't be typed into the text.
    m_edit->setTabChangesFocus(true);
    m_edit->setMinimumSize(320, 160);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    m_help = MakeButton(this, QString(), IdHelp);
    m_help->setIcon(HelpButtonIcon());
    m_help->setAutoDefault(false);
    m_ok = MakeButton(this, QStringLiteral("OK"), IdOK);
    m_ok->setToolTip(QStringLiteral("閉じる (Ctrl + Enter)"));
    // Enter belongs to the edit: no button takes it.
    m_ok->setAutoDefault(false);
    m_cancel = MakeButton(this, QStringLiteral("キャンセル"), IdCancel);
    m_cancel->setAutoDefault(false);

    connect(m_edit, &QPlainTextEdit::textChanged, this, &CTextInputDialog::OnTextChanged);
    connect(m_help, &QPushButton::clicked, this, [] { OpenDialogHelp(IDD); });
    connect(m_ok, &QPushButton::clicked, this, &CTextInputDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CTextInputDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);

    // A key goes to the focused widget first, so each child that can hold the focus is filtered.
    // Without this the edit would handle Ctrl+Enter before the dialog saw it.
    for (QWidget* child : {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_help), static_cast<QWidget*>(m_ok),
             static_cast<QWidget*>(m_cancel)})
        child->installEventFilter(this);
    installEventFilter(this);
    m_edit->setFocus();
}

CTextInputDialog::~CTextInputDialog() = default;

void CTextInputDialog::SetText(const CString& text)
{
    m_text = text;
    QString shown = ToQString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_edit->setPlainText(shown);
    m_edit->moveCursor(QTextCursor::End);
    // Reads the text back from the edit, so m_text ends up with uniform breaks: "A\nB" is stored
    // as "A\r\nB".
    OnTextChanged();
}

void CTextInputDialog::SetEmptyTextAllowed(int allowed)
{
    m_allowEmpty = allowed ? 1 : 0;
    // The OK button depends on this flag, so it is updated at once and not at the next keystroke.
    OnTextChanged();
}

void CTextInputDialog::ReadText()
{
    QString edited = m_edit->toPlainText();
    // The model keeps the line breaks of the drawing files.
    edited.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    m_text = FromQString(edited);
}

bool CTextInputDialog::CanAccept() const
{
    // Only a document without a single character is empty; one space or one line break already
    // counts as text.
    return m_allowEmpty || !m_edit->document()->isEmpty();
}

void CTextInputDialog::OnTextChanged()
{
    ReadText();
    m_ok->setEnabled(CanAccept());
}

void CTextInputDialog::accept()
{
    ReadText();
    // Ctrl+Enter calls this directly and bypasses the disabled OK button, so the check is repeated
    // here. On refusal the dialog stays open.
    if (!CanAccept())
        return;
    QDialog::accept();
}

bool CTextInputDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (IsCtrlEnter(event)) {
        // Taking the override keeps the key from any shortcut; the key press itself is OK.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            accept();
        // Stops the event even when accept refuses an empty text, so the edit never inserts a line
        // break for Ctrl+Enter.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
