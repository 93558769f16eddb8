#!/usr/bin/env bash
# Measures transit-almanac --sites on SITES sites (default 10,000) spread
# over the globe, for the 2012 transit of Venus and the 2032 transit of
# Mercury: the whole run (reading the file, each site's contacts, the CSV
# written), against the same run on a tenth as many sites, which shows the
# cost of starting and of the transit's geometry; the same with local times
# (--zone); and the peak memory.  The positions come from the built-in
# DE405, each site's rows include its sunrise and sunset.
# Run by hand, not as a test; it judges nothing, it prints the figures.
#   bench/sites.sh [BUILD_DIR]        (default: build)
# Uses hyperfine where it is installed, otherwise bash's own clock;
# /usr/bin/time (Debian: time) for the peak memory.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-build}")
almanac=$build/almanac/transit-almanac
sites=${SITES:-10000}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# sites_file N: N sites on a grid over the globe, heights up to 4 km.
sites_file() {
  awk -v n="$1" 'BEGIN {
    print "observer,latitude,longitude,height"
    side = int(sqrt(n)); if (side * side < n) side++
    for (i = 0; i < n; i++)
      printf "site %05d,%.4f,%.4f,%d\n", i, -80 + 160 * (i % side) / side,
             -180 + 360 * int(i / side) / side, 40 * (i % 101)
  }'
}
sites_file "$sites" > sites.csv
sites_file $((sites / 10)) > small.csv

. "$here/timing.sh"

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
for date in 2012-06-06 2032-11-13; do
  "$almanac" --sites sites.csv "$date" > out.csv 2> /dev/null
  t_all=$(seconds shell "'$almanac' --sites sites.csv $date > /dev/null 2>&1" 5 1)
  t_small=$(seconds shell "'$almanac' --sites small.csv $date > /dev/null 2>&1" 5 1)
  awk -v a="$t_all" -v s="$t_small" -v n="$sites" -v d="$date" -v rows="$(($(wc -l < out.csv) - 1))" 'BEGIN {
    printf "%s: %d sites %8.3f s (%d rows), %d sites %8.3f s; %.1f microseconds a site\n",
           d, n, a, rows, n / 10, s, (a - s) / (n - n / 10) * 1e6
  }'
done
"$almanac" --sites sites.csv 2032-11-13 > out.csv 2> /dev/null
t_zone=$(seconds shell "'$almanac' --zone Europe/Vienna --sites sites.csv 2032-11-13 > /dev/null 2>&1" 5 1)
echo "2032-11-13 with --zone Europe/Vienna: $sites sites $t_zone s"
echo "peak memory (KiB): $sites sites $(peak_kib /dev/null "$almanac" --sites sites.csv 2012-06-06 2> /dev/null)," \
  "$((sites / 10)) sites $(peak_kib /dev/null "$almanac" --sites small.csv 2012-06-06 2> /dev/null)"
