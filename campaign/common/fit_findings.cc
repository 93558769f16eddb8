/*
 * Turns a SlopeFit into text and record fields. These are the formal error with its Birge scaling,
 * the three jackknife errors, which error is stated, and finding lines naming the regions and
 * observers whose mean residual stands out by more than StandOutSigmas. AddFitErrors copies the
 * same errors into a FitResult, converted to arcseconds with the caller's unit parallax. It lists
 * the standing-out regions through the same StandingOut that FindingLines uses, so the record and
 * the report name the same regions in the same order. FindingUnits supplies units, decimals and
 * words, letting one code path serve fits with two axes and fits with one.
 */
#include "campaign/common/fit_findings.h"

#include <algorithm>
#include <cmath>

#include "campaign/common/site_regions.h"
#include "reduction/fixed_format.h"

namespace campaign {

namespace {

constexpr std::size_t BirgeDecimals = 2;
constexpr std::size_t SigmaDecimals = 1;

std::string Fixed(long double value, std::size_t decimals) {
  return reduction::FormatFixed(value, 0, decimals);
}

// A value with its sign, and none when it shows as zero.
std::string Signed(double value, std::size_t decimals) {
  const std::string magnitude = Fixed(std::fabs(value), decimals);
  // A magnitude made only of zeros and a point gets no sign: -0.04 at one decimal shows as 0.0,
  // not -0.0.
  if (magnitude.find_first_not_of("0.") == std::string::npos) return magnitude;
  return (std::signbit(value) ? "-" : "+") + magnitude;
}

std::string Arcseconds(double slope, const FindingUnits& units) {
  // A non-finite error is shown as the word "undefined" instead of a number.
  if (!std::isfinite(slope)) return "undefined";
  // The slope error is in the fit's own unit; multiplying by UnitParallax gives arcseconds, marked
  // with a double quote.
  return Fixed(slope * units.UnitParallax, units.ParallaxDecimals) + "\"";
}

std::string Count(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// "mean residual +19.8 s (12.3 sigma)", or of x and y.
std::string MeanText(const GroupResidual& g, const FindingUnits& units) {
  std::string text = "mean residual ";
  if (units.TwoAxes) {
    // With two axes each mean is shown separately, and an axis without a finite mean reads "none";
    // with one axis only Mean[0] is shown.
    text += "x " + (std::isfinite(g.Mean[0]) ? Signed(g.Mean[0], units.ResidualDecimals) : "none") +
            ", y " +
            (std::isfinite(g.Mean[1]) ? Signed(g.Mean[1], units.ResidualDecimals) : "none");
  } else {
    text += Signed(g.Mean[0], units.ResidualDecimals);
  }
  // The sigma is printed unsigned, because the sign is already carried by the mean.
  return text + std::string(units.Residual) + " (" + Fixed(std::fabs(g.Z), SigmaDecimals) +
         " sigma)";
}

std::string WithoutText(const GroupResidual& g, std::string_view it) {
  // Nothing is added when the fit without the group is undefined, and its error is added only when
  // that error is finite.
  if (!std::isfinite(g.AstronomicalUnitWithout)) return "";
  std::string text =
      "; without " + std::string(it) + " AU " + Fixed(g.AstronomicalUnitWithout, 0) + " RE";
  if (std::isfinite(g.AstronomicalUnitWithoutError)) {
    text += " +/- " + Fixed(g.AstronomicalUnitWithoutError, 0) + " RE";
  }
  return text;
}

// A name cut to MaxFindingNameWidth characters (code points).
std::string Shown(const std::string& name) {
  // Counts code points by skipping UTF-8 continuation bytes (10xxxxxx). cut records the byte where
  // the character after the first MaxFindingNameWidth-3 begins, so a cut never splits a character.
  // For a width of 10, a 12-character name keeps 7 characters plus "...", which is 10 in all,
  // while a name of 10 characters or fewer is kept whole.
  std::size_t characters = 0, bytes = 0;
  const std::size_t kept = MaxFindingNameWidth - 3;
  std::size_t cut = name.size();
  for (; bytes < name.size(); ++bytes) {
    if ((static_cast<unsigned char>(name[bytes]) & 0xC0) == 0x80) continue;
    if (characters == kept) cut = bytes;
    ++characters;
  }
  return characters <= MaxFindingNameWidth ? name : name.substr(0, cut) + "...";
}

// The groups whose mean stands out, the largest |z| first.
std::vector<const GroupResidual*> StandingOut(const std::vector<GroupResidual>& groups) {
  std::vector<const GroupResidual*> out;
  for (const GroupResidual& g : groups) {
    if (std::fabs(g.Z) > StandOutSigmas) out.push_back(&g);
  }
  // stable_sort keeps the groups' own order among equal |z|, so lines with the same |z| keep the
  // order of the input groups.
  std::stable_sort(out.begin(), out.end(), [](const GroupResidual* a, const GroupResidual* b) {
    return std::fabs(a->Z) > std::fabs(b->Z);
  });
  return out;
}

}  // namespace

std::string FormalErrorText(const SlopeFit& fit, const FindingUnits& units) {
  std::string text = Arcseconds(fit.SlopeError, units);
  if (fit.BirgeFactor > 1.0) {
    text += " (scaled by sqrt(chi^2/nu) = " + Fixed(fit.BirgeFactor, BirgeDecimals) + ")";
  }
  return text;
}

std::string JackknifesText(const SlopeFit& fit, const FindingUnits& units) {
  return "over " + Count(fit.ObserversUsed, "observer", "observers") + " " +
         Arcseconds(fit.JackknifeError, units) + ", " +
         Count(fit.RegionsUsed, "region", "regions") + " " +
         Arcseconds(fit.RegionJackknifeError, units) + ", " +
         Count(fit.WideRegionsUsed, "wide region", "wide regions") + " " +
         Arcseconds(fit.WideRegionJackknifeError, units);
}

std::string_view StatedErrorName(const SlopeFit& fit) {
  // source starts as Formal. The switch turns whatever LargestSlopeError leaves in it into a
  // phrase, and any value outside the named cases also reads as the formal error.
  ErrorSource source = ErrorSource::Formal;
  LargestSlopeError(fit, source);
  switch (source) {
    case ErrorSource::Observers:
      return "the jackknife over observers";
    case ErrorSource::Regions:
      return "the jackknife over regions";
    case ErrorSource::WideRegions:
      return "the jackknife over wide regions";
    case ErrorSource::Formal:
      break;
  }
  return "the formal error";
}

std::vector<std::string> FindingLines(const SlopeFit& fit,
                                      const std::vector<std::string>& observers,
                                      const FindingUnits& units) {
  std::vector<std::string> lines;
  // An undefined fit gives no lines at all, not even the warning about few regions.
  if (!fit.Defined) return lines;
  // With fewer than FewestTellingRegions regions the region jackknife tells little, and that is
  // said before any region is named.
  if (fit.RegionsUsed < FewestTellingRegions) {
    lines.push_back("Only " + Count(fit.RegionsUsed, "region", "regions") + " (cells of about " +
                    std::to_string(RegionBandDeg) +
                    " degrees): the jackknife over regions says little");
  }
  for (const GroupResidual* g : StandingOut(fit.RegionResiduals)) {
    lines.push_back("Region " + RegionName(g->Key) + ": " +
                    Count(g->Observers, "observer", "observers") + ", " + MeanText(*g, units) +
                    WithoutText(*g, "it"));
  }
  const std::vector<const GroupResidual*> odd = StandingOut(fit.ObserverResiduals);
  // At most MaxNamedObservers observers are named, largest |z| first; the rest are only counted on
  // one line below.
  for (std::size_t i = 0; i < odd.size() && i < MaxNamedObservers; ++i) {
    const GroupResidual& g = *odd[i];
    // An observer key beyond the list of names is shown as its number.
    const std::string name = g.Key < observers.size() ? observers[g.Key] : std::to_string(g.Key);
    lines.push_back("Observer " + Shown(name) + ": " + Count(g.Rows, units.Row, units.Rows) + ", " +
                    MeanText(g, units) + std::string(units.ObserverHint));
  }
  if (odd.size() > MaxNamedObservers) {
    lines.push_back("and " +
                    Count(odd.size() - MaxNamedObservers, "more observer", "more observers") +
                    " whose mean residual stands out");
  }
  if (fit.CappedObservers > 0) {
    lines.push_back(std::to_string(fit.CappedObservers) + " observer" +
                    (fit.CappedObservers == 1 ? "'s weights" : "s' weights") +
                    " capped at the median observer's");
  }
  return lines;
}

void AddFitErrors(const SlopeFit& fit, long double unitParallax, FitResult& f) {
  const std::string_view stated = StatedErrorName(fit);
  // Drops the leading "the " by cutting after the first space, so "the jackknife over regions"
  // becomes "jackknife over regions".
  f.ErrorKind = std::string(stated.substr(stated.find(' ') + 1));  // without "the "
  // Widens to long double before multiplying, so the product keeps the precision of unitParallax.
  const auto arcseconds = [unitParallax](double slopeError) {
    return static_cast<long double>(slopeError) * unitParallax;
  };
  f.FormalError = arcseconds(fit.SlopeError);
  f.BirgeFactor = fit.BirgeFactor;
  f.ObserverJackknifeError = arcseconds(fit.JackknifeError);
  f.RegionJackknifeError = arcseconds(fit.RegionJackknifeError);
  f.WideRegionJackknifeError = arcseconds(fit.WideRegionJackknifeError);
  f.Regions = fit.RegionsUsed;
  f.WideRegions = fit.WideRegionsUsed;
  f.CappedObservers = fit.CappedObservers;
  // ChiSquaredPerDegree is left empty when the fit is undefined.
  if (fit.Defined) f.ChiSquaredPerDegree = fit.ChiSquarePerDegree;
  for (const GroupResidual* g : StandingOut(fit.RegionResiduals)) {
    // The mean of the axis where it stands out most, as Z is.
    const bool second = std::isfinite(g->Mean[1]) && g->MeanError[1] > 0.0 &&
                        (!std::isfinite(g->Mean[0]) || std::fabs(g->Mean[1] / g->MeanError[1]) >
                                                           std::fabs(g->Mean[0] / g->MeanError[0]));
    // Mean[1] is taken only when it is finite with a positive error and either Mean[0] is not
    // finite or |Mean[1]/error| is the larger ratio. Otherwise Mean[0] is taken. For example,
    // means 0.002 and 0.006 with errors 0.001 and 0.002 give ratios of 2 and 3, so Mean[1] is
    // reported.
    f.StandingOut.push_back({.Name = RegionName(g->Key),
                             .Observers = g->Observers,
                             .MeanResidual = g->Mean[second ? 1 : 0],
                             .Sigmas = g->Z,
                             .AstronomicalUnitWithoutRe = g->AstronomicalUnitWithout,
                             .AstronomicalUnitWithoutReError = g->AstronomicalUnitWithoutError});
  }
}

}  // namespace campaign
