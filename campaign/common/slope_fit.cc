#include "campaign/common/slope_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "reduction/reduction.h"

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
// A scatter this small a part of the values is the rounding of an exact
// fit, no scatter at all.
constexpr double RoundingShare = 1e-9;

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

// The plain median of values (the mean of the two middle ones for an even
// count); NaN for none.
double Median(std::vector<double> values) {
  if (values.empty()) return NotANumber;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  if (values.size() % 2 == 1) return *middle;
  return (*middle + *std::max_element(values.begin(), middle)) / 2.0;
}

// The start: k = 1 and each group's median of y - s, unweighted, so that
// rows claiming small uncertainties do not choose it.
void Start(const std::vector<FitRow>& rows, std::size_t groups, SlopeFit& fit) {
  std::vector<std::vector<double>> members(groups);
  for (const FitRow& row : rows) {
    if (row.Candidate) members[row.Group].push_back(row.Value - row.Sensitivity);
  }
  fit.Slope = 1.0;
  fit.Offsets.assign(groups, NotANumber);
  for (std::size_t g = 0; g < groups; ++g) fit.Offsets[g] = Median(members[g]);
}

// The weights as given, each kept within WeightRange of the candidates'
// median weight (a weight that is no number, or infinite, at that range's
// end); or 1 each where the scatter is to be estimated.
void BoundWeights(std::vector<FitRow>& rows, const FitOptions& options) {
  if (options.EstimateScatter) {
    for (FitRow& row : rows) row.Weight = 1.0;
    return;
  }
  std::vector<double> given;
  for (const FitRow& row : rows) {
    if (row.Candidate && std::isfinite(row.Weight) && row.Weight > 0.0) given.push_back(row.Weight);
  }
  const double typical = given.empty() ? 1.0 : Median(given);
  const double low = typical / WeightRange, high = typical * WeightRange;
  for (FitRow& row : rows) {
    const double w = row.Weight;
    row.Weight = std::isnan(w) || w <= low ? low : (w >= high ? high : w);
  }
}

// Each class's scatter, 1.4826 times the median absolute residual of its
// candidates (of the rows of every class where it has none, 1 where no row
// has one), and each row's weight from its class's.
void EstimateScatter(std::vector<FitRow>& rows, const FitOptions& options, SlopeFit& fit) {
  const std::size_t classes = std::max<std::size_t>(options.ScatterClasses, 1);
  std::vector<std::vector<double>> residuals(classes), values(classes);
  std::vector<double> all, allValues;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double r = std::fabs(fit.Residuals[i]);
    if (!rows[i].Candidate || !std::isfinite(r)) continue;
    const std::size_t c = std::min(rows[i].Scatter, classes - 1);
    residuals[c].push_back(r);
    values[c].push_back(std::fabs(rows[i].Value));
    all.push_back(r);
    allValues.push_back(std::fabs(rows[i].Value));
  }
  // A scatter that is only the rounding of exact values is none.
  auto robust = [](const std::vector<double>& r, const std::vector<double>& y) {
    const double sigma = MedianToSigma * Median(r);
    return sigma > RoundingShare * Median(y) ? sigma : NotANumber;
  };
  const double pooled = robust(all, allValues);
  fit.Scatters.assign(classes, NotANumber);
  for (std::size_t c = 0; c < classes; ++c) {
    const double sigma = robust(residuals[c], values[c]);
    fit.Scatters[c] = std::isfinite(sigma) ? sigma : (std::isfinite(pooled) ? pooled : 1.0);
  }
  for (FitRow& row : rows) {
    const double sigma = fit.Scatters[std::min(row.Scatter, classes - 1)];
    row.Weight = 1.0 / (sigma * sigma);
  }
}

// The rows as the least squares weighs them: with the cap, an observer
// whose rows used weigh more in all than the median observer's have their
// weights scaled down to that median.  Into out, whose memory the rounds
// share.
void Capped(const std::vector<FitRow>& rows, const std::vector<FitVerdict>& verdicts,
            const FitOptions& options, std::vector<FitRow>& out, std::size_t& capped) {
  out = rows;
  capped = 0;
  if (!options.CapObservers) return;
  std::size_t observers = 0;
  for (const FitRow& row : rows) observers = std::max(observers, row.Observer + 1);
  std::vector<double> total(observers, 0.0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (verdicts[i] == FitVerdict::Used) total[rows[i].Observer] += rows[i].Weight;
  }
  std::vector<double> positive;
  for (double t : total) {
    if (t > 0.0) positive.push_back(t);
  }
  const double median = Median(positive);
  if (!(median > 0.0)) return;
  for (double t : total) capped += t > median ? 1 : 0;
  for (FitRow& row : out) {
    const double t = total[row.Observer];
    if (t > median) row.Weight *= median / t;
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
// half the rows fitted exactly, to the rounding of their values), or too few degrees of freedom to
// tell a gross error from the scatter, rejects nothing.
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
  std::vector<double> sample, magnitudes;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (std::isnan(z[i])) continue;
    sample.push_back(z[i]);
    magnitudes.push_back(std::fabs(rows[i].Value) * std::sqrt(rows[i].Weight));
  }
  double limit = std::numeric_limits<double>::infinity();
  if (!sample.empty() && candidates >= unknowns + LeastDegreesOfFreedom) {
    const auto middle = sample.begin() + static_cast<std::ptrdiff_t>(sample.size() / 2);
    std::nth_element(sample.begin(), middle, sample.end());
    const double sigma = MedianToSigma * *middle;
    if (sigma > RoundingShare * Median(magnitudes)) limit = RejectionSigmas * sigma;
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

// The formal error of the slope, chi^2 per degree of freedom and the
// Birge factor.  rows carry the weights judged (1 / sigma^2), weighed the
// capped ones of the least squares; sums and centres are weighed's.
void FormalError(const std::vector<FitRow>& rows, const std::vector<FitRow>& weighed,
                 const std::vector<GroupSums>& sums,
                 const std::vector<std::pair<double, double>>& centres, const FitOptions& options,
                 SlopeFit& fit) {
  std::size_t unknowns = 1;
  for (const GroupSums& g : sums) unknowns += g.W > 0.0 ? 1 : 0;
  double chi2 = 0.0, spread = 0.0;
  fit.Used = fit.Rejected = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (fit.Verdicts[i] == FitVerdict::Used) {
      ++fit.Used;
      chi2 += rows[i].Weight * fit.Residuals[i] * fit.Residuals[i];
      const double d = rows[i].Sensitivity - centres[rows[i].Group].first;
      spread += weighed[i].Weight * weighed[i].Weight / rows[i].Weight * d * d;
    }
    if (fit.Verdicts[i] == FitVerdict::Rejected) ++fit.Rejected;
  }
  const double ss = Accumulate(sums).SS;
  fit.Defined = fit.Used > unknowns && ss > 0.0 && std::isfinite(fit.Slope);
  if (!fit.Defined) {
    fit.UnitSigma = fit.SlopeError = fit.UnscaledError = NotANumber;
    fit.ChiSquarePerDegree = fit.BirgeFactor = NotANumber;
    return;
  }
  fit.ChiSquarePerDegree = chi2 / static_cast<double>(fit.Used - unknowns);
  fit.UnitSigma = std::sqrt(fit.ChiSquarePerDegree);
  fit.UnscaledError = std::sqrt(spread) / ss;
  const bool variances = options.WeightsAreVariances || options.EstimateScatter;
  fit.BirgeFactor = variances ? std::max(1.0, fit.UnitSigma) : fit.UnitSigma;
  fit.SlopeError = fit.BirgeFactor * fit.UnscaledError;
}

// The slope without each group of rows (an observer's, a region's): its key
// and the slope's normal equation without it.
struct LeftOut {
  std::size_t Key = 0;
  double Slope = 0.0;
  double SS = 0.0;
};

// Leaves each key's rows used out together, the verdicts kept: the slope
// from the group sums less that key's share of them.  defined is false when
// some key's rows carry all the spread of sensitivity.
std::vector<LeftOut> LeaveEachOut(const std::vector<FitRow>& rows,
                                  const std::vector<FitVerdict>& verdicts,
                                  const std::vector<GroupSums>& sums,
                                  const std::vector<std::pair<double, double>>& centres,
                                  const std::vector<std::size_t>& keys, bool& defined) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (verdicts[i] == FitVerdict::Used) order.push_back(i);
  }
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::pair(keys[a], rows[a].Group) < std::pair(keys[b], rows[b].Group);
  });
  const Normal all = Accumulate(sums);
  std::vector<LeftOut> out;
  defined = true;
  for (std::size_t begin = 0; begin < order.size();) {
    const std::size_t key = keys[order[begin]];
    Normal without = all;
    std::size_t i = begin;
    while (i < order.size() && keys[order[i]] == key) {
      const std::size_t group = rows[order[i]].Group;
      GroupSums share;
      for (; i < order.size() && keys[order[i]] == key && rows[order[i]].Group == group; ++i) {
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
    const bool spread = without.SS > all.SS * 1e-12;
    if (!spread) defined = false;
    out.push_back({key, spread ? without.SY / without.SS : NotANumber, without.SS});
  }
  return out;
}

// var = (G - 1) / G sum (k_g - k_mean)^2; NaN for fewer than two groups.
double JackknifeOf(const std::vector<LeftOut>& slopes, bool defined) {
  if (slopes.size() < 2 || !defined) return NotANumber;
  const double n = static_cast<double>(slopes.size());
  double mean = 0.0;
  for (const LeftOut& l : slopes) mean += l.Slope / n;
  double squares = 0.0;
  for (const LeftOut& l : slopes) squares += (l.Slope - mean) * (l.Slope - mean);
  return std::sqrt((n - 1.0) / n * squares);
}

// The mean residual of each key's rows used, per axis, against its
// standard error, and the fit without them.
std::vector<GroupResidual> Residuals(const std::vector<FitRow>& rows, const SlopeFit& fit,
                                     const std::vector<std::size_t>& keys,
                                     const std::vector<LeftOut>& without, double allSS) {
  std::vector<GroupResidual> out(without.size());
  std::vector<std::array<double, 2>> w(without.size(), {0.0, 0.0}), wr(without.size(), {0.0, 0.0});
  std::vector<std::vector<std::size_t>> observers(without.size());
  for (std::size_t g = 0; g < without.size(); ++g) {
    out[g].Key = without[g].Key;
    out[g].SlopeWithout = without[g].Slope;
    out[g].SlopeWithoutError = std::isfinite(without[g].Slope)
                                   ? fit.SlopeError * std::sqrt(allSS / without[g].SS)
                                   : NotANumber;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (fit.Verdicts[i] != FitVerdict::Used) continue;
    const auto at =
        std::lower_bound(out.begin(), out.end(), keys[i],
                         [](const GroupResidual& g, std::size_t k) { return g.Key < k; });
    const std::size_t g = static_cast<std::size_t>(at - out.begin());
    const std::size_t axis = std::min<std::size_t>(rows[i].Axis, 1);
    ++out[g].Rows;
    w[g][axis] += rows[i].Weight;
    wr[g][axis] += rows[i].Weight * fit.Residuals[i];
    observers[g].push_back(rows[i].Observer);
  }
  for (std::size_t g = 0; g < out.size(); ++g) {
    std::sort(observers[g].begin(), observers[g].end());
    out[g].Observers = static_cast<std::size_t>(
        std::unique(observers[g].begin(), observers[g].end()) - observers[g].begin());
    for (std::size_t axis = 0; axis < 2; ++axis) {
      if (!(w[g][axis] > 0.0)) continue;
      out[g].Mean[axis] = wr[g][axis] / w[g][axis];
      out[g].MeanError[axis] = fit.BirgeFactor / std::sqrt(w[g][axis]);
      const double z = out[g].Mean[axis] / out[g].MeanError[axis];
      if (std::fabs(z) > std::fabs(out[g].Z)) out[g].Z = z;
    }
  }
  return out;
}

// The jackknifes over observers and over regions, each group's residuals,
// and the error to state.
void Groups(const std::vector<FitRow>& rows, const std::vector<FitRow>& weighed,
            const std::vector<GroupSums>& sums,
            const std::vector<std::pair<double, double>>& centres, SlopeFit& fit) {
  std::vector<std::size_t> observer(rows.size()), region(rows.size()), wide(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    observer[i] = rows[i].Observer;
    region[i] = rows[i].Region;
    wide[i] = rows[i].WideRegion;
  }
  const double allSS = Accumulate(sums).SS;
  bool byObserver = true, byRegion = true, byWide = true;
  const std::vector<LeftOut> observers =
      LeaveEachOut(weighed, fit.Verdicts, sums, centres, observer, byObserver);
  const std::vector<LeftOut> regions =
      LeaveEachOut(weighed, fit.Verdicts, sums, centres, region, byRegion);
  const std::vector<LeftOut> wides =
      LeaveEachOut(weighed, fit.Verdicts, sums, centres, wide, byWide);
  fit.WideRegionsUsed = wides.size();
  fit.WideRegionJackknifeError = JackknifeOf(wides, byWide);
  fit.ObserversUsed = observers.size();
  fit.RegionsUsed = regions.size();
  fit.JackknifeError = JackknifeOf(observers, byObserver);
  fit.RegionJackknifeError = JackknifeOf(regions, byRegion);
  fit.ObserverResiduals = Residuals(rows, fit, observer, observers, allSS);
  fit.RegionResiduals = Residuals(rows, fit, region, regions, allSS);
  fit.StatedError = LargestSlopeError(fit, fit.StatedSource);
}

// Fits the rows used, judges the candidates again from the new residuals,
// until the verdicts stay.
void Converge(const std::vector<FitRow>& rows, std::size_t groups, const FitOptions& options,
              SlopeFit& fit, std::vector<FitRow>& weighed, std::vector<GroupSums>& sums,
              std::vector<std::pair<double, double>>& centres) {
  for (int round = 1;; ++round) {
    Capped(rows, fit.Verdicts, options, weighed, fit.CappedObservers);
    Solve(weighed, groups, fit, sums, centres);
    if (!std::isfinite(fit.Slope) || round == MaxRounds) break;
    std::vector<FitVerdict> verdicts = Judge(rows, fit, fit.Verdicts, groups);
    if (verdicts == fit.Verdicts) break;
    fit.Verdicts = std::move(verdicts);
  }
}

}  // namespace

SlopeFit FitSlope(const std::vector<FitRow>& given, std::size_t groups, const FitOptions& options) {
  SlopeFit fit;
  std::vector<FitRow> rows = given;
  BoundWeights(rows, options);
  Start(rows, groups, fit);
  ComputeResiduals(rows, fit);
  if (options.EstimateScatter) EstimateScatter(rows, options, fit);
  std::vector<FitVerdict> candidates(rows.size(), FitVerdict::Excluded);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].Candidate) candidates[i] = FitVerdict::Used;
  }
  fit.Verdicts = Judge(rows, fit, candidates, groups);
  std::vector<FitRow> weighed;
  std::vector<GroupSums> sums;
  std::vector<std::pair<double, double>> centres;
  Converge(rows, groups, options, fit, weighed, sums, centres);
  // The scatter again from the residuals of the fit, no longer of the start.
  if (options.EstimateScatter && std::isfinite(fit.Slope)) {
    EstimateScatter(rows, options, fit);
    fit.Verdicts = Judge(rows, fit, fit.Verdicts, groups);
    Converge(rows, groups, options, fit, weighed, sums, centres);
  }
  fit.Weights.resize(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) fit.Weights[i] = rows[i].Weight;
  FormalError(rows, weighed, sums, centres, options, fit);
  if (fit.Defined) {
    Groups(rows, weighed, sums, centres, fit);
  } else {
    fit.JackknifeError = fit.RegionJackknifeError = fit.StatedError = NotANumber;
    fit.WideRegionJackknifeError = NotANumber;
  }
  return fit;
}

double LargestSlopeError(const SlopeFit& fit, ErrorSource& source) {
  double largest = NotANumber;
  source = ErrorSource::Formal;
  const std::pair<double, ErrorSource> errors[] = {
      {fit.SlopeError, ErrorSource::Formal},
      {fit.JackknifeError, ErrorSource::Observers},
      {fit.RegionJackknifeError, ErrorSource::Regions},
      {fit.WideRegionJackknifeError, ErrorSource::WideRegions}};
  for (const auto& [error, from] : errors) {
    if (std::isfinite(error) && !(error <= largest)) {
      largest = error;
      source = from;
    }
  }
  return largest;
}

void SetAstronomicalUnits(SlopeFit& fit, long double unitParallax) {
  for (auto* groups : {&fit.ObserverResiduals, &fit.RegionResiduals}) {
    for (GroupResidual& g : *groups) {
      const long double k = g.SlopeWithout;
      const bool defined = std::isfinite(k) && k != 0.0L;
      g.AstronomicalUnitWithout =
          defined ? reduction::AstronomicalUnitOf(k * unitParallax) : NotANumber;
      g.AstronomicalUnitWithoutError =
          g.AstronomicalUnitWithout * static_cast<long double>(g.SlopeWithoutError) / std::fabs(k);
    }
  }
}

}  // namespace campaign
