#include "almanac/jpl_ephemeris.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <erfa.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "almanac/builtin_ephemeris.h"
#include "almanac/ephemeris.h"

namespace almanac {

namespace TRANSIT_TEST_FILE {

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

struct PositionCase {
  double JdA, JdB;  // TDB
  // Earth, Sun, Mercury, Venus: barycentric x, y, z (km), vx, vy, vz (km/day)
  double Bodies[4][6];
};

// JPL's DE405 summed by numpy from Debian's casacore table, read through
// python3-casacore (`almanac/data/de405-reference.py positions`, run once;
// the script's check finds casacore's MeasJPL on the same coefficients):
// the Earth from the barycentre less the Moon / (1 + EMRAT).
const PositionCase Positions[] = {
    {2453164.5,
     0.3472,
     {{-31446424.952761, -136425570.247800, -59159063.010908, 2473622.556231266, -506821.047262274,
       -219773.769645026},
      {593234.185913, -237188.277255, -116315.633161, 377.424110723, 964.519810690, 398.768749656},
      {45638056.857372, 19256291.158681, 5625299.548624, -2538616.678151654, 3473065.941508341,
       2118381.971862306},
      {-22343049.533983, -97613295.896828, -42474292.103311, 2937598.804655534, -525422.916958703,
       -422306.942440657}}},
    {2456084.5,
     0.0622,
     {{-38157904.065071, -135161866.129421, -58597884.369525, 2450526.657801971, -597145.748277237,
       -258992.138610372},
      {-372361.919521, -267009.896945, -118422.853360, 776.227368094, -449.451348110,
       -212.400646643},
      {-28394666.977683, 33639790.080249, 20899293.717507, -4280451.611778396, -2167650.631191993,
       -714017.607422201},
      {-27387088.556600, -96833652.171140, -41856919.753417, 2911108.994537703, -631418.882188462,
       -468270.424212586}}},
    {2457517.5,
     0.6232,
     {{-98169360.245396, -104562983.400446, -45354625.389545, 1906924.647465949, -1551461.282777063,
       -672591.925048656},
      {562568.078284, 326200.314780, 114869.549934, -68.025849395, 959.871463431, 416.080649980},
      {-43712005.615381, -46638881.468207, -20383557.395223, 2330621.819946878, -2177097.222101173,
       -1404690.112415689},
      {93350670.384093, 53292588.782729, 18075577.287434, -1567551.577740967, 2318701.154892760,
       1142436.161070613}}},
    {2463549.5,
     0.3710,
     {{92357000.943532, 105664478.445239, 45822396.599330, -2044799.241286855, 1473048.377346175,
       638642.439602280},
      {-648169.293739, 329.309439, 21467.180268, -562.008881259, -667.900369348, -276.750494630},
      {28797605.265196, 33307033.979718, 14763246.666903, -4109036.285413683, 2344380.993452134,
       1678198.710894431},
      {97882937.999014, -39593169.075660, -24028297.126081, 1259835.789050382, 2518060.475430378,
       1053395.202409087}}},
    {2437000.5,
     0.1250,
     {{-144436010.809960, 31500232.264195, 13639655.952686, -616059.323650469, -2310386.653956257,
       -1001910.025525501},
      {307247.683804, 1137677.138124, 473362.716727, -1274.799111788, 96.019924601, 77.465646919},
      {-46806503.388120, 19944854.781227, 15409894.227778, -2725557.275186783, -3282644.573772297,
       -1470354.468427414},
      {19874975.442773, -96032511.325208, -44468205.756236, 2954888.233430503, 554667.625318814,
       62315.523907594}}},
    {2473400.5,
     0.8750,
     {{112078479.993209, 87667466.016380, 38025543.940353, -1716757.313220112, 1783653.545131445,
       773109.535835600},
      {-581003.606606, -987159.913486, -394712.830848, 1105.137173379, -729.362656911,
       -341.403544117},
      {33041534.974937, 29668895.519254, 12502191.437164, -3790745.142214389, 2665468.709989932,
       1816729.965113501},
      {16668606.985745, -98551801.066190, -45398054.986079, 2968472.620819439, 495303.124603704,
       35259.450272984}}},
};
constexpr double PlaceToleranceKm = 1.0;
constexpr double MotionToleranceKmPerDay = 1e-3;

// The built-in file places the bodies as the table does, to 1 km (found:
// under a millimetre, the same coefficients summed in another order).
TEST(JplEphemeris, TheBuiltInFilePlacesTheBodiesAsCasacoresTable) {
  JplEphemeris e;
  std::string why;
  ASSERT_TRUE(ReadJplEphemeris(BuiltInEphemerisBytes(), BuiltInEphemerisSize(), e, why)) << why;
  for (const PositionCase& c : Positions) {
    Vector3 p[4], v[4], moon, moonMotion;
    JplPlaceAndMotion(e, JplBody::EarthMoonBarycentre, c.JdA, c.JdB, p[0], v[0]);
    JplPlaceAndMotion(e, JplBody::Moon, c.JdA, c.JdB, moon, moonMotion);
    const double f = JplEarthFromBarycentre(e);
    p[0] = Subtract(p[0], Scale(moon, f));
    v[0] = Subtract(v[0], Scale(moonMotion, f));
    JplPlaceAndMotion(e, JplBody::Sun, c.JdA, c.JdB, p[1], v[1]);
    JplPlaceAndMotion(e, JplBody::Mercury, c.JdA, c.JdB, p[2], v[2]);
    JplPlaceAndMotion(e, JplBody::Venus, c.JdA, c.JdB, p[3], v[3]);
    for (int b = 0; b < 4; ++b) {
      const double* r = c.Bodies[b];
      const Vector3 place = {r[0], r[1], r[2]}, motion = {r[3], r[4], r[5]};
      EXPECT_LE(Length(Subtract(p[b], place)), PlaceToleranceKm) << c.JdA << " body " << b;
      EXPECT_LE(Length(Subtract(v[b], motion)), MotionToleranceKmPerDay) << c.JdA << " body " << b;
    }
  }
}

// A file given to the almanac serves the dates of its span, mapped from the
// disc in either byte order, and ERFA's models serve the dates beyond it:
// the written file's Earth (EMB less the Moon / (1 + EMRAT)), converted to
// AU of 149,597,870.7 km, at its first instant (tc = -1 of record 0, TDB a
// millisecond from TT); eraEpv00's a year later.  JD 2451544.5 is
// 2000-01-01, so the span is 1999-12-24 to 2000-01-25.
class JplFileInUse : public ::testing::Test {
 protected:
  void TearDown() override { UseEphemerisKind(EphemerisKind::BuiltIn); }
};

TEST_F(JplFileInUse, AFileServesItsSpanAndErfaBeyondIt) {
  char folder[] = "/tmp/jpl-test-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  for (bool bigEndian : {false, true}) {
    const std::string path = std::string(folder) + (bigEndian ? "/big.bin" : "/little.bin");
    const std::vector<unsigned char> bytes = WrittenFile(bigEndian);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    ASSERT_EQ(std::fclose(file), 0);
    std::string why;
    ASSERT_TRUE(UseEphemerisFile(path, why)) << why;
    EXPECT_EQ(EphemerisInUse(), EphemerisKind::File);
    EXPECT_EQ(EphemerisFileName(), "JPL DE999 (" + path + ")");
    EXPECT_EQ(EphemerisSpanText(), "1999-12-24 to 2000-01-25");
    const double startMjd = Start - 2400000.5;
    EXPECT_TRUE(EphemerisCovers(startMjd + 1.0));
    EXPECT_FALSE(EphemerisCovers(startMjd + 400.0));
    const Instant inside = {2400000.5, startMjd, 2400000.5, startMjd};
    const EarthAndSun got = EarthState(inside);
    // Record 0 at tc = -1: c0 - c1 + c2 for each component (c2 = 0 here).
    const double f = 1.0 / (1.0 + 81.30056);
    for (int k = 0; k < 3; ++k) {
      const double emb = Coefficient(0, 2, 0, k, 0) - Coefficient(0, 2, 0, k, 1);
      const double moon = Coefficient(0, 9, 0, k, 0) - Coefficient(0, 9, 0, k, 1);
      const double expected = (emb - f * moon) / (149597870.7);
      const double component = k == 0   ? got.Earth.Place.X
                               : k == 1 ? got.Earth.Place.Y
                                        : got.Earth.Place.Z;
      // TDB lies within 2 ms of TT: the series moves by its rate, under
      // 1e-3 km here.
      EXPECT_NEAR(component, expected, 1e-11) << k;
    }
    const Instant beyond = InstantOfUtMjd(startMjd + 400.0);
    double heliocentric[2][3], barycentric[2][3];
    eraEpv00(beyond.TtA, beyond.TtB, heliocentric, barycentric);
    EXPECT_EQ(EarthState(beyond).Earth.Place.X, barycentric[0][0]);
    EXPECT_EQ(EphemerisName(beyond.TtB), "ERFA Plan94 and Epv00 (outside JPL DE999 (" + path +
                                             ")'s 1999-12-24 to 2000-01-25)");
    std::remove(path.c_str());
  }
  std::string why;
  EXPECT_FALSE(UseEphemerisFile(folder, why));
  EXPECT_EQ(why, std::string(folder) + ": a directory");
  rmdir(folder);
  UseEphemerisKind(EphemerisKind::BuiltIn);
  EXPECT_EQ(EphemerisFileName(), "JPL DE405 (built in)");
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace almanac
