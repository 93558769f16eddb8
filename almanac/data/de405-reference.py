#!/usr/bin/python3
"""Independent DE405 values for the almanac's tests: JPL's DE405 as Debian's
casacore-data-jpl-de405 holds it, read through python3-casacore and put in
place of astropy's builtin ephemeris, so that astropy's frames (the reduction
of examples/astropy-reference.py) give the apparent places from DE405.

    almanac/data/de405-reference.py measjpl    casacore's MeasJPL against the
                                               series read here (directions)
    almanac/data/de405-reference.py positions  the table of positions, km
    almanac/data/de405-reference.py geocentric the geocentric contacts, TT
    almanac/data/de405-reference.py contacts   each site's contacts, UT
    almanac/data/de405-reference.py plan94     how far Plan94 and Epv00 lie
                                               from DE405, 1960 to 2060
    almanac/data/de405-reference.py check      the test of the build, where
                                               python3-casacore is installed:
                                               de405.bin made again equals the
                                               committed one, and MeasJPL
                                               agrees with the series read here

Run once, by hand (it needs python3-casacore and python3-astropy, which the
build does not); the output is committed in the tests.  The table's rows are
JPL's records of 32 days without their two dates (see make-de405.py); the
series are summed here with numpy's chebval, not by the almanac's reader.
TDB is astropy's.
"""

import importlib.util
import math
import os
import sys

sys.dont_write_bytecode = True
# MeasJPL reads DE405 (not its default DE200) from Debian's data.
os.environ.setdefault("CASARCFILES",
                      os.path.join(os.path.dirname(os.path.abspath(__file__)), "casarc"))

try:
    import casacore.tables as tables  # noqa: E402
except ImportError:
    # The check of the build is skipped where python3-casacore is missing.
    print("de405-reference.py: python3-casacore is not installed", file=sys.stderr)
    sys.exit(77)
import erfa  # noqa: E402
import numpy as np  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
TABLE = "/usr/share/casacore/data/ephemerides/DE405"
MJD_TO_JD = 2400000.5

source = importlib.util.spec_from_file_location(
    "astropy_reference", os.path.join(TOP, "examples", "astropy-reference.py"))
ref = importlib.util.module_from_spec(source)
try:
    source.loader.exec_module(ref)
    from astropy.coordinates import solar_system_ephemeris  # noqa: E402
    from astropy.time import Time  # noqa: E402
except ImportError:
    print("de405-reference.py: python3-astropy is not installed", file=sys.stderr)
    sys.exit(77)


class De405:
    """The table's series: positions (km) and rates (km/day) at TDB."""

    def __init__(self, path=TABLE):
        tb = tables.table(path, ack=False)
        self.keywords = tb.getkeywords()
        self.mjd = tb.getcol("MJD")
        self.x = tb.getcol("x")
        d = np.array(tb.getcoldesc("x")["keywords"]["Description"]).reshape(3, 13)
        self.offsets, self.counts, self.subs = d
        self.interval = float(self.keywords["dMJD"])
        self.emrat = float(self.keywords["EMRAT"])

    def series(self, body, jd1, jd2):
        """Body (JPL's numbering from 0) at TDB jd1 + jd2: (3, n) km, km/day."""
        days = np.atleast_1d((np.asarray(jd1) - MJD_TO_JD - self.mjd[0]) + np.asarray(jd2))
        row = np.clip(np.floor(days / self.interval).astype(int), 0, len(self.mjd) - 1)
        n, subs = int(self.counts[body]), int(self.subs[body])
        length = self.interval / subs
        inside = days - row * self.interval
        sub = np.clip(np.floor(inside / length).astype(int), 0, subs - 1)
        tc = 2.0 * (inside - sub * length) / length - 1.0
        place = np.empty((3, len(days)))
        rate = np.empty((3, len(days)))
        for i in range(len(days)):
            first = int(self.offsets[body]) - 3 + sub[i] * n * 3
            for c in range(3):
                coefficients = self.x[row[i], first + c * n:first + (c + 1) * n]
                place[c, i] = np.polynomial.chebyshev.chebval(tc[i], coefficients)
                rate[c, i] = np.polynomial.chebyshev.chebval(
                    tc[i], np.polynomial.chebyshev.chebder(coefficients)) * 2.0 / length
        return place, rate

    def earth(self, jd1, jd2):
        emb, embv = self.series(2, jd1, jd2)
        moon, moonv = self.series(9, jd1, jd2)
        f = 1.0 / (1.0 + self.emrat)
        return emb - f * moon, embv - f * moonv


EPHEMERIS = De405()


class Segment:
    """One segment of a fake SPK kernel, as astropy asks it: generate()
    yields the position, then the velocity (km, km/day)."""
    data_type = 2

    def __init__(self, function):
        self.function = function

    def generate(self, jd1, jd2):
        shape = np.shape(jd1)
        p, v = self.function(np.ravel(jd1), np.ravel(jd2))
        yield p.reshape((3,) + shape)
        yield v.reshape((3,) + shape)


def zero(jd1, jd2):
    n = len(np.atleast_1d(jd1))
    return np.zeros((3, n)), np.zeros((3, n))


def earth_from_emb(jd1, jd2):
    moon, moonv = EPHEMERIS.series(9, jd1, jd2)
    f = 1.0 / (1.0 + EPHEMERIS.emrat)
    return -f * moon, -f * moonv


def moon_from_emb(jd1, jd2):
    moon, moonv = EPHEMERIS.series(9, jd1, jd2)
    f = EPHEMERIS.emrat / (1.0 + EPHEMERIS.emrat)
    return f * moon, f * moonv


class Kernel(dict):
    origin = "de405-casacore"


def install_de405():
    """astropy's solar_system_ephemeris made DE405 from the casacore table."""
    kernel = Kernel()
    for body in range(9):
        kernel[(0, body + 1)] = Segment(lambda a, b, k=body: EPHEMERIS.series(k, a, b))
    kernel[(0, 3)] = Segment(lambda a, b: EPHEMERIS.series(2, a, b))
    kernel[(0, 10)] = Segment(lambda a, b: EPHEMERIS.series(10, a, b))
    kernel[(1, 199)] = Segment(zero)
    kernel[(2, 299)] = Segment(zero)
    kernel[(3, 399)] = Segment(earth_from_emb)
    kernel[(3, 301)] = Segment(moon_from_emb)
    solar_system_ephemeris._value = Kernel.origin
    solar_system_ephemeris._kernel = kernel


install_de405()

# The transits of the tests, the almanac's TT - UT of each date (seconds, as
# `transit-almanac DATE` prints it) and the greatest transit (UT hours).
ref.TRANSITS.update({
    "2032-11-13": ("mercury", 70.8, 8.90),
    "2039-11-07": ("mercury", 75.5, 8.78),
    "2049-05-07": ("mercury", 86.1, 14.40),
    "2052-11-09": ("mercury", 91.1, 2.50),
})
GEOCENTRIC = ["2004-06-08", "2012-06-06", "2016-05-09", "2019-11-11", "2032-11-13",
              "2039-11-07", "2049-05-07", "2052-11-09"]


def check():
    """Exits 0 when almanac/data/de405.bin is what make-de405.py makes from
    the table and MeasJPL agrees with the series read here (the Sun to 1 mas,
    the planets to 0.2", the light time being MeasJPL's own), else 1."""
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as folder:
        made = os.path.join(folder, "de405.bin")
        subprocess.run([sys.executable, os.path.join(HERE, "make-de405.py"), TABLE, made],
                       check=True, stdout=subprocess.DEVNULL)
        with open(made, "rb") as a, open(os.path.join(HERE, "de405.bin"), "rb") as b:
            if a.read() != b.read():
                sys.exit("de405-reference.py: almanac/data/de405.bin differs from the table's")
    worst = measjpl(quiet=True)
    if worst["SUN"] > 1.0 or worst["MERCURY"] > 200.0 or worst["VENUS"] > 200.0:
        sys.exit("de405-reference.py: MeasJPL differs by %s mas" % worst)
    print("de405.bin is the table's; MeasJPL agrees (mas): %s" % worst)


def measjpl(quiet=False):
    """The geocentric directions of Venus, Mercury and the Sun from casacore's
    MeasJPL (its frame JNAT: the light time, no aberration, no deflection)
    against those of the series read here with the light time, in
    milliarcseconds: where the two reach 0.000 they read the same
    coefficients at the same instant."""
    from casacore.measures import measures
    from casacore import quanta
    dm = measures()
    worst = {"MERCURY": 0.0, "VENUS": 0.0, "SUN": 0.0}
    for mjd in np.linspace(36950.0, 73400.0, 41):
        dm.do_frame(dm.epoch("TDB", quanta.quantity(mjd, "d")))
        dm.do_frame(dm.position("ITRF", "0m", "0m", "0m"))
        earth, _ = EPHEMERIS.earth(MJD_TO_JD, mjd)
        for name, body in (("MERCURY", 0), ("VENUS", 1), ("SUN", 10)):
            d = dm.measure(dm.direction(name), "JNAT")
            ra, dec = d["m0"]["value"], d["m1"]["value"]
            theirs = np.array([math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra),
                               math.sin(dec)])
            light = 0.0
            for _ in range(3):
                p, _ = EPHEMERIS.series(body, MJD_TO_JD, mjd - light)
                v = p[:, 0] - earth[:, 0]
                light = np.linalg.norm(v) / 299792.458 / 86400.0
            ours = v / np.linalg.norm(v)
            gap = math.degrees(2.0 * math.asin(np.linalg.norm(ours - theirs) / 2.0)) * 3.6e6
            worst[name] = max(worst[name], gap)
            if not quiet:
                print(f"MJD {mjd:.1f} {name:8s} {gap:8.3f} mas")
    if not quiet:
        print("largest (mas): " + ", ".join(f"{k} {v:.3f}" for k, v in worst.items()))
    return worst


POSITION_DATES = [(2453164.5, 0.3472), (2456084.5, 0.0622), (2457517.5, 0.6232),
                  (2463549.5, 0.3710), (2437000.5, 0.125), (2473400.5, 0.875)]


def positions():
    """Barycentric places (km) and motions (km/day) at TDB dates."""
    print("// jd1, jd2 (TDB); Earth, Sun, Mercury, Venus: x, y, z km; vx, vy, vz km/day")
    for jd1, jd2 in POSITION_DATES:
        rows = [EPHEMERIS.earth(jd1, jd2)] + [EPHEMERIS.series(b, jd1, jd2) for b in (10, 0, 1)]
        cells = ", ".join("{%.6f, %.6f, %.6f, %.9f, %.9f, %.9f}" % (tuple(p[:, 0]) + tuple(v[:, 0]))
                          for p, v in rows)
        print("{%.1f, %.4f, {%s}}," % (jd1, jd2, cells))


def geocentric():
    """The geocentric contacts of each transit as TT modified Julian dates."""
    print("// date, planet, I, II, greatest, III, IV: TT modified Julian dates")
    for date in GEOCENTRIC:
        planet, delta_t, _ = ref.TRANSITS[date]
        events = ref.geocentric_events(date)
        cells = ", ".join("%.8f" % (events[name] + delta_t / 86400.0) for name in ref.EVENTS)
        print('{"%s", Planet::%s, {%s}},' % (date, planet.capitalize(), cells))


def plan94():
    """The largest angle between the geocentric directions of the planet less
    the Sun's from DE405 and from Plan94 with Epv00, every 2 days from 1960
    to 2060, arcseconds (geometric, with the light time of the planet)."""
    t = Time(np.arange(36950.0, 73400.0, 2.0), format="mjd", scale="tt")
    jd1, jd2 = t.tdb.jd1, t.tdb.jd2
    earth, _ = EPHEMERIS.earth(jd1, jd2)
    sun, _ = EPHEMERIS.series(10, jd1, jd2)
    pv_helio, pv_bary = erfa.epv00(jd1, jd2)
    earth94 = pv_bary["p"].T * erfa.DAU / 1000.0
    sun94 = earth94 - pv_helio["p"].T * erfa.DAU / 1000.0
    for name, body in (("Mercury", 0), ("Venus", 1)):
        planet, _ = EPHEMERIS.series(body, jd1, jd2)
        planet94 = erfa.plan94(jd1, jd2, body + 1)["p"].T * erfa.DAU / 1000.0 + sun94

        def offset(p, s, e):
            a, b = p - e, s - e
            a, b = a / np.linalg.norm(a, axis=0), b / np.linalg.norm(b, axis=0)
            return a - b

        gap = np.linalg.norm(offset(planet, sun, earth) - offset(planet94, sun94, earth94),
                             axis=0) * 180.0 / math.pi * 3600.0
        near = np.linalg.norm(offset(planet, sun, earth), axis=0) < math.radians(1.0)
        print(f"{name}: largest {gap.max():.2f}\", within 1 degree of the Sun "
              f"{gap[near].max():.2f}\"")


def answers():
    """The answers of `transit-almanac --answers` for Hanover and Windhoek on
    2016-05-09 at 15:00:00 UT: the Sun's apparent place of date (degrees),
    its angular radius (arcmin), D and r (AU), x1, y1, x2, y2."""
    date, ut = "2016-05-09", ref.mjd_of_date("2016-05-09") + 15.0 / 24.0
    planet, delta_t, _ = ref.TRANSITS[date]
    t, _, sun, body = ref.apparent(planet, np.array([ut]), None, None, None, delta_t)
    earth = ref.get_body_barycentric("earth", t)
    sun_place = ref.get_body_barycentric("sun", t)
    planet_place = ref.get_body_barycentric(planet, t)
    distance = (sun_place - earth).norm().to_value(ref.u.au)[0]
    r = (planet_place - sun_place).norm().to_value(ref.u.au)[0]
    print("// RA, Dec (deg), radius (arcmin), D, r (AU)")
    print("%.6f, %.6f, %.6f, %.8f, %.8f" % (sun.ra.deg[0], sun.dec.deg[0],
                                            959.63 / distance / 60.0, distance, r))
    for lat, lon in ((52.374, 9.763), (-22.56, 17.08)):
        x, y, _ = ref.disc_places(date, np.array([ut]), np.array([lat]), np.array([lon]),
                                  np.array([0.0]))
        print("// x, y of %g, %g: %.7f, %.7f" % (lat, lon, x[0], y[0]))


def provenance(kind, date, rest):
    """The comment at the top of a campaign's file: where it came from."""
    planet, delta_t, _ = ref.TRANSITS[date]
    text = (f"{kind} of the transit of {planet.capitalize()} of {date}, noise-free, from "
            f"astropy {ref.astropy.__version__} on JPL's DE405 (Debian's "
            f"casacore-data-jpl-de405 read by python3-casacore), UT1 = TT - {delta_t} s: made "
            f"by `almanac/data/de405-reference.py campaigns` (it needs python3-astropy and "
            f"python3-casacore).  {rest}")
    return ["# " + line for line in ref.textwrap.wrap(text, 76)]


def campaigns():
    """The noise-free campaigns of tests/data, as examples/astropy-reference.py
    writes them, on DE405."""
    ref.provenance = provenance
    ref.write_campaigns(os.path.join(TOP, "tests", "data"))


# Sites for sunrise and sunset (name, latitude, longitude, height 0) and the
# instant (UT, MJD) whose day is searched: polar day and night included.
SUNRISE_CASES = [
    ("Graz", 47.07, 15.44, 63549.371), ("Cape Town", -33.93, 18.42, 63549.371),
    ("Longyearbyen", 78.22, 15.65, 63549.371), ("Longyearbyen", 78.22, 15.65, 57517.623),
    ("McMurdo", -77.85, 166.67, 57517.623), ("Tromso", 69.65, 18.96, 58798.639),
    ("Honolulu", 21.31, -157.86, 56084.062), ("Sydney", -33.87, 151.21, 56084.062),
    ("Apia", -13.83, -171.76, 63549.371), ("Kiritimati", 1.87, -157.40, 63549.371),
    ("Quito", -0.23, -78.52, 53164.347), ("Reykjavik", 64.15, -21.94, 53164.347),
    ("London", 51.4779, -0.0015, 56084.062),
]


def sunrise():
    """Sunrise and sunset (the Sun's centre at -0.833 degrees, astropy's
    topocentric apparent altitude without refraction) on the site's day
    from local mean midnight, by 10-minute steps and bisection to 0.01 s;
    UT modified Julian dates, or a note of polar day or night."""
    from astropy.coordinates import AltAz, EarthLocation, get_sun
    import astropy.units as u
    print("// name, latitude, longitude, instant; sunrise, sunset (UT MJD, 0: none)")
    for name, lat, lon, instant in SUNRISE_CASES:
        shift = lon / 360.0
        start = math.floor(instant + shift) - shift
        site = EarthLocation.from_geodetic(lon * u.deg, lat * u.deg, 0.0 * u.m,
                                           ellipsoid="WGS84")

        def altitude(mjd):
            t = ref.instants(np.atleast_1d(mjd), 69.0)
            return get_sun(t).transform_to(AltAz(obstime=t, location=site,
                                                 pressure=0.0)).alt.deg + 0.833

        grid = start + np.arange(145) * 10.0 / 1440.0
        values = altitude(grid)
        rise = set_ = 0.0
        for i in range(144):
            if (values[i] < 0.0) != (values[i + 1] < 0.0):
                a, b, fa = grid[i], grid[i + 1], values[i]
                while (b - a) * 86400.0 > 0.01:
                    m = (a + b) / 2.0
                    fm = altitude(m)[0]
                    if (fm < 0.0) == (fa < 0.0):
                        a, fa = m, fm
                    else:
                        b = m
                if values[i + 1] >= 0.0 and rise == 0.0:
                    rise = (a + b) / 2.0
                elif values[i + 1] < 0.0:
                    set_ = (a + b) / 2.0
        kind = ("" if rise or set_ else
                ("polar day" if values.min() >= 0.0 else "polar night"))
        print('{"%s", %g, %g, %.3f, %.6f, %.6f, "%s"},' % (name, lat, lon, instant, rise, set_,
                                                          kind))


COMMANDS = {"check": check, "sunrise": sunrise, "campaigns": campaigns, "answers": answers, "measjpl": measjpl, "positions": positions, "geocentric": geocentric,
            "contacts": ref.print_contacts, "plan94": plan94}

if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in COMMANDS:
        sys.exit(__doc__)
    COMMANDS[sys.argv[1]]()
