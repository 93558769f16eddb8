// The campaign's observations: arbitrary bytes as the CSV file.  Each input
// ends in a clean error of one line, or in a campaign reduced with a fixed
// setup whose CSV parses back and whose SVG is well-formed XML.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/campaign_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  toolkit::CsvTable csv;
  campaign::ObservationTable table;
  std::string error;
  if (!toolkit::ParseCsv(text, csv, error) || !BuildObservationTable(csv, table, error)) {
    CheckMessage(error, text);
    return 0;
  }
  // The Sun near the transit of Venus of 6 June 2012.
  const campaign::SetupAnswers answers = {"74.95",    "22.68",   "15.77",
                                          "16:57:54", "1.01487", "0.7262"};
  campaign::InstantSetup setup;
  Check(ReadSetupValues(answers, 1, setup, error), "the fixed setup reads", text);
  RunAndCheck(table, std::vector<campaign::InstantSetup>(table.Groups.size(), setup), text);
  return 0;
}
