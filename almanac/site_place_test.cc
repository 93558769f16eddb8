#include "almanac/site_place.h"

#include <cmath>

#include <erfa.h>
#include <gtest/gtest.h>

#include "almanac/erfa_models_fixture.h"

#include "toolkit/clock_time.h"

namespace almanac {

namespace TRANSIT_TEST_FILE {

struct SiteCase {
  const char* Date;
  const char* Time;
  Planet Body;
  Site Where;
  double X, Y, AltitudeDeg;  // altitude NAN for a site in space
};

// From astropy 5.2.1 (pyerfa 2.0.0.1) with its built-in ephemeris (ERFA
// epv00 and plan94), run once: the Sun and the planet from get_body in the
// GCRS of the site (EarthLocation.from_geodetic on WGS84, or the site in
// space placed in the TETE frame), turned into TETE; the planet's offset
// from the Sun by spherical_offsets_to, x = -east and y = north, over
// 959.63" / D; the altitude from AltAz with no refraction.  UT1 set to UTC.
const SiteCase Cases[] = {
    {"2016-05-09",
     "15:00:00",
     Planet::Mercury,
     {52.374, 9.763, 1.0},
     -0.1342232,
     -0.3102685,
     34.5744},
    {"2016-05-09",
     "15:00:00",
     Planet::Mercury,
     {-22.56, 17.08, 1.0},
     -0.1318539,
     -0.3017894,
     16.5055},
    {"2016-05-09",
     "14:00:00",
     Planet::Mercury,
     {52.374, 9.763, 1.0},
     -0.3620122,
     -0.1981741,
     42.8872},
    // transit's built-in satellite: declination -13.48, right ascension 338.08.
    {"2016-05-09",
     "14:00:00",
     Planet::Mercury,
     {-13.48, 338.08, 6.61},
     -0.4096255,
     -0.1775200,
     NAN},
    {"2012-06-06",
     "01:30:00",
     Planet::Venus,
     {21.307, -157.858, 1.0},
     0.1609302,
     0.5661007,
     48.4325},
    {"2012-06-06",
     "01:30:00",
     Planet::Venus,
     {-33.857, 151.215, 1.0},
     0.1437473,
     0.5870344,
     33.1823},
    {"2019-11-11",
     "15:20:00",
     Planet::Mercury,
     {38.9, -77.04, 1.0},
     -0.0324705,
     0.0685751,
     29.6632},
    {"2019-11-11",
     "15:20:00",
     Planet::Mercury,
     {-33.45, -70.67, 1.0},
     -0.0321931,
     0.0732359,
     68.0964},
    {"2004-06-08", "08:20:00", Planet::Venus, {60.17, 24.94, 1.0}, -0.1646879, -0.6585182, 47.3026},
    {"2004-06-08", "08:20:00", Planet::Venus, {-26.2, 28.05, 1.0}, -0.1682666, -0.6275415, 34.5169},
};

// The two reductions differ in their TT - UT (astropy's from the leap
// seconds, up to 0.7 s away from the observed Delta T here: 0.05" of the
// planet's motion across the Sun, 5e-5 of its radius) and in the projection
// on the sky (the offsets there are arcs, here tangents: 3e-6 of a radius
// at 0.4).
constexpr double DiscTolerance = 6e-5;  // solar radii, 0.06"
constexpr double AltitudeToleranceDeg = 1e-3;

void At(const char* date, const char* time, CivilDate& civil, int& seconds) {
  EXPECT_TRUE(ParseDate(date, civil));
  const std::optional<int> read = toolkit::ReadTimeOfDay(time);
  EXPECT_TRUE(read);
  seconds = read.value_or(0);
}

// astropy's builtin ephemeris: ERFA's models here too.
class SitePlaceOfErfa : public ErfaModels {};

TEST_F(SitePlaceOfErfa, AgreesWithAnIndependentReduction) {
  for (const SiteCase& c : Cases) {
    CivilDate date;
    int seconds = 0;
    At(c.Date, c.Time, date, seconds);
    const SitePlace place = ComputeSitePlace(c.Body, date, seconds, c.Where);
    EXPECT_NEAR(place.X, c.X, DiscTolerance) << c.Date << " " << c.Where.LatitudeDeg;
    EXPECT_NEAR(place.Y, c.Y, DiscTolerance) << c.Date << " " << c.Where.LatitudeDeg;
    EXPECT_TRUE(place.OnDisc);
    EXPECT_EQ(place.OnEarth, !std::isnan(c.AltitudeDeg));
    if (place.OnEarth) {
      EXPECT_NEAR(place.SunAltitudeDeg, c.AltitudeDeg, AltitudeToleranceDeg) << c.Date;
    }
  }
}

TEST(SitePlace, OffTheDiscAndTheSunDown) {
  // astropy as above: Venus at 66.23, -33.33 radii, the Sun 88.1668 high.
  const SitePlace far = ComputeSitePlace(Planet::Venus, {2024, 3, 20}, 12 * 3600, {0.0, 0.0, 1.0});
  EXPECT_FALSE(far.OnDisc);
  EXPECT_GT(far.X, 60.0);
  EXPECT_LT(far.Y, -30.0);
  EXPECT_NEAR(far.SunAltitudeDeg, 88.1668, AltitudeToleranceDeg);
  // By hand: at 15:00 UT on 9 May 2016 the Sun stands over 17.58 N, 45.9 W
  // (its declination; its hour angle at Greenwich, GAST - RA); at the
  // antipode it is at the nadir.
  const SitePlace night =
      ComputeSitePlace(Planet::Mercury, {2016, 5, 9}, 15 * 3600, {-17.58, 134.1, 1.0});
  EXPECT_LT(night.SunAltitudeDeg, -89.8);
}

// A distance of exactly 1.1 Earth radii is on the Earth, as in transit.
TEST(SitePlace, TheLimitOfTheEarth) {
  EXPECT_TRUE(ComputeSitePlace(Planet::Mercury, {2016, 5, 9}, 0, {10.0, 20.0, 1.1}).OnEarth);
  EXPECT_FALSE(ComputeSitePlace(Planet::Mercury, {2016, 5, 9}, 0, {10.0, 20.0, 1.1000001}).OnEarth);
}

// The frame of an instant is what ComputeSiteViewAt computed for itself
// at every site: its sidereal time must be ERFA's eraGst06a and its
// rotation eraPnm06a exactly, not to a rounding, or the places of a
// campaign would change in their last bits.
TEST(InstantFrame, ErfasOwnSiderealTimeAndRotation) {
  // Transits of 2004 to 2032, their midnight, and dates far outside DE405.
  const double mjds[] = {53164.35, 56084.0625, 57517.6,   58798.64,
                         63549.37, 56084.0,    -30000.25, 150000.8};
  for (double mjd : mjds) {
    const InstantFrame frame = ComputeInstantFrame(Planet::Venus, mjd);
    const Instant at = InstantOfUtMjd(mjd);
    EXPECT_EQ(frame.SiderealTime, eraGst06a(at.UtA, at.UtB, at.TtA, at.TtB)) << mjd;
    EXPECT_EQ(frame.SiderealTime, ApparentSiderealTime(at)) << mjd;
    double npb[3][3];
    eraPnm06a(at.TtA, at.TtB, npb);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(frame.ToDate[k / 3][k % 3], npb[k / 3][k % 3]) << mjd;
  }
}

// From the ellipsoid's own formulas, worked independently (a = 6378137 m,
// f = 1 / 298.257223563, e^2 = f (2 - f), N = a / sqrt(1 - e^2 sin^2 phi)):
// x = (N + h) cos phi cos lambda / a, y = (N + h) cos phi sin lambda / a,
// z = (N (1 - e^2) + h) sin phi / a.  The test takes them in Earth radii.
TEST(SitePlaceTest, EarthFixedPlaceOnTheEllipsoid) {
  struct Case {
    Site Where;
    double X, Y, Z;
  };
  const Case cases[] = {
      {{0.0, 0.0, 1.0}, 1.0, 0.0, 0.0},
      {{0.0, 90.0, 1.0}, 0.0, 1.0, 0.0},
      {{90.0, 0.0, 1.0}, 0.0, 0.0, 0.996647189335},  // b / a
      {{45.0, 0.0, 1.0}, 0.708293170694, 0.0, 0.703551587065},
      {{-33.93, 18.47, 1.0}, 0.787802976357, 0.263136595989, -0.555022074937},
      // 8,848 m above Greenwich, the distance not read.
      {{51.48, -0.0015, 1.1, 8848.0}, 0.624931721686, -0.000016360674, 0.779835797985},
  };
  for (const Case& c : cases) {
    const Vector3 p = Scale(EarthFixedPlace(c.Where), 1.0 / EarthRadiusMetres);
    EXPECT_NEAR(p.X, c.X, 1e-12) << c.Where.LatitudeDeg;
    EXPECT_NEAR(p.Y, c.Y, 1e-12) << c.Where.LatitudeDeg;
    EXPECT_NEAR(p.Z, c.Z, 1e-12) << c.Where.LatitudeDeg;
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace almanac
