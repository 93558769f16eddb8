/*
 * Runs a campaign of contact timings from parsed CSV. It refuses options that only fit other
 * inputs, builds the timing table, resolves the transit from --date, and warns about each unknown
 * column. The fit feeds both Halley's and Delisle's methods. Output files are opened only after
 * all computing is done. The report goes to standard output and optionally to CSV and SVG, and
 * standard output is flushed before the files are committed. Any failure after opening discards
 * the files.
 */
#include "campaign/timing_run.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "campaign/classical_timings.h"
#include "campaign/table_fields.h"
#include "campaign/timing_csv.h"
#include "campaign/timing_fit.h"
#include "campaign/timing_report.h"
#include "campaign/timing_svg.h"
#include "campaign/timing_table.h"
#include "campaign/transit_date.h"
#include "toolkit/input_file.h"
#include "toolkit/out_of_memory.h"
#include "toolkit/output_stream.h"
#include "toolkit/table_columns.h"

namespace {

// The timings read and checked, with the transit they are of.
bool ReadTimings(const CommandLine& options, const CsvTable& csv, TimingTable& table,
                 CivilDate& date, ResolvedRequest& resolved, std::string& error) {
  const std::string name = InputName(options.Observations);
  // Both option checks come before the table is built, so a wrong option is reported even for a
  // table that would fail.
  if (!options.SetupFile.empty()) {
    error = name +
            ": contact timings are reduced against the ephemeris's contacts: give --date, not "
            "--setup";
    return false;
  }
  if (!options.ResidualsFile.empty()) {
    error = name + ": a file of contact timings has its residuals in --csv, not --residuals";
    return false;
  }
  std::string why;
  // LocatedMessage puts the input's name before the table's own "LINE: ..." message.
  if (!BuildTimingTable(csv, table, why)) {
    error = LocatedMessage(name, why);
    return false;
  }
  return ReadTransitOfDate(options.Date, options.Body, date, resolved, error);
}

// Discards the output files first, so a failed run leaves none of them behind.
bool Fail(OutputFiles& files, const std::string& message, std::string& error) {
  DiscardOutputFiles(files);
  error = message;
  return false;
}

}  // namespace

bool RunTimingCampaign(const CommandLine& options, const CsvTable& csv, OutputFiles& files,
                       void (*warn)(const std::string&), std::string& error) {
  SetMemoryUse(InputName(options.Observations));
  TimingTable table;
  CivilDate date = {0, 0, 0};
  ResolvedRequest resolved;
  if (!ReadTimings(options, csv, table, date, resolved, error)) return false;
  for (const std::string& column : table.UnknownColumns) {
    warn(LocatedMessage(InputName(options.Observations),
                        UnknownColumnWarning(table.HeaderLine, column)));
  }
  SetMemoryUse("the timings");
  // The one fit is shared by both classical methods and by every writer below.
  const TimingFit fit = FitTimings(table, resolved.Event, date);
  const HalleyResult halley = HalleysMethod(table, fit);
  const std::array<DelisleResult, ContactCount> delisle = DelislesMethod(table, fit);

  if (!OpenOutputFiles(files, error)) return false;
  OutputStream text{.Fd = STDOUT_FILENO, .Buffer = {}, .Error = 0};
  WriteTimingReport(text, table, fit, halley, delisle);
  if (files.HasCsv) WriteTimingCsv(files.Csv.Stream, table, fit);
  if (files.HasSvg) WriteTimingSvg(files.Svg.Stream, table, fit);
  // A CSV write error is caught here, before standard output is flushed or any file is committed.
  if (files.HasCsv && files.Csv.Stream.Error != 0) {
    return Fail(files, options.CsvFile + ": " + std::strerror(files.Csv.Stream.Error), error);
  }
  // Standard output is complete before an output file written through to it.
  if (!FlushOutput(text)) {
    return Fail(files, std::string("standard output: ") + std::strerror(text.Error), error);
  }
  if (!CommitOutputFiles(files, error)) return false;
  // Closing standard output explicitly lets a write error reported only at close still fail the
  // run.
  if (close(STDOUT_FILENO) != 0) {
    error = std::string("standard output: ") + std::strerror(errno);
    return false;
  }
  return true;
}
