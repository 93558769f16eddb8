#!/usr/bin/env bash
# Measures transit-campaign on a campaign of OBSERVERS observers' positions
# (default 10,000) of the 2012 transit of Venus with --date: one place each,
# at whole minutes from 00:00 to 04:30 UT (an instant of about 37 observers
# a minute), spread over the Pacific, East Asia and Australia at heights up
# to 1,500 m; the wall time of the reduction (the least-squares fit from the
# ephemeris and the pairs of each instant) with the report alone and with
# --csv, and the peak memory against a tenth as many observers.
# Run by hand, not as a test; it judges nothing, it prints the figures.
#   bench/positions.sh [BUILD_DIR]        (default: build)
# Uses hyperfine where it is installed, otherwise bash's own clock;
# /usr/bin/time (Debian: time) for the peak memory.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-build}")
campaign=$build/campaign/transit-campaign
observers=${OBSERVERS:-10000}
# The pairs' report: every pair today.  Once --pairs exists, the pairs'
# statistics alone:  pairs=(--pairs summary)
pairs=()

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# positions_file N: N observers, each at a whole minute from 00:00 to 04:30
# UT (a fixed seed).  Each place is the planet's geocentric path (the
# almanac's place at 0 N 140 E at 00:00, 02:15 and 04:30 less that site's
# parallax, quadratic between them) plus the site's parallax as the
# --setup model's leading term gives it, -F (rho.west, rho.north) / R =
# 0.02304 solar radii per Earth radius (the Sun at 74.6 deg, 22.68 deg, the
# sidereal time at 0 h 16:59:15), plus a normal error of 0.0005 solar radii.
positions_file() {
  awk -v n="$1" 'function parallax(lat, lon, minute) {
      th = (254.8125 + 0.250684477 * minute + lon) * rad; la = lat * rad
      rx = cos(la) * cos(th); ry = cos(la) * sin(th); rz = sin(la)
      px = -0.02304 * (rx * sin(a) - ry * cos(a))
      py = -0.02304 * (-rx * sin(d) * cos(a) - ry * sin(d) * sin(a) + rz * cos(d))
    }
    BEGIN {
      srand(20120606)
      rad = 3.14159265358979 / 180; a = 74.6 * rad; d = 22.68 * rad
      split("0 135 270", mm, " "); split("-0.234632016 0.331348577 0.898304620", xs, " ")
      split("0.669928360 0.527902196 0.383574456", ys, " ")
      for (j = 1; j <= 3; j++) { parallax(0, 140, mm[j]); gx[j] = xs[j] - px; gy[j] = ys[j] - py }
      print "observer,latitude,longitude,height,time,x,y"
      for (i = 0; i < n; i++) {
        lat = -45 + rand() * 110; lon = 100 + rand() * 110; h = int(rand() * 1500)
        m = int(rand() * 271); u = m / 135 - 1
        x = gx[2] + u * (gx[3] - gx[1]) / 2 + u * u * (gx[1] - 2 * gx[2] + gx[3]) / 2
        y = gy[2] + u * (gy[3] - gy[1]) / 2 + u * u * (gy[1] - 2 * gy[2] + gy[3]) / 2
        parallax(lat, lon, m)
        x += px + 0.0005 * sqrt(-2 * log(1 - rand())) * cos(6.283185307 * rand())
        y += py + 0.0005 * sqrt(-2 * log(1 - rand())) * cos(6.283185307 * rand())
        printf "site %05d,%.4f,%.4f,%d,%02d:%02d:00,%.6f,%.6f\n", i, lat, lon, h,
               int(m / 60), m % 60, x, y
      }
    }'
}
positions_file "$observers" > positions.csv
positions_file $((observers / 10)) > small.csv

. "$here/timing.sh"

run="'$campaign' --date 2012-06-06 ${pairs[*]:-}"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
t_text=$(seconds shell "$run positions.csv > /dev/null 2>&1" 5 1)
t_csv=$(seconds shell "$run --csv pairs.csv positions.csv > /dev/null 2>&1" 5 1)
"$campaign" --date 2012-06-06 "${pairs[@]}" positions.csv > report.txt 2> /dev/null
awk -v a="$t_text" -v c="$t_csv" -v n="$observers" -v bytes="$(wc -c < report.txt)" 'BEGIN {
  printf "transit-campaign --date, %d observers'"'"' positions (report: %d bytes):\n", n, bytes
  printf "  report only                 %8.3f s, %.1f us per observer\n", a, a / n * 1e6
  printf "  report and --csv            %8.3f s, %.1f us per observer\n", c, c / n * 1e6
}'
grep -E '^(Coordinates used|Astronomical unit:)' report.txt | sed 's/^/  /'
echo "peak memory (KiB): $((observers / 10)) observers" \
  "$(peak_kib /dev/null "$campaign" --date 2012-06-06 "${pairs[@]}" small.csv 2> /dev/null)," \
  "$observers observers $(peak_kib /dev/null "$campaign" --date 2012-06-06 "${pairs[@]}" positions.csv 2> /dev/null)"
