#include "campaign/timings/classical_methods.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace campaign {

namespace TRANSIT_TEST_FILE {

// A reduced campaign made by hand: each timing's contact, observer,
// sensitivity S (s per unit of k), y (the timing less the geocentric
// contact, s), weight and verdict.
struct Row {
  std::size_t Observer, Contact;
  double Sensitivity, Observed, Weight;
  TimingVerdict Verdict = TimingVerdict::Used;
};

struct Reduced {
  TimingTable Table;
  TimingFit Fit;
};

Reduced Make(const std::vector<Row>& rows, std::size_t observers, double unitSigma) {
  Reduced r;
  for (std::size_t i = 0; i < observers; ++i) r.Table.Observers.push_back("o" + std::to_string(i));
  for (const Row& row : rows) {
    Timing t;
    t.Observer = row.Observer;
    t.Contact = row.Contact;
    r.Table.Rows.push_back(t);
    TimingPrediction p;
    p.Contact = row.Contact;
    p.Sensitivity = row.Sensitivity;
    p.Observed = row.Observed;
    r.Fit.Model.Rows.push_back(p);
    r.Fit.Weights.push_back(row.Weight);
    TimingOutcome o;
    o.Verdict = row.Verdict;
    r.Fit.Rows.push_back(o);
  }
  r.Fit.Fit.UnitSigma = unitSigma;
  return r;
}

constexpr std::size_t I = 0, II = 1, III = 2, IV = 3;

// y = dt + k S with k = 1.02, dt = 5 s at contact II and -3 s at III.
double At(double dt, double s) { return dt + 1.02 * s; }

TEST(ClassicalTimingsTest, HalleyFromTwoObserversDurations) {
  // The durations: observer 0, (-3 + 1.02 * 80) - (5 + 1.02 * -100) =
  // 180 * 1.02 - 8; observer 1, -60 * 1.02 - 8.  Their difference over the
  // difference of the sensitivities, 180 - (-60), is k.  Observer 2 timed
  // only II, observer 3's III was rejected: neither has a duration.
  const Reduced r = Make(
      {
          {0, II, -100.0, At(5, -100), 1.0},
          {0, III, 80.0, At(-3, 80), 1.0},
          {1, III, -20.0, At(-3, -20), 1.0},
          {1, II, 40.0, At(5, 40), 1.0},
          {2, II, 10.0, At(5, 10), 1.0},
          {3, II, 30.0, At(5, 30), 1.0},
          {3, III, 90.0, At(-3, 90) + 3600.0, 1.0, TimingVerdict::HoursOff},
          {1, I, 25.0, 99.0, 1.0},
      },
      4, 0.5);
  const HalleyResult h = HalleysMethod(r.Table, r.Fit);
  EXPECT_EQ(h.Observers, (std::vector<std::size_t>{0, 1}));
  ASSERT_TRUE(h.Result.Defined);
  EXPECT_NEAR(h.Result.Slope, 1.02, 1e-12);
  // Each duration of two timings of 0.5 s: 0.5 sqrt(2) s each, their
  // difference 0.5 sqrt(4) = 1 s, over 240 s.
  EXPECT_NEAR(h.Result.Error, 1.0 / 240.0, 1e-15);
}

TEST(ClassicalTimingsTest, HalleyFitsManyObservers) {
  std::vector<Row> rows;
  const double sensitivities[][2] = {{-100, 80}, {40, -20}, {-70, 150}, {10, 10}, {60, -90}};
  for (std::size_t o = 0; o < 5; ++o) {
    rows.push_back({o, II, sensitivities[o][0], At(5, sensitivities[o][0]), 1.0});
    rows.push_back({o, III, sensitivities[o][1], At(-3, sensitivities[o][1]) + 0.1 * o, 1.0});
  }
  const Reduced r = Make(rows, 5, 0.5);
  const HalleyResult h = HalleysMethod(r.Table, r.Fit);
  EXPECT_EQ(h.Observers.size(), 5u);
  ASSERT_TRUE(h.Result.Defined);
  EXPECT_EQ(h.Fit.Used, 5u);
  EXPECT_NEAR(h.Result.Slope, 1.02, 0.01);
  EXPECT_EQ(h.Result.Slope, h.Fit.Slope);
  EXPECT_EQ(h.Result.Error, h.Fit.JackknifeError);
}

TEST(ClassicalTimingsTest, HalleyNeedsTwoDurations) {
  const Reduced r = Make({{0, II, -100.0, 1.0, 1.0}, {0, III, 80.0, 2.0, 1.0}}, 1, 0.5);
  EXPECT_FALSE(HalleysMethod(r.Table, r.Fit).Result.Defined);
}

TEST(ClassicalTimingsTest, DelisleTakesTheSitesFarthestApartInSensitivity) {
  // Contact I: the least S is -200 (row 1), the greatest 150 (row 2);
  // row 3 is rejected though its S is greater.  (y2 - y1) / (S2 - S1) =
  // 1.02 exactly; the error, 0.5 s sqrt(1/1 + 1/4) over 350 s.  Contact II
  // has one timing used, III two of one sensitivity, IV none.
  const Reduced r = Make(
      {
          {0, I, 20.0, At(12, 20) + 0.3, 1.0},
          {1, I, -200.0, At(12, -200), 1.0},
          {2, I, 150.0, At(12, 150), 4.0},
          {3, I, 300.0, At(12, 300) + 50, 1.0, TimingVerdict::BeyondSigmas},
          {0, II, 20.0, At(5, 20), 1.0},
          {1, III, 30.0, At(-3, 30), 1.0},
          {2, III, 30.0, At(-3, 30) + 1, 1.0},
          {3, IV, 30.0, At(-3, 30) + 1, 1.0, TimingVerdict::NotSeen},
      },
      4, 0.5);
  const std::array<DelisleResult, ContactCount> d = DelislesMethod(r.Table, r.Fit);
  ASSERT_TRUE(d[I].Result.Defined);
  EXPECT_EQ(d[I].First, 1u);
  EXPECT_EQ(d[I].Second, 2u);
  EXPECT_NEAR(d[I].Result.Slope, 1.02, 1e-12);
  EXPECT_NEAR(d[I].Result.Error, 0.5 * std::sqrt(1.25) / 350.0, 1e-15);
  EXPECT_FALSE(d[II].Result.Defined);
  EXPECT_FALSE(d[III].Result.Defined);
  EXPECT_FALSE(d[IV].Result.Defined);
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
