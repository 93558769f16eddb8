#include "reduction/reduction.h"

#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "geometry/angle_units.h"
#include "geometry/real_constants.h"
#include "geometry/trigonometry.h"
#include "toolkit/clock_time.h"

namespace reduction {

namespace TRANSIT_TEST_FILE {

// Relative agreement asked of the reference values: well inside the extended
// arithmetic's reach, and beyond what a computation in double could give.
constexpr long double Tolerance = 1e-17L;

void ExpectClose(long double actual, long double expected) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * Tolerance);
}

// The built-in example's answers, converted as transit's dialogues convert
// them.
ReductionInput DefaultInput() {
  return {.SunRa = geometry::DegreesToRadians(46.59L),
          .SunDec = geometry::DegreesToRadians(17.48L),
          .SunRadius = geometry::ArcminutesToRadians(15.84L),
          .Sidereal0 = geometry::HoursToRadians(toolkit::ParseClockTime("15:08:57").Hours),
          .SunDistance = 1.0097L,
          .PlanetDistance = 0.45269L,
          .Site1Distance = 1.0L,
          .Site1Lat = geometry::DegreesToRadians(52.374L),
          .Site1Lon = geometry::DegreesToRadians(9.763L),
          .Site2Distance = 6.61L,
          .Site2Lat = geometry::DegreesToRadians(-13.48L),
          .Site2Lon = geometry::DegreesToRadians(338.08L),
          .UtAngle = geometry::HoursToRadians(toolkit::ParseClockTime("14:00:00").Hours),
          .X1 = -0.3639L,
          .Y1 = -0.1945L,
          .X2 = -0.4140L,
          .Y2 = -0.1837L};
}

struct Reduced {
  ReductionVectors Vectors;
  ReductionResult Result;
};

Reduced Reduce(const ReductionInput& input) {
  Reduced r;
  ComputeSunDirection(input, r.Vectors);
  r.Result = ReduceObservation(input, r.Vectors);
  return r;
}

// The bits of a number, NaN or not: equal values of the same sign, or both
// NaN.
bool SameNumber(long double a, long double b) {
  return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// Reference values worked out independently at 40 digits from the same
// decimal inputs.
TEST(ReduceObservationTest, BuiltInExample) {
  const ReductionInput input = DefaultInput();
  const ReductionResult d = Reduce(input).Result;
  EXPECT_EQ(d.Status.Fault, ReductionFault::None);
  EXPECT_FALSE(d.Status.Site2AtGeocentre);
  ExpectClose(d.Theta1, 87.575460953L * geometry::Deg);
  EXPECT_EQ(d.Theta2, 338.08L * geometry::Deg);  // a site in space keeps its right ascension
  ExpectClose(d.Delta, 7.0535183429408476790856L);
  ExpectClose(d.W, 80.980747919066801692437L * geometry::Deg);
  ExpectClose(d.Beta, 48.708811310316329664707L);
  ExpectClose(d.Projected, 6.9663066738663409163511L);
  EXPECT_EQ(d.SineW, geometry::Sine(d.W));
  ExpectClose(d.SunParallax, 8.6867913328041833856686L);
  ExpectClose(d.AstronomicalUnit, 23744.648437469949736847L);
  EXPECT_EQ(d.AstronomicalUnit, AstronomicalUnitOf(d.SunParallax));
}

// The input is read, never written: the same input reduced again, with the
// vectors of the first reduction, gives the same results.
TEST(ReduceObservationTest, LeavesItsInputAsItIs) {
  const ReductionInput input = DefaultInput();
  ReductionInput copy = input;
  ReductionVectors vectors;
  ComputeSunDirection(copy, vectors);
  const ReductionResult first = ReduceObservation(copy, vectors);
  const ReductionResult second = ReduceObservation(copy, vectors);
  const long double ReductionInput::*fields[] = {&ReductionInput::SunRa,
                                                 &ReductionInput::SunDec,
                                                 &ReductionInput::SunRadius,
                                                 &ReductionInput::Sidereal0,
                                                 &ReductionInput::SunDistance,
                                                 &ReductionInput::PlanetDistance,
                                                 &ReductionInput::Site1Distance,
                                                 &ReductionInput::Site1Lat,
                                                 &ReductionInput::Site1Lon,
                                                 &ReductionInput::Site2Distance,
                                                 &ReductionInput::Site2Lat,
                                                 &ReductionInput::Site2Lon,
                                                 &ReductionInput::UtAngle,
                                                 &ReductionInput::X1,
                                                 &ReductionInput::Y1,
                                                 &ReductionInput::X2,
                                                 &ReductionInput::Y2};
  for (const auto field : fields) EXPECT_TRUE(SameNumber(copy.*field, input.*field));
  for (auto [a, b] : {std::pair{first.Beta, second.Beta}, std::pair{first.Delta, second.Delta},
                      std::pair{first.SunParallax, second.SunParallax}}) {
    EXPECT_TRUE(SameNumber(a, b));
  }
}

// 1 / ((piS / 3600) Deg), worked out at 40 digits; a parallax of 0 gives no
// finite unit, and the sign is kept.
TEST(AstronomicalUnitOfTest, OneOverTheParallaxInRadians) {
  ExpectClose(AstronomicalUnitOf(8.794143L), 23454.793292205545799798L);
  ExpectClose(AstronomicalUnitOf(-8.794143L), -23454.793292205545799798L);
  EXPECT_TRUE(std::isinf(AstronomicalUnitOf(0.0L)));
  EXPECT_TRUE(std::isnan(AstronomicalUnitOf(geometry::NaN)));
}

// A result that no reduction made is undefined, not zero.
TEST(ReductionResultTest, StartsUndefined) {
  const ReductionResult r;
  for (long double v : {r.Theta1, r.Theta2, r.Delta, r.W, r.SineW, r.Projected, r.Beta,
                        r.SunParallax, r.AstronomicalUnit}) {
    EXPECT_TRUE(std::isnan(v));
  }
  EXPECT_EQ(r.Status.Fault, ReductionFault::None);
}

TEST(ReduceObservationTest, ThetaIsReducedByOneTurnAtMost) {
  struct Case {
    const char* Name;
    long double RightAscension;  // radians, of a site in space
    long double Theta;
  };
  const Case cases[] = {
      {"above a turn", 400.0L * geometry::Deg, 400.0L * geometry::Deg - geometry::TwoPi},
      {"above two turns stays above one", 800.0L * geometry::Deg,
       800.0L * geometry::Deg - geometry::TwoPi},
      {"exactly one turn is kept", geometry::TwoPi, geometry::TwoPi},
      {"negative stays negative", -10.0L * geometry::Deg, -10.0L * geometry::Deg},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ReductionInput d = DefaultInput();
    d.Site1Distance = 2.0L;
    d.Site1Lon = c.RightAscension;
    EXPECT_EQ(Reduce(d).Result.Theta1, c.Theta);
  }
  // On the Earth: 447.575° comes back as 87.575°.
  EXPECT_LT(Reduce(DefaultInput()).Result.Theta1, geometry::TwoPi);
}

TEST(ReduceObservationTest, Site2NearTheEquatorIsTakenAtTheGeocentre) {
  struct Case {
    const char* Name;
    long double Lat, Lon;
    bool AtGeocentre;
  };
  const Case cases[] = {
      {"on the equator", 0.0L, 338.08L * geometry::Deg, true},
      {"product exactly one degree", geometry::Deg, 1.0L, true},
      {"product just above", geometry::Deg, std::nextafter(1.0L, 2.0L), false},
      {"both angles large", -13.48L * geometry::Deg, 338.08L * geometry::Deg, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ReductionInput d = DefaultInput();
    d.Site2Lat = c.Lat;
    d.Site2Lon = c.Lon;
    const Reduced r = Reduce(d);
    EXPECT_EQ(r.Vectors.Site2Position.Norm == 0.0L, c.AtGeocentre);
    EXPECT_EQ(r.Result.Status.Site2AtGeocentre, c.AtGeocentre);
  }
}

TEST(ReduceObservationTest, ExchangingTheSitesMirrorsW) {
  const ReductionResult d = Reduce(DefaultInput()).Result;
  ReductionInput swapped = DefaultInput();
  std::swap(swapped.Site1Distance, swapped.Site2Distance);
  std::swap(swapped.Site1Lat, swapped.Site2Lat);
  std::swap(swapped.Site1Lon, swapped.Site2Lon);
  const ReductionResult e = Reduce(swapped).Result;
  ExpectClose(e.W, geometry::Pi - d.W);
  ExpectClose(geometry::Sine(e.W), geometry::Sine(d.W));
  EXPECT_EQ(e.Beta, d.Beta);
  ExpectClose(e.SunParallax, d.SunParallax);
}

// Each fault, the first step it stops, and which results are left.
TEST(ReduceObservationTest, EachFaultLeavesNoNumberWhereItStops) {
  struct Case {
    const char* Name;
    void (*Change)(ReductionInput&);
    ReductionFault Fault;
    bool ParallaxDefined, UnitDefined;
  };
  const Case cases[] = {
      {"sites coincide",
       [](ReductionInput& d) {
         d.Site1Distance = 0.0L;
         d.Site2Lat = 0.0L;
       },
       ReductionFault::SitesCoincide, false, false},
      {"baseline away from the Sun",
       [](ReductionInput& d) {
         d.SunRa = d.SunDec = 0.0L;
         d.Site1Distance = 2.0L;
         d.Site1Lat = d.Site1Lon = 0.0L;
         d.Site2Lat = 0.0L;
       },
       ReductionFault::BaselineAlongSunLine, false, false},
      // Longitudes 20 and 380 degrees: the positions differ by rounding only.
      {"one place given twice",
       [](ReductionInput& d) {
         d.Site1Lon = geometry::DegreesToRadians(20.0L);
         d.Site2Distance = d.Site1Distance;
         d.Site2Lat = d.Site1Lat;
         d.Site2Lon = geometry::DegreesToRadians(380.0L);
       },
       ReductionFault::SitesCoincide, false, false},
      // A baseline of 1e-15 Earth radii is short, but far above the rounding.
      {"a short baseline is one",
       [](ReductionInput& d) {
         d.Site2Distance = d.Site1Distance + 1e-15L;
         d.Site2Lat = d.Site1Lat;
         d.Site2Lon = d.Site1Lon;
       },
       ReductionFault::None, true, true},
      // Site 1 2e-8 degrees off the line from the geocentre to the Sun: the
      // cosine of W is one rounding away from -1.
      {"baseline a rounding away from the Sun's line",
       [](ReductionInput& d) {
         d.SunRa = d.SunDec = 0.0L;
         d.Site1Distance = 2.0L;
         d.Site1Lat = 0.0L;
         d.Site1Lon = geometry::DegreesToRadians(2e-8L);
         d.Site2Distance = 0.0L;
       },
       ReductionFault::BaselineAlongSunLine, false, false},
      {"planet's distance zero", [](ReductionInput& d) { d.PlanetDistance = 0.0L; },
       ReductionFault::PlanetDistanceZero, false, false},
      // The parallax is a number, 0, but gives no astronomical unit.
      {"beta zero",
       [](ReductionInput& d) {
         d.X2 = d.X1;
         d.Y2 = d.Y1;
       },
       ReductionFault::ParallaxZero, true, false},
      {"Sun's distance equal to the planet's",
       [](ReductionInput& d) { d.SunDistance = d.PlanetDistance; }, ReductionFault::ParallaxZero,
       true, false},
      {"squares overflow", [](ReductionInput& d) { d.Site2Distance = 1e4000L; },
       ReductionFault::OutOfRange, false, false},
      // A parallax of some 7e-4930": its reciprocal is beyond the range.
      {"astronomical unit overflows",
       [](ReductionInput& d) {
         d.SunDistance = 1e-4930L;
         d.PlanetDistance = 5e-4931L;
       },
       ReductionFault::OutOfRange, true, false},
      // Sites coincide is found first, though the planet's distance is zero as well.
      {"the first fault wins",
       [](ReductionInput& d) {
         d.Site1Distance = 0.0L;
         d.Site2Lat = 0.0L;
         d.PlanetDistance = 0.0L;
       },
       ReductionFault::SitesCoincide, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ReductionInput d = DefaultInput();
    c.Change(d);
    const ReductionResult r = Reduce(d).Result;
    EXPECT_EQ(r.Status.Fault, c.Fault);
    EXPECT_EQ(std::isfinite(r.SunParallax), c.ParallaxDefined);
    EXPECT_EQ(std::isfinite(r.AstronomicalUnit), c.UnitDefined);
  }
}

// The reduction keeps the sines and cosines of the sites' angles from one
// observation to the next: a run of changing observations, reduced with one
// set of vectors, gives each observation the very results of a fresh start.
TEST(ReduceObservationTest, KeptAnglesGiveTheResultsOfAFreshStart) {
  auto change = [](ReductionInput& d, int i) {
    d.UtAngle = (12.0L + i * 0.25L) * 15.0L * geometry::Deg;  // site 1's longitude moves
    if (i % 3 == 1) d.Site2Lon = (300.0L + i) * geometry::Deg;
    if (i % 4 == 2) d.Site1Lat = -d.Site1Lat;
    if (i == 5) d.Site1Lat = 0.0L;
    if (i == 6) d.Site1Lat = -0.0L;  // the same value, the other sign
  };
  ReductionInput input = DefaultInput();
  ReductionVectors keptVectors;
  ComputeSunDirection(input, keptVectors);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    change(input, i);
    const ReductionResult kept = ReduceObservation(input, keptVectors);
    const Reduced freshRun = Reduce(input);
    const ReductionVectors& freshVectors = freshRun.Vectors;
    const ReductionResult& fresh = freshRun.Result;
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

}  // namespace TRANSIT_TEST_FILE

}  // namespace reduction
