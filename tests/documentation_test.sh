#!/bin/sh
# The configured manual page renders without a warning from groff and shows
# the version, and the introduction fits one screen: at most 20 lines of at
# most 79 columns, printable ASCII.
# Exits 77 (skipped) where groff is not installed.
# Usage: documentation_test.sh SOURCE_DIR PAGE VERSION
set -eu
source_dir=$1 page=$2 version=$3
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
almanac_page=$source_dir/doc/transit-almanac.1
for macros in -man -mandoc; do
  for p in "$page" "$almanac_page"; do
    warnings=$(groff -ww -z "$macros" "$p" 2>&1)
    [ -z "$warnings" ] || fail "groff $macros $p: $warnings"
  done
done
# Rendered as text, the pages have their sections.
text=$(groff -man -Tascii -P -cbou "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS DIALOGUE DIAGNOSTICS 'EXIT STATUS' FILES EXAMPLES; do
  printf '%s\n' "$text" | grep -qx "$section" || fail "the manual page lacks $section"
done
printf '%s\n' "$text" | tail -n 1 | grep -qF "transit $version" ||
  fail "the manual page's footer does not show transit $version"
text=$(groff -man -Tascii -P -cbou "$almanac_page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ACCURACY 'EXIT STATUS' EXAMPLES; do
  printf '%s\n' "$text" | grep -qx "$section" || fail "transit-almanac.1 lacks $section"
done
echo "documentation test: passed"
