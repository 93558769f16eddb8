// transit-campaign run as a process in a scratch folder of its own, for the
// tests of the program (CAMPAIGN_BINARY, from the build).
#ifndef TESTS_CAMPAIGN_RUN_H_
#define TESTS_CAMPAIGN_RUN_H_

#include <string>
#include <vector>

#include "tests/process.h"

// A scratch folder for one test, removed with it.
struct Scratch {
  ScratchFolder Folder = MakeScratchFolder();
  ~Scratch() { RemoveScratchFolder(Folder); }
  std::string Path(const std::string& name) const { return Folder.Path + "/" + name; }
};

// RunCampaign: transit-campaign with the arguments and standard input, in
// the scratch folder.
inline RunResult RunCampaign(const Scratch& scratch, const std::vector<std::string>& arguments,
                             const std::string& input = "") {
  return RunProgram(
      CAMPAIGN_BINARY,
      {.Input = input, .Arguments = arguments, .WorkingDirectory = scratch.Folder.Path});
}

#endif  // TESTS_CAMPAIGN_RUN_H_
