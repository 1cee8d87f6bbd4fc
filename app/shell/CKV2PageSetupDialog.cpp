/*
 * Moves the page setup between three places: the dialog's copies of the printer record and plot
 * setting, plain member values, and the controls. OnInitDialog loads them once, at the first show,
 * so the setters have to be called before that. ApplyFields is the way back and the one place
 * where the dialog writes to the device; OK, apply, print, preview and range picking all go
 * through it. Paper and orientation stay outside the data exchange because they live in the
 * device-mode bytes.
 */
#include "CKV2PageSetupDialog.h"

#include "CDataExchange.h"
#include "CKV2PrintDialog.h"
#include "DialogHelp.h"
#include "DialogService.h"
#include "Paper2dFeature.h"
#include "PlotDevice.h"
#include "PrinterCatalog.h"
#include "PrinterRecord.h"
#include "ProgramBitmaps.h"
#include "QtTranslations.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <cstring>

namespace {

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// The decimal id becomes the object name, for example "2276" for IdOffsetX. Controls are addressed
// by id from GetControl and from the data exchange, so one that either of them needs must be made
// here.
template <class Control>
Control* Make(QWidget* parent, UINT id)
{
    auto* control = new Control(parent);
    control->setObjectName(QString::number(id));
    return control;
}

template <class Control>
Control* Make(QWidget* parent, UINT id, const char* text)
{
    auto* control = new Control(Utf8(text), parent);
    control->setObjectName(QString::number(id));
    return control;
}

QPushButton* MakeButton(QWidget* parent, UINT id, const char* text)
{
    auto* button = Make<QPushButton>(parent, id, text);
    // A focused auto-default button would take over the Enter key. With it off, Enter stays with
    // OK, the dialog's default button.
    button->setAutoDefault(false);
    return button;
}

// A label for the control, which it names as its buddy.
QLabel* Label(QWidget* parent, const char* text, QWidget* buddy)
{
    auto* label = new QLabel(Utf8(text), parent);
    label->setBuddy(buddy);
    return label;
}

// Views the bytes as a device-mode record, or gives null when they are too few for the fixed part,
// as with no printer set. The pointer goes into the vector itself: writing through it changes the
// dialog's copy, and reassigning the vector invalidates it.
DEVMODEA* Record(std::vector<BYTE>& bytes)
{
    return bytes.size() >= sizeof(DEVMODEA) ? reinterpret_cast<DEVMODEA*>(bytes.data()) : nullptr;
}

} // namespace

CKV2PageSetupDialog::CKV2PageSetupDialog(QWidget* parent, DWORD flags)
    : QDialog(parent), m_flags(flags)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Utf8("印刷設定"));

    auto* paperGroup = new QGroupBox(Utf8("用紙"), this);
    m_paper = Make<QComboBox>(paperGroup, IdPaperSize);
    m_paper->setMinimumContentsLength(18);
    auto* paperLayout = new QGridLayout(paperGroup);
    paperLayout->addWidget(Label(paperGroup, "サイズ(&Z):", m_paper), 0, 0);
    paperLayout->addWidget(m_paper, 0, 1);

    auto* orientationGroup = new QGroupBox(Utf8("印刷の向き"), this);
    auto* portrait = Make<QRadioButton>(orientationGroup, IdPortrait, "縦(&O):");
    auto* landscape = Make<QRadioButton>(orientationGroup, IdLandscape, "横(&A):");
    m_orientation = new QButtonGroup(this);
    m_orientation->addButton(portrait);
    m_orientation->addButton(landscape);
    auto* orientationLayout = new QVBoxLayout(orientationGroup);
    orientationLayout->addWidget(portrait);
    orientationLayout->addWidget(landscape);

    auto* printer = MakeButton(this, IdPrinter, "プリンタ(&P)...");

    auto* offsetGroup = new QGroupBox(Utf8("オフセット"), this);
    auto* offsetX = Make<QLineEdit>(offsetGroup, IdOffsetX);
    auto* offsetY = Make<QLineEdit>(offsetGroup, IdOffsetY);
    auto* offsetLayout = new QGridLayout(offsetGroup);
    offsetLayout->addWidget(Label(offsetGroup, "X(&X):", offsetX), 0, 0);
    offsetLayout->addWidget(offsetX, 0, 1);
    offsetLayout->addWidget(new QLabel(QStringLiteral("mm"), offsetGroup), 0, 2);
    offsetLayout->addWidget(Label(offsetGroup, "Y(&Y):", offsetY), 1, 0);
    offsetLayout->addWidget(offsetY, 1, 1);
    offsetLayout->addWidget(new QLabel(QStringLiteral("mm"), offsetGroup), 1, 2);

    auto* scaleGroup = new QGroupBox(Utf8("倍率"), this);
    auto* scaleFit = Make<QRadioButton>(scaleGroup, IdScaleFit, "用紙サイズに合わせる(&F):");
    auto* scaleGiven = Make<QRadioButton>(scaleGroup, IdScaleGiven, "倍率を指定(&E):");
    auto* scale = Make<QLineEdit>(scaleGroup, IdScale);
    auto* scaleButtons = new QButtonGroup(this);
    scaleButtons->addButton(scaleFit);
    scaleButtons->addButton(scaleGiven);
    auto* scaleLayout = new QGridLayout(scaleGroup);
    scaleLayout->addWidget(scaleFit, 0, 0, 1, 3);
    scaleLayout->addWidget(scaleGiven, 1, 0);
    scaleLayout->addWidget(scale, 1, 1);
    scaleLayout->addWidget(new QLabel(QStringLiteral("%"), scaleGroup), 1, 2);

    auto* rangeGroup = new QGroupBox(Utf8("印刷範囲"), this);
    auto* rangePaper = Make<QRadioButton>(rangeGroup, IdRangePaper, "用紙範囲(&L)");
    auto* rangeAll = Make<QRadioButton>(rangeGroup, IdRangeAllFeatures, "全図形範囲(&T)");
    auto* rangeGiven = Make<QRadioButton>(rangeGroup, IdRangePrintRange, "指定範囲(&S)");
    auto* pickRange = MakeButton(rangeGroup, IdPickRange, "範囲を指定(&U)");
    auto* rangeButtons = new QButtonGroup(this);
    rangeButtons->addButton(rangePaper);
    rangeButtons->addButton(rangeAll);
    rangeButtons->addButton(rangeGiven);
    auto* rangeLayout = new QGridLayout(rangeGroup);
    rangeLayout->addWidget(rangePaper, 0, 0);
    rangeLayout->addWidget(rangeAll, 1, 0);
    rangeLayout->addWidget(rangeGiven, 2, 0);
    rangeLayout->addWidget(pickRange, 2, 1);

    auto* lineWidths = Make<QCheckBox>(this, IdLineWidthPrintable, "線幅を印刷する(&D)");
    auto* pointMarkers = Make<QCheckBox>(this, IdPointMarkerPrintable, "点を印刷する(&N)");
    auto* monochrome = Make<QCheckBox>(this, IdMonochrome, "モノクロ印刷(&M)");

    auto* help = MakeButton(this, IdHelp, "");
    help->setIcon(HelpButtonIcon());
    auto* print = MakeButton(this, IdPrint, "印刷(&P)...");
    auto* preview = MakeButton(this, IdPreview, "印刷プレビュー(&W)");
    auto* apply = MakeButton(this, IdApply, "適用(&A)");
    auto* ok = Make<QPushButton>(this, IdOk, "OK");
    ok->setDefault(true);
    auto* cancel = MakeButton(this, IdCancel, "キャンセル");

    auto* top = new QGridLayout;
    top->addWidget(paperGroup, 0, 0);
    top->addWidget(orientationGroup, 0, 1);
    top->addWidget(printer, 1, 1, Qt::AlignRight);
    top->addWidget(offsetGroup, 2, 0);
    top->addWidget(scaleGroup, 2, 1);
    top->addWidget(rangeGroup, 3, 0);
    auto* checks = new QVBoxLayout;
    checks->addWidget(lineWidths);
    checks->addWidget(pointMarkers);
    checks->addWidget(monochrome);
    checks->addStretch();
    top->addLayout(checks, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(preview);
    buttons->addWidget(apply);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CKV2PageSetupDialog::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CKV2PageSetupDialog::reject);
    connect(apply, &QPushButton::clicked, this, &CKV2PageSetupDialog::OnApply);
    connect(print, &QPushButton::clicked, this, &CKV2PageSetupDialog::OnPrint);
    connect(preview, &QPushButton::clicked, this, &CKV2PageSetupDialog::OnPreview);
    connect(pickRange, &QPushButton::clicked, this, &CKV2PageSetupDialog::OnPickRange);
    connect(printer, &QPushButton::clicked, this, &CKV2PageSetupDialog::OnPrinter);
    connect(help, &QPushButton::clicked, this, [] { OpenDialogHelp(IDD); });
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(helpKey, &QShortcut::activated, this, [] { OpenDialogHelp(IDD); });

    // Changes by the user enable "適用(&A)"; loading the controls does not.
    connect(m_paper, &QComboBox::activated, this, &CKV2PageSetupDialog::OnChanged);
    // clicked, like activated and textEdited, is emitted for user input only. Signals such as
    // toggled or textChanged would also fire while the controls are being loaded.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{portrait, landscape, lineWidths, pointMarkers,
             rangePaper, rangeAll, rangeGiven, monochrome, scaleFit, scaleGiven})
        connect(button, &QAbstractButton::clicked, this, &CKV2PageSetupDialog::OnChanged);
    for (QLineEdit* edit : {offsetX, offsetY, scale})
        connect(edit, &QLineEdit::textEdited, this, &CKV2PageSetupDialog::OnChanged);
}

CKV2PageSetupDialog::~CKV2PageSetupDialog() = default;

void CKV2PageSetupDialog::SetDevMode(HGLOBAL devMode)
{
    PrinterRecord::ReadDevModeBlock(devMode, m_devMode);
}

void CKV2PageSetupDialog::SetDevNames(HGLOBAL devNames)
{
    PrinterRecord::ReadDevNamesBlock(devNames, m_driverName, m_deviceName, m_portName);
}

// Nonzero shows the button. The values are read in OnInitDialog, so a call after the first show
// has no effect.
void CKV2PageSetupDialog::SetShowButtons(int print, int preview, int printer)
{
    m_showPrintButton = print;
    m_showPreviewButton = preview;
    m_showPrinterButton = printer;
}

void CKV2PageSetupDialog::SetApplyCallback(PlotSettingApplyProc proc, void* data)
{
    m_applyProc = proc;
    m_callbackData = data;
}

QWidget* CKV2PageSetupDialog::GetControl(UINT id) const
{
    return CDataExchange::FindControl(this, static_cast<int>(id));
}

// Null also when the id belongs to another kind of control. The callers here use the result
// directly, so they pass only ids of push buttons made in the constructor.
QPushButton* CKV2PageSetupDialog::GetButton(UINT id) const
{
    return qobject_cast<QPushButton*>(GetControl(id));
}

void CKV2PageSetupDialog::showEvent(QShowEvent* event)
{
    // Later shows skip the loading, which would otherwise overwrite what the user has entered.
    if (!m_initialized)
        OnInitDialog();
    QDialog::showEvent(event);
}

BOOL CKV2PageSetupDialog::OnInitDialog()
{
    // Set here rather than in showEvent, so that an early direct call also prevents a second
    // loading.
    m_initialized = true;
    GetButton(IdPrint)->setVisible(m_showPrintButton != 0);
    GetButton(IdPreview)->setVisible(m_showPreviewButton != 0);
    GetButton(IdPrinter)->setVisible(m_showPrinterButton != 0);
    m_setting.GetOffset(m_offsetX, m_offsetY);
    m_scaleMode = m_setting.GetScaleMode();
    // The setting holds a factor and the field a percentage: 0.5 is shown as 50, and ApplyFields
    // turns 50 back into 0.5.
    m_scalePercent = m_setting.GetScale() * 100.0;
    m_rangeMode = m_setting.GetRangeMode();
    m_lineWidthPrintable = m_setting.IsLineWidthPrintable();
    m_pointMarkerPrintable = m_setting.IsPointMarkerPrintable();
    // Every mode other than monochrome loads as an unchecked box, and an unchecked box is stored
    // as PlotColorAsIs.
    m_monochrome = m_setting.GetConvertColorMode() == PlotColorMonochrome ? 1 : 0;
    UpdateDialogData(this, FALSE, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
    FillPapers();
    LoadOrientation();
    // Comes last, so the dialog opens with nothing to apply whatever the loading above did.
    GetButton(IdApply)->setEnabled(false);
    return TRUE;
}

// One list serves both directions; pDX carries which one is running. When a number is refused
// during saving, earlier fields may already have reached their members, but m_setting is still
// unchanged because ApplyFields copies into it only after the whole exchange succeeds.
void CKV2PageSetupDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IdOffsetX, m_offsetX);
    DDX_Text(pDX, IdOffsetY, m_offsetY);
    DDX_Radio(pDX, IdScaleFit, m_scaleMode);
    DDX_Text(pDX, IdScale, m_scalePercent);
    // The radio index is cast straight to PlotRangeMode in ApplyFields, so the order of the range
    // buttons has to match that enum. The scale buttons depend on PlotScaleMode in the same way.
    DDX_Radio(pDX, IdRangePaper, m_rangeMode);
    DDX_Check(pDX, IdLineWidthPrintable, m_lineWidthPrintable);
    DDX_Check(pDX, IdPointMarkerPrintable, m_pointMarkerPrintable);
    DDX_Check(pDX, IdMonochrome, m_monochrome);
}

void CKV2PageSetupDialog::FillPapers()
{
    m_paper->clear();
    const DEVMODEA* record = Record(m_devMode);
    std::vector<WORD> codes;
    // Without a catalogue or a readable record no codes are fetched and the list stays empty.
    if (m_catalog && record)
        m_catalog->GetPaperCodes(m_driverName, m_deviceName, m_portName, record, codes);
    for (WORD code : codes) {
        // Translates a Windows paper code into a Qt page size; 9, for example, is A4. Codes that
        // Qt does not know give an invalid page and are left out. The item stores the Windows
        // code, not the Qt id, so that it can go back into dmPaperSize unchanged.
        const QPageSize page(QPageSize::id(static_cast<int>(code)));
        if (page.isValid())
            m_paper->addItem(GetPaperSizeName(page.id()), static_cast<int>(code));
    }
    // findData gives -1 when the record's paper is not listed, which leaves the box without a
    // selection.
    m_paper->setCurrentIndex(record ? m_paper->findData(static_cast<int>(record->dmPaperSize)) : -1);
}

void CKV2PageSetupDialog::LoadOrientation()
{
    const DEVMODEA* record = Record(m_devMode);
    // With no record the dialog shows portrait.
    const bool landscape = record && record->dmOrientation == DMORIENT_LANDSCAPE;
    qobject_cast<QAbstractButton*>(GetControl(landscape ? IdLandscape : IdPortrait))->setChecked(true);
}

void CKV2PageSetupDialog::OnChanged()
{
    GetButton(IdApply)->setEnabled(true);
}

BOOL CKV2PageSetupDialog::ApplyFields()
{
    // Must come before any change below: a refused field then leaves the record, the device and
    // the setting as they were.
    if (!UpdateDialogData(this, TRUE, [this](CDataExchange* pDX) { DoDataExchange(pDX); }))
        return FALSE;
    if (DEVMODEA* record = Record(m_devMode)) {
        const QVariant paper = m_paper->currentData();
        // Nothing selected gives an invalid value, and the record keeps its paper, including one
        // that the list could not show.
        if (paper.isValid())
            record->dmPaperSize = static_cast<short>(paper.toInt());
        record->dmOrientation = qobject_cast<QAbstractButton*>(GetControl(IdLandscape))->isChecked() ? DMORIENT_LANDSCAPE
                                                                                                     : DMORIENT_PORTRAIT;
    }
    if (m_device) {
        // The blocks carry the dialog's printer to the device and still belong to this method,
        // which frees them once both have been passed.
        HGLOBAL devMode = PrinterRecord::CreateDevModeBlock(m_devMode);
        HGLOBAL devNames = PrinterRecord::CreateDevNamesBlock(m_driverName, m_deviceName, m_portName);
        m_device->SetDevMode(devMode);
        m_device->SetDevNames(devNames);
        GlobalFree(devMode);
        GlobalFree(devNames);
        // Read back from the device, so the setting records what the device reports rather than
        // what the list shows. This needs the new record to be in the device already. Orientation
        // 1 becomes portrait and any other value landscape. With no device set, both entries in
        // the setting keep their old values.
        m_setting.SetPaperType(m_device->GetPaperSize());
        m_setting.SetOrientType(m_device->GetPaperOrientation() != 1 ? PaperOrientLandscape : PaperOrientPortrait);
    }
    m_setting.SetOffset(m_offsetX, m_offsetY);
    m_setting.SetScaleMode(static_cast<PlotScaleMode>(m_scaleMode));
    m_setting.SetScale(m_scalePercent * 0.01);
    m_setting.SetRangeMode(static_cast<PlotRangeMode>(m_rangeMode));
    m_setting.SetConvertColorMode(m_monochrome == 1 ? PlotColorMonochrome : PlotColorAsIs);
    m_setting.SetLineWidthPrintable(m_lineWidthPrintable);
    m_setting.SetPointMarkerPrintable(m_pointMarkerPrintable);
    return TRUE;
}

// A refused field returns before m_result is touched, so the dialog stays open with its former
// result. It ends through QDialog::done because accept() is overridden to call OnOK, which would
// lead back here.
void CKV2PageSetupDialog::CloseWith(int result)
{
    if (!ApplyFields())
        return;
    m_result = result;
    QDialog::done(result);
}

void CKV2PageSetupDialog::OnOK()
{
    // m_result starts as ResultCancel, which OK turns into ResultOk. Any other result, left by an
    // earlier close, is kept.
    CloseWith(m_result == ResultCancel ? ResultOk : m_result);
}

// Escape and the window's close button also arrive here. Fields not yet applied are dropped, but
// whatever an earlier apply wrote to m_setting and the device remains.
void CKV2PageSetupDialog::reject()
{
    m_result = ResultCancel;
    QDialog::done(ResultCancel);
}

void CKV2PageSetupDialog::OnApply()
{
    if (!ApplyFields())
        return;
    // The callback is optional. It receives m_device as it was set, which may be null since
    // ApplyFields works without a device.
    if (m_applyProc)
        m_applyProc(m_device, m_setting, m_callbackData);
    GetButton(IdApply)->setEnabled(false);
}

void CKV2PageSetupDialog::OnPrint()
{
    CloseWith(ResultPrint);
}

void CKV2PageSetupDialog::OnPreview()
{
    CloseWith(ResultPreview);
}

void CKV2PageSetupDialog::OnPickRange()
{
    m_rangeMode = PlotRangePrintRange;
    // The button has to be checked before closing, because ApplyFields reads the range mode again
    // from the controls and would overwrite the value assigned above.
    qobject_cast<QAbstractButton*>(GetControl(IdRangePrintRange))->setChecked(true);
    CloseWith(ResultPickRange);
}

void CKV2PageSetupDialog::OnPrinter()
{
    // A separate device takes the choice, so dismissing the print dialog leaves both the dialog's
    // printer and m_device alone.
    PlotDevice chosen(m_catalog);
    HGLOBAL devMode = PrinterRecord::CreateDevModeBlock(m_devMode);
    HGLOBAL devNames = PrinterRecord::CreateDevNamesBlock(m_driverName, m_deviceName, m_portName);
    chosen.SetDevMode(devMode);
    chosen.SetDevNames(devNames);
    GlobalFree(devMode);
    GlobalFree(devNames);
    QPrinter printer(QPrinter::HighResolution);
    chosen.ApplyToPrinter(printer);
    CKV2PrintDialog dialog(&printer, &chosen, this, 0, 0);
    const int answer = DialogService::Current().DoModal(&dialog);
    // Both conditions are needed: the lines below copy the chosen record and names, which calls
    // for a confirmed answer and a device that is not empty.
    if (answer != CKV2PrintDialog::ResultPrint || chosen.IsEmptyDevice())
        return;
    const DEVMODEA* record = chosen.GetDevMode();
    const auto* bytes = reinterpret_cast<const BYTE*>(record);
    // A device-mode record is its public part of dmSize bytes followed by dmDriverExtra bytes
    // private to the driver. With 156 and 100, for example, 256 bytes are copied; sizeof(DEVMODEA)
    // alone would lose the driver's own settings.
    m_devMode.assign(bytes, bytes + record->dmSize + record->dmDriverExtra);
    m_driverName = chosen.GetDriverName();
    m_deviceName = chosen.GetDeviceName();
    m_portName = chosen.GetPortName();
    // Both loaders read m_devMode, and the paper list needs the names too, so they follow the
    // assignments above.
    FillPapers();
    LoadOrientation();
    // Called by hand because reloading the controls emits no user signals. The new printer reaches
    // m_device only when the fields are applied.
    OnChanged();
}
