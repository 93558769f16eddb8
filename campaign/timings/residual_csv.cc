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

constexpr std::size_t NumberDecimals = 3;

// An instant as a time of the timing's day, or nothing.
void WriteInstant(OutputStream& out, double mjd, double dayMjd, int decimals) {
  Write(out, ',');
  if (std::isfinite(mjd)) {
    Write(out, ContactClockText(static_cast<long double>(mjd - dayMjd) * SecondsPerDay, decimals));
  }
}

void WriteNumber(OutputStream& out, long double value) {
  Write(out, ',');
  if (std::isfinite(value)) Write(out, FormatFixed(value, 0, NumberDecimals));
}

}  // namespace

void WriteTimingCsv(OutputStream& out, const TimingTable& table, const TimingFit& fit) {
  Write(out, TimingCsvHeader);
  Write(out, '\n');
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    const Timing& t = table.Rows[i];
    const TimingPrediction& p = fit.Model.Rows[i];
    const TimingOutcome& o = fit.Rows[i];
    Write(out, CsvField(table.Observers[t.Observer]));
    Write(out, ',');
    Write(out, ContactNames[t.Contact]);
    Write(out, ',');
    Write(out, DateText(p.Day));
    Write(out, ',');
    Write(out, ContactClockText(t.Seconds, t.Decimals));
    WriteInstant(out, p.PredictedMjd, p.DayMjd, t.Decimals);
    WriteInstant(out, o.FittedMjd, p.DayMjd, t.Decimals);
    WriteNumber(out, o.Residual);
    WriteNumber(out, static_cast<long double>(p.Sensitivity) / IauSunParallax);
    Write(out, ',');
    Write(out, VerdictStatus(o, p));
    Write(out, '\n');
  }
}

}  // namespace campaign
