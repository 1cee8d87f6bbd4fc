/*
 * Offers the registered paste formats that the data at hand really contains and reports the one
 * picked. Candidates are added first; each show then filters them into the list and records in
 * m_listed which candidate stands in which row. Selection and result text both go through
 * m_listed, so it has to be refilled together with the list widget.
 */
#include "CKV2PasteSpecialDialog.h"

#include "CKV2OleDataSource.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

CKV2PasteSpecialDialog::CKV2PasteSpecialDialog()
    : QDialog(nullptr)
{
    setObjectName(QStringLiteral("PasteSpecial"));
    setWindowTitle(Utf8("形式を選択して貼り付け"));
    m_paste = new QRadioButton(Utf8("貼り付け(&P)"), this);
    m_paste->setObjectName(QStringLiteral("paste"));
    m_paste->setChecked(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("formats"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("result"));
    m_result->setWordWrap(true);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int) { ShowResult(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { accept(); });

    auto* listLabel = new QLabel(Utf8("貼り付ける形式(&A):"), this);
    listLabel->setBuddy(m_list);
    auto* choice = new QVBoxLayout;
    choice->addWidget(m_paste);
    choice->addStretch();
    auto* formats = new QVBoxLayout;
    formats->addWidget(listLabel);
    formats->addWidget(m_list);
    auto* top = new QHBoxLayout;
    top->addLayout(choice);
    top->addLayout(formats, 1);
    auto* resultBox = new QGroupBox(Utf8("結果"), this);
    auto* resultLayout = new QVBoxLayout(resultBox);
    resultLayout->addWidget(m_result);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(resultBox);
    layout->addWidget(buttons);
}

CKV2PasteSpecialDialog::~CKV2PasteSpecialDialog() = default;

void CKV2PasteSpecialDialog::AddFormat(const QString& mimeType, const QString& name, const QString& result)
{
    // The first registration of a type wins; a later one is ignored even with another name or
    // result text. The order of registration is the order of the rows.
    for (const Format& format : m_formats) {
        if (format.mimeType == mimeType)
            return;
    }
    m_formats.push_back({mimeType, name, result});
}

void CKV2PasteSpecialDialog::AddStandardFormats()
{
    AddFormat(QString::fromLatin1(CKV2OleDataSource::BitmapMimeType), Utf8("デバイスに依存しないビットマップ"),
        Utf8("ビットマップ"));
}

BOOL CKV2PasteSpecialDialog::OnInitDialog()
{
    // Data set in m_data takes precedence over the clipboard.
    const QMimeData* data = m_data ? m_data : QGuiApplication::clipboard()->mimeData();
    m_list->clear();
    m_listed.clear();
    for (size_t i = 0; i < m_formats.size(); ++i) {
        // Only asks whether the type is offered. For a CKV2OleDataSource this looks at its list of
        // types and renders nothing.
        if (data == nullptr || !data->hasFormat(m_formats[i].mimeType))
            continue;
        m_list->addItem(m_formats[i].name);
        // Rows and candidates drift apart once one is skipped: with three candidates of which the
        // second is absent, m_listed becomes {0, 2}, and row 1 leads to candidate 2.
        m_listed.push_back(static_cast<int>(i));
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    // With an empty list no row is selected above and no row signal arrives, so this call clears
    // the old result text.
    ShowResult();
    return TRUE;
}

void CKV2PasteSpecialDialog::showEvent(QShowEvent* event)
{
    // Runs at every show, so the list follows the data present at that moment and the selection
    // returns to the first row.
    OnInitDialog();
    QDialog::showEvent(event);
}

QStringList CKV2PasteSpecialDialog::GetListedFormats() const
{
    QStringList types;
    for (int index : m_listed)
        types << m_formats[static_cast<size_t>(index)].mimeType;
    return types;
}

void CKV2PasteSpecialDialog::SetSelection(int row)
{
    // The row counts listed formats, not registered ones, so rows exist only after OnInitDialog. A
    // change of row refreshes the result text through the signal connected in the constructor.
    m_list->setCurrentRow(row);
}

QString CKV2PasteSpecialDialog::GetSelectedFormat() const
{
    const int row = m_list->currentRow();
    // The current row is -1 when nothing is selected; the caller then gets an empty string.
    if (row < 0 || row >= static_cast<int>(m_listed.size()))
        return QString();
    return m_formats[static_cast<size_t>(m_listed[static_cast<size_t>(row)])].mimeType;
}

void CKV2PasteSpecialDialog::ShowResult()
{
    const int row = m_list->currentRow();
    // The upper bound also covers a row signal that arrives during refilling, when the widget may
    // already have a row that m_listed lacks.
    if (row < 0 || row >= static_cast<int>(m_listed.size())) {
        m_result->clear();
        return;
    }
    m_result->setText(m_formats[static_cast<size_t>(m_listed[static_cast<size_t>(row)])].result);
}
