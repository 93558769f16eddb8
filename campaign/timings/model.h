// What each contact timing of a campaign is measured against: the contact
// as the almanac predicts it at the observer's site, at the geocentre, and
// at the site moved to a trial parallax.
//
// A trial solar parallax k times the almanac's own is every site at k times
// its geocentric vector (almanac/site_place.h).  A timing t of contact c is
// then t_geo,c + dt_c + k S + e, where t_geo,c is the geocentric contact,
// dt_c an offset common to the contact and S = (t_site(k) - t_geo,c) / k
// the timing's sensitivity, the line through the geocentre (k = 0) and the
// site at k; at k = 1 the almanac's own prediction.
#ifndef CAMPAIGN_TIMINGS_MODEL_H_
#define CAMPAIGN_TIMINGS_MODEL_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "almanac/calendar.h"
#include "almanac/site_contacts.h"
#include "almanac/site_place.h"
#include "almanac/transit_search.h"
#include "campaign/tables/timing_table.h"

namespace campaign {

// Why a timing can or cannot be compared with its site's contact.
enum class TimingSight {
  Seen,          // the contact happens at the site with the Sun up
  SunDown,       // the contact happens there with the Sun's centre below the horizon
  NoContact,     // the site has no such contact: the planet only grazes the limb there
  NoTransit,     // the planet passes the Sun by, seen from the site
  NoGeocentric,  // the geocentre has no such contact to measure the timing from
};

struct TimingPrediction {
  std::size_t Contact = 0;  // 0 to 3 for I to IV
  TimingSight Sight = TimingSight::Seen;
  double SunAltitudeDeg = 0.0;         // at the site's contact, at the site itself
  almanac::CivilDate Day = {0, 0, 0};  // the UT date the timing is taken on
  double DayMjd = 0.0;                 // its 0 h UT
  double ObservedMjd = 0.0;            // the timing, a modified Julian date of UT
  double Observed = 0.0;               // s: the timing less the geocentric contact
  double PredictedMjd = 0.0;           // the site's own contact (k = 1); NaN when it has none
  double Sensitivity = 0.0;            // s per unit of k; NaN when there is no contact to scale
};

// A site and a scale by the bits of their numbers: the key of the contacts
// computed already (a site of latitude -0 is not taken for one of 0).
struct SiteAtScale {
  std::array<std::uint64_t, 5> Bits;  // latitude, longitude, distance, height, scale
  bool operator==(const SiteAtScale&) const = default;
};
struct SiteAtScaleHash {
  std::size_t operator()(const SiteAtScale& key) const;
};

struct TimingModel {
  almanac::TransitEvent Event;
  almanac::ContactGeometry Geometry;
  std::array<double, ContactCount> GeocentricMjd;  // NaN for a contact the geocentre lacks
  std::vector<almanac::Site> Sites;                // every distinct site once
  std::vector<std::size_t> SiteOfRow;              // per timing, into Sites
  std::vector<TimingPrediction> Rows;              // per timing
  double Scale = 1.0;                              // at which the sensitivities stand
  // The contacts SiteContactMjd computed, by site and scale: the diagnoses
  // of a rejected timing, and of the timings of one site, ask for the same
  // site at the fitted k again and again.  Filled as it asks, from the one
  // thread that fits.
  mutable std::unordered_map<SiteAtScale, almanac::SiteContacts, SiteAtScaleHash> Computed = {};
};

// The event of each contact among a site's events.
constexpr std::array<almanac::SiteEventKind, ContactCount> ContactEvents = {
    almanac::SiteEventKind::ContactI, almanac::SiteEventKind::ContactII,
    almanac::SiteEventKind::ContactIII, almanac::SiteEventKind::ContactIV};

// StartTimingModel: every timing against its site's contacts at k = 1.
// Given:    table; event, the transit (FindTransits, TransitOnDate); date,
//           the UT date the campaign gave, for timings with no date of
//           their own.
// Returned: the model, its sensitivities at Scale 1.
// Notes:    A timing with no date is taken on the date given, the day
//           before or the day after, whichever puts it nearest the greatest
//           transit.  A site is at its latitude, longitude and height on the
//           WGS84 ellipsoid.  The contacts are FastSiteContacts of one
//           geometry of the transit; the geocentric ones are those of scale
//           0, the same model.
TimingModel StartTimingModel(const TimingTable& table, const almanac::TransitEvent& event,
                             const almanac::CivilDate& date);

// ScaleSensitivities: the sensitivities again with every site at scale
// times its geocentric vector: (t_site(scale) - t_geo) / scale.
// Given:    model; scale, a trial k, not 0.
// Notes:    The sights stay those of the sites themselves.  A timing whose
//           site has no such contact at that scale keeps its sensitivity.
void ScaleSensitivities(TimingModel& model, double scale);

// SiteContactMjd: one contact of a site at a scale.
// Returned: true and the modified Julian date of UT, with whether the Sun
//           is up then; false when the site has no such contact.
// Notes:    The site's contacts at that scale are computed once
//           (FastSiteContacts) and kept in model.Computed for the next
//           question.
bool SiteContactMjd(const TimingModel& model, const almanac::Site& site, std::size_t contact,
                    double scale, double& mjd, bool& visible);

// TimingSite: the site of a timing, on the Earth.
almanac::Site TimingSite(const Timing& timing);

}  // namespace campaign

#endif  // CAMPAIGN_TIMINGS_MODEL_H_
