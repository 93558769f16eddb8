#include "campaign/positions/model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "almanac/ephemeris.h"
#include "almanac/site_place.h"
#include "geometry/angle_units.h"
#include "reduction/reduction.h"
#include "toolkit/clock_time.h"

namespace campaign {

namespace {

constexpr int SecondsPerHour = 3600;
constexpr int MinutesPerHour = 60;

almanac::Site SiteOf(const Observation& row) {
  return {.LatitudeDeg = static_cast<double>(row.Latitude),
          .LongitudeDeg = static_cast<double>(row.Longitude),
          .DistanceRe = static_cast<double>(row.Distance),
          .HeightMetres = static_cast<double>(row.Height)};
}

bool Finite(const RowModel& m) {
  return std::isfinite(m.GeocentricX) && std::isfinite(m.GeocentricY) &&
         std::isfinite(m.SensitivityX) && std::isfinite(m.SensitivityY);
}

std::string DatePrefix(const ObservationTable& table, const almanac::CivilDate& date) {
  return table.HasDates ? almanac::DateText(date) + " " : std::string();
}

// A window's rows give the place's offset for its time; a window of fewer
// observations than this joins its neighbour, lest a pair of rows alone,
// one of them wrong, settle their offset between them.  The ephemeris's
// error changes little over two hours.
constexpr std::size_t LeastWindowObservations = 5;

// "01:00 to 02:59 UT": the hours from the one that starts at first to the
// one that starts at last.
std::string HoursText(int first, int last) {
  const std::string start = toolkit::TimeOfDayText(first);
  const std::string end = toolkit::TimeOfDayText(last + SecondsPerHour - MinutesPerHour);
  return start.substr(0, 5) + " to " + end.substr(0, 5) + " UT";
}

// The hours of UT that hold a row, in time order.
struct HourWindow {
  std::int64_t FirstHour = 0, LastHour = 0;  // hours since 0 h UT of MJD 0
  almanac::CivilDate Date{};                 // of the first hour
  int FirstSeconds = 0, LastSeconds = 0;     // the first and the last hour's start, of their days
  std::size_t Observations = 0;
};

// A sparse window joins the nearer in time of its neighbours (the one
// before when both are as near), until every window holds enough rows or
// one is left.
void JoinSparseWindows(std::vector<HourWindow>& windows, std::vector<std::size_t>& windowOfHour) {
  for (;;) {
    std::size_t sparse = windows.size();
    for (std::size_t w = 0; w < windows.size() && windows.size() > 1; ++w) {
      if (windows[w].Observations < LeastWindowObservations) {
        sparse = w;
        break;
      }
    }
    if (sparse == windows.size()) return;
    const bool hasBefore = sparse > 0, hasAfter = sparse + 1 < windows.size();
    const bool before =
        hasBefore && (!hasAfter || windows[sparse].FirstHour - windows[sparse - 1].LastHour <=
                                       windows[sparse + 1].FirstHour - windows[sparse].LastHour);
    const std::size_t gone = before ? sparse : sparse + 1;  // the later of the two
    HourWindow& kept = windows[gone - 1];
    const HourWindow& later = windows[gone];
    kept.LastHour = later.LastHour;
    kept.LastSeconds = later.LastSeconds;
    kept.Observations += later.Observations;
    windows.erase(windows.begin() + static_cast<std::ptrdiff_t>(gone));
    for (std::size_t& w : windowOfHour) {
      if (w >= gone) --w;
    }
  }
}

// The windows of the offsets: the hours of UT that hold a row, sparse ones
// joined to their neighbours; for each group, its window.
std::vector<std::size_t> HourWindows(const ObservationTable& table,
                                     const almanac::CivilDate& runDate,
                                     std::vector<std::string>& names) {
  std::map<std::int64_t, std::size_t> hours;  // hour -> observations
  std::map<std::int64_t, almanac::CivilDate> dates;
  std::vector<std::int64_t> hourOfGroup;
  for (const TimeGroup& group : table.Groups) {
    const almanac::CivilDate date = GroupDate(table, group, runDate);
    const std::int64_t day = static_cast<std::int64_t>(std::llround(almanac::UtMjdOf(date, 0.0)));
    const std::int64_t hour = day * 24 + group.SecondsOfDay / SecondsPerHour;
    hours[hour] += group.Rows.size();
    dates.try_emplace(hour, date);
    hourOfGroup.push_back(hour);
  }
  std::vector<HourWindow> windows;
  std::map<std::int64_t, std::size_t> windowIndex;
  for (const auto& [hour, observations] : hours) {
    const int start = static_cast<int>(hour % 24) * SecondsPerHour;
    windowIndex[hour] = windows.size();
    windows.push_back({hour, hour, dates[hour], start, start, observations});
  }
  std::vector<std::size_t> windowOfHour(windows.size());
  for (std::size_t w = 0; w < windowOfHour.size(); ++w) windowOfHour[w] = w;
  JoinSparseWindows(windows, windowOfHour);
  names.clear();
  for (const HourWindow& w : windows) {
    names.push_back(DatePrefix(table, w.Date) + HoursText(w.FirstSeconds, w.LastSeconds));
  }
  std::vector<std::size_t> result;
  for (std::int64_t hour : hourOfGroup) result.push_back(windowOfHour[windowIndex[hour]]);
  return result;
}

// The site's geocentric vector in the true equator of date, Earth radii, as
// transit turns it: by the sidereal time at 0 h and the UT angle times the
// sidereal rate; a site in space stays where its answers put it.
struct SkyVector {
  long double X, Y, Z;
};

SkyVector SiteOfDate(const Observation& row, const InstantSetup& setup) {
  if (row.Distance > reduction::SpaceSiteLimit) {
    const long double lat = geometry::DegreesToRadians(row.Latitude),
                      lon = geometry::DegreesToRadians(row.Longitude);
    return {row.Distance * std::cos(lat) * std::cos(lon),
            row.Distance * std::cos(lat) * std::sin(lon), row.Distance * std::sin(lat)};
  }
  const almanac::Vector3 fixed = almanac::Scale(almanac::EarthFixedPlace(SiteOf(row)),
                                                1.0 / almanac::EarthRadiusMetres);  // Earth radii
  const long double turn =
      setup.Sidereal0 + geometry::HoursToRadians(row.Hours) * reduction::SiderealRate;
  const long double c = std::cos(turn), s = std::sin(turn);
  return {c * fixed.X - s * fixed.Y, s * fixed.X + c * fixed.Y, fixed.Z};
}

// The median of the rows' places of one instant, the planet's place as the
// line of sight's part of the model takes it; a gross error does not move it.
struct DiscPlace {
  long double X, Y;
};

DiscPlace MedianPlace(const ObservationTable& table, const TimeGroup& group) {
  std::vector<long double> xs, ys;
  for (std::size_t i : group.Rows) {
    xs.push_back(table.Rows[i].X);
    ys.push_back(table.Rows[i].Y);
  }
  const auto middle = [](std::vector<long double>& v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0L;
  };
  return {middle(xs), middle(ys)};
}

RowModel RowFromSetup(const Observation& row, const InstantSetup& setup, const DiscPlace& planet,
                      std::size_t window) {
  const long double a = setup.SunRa, d = setup.SunDec;
  const SkyVector towardsSun = {std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)};
  const SkyVector west = {std::sin(a), -std::cos(a), 0.0L};
  const SkyVector north = {-std::sin(d) * std::cos(a), -std::sin(d) * std::sin(a), std::cos(d)};
  const SkyVector rho = SiteOfDate(row, setup);
  auto dot = [](const SkyVector& u, const SkyVector& v) {
    return u.X * v.X + u.Y * v.Y + u.Z * v.Z;
  };
  const long double pi0 = AlmanacSunParallax();
  const long double f =
      pi0 * setup.PlanetDistance / (setup.SunDistance * (setup.SunDistance - setup.PlanetDistance));
  const long double nearer =
      pi0 / (setup.SunDistance - setup.PlanetDistance) * dot(rho, towardsSun);
  const long double turn = pi0 / setup.SunDistance * dot(rho, west) * std::tan(d);
  RowModel m{.Modelled = true, .Window = window};
  m.SensitivityX = static_cast<double>(-f * dot(rho, west) / setup.SunRadius + nearer * planet.X -
                                       turn * planet.Y);
  m.SensitivityY = static_cast<double>(-f * dot(rho, north) / setup.SunRadius + nearer * planet.Y +
                                       turn * planet.X);
  m.Modelled = Finite(m);
  return m;
}

}  // namespace

long double AlmanacSunParallax() {
  return std::asin(static_cast<long double>(almanac::EarthRadiusMetres) /
                   static_cast<long double>(almanac::MetresPerAu));
}

PositionModel ModelFromEphemeris(const ObservationTable& table,
                                 const CampaignEphemeris& ephemeris) {
  PositionModel model{.FromEphemeris = true,
                      .Body = ephemeris.Body,
                      .RunDate = ephemeris.Date,
                      .Rows = {},
                      .Windows = {}};
  model.Rows.resize(table.Rows.size());
  const std::vector<std::size_t> windows = HourWindows(table, ephemeris.Date, model.Windows);
  for (std::size_t g = 0; g < table.Groups.size(); ++g) {
    const TimeGroup& group = table.Groups[g];
    const double mjd =
        almanac::UtMjdOf(GroupDate(table, group, ephemeris.Date), group.SecondsOfDay);
    // What the rows of the instant share, once; the geocentre's place: any
    // site scaled to nothing.
    const almanac::InstantFrame frame = almanac::ComputeInstantFrame(ephemeris.Body, mjd);
    const almanac::SitePlace geocentre = almanac::ComputeSitePlaceIn(
        frame, {.LatitudeDeg = 0.0, .LongitudeDeg = 0.0, .DistanceRe = DefaultSiteDistance}, 0.0);
    for (std::size_t i : group.Rows) {
      RowModel& m = model.Rows[i];
      m.Window = windows[g];
      const almanac::Site site = SiteOf(table.Rows[i]);
      if (!(site.DistanceRe <= almanac::FarthestSiteRe)) continue;
      const almanac::SitePlace place = almanac::ComputeSitePlaceIn(frame, site, 1.0);
      m.GeocentricX = geocentre.X;
      m.GeocentricY = geocentre.Y;
      m.SensitivityX = place.X - geocentre.X;
      m.SensitivityY = place.Y - geocentre.Y;
      m.SunKnown = place.OnEarth;
      m.SunAltitudeDeg = place.SunAltitudeDeg;
      m.Modelled = Finite(m);
    }
  }
  return model;
}

PositionModel ModelFromSetups(const ObservationTable& table,
                              const std::vector<InstantSetup>& setups) {
  PositionModel model{.FromEphemeris = false,
                      .Body = almanac::Planet::Venus,
                      .RunDate = {0, 0, 0},
                      .Rows = {},
                      .Windows = {}};
  model.Rows.resize(table.Rows.size());
  for (std::size_t g = 0; g < table.Groups.size(); ++g) {
    const TimeGroup& group = table.Groups[g];
    model.Windows.push_back(DatePrefix(table, group.Date) + group.Time);
    const DiscPlace planet = MedianPlace(table, group);
    for (std::size_t i : group.Rows) {
      model.Rows[i] = RowFromSetup(table.Rows[i], setups[g], planet, g);
    }
  }
  return model;
}

std::string RowDate(const ObservationTable& table, const PositionModel& model, std::size_t row) {
  if (table.HasDates) return almanac::DateText(table.Rows[row].Date);
  return model.FromEphemeris ? almanac::DateText(model.RunDate) : std::string();
}

}  // namespace campaign
