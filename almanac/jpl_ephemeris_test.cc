#include "almanac/jpl_ephemeris.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "almanac/builtin_ephemeris.h"

namespace {

// A small file in JPL's format, written here from known coefficients: two
// records of 16 days from JD 2451536.5, Mercury in two subintervals of
// three coefficients, the other bodies read in one subinterval of two, the
// librations (not read) of 110 zeros, which make a record long enough for
// the header, the rest of the layout empty, as the almanac's own DE405 has
// it.
struct FileWriter {
  bool BigEndian;
  std::vector<unsigned char> Bytes;

  void Int(std::size_t at, std::int32_t v) {
    std::uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    if (BigEndian) u = __builtin_bswap32(u);
    std::memcpy(Bytes.data() + at, &u, 4);
  }
  void Double(std::size_t at, double v) {
    std::uint64_t u = 0;
    std::memcpy(&u, &v, 8);
    if (BigEndian) u = __builtin_bswap64(u);
    std::memcpy(Bytes.data() + at, &u, 8);
  }
};

constexpr double Start = 2451536.5, Interval = 16.0;
constexpr int MercuryOffset = 3, MercuryCoefficients = 3, MercurySubintervals = 2;
constexpr int OtherCoefficients = 2;
// Mercury, Venus, EMB, Moon, Sun: the index in the layout.
constexpr int Bodies[] = {0, 1, 2, 9, 10};
constexpr int LibrationCoefficients = 110;
constexpr int RecordDoubles = 2 + 3 * 3 * 2 + 4 * 2 * 3 + LibrationCoefficients * 3;  // 374
constexpr std::size_t RecordBytes = RecordDoubles * 8;
constexpr std::size_t NumberAt = 2840, LayoutAt = 2696, LibrationAt = 2844;

// The coefficient k of component c of subinterval s of body b in record r:
// small integers, so that every value below is exact in double.
double Coefficient(int r, int b, int s, int c, int k) {
  return 1000.0 * (r + 1) + 100.0 * b + 10.0 * s + 3.0 * c + k;
}

std::vector<unsigned char> WrittenFile(bool bigEndian, int records = 2) {
  FileWriter w{bigEndian, std::vector<unsigned char>((2 + records) * RecordBytes, 0)};
  const char title[] = "JPL Planetary Ephemeris DE999/LE999";
  std::memcpy(w.Bytes.data(), title, sizeof title - 1);
  w.Double(2652, Start);
  w.Double(2660, Start + records * Interval);
  w.Double(2668, Interval);
  w.Int(2676, 2);  // two constants, AU and EMRAT
  std::memcpy(w.Bytes.data() + 252, "AU    EMRAT ", 12);
  w.Double(2680, 149597870.691);
  w.Double(2688, 81.30056);
  w.Double(RecordBytes, 149597870.691);
  w.Double(RecordBytes + 8, 81.30056);
  int offset = MercuryOffset;
  for (int b : Bodies) {
    const int coefficients = b == 0 ? MercuryCoefficients : OtherCoefficients;
    const int subintervals = b == 0 ? MercurySubintervals : 1;
    w.Int(LayoutAt + b * 12, offset);
    w.Int(LayoutAt + b * 12 + 4, coefficients);
    w.Int(LayoutAt + b * 12 + 8, subintervals);
    for (int r = 0; r < records; ++r) {
      for (int s = 0; s < subintervals; ++s) {
        for (int c = 0; c < 3; ++c) {
          for (int k = 0; k < coefficients; ++k) {
            const std::size_t at = (2 + r) * RecordBytes +
                                   (offset - 1 + (s * 3 + c) * coefficients + k) * std::size_t{8};
            w.Double(at, Coefficient(r, b, s, c, k));
          }
        }
      }
    }
    offset += coefficients * subintervals * 3;
  }
  w.Int(LibrationAt, offset);
  w.Int(LibrationAt + 4, LibrationCoefficients);
  w.Int(LibrationAt + 8, 1);
  w.Int(NumberAt, 999);
  for (int r = 0; r < records; ++r) {
    w.Double((2 + r) * RecordBytes, Start + r * Interval);
    w.Double((2 + r) * RecordBytes + 8, Start + (r + 1) * Interval);
  }
  return w.Bytes;
}

// Both byte orders read back to the header's values and the coefficients'
// sums: at tc = -1, 0, 0.5 and 1 the series c0 + c1 t + c2 (2t^2 - 1) and
// its rate (c1 + 4 c2 t) x 2 / subinterval are exact.
TEST(JplEphemeris, ReadsBackAFileWrittenFromKnownCoefficients) {
  for (bool bigEndian : {false, true}) {
    const std::vector<unsigned char> bytes = WrittenFile(bigEndian);
    JplEphemeris e;
    std::string why;
    ASSERT_TRUE(ReadJplEphemeris(bytes.data(), bytes.size(), e, why)) << why;
    EXPECT_EQ(e.Swapped, bigEndian);
    EXPECT_EQ(e.Number, 999);
    EXPECT_EQ(e.StartJd, Start);
    EXPECT_EQ(e.EndJd, Start + 2 * Interval);
    EXPECT_EQ(e.RecordDoubles, RecordDoubles);
    EXPECT_EQ(e.Records, 2);
    EXPECT_EQ(e.EarthMoonRatio, 81.30056);
    struct Case {
      JplBody Body;
      double Days;  // from Start
      int Record, Sub;
      double Tc, SubDays;
    };
    const Case cases[] = {{JplBody::Mercury, 0.0, 0, 0, -1.0, 8.0},
                          {JplBody::Mercury, 4.0, 0, 0, 0.0, 8.0},
                          {JplBody::Mercury, 14.0, 0, 1, 0.5, 8.0},
                          {JplBody::Mercury, 20.0, 1, 0, 0.0, 8.0},
                          {JplBody::Mercury, 32.0, 1, 1, 1.0, 8.0},
                          {JplBody::Venus, 8.0, 0, 0, 0.0, 16.0},
                          {JplBody::Sun, 28.0, 1, 0, 0.5, 16.0},
                          {JplBody::Moon, 16.0, 1, 0, -1.0, 16.0},
                          {JplBody::EarthMoonBarycentre, 0.0, 0, 0, -1.0, 16.0}};
    for (const Case& c : cases) {
      Vector3 place, motion;
      JplPlaceAndMotion(e, c.Body, Start, c.Days, place, motion);
      const int b = static_cast<int>(c.Body);
      const double p[3] = {place.X, place.Y, place.Z}, v[3] = {motion.X, motion.Y, motion.Z};
      for (int k = 0; k < 3; ++k) {
        const double c0 = Coefficient(c.Record, b, c.Sub, k, 0);
        const double c1 = Coefficient(c.Record, b, c.Sub, k, 1);
        const double c2 = c.Body == JplBody::Mercury ? Coefficient(c.Record, b, c.Sub, k, 2) : 0;
        EXPECT_EQ(p[k], c0 + c1 * c.Tc + c2 * (2 * c.Tc * c.Tc - 1)) << b << " " << c.Days;
        EXPECT_EQ(v[k], (c1 + 4 * c2 * c.Tc) * 2 / c.SubDays) << b << " " << c.Days;
      }
    }
    EXPECT_TRUE(JplCovers(e, Start + 32.0, 0.0));
    EXPECT_FALSE(JplCovers(e, Start + 32.0, 1e-6));
    EXPECT_FALSE(JplCovers(e, Start, -1e-6));
  }
}

// What is not a JPL file, or not a whole one, is told apart.
TEST(JplEphemeris, RefusesWhatIsNotAWholeFile) {
  const std::vector<unsigned char> good = WrittenFile(false);
  std::vector<unsigned char> text(5000, 'x');
  std::vector<unsigned char> cut(good.begin(), good.end() - 8);
  std::vector<unsigned char> shifted = good;
  shifted[2 * RecordBytes] ^= 0x40;  // the first record's start date
  std::vector<unsigned char> noSun = good;
  std::memset(noSun.data() + LayoutAt + 10 * 12, 0, 12);
  struct Case {
    const std::vector<unsigned char>* Bytes;
    std::size_t Size;
    const char* Why;
  };
  const Case cases[] = {
      {&good, 100, "not a JPL binary ephemeris (shorter than its header)"},
      {&text, text.size(), "not a JPL binary ephemeris (no DE number in its header)"},
      {&cut, cut.size(), "a JPL binary ephemeris cut short (fewer records than its span)"},
      {&shifted, shifted.size(),
       "not a JPL binary ephemeris (its records do not start at the dates of its span)"},
      {&noSun, noSun.size(),
       "a JPL binary ephemeris without the series of Mercury, Venus, the Earth, the Moon and the "
       "Sun"}};
  for (const Case& c : cases) {
    JplEphemeris e;
    std::string why;
    EXPECT_FALSE(ReadJplEphemeris(c.Bytes->data(), c.Size, e, why)) << c.Why;
    EXPECT_EQ(why, c.Why);
  }
}

// The built-in file is DE405 from JD 2436912.5 (1959-12-10) to 2473488.5
// (2060-01-30) in records of 32 days, as Debian's table holds it.
TEST(JplEphemeris, TheBuiltInFileIsDe405Of1960To2060) {
  JplEphemeris e;
  std::string why;
  ASSERT_TRUE(ReadJplEphemeris(BuiltInEphemerisBytes(), BuiltInEphemerisSize(), e, why)) << why;
  EXPECT_EQ(e.Number, 405);
  EXPECT_EQ(e.StartJd, 2436912.5);
  EXPECT_EQ(e.EndJd, 2473488.5);
  EXPECT_EQ(e.IntervalDays, 32.0);
  EXPECT_EQ(e.Records, 1143);
  EXPECT_EQ(e.KilometresPerAu, 149597870.691);
  EXPECT_EQ(e.EarthMoonRatio, 81.30056);
}

}  // namespace
