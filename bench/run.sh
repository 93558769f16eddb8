#!/usr/bin/env bash
# Measures transit against two floors on this machine, in one run:
#   start-up: the built-in example (transit < /dev/null) against a C program
#             that prints one line (the cost of starting a process at all);
#   batch:    a file of 100,000 observations against cat of a file holding the
#             same output bytes (the cost of writing that output at all);
# and the peak memory of 10 observations against 100,000.
# Run by hand, not as a test; it judges nothing, it prints the figures.
#   bench/run.sh [TRANSIT_BINARY]        (default: build/transit)
# Uses hyperfine where it is installed (Debian: apt-get install hyperfine),
# otherwise (or with USE_HYPERFINE=0) bash's own clock over repeated runs;
# /usr/bin/time (Debian: time) for the peak memory.  OBSERVATIONS=N changes
# the size of the batch.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
transit=$(realpath "${1:-build/transit}")
observations=${OBSERVATIONS:-100000}
cc=${CC:-gcc}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"  # no introduction file here

printf '#include <stdio.h>\nint main(void) { puts("hello"); return 0; }\n' > hello.c
"$cc" -O2 -o hello hello.c
"$here/answers.sh" "$observations" > answers.txt
"$here/answers.sh" 10 > answers10.txt
"$transit" < answers.txt > output.txt

. "$here/timing.sh"

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
echo "transit: $transit"
echo "output of $observations observations: $(wc -c < output.txt) bytes"

t_hello=$(seconds exec ./hello 300)
t_example=$(seconds exec "'$transit'" 300)
t_cat=$(seconds exec "cat output.txt" 30)
t_batch=$(seconds shell "'$transit' < answers.txt > /dev/null" 10)

awk -v h="$t_hello" -v e="$t_example" -v c="$t_cat" -v b="$t_batch" -v n="$observations" 'BEGIN {
  printf "start-up:  C program printing one line  %9.6f s\n", h
  printf "           transit < /dev/null          %9.6f s   ratio %.2f\n", e, e / h
  printf "batch:     cat of the output            %9.6f s\n", c
  printf "           transit, %d observations %9.6f s   ratio %.2f\n", n, b, b / c
  printf "           %.0f observations per second, %.2f microseconds each\n", n / b, b / n * 1e6
}'
echo "peak memory (KiB): transit < /dev/null $(peak_kib /dev/null "$transit")," \
  "10 observations $(peak_kib answers10.txt "$transit")," \
  "$observations observations $(peak_kib answers.txt "$transit");" \
  "C program $(peak_kib /dev/null ./hello), cat of the output $(peak_kib /dev/null cat output.txt)"
