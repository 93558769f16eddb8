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
  const int writeErrno = errno;
  if (std::fclose(file) != 0 || !written) {
    why = std::strerror(written ? errno : writeErrno);
    return false;
  }
  return true;
}

// --svg: the picture of the one site's transit; false and error (the file
// and why) when there is none or it cannot be written.
bool WritePicture(const Request& request, const ResolvedRequest& resolved, CommandError& error) {
  const SiteArgument& site = request.Sites[0];
  const std::string what = "--svg " + request.SvgFile;
  if (!resolved.InTransit) {
    error = {what, "no transit of " + std::string(PlanetName(resolved.Body)) + " on that date"};
    return false;
  }
  const ContactGeometry geometry = MakeContactGeometry(resolved.Event);
  const SiteContacts contacts = FastSiteContacts(geometry, site.Value, 1.0);
  if (!contacts.Crosses) {
    error = {what, "the planet misses the Sun's disc from the site"};
    return false;
  }
  bool finite = true;
  const std::string svg =
      DiscPictureSvg(resolved.Event, site.Value, contacts,
                     site.LatitudeText + "," + site.LongitudeText, request.Zone, finite);
  std::string why;
  if (!finite) {
    error = {"a computed value", std::string(NotFiniteText) + "; nothing is written"};
    return false;
  }
  if (!WriteFile(request.SvgFile, svg, why)) {
    error = {request.SvgFile, why};
    return false;
  }
  return true;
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
    case Mode::Sites:
    case Mode::Almanac:
      break;
  }
  ResolvedRequest resolved;
  if (!ResolveRequest(request.Body, request.Date, request.Seconds, resolved)) {
    error = {"", NoTransitText(request.Date)};
    ok = false;
    return "";
  }
  if (!request.Answers) {
    if (!request.SvgFile.empty() && !WritePicture(request, resolved, error)) {
      ok = false;
      return "";
    }
    return TableText(request, resolved, finite);
  }
  for (const std::string& warning : AnswerWarnings(request, resolved)) {
    std::fprintf(stderr, "%s: %s\n", ProgramName, warning.c_str());
  }
  return AnswerText(request, resolved, finite);
}

// Why a site sees none of the transit, or empty when it sees some of it.
std::string UnseenWhy(const ContactGeometry& geometry, const ListedSite& site,
                      const SiteContacts& contacts) {
  if (!contacts.Crosses) return "the planet misses the Sun's disc from there";
  if (!SunUpDuringTransit(geometry, site.Where, contacts)) {
    return "the Sun stays below the horizon from contact I to IV";
  }
  return "";
}

// --sites: the CSV of every site's contacts, or the status of a failure.
int SitesRun(const Request& request) {
  InstallOutOfMemoryHandler(ProgramName, nullptr);
  ResolvedRequest resolved;
  if (!ResolveRequest(request.Body, request.Date, std::nullopt, resolved)) {
    Tell(NoTransitText(request.Date));
    return NoTransitFailure;
  }
  if (!resolved.InTransit) {
    return RefuseCommandLine(
        ProgramName, DateText(request.Date),
        "no transit of " + std::string(PlanetName(resolved.Body)) + " on that date");
  }
  const std::string name = InputName(request.SitesFile);
  std::string text, error;
  if (!ReadWholeFile(request.SitesFile, text, error)) return Report(name, error, InputFailure);
  CsvTable table;
  std::vector<ListedSite> sites;
  std::vector<std::string> warnings;
  if (!ParseCsv(text, table, error) || !ReadSiteList(table, sites, warnings, error)) {
    Tell(LocatedMessage(name, error));
    return InputFailure;
  }
  for (const std::string& warning : warnings) Tell(LocatedMessage(name, warning));
  SetMemoryUse("the contacts of the sites");
  const ContactGeometry geometry = MakeContactGeometry(resolved.Event);
  const SunDayGeometry sunDay = MakeSunDayGeometry(resolved.Event.Greatest);
  const bool zoneColumns =
      !request.Zone.empty() ||
      std::any_of(sites.begin(), sites.end(), [](const ListedSite& s) { return !s.Zone.empty(); });
  // The ephemeris first, on a comment line, which the project's CSV reader
  // skips (a name that begins with '#' is quoted, see CsvField).
  std::string output =
      "# Ephemeris: " + EphemerisName(InstantOfUtMjd(resolved.Event.Greatest).TtB) + "\n";
  output += SitesCsvHeader;
  if (zoneColumns) {
    output.pop_back();
    output += std::string(SitesCsvZoneColumns) + "\n";
  }
  bool finite = true;
  for (const ListedSite& site : sites) {
    const SiteContacts contacts = FastSiteContacts(geometry, site.Where, 1.0);
    const std::string why = UnseenWhy(geometry, site, contacts);
    if (why.empty()) {
      const SiteDay day = {
          SunRiseAndSet(sunDay, site.Where,
                        contacts.Events[static_cast<int>(SiteEventKind::Greatest)].UtMjd),
          site.Zone.empty() ? request.Zone : site.Zone};
      output += SiteCsvRows(site.Observer, contacts, day, zoneColumns, finite);
    } else {
      Tell(LocatedMessage(name, std::to_string(site.Line) + ": observer '" +
                                    ShownUtf8Excerpt(site.Observer) + "' sees no transit: " + why));
    }
  }
  if (!finite) {
    return Report("a computed value", std::string(NotFiniteText) + "; nothing is written",
                  OutputFailure);
  }
  return Write(output);
}

// Whether the request's dates lie within a JPL file given by the user;
// why names the file and its span.
bool WithinEphemeris(const Request& request, std::string& why) {
  const bool years = request.Kind == Mode::Transits;
  const CivilDate first = years ? CivilDate{request.FromYear, 1, 1} : request.Date;
  const CivilDate last = years ? CivilDate{request.ToYear, 12, 31} : request.Date;
  if (EphemerisCovers(InstantOf(first, 0.0).TtB) &&
      EphemerisCovers(InstantOf(last, SecondsPerDay).TtB)) {
    return true;
  }
  const std::string what =
      years ? std::to_string(request.FromYear) + " to " + std::to_string(request.ToYear)
            : DateText(request.Date);
  why = what + ": outside the ephemeris " + EphemerisFileName() + ", which spans " +
        EphemerisSpanText();
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  Request request;
  CommandError error;
  if (!ParseCommandLine(arguments, request, error)) {
    return RefuseCommandLine(ProgramName, error.What, error.Why);
  }
  if (request.Kind != Mode::Help && request.Kind != Mode::Version) {
    std::string why;
    const bool chosen = request.EphemerisFile.empty()
                            ? UseEphemerisOfEnvironment(why)
                            : UseEphemerisFile(request.EphemerisFile, why);
    if (!chosen) {
      Tell(why);
      return InputFailure;
    }
    if (!WithinEphemeris(request, why)) {
      Tell(why);
      return InputFailure;
    }
  }
  if (request.Kind == Mode::Sites) return SitesRun(request);
  bool ok = true, finite = true;
  const std::string text = Output(request, error, ok, finite);
  if (!ok) {
    Tell(error.What.empty() ? error.Why : error.What + ": " + error.Why);
    return NoTransitFailure;
  }
  if (!finite) {
    return Report("a computed value", std::string(NotFiniteText) + "; nothing is written",
                  OutputFailure);
  }
  return Write(text);
}
