// Runs a program as a process for the tests: arguments, standard input from
// bytes, standard output and error captured, the exit status.
#ifndef CAMPAIGN_PROGRAM_RUN_H_
#define CAMPAIGN_PROGRAM_RUN_H_

#include <string>
#include <vector>

struct ProgramResult {
  std::string Out;
  std::string Err;
  int ExitStatus = -1;  // -1 when the process did not exit by itself
};

// RunProgram: runs binary with arguments in folder, standard input holding
// input, and waits for it.
ProgramResult RunProgram(const std::string& binary, const std::vector<std::string>& arguments,
                         const std::string& input, const std::string& folder);

// A fresh empty folder for one test, and its removal.
std::string MakeScratchFolder();
void RemoveScratchFolder(const std::string& folder);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

#endif  // CAMPAIGN_PROGRAM_RUN_H_
