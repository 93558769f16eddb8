#!/usr/bin/env bash
# Writes a file of answers for transit to standard output: the 12 answers of
# the setup, then 5 for each of N observations (the time hh:mm:ss and x1, y1,
# x2, y2).  An empty line keeps the default.  The answers vary from one
# observation to the next, the same on every run (a fixed seed).
#   bench/answers.sh N > answers.txt
set -euo pipefail
count=${1:?usage: answers.sh OBSERVATIONS}
awk -v n="$count" '
function answer(value,   r, v) {
  r = rand()
  if (r < 0.05) { print ""; return }                 # keep the last answer
  v = sprintf("%.4f", value)
  if (r < 0.15) sub(/\./, ",", v)                    # a decimal comma
  else if (r < 0.20) v = sprintf("%.6e", v + 0)      # an exponent
  print v
}
BEGIN {
  srand(20040608)
  # Setup: the Sun block and site 1 keep their defaults; site 2 is the
  # default site in space, its right ascension typed with a decimal comma.
  for (i = 0; i < 9; i++) print ""
  print "6.61"; print "-13.48"; print "338,08"
  for (k = 0; k < n; k++) {
    s = int(rand() * 7200)
    printf "%02d:%02d:%02d\n", 12 + int(s / 3600), int(s / 60) % 60, s % 60
    # The planet near the same place from both sites, a little apart, on
    # the disc: within 0.65 solar radii of the centre, so that no x or y is
    # beyond 0.7 and even an answer kept from the last observation stays on
    # the disc.
    r = 0.65 * sqrt(rand()); a = 6.283185307 * rand()
    x = r * cos(a); y = r * sin(a)
    answer(x); answer(y)
    answer(x + (rand() - 0.5) * 0.1); answer(y + (rand() - 0.5) * 0.1)
  }
}'
