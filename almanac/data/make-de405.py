#!/usr/bin/python3
"""Writes almanac/data/de405.bin: JPL's DE405 for 1960 to 2060 in JPL's own
binary format, from Debian's casacore-data-jpl-de405 (a casacore table).

Run once, where python3-casacore is installed:
    almanac/data/make-de405.py [TABLE] [OUTPUT]
The table's rows are JPL's records of 32 days without their two dates: row r
holds the coefficients from the record's third double on (JPL's offsets
count from 1, its first coefficient is at 3) and starts at the row's MJD.
Only the series the almanac reads are kept (Mercury, Venus, the Earth-Moon
barycentre, the Moon, the Sun), exactly as the table holds them; the other
series get JPL's empty layout (0, 0, 0).  The header records the span, AU,
EMRAT, the layout and every numerical constant of the table.
"""
import struct
import sys

import casacore.tables as tables
import numpy as np

TABLE = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/casacore/data/ephemerides/DE405"
OUTPUT = sys.argv[2] if len(sys.argv) > 2 else "almanac/data/de405.bin"
MJD_TO_JD = 2400000.5
KEPT = [0, 1, 2, 9, 10]  # Mercury, Venus, EMB, Moon, Sun in JPL's numbering from 0
SERIES = 13              # 12 of the header's layout and the librations


def main():
    tb = tables.table(TABLE, ack=False)
    keywords = tb.getkeywords()
    mjd = tb.getcol("MJD")
    x = tb.getcol("x")
    description = np.array(tb.getcoldesc("x")["keywords"]["Description"]).reshape(3, SERIES)
    interval = float(keywords["dMJD"])
    assert np.all(np.diff(mjd) == interval), "rows not contiguous"
    offsets, counts, subs = description
    layout = [(0, 0, 0)] * SERIES
    columns = []  # (first index into x, doubles) of each kept series
    next_offset = 3
    for body in KEPT:
        doubles = int(counts[body] * subs[body] * 3)
        layout[body] = (next_offset, int(counts[body]), int(subs[body]))
        columns.append((int(offsets[body]) - 3, doubles))
        next_offset += doubles
    record_doubles = next_offset - 1
    record_bytes = record_doubles * 8

    names = [k for k, v in keywords.items()
             if isinstance(v, float) and k not in ("MJD0", "dMJD", "TDATEF", "TDATEB")
             and len(k) <= 6]
    assert len(names) <= 400
    start = mjd[0] + MJD_TO_JD
    end = mjd[-1] + interval + MJD_TO_JD
    title = [b"JPL Planetary Ephemeris DE405/LE405",
             b"Start Epoch: JED= %9.1f, from casacore-data-jpl-de405" % start,
             b"Final Epoch: JED= %9.1f, the series of transit-almanac" % end]
    header = b"".join(t.ljust(84) for t in title)
    header += b"".join(n.encode().ljust(6) for n in names).ljust(400 * 6)
    header += struct.pack("<3d", start, end, interval)
    header += struct.pack("<i", len(names))
    header += struct.pack("<2d", keywords["AU"], keywords["EMRAT"])
    for body in range(12):
        header += struct.pack("<3i", *layout[body])
    header += struct.pack("<i", int(keywords["DENUM"]))
    header += struct.pack("<3i", *layout[12])
    assert len(header) <= record_bytes
    constants = struct.pack("<%dd" % len(names), *[keywords[n] for n in names])
    with open(OUTPUT, "wb") as out:
        out.write(header.ljust(record_bytes, b"\0"))
        out.write(constants.ljust(record_bytes, b"\0"))
        for row in range(len(mjd)):
            jd0 = mjd[row] + MJD_TO_JD
            out.write(struct.pack("<2d", jd0, jd0 + interval))
            for first, doubles in columns:
                out.write(x[row, first:first + doubles].astype("<f8").tobytes())
    print("%s: %d records of %d doubles, JD %.1f to %.1f" %
          (OUTPUT, len(mjd), record_doubles, start, end))


main()
