// transit-server: serves one campaign of observers of a transit over HTTP.
// `transit-server init` makes the campaign's database and prints the
// organiser's token once; `transit-server --db FILE` serves it until SIGTERM
// or SIGINT, after which the requests under way are finished and it exits 0.
// A failure writes "transit-server: what: why" on standard error and exits
// 1; a wrong command line exits 2 (toolkit/command_line.h).

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <pthread.h>
#include <unistd.h>

#include "almanac/transit_search.h"
#include "campaign/common/transit_date.h"
#include "campaign/tables/table_fields.h"
#include "server/campaign_store.h"
#include "server/command_line.h"
#include "server/database_lock.h"
#include "server/http_adapter.h"
#include "server/http_routes.h"
#include "server/page_catalog.h"
#include "server/secret_token.h"
#include "server/server_context.h"
#include "toolkit/clock_time.h"
#include "toolkit/command_line.h"
#include "toolkit/csv_reader.h"
#include "toolkit/output_stream.h"
#include "toolkit/program_exit.h"

namespace server {
namespace {

[[noreturn]] void Fail(const std::string& message) { toolkit::Fail(ProgramName, message); }

// Writes text on standard output, checked, and flushes it.
void WriteOut(std::string_view text) {
  toolkit::OutputStream out{.Fd = STDOUT_FILENO, .Buffer = {}, .Error = 0};
  toolkit::Write(out, text);
  if (!toolkit::FlushOutput(out)) Fail(std::string("standard output: ") + std::strerror(out.Error));
}

ServerCommand ReadCommandLine(int argc, char** argv) {
  ServerCommand command;
  toolkit::CommandError error;
  toolkit::FollowCommandOutcome(ProgramName, ParseCommandLine(argc, argv, command, error), Usage,
                                error);
  return command;
}

std::string PlanetWord(almanac::Planet planet) {
  return planet == almanac::Planet::Venus ? "venus" : "mercury";
}

// Makes the campaign; returns the exit status (a failure exits at once).
int RunInit(const ServerCommand& command) {
  // The title heads the export, which the campaign's reader reads whole.
  const std::string_view problem = toolkit::ValidUtf8(command.Title)
                                       ? campaign::NameProblem(command.Title)
                                       : "is not UTF-8 text";
  if (!problem.empty()) return toolkit::RefuseCommandLine(ProgramName, "--title", problem);
  almanac::CivilDate date{};
  almanac::ResolvedRequest resolved{};
  std::string error;
  if (!campaign::ReadTransitOfDate(command.Date, command.Body, date, resolved, error)) Fail(error);
  DatabaseLock lock;
  if (!TakeDatabaseLock(command.Database, lock, error)) Fail(error);
  CampaignStore store;
  if (!OpenStore(command.Database, true, store, error)) Fail(error);
  const std::string token = NewSecret();
  const CampaignRecord campaign{.Title = command.Title,
                                .Date = almanac::DateText(date),
                                .Planet = PlanetWord(resolved.Body),
                                .Kind = command.Kind,
                                .TokenHash = SecretHash(token)};
  const bool created =
      CreateCampaign(store, campaign, error) && WriteRules(store, command.Rules, error);
  CloseStore(store);
  ReleaseDatabaseLock(lock);
  if (!created) Fail(error);
  WriteOut("campaign: " + command.Title + "\ntoken: " + token + "\n");
  if (close(STDOUT_FILENO) != 0) Fail(std::string("standard output: ") + std::strerror(errno));
  return EXIT_SUCCESS;
}

// The transit in a sentence, in the language of the thread's page locale:
// the planet, the date, contacts I and IV.
std::string TransitText(const almanac::ResolvedRequest& transit, const almanac::CivilDate& day) {
  const auto at = [](double mjd) {
    almanac::CivilDate date{};
    int seconds = 0;
    almanac::UtDateAndSeconds(mjd, date, seconds);
    return almanac::DateText(date) + " " + toolkit::TimeOfDayText(seconds);
  };
  const std::string planet = transit.Body == almanac::Planet::Venus
                                 ? PageText("home.planet-venus")
                                 : PageText("home.planet-mercury");
  return PageText("home.transit", {{"planet", planet},
                                   {"date", almanac::DateText(day)},
                                   {"first", at(transit.Event.ContactI)},
                                   {"last", at(transit.Event.ContactIV)}});
}

// The campaign of the database, the transit it is of, and its result.
void OpenCampaign(const ServerCommand& command, ServerContext& context) {
  CampaignDesk& desk = context.Desk;
  std::string error;
  std::int64_t revision = 0;
  if (!OpenStore(command.Database, false, desk.Store, error) ||
      !ReadCampaign(desk.Store, desk.Campaign, error) || !CheckWritable(desk.Store, error) ||
      !ReadRules(desk.Store, desk.Rules, error) || !StoreRevision(desk.Store, revision, error)) {
    Fail(error);
  }
  desk.Revision = revision;
  almanac::Planet planet{};
  almanac::ParsePlanet(desk.Campaign.Planet, planet);
  desk.Transit.Kind = desk.Campaign.Kind;
  desk.Transit.Date = desk.Campaign.Date;
  if (!campaign::ReadTransitOfDate(desk.Campaign.Date, planet, desk.Transit.Day,
                                   desk.Transit.Transit, error)) {
    Fail(command.Database + ": " + error);
  }
  context.Geometry = almanac::MakeContactGeometry(desk.Transit.Transit.Event);
  if (!CheckPageCatalogs(error)) Fail(error);
  for (std::size_t language = 0; language < PageCatalogs().size(); ++language) {
    const PageLocale before = SetPageLocale({.Language = language, .Address = "/"});
    context.TransitTexts.push_back(TransitText(desk.Transit.Transit, desk.Transit.Day));
    SetPageLocale(before);
  }
  context.Limit.PerMinute = command.RateLimit;
  context.TrustedProxy = command.TrustedProxy;
  if (!OpenCommittedReader(context.Committed, command.Database, error)) Fail(error);
  if (!StartReducer(context.Reducer, desk.Campaign, command.Database, error)) Fail(error);
  StartViews(context.Views, desk.Campaign, context.Reducer);
}

// Waits for SIGTERM or SIGINT, which every thread blocks, and stops the
// server: it finishes the requests under way.
void StopOnSignal(HttpServer* server, sigset_t signals) {
  int signal = 0;
  while (sigwait(&signals, &signal) != 0) {
  }
  StopHttpServer(server);
}

// Run: the whole program, its exit status.
int Run(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // a closed connection is a failed write, handled
  const ServerCommand command = ReadCommandLine(argc, argv);
  if (!StartSecrets()) Fail("libsodium: cannot start");
  if (command.Init) return RunInit(command);

  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  // Held until the process ends: the next server on this database is
  // refused from the start.
  DatabaseLock lock;
  std::string error;
  if (!TakeDatabaseLock(command.Database, lock, error)) Fail(error);
  ServerContext context;
  OpenCampaign(command, context);
  const HttpService service = ServerService(context);
  HttpServer* http = NewHttpServer(service);
  const int port = BindHttpServer(http, command.Host, command.Port);
  if (port <= 0) {
    Fail("--listen " + command.Host + ":" + std::to_string(command.Port) + ": " +
         std::strerror(errno));
  }
  if (!ListenWithLargestBacklog(http)) {
    Fail("--listen " + command.Host + ":" + std::to_string(port) + ": " + std::strerror(errno));
  }
  const std::string address = "http://" + command.Host + ":" + std::to_string(port) + "/";
  if (!SayHolder(lock, HolderText(static_cast<long>(getpid()), address), error)) Fail(error);
  std::thread stopper(StopOnSignal, http, signals);
  WriteOut("transit-server: listening on " + address + "\n");
  if (!ServeHttp(http)) Fail("the server stopped: " + std::string(std::strerror(errno)));
  stopper.join();  // listening ends only by the signal it waits for
  FreeHttpServer(http);
  StopReducer(context.Reducer);
  StopViews(context.Views);
  CloseCommittedReader(context.Committed);
  CloseStore(context.Desk.Store);
  ReleaseDatabaseLock(lock);
  return EXIT_SUCCESS;
}

}  // namespace
}  // namespace server

int main(int argc, char** argv) { return server::Run(argc, argv); }
