#!/bin/sh
# Installs the build into a temporary prefix and checks what lands there: the
# program runs the built-in example from an empty folder and ends by itself,
# the manual page and the documentation are in place, and the page names them
# under that prefix.
# Usage: install_test.sh CMAKE BUILD_DIR BINDIR MANDIR DOCDIR
set -eu
cmake=$1 build=$2 bindir=$3 mandir=$4 docdir=$5

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
fail() { echo "install test: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
  { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }

for file in "$bindir/transit" "$mandir/man1/transit.1" \
    "$bindir/transit-almanac" "$mandir/man1/transit-almanac.1" \
    "$bindir/transit-campaign" "$mandir/man1/transit-campaign.1" \
    "$bindir/transit-server" "$mandir/man1/transit-server.1" "$docdir/orvessa.txt" \
    "$docdir/README.md" "$docdir/LICENSE" "$docdir/examples/campaign-2012-venus.csv" \
    "$docdir/examples/builtin-example.txt" "$docdir/examples/two-observations.txt" \
    "$docdir/examples/site-at-limit.txt" "$docdir/examples/two-sites-on-earth.txt"; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/$bindir/transit" ] || fail "$bindir/transit is not executable"
"$prefix/$bindir/transit-almanac" --version >/dev/null || fail "the installed transit-almanac fails"
"$prefix/$bindir/transit-server" --version >/dev/null || fail "the installed transit-server fails"
"$prefix/$bindir/transit-campaign" --date 2012-06-06 "$prefix/$docdir/examples/campaign-2012-venus.csv" \
  >/dev/null || fail "the installed transit-campaign fails on its example"

# The manual page names the files where this installation put them.
grep -qF "$prefix/$docdir/examples/" "$prefix/$mandir/man1/transit.1" ||
  fail "the manual page does not name $prefix/$docdir/examples/"
! grep -q '@[A-Z_]*@' "$prefix/$mandir/man1/transit.1" ||
  fail "the manual page holds an unreplaced @VARIABLE@"

# The built-in example, from an empty folder: no introduction, every
# question at its default, the end of input at the second time question.
sh "$(dirname "$0")/builtin_example_check.sh" "$prefix/$bindir/transit" "$scratch" ||
  fail "the installed program does not reduce the built-in example"

# The installed introduction, copied where the program looks for it, is shown
# first: its first line follows the start-up's empty line.
cp "$prefix/$docdir/orvessa.txt" "$scratch/empty/"
(cd "$scratch/empty" && "$prefix/$bindir/transit" </dev/null >"$scratch/out") ||
  fail "the installed program failed with the introduction"
first=$(head -n 1 "$scratch/empty/orvessa.txt")
[ "$(sed -n 2p "$scratch/out" | tr -d '\r')" = "$first" ] || fail "the introduction is not shown"
echo "install test: passed"
