#!/usr/bin/env bash
# valgrind memcheck on the three programs: no error and no leak of any kind,
# on transit's built-in example and a run of 1,000 observations, on
# transit-almanac's answers, table and list of transits, and on
# transit-campaign's example campaign with its CSV file and picture.
# Usage: tests/memcheck.sh BUILD_DIR   (a build without the sanitizers, linked
# dynamically: -DTRANSIT_STATIC_LINK=OFF, so that valgrind sees every allocation)
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR}")
examples=$(realpath "$(dirname "$0")/../examples")
transit=$build/transit
almanac=$build/almanac/transit-almanac
campaign=$build/campaign/transit-campaign
folder=$(mktemp -d)  # no introduction file there
trap 'rm -rf "$folder"' EXIT

memcheck() {  # NAME INPUT_FILE PROGRAM [ARGUMENTS...]
  local name=$1 input=$2
  shift 2
  echo "memcheck: $name"
  (cd "$folder" && valgrind --quiet --error-exitcode=99 --leak-check=full \
     --show-leak-kinds=all --errors-for-leak-kinds=all "$@" < "$input" > /dev/null)
}

memcheck "transit, the built-in example" /dev/null "$transit"
# Enter at the 12 setup questions and at the 5 questions of each observation.
head -c $((12 + 5 * 1000)) /dev/zero | tr '\0' '\n' > "$folder/observations"
memcheck "transit, 1,000 observations" "$folder/observations" "$transit"

memcheck "transit-almanac, answers" /dev/null "$almanac" --answers 2012-06-06 01:30:00
memcheck "transit-almanac, a table" /dev/null "$almanac" --site 52.374,9.763 2016-05-09
memcheck "transit-almanac, transits" /dev/null "$almanac" --transits 2012 2019

memcheck "transit-campaign, the example campaign" /dev/null "$campaign" --date 2012-06-06 \
  --csv campaign.csv --svg campaign.svg "$examples/campaign-2012-venus.csv"
[ -s "$folder/campaign.csv" ] && [ -s "$folder/campaign.svg" ] ||
  { echo "memcheck: transit-campaign wrote no CSV file or picture" >&2; exit 1; }
echo "memcheck: clean"
