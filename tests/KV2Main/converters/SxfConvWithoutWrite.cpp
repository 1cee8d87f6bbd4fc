// An SXF converter library whose table has every entry but the write: the loader refuses it.
#include "SXFSetting.h"
#include "SxfConvInterface.h"

namespace {

int ReadFile(const char*, Draw2dDocument*, const SXFSetting*, CString*)
{
    return 1;
}

int IsConvertableImageFeatureInKV(const Draw2dDocument*)
{
    return 0;
}

const SxfConvInterface kInterface = {
    kSxfConvInterfaceVersion,
    sizeof(SXFSetting),
    &ReadFile,
    &IsConvertableImageFeatureInKV,
    nullptr,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const SxfConvInterface* KV2SxfConvEntry(const ConverterServices*)
{
    return &kInterface;
}
