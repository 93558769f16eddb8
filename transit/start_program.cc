#include "transit/start_program.h"

#include "toolkit/console.h"
#include "toolkit/text_file.h"
#include "transit/message_catalog.h"

namespace {

// The built-in example: site 1 on the Earth, site 2 in space at 6.61 Earth
// radii, and the planet's places on the solar disc as seen from each.
void InstallObservationDefaults(TransitData& data) {
  data.Site1DistanceText = "1.0";
  data.Site1LatText = "52.374";
  data.Site1LonText = "9.763";
  data.Site2DistanceText = "6.61";
  data.Site2LatText = "-13.48";
  data.Site2LonText = "338.08";
  data.TimeText = "14:00:00";
  data.X1Text = "-0.3639";
  data.Y1Text = "-0.1945";
  data.X2Text = "-0.4140";
  data.Y2Text = "-0.1837";
}

}  // namespace

void StartProgram(TransitData& data) {
  LoadMessageCatalog(data);
  data.CurrentLanguage = Language::English;
  InstallObservationDefaults(data);
  WriteEmptyLine();
  ShowTextFile(std::string(IntroductionFile));
  WriteEmptyLine();
}
