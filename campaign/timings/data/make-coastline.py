#!/usr/bin/python3
"""Writes campaign/timings/coastline_data.cc, the coastlines of the map of
the observers' sites, from Debian's gmt-gshhg-low (GSHHG 2.3.7, its crude
resolution, binned_GSHHS_c.nc), read with python3-netcdf4.

The file holds the shorelines of land against the ocean (GSHHG level 1), in
bins of 20 by 20 degrees, each bin's segments as points relative to its
south-west corner in units of 20/65535 degrees.  Each segment becomes one
polyline of points in tenths of a degree (longitude -180 to 180, a bin
east of 180 degrees taken west of it, latitude -90 to 90), with a point dropped where it lies within TOLERANCE degrees of
the line through its neighbours kept (Douglas-Peucker), and a polyline of
fewer than two points dropped.  Run once; the build and CI do not run it:

    campaign/timings/data/make-coastline.py > campaign/timings/coastline_data.cc
"""

import sys

import netCDF4

SOURCE = "/usr/share/gmt-gshhg/binned_GSHHS_c.nc"
TOLERANCE = 0.3  # degrees
SHORELINE = 1  # GSHHG's level of land against the ocean


def simplified(points):
    """Douglas-Peucker on a list of (lon, lat)."""
    if len(points) < 3:
        return points
    (ax, ay), (bx, by) = points[0], points[-1]
    dx, dy = bx - ax, by - ay
    length = (dx * dx + dy * dy) ** 0.5
    worst, at = -1.0, 0
    for i in range(1, len(points) - 1):
        px, py = points[i]
        if length == 0:
            d = ((px - ax) ** 2 + (py - ay) ** 2) ** 0.5
        else:
            d = abs(dy * (px - ax) - dx * (py - ay)) / length
        if d > worst:
            worst, at = d, i
    if worst <= TOLERANCE:
        return [points[0], points[-1]]
    return simplified(points[: at + 1])[:-1] + simplified(points[at:])


def polylines():
    data = netCDF4.Dataset(SOURCE)
    v = data.variables
    size = int(v["Bin_size_in_minutes"][0]) / 60.0
    columns = int(v["N_bins_in_360_longitude_range"][0])
    first_segment = v["Id_of_first_segment_in_a_bin"][:]
    segments_in_bin = v["N_segments_in_a_bin"][:]
    info = v["Embedded_npts_levels_exit_entry_for_a_segment"][:]
    first_point = v["Id_of_first_point_in_a_segment"][:]
    dlon = v["Relative_longitude_from_SW_corner_of_bin"][:]
    dlat = v["Relative_latitude_from_SW_corner_of_bin"][:]
    lines = []
    for b in range(int(v["N_bins_in_file"][0])):
        west = (b % columns) * size
        south = 90.0 - (b // columns + 1) * size
        for s in range(int(first_segment[b]), int(first_segment[b]) + int(segments_in_bin[b])):
            word = int(info[s])
            count, level = word >> 9, (word >> 6) & 7
            if level != SHORELINE:
                continue
            start = int(first_point[s])
            points = []
            for p in range(start, start + count):
                lon = west + (int(dlon[p]) & 0xFFFF) * size / 65535.0
                lat = south + (int(dlat[p]) & 0xFFFF) * size / 65535.0
                if west >= 180.0:  # the bins east of 180 degrees, drawn west of it
                    lon -= 360.0
                points.append((lon, lat))
            points = simplified(points)
            tenths = []
            for lon, lat in points:
                point = (round(lon * 10), round(lat * 10))
                if not tenths or tenths[-1] != point:
                    tenths.append(point)
            if len(tenths) >= 2:
                lines.append(tenths)
    return lines


def main():
    lines = polylines()
    points = sum(len(line) for line in lines)
    out = sys.stdout
    out.write("// Made by campaign/timings/data/make-coastline.py from GSHHG 2.3.7 (crude),\n")
    out.write("// Debian's gmt-gshhg-low: %d polylines of %d points.  Do not edit.\n"
              % (len(lines), points))
    out.write("// clang-format off\n")
    out.write('#include "campaign/timings/coastline.h"\n\nnamespace campaign {\n\n')
    out.write("const CoastPoint CoastlinePoints[] = {\n")
    for line in lines:
        out.write("".join("{%d,%d}," % p for p in line) + "\n")
    out.write("};\nconst std::size_t CoastlinePointCount = %d;\n\n" % points)
    out.write("const std::uint16_t CoastlineLengths[] = {\n")
    lengths = [len(line) for line in lines]
    for i in range(0, len(lengths), 20):
        out.write(",".join(str(n) for n in lengths[i:i + 20]) + ",\n")
    out.write("};\nconst std::size_t CoastlineCount = %d;\n\n}  // namespace campaign\n" % len(lines))


if __name__ == "__main__":
    main()
