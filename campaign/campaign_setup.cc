/*
 * Fills one set of setup values per time group of the observation table, by one of two routes.
 * With a setup file, it reads the file once and copies its values to every group. Otherwise it
 * reads the --date and picks the planet, then asks the almanac for each group's time. Those
 * answers go through the same ReadSetupValues as a file's would. Each route stops at the first
 * failure, leaving a message in error and returning false.
 */
#include "campaign/campaign_setup.h"

#include <algorithm>
#include <array>
#include <optional>

#include "almanac/decimal_text.h"
#include "almanac/request_resolution.h"
#include "almanac/setup_answers.h"
#include "campaign/input_file.h"

namespace {

bool LoadSetupFile(const std::string& path, std::size_t groups, std::vector<InstantSetup>& setups,
                   std::string& error) {
  std::string text, reason;
  SetupAnswers answers;
  InstantSetup values;
  // The three steps run in order and stop at the first failure, so reason holds the cause from the
  // step that failed.
  if (!ReadWholeFile(path, text, reason) || !SplitSetupAnswers(text, answers, reason) ||
      !ReadSetupValues(answers, 1, values, reason)) {
    error = LocatedMessage(InputName(path), reason);
    return false;
  }
  // Every group gets a copy of the one set of values; with no groups, setups ends empty.
  setups.assign(groups, values);
  return true;
}

// The planet named by --planet, or the one in transit on the date.
bool ChoosePlanet(const CommandLine& options, const CivilDate& date, Planet& planet,
                  std::string& error) {
  ResolvedRequest resolved;
  if (!ResolveRequest(options.Body, date, std::nullopt, resolved)) {
    // Whatever made the resolution fail, the message names only the date.
    error = DateText(date) + ": " + std::string(NoPlanetInTransit);
    return false;
  }
  planet = resolved.Body;
  return true;
}

// The almanac's answers for each time, read as a file of answers is read.
bool ComputeSetups(const CommandLine& options, const ObservationTable& table,
                   std::vector<InstantSetup>& setups, std::string& error) {
  CivilDate date{};
  std::string why;
  if (!ReadTransitDate(options.Date, date, why)) {
    error = "--date " + options.Date + ": " + why;
    return false;
  }
  Planet planet{};
  if (!ChoosePlanet(options, date, planet, error)) return false;
  // Cleared first, so setups ends with exactly one entry per group, in the table's order.
  setups.clear();
  for (const TimeGroup& group : table.Groups) {
    bool finite = true;
    const std::array<std::string, InstantAnswerCount> lines =
        SetupAnswerLines(planet, date, group.SecondsOfDay, finite);
    SetupAnswers answers;
    std::copy(lines.begin(), lines.end(), answers.begin());
    InstantSetup setup;
    // Preset so that a non-finite answer has a message; ReadSetupValues may replace it with its
    // own reason.
    std::string reason = "a value is " + std::string(NotFiniteText);
    // A non-finite almanac value skips the read altogether and keeps the preset reason.
    if (!finite || !ReadSetupValues(answers, 1, setup, reason)) {
      error = "the almanac at " + group.Time + ": " + reason;
      return false;
    }
    setups.push_back(setup);
  }
  return true;
}

}  // namespace

bool LoadSetups(const CommandLine& options, const ObservationTable& table,
                std::vector<InstantSetup>& setups, std::string& error) {
  // A non-empty --setup wins; the command line allows only one of --setup and --date.
  if (!options.SetupFile.empty()) {
    return LoadSetupFile(options.SetupFile, table.Groups.size(), setups, error);
  }
  return ComputeSetups(options, table, setups, error);
}
