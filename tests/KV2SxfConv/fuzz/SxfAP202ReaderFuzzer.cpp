// libFuzzer entry: an AP202 file from the fuzzer's bytes.
#include "SxfReaderFuzz.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (sxffuzz::ReadAP202Bytes(data, size) == sxffuzz::Finding)
        std::abort();
    return 0;
}
