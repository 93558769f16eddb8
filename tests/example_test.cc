// The example files of answers that come with the program, each run as a
// batch: the run ends by itself, and its results blocks are the ones worked
// out for the example by hand from the reduction's formulas (the values to
// more places are in the comments), one block per observation.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/process.h"

namespace TRANSIT_TEST_FILE {

const std::string CrLf = "\r\n";

std::string ReadExample(std::string_view name) {
  return ReadFile(std::string(TRANSIT_EXAMPLES) + "/" + std::string(name));
}

struct Results {
  std::string_view Beta, Delta, Projected, Parallax, AstronomicalUnit;
};

// A results block as the report writes it, from its header to the empty line
// that ends it.
std::string Block(const Results& r) {
  auto line = [](std::size_t blanks, std::string_view label, std::string_view number) {
    return std::string(blanks, ' ') + std::string(label) + std::string(number) + CrLf;
  };
  return "Results:" + CrLf + "========" + CrLf +
         line(29, "Parallactic displacement beta :", r.Beta) +
         line(16, "Linear distance of the two observers Delta :", r.Delta) +
         line(27, "Projected distance Delta*sin(w) :", r.Projected) + CrLf +
         line(35, "Parallax of the Sun piS :", r.Parallax) +
         line(34, "1 Astronomical Unit (AU) : ", r.AstronomicalUnit) + CrLf;
}

// Every results block of a run's output, in order.
std::vector<std::string> Blocks(const std::string& out) {
  std::vector<std::string> blocks;
  const std::string header = CrLf + "Results:" + CrLf;
  for (std::size_t at = out.find(header); at != std::string::npos; at = out.find(header, at)) {
    at += CrLf.size();
    const std::size_t end = out.find(CrLf + CrLf, out.find("1 Astronomical Unit", at));
    if (end == std::string::npos) break;
    blocks.push_back(out.substr(at, end + 2 * CrLf.size() - at));
  }
  return blocks;
}

void ExpectResults(std::string_view example, const std::vector<Results>& expected) {
  SCOPED_TRACE(example);
  const ScratchFolder folder = MakeScratchFolder();
  const RunResult result =
      RunProgram(TRANSIT_BINARY, {.Input = ReadExample(example), .WorkingDirectory = folder.Path});
  RemoveScratchFolder(folder);
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_EQ(result.Err, "");
  std::vector<std::string> blocks;
  for (const Results& r : expected) blocks.push_back(Block(r));
  EXPECT_EQ(Blocks(result.Out), blocks);
}

TEST(ExampleTest, BuiltInExample) {
  // Theta1 87.5755 deg, beta 48.7088", Delta 7.05352 RE, w 80.9807 deg,
  // Delta*sin w 6.96631 RE, piS 8.68679", AU 23744.65 RE.
  ExpectResults("builtin-example.txt", {{" 48.7\"", " 7.05 RE", " 6.97 RE", " 8.7\"", "23745 RE"}});
}

TEST(ExampleTest, TwoObservations) {
  // The second at 16:30 UT: Theta1 125.1781 deg, beta 50.9418", Delta
  // 7.32956 RE, w 78.7485 deg, Delta*sin w 7.18869 RE, piS 8.80398",
  // AU 23428.59 RE.
  ExpectResults("two-observations.txt",
                {{" 48.7\"", " 7.05 RE", " 6.97 RE", " 8.7\"", "23745 RE"},
                 {" 50.9\"", " 7.33 RE", " 7.19 RE", " 8.8\"", "23429 RE"}});
}

TEST(ExampleTest, SiteAtTheLimitOfTheEarth) {
  // Site 2 at exactly 1.1 RE turns with the Earth: Theta2 57.8125 deg,
  // beta 10.1746", Delta 1.43927 RE, w 88.0655 deg, Delta*sin w 1.43844 RE,
  // piS 8.78777", AU 23471.79 RE.
  ExpectResults("site-at-limit.txt", {{" 10.2\"", " 1.44 RE", " 1.44 RE", " 8.8\"", "23472 RE"}});
}

TEST(ExampleTest, TwoSitesOnTheEarth) {
  // Theta1 119.5119 deg, Theta2 68.5849 deg, beta 25.7844", Delta
  // 1.19565 RE, w 99.6767 deg, Delta*sin w 1.17864 RE, piS 8.82140",
  // AU 23382.32 RE.
  ExpectResults("two-sites-on-earth.txt",
                {{" 25.8\"", " 1.20 RE", " 1.18 RE", " 8.8\"", "23382 RE"}});
}

}  // namespace TRANSIT_TEST_FILE
