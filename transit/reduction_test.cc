#include "transit/reduction.h"

#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "geometry/trigonometry.h"

namespace {

constexpr long double Pi = 3.14159265358979323846264338327950288L;
// Relative agreement asked of the reference values: well inside the extended
// arithmetic's reach, and beyond what a computation in double could give.
constexpr long double Tolerance = 1e-17L;

void ExpectClose(long double actual, long double expected) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * Tolerance);
}

// The built-in example's values as the dialogues store them.
TransitData DefaultData() {
  TransitData d;
  d.SunRa = 46.59L * Deg;
  d.SunDec = 17.48L * Deg;
  d.SunRadius = 15.84L / 60.0L * Deg;
  d.Sidereal0 = (15.0L + (8.0L + 57.0L / 60.0L) / 60.0L) * 15.0L * Deg;
  d.SunDistance = 1.0097L;
  d.Ratio = 0.45269L;
  d.Site1Distance = 1.0L;
  d.Site1Lat = 52.374L * Deg;
  d.Site1Lon = 9.763L * Deg;
  d.Site2Distance = 6.61L;
  d.Site2Lat = -13.48L * Deg;
  d.Site2Lon = 338.08L * Deg;
  d.UtAngle = 14.0L * 15.0L * Deg;
  d.X1 = -0.3639L;
  d.Y1 = -0.1945L;
  d.X2 = -0.4140L;
  d.Y2 = -0.1837L;
  return d;
}

ReductionVectors Reduce(TransitData& d) {
  ReductionVectors v;
  ComputeSunDirection(d, v);
  ReduceObservation(d, v);
  return v;
}

// Reference values worked out independently at 40 digits from the same
// decimal inputs.
TEST(ReduceObservationTest, BuiltInExample) {
  TransitData d = DefaultData();
  Reduce(d);
  EXPECT_EQ(d.Fault, ReductionFault::None);
  ExpectClose(d.Theta1, 87.575460953L * Deg);
  EXPECT_EQ(d.Theta2, 338.08L * Deg);  // a site in space keeps its right ascension
  ExpectClose(d.Delta, 7.0535183429408476790856L);
  ExpectClose(d.W, 80.980747919066801692437L * Deg);
  ExpectClose(d.Beta, 48.708811310316329664707L);
  ExpectClose(Sine(d.W) * d.Delta, 6.9663066738663409163511L);
  EXPECT_EQ(d.SineW, Sine(d.W));
  ExpectClose(d.SunParallax, 8.6867913328041833856686L);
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
    const ReductionVectors v = Reduce(d);
    EXPECT_EQ(v.Site2Position.Norm == 0.0L, c.AtGeocentre);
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

TEST(ReduceObservationTest, DegenerateGeometryLeavesNoNumber) {
  struct Case {
    const char* Name;
    void (*Change)(TransitData&);
    ReductionFault Fault;
    bool ParallaxDefined;
  };
  const Case cases[] = {
      {"sites coincide",
       [](TransitData& d) {
         d.Site1Distance = 0.0L;
         d.Site2Lat = 0.0L;
       },
       ReductionFault::SitesCoincide, false},
      {"baseline away from the Sun",
       [](TransitData& d) {
         d.SunRa = d.SunDec = 0.0L;
         d.Site1Distance = 2.0L;
         d.Site1Lat = d.Site1Lon = 0.0L;
         d.Site2Lat = 0.0L;
       },
       ReductionFault::BaselineAlongSunLine, false},
      {"ratio zero", [](TransitData& d) { d.Ratio = 0.0L; }, ReductionFault::RatioZero, false},
      {"squares overflow", [](TransitData& d) { d.Site2Distance = 1e4000L; },
       ReductionFault::OutOfRange, false},
      {"beta zero is no fault of the reduction",
       [](TransitData& d) {
         d.X2 = d.X1;
         d.Y2 = d.Y1;
       },
       ReductionFault::None, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TransitData d = DefaultData();
    c.Change(d);
    Reduce(d);
    EXPECT_EQ(d.Fault, c.Fault);
    EXPECT_EQ(std::isfinite(d.SunParallax), c.ParallaxDefined);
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
    const ReductionVectors freshVectors = Reduce(fresh);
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
