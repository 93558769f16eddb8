// transit-almanac: the setup answers of transit, and the planet's places on
// the solar disc, from the ERFA ephemeris; the list of transits.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "almanac/almanac_report.h"
#include "almanac/answer_warnings.h"
#include "almanac/command_line.h"
#include "almanac/decimal_text.h"
#include "almanac/disc_picture.h"
#include "almanac/ephemeris.h"
#include "almanac/site_contacts.h"
#include "almanac/site_contacts_report.h"
#include "almanac/site_list.h"
#include "almanac/sun_rise_set.h"
#include "toolkit/command_line.h"
#include "toolkit/csv_reader.h"
#include "toolkit/input_file.h"
#include "toolkit/out_of_memory.h"
#include "toolkit/shown_text.h"

namespace {

constexpr char ProgramName[] = "transit-almanac";
constexpr int OutputFailure = 1;
constexpr int InputFailure = 1;
constexpr int NoTransitFailure = 1;

// Returns the status passed in, so a caller can report and exit in one statement.
int Report(const std::string& what, const std::string& why, int status) {
  std::fprintf(stderr, "%s: %s: %s\n", ProgramName, what.c_str(), why.c_str());
  return status;
}

// A message placed in the file of sites, "NAME:LINE: what".
void Tell(const std::string& located) {
  std::fprintf(stderr, "%s: %s\n", ProgramName, located.c_str());
}

// Writes the whole text to standard output and closes it.
int Write(const std::string& text) {
  // errno is saved right after fwrite because fclose may overwrite it. A short write reports
  // fwrite's errno, otherwise fclose's. Closing stdout catches buffered output that fails only
  // when flushed.
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  const int writeErrno = errno;
  if (std::fclose(stdout) != 0 || !written) {
    return Report("standard output", std::strerror(written ? errno : writeErrno), OutputFailure);
  }
  return 0;
}

// Writes the whole text to a file; false and why on a failure.
bool WriteFile(const std::string& path, const std::string& text, std::string& why) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    why = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Same error order as Write: a short write reports fwrite's errno, and a failed close reports
  // fclose's.
  const int writeErrno = errno;
  if (std::fclose(file) != 0 || !written) {
    why = std::strerror(written ? errno : writeErrno);
    return false;
  }
  return true;
}

// --svg: the picture of the one site's transit; false and error (the file
// and why) when there is none or it cannot be written.
bool WritePicture(const almanac::Request& request, const almanac::ResolvedRequest& resolved,
                  toolkit::CommandError& error) {
  // Only the first site is drawn; the picture shows one observer's view.
  const almanac::SiteArgument& site = request.Sites[0];
  const std::string what = "--svg " + request.SvgFile;
  // A date can resolve to an event without the planet being in transit then; no picture is drawn
  // for that case.
  if (!resolved.InTransit) {
    error = {what,
             "no transit of " + std::string(almanac::PlanetName(resolved.Body)) + " on that date"};
    return false;
  }
  const almanac::ContactGeometry geometry = almanac::MakeContactGeometry(resolved.Event);
  const almanac::SiteContacts contacts = almanac::FastSiteContacts(geometry, site.Value, 1.0);
  // A transit seen from the Earth's centre can still miss the disc from a given site, so it is
  // checked per site.
  if (!contacts.Crosses) {
    error = {what, "the planet misses the Sun's disc from the site"};
    return false;
  }
  bool finite = true;
  const std::string svg =
      almanac::DiscPictureSvg(resolved.Event, site.Value, contacts,
                              site.LatitudeText + "," + site.LongitudeText, request.Zone, finite);
  std::string why;
  // The non-finite check comes before WriteFile, so no picture holding nan or infinite numbers
  // reaches the disc.
  if (!finite) {
    error = {"a computed value", std::string(almanac::NotFiniteText) + "; nothing is written"};
    return false;
  }
  if (!WriteFile(request.SvgFile, svg, why)) {
    // The file's own name replaces "--svg ..." here, since the failure concerns the file.
    error = {request.SvgFile, why};
    return false;
  }
  return true;
}

// The text to write; ok false and error when the request has no answer;
// finite false when a value came out nan or infinite (the text is not to be
// written).
std::string Output(const almanac::Request& request, toolkit::CommandError& error, bool& ok,
                   bool& finite) {
  // Both flags are reset first, so a caller's earlier values never survive a successful call.
  ok = true;
  finite = true;
  // Help, Version and Transits need no resolved date; Sites and Almanac go on to resolve one.
  switch (request.Kind) {
    case almanac::Mode::Help:
      return almanac::UsageText;
    case almanac::Mode::Version:
      return toolkit::VersionText(ProgramName);
    case almanac::Mode::Transits:
      return almanac::TransitsText(request.FromYear, request.ToYear, finite);
    case almanac::Mode::Sites:
    case almanac::Mode::Almanac:
      break;
  }
  almanac::ResolvedRequest resolved;
  if (!almanac::ResolveRequest(request.Body, request.Date, request.Seconds, resolved)) {
    error = {"", almanac::NoTransitText(request.Date)};
    ok = false;
    return "";
  }
  // In table mode the picture is written first; if it fails, the caller gets no text and nothing
  // goes to standard output.
  if (!request.Answers) {
    if (!request.SvgFile.empty() && !WritePicture(request, resolved, error)) {
      ok = false;
      return "";
    }
    return almanac::TableText(request, resolved, finite);
  }
  // Warnings go to standard error at once, before the answer text is written to standard output.
  for (const std::string& warning : almanac::AnswerWarnings(request, resolved)) {
    std::fprintf(stderr, "%s: %s\n", ProgramName, warning.c_str());
  }
  return almanac::AnswerText(request, resolved, finite);
}

// Why a site sees none of the transit, or empty when it sees some of it.
std::string UnseenWhy(const almanac::ContactGeometry& geometry, const almanac::ListedSite& site,
                      const almanac::SiteContacts& contacts) {
  // The disc crossing is checked before the Sun's height, so a site that misses the disc is
  // reported as such, whatever the horizon.
  if (!contacts.Crosses) return "the planet misses the Sun's disc from there";
  if (!almanac::SunUpDuringTransit(geometry, site.Where, contacts)) {
    return "the Sun stays below the horizon from contact I to IV";
  }
  return "";
}

// --sites: the CSV of every site's contacts, or the status of a failure.
int SitesRun(const almanac::Request& request) {
  toolkit::InstallOutOfMemoryHandler(ProgramName, nullptr);
  almanac::ResolvedRequest resolved;
  // No time of day is passed; the transit is resolved from the date alone.
  if (!almanac::ResolveRequest(request.Body, request.Date, std::nullopt, resolved)) {
    Tell(almanac::NoTransitText(request.Date));
    return NoTransitFailure;
  }
  // A date with no transit is refused as a command-line error naming the date, not as an input
  // failure.
  if (!resolved.InTransit) {
    return toolkit::RefuseCommandLine(
        ProgramName, almanac::DateText(request.Date),
        "no transit of " + std::string(almanac::PlanetName(resolved.Body)) + " on that date");
  }
  const std::string name = toolkit::InputName(request.SitesFile);
  std::string text, error;
  if (!toolkit::ReadWholeFile(request.SitesFile, text, error))
    return Report(name, error, InputFailure);
  toolkit::CsvTable table;
  std::vector<almanac::ListedSite> sites;
  std::vector<std::string> warnings;
  // CSV syntax errors and site-list errors both come back in error and are located in the named
  // file. Warnings are told only after the whole list has been read.
  if (!toolkit::ParseCsv(text, table, error) ||
      !almanac::ReadSiteList(table, sites, warnings, error)) {
    Tell(toolkit::LocatedMessage(name, error));
    return InputFailure;
  }
  for (const std::string& warning : warnings) Tell(toolkit::LocatedMessage(name, warning));
  toolkit::SetMemoryUse("the contacts of the sites");
  const almanac::ContactGeometry geometry = almanac::MakeContactGeometry(resolved.Event);
  const almanac::SunDayGeometry sunDay = almanac::MakeSunDayGeometry(resolved.Event.Greatest);
  // The zone columns appear for every row when --zone is given or any one site has its own zone.
  // This keeps the CSV rectangular.
  const bool zoneColumns = !request.Zone.empty() || std::any_of(sites.begin(), sites.end(),
                                                                [](const almanac::ListedSite& s) {
                                                                  return !s.Zone.empty();
                                                                });
  // The ephemeris first, on a comment line, which the project's CSV reader
  // skips (a name that begins with '#' is quoted, see CsvField).
  std::string output =
      "# Ephemeris: " +
      almanac::EphemerisName(almanac::InstantOfUtMjd(resolved.Event.Greatest).TtB) + "\n";
  output += almanac::SitesCsvHeader;
  if (zoneColumns) {
    // Drops the header's final newline, so the zone columns extend the same header line.
    output.pop_back();
    output += std::string(almanac::SitesCsvZoneColumns) + "\n";
  }
  bool finite = true;
  for (const almanac::ListedSite& site : sites) {
    // Each site is computed on its own from the shared geometry, so one unseen site does not stop
    // the others.
    const almanac::SiteContacts contacts = almanac::FastSiteContacts(geometry, site.Where, 1.0);
    const std::string why = UnseenWhy(geometry, site, contacts);
    if (why.empty()) {
      // The sunrise and sunset are those around the site's moment of greatest transit. A site's
      // own zone overrides the request's.
      const almanac::SiteDay day = {
          almanac::SunRiseAndSet(
              sunDay, site.Where,
              contacts.Events[static_cast<int>(almanac::SiteEventKind::Greatest)].UtMjd),
          site.Zone.empty() ? request.Zone : site.Zone};
      output += almanac::SiteCsvRows(site.Observer, contacts, day, zoneColumns, finite);
    } else {
      // A site that sees nothing is told on standard error with its line in the file, and gets no
      // rows.
      Tell(toolkit::LocatedMessage(name, std::to_string(site.Line) + ": observer '" +
                                             toolkit::ShownUtf8Excerpt(site.Observer) +
                                             "' sees no transit: " + why));
    }
  }
  // Any nan or infinite value suppresses the whole output, the header and the comment line
  // included.
  if (!finite) {
    return Report("a computed value", std::string(almanac::NotFiniteText) + "; nothing is written",
                  OutputFailure);
  }
  return Write(output);
}

// Whether the request's dates lie within a JPL file given by the user;
// why names the file and its span.
bool WithinEphemeris(const almanac::Request& request, std::string& why) {
  // Transits mode checks whole years, from the start of January 1 of the first to the end of
  // December 31 of the last. The other modes check the one date's day.
  const bool years = request.Kind == almanac::Mode::Transits;
  const almanac::CivilDate first =
      years ? almanac::CivilDate{request.FromYear, 1, 1} : request.Date;
  const almanac::CivilDate last = years ? almanac::CivilDate{request.ToYear, 12, 31} : request.Date;
  // Both ends must lie inside the ephemeris; a range is not checked in between.
  if (almanac::EphemerisCovers(almanac::InstantOf(first, 0.0).TtB) &&
      almanac::EphemerisCovers(almanac::InstantOf(last, almanac::SecondsPerDay).TtB)) {
    return true;
  }
  const std::string what =
      years ? std::to_string(request.FromYear) + " to " + std::to_string(request.ToYear)
            : almanac::DateText(request.Date);
  why = what + ": outside the ephemeris " + almanac::EphemerisFileName() + ", which spans " +
        almanac::EphemerisSpanText();
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Skips argv[0]; the guard keeps an argc of zero from starting past the end.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  almanac::Request request;
  toolkit::CommandError error;
  if (!almanac::ParseCommandLine(arguments, request, error)) {
    return toolkit::RefuseCommandLine(ProgramName, error.What, error.Why);
  }
  // Help and Version need no ephemeris, so a missing or bad one never stops them.
  if (request.Kind != almanac::Mode::Help && request.Kind != almanac::Mode::Version) {
    std::string why;
    // A file named on the command line takes precedence over the environment's choice.
    const bool chosen = request.EphemerisFile.empty()
                            ? almanac::UseEphemerisOfEnvironment(why)
                            : almanac::UseEphemerisFile(request.EphemerisFile, why);
    if (!chosen) {
      Tell(why);
      return InputFailure;
    }
    if (!WithinEphemeris(request, why)) {
      Tell(why);
      return InputFailure;
    }
  }
  // Sites mode writes its own output and returns its own status.
  if (request.Kind == almanac::Mode::Sites) return SitesRun(request);
  bool ok = true, finite = true;
  const std::string text = Output(request, error, ok, finite);
  if (!ok) {
    // An error with no What, such as the no-transit message, is told as the reason alone.
    Tell(error.What.empty() ? error.Why : error.What + ": " + error.Why);
    return NoTransitFailure;
  }
  if (!finite) {
    return Report("a computed value", std::string(almanac::NotFiniteText) + "; nothing is written",
                  OutputFailure);
  }
  return Write(text);
}
