#!/usr/bin/python3
"""Independent values for the almanac, computed with astropy.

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

import math  # noqa: E402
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

# The transits, the almanac's TT - UT on each date (seconds, as
# `transit-almanac DATE` prints it) and the geocentric greatest transit (UT,
# hours), from which the contacts are searched.
TRANSITS = {
    "2004-06-08": ("venus", 64.6, 8.34),
    "2012-06-06": ("venus", 66.8, 1.51),
    "2016-05-09": ("mercury", 68.1, 14.96),
    "2019-11-11": ("mercury", 69.3, 15.33),
    "2032-11-13": ("mercury", 70.8, 8.90),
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


def main():
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "contacts" and len(sys.argv) == 2:
        print_contacts()
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
