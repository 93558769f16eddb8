// JPL's binary planetary ephemerides (DE405, DE430, DE440, DE441 ...), in
// the format JPL publishes them: a header record (titles, the names of the
// constants, the span, the layout of the coefficients), a record of the
// constants' values, then one record of Chebyshev coefficients for each
// interval of days, in either byte order.
#ifndef ALMANAC_JPL_EPHEMERIS_H_
#define ALMANAC_JPL_EPHEMERIS_H_

#include <array>
#include <cstddef>
#include <string>

#include "almanac/vector3.h"

namespace almanac {

// The bodies of the file, in its order: the planets, the Earth-Moon
// barycentre, the Moon from the Earth, the Sun (the nutations and the rest
// follow them in the file and are not read).
enum class JplBody {
  Mercury,
  Venus,
  EarthMoonBarycentre,
  Mars,
  Jupiter,
  Saturn,
  Uranus,
  Neptune,
  Pluto,
  Moon,
  Sun
};
constexpr int JplBodyCount = 11;
// The bodies the almanac reads, which a file must hold.
constexpr JplBody JplBodiesRead[] = {JplBody::Mercury, JplBody::Venus, JplBody::EarthMoonBarycentre,
                                     JplBody::Moon, JplBody::Sun};
// The file's header lists the layout of 12 series (the bodies and the
// nutations), and a thirteenth, the librations, after the DE number.
constexpr int JplLayoutCount = 13;

// Where one series lies in each record: the first coefficient (counting the
// record's first double as 1, as the file does), the coefficients of one
// component, the subintervals the record's interval is cut into.
struct JplLayout {
  int Offset, Coefficients, Subintervals;
};

// An ephemeris read: the span, the constants it needs, the layout and the
// records, which stay where they are (the program's own data, or a file
// mapped into memory).
struct JplEphemeris {
  int Number = 0;                // the DE number, 405 for DE405
  double StartJd = 0.0;          // TDB, the first record's start
  double EndJd = 0.0;            // TDB, the last record's end
  double IntervalDays = 0.0;     // of one record
  double KilometresPerAu = 0.0;  // the constant AU
  double EarthMoonRatio = 0.0;   // EMRAT, the Earth's mass over the Moon's
  std::array<JplLayout, JplLayoutCount> Layout = {};
  int RecordDoubles = 0;                // the doubles of one record
  long Records = 0;                     // of coefficients
  bool Swapped = false;                 // the file's byte order is not the machine's
  const unsigned char* Data = nullptr;  // the first record of coefficients
};

// The header's byte offsets, fixed by the format.
constexpr std::size_t JplTitleBytes = 3 * 84;
constexpr std::size_t JplNameBytes = 6;
constexpr std::size_t JplHeaderNames = 400;

// ReadJplEphemeris: the ephemeris in the bytes of a file.
// Given:    bytes, size, the whole file, which must outlive the result.
// Returned: true and ephemeris; or false and why (not a JPL binary
//           ephemeris, a header that contradicts itself, a file shorter
//           than its records, a file without one of JplBodiesRead; the
//           other series may be empty, JPL's layout 0, 0, 0).
// Notes:    The byte order is the one in which the DE number and the count
//           of constants are plausible; the length of a record follows from
//           the layout and is checked on the first two records, whose first
//           doubles are the Julian dates of their starts.
bool ReadJplEphemeris(const unsigned char* bytes, std::size_t size, JplEphemeris& ephemeris,
                      std::string& why);

// JplCovers: whether the ephemeris holds the TDB Julian date jdA + jdB.
bool JplCovers(const JplEphemeris& ephemeris, double jdA, double jdB);

// JplPlaceAndMotion: a body's place (km) and motion (km per day) at the
// TDB Julian date jdA + jdB, in the ephemeris's frame (the ICRF), the Moon
// from the Earth, the others from the solar system's barycentre.
// Given:    the date within the ephemeris (JplCovers).
// Returned: place, motion.
void JplPlaceAndMotion(const JplEphemeris& ephemeris, JplBody body, double jdA, double jdB,
                       Vector3& place, Vector3& motion);

// JplEarthFromBarycentre: the factor that takes the Earth from the
// Earth-Moon barycentre: Earth = EMB - factor x Moon, 1 / (1 + EMRAT).
double JplEarthFromBarycentre(const JplEphemeris& ephemeris);

}  // namespace almanac

#endif  // ALMANAC_JPL_EPHEMERIS_H_
