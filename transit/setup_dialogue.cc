/*
 * Runs the setup dialogue that fills data.Input: the Sun's right ascension, declination and
 * angular radius, the sidereal time at 0h UT, the Sun's distance and the distance ratio, then the
 * two sites. Each question is asked with its stored answer text in data. Angles are converted to
 * radians before they are stored. Plausibility warnings follow the answers they concern and never
 * alter a value. The planet-distance check comes after both distances because it compares them.
 */
#include "transit/setup_dialogue.h"

#include <string>

#include "geometry/angle_units.h"
#include "toolkit/console.h"
#include "toolkit/validated_entry.h"
#include "transit/message_catalog.h"
#include "transit/plausibility.h"
#include "transit/text_layout.h"

namespace transit {

namespace {

constexpr PromptLine RaPrompt = AlignedPrompt("Right ascension in deg: ");
constexpr PromptLine DecPrompt = AlignedPrompt("Declination in deg: ");
constexpr PromptLine RadiusPrompt = AlignedPrompt("Angular radius of the Sun in arcminutes: ");
constexpr PromptLine SiderealPrompt =
    AlignedPrompt("Sideral time in Greenwich at 0.00 UT (hh:mm:ss): ");
constexpr PromptLine SunDistancePrompt = AlignedPrompt("Distance of the Sun in AU: ");
constexpr PromptLine PlanetDistancePrompt = AlignedPrompt("rVenus/rEarth: ");
constexpr PromptLine SiteDistancePrompt = AlignedPrompt("distance from geocentre in RE: ");
constexpr PromptLine LatitudePrompt = AlignedPrompt("geogr. latitude in deg: ");
constexpr PromptLine LongitudePrompt = AlignedPrompt("geogr. longitude in deg: ");
constexpr PromptLine SiteDecPrompt = AlignedPrompt("declination in deg: ");
constexpr PromptLine SiteRaPrompt = AlignedPrompt("right ascension in deg: ");

// The answers and values of one site.
struct SiteFields {
  // These are references into data's texts and data.Input, so AskSite writes each answer straight
  // into the caller's fields.
  std::string& DistanceText;
  std::string& LatText;
  std::string& LonText;
  long double& Distance;
  long double& Lat;
  long double& Lon;
};

// One site: its distance decides whether its angles are geographic (on the
// Earth) or equatorial (in space).  Both labels share one answer text each, so
// a site moved into space offers its old latitude as its declination.
void AskSite(TransitData& data, std::string_view number, SiteFields site) {
  WriteHeader(std::string(CatalogText(data, CatalogSlot::SiteHeader)) + " " + std::string(number) +
              ":");
  site.Distance = toolkit::AskReal(PromptText(SiteDistancePrompt), site.DistanceText);
  // A distance at or below SpaceSiteLimit is a site on the Earth, asked for by geographic latitude
  // and longitude. Above the limit, the same two fields hold declination and right ascension.
  const bool onEarth = site.Distance <= reduction::SpaceSiteLimit;
  site.Lat = geometry::DegreesToRadians(
      toolkit::AskReal(PromptText(onEarth ? LatitudePrompt : SiteDecPrompt), site.LatText));
  site.Lon = geometry::DegreesToRadians(
      toolkit::AskReal(PromptText(onEarth ? LongitudePrompt : SiteRaPrompt), site.LonText));
}

}  // namespace

void RunSetupDialogue(TransitData& data) {
  reduction::ReductionInput& values = data.Input;
  toolkit::WriteEmptyLine();
  WriteHeader(CatalogText(data, CatalogSlot::SunHeader));
  values.SunRa = geometry::DegreesToRadians(toolkit::AskReal(PromptText(RaPrompt), data.SunRaText));
  values.SunDec =
      geometry::DegreesToRadians(toolkit::AskReal(PromptText(DecPrompt), data.SunDecText));
  const long double radius = toolkit::AskReal(PromptText(RadiusPrompt), data.SunRadiusText);
  // The check runs on the arcminute value before conversion, since its limits of 14' and 18' are
  // in arcminutes.
  WarnIfSunRadiusUnlikely({PromptText(RadiusPrompt), data.SunRadiusText}, radius);
  values.SunRadius = geometry::ArcminutesToRadians(radius);
  toolkit::WriteEmptyLine();
  const toolkit::ClockAnswer sidereal =
      toolkit::AskClockTime(PromptText(SiderealPrompt), data.SiderealText);
  // sidereal.Time carries the fields as they were read, so the warning can show how a lenient
  // answer was understood; only its Hours is kept.
  WarnIfClockUnlikely({PromptText(SiderealPrompt), data.SiderealText}, sidereal.Time);
  values.Sidereal0 = geometry::HoursToRadians(sidereal.Time.Hours);
  toolkit::WriteEmptyLine();
  values.SunDistance = toolkit::AskReal(PromptText(SunDistancePrompt), data.SunDistanceText);
  WarnIfSunDistanceUnlikely({PromptText(SunDistancePrompt), data.SunDistanceText},
                            values.SunDistance);
  values.PlanetDistance =
      toolkit::AskReal(PromptText(PlanetDistancePrompt), data.PlanetDistanceText);
  // Both distances are in AU and are compared as given; r equal to D already warns.
  WarnIfPlanetDistanceNotBelowSunDistance(
      {PromptText(PlanetDistancePrompt), data.PlanetDistanceText}, values.PlanetDistance,
      {PromptText(SunDistancePrompt), data.SunDistanceText}, values.SunDistance);
  toolkit::WriteEmptyLine();
  // The number is appended to the catalog's site header, so the header ends in "1:".
  AskSite(data, "1",
          {data.Site1DistanceText, data.Site1LatText, data.Site1LonText, values.Site1Distance,
           values.Site1Lat, values.Site1Lon});
  toolkit::WriteEmptyLine();
  AskSite(data, "2",
          {data.Site2DistanceText, data.Site2LatText, data.Site2LonText, values.Site2Distance,
           values.Site2Lat, values.Site2Lon});
}

}  // namespace transit
