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
    "$bindir/transit-almanac" "$mandir/man1/transit-almanac.1" "$docdir/orvessa.txt" "$docdir/README.md" \
    "$bindir/transit-campaign" "$mandir/man1/transit-campaign.1" "$docdir/examples/campaign-2012-venus.csv" \
    "$docdir/LICENSE" \
    "$docdir/examples/builtin-example.txt" "$docdir/examples/two-observations.txt" \
    "$docdir/examples/site-at-limit.txt" "$docdir/examples/two-sites-on-earth.txt"; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/$bindir/transit" ] || fail "$bindir/transit is not executable"
"$prefix/$bindir/transit-almanac" --version >/dev/null || fail "the installed transit-almanac fails"
"$prefix/$bindir/transit-campaign" --date 2012-06-06 "$prefix/$docdir/examples/campaign-2012-venus.csv" \
  >/dev/null || fail "the installed transit-campaign fails on its example"

# The manual page names the files where this installation put them.
grep -qF "$prefix/$docdir/examples/" "$prefix/$mandir/man1/transit.1" ||
  fail "the manual page does not name $prefix/$docdir/examples/"
! grep -q '@[A-Z_]*@' "$prefix/$mandir/man1/transit.1" ||
  fail "the manual page holds an unreplaced @VARIABLE@"

# The built-in example, from an empty folder: no introduction, every
# question at its default, the end of input at the second time question.
mkdir "$scratch/empty"
status=0
(cd "$scratch/empty" && "$prefix/$bindir/transit" </dev/null >"$scratch/out" 2>"$scratch/err") ||
  status=$?
[ "$status" -eq 0 ] || fail "the installed program ended with status $status"
[ ! -s "$scratch/err" ] || fail "the installed program wrote to standard error: $(cat "$scratch/err")"
tr -d '\r' <"$scratch/out" >"$scratch/lines"
for line in \
    '                             Parallactic displacement beta : 48.7"' \
    '                Linear distance of the two observers Delta : 7.05 RE' \
    '                           Projected distance Delta*sin(w) : 6.97 RE' \
    '                                   Parallax of the Sun piS : 8.7"' \
    '                                  1 Astronomical Unit (AU) : 23745 RE'; do
  grep -qxF "$line" "$scratch/lines" || fail "the output lacks the line '$line'"
done

# The installed introduction, copied where the program looks for it, is shown
# first: its first line follows the start-up's empty line.
cp "$prefix/$docdir/orvessa.txt" "$scratch/empty/"
(cd "$scratch/empty" && "$prefix/$bindir/transit" </dev/null >"$scratch/out") ||
  fail "the installed program failed with the introduction"
first=$(head -n 1 "$scratch/empty/orvessa.txt")
[ "$(sed -n 2p "$scratch/out" | tr -d '\r')" = "$first" ] || fail "the introduction is not shown"
echo "install test: passed"
