// libFuzzer target over the compression engine and the cache-file reader.

#include "CompressFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return CompressFuzz::RunOne(data, size);
}
