#!/usr/bin/env bash
# Measures transit-campaign on a campaign of contact timings of the 2012
# transit of Venus: TIMINGS timings (default 100,000), four from each of
# TIMINGS / 4 sites spread over the Pacific, East Asia and Australia, timed
# at the sites' own predicted contacts with a normal error of 2 s and one
# timing in twenty an hour late; the time of the reduction with the report
# alone, with --csv and with --svg, and its peak memory against a tenth as
# many timings.
# Run by hand, not as a test; it judges nothing, it prints the figures.
#   bench/timings.sh [BUILD_DIR]        (default: build)
# Uses hyperfine where it is installed, otherwise bash's own clock;
# /usr/bin/time (Debian: time) for the peak memory.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-build}")
campaign=$build/campaign/transit-campaign
timings=${TIMINGS:-100000}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# sites_file N: N sites' four contacts at 00:00:00.0 (a fixed seed), whose
# predictions a first run writes in its CSV output.
sites_file() {
  awk -v n="$1" 'BEGIN {
    srand(20120606)
    print "observer,latitude,longitude,height,contact,time"
    split("I II III IV", contact, " ")
    for (i = 0; i < n; i++) {
      lat = -45 + rand() * 110; lon = 100 + rand() * 110; h = int(rand() * 1500)
      for (c = 1; c <= 4; c++)
        printf "site %05d,%.4f,%.4f,%d,%s,00:00:00.0\n", i, lat, lon, h, contact[c]
    }
  }'
}

# timings_file SITES PREDICTIONS: the sites' timings at their predictions,
# with the error and the gross errors added.
timings_file() {
  awk -F, 'BEGIN { srand(4550); OFS = "," }
    NR == FNR { if (FNR > 1) { place[$1] = $2 "," $3 "," $4 } next }
    FNR == 1 { print "observer,latitude,longitude,height,contact,time"; next }
    {
      split($5, t, ":"); s = t[1] * 3600 + t[2] * 60 + t[3]
      s += 2 * sqrt(-2 * log(1 - rand())) * cos(6.283185307 * rand())
      if (rand() < 0.05) s += 3600
      tenths = (int(s * 10 + 0.5) + 864000) % 864000
      printf "%s,%s,%s,%02d:%02d:%02d.%d\n", $1, place[$1], $2, int(tenths / 36000),
             int(tenths % 36000 / 600), int(tenths % 600 / 10), tenths % 10
    }' "$1" "$2"
}

make_campaign() {
  sites_file "$1" > sites.csv
  "$campaign" --date 2012-06-06 --csv predictions.csv sites.csv > /dev/null
  timings_file sites.csv predictions.csv
}
make_campaign $((timings / 4)) > timings.csv
make_campaign $((timings / 40)) > small.csv

. "$here/timing.sh"

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
t_text=$(seconds shell "'$campaign' --date 2012-06-06 timings.csv > /dev/null" 10 2)
t_csv=$(seconds shell "'$campaign' --date 2012-06-06 --csv out.csv timings.csv > /dev/null" 10 2)
t_svg=$(seconds shell "'$campaign' --date 2012-06-06 --svg out.svg timings.csv > /dev/null" 10 2)
"$campaign" --date 2012-06-06 timings.csv > report.txt
awk -v a="$t_text" -v c="$t_csv" -v s="$t_svg" -v n="$(($(wc -l < timings.csv) - 1))" 'BEGIN {
  printf "transit-campaign, %d contact timings of %d sites:\n", n, n / 4
  printf "  report only                 %8.3f s, %.1f us per timing\n", a, a / n * 1e6
  printf "  report and --csv            %8.3f s, %.1f us per timing\n", c, c / n * 1e6
  printf "  report and --svg            %8.3f s, %.1f us per timing\n", s, s / n * 1e6
}'
grep -E '^(all|Astronomical unit:|Solar parallax:)' report.txt | sed 's/^/  /'
echo "peak memory (KiB): $((timings / 10)) timings $(peak_kib /dev/null "$campaign" --date 2012-06-06 small.csv)," \
  "$timings timings $(peak_kib /dev/null "$campaign" --date 2012-06-06 timings.csv)"
