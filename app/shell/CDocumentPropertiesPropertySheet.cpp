/*
 * Shows a document's file data, summary texts and user-defined properties on three tabs and writes
 * the last two back on OK. The sheet's constructor copies everything from the document into the
 * pages, the user edits those copies, and Run calls ApplyTo only when the dialog was accepted, so
 * Cancel leaves the record as it was. The file page reads the file system and gives nothing back.
 * The user-defined page keeps a vector and a table in step, row for row, and its handlers rely on
 * that. The index of the last active tab is static and so shared by successive sheets.
 */
#include "CDocumentPropertiesPropertySheet.h"

#include "CKV2Doc.h"
#include "CUserDefinedPropertyDialog.h"
#include "Cp932.h"
#include "DialogHelp.h"
#include "DialogService.h"
#include "DocumentName.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// The integer part of a number text with a comma between every three digits from the right.
QString GroupThousands(const QString& number)
{
    // Works from the right, so that an inserted comma does not shift the positions still to come.
    // "1234567.8" has its point at 7: commas go in at 4 and then at 1, giving "1,234,567.8". The
    // sign counts as the beginning, so "-123456" gets one comma at 4 and none directly after the
    // minus.
    qsizetype end = number.indexOf(QLatin1Char('.'));
    if (end < 0)
        end = number.size();
    const qsizetype begin = number.startsWith(QLatin1Char('-')) ? 1 : 0;
    QString grouped = number;
    for (qsizetype i = end - 3; i > begin; i -= 3)
        grouped.insert(i, QLatin1Char(','));
    return grouped;
}

QString TimeText(const QDateTime& time)
{
    return time.isValid() ? QLocale::system().toString(time.toLocalTime(), QLocale::LongFormat) : QString();
}

constexpr int kIconSize = 32;

// Indexed by the sheet's Page enumerators, so the order here has to match them.
const char* const kPageTitles[] = {"ファイルの情報", "ファイルの概要", "ユーザー設定"};

} // namespace

// --- file information -----------------------------------------------------------------------

CFileInfoPropertyPage::CFileInfoPropertyPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QString::number(IDD));
    m_icon = new QLabel(this);
    m_icon->setObjectName(QString::number(IdIcon));
    m_icon->setFixedSize(kIconSize, kIconSize);
    auto* layout = new QGridLayout(this);
    // Makes a value label and enters it in m_fields. SetDocument later uses operator[] on that
    // map, which would yield a null pointer for an id that was not entered here.
    auto field = [this](UINT id) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::number(id));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_fields[id] = label;
        return label;
    };
    layout->addWidget(m_icon, 0, 0);
    layout->addWidget(field(IdName), 0, 1);
    const struct {
        UINT id;
        const char* label;
    } rows[] = {{IdType, "種類:"}, {IdLocation, "場所:"}, {IdSize, "サイズ:"}, {IdCreated, "作成日時:"},
        {IdModified, "更新日時:"}, {IdAccessed, "アクセス日時:"}};
    int row = 1;
    for (const auto& r : rows) {
        layout->addWidget(new QLabel(Utf8(r.label), this), row, 0);
        layout->addWidget(field(r.id), row, 1);
        ++row;
    }
    auto* attributes = new QGridLayout;
    const struct {
        UINT id;
        const char* label;
    } boxes[] = {{IdReadOnly, "読み取り専用(&R)"}, {IdHidden, "隠しファイル(&H)"}, {IdArchive, "アーカイブ(&I)"},
        {IdSystem, "システム(&S)"}};
    int index = 0;
    for (const auto& b : boxes) {
        auto* box = new QCheckBox(Utf8(b.label), this);
        box->setObjectName(QString::number(b.id));
        // The page only shows.
        box->setEnabled(false);
        m_attributes[b.id] = box;
        // Two boxes to a line: index 0 and 1 fill the first line, 2 and 3 the second.
        attributes->addWidget(box, index / 2, index % 2);
        ++index;
    }
    layout->addWidget(new QLabel(Utf8("属性:"), this), row, 0, Qt::AlignTop);
    layout->addLayout(attributes, row, 1);
    layout->setColumnStretch(1, 1);
    // After the six rows, row is 7 and holds the attributes; the empty row 8 takes the spare
    // height and keeps the fields together at the top.
    layout->setRowStretch(row + 1, 1);
}

CFileInfoPropertyPage::~CFileInfoPropertyPage() = default;

void CFileInfoPropertyPage::Clear()
{
    for (auto& field : m_fields)
        field.second->clear();
    for (auto& box : m_attributes)
        box.second->setChecked(false);
    m_icon->clear();
}

void CFileInfoPropertyPage::SetDocument(const CKV2Doc* document)
{
    // Cleared before the checks, so that each early return leaves an empty page and not the
    // previous file's data.
    Clear();
    if (document == nullptr || document->GetPathName().IsEmpty())
        return;
    const QFileInfo info(DocumentNameText(document->GetPathName()));
    if (!info.exists())
        return;
    const QMimeDatabase mimeTypes;
    const QMimeType type = mimeTypes.mimeTypeForFile(info);
    // Looks for the icon of the exact file type first and falls back to that of its general kind.
    // A theme with neither leaves the icon field empty, as Clear left it.
    const QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (!icon.isNull())
        m_icon->setPixmap(icon.pixmap(kIconSize, kIconSize));
    m_fields[IdType]->setText(type.comment());
    m_fields[IdName]->setText(info.fileName());
    m_fields[IdLocation]->setText(QDir::toNativeSeparators(info.absolutePath()));
    m_fields[IdSize]->setText(FormatFileSize(info.size()));
    // A file system that keeps no creation time leaves its field empty.
    m_fields[IdCreated]->setText(TimeText(info.birthTime()));
    m_fields[IdModified]->setText(TimeText(info.lastModified()));
    m_fields[IdAccessed]->setText(TimeText(info.lastRead()));
    // Write bits count too: the superuser may write any file, yet a file without them is
    // read-only to the user.
    const bool writeBits = (info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)) != 0;
    m_attributes[IdReadOnly]->setChecked(!info.isWritable() || !writeBits);
    // A leading dot marks a hidden file by Unix convention.
    m_attributes[IdHidden]->setChecked(info.fileName().startsWith(QLatin1Char('.')));
}

QString CFileInfoPropertyPage::GetFieldText(UINT id) const
{
    // Uses find because operator[] would add an entry and is not available on a const map; an
    // unknown id gives an empty text.
    const auto field = m_fields.find(id);
    return field != m_fields.end() ? field->second->text() : QString();
}

bool CFileInfoPropertyPage::IsChecked(UINT id) const
{
    const auto box = m_attributes.find(id);
    return box != m_attributes.end() && box->second->isChecked();
}

bool CFileInfoPropertyPage::HasIcon() const
{
    return !m_icon->pixmap().isNull();
}

QString CFileInfoPropertyPage::FormatFileSize(qint64 bytes)
{
    // The comparisons are strict, so a unit changes only above 1024: 1024 bytes stay "1,024.0 バイト
    // (1,024 バイト)", 1536 become "1.5 KB (1,536 バイト)", and 1048576 still read "1,024.0 KB". MB is
    // the largest unit, so 3221225472 bytes show as "3,072.0 MB".
    double number = static_cast<double>(bytes);
    QString unit = Utf8("バイト");
    if (number > 1024.0) {
        number /= 1024.0;
        unit = QStringLiteral("KB");
        if (number > 1024.0) {
            number /= 1024.0;
            unit = QStringLiteral("MB");
        }
    }
    // QString::asprintf writes a decimal point in every locale, and GroupThousands needs that
    // point to find where the integer part ends.
    return Utf8("%1 %2 (%3 バイト)")
        .arg(GroupThousands(QString::asprintf("%.1f", number)), unit, GroupThousands(QString::number(bytes)));
}

// --- summary ----------------------------------------------------------------------------------

CSummaryInfoPropertyPage::CSummaryInfoPropertyPage(QWidget* parent)
    : QWidget(parent)
{
    // Control numbers repeat between the pages: 1008 is IdTitle here and IdName on the file page.
    // A control has to be looked up within its own page.
    setObjectName(QString::number(IDD));
    auto* form = new QFormLayout(this);
    const struct {
        UINT id;
        const char* label;
    } rows[] = {{IdTitle, "タイトル(&T):"}, {IdSubject, "サブタイトル(&S):"}, {IdAuthor, "作成者(&A):"},
        {IdManager, "管理者(&M):"}, {IdCompany, "会社名(&O):"}, {IdCategory, "分類(&E):"}, {IdKeywords, "キーワード(&K):"}};
    for (const auto& r : rows) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(r.id));
        m_edits[r.id] = edit;
        // Given the label as text, addRow makes the edit its buddy, so the letter after the
        // ampersand moves the focus there.
        form->addRow(Utf8(r.label), edit);
    }
    // Comments may run over several lines.
    m_comments = new QPlainTextEdit(this);
    m_comments->setObjectName(QString::number(IdComments));
    // Without this, Tab would type a tab character and keep the keyboard focus in the box.
    m_comments->setTabChangesFocus(true);
    form->addRow(Utf8("コメント(&C):"), m_comments);
}

CSummaryInfoPropertyPage::~CSummaryInfoPropertyPage() = default;

// Counterpart of GetTexts. A further text needs a line in both and a row in the constructor;
// SetText ignores an id without a box, so a forgotten row would go unnoticed here.
void CSummaryInfoPropertyPage::SetTexts(const DocumentSummaryInfo& properties)
{
    SetText(IdTitle, ToQString(properties.GetTitle()));
    SetText(IdSubject, ToQString(properties.GetSubject()));
    SetText(IdAuthor, ToQString(properties.GetAuthor()));
    SetText(IdManager, ToQString(properties.GetManager()));
    SetText(IdCompany, ToQString(properties.GetCompany()));
    SetText(IdCategory, ToQString(properties.GetCategory()));
    SetText(IdKeywords, ToQString(properties.GetKeywords()));
    SetText(IdComments, ToQString(properties.GetComments()));
}

void CSummaryInfoPropertyPage::GetTexts(DocumentSummaryInfo& properties) const
{
    properties.SetTitle(FromQString(GetText(IdTitle)));
    properties.SetSubject(FromQString(GetText(IdSubject)));
    properties.SetAuthor(FromQString(GetText(IdAuthor)));
    properties.SetManager(FromQString(GetText(IdManager)));
    properties.SetCompany(FromQString(GetText(IdCompany)));
    properties.SetCategory(FromQString(GetText(IdCategory)));
    properties.SetKeywords(FromQString(GetText(IdKeywords)));
    properties.SetComments(FromQString(GetText(IdComments)));
}

QString CSummaryInfoPropertyPage::GetText(UINT id) const
{
    // The comments box is a different widget type and is not in m_edits, so its id is handled
    // before the map lookup. Other ids without a box give an empty text.
    if (id == IdComments)
        return m_comments->toPlainText();
    const auto edit = m_edits.find(id);
    return edit != m_edits.end() ? edit->second->text() : QString();
}

void CSummaryInfoPropertyPage::SetText(UINT id, const QString& text)
{
    if (id == IdComments) {
        m_comments->setPlainText(text);
        return;
    }
    if (const auto edit = m_edits.find(id); edit != m_edits.end())
        edit->second->setText(text);
}

// --- user-defined -----------------------------------------------------------------------------

CUserDefinedPropertiesPropertyPage::CUserDefinedPropertiesPropertyPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QString::number(IDD));
    m_list = new QTableWidget(0, 3, this);
    m_list->setObjectName(QString::number(IdList));
    m_list->setHorizontalHeaderLabels({Utf8("名前"), Utf8("タイプ"), Utf8("値")});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be edited in place; changes go through the property dialog, which keeps m_rows
    // and the table equal.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->verticalHeader()->hide();
    // Rows a quarter higher than the text; three columns sharing the width.
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(QFontMetrics(m_list->font()).height() * 5 / 4);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    m_add = new QPushButton(Utf8("追加(&A)..."), this);
    m_add->setObjectName(QString::number(IdAdd));
    m_change = new QPushButton(Utf8("変更(&E)..."), this);
    m_change->setObjectName(QString::number(IdChange));
    m_delete = new QPushButton(Utf8("削除(&D)"), this);
    m_delete->setObjectName(QString::number(IdDelete));
    // Push buttons in a dialog are auto-default, so Enter could press one of these while it has
    // the focus, where it should reach the sheet's default button.
    for (QPushButton* button : {m_add, m_change, m_delete})
        button->setAutoDefault(false);
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_change, &QPushButton::clicked, this, [this] { OnChange(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_list, &QTableWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int, int) { OnChange(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_add);
    buttons->addWidget(m_change);
    buttons->addWidget(m_delete);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    UpdateButtons();
}

CUserDefinedPropertiesPropertyPage::~CUserDefinedPropertiesPropertyPage() = default;

QPushButton* CUserDefinedPropertiesPropertyPage::GetButton(UINT id) const
{
    switch (id) {
    case IdAdd:
        return m_add;
    case IdChange:
        return m_change;
    case IdDelete:
        return m_delete;
    default:
        return nullptr;
    }
}

// Row i of the table always stands for m_rows[i]. A property whose kind is negative is skipped in
// both, which keeps the indices equal, and each property is stored before ShowRow because ShowRow
// reads it from m_rows.
void CUserDefinedPropertiesPropertyPage::SetProperties(const std::vector<UserDefinedProperty>& properties)
{
    m_rows.clear();
    m_list->setRowCount(0);
    for (const UserDefinedProperty& property : properties) {
        if (CUserDefinedPropertyDialog::GetPropertyType(property.value) < 0)
            continue;
        m_rows.push_back(property);
        m_list->insertRow(m_list->rowCount());
        ShowRow(m_list->rowCount() - 1);
    }
    if (!m_rows.empty())
        m_list->selectRow(0);
    // Called directly because an empty list selects nothing, and the selection signal need not
    // come.
    UpdateButtons();
}

void CUserDefinedPropertiesPropertyPage::ShowRow(int row)
{
    // The row has to exist in m_rows and in the table already. A freshly inserted row has no
    // items, so they are created here and the table takes ownership; for a changed row the
    // existing items get new texts.
    const UserDefinedProperty& property = m_rows[static_cast<size_t>(row)];
    const QString texts[] = {ToQString(property.name),
        CUserDefinedPropertyDialog::GetTypeName(CUserDefinedPropertyDialog::GetPropertyType(property.value)),
        CUserDefinedPropertyDialog::FormatValue(property.value)};
    for (int column = 0; column < 3; ++column) {
        if (QTableWidgetItem* item = m_list->item(row, column))
            item->setText(texts[column]);
        else
            m_list->setItem(row, column, new QTableWidgetItem(texts[column]));
    }
}

int CUserDefinedPropertiesPropertyPage::GetFirstSelectedRow() const
{
    // Takes the smallest row, since the order of selectedRows is not a promise to build on. With
    // nothing selected the result is -1, which the callers test for.
    int first = -1;
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows()) {
        if (first < 0 || index.row() < first)
            first = index.row();
    }
    return first;
}

void CUserDefinedPropertiesPropertyPage::UpdateButtons()
{
    const bool selected = GetFirstSelectedRow() >= 0;
    m_change->setEnabled(selected);
    m_delete->setEnabled(selected);
}

QString CUserDefinedPropertiesPropertyPage::ProposeName() const
{
    // Tries numbers upward until one is free. With rows named "プロパティ 1" and "プロパティ 3" the result
    // is "プロパティ 2". The loop ends because a list of n rows can occupy at most n of the numbers
    // from 1 to n + 1.
    for (int number = 1;; ++number) {
        const QString name = Utf8("%1 %2").arg(Utf8("プロパティ")).arg(number);
        bool taken = false;
        for (const UserDefinedProperty& property : m_rows) {
            if (ToQString(property.name).compare(name, Qt::CaseInsensitive) == 0) {
                taken = true;
                break;
            }
        }
        if (!taken)
            return name;
    }
}

void CUserDefinedPropertiesPropertyPage::OnAdd()
{
    UserDefinedProperty proposal;
    proposal.name = FromQString(ProposeName());
    // The dialog starts from an empty text value; until it is accepted, neither m_rows nor the
    // table is touched.
    proposal.value = PropVariant::Text(CString());
    CUserDefinedPropertyDialog dialog(this);
    dialog.SetProperty(proposal);
    if (DialogService::Current().DoModal(&dialog) != QDialog::Accepted)
        return;
    m_rows.push_back(dialog.GetProperty());
    // The old row count is the index of the property just appended, as both lists had the same
    // length before.
    const int row = m_list->rowCount();
    m_list->insertRow(row);
    ShowRow(row);
    m_list->selectRow(row);
    m_list->setFocus();
    UpdateButtons();
}

void CUserDefinedPropertiesPropertyPage::OnChange()
{
    const int row = GetFirstSelectedRow();
    if (row < 0)
        return;
    CUserDefinedPropertyDialog dialog(this);
    // The dialog gets the property to start from, and the stored one is replaced only after OK. A
    // double click on a cell comes here as well.
    dialog.SetProperty(m_rows[static_cast<size_t>(row)]);
    if (DialogService::Current().DoModal(&dialog) != QDialog::Accepted)
        return;
    m_rows[static_cast<size_t>(row)] = dialog.GetProperty();
    ShowRow(row);
}

void CUserDefinedPropertiesPropertyPage::OnDelete()
{
    const int row = GetFirstSelectedRow();
    if (row < 0)
        return;
    // Both lists lose the same index. UpdateButtons may already run from the selection signal
    // during removeRow; it looks only at the selection, so it does not depend on m_rows.
    m_rows.erase(m_rows.begin() + row);
    m_list->removeRow(row);
    UpdateButtons();
}

// --- the sheet --------------------------------------------------------------------------------

CDocumentPropertiesPropertySheet::CDocumentPropertiesPropertySheet(CKV2Doc* document, QWidget* parent)
    : QDialog(parent)
{
    // The document is used without a check, so it must not be null; Run tests that before making a
    // sheet.
    setWindowTitle(DocumentNameText(document->GetTitle()) + Utf8(" プロパティ"));
    m_tabs = new QTabWidget(this);
    m_filePage = new CFileInfoPropertyPage;
    m_summaryPage = new CSummaryInfoPropertyPage;
    m_userPage = new CUserDefinedPropertiesPropertyPage;
    // The tabs are added in the order of the Page enumerators, because the index serves as page
    // number for the remembered tab and the help. The pages are made without a parent, and the tab
    // widget takes ownership of them here.
    m_tabs->addTab(m_filePage, Utf8(kPageTitles[PageFileInfo]));
    m_tabs->addTab(m_summaryPage, Utf8(kPageTitles[PageSummary]));
    m_tabs->addTab(m_userPage, Utf8(kPageTitles[PageUserDefined]));

    m_filePage->SetDocument(document);
    m_summaryPage->SetTexts(document->GetProperties());
    m_userPage->SetProperties(document->GetProperties().GetUserProperties());
    // A remembered index outside the tabs, such as the initial -1, falls back to the summary page;
    // a remembered 2 opens the user-defined page.
    m_tabs->setCurrentIndex(s_lastActivePage >= 0 && s_lastActivePage < m_tabs->count() ? s_lastActivePage : PageSummary);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Help)->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        // Maps the current tab to its page's help number: tab 0 to 614, tab 1 to 611, tab 2 to
        // 612. The clamp keeps the index inside the array even for -1, which a tab widget reports
        // when it has no current page.
        static const UINT pages[] = {CFileInfoPropertyPage::IDD, CSummaryInfoPropertyPage::IDD,
            CUserDefinedPropertiesPropertyPage::IDD};
        OpenDialogHelp(pages[std::clamp(m_tabs->currentIndex(), 0, 2)]);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
}

CDocumentPropertiesPropertySheet::~CDocumentPropertiesPropertySheet()
{
    // Runs after Cancel as well as OK. The tab widget still exists at this point, since child
    // widgets are deleted later, by the base class destructor.
    s_lastActivePage = m_tabs->currentIndex();
}

void CDocumentPropertiesPropertySheet::ApplyTo(DocumentSummaryInfo& properties) const
{
    m_summaryPage->GetTexts(properties);
    // Replaces the whole list of user properties and does not merge, so rows deleted on the page
    // disappear from the record.
    properties.SetUserProperties(m_userPage->GetProperties());
}

int CDocumentPropertiesPropertySheet::Run(CKV2Doc* document, QWidget* owner, DialogService& dialogs)
{
    if (document == nullptr)
        return QDialog::Rejected;
    // The sheet lives on the stack until Run returns, so its pages can still be read after the
    // dialog has closed. The document has to stay alive through the modal run, because it is used
    // again afterwards.
    CDocumentPropertiesPropertySheet sheet(document, owner);
    const int result = dialogs.DoModal(&sheet);
    // The properties reach the file with the next save: the document is not marked modified.
    if (result == QDialog::Accepted)
        sheet.ApplyTo(document->GetProperties());
    return result;
}
