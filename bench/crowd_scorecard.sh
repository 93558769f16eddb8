#!/usr/bin/env bash
# The scorecard of transit-campaign on the school campaigns (tests/data/
# crowd-*.csv, spoiled as tests/crowd_campaign_test.cc spoils them): per kind
# of mistake, the gross rows injected, caught with the right name, with
# another, missed, and the clean rows rejected; per campaign, the
# astronomical unit and its error against the IAU value.
# Run by hand, not as a test; it judges nothing, it prints the tables.
#   bench/crowd_scorecard.sh [BUILD_DIR [KIND]]   (default: build; KIND lists
# the rows of that kind not named right on standard error)
# Configures BUILD_DIR with the benchmarks (-DTRANSIT_BENCHMARKS=ON), builds
# transit-campaign and the scorecard there, and runs it (some minutes).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
cmake -S "$top" -B "$build" -DTRANSIT_BENCHMARKS=ON > /dev/null
cmake --build "$build" -j4 --target transit-campaign crowd_scorecard > /dev/null
"$build/bench/crowd_scorecard" "$build/campaign/transit-campaign" "$top/tests/data" "${@:2}"
