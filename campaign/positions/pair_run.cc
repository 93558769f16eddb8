/*
 * Drives the reduction of a whole campaign. StartPairs sizes the sums and reserves one parallax
 * slot per pair, and CampaignFits checks that reservation against memory beforehand. RunCampaign
 * first screens every used pair twice through ScreenPairs to fix the outlier band. It then walks
 * each time group again to write every pair and add those inside the band to the sums. ForEachPair
 * reduces the rows of one instant, each with every later row, sharing one PairReducer per instant,
 * and stops early when its visitor returns false.
 */
#include "campaign/positions/pair_run.h"

#include <algorithm>
#include <cstdint>

#include <sys/resource.h>
#include <unistd.h>

#include "campaign/positions/csv_report.h"
#include "campaign/positions/pair_outliers.h"
#include "campaign/positions/pair_reduction.h"
#include "campaign/positions/text_report.h"
#include "toolkit/out_of_memory.h"

namespace campaign {

namespace {

constexpr std::uint64_t BytesPerMiB = 1 << 20;

// The most memory the process can have: its limits and the machine's memory.
std::uint64_t MemoryAvailable() {
  // sysconf returns -1 when a value is unknown. Physical memory is then treated as unbounded,
  // leaving only the process limits to cap it.
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  std::uint64_t available = pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) *
                                                            static_cast<std::uint64_t>(pageSize)
                                                      : UINT64_MAX;
  // The address-space and data-segment soft limits each cap the figure further, and an unlimited
  // one is skipped.
  for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    struct rlimit limit {};
    if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
      available = std::min<std::uint64_t>(available, limit.rlim_cur);
    }
  }
  return available;
}

bool Failed(const CampaignOutputs& outputs) {
  // Text is dereferenced without a check, so it must always be set; Csv is checked only when
  // present.
  return outputs.Text->Error != 0 || (outputs.Csv != nullptr && outputs.Csv->Error != 0);
}

// The rows of a group that go into pairs, in the order of the file.
std::vector<std::size_t> PairedRows(const TimeGroup& group, const std::vector<bool>& inPairs) {
  std::vector<std::size_t> rows;
  for (std::size_t row : group.Rows) {
    // An empty inPairs means every row goes into pairs; otherwise it is indexed by table row.
    if (inPairs.empty() || inPairs[row]) rows.push_back(row);
  }
  return rows;
}

// Every pair of the rows of one instant, each row with every later one,
// handed to visit until it returns false.
template <typename Visit>
void ForEachPair(const ObservationTable& table, const std::vector<std::size_t>& rows,
                 const InstantSetup& setup, Visit visit) {
  PairReducer reducer;
  StartInstant(reducer, setup);
  // The geocentre test depends only on the row and the instant's setup, so it is done once per row
  // rather than once per pair.
  std::vector<bool> toGeocentre(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    toGeocentre[i] = TakenToGeocentre(reducer, table.Rows[rows[i]]);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      // Rows a, b, c give (a,b), (a,c), (b,c) in that order. A false from visit ends every
      // remaining pair of this instant.
      if (!visit(ReducePair(reducer, table, rows[i], rows[j], toGeocentre[i], toGeocentre[j]))) {
        return;
      }
    }
  }
}

// Every pair of the rows in pairs that gives a parallax, handed to visit.
template <typename Visit>
void ForEachUsedPair(const ObservationTable& table, const std::vector<InstantSetup>& setups,
                     const std::vector<bool>& inPairs, Visit visit) {
  for (std::size_t g = 0; g < table.Groups.size(); ++g) {
    ForEachPair(table, PairedRows(table.Groups[g], inPairs), setups[g],
                [&](const PairResult& pair) {
                  // Only pairs with a parallax feed the band; faulted and geocentre-both-ways
                  // pairs are passed over, and the walk always continues.
                  if (pair.Status == PairStatus::Used) visit(pair.Reduction);
                  return true;
                });
  }
}

// The band the pairs are judged by, in two passes over them: the median of
// their parallaxes, then the MAD of their deviations from it.
// sums.Parallaxes is lent for the values and left empty.
OutlierBand ScreenPairs(const ObservationTable& table, const std::vector<InstantSetup>& setups,
                        const std::vector<bool>& inPairs, PairSums& sums) {
  // Borrowing the buffer StartPairs reserved avoids a second allocation of one value per pair. It
  // is cleared after each pass, so it is empty again on return.
  std::vector<long double>& values = sums.Parallaxes;
  ForEachUsedPair(table, setups, inPairs,
                  [&](const reduction::ReductionResult& r) { values.push_back(r.SunParallax); });
  OutlierBand band = MedianOfParallaxes(values);
  values.clear();
  // With fewer than LeastPairsScreened used pairs, the second pass is skipped and the unscreened
  // band lets every pair count.
  if (band.Screened) {
    ForEachUsedPair(table, setups, inPairs, [&](const reduction::ReductionResult& r) {
      values.push_back(StandardizedDeviation(band, r.SunParallax, r.Projected));
    });
    SetOutlierMad(band, values);
    values.clear();
  }
  return band;
}

// The lines of a group's rows in no pair, in the place of its pairs.
void WriteUnpairedRows(const ObservationTable& table, const TimeGroup& group,
                       const std::vector<std::size_t>& rows, const PairLineLayout& layout,
                       toolkit::OutputStream& out) {
  // A group of one row gets the lone-row line whether or not the fit used it.
  if (group.Rows.size() == 1) {
    WriteLoneRowLine(out, layout, table, group.Time, group.Rows.front());
    return;
  }
  for (std::size_t row : group.Rows) {
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) {
      WriteRowInNoPairLine(out, layout, table, group.Time, row, NotFittedRowReason);
    } else if (rows.size() == 1) {
      WriteRowInNoPairLine(out, layout, table, group.Time, row, LoneFittedRowReason);
    }
  }
}

// The pairs of one instant.
void RunGroup(const ObservationTable& table, const TimeGroup& group, const InstantSetup& setup,
              const std::vector<bool>& inPairs, const OutlierBand& band,
              const PairLineLayout& layout, CampaignOutputs& outputs, PairSums& sums) {
  const std::vector<std::size_t> rows = PairedRows(group, inPairs);
  if (outputs.EachPair) WriteUnpairedRows(table, group, rows, layout, *outputs.Text);
  // The pair is taken by value so its Status can become Outlier before it is written.
  ForEachPair(table, rows, setup, [&](PairResult pair) {
    ++sums.PairsFormed;
    // Only pairs that gave a parallax are judged. One outside the band is still written with its
    // numbers but kept out of AddPair.
    if (pair.Status == PairStatus::Used &&
        !InOutlierBand(band, pair.Reduction.SunParallax, pair.Reduction.Projected)) {
      pair.Status = PairStatus::Outlier;
      ++sums.Outliers;
    }
    if (outputs.EachPair) WritePairLine(*outputs.Text, layout, table, group.Time, pair);
    if (outputs.Csv != nullptr) WriteCsvPair(*outputs.Csv, table, group.Time, pair);
    if (outputs.Picture != nullptr) AddPictureSample(*outputs.Picture, pair);
    if (pair.Status == PairStatus::Used) {
      AddPair(sums, table.Rows[pair.Site1Row].Observer, table.Rows[pair.Site2Row].Observer,
              pair.Reduction.Projected, pair.Reduction.SunParallax);
    }
    // A false here stops this instant's pairs once any output has failed, and RunCampaign's loop
    // then skips the remaining groups.
    return !Failed(outputs);
  });
}

}  // namespace

void StartPairs(const ObservationTable& table, PairSums& sums) {
  toolkit::SetMemoryUse("the pairs");
  sums = StartPairSums(table.Observers.size());
  sums.Parallaxes.reserve(PairCount(table));
}

bool RunCampaign(const ObservationTable& table, const std::vector<InstantSetup>& setups,
                 CampaignOutputs& outputs, PairSums& sums, const std::vector<bool>& inPairs) {
  // The band must be fixed before any pair is written, because each pair's Outlier status depends
  // on the median and MAD of all pairs.
  const OutlierBand band = ScreenPairs(table, setups, inPairs, sums);
  const PairLineLayout layout = MakePairLineLayout(table);
  toolkit::Write(*outputs.Text, PairsHeading);
  toolkit::Write(*outputs.Text, '\n');
  if (outputs.EachPair) {
    WritePairHeader(*outputs.Text, layout);
  } else {
    toolkit::Write(*outputs.Text, PairsSummarizedNote);
    toolkit::Write(*outputs.Text, '\n');
  }
  if (outputs.Csv != nullptr) WriteCsvHeader(*outputs.Csv);
  for (std::size_t g = 0; g < table.Groups.size() && !Failed(outputs); ++g) {
    RunGroup(table, table.Groups[g], setups[g], inPairs, band, layout, outputs, sums);
  }
  return !Failed(outputs);
}

std::size_t PairCountOf(const ObservationTable& table, const std::vector<bool>& inPairs) {
  std::size_t pairs = 0;
  for (const TimeGroup& group : table.Groups) {
    const std::size_t rows = PairedRows(group, inPairs).size();
    // n rows give n(n-1)/2 pairs, so 4 rows give 6. The rows > 0 test keeps rows - 1 from wrapping
    // for a group with no paired rows.
    pairs += rows * (rows > 0 ? rows - 1 : 0) / 2;
  }
  return pairs;
}

bool CampaignFits(const ObservationTable& table, std::string& error) {
  const std::uint64_t pairs = PairCount(table);
  const std::uint64_t needed = pairs * sizeof(long double), available = MemoryAvailable();
  // The test divides rather than multiplies, so it holds even when pairs * sizeof(long double)
  // would overflow; needed is only used in the message.
  if (pairs <= available / sizeof(long double)) return true;
  error = std::to_string(pairs) + " pairs would take " + std::to_string(needed / BytesPerMiB) +
          " MiB for their parallaxes, more than the " + std::to_string(available / BytesPerMiB) +
          " MiB of memory available";
  return false;
}

}  // namespace campaign
