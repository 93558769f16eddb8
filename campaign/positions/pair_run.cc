#include "campaign/positions/pair_run.h"

#include <algorithm>
#include <cstdint>

#include <sys/resource.h>
#include <unistd.h>

#include "campaign/positions/csv_report.h"
#include "campaign/positions/pair_reduction.h"
#include "campaign/positions/text_report.h"
#include "toolkit/out_of_memory.h"

namespace campaign {

namespace {

constexpr std::uint64_t BytesPerMiB = 1 << 20;

// The most memory the process can have: its limits and the machine's memory.
std::uint64_t MemoryAvailable() {
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  std::uint64_t available = pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) *
                                                            static_cast<std::uint64_t>(pageSize)
                                                      : UINT64_MAX;
  for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    struct rlimit limit {};
    if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
      available = std::min<std::uint64_t>(available, limit.rlim_cur);
    }
  }
  return available;
}

bool Failed(const CampaignOutputs& outputs) {
  return outputs.Text->Error != 0 || (outputs.Csv != nullptr && outputs.Csv->Error != 0);
}

// The pairs of one instant.
void RunGroup(const ObservationTable& table, const TimeGroup& group, const InstantSetup& setup,
              const PairLineLayout& layout, CampaignOutputs& outputs, PairSums& sums) {
  if (group.Rows.size() == 1) {
    WriteLoneRowLine(*outputs.Text, layout, table, group.Time, group.Rows.front());
    return;
  }
  PairReducer reducer;
  StartInstant(reducer, setup);
  std::vector<bool> toGeocentre(group.Rows.size());
  for (std::size_t i = 0; i < group.Rows.size(); ++i) {
    toGeocentre[i] = TakenToGeocentre(reducer, table.Rows[group.Rows[i]]);
  }
  for (std::size_t i = 0; i < group.Rows.size() && !Failed(outputs); ++i) {
    for (std::size_t j = i + 1; j < group.Rows.size(); ++j) {
      const PairResult pair =
          ReducePair(reducer, table, group.Rows[i], group.Rows[j], toGeocentre[i], toGeocentre[j]);
      WritePairLine(*outputs.Text, layout, table, group.Time, pair);
      if (outputs.Csv != nullptr) WriteCsvPair(*outputs.Csv, table, group.Time, pair);
      if (outputs.Picture != nullptr) AddPictureSample(*outputs.Picture, pair);
      if (pair.Status == PairStatus::Used) {
        AddPair(sums, table.Rows[pair.Site1Row].Observer, table.Rows[pair.Site2Row].Observer,
                pair.Reduction.Projected, pair.Reduction.SunParallax);
      }
    }
  }
}

}  // namespace

void StartPairs(const ObservationTable& table, PairSums& sums) {
  toolkit::SetMemoryUse("the pairs");
  sums = StartPairSums(table.Observers.size());
  sums.Parallaxes.reserve(PairCount(table));
}

bool RunCampaign(const ObservationTable& table, const std::vector<InstantSetup>& setups,
                 CampaignOutputs& outputs, PairSums& sums) {
  const PairLineLayout layout = MakePairLineLayout(table);
  toolkit::Write(*outputs.Text, PairsHeading);
  toolkit::Write(*outputs.Text, '\n');
  WritePairHeader(*outputs.Text, layout);
  if (outputs.Csv != nullptr) WriteCsvHeader(*outputs.Csv);
  for (std::size_t g = 0; g < table.Groups.size() && !Failed(outputs); ++g) {
    RunGroup(table, table.Groups[g], setups[g], layout, outputs, sums);
  }
  return !Failed(outputs);
}

bool CampaignFits(const ObservationTable& table, std::string& error) {
  const std::uint64_t pairs = PairCount(table);
  const std::uint64_t needed = pairs * sizeof(long double), available = MemoryAvailable();
  if (pairs <= available / sizeof(long double)) return true;
  error = std::to_string(pairs) + " pairs would take " + std::to_string(needed / BytesPerMiB) +
          " MiB for their parallaxes, more than the " + std::to_string(available / BytesPerMiB) +
          " MiB of memory available";
  return false;
}

}  // namespace campaign
