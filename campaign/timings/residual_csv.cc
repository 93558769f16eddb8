/*
 * Writes the timing table and its fit as comma-separated values. It writes a header, then one line
 * for each timing with its typed fields, its IAU and fitted predictions as clock times of the
 * prediction's day, its residual, its sensitivity per arcsecond and its verdict. Rows the reader
 * set aside are merged in by their file line. So the output follows the file only when both Rows
 * and SetAside are in ascending Line order.
 */
#include "campaign/timings/residual_csv.h"

#include <cmath>

#include "almanac/ephemeris.h"
#include "campaign/common/csv_fields.h"
#include "campaign/timings/contact_clock.h"
#include "campaign/timings/words.h"
#include "geometry/astronomical_constants.h"
#include "reduction/fixed_format.h"

namespace campaign {

namespace {

// Decimals of the residual and the sensitivity columns.
constexpr std::size_t NumberDecimals = 3;

// An instant as a time of the timing's day, or nothing.
void WriteInstant(toolkit::OutputStream& out, double mjd, double dayMjd, int decimals) {
  // The comma is written even when there is no value, so every row keeps nine fields and a
  // non-finite instant leaves its field empty.
  toolkit::Write(out, ',');
  if (std::isfinite(mjd)) {
    // The offset from the day's start may be negative: the test's -0.25 s is written 23:59:59.75,
    // a time of the day before.
    toolkit::Write(out,
                   ContactClockText(static_cast<long double>(mjd - dayMjd) * almanac::SecondsPerDay,
                                    decimals));
  }
}

void WriteNumber(toolkit::OutputStream& out, long double value) {
  toolkit::Write(out, ',');
  if (std::isfinite(value)) toolkit::Write(out, reduction::FormatFixed(value, 0, NumberDecimals));
}

// A row the reader set aside: its fields as typed, no prediction, and why.
void WriteSetAside(toolkit::OutputStream& out, const SetAsideRow& row) {
  // Observer is the first field, so it alone has no leading comma.
  for (const std::string* field : {&row.Observer, &row.Contact, &row.Date, &row.Time}) {
    if (field != &row.Observer) toolkit::Write(out, ',');
    toolkit::Write(out, CsvField(*field));
  }
  // Five commas leave predicted_iau, predicted_fit, residual_s and sensitivity empty, and the
  // reason fills the ninth field, status.
  toolkit::Write(out, ",,,,,");
  toolkit::Write(out, CsvField(row.Reason));
  toolkit::Write(out, '\n');
}

}  // namespace

void WriteTimingCsv(toolkit::OutputStream& out, const TimingTable& table, const TimingFit& fit) {
  toolkit::Write(out, TimingCsvHeader);
  toolkit::Write(out, '\n');
  std::size_t aside = 0;
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    const Timing& t = table.Rows[i];
    // Set-aside rows whose line comes before this timing's line are written first.
    for (; aside < table.SetAside.size() && table.SetAside[aside].Line < t.Line; ++aside)
      WriteSetAside(out, table.SetAside[aside]);
    // The model's rows and the outcomes are indexed in step with table.Rows, so they need its
    // length and order.
    const TimingPrediction& p = fit.Model.Rows[i];
    const TimingOutcome& o = fit.Rows[i];
    // Names go through CsvField, so "Smith, J." comes out quoted, while contact names are written
    // as they are.
    toolkit::Write(out, CsvField(table.Observers[t.Observer]));
    toolkit::Write(out, ',');
    toolkit::Write(out, ContactNames[t.Contact]);
    toolkit::Write(out, ',');
    toolkit::Write(out, almanac::DateText(p.Day));
    toolkit::Write(out, ',');
    toolkit::Write(out, ContactClockText(t.Seconds, t.Decimals));
    WriteInstant(out, p.PredictedMjd, p.DayMjd, t.Decimals);
    WriteInstant(out, o.FittedMjd, p.DayMjd, t.Decimals);
    WriteNumber(out, o.Residual);
    // The prediction's sensitivity is per unit k, and dividing by the IAU parallax makes it
    // seconds per arcsecond: 87.94143 gives 10.000.
    WriteNumber(out, static_cast<long double>(p.Sensitivity) / geometry::IauSunParallax);
    toolkit::Write(out, ',');
    toolkit::Write(out, VerdictStatus(o, p));
    toolkit::Write(out, '\n');
  }
  // Set-aside rows after the last timing's line.
  for (; aside < table.SetAside.size(); ++aside) WriteSetAside(out, table.SetAside[aside]);
}

}  // namespace campaign
