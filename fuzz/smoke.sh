#!/usr/bin/env bash
# A bounded run of every fuzz target: a fixed number of inputs each, starting
# from the seed corpus in fuzz/corpus/<target>/ (left unchanged: what the run
# finds goes to a scratch folder).  About a minute in all.
# Usage: fuzz/smoke.sh BUILD_DIR   (the sanitizer build, configured with
# -DTRANSIT_SANITIZE=ON -DTRANSIT_FUZZ=ON)
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR}")
cd "$(dirname "$0")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run() {  # TARGET RUNS [OPTIONS...]
  local target=$1 runs=$2
  shift 2
  echo "fuzz: $target, $runs runs"
  mkdir -p "$scratch/$target"
  "$build/fuzz/${target}_fuzz" -runs="$runs" -artifact_prefix="$scratch/" -print_final_stats=1 \
    "$@" "$scratch/$target" "corpus/$target" > "$scratch/$target.log" 2>&1 || {
    tail -n 40 "$scratch/$target.log"
    for artifact in "$scratch"/crash-* "$scratch"/timeout-* "$scratch"/leak-* "$scratch"/oom-*; do
      [ -e "$artifact" ] && { echo "failing input: $artifact"; od -c "$artifact" | head -n 20; }
    done
    return 1
  }
  grep -E '^(stat::number_of_executed_units|Done)' "$scratch/$target.log" || true
}

run real_parser 500000
run clock_time 500000
run line_reader 50000
run dialogue 20000 -max_len=4096
run observations 100000 -max_len=4096
run setup_answers 50000 -max_len=1024
run url_encoded 200000 -max_len=1024
echo "fuzz: no failure"
