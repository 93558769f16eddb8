#!/usr/bin/env bash
# How far transit's classical pairwise reduction lands from the astronomical
# unit of the almanac's own places, and why.  For each pair of sites below,
# transit-almanac --answers gives the planet's place seen from each (its
# model: apparent places, the sites on the WGS84 ellipsoid); transit-campaign
# reduces the pair as transit does, with the sites' geographic latitudes on
# a sphere of 1 Earth radius, and again given their geocentric latitudes and
# radii on the ellipsoid; its least-squares fit of the same two rows comes
# first.  Each figure is the astronomical unit's departure from the
# almanac's, 149,597,870.7 km / 6,378.137 km = 23454.78 Earth radii.
#   examples/pair-accuracy.sh [BUILD_DIR]        (default: build)
set -euo pipefail
build=$(realpath "${1:-build}")
almanac=$build/almanac/transit-almanac
campaign=$build/campaign/transit-campaign
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# geocentric LAT: the geocentric latitude (degrees) and radius (Earth
# radii) of a site at geographic latitude LAT on the WGS84 ellipsoid.
geocentric() {
  awk -v lat="$1" 'BEGIN {
    f = 1 / 298.257223563; e2 = f * (2 - f); p = lat * atan2(1, 1) / 45
    n = 1 / sqrt(1 - e2 * sin(p) ^ 2); x = n * cos(p); z = n * (1 - e2) * sin(p)
    printf "%.9f %.9f\n", atan2(z, x) * 45 / atan2(1, 1), sqrt(x * x + z * z)
  }'
}

percent() { awk -v au="$1" 'BEGIN { printf "%+.2f%%", (au / 23454.7806 - 1) * 100 }'; }

# pair DATE TIME NAME1 LAT1 LON1 NAME2 LAT2 LON2
pair() {
  local date=$1 time=$2 n1=$3 la1=$4 lo1=$5 n2=$6 la2=$7 lo2=$8
  local p g1 g2 fit sphere ellipsoid
  read -r -a p <<< "$("$almanac" --answers "$date" "$time" --site "$la1,$lo1" --site "$la2,$lo2" |
    tail -n 4 | tr '\n' ' ')"
  read -r -a g1 <<< "$(geocentric "$la1")"
  read -r -a g2 <<< "$(geocentric "$la2")"
  printf 'observer,latitude,longitude,time,x,y\n%s,%s,%s,%s,%s,%s\n%s,%s,%s,%s,%s,%s\n' \
    "$n1" "$la1" "$lo1" "$time" "${p[0]}" "${p[1]}" "$n2" "$la2" "$lo2" "$time" "${p[2]}" "${p[3]}" \
    > sphere.csv
  printf 'observer,latitude,longitude,distance,time,x,y\n%s,%s,%s,%s,%s,%s,%s\n%s,%s,%s,%s,%s,%s,%s\n' \
    "$n1" "${g1[0]}" "$lo1" "${g1[1]}" "$time" "${p[0]}" "${p[1]}" \
    "$n2" "${g2[0]}" "$lo2" "${g2[1]}" "$time" "${p[2]}" "${p[3]}" > ellipsoid.csv
  fit=$("$campaign" --date "$date" --csv sphere.out sphere.csv 2> /dev/null |
    awk '/^Astronomical unit/ { print $3; exit }')
  "$campaign" --date "$date" --csv ellipsoid.out ellipsoid.csv > /dev/null 2>&1
  sphere=$(tail -n 1 sphere.out | cut -d, -f9)
  ellipsoid=$(tail -n 1 ellipsoid.out | cut -d, -f9)
  printf '| %s %s | %s and %s | %s | %s | %s |\n' "$date" "$time" "$n1" "$n2" \
    "$( [ "$fit" = undefined ] && echo undefined || percent "$fit")" \
    "$(percent "$sphere")" "$(percent "$ellipsoid")"
}

echo "| transit | sites | least squares | pair, sphere | pair, ellipsoid |"
echo "| --- | --- | --- | --- | --- |"
pair 2012-06-06 01:30:00 Tokyo 35.68 139.69 Sydney -33.86 151.21
pair 2012-06-06 01:30:00 Fairbanks 64.84 -147.72 Tahiti -17.53 -149.57
pair 2012-06-06 01:30:00 Tokyo 35.68 139.69 Manila 14.6 120.98
pair 2012-06-06 03:00:00 Beijing 39.9 116.4 Perth -31.95 115.86
pair 2004-06-08 08:20:00 Helsinki 60.17 24.94 Johannesburg -26.2 28.05
pair 2004-06-08 08:20:00 Oslo 59.91 10.75 "Cape Town" -33.93 18.42
pair 2004-06-08 08:20:00 Helsinki 60.17 24.94 Nairobi -1.29 36.82
pair 2016-05-09 15:00:00 Hanover 52.374 9.763 Windhoek -22.56 17.08
pair 2019-11-11 15:20:00 Washington 38.9 -77.04 Santiago -33.45 -70.67
