// libFuzzer entry for reading a number from a box.
#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return checkParseReal(data, size);
}
