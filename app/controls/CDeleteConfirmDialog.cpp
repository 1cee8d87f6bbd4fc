/*
 * Builds a fixed-size dialog from a resource table and fills in its icon, caption and message when
 * it is shown. The constructor turns the table's entries into two labels and a row of push
 * buttons, and the buttons end the dialog through done(), the cancel one by way of reject(). The
 * stored texts and icon kind are read in showEvent, so they have to be set before the dialog is
 * shown.
 */
#include "CDeleteConfirmDialog.h"

#include "Cp932.h"
#include "DialogResources.h"
#include "DialogUnits.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

CDeleteConfirmDialog::CDeleteConfirmDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(DialogUnits::DialogFont(font()));
    // The units are measured from the dialog's own font, so the font has to be set before this
    // line.
    const DialogUnits units(font());
    const DialogResource* resource = FindDialogResource(IDD);
    for (const DialogControlResource& control : resource->controls) {
        QWidget* widget = nullptr;
        if (control.id == IdIcon) {
            m_icon = new QLabel(this);
            m_icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = m_icon;
        } else if (control.id == IdMessage) {
            m_text = new QLabel(this);
            m_text->setWordWrap(true);
            m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            m_text->setTextFormat(Qt::PlainText);
            widget = m_text;
        } else {
            auto* button = new QPushButton(QString::fromUtf8(control.text), this);
            // A button's id doubles as its result, except for 2436, which ends the dialog with
            // 110.
            const int result = control.id == IdDeleteAll ? ResultDeleteAll : static_cast<int>(control.id);
            if (control.id == IdCancel)
                connect(button, &QPushButton::clicked, this, &CDeleteConfirmDialog::reject);
            else
                connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
            // Push buttons in a dialog are auto-default unless told otherwise; turning that off
            // for the others keeps yes the default button when focus moves.
            button->setDefault(control.id == IdYes);
            button->setAutoDefault(control.id == IdYes);
            widget = button;
        }
        widget->setObjectName(QString::number(control.id));
        widget->setGeometry(units.Rect(control.x, control.y, control.width, control.height));
    }
    setFixedSize(units.Size(resource->width, resource->height));
}

CDeleteConfirmDialog::~CDeleteConfirmDialog() = default;

QPushButton* CDeleteConfirmDialog::GetButton(UINT id) const
{
    return findChild<QPushButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void CDeleteConfirmDialog::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void CDeleteConfirmDialog::OnInitDialog()
{
    // SP_CustomBase stands for "no icon": a kind such as 5 leaves it unchanged, and the label is
    // cleared.
    QStyle::StandardPixmap standard = QStyle::SP_CustomBase;
    switch (m_iconKind) {
    case IconError:
        standard = QStyle::SP_MessageBoxCritical;
        break;
    case IconInformation:
        standard = QStyle::SP_MessageBoxInformation;
        break;
    case IconQuestion:
        standard = QStyle::SP_MessageBoxQuestion;
        break;
    default:
        break;
    }
    if (standard != QStyle::SP_CustomBase) {
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        m_icon->setPixmap(style()->standardIcon(standard, nullptr, this).pixmap(size, size));
    } else {
        m_icon->clear();
    }
    setWindowTitle(ToQString(m_title));
    m_text->setText(ToQString(m_message));
    if (QPushButton* yes = GetButton(IdYes))
        yes->setFocus();
}

void CDeleteConfirmDialog::reject()
{
    // The base version would end with QDialog::Rejected, which is 0 and none of the four results.
    done(ResultCancel);
}
