#include "campaign/positions/fit.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "almanac/ephemeris.h"
#include "almanac/setup_answers.h"
#include "almanac/site_place.h"
#include "campaign/positions/model.h"
#include "campaign/positions/pair_statistics.h"
#include "toolkit/clock_time.h"

namespace campaign {

namespace TRANSIT_TEST_FILE {

constexpr almanac::CivilDate TransitDate = {2012, 6, 6};

struct Place {
  const char* Name;
  double Latitude, Longitude;
};

// Sites that see the Sun during the transit of Venus of 2012, around the
// Pacific and in Asia.
constexpr std::array<Place, 10> Places = {{
    {"Mauna Kea", 19.82, -155.47},
    {"Tokyo", 35.68, 139.69},
    {"Sydney", -33.86, 151.21},
    {"Beijing", 39.9, 116.4},
    {"Fairbanks", 64.84, -147.72},
    {"Tahiti", -17.53, -149.57},
    {"Manila", 14.6, 120.98},
    {"Perth", -31.95, 115.86},
    {"Anchorage", 61.22, -149.9},
    {"Auckland", -36.85, 174.76},
}};

// A fixed sequence of measuring errors, uniform within +-Amplitude: never
// beyond 4 of their standard deviations, so that only the gross error may
// be rejected.
struct Noise {
  std::uint64_t State = 20120606;
  double Next(double amplitude) {
    State = State * 6364136223846793005ULL + 1442695040888963407ULL;
    return amplitude * (static_cast<double>(State >> 11) / 9007199254740992.0 * 2.0 - 1.0);
  }
};

Observation Row(std::size_t line, std::size_t observer, const Place& p, int seconds) {
  Observation o;
  o.Line = line;
  o.Observer = observer;
  o.Latitude = p.Latitude;
  o.Longitude = p.Longitude;
  o.SecondsOfDay = seconds;
  o.Hours = seconds / 3600.0L;
  return o;
}

// Groups the rows by time, as the reader does.
void Group(ObservationTable& table) {
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    const int seconds = table.Rows[i].SecondsOfDay;
    if (table.Groups.empty() || table.Groups.back().SecondsOfDay != seconds) {
      table.Groups.push_back(
          {.SecondsOfDay = seconds, .Time = toolkit::TimeOfDayText(seconds), .Rows = {}});
    }
    table.Groups.back().Rows.push_back(i);
  }
}

// The places of every site at each time, as the almanac sees them with
// every site at scale times its geocentric vector, plus an ephemeris error
// of each hour (the offsets must take it up) and a small measuring error.
constexpr double Scale = 1.02;
constexpr double NoiseAmplitude = 2e-6;  // solar radii
const std::array<int, 3> Times = {3600 + 600, 3600 + 2400, 2 * 3600 + 600};
constexpr std::array<double, 2> HourErrorX = {0.004, -0.003};
constexpr std::array<double, 2> HourErrorY = {-0.002, 0.001};

ObservationTable SimulatedCampaign() {
  ObservationTable table;
  for (const Place& p : Places) table.Observers.push_back(p.Name);
  Noise noise;
  for (std::size_t t = 0; t < Times.size(); ++t) {
    const double mjd = almanac::UtMjdOf(TransitDate, Times[t]);
    const std::size_t hour = static_cast<std::size_t>(Times[t] / 3600 - 1);
    for (std::size_t s = 0; s < Places.size(); ++s) {
      Observation o = Row(table.Rows.size() + 2, s, Places[s], Times[t]);
      const almanac::SitePlace place =
          almanac::ComputeSitePlaceAt(almanac::Planet::Venus, mjd,
                                      {.LatitudeDeg = Places[s].Latitude,
                                       .LongitudeDeg = Places[s].Longitude,
                                       .DistanceRe = 1.0},
                                      Scale);
      o.X = place.X + HourErrorX[hour] + noise.Next(NoiseAmplitude);
      o.Y = place.Y + HourErrorY[hour] + noise.Next(NoiseAmplitude);
      table.Rows.push_back(o);
    }
  }
  Group(table);
  return table;
}

TEST(PositionFitTest, TheAlmanacsOwnPlacesGiveBackTheirScale) {
  ObservationTable table = SimulatedCampaign();
  // A gross error: Sydney's y at 01:40 with a digit dropped.
  const std::size_t gross = 12;
  ASSERT_EQ(table.Rows[gross].Observer, 2u);
  table.Rows[gross].Y += 0.05L;
  const PositionModel model =
      ModelFromEphemeris(table, {.Body = almanac::Planet::Venus, .Date = TransitDate});
  ASSERT_EQ(model.Windows, (std::vector<std::string>{"01:00 to 01:59 UT", "02:00 to 02:59 UT"}));
  const PositionFit fit = FitPositions(table, model);
  ASSERT_TRUE(fit.Fit.Defined);
  // The noise moves k by about 2e-6 / (0.02 sqrt(60)), 1.3e-5.
  EXPECT_NEAR(fit.Fit.Slope, Scale, 1e-4);
  EXPECT_LT(std::fabs(fit.Fit.Slope - Scale), 5.0 * fit.Fit.SlopeError);
  EXPECT_LT(fit.Fit.SlopeError, 1e-4);
  // Uniform noise of amplitude a has the standard deviation a / sqrt(3),
  // and a median absolute deviation of a / 2.  Without uncertainties the
  // rows are weighed by the robust scatter, 1.4826 a / 2; the scatter of
  // unit weight is the residuals' in units of it.
  ASSERT_EQ(fit.Fit.Scatters.size(), 1u);
  EXPECT_NEAR(fit.Fit.Scatters[0], 1.4826 * NoiseAmplitude / 2.0, 0.2e-6);
  EXPECT_NEAR(fit.Fit.Scatters[0] * fit.Fit.UnitSigma, NoiseAmplitude / std::sqrt(3.0), 0.5e-6);
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fit.Rows[i].LeftOut, RowLeftOut::No);
    EXPECT_EQ(fit.Rows[i].X, FitVerdict::Used);
    EXPECT_EQ(fit.Rows[i].Y, i == gross ? FitVerdict::Rejected : FitVerdict::Used);
  }
  EXPECT_NEAR(fit.Rows[gross].ResidualY, 0.05, 1e-4);
  EXPECT_NEAR(fit.Rows[gross].PredictedY, static_cast<double>(table.Rows[gross].Y) - 0.05, 1e-4);
  EXPECT_GT(fit.Rows[gross].SigmasY, 1000.0);
  EXPECT_EQ(RowStatus(model, fit, gross).substr(0, 12), "y rejected (");
  EXPECT_EQ(RowStatus(model, fit, 0), "used");
  // The offsets are the ephemeris's error of each hour, and the parallax is
  // the scale's: the astronomical unit shrinks by it.
  EXPECT_NEAR(fit.Fit.Offsets[0], HourErrorX[0], 1e-5);
  EXPECT_NEAR(fit.Fit.Offsets[3], HourErrorY[1], 1e-5);
  EXPECT_NEAR(static_cast<double>(fit.Parallax), Scale * 8.794143, 1e-3);
  EXPECT_NEAR(static_cast<double>(fit.AstronomicalUnit), 23454.78 / Scale, 2.0);
  EXPECT_NEAR(static_cast<double>(fit.AstronomicalUnitKm / fit.AstronomicalUnit), 6378.137, 1e-9);
  EXPECT_EQ(fit.Coordinates, 60u);
  EXPECT_EQ(fit.LeftOut, 0u);
}

// Each row the fit cannot take is kept out with its reason, and the rest
// still give the scale.
TEST(PositionFitTest, RowsKeptOutAndWhy) {
  ObservationTable table = SimulatedCampaign();
  const std::size_t before = table.Rows.size();
  table.Observers.insert(table.Observers.end(), {"Lisbon", "Typo", "Late", "Moon"});
  // Lisbon at 01:10 UT: the Sun is below its horizon (sunrise there is
  // near 05:10 UT in June).
  table.Rows.push_back(Row(100, 10, {"Lisbon", 38.7, -9.1}, Times[0]));
  // A forgotten "0.": x = 2675 for 0.2675.
  Observation typo = table.Rows[0];
  const long double meant = typo.X;
  typo.Line = 101;
  typo.Observer = 11;
  typo.X = 2675.0L;
  table.Rows.push_back(typo);
  // Alone in the hour from 04:00: it joins the window before, whose error
  // it shares, the almanac's place otherwise.
  Observation late = Row(102, 12, Places[0], 4 * 3600 + 60);
  const almanac::SitePlace latePlace = almanac::ComputeSitePlaceAt(
      almanac::Planet::Venus, almanac::UtMjdOf(TransitDate, late.SecondsOfDay),
      {.LatitudeDeg = Places[0].Latitude, .LongitudeDeg = Places[0].Longitude, .DistanceRe = 1.0},
      Scale);
  late.X = latePlace.X + HourErrorX[1];
  late.Y = latePlace.Y + HourErrorY[1];
  table.Rows.push_back(late);
  // Beyond the ephemeris's sites.
  Observation moon = Row(103, 13, Places[0], Times[1]);
  moon.Distance = 6000.0L;
  table.Rows.push_back(moon);
  table.Groups.clear();
  // Regroup in time order.
  ObservationTable sorted = table;
  sorted.Rows.clear();
  for (int t : {Times[0], Times[1], Times[2], 4 * 3600 + 60}) {
    for (const Observation& o : table.Rows) {
      if (o.SecondsOfDay == t) sorted.Rows.push_back(o);
    }
  }
  Group(sorted);
  const PositionModel model =
      ModelFromEphemeris(sorted, {.Body = almanac::Planet::Venus, .Date = TransitDate});
  const PositionFit fit = FitPositions(sorted, model);
  ASSERT_TRUE(fit.Fit.Defined);
  EXPECT_NEAR(fit.Fit.Slope, Scale, 1e-4);
  std::size_t used = 0;
  for (std::size_t i = 0; i < sorted.Rows.size(); ++i) {
    const std::size_t line = sorted.Rows[i].Line;
    SCOPED_TRACE(line);
    const RowOutcome& r = fit.Rows[i];
    EXPECT_EQ(r.Line, line);  // each outcome keyed by its own row, whatever the order
    const std::string status = RowStatus(model, fit, i);
    switch (line) {
      case 100:
        EXPECT_EQ(r.LeftOut, RowLeftOut::SunDown);
        EXPECT_EQ(status.substr(0, 4), "Sun ");
        EXPECT_EQ(status.substr(status.size() - 22), " deg below the horizon");
        EXPECT_LT(model.Rows[i].SunAltitudeDeg, -5.0);
        break;
      case 101:
        EXPECT_EQ(r.LeftOut, RowLeftOut::OffDisc);
        EXPECT_EQ(status, "off the disc");
        // Its residual is still shown: the typing error is plain to see.
        EXPECT_NEAR(r.ResidualX, static_cast<double>(2675.0L - meant), 1e-4);
        break;
      case 102:
        EXPECT_EQ(r.LeftOut, RowLeftOut::No);
        EXPECT_EQ(status, "used");
        EXPECT_EQ(model.Rows[i].Window, model.Windows.size() - 1);
        break;
      case 103:
        EXPECT_EQ(r.LeftOut, RowLeftOut::TooFar);
        EXPECT_EQ(status, "farther than 5000 Earth radii");
        EXPECT_TRUE(std::isnan(r.ResidualX));
        break;
      default:
        EXPECT_EQ(r.LeftOut, RowLeftOut::No);
        EXPECT_EQ(status, "used");
        ++used;
    }
    EXPECT_EQ(r.LeftOut == RowLeftOut::No, r.X != FitVerdict::Excluded);
  }
  EXPECT_EQ(used, before);
  EXPECT_EQ(fit.LeftOut, 6u);  // x and y of the three rows kept out
  EXPECT_EQ(model.Windows.back(), "02:00 to 04:59 UT");
}

// The sensitivities from the setup answers alone, the site's vector
// projected on the sky with the line of sight's part, against the
// almanac's own, its full apparent places at scale 1 and 0.
TEST(PositionFitTest, TheSetupAnswersGiveTheAlmanacsSensitivities) {
  ObservationTable table;
  for (const Place& p : Places) {
    table.Observers.push_back(p.Name);
    table.Rows.push_back(Row(table.Rows.size() + 2, table.Observers.size() - 1, p, Times[1]));
  }
  // A site in space too: transit's satellite at 6.61 Earth radii.
  Observation space = Row(20, 0, {"L", -13.48, 338.08}, Times[1]);
  space.Distance = 6.61L;
  table.Rows.push_back(space);
  Group(table);
  const PositionModel almanac =
      ModelFromEphemeris(table, {.Body = almanac::Planet::Venus, .Date = TransitDate});
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    table.Rows[i].X = almanac.Rows[i].GeocentricX + almanac.Rows[i].SensitivityX;
    table.Rows[i].Y = almanac.Rows[i].GeocentricY + almanac.Rows[i].SensitivityY;
  }
  bool finite = true;
  const std::array<std::string, 6> lines =
      almanac::SetupAnswerLines(almanac::Planet::Venus, TransitDate, Times[1], finite);
  SetupAnswers answers;
  std::copy(lines.begin(), lines.end(), answers.begin());
  InstantSetup setup;
  std::string error;
  ASSERT_TRUE(ReadSetupValues(answers, 1, setup, error)) << error;
  const PositionModel fromSetup = ModelFromSetups(table, {setup});
  ASSERT_EQ(fromSetup.Windows, (std::vector<std::string>{"01:40:00"}));
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    SCOPED_TRACE(i);
    const RowModel& a = almanac.Rows[i];
    const RowModel& b = fromSetup.Rows[i];
    ASSERT_TRUE(b.Modelled);
    const double size = std::hypot(a.SensitivityX, a.SensitivityY);
    // Without the line of sight's part the two differ by up to 1e-2 of
    // the displacement here, and without the turn of the sky's axes at the
    // site's Sun by up to 6e-4; what is left, 2.4e-4 of it at most, is the
    // answers' rounding and what the projection leaves out.
    EXPECT_NEAR(b.SensitivityX, a.SensitivityX, 3e-4 * size);
    EXPECT_NEAR(b.SensitivityY, a.SensitivityY, 3e-4 * size);
    EXPECT_FALSE(b.SunKnown);
  }
}

// Fairbanks's place at 01:40 typed with the latitude of the other sign:
// in the Antarctic winter the Sun is down there, but the site read with its
// latitude's sign changed sees the planet where the place says.  Every
// other row is used, and a place that fits its site nowhere names nothing.
TEST(PositionFitTest, APlaceWhereTheSunIsDownNamesTheSitesCoordinates) {
  ObservationTable table = SimulatedCampaign();
  const std::size_t fairbanks = 1 * Places.size() + 4;  // the second time, the fifth site
  ASSERT_EQ(table.Observers[table.Rows[fairbanks].Observer], "Fairbanks");
  table.Rows[fairbanks].Latitude = -table.Rows[fairbanks].Latitude;
  const std::size_t tokyo = 2 * Places.size() + 1;
  table.Rows[tokyo].Latitude = -80.0L;  // the Sun down, and no reading near the place
  const PositionModel model =
      ModelFromEphemeris(table, {.Body = almanac::Planet::Venus, .Date = TransitDate});
  const PositionFit fit = FitPositions(table, model);
  ASSERT_TRUE(fit.Fit.Defined);
  ASSERT_EQ(fit.Readings.size(), table.Rows.size());
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string status = RowStatus(model, fit, i);
    if (i == fairbanks) {
      EXPECT_EQ(fit.Rows[i].LeftOut, RowLeftOut::SunDown);
      EXPECT_EQ(fit.Readings[i], SiteReading::LatitudeSign);
      EXPECT_EQ(status.substr(0, 4), "Sun ");
      const std::string named =
          " deg below the horizon: the site's coordinates wrong? the latitude's sign changed "
          "fits";
      ASSERT_GE(status.size(), named.size());
      EXPECT_EQ(status.substr(status.size() - named.size()), named);
    } else if (i == tokyo) {
      EXPECT_EQ(fit.Rows[i].LeftOut, RowLeftOut::SunDown);
      EXPECT_EQ(fit.Readings[i], SiteReading::AsGiven);
      EXPECT_EQ(status.substr(status.size() - 22), " deg below the horizon");
    } else {
      EXPECT_EQ(status, "used");
    }
  }
}

// A site typed wrong where the Sun is still up there: each of its places
// lies where the fit puts none from the site as typed, and where it puts
// them from the site read right, so the rows rejected name the site's
// fault.  A site whose reading leaves one row of it a gross error (a digit
// dropped there too) is not explained by it, and names nothing; nor does a
// gross row of a site typed right (Sydney's y with a digit dropped), nor
// does any other row change.
TEST(PositionFitTest, TheRowsOfASiteTypedWrongNameItsFault) {
  struct Case {
    std::size_t Site;
    bool Longitude;     // the longitude's sign changed, else the latitude's
    bool DigitAlso;     // the site's last row's y with a digit dropped too
    const char* Fault;  // at the end of each of the site's statuses
  };
  // Beijing at -116.4 sees the Sun in its afternoon, Tokyo at -35.68 in
  // its winter morning.
  const Case cases[] = {{3, true, false, ": the site's longitude has the wrong sign?"},
                        {1, false, false, ": the site's latitude has the wrong sign?"},
                        {3, true, true, " sigma)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Places[c.Site].Name) + (c.DigitAlso ? " and a digit" : ""));
    ObservationTable table = SimulatedCampaign();
    const std::size_t sydney = 12;
    table.Rows[sydney].Y += 0.05L;
    std::size_t last = 0;
    for (std::size_t i = 0; i < table.Rows.size(); ++i) {
      if (table.Rows[i].Observer != c.Site) continue;
      (c.Longitude ? table.Rows[i].Longitude : table.Rows[i].Latitude) *= -1.0L;
      last = i;
    }
    if (c.DigitAlso) table.Rows[last].Y += 0.05L;
    const PositionModel model =
        ModelFromEphemeris(table, {.Body = almanac::Planet::Venus, .Date = TransitDate});
    const PositionFit fit = FitPositions(table, model);
    ASSERT_TRUE(fit.Fit.Defined);
    EXPECT_NEAR(fit.Fit.Slope, Scale, 1e-4);
    const SiteReading named = c.DigitAlso   ? SiteReading::AsGiven
                              : c.Longitude ? SiteReading::LongitudeSign
                                            : SiteReading::LatitudeSign;
    for (std::size_t i = 0; i < table.Rows.size(); ++i) {
      SCOPED_TRACE(i);
      const std::string status = RowStatus(model, fit, i);
      if (table.Rows[i].Observer == c.Site) {
        EXPECT_EQ(fit.Rows[i].LeftOut, RowLeftOut::No);
        EXPECT_EQ(fit.Readings[i], named);
        const std::string fault = c.Fault;
        ASSERT_GT(status.size(), fault.size());
        EXPECT_EQ(status.substr(status.size() - fault.size()), fault);
        EXPECT_NE(status.find(" rejected ("), std::string::npos);
      } else if (i == sydney) {
        EXPECT_EQ(status.substr(0, 12), "y rejected (");
        EXPECT_EQ(status.find("site"), std::string::npos);
      } else {
        EXPECT_EQ(status, "used");
      }
    }
  }
}

}  // namespace TRANSIT_TEST_FILE

namespace TRANSIT_TEST_FILE {

// A status names the coordinates rejected and by how many of the fit's
// scatter; without a scatter (too few coordinates left) just which.
TEST(PositionFitTest, StatusOfARejection) {
  struct Case {
    FitVerdict X, Y;
    double SigmasX, SigmasY;
    const char* Status;
  };
  const Case cases[] = {
      {FitVerdict::Used, FitVerdict::Used, 1.0, 2.0, "used"},
      {FitVerdict::Rejected, FitVerdict::Used, 12.34, 1.0, "x rejected (12.3 sigma)"},
      {FitVerdict::Used, FitVerdict::Rejected, 1.0, 1140.86, "y rejected (1140.9 sigma)"},
      {FitVerdict::Rejected, FitVerdict::Rejected, 64.5, 7.0,
       "x and y rejected (64.5 and 7.0 sigma)"},
      {FitVerdict::Rejected, FitVerdict::Used, NAN, NAN, "x rejected"},
      {FitVerdict::Rejected, FitVerdict::Rejected, NAN, NAN, "x and y rejected"},
  };
  for (const Case& c : cases) {
    PositionFit fit;
    fit.Rows.push_back({.X = c.X, .Y = c.Y, .SigmasX = c.SigmasX, .SigmasY = c.SigmasY});
    EXPECT_EQ(RowStatus(PositionModel{}, fit, 0), c.Status);
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
