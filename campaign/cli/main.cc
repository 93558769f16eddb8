// transit-campaign: reduces a campaign of observers of a transit of Mercury
// or Venus to the parallax of the Sun and the astronomical unit: by least
// squares, every row's place of the planet at once, and pair by pair, every
// two observers at one instant, with transit's reduction.  A file of contact
// timings (its header names a contact column) is reduced by least squares
// against each site's contacts (campaign/timings/run.h).
//
// Everything is read and checked before anything is written: a fault in the
// input ends the run with exit status 1, nothing on standard output and no
// output file made or changed.  A bad row is no fault of the input: the
// reader sets it aside and the run goes on.  What the run passes over (an
// unknown column, a row set aside, in no pair or left out of the fit) is a
// warning on standard error, one line each, or one line for many of a kind
// (campaign/common/row_warning_lines.h).  A wrong command line ends it with status 2
// (toolkit/command_line.h).

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "campaign/cli/command_line.h"
#include "campaign/cli/heap_reuse.h"
#include "campaign/cli/output_files.h"
#include "campaign/cli/timing_program.h"
#include "campaign/common/result_json.h"
#include "campaign/common/set_aside_report.h"
#include "campaign/positions/fit.h"
#include "campaign/positions/fit_report.h"
#include "campaign/positions/instant_setups.h"
#include "campaign/positions/model.h"
#include "campaign/positions/pair_run.h"
#include "campaign/positions/position_result.h"
#include "campaign/positions/residual_csv.h"
#include "campaign/positions/residual_picture.h"
#include "campaign/positions/row_warnings.h"
#include "campaign/positions/svg_picture.h"
#include "campaign/positions/text_report.h"
#include "campaign/tables/observation_table.h"
#include "campaign/tables/timing_table.h"
#include "toolkit/command_line.h"
#include "toolkit/csv_reader.h"
#include "toolkit/input_file.h"
#include "toolkit/out_of_memory.h"
#include "toolkit/output_stream.h"
#include "toolkit/program_exit.h"

namespace campaign {
namespace {

void Complain(const std::string& message) { toolkit::Complain(ProgramName, message); }

[[noreturn]] void Fail(const std::string& message) { toolkit::Fail(ProgramName, message); }

CommandLine ReadCommandLine(int argc, char** argv) {
  CommandLine options;
  toolkit::CommandError error;
  toolkit::FollowCommandOutcome(ProgramName, ParseCommandLine(argc, argv, options, error), Usage,
                                error);
  return options;
}

toolkit::CsvTable ReadCsvInput(const std::string& path) {
  std::string text, error;
  if (!toolkit::ReadWholeFile(path, text, error)) Fail(toolkit::InputName(path) + ": " + error);
  toolkit::CsvTable csv;
  if (!toolkit::ParseCsv(text, csv, error))
    Fail(toolkit::LocatedMessage(toolkit::InputName(path), error));
  return csv;
}

// The reader's warnings: the rows set aside and the observers at two sites.
void WarnOfReading(const CommandLine& options, const ObservationTable& table) {
  const std::string name = toolkit::InputName(options.Observations);
  for (const std::string& line :
       ReaderWarningLines(table.SetAside, table.SiteWarnings, "--residuals")) {
    Complain(toolkit::LocatedMessage(name, line));
  }
}

ObservationTable ReadObservations(const CommandLine& options, const toolkit::CsvTable& csv) {
  const std::string& path = options.Observations;
  std::string error;
  ObservationTable table;
  if (!BuildObservationTable(csv, table, error)) {
    // A table whose only row is set aside says so in the failure alone.
    if (table.SetAside.size() > 1) WarnOfReading(options, table);
    Fail(toolkit::LocatedMessage(toolkit::InputName(path), error));
  }
  SetAsideOutsideTransit(RequestOf(options), table);
  // From the setup answers alone, each instant has its own place of the
  // planet to fit, and a table with no pair gives nothing.
  if (!options.SetupFile.empty() && !NeedPair(table, error)) {
    WarnOfReading(options, table);
    Fail(toolkit::LocatedMessage(toolkit::InputName(path), error));
  }
  return table;
}

// The least-squares fit of every row, and a warning for each row it, or
// the pairs, do not fully use; the reader's warnings first.
PositionFit FitAndWarn(const CommandLine& options, const ObservationTable& table,
                       const PositionModel& model) {
  toolkit::SetMemoryUse("the least-squares fit");
  const PositionFit fit = FitPositions(table, model);
  const std::string name = toolkit::InputName(options.Observations);
  for (const std::string& warning : table.Warnings)
    Complain(toolkit::LocatedMessage(name, warning));
  WarnOfReading(options, table);
  for (const std::string& warning : WarningLines(RowWarnings(table, model, fit), "--residuals")) {
    Complain(toolkit::LocatedMessage(name, warning));
  }
  return fit;
}

[[noreturn]] void FailWriting(OutputFiles& files, const std::string& message) {
  DiscardOutputFiles(files);
  Fail(message);
}

// What the report shows of the pairs: as asked, else each of them up to
// MostPairsListed and beyond it their statistics alone.
PairsShown ShownPairs(const CommandLine& options, std::size_t pairs) {
  if (options.Pairs) return *options.Pairs;
  return pairs <= MostPairsListed ? PairsShown::All : PairsShown::Summary;
}

// The note of statistics shown alone for the count of the pairs, once their
// memory is had.
void NoteSummarized(const CommandLine& options, std::size_t pairs) {
  Complain(toolkit::InputName(options.Observations) + ": " + std::to_string(pairs) +
           " pairs, more than " + std::to_string(MostPairsListed) +
           ": the report gives their statistics alone (--pairs all lists each one)");
}

// The pairs of the rows the fit used, into the report, the CSV and the
// picture's samples; their summary, or nothing when a write failed.
std::optional<CampaignSummary> ReducePairs(const ObservationTable& table,
                                           const std::vector<InstantSetup>& setups,
                                           const std::vector<bool>& fitted, PairsShown shown,
                                           CampaignOutputs& outputs, PairSums& sums) {
  toolkit::Write(*outputs.Text, '\n');
  outputs.EachPair = shown == PairsShown::All;
  if (!RunCampaign(table, setups, outputs, sums, fitted)) return std::nullopt;
  const CampaignSummary summary = Summarize(sums);
  WriteSummary(*outputs.Text,
               {.Pairs = sums.PairsFormed,
                .Times = table.Groups.size(),
                .Observers = table.Observers.size()},
               summary);
  return summary;
}

void CheckWritten(OutputFiles& files, const CommandLine& options) {
  if (files.HasCsv && files.Csv.Stream.Error != 0) {
    FailWriting(files, options.CsvFile + ": " + std::strerror(files.Csv.Stream.Error));
  }
  if (files.HasResiduals && files.Residuals.Stream.Error != 0) {
    FailWriting(files, options.ResidualsFile + ": " + std::strerror(files.Residuals.Stream.Error));
  }
}

// Main: the program, in the campaign's namespace.
int Main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // a closed pipe is a failed write, reported
  std::signal(SIGXFSZ, SIG_IGN);  // so is a file grown past the limit of its size
  toolkit::InstallOutOfMemoryHandler(ProgramName, RemovePendingFiles);
  KeepFreedMemory();
  const CommandLine options = ReadCommandLine(argc, argv);
  OutputFiles files;
  std::string error;
  if (!CheckOutputFiles(options, files, error)) Fail(error);
  const toolkit::CsvTable csv = ReadCsvInput(options.Observations);
  if (IsTimingTable(csv)) {
    if (!RunTimingCampaign(options, csv, files, Complain, error)) Fail(error);
    return EXIT_SUCCESS;
  }
  const ObservationTable table = ReadObservations(options, csv);
  const std::string name = toolkit::InputName(options.Observations);
  if (options.Pairs == PairsShown::None && files.HasCsv) {
    Fail(name + ": --csv is one row per pair, and --pairs none reduces no pair");
  }
  std::vector<InstantSetup> setups;
  std::optional<CampaignEphemeris> ephemeris;
  if (!LoadSetups(RequestOf(options), table, setups, ephemeris, error)) Fail(error);
  if (options.Pairs != PairsShown::None && !CampaignFits(table, error)) Fail(name + ": " + error);
  const PositionModel model =
      ephemeris ? ModelFromEphemeris(table, *ephemeris) : ModelFromSetups(table, setups);
  const PositionFit fit = FitAndWarn(options, table, model);
  const std::vector<bool> fitted = RowsFitted(fit);
  const std::size_t pairCount = PairCountOf(table, fitted);
  const PairsShown shown = ShownPairs(options, pairCount);

  PairSums sums;
  if (shown != PairsShown::None) StartPairs(table, sums);
  if (!options.Pairs && shown == PairsShown::Summary) NoteSummarized(options, pairCount);

  if (!OpenOutputFiles(files, error)) Fail(error);
  toolkit::OutputStream text{.Fd = STDOUT_FILENO, .Buffer = {}, .Error = 0};
  WriteFitReport(text, table, model, fit);
  WriteSetAsideReport(text, table.SetAside);
  if (files.HasResiduals) WriteResidualCsv(files.Residuals.Stream, table, model, fit);
  if (files.HasResidualSvg) WriteResidualSvg(files.ResidualSvg.Stream, table, fit);
  PictureSamples picture = StartPictureSamples(shown == PairsShown::None ? 0 : pairCount);
  CampaignOutputs outputs{.Text = &text,
                          .Csv = files.HasCsv ? &files.Csv.Stream : nullptr,
                          .Picture = files.HasSvg ? &picture : nullptr};
  std::optional<CampaignSummary> pairs;
  if (shown != PairsShown::None) {
    pairs = ReducePairs(table, setups, fitted, shown, outputs, sums);
  }
  CheckWritten(files, options);
  const bool written = shown == PairsShown::None || pairs;
  if (written && files.HasSvg) {
    WriteSvgPicture(files.Svg.Stream, picture, pairs ? *pairs : Summarize(sums), table, fitted);
  }
  if (written && files.HasJson) {
    WriteResultJson(files.Json.Stream,
                    PositionResult(name, table, model, fit, ephemeris, pairs,
                                   shown == PairsShown::All ? "all" : "summary"));
  }
  // Standard output is complete before an output file written through to it.
  if (!toolkit::FlushOutput(text)) {
    FailWriting(files, std::string("standard output: ") + std::strerror(text.Error));
  }
  if (!CommitOutputFiles(files, error)) Fail(error);
  if (close(STDOUT_FILENO) != 0) Fail(std::string("standard output: ") + std::strerror(errno));
  return EXIT_SUCCESS;
}

}  // namespace
}  // namespace campaign

int main(int argc, char** argv) { return campaign::Main(argc, argv); }
