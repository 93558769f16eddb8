// transit-campaign: reduces a campaign of observers of a transit of Mercury
// or Venus, every two observers at one instant a pair, with transit's
// reduction, to the parallax of the Sun and the astronomical unit.
//
// Everything is read and checked before anything is written: a fault in the
// input ends the run with exit status 1, nothing on standard output and no
// output file made or changed.  What the run passes over (a column it does
// not know) is a warning on standard error, one line each, and the run goes
// on.  A wrong command line ends it with status 2
// (toolkit/command_line.h).

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "campaign/campaign_run.h"
#include "campaign/campaign_setup.h"
#include "campaign/command_line.h"
#include "campaign/observation_table.h"
#include "campaign/output_files.h"
#include "campaign/output_stream.h"
#include "campaign/svg_picture.h"
#include "campaign/text_report.h"
#include "toolkit/command_line.h"
#include "toolkit/csv_reader.h"
#include "toolkit/input_file.h"
#include "toolkit/out_of_memory.h"

namespace {

constexpr int ExitFailure = 1;

// Writes "transit-campaign: message" and a line end to standard error.
void Complain(const std::string& message) {
  OutputStream err{.Fd = STDERR_FILENO, .Buffer = {}, .Error = 0};
  Write(err, ProgramName);
  Write(err, ": ");
  Write(err, message);
  Write(err, '\n');
  FlushOutput(err);
}

[[noreturn]] void Fail(const std::string& message) {
  Complain(message);
  std::exit(ExitFailure);
}

// Writes text on standard output and ends the program.
[[noreturn]] void WriteAndExit(std::string_view text) {
  OutputStream out{.Fd = STDOUT_FILENO, .Buffer = {}, .Error = 0};
  Write(out, text);
  if (!FlushOutput(out) || close(STDOUT_FILENO) != 0) {
    Fail(std::string("standard output: ") + std::strerror(out.Error != 0 ? out.Error : errno));
  }
  std::exit(EXIT_SUCCESS);
}

CommandLine ReadCommandLine(int argc, char** argv) {
  CommandLine options;
  CommandError error;
  switch (ParseCommandLine(argc, argv, options, error)) {
    case CommandOutcome::Run:
      break;
    case CommandOutcome::Help:
      WriteAndExit(Usage);
    case CommandOutcome::Version:
      WriteAndExit(VersionText(ProgramName));
    case CommandOutcome::Wrong:
      std::exit(RefuseCommandLine(ProgramName, error.What, error.Why));
  }
  return options;
}

// The observations, and a warning for each column passed over.  From the
// setup answers alone a table with no pair gives nothing.
ObservationTable ReadObservations(const CommandLine& options) {
  const std::string& path = options.Observations;
  std::string text, error;
  if (!ReadWholeFile(path, text, error)) Fail(InputName(path) + ": " + error);
  CsvTable csv;
  ObservationTable table;
  if (!ParseCsv(text, csv, error) || !BuildObservationTable(csv, table, error) ||
      (!options.SetupFile.empty() && !NeedPair(table, error))) {
    Fail(LocatedMessage(InputName(path), error));
  }
  for (const std::string& warning : table.Warnings)
    Complain(LocatedMessage(InputName(path), warning));
  return table;
}

[[noreturn]] void FailWriting(OutputFiles& files, const std::string& message) {
  DiscardOutputFiles(files);
  Fail(message);
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // a closed pipe is a failed write, reported
  std::signal(SIGXFSZ, SIG_IGN);  // so is a file grown past the limit of its size
  InstallOutOfMemoryHandler(ProgramName, RemovePendingFiles);
  const CommandLine options = ReadCommandLine(argc, argv);
  OutputFiles files;
  std::string error;
  if (!CheckOutputFiles(options, files, error)) Fail(error);
  const ObservationTable table = ReadObservations(options);
  std::vector<InstantSetup> setups;
  std::optional<CampaignEphemeris> ephemeris;
  if (!LoadSetups(options, table, setups, ephemeris, error)) Fail(error);
  if (!CampaignFits(table, error)) Fail(InputName(options.Observations) + ": " + error);

  if (!OpenOutputFiles(files, error)) Fail(error);
  OutputStream text{.Fd = STDOUT_FILENO, .Buffer = {}, .Error = 0};
  PictureSamples picture = StartPictureSamples(PairCount(table));
  CampaignOutputs outputs{.Text = &text,
                          .Csv = files.HasCsv ? &files.Csv.Stream : nullptr,
                          .Picture = files.HasSvg ? &picture : nullptr};
  PairSums sums;
  const bool written = RunCampaign(table, setups, outputs, sums);
  if (files.HasCsv && files.Csv.Stream.Error != 0) {
    FailWriting(files, options.CsvFile + ": " + std::strerror(files.Csv.Stream.Error));
  }
  if (written) {
    const CampaignCounts counts{.Pairs = PairCount(table),
                                .Times = table.Groups.size(),
                                .Observers = table.Observers.size()};
    const CampaignSummary summary = Summarize(sums);
    WriteSummary(text, counts, summary);
    if (files.HasSvg) WriteSvgPicture(files.Svg.Stream, picture, summary, table);
  }
  // Standard output is complete before an output file written through to it.
  if (!FlushOutput(text)) {
    FailWriting(files, std::string("standard output: ") + std::strerror(text.Error));
  }
  if (!CommitOutputFiles(files, error)) Fail(error);
  if (close(STDOUT_FILENO) != 0) Fail(std::string("standard output: ") + std::strerror(errno));
  return EXIT_SUCCESS;
}
