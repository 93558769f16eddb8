// The command line of transit-server: init, which makes a campaign, and
// the serving of one.
#ifndef SERVER_COMMAND_LINE_H_
#define SERVER_COMMAND_LINE_H_

#include <optional>
#include <string>
#include <string_view>

#include "almanac/planet.h"
#include "server/campaign_rules.h"
#include "server/campaign_store.h"
#include "toolkit/command_line.h"

namespace server {

constexpr std::string_view ProgramName = "transit-server";

// The help text: both forms, the options and the exit statuses.
extern const std::string_view Usage;

// The defaults of serving.
constexpr std::string_view DefaultListen = "127.0.0.1:8080";
constexpr long DefaultRateLimit = 120;  // submissions per minute from one address
constexpr long MaxRateLimit = 1000000;

struct ServerCommand {
  bool Init = false;  // transit-server init ...
  std::string Database;
  // init
  std::string Date;
  std::optional<almanac::Planet> Body;
  CampaignKind Kind = CampaignKind::Timings;
  std::string Title;
  CampaignRules Rules;  // --sites, --positions-per-minute
  // serving
  std::string Host;  // of --listen
  int Port = 0;
  long RateLimit = DefaultRateLimit;  // 0: none
  std::string TrustedProxy;           // empty: none
};

// ParseCommandLine: the options, read by the toolkit's scanner.
// Given:    argc, argv as main receives them.
// Returned: command; the outcome; error, why the line is wrong.
// Notes:    init needs --db, --date, --kind and --title and takes --planet,
//           --sites open|approved and --positions-per-minute N (1 to
//           MaxPositionsPerMinute, positions only);
//           serving needs --db and takes --listen ADDRESS:PORT (an IPv4
//           address, a port from 0 to 65535), --rate-limit N (0 to
//           MaxRateLimit) and --trusted-proxy ADDRESS.
toolkit::CommandOutcome ParseCommandLine(int argc, const char* const* argv, ServerCommand& command,
                                         toolkit::CommandError& error);

}  // namespace server

#endif  // SERVER_COMMAND_LINE_H_
