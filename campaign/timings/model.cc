/*
 * Builds the record that each contact timing is measured against, and answers questions about
 * contacts at other scales. StartTimingModel does the main work. It finds the geocentric contacts
 * as those of a site at scale 0. It merges the table's sites into a list with no repeats and
 * computes each site's contacts once at scale 1. From these it fills one prediction per row.
 * ScaleSensitivities then recomputes the sensitivities of that model at a trial scale.
 * SiteContactMjd keeps every site and scale it is asked about in the model's Computed map, so each
 * pair is computed once.
 */
#include "campaign/timings/model.h"

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>
#include <unordered_map>

#include "almanac/ephemeris.h"
#include "campaign/timings/site_contacts_all.h"

namespace campaign {

namespace {

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double OnTheEarth = 1.0;  // Earth radii: any distance up to SiteOnEarthLimit
constexpr double Geocentre = 0.0;   // the scale that takes every site to the geocentre
// Scale 1 leaves every site where it is. It is also the Scale that a new model's sensitivities
// stand at.
constexpr double SiteItself = 1.0;
constexpr std::size_t HashMultiplier = 1000003;  // a prime, to mix the three coordinates

// Turns a contact number from 0 to 3 into its slot in the site's events, through ContactEvents;
// the number must be below ContactCount.
const almanac::SiteEvent& EventOf(const almanac::SiteContacts& contacts, std::size_t contact) {
  return contacts.Events[static_cast<std::size_t>(ContactEvents[contact])];
}

// The MJD of 0 h UT of the timing's day: its own date, else the day about
// the date given that puts it nearest the greatest transit.
double DayMjd(const Timing& timing, const almanac::TransitEvent& event,
              const almanac::CivilDate& date) {
  if (timing.Dated) return almanac::UtMjdOf(timing.Date, 0.0);
  const double given = almanac::UtMjdOf(date, 0.0);
  const double offset = static_cast<double>(timing.Seconds) / almanac::SecondsPerDay;
  double best = given;
  // Only the days either side of the given date are tried, and a tie keeps the given day. Example:
  // 14:00 given 6 June, with greatest transit at 01:29 on the 6th, is 12.5 h away on the 6th but
  // 11.5 h away on the 5th, so the 5th is taken.
  for (double day : {given - 1.0, given + 1.0}) {
    if (std::fabs(day + offset - event.Greatest) < std::fabs(best + offset - event.Greatest)) {
      best = day;
    }
  }
  return best;
}

almanac::CivilDate DateOfMjd(double dayMjd) {
  almanac::CivilDate date = {0, 0, 0};
  int seconds = 0;
  // Only the date is kept; the seconds of the day are dropped.
  almanac::UtDateAndSeconds(dayMjd, date, seconds);
  return date;
}

// A site's place as the table gives it, hashed by value (0 and -0 alike).
using SiteKey = std::tuple<long double, long double, long double>;
struct SiteKeyHash {
  std::size_t operator()(const SiteKey& key) const {
    const std::hash<long double> hash;
    // Adding 0.0L turns -0 into +0. Tuple equality already counts the two as one key, so their
    // hashes must match too.
    std::size_t h = hash(std::get<0>(key) + 0.0L);
    h = h * HashMultiplier ^ hash(std::get<1>(key) + 0.0L);
    return h * HashMultiplier ^ hash(std::get<2>(key) + 0.0L);
  }
};

// Every distinct site of the table once, in the order of their first
// timings, and each timing's.
void GatherSites(const TimingTable& table, TimingModel& model) {
  std::unordered_map<SiteKey, std::size_t, SiteKeyHash> index;
  index.reserve(table.Rows.size());
  model.SiteOfRow.reserve(table.Rows.size());
  for (const Timing& timing : table.Rows) {
    const SiteKey key = {timing.LatitudeDeg, timing.LongitudeDeg, timing.HeightMetres};
    // A new key is given the index that push_back is about to take. Example: Tokyo twice, Tokyo 1
    // m higher, then (0, 140) and (-0, 140) give SiteOfRow {0, 0, 1, 2, 2}.
    const auto [place, added] = index.try_emplace(key, model.Sites.size());
    if (added) model.Sites.push_back(TimingSite(timing));
    model.SiteOfRow.push_back(place->second);
  }
}

TimingSight SightOf(const almanac::SiteContacts& contacts, std::size_t contact,
                    double geocentricMjd) {
  // The checks run in order of precedence: no transit, then no such contact, then no geocentric
  // contact. Seen and SunDown come only when all three exist.
  if (!contacts.Crosses) return TimingSight::NoTransit;
  const almanac::SiteEvent& event = EventOf(contacts, contact);
  if (!event.Exists) return TimingSight::NoContact;
  if (std::isnan(geocentricMjd)) return TimingSight::NoGeocentric;
  return event.Visible ? TimingSight::Seen : TimingSight::SunDown;
}

double SecondsBetween(double laterMjd, double earlierMjd) {
  // Positive when the first instant is the later one; a NaN in either gives NaN.
  return (laterMjd - earlierMjd) * almanac::SecondsPerDay;
}

}  // namespace

almanac::Site TimingSite(const Timing& timing) {
  // The table's long double coordinates are narrowed to double, and the site is put on the Earth's
  // surface.
  return {.LatitudeDeg = static_cast<double>(timing.LatitudeDeg),
          .LongitudeDeg = static_cast<double>(timing.LongitudeDeg),
          .DistanceRe = OnTheEarth,
          .HeightMetres = static_cast<double>(timing.HeightMetres)};
}

TimingModel StartTimingModel(const TimingTable& table, const almanac::TransitEvent& event,
                             const almanac::CivilDate& date) {
  TimingModel model{.Event = event,
                    .Geometry = almanac::MakeContactGeometry(event),
                    .GeocentricMjd = {},
                    .Sites = {},
                    .SiteOfRow = {},
                    .Rows = {},
                    .Scale = SiteItself};
  // At scale 0 every site goes to the geocentre, so the latitude and longitude chosen here do not
  // change the result.
  const almanac::Site anywhere = {
      .LatitudeDeg = 0.0, .LongitudeDeg = 0.0, .DistanceRe = OnTheEarth};
  const almanac::SiteContacts geocentric =
      almanac::FastSiteContacts(model.Geometry, anywhere, Geocentre);
  for (std::size_t c = 0; c < ContactCount; ++c) {
    const almanac::SiteEvent& contact = EventOf(geocentric, c);
    model.GeocentricMjd[c] = geocentric.Crosses && contact.Exists ? contact.UtMjd : NotANumber;
  }
  GatherSites(table, model);
  // One set of contacts per distinct site, indexed as Sites and reached through SiteOfRow.
  const std::vector<almanac::SiteContacts> contacts =
      AllSiteContacts(model.Geometry, model.Sites, SiteItself);
  model.Rows.reserve(table.Rows.size());
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    const Timing& timing = table.Rows[i];
    const almanac::SiteContacts& site = contacts[model.SiteOfRow[i]];
    const almanac::SiteEvent& contact = EventOf(site, timing.Contact);
    const double geocentricMjd = model.GeocentricMjd[timing.Contact];
    const double dayMjd = DayMjd(timing, event, date);
    TimingPrediction row;
    row.Contact = timing.Contact;
    row.Sight = SightOf(site, timing.Contact, geocentricMjd);
    row.Day = DateOfMjd(dayMjd);
    row.DayMjd = dayMjd;
    row.ObservedMjd = dayMjd + static_cast<double>(timing.Seconds) / almanac::SecondsPerDay;
    // This is NaN when the geocentre lacks the contact, because the NaN carries through the
    // subtraction.
    row.Observed = SecondsBetween(row.ObservedMjd, geocentricMjd);
    const bool exists = site.Crosses && contact.Exists;
    row.SunAltitudeDeg = exists ? contact.SunAltitudeDeg : NotANumber;
    row.PredictedMjd = exists ? contact.UtMjd : NotANumber;
    // At scale 1 the division by k is by 1, so the sensitivity is simply the site's contact less
    // the geocentric one.
    row.Sensitivity = exists ? SecondsBetween(contact.UtMjd, geocentricMjd) : NotANumber;
    model.Rows.push_back(row);
  }
  return model;
}

void ScaleSensitivities(TimingModel& model, double scale) {
  const std::vector<almanac::SiteContacts> contacts =
      AllSiteContacts(model.Geometry, model.Sites, scale);
  model.Scale = scale;
  for (std::size_t i = 0; i < model.Rows.size(); ++i) {
    TimingPrediction& row = model.Rows[i];
    const almanac::SiteContacts& site = contacts[model.SiteOfRow[i]];
    const almanac::SiteEvent& contact = EventOf(site, row.Contact);
    // Rows already NaN stay NaN. Rows whose site lacks the contact at this scale keep their
    // previous value. Sights are not touched.
    if (!std::isfinite(row.Sensitivity) || !site.Crosses || !contact.Exists) continue;
    // Example: a contact 120 s after the geocentric one at scale 2 gives 60 s per unit of k.
    row.Sensitivity = SecondsBetween(contact.UtMjd, model.GeocentricMjd[row.Contact]) / scale;
  }
}

std::size_t SiteAtScaleHash::operator()(const SiteAtScale& key) const {
  std::size_t h = 0;
  // Mixes the five words in order, so the same numbers in other fields hash differently.
  for (std::uint64_t bits : key.Bits) h = h * HashMultiplier ^ std::hash<std::uint64_t>()(bits);
  return h;
}

bool SiteContactMjd(const TimingModel& model, const almanac::Site& site, std::size_t contact,
                    double scale, double& mjd, bool& visible) {
  // Keys are raw bits, so -0 and 0 are different entries, unlike the keys used in GatherSites.
  const SiteAtScale key = {{std::bit_cast<std::uint64_t>(site.LatitudeDeg),
                            std::bit_cast<std::uint64_t>(site.LongitudeDeg),
                            std::bit_cast<std::uint64_t>(site.DistanceRe),
                            std::bit_cast<std::uint64_t>(site.HeightMetres),
                            std::bit_cast<std::uint64_t>(scale)}};
  auto found = model.Computed.find(key);
  if (found == model.Computed.end()) {
    // The model is const, but Computed is mutable, so a missing site and scale is computed and
    // stored here.
    found =
        model.Computed.emplace(key, almanac::FastSiteContacts(model.Geometry, site, scale)).first;
  }
  const almanac::SiteContacts& contacts = found->second;
  const almanac::SiteEvent& event = EventOf(contacts, contact);
  // On false, mjd and visible are left as the caller passed them.
  if (!contacts.Crosses || !event.Exists) return false;
  mjd = event.UtMjd;
  visible = event.Visible;
  return true;
}

}  // namespace campaign
