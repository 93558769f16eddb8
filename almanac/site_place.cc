/*
 * Computes how the Sun and a planet appear from a site, on the Earth or out in space, at a UT
 * instant. ComputeInstantFrame gathers what depends on the instant alone (Earth and Sun state,
 * precession-nutation matrix, sidereal time) once, so that many sites can share it through the
 * ...In functions. ComputeSiteViewIn adds the site's turned place and motion to the Earth's and
 * finds apparent directions in the true equator of date; ComputeSitePlaceIn projects the planet
 * onto the Sun's disc in geocentric solar radii and adds the Sun's altitude.
 */
#include "almanac/site_place.h"

#include <algorithm>
#include <cmath>

#include <erfa.h>
#include <erfam.h>

#include "almanac/decimal_text.h"
#include "almanac/ephemeris.h"
#include "almanac/sun_and_planet.h"

namespace almanac {

namespace {

constexpr double Deg = ERFA_DD2R;
constexpr int DiscDecimals = 9;

// The site's place and motion relative to the geocentre, in the true equator
// and equinox of date, AU and AU per day; up, the local vertical (unit).
struct SiteVector {
  Vector3 Place;
  Vector3 Motion;
  Vector3 Up;
};

// The scale multiplies the site's offset from the geocentre, so scale 0 puts the site at the
// geocentre and 1.02 gives a parallax 2% larger.
SiteVector SiteOfDate(const Site& site, double siderealTime, double scale) {
  const double lat = site.LatitudeDeg * Deg, lon = site.LongitudeDeg * Deg;
  // Beyond SiteOnEarthLimit Earth radii the angles are taken directly in the equator of date: not
  // turned by the sidereal time, with no motion, and with the radial direction as up.
  if (site.DistanceRe > SiteOnEarthLimit) {
    const double r = site.DistanceRe * EarthRadiusMetres / MetresPerAu;
    const Vector3 direction = {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon),
                               std::sin(lat)};
    return {Scale(direction, r * scale), {0.0, 0.0, 0.0}, direction};
  }
  const PlaceAndMotion turned = TurnWithTheEarth(EarthFixedPlace(site), siderealTime, scale);
  return {turned.Place, turned.Motion, VerticalOfDate(site, siderealTime)};
}

// The frame's rotation applied to an ICRS vector (TrueOfDate), and its
// transpose to one of date (FromTrueOfDate), by ERFA's own products.
Vector3 ToDate(const InstantFrame& frame, const Vector3& icrs) {
  // Copied into a local array because ERFA's products take a non-const matrix.
  double r[3][3], p[3] = {icrs.X, icrs.Y, icrs.Z}, q[3];
  std::copy(&frame.ToDate[0][0], &frame.ToDate[0][0] + 9, &r[0][0]);
  eraRxp(r, p, q);
  return {q[0], q[1], q[2]};
}

Vector3 FromDate(const InstantFrame& frame, const Vector3& ofDate) {
  double r[3][3], p[3] = {ofDate.X, ofDate.Y, ofDate.Z}, q[3];
  std::copy(&frame.ToDate[0][0], &frame.ToDate[0][0] + 9, &r[0][0]);
  eraTrxp(r, p, q);
  return {q[0], q[1], q[2]};
}

}  // namespace

Vector3 EarthFixedPlace(const Site& site) {
  double fixed[3];
  // ERFA takes longitude before latitude and returns geocentric metres on the WGS84 ellipsoid.
  eraGd2gc(ERFA_WGS84, site.LongitudeDeg * Deg, site.LatitudeDeg * Deg, site.HeightMetres, fixed);
  return {fixed[0], fixed[1], fixed[2]};
}

// Turns the Earth-fixed place about the pole by the sidereal time, converts metres to AU and
// scales; the motion is the rotation vector crossed with that place in AU per day, so it scales
// with it.
PlaceAndMotion TurnWithTheEarth(const Vector3& fixed, double siderealTime, double scale) {
  const double c = std::cos(siderealTime), s = std::sin(siderealTime);
  const Vector3 place = Scale(
      Scale({c * fixed.X - s * fixed.Y, s * fixed.X + c * fixed.Y, fixed.Z}, 1.0 / MetresPerAu),
      scale);
  const double w = EarthRotationRadPerSecond * SecondsPerDay;
  return {place, {-w * place.Y, w * place.X, 0.0}};
}

// The geodetic vertical: built from the site's latitude, normal to the ellipsoid, not along the
// site's geocentric place.
Vector3 VerticalOfDate(const Site& site, double siderealTime) {
  const double lat = site.LatitudeDeg * Deg, lon = site.LongitudeDeg * Deg;
  const double theta = siderealTime + lon;
  return {std::cos(lat) * std::cos(theta), std::cos(lat) * std::sin(theta), std::sin(lat)};
}

SitePlace ComputeSitePlace(Planet planet, const CivilDate& date, int secondsOfDay,
                           const Site& site) {
  // Scale 1: the site's true parallax.
  return ComputeSitePlaceAt(planet, UtMjdOf(date, secondsOfDay), site, 1.0);
}

InstantFrame ComputeInstantFrame(Planet planet, double utMjd) {
  InstantFrame frame;
  frame.Body = planet;
  frame.When = InstantOfUtMjd(utMjd);
  frame.State = EarthState(frame.When);
  // ToDate takes ICRS vectors to the true equator and equinox of date; eraGst06 below reuses it.
  eraPnm06a(frame.When.TtA, frame.When.TtB, frame.ToDate);
  // eraGst06a is eraGst06 on eraPnm06a's matrix: the same numbers, the
  // matrix computed once.
  frame.SiderealTime =
      eraGst06(frame.When.UtA, frame.When.UtB, frame.When.TtA, frame.When.TtB, frame.ToDate);
  return frame;
}

SiteView ComputeSiteViewAt(Planet planet, double utMjd, const Site& site, double scale) {
  return ComputeSiteViewIn(ComputeInstantFrame(planet, utMjd), site, scale);
}

SiteView ComputeSiteViewIn(const InstantFrame& frame, const Site& site, double scale) {
  const Instant& instant = frame.When;
  const EarthAndSun& state = frame.State;
  const SiteVector local = SiteOfDate(site, frame.SiderealTime, scale);
  // The site's offset is in the frame of date, so it is rotated back to ICRS by the transpose
  // before being added to the Earth's place and motion.
  const PlaceAndMotion observer = {Add(state.Earth.Place, FromDate(frame, local.Place)),
                                   Add(state.Earth.Motion, FromDate(frame, local.Motion))};
  double sunDistance = 0.0, planetDistance = 0.0;
  SiteView view;
  view.Sun =
      ToDate(frame, ApparentDirection(frame.Body, true, instant, state, observer, sunDistance));
  view.Body =
      ToDate(frame, ApparentDirection(frame.Body, false, instant, state, observer, planetDistance));
  view.Up = local.Up;
  // The Sun's distance is geometric, from the observer's place; the planet's comes from
  // ApparentDirection.
  view.SunDistanceAu = Length(Subtract(state.Sun.Place, observer.Place));
  view.BodyDistanceAu = planetDistance;
  view.GeocentricSunRadius = SunAngularRadiusRadians(state);
  view.OnEarth = site.DistanceRe <= SiteOnEarthLimit;
  return view;
}

SitePlace ComputeSitePlaceAt(Planet planet, double utMjd, const Site& site, double scale) {
  return ComputeSitePlaceIn(ComputeInstantFrame(planet, utMjd), site, scale);
}

SitePlace ComputeSitePlaceIn(const InstantFrame& frame, const Site& site, double scale) {
  const SiteView view = ComputeSiteViewIn(frame, site, scale);
  const RaDec centre = ToRaDec(view.Sun);
  // Unit vectors east and north in the tangent plane at the Sun's apparent centre.
  const Vector3 east = {-std::sin(centre.Ra), std::cos(centre.Ra), 0.0};
  const Vector3 north = {-std::sin(centre.Dec) * std::cos(centre.Ra),
                         -std::sin(centre.Dec) * std::sin(centre.Ra), std::cos(centre.Dec)};
  const double radius = view.GeocentricSunRadius;
  // Dividing by the cosine of the separation projects the planet onto that tangent plane; X is the
  // negated east part, so it grows westward. A planet half a solar radius due north gives X 0 and
  // Y 0.5.
  const double along = Dot(view.Body, view.Sun);
  SitePlace place;
  place.X = -Dot(view.Body, east) / along / radius;
  place.Y = Dot(view.Body, north) / along / radius;
  // Measured against the geocentric solar radius, not the site's; a planet exactly on the limb
  // counts as on the disc.
  place.OnDisc = std::hypot(place.X, place.Y) <= 1.0;
  place.OnEarth = view.OnEarth;
  // A site in space has no horizon, so it gets altitude 0.
  place.SunAltitudeDeg = place.OnEarth ? SunAltitudeDeg(view) : 0.0;
  return place;
}

double SunAltitudeDeg(const SiteView& view) {
  // A Sun in the zenith may give a cosine a rounding beyond 1.
  const double sine = std::clamp(Dot(view.Sun, view.Up), -1.0, 1.0);
  return std::asin(sine) / Deg;
}

std::array<std::string, 2> DiscTexts(const SitePlace& place, bool& finite) {
  // Both coordinates pass the same finite flag to FixedText, which reports on them.
  return {FixedText(place.X, DiscDecimals, finite), FixedText(place.Y, DiscDecimals, finite)};
}

std::array<std::string, 2> PlanetOnDiscLines(Planet planet, const CivilDate& date, int secondsOfDay,
                                             const Site& site, bool& finite) {
  return DiscTexts(ComputeSitePlace(planet, date, secondsOfDay, site), finite);
}

}  // namespace almanac
