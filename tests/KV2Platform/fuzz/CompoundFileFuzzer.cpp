// libFuzzer entry: a compound file and its property sets from the fuzzer's bytes.
#include "CompoundFileFuzz.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (kv2fuzz::ReadCompoundFile(data, size) == kv2fuzz::Finding)
        std::abort();
    return 0;
}
