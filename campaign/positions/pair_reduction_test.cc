// A pair of a campaign gives, bit for bit, what transit gives when its
// dialogue is fed the same answers (in memory), in the order the campaign
// chose for the pair.

#include "campaign/positions/pair_reduction.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "toolkit/console.h"
#include "toolkit/csv_reader.h"
#include "transit/observation_dialogue.h"
#include "transit/setup_dialogue.h"
#include "transit/start_program.h"

namespace campaign {

namespace TRANSIT_TEST_FILE {

// The Sun's six answers, near the transit of Venus of 6 June 2012.
const SetupAnswers Sun = {"74.95", "22.68", "15,77", "16:57:54", "1.01487", "0.7262"};

struct Site {
  const char* Distance;
  const char* Latitude;
  const char* Longitude;
  const char* X;
  const char* Y;
};

struct PairCase {
  const char* Name;
  Site First, Second;  // in the order of the file
  const char* Time;
  bool Swapped;  // reduced with the second as site 1
  PairStatus Status;
  reduction::ReductionFault Fault;
};

const PairCase Cases[] = {
    {"two sites on the Earth",
     {"1", "51.48", "-0.0015", "-0.4102", "0.7301"},
     {"1", "-33.93", "18.47", "-0.4112", "0.7288"},
     "01:30:00",
     false,
     PairStatus::Used,
     reduction::ReductionFault::None},
    // Site 2 on the equator would be taken at the geocentre: the other order.
    {"second site on the equator",
     {"1", "35.68", "139.69", "-0.1", "0.6"},
     {"1", "0", "-78.5", "-0.1004", "0.6011"},
     "03:00:00",
     true,
     PairStatus::Used,
     reduction::ReductionFault::None},
    // A site in space: declination and right ascension, given with decimal commas.
    {"second site in space",
     {"1,0", "19,82", "-155,47", "0,2", "-0,5"},
     {"6,61", "-13,48", "338,08", "0,2012", "-0,4979"},
     "22:15:30",
     false,
     PairStatus::Used,
     reduction::ReductionFault::None},
    {"both on the equator",
     {"1", "0", "10", "0", "0"},
     {"1", "0", "20", "0.001", "0"},
     "04:00:00",
     false,
     PairStatus::GeocentreBothWays,
     reduction::ReductionFault::None},
    {"sites coincide",
     {"1", "45", "7", "0.1", "0.2"},
     {"1", "45", "7", "0.1", "0.2"},
     "05:00:00",
     false,
     PairStatus::ReductionFault,
     reduction::ReductionFault::SitesCoincide},
};

std::string Row(const char* name, const Site& s, const char* time) {
  return std::string(name) + ";" + s.Latitude + ";" + s.Longitude + ";" + s.Distance + ";" + time +
         ";" + s.X + ";" + s.Y + "\n";
}

// The campaign's road: a table of two rows, the Sun's answers read as a file
// of answers is read, and the pair.
PairResult CampaignPair(const PairCase& c) {
  toolkit::CsvTable csv;
  ObservationTable table;
  std::string error;
  EXPECT_TRUE(toolkit::ParseCsv("observer;latitude;longitude;distance;time;x;y\n" +
                                    Row("a", c.First, c.Time) + Row("b", c.Second, c.Time),
                                csv, error))
      << error;
  EXPECT_TRUE(BuildObservationTable(csv, table, error)) << error;
  InstantSetup setup;
  EXPECT_TRUE(ReadSetupValues(Sun, 1, setup, error)) << error;
  PairReducer reducer;
  StartInstant(reducer, setup);
  const bool firstToGeocentre = TakenToGeocentre(reducer, table.Rows[0]);
  const bool secondToGeocentre = TakenToGeocentre(reducer, table.Rows[1]);
  return ReducePair(reducer, table, 0, 1, firstToGeocentre, secondToGeocentre);
}

// transit's road: its dialogue fed the answers, then its reduction.
reduction::ReductionResult TransitRun(const Site& site1, const Site& site2, const char* time) {
  std::string answers;
  for (const std::string& a : Sun) answers += a + "\n";
  for (const Site* s : {&site1, &site2}) {
    answers += std::string(s->Distance) + "\n" + s->Latitude + "\n" + s->Longitude + "\n";
  }
  answers +=
      std::string(time) + "\n" + site1.X + "\n" + site1.Y + "\n" + site2.X + "\n" + site2.Y + "\n";
  transit::TransitData data;
  reduction::ReductionVectors vectors;
  toolkit::DiscardOutput();
  toolkit::UseMemoryInput(answers);
  transit::StartProgram(data);
  transit::RunSetupDialogue(data);
  reduction::ComputeSunDirection(data.Input, vectors);
  transit::RunObservationDialogue(data, true);
  return reduction::ReduceObservation(data.Input, vectors);
}

// The same bits: equal with the same sign, or both NaN.
::testing::AssertionResult SameBits(long double campaign, long double transit) {
  if ((std::isnan(campaign) && std::isnan(transit)) ||
      (campaign == transit && std::signbit(campaign) == std::signbit(transit))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << static_cast<double>(campaign) << " against " << static_cast<double>(transit);
}

TEST(PairReductionTest, AsTransitBitForBit) {
  for (const PairCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    const PairResult result = CampaignPair(c);
    EXPECT_EQ(result.Status, c.Status);
    EXPECT_EQ(result.Reduction.Status.Fault, c.Fault);
    EXPECT_EQ(result.Site1Row, c.Swapped ? 1u : 0u);
    EXPECT_EQ(result.Site2Row, c.Swapped ? 0u : 1u);
    if (c.Status == PairStatus::GeocentreBothWays) {
      EXPECT_TRUE(std::isnan(result.Reduction.SunParallax));
      EXPECT_EQ(PairReason(result), "Either site, as site 2, would be taken at the geocentre.");
      continue;
    }
    const reduction::ReductionResult t =
        c.Swapped ? TransitRun(c.Second, c.First, c.Time) : TransitRun(c.First, c.Second, c.Time);
    const reduction::ReductionResult& r = result.Reduction;
    EXPECT_TRUE(SameBits(r.Delta, t.Delta));
    EXPECT_TRUE(SameBits(r.Projected, t.Projected));
    EXPECT_TRUE(SameBits(r.W, t.W));
    EXPECT_TRUE(SameBits(r.Beta, t.Beta));
    EXPECT_TRUE(SameBits(r.SunParallax, t.SunParallax));
    EXPECT_TRUE(SameBits(r.AstronomicalUnit, t.AstronomicalUnit));
    EXPECT_EQ(PairReason(result), reduction::FaultText(c.Fault));
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
