#!/usr/bin/env bash
# valgrind memcheck on the program: no error and no leak of any kind, on the
# built-in example and on a run of 1,000 observations.
# Usage: tests/memcheck.sh BUILD_DIR   (a build without the sanitizers, linked
# dynamically: -DTRANSIT_STATIC_LINK=OFF, so that valgrind sees every allocation)
set -euo pipefail
program=$(realpath "${1:?usage: $0 BUILD_DIR}/transit")
folder=$(mktemp -d)  # no introduction file there
trap 'rm -rf "$folder"' EXIT

memcheck() {  # NAME INPUT_FILE
  echo "memcheck: $1"
  (cd "$folder" && valgrind --quiet --error-exitcode=99 --leak-check=full \
     --show-leak-kinds=all --errors-for-leak-kinds=all "$program" < "$2" > /dev/null)
}

memcheck "the built-in example" /dev/null
# Enter at the 12 setup questions and at the 5 questions of each observation.
head -c $((12 + 5 * 1000)) /dev/zero | tr '\0' '\n' > "$folder/observations"
memcheck "1,000 observations" "$folder/observations"
echo "memcheck: clean"
