#!/bin/sh
# The configured manual pages render without a warning from groff, have
# their sections and show the version, and the introduction fits one
# screen: at most 20 lines of at most 79 columns, printable ASCII.
# Exits 77 (skipped) where groff is not installed.
# Usage: documentation_test.sh SOURCE_DIR PAGES_DIR VERSION
set -eu
source_dir=$1 pages=$2 version=$3
intro=$source_dir/doc/orvessa.txt
fail() { echo "documentation test: $*" >&2; exit 1; }

lines=$(wc -l <"$intro")
[ "$lines" -le 20 ] || fail "orvessa.txt has $lines lines"
long=$(tr -d '\r' <"$intro" | awk 'length > 79 { print NR }')
[ -z "$long" ] || fail "orvessa.txt: lines longer than 79 columns: $long"
if tr -d '\r' <"$intro" | LC_ALL=C grep -q '[^ -~]'; then
  fail "orvessa.txt holds characters other than printable ASCII"
fi

command -v groff >/dev/null || { echo "documentation test: groff is not installed"; exit 77; }

# check_page NAME SECTION...: the configured page renders without a warning,
# has its sections and shows the version in its footer.
check_page() {
  name=$1
  shift
  file=$pages/$name.1
  [ -f "$file" ] || fail "$file is missing"
  for macros in -man -mandoc; do
    warnings=$(groff -ww -z "$macros" "$file" 2>&1)
    [ -z "$warnings" ] || fail "groff $macros $name.1: $warnings"
  done
  text=$(groff -man -Tascii -P -cbou "$file" 2>/dev/null)
  for section in "$@"; do
    printf '%s\n' "$text" | grep -qx "$section" || fail "$name.1 lacks $section"
  done
  printf '%s\n' "$text" | tail -n 1 | grep -qF "transit $version" ||
    fail "the footer of $name.1 does not show transit $version"
}

check_page transit NAME SYNOPSIS DESCRIPTION OPTIONS DIALOGUE DIAGNOSTICS 'EXIT STATUS' FILES \
  EXAMPLES
check_page transit-almanac NAME SYNOPSIS DESCRIPTION OPTIONS ACCURACY 'EXIT STATUS' EXAMPLES
check_page transit-campaign NAME SYNOPSIS DESCRIPTION OBSERVATIONS OPTIONS OUTPUT DIAGNOSTICS \
  'EXIT STATUS' EXAMPLES
check_page transit-server NAME SYNOPSIS DESCRIPTION OPTIONS SIGNALS 'EXIT STATUS' FILES EXAMPLES
echo "documentation test: passed"
