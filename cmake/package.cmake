# The Debian package: `cpack -G DEB` in a build folder makes
# transit_VERSION_ARCH.deb from every install() rule of the project, installed
# under /usr.  The programs are linked statically, so the package depends on
# no shared library, but for transit-server's GnuTLS, which its static
# libmicrohttpd names and whose own dependencies Debian ships as shared
# libraries only.

set(CPACK_PACKAGE_NAME transit)
set(CPACK_PACKAGE_VENDOR "The transit developers")
set(CPACK_PACKAGE_CONTACT "transit maintainers <maintainers@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "solar parallax from a transit of Mercury or Venus seen from two sites")
set(CPACK_PACKAGE_DESCRIPTION
    "transit reduces a transit of Mercury or Venus across the Sun, observed at the
same instant from two places, to the parallax of the Sun and the length of the
astronomical unit in Earth radii. Each observer gives the planet's position on
the solar disc; a site is on the Earth (latitude and longitude) or in space
(declination and right ascension). The program asks its questions at a text
console, typed by hand with line editing or read from a file of answers, and
computes in 80-bit extended precision.
.
transit-almanac computes the setup answers from a date with the ERFA
ephemeris, what each site sees of the planet, and the transits of any years
from 1000 to 3000. transit-campaign reduces a whole campaign of observers to
one astronomical unit with its error, and draws it as an SVG picture.
transit-server serves a campaign over HTTP: observers submit from a browser
and the astronomical unit builds up live.
.
The package holds the four programs, their manual pages, the introduction
text, the README and the example files.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
# The install scripts run with this prefix, so the manual page names /usr.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgnutls30")

include(CPack)
