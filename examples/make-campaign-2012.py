#!/usr/bin/python3
"""Makes examples/campaign-2012-venus.csv: a simulated campaign of the transit
of Venus of 6 June 2012, observed from some twenty observatories at three
instants.

For every observatory and instant, transit-almanac gives the planet's place
on the solar disc seen from there (x towards the west, y towards the north,
in solar radii) and the Sun's altitude; a row is kept where the Sun stands at
least MIN_ALTITUDE degrees high and the planet is on the disc.  Each place
then gets a normal measuring error of SIGMA solar radii in x and in y, drawn
from a generator with a fixed seed, so the file is the same on every run.

    examples/make-campaign-2012.py [TRANSIT_ALMANAC] > examples/campaign-2012-venus.csv

TRANSIT_ALMANAC defaults to build/almanac/transit-almanac.  Only the Python
standard library is used.
"""

import random
import subprocess
import sys

DATE = "2012-06-06"
TIMES = ["01:00:00", "02:00:00", "03:00:00"]
SIGMA = 0.0005        # solar radii
SEED = 20120606
MIN_ALTITUDE = 5.0    # degrees

# Name, geodetic latitude and longitude (degrees, east positive).
OBSERVATORIES = [
    ("Mauna Kea", 19.8207, -155.4681),
    ("Lick", 37.3414, -121.6429),
    ("Mount Wilson", 34.2247, -118.0572),
    ("Kitt Peak", 31.9583, -111.5967),
    ("Dominion, Victoria", 48.5197, -123.4167),
    ("Fairbanks", 64.8378, -147.7164),
    ("Mitaka, Tokyo", 35.6728, 139.5386),
    ("Purple Mountain, Nanjing", 32.0655, 118.8277),
    ("Xinglong", 40.3958, 117.5750),
    ("Bohyunsan", 36.1653, 128.9767),
    ("Lulin", 23.4686, 120.8733),
    ("Doi Inthanon", 18.5736, 98.4822),
    ("Bosscha", -6.8247, 107.6156),
    ("Kodaikanal", 10.2317, 77.4650),
    ("Maidanak", 38.6733, 66.8964),
    ("Sayan, Irkutsk", 51.6217, 100.9208),
    ("Siding Spring", -31.2733, 149.0617),
    ("Mount Stromlo", -35.3206, 149.0089),
    ("Perth", -32.0075, 116.1361),
    ("Mount John", -43.9856, 170.4650),
    ("Skibotn, Troms", 69.3483, 20.3633),
]


def site_place(almanac, latitude, longitude, time):
    """x, y, on the disc, the Sun's altitude, from transit-almanac's table."""
    table = subprocess.run(
        [almanac, "--planet", "venus", "--site", f"{latitude},{longitude}", DATE, time],
        check=True, capture_output=True, text=True).stdout
    values = {}
    for line in table.splitlines():
        for key in ("x1:", "y1:", "on the disc", "altitude"):
            if key in line:
                values[key] = line.split()[-1] if key == "on the disc" else last_number(line)
    return (values["x1:"], values["y1:"], values["on the disc"] == "yes", values["altitude"])


def last_number(line):
    """The last word of the line that is a number."""
    for word in reversed(line.split()):
        try:
            return float(word)
        except ValueError:
            continue
    raise ValueError(f"no number in {line!r}")


def main():
    almanac = sys.argv[1] if len(sys.argv) > 1 else "build/almanac/transit-almanac"
    noise = random.Random(SEED)
    print(f"# The transit of Venus of {DATE}, simulated with transit-almanac by")
    print("# examples/make-campaign-2012.py: each place with a normal error of")
    print(f"# {SIGMA} solar radii in x and y (seed {SEED}); the Sun at least "
          f"{MIN_ALTITUDE:g} degrees high.")
    print("observer,latitude,longitude,time,x,y")
    for time in TIMES:
        for name, latitude, longitude in OBSERVATORIES:
            x, y, on_disc, altitude = site_place(almanac, latitude, longitude, time)
            dx, dy = noise.gauss(0.0, SIGMA), noise.gauss(0.0, SIGMA)
            if not on_disc or altitude < MIN_ALTITUDE:
                continue
            field = f'"{name}"' if "," in name else name
            print(f"{field},{latitude},{longitude},{time},{x + dx:.6f},{y + dy:.6f}")


if __name__ == "__main__":
    main()
