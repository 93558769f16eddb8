#include "almanac/builtin_ephemeris.h"

namespace almanac {

// The symbols of builtin_ephemeris_data.S around the file's bytes.
extern "C" const unsigned char transit_de405_start[];
extern "C" const unsigned char transit_de405_end[];

const unsigned char* BuiltInEphemerisBytes() { return transit_de405_start; }

std::size_t BuiltInEphemerisSize() {
  return static_cast<std::size_t>(transit_de405_end - transit_de405_start);
}

}  // namespace almanac
