// libFuzzer entry: a drawing archive from the fuzzer's bytes.
#include "DocumentArchiveFuzz.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (kv2fuzz::LoadDocumentArchive(data, size) == kv2fuzz::Finding)
        std::abort();
    return 0;
}
