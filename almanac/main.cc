// transit-almanac: the setup answers of transit, and the planet's places on
// the solar disc, from the ERFA ephemeris; the list of transits.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "almanac/almanac_report.h"
#include "almanac/command_line.h"
#include "almanac/decimal_text.h"
#include "toolkit/command_line.h"

namespace {

constexpr char ProgramName[] = "transit-almanac";
constexpr int OutputFailure = 1;

int Report(const std::string& what, const std::string& why, int status) {
  std::fprintf(stderr, "%s: %s: %s\n", ProgramName, what.c_str(), why.c_str());
  return status;
}

// Writes the whole text to standard output and closes it.
int Write(const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  const int writeErrno = errno;
  if (std::fclose(stdout) != 0 || !written) {
    return Report("standard output", std::strerror(written ? errno : writeErrno), OutputFailure);
  }
  return 0;
}

// The text to write; ok false and error when the request has no answer;
// finite false when a value came out nan or infinite (the text is not to be
// written).
std::string Output(const Request& request, CommandError& error, bool& ok, bool& finite) {
  ok = true;
  finite = true;
  switch (request.Kind) {
    case Mode::Help:
      return UsageText;
    case Mode::Version:
      return VersionText(ProgramName);
    case Mode::Transits:
      return TransitsText(request.FromYear, request.ToYear, finite);
    case Mode::Almanac:
      break;
  }
  ResolvedRequest resolved;
  if (!ResolveRequest(request.Body, request.Date, request.Seconds, resolved)) {
    error = {DateText(request.Date), std::string(NoPlanetInTransit)};
    ok = false;
    return "";
  }
  return request.Answers ? AnswerText(request, resolved, finite)
                         : TableText(request, resolved, finite);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  Request request;
  CommandError error;
  if (!ParseCommandLine(arguments, request, error)) {
    return RefuseCommandLine(ProgramName, error.What, error.Why);
  }
  bool ok = true, finite = true;
  const std::string text = Output(request, error, ok, finite);
  if (!ok) return RefuseCommandLine(ProgramName, error.What, error.Why);
  if (!finite) {
    return Report("a computed value", std::string(NotFiniteText) + "; nothing is written",
                  OutputFailure);
  }
  return Write(text);
}
