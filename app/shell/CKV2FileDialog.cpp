/*
 * Offers file types chosen by flag bits and runs the open or save dialog through the dialog
 * service. SetFilter picks rows from one fixed table, and the Qt filter text built from a row also
 * serves as the key that leads back to its extension. A save dialog receives two callbacks, one
 * for a change of type and one for OK, which adjust the name and ask before replacing a file. The
 * confirmed paths stay in the object until the next DoModal.
 */
#include "CKV2FileDialog.h"

#include "CKV2App.h"
#include "DialogService.h"

#include <QFileInfo>

namespace {

// In the order of the dialog's list; DWG comes before DXF, all files last.
const FileDialogType kTypes[] = {
    {0x4, "KV!! 図面ファイル (*.kvc)", "*.kvc", "kvc"},
    {0x2, "KV!! 図面ファイル (*.kv2)", "*.kv2", "kv2"},
    {0x8, "KV!! テンプレートファイル (*.kvt)", "*.kvt", "kvt"},
    {0x10, "KV!! バックアップファイル (*.kvb)", "*.kvb", "kvb"},
    {0x20, "KV!! 図面ファイル (*.kvc; *.kv2; *.kvt)", "*.kvc;*.kv2;*.kvt", ""},
    {0x100, "AutoCAD 図面ファイル (*.dwg; *.dxf)", "*.dwg;*.dxf", ""},
    {0x400, "AutoCAD DWG ファイル (*.dwg)", "*.dwg", "dwg"},
    {0x200, "AutoCAD DXF ファイル (*.dxf)", "*.dxf", "dxf"},
    {0x800, "JW_CAD 図面ファイル (*.jwc; *.jww)", "*.jwc;*.jww", ""},
    {0x1000, "JW_CAD JWC ファイル (*.jwc)", "*.jwc", "jwc"},
    {0x2000, "JW_CAD JWW ファイル (*.jww)", "*.jww", "jww"},
    {0x4000, "JW_CAD JWK ファイル (*.jwk)", "*.jwk", "jwk"},
    {0x8000, "SXF ファイル (*.sfc; *.p21)", "*.sfc;*.p21", ""},
    {0x10000, "SXF フィーチャコメントファイル (*.sfc)", "*.sfc", "sfc"},
    {0x20000, "SXF STEP/AP202 ファイル (*.p21)", "*.p21", "p21"},
    {0x100000, "イメージファイル (*.bmp; *.jpg; *.jpeg; *.png; * tif)", "*.bmp;*.jpg;*.jpeg;*.png;*.tif", ""},
    {0x1, "すべてのファイル (*.*)", "*.*", ""},
};

DialogService& Dialogs()
{
    CKV2App* app = AfxGetApp();
    return app ? app->GetDialogService() : DialogService::Current();
}

} // namespace

CKV2FileDialog::CKV2FileDialog(BOOL bOpen, DWORD filterFlags, QWidget* owner)
    : m_open(bOpen), m_owner(owner)
{
    LoadTitle(bOpen ? 61440 : 61441);
    SetFilter(filterFlags);
}

// An unknown id returns before m_title is assigned, so the earlier title stays.
BOOL CKV2FileDialog::LoadTitle(UINT stringId)
{
    const char* title = nullptr;
    switch (stringId) {
    case 61440:
        title = "開く";
        break;
    case 61441:
        title = "名前を付けて保存";
        break;
    case 61444:
        title = "コピーを名前を付けて保存";
        break;
    default:
        return FALSE;
    }
    m_title = QString::fromUtf8(title);
    return TRUE;
}

void CKV2FileDialog::SetFileName(const QString& name)
{
    if (name.size() < 260)
        m_fileName = name;
}

// The entries follow the table, not the bit values. The 0x3020C used for saving is 0x20000 +
// 0x10000 + 0x200 + 0x8 + 0x4 and lists kvc, kvt, dxf, sfc, p21. The preselection returns to the
// first entry, so SetDefaultFilter has to come after this call.
void CKV2FileDialog::SetFilter(DWORD flags)
{
    m_types.clear();
    for (const FileDialogType& type : kTypes)
        if (flags & type.flag)
            m_types.push_back(&type);
    m_defaultIndex = 0;
}

int CKV2FileDialog::SetDefaultFilter(DWORD flag)
{
    for (size_t i = 0; i < m_types.size(); ++i)
        if (m_types[i]->flag == flag) {
            m_defaultIndex = static_cast<int>(i);
            return m_defaultIndex;
        }
    // No entry has this flag: the preselection stays as it was, and the count, which is no valid
    // index, tells the caller so.
    return GetEntryCount();
}

QString CKV2FileDialog::GetFilePath(int index) const
{
    if (index < 0 || index >= m_paths.size())
        AfxThrowInvalidArgException();
    return m_paths[index];
}

QString CKV2FileDialog::GetFilterExtension(int index) const
{
    // Counts from 1, unlike GetFilePath, hence the index - 1 below. A group of types gives an
    // empty string.
    if (index < 1 || index > GetEntryCount())
        AfxThrowInvalidArgException();
    return QString::fromUtf8(m_types[index - 1]->extension);
}

QString CKV2FileDialog::QtFilterOf(const FileDialogType& type) const
{
    QString text = QString::fromUtf8(type.text);
    // Qt reads the last parenthesis as the patterns, so the display text loses its own.
    const int open = text.lastIndexOf(QLatin1Char('('));
    if (open > 0)
        text = text.left(open).trimmed();
    // Qt separates patterns by spaces, so "*.dwg;*.dxf" becomes "*.dwg *.dxf".
    const QString patterns = QString::fromUtf8(type.patterns).split(QLatin1Char(';')).join(QLatin1Char(' '));
    return text + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

QString CKV2FileDialog::GetQtFilter() const
{
    QStringList filters;
    for (const FileDialogType* type : m_types)
        filters << QtFilterOf(*type);
    return filters.join(QStringLiteral(";;"));
}

// "a/plan.v2.kvc" changed to "dxf" gives "a/plan.v2.dxf", and to a type without extension
// "a/plan.v2". A name such as ".kvc" has no base and stays unchanged.
QString CKV2FileDialog::NameForTypeChange(const QString& name, const QString& extension)
{
    const QFileInfo info(name);
    if (info.suffix().isEmpty() || info.completeBaseName().isEmpty())
        return name;
    const QString base = info.completeBaseName();
    // Cut from the text as typed, so a relative folder stays relative.
    const QString folder = name.left(name.size() - info.fileName().size());
    return folder + (extension.isEmpty() ? base : base + QLatin1Char('.') + extension.toLower());
}

QString CKV2FileDialog::PathForAccept(const QString& path, const QString& extension)
{
    // With "kvc", "plan.KVC" is kept, but "plan.dxf" becomes "plan.dxf.kvc": a different extension
    // is added to, not replaced.
    if (extension.isEmpty() || QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) == 0)
        return path;
    return path + QLatin1Char('.') + extension.toLower();
}

// Compares with text from QtFilterOf, so the dialog service must hand back the filter exactly as
// GetQtFilter listed it.
QString CKV2FileDialog::ExtensionOfFilter(const QString& filter) const
{
    for (const FileDialogType* type : m_types)
        if (QtFilterOf(*type) == filter)
            return QString::fromUtf8(type->extension);
    return QString();
}

BOOL CKV2FileDialog::AcceptSavePath(QString& path, const QString& filter) const
{
    // Completed before the existence check, so the question concerns the file that will really be
    // written. The caller's path keeps the added extension even when the user declines.
    path = PathForAccept(path, ExtensionOfFilter(filter));
    if (!QFileInfo::exists(path))
        return TRUE;
    const QString text =
        QString::fromUtf8("ファイル '%1' は既に存在します。既存のファイルを置き換えますか？").arg(QFileInfo(path).fileName());
    return Dialogs().MessageBox(m_owner, text, QStringLiteral("KV!!"), MB_YESNO | MB_ICONWARNING) == IDYES;
}

SaveFileRules CKV2FileDialog::MakeSaveRules() const
{
    SaveFileRules rules;
    rules.typeChanged = [this](const QString& name, const QString& filter) {
        return NameForTypeChange(name, ExtensionOfFilter(filter));
    };
    rules.accept = [this](QString& path, const QString& filter) { return AcceptSavePath(path, filter) != FALSE; };
    return rules;
}

// Old paths are cleared first, so a cancelled dialog leaves none behind from an earlier run. Open
// and save share the title, filter and preselected type; the proposed name and the save rules are
// used for saving only.
int CKV2FileDialog::DoModal()
{
    m_paths.clear();
    DialogService& dialogs = Dialogs();
    QString selected = m_types.empty() ? QString() : QtFilterOf(*m_types[m_defaultIndex]);
    const QString filter = GetQtFilter();
    if (m_open) {
        const QStringList chosen =
            dialogs.GetOpenFileNames(m_owner, m_title, m_folder, filter, &selected, m_multiSelect != FALSE);
        if (chosen.isEmpty())
            return 0;
        // Without multiple selection only the first path is kept, however many the service
        // returns.
        m_paths = m_multiSelect ? chosen : QStringList{chosen.first()};
        return IDOK;
    }
    // The name opens in the initial folder when there is one.
    QString start = m_fileName;
    // The initial folder wins over a folder in the name: "/a/plan.kvc" with folder "/b" starts at
    // "/b/plan.kvc". Without a name the dialog starts at the folder itself.
    if (!m_folder.isEmpty())
        start = start.isEmpty() ? m_folder : m_folder + QLatin1Char('/') + QFileInfo(start).fileName();
    const QString chosen = dialogs.RunSaveFileDialog(m_owner, m_title, start, filter, &selected, MakeSaveRules());
    if (chosen.isEmpty())
        return 0;
    m_paths = QStringList{chosen};
    return IDOK;
}
