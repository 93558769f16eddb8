#include "campaign/common/slope_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace campaign {

namespace {

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();
// The median absolute deviation of a normal distribution is 0.6745 sigma.
constexpr double MedianToSigma = 1.4826;
// The verdicts settle in a few rounds; a set that keeps changing (rows on
// the threshold, each round moving them across) is taken as it stands.
constexpr int MaxRounds = 50;
// Gross errors are told from the scatter only with this many more
// candidates than unknowns: two observers at one instant (four
// coordinates, three unknowns) can say that they disagree, not which one
// is wrong.
constexpr std::size_t LeastDegreesOfFreedom = 4;
// A leverage this near 1 leaves a row's residual no scatter of its own.
constexpr double LeverageFloor = 1e-9;

// The weighted sums of one group's rows, each taken about a fixed centre
// (the group's means in the whole fit) so that leaving rows out subtracts
// small numbers from small numbers.
struct GroupSums {
  double W = 0.0;   // sum w
  double S = 0.0;   // sum w s
  double Y = 0.0;   // sum w y
  double SS = 0.0;  // sum w s^2
  double SY = 0.0;  // sum w s y
};

void AddRow(GroupSums& sums, double w, double s, double y) {
  sums.W += w;
  sums.S += w * s;
  sums.Y += w * y;
  sums.SS += w * s * s;
  sums.SY += w * s * y;
}

GroupSums Less(const GroupSums& a, const GroupSums& b) {
  return {a.W - b.W, a.S - b.S, a.Y - b.Y, a.SS - b.SS, a.SY - b.SY};
}

// What the group gives the slope's normal equation once its offset is
// eliminated: sum w (s - s_mean)^2 and sum w (s - s_mean)(y - y_mean).
std::pair<double, double> Centred(const GroupSums& g) {
  if (g.W <= 0.0) return {0.0, 0.0};
  return {g.SS - g.S * g.S / g.W, g.SY - g.S * g.Y / g.W};
}

// The weighted median; where the weights below and above a value are equal
// (an even count of equal weights), the mean of the two middle values.
double WeightedMedian(std::vector<std::pair<double, double>>& valueAndWeight) {
  std::sort(valueAndWeight.begin(), valueAndWeight.end());
  double total = 0.0;
  for (const auto& [value, weight] : valueAndWeight) total += weight;
  double below = 0.0;
  for (std::size_t i = 0; i < valueAndWeight.size(); ++i) {
    below += valueAndWeight[i].second;
    if (below == total / 2.0 && i + 1 < valueAndWeight.size()) {
      return (valueAndWeight[i].first + valueAndWeight[i + 1].first) / 2.0;
    }
    if (below >= total / 2.0) return valueAndWeight[i].first;
  }
  return NotANumber;
}

// The start: k = 1 and each group's weighted median of y - s.
void Start(const std::vector<FitRow>& rows, std::size_t groups, SlopeFit& fit) {
  std::vector<std::vector<std::pair<double, double>>> members(groups);
  for (const FitRow& row : rows) {
    if (row.Candidate) members[row.Group].push_back({row.Value - row.Sensitivity, row.Weight});
  }
  fit.Slope = 1.0;
  fit.Offsets.assign(groups, NotANumber);
  for (std::size_t g = 0; g < groups; ++g) {
    if (!members[g].empty()) fit.Offsets[g] = WeightedMedian(members[g]);
  }
}

void ComputeResiduals(const std::vector<FitRow>& rows, SlopeFit& fit) {
  fit.Residuals.resize(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FitRow& row = rows[i];
    fit.Residuals[i] = row.Value - fit.Offsets[row.Group] - fit.Slope * row.Sensitivity;
  }
}

// The standardized residuals of the candidates: |r| sqrt(w), divided by
// the root of 1 - h for a row of the basis (h its leverage: w / W of its
// group, plus its share of the slope, w (s - s_mean)^2 / Sxx) or of 1 + h
// for one outside it, so that each has the scatter of unit weight whatever
// the size of its group.  NaN for a row that fixes its group's offset by
// itself (h = 1: its residual is zero whatever it holds), and for one whose
// group has no row in the basis (no offset to measure it from).
std::vector<double> Standardized(const std::vector<FitRow>& rows, const SlopeFit& fit,
                                 const std::vector<bool>& basis, std::size_t groups) {
  std::vector<GroupSums> sums(groups);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (basis[i]) AddRow(sums[rows[i].Group], rows[i].Weight, rows[i].Sensitivity, 0.0);
  }
  double sxx = 0.0;
  for (const GroupSums& g : sums) sxx += Centred(g).first;
  std::vector<double> z(rows.size(), NotANumber);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FitRow& row = rows[i];
    const GroupSums& g = sums[row.Group];
    if (!row.Candidate || g.W <= 0.0) continue;
    const double d = row.Sensitivity - g.S / g.W;
    const double h = row.Weight / g.W + (sxx > 0.0 ? row.Weight * d * d / sxx : 0.0);
    const double spread = basis[i] ? 1.0 - h : 1.0 + h;
    if (spread <= LeverageFloor) continue;
    z[i] = std::fabs(fit.Residuals[i]) * std::sqrt(row.Weight / spread);
  }
  return z;
}

// The verdicts that the residuals give: beyond RejectionSigmas of the robust
// scatter of the candidates is a gross error.  No scatter at all (more than
// half the rows fitted exactly), or too few degrees of freedom to tell a
// gross error from the scatter, rejects nothing.
std::vector<FitVerdict> Judge(const std::vector<FitRow>& rows, const SlopeFit& fit,
                              const std::vector<FitVerdict>& current, std::size_t groups) {
  std::vector<bool> basis(rows.size());
  std::vector<bool> offsets(groups, false);
  std::size_t candidates = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    basis[i] = current[i] == FitVerdict::Used;
    if (!rows[i].Candidate) continue;
    ++candidates;
    offsets[rows[i].Group] = true;
  }
  const std::size_t unknowns =
      1 + static_cast<std::size_t>(std::count(offsets.begin(), offsets.end(), true));
  const std::vector<double> z = Standardized(rows, fit, basis, groups);
  std::vector<double> sample;
  for (double v : z) {
    if (!std::isnan(v)) sample.push_back(v);
  }
  double limit = std::numeric_limits<double>::infinity();
  if (!sample.empty() && candidates >= unknowns + LeastDegreesOfFreedom) {
    const auto middle = sample.begin() + static_cast<std::ptrdiff_t>(sample.size() / 2);
    std::nth_element(sample.begin(), middle, sample.end());
    const double sigma = MedianToSigma * *middle;
    if (sigma > 0.0) limit = RejectionSigmas * sigma;
  }
  std::vector<FitVerdict> verdicts(rows.size(), FitVerdict::Excluded);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].Candidate) continue;
    // A row that cannot be judged keeps its verdict: alone in its group it
    // is no evidence against itself; in a group rejected whole, none for.
    if (std::isnan(z[i])) {
      verdicts[i] = current[i] == FitVerdict::Rejected ? FitVerdict::Rejected : FitVerdict::Used;
    } else {
      verdicts[i] = z[i] > limit ? FitVerdict::Rejected : FitVerdict::Used;
    }
  }
  return verdicts;
}

// The means of s and y of each group's rows used, the centres of its sums.
std::vector<std::pair<double, double>> GroupCentres(const std::vector<FitRow>& rows,
                                                    const std::vector<FitVerdict>& verdicts,
                                                    std::size_t groups) {
  std::vector<GroupSums> raw(groups);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (verdicts[i] == FitVerdict::Used) {
      AddRow(raw[rows[i].Group], rows[i].Weight, rows[i].Sensitivity, rows[i].Value);
    }
  }
  std::vector<std::pair<double, double>> centres(groups, {0.0, 0.0});
  for (std::size_t g = 0; g < groups; ++g) {
    if (raw[g].W > 0.0) centres[g] = {raw[g].S / raw[g].W, raw[g].Y / raw[g].W};
  }
  return centres;
}

struct Normal {
  double SS = 0.0, SY = 0.0;  // the slope's normal equation, offsets eliminated
};

Normal Accumulate(const std::vector<GroupSums>& sums) {
  Normal n;
  for (const GroupSums& g : sums) {
    const auto [ss, sy] = Centred(g);
    n.SS += ss;
    n.SY += sy;
  }
  return n;
}

// The least-squares fit of the rows used: the slope, each group's offset,
// the residuals of every row; the group sums for the jackknife.
void Solve(const std::vector<FitRow>& rows, std::size_t groups, SlopeFit& fit,
           std::vector<GroupSums>& sums, std::vector<std::pair<double, double>>& centres) {
  centres = GroupCentres(rows, fit.Verdicts, groups);
  sums.assign(groups, {});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (fit.Verdicts[i] != FitVerdict::Used) continue;
    const FitRow& row = rows[i];
    const auto [s0, y0] = centres[row.Group];
    AddRow(sums[row.Group], row.Weight, row.Sensitivity - s0, row.Value - y0);
  }
  const Normal n = Accumulate(sums);
  fit.Slope = n.SS > 0.0 ? n.SY / n.SS : NotANumber;
  for (std::size_t g = 0; g < groups; ++g) {
    const auto [s0, y0] = centres[g];
    fit.Offsets[g] = sums[g].W > 0.0 ? y0 - fit.Slope * s0 : NotANumber;
  }
  ComputeResiduals(rows, fit);
}

void FormalError(const std::vector<FitRow>& rows, const std::vector<GroupSums>& sums,
                 SlopeFit& fit) {
  std::size_t unknowns = 1;
  for (const GroupSums& g : sums) unknowns += g.W > 0.0 ? 1 : 0;
  double chi2 = 0.0;
  fit.Used = fit.Rejected = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (fit.Verdicts[i] == FitVerdict::Used) {
      ++fit.Used;
      chi2 += rows[i].Weight * fit.Residuals[i] * fit.Residuals[i];
    }
    if (fit.Verdicts[i] == FitVerdict::Rejected) ++fit.Rejected;
  }
  const double ss = Accumulate(sums).SS;
  fit.Defined = fit.Used > unknowns && ss > 0.0 && std::isfinite(fit.Slope);
  if (!fit.Defined) {
    fit.UnitSigma = fit.SlopeError = NotANumber;
    return;
  }
  fit.UnitSigma = std::sqrt(chi2 / static_cast<double>(fit.Used - unknowns));
  fit.SlopeError = fit.UnitSigma / std::sqrt(ss);
}

// Leaves each observer out with all its rows used, the verdicts kept: the
// slope from the group sums less that observer's share of them.
void Jackknife(const std::vector<FitRow>& rows, const std::vector<GroupSums>& sums,
               const std::vector<std::pair<double, double>>& centres, SlopeFit& fit) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (fit.Verdicts[i] == FitVerdict::Used) order.push_back(i);
  }
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::pair(rows[a].Observer, rows[a].Group) < std::pair(rows[b].Observer, rows[b].Group);
  });
  const Normal all = Accumulate(sums);
  std::vector<double> slopes;
  bool defined = true;
  for (std::size_t begin = 0; begin < order.size();) {
    const std::size_t observer = rows[order[begin]].Observer;
    Normal without = all;
    std::size_t i = begin;
    while (i < order.size() && rows[order[i]].Observer == observer) {
      const std::size_t group = rows[order[i]].Group;
      GroupSums share;
      for (;
           i < order.size() && rows[order[i]].Observer == observer && rows[order[i]].Group == group;
           ++i) {
        const FitRow& row = rows[order[i]];
        AddRow(share, row.Weight, row.Sensitivity - centres[group].first,
               row.Value - centres[group].second);
      }
      const auto [ssAll, syAll] = Centred(sums[group]);
      const auto [ssLess, syLess] = Centred(Less(sums[group], share));
      without.SS += ssLess - ssAll;
      without.SY += syLess - syAll;
    }
    begin = i;
    // A relative rounding of the subtraction is no spread of sensitivity.
    if (without.SS <= all.SS * 1e-12) defined = false;
    slopes.push_back(without.SY / without.SS);
  }
  fit.ObserversUsed = slopes.size();
  if (slopes.size() < 2 || !defined) {
    fit.JackknifeError = NotANumber;
    return;
  }
  const double n = static_cast<double>(slopes.size());
  const double mean = std::accumulate(slopes.begin(), slopes.end(), 0.0) / n;
  double squares = 0.0;
  for (double k : slopes) squares += (k - mean) * (k - mean);
  fit.JackknifeError = std::sqrt((n - 1.0) / n * squares);
}

}  // namespace

SlopeFit FitSlope(const std::vector<FitRow>& rows, std::size_t groups) {
  SlopeFit fit;
  Start(rows, groups, fit);
  ComputeResiduals(rows, fit);
  std::vector<FitVerdict> candidates(rows.size(), FitVerdict::Excluded);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].Candidate) candidates[i] = FitVerdict::Used;
  }
  fit.Verdicts = Judge(rows, fit, candidates, groups);
  std::vector<GroupSums> sums;
  std::vector<std::pair<double, double>> centres;
  for (int round = 1;; ++round) {
    Solve(rows, groups, fit, sums, centres);
    if (!std::isfinite(fit.Slope) || round == MaxRounds) break;
    std::vector<FitVerdict> verdicts = Judge(rows, fit, fit.Verdicts, groups);
    if (verdicts == fit.Verdicts) break;
    fit.Verdicts = std::move(verdicts);
  }
  FormalError(rows, sums, fit);
  if (fit.Defined) {
    Jackknife(rows, sums, centres, fit);
  } else {
    fit.JackknifeError = NotANumber;
  }
  return fit;
}

}  // namespace campaign
