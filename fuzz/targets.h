// Property checks shared by the libFuzzer programs and by the corpus replay that ctest runs.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads the input as a data file, alternating real and whole-number items as the readers do.
// Every item read must be finite; the only failure allowed is RuntimeError.
int checkDataReader(const uint8_t *data, size_t size);

// The first byte chooses the locale (comma or point separator), the rest is UTF-8 box text.
// parseReal either throws RuntimeError or gives a finite value whose formatReal text reads back
// to the value within the 15 digits written, and whose text is stable under a second round.
int checkParseReal(const uint8_t *data, size_t size);
