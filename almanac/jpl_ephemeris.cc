/*
 * Reads a JPL binary ephemeris from bytes already in memory and evaluates its Chebyshev series.
 * ReadJplEphemeris picks the byte order in which the header looks plausible, reads the span, the
 * constants and thirteen layouts, and checks each. It then derives the record length from the
 * layouts, retrying with the newer files' extra series, and confirms it against the start dates of
 * the first records. JplPlaceAndMotion takes the result, finds the record and subinterval of a
 * date, maps the date into -1 to 1 and sums three components with SeriesAt. The JplEphemeris keeps
 * a pointer into the caller's bytes and does not own them.
 */
#include "almanac/jpl_ephemeris.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace almanac {

namespace {

// Byte offsets of the header record.
constexpr std::size_t SpanOffset = JplTitleBytes + JplHeaderNames * JplNameBytes;  // 3 doubles
// With 252 title bytes and 400 names of 6 bytes, the span starts at 2652. The count of constants
// is then at 2676, the AU at 2680, EMRAT at 2688, the layouts at 2696, the DE number at 2840 and
// the librations at 2844, and the header ends at 2856.
constexpr std::size_t ConstantCountOffset = SpanOffset + 3 * 8;
constexpr std::size_t AuOffset = ConstantCountOffset + 4;
constexpr std::size_t EmratOffset = AuOffset + 8;
constexpr std::size_t LayoutOffset = EmratOffset + 8;  // 12 triples of int32
constexpr std::size_t NumberOffset = LayoutOffset + 12 * 3 * 4;
constexpr std::size_t LibrationOffset = NumberOffset + 4;
constexpr std::size_t HeaderEnd = LibrationOffset + 3 * 4;
constexpr int NutationSeries = 11;  // two components, the others three
// Upper bounds that reject a garbage header before its numbers size any read.
constexpr int LargestNumber = 10000;
constexpr int LargestConstantCount = 10000;
constexpr int LargestRecordDoubles = 100000;

std::uint32_t Swap32(std::uint32_t v) { return __builtin_bswap32(v); }
std::uint64_t Swap64(std::uint64_t v) { return __builtin_bswap64(v); }

// memcpy copes with unaligned offsets, and the swapped unsigned bits are then reinterpreted as
// signed.
std::int32_t Int32At(const unsigned char* bytes, std::size_t offset, bool swapped) {
  std::uint32_t v = 0;
  std::memcpy(&v, bytes + offset, sizeof v);
  if (swapped) v = Swap32(v);
  std::int32_t s = 0;
  std::memcpy(&s, &v, sizeof s);
  return s;
}

double DoubleAt(const unsigned char* bytes, std::size_t offset, bool swapped) {
  std::uint64_t v = 0;
  std::memcpy(&v, bytes + offset, sizeof v);
  if (swapped) v = Swap64(v);
  double d = 0.0;
  std::memcpy(&d, &v, sizeof d);
  return d;
}

// Read in the wrong byte order, a small DE number such as 405 becomes huge or negative and fails
// these ranges, which is how the byte order is chosen.
bool Plausible(const unsigned char* bytes, bool swapped) {
  const std::int32_t number = Int32At(bytes, NumberOffset, swapped);
  const std::int32_t constants = Int32At(bytes, ConstantCountOffset, swapped);
  return number > 0 && number < LargestNumber && constants >= 0 &&
         constants <= LargestConstantCount;
}

// The doubles of a record that the series of the layouts need: the last
// coefficient of the series that ends last.
int DoublesNeeded(const std::array<JplLayout, JplLayoutCount>& layout) {
  // Offsets count from 1, so a series ends at Offset - 1 + coefficients x subintervals x
  // components. The test's Mercury (offset 3, 3 x 2 x 3) ends at double 20.
  int last = 2;  // the record's start and end dates
  for (int i = 0; i < JplLayoutCount; ++i) {
    const JplLayout& l = layout[static_cast<std::size_t>(i)];
    // A layout of 0, 0, 0 marks an empty series and adds nothing.
    if (l.Offset <= 0 || l.Coefficients <= 0 || l.Subintervals <= 0) continue;
    const int components = i == NutationSeries ? 2 : 3;
    last = std::max(last, l.Offset - 1 + l.Coefficients * l.Subintervals * components);
  }
  return last;
}

bool LayoutSane(const JplLayout& l) {
  return l.Offset >= 0 && l.Offset < LargestRecordDoubles && l.Coefficients >= 0 &&
         l.Coefficients < LargestRecordDoubles && l.Subintervals >= 0 &&
         l.Subintervals < LargestRecordDoubles;
}

// Whether records of that many doubles begin at the span's start and, where
// the file holds a second, one interval later: the test of a record length.
bool RecordsFit(const unsigned char* bytes, std::size_t size, const JplEphemeris& e, int doubles) {
  // Records 0 and 1 hold the header and the constants, so the first record of coefficients begins
  // at 2 x recordBytes. A record shorter than the header cannot be the right length.
  const std::size_t recordBytes = static_cast<std::size_t>(doubles) * 8;
  if (recordBytes < HeaderEnd || size < 3 * recordBytes) return false;
  const double first = DoubleAt(bytes, 2 * recordBytes, e.Swapped);
  const double firstEnd = DoubleAt(bytes, 2 * recordBytes + 8, e.Swapped);
  const double next = e.StartJd + e.IntervalDays;
  if (first != e.StartJd || firstEnd != next) return false;
  // A one-record file has no second start date to check.
  return size < 4 * recordBytes || DoubleAt(bytes, 3 * recordBytes, e.Swapped) == next;
}

// The extra series of the newer files (the Moon's mantle and TT - TDB),
// after the names of the constants beyond 400, counted in the record when
// the records fit them.
int DoublesWithExtraSeries(const unsigned char* bytes, std::size_t size, int constants,
                           const JplEphemeris& e, int doubles) {
  // Names beyond the first 400 follow HeaderEnd, and two more layout triples follow them. Series 0
  // has three components and series 1 one.
  const std::size_t extraNames = constants > static_cast<int>(JplHeaderNames)
                                     ? static_cast<std::size_t>(constants) - JplHeaderNames
                                     : 0;
  const std::size_t at = HeaderEnd + extraNames * JplNameBytes;
  // The two triples must lie inside the file and inside the header and constants records, or the
  // guess stands unchanged.
  if (at + 6 * 4 > size || at + 6 * 4 > static_cast<std::size_t>(doubles) * 8 * 2) return doubles;
  int last = doubles;
  for (int series = 0; series < 2; ++series) {
    const std::size_t p = at + static_cast<std::size_t>(series) * 12;
    const JplLayout l = {Int32At(bytes, p, e.Swapped), Int32At(bytes, p + 4, e.Swapped),
                         Int32At(bytes, p + 8, e.Swapped)};
    if (!LayoutSane(l) || l.Offset <= 0 || l.Coefficients <= 0 || l.Subintervals <= 0) continue;
    const int components = series == 0 ? 3 : 1;
    last = std::max(last, l.Offset - 1 + l.Coefficients * l.Subintervals * components);
  }
  return last;
}

// The Chebyshev series of one component at tc in -1 to 1, and its rate in
// units of tc.
void SeriesAt(const unsigned char* record, std::size_t first, int count, bool swapped, double tc,
              double& value, double& rate) {
  // Chebyshev recurrence T(k+1) = 2 tc T(k) - T(k-1), and its derivative d(k+1) = 2 T(k) + 2 tc
  // d(k) - d(k-1), starting from T0 = 1, T1 = tc, d0 = 0, d1 = 1.
  double t0 = 1.0, t1 = tc, d0 = 0.0, d1 = 1.0;
  value = DoubleAt(record, first, swapped);
  rate = 0.0;
  for (int k = 1; k < count; ++k) {
    const double c = DoubleAt(record, first + static_cast<std::size_t>(k) * 8, swapped);
    value += c * t1;
    rate += c * d1;
    const double t2 = 2.0 * tc * t1 - t0, d2 = 2.0 * t1 + 2.0 * tc * d1 - d0;
    t0 = t1;
    t1 = t2;
    d0 = d1;
    d1 = d2;
  }
}

}  // namespace

bool ReadJplEphemeris(const unsigned char* bytes, std::size_t size, JplEphemeris& e,
                      std::string& why) {
  if (size < HeaderEnd) {
    why = "not a JPL binary ephemeris (shorter than its header)";
    return false;
  }
  JplEphemeris read;
  // The machine's own byte order is tried first.
  if (Plausible(bytes, false)) {
    read.Swapped = false;
  } else if (Plausible(bytes, true)) {
    read.Swapped = true;
  } else {
    why = "not a JPL binary ephemeris (no DE number in its header)";
    return false;
  }
  const bool s = read.Swapped;
  read.Number = Int32At(bytes, NumberOffset, s);
  read.StartJd = DoubleAt(bytes, SpanOffset, s);
  read.EndJd = DoubleAt(bytes, SpanOffset + 8, s);
  read.IntervalDays = DoubleAt(bytes, SpanOffset + 16, s);
  read.KilometresPerAu = DoubleAt(bytes, AuOffset, s);
  read.EarthMoonRatio = DoubleAt(bytes, EmratOffset, s);
  for (int i = 0; i < JplLayoutCount; ++i) {
    // The first twelve triples are contiguous, and the thirteenth, the librations, comes after the
    // DE number.
    const std::size_t at =
        i < 12 ? LayoutOffset + static_cast<std::size_t>(i) * 12 : LibrationOffset;
    JplLayout& l = read.Layout[static_cast<std::size_t>(i)];
    l = {Int32At(bytes, at, s), Int32At(bytes, at + 4, s), Int32At(bytes, at + 8, s)};
    if (!LayoutSane(l)) {
      why = "not a JPL binary ephemeris (a layout of coefficients out of range)";
      return false;
    }
  }
  // isfinite rejects NaN and infinities, which would pass the comparisons below unnoticed.
  const bool spanSane = std::isfinite(read.StartJd) && std::isfinite(read.EndJd) &&
                        read.IntervalDays > 0.0 && read.IntervalDays < 1000.0 &&
                        read.EndJd > read.StartJd;
  const bool constantsSane = read.KilometresPerAu > 1.4e8 && read.KilometresPerAu < 1.6e8 &&
                             read.EarthMoonRatio > 80.0 && read.EarthMoonRatio < 83.0;
  if (!spanSane || !constantsSane) {
    why = "not a JPL binary ephemeris (its span or constants are not plausible)";
    return false;
  }
  for (const JplBody body : JplBodiesRead) {
    const JplLayout& l = read.Layout[static_cast<std::size_t>(body)];
    // An offset under 3 would overlap the two date doubles, and a series needs at least 2
    // coefficients to give a rate.
    if (l.Offset < 3 || l.Coefficients < 2 || l.Subintervals < 1) {
      why =
          "a JPL binary ephemeris without the series of Mercury, Venus, the Earth, the Moon and "
          "the Sun";
      return false;
    }
  }
  const int constants = Int32At(bytes, ConstantCountOffset, s);
  int doubles = DoublesNeeded(read.Layout);
  // Only when the layouts alone fail the test are the extra series counted in; the second test
  // then decides.
  if (!RecordsFit(bytes, size, read, doubles)) {
    doubles = DoublesWithExtraSeries(bytes, size, constants, read, doubles);
  }
  if (!RecordsFit(bytes, size, read, doubles)) {
    why = "not a JPL binary ephemeris (its records do not start at the dates of its span)";
    return false;
  }
  read.RecordDoubles = doubles;
  // The span must be a whole number of intervals. For the built-in file, (2473488.5 - 2436912.5) /
  // 32 = 1143 records.
  const double span = (read.EndJd - read.StartJd) / read.IntervalDays;
  read.Records = std::lround(span);
  const std::size_t recordBytes = static_cast<std::size_t>(doubles) * 8;
  if (std::fabs(span - static_cast<double>(read.Records)) > 1e-6 ||
      size / recordBytes < static_cast<std::size_t>(read.Records) + 2) {
    why = "a JPL binary ephemeris cut short (fewer records than its span)";
    return false;
  }
  read.Data = bytes + 2 * recordBytes;
  e = read;
  return true;
}

bool JplCovers(const JplEphemeris& e, double jdA, double jdB) {
  // Subtracting StartJd from jdA before adding jdB keeps the precision of the two-part date. The
  // end of the span is inclusive.
  const double days = (jdA - e.StartJd) + jdB;
  return days >= 0.0 && days <= e.EndJd - e.StartJd;
}

void JplPlaceAndMotion(const JplEphemeris& e, JplBody body, double jdA, double jdB, Vector3& place,
                       Vector3& motion) {
  const double days = (jdA - e.StartJd) + jdB;
  long record = static_cast<long>(std::floor(days / e.IntervalDays));
  // A date exactly at EndJd falls one past the last record, so it is clamped into that record at
  // tc = 1.
  if (record >= e.Records) record = e.Records - 1;
  if (record < 0) record = 0;
  const unsigned char* bytes =
      e.Data + static_cast<std::size_t>(record) * static_cast<std::size_t>(e.RecordDoubles) * 8;
  const JplLayout& l = e.Layout[static_cast<std::size_t>(body)];
  const double inRecord = days - static_cast<double>(record) * e.IntervalDays;
  const double subLength = e.IntervalDays / l.Subintervals;
  int sub = static_cast<int>(std::floor(inRecord / subLength));
  if (sub >= l.Subintervals) sub = l.Subintervals - 1;
  if (sub < 0) sub = 0;
  // For example, 14 days into a record with 8-day subintervals gives sub 1 and tc = 2 x 6 / 8 - 1
  // = 0.5.
  const double tc = 2.0 * (inRecord - sub * subLength) / subLength - 1.0;
  // Within a record, each subinterval stores its three components one after another, each with
  // Coefficients doubles.
  const std::size_t first =
      (static_cast<std::size_t>(l.Offset) - 1 +
       static_cast<std::size_t>(sub) * static_cast<std::size_t>(l.Coefficients) * 3) *
      8;
  double v[3], r[3];
  for (std::size_t c = 0; c < 3; ++c) {
    SeriesAt(bytes, first + c * static_cast<std::size_t>(l.Coefficients) * 8, l.Coefficients,
             e.Swapped, tc, v[c], r[c]);
  }
  // A derivative with respect to tc becomes one per day through dtc/dt = 2 / subLength.
  const double ratePerDay = 2.0 / subLength;
  place = {v[0], v[1], v[2]};
  motion = {r[0] * ratePerDay, r[1] * ratePerDay, r[2] * ratePerDay};
}

// With EMRAT 81.30056 the factor is about 0.01215.
double JplEarthFromBarycentre(const JplEphemeris& e) { return 1.0 / (1.0 + e.EarthMoonRatio); }

}  // namespace almanac
