/*
 * Builds four timings with chosen predictions and verdicts and checks WriteTimingCsv's output byte
 * for byte. It covers a quoted observer name, times written with each timing's own decimals,
 * predictions before midnight written as times of the day before, and an unseen row whose computed
 * fields stay empty.
 */
#include "campaign/timings/residual_csv.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "almanac/ephemeris.h"

namespace campaign {

namespace TRANSIT_TEST_FILE {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Three timings and what became of them; the numbers are chosen.  Bob's
// timing just after midnight is predicted just before it: its predictions
// are written as times of the day before.
TEST(TimingCsvTest, OneRowPerTiming) {
  TimingTable table;
  // The comma in the second name makes the writer quote the field.
  table.Observers = {"Ann", "Smith, J.", "Bob"};
  TimingFit fit;
  struct Row {
    std::size_t Observer, Contact;
    long double Seconds;
    int Decimals;
    almanac::CivilDate Day;
    // Sensitivities are per unit k, and the writer divides by 8.794143: 87.94143 becomes 10.000
    // and -175.88286 becomes -20.000.
    double Predicted, Fitted, Residual, Sensitivity;  // seconds of the day; s; s per unit k
    TimingVerdict Verdict;
    TimingSight Sight;
  };
  // Bob's contact IV at 1.25 s after midnight has its predictions at -0.25 s and -1.5 s, written
  // 23:59:59.75 and 23:59:58.50. The last row's NaNs leave four fields empty, and its 600 s with
  // one decimal reads 00:10:00.0.
  const Row rows[] = {
      {0,
       0,
       79801.0L,
       0,
       {2012, 6, 5},
       79800.4,
       79801.6,
       -0.6,
       87.94143,
       TimingVerdict::Used,
       TimingSight::Seen},
      {1,
       1,
       80880.5L,
       2,
       {2012, 6, 5},
       80876.123,
       80877.0,
       3.5,
       -175.88286,
       TimingVerdict::BeyondSigmas,
       TimingSight::Seen},
      {2,
       3,
       1.25L,
       2,
       {2012, 6, 6},
       -0.25,
       -1.5,
       2.75,
       0.0,
       TimingVerdict::HoursOff,
       TimingSight::Seen},
      {2,
       1,
       600.0L,
       1,
       {2012, 6, 6},
       NaN,
       NaN,
       NaN,
       NaN,
       TimingVerdict::NotSeen,
       TimingSight::NoContact},
  };
  for (const Row& row : rows) {
    Timing t;
    t.Observer = row.Observer;
    t.Contact = row.Contact;
    // Seconds of the day and the decimals as typed: 80880.5 with 2 decimals is written
    // 22:28:00.50.
    t.Seconds = row.Seconds;
    t.Decimals = row.Decimals;
    table.Rows.push_back(t);
    // Midnight UT of the row's day, from which the predictions are measured.
    const double day = almanac::UtMjdOf(row.Day, 0.0);
    TimingPrediction p;
    p.Contact = row.Contact;
    p.Sight = row.Sight;
    p.Day = row.Day;
    p.DayMjd = day;
    // Seconds of the day as a fraction of a day added to the day's MJD.
    p.PredictedMjd = day + row.Predicted / almanac::SecondsPerDay;
    p.Sensitivity = row.Sensitivity;
    fit.Model.Rows.push_back(p);
    TimingOutcome o;
    o.Verdict = row.Verdict;
    o.HoursOff = 1;
    o.FittedMjd = day + row.Fitted / almanac::SecondsPerDay;
    o.Residual = row.Residual;
    fit.Rows.push_back(o);
  }
  toolkit::OutputStream out;
  WriteTimingCsv(out, table, fit);
  EXPECT_EQ(out.Buffer,
            "observer,contact,date,time,predicted_iau,predicted_fit,residual_s,"
            "sensitivity_s_per_arcsec,status\n"
            "Ann,I,2012-06-05,22:10:01,22:10:00,22:10:02,-0.600,10.000,used\n"
            "\"Smith, J.\",II,2012-06-05,22:28:00.50,22:27:56.12,22:27:57.00,3.500,-20.000,"
            "rejected: beyond 4 sigma\n"
            "Bob,IV,2012-06-06,00:00:01.25,23:59:59.75,23:59:58.50,2.750,0.000,"
            "rejected: an hour off?\n"
            "Bob,II,2012-06-06,00:10:00.0,,,,,not seen: no such contact\n");
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
