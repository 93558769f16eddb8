// JPL's DE405 from 1960 to 2060, built into the programs: the file
// almanac/data/de405.bin (made by almanac/data/make-de405.py from Debian's
// casacore-data-jpl-de405), assembled into the program's read-only data.
#ifndef ALMANAC_BUILTIN_EPHEMERIS_H_
#define ALMANAC_BUILTIN_EPHEMERIS_H_

#include <cstddef>

namespace almanac {

// BuiltInEphemerisBytes: the first byte of the file, in JPL's binary format.
const unsigned char* BuiltInEphemerisBytes();

// BuiltInEphemerisSize: the file's length in bytes.
std::size_t BuiltInEphemerisSize();

}  // namespace almanac

#endif  // ALMANAC_BUILTIN_EPHEMERIS_H_
