#!/usr/bin/env bash
# Measures transit-campaign on a campaign of OBSERVERS observers (default
# 2,000) at one instant of the 2012 transit of Venus, that is
# OBSERVERS * (OBSERVERS - 1) / 2 pairs, against transit reducing a file of
# 100,000 observations on the same machine in the same run: the time per
# pair against the time per observation, and the peak memory of the
# campaign against one of a tenth as many observers.
# Run by hand, not as a test; it judges nothing, it prints the figures.
#   bench/campaign.sh [BUILD_DIR]        (default: build)
# Uses hyperfine where it is installed, otherwise bash's own clock;
# /usr/bin/time (Debian: time) for the peak memory.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-build}")
campaign=$build/campaign/transit-campaign
almanac=$build/almanac/transit-almanac
transit=$build/transit
observers=${OBSERVERS:-2000}
observations=100000

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# observers_file N: N observers spread over the Earth, each with the same
# place of the planet give or take a little (a fixed seed).
observers_file() {
  awk -v n="$1" 'BEGIN {
    srand(20120606)
    print "observer,latitude,longitude,time,x,y"
    for (i = 0; i < n; i++)
      printf "site %04d,%.4f,%.4f,01:30:00,%.6f,%.6f\n", i, -60 + rand() * 130,
             -180 + rand() * 360, -0.41 + (rand() - 0.5) * 0.002, 0.73 + (rand() - 0.5) * 0.002
  }'
}
observers_file "$observers" > campaign.csv
observers_file $((observers / 10)) > small.csv
"$almanac" --answers 2012-06-06 01:30:00 > setup.txt
"$here/answers.sh" "$observations" > answers.txt
pairs=$((observers * (observers - 1) / 2))

. "$here/timing.sh"

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
t_transit=$(seconds shell "'$transit' < answers.txt > /dev/null" 5 1)
# Every pair listed (beyond 100,000 pairs the report gives their statistics
# alone unless asked), and the statistics alone.
t_text=$(seconds shell "'$campaign' --setup setup.txt --pairs all campaign.csv > /dev/null" 3 1)
t_summary=$(seconds shell "'$campaign' --setup setup.txt --pairs summary campaign.csv > /dev/null" 3 1)
t_csv=$(seconds shell "'$campaign' --setup setup.txt --pairs all --csv pairs.csv campaign.csv > /dev/null" 3 1)
t_svg=$(seconds shell "'$campaign' --setup setup.txt --pairs all --svg picture.svg campaign.csv > /dev/null" 3 1)
"$campaign" --setup setup.txt --pairs all campaign.csv > report.txt
awk -v t="$t_transit" -v a="$t_text" -v m="$t_summary" -v c="$t_csv" -v s="$t_svg" -v n="$observations" \
    -v p="$pairs" -v o="$observers" -v bytes="$(wc -c < report.txt)" 'BEGIN {
  per = t / n * 1e6
  printf "transit, %d observations from a file:   %8.3f s, %.2f us per observation\n", n, t, per
  printf "transit-campaign, %d observers, %d pairs (report: %d bytes):\n", o, p, bytes
  printf "  report only                 %8.3f s, %.2f us per pair (%.2f of an observation)\n", a, a / p * 1e6, a / p * 1e6 / per
  printf "  --pairs summary             %8.3f s, %.2f us per pair (%.2f of an observation)\n", m, m / p * 1e6, m / p * 1e6 / per
  printf "  report and --csv            %8.3f s, %.2f us per pair (%.2f of an observation)\n", c, c / p * 1e6, c / p * 1e6 / per
  printf "  report and --svg            %8.3f s, %.2f us per pair (%.2f of an observation)\n", s, s / p * 1e6, s / p * 1e6 / per
}'
echo "peak memory (KiB): $((observers / 10)) observers $(peak_kib /dev/null "$campaign" --setup setup.txt small.csv)," \
  "$observers observers $(peak_kib /dev/null "$campaign" --setup setup.txt campaign.csv)" \
  "(one extended real per pair for the median: $((pairs * 16 / 1024)) KiB)"
