// Answers that are well formed but hardly meant: one warning line each on
// standard error, naming the question and the answer; the run goes on and
// ends as it would have.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/process.h"

namespace TRANSIT_TEST_FILE {

// The answers from the first question on; Enter keeps a default.
std::string Lines(std::size_t enters, std::string_view answers) {
  // The Enter keystrokes keep the defaults of that many questions, so the answers start at
  // question enters + 1: Lines(2, "950.4\n") answers the third, the angular radius, and Lines(12,
  // ...) the time after the 12 setup answers.
  return std::string(enters, '\n') + std::string(answers);
}

// Err is the whole expected standard error, empty when the answer draws no warning.
struct Case {
  std::string_view Name;
  std::string Input;
  std::string Err;
};

TEST(WarningTest, ImplausibleAnswers) {
  const Case cases[] = {
      {"a place off the disc", Lines(13, "0.9\n0.6\n"),
       "transit: warning: x1: \"0.9\", y1: \"0.6\": the place lies off the solar disc "
       "(x*x + y*y > 1)\n"},
      {"a place on the rim is on the disc", Lines(15, "1\n0\n"), ""},
      {"the planet as far from the Sun as the Earth", Lines(5, "1.0097\n"),
       "transit: warning: rVenus/rEarth: \"1.0097\": the planet's distance from the Sun is not "
       "below the Sun's distance, Distance of the Sun in AU: \"1.0097\" (r >= D)\n"},
      {"the angular radius in arcseconds", Lines(2, "950.4\n"),
       "transit: warning: Angular radius of the Sun in arcminutes: \"950.4\": outside 14' to "
       "18' (a unit mistake?)\n"},
      {"the Sun's distance in km", Lines(4, "151000000\n"),
       "transit: warning: Distance of the Sun in AU: \"151000000\": outside 0.97 to 1.03 AU (a "
       "unit mistake?)\n"},
      {"a time of 24 h or more", Lines(12, "25:00:00\n"),
       "transit: warning: Time (UT in hh:mm:ss): \"25:00:00\": 24 h or more\n"},
      {"a letter O for a zero", Lines(3, "01:3O:00\n"),
       "transit: warning: Sideral time in Greenwich at 0.00 UT (hh:mm:ss): \"01:3O:00\": a "
       "field is not two decimal digits; read as 01:03:00\n"},
      {"letters read as zero", Lines(12, "ab:00:00\n"),
       "transit: warning: Time (UT in hh:mm:ss): \"ab:00:00\": a field is not two decimal "
       "digits; read as 00:00:00\n"},
  };
  // One scratch folder serves every case; EXPECT failures do not leave the loop, so the removal
  // after it is reached whichever cases fail.
  const ScratchFolder folder = MakeScratchFolder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const RunResult result =
        RunProgram(TRANSIT_BINARY, {.Input = c.Input, .WorkingDirectory = folder.Path});
    // Status 0 and the results line below show that a warning does not stop the run: the first
    // observation is still reduced and reported.
    EXPECT_EQ(result.ExitStatus, 0);
    // Compared exactly, so a missing, extra or reworded warning line fails the case.
    EXPECT_EQ(result.Err, c.Err);
    EXPECT_NE(result.Out.find("1 Astronomical Unit (AU) : "), std::string::npos);
  }
  RemoveScratchFolder(folder);
}

}  // namespace TRANSIT_TEST_FILE
