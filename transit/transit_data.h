// The one data record of the transit program: the answer texts, the values
// read from them and the results of the last reduction, with the message
// catalog and the constants they share.
#ifndef TRANSIT_TRANSIT_DATA_H_
#define TRANSIT_TRANSIT_DATA_H_

#include <array>
#include <string>
#include <string_view>

constexpr long double Deg = 0.017453292519943295769L;  // one degree in radians, π/180
constexpr long double TwoPi = 6.283185307179586477L;   // a full turn in radians
// Earth radii.  A site farther than this from the geocentre is in space, given
// by declination and right ascension; one at this distance or nearer is on the
// Earth, given by geographic latitude and longitude.
constexpr long double SpaceSiteLimit = 1.1L;
constexpr long double DegreesPerHour = 15.0L;  // a clock time as an angle
constexpr long double ArcminutesPerDegree = 60.0L;

// The conversions of the answers to the values the reduction reads, each in
// the order written.
constexpr long double DegreesToRadians(long double degrees) { return degrees * Deg; }
constexpr long double ArcminutesToRadians(long double arcminutes) {
  return arcminutes / ArcminutesPerDegree * Deg;
}
constexpr long double HoursToRadians(long double hours) { return hours * DegreesPerHour * Deg; }

constexpr std::string_view IntroductionFile = "orvessa.txt";

enum class Language { German = 0, English = 1 };
constexpr int LanguageCount = 2;
constexpr int CatalogSlots = 30;  // numbered 1 to 30; slots 21 to 30 stay empty

// Texts by language and slot (slot 1 at index 0).
using MessageCatalog = std::array<std::array<std::string_view, CatalogSlots>, LanguageCount>;

struct TransitData {
  Language CurrentLanguage = Language::English;
  const MessageCatalog* Catalog = nullptr;  // set by LoadMessageCatalog

  // Answer texts, as last typed or as the defaults.
  std::string SunRaText;
  std::string SunDecText;
  std::string SunRadiusText;
  std::string SiderealText;
  std::string SunDistanceText;
  std::string RatioText;
  std::string Site1DistanceText;
  std::string Site1LatText;
  std::string Site1LonText;
  std::string Site2DistanceText;
  std::string Site2LatText;
  std::string Site2LonText;
  std::string TimeText;
  std::string X1Text;
  std::string Y1Text;
  std::string X2Text;
  std::string Y2Text;

  // Input values.
  long double SunRa = 0.0L;          // radians
  long double SunDec = 0.0L;         // radians
  long double SunRadius = 0.0L;      // angular radius of the solar disc, radians
  long double Sidereal0 = 0.0L;      // Greenwich sidereal time at 0 h UT, radians
  long double SunDistance = 0.0L;    // astronomical units
  long double Ratio = 0.0L;          // planet distance ratio, as typed
  long double Site1Distance = 0.0L;  // Earth radii
  long double Site2Distance = 0.0L;  // Earth radii
  long double Site1Lat = 0.0L;       // radians
  long double Site1Lon = 0.0L;       // radians
  long double Site2Lat = 0.0L;       // radians
  long double Site2Lon = 0.0L;       // radians
  long double UtAngle = 0.0L;        // time of the observation, radians
  // Disc coordinates: solar radii as typed, radians after the reduction.
  long double X1 = 0.0L;
  long double Y1 = 0.0L;
  long double X2 = 0.0L;
  long double Y2 = 0.0L;

  // Results of the last reduction; NaN where the fault leaves none.
  long double Theta1 = 0.0L;            // equatorial longitude of site 1, radians
  long double Theta2 = 0.0L;            // equatorial longitude of site 2, radians
  long double Delta = 0.0L;             // baseline length, Earth radii
  long double W = 0.0L;                 // angle between baseline and Sun, radians
  long double SineW = 0.0L;             // sin W, taken once for the parallax and the report
  long double Projected = 0.0L;         // the baseline across the line to the Sun, Earth radii
  long double Beta = 0.0L;              // parallactic displacement, arcseconds
  long double SunParallax = 0.0L;       // arcseconds
  long double AstronomicalUnit = 0.0L;  // Earth radii
};

#endif  // TRANSIT_TRANSIT_DATA_H_
