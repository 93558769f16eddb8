// Nothing the server has answered is lost: rounds of client threads posting
// distinct timings while the server is killed with SIGKILL at a random
// moment, then started again on the same database, which must hold every
// entry that got its 201 or 200, each whole, and nothing that was not
// asked for.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/process.h"
#include "tests/server_process.h"
#include "tests/site_keys.h"

namespace TRANSIT_TEST_FILE {

constexpr int Rounds = 5;
constexpr int Clients = 6;
// A bound on one client's posts in one round, should the kill not come.
constexpr int MostPostsPerClient = 400;
// The kill comes this long after the first answers of a round, at random.
constexpr int LeastKillDelayMs = 20;
constexpr int MostKillDelayMs = 600;
// Every so many posts a client sends its previous entry again, which must
// be answered 200 with the same id.
constexpr int RepeatEvery = 7;
const char* const CampaignDate = "2004-06-08";
// How many lost entries a failure names.
constexpr int MostNamed = 5;

// A site's timing from the simulated campaign, as posted.
struct Timing {
  std::string Latitude, Longitude, Height, Contact, Time;
};

// One posted entry and what came back.
struct Posted {
  std::string Observer;
  Timing Fields;
  int Status = 0;  // 0: no answer (the server was killed meanwhile)
  long Id = -1;
};

// The rows of tests/data's noise-free campaign of 2004: every one a
// contact with the Sun at least 5 degrees high.
std::vector<Timing> SimulatedTimings() {
  std::istringstream text(ReadFile(TRANSIT_TEST_DATA "/campaign-2004-venus-timings.csv"));
  std::vector<Timing> timings;
  std::string line;
  bool header = true;
  while (std::getline(text, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      EXPECT_EQ(line, "observer,latitude,longitude,height,contact,time,sign_slip_s");
      header = false;
      continue;
    }
    std::vector<std::string> field;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) field.push_back(cell);
    if (field.size() == 7) timings.push_back({field[1], field[2], field[3], field[4], field[5]});
  }
  EXPECT_GT(timings.size(), 500u);
  return timings;
}

std::string EntryJson(const std::string& observer, const Timing& t) {
  return "{\"observer\": \"" + observer + "\", \"latitude\": " + t.Latitude +
         ", \"longitude\": " + t.Longitude + ", \"height\": " + t.Height + ", \"contact\": \"" +
         t.Contact + "\", \"date\": \"" + CampaignDate + "\", \"time\": \"" + t.Time + "\"}";
}

long IdOf(const std::string& body) {
  std::smatch match;
  if (!std::regex_search(body, match, std::regex(R"re(^\{"id": ?(\d+)[,}])re"))) return -1;
  return std::stol(match[1]);
}

// Everything the clients of all rounds posted, under one lock.
struct Ledger {
  std::mutex Lock;
  std::vector<Posted> Entries;
};

// A client: posts its own entries until a post gets no answer.
void RunClient(int port, int round, int client, const std::vector<Timing>& timings,
               std::atomic<int>& answered, Ledger& ledger) {
  std::vector<Posted> mine;
  SiteKeys keys;  // each entry's observer is a site of its own, registered first
  for (int k = 0; k < MostPostsPerClient; ++k) {
    Posted post;
    const bool repeat = k % RepeatEvery == RepeatEvery - 1 && !mine.empty();
    if (repeat) {
      post = mine.back();
    } else {
      post.Observer = "Round " + std::to_string(round) + " client " + std::to_string(client) +
                      " entry " + std::to_string(k);
      post.Fields = timings[(round * 7919 + client * 631 + k) % timings.size()];
    }
    const HttpAnswer answer = PostWithSite(port, keys, EntryJson(post.Observer, post.Fields));
    if (answer.Status == 0) {
      // Killed meanwhile: this one may or may not be in the database.
      if (!repeat) mine.push_back(post);
      break;
    }
    const int expected = repeat ? 200 : 201;
    EXPECT_EQ(answer.Status, expected) << post.Observer << ": " << answer.Body;
    const long id = IdOf(answer.Body);
    EXPECT_GE(id, 0) << answer.Body;
    if (repeat) {
      EXPECT_EQ(id, post.Id) << post.Observer << ": a second id";
    }
    post.Status = answer.Status;
    post.Id = id;
    if (!repeat) mine.push_back(post);
    answered.fetch_add(1);
  }
  std::lock_guard<std::mutex> hold(ledger.Lock);
  ledger.Entries.insert(ledger.Entries.end(), mine.begin(), mine.end());
}

// One entry of GET /api/entries: its id, observer and status.
struct Listed {
  long Id;
  std::string Observer, Status;
};

std::vector<Listed> ListedEntries(int port, long& revision) {
  const HttpAnswer answer = Get(port, "/api/entries");
  EXPECT_EQ(answer.Status, 200) << answer.Error;
  std::vector<Listed> listed;
  // The names posted here hold neither quotes nor braces, so each entry is
  // the text between one pair of braces.
  const std::regex object(R"re(\{[^{}]*\})re");
  const std::regex id(R"re("id": ?(\d+))re"), observer(R"re("observer": ?"([^"]*)")re"),
      status(R"re("status": ?"([^"]*)")re");
  for (auto it = std::sregex_iterator(answer.Body.begin(), answer.Body.end(), object);
       it != std::sregex_iterator(); ++it) {
    const std::string entry = it->str();
    std::smatch i, o, s;
    const bool whole = std::regex_search(entry, i, id) && std::regex_search(entry, o, observer) &&
                       std::regex_search(entry, s, status);
    EXPECT_TRUE(whole) << "an entry without its id, observer or status: " << entry;
    if (whole) listed.push_back({std::stol(i[1]), o[1], s[1]});
  }
  std::smatch r;
  EXPECT_TRUE(std::regex_search(answer.Body, r, std::regex(R"re("revision": ?(\d+)\}\s*$)re")))
      << answer.Body.substr(answer.Body.size() > 200 ? answer.Body.size() - 200 : 0);
  revision = r.empty() ? -1 : std::stol(r[1]);
  return listed;
}

// The fields of one CSV line, quoted or not (RFC 4180: a quote in a
// quoted field doubled); the names posted here hold no line end.
std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// The export's rows by observer, each the row's fields by the header's
// names.
std::map<std::string, std::map<std::string, std::string>> ExportedRows(int port,
                                                                       const std::string& token) {
  const HttpAnswer answer = Get(port, "/api/export.csv", {{"Authorization", "Bearer " + token}});
  EXPECT_EQ(answer.Status, 200) << answer.Body;
  std::istringstream text(answer.Body);
  std::vector<std::string> names;
  std::map<std::string, std::map<std::string, std::string>> rows;
  for (std::string line; std::getline(text, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> cells = CsvFields(line);
    if (names.empty()) {
      names = cells;
      continue;
    }
    EXPECT_EQ(cells.size(), names.size()) << "a row of the export: " << line;
    std::map<std::string, std::string> row;
    for (std::size_t c = 0; c < cells.size() && c < names.size(); ++c) row[names[c]] = cells[c];
    rows[row["observer"]] = row;
  }
  return rows;
}

// The same number, written either way (the export may write 16.570 as 16.57).
bool SameNumber(const std::string& exported, const std::string& posted) {
  char* end = nullptr;
  const double a = std::strtod(exported.c_str(), &end);
  if (exported.empty() || *end != '\0') return false;
  return a == std::strtod(posted.c_str(), nullptr);
}

// The same UT of the day, hh:mm:ss with or without a fraction, written
// either way.
bool SameClock(const std::string& exported, const std::string& posted) {
  const auto seconds = [](const std::string& clock) {
    int h = 0, m = 0;
    double s = -1;
    if (std::sscanf(clock.c_str(), "%2d:%2d:%lf", &h, &m, &s) != 3) return -1.0;
    return h * 3600.0 + m * 60.0 + s;
  };
  return seconds(exported) >= 0 && seconds(exported) == seconds(posted);
}

// SQLite's own check of the file, read alone while the server runs.
std::string IntegrityCheck(const std::string& db) {
  sqlite3* handle = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(handle, 10000);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    } else {
      verdict = sqlite3_errmsg(handle);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(handle);
  return verdict;
}

// A number of /api/result's answer, as "revision": 12 (-1 when missing).
long ResultNumber(const std::string& body, const std::string& name) {
  std::smatch match;
  if (!std::regex_search(body, match, std::regex("\"" + name + "\": ?(\\d+)"))) return -1;
  return std::stol(match[1]);
}

// Waits (bounded) until the live result, which the entries' list is of,
// includes every change committed.
void WaitForResult(int port) {
  const auto deadline = std::chrono::steady_clock::now() + ServerWait;
  for (;;) {
    const HttpAnswer answer = Get(port, "/api/result");
    const long revision = ResultNumber(answer.Body, "revision");
    if (revision >= 0 && revision == ResultNumber(answer.Body, "database_revision")) return;
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the result never caught up: " << answer.Body;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// After a restart: every answered entry is listed under its id, active and
// whole in the export; everything listed was posted, once.
void CheckNothingLost(int port, const std::string& token, const std::vector<Posted>& posted) {
  WaitForResult(port);
  long revision = -1;
  const std::vector<Listed> listed = ListedEntries(port, revision);
  std::map<std::string, const Posted*> byName;
  for (const Posted& post : posted) byName[post.Observer] = &post;
  std::map<long, const Listed*> byId;
  std::set<std::string> names;
  for (const Listed& entry : listed) {
    EXPECT_TRUE(byId.emplace(entry.Id, &entry).second) << "id " << entry.Id << " twice";
    EXPECT_TRUE(names.insert(entry.Observer).second) << entry.Observer << " twice";
    EXPECT_TRUE(byName.count(entry.Observer)) << "never posted: " << entry.Observer;
    EXPECT_NE(entry.Status, "withdrawn") << entry.Observer;
  }
  EXPECT_GE(revision, static_cast<long>(listed.size()));

  const auto rows = ExportedRows(port, token);
  EXPECT_EQ(rows.size(), listed.size()) << "the export and the list disagree";
  int answered = 0, lost = 0;
  for (const Posted& post : posted) {
    if (post.Status == 0) continue;
    ++answered;
    const auto entry = byId.find(post.Id);
    if (entry == byId.end()) {
      // The first few by name; the count says the rest.
      if (++lost <= MostNamed)
        ADD_FAILURE() << "lost: " << post.Observer << ", answered " << post.Status << " with id "
                      << post.Id;
      continue;
    }
    EXPECT_EQ(entry->second->Observer, post.Observer) << "id " << post.Id;
  }
  EXPECT_EQ(lost, 0) << "answered entries lost, of " << answered;
  for (const auto& [name, row] : rows) {
    const auto post = byName.find(name);
    if (post == byName.end()) {
      ADD_FAILURE() << "exported but never posted: " << name;
      continue;
    }
    const Timing& t = post->second->Fields;
    EXPECT_TRUE(SameNumber(row.at("latitude"), t.Latitude)) << name << ": " << row.at("latitude");
    EXPECT_TRUE(SameNumber(row.at("longitude"), t.Longitude)) << name;
    EXPECT_TRUE(SameNumber(row.at("height"), t.Height)) << name;
    EXPECT_EQ(row.at("contact"), t.Contact) << name;
    EXPECT_TRUE(SameClock(row.at("time"), t.Time)) << name << ": " << row.at("time");
    EXPECT_EQ(row.count("date") ? row.at("date") : CampaignDate, CampaignDate) << name;
  }
  std::printf("  %zu entries listed, %d answered before the kills\n", listed.size(), answered);
}

TEST(ServerDurability, NoAnsweredEntryIsLostToKillMinus9) {
  const ScratchFolder folder = MakeScratchFolder();
  const std::string db = folder.Path + "/campaign.db";
  const RunResult init = RunProgram(
      SERVER_BINARY, {.Arguments = {"init", "--db", db, "--date", CampaignDate, "--planet", "venus",
                                    "--kind", "timings", "--title", "Durability"}});
  ASSERT_EQ(init.ExitStatus, 0) << init.Err;
  const std::string tokenLine = init.Out.substr(init.Out.find("token: "));
  const std::string token = tokenLine.substr(7, tokenLine.find('\n') - 7);
  ASSERT_EQ(token.size(), 43u) << init.Out;

  const std::vector<Timing> timings = SimulatedTimings();
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killDelay(LeastKillDelayMs, MostKillDelayMs);
  Ledger ledger;

  for (int round = 0; round < Rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ServerProcess server;
    // Off: the clients post from one address far faster than a person does.
    ASSERT_TRUE(StartServer(SERVER_BINARY, db, {"--rate-limit", "0"}, folder.Path, server));
    if (round > 0) CheckNothingLost(server.Port, token, ledger.Entries);

    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < Clients; ++c)
      clients.emplace_back(RunClient, server.Port, round, c, std::cref(timings), std::ref(answered),
                           std::ref(ledger));
    // Kill once the clients are under way, at a random moment after that.
    const auto deadline = std::chrono::steady_clock::now() + ServerWait;
    while (answered.load() < Clients && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(killDelay(random)));
    const ServerEnd end = KillServer(server);
    for (std::thread& client : clients) client.join();
    EXPECT_EQ(end.Signal, SIGKILL) << ServerErrors(server);
    EXPECT_GE(answered.load(), Clients) << "too few answers before the kill";
  }

  ServerProcess server;
  ASSERT_TRUE(StartServer(SERVER_BINARY, db, {}, folder.Path, server));
  CheckNothingLost(server.Port, token, ledger.Entries);
  EXPECT_EQ(IntegrityCheck(db), "ok");
  const ServerEnd end = StopServer(server);
  EXPECT_EQ(end.ExitStatus, 0) << ServerErrors(server);
  RemoveScratchFolder(folder);
}

}  // namespace TRANSIT_TEST_FILE
