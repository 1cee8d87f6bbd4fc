/*
 * Extends Qt's print dialog with page setup, preview and help buttons and reports which way the
 * user left it. Each confirming button stores its result and goes through Qt's accept, which ends
 * in done; there the printer's settings are read back into the plot device and the setting, and
 * the stored result replaces Qt's plain acceptance.
 */
#include "CKV2PrintDialog.h"

#include "DialogHelp.h"
#include "Paper2dFeature.h"
#include "PlotDevice.h"
#include "ProgramBitmaps.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QKeySequence>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

namespace {

QPushButton* AddButton(QDialogButtonBox* box, QWidget* parent, UINT id, const char* text, QDialogButtonBox::ButtonRole role)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::number(id));
    // Keeps Enter on the dialog's default button instead of the one that has the focus.
    button->setAutoDefault(false);
    if (box)
        box->addButton(button, role);
    return button;
}

} // namespace

CKV2PrintDialog::CKV2PrintDialog(QPrinter* printer, PlotDevice* device, QWidget* parent, int showPageSetup,
    int showPreview)
    : QPrintDialog(printer, parent), m_device(device)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QString::fromUtf8("印刷"));
    // One sheet of the shown drawing: no pages to choose and nothing to collate.
    setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    QDialogButtonBox* box = findChild<QDialogButtonBox*>();
    m_pageSetup = AddButton(box, this, IdPageSetup, "印刷設定(&S)...", QDialogButtonBox::ActionRole);
    m_preview = AddButton(box, this, IdPreview, "印刷プレビュー(&W)", QDialogButtonBox::ActionRole);
    m_help = AddButton(box, this, IdHelp, "", QDialogButtonBox::HelpRole);
    m_help->setIcon(HelpButtonIcon());
    // The buttons are created in any case and merely hidden.
    m_pageSetup->setVisible(showPageSetup != 0);
    m_preview->setVisible(showPreview != 0);
    connect(m_pageSetup, &QPushButton::clicked, this, [this] { ConfirmWith(ResultPageSetup); });
    connect(m_preview, &QPushButton::clicked, this, [this] { ConfirmWith(ResultPreview); });
    connect(m_help, &QPushButton::clicked, this, [] { OpenDialogHelp(IDD); });
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(helpKey, &QShortcut::activated, this, [] { OpenDialogHelp(IDD); });
}

CKV2PrintDialog::~CKV2PrintDialog() = default;

void CKV2PrintDialog::ConfirmWith(int result)
{
    m_result = result;
    // Qt's accept sets the printer up from the widgets, then ends the dialog through done.
    accept();
    // If accept left the dialog open, the stored choice is reset, so that a later press of the
    // print button is not reported as page setup or preview.
    if (QDialog::result() != result)
        m_result = ResultPrint;
}

void CKV2PrintDialog::reject()
{
    m_result = ResultCancel;
    QPrintDialog::reject();
}

void CKV2PrintDialog::done(int result)
{
    if (result != QDialog::Accepted) {
        m_result = ResultCancel;
        QPrintDialog::done(result);
        return;
    }
    // Runs before the dialog ends, so the caller finds device and setting filled when it gets the
    // result.
    TakeOverChoice();
    QPrintDialog::done(m_result);
}

void CKV2PrintDialog::TakeOverChoice()
{
    if (m_device == nullptr || printer() == nullptr)
        return;
    // The device comes first, since the setting is copied from it. Orientation 1 is portrait and
    // other values count as landscape.
    m_device->TakeFromPrinter(*printer());
    m_setting.SetPaperType(m_device->GetPaperSize());
    m_setting.SetOrientType(m_device->GetPaperOrientation() != 1 ? PaperOrientLandscape : PaperOrientPortrait);
}
