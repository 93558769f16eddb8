#include "almanac/site_contacts.h"

#include <cmath>

#include <erfa.h>
#include <erfam.h>

#include "almanac/ephemeris.h"

namespace {

constexpr double Deg = ERFA_DD2R;
constexpr double StepDays = 0.002;  // for the rate of the apparent motion
constexpr int GreatestIterations = 8;
constexpr double GreatestToleranceDays = 1e-9;
constexpr int RootIterations = 60;
constexpr double RootToleranceDays = 1e-9;
// The chord from the greatest transit to a contact, lengthened by this
// factor and margin, reaches beyond the contact: the planet's path across
// the disc, seen from any site, bends too little to shorten it more.
constexpr double ChordFactor = 1.3;
constexpr double ChordMarginDays = 0.01;
constexpr int BracketWidenings = 6;

int Index(Planet planet) { return planet == Planet::Mercury ? 0 : 1; }

// The separation of the centres and the two radii seen from the site at an
// instant, radians; offset, the planet's centre less the Sun's as unit
// vectors (true equator of date).
struct Disc {
  double Separation, SunRadius, BodyRadius;
  Vector3 Offset;
};

Disc DiscOf(Planet planet, const SiteView& view) {
  Disc disc;
  disc.Offset = Subtract(view.Body, view.Sun);
  disc.Separation = 2.0 * std::asin(Length(disc.Offset) / 2.0);
  disc.SunRadius = SunRadiusAt1AuArcsec / ArcsecondsPerRadian / view.SunDistanceAu;
  disc.BodyRadius =
      std::asin(PlanetRadiusKm[Index(planet)] * 1000.0 / (view.BodyDistanceAu * MetresPerAu));
  return disc;
}

Disc DiscAt(const TransitEvent& event, const Site& site, double scale, double utMjd) {
  return DiscOf(event.Body, ComputeSiteViewAt(event.Body, utMjd, site, scale));
}

// The instant of least separation near guess, from the offset and its rate
// (central differences): each step is exact for a motion along a straight
// line at a constant rate.  rate, radians per day, there.
double LeastSeparationTime(const TransitEvent& event, const Site& site, double scale, double guess,
                           double& rate) {
  double t = guess;
  rate = 0.0;
  for (int i = 0; i < GreatestIterations; ++i) {
    const Vector3 before = DiscAt(event, site, scale, t - StepDays).Offset;
    const Vector3 now = DiscAt(event, site, scale, t).Offset;
    const Vector3 after = DiscAt(event, site, scale, t + StepDays).Offset;
    const Vector3 velocity = Scale(Subtract(after, before), 0.5 / StepDays);
    rate = Length(velocity);
    const double step = -Dot(now, velocity) / Dot(velocity, velocity);
    t += step;
    if (std::fabs(step) < GreatestToleranceDays) break;
  }
  return t;
}

// The root of miss between a and b, where it takes values of opposite
// signs: regula falsi with the Illinois modification, which keeps the
// bracket and converges faster than linearly.
template <typename Miss>
double RootBetween(const Miss& miss, double a, double fa, double b, double fb) {
  double root = a, previous = b;
  int side = 0;
  for (int i = 0; i < RootIterations; ++i) {
    root = (a * fb - b * fa) / (fb - fa);
    if (std::fabs(root - previous) < RootToleranceDays) break;
    previous = root;
    const double f = miss(root);
    if (f == 0.0) break;
    if ((f > 0.0) == (fb > 0.0)) {
      b = root;
      fb = f;
      if (side == -1) fa /= 2.0;
      side = -1;
    } else {
      a = root;
      fa = f;
      if (side == 1) fb /= 2.0;
      side = 1;
    }
  }
  return root;
}

// The separation less the Sun's radius plus sign times the planet's.
double Miss(const Disc& disc, double sign) {
  return disc.Separation - (disc.SunRadius + sign * disc.BodyRadius);
}

// The contact on the side direction (-1 before, +1 after) of the greatest
// transit at which the separation equals the Sun's radius plus sign times
// the planet's; beyond, an instant known to lie outside that contact, or
// the greatest transit to search from it by the chord.
double ContactTime(const TransitEvent& event, const Site& site, double scale, double greatest,
                   double insideMiss, double sign, double beyond) {
  auto miss = [&](double t) { return Miss(DiscAt(event, site, scale, t), sign); };
  double outer = beyond, outerMiss = miss(outer);
  for (int i = 0; i < BracketWidenings && outerMiss <= 0.0; ++i) {
    outer = greatest + 2.0 * (outer - greatest);
    outerMiss = miss(outer);
  }
  return RootBetween(miss, greatest, insideMiss, outer, outerMiss);
}

// The chord's end: an instant beyond the contact of the given radius.
double ChordEnd(double greatest, double least, double radius, double rate, double direction) {
  const double half = std::sqrt(radius * radius - least * least) / rate;
  return greatest + direction * (ChordFactor * half + ChordMarginDays);
}

// Position angle of a direction on the disc, from north through east,
// radians, -pi to pi.
double PositionAngle(const Vector3& sun, const Vector3& direction) {
  const RaDec centre = ToRaDec(sun);
  const Vector3 east = {-std::sin(centre.Ra), std::cos(centre.Ra), 0.0};
  const Vector3 north = {-std::sin(centre.Dec) * std::cos(centre.Ra),
                         -std::sin(centre.Dec) * std::sin(centre.Ra), std::cos(centre.Dec)};
  return std::atan2(Dot(direction, east), Dot(direction, north));
}

SiteEvent EventAt(const TransitEvent& event, const Site& site, double scale, double utMjd) {
  const SiteView view = ComputeSiteViewAt(event.Body, utMjd, site, scale);
  const double angle = PositionAngle(view.Sun, Subtract(view.Body, view.Sun));
  const double zenith = PositionAngle(view.Sun, view.Up);
  SiteEvent e;
  e.Exists = true;
  e.UtMjd = utMjd;
  e.SunAltitudeDeg = view.OnEarth ? SunAltitudeDeg(view) : 0.0;
  e.PositionAngleDeg = eraAnp(angle) / Deg;
  e.ZenithAngleDeg = eraAnp(angle - zenith) / Deg;
  e.Visible = !view.OnEarth || e.SunAltitudeDeg > 0.0;
  return e;
}

SiteEvent& EventOf(SiteContacts& contacts, SiteEventKind kind) {
  return contacts.Events[static_cast<int>(kind)];
}

}  // namespace

SiteContacts DirectSiteContacts(const TransitEvent& event, const Site& site, double scale) {
  SiteContacts contacts;
  double rate = 0.0;
  const double greatest = LeastSeparationTime(event, site, scale, event.Greatest, rate);
  const Disc middle = DiscAt(event, site, scale, greatest);
  const double outer = middle.SunRadius + middle.BodyRadius;
  const double inner = middle.SunRadius - middle.BodyRadius;
  if (middle.Separation >= outer) return contacts;
  contacts.Crosses = true;
  const double least = middle.Separation;
  const double first = ContactTime(event, site, scale, greatest, Miss(middle, 1.0), 1.0,
                                   ChordEnd(greatest, least, outer, rate, -1.0));
  const double last = ContactTime(event, site, scale, greatest, Miss(middle, 1.0), 1.0,
                                  ChordEnd(greatest, least, outer, rate, 1.0));
  EventOf(contacts, SiteEventKind::ContactI) = EventAt(event, site, scale, first);
  EventOf(contacts, SiteEventKind::Greatest) = EventAt(event, site, scale, greatest);
  EventOf(contacts, SiteEventKind::ContactIV) = EventAt(event, site, scale, last);
  if (least < inner) {
    // Contacts I and IV lie outside II and III: the bracket is known.
    const double second =
        ContactTime(event, site, scale, greatest, Miss(middle, -1.0), -1.0, first);
    const double third = ContactTime(event, site, scale, greatest, Miss(middle, -1.0), -1.0, last);
    EventOf(contacts, SiteEventKind::ContactII) = EventAt(event, site, scale, second);
    EventOf(contacts, SiteEventKind::ContactIII) = EventAt(event, site, scale, third);
  }
  return contacts;
}

ContactGeometry MakeContactGeometry(const TransitEvent& event) { return {event}; }

SiteContacts FastSiteContacts(const ContactGeometry& geometry, const Site& site, double scale) {
  return DirectSiteContacts(geometry.Event, site, scale);
}
