// The campaign's file of setup answers: arbitrary bytes as the file.  Each
// input ends in a clean error of one line, or in a fixed campaign of three
// observers reduced with it whose CSV parses back and whose SVG is
// well-formed XML.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/campaign_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  campaign::SetupAnswers answers;
  campaign::InstantSetup setup;
  std::string error;
  if (!campaign::SplitSetupAnswers(text, answers, error) ||
      !ReadSetupValues(answers, 1, setup, error)) {
    CheckMessage(error, text);
    return 0;
  }
  const std::string observations =
      "observer,latitude,longitude,distance,time,x,y\n"
      "Greenwich,51.48,-0.0015,1,01:30:00,-0.4102,0.7301\n"
      "L1,-13.48,338.08,6.61,01:30:00,-0.4140,0.7337\n"
      "Tokyo,35.68,139.69,1,01:30:00,-0.4112,0.7288\n";
  toolkit::CsvTable csv;
  campaign::ObservationTable table;
  Check(toolkit::ParseCsv(observations, csv, error) && BuildObservationTable(csv, table, error),
        "the fixed observations read", text);
  RunAndCheck(table, {setup}, text);
  return 0;
}
