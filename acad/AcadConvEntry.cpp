// The library's one entry: the table of its operations.
#include "ACadConvSetting.h"
#include "AcadConvInterface.h"
#include "AcadConvert.h"

namespace {

// The program's services, kept while the library is loaded.
[[maybe_unused]] const ConverterServices* g_services = nullptr;

// AcadConvert::ReadFile is a member function and cannot stand in the table of plain function
// pointers, so this free function creates the object for it.
int ReadFile(const char* path, Draw2dDocument* document, const ACadConvSetting* setting, int drawingID)
{
    return AcadConvert().ReadFile(path, document, setting, drawingID);
}

int WriteFile(const char* path, const Draw2dDocument* document, const ACadConvSetting* setting)
{
    return AcadConvert().WriteFile(path, document, setting);
}

// The initialisers go by position and must keep the order of AcadConvInterface's members. The last
// two are static members of AcadConvert and need no wrapper.
const AcadConvInterface kInterface = {
    kAcadConvInterfaceVersion,
    sizeof(ACadConvSetting),
    &ReadFile,
    &WriteFile,
    &AcadConvert::IsConvertableImageFeatureInKV,
    &AcadConvert::GetImageFilePath,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const AcadConvInterface* KV2AcadConvEntry(const ConverterServices* services)
{
    // Older services are refused with a null table; an equal or higher version is accepted.
    if (services == nullptr || services->version < kConverterServicesVersion)
        return nullptr;
    g_services = services;
    return &kInterface;
}
