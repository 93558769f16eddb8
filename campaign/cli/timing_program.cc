/*
 * Runs one timing campaign from start to finish. ReadTimings refuses the options that only a
 * positions table takes and reads the table into a TimingReduction, and FitTimingCampaign then
 * fits it. Only after that are the output files opened and the report, CSV, SVG and JSON written.
 * Warnings about unknown columns and set-aside rows go through the caller's warn callback, each
 * prefixed with the input's name. Once the files are open, a failure discards them through Fail;
 * on success standard output is flushed before the files are committed, then closed so that a late
 * write error is still reported.
 */
#include "campaign/cli/timing_program.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "campaign/common/result_json.h"
#include "campaign/common/set_aside_report.h"
#include "campaign/tables/table_fields.h"
#include "campaign/timings/report.h"
#include "campaign/timings/residual_csv.h"
#include "campaign/timings/run.h"
#include "campaign/timings/svg_picture.h"
#include "campaign/timings/timing_result.h"
#include "toolkit/input_file.h"
#include "toolkit/out_of_memory.h"
#include "toolkit/output_stream.h"
#include "toolkit/table_columns.h"

namespace campaign {

namespace {

// The options a table of timings refuses, then the timings read and
// checked, with the transit they are of.
bool ReadTimings(const CommandLine& options, const toolkit::CsvTable& csv,
                 TimingReduction& reduction, std::string& error) {
  const std::string name = toolkit::InputName(options.Observations);
  // Each refused option returns at once with its own message, so only the first of --setup,
  // --residuals and --residual-svg is reported, and the table is not read at all.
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
  if (!options.ResidualSvgFile.empty()) {
    error = name + ": a file of contact timings has its residuals in --svg, not --residual-svg";
    return false;
  }
  // RequestOf turns the command line into the request the library reads. The caller looks at
  // reduction.Table after a failure for its set-aside rows.
  return ReadTimingCampaign(RequestOf(options), csv, reduction, error);
}

// Used only after the output files are opened: it discards them before setting error and returning
// false.
bool Fail(OutputFiles& files, const std::string& message, std::string& error) {
  DiscardOutputFiles(files);
  error = message;
  return false;
}

}  // namespace

bool RunTimingCampaign(const CommandLine& options, const toolkit::CsvTable& csv, OutputFiles& files,
                       void (*warn)(const std::string&), std::string& error) {
  toolkit::SetMemoryUse(toolkit::InputName(options.Observations));
  TimingReduction reduction;
  const std::string name = toolkit::InputName(options.Observations);
  // Turns the set-aside rows and site warnings into lines that point at --csv, each prefixed with
  // the input's name by LocatedMessage.
  const auto warnOfReading = [&](const TimingTable& read) {
    for (const std::string& line : ReaderWarningLines(read.SetAside, read.SiteWarnings, "--csv"))
      warn(toolkit::LocatedMessage(name, line));
  };
  if (!ReadTimings(options, csv, reduction, error)) {
    // A table whose only row is set aside says so in the failure alone.
    if (reduction.Table.SetAside.size() > 1) warnOfReading(reduction.Table);
    return false;
  }
  const TimingTable& table = reduction.Table;
  for (const std::string& column : table.UnknownColumns) {
    warn(toolkit::LocatedMessage(name, toolkit::UnknownColumnWarning(table.HeaderLine, column)));
  }
  warnOfReading(table);
  FitTimingCampaign(reduction);
  const TimingFit& fit = reduction.Fit;

  // Files are opened only after reading and fitting succeed, so a fault of the input returns
  // before any output file exists.
  if (!OpenOutputFiles(files, error)) return false;
  toolkit::OutputStream text{.Fd = STDOUT_FILENO, .Buffer = {}, .Error = 0};
  WriteTimingReport(text, table, fit, reduction.Halley, reduction.Delisle);
  WriteSetAsideReport(text, table.SetAside);
  // The writers report into their stream's Error instead of returning a result; only the CSV
  // stream's error is checked below, before standard output is flushed.
  if (files.HasCsv) WriteTimingCsv(files.Csv.Stream, table, fit);
  if (files.HasSvg) WriteTimingSvg(files.Svg.Stream, table, fit);
  if (files.HasJson) {
    WriteResultJson(files.Json.Stream,
                    TimingResult(toolkit::InputName(options.Observations), reduction));
  }
  if (files.HasCsv && files.Csv.Stream.Error != 0) {
    return Fail(files, options.CsvFile + ": " + std::strerror(files.Csv.Stream.Error), error);
  }
  // Standard output is complete before an output file written through to it.
  if (!toolkit::FlushOutput(text)) {
    return Fail(files, std::string("standard output: ") + std::strerror(text.Error), error);
  }
  // Commit comes after the flush; when it fails, CommitOutputFiles has already set error.
  if (!CommitOutputFiles(files, error)) return false;
  // Standard output is closed here, not left to exit, so that an error from the final write-back
  // is returned to the caller instead of being lost.
  if (close(STDOUT_FILENO) != 0) {
    error = std::string("standard output: ") + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace campaign
