// The library's one entry: the table of its operations. Paths pass to the converter as the
// system's names they are.
#include "JWConvInterface.h"
#include "JWConvert.h"
#include "JWSetting.h"

namespace {

// The program's services, kept while the library is loaded.
const ConverterServices* g_services = nullptr;

// With no message box to ask, the answer is cancel, so a name clash ends the import instead of
// renaming unasked.
int MessageBoxOfServices(const char* utf8Text, unsigned int type)
{
    return g_services && g_services->messageBox ? g_services->messageBox(utf8Text, type) : JWConvert::kAnswerCancel;
}

int ReadJWCFile(const char* path, Draw2dDocument* document)
{
    if (path == nullptr)
        return -1;
    // A fresh converter serves each call, so no headers or records carry over from one import to
    // the next.
    return JWConvert().ReadJWCFile(CString(path), document, 0);
}

int ReadJWWFile(const char* path, Draw2dDocument* document)
{
    // The same code that the converter gives for a path that is no JWW file.
    if (path == nullptr)
        return -3;
    return JWConvert().ReadJWWFile(CString(path), document, 0);
}

int ReadJWKFile(const char* folder, const char* const* fileNames, int count, Draw2dDocument* document, const JWSetting* setting)
{
    // A null list of names is accepted only when count asks for no names.
    if (folder == nullptr || (count > 0 && fileNames == nullptr))
        return -1;
    CStringArray names;
    // A null entry becomes an empty name, which keeps the other names at their positions.
    for (int i = 0; i < count; ++i)
        names.Add(CString(fileNames[i] ? fileNames[i] : ""));
    return JWConvert().ReadJWKFile(CString(folder), names, document, setting);
}

const JWConvInterface kInterface = {
    kJWConvInterfaceVersion,
    sizeof(JWSetting),
    &ReadJWCFile,
    &ReadJWKFile,
    &ReadJWWFile,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const JWConvInterface* KV2JWConvEntry(const ConverterServices* services)
{
    // Services older than this library needs are refused; newer ones are accepted.
    if (services == nullptr || services->version < kConverterServicesVersion)
        return nullptr;
    // The pointer is kept, not the contents, so the services must stay alive as long as the table
    // is used.
    g_services = services;
    JWConvert::SetMessageBoxFunction(&MessageBoxOfServices);
    return &kInterface;
}
