/*
 * Turns a library name into a checked table of function pointers. LoadTable looks in a map first;
 * on a miss it opens the file, calls its entry with kServices and lets the caller's check judge
 * the table. The three converter getters only supply names and checks. The folder, the counter and
 * the map are shared by the whole program without a lock, so calls must not overlap between
 * threads.
 */
#include "ConverterLibrary.h"

#include "ACadConvSetting.h"
#include "AcadConvInterface.h"
#include "SXFSetting.h"
#include "SxfConvInterface.h"
#include "CKV2App.h"
#include "CMainFrame.h"
#include "ConverterServices.h"
#include "DialogService.h"
#include "JWConvInterface.h"
#include "JWSetting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <map>
#include <string>

#ifndef KV2_INSTALL_LIBDIR
#define KV2_INSTALL_LIBDIR "lib"
#endif

namespace {

QString g_folder;
// Raised before dlopen, so an existing file that fails to open counts too, and counts again on the
// next try.
int g_loadCount = 0;
// The tables by library name, of the current folder.
std::map<std::string, const void*>& Tables()
{
    static std::map<std::string, const void*> tables;
    return tables;
}

QWidget* MainWindow()
{
    CKV2App* app = AfxGetApp();
    return app ? static_cast<QWidget*>(app->GetMainFrame()) : nullptr;
}

DialogService& Dialogs()
{
    CKV2App* app = AfxGetApp();
    return app ? app->GetDialogService() : DialogService::Current();
}

// The message box the libraries are given.
int ConverterMessageBox(const char* utf8Text, unsigned int type)
{
    return Dialogs().MessageBox(MainWindow(), QString::fromUtf8(utf8Text ? utf8Text : ""), QStringLiteral("KV!!"), type);
}

// Has static storage, so the pointer given to a library's entry holds until the program ends.
const ConverterServices kServices = {kConverterServicesVersion, &ConverterMessageBox};

using EntryProc = const void* (*)(const ConverterServices*);

} // namespace

QString ConverterLibrary::GetFolder()
{
    if (!g_folder.isEmpty())
        return g_folder;
    // applicationDirPath needs an application object; without one the current directory stands in.
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    const QDir folder(program);
    // With the default libdir, <prefix>/bin becomes <prefix>/bin/../lib, which cleanPath folds to
    // <prefix>/lib.
    if (folder.dirName() == QStringLiteral("bin"))
        return QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("../") + QStringLiteral(KV2_INSTALL_LIBDIR)));
    return folder.absolutePath();
}

void ConverterLibrary::SetFolder(const QString& folder)
{
    g_folder = folder;
    // Without this, a name loaded earlier would keep answering from the old folder.
    Tables().clear();
}

const void* ConverterLibrary::LoadTable(const char* libraryName, const char* entryName,
    const std::function<bool(const void*)>& accept)
{
    auto& tables = Tables();
    // The name alone is the key: on a hit neither entryName nor accept is looked at again.
    if (const auto found = tables.find(libraryName); found != tables.end())
        return found->second;
    const QString path = QDir(GetFolder()).absoluteFilePath(QString::fromUtf8(libraryName));
    const void* table = nullptr;
    if (QFileInfo(path).isFile()) {
        ++g_loadCount;
        // Never closed: the program keeps what it loaded until it ends.
        if (void* handle = ::dlopen(path.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL)) {
            if (auto entry = reinterpret_cast<EntryProc>(::dlsym(handle, entryName)))
                table = entry(&kServices);
        }
    }
    // A missing file, a failed open, a missing entry, a null table and a refused one all end here.
    // Nothing is stored, which is what lets the next call retry.
    if (table == nullptr || (accept && !accept(table))) {
        Dialogs().MessageBox(MainWindow(),
            QString::fromUtf8("%1 を読み込めませんでした。").arg(QString::fromUtf8(libraryName)), QStringLiteral("KV!!"),
            MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    tables[libraryName] = table;
    return table;
}

const AcadConvInterface* ConverterLibrary::GetAcadConverter()
{
    return static_cast<const AcadConvInterface*>(LoadTable(kAcadConvLibraryName, kAcadConvEntryName, [](const void* t) {
        const auto* table = static_cast<const AcadConvInterface*>(t);
        // The version is compared first, so the later fields are read only from a table of the
        // expected layout. The size catches a setting structure built differently, and the pointer
        // tests let callers call these operations without a null check.
        return table->interfaceVersion == kAcadConvInterfaceVersion && table->settingSize == sizeof(ACadConvSetting)
            && table->ReadFile && table->WriteFile && table->IsConvertableImageFeatureInKV && table->GetImageFilePath;
    }));
}

const SxfConvInterface* ConverterLibrary::GetSxfConverter()
{
    return static_cast<const SxfConvInterface*>(LoadTable(kSxfConvLibraryName, kSxfConvEntryName, [](const void* t) {
        const auto* table = static_cast<const SxfConvInterface*>(t);
        return table->interfaceVersion == kSxfConvInterfaceVersion && table->settingSize == sizeof(SXFSetting)
            && table->ReadFile && table->IsConvertableImageFeatureInKV && table->WriteFile;
    }));
}

const JWConvInterface* ConverterLibrary::GetJWConverter()
{
    return static_cast<const JWConvInterface*>(LoadTable(kJWConvLibraryName, kJWConvEntryName, [](const void* t) {
        const auto* table = static_cast<const JWConvInterface*>(t);
        return table->interfaceVersion == kJWConvInterfaceVersion && table->settingSize == sizeof(JWSetting)
            && table->ReadJWCFile && table->ReadJWKFile && table->ReadJWWFile;
    }));
}

int ConverterLibrary::GetLoadCount()
{
    return g_loadCount;
}
