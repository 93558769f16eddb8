#include "campaign/campaign_setup.h"

#include "campaign/input_file.h"

namespace {

bool LoadSetupFile(const std::string& path, std::size_t groups, std::vector<SetupValues>& setups,
                   std::string& error) {
  std::string text, reason;
  SunAnswers answers;
  SetupValues values;
  if (!ReadWholeFile(path, text, reason) || !SplitSunAnswers(text, answers, reason) ||
      !ReadSetupValues(answers, 1, values, reason)) {
    error = LocatedMessage(InputName(path), reason);
    return false;
  }
  setups.assign(groups, values);
  return true;
}

}  // namespace

bool LoadSetups(const CommandLine& options, const ObservationTable& table,
                std::vector<SetupValues>& setups, std::string& error) {
  if (!options.SetupFile.empty()) {
    return LoadSetupFile(options.SetupFile, table.Groups.size(), setups, error);
  }
  error = "--date: the almanac is not yet part of this build";
  return false;
}
