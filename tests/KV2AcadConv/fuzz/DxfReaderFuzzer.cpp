// libFuzzer entry: a DXF file from the fuzzer's bytes.
#include "DxfReaderFuzz.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (acadfuzz::ReadDxfBytes(data, size) == acadfuzz::Finding)
        std::abort();
    return 0;
}
