// The user images of the frame's toolbar buttons.
#include "CMainFrame.h"

#include "CKV2App.h"
#include "CommandImages.h"
#include "Cp932.h"
#include "ResourceTable.h"
#include "UserToolbarImages.h"

#include <QAction>
#include <QFileInfo>
#include <QStringList>

namespace {

// In the data folder; empty when the system has none.
QString UserImagesPath()
{
    const QString folder = GetAppDataFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("UserToolbarImages.bmp");
}

} // namespace

BOOL CMainFrame::LoadUserToolbarImages()
{
    // The set is created before the path is tested, so m_userImages exists from here on even when
    // the function returns FALSE.
    m_userImages = std::make_unique<UserToolbarImages>();
    const QString path = UserImagesPath();
    if (path.isEmpty())
        return FALSE;
    // When no file exists yet, the new set is written out and then read back by the Load below. If
    // the write fails, that Load decides the result.
    if (!QFileInfo::exists(path))
        m_userImages->Save(path);
    if (m_userImages->Load(path))
        return TRUE;
    // A damaged or foreign file stays as it is; the program's own images serve.
    qWarning("user toolbar images: %s is no image strip, the program's own are used", qPrintable(path));
    return FALSE;
}

int CMainFrame::GetUserButtonImage(UINT id) const
{
    // -1 means the command shows its own image; passing -1 to SetUserButtonImage restores that
    // state.
    const auto it = m_userButtonImages.find(id);
    return it == m_userButtonImages.end() ? -1 : it->second;
}

void CMainFrame::SetUserButtonImage(UINT id, int image)
{
    // An id without a command resource stops here, so an outdated id in saved text leaves no entry
    // in the map.
    if (FindCommandResource(id) == nullptr)
        return;
    QAction* action = CommandAction(id);
    // A negative image, a missing set and a null icon from the set all end in the same reset: the
    // entry goes and the command's own image returns.
    const QIcon userIcon = m_userImages && image >= 0 ? m_userImages->GetIcon(image) : QIcon();
    if (userIcon.isNull()) {
        m_userButtonImages.erase(id);
        action->setIcon(LoadCommandImage(id));
        return;
    }
    m_userButtonImages[id] = image;
    action->setIcon(userIcon);
}

void CMainFrame::LoadUserButtonImages(const CString& text)
{
    // "id=image;…": the commands that show a user image.
    for (const QString& entry : ToQString(text).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char('='));
        bool idRead = false;
        bool imageRead = false;
        const UINT id = parts.value(0).toUInt(&idRead);
        const int image = parts.value(1).toInt(&imageRead);
        // Bad entries are skipped one by one and the rest still count: "34328" lacks its second
        // part, and "34328=2=1" has three.
        if (parts.size() == 2 && idRead && imageRead && image >= 0)
            SetUserButtonImage(id, image);
    }
}

CString CMainFrame::SaveUserButtonImages() const
{
    QStringList entries;
    // Writes the form that LoadUserButtonImages reads: 34328 with image 2 and 34330 with image 0
    // give "34328=2;34330=0".
    for (const auto& [id, image] : m_userButtonImages)
        entries << QStringLiteral("%1=%2").arg(id).arg(image);
    return FromQString(entries.join(QLatin1Char(';')));
}

void CMainFrame::OnUserToolbarImagesChanged()
{
    const QString path = UserImagesPath();
    if (m_userImages && !path.isEmpty() && !m_userImages->Save(path))
        qWarning("user toolbar images: %s could not be written", qPrintable(path));
    // The loop runs over a copy, because SetUserButtonImage erases an entry whose image no longer
    // has an icon, which would invalidate an iterator into the member.
    const std::map<UINT, int> shown = m_userButtonImages;
    for (const auto& [id, image] : shown)
        SetUserButtonImage(id, image);
}
