// The load on transit-server of a campaign's busiest hour: many observers
// posting their timings at once over the loopback while others watch the
// result page and the JSON result.  It measures what the clients see: the
// entries answered, how many of them the export holds afterwards, the
// throughput of the submissions and the 50th and 99th percentile latency of
// a submission, of /result and of /api/result.  Run by bench/server.sh,
// which makes the campaign and starts the server; it judges nothing.
//
//   server_load PORT TOKEN TIMINGS_CSV [ENTRIES [POSTERS [READERS]]]
//
// TIMINGS_CSV: tests/data/campaign-2004-venus-timings.csv, whose rows are
// taken in turn, each observer renamed per pass so that every entry is new.
// Every client opens a connection per request, as browsers that come and go.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/http_client.h"

namespace {

constexpr int DefaultEntries = 10000;
constexpr int DefaultPosters = 50;
constexpr int DefaultReaders = 10;
// Bounds on the run, whatever the server does.
constexpr auto MostRunTime = std::chrono::minutes(10);
constexpr auto MostCatchUpTime = std::chrono::minutes(3);
constexpr int MostReadsPerReader = 100000;
const char* const CampaignDate = "2004-06-08";

using Clock = std::chrono::steady_clock;

struct Timing {
  std::string Observer, Latitude, Longitude, Height, Contact, Time;
};

struct Options {
  int Port = 0;
  std::string Token, TimingsFile;
  int Entries = DefaultEntries, Posters = DefaultPosters, Readers = DefaultReaders;
};

// What the clients measured, each latency in milliseconds.
struct Measures {
  std::mutex Lock;
  std::vector<double> Submission, ResultPage, ApiResult;
  std::set<std::string> Answered;  // the entries that got their 201, as EntryKey gives them
  int Refused = 0;                 // answered otherwise, or not at all
};

[[noreturn]] void Fail(const std::string& what, const std::string& why) {
  std::fprintf(stderr, "server_load: %s: %s\n", what.c_str(), why.c_str());
  std::exit(1);
}

bool ParseCount(const char* text, int& count) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || value < 0 || value > 1000000) return false;
  count = static_cast<int>(value);
  return true;
}

Options ParseOptions(int argc, char** argv) {
  if (argc < 4 || argc > 7)
    Fail("usage", "server_load PORT TOKEN TIMINGS_CSV [ENTRIES [POSTERS [READERS]]]");
  Options options;
  options.Token = argv[2];
  options.TimingsFile = argv[3];
  if (!ParseCount(argv[1], options.Port)) Fail(argv[1], "not a port");
  int* counts[] = {&options.Entries, &options.Posters, &options.Readers};
  for (int i = 4; i < argc; ++i)
    if (!ParseCount(argv[i], *counts[i - 4])) Fail(argv[i], "not a count");
  if (options.Posters < 1) Fail(argv[5], "no client would post");
  return options;
}

// The rows of the simulated campaign; its header names the columns
// observer, latitude, longitude, height, contact, time, and one more.
std::vector<Timing> ReadTimings(const std::string& path) {
  std::ifstream file(path);
  if (!file) Fail(path, "cannot be read");
  std::vector<Timing> timings;
  bool header = true;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> field;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) field.push_back(cell);
    if (header) {
      if (field.size() < 6 || field[0] != "observer" || field[5] != "time")
        Fail(path, "not a campaign of timings with its columns in the expected order");
      header = false;
    } else if (field.size() >= 6) {
      timings.push_back({field[0], field[1], field[2], field[3], field[4], field[5]});
    }
  }
  if (file.bad() || timings.empty()) Fail(path, "holds no timings");
  return timings;
}

// An entry's identity in the campaign: its observer and its contact.
std::string EntryKey(const std::string& observer, const std::string& contact) {
  return observer + '\n' + contact;
}

// The site of an entry's observer, as the API registers it.
std::string SiteJson(const std::string& observer, const Timing& t) {
  return "{\"observer\": \"" + observer + "\", \"latitude\": " + t.Latitude +
         ", \"longitude\": " + t.Longitude + ", \"height\": " + t.Height + "}";
}

// The observer of entry n: its row's, renamed by n's pass.
std::string ObserverOf(const std::vector<Timing>& timings, int n) {
  return "Load " + std::to_string(n / timings.size()) + " " + timings[n % timings.size()].Observer;
}

std::string EntryJson(const std::string& observer, const Timing& t) {
  return "{\"observer\": \"" + observer + "\", \"latitude\": " + t.Latitude +
         ", \"longitude\": " + t.Longitude + ", \"height\": " + t.Height + ", \"contact\": \"" +
         t.Contact + "\", \"date\": \"" + CampaignDate + "\", \"time\": \"" + t.Time + "\"}";
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A poster: entries first, first + stride, ... of the campaign's entries;
// entry n is row n modulo the rows, its observer renamed by n's pass.
void Post(const Options& options, const std::vector<Timing>& timings,
          const std::map<std::string, std::string>& keys, int first, Clock::time_point deadline,
          Measures& measures) {
  std::vector<double> latencies;
  std::vector<std::string> answered;
  int refused = 0;
  for (int n = first; n < options.Entries && Clock::now() < deadline; n += options.Posters) {
    const Timing& t = timings[n % timings.size()];
    const std::string observer = ObserverOf(timings, n);
    const auto key = keys.find(observer);
    const Clock::time_point start = Clock::now();
    const HttpAnswer result =
        PostJson(options.Port, "/api/entries", EntryJson(observer, t),
                 {{"Authorization", "Bearer " + (key != keys.end() ? key->second : "")}});
    latencies.push_back(MillisecondsSince(start));
    if (result.Status == 201) {
      answered.push_back(EntryKey(observer, t.Contact));
    } else {
      ++refused;
      if (refused == 1)
        std::fprintf(stderr, "server_load: %s: %s\n", observer.c_str(),
                     result.Status != 0
                         ? (std::to_string(result.Status) + " " + result.Body).c_str()
                         : result.Error.c_str());
    }
  }
  std::lock_guard<std::mutex> hold(measures.Lock);
  measures.Submission.insert(measures.Submission.end(), latencies.begin(), latencies.end());
  measures.Answered.insert(answered.begin(), answered.end());
  measures.Refused += refused;
}

// A reader: /result and /api/result in turn while the posters post.
void Read(const Options& options, const std::atomic<bool>& posting, Measures& measures) {
  std::vector<double> page, api;
  for (int k = 0; k < MostReadsPerReader && posting.load(); ++k) {
    const bool isPage = k % 2 == 0;
    const Clock::time_point start = Clock::now();
    const HttpAnswer result = Get(options.Port, isPage ? "/result" : "/api/result");
    (isPage ? page : api).push_back(MillisecondsSince(start));
    if (result.Status != 200) Fail(isPage ? "/result" : "/api/result", "no 200");
  }
  std::lock_guard<std::mutex> hold(measures.Lock);
  measures.ResultPage.insert(measures.ResultPage.end(), page.begin(), page.end());
  measures.ApiResult.insert(measures.ApiResult.end(), api.begin(), api.end());
}

// A number of a flat JSON answer, as "revision": 123 (-1 when missing).
double JsonNumber(const std::string& body, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  const std::size_t at = body.find(key);
  if (at == std::string::npos) return -1;
  return std::strtod(body.c_str() + at + key.size(), nullptr);
}

// A string of a flat JSON answer without escapes, as "line": "..." ("" when
// missing or not a string).
std::string JsonString(const std::string& body, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  std::size_t at = body.find(key);
  if (at == std::string::npos) return "";
  at = body.find_first_not_of(' ', at + key.size());
  if (at == std::string::npos || body[at] != '"') return "";
  return body.substr(at + 1, body.find('"', at + 1) - at - 1);
}

std::string GetOrFail(int port, const std::string& path,
                      const std::map<std::string, std::string>& headers = {}) {
  const HttpAnswer result = Get(port, path, headers);
  if (result.Status == 0) Fail(path, result.Error);
  if (result.Status != 200) Fail(path, "answered " + std::to_string(result.Status));
  return result.Body;
}

// Waits (bounded) until the live result reduces every entry answered (and
// any the benchmark did not post: it starts with an empty campaign); returns
// the result's body.
std::string CaughtUpResult(int port, std::size_t answered, double& seconds) {
  const Clock::time_point start = Clock::now();
  for (;;) {
    const std::string result = GetOrFail(port, "/api/result");
    if (JsonNumber(result, "entries") >= static_cast<double>(answered)) {
      seconds = MillisecondsSince(start) / 1000;
      return result;
    }
    if (Clock::now() - start > MostCatchUpTime) Fail("/api/result", "never caught up");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The fields of a CSV line whose fields hold no quote, quoted or not.
std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == ',') {
      fields.emplace_back();
    } else if (c != '"' && c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

// The entries of the export, as EntryKey gives them.
std::set<std::string> ExportedEntries(int port, const std::string& token) {
  const std::string csv =
      GetOrFail(port, "/api/export.csv", {{"Authorization", "Bearer " + token}});
  std::set<std::string> entries;
  std::istringstream lines(csv);
  std::size_t observer = 0, contact = 0;
  bool header = true;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = CsvFields(line);
    if (header) {
      observer = std::find(fields.begin(), fields.end(), "observer") - fields.begin();
      contact = std::find(fields.begin(), fields.end(), "contact") - fields.begin();
      if (observer == fields.size() || contact == fields.size())
        Fail("/api/export.csv", "no columns observer and contact");
      header = false;
    } else if (fields.size() > std::max(observer, contact)) {
      entries.insert(EntryKey(fields[observer], fields[contact]));
    }
  }
  return entries;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t rank = static_cast<std::size_t>(p / 100 * (values.size() - 1) + 0.5);
  return values[rank];
}

void PrintLatency(const char* what, const std::vector<double>& values) {
  std::printf("  %-22s %7zu requests, p50 %8.2f ms, p99 %8.2f ms\n", what, values.size(),
              Percentile(values, 50), Percentile(values, 99));
}

// Registers the site of every observer of the entries before the timed
// posting (an entry needs its site's key), the observers shared out among
// the posters' threads; the keys by observer.
std::map<std::string, std::string> RegisterSites(const Options& options,
                                                 const std::vector<Timing>& timings) {
  std::map<std::string, const Timing*> sites;
  for (int n = 0; n < options.Entries; ++n) {
    sites.emplace(ObserverOf(timings, n), &timings[n % timings.size()]);
  }
  const std::vector<std::pair<std::string, const Timing*>> all(sites.begin(), sites.end());
  std::map<std::string, std::string> keys;
  std::mutex lock;
  std::vector<std::thread> threads;
  for (int p = 0; p < options.Posters; ++p) {
    threads.emplace_back([&, p] {
      for (std::size_t i = p; i < all.size(); i += options.Posters) {
        const HttpAnswer answer =
            PostJson(options.Port, "/api/sites", SiteJson(all[i].first, *all[i].second));
        const std::string mark = "\"key\": \"";
        const std::size_t at = answer.Body.find(mark);
        if (answer.Status != 201 || at == std::string::npos) continue;
        std::lock_guard<std::mutex> hold(lock);
        keys[all[i].first] = answer.Body.substr(at + mark.size(), 43);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  return keys;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  const std::vector<Timing> timings = ReadTimings(options.TimingsFile);
  const std::map<std::string, std::string> keys = RegisterSites(options, timings);
  Measures measures;
  std::atomic<bool> posting{true};
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = start + MostRunTime;

  std::vector<std::thread> readers, posters;
  for (int r = 0; r < options.Readers; ++r)
    readers.emplace_back(Read, std::cref(options), std::cref(posting), std::ref(measures));
  for (int p = 0; p < options.Posters; ++p)
    posters.emplace_back(Post, std::cref(options), std::cref(timings), std::cref(keys), p, deadline,
                         std::ref(measures));
  for (std::thread& poster : posters) poster.join();
  const double postSeconds = MillisecondsSince(start) / 1000;
  posting = false;
  for (std::thread& reader : readers) reader.join();

  double catchUp = 0;
  const std::string result = CaughtUpResult(options.Port, measures.Answered.size(), catchUp);
  const std::set<std::string> exported = ExportedEntries(options.Port, options.Token);
  std::size_t found = 0;
  for (const std::string& entry : measures.Answered) found += exported.count(entry);

  std::printf("transit-server under load: %d entries posted by %d clients, %d clients reading\n",
              options.Entries, options.Posters, options.Readers);
  std::printf("  entries answered 201       %zu (refused or unanswered: %d)\n",
              measures.Answered.size(), measures.Refused);
  std::printf("  found in the export        %zu (lost: %zu)\n", found,
              measures.Answered.size() - found);
  std::printf("  throughput                 %.0f entries/s (%.2f s in all)\n",
              measures.Submission.size() / postSeconds, postSeconds);
  PrintLatency("submission", measures.Submission);
  PrintLatency("/result", measures.ResultPage);
  PrintLatency("/api/result", measures.ApiResult);
  std::printf("  the result caught up       %.2f s after the last submission\n", catchUp);
  std::printf("  /result then              %zu bytes\n", GetOrFail(options.Port, "/result").size());
  std::printf("  %s (%.0f entries reduced)\n", JsonString(result, "line").c_str(),
              JsonNumber(result, "entries"));
  return measures.Answered.size() == found ? 0 : 1;
}
