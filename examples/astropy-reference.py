#!/usr/bin/python3
"""Independent values for the almanac and the campaign, computed with astropy.

astropy (Debian's python3-astropy 5.2, with python3-numpy) is a general
astronomy library, not a transit program: its coordinate frames give the Sun's
and the planet's topocentric apparent places (light time, aberration, the true
equator and equinox of date), and its 'builtin' solar-system ephemeris takes
the Earth from ERFA's epv00 and the planets from ERFA's plan94, the ephemeris
the almanac uses.  So the values below test the almanac's geometry: the sites
on the WGS84 ellipsoid, the Earth's rotation, the apparent places, the contacts
and the disc coordinates.  The script is run once, by hand, and its output is
committed; nothing in the build or in CI runs it.

    examples/astropy-reference.py contacts
        prints the table of each site's contacts for
        almanac/site_contacts_reference_test.cc
    examples/astropy-reference.py campaigns [FOLDER]
        writes the noise-free simulated campaigns (default tests/data)
    examples/astropy-reference.py crowds [--de405] [FOLDER]
        writes the noise-free school campaigns, crowds clustered in
        countries (default tests/data), on DE405 with --de405
    examples/astropy-reference.py examples [FOLDER]
        writes two campaigns with noise and gross errors (default examples)

The conventions are the almanac's:
- UT: astropy's times are set in TT, and UT1 is made TT less the almanac's
  TT - UT of the date (as `transit-almanac DATE` prints it, to 0.1 s), so that
  both take the Earth to the same rotation at the same UT.
- No polar motion: the almanac turns the Earth by the apparent sidereal time
  alone, so astropy's polar motion is set to zero (it would move a site by
  some 10 m, well below what the values here resolve).
- No light deflection by the Sun: the almanac leaves it out (the planet is in
  front of the Sun, and the Sun's own centre is not displaced).  astropy's
  frames apply it, and for the Sun itself they give a spurious shift of a few
  milliarcseconds from the Sun's motion during the light time; here it is
  switched off.
- The Sun's radius 959.63" at 1 AU and the planets' radii 2439.7 km and
  6051.8 km, at their distances from the site, for the contacts; x and y on
  the disc (towards the west and the north, the standard coordinates of the
  planet about the Sun's apparent centre in the true equator of date) in units
  of the Sun's geocentric angular radius, 959.63" at the Sun's geometric
  distance.
- The Sun's altitude is that of its centre, topocentric, without refraction.
"""

import sys

sys.dont_write_bytecode = True

import csv  # noqa: E402
import math  # noqa: E402
import os  # noqa: E402
import random  # noqa: E402
import textwrap  # noqa: E402
import warnings  # noqa: E402

import erfa  # noqa: E402
import numpy as np  # noqa: E402
import astropy  # noqa: E402
import astropy.coordinates.builtin_frames.intermediate_rotation_transforms as rotations  # noqa: E402
import astropy.coordinates.erfa_astrom as erfa_astrom  # noqa: E402
from astropy import units as u  # noqa: E402
from astropy.coordinates import (AltAz, EarthLocation, SkyOffsetFrame, TETE,  # noqa: E402
                                 get_body, get_body_barycentric, solar_system_ephemeris)
from astropy.time import Time  # noqa: E402
from astropy.utils import iers  # noqa: E402

# Nothing is fetched from the network; the leap seconds astropy carries are
# enough (UT1 is set from TT, and UTC is only a step on the way).
iers.conf.auto_download = False
warnings.simplefilter("ignore", iers.IERSStaleWarning)
warnings.simplefilter("ignore", erfa.ErfaWarning)
solar_system_ephemeris.set("builtin")


def no_polar_motion(time):
    """The pole of rotation taken as the pole of the ITRS, as the almanac has it."""
    zero = np.zeros(np.shape(time.jd1))
    return zero, zero


def no_deflection(bm, p, q, e, em, dlim):
    """erfa.ld as the identity: no light deflection by the Sun."""
    return np.array(p, dtype=float, copy=True)


rotations.get_polar_motion = no_polar_motion
erfa_astrom.get_polar_motion = no_polar_motion
erfa.ld = no_deflection

SECONDS_PER_DAY = 86400.0
ARCSEC_PER_RADIAN = 180.0 * 3600.0 / math.pi
SUN_RADIUS_AT_1AU = 959.63 / ARCSEC_PER_RADIAN  # radians at 1 AU
PLANET_RADIUS_KM = {"mercury": 2439.7, "venus": 6051.8}
MIN_ALTITUDE = 5.0  # degrees: a contact or a place is kept when the Sun is this high

# The transits, the almanac's TT - UT on each date (seconds, as
# `transit-almanac DATE` prints it) and the geocentric greatest transit (UT,
# hours), from which the contacts are searched.
TRANSITS = {
    "2004-06-08": ("venus", 64.6, 8.34),
    "2012-06-06": ("venus", 66.8, 1.51),
    "2016-05-09": ("mercury", 68.1, 14.96),
    "2019-11-11": ("mercury", 69.3, 15.33),
    "2032-11-13": ("mercury", 70.8, 8.90),
    "2039-11-07": ("mercury", 75.5, 8.78),
}

EVENTS = ["I", "II", "greatest", "III", "IV"]
# +1: the limbs touch outside (I, IV), -1: inside (II, III).
LIMB_SIGN = {"I": 1.0, "II": -1.0, "III": -1.0, "IV": 1.0}


def mjd_of_date(date):
    """The modified Julian date of 0 h of a YYYY-MM-DD date."""
    year, month, day = (int(part) for part in date.split("-"))
    return sum(erfa.cal2jd(year, month, day)) - 2400000.5


def instants(ut_mjd, delta_t):
    """astropy times at UT modified Julian dates, with UT1 = TT - delta_t."""
    ut_mjd = np.asarray(ut_mjd, dtype=float)
    day = np.floor(ut_mjd)
    t = Time(day, ut_mjd - day + delta_t / SECONDS_PER_DAY, format="mjd", scale="tt")
    tt_minus_utc = ((t.tt.jd1 - t.utc.jd1) + (t.tt.jd2 - t.utc.jd2)) * SECONDS_PER_DAY
    t.delta_ut1_utc = tt_minus_utc - delta_t
    return t


def locations(lat, lon, height):
    """WGS84 sites; None for the geocentre."""
    if lat is None:
        return EarthLocation.from_geocentric(0.0, 0.0, 0.0, unit=u.m)
    return EarthLocation.from_geodetic(np.asarray(lon, dtype=float) * u.deg,
                                       np.asarray(lat, dtype=float) * u.deg,
                                       np.asarray(height, dtype=float) * u.m,
                                       ellipsoid="WGS84")


def apparent(planet, ut_mjd, lat, lon, height, delta_t):
    """The Sun and the planet seen from the sites, apparent, true equator of date."""
    t = instants(ut_mjd, delta_t)
    site = locations(lat, lon, height)
    frame = TETE(obstime=t, location=site)
    sun = get_body("sun", t, site).transform_to(frame)
    body = get_body(planet, t, site).transform_to(frame)
    return t, site, sun, body


def limb_gap(planet, ut_mjd, lat, lon, height, delta_t, sign):
    """Separation of the centres less the sum (sign +1) or difference (-1) of
    the radii, radians."""
    _, _, sun, body = apparent(planet, ut_mjd, lat, lon, height, delta_t)
    sun_radius = SUN_RADIUS_AT_1AU / sun.distance.to_value(u.au)
    planet_radius = PLANET_RADIUS_KM[planet] / body.distance.to_value(u.km)
    return sun.separation(body).rad - (sun_radius + sign * planet_radius)


def separation_rate(planet, ut_mjd, lat, lon, height, delta_t):
    """The rate of the separation of the centres, radians per second."""
    step = 20.0
    ut_mjd = np.asarray(ut_mjd, dtype=float)
    both = np.concatenate([ut_mjd - step / SECONDS_PER_DAY, ut_mjd + step / SECONDS_PER_DAY])
    twice = (lambda v: None if v is None else np.concatenate([v, v]))
    _, _, sun, body = apparent(planet, both, twice(lat), twice(lon), twice(height), delta_t)
    sep = sun.separation(body).rad
    n = len(ut_mjd)
    return (sep[n:] - sep[:n]) / (2.0 * step)


def secant(function, guess, first_step_s=60.0, tolerance_s=1e-4, iterations=30):
    """Roots of function(ut_mjd) near guess (arrays), by the secant method."""
    t0 = np.asarray(guess, dtype=float)
    t1 = t0 + first_step_s / SECONDS_PER_DAY
    f0, f1 = function(t0), function(t1)
    for _ in range(iterations):
        # A root already found keeps its place (t1 == t0 or f1 == f0).
        moving = (t1 != t0) & (f1 != f0)
        slope = np.where(moving, (f1 - f0) / np.where(moving, t1 - t0, 1.0), 1.0)
        step = np.where(moving, -f1 / slope, 0.0)
        t0, f0 = t1, f1
        t1 = t1 + step
        if np.all(np.abs(step) * SECONDS_PER_DAY < tolerance_s):
            return t1
        f1 = function(t1)
    raise RuntimeError("contacts: the secant method did not converge")


def geocentric_events(date):
    """The geocentric events of the transit on date, UT modified Julian dates."""
    planet, delta_t, greatest_hours = TRANSITS[date]
    day = mjd_of_date(date)
    greatest = secant(lambda t: separation_rate(planet, t, None, None, None, delta_t),
                      np.array([day + greatest_hours / 24.0]))[0]
    _, _, sun, body = apparent(planet, np.array([greatest]), None, None, None, delta_t)
    least = sun.separation(body).rad[0]
    half_chord = {}
    events = {"greatest": greatest}
    for name, side in (("I", -1.0), ("II", -1.0), ("III", 1.0), ("IV", 1.0)):
        sign = LIMB_SIGN[name]
        sun_radius = SUN_RADIUS_AT_1AU / sun.distance.to_value(u.au)[0]
        planet_radius = PLANET_RADIUS_KM[planet] / body.distance.to_value(u.km)[0]
        reach = sun_radius + sign * planet_radius
        half_chord[name] = math.sqrt(reach * reach - least * least)
        rate = {"venus": 4.0, "mercury": 6.0}[planet] / 60.0 / ARCSEC_PER_RADIAN  # rad/s
        guess = greatest + side * half_chord[name] / rate / SECONDS_PER_DAY
        events[name] = secant(
            lambda t, s=sign: limb_gap(planet, t, None, None, None, delta_t, s),
            np.array([guess]))[0]
    return events


def site_events(date, lat, lon, height, names=EVENTS, batch=4000):
    """Each site's events (dict of arrays of UT modified Julian dates)."""
    planet, delta_t, _ = TRANSITS[date]
    geo = geocentric_events(date)
    lat, lon, height = (np.asarray(v, dtype=float) for v in (lat, lon, height))
    result = {}
    for name in names:
        times = np.empty(len(lat))
        for start in range(0, len(lat), batch):
            part = slice(start, start + batch)
            guess = np.full(len(lat[part]), geo[name])
            if name == "greatest":
                fn = (lambda t, p=part: separation_rate(planet, t, lat[p], lon[p], height[p],
                                                        delta_t))
            else:
                fn = (lambda t, p=part, s=LIMB_SIGN[name]:
                      limb_gap(planet, t, lat[p], lon[p], height[p], delta_t, s))
            times[part] = secant(fn, guess)
        result[name] = times
    return result


def sun_altitude(date, ut_mjd, lat, lon, height):
    """The altitude of the Sun's centre, degrees, no refraction."""
    planet, delta_t, _ = TRANSITS[date]
    t, site, sun, _ = apparent(planet, ut_mjd, lat, lon, height, delta_t)
    return sun.transform_to(AltAz(obstime=t, location=site, pressure=0.0)).alt.deg


def angles(date, ut_mjd, lat, lon, height):
    """The Sun's altitude, the planet's position angle from the Sun's centre
    (north through east) and the same direction measured from the zenith's,
    in the same sense; degrees."""
    planet, delta_t, _ = TRANSITS[date]
    t, site, sun, body = apparent(planet, ut_mjd, lat, lon, height, delta_t)
    position_angle = sun.position_angle(body).deg % 360.0
    horizontal = AltAz(obstime=t, location=site, pressure=0.0)
    sun_h, body_h = sun.transform_to(horizontal), body.transform_to(horizontal)
    # In (az, alt) the angle runs from the zenith towards growing azimuth, the
    # other sense on the sky: north through east is from the zenith through
    # falling azimuth.
    zenith_angle = (-sun_h.position_angle(body_h).deg) % 360.0
    return sun_h.alt.deg, position_angle, zenith_angle


def disc_places(date, ut_mjd, lat, lon, height):
    """x (west) and y (north) of the planet on the disc, the Sun's geocentric
    radii, and the Sun's altitude (degrees); lat None for the geocentre."""
    planet, delta_t, _ = TRANSITS[date]
    t, site, sun, body = apparent(planet, ut_mjd, lat, lon, height, delta_t)
    geometric = (get_body_barycentric("sun", t) - get_body_barycentric("earth", t)).norm()
    radius = SUN_RADIUS_AT_1AU / geometric.to_value(u.au)
    offset = body.transform_to(SkyOffsetFrame(origin=sun))
    xi = np.tan(offset.lon.rad)
    eta = np.tan(offset.lat.rad) / np.cos(offset.lon.rad)
    altitude = None
    if lat is not None:
        altitude = sun.transform_to(AltAz(obstime=t, location=site, pressure=0.0)).alt.deg
    return -xi / radius, eta / radius, altitude


# ---------------------------------------------------------------------------
# Each site's contacts.

# A dozen sites over the Earth (name, geodetic latitude and longitude in
# degrees east, height above the ellipsoid in metres).
REFERENCE_SITES = [
    ("Greenwich", 51.4769, -0.0005, 46.0),
    ("Quito", -0.2299, -78.5249, 2850.0),
    ("Mauna Kea", 19.8207, -155.4681, 4205.0),
    ("Longyearbyen", 78.2232, 15.6469, 10.0),
    ("Cape Town", -33.9345, 18.4771, 10.0),
    ("Mitaka", 35.6728, 139.5386, 58.0),
    ("Siding Spring", -31.2733, 149.0617, 1165.0),
    ("McMurdo", -77.8463, 166.6683, 10.0),
    ("Paranal", -24.6272, -70.4042, 2635.0),
    ("Lhasa", 29.6520, 91.1721, 3650.0),
    ("Nairobi", -1.2921, 36.8219, 1795.0),
    ("Point Venus", -17.4953, -149.4953, 2.0),
]
REFERENCE_TRANSITS = ["2004-06-08", "2012-06-06", "2016-05-09", "2019-11-11"]


def ut_text(mjd):
    """YYYY-MM-DD hh:mm:ss.ss of a UT modified Julian date, to 0.01 s."""
    centiseconds = round(mjd * SECONDS_PER_DAY * 100.0)
    day, rest = divmod(centiseconds, round(SECONDS_PER_DAY * 100.0))
    year, month, dom, _ = erfa.jd2cal(2400000.5, float(day))
    seconds, centi = divmod(rest, 100)
    return "%04d-%02d-%02d %02d:%02d:%02d.%02d" % (year, month, dom, seconds // 3600,
                                                   seconds // 60 % 60, seconds % 60, centi)


def parallactic_check(date, ut_mjd, lat, lon, height, position_angle, zenith_angle):
    """The zenith angle from the parallactic angle (ERFA's hd2pa), which must
    agree with the one from astropy's horizontal frame."""
    planet, delta_t, _ = TRANSITS[date]
    t, _, sun, _ = apparent(planet, ut_mjd, lat, lon, height, delta_t)
    sidereal = t.sidereal_time("apparent", longitude=np.asarray(lon) * u.deg).rad
    hour_angle = sidereal - sun.ra.rad
    q = np.degrees(erfa.hd2pa(hour_angle, sun.dec.rad, np.radians(lat)))
    other = (position_angle - q) % 360.0
    gap = np.abs((other - zenith_angle + 180.0) % 360.0 - 180.0)
    if np.max(gap) > 1e-3:
        raise RuntimeError(f"zenith angles disagree by {np.max(gap)} degrees")


def print_contacts():
    """The table of site_contacts_reference_test.cc, one row per site and transit."""
    names = [s[0] for s in REFERENCE_SITES]
    lat = np.array([s[1] for s in REFERENCE_SITES])
    lon = np.array([s[2] for s in REFERENCE_SITES])
    height = np.array([s[3] for s in REFERENCE_SITES])
    print(f"// astropy {astropy.__version__}, numpy {np.__version__}, pyerfa {erfa.__version__}")
    for date in REFERENCE_TRANSITS:
        planet, delta_t, _ = TRANSITS[date]
        print(f"// {planet.capitalize()} {date}: TT - UT {delta_t} s")
        events = site_events(date, lat, lon, height)
        values = {}
        for name in EVENTS:
            altitude, position_angle, zenith_angle = angles(date, events[name], lat, lon, height)
            parallactic_check(date, events[name], lat, lon, height, position_angle, zenith_angle)
            values[name] = (altitude, position_angle, zenith_angle)
        for i, site in enumerate(names):
            cells = []
            for name in EVENTS:
                altitude, position_angle, zenith_angle = (v[i] for v in values[name])
                cells.append(f'{{"{ut_text(events[name][i])}", {altitude:.3f}, '
                             f'{position_angle:.3f}, {zenith_angle:.3f}}}')
            print(f'{{{{"{site}", {lat[i]}, {lon[i]}, {height[i]:g}, '
                  f'Planet::{planet.capitalize()}, "{date}"}},')
            print(" {{" + ",\n  ".join(cells) + "}}},")


# ---------------------------------------------------------------------------
# Simulated campaigns.

# Towns and observatories (name, latitude, longitude, height in metres),
# around which observers are scattered, by region.
REGIONS = {
    "europe": [
        ("London", 51.51, -0.13, 20), ("Paris", 48.86, 2.35, 40), ("Madrid", 40.42, -3.70, 660),
        ("Lisbon", 38.72, -9.14, 50), ("Rome", 41.90, 12.50, 30), ("Berlin", 52.52, 13.40, 40),
        ("Vienna", 48.21, 16.37, 190), ("Warsaw", 52.23, 21.01, 100),
        ("Stockholm", 59.33, 18.07, 20), ("Oslo", 59.91, 10.75, 20), ("Helsinki", 60.17, 24.94, 20),
        ("Athens", 37.98, 23.73, 100), ("Budapest", 47.50, 19.04, 110), ("Prague", 50.08, 14.44, 250),
        ("Amsterdam", 52.37, 4.90, 0), ("Brussels", 50.85, 4.35, 60), ("Zurich", 47.37, 8.54, 410),
        ("Munich", 48.14, 11.58, 520), ("Dublin", 53.35, -6.26, 20), ("Edinburgh", 55.95, -3.19, 50),
        ("Copenhagen", 55.68, 12.57, 10), ("Bucharest", 44.43, 26.10, 70),
        ("Istanbul", 41.01, 28.98, 40), ("Kyiv", 50.45, 30.52, 180), ("Moscow", 55.76, 37.62, 150),
        ("Reykjavik", 64.15, -21.94, 20), ("Tromso", 69.65, 18.96, 10), ("Seville", 37.39, -5.98, 10),
        ("Marseille", 43.30, 5.37, 20), ("Milan", 45.46, 9.19, 120), ("Krakow", 50.06, 19.94, 220),
        ("Pic du Midi", 42.94, 0.14, 2870), ("Teide", 28.30, -16.51, 2390),
    ],
    "africa": [
        ("Cairo", 30.04, 31.24, 20), ("Nairobi", -1.29, 36.82, 1800), ("Cape Town", -33.92, 18.42, 10),
        ("Johannesburg", -26.20, 28.05, 1750), ("Lagos", 6.52, 3.38, 40), ("Dakar", 14.72, -17.47, 20),
        ("Casablanca", 33.57, -7.59, 50), ("Addis Ababa", 9.03, 38.74, 2350),
        ("Windhoek", -22.56, 17.08, 1650), ("Tunis", 36.81, 10.18, 10), ("Accra", 5.60, -0.19, 60),
        ("Sutherland", -32.38, 20.81, 1800),
    ],
    "asia": [
        ("Delhi", 28.61, 77.21, 220), ("Mumbai", 19.08, 72.88, 10), ("Kolkata", 22.57, 88.36, 10),
        ("Beijing", 39.90, 116.41, 50), ("Shanghai", 31.23, 121.47, 10), ("Tokyo", 35.68, 139.69, 40),
        ("Seoul", 37.57, 126.98, 40), ("Bangkok", 13.76, 100.50, 0), ("Singapore", 1.35, 103.82, 20),
        ("Jakarta", -6.21, 106.85, 10), ("Manila", 14.60, 120.98, 10), ("Hong Kong", 22.32, 114.17, 30),
        ("Taipei", 25.03, 121.57, 10), ("Tehran", 35.69, 51.39, 1200), ("Dubai", 25.20, 55.27, 10),
        ("Tashkent", 41.30, 69.24, 450), ("Almaty", 43.24, 76.89, 800),
        ("Novosibirsk", 55.01, 82.93, 150), ("Irkutsk", 52.29, 104.30, 440),
        ("Vladivostok", 43.12, 131.89, 30), ("Karachi", 24.86, 67.01, 10), ("Riyadh", 24.71, 46.68, 610),
        ("Lhasa", 29.65, 91.17, 3650), ("Sapporo", 43.06, 141.35, 20),
    ],
    "oceania": [
        ("Sydney", -33.87, 151.21, 20), ("Melbourne", -37.81, 144.96, 30),
        ("Brisbane", -27.47, 153.03, 30), ("Perth", -31.95, 115.86, 20),
        ("Adelaide", -34.93, 138.60, 50), ("Auckland", -36.85, 174.76, 20),
        ("Christchurch", -43.53, 172.64, 10), ("Darwin", -12.46, 130.84, 30),
        ("Hobart", -42.88, 147.33, 30), ("Port Moresby", -9.44, 147.18, 40),
        ("Suva", -18.14, 178.44, 10), ("Noumea", -22.27, 166.45, 10), ("Tahiti", -17.55, -149.56, 10),
        ("Honolulu", 21.31, -157.86, 10), ("Mauna Kea", 19.82, -155.47, 4200), ("Guam", 13.44, 144.79, 60),
        ("Siding Spring", -31.27, 149.06, 1160),
    ],
    "north america": [
        ("New York", 40.71, -74.01, 10), ("Boston", 42.36, -71.06, 20), ("Washington", 38.91, -77.04, 20),
        ("Toronto", 43.65, -79.38, 80), ("Montreal", 45.50, -73.57, 40), ("Chicago", 41.88, -87.63, 180),
        ("Miami", 25.76, -80.19, 0), ("Houston", 29.76, -95.37, 20), ("Denver", 39.74, -104.99, 1610),
        ("Los Angeles", 34.05, -118.24, 90), ("San Francisco", 37.77, -122.42, 20),
        ("Seattle", 47.61, -122.33, 50), ("Vancouver", 49.28, -123.12, 70),
        ("Anchorage", 61.22, -149.90, 30), ("Mexico City", 19.43, -99.13, 2240),
        ("Havana", 23.11, -82.37, 50), ("Phoenix", 33.45, -112.07, 330), ("Fairbanks", 64.84, -147.72, 140),
        ("Whitehorse", 60.72, -135.06, 670), ("Halifax", 44.65, -63.58, 20),
        ("St John's", 47.56, -52.71, 50), ("Kitt Peak", 31.96, -111.60, 2090),
    ],
    "south america": [
        ("Bogota", 4.71, -74.07, 2640), ("Lima", -12.05, -77.04, 150), ("Santiago", -33.45, -70.67, 570),
        ("Buenos Aires", -34.60, -58.38, 20), ("Sao Paulo", -23.55, -46.63, 760),
        ("Rio de Janeiro", -22.91, -43.17, 10), ("Caracas", 10.48, -66.90, 900),
        ("Quito", -0.18, -78.47, 2850), ("Manaus", -3.12, -60.02, 90), ("La Paz", -16.50, -68.15, 3640),
        ("Punta Arenas", -53.16, -70.91, 30), ("Paranal", -24.63, -70.40, 2630),
    ],
}


# Each campaign: the transit, a seed, and how many observers are scattered
# over each region, for the timings and for the positions.  The timings of
# 2004 are mostly European, as that year's European campaign was; those of
# 2012 lie around the Pacific.
CAMPAIGNS = {
    "2004-venus": ("2004-06-08", 2004,
                   {"europe": 130, "asia": 30, "africa": 15, "north america": 12, "oceania": 13},
                   {"europe": 55, "asia": 25, "africa": 20}),
    "2012-venus": ("2012-06-06", 2012,
                   {"oceania": 56, "asia": 56, "north america": 56},
                   {"oceania": 25, "asia": 25, "north america": 25}),
    "2016-mercury": ("2016-05-09", 2016,
                     {"europe": 110, "north america": 85, "south america": 45, "africa": 45},
                     {"europe": 20, "north america": 20, "south america": 12, "africa": 11}),
    "2019-mercury": ("2019-11-11", 2019,
                     {"north america": 285, "south america": 170, "europe": 170, "africa": 90},
                     {"north america": 40, "south america": 30, "europe": 27, "africa": 15}),
    "2032-mercury": ("2032-11-13", 2032,
                     {"europe": 250, "africa": 110, "asia": 220, "oceania": 90},
                     {"europe": 37, "africa": 18, "asia": 37, "oceania": 20}),
}
# The measuring errors of the campaigns with noise: a timing of Venus, whose
# limb is blurred by its atmosphere and the black drop, to a few seconds, and
# its centre to 0.0005 solar radii (0.5"); Mercury's small sharp disc to 1 s
# and 0.0001 solar radii (0.1").  With them the sizes above fix the parallax
# of one draw to 0.15% or better, and the mean of 20 draws to 0.03%.
NOISE = {"venus": (3.0, 0.0005), "mercury": (1.0, 0.0001)}
SCATTER_DEG = 0.6  # observers lie within this of their town, in latitude and longitude
CONTACTS = ["I", "II", "III", "IV"]
TIMED_SHARE = {"I": 0.7, "II": 0.85, "III": 0.85, "IV": 0.7}  # of the visible contacts
POSITION_STEP_MINUTES = 2  # observers measure on the even minutes
POSITIONS_EACH = 8  # at most, at marks drawn from those the observer can see
DISC_MARGIN = 0.97  # solar radii: the planet's centre well inside the limb


def scatter_observers(regions, seed):
    """Observers around the towns of each region: (name, lat, lon, height)."""
    rng = random.Random(seed)
    observers, count = [], {}
    for region, number in regions.items():
        towns = REGIONS[region]
        for _ in range(number):
            town, lat, lon, height = towns[rng.randrange(len(towns))]
            count[town] = count.get(town, 0) + 1
            la = round(lat + rng.uniform(-SCATTER_DEG, SCATTER_DEG), 3)
            lo = lon + rng.uniform(-SCATTER_DEG, SCATTER_DEG) / math.cos(math.radians(lat))
            lo = round((lo + 180.0) % 360.0 - 180.0, 3)
            observers.append((f"{town} {count[town]}", la, lo, height + rng.randrange(100)))
    return observers


def columns(observers):
    return (np.array([o[1] for o in observers]), np.array([o[2] for o in observers]),
            np.array([o[3] for o in observers], dtype=float))


def time_text(mjd, decimals):
    """(YYYY-MM-DD, hh:mm:ss[.s...]) of a UT modified Julian date."""
    scale = 10 ** decimals
    ticks = round(mjd * SECONDS_PER_DAY * scale)
    day, rest = divmod(ticks, round(SECONDS_PER_DAY) * scale)
    year, month, dom, _ = erfa.jd2cal(2400000.5, float(day))
    seconds, fraction = divmod(rest, scale)
    text = "%02d:%02d:%02d" % (seconds // 3600, seconds // 60 % 60, seconds % 60)
    if decimals:
        text += ".%0*d" % (decimals, fraction)
    return "%04d-%02d-%02d" % (year, month, dom), text


def simulate_timings(key):
    """Each observer's visible contacts: the observers, and rows of (observer,
    contact, UT modified Julian date, sign slip in s, sensitivity in s)."""
    date, seed, regions, _ = CAMPAIGNS[key]
    observers = scatter_observers(regions, seed)
    lat, lon, height = columns(observers)
    geo = geocentric_events(date)
    events = site_events(date, lat, lon, height, CONTACTS)
    flipped = site_events(date, lat, -lon, height, CONTACTS)
    rng = random.Random(seed + 1)
    rows = []
    for name in CONTACTS:
        altitude = sun_altitude(date, events[name], lat, lon, height)
        for i in range(len(observers)):
            timed = rng.random() < TIMED_SHARE[name]
            if altitude[i] >= MIN_ALTITUDE and timed:
                rows.append((i, name, events[name][i],
                             (flipped[name][i] - events[name][i]) * SECONDS_PER_DAY,
                             (events[name][i] - geo[name]) * SECONDS_PER_DAY))
    rows.sort(key=lambda r: (r[0], CONTACTS.index(r[1])))
    return observers, rows


def simulate_positions(key):
    """Each observer's places at some of the marks it can see: the observers,
    and rows of (observer, UT modified Julian date, x, y, sign slip, and the
    sensitivities in x and y), solar radii."""
    date, seed, _, regions = CAMPAIGNS[key]
    observers = scatter_observers(regions, seed + 2)
    geo = geocentric_events(date)
    step = POSITION_STEP_MINUTES / 1440.0
    marks = np.arange(math.ceil(geo["I"] / step) * step, geo["IV"], step)
    geo_x, geo_y, _ = disc_places(date, marks, None, None, None)
    lat, lon, height = columns(observers)
    n, m = len(observers), len(marks)
    every = [np.repeat(v, m) for v in (lat, lon, height)]
    every_mark = np.tile(marks, n)
    x, y, altitude = disc_places(date, every_mark, *every)
    rng = random.Random(seed + 3)
    chosen = []
    for i in range(n):
        seen = [i * m + j for j in range(m) if altitude[i * m + j] >= MIN_ALTITUDE
                and math.hypot(x[i * m + j], y[i * m + j]) <= DISC_MARGIN]
        chosen += sorted(rng.sample(seen, min(POSITIONS_EACH, len(seen))))
    chosen = np.array(chosen)
    fx, fy, _ = disc_places(date, every_mark[chosen], every[0][chosen], -every[1][chosen],
                            every[2][chosen])
    rows = []
    for k, j in enumerate(chosen):
        rows.append((j // m, every_mark[j], x[j], y[j], math.hypot(fx[k] - x[j], fy[k] - y[j]),
                     x[j] - geo_x[j % m], y[j] - geo_y[j % m]))
    return observers, rows


def timing_precision(rows, sigma):
    """The parallax's relative error from timings of error sigma, one offset
    per contact."""
    information = 0.0
    for name in CONTACTS:
        s = np.array([r[4] for r in rows if r[1] == name])
        if len(s) > 1:
            information += np.sum((s - s.mean()) ** 2) / sigma ** 2
    return 1.0 / math.sqrt(information)


def position_precision(rows, sigma):
    """The parallax's relative error from places of error sigma, one offset in
    x and one in y per hour from the first."""
    t = np.array([r[1] for r in rows])
    window = np.floor((t - t.min()) * 24.0)
    information = 0.0
    for w in np.unique(window):
        for k in (5, 6):
            s = np.array([r[k] for r in rows])[window == w]
            information += np.sum((s - s.mean()) ** 2) / sigma ** 2
    return 1.0 / math.sqrt(information)


def provenance(kind, date, rest):
    """The comment at the top of a campaign's file: where it came from."""
    planet, delta_t, _ = TRANSITS[date]
    text = (f"{kind} of the transit of {planet.capitalize()} of {date}, noise-free, from "
            f"astropy {astropy.__version__} with its builtin ephemeris (ERFA's epv00 and "
            f"plan94), UT1 = TT - {delta_t} s: made by `examples/astropy-reference.py "
            f"campaigns` (it needs python3-astropy).  {rest}")
    return ["# " + line for line in textwrap.wrap(text, 76)]


def write_campaigns(folder):
    for key, (date, _, _, _) in CAMPAIGNS.items():
        planet = TRANSITS[date][0]
        sigma_t, sigma_xy = NOISE[planet]
        observers, rows = simulate_timings(key)
        precision = timing_precision(rows, sigma_t)
        dated = any(time_text(r[2], 0)[0] != date for r in rows)
        lines = provenance(
            "Contact timings", date,
            f"Each observer's contacts with the Sun at least {MIN_ALTITUDE:g} degrees high.  "
            "sign_slip_s: the contact seen from the site with the longitude's sign flipped, "
            f"less this one (seconds).  Timings to {sigma_t:g} s fix the parallax to "
            f"{100 * precision:.3f}%, the mean of 20 such campaigns to "
            f"{100 * precision / math.sqrt(20):.3f}%.") + [
            "observer,latitude,longitude,height,contact,time," + ("date," if dated else "")
            + "sign_slip_s"]
        for i, name, mjd, slip, _ in rows:
            day, text = time_text(mjd, 2)
            o = observers[i]
            lines.append(f"{o[0]},{o[1]:g},{o[2]:g},{o[3]},{name},{text},"
                         + (f"{day}," if dated else "") + f"{slip:.1f}")
        write_lines(os.path.join(folder, f"campaign-{key}-timings.csv"), lines)
        print(f"{key}: {len(rows)} timings, {100 * precision:.3f}% a draw", file=sys.stderr)

        observers, rows = simulate_positions(key)
        precision = position_precision(rows, sigma_xy)
        dated = any(time_text(r[1], 0)[0] != date for r in rows)
        lines = provenance(
            "Positions", date,
            f"Each observer's places at even minutes with the Sun at least {MIN_ALTITUDE:g} "
            "degrees high.  sign_slip: how far the place seen from the site with the "
            f"longitude's sign flipped lies from this one (solar radii).  Places to "
            f"{sigma_xy:g} solar radii fix the parallax to {100 * precision:.3f}%, the mean "
            f"of 20 such campaigns to {100 * precision / math.sqrt(20):.3f}%.") + [
            "observer,latitude,longitude,height," + ("date," if dated else "")
            + "time,x,y,sign_slip"]
        for i, mjd, x, y, slip, _, _ in rows:
            day, text = time_text(mjd, 0)
            o = observers[i]
            lines.append(f"{o[0]},{o[1]:g},{o[2]:g},{o[3]}," + (f"{day}," if dated else "")
                         + f"{text},{x:.6f},{y:.6f},{slip:.5f}")
        write_lines(os.path.join(folder, f"campaign-{key}-positions.csv"), lines)
        print(f"{key}: {len(rows)} positions, {100 * precision:.3f}% a draw", file=sys.stderr)


def write_lines(path, lines):
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


# ---------------------------------------------------------------------------
# School campaigns: crowds clustered in countries.

# Towns (name, latitude, longitude, height in metres) of each country, around
# which its schools are scattered.
COUNTRIES = {
    "Germany": [("Berlin", 52.52, 13.40, 40), ("Hamburg", 53.55, 9.99, 10),
                ("Munich", 48.14, 11.58, 520), ("Cologne", 50.94, 6.96, 50),
                ("Frankfurt", 50.11, 8.68, 110), ("Leipzig", 51.34, 12.37, 110),
                ("Hanover", 52.37, 9.74, 60), ("Stuttgart", 48.78, 9.18, 250)],
    "United Kingdom": [("London", 51.51, -0.13, 20), ("Manchester", 53.48, -2.24, 40),
                       ("Edinburgh", 55.95, -3.19, 50), ("Bristol", 51.45, -2.59, 20),
                       ("Belfast", 54.60, -5.93, 10)],
    "France": [("Paris", 48.86, 2.35, 40), ("Lyon", 45.76, 4.84, 170),
               ("Marseille", 43.30, 5.37, 20), ("Toulouse", 43.60, 1.44, 150),
               ("Bordeaux", 44.84, -0.58, 20), ("Strasbourg", 48.57, 7.75, 140),
               ("Brest", 48.39, -4.49, 50)],
    "Italy": [("Rome", 41.90, 12.50, 30), ("Milan", 45.46, 9.19, 120),
              ("Naples", 40.85, 14.27, 20), ("Palermo", 38.12, 13.36, 20)],
    "Spain": [("Madrid", 40.42, -3.70, 660), ("Barcelona", 41.39, 2.17, 20),
              ("Seville", 37.39, -5.98, 10), ("Valencia", 39.47, -0.38, 20)],
    "Poland": [("Warsaw", 52.23, 21.01, 100), ("Krakow", 50.06, 19.94, 220),
               ("Gdansk", 54.35, 18.65, 10)],
    "Sweden": [("Stockholm", 59.33, 18.07, 20), ("Gothenburg", 57.71, 11.97, 20),
               ("Umea", 63.83, 20.26, 20)],
    "Egypt": [("Cairo", 30.04, 31.24, 20), ("Alexandria", 31.20, 29.92, 10),
              ("Aswan", 24.09, 32.90, 100)],
    "Kenya": [("Nairobi", -1.29, 36.82, 1800), ("Mombasa", -4.04, 39.67, 20),
              ("Kisumu", -0.09, 34.77, 1130)],
    "South Africa": [("Cape Town", -33.92, 18.42, 10), ("Johannesburg", -26.20, 28.05, 1750),
                     ("Durban", -29.86, 31.02, 20), ("Bloemfontein", -29.12, 26.21, 1400)],
    "India": [("Delhi", 28.61, 77.21, 220), ("Mumbai", 19.08, 72.88, 10),
              ("Kolkata", 22.57, 88.36, 10), ("Chennai", 13.08, 80.27, 10),
              ("Bengaluru", 12.97, 77.59, 920), ("Hyderabad", 17.39, 78.49, 540),
              ("Pune", 18.52, 73.86, 560), ("Jaipur", 26.91, 75.79, 430),
              ("Lucknow", 26.85, 80.95, 120)],
    "China": [("Beijing", 39.90, 116.41, 50), ("Shanghai", 31.23, 121.47, 10),
              ("Guangzhou", 23.13, 113.26, 20), ("Chengdu", 30.57, 104.07, 500),
              ("Harbin", 45.80, 126.53, 150)],
    "Japan": [("Tokyo", 35.68, 139.69, 40), ("Osaka", 34.69, 135.50, 20),
              ("Sapporo", 43.06, 141.35, 20), ("Fukuoka", 33.59, 130.40, 10),
              ("Sendai", 38.27, 140.87, 40)],
    "South Korea": [("Seoul", 37.57, 126.98, 40), ("Busan", 35.18, 129.08, 20)],
    "Australia": [("Sydney", -33.87, 151.21, 20), ("Melbourne", -37.81, 144.96, 30),
                  ("Brisbane", -27.47, 153.03, 30), ("Perth", -31.95, 115.86, 20),
                  ("Adelaide", -34.93, 138.60, 50), ("Darwin", -12.46, 130.84, 30),
                  ("Hobart", -42.88, 147.33, 30), ("Cairns", -16.92, 145.77, 10),
                  ("Alice Springs", -23.70, 133.88, 580), ("Canberra", -35.28, 149.13, 580)],
    "New Zealand": [("Auckland", -36.85, 174.76, 20), ("Wellington", -41.29, 174.78, 20),
                    ("Christchurch", -43.53, 172.64, 10)],
    "United States": [("Los Angeles", 34.05, -118.24, 90), ("San Francisco", 37.77, -122.42, 20),
                      ("Seattle", 47.61, -122.33, 50), ("Honolulu", 21.31, -157.86, 10),
                      ("Anchorage", 61.22, -149.90, 30), ("Portland", 45.52, -122.68, 20)],
}

# Each school campaign: the transit, a seed, and how many observers each
# country has for the timings and (or None) for the positions; one country
# holds some 40% of them, as a national campaign of schools would.
CROWDS = {
    "2004-venus": ("2004-06-08", 40608,
                   {"Germany": 800, "United Kingdom": 220, "France": 200, "Italy": 150,
                    "Spain": 120, "Poland": 100, "Sweden": 60, "India": 150,
                    "South Africa": 100, "Egypt": 60, "Japan": 40}, None),
    "2012-venus": ("2012-06-06", 120606,
                   {"Australia": 480, "Japan": 220, "United States": 200, "China": 150,
                    "New Zealand": 90, "South Korea": 60},
                   {"Australia": 160, "Japan": 80, "United States": 70, "China": 50,
                    "New Zealand": 40}),
    "2032-mercury": ("2032-11-13", 321113,
                     {"India": 320, "France": 110, "United Kingdom": 90, "Germany": 60,
                      "South Africa": 80, "Egypt": 50, "Japan": 40, "Australia": 50}, None),
    "2039-mercury": ("2039-11-07", 391107,
                     {"France": 160, "Germany": 70, "Spain": 50, "Italy": 40, "Egypt": 40,
                      "Kenya": 40}, None),
}
# The first few observers of a positions campaign's largest country are
# clubs that measure at every even minute they can see.
CLUBS = 3
# Schools time to a few seconds at contacts II and III and to tens of seconds
# at I and IV (the planet's notch on the limb is seen late), and place the
# planet to a thousandth of the Sun's radius: the precisions in the files'
# headers are for these errors.
SCHOOL_SIGMA = {"I": 30.0, "II": 10.0, "III": 10.0, "IV": 30.0, "place": 0.001}


def scatter_in_countries(countries, seed):
    """Observers around the towns of each country: (name, lat, lon, height,
    country)."""
    rng = random.Random(seed)
    observers, count = [], {}
    for country, number in countries.items():
        towns = COUNTRIES[country]
        for _ in range(number):
            town, lat, lon, height = towns[rng.randrange(len(towns))]
            count[town] = count.get(town, 0) + 1
            la = round(lat + rng.uniform(-SCATTER_DEG, SCATTER_DEG), 3)
            lo = lon + rng.uniform(-SCATTER_DEG, SCATTER_DEG) / math.cos(math.radians(lat))
            lo = round((lo + 180.0) % 360.0 - 180.0, 3)
            observers.append((f"{town} {count[town]}", la, lo, height + rng.randrange(100),
                              country))
    return observers


def degrees_minutes_as_decimal(value):
    """52.5 degrees typed as 52.30: the minutes written as the decimals."""
    sign = -1.0 if value < 0.0 else 1.0
    whole = math.floor(abs(value))
    minutes = min(round((abs(value) - whole) * 60.0), 59)
    return sign * (whole + minutes / 100.0)


def altered_slips(date, events, lat, lon, height, seen_from):
    """Per contact, the contact seen from the altered sites less the true one
    (seconds), NaN where the altered site is not valid or has the Sun's
    centre below the horizon then."""
    valid = np.abs(seen_from[0]) <= 90.0
    la = np.where(valid, seen_from[0], lat)
    lo = np.where(valid, seen_from[1], lon)
    moved = site_events(date, la, lo, height, CONTACTS)
    slips = {}
    for name in CONTACTS:
        up = sun_altitude(date, moved[name], la, lo, height) >= 0.0
        slip = (moved[name] - events[name]) * SECONDS_PER_DAY
        slips[name] = np.where(valid & up, slip, np.nan)
    return slips


def simulate_crowd_timings(key):
    """A school campaign's visible contacts: the observers, and rows of
    (observer, contact, UT MJD, slips in s of a longitude's sign, of latitude
    and longitude swapped and of degrees-minutes as decimals, sensitivity)."""
    date, seed, countries, _ = CROWDS[key]
    observers = scatter_in_countries(countries, seed)
    lat, lon, height = columns(observers)
    geo = geocentric_events(date)
    events = site_events(date, lat, lon, height, CONTACTS)
    flipped = site_events(date, lat, -lon, height, CONTACTS)
    swapped = altered_slips(date, events, lat, lon, height, (lon, lat))
    dm = np.vectorize(degrees_minutes_as_decimal)
    decimal = altered_slips(date, events, lat, lon, height, (dm(lat), dm(lon)))
    rng = random.Random(seed + 1)
    rows = []
    for name in CONTACTS:
        altitude = sun_altitude(date, events[name], lat, lon, height)
        for i in range(len(observers)):
            timed = rng.random() < TIMED_SHARE[name]
            if altitude[i] >= MIN_ALTITUDE and timed:
                rows.append((i, name, events[name][i],
                             (flipped[name][i] - events[name][i]) * SECONDS_PER_DAY,
                             swapped[name][i], decimal[name][i],
                             (events[name][i] - geo[name]) * SECONDS_PER_DAY))
    rows.sort(key=lambda r: (r[0], CONTACTS.index(r[1])))
    return observers, rows


def simulate_crowd_positions(key):
    """A school campaign's places, as simulate_positions makes them, its
    clubs at every mark they can see."""
    date, seed, _, countries = CROWDS[key]
    observers = scatter_in_countries(countries, seed + 2)
    geo = geocentric_events(date)
    step = POSITION_STEP_MINUTES / 1440.0
    marks = np.arange(math.ceil(geo["I"] / step) * step, geo["IV"], step)
    geo_x, geo_y, _ = disc_places(date, marks, None, None, None)
    lat, lon, height = columns(observers)
    n, m = len(observers), len(marks)
    every = [np.repeat(v, m) for v in (lat, lon, height)]
    every_mark = np.tile(marks, n)
    x, y, altitude = disc_places(date, every_mark, *every)
    rng = random.Random(seed + 3)
    chosen = []
    for i in range(n):
        seen = [i * m + j for j in range(m) if altitude[i * m + j] >= MIN_ALTITUDE
                and math.hypot(x[i * m + j], y[i * m + j]) <= DISC_MARGIN]
        each = len(seen) if i < CLUBS else min(POSITIONS_EACH, len(seen))
        chosen += sorted(rng.sample(seen, each))
    chosen = np.array(chosen)
    fx, fy, _ = disc_places(date, every_mark[chosen], every[0][chosen], -every[1][chosen],
                            every[2][chosen])
    rows = []
    for k, j in enumerate(chosen):
        rows.append((j // m, every_mark[j], x[j], y[j], math.hypot(fx[k] - x[j], fy[k] - y[j]),
                     x[j] - geo_x[j % m], y[j] - geo_y[j % m]))
    return observers, rows


def school_timing_precision(rows):
    """The parallax's relative error from timings of the schools' errors,
    one offset per contact."""
    information = 0.0
    for name in CONTACTS:
        s = np.array([r[-1] for r in rows if r[1] == name])
        if len(s) > 1:
            information += np.sum((s - s.mean()) ** 2) / SCHOOL_SIGMA[name] ** 2
    return 1.0 / math.sqrt(information)


def slip_text(value):
    return "" if math.isnan(value) else f"{value:.1f}"


def write_crowds(folder, ephemeris, made_by):
    """The noise-free school campaigns, crowd-KEY-timings.csv and
    crowd-KEY-positions.csv, in folder."""
    for key, (date, seed, _, positions) in CROWDS.items():
        planet, delta_t, _ = TRANSITS[date]
        observers, rows = simulate_crowd_timings(key)
        precision = school_timing_precision(rows)
        dated = any(time_text(r[2], 0)[0] != date for r in rows)
        lines = crowd_provenance(
            "Contact timings", date, ephemeris, made_by, seed, len(observers),
            f"Each observer's contacts with the Sun at least {MIN_ALTITUDE:g} degrees high.  "
            "The slips are the contact seen from the site with the longitude's sign flipped "
            "(sign_slip_s), with latitude and longitude swapped (swap_slip_s) and with degrees "
            "and minutes typed as decimal degrees (dm_slip_s), less this one, in seconds; empty "
            "where that site is not on the Earth or has the Sun's centre below the horizon.  "
            f"Timings to {SCHOOL_SIGMA['I']:g} s at I and IV and {SCHOOL_SIGMA['II']:g} s at "
            f"II and III fix the parallax to {100 * precision:.2f}%.") + [
            "observer,country,latitude,longitude,height,contact,time,"
            + ("date," if dated else "") + "sign_slip_s,swap_slip_s,dm_slip_s"]
        for i, name, mjd, slip, swap, decimal, _ in rows:
            day, text = time_text(mjd, 2)
            o = observers[i]
            lines.append(f"{o[0]},{o[4]},{o[1]:g},{o[2]:g},{o[3]},{name},{text},"
                         + (f"{day}," if dated else "")
                         + f"{slip:.1f},{slip_text(swap)},{slip_text(decimal)}")
        write_lines(os.path.join(folder, f"crowd-{key}-timings.csv"), lines)
        print(f"{key}: {len(rows)} timings, {100 * precision:.2f}%", file=sys.stderr)
        if positions is None:
            continue
        observers, rows = simulate_crowd_positions(key)
        precision = position_precision(rows, SCHOOL_SIGMA["place"])
        lines = crowd_provenance(
            "Positions", date, ephemeris, made_by, seed, len(observers),
            f"Each observer's places at even minutes with the Sun at least {MIN_ALTITUDE:g} "
            f"degrees high, at most {POSITIONS_EACH} of them but for the first {CLUBS} "
            "observers, clubs that measured at every even minute they could.  sign_slip: how "
            "far the place seen from the site with the longitude's sign flipped lies from this "
            f"one (solar radii).  Places to {SCHOOL_SIGMA['place']:g} solar radii fix the "
            f"parallax to {100 * precision:.3f}%.") + [
            "observer,country,latitude,longitude,height,date,time,x,y,sign_slip"]
        for i, mjd, x, y, slip, _, _ in rows:
            day, text = time_text(mjd, 0)
            o = observers[i]
            lines.append(f"{o[0]},{o[4]},{o[1]:g},{o[2]:g},{o[3]},{day},{text},"
                         f"{x:.6f},{y:.6f},{slip:.5f}")
        write_lines(os.path.join(folder, f"crowd-{key}-positions.csv"), lines)
        print(f"{key}: {len(rows)} positions, {100 * precision:.3f}%", file=sys.stderr)


def crowd_provenance(kind, date, ephemeris, made_by, seed, observers, rest):
    """The comment at the top of a school campaign's file."""
    planet, delta_t, _ = TRANSITS[date]
    text = (f"{kind} of a school campaign of the transit of {planet.capitalize()} of {date}: "
            f"{observers} observers scattered about the towns of a few countries (seed {seed}), "
            f"noise-free, from astropy {astropy.__version__} on {ephemeris}, UT1 = TT - "
            f"{delta_t} s: made by `{made_by}` (it needs python3-astropy).  {rest}")
    return ["# " + line for line in textwrap.wrap(text, 76)]


def vectorize_de405(ephemeris):
    """The series of de405-reference.py's reader summed for all instants at
    once (its own loop sums them one by one): the same coefficients, the
    same Chebyshev sums, in numpy's arrays."""
    table = ephemeris

    def series(body, jd1, jd2):
        days = np.atleast_1d((np.asarray(jd1) - 2400000.5 - table.mjd[0]) + np.asarray(jd2))
        row = np.clip(np.floor(days / table.interval).astype(int), 0, len(table.mjd) - 1)
        n, subs = int(table.counts[body]), int(table.subs[body])
        length = table.interval / subs
        inside = days - row * table.interval
        sub = np.clip(np.floor(inside / length).astype(int), 0, subs - 1)
        tc = 2.0 * (inside - sub * length) / length - 1.0
        first = int(table.offsets[body]) - 3 + sub * n * 3
        place, rate = np.empty((3, len(days))), np.empty((3, len(days)))
        for c in range(3):
            columns = first[None, :] + c * n + np.arange(n)[:, None]
            coefficients = table.x[row[None, :], columns]
            chebyshev = np.polynomial.chebyshev
            place[c] = chebyshev.chebval(tc, coefficients, tensor=False)
            rate[c] = chebyshev.chebval(tc, chebyshev.chebder(coefficients), tensor=False) \
                * 2.0 / length
        return place, rate

    reference = ephemeris.series
    probe = np.linspace(2453000.5, 2466000.5, 7), np.full(7, 0.3)
    for body in (0, 1, 2, 9, 10):
        for ours, theirs in zip(series(body, *probe), reference(body, *probe)):
            if np.max(np.abs(ours - theirs)) > 1e-6 * np.max(np.abs(theirs)) * 1e-6:
                raise RuntimeError("the vectorized DE405 series differ from the reader's")
    ephemeris.series = series


def use_de405():
    """astropy's solar-system ephemeris made JPL's DE405 as Debian's
    casacore-data-jpl-de405 holds it, by almanac/data/de405-reference.py (it
    needs python3-casacore): the ephemeris transit-campaign reduces with."""
    import importlib.util
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(top, "almanac", "data", "de405-reference.py")
    source = importlib.util.spec_from_file_location("de405_reference", path)
    module = importlib.util.module_from_spec(source)
    source.loader.exec_module(module)
    vectorize_de405(module.EPHEMERIS)
    return ("JPL's DE405 (Debian's casacore-data-jpl-de405 read by python3-casacore "
            "through almanac/data/de405-reference.py)")


# ---------------------------------------------------------------------------
# Two of the campaigns with noise and gross errors, for examples/.

GROSS_SHARE = 0.05
SLIP_SIGMAS = 12.0  # a longitude's sign slip only where it moves a row this many sigma
LEAST_MOVED = 0.2  # solar radii: a digit moved only in a coordinate this large
EXAMPLES = [("2004-venus", "timings", 20040608), ("2012-venus", "positions", 20120606)]
SWAPPED = {"I": "III", "II": "IV", "III": "I", "IV": "II"}


def read_campaign(folder, key, kind):
    """The comment-free rows of a noise-free campaign, as dictionaries."""
    path = os.path.join(folder, f"campaign-{key}-{kind}.csv")
    with open(path, encoding="utf-8") as data:
        return list(csv.DictReader(line for line in data if not line.startswith("#")))


def instant_of(row, date):
    """UT modified Julian date of a row's date (or the campaign's) and time."""
    h, m, s = row["time"].split(":")
    return mjd_of_date(row.get("date", date)) + (int(h) * 3600 + int(m) * 60 + float(s)) / 86400.0


def noisy_timings(key, rows, rng):
    date = CAMPAIGNS[key][0]
    sigma = NOISE[TRANSITS[date][0]][0]
    timed = {(r["observer"], r["contact"]) for r in rows}
    out = [dict(r, mjd=instant_of(r, date) + rng.gauss(0.0, sigma) / SECONDS_PER_DAY)
           for r in rows]
    gross = {}
    while len(gross) < math.ceil(GROSS_SHARE * len(rows)):
        i = rng.randrange(len(rows))
        r = out[i]
        kind = rng.randrange(3)
        if i in gross:
            continue
        if kind == 0:
            other = SWAPPED[r["contact"]]
            if (r["observer"], other) in timed:
                continue
            timed.add((r["observer"], other))
            gross[i] = f"contact {r['contact']} reported as {other}"
            r["contact"] = other
        elif kind == 1:
            hour = rng.choice([1.0, -1.0]) / 24.0
            if time_text(r["mjd"] + hour, 1)[0] != time_text(r["mjd"], 1)[0]:
                hour = -hour
            r["mjd"] += hour
            gross[i] = "an hour off"
        else:
            if abs(float(r["sign_slip_s"])) < SLIP_SIGMAS * sigma:
                continue
            r["longitude"] = flipped(r["longitude"])
            gross[i] = "the longitude's sign"
    lines = ["observer,latitude,longitude,height,contact,date,time"]
    for r in out:
        day, text = time_text(r["mjd"], 1)
        lines.append(",".join([r["observer"], r["latitude"], r["longitude"], r["height"],
                               r["contact"], day, text]))
    return lines, gross, f"a normal error of {sigma:g} s"


def noisy_positions(key, rows, rng):
    date = CAMPAIGNS[key][0]
    sigma = NOISE[TRANSITS[date][0]][1]
    geo = geocentric_events(date)
    seen = {(r["observer"], round(instant_of(r, date) * 1440.0)) for r in rows}
    out = [dict(r, mjd=instant_of(r, date), x=f"{float(r['x']) + rng.gauss(0.0, sigma):.6f}",
                y=f"{float(r['y']) + rng.gauss(0.0, sigma):.6f}") for r in rows]
    gross = {}
    while len(gross) < math.ceil(GROSS_SHARE * len(rows)):
        i = rng.randrange(len(rows))
        r = out[i]
        kind, axis = rng.randrange(4), rng.choice("xy")
        if i in gross:
            continue
        if kind == 0:
            r[axis] = r[axis].replace("0.", "", 1)
            gross[i] = f"a forgotten 0. in {axis}"
        elif kind == 1:
            if abs(float(r[axis])) < LEAST_MOVED:
                continue
            r[axis] = r[axis].replace(".", ".0", 1)
            gross[i] = f"a digit moved in {axis}"
        elif kind == 2:
            moved = r["mjd"] + rng.choice([1.0, -1.0]) / 24.0
            minute = round(moved * 1440.0)
            if not geo["I"] + 0.002 < moved < geo["IV"] - 0.002 or (r["observer"], minute) in seen:
                continue
            seen.add((r["observer"], minute))
            r["mjd"] = moved
            gross[i] = "an hour off"
        else:
            if float(r["sign_slip"]) < SLIP_SIGMAS * sigma:
                continue
            r["longitude"] = flipped(r["longitude"])
            gross[i] = "the longitude's sign"
    lines = ["observer,latitude,longitude,height,date,time,x,y"]
    for r in out:
        day, text = time_text(r["mjd"], 0)
        lines.append(",".join([r["observer"], r["latitude"], r["longitude"], r["height"], day,
                               text, r["x"], r["y"]]))
    return lines, gross, f"a normal error of {sigma:g} solar radii in x and y"


def flipped(number):
    return number[1:] if number.startswith("-") else "-" + number


def write_examples(data, folder):
    for key, kind, seed in EXAMPLES:
        date = CAMPAIGNS[key][0]
        rows = read_campaign(data, key, kind)
        make = noisy_timings if kind == "timings" else noisy_positions
        lines, gross, noise = make(key, rows, random.Random(seed))
        text = (f"A simulated campaign of {kind} of the transit of "
                f"{TRANSITS[date][0].capitalize()} of {date}: tests/data/campaign-{key}-{kind}.csv "
                f"(from astropy {astropy.__version__}, noise-free) with {noise} (seed {seed}) "
                f"and {len(gross)} gross errors (5%), made by `examples/astropy-reference.py "
                "examples`.  The gross errors, by line: ")
        # The rows follow the comment and the header: settle the comment's
        # length and the line numbers it gives together.
        comment = []
        while True:
            first = len(comment) + 2
            wrapped = textwrap.wrap(text + "; ".join(f"{first + i}: {gross[i]}"
                                                     for i in sorted(gross)) + ".", 76)
            settled = len(wrapped) == len(comment)
            comment = ["# " + line for line in wrapped]
            if settled:
                break
        write_lines(os.path.join(folder, f"campaign-{key}-{kind}.csv"), comment + lines)


def main():
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if command == "contacts" and len(sys.argv) == 2:
        print_contacts()
    elif command == "campaigns" and len(sys.argv) <= 3:
        write_campaigns(sys.argv[2] if len(sys.argv) == 3 else os.path.join(top, "tests", "data"))
    elif command == "crowds" and len(sys.argv) <= 4:
        de405 = "--de405" in sys.argv[2:]
        rest = [a for a in sys.argv[2:] if a != "--de405"]
        ephemeris = use_de405() if de405 else "its builtin ephemeris (ERFA's epv00 and plan94)"
        made_by = "examples/astropy-reference.py crowds" + (" --de405" if de405 else "")
        write_crowds(rest[0] if rest else os.path.join(top, "tests", "data"), ephemeris, made_by)
    elif command == "examples" and len(sys.argv) <= 3:
        write_examples(os.path.join(top, "tests", "data"),
                       sys.argv[2] if len(sys.argv) == 3 else os.path.join(top, "examples"))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
