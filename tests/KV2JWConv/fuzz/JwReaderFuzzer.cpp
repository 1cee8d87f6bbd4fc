// libFuzzer entry: the bytes read as a JWC drawing, a JWK symbol file and a JWW drawing.
#include "JwReaderFuzz.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (jwfuzz::ReadBytes(data, size) == jwfuzz::Finding)
        std::abort();
    return 0;
}
