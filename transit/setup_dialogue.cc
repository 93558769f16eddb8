#include "transit/setup_dialogue.h"

#include <string>

#include "toolkit/console.h"
#include "toolkit/validated_entry.h"
#include "transit/message_catalog.h"
#include "transit/text_layout.h"

namespace {

constexpr int SunHeaderSlot = 2;
constexpr int SiteHeaderSlot = 8;
constexpr long double ArcminutesPerDegree = 60.0L;

void InstallSunDefaults(TransitData& data) {
  data.SunDecText = "17.48";
  data.SunRaText = "46.59";
  data.SunRadiusText = "15.84";
  data.RatioText = "0.45269";
  data.SiderealText = "15:08:57";
  data.SunDistanceText = "1.0097";
}

// The answers and values of one site.
struct SiteFields {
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
  WriteHeader(std::string(CatalogText(data, SiteHeaderSlot)) + " " + std::string(number) + ":");
  site.Distance = AskReal(Prompt("distance from geocentre in RE: "), site.DistanceText);
  const bool onEarth = site.Distance <= SpaceSiteLimit;
  site.Lat =
      AskReal(Prompt(onEarth ? "geogr. latitude in deg: " : "declination in deg: "), site.LatText) *
      Deg;
  site.Lon = AskReal(Prompt(onEarth ? "geogr. longitude in deg: " : "right ascension in deg: "),
                     site.LonText) *
             Deg;
}

}  // namespace

void RunSetupDialogue(TransitData& data) {
  InstallSunDefaults(data);
  WriteEmptyLine();
  WriteHeader(CatalogText(data, SunHeaderSlot));
  data.SunRa = AskReal(Prompt("Right ascension in deg: "), data.SunRaText) * Deg;
  data.SunDec = AskReal(Prompt("Declination in deg: "), data.SunDecText) * Deg;
  data.SunRadius =
      AskReal(Prompt("Angular radius of the Sun in arcminutes: "), data.SunRadiusText) /
      ArcminutesPerDegree * Deg;
  WriteEmptyLine();
  const ClockAnswer sidereal =
      AskClockTime(Prompt("Sideral time in Greenwich at 0.00 UT (hh:mm:ss): "), data.SiderealText);
  data.Sidereal0 = sidereal.Hours * DegreesPerHour * Deg;
  WriteEmptyLine();
  data.SunDistance = AskReal(Prompt("Distance of the Sun in AU: "), data.SunDistanceText);
  data.Ratio = AskReal(Prompt("rVenus/rEarth: "), data.RatioText);
  WriteEmptyLine();
  AskSite(data, "1",
          {data.Site1DistanceText, data.Site1LatText, data.Site1LonText, data.Site1Distance,
           data.Site1Lat, data.Site1Lon});
  WriteEmptyLine();
  AskSite(data, "2",
          {data.Site2DistanceText, data.Site2LatText, data.Site2LonText, data.Site2Distance,
           data.Site2Lat, data.Site2Lon});
}
