#include "transit/reduction.h"

#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "geometry/real_constants.h"
#include "geometry/trigonometry.h"
#include "toolkit/clock_time.h"
#include "toolkit/real_parser.h"
#include "transit/answer_table.h"

namespace {

// Relative agreement asked of the reference values: well inside the extended
// arithmetic's reach, and beyond what a computation in double could give.
constexpr long double Tolerance = 1e-17L;

void ExpectClose(long double actual, long double expected) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * Tolerance);
}

// The built-in example's values as the dialogues store them, from the
// defaults' texts.
TransitData DefaultData() {
  TransitData d;
  InstallDefaults(d);
  auto value = [](const std::string& text) { return ParseReal(text).Value; };
  d.SunRa = DegreesToRadians(value(d.SunRaText));
  d.SunDec = DegreesToRadians(value(d.SunDecText));
  d.SunRadius = ArcminutesToRadians(value(d.SunRadiusText));
  d.Sidereal0 = HoursToRadians(ParseClockTime(d.SiderealText).Hours);
  d.SunDistance = value(d.SunDistanceText);
  d.Ratio = value(d.RatioText);
  d.Site1Distance = value(d.Site1DistanceText);
  d.Site1Lat = DegreesToRadians(value(d.Site1LatText));
  d.Site1Lon = DegreesToRadians(value(d.Site1LonText));
  d.Site2Distance = value(d.Site2DistanceText);
  d.Site2Lat = DegreesToRadians(value(d.Site2LatText));
  d.Site2Lon = DegreesToRadians(value(d.Site2LonText));
  d.UtAngle = HoursToRadians(ParseClockTime(d.TimeText).Hours);
  d.X1 = value(d.X1Text);
  d.Y1 = value(d.Y1Text);
  d.X2 = value(d.X2Text);
  d.Y2 = value(d.Y2Text);
  return d;
}

struct Reduced {
  ReductionVectors Vectors;
  ReductionStatus Status;
};

Reduced Reduce(TransitData& d) {
  Reduced r;
  ComputeSunDirection(d, r.Vectors);
  r.Status = ReduceObservation(d, r.Vectors);
  return r;
}

// Reference values worked out independently at 40 digits from the same
// decimal inputs.
TEST(ReduceObservationTest, BuiltInExample) {
  TransitData d = DefaultData();
  EXPECT_EQ(Reduce(d).Status.Fault, ReductionFault::None);
  ExpectClose(d.Theta1, 87.575460953L * Deg);
  EXPECT_EQ(d.Theta2, 338.08L * Deg);  // a site in space keeps its right ascension
  ExpectClose(d.Delta, 7.0535183429408476790856L);
  ExpectClose(d.W, 80.980747919066801692437L * Deg);
  ExpectClose(d.Beta, 48.708811310316329664707L);
  ExpectClose(d.Projected, 6.9663066738663409163511L);
  EXPECT_EQ(d.SineW, Sine(d.W));
  ExpectClose(d.SunParallax, 8.6867913328041833856686L);
  ExpectClose(d.AstronomicalUnit, 23744.648437469949736847L);
  EXPECT_EQ(d.X1, -0.3639L * d.SunRadius);  // scaled in place
}

TEST(ReduceObservationTest, ThetaIsReducedByOneTurnAtMost) {
  struct Case {
    const char* Name;
    long double RightAscension;  // radians, of a site in space
    long double Theta;
  };
  const Case cases[] = {
      {"above a turn", 400.0L * Deg, 400.0L * Deg - TwoPi},
      {"above two turns stays above one", 800.0L * Deg, 800.0L * Deg - TwoPi},
      {"exactly one turn is kept", TwoPi, TwoPi},
      {"negative stays negative", -10.0L * Deg, -10.0L * Deg},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TransitData d = DefaultData();
    d.Site1Distance = 2.0L;
    d.Site1Lon = c.RightAscension;
    Reduce(d);
    EXPECT_EQ(d.Theta1, c.Theta);
  }
  TransitData d = DefaultData();  // on the Earth: 447.575° comes back as 87.575°
  Reduce(d);
  EXPECT_LT(d.Theta1, TwoPi);
}

TEST(ReduceObservationTest, Site2NearTheEquatorIsTakenAtTheGeocentre) {
  struct Case {
    const char* Name;
    long double Lat, Lon;
    bool AtGeocentre;
  };
  const Case cases[] = {
      {"on the equator", 0.0L, 338.08L * Deg, true},
      {"product exactly one degree", Deg, 1.0L, true},
      {"product just above", Deg, std::nextafter(1.0L, 2.0L), false},
      {"both angles large", -13.48L * Deg, 338.08L * Deg, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TransitData d = DefaultData();
    d.Site2Lat = c.Lat;
    d.Site2Lon = c.Lon;
    const Reduced r = Reduce(d);
    EXPECT_EQ(r.Vectors.Site2Position.Norm == 0.0L, c.AtGeocentre);
    EXPECT_EQ(r.Status.Site2AtGeocentre, c.AtGeocentre);
  }
}

TEST(ReduceObservationTest, ExchangingTheSitesMirrorsW) {
  TransitData d = DefaultData();
  Reduce(d);
  TransitData e = DefaultData();
  std::swap(e.Site1Distance, e.Site2Distance);
  std::swap(e.Site1Lat, e.Site2Lat);
  std::swap(e.Site1Lon, e.Site2Lon);
  Reduce(e);
  ExpectClose(e.W, Pi - d.W);
  ExpectClose(Sine(e.W), Sine(d.W));
  EXPECT_EQ(e.Beta, d.Beta);
  ExpectClose(e.SunParallax, d.SunParallax);
}

// Each fault, the first step it stops, and which results are left.
TEST(ReduceObservationTest, EachFaultLeavesNoNumberWhereItStops) {
  struct Case {
    const char* Name;
    void (*Change)(TransitData&);
    ReductionFault Fault;
    bool ParallaxDefined, UnitDefined;
  };
  const Case cases[] = {
      {"sites coincide",
       [](TransitData& d) {
         d.Site1Distance = 0.0L;
         d.Site2Lat = 0.0L;
       },
       ReductionFault::SitesCoincide, false, false},
      {"baseline away from the Sun",
       [](TransitData& d) {
         d.SunRa = d.SunDec = 0.0L;
         d.Site1Distance = 2.0L;
         d.Site1Lat = d.Site1Lon = 0.0L;
         d.Site2Lat = 0.0L;
       },
       ReductionFault::BaselineAlongSunLine, false, false},
      // Longitudes 20 and 380 degrees: the positions differ by rounding only.
      {"one place given twice",
       [](TransitData& d) {
         d.Site1Lon = DegreesToRadians(20.0L);
         d.Site2Distance = d.Site1Distance;
         d.Site2Lat = d.Site1Lat;
         d.Site2Lon = DegreesToRadians(380.0L);
       },
       ReductionFault::SitesCoincide, false, false},
      // A baseline of 1e-15 Earth radii is short, but far above the rounding.
      {"a short baseline is one",
       [](TransitData& d) {
         d.Site2Distance = d.Site1Distance + 1e-15L;
         d.Site2Lat = d.Site1Lat;
         d.Site2Lon = d.Site1Lon;
       },
       ReductionFault::None, true, true},
      // Site 1 2e-8 degrees off the line from the geocentre to the Sun: the
      // cosine of W is one rounding away from -1.
      {"baseline a rounding away from the Sun's line",
       [](TransitData& d) {
         d.SunRa = d.SunDec = 0.0L;
         d.Site1Distance = 2.0L;
         d.Site1Lat = 0.0L;
         d.Site1Lon = DegreesToRadians(2e-8L);
         d.Site2Distance = 0.0L;
       },
       ReductionFault::BaselineAlongSunLine, false, false},
      {"ratio zero", [](TransitData& d) { d.Ratio = 0.0L; }, ReductionFault::RatioZero, false,
       false},
      // The parallax is a number, 0, but gives no astronomical unit.
      {"beta zero",
       [](TransitData& d) {
         d.X2 = d.X1;
         d.Y2 = d.Y1;
       },
       ReductionFault::ParallaxZero, true, false},
      {"Sun's distance equal to the ratio", [](TransitData& d) { d.SunDistance = d.Ratio; },
       ReductionFault::ParallaxZero, true, false},
      {"squares overflow", [](TransitData& d) { d.Site2Distance = 1e4000L; },
       ReductionFault::OutOfRange, false, false},
      // A parallax of some 7e-4930": its reciprocal is beyond the range.
      {"astronomical unit overflows",
       [](TransitData& d) {
         d.SunDistance = 1e-4930L;
         d.Ratio = 5e-4931L;
       },
       ReductionFault::OutOfRange, true, false},
      // Sites coincide is found first, though the ratio is zero as well.
      {"the first fault wins",
       [](TransitData& d) {
         d.Site1Distance = 0.0L;
         d.Site2Lat = 0.0L;
         d.Ratio = 0.0L;
       },
       ReductionFault::SitesCoincide, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TransitData d = DefaultData();
    c.Change(d);
    EXPECT_EQ(Reduce(d).Status.Fault, c.Fault);
    EXPECT_EQ(std::isfinite(d.SunParallax), c.ParallaxDefined);
    EXPECT_EQ(std::isfinite(d.AstronomicalUnit), c.UnitDefined);
  }
}

// The reduction keeps the sines and cosines of the sites' angles from one
// observation to the next: a run of changing observations, reduced with one
// set of vectors, gives each observation the very results of a fresh start.
TEST(ReduceObservationTest, KeptAnglesGiveTheResultsOfAFreshStart) {
  auto change = [](TransitData& d, int i) {
    d.UtAngle = (12.0L + i * 0.25L) * 15.0L * Deg;  // site 1's longitude moves
    if (i % 3 == 1) d.Site2Lon = (300.0L + i) * Deg;
    if (i % 4 == 2) d.Site1Lat = -d.Site1Lat;
    if (i == 5) d.Site1Lat = 0.0L;
    if (i == 6) d.Site1Lat = -0.0L;  // the same value, the other sign
  };
  TransitData kept = DefaultData();
  ReductionVectors keptVectors;
  ComputeSunDirection(kept, keptVectors);
  TransitData fresh = DefaultData();
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    change(kept, i);
    change(fresh, i);
    kept.X1 = fresh.X1 = -0.3639L;  // the disc coordinates are scaled in place
    kept.Y1 = fresh.Y1 = -0.1945L;
    kept.X2 = fresh.X2 = -0.4140L;
    kept.Y2 = fresh.Y2 = -0.1837L;
    ReduceObservation(kept, keptVectors);
    const ReductionVectors freshVectors = Reduce(fresh).Vectors;
    for (auto [a, b] : {std::pair{keptVectors.Site1Position, freshVectors.Site1Position},
                        std::pair{keptVectors.Site2Position, freshVectors.Site2Position}}) {
      EXPECT_EQ(a.X, b.X);
      EXPECT_EQ(a.Y, b.Y);
      EXPECT_EQ(a.Z, b.Z);
      EXPECT_EQ(std::signbit(a.Z), std::signbit(b.Z));
    }
    EXPECT_EQ(kept.Delta, fresh.Delta);
    EXPECT_EQ(kept.W, fresh.W);
    EXPECT_EQ(kept.SunParallax, fresh.SunParallax);
  }
}

}  // namespace
