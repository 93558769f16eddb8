#include "almanac/site_contacts.h"

#include <cmath>
#include <string>
#include <vector>

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include "almanac/ephemeris.h"

namespace almanac {

namespace TRANSIT_TEST_FILE {

constexpr double Deg = ERFA_DD2R;
constexpr double WgsEquatorMetres = 6378137.0;
constexpr double WgsPoleMetres = 6356752.314245;  // a (1 - f), f = 1 / 298.257223563

TransitEvent TransitOf(int year, Planet body) {
  for (const TransitEvent& e : FindTransits(year, year)) {
    if (e.Body == body) return e;
  }
  ADD_FAILURE() << "no transit in " << year;
  return {};
}

std::vector<double> GeocentricTimes(const TransitEvent& e) {
  return {e.ContactI, e.ContactII, e.Greatest, e.ContactIII, e.ContactIV};
}

double AngleDifferenceDeg(double a, double b) { return eraAnpm((a - b) * Deg) / Deg; }

// At scale 0 every site stands at the geocentre and must see the geocentric
// contacts, found by their own search (the secant method, the greatest
// transit from forward differences).  The 1937 transit of Mercury grazes the
// limb from the geocentre: no contacts II and III.
TEST(SiteContacts, TheGeocentreSeesTheGeocentricContacts) {
  struct Case {
    int Year;
    Planet Body;
  };
  const Case cases[] = {{1937, Planet::Mercury}, {1999, Planet::Mercury}, {2004, Planet::Venus},
                        {2012, Planet::Venus},   {2016, Planet::Mercury}, {2019, Planet::Mercury}};
  const Site sites[] = {{52.37, 9.76, 1.0}, {-33.92, 18.42, 1.0, 1200.0}};
  for (const Case& c : cases) {
    const TransitEvent e = TransitOf(c.Year, c.Body);
    const std::vector<double> geocentric = GeocentricTimes(e);
    for (const Site& site : sites) {
      const SiteContacts contacts = DirectSiteContacts(e, site, 0.0);
      ASSERT_TRUE(contacts.Crosses) << c.Year;
      for (int i = 0; i < SiteEventCount; ++i) {
        const bool internal = i == 1 || i == 3;
        EXPECT_EQ(contacts.Events[i].Exists, !internal || e.HasInternal) << c.Year << " " << i;
        if (contacts.Events[i].Exists) {
          EXPECT_NEAR(contacts.Events[i].UtMjd, geocentric[i], 1e-6) << c.Year << " " << i;
        }
      }
    }
  }
}

// The separation of the apparent centres seen from the site, and the two
// radii there, arcseconds, from ERFA's own separation.
struct SeenDisc {
  double Separation, SunRadius, BodyRadius;
};

SeenDisc SeenAt(const TransitEvent& e, const Site& site, double utMjd) {
  const SiteView view = ComputeSiteViewAt(e.Body, utMjd, site, 1.0);
  const RaDec sun = ToRaDec(view.Sun), body = ToRaDec(view.Body);
  const double radiusKm = PlanetRadiusKm[e.Body == Planet::Mercury ? 0 : 1];
  return {eraSeps(sun.Ra, sun.Dec, body.Ra, body.Dec) * ArcsecondsPerRadian,
          SunRadiusAt1AuArcsec / view.SunDistanceAu,
          std::asin(radiusKm * 1000.0 / (view.BodyDistanceAu * MetresPerAu)) * ArcsecondsPerRadian};
}

struct DefinitionCase {
  const char* Name;
  int Year;
  Planet Body;
  Site Where;
  bool Crosses, Internal;
  const char* Visible;  // I, II, greatest, III, IV: y or n
};

// The visibility worked by hand from the local solar times of the
// geocentric contacts, which a site's own move by minutes at most, against
// sunrise and sunset there, each at least 15 minutes away:
// - 2012 (22:09 to 04:50 UT): Honolulu sees it from 12:09 to 18:50 local
//   time, sunset about 19:15; Longyearbyen has the midnight Sun (lowest
//   altitude 22.6 + 78.2 - 90 = 10.8 degrees); London's Sun rises at 03:45
//   UT, after the greatest transit (01:30) and before III (04:32); Rio de
//   Janeiro is in its winter night (19:09 to 01:50 local time).
// - 2004 (05:13 to 11:26 UT): Cape Town's Sun rises at 05:50 UT, after II
//   (05:33); Rio de Janeiro's at 09:30 UT, between the greatest transit
//   (08:20) and III (11:04).
// - 2016 (11:12 to 18:42 UT): Hannover's Sun sets at 19:05 UT; New York
//   sees it from 07:12 to 14:42 local time; Sydney from 21:12 to 04:42.
// - 1999 (21:15 to 22:07 UT): 08:15 to 09:07 in Sydney.
// The planet is displaced from the Sun away from the site's zenith, so
// where it lies near the foot of the disc it is pushed out: in 1937 it
// grazes the limb (0.7" inside from the geocentre) at position angle 154
// degrees, near the foot of the disc seen from 60 N 0 E, where it misses,
// and near the top seen from 20 S 60 E; in 1999 it grazes the limb inside
// (0.9") and from Sydney, where it lies near the foot too, it never gets
// wholly inside.
const DefinitionCase Definitions[] = {
    {"Honolulu", 2012, Planet::Venus, {21.307, -157.858, 1.0}, true, true, "yyyyy"},
    {"Mauna Kea", 2012, Planet::Venus, {19.8207, -155.4681, 1.0, 4205.0}, true, true, "yyyyy"},
    {"Longyearbyen", 2012, Planet::Venus, {78.22, 15.65, 1.0}, true, true, "yyyyy"},
    {"London", 2012, Planet::Venus, {51.4779, -0.0015, 1.0, 45.0}, true, true, "nnnyy"},
    {"Rio de Janeiro", 2012, Planet::Venus, {-22.91, -43.17, 1.0}, true, true, "nnnnn"},
    {"Cape Town", 2004, Planet::Venus, {-33.92, 18.42, 1.0}, true, true, "nnyyy"},
    {"Rio de Janeiro", 2004, Planet::Venus, {-22.91, -43.17, 1.0}, true, true, "nnnyy"},
    {"Longyearbyen", 2004, Planet::Venus, {78.22, 15.65, 1.0}, true, true, "yyyyy"},
    {"Hannover", 2016, Planet::Mercury, {52.374, 9.763, 1.0}, true, true, "yyyyy"},
    {"New York", 2016, Planet::Mercury, {40.71, -74.0, 1.0, 10.0}, true, true, "yyyyy"},
    {"Sydney", 2016, Planet::Mercury, {-33.87, 151.21, 1.0}, true, true, "nnnnn"},
    {"Sydney", 1999, Planet::Mercury, {-33.87, 151.21, 1.0}, true, false, "yyyyy"},
    {"20 S 60 E", 1937, Planet::Mercury, {-20.0, 60.0, 1.0}, true, false, "yyyyy"},
    {"60 N 0 E", 1937, Planet::Mercury, {60.0, 0.0, 1.0}, false, false, "nnnnn"},
};

constexpr double ContactToleranceArcsec = 1e-3;  // a few milliseconds of time
constexpr double AngleToleranceDeg = 1e-6;
constexpr double HalfSecondDays = 0.5 / SecondsPerDay;

// Each event checked against what it is: the limbs touch at a contact, the
// separation is least at the greatest transit; the position angle from
// ERFA's; the altitude and the parallactic angle from the spherical
// triangle of pole, zenith and Sun (the geodetic vertical), with the site's
// hour angle of the Sun from the sidereal time.
TEST(SiteContacts, EachEventMeetsItsDefinition) {
  const double signs[SiteEventCount] = {1.0, -1.0, 0.0, -1.0, 1.0};
  for (const DefinitionCase& c : Definitions) {
    const TransitEvent e = TransitOf(c.Year, c.Body);
    const SiteContacts contacts = DirectSiteContacts(e, c.Where, 1.0);
    const std::string name = std::string(c.Name) + " " + std::to_string(c.Year);
    ASSERT_EQ(contacts.Crosses, c.Crosses) << name;
    double previous = -1e9;
    for (int i = 0; i < SiteEventCount; ++i) {
      const SiteEvent& event = contacts.Events[i];
      const bool internal = i == 1 || i == 3;
      const std::string label = name + " event " + std::to_string(i);
      ASSERT_EQ(event.Exists, c.Crosses && (!internal || c.Internal)) << label;
      if (!event.Exists) continue;
      EXPECT_GT(event.UtMjd, previous) << label;
      previous = event.UtMjd;
      const SeenDisc seen = SeenAt(e, c.Where, event.UtMjd);
      if (signs[i] != 0.0) {
        EXPECT_NEAR(seen.Separation, seen.SunRadius + signs[i] * seen.BodyRadius,
                    ContactToleranceArcsec)
            << label;
      } else {
        EXPECT_LT(seen.Separation, SeenAt(e, c.Where, event.UtMjd - HalfSecondDays).Separation)
            << label;
        EXPECT_LT(seen.Separation, SeenAt(e, c.Where, event.UtMjd + HalfSecondDays).Separation)
            << label;
      }
      const SiteView view = ComputeSiteViewAt(e.Body, event.UtMjd, c.Where, 1.0);
      const RaDec sun = ToRaDec(view.Sun), body = ToRaDec(view.Body);
      EXPECT_NEAR(AngleDifferenceDeg(event.PositionAngleDeg,
                                     eraPas(sun.Ra, sun.Dec, body.Ra, body.Dec) / Deg),
                  0.0, AngleToleranceDeg)
          << label;
      const double phi = c.Where.LatitudeDeg * Deg;
      const double hour =
          ApparentSiderealTime(InstantOfUtMjd(event.UtMjd)) + c.Where.LongitudeDeg * Deg - sun.Ra;
      const double altitude = std::asin(std::sin(phi) * std::sin(sun.Dec) +
                                        std::cos(phi) * std::cos(sun.Dec) * std::cos(hour)) /
                              Deg;
      EXPECT_NEAR(event.SunAltitudeDeg, altitude, AngleToleranceDeg) << label;
      const double parallactic =
          std::atan2(std::sin(hour),
                     std::tan(phi) * std::cos(sun.Dec) - std::sin(sun.Dec) * std::cos(hour)) /
          Deg;
      EXPECT_NEAR(AngleDifferenceDeg(event.ZenithAngleDeg, event.PositionAngleDeg - parallactic),
                  0.0, AngleToleranceDeg)
          << label;
      EXPECT_GE(event.PositionAngleDeg, 0.0) << label;
      EXPECT_LT(event.PositionAngleDeg, 360.0) << label;
      EXPECT_GE(event.ZenithAngleDeg, 0.0) << label;
      EXPECT_LT(event.ZenithAngleDeg, 360.0) << label;
      EXPECT_EQ(event.Visible, c.Visible[i] == 'y') << label << " altitude " << altitude;
      EXPECT_EQ(event.Visible, altitude > 0.0) << label;
    }
  }
}

// A site at height h on the pole stands at b + h from the geocentre along
// the axis, on the equator at a + h in its meridian: the same as the site
// at height 0 scaled by (b + h) / b or (a + h) / a, its motion too.  At the
// north pole the zenith is the celestial pole, so the zenith angle is the
// position angle.
TEST(SiteContacts, HeightIsAScaleOnThePoleAndTheEquator) {
  constexpr double Height = 4000.0;
  struct Case {
    int Year;
    Planet Body;
    double LatitudeDeg, LongitudeDeg, Radius;
  };
  const Case cases[] = {{2012, Planet::Venus, 90.0, 0.0, WgsPoleMetres},
                        {2012, Planet::Venus, 0.0, 150.0, WgsEquatorMetres},
                        {2016, Planet::Mercury, 0.0, -40.0, WgsEquatorMetres},
                        {1999, Planet::Mercury, -90.0, 0.0, WgsPoleMetres}};
  for (const Case& c : cases) {
    const TransitEvent e = TransitOf(c.Year, c.Body);
    const SiteContacts high =
        DirectSiteContacts(e, {c.LatitudeDeg, c.LongitudeDeg, 1.0, Height}, 1.0);
    const SiteContacts scaled =
        DirectSiteContacts(e, {c.LatitudeDeg, c.LongitudeDeg, 1.0}, (c.Radius + Height) / c.Radius);
    ASSERT_EQ(high.Crosses, scaled.Crosses);
    for (int i = 0; i < SiteEventCount; ++i) {
      const SiteEvent &a = high.Events[i], &b = scaled.Events[i];
      ASSERT_EQ(a.Exists, b.Exists) << c.Year << " " << i;
      if (!a.Exists) continue;
      EXPECT_NEAR(a.UtMjd, b.UtMjd, 1e-8) << c.Year << " " << i;
      EXPECT_NEAR(a.SunAltitudeDeg, b.SunAltitudeDeg, AngleToleranceDeg);
      EXPECT_NEAR(AngleDifferenceDeg(a.PositionAngleDeg, b.PositionAngleDeg), 0.0,
                  AngleToleranceDeg);
      EXPECT_NEAR(AngleDifferenceDeg(a.ZenithAngleDeg, b.ZenithAngleDeg), 0.0, AngleToleranceDeg);
      if (c.LatitudeDeg == 90.0) {
        EXPECT_NEAR(AngleDifferenceDeg(a.ZenithAngleDeg, a.PositionAngleDeg), 0.0,
                    AngleToleranceDeg);
      }
    }
  }
}

// The planet's place moves in proportion to the scale, and a contact's time
// with it, but for the curvature of the limb: a displacement d along the
// limb of radius R moves the contact by the sagitta d^2 / 2R, a fraction of
// an arcsecond, some seconds of time for d of 20".  Over 0.98 to 1.02 that
// term's second difference is 2 (0.02)^2 times it: well below 0.02 s.
TEST(SiteContacts, ContactTimesMoveLinearlyWithTheScaleNearOne) {
  constexpr double ToleranceSeconds = 0.02;
  for (const DefinitionCase& c : Definitions) {
    if (!c.Crosses || !c.Internal) continue;
    const TransitEvent e = TransitOf(c.Year, c.Body);
    const SiteContacts low = DirectSiteContacts(e, c.Where, 0.98);
    const SiteContacts middle = DirectSiteContacts(e, c.Where, 1.0);
    const SiteContacts high = DirectSiteContacts(e, c.Where, 1.02);
    for (int i = 0; i < SiteEventCount; ++i) {
      const double second =
          low.Events[i].UtMjd - 2.0 * middle.Events[i].UtMjd + high.Events[i].UtMjd;
      EXPECT_LT(std::fabs(second) * SecondsPerDay, ToleranceSeconds)
          << c.Name << " " << c.Year << " " << i;
    }
  }
}

// The fast contacts against the direct root finding, their test: sites
// over the whole globe (the Sun up or down, the poles, heights), both
// planets, transits central and grazing (1937: the planet misses the disc
// from half the Earth; 1999: contacts II and III from some sites only), the
// geocentre, the sites themselves and a trial parallax 2% larger; and a site
// in space, for which the direct solution is taken.
TEST(SiteContacts, FastContactsAgreeWithTheDirectSolution) {
  constexpr double ToleranceSeconds = 0.05;
  constexpr double AngleToleranceDeg = 1e-4;  // the planet moves 0.003" in 0.05 s
  const int years[] = {1937, 1999, 2004, 2012, 2016, 2032};
  const double heights[] = {0.0, 1500.0, 4200.0};
  std::vector<Site> sites;
  for (double lat : {-90.0, -55.0, -20.0, 15.0, 50.0, 85.0}) {
    for (double lon : {-150.0, -78.0, -6.0, 66.0, 138.0}) {
      sites.push_back({lat, lon, 1.0, heights[sites.size() % 3]});
    }
  }
  sites.push_back({-13.48, 338.08, 6.61});
  for (int year : years) {
    const TransitEvent e = FindTransits(year, year).at(0);
    const ContactGeometry geometry = MakeContactGeometry(e);
    int crossing = 0;
    for (const Site& site : sites) {
      for (double scale : {0.0, 1.0, 1.02}) {
        const SiteContacts direct = DirectSiteContacts(e, site, scale);
        const SiteContacts fast = FastSiteContacts(geometry, site, scale);
        const std::string label = std::to_string(year) + " at " + std::to_string(site.LatitudeDeg) +
                                  " " + std::to_string(site.LongitudeDeg) + " scale " +
                                  std::to_string(scale);
        ASSERT_EQ(fast.Crosses, direct.Crosses) << label;
        crossing += direct.Crosses;
        for (int i = 0; i < SiteEventCount; ++i) {
          const SiteEvent &f = fast.Events[i], &d = direct.Events[i];
          ASSERT_EQ(f.Exists, d.Exists) << label << " event " << i;
          if (!d.Exists) continue;
          EXPECT_NEAR(f.UtMjd, d.UtMjd, ToleranceSeconds / SecondsPerDay) << label << " " << i;
          EXPECT_NEAR(f.SunAltitudeDeg, d.SunAltitudeDeg, AngleToleranceDeg) << label << " " << i;
          EXPECT_NEAR(AngleDifferenceDeg(f.PositionAngleDeg, d.PositionAngleDeg), 0.0,
                      AngleToleranceDeg)
              << label << " " << i;
          EXPECT_NEAR(AngleDifferenceDeg(f.ZenithAngleDeg, d.ZenithAngleDeg), 0.0,
                      AngleToleranceDeg)
              << label << " " << i;
          EXPECT_EQ(f.Visible, d.Visible) << label << " " << i;
        }
      }
    }
    // The table reaches both sides of the 1937 limb.
    if (year == 1937) {
      EXPECT_GT(crossing, 0);
      EXPECT_LT(crossing, static_cast<int>(3 * sites.size()));
    }
  }
}

// Whether the Sun is up at some instant from I to IV, worked by hand: on
// 2117-12-11 the Sun's declination is -22.97 degrees, so at latitude 67.0 N
// its centre culminates at 90 - 67.0 - 22.97 = +0.03 degrees (less 0.002
// of parallax), at 67.1 N at -0.07.  At 120 E noon (03:52 UT) falls between
// the greatest transit and III, every contact in the dark; at 60 E the Sun
// still climbs at IV, below the horizon.
TEST(SiteContacts, TheSunUpBetweenTheContacts) {
  struct Case {
    int Year;
    Planet Body;
    Site Where;
    bool AnyEventVisible, SunUp;
  };
  const Case cases[] = {
      {2117, Planet::Venus, {67.0, 120.0, 1.0}, false, true},
      {2117, Planet::Venus, {67.1, 120.0, 1.0}, false, false},
      {2117, Planet::Venus, {67.0, 60.0, 1.0}, false, false},
      {2012, Planet::Venus, {21.307, -157.858, 1.0}, true, true},
      {2012, Planet::Venus, {-22.91, -43.17, 1.0}, false, false},
      {1937, Planet::Mercury, {60.0, 0.0, 1.0}, false, false},    // the planet misses the disc
      {2012, Planet::Venus, {-13.48, 338.08, 6.61}, true, true},  // in space
  };
  for (const Case& c : cases) {
    const ContactGeometry geometry = MakeContactGeometry(TransitOf(c.Year, c.Body));
    const SiteContacts contacts = FastSiteContacts(geometry, c.Where, 1.0);
    bool visible = false;
    for (const SiteEvent& e : contacts.Events) visible = visible || (e.Exists && e.Visible);
    EXPECT_EQ(visible, c.AnyEventVisible) << c.Year << " " << c.Where.LatitudeDeg;
    EXPECT_EQ(SunUpDuringTransit(geometry, c.Where, contacts), c.SunUp)
        << c.Year << " " << c.Where.LatitudeDeg << " " << c.Where.LongitudeDeg;
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace almanac
