/*
 * Writes a CampaignResult as one JSON object through toolkit's JsonWriter. WriteResultJson opens
 * the object and writes the campaign's header members. It then calls writers for the fit, the rows
 * not used, the optional pairs and, for timings, the classical results. Each of these writes its
 * own member name before opening its nested object or array. Every member is a name call followed
 * by a value call, and each open must be matched by its close in the order shown for the output to
 * nest.
 */
#include "campaign/common/result_json.h"

#include "toolkit/json_writer.h"

namespace campaign {

namespace {

using toolkit::JsonWriter;

// Text, Real and Count each write one member, the name first and then a value of their kind, so
// the two calls never come apart.
void Text(JsonWriter& json, std::string_view name, std::string_view value) {
  toolkit::JsonName(json, name);
  toolkit::JsonText(json, value);
}

void Real(JsonWriter& json, std::string_view name, long double value) {
  toolkit::JsonName(json, name);
  toolkit::JsonReal(json, value);
}

void Count(JsonWriter& json, std::string_view name, std::size_t value) {
  toolkit::JsonName(json, name);
  toolkit::JsonCount(json, value);
}

// Writes the parallax members without braces, so the caller places them inside an object it has
// opened: flat among the error members in "fit", inside "weighted_mean" for pairs, inside each
// classical entry.
void Members(JsonWriter& json, const ParallaxResult& p) {
  toolkit::JsonName(json, "defined");
  toolkit::JsonBool(json, p.Defined);
  Real(json, "parallax_arcsec", p.Parallax);
  Real(json, "parallax_error_arcsec", p.ParallaxError);
  Real(json, "au_re", p.AstronomicalUnitRe);
  Real(json, "au_error_re", p.AstronomicalUnitReError);
  Real(json, "au_km", p.AstronomicalUnitKm);
  Real(json, "au_error_km", p.AstronomicalUnitKmError);
  Real(json, "iau_deviation", p.IauDeviation);
}

// The errors in arcseconds, the Birge factor and the counts of regions and capped observers are
// those AddFitErrors put into the record.
void WriteFit(JsonWriter& json, const FitResult& f) {
  toolkit::JsonName(json, "fit");
  toolkit::JsonOpen(json, '{');
  Members(json, f.Result);
  Text(json, "error_kind", f.ErrorKind);
  Real(json, "formal_error_arcsec", f.FormalError);
  Real(json, "birge_factor", f.BirgeFactor);
  Real(json, "observer_jackknife_error_arcsec", f.ObserverJackknifeError);
  Real(json, "region_jackknife_error_arcsec", f.RegionJackknifeError);
  Real(json, "wide_region_jackknife_error_arcsec", f.WideRegionJackknifeError);
  Count(json, "regions_used", f.Regions);
  Count(json, "wide_regions_used", f.WideRegions);
  Count(json, "observers_capped", f.CappedObservers);
  Real(json, "unit_scatter", f.UnitScatter);
  // Left out entirely when the record has no value, rather than written as a member.
  if (f.ChiSquaredPerDegree) Real(json, "chi2_per_degree_of_freedom", *f.ChiSquaredPerDegree);
  // An array of one object per region standing out; it is written as an empty array when none
  // does.
  toolkit::JsonName(json, "regions_standing_out");
  toolkit::JsonOpen(json, '[');
  for (const RegionResult& g : f.StandingOut) {
    toolkit::JsonOpen(json, '{');
    Text(json, "region", g.Name);
    Count(json, "observers", g.Observers);
    Real(json, "mean_residual", g.MeanResidual);
    Real(json, "sigmas", g.Sigmas);
    Real(json, "au_without_re", g.AstronomicalUnitWithoutRe);
    Real(json, "au_without_error_re", g.AstronomicalUnitWithoutReError);
    toolkit::JsonClose(json, '}');
  }
  toolkit::JsonClose(json, ']');
  Count(json, "used", f.Used);
  Count(json, "rejected", f.Rejected);
  Count(json, "left_out", f.LeftOut);
  Count(json, "observers_used", f.ObserversUsed);
  // Offsets carry their unit as a text member, since entries may differ in unit.
  toolkit::JsonName(json, "offsets");
  toolkit::JsonOpen(json, '[');
  for (const OffsetResult& o : f.Offsets) {
    toolkit::JsonOpen(json, '{');
    Text(json, "window", o.Window);
    Text(json, "coordinate", o.Coordinate);
    Real(json, "value", o.Value);
    Text(json, "unit", o.Unit);
    toolkit::JsonClose(json, '}');
  }
  toolkit::JsonClose(json, ']');
  toolkit::JsonName(json, "counts");
  toolkit::JsonOpen(json, '[');
  for (const StatusCount& c : f.Counts) {
    toolkit::JsonOpen(json, '{');
    Text(json, "kind", c.Kind);
    Text(json, "status", c.Status);
    Count(json, "count", c.Count);
    toolkit::JsonClose(json, '}');
  }
  toolkit::JsonClose(json, ']');
  toolkit::JsonClose(json, '}');
}

// Always written; an empty array when every row was used. Each object gives the row's input line,
// its identifying fields and the reason.
void WriteNotUsed(JsonWriter& json, const std::vector<RowNotUsed>& rows) {
  toolkit::JsonName(json, "not_used");
  toolkit::JsonOpen(json, '[');
  for (const RowNotUsed& r : rows) {
    toolkit::JsonOpen(json, '{');
    Count(json, "line", r.Line);
    Text(json, "observer", r.Observer);
    Text(json, "date", r.Date);
    Text(json, "time", r.Time);
    Text(json, "kind", r.Kind);
    Text(json, "status", r.Status);
    Text(json, "reason", r.Reason);
    toolkit::JsonClose(json, '}');
  }
  toolkit::JsonClose(json, ']');
}

// The weighted mean reuses Members inside a nested object; the plain mean, median and standard
// deviation follow as arcseconds.
void WritePairs(JsonWriter& json, const PairsResult& p) {
  toolkit::JsonName(json, "pairs");
  toolkit::JsonOpen(json, '{');
  Text(json, "shown", p.Shown);
  Count(json, "pairs", p.Pairs);
  Count(json, "used", p.Used);
  Count(json, "outliers", p.Outliers);
  Count(json, "observers", p.Observers);
  toolkit::JsonName(json, "weighted_mean");
  toolkit::JsonOpen(json, '{');
  Members(json, p.WeightedMean);
  toolkit::JsonClose(json, '}');
  Real(json, "plain_mean_arcsec", p.PlainMean);
  Real(json, "median_arcsec", p.Median);
  Real(json, "standard_deviation_arcsec", p.StandardDeviation);
  toolkit::JsonClose(json, '}');
}

void WriteClassical(JsonWriter& json, const std::vector<ClassicalResult>& results) {
  toolkit::JsonName(json, "classical");
  toolkit::JsonOpen(json, '[');
  for (const ClassicalResult& c : results) {
    toolkit::JsonOpen(json, '{');
    Text(json, "method", c.Method);
    // The contact member appears only for methods that name one.
    if (!c.Contact.empty()) Text(json, "contact", c.Contact);
    Count(json, "observers", c.Observers);
    Members(json, c.Result);
    toolkit::JsonClose(json, '}');
  }
  toolkit::JsonClose(json, ']');
}

}  // namespace

// The writer keeps a pointer to out, which lives for the whole call. Members come in the order of
// the record: header, fit, not_used, then the optional parts.
void WriteResultJson(toolkit::OutputStream& out, const CampaignResult& result) {
  JsonWriter json;
  json.Out = &out;
  toolkit::JsonOpen(json, '{');
  Text(json, "kind", result.Kind);
  Text(json, "observations", result.Observations);
  Text(json, "planet", result.Planet);
  Text(json, "date", result.Date);
  Count(json, "rows", result.Rows);
  Count(json, "observers", result.Observers);
  WriteFit(json, result.Fit);
  WriteNotUsed(json, result.NotUsed);
  // Only a record holding pairs writes the member; a timings campaign has none.
  if (result.Pairs) WritePairs(json, *result.Pairs);
  // Any other kind writes no "classical" member at all, not even an empty array.
  if (result.Kind == "timings") WriteClassical(json, result.Classical);
  toolkit::JsonClose(json, '}');
}

}  // namespace campaign
