/*
 * Turns argv into a ServerCommand for one of two forms, init or serving. ParseCommandLine clears
 * the command and has the toolkit scan the arguments against OptionRules. A leading "init" operand
 * chooses the form, and --db is required for both. It then hands off to ReadInit or ReadServe:
 * each first refuses the other form's options, then reads and checks its own into the command's
 * fields. Every failure goes through Wrong, so the first problem found is the only one reported.
 */
#include "server/command_line.h"

#include <arpa/inet.h>

#include <array>
#include <charconv>

#include "toolkit/command_line.h"

namespace server {

const std::string_view Usage =
    "Usage: transit-server init --db FILE --date YYYY-MM-DD [--planet mercury|venus]\n"
    "                           --kind timings|positions --title TEXT\n"
    "                           [--sites open|approved] [--positions-per-minute N]\n"
    "       transit-server --db FILE [--listen ADDRESS:PORT] [--rate-limit N]\n"
    "                      [--trusted-proxy ADDRESS]\n"
    "       transit-server -h | --help | --version\n"
    "\n"
    "Serves one campaign of observers of a transit of Mercury or Venus over HTTP:\n"
    "observers register their sites and submit contact timings or positions from a\n"
    "browser or through a JSON API, and the astronomical unit is reduced from all\n"
    "entries as they come, by transit-campaign's own reduction.\n"
    "\n"
    "init makes the campaign in a new database FILE and prints the organiser's\n"
    "secret token, once:\n"
    "  --db FILE               the SQLite database of the campaign\n"
    "  --date YYYY-MM-DD       the UT date of the transit\n"
    "  --planet mercury|venus  the planet (default: the one in transit that day)\n"
    "  --kind timings|positions  contact timings, or positions on the disc\n"
    "  --title TEXT            the campaign's title, shown on every page\n"
    "  --sites open|approved   whether a new site counts at once (default) or once\n"
    "                          the organiser approves it\n"
    "  --positions-per-minute N  the positions one site may give in a minute of UT\n"
    "                          (1 to 60, default 1; positions only)\n"
    "\n"
    "Serving:\n"
    "  --db FILE               the database made by init\n"
    "  --listen ADDRESS:PORT   where to listen (default 127.0.0.1:8080; port 0: any\n"
    "                          free port)\n"
    "  --rate-limit N          submissions per minute from one client address, in a\n"
    "                          burst of N at most (default 120; 0: no limit)\n"
    "  --trusted-proxy ADDRESS a reverse proxy at ADDRESS: its requests count under\n"
    "                          the last address of their X-Forwarded-For\n"
    "  -h, --help              this text\n"
    "  --version               the version\n"
    "\n"
    "Once listening, it writes \"transit-server: listening on http://ADDRESS:PORT/\";\n"
    "SIGTERM or SIGINT stops it after the requests under way.\n"
    "\n"
    "Exit status: 0 on success (and after SIGTERM or SIGINT); 1 for a database or\n"
    "date that will not do, or a failed read or write; 2 for a wrong command line.\n"
    "\n"
    "See man transit-server.\n";

namespace {

constexpr std::string_view InitCommand = "init";
// The top of ReadListen's port range; the bottom is 0, which Usage gives as any free port.
constexpr int MaxPort = 65535;

// Both forms share this one table, so the scanner accepts any of these options in either form;
// ReadInit and ReadServe then refuse the ones that belong to the other form.
constexpr std::array<toolkit::OptionRule, 10> OptionRules = {{
    {"--db", true, false},
    {"--date", true, false},
    {"--planet", true, false},
    {"--kind", true, false},
    {"--title", true, false},
    {"--listen", true, false},
    {"--rate-limit", true, false},
    {"--trusted-proxy", true, false},
    {"--sites", true, false},
    {"--positions-per-minute", true, false},
}};
// The options of each form, besides --db.
constexpr std::array<std::string_view, 6> InitOptions = {
    "--date", "--planet", "--kind", "--title", "--sites", "--positions-per-minute"};
// ReadInit refuses these, as ReadServe refuses InitOptions; an option added to OptionRules must
// also go in one of these lists, or the other form would silently accept it.
constexpr std::array<std::string_view, 3> ServeOptions = {"--listen", "--rate-limit",
                                                          "--trusted-proxy"};

// Fills error with the text at fault and the reason and returns Wrong, so a check can fail in one
// statement: return Wrong(...).
toolkit::CommandOutcome Wrong(toolkit::CommandError& error, std::string what, std::string why) {
  error = {std::move(what), std::move(why)};
  return toolkit::CommandOutcome::Wrong;
}

// True only if all of text is a base-10 integer from low to high: from_chars stops at the first
// non-digit, so the end check refuses "12x", and a leading '+' or blank fails. "65536" with high
// 65535 parses but fails the range and still leaves 65536 in value, so a caller must not rely on
// value after false.
bool ReadWhole(std::string_view text, long low, long high, long& value) {
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  return fault == std::errc() && end == text.data() + text.size() && !text.empty() &&
         value >= low && value <= high;
}

// Accepts only dotted IPv4 text as inet_pton reads it; host names and IPv6 are refused.
bool IsAddress(const std::string& text) {
  in_addr address{};
  return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

toolkit::CommandOutcome ReadListen(const std::string& text, ServerCommand& command,
                                   toolkit::CommandError& error) {
  const std::size_t colon = text.rfind(':');
  long port = 0;
  if (colon == std::string::npos || !IsAddress(text.substr(0, colon)) ||
      !ReadWhole(std::string_view(text).substr(colon + 1), 0, MaxPort, port)) {
    return Wrong(error, "--listen " + text, "not an IPv4 ADDRESS:PORT");
  }
  command.Host = text.substr(0, colon);
  command.Port = static_cast<int>(port);
  return toolkit::CommandOutcome::Run;
}

// The campaign's rules of init: --sites and --positions-per-minute.
toolkit::CommandOutcome ReadInitRules(const toolkit::ScannedCommand& scan, ServerCommand& command,
                                      toolkit::CommandError& error) {
  if (const toolkit::GivenOption* sites = toolkit::FindOption(scan, "--sites")) {
    if (sites->Value != "open" && sites->Value != "approved") {
      return Wrong(error, "--sites " + sites->Value, "not open or approved");
    }
    // Without --sites, Rules.Sites keeps the default of CampaignRules.
    command.Rules.Sites = sites->Value == "open" ? SiteAdmission::Open : SiteAdmission::Approved;
  }
  if (const toolkit::GivenOption* most = toolkit::FindOption(scan, "--positions-per-minute")) {
    // Depends on ReadInit having set command.Kind before calling this.
    if (command.Kind != CampaignKind::Positions) {
      return Wrong(error, "--positions-per-minute", "goes with --kind positions");
    }
    if (!ReadWhole(most->Value, 1, MaxPositionsPerMinute, command.Rules.PositionsPerMinute)) {
      return Wrong(error, "--positions-per-minute " + most->Value,
                   "not a whole number from 1 to " + std::to_string(MaxPositionsPerMinute));
    }
  }
  return toolkit::CommandOutcome::Run;
}

toolkit::CommandOutcome ReadInit(const toolkit::ScannedCommand& scan, ServerCommand& command,
                                 toolkit::CommandError& error) {
  // The serving options are refused first, so a line that mixes the forms is reported as such even
  // when init's required options are missing too.
  for (std::string_view name : ServeOptions) {
    if (toolkit::FindOption(scan, name) != nullptr)
      return Wrong(error, std::string(name), "goes without init");
  }
  // All three are checked before any value is read, so the FindOption(...)-> dereferences below
  // cannot meet a null.
  for (std::string_view name : {"--date", "--kind", "--title"}) {
    if (toolkit::FindOption(scan, name) == nullptr)
      return Wrong(error, std::string(name), "missing");
  }
  // The date is kept as text; its form is not checked here.
  command.Date = toolkit::FindOption(scan, "--date")->Value;
  command.Title = toolkit::FindOption(scan, "--title")->Value;
  const std::string& kind = toolkit::FindOption(scan, "--kind")->Value;
  if (kind != "timings" && kind != "positions") {
    return Wrong(error, "--kind " + kind, "not timings or positions");
  }
  command.Kind = kind == "timings" ? CampaignKind::Timings : CampaignKind::Positions;
  // Without --planet, Body is left empty.
  if (const toolkit::GivenOption* planet = toolkit::FindOption(scan, "--planet")) {
    almanac::Planet body{};
    if (!almanac::ParsePlanet(planet->Value, body)) {
      return Wrong(error, "--planet " + planet->Value, std::string(almanac::NotAPlanet));
    }
    command.Body = body;
  }
  // The rules come last because --positions-per-minute needs the Kind read above.
  return ReadInitRules(scan, command, error);
}

toolkit::CommandOutcome ReadServe(const toolkit::ScannedCommand& scan, ServerCommand& command,
                                  toolkit::CommandError& error) {
  for (std::string_view name : InitOptions) {
    if (toolkit::FindOption(scan, name) != nullptr)
      return Wrong(error, std::string(name), "goes with init");
  }
  const toolkit::GivenOption* listen = toolkit::FindOption(scan, "--listen");
  // The default goes through the same parser, so DefaultListen must itself be a valid IPv4
  // ADDRESS:PORT. ReadListen has already filled error, so this returns without overwriting it.
  if (ReadListen(listen != nullptr ? listen->Value : std::string(DefaultListen), command, error) ==
      toolkit::CommandOutcome::Wrong) {
    return toolkit::CommandOutcome::Wrong;
  }
  // Without --rate-limit, RateLimit stays DefaultRateLimit; 0 is allowed and means no limit.
  if (const toolkit::GivenOption* limit = toolkit::FindOption(scan, "--rate-limit")) {
    if (!ReadWhole(limit->Value, 0, MaxRateLimit, command.RateLimit)) {
      return Wrong(error, "--rate-limit " + limit->Value,
                   "not a whole number from 0 to " + std::to_string(MaxRateLimit));
    }
  }
  if (const toolkit::GivenOption* proxy = toolkit::FindOption(scan, "--trusted-proxy")) {
    if (!IsAddress(proxy->Value)) {
      return Wrong(error, "--trusted-proxy " + proxy->Value, "not an IPv4 address");
    }
    command.TrustedProxy = proxy->Value;
  }
  return toolkit::CommandOutcome::Run;
}

}  // namespace

toolkit::CommandOutcome ParseCommandLine(int argc, const char* const* argv, ServerCommand& command,
                                         toolkit::CommandError& error) {
  // Resetting the command applies the struct's defaults and clears anything left from an earlier
  // call with the same object.
  command = {};
  const toolkit::ScannedCommand scan = toolkit::ScanCommandLine(argc, argv, OptionRules);
  // Any outcome of the scan other than Run is passed up unchanged.
  if (const toolkit::CommandOutcome scanned = toolkit::OutcomeOfScan(scan, error);
      scanned != toolkit::CommandOutcome::Run) {
    return scanned;
  }
  std::size_t operand = 0;
  // Only a first operand of "init" chooses init. Any further operand, or any operand at all when
  // serving, is refused by name: "init extra" reports "extra".
  if (!scan.Operands.empty() && scan.Operands.front() == InitCommand) {
    command.Init = true;
    operand = 1;
  }
  if (scan.Operands.size() > operand) {
    return Wrong(error, scan.Operands[operand], std::string(toolkit::UnexpectedArgument));
  }
  const toolkit::GivenOption* db = toolkit::FindOption(scan, "--db");
  if (db == nullptr) return Wrong(error, "--db", "missing");
  command.Database = db->Value;
  return command.Init ? ReadInit(scan, command, error) : ReadServe(scan, command, error);
}

}  // namespace server
