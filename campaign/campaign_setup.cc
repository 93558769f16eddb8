#include "campaign/campaign_setup.h"

#include <algorithm>
#include <array>

#include "almanac/setup_answers.h"
#include "almanac/transit_search.h"
#include "campaign/input_file.h"
#include "toolkit/shown_text.h"

namespace {

bool LoadSetupFile(const std::string& path, std::size_t groups, std::vector<SunSetup>& setups,
                   std::string& error) {
  std::string text, reason;
  SunAnswers answers;
  SunSetup values;
  if (!ReadWholeFile(path, text, reason) || !SplitSunAnswers(text, answers, reason) ||
      !ReadSetupValues(answers, 1, values, reason)) {
    error = LocatedMessage(InputName(path), reason);
    return false;
  }
  setups.assign(groups, values);
  return true;
}

// The planet named by --planet, or the one in transit on the date.
bool ChoosePlanet(const CommandLine& options, const CivilDate& date, Planet& planet,
                  std::string& error) {
  if (options.Planet == "mercury") {
    planet = Planet::Mercury;
  } else if (options.Planet == "venus") {
    planet = Planet::Venus;
  } else if (!TransitingPlanet(date, planet)) {
    error = "--date " + options.Date +
            ": neither Mercury nor Venus is in transit that day; name the planet with --planet";
    return false;
  }
  return true;
}

// The almanac's answers for each time, read as a file of answers is read.
bool ComputeSetups(const CommandLine& options, const ObservationTable& table,
                   std::vector<SunSetup>& setups, std::string& error) {
  CivilDate date{};
  if (!ParseDate(options.Date, date) || date.Year < FirstSearchYear || date.Year > LastSearchYear) {
    error = "--date: \"" + ShownUtf8Excerpt(options.Date) + "\" is not a date YYYY-MM-DD from " +
            std::to_string(FirstSearchYear) + " to " + std::to_string(LastSearchYear);
    return false;
  }
  Planet planet{};
  if (!ChoosePlanet(options, date, planet, error)) return false;
  setups.clear();
  for (const TimeGroup& group : table.Groups) {
    const std::array<std::string, SunAnswerCount> lines =
        SetupAnswerLines(planet, date, group.SecondsOfDay);
    SunAnswers answers;
    std::copy(lines.begin(), lines.end(), answers.begin());
    SunSetup setup;
    std::string reason;
    if (!ReadSetupValues(answers, 1, setup, reason)) {
      error = "the almanac at " + group.Time + ": " + reason;
      return false;
    }
    setups.push_back(setup);
  }
  return true;
}

}  // namespace

bool LoadSetups(const CommandLine& options, const ObservationTable& table,
                std::vector<SunSetup>& setups, std::string& error) {
  if (!options.SetupFile.empty()) {
    return LoadSetupFile(options.SetupFile, table.Groups.size(), setups, error);
  }
  return ComputeSetups(options, table, setups, error);
}
