// The scorecard of transit-campaign on school campaigns: every campaign of
// tests/crowd_campaign_test.cc (tests/data/crowd-*, each kind of mistake
// alone and mixed, with and without an uncertainty column) reduced by the
// program, and two tables on standard output:
// - per kind of mistake: the gross rows injected, caught with the right
//   name, caught with another name, missed; and the clean rows of its
//   campaigns, with how many were rejected all the same;
// - per campaign: the exit status, the astronomical unit and its error, and
//   how many errors it lies from the IAU value.
// With a kind's name (as in the first table: MinuteTypo, Mixed/DayOff,
// Clean...), it lists on standard error each row of that kind the program
// did not name right (for Clean: each clean row rejected), with its status,
// to see what the program made of it.
// It judges nothing (the tests do) and exits 0 unless it cannot run.
//   crowd_scorecard TRANSIT_CAMPAIGN DATA_FOLDER [KIND]  (see crowd_scorecard.sh)

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/crowd_mistakes.h"

namespace {

using namespace crowd_mistakes;

bool ReadAll(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return true;
}

bool WriteAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct Outcome {
  int Exit = -1;
  std::string Out, Err, Rows;
};

// The program on one campaign's rows, in the folder work.
bool Reduce(const std::string& program, const std::string& work, const std::string& date,
            const std::string& input, bool positions, Outcome& outcome) {
  const std::string in = work + "/campaign.csv", rows = work + "/rows.csv";
  const std::string out = work + "/out.txt", err = work + "/err.txt";
  std::remove(rows.c_str());
  if (!WriteAll(in, input)) return false;
  const std::string command = Quoted(program) + " --date " + date + " " + Quoted(in) +
                              (positions ? " --residuals " : " --csv ") + Quoted(rows) + " > " +
                              Quoted(out) + " 2> " + Quoted(err);
  const int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status)) return false;
  outcome.Exit = WEXITSTATUS(status);
  outcome.Rows.clear();
  ReadAll(rows, outcome.Rows);
  return ReadAll(out, outcome.Out) && ReadAll(err, outcome.Err);
}

struct Line {
  std::string Campaign, Kind;
  bool Uncertainty = false;
  int Exit = -1;
  bool Found = false;
  double Au = 0.0, Error = 0.0;
};

// Lists the rows of the kind shown (a name of the first table without the
// file: "MinuteTypo", "Mixed/DayOff", "Clean") that were not named right.
void ListDisagreeing(const std::vector<Verdict>& verdicts, Mistake campaignKind,
                     const std::string& shown, const std::string& what) {
  for (const Verdict& v : verdicts) {
    const Row& row = *v.Of;
    const Mistake k = row.Kind == Mistake::None ? campaignKind : row.Kind;
    const std::string mix = campaignKind == Mistake::Mixed && k != Mistake::Mixed ? "Mixed/" : "";
    if (mix + NamingOf(k).Name != shown) continue;
    bool wrong = false;
    if (row.Kind == Mistake::None) {
      wrong = !v.Used;
    } else if (row.Kind == Mistake::Repeated) {
      wrong = !v.Named;
    } else if (row.Gross) {
      wrong = v.Used || v.Status.empty() || !v.Named;
    }
    if (!wrong) continue;
    std::fprintf(stderr, "%s: %s: %s\n", what.c_str(), Joined(row.Fields).c_str(),
                 v.Status.empty() ? "(no row)" : v.Status.c_str());
  }
}

void PrintKinds(const std::map<std::string, Tally>& kinds, const std::vector<std::string>& order) {
  std::printf("%-40s %8s %8s %8s %8s %8s %10s\n", "kind", "injected", "named", "other", "missed",
              "clean", "rejected");
  for (const std::string& name : order) {
    const auto found = kinds.find(name);
    if (found == kinds.end()) continue;
    const Tally& t = found->second;
    std::printf("%-40s %8d %8d %8d %8d %8d %10d\n", name.c_str(), t.Injected, t.RightName,
                t.OtherName, t.Missed, t.Clean, t.FalselyRejected);
  }
}

void PrintCampaigns(const std::vector<Line>& lines) {
  std::printf("\n%-24s %-26s %-7s %4s %8s %8s %8s\n", "campaign", "kind", "column", "exit", "AU RE",
              "+/- RE", "errors");
  for (const Line& l : lines) {
    if (!l.Found) {
      std::printf("%-24s %-26s %-7s %4d %8s %8s %8s\n", l.Campaign.c_str(), l.Kind.c_str(),
                  l.Uncertainty ? "yes" : "no", l.Exit, "-", "-", "-");
      continue;
    }
    const double errors = l.Error > 0.0 ? (l.Au - IauAuEarthRadii) / l.Error : INFINITY;
    std::printf("%-24s %-26s %-7s %4d %8.0f %8.0f %+8.2f\n", l.Campaign.c_str(), l.Kind.c_str(),
                l.Uncertainty ? "yes" : "no", l.Exit, l.Au, l.Error, errors);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: crowd_scorecard TRANSIT_CAMPAIGN DATA_FOLDER [KIND]\n");
    return 2;
  }
  const std::string program = argv[1], data = argv[2], shown = argc == 4 ? argv[3] : "";
  char folder[] = "/tmp/crowd-scorecard.XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    std::perror("crowd_scorecard: mkdtemp");
    return 1;
  }
  const std::string work = folder;
  std::map<std::string, Tally> kinds;
  std::vector<std::string> order;
  std::vector<Line> lines;
  for (bool positions : {false, true}) {
    for (Mistake kind : positions ? PositionKinds : TimingKinds) {
      for (std::size_t c = 0; c < std::size(Campaigns); ++c) {
        if (positions && !Campaigns[c].Positions) continue;
        std::string text;
        const std::string path =
            data + "/crowd-" + Campaigns[c].Name + (positions ? "-positions.csv" : "-timings.csv");
        if (!ReadAll(path, text)) {
          std::fprintf(stderr, "crowd_scorecard: %s: cannot read\n", path.c_str());
          return 1;
        }
        for (bool uncertainty : {true, false}) {
          if (!uncertainty && WithColumnOnly(kind)) continue;
          const Drawn drawn = positions ? DrawPositions(text, c, kind, uncertainty)
                                        : DrawTimings(text, c, kind, uncertainty);
          Outcome outcome;
          if (!Reduce(program, work, Campaigns[c].Date, drawn.Text(), positions, outcome)) {
            std::fprintf(stderr, "crowd_scorecard: %s: the run failed\n", program.c_str());
            return 1;
          }
          const std::string file = positions ? " positions" : " timings";
          const std::vector<Verdict> verdicts =
              Verdicts(drawn, outcome.Rows, outcome.Err, positions);
          if (!shown.empty()) {
            ListDisagreeing(verdicts, kind, shown,
                            Campaigns[c].Name + file + (uncertainty ? ", with" : ", without"));
          }
          for (const auto& [k, t] : Count(verdicts, kind)) {
            // The rows of a mix are counted apart from those of a kind alone.
            const std::string mix = kind == Mistake::Mixed && k != Mistake::Mixed ? "Mixed/" : "";
            const std::string name = mix + NamingOf(k).Name + file;
            if (!kinds.count(name)) order.push_back(name);
            Tally& sum = kinds[name];
            sum.Injected += t.Injected;
            sum.RightName += t.RightName;
            sum.OtherName += t.OtherName;
            sum.Missed += t.Missed;
            sum.Clean += t.Clean;
            sum.FalselyRejected += t.FalselyRejected;
          }
          Line line{Campaigns[c].Name + file, NamingOf(kind).Name, uncertainty, outcome.Exit};
          std::string first;
          line.Found = outcome.Exit == 0 &&
                       FirstAstronomicalUnit(outcome.Out, line.Au, line.Error, first) == 1;
          lines.push_back(line);
        }
      }
    }
  }
  for (const char* name : {"campaign.csv", "rows.csv", "out.txt", "err.txt"}) {
    std::remove((work + "/" + name).c_str());
  }
  std::remove(work.c_str());
  std::printf(
      "Gross rows per kind (a repeated line is named on standard error); clean rows of the "
      "kind's campaigns\n");
  PrintKinds(kinds, order);
  PrintCampaigns(lines);
  return 0;
}
