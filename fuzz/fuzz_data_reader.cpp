// libFuzzer entry for the data-file item reader.
#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return checkDataReader(data, size);
}
