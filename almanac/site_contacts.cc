#include "almanac/site_contacts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <erfa.h>
#include <erfam.h>

#include "almanac/ephemeris.h"

namespace almanac {

namespace {

constexpr double Deg = ERFA_DD2R;
constexpr double StepDays = 0.002;  // for the rate of the apparent motion
constexpr int GreatestIterations = 8;
constexpr double GreatestToleranceDays = 1e-9;
constexpr int RootIterations = 60;
constexpr double RootToleranceDays = 1e-9;
// The first step from a contact's estimate (the chord of a straight
// path), about the estimate's error: the path bends a little.
constexpr double BracketStepDays = 0.001;
// A site's contacts lie within a day of the geocentric greatest transit.
constexpr double DirectReachDays = 1.0;
// The span of the series: the reach of the contacts from the greatest
// transit lengthened by this factor and margin (the rate of the motion
// differs from site to site by a few per cent), the site's distance from
// the geocentre by the largest height, and the light time by a little.
constexpr double SpanFactor = 1.2;
constexpr double SpanMarginDays = 0.02;
constexpr double SiteRadiusMargin = 1.01;
constexpr double LightMargin = 1.05;
constexpr double SiderealRadPerDay = ERFA_D2PI * 1.00273781191135448;
// The search for the Sun's greatest altitude between I and IV: the step of
// its rate at the ends, and the golden section to a minute (0.25 degree of
// hour angle, a few thousandths of a degree of altitude at the top).
constexpr double AltitudeStepDays = 60.0 / 86400.0;
constexpr double AltitudeToleranceDays = 60.0 / 86400.0;
constexpr double GoldenFraction = 0.3819660112501051;  // (3 - sqrt 5) / 2

int Index(Planet planet) { return planet == Planet::Mercury ? 0 : 1; }

// The separation of the centres and the two radii seen from the site at an
// instant, radians; offset, the planet's centre less the Sun's as unit
// vectors (radians, nearly, across the line of sight).
struct Disc {
  double Separation, SunRadius, BodyRadius;
  Vector3 Offset;
};

Disc DiscOf(Planet planet, const Vector3& sun, const Vector3& body, double sunDistanceAu,
            double bodyDistanceAu) {
  Disc disc;
  disc.Offset = Subtract(body, sun);
  disc.Separation = 2.0 * std::asin(Length(disc.Offset) / 2.0);
  disc.SunRadius = SunRadiusAt1AuArcsec / ArcsecondsPerRadian / sunDistanceAu;
  disc.BodyRadius =
      std::asin(PlanetRadiusKm[Index(planet)] * 1000.0 / (bodyDistanceAu * MetresPerAu));
  return disc;
}

Disc DiscOf(Planet planet, const SiteView& view) {
  return DiscOf(planet, view.Sun, view.Body, view.SunDistanceAu, view.BodyDistanceAu);
}

bool Within(const ChebyshevSpan& span, double t) { return t >= span.Start && t <= span.End; }

// The instant of least separation near guess: Newton's method on the
// offset's product with its rate, the offset's rate and acceleration from
// central differences, to where the offset is square to its rate.  rate,
// radians per day, there.  look gives the disc at an instant; false when a
// step leaves the span.
template <typename Look>
bool LeastSeparationTime(const Look& look, const ChebyshevSpan& span, double guess, double& t,
                         double& rate) {
  t = guess;
  rate = 0.0;
  for (int i = 0; i < GreatestIterations; ++i) {
    if (!Within(span, t - StepDays) || !Within(span, t + StepDays)) return false;
    const Vector3 before = look(t - StepDays).Offset;
    const Vector3 now = look(t).Offset;
    const Vector3 after = look(t + StepDays).Offset;
    const Vector3 velocity = Scale(Subtract(after, before), 0.5 / StepDays);
    const Vector3 acceleration =
        Scale(Add(Subtract(after, Scale(now, 2.0)), before), 1.0 / (StepDays * StepDays));
    rate = Length(velocity);
    const double step = -Dot(now, velocity) / (Dot(velocity, velocity) + Dot(now, acceleration));
    t += step;
    if (std::fabs(step) < GreatestToleranceDays) break;
  }
  return Within(span, t);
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

// The contact at which the separation equals the Sun's radius plus sign
// times the planet's, between the greatest transit (where the miss is
// insideMiss, below 0) and limit (beyond the contact, or as far as the
// search may go), bracketed from estimate by steps that double; false when
// the contact does not lie before limit.
template <typename Look>
bool ContactTime(const Look& look, double greatest, double insideMiss, double sign, double estimate,
                 double limit, double& time) {
  auto miss = [&](double t) { return Miss(look(t), sign); };
  const double direction = limit < greatest ? -1.0 : 1.0;
  // The instant step days outwards from t, kept between the greatest
  // transit and the limit.
  auto moved = [&](double t, double step) {
    const double u = t + direction * step;
    return direction * (u - greatest) <= 0.0 ? greatest
           : direction * (u - limit) >= 0.0  ? limit
                                             : u;
  };
  double probe = moved(estimate, 0.0);
  double probeMiss = probe == greatest ? insideMiss : miss(probe);
  double inner = greatest, innerMiss = insideMiss, outer = probe, outerMiss = probeMiss;
  if (probeMiss > 0.0) {
    // Past the contact: step back towards the greatest transit.
    for (double step = BracketStepDays; inner != outer; step *= 2.0) {
      const double t = moved(outer, -step);
      if (t == greatest) break;
      const double f = miss(t);
      if (f <= 0.0) {
        inner = t;
        innerMiss = f;
        break;
      }
      outer = t;
      outerMiss = f;
    }
  } else {
    inner = probe;
    innerMiss = probeMiss;
    for (double step = BracketStepDays; outerMiss <= 0.0; step *= 2.0) {
      if (outer == limit) return false;
      const double t = moved(inner, step);
      const double f = miss(t);
      if (f <= 0.0) {
        inner = t;
        innerMiss = f;
      }
      outer = t;
      outerMiss = f;
    }
  }
  time = RootBetween(miss, inner, innerMiss, outer, outerMiss);
  return true;
}

// The chord's end: where a motion along a straight line at the rate
// reaches the radius from the greatest transit.
double ChordEnd(double greatest, double least, double radius, double rate, double direction) {
  return greatest + direction * std::sqrt(radius * radius - least * least) / rate;
}

// The directions east and north on the disc of the Sun's centre, of date.
struct DiscAxes {
  Vector3 East, North;
};

DiscAxes AxesAt(const Vector3& sun) {
  const RaDec centre = ToRaDec(sun);
  return {{-std::sin(centre.Ra), std::cos(centre.Ra), 0.0},
          {-std::sin(centre.Dec) * std::cos(centre.Ra), -std::sin(centre.Dec) * std::sin(centre.Ra),
           std::cos(centre.Dec)}};
}

// Position angle of a direction on the disc, from north through east,
// radians, -pi to pi.
double PositionAngle(const DiscAxes& axes, const Vector3& direction) {
  return std::atan2(Dot(direction, axes.East), Dot(direction, axes.North));
}

// The event at an instant, from the site's view then (true equator of
// date).
SiteEvent EventOfView(const SiteView& view, double utMjd) {
  const DiscAxes axes = AxesAt(view.Sun);
  const double angle = PositionAngle(axes, Subtract(view.Body, view.Sun));
  const double zenith = PositionAngle(axes, view.Up);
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

// A site's contacts from look (the disc at an instant) and describe (the
// event at an instant), the greatest transit searched from guess; false
// when a search leaves the span.
template <typename Look, typename Describe>
bool SolveContacts(const Look& look, const Describe& describe, const ChebyshevSpan& span,
                   double guess, SiteContacts& contacts) {
  contacts = SiteContacts();
  double greatest = 0.0, rate = 0.0;
  if (!LeastSeparationTime(look, span, guess, greatest, rate)) return false;
  const Disc middle = look(greatest);
  const double outer = middle.SunRadius + middle.BodyRadius;
  const double inner = middle.SunRadius - middle.BodyRadius;
  if (middle.Separation >= outer) return true;
  const double least = middle.Separation;
  double first = 0.0, last = 0.0;
  if (!ContactTime(look, greatest, Miss(middle, 1.0), 1.0,
                   ChordEnd(greatest, least, outer, rate, -1.0), span.Start, first) ||
      !ContactTime(look, greatest, Miss(middle, 1.0), 1.0,
                   ChordEnd(greatest, least, outer, rate, 1.0), span.End, last)) {
    return false;
  }
  contacts.Crosses = true;
  EventOf(contacts, SiteEventKind::ContactI) = describe(first);
  EventOf(contacts, SiteEventKind::Greatest) = describe(greatest);
  EventOf(contacts, SiteEventKind::ContactIV) = describe(last);
  if (least < inner) {
    // Contacts I and IV lie outside II and III.
    double second = 0.0, third = 0.0;
    if (!ContactTime(look, greatest, Miss(middle, -1.0), -1.0,
                     ChordEnd(greatest, least, inner, rate, -1.0), first, second) ||
        !ContactTime(look, greatest, Miss(middle, -1.0), -1.0,
                     ChordEnd(greatest, least, inner, rate, 1.0), last, third)) {
      return false;
    }
    EventOf(contacts, SiteEventKind::ContactII) = describe(second);
    EventOf(contacts, SiteEventKind::ContactIII) = describe(third);
  }
  return true;
}

// Where each series stands in ContactGeometry::SpanByTerm.
constexpr std::size_t RowsFirst = 0, SiderealIndex = 9, EarthPlaceFirst = 10, EarthMotionFirst = 13,
                      SunPlaceFirst = 16, SunMotionFirst = 19;

// Two doubles in one vector register (the vector extension of GCC and
// clang): each lane is multiplied and added as a double alone would be.
typedef double LanePair __attribute__((vector_size(2 * sizeof(double))));

// Every series of a table by term at the instant of the basis, summed two
// side by side, each term after term from 0 as ChebyshevValue sums it, to
// the same bits.
template <std::size_t N>
std::array<double, N> SumByTerm(const std::array<std::array<double, N>, ChebyshevTerms>& byTerm,
                                const ChebyshevValues& basis) {
  static_assert(N % 2 == 0);
  std::array<LanePair, N / 2> sums{};
  for (int k = 0; k < ChebyshevTerms; ++k) {
    const LanePair term = {basis[k], basis[k]};
    // Unrolled, the sums stay in registers.
#pragma GCC unroll 16
    for (std::size_t s = 0; s < N / 2; ++s) {
      LanePair coefficients;
      std::memcpy(&coefficients, &byTerm[k][2 * s], sizeof coefficients);
      sums[s] += coefficients * term;
    }
  }
  std::array<double, N> values;
  std::memcpy(values.data(), sums.data(), sizeof values);
  return values;
}

template <std::size_t N>
Vector3 Among(const std::array<double, N>& values, std::size_t first) {
  return {values[first], values[first + 1], values[first + 2]};
}

// The series of a geometry by term, for SumByTerm.
void TabulateByTerm(ContactGeometry& g) {
  for (int k = 0; k < ChebyshevTerms; ++k) {
    std::array<double, SpanSeries>& span = g.SpanByTerm[k];
    span.fill(0.0);
    for (std::size_t r = 0; r < 9; ++r) span[RowsFirst + r] = g.ToTrueOfDate[r][k];
    span[SiderealIndex] = g.SiderealTime[k];
    for (std::size_t c = 0; c < 3; ++c) {
      span[EarthPlaceFirst + c] = g.EarthPlace[c][k];
      span[EarthMotionFirst + c] = g.EarthMotion[c][k];
      span[SunPlaceFirst + c] = g.SunPlace[c][k];
      span[SunMotionFirst + c] = g.SunMotion[c][k];
    }
    std::array<double, BehindSeries>& behind = g.BehindByTerm[k];
    behind.fill(0.0);
    for (std::size_t c = 0; c < 3; ++c) behind[c] = g.PlanetFromSun[c][k];
  }
}

// The rotation's transpose applied: from the true equator of date to the
// ICRS.
Vector3 FromRows(const std::array<double, 9>& m, const Vector3& v) {
  return {m[0] * v.X + m[3] * v.Y + m[6] * v.Z, m[1] * v.X + m[4] * v.Y + m[7] * v.Z,
          m[2] * v.X + m[5] * v.Y + m[8] * v.Z};
}

Vector3 ByRows(const std::array<double, 9>& m, const Vector3& v) {
  return {m[0] * v.X + m[1] * v.Y + m[2] * v.Z, m[3] * v.X + m[4] * v.Y + m[5] * v.Z,
          m[6] * v.X + m[7] * v.Y + m[8] * v.Z};
}

// What a site on the Earth sees at an instant, from the geometry: the steps
// of ComputeSiteViewAt with the ephemeris taken from its series.  The
// directions are in the ICRS, or with ofDate in the true equator of date.
SiteView FastView(const ContactGeometry& g, const Site& site, const Vector3& fixed, double scale,
                  double utMjd, bool ofDate) {
  const std::array<double, SpanSeries> at = SumByTerm(g.SpanByTerm, ChebyshevBasis(g.Span, utMjd));
  std::array<double, 9> rows;
  std::copy(at.begin() + RowsFirst, at.begin() + RowsFirst + 9, rows.begin());
  const double sidereal = at[SiderealIndex];
  const PlaceAndMotion local = TurnWithTheEarth(fixed, sidereal, scale);
  const PlaceAndMotion observer = {Add(Among(at, EarthPlaceFirst), FromRows(rows, local.Place)),
                                   Add(Among(at, EarthMotionFirst), FromRows(rows, local.Motion))};
  const Vector3 sunPlace = Among(at, SunPlaceFirst);
  const Vector3 sunMotion = Among(at, SunMotionFirst);
  double sunLight = 0.0, bodyLight = 0.0;
  Vector3 towardsSun = {0.0, 0.0, 0.0}, towardsBody = {0.0, 0.0, 0.0};
  for (int i = 0; i < LightTimeIterations; ++i) {
    towardsSun = Subtract(Subtract(sunPlace, Scale(sunMotion, sunLight)), observer.Place);
    sunLight = Length(towardsSun) / ERFA_DC;
    const Vector3 fromSun =
        Among(SumByTerm(g.BehindByTerm, ChebyshevBasis(g.Behind, utMjd - bodyLight)), 0);
    towardsBody =
        Subtract(Add(Subtract(sunPlace, Scale(sunMotion, bodyLight)), fromSun), observer.Place);
    bodyLight = Length(towardsBody) / ERFA_DC;
  }
  SiteView view;
  double ignored = 0.0;
  const ObserverMotion motion = MotionOfObserver(observer, sunPlace);
  view.Sun = AberratedDirectionFor(towardsSun, motion, ignored);
  view.Body = AberratedDirectionFor(towardsBody, motion, view.BodyDistanceAu);
  view.SunDistanceAu = motion.SunDistanceAu;
  view.GeocentricSunRadius = 0.0;
  view.OnEarth = true;
  view.Up = {0.0, 0.0, 1.0};
  if (ofDate) {
    view.Sun = ByRows(rows, view.Sun);
    view.Body = ByRows(rows, view.Body);
    view.Up = VerticalOfDate(site, sidereal);
  }
  return view;
}

// The span over which every site's contacts lie: the geocentric chord of
// the circle that the planet's centre reaches from any site, the Sun's and
// the planet's radii widened by the largest displacement of the planet from
// a site (an Earth radius and a little, at the largest scale, seen at the
// planet's distance), at the geocentric rate of the motion.
ChebyshevSpan SpanOf(const TransitEvent& event, double& planetDistanceAu) {
  const Site geocentre = {0.0, 0.0, 1.0};
  auto view = [&](double t) { return ComputeSiteViewAt(event.Body, t, geocentre, 0.0); };
  const SiteView middle = view(event.Greatest);
  const Disc disc = DiscOf(event.Body, middle);
  planetDistanceAu = middle.BodyDistanceAu;
  const double rate = Length(Subtract(DiscOf(event.Body, view(event.Greatest + StepDays)).Offset,
                                      DiscOf(event.Body, view(event.Greatest - StepDays)).Offset)) /
                      (2.0 * StepDays);
  const double least = event.LeastSeparationArcsec / ArcsecondsPerRadian;
  const double displacement =
      LargestFastScale * SiteRadiusMargin * EarthRadiusMetres / MetresPerAu / planetDistanceAu;
  const double reach = disc.SunRadius + disc.BodyRadius + displacement;
  const double half = SpanFactor * std::sqrt(reach * reach - least * least) / rate + SpanMarginDays;
  return {event.Greatest - half, event.Greatest + half};
}

}  // namespace

SiteContacts DirectSiteContacts(const TransitEvent& event, const Site& site, double scale) {
  auto look = [&](double t) {
    return DiscOf(event.Body, ComputeSiteViewAt(event.Body, t, site, scale));
  };
  auto describe = [&](double t) {
    return EventOfView(ComputeSiteViewAt(event.Body, t, site, scale), t);
  };
  // The search cannot leave a day around the greatest transit.
  SiteContacts contacts;
  SolveContacts(look, describe,
                {event.Greatest - DirectReachDays, event.Greatest + DirectReachDays},
                event.Greatest, contacts);
  return contacts;
}

ContactGeometry MakeContactGeometry(const TransitEvent& event) {
  ContactGeometry g;
  g.Event = event;
  double planetDistanceAu = 0.0;
  g.Span = SpanOf(event, planetDistanceAu);
  const double lightDays = LightMargin * planetDistanceAu * ERFA_AULT / SecondsPerDay;
  g.Behind = {g.Span.Start - lightDays, g.Span.End};
  const ChebyshevValues nodes = ChebyshevNodes(g.Span), behind = ChebyshevNodes(g.Behind);
  std::array<std::array<double, 3>, ChebyshevTerms> earth, earthMotion, sun, sunMotion, planet;
  std::array<std::array<double, 9>, ChebyshevTerms> rows;
  ChebyshevValues sidereal;
  for (int j = 0; j < ChebyshevTerms; ++j) {
    const Instant instant = InstantOfUtMjd(nodes[j]);
    const EarthAndSun state = EarthState(instant);
    earth[j] = {state.Earth.Place.X, state.Earth.Place.Y, state.Earth.Place.Z};
    earthMotion[j] = {state.Earth.Motion.X, state.Earth.Motion.Y, state.Earth.Motion.Z};
    sun[j] = {state.Sun.Place.X, state.Sun.Place.Y, state.Sun.Place.Z};
    sunMotion[j] = {state.Sun.Motion.X, state.Sun.Motion.Y, state.Sun.Motion.Z};
    double npb[3][3];
    eraPnm06a(instant.TtA, instant.TtB, npb);
    for (int k = 0; k < 9; ++k) rows[j][k] = npb[k / 3][k % 3];
    // The sidereal time as one smooth function over the span: the turns
    // counted from the first node by the rate of the Earth's rotation.
    const double gast = ApparentSiderealTime(instant);
    sidereal[j] = gast;
    if (j > 0) {
      const double turned = sidereal[0] + SiderealRadPerDay * (nodes[j] - nodes[0]);
      sidereal[j] = turned + eraAnpm(gast - turned);
    }
    const Vector3 fromSun = PlanetFromSun(event.Body, InstantOfUtMjd(behind[j]), 0.0);
    planet[j] = {fromSun.X, fromSun.Y, fromSun.Z};
  }
  auto fit3 = [](const std::array<std::array<double, 3>, ChebyshevTerms>& values,
                 std::array<ChebyshevValues, 3>& series) {
    for (int k = 0; k < 3; ++k) {
      ChebyshevValues v;
      for (int j = 0; j < ChebyshevTerms; ++j) v[j] = values[j][k];
      series[k] = ChebyshevFit(v);
    }
  };
  fit3(earth, g.EarthPlace);
  fit3(earthMotion, g.EarthMotion);
  fit3(sun, g.SunPlace);
  fit3(sunMotion, g.SunMotion);
  fit3(planet, g.PlanetFromSun);
  for (int k = 0; k < 9; ++k) {
    ChebyshevValues v;
    for (int j = 0; j < ChebyshevTerms; ++j) v[j] = rows[j][k];
    g.ToTrueOfDate[k] = ChebyshevFit(v);
  }
  g.SiderealTime = ChebyshevFit(sidereal);
  TabulateByTerm(g);
  return g;
}

SiteContacts FastSiteContacts(const ContactGeometry& geometry, const Site& site, double scale) {
  if (site.DistanceRe > SiteOnEarthLimit || scale < 0.0 || scale > LargestFastScale) {
    return DirectSiteContacts(geometry.Event, site, scale);
  }
  const Vector3 fixed = EarthFixedPlace(site);
  const Planet body = geometry.Event.Body;
  auto look = [&](double t) {
    const SiteView view = FastView(geometry, site, fixed, scale, t, false);
    return DiscOf(body, view);
  };
  auto describe = [&](double t) {
    return EventOfView(FastView(geometry, site, fixed, scale, t, true), t);
  };
  SiteContacts contacts;
  if (!SolveContacts(look, describe, geometry.Span, geometry.Event.Greatest, contacts)) {
    return DirectSiteContacts(geometry.Event, site, scale);
  }
  return contacts;
}

bool SunUpDuringTransit(const ContactGeometry& geometry, const Site& site,
                        const SiteContacts& contacts) {
  if (!contacts.Crosses) return false;
  if (site.DistanceRe > SiteOnEarthLimit) return true;
  for (const SiteEvent& e : contacts.Events) {
    if (e.Exists && e.Visible) return true;
  }
  const Vector3 fixed = EarthFixedPlace(site);
  auto altitude = [&](double t) {
    const SiteView view = Within(geometry.Span, t)
                              ? FastView(geometry, site, fixed, 1.0, t, true)
                              : ComputeSiteViewAt(geometry.Event.Body, t, site, 1.0);
    return SunAltitudeDeg(view);
  };
  double a = contacts.Events[static_cast<int>(SiteEventKind::ContactI)].UtMjd;
  double b = contacts.Events[static_cast<int>(SiteEventKind::ContactIV)].UtMjd;
  const bool risingAtFirst = altitude(a + AltitudeStepDays) > altitude(a);
  const bool settingAtLast = altitude(b - AltitudeStepDays) > altitude(b);
  if (!risingAtFirst || !settingAtLast) return false;
  while (b - a > AltitudeToleranceDays) {
    const double u = a + GoldenFraction * (b - a), v = b - GoldenFraction * (b - a);
    const double atU = altitude(u), atV = altitude(v);
    if (atU > 0.0 || atV > 0.0) return true;
    if (atU < atV) {
      a = u;
    } else {
      b = v;
    }
  }
  return altitude(0.5 * (a + b)) > 0.0;
}

}  // namespace almanac
