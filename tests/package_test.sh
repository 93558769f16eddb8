#!/bin/sh
# Builds the Debian package in a build folder with `cpack -G DEB`, lists it,
# checks its control fields and its files, unpacks it into a temporary folder
# and runs the unpacked programs from an empty folder: transit on the built-in
# example shows the example's results as the README gives them and ends by
# itself with status 0 and nothing on standard error; transit-almanac's
# answers for a date are reduced by transit, and transit-campaign reduces the
# example campaign, both with status 0.
# Usage: package_test.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
fail() { echo "package test: $*" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
deb=$build/transit_${version}_$(dpkg --print-architecture).deb
rm -f "$deb"
(cd "$build" && cpack -G DEB) || fail "cpack -G DEB failed"
[ -f "$deb" ] || fail "cpack made no $deb"

dpkg-deb --contents "$deb" | tee "$build/package-contents.txt"
for file in usr/bin/transit usr/share/man/man1/transit.1 usr/bin/transit-almanac \
    usr/share/man/man1/transit-almanac.1 usr/bin/transit-campaign \
    usr/share/man/man1/transit-campaign.1 usr/share/doc/transit/examples/campaign-2012-venus.csv \
    usr/share/doc/transit/orvessa.txt \
    usr/share/doc/transit/README.md usr/share/doc/transit/LICENSE \
    usr/share/doc/transit/examples/builtin-example.txt; do
  grep -q " \./$file\$" "$build/package-contents.txt" || fail "the package lacks /$file"
done
[ "$(dpkg-deb --field "$deb" Package)" = transit ] || fail "the package is not named transit"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
[ "$(dpkg-deb --field "$deb" Section)" = science ] || fail "the package's section is not science"
dpkg-deb --field "$deb" Maintainer | grep -q '<.*@.*>' || fail "the package has no maintainer address"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root" || fail "dpkg-deb -x failed"
grep -qF /usr/share/doc/transit/examples/ "$scratch/root/usr/share/man/man1/transit.1" ||
  fail "the packaged manual page does not name /usr/share/doc/transit/examples/"

# The built-in example, byte for byte.
sh "$(dirname "$0")/builtin_example_check.sh" "$scratch/root/usr/bin/transit" "$scratch" ||
  fail "the unpacked program does not reduce the built-in example"
bin=$scratch/root/usr/bin
"$bin/transit-almanac" --answers 2012-06-06 01:30:00 > "$scratch/answers" ||
  fail "the unpacked transit-almanac gives no answers"
(cd "$scratch" && "$bin/transit" < answers > results) ||
  fail "the unpacked transit does not reduce transit-almanac's answers"
grep -q "Parallax of the Sun piS" "$scratch/results" ||
  fail "the unpacked transit gives no results for transit-almanac's answers"
"$bin/transit-campaign" --date 2012-06-06 \
  "$scratch/root/usr/share/doc/transit/examples/campaign-2012-venus.csv" > /dev/null ||
  fail "the unpacked transit-campaign fails on its example"
echo "package test: passed ($deb)"
