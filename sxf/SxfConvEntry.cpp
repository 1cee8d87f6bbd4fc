// The library's one entry: the table of its operations.
#include "SXFSetting.h"
#include "SxfConvInterface.h"
#include "SxfFileConverter.h"

namespace {

int ReadFile(const char* path, Draw2dDocument* document, const SXFSetting* setting, CString* errorText)
{
    // This refusal returns -1 before the converter runs, so the error text, if there is one, stays
    // as the caller passed it.
    if (path == nullptr || document == nullptr || setting == nullptr || errorText == nullptr)
        return -1;
    return SxfFileConverter().ReadFile(path, document, *setting, *errorText);
}

int IsConvertableImageFeatureInKV(const Draw2dDocument* document)
{
    return SxfFileConverter().IsConvertableImageFeatureInKV(document);
}

int WriteFile(const char* path, const Draw2dDocument* document, const SXFSetting* setting, CString* errorText)
{
    if (path == nullptr || setting == nullptr || errorText == nullptr)
        return -1;
    return SxfFileConverter().WriteFile(path, document, *setting, *errorText);
}

// The values are matched to the members by position, so their order must follow SxfConvInterface.
const SxfConvInterface kInterface = {
    kSxfConvInterfaceVersion,
    sizeof(SXFSetting),
    &ReadFile,
    &IsConvertableImageFeatureInKV,
    &WriteFile,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const SxfConvInterface* KV2SxfConvEntry(const ConverterServices* services)
{
    // A newer services version is accepted, an older one refused. The table returned has static
    // storage: the caller must not free it or use it after unloading the library.
    if (services == nullptr || services->version < kConverterServicesVersion)
        return nullptr;
    return &kInterface;
}
