// The program as a process: answers in, the console's bytes out, compared
// exactly.  The expected texts are built from the dialogue's fixed prompts and
// the numbers worked out by hand for each observation.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/process.h"

namespace TRANSIT_TEST_FILE {

const std::string CrLf = "\r\n";

std::string Line(std::string_view text) { return std::string(text) + CrLf; }
std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// A prompt right-aligned to 49 columns, its default in parentheses.  Answers
// come from a file and are not echoed, so the next text follows on the line.
std::string Ask(std::string_view label, std::string_view answer) {
  return Blanks(49 - label.size()) + std::string(label) + " (" + std::string(answer) + ") ";
}

std::string Underlined(std::string_view header) {
  return Line(header) + Line(std::string(header.size(), '='));
}

struct SiteAnswers {
  std::string_view Distance, Lat, Lon;
  bool OnEarth;
};

constexpr SiteAnswers DefaultSite1{"1.0", "52.374", "9.763", true};
constexpr SiteAnswers DefaultSite2{"6.61", "-13.48", "338.08", false};

std::string SiteQuestions(std::string_view number, const SiteAnswers& site) {
  return Underlined("Site of observation " + std::string(number) + ":") +
         Ask("distance from geocentre in RE: ", site.Distance) +
         Ask(site.OnEarth ? "geogr. latitude in deg: " : "declination in deg: ", site.Lat) +
         Ask(site.OnEarth ? "geogr. longitude in deg: " : "right ascension in deg: ", site.Lon);
}

// The start-up with no introduction file, and the setup dialogue with the
// built-in defaults shown.
std::string DefaultSetup() {
  return CrLf + CrLf + CrLf + Underlined("Position and size of the Sun:") +
         Ask("Right ascension in deg: ", "46.59") + Ask("Declination in deg: ", "17.48") +
         Ask("Angular radius of the Sun in arcminutes: ", "15.84") + CrLf +
         Ask("Sideral time in Greenwich at 0.00 UT (hh:mm:ss): ", "15:08:57") + CrLf +
         Ask("Distance of the Sun in AU: ", "1.0097") + Ask("rVenus/rEarth: ", "0.45269") + CrLf +
         SiteQuestions("1", DefaultSite1) + CrLf + SiteQuestions("2", DefaultSite2);
}

std::string TimeQuestion(std::string_view time) {
  return CrLf + Ask("Time (UT in hh:mm:ss): ", time);
}

std::string CoordinateQuestions(std::string_view x1, std::string_view y1, std::string_view x2,
                                std::string_view y2) {
  return CrLf + Underlined("Venus's rectangular coordinates on the Sun's disc") +
         Underlined("Position 1:") + Ask("x1: ", x1) + Ask("y1: ", y1) + CrLf +
         Underlined("Position 2:") + Ask("x2: ", x2) + Ask("y2: ", y2);
}

std::string DefaultObservation() {
  return TimeQuestion("14:00:00") + CoordinateQuestions("-0.3639", "-0.1945", "-0.4140", "-0.1837");
}

// The numbers as the report writes them, each with its field's blanks.
struct Results {
  std::string_view Beta, Delta, Projected, Parallax, AstronomicalUnit;
};

const std::string Site2AtGeocentre =
    "Site 2 is taken at the geocentre (|latitude x theta| <= 1 deg).";

std::string ResultsBlock(const Results& r, std::string_view reason = {},
                         bool site2AtGeocentre = false) {
  std::string block =
      CrLf + Underlined("Results:") +
      Line(Blanks(29) + "Parallactic displacement beta :" + std::string(r.Beta)) +
      Line(Blanks(16) + "Linear distance of the two observers Delta :" + std::string(r.Delta)) +
      Line(Blanks(27) + "Projected distance Delta*sin(w) :" + std::string(r.Projected)) + CrLf +
      Line(Blanks(35) + "Parallax of the Sun piS :" + std::string(r.Parallax)) +
      Line(Blanks(34) + "1 Astronomical Unit (AU) : " + std::string(r.AstronomicalUnit));
  if (!reason.empty()) block += Line(reason);
  if (site2AtGeocentre) block += Line(Site2AtGeocentre);
  return block + CrLf;
}

// The built-in example: Theta1 87.575°, Delta 7.0535 RE, W 80.98°,
// beta 48.709", Delta·sin w 6.9663 RE, parallax 8.6868", AU 23744.6 RE.
const Results DefaultResults{" 48.7\"", " 7.05 RE", " 6.97 RE", " 8.7\"", "23745 RE"};

// The end of the input at a later observation's time question.
std::string EndAtTimeQuestion(std::string_view time) { return TimeQuestion(time) + CrLf; }

std::string Answers(std::initializer_list<std::string_view> lines) {
  std::string input;
  for (std::string_view line : lines) input.append(line).append("\n");
  return input;
}

std::string ReadTestFile(std::string_view name) {
  return ReadFile(std::string(TRANSIT_TEST_FILES) + "/" + std::string(name));
}

class TranscriptTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeScratchFolder(); }
  void TearDown() override { RemoveScratchFolder(folder_); }

  RunResult Run(const std::string& input) {
    return RunProgram(TRANSIT_BINARY, {.Input = input, .WorkingDirectory = folder_.Path});
  }

  // A run that must end by itself at the end of its input, with status 0.
  std::string RunToEnd(const std::string& input) {
    RunResult result = Run(input);
    EXPECT_EQ(result.ExitStatus, 0);
    EXPECT_EQ(result.Err, "");
    return result.Out;
  }

  ScratchFolder folder_;
};

// The built-in example, from an empty input and from the example file that
// types every default: the same transcript, kept as a literal file.
TEST_F(TranscriptTest, BuiltInExample) {
  const std::string expected = ReadTestFile("golden/builtin-example.out");
  EXPECT_EQ(RunToEnd(""), expected);
  EXPECT_EQ(RunToEnd(ReadFile(std::string(TRANSIT_EXAMPLES) + "/builtin-example.txt")), expected);
}

TEST_F(TranscriptTest, EnterAtEveryQuestionRepeatsTheExample) {
  // 12 setup answers, then two observations of 5 answers each, all Enter.
  const std::string input(22, '\n');
  const std::string cycle = DefaultObservation() + ResultsBlock(DefaultResults);
  EXPECT_EQ(RunToEnd(input), DefaultSetup() + cycle + cycle + EndAtTimeQuestion("14:00:00"));
}

// Two observations after the first, kept as literal files: in the second a
// decimal time is asked again without a bell and a malformed x1 with the bell
// and itself as the default; the comma of x1 is read as a point and shown as
// typed in the third.  14:30 UT, x1 = -0.37: beta 43.0589", Delta 7.1202 RE,
// Delta·sin w 7.0252 RE, parallax 7.6148", AU 27087.35 RE.
// From a file, each rejected answer is reported with its line, and the run
// fails.
TEST_F(TranscriptTest, ObservationsWithRejectedAnswersAndKeptDefaults) {
  const RunResult result = Run(ReadTestFile("golden/rejected-answers.in"));
  EXPECT_EQ(result.Out, ReadTestFile("golden/rejected-answers.out"));
  EXPECT_EQ(result.Err,
            "transit: line 18: \"14.5\" is not a valid answer to \"Time (UT in hh:mm:ss)\"; "
            "the lines after it answer one question later\n"
            "transit: line 20: \"abc\" is not a valid answer to \"x1\"; "
            "the lines after it answer one question later\n");
  EXPECT_EQ(result.ExitStatus, 1);
}

TEST_F(TranscriptTest, SiteDistanceDecidesTheLabels) {
  struct Case {
    std::string_view Distance;
    bool OnEarth;
  };
  const Case cases[] = {
      {"1.1", true},
      {"1.10", true},
      {"11e-1", true},
      {"1,1", true},  // a decimal comma
      // The next extended real above 1.1 is 1.1 + 1.08e-19: this is beyond it.
      {"1.1000000000000000002", false},
      {"1.2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Distance);
    const std::string input = std::string(6, '\n') + Answers({std::string_view(c.Distance)});
    const std::string out = RunToEnd(input);
    const std::string site1 = SiteQuestions("1", {"1.0", "52.374", "9.763", c.OnEarth}) + CrLf;
    EXPECT_NE(out.find(site1), std::string::npos);
  }
}

TEST_F(TranscriptTest, SiteMovedIntoSpaceKeepsItsAnswers) {
  // Site 1 at exactly 1.1 RE reduces as a site on the Earth: Delta 7.1041 RE,
  // Delta·sin w 7.0278 RE, parallax 8.6107", AU 23954.4 RE.
  const std::string input = std::string(6, '\n') + Answers({"1.1"});
  const Results atLimit{" 48.7\"", " 7.10 RE", " 7.03 RE", " 8.6\"", "23954 RE"};
  EXPECT_NE(RunToEnd(input).find(ResultsBlock(atLimit)), std::string::npos);
}

TEST_F(TranscriptTest, IntroductionFile) {
  struct Case {
    std::string_view Name;
    std::string File;
    std::string Shown;  // what stands between the two empty lines of the start-up
  };
  const Case cases[] = {
      {"German letters in the console code page, CR LF and LF lines",
       "Gr\366\337e \xc4\xd6\xdc\xe4\xfc\r\nzweite Zeile\n",
       "Gr\224\341e \x8e\x99\x9a\x84\x81\r\nzweite Zeile\r\n\r\n"},
      {"last line without a line end", "eins\nzwei", "eins\r\nzwei\r\n\r\n"},
      {"character 26 ends a line, and at a line's start the file",
       "ab\032cd\nnext\n\032hidden\nhidden\n", "ab\r\nnext\r\n\r\n"},
      {"character 26 as the first byte", "\032hidden\n", "\r\n"},
      {"empty file", "", "\r\n"},
      {"other codes above 127 pass unchanged", "\xe9\xa7\n", "\xe9\xa7\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFile(folder_.Path + "/orvessa.txt", c.File);
    const std::string out = RunToEnd("");
    const std::string start = CrLf + c.Shown + CrLf + CrLf + "Position and size of the Sun:";
    EXPECT_EQ(out.substr(0, start.size()), start);
  }
}

TEST_F(TranscriptTest, DegenerateObservationsPrintNoNumberTheyCannotHave) {
  struct Case {
    std::string_view Name;
    std::string Input;
    Results Expected;
    std::string_view Reason;
    bool Site2AtGeocentre = false;  // the block ends saying so
    std::string_view Err = {};      // the warnings of implausible answers
  };
  const Case cases[] = {
      {"sites coincide: site 1 at the geocentre, site 2 on the equator taken there",
       std::string(6, '\n') + Answers({"0", "", "", "", "0", ""}),
       {" 48.7\"", " 0.00 RE", " undefined", " undefined", "undefined"},
       "The two sites coincide: there is no baseline.",
       true},
      // The same place as longitude 20 and 380: Delta is a rounding residue.
      {"one place given twice",
       std::string(6, '\n') + Answers({"1.0", "52.374", "20", "1.0", "52.374", "380"}),
       {" 48.7\"", " 0.00 RE", " undefined", " undefined", "undefined"},
       "The two sites coincide: there is no baseline."},
      {"baseline towards the Sun: Sun at the pole, site 2 above it, site 1 at the geocentre",
       Answers({"0", "90", "", "", "", "", "0", "", "", "3", "90", "90"}),
       {" 48.7\"", " 3.00 RE", " undefined", " undefined", "undefined"},
       "The baseline lies along the line to the Sun: its projection is zero."},
      {"baseline away from the Sun: Sun at RA 0 dec 0, site 1 in space on that line",
       Answers({"0", "0", "", "", "", "", "2", "0", "0", "", "0", ""}),
       {" 48.7\"", " 2.00 RE", " undefined", " undefined", "undefined"},
       "The baseline lies along the line to the Sun: its projection is zero.",
       true},
      // Site 1 2e-8 degrees off the line: its cosine is one rounding from -1.
      {"baseline a rounding away from the Sun's direction",
       Answers({"0", "0", "", "", "", "", "2", "0", "0.00000002", "0", "0", "0"}),
       {" 48.7\"", " 2.00 RE", " undefined", " undefined", "undefined"},
       "The baseline lies along the line to the Sun: its projection is zero.",
       true},
      {"distance ratio zero",
       Answers({"", "", "", "", "", "0"}),
       {" 48.7\"", " 7.05 RE", " 6.97 RE", " undefined", "undefined"},
       "The distance ratio rVenus/rEarth is zero."},
      {"beta zero gives a parallax of zero",
       std::string(12, '\n') + Answers({"", "", "", "-0.3639", "-0.1945"}),
       {"  0.0\"", " 7.05 RE", " 6.97 RE", " 0.0\"", "undefined"},
       "The parallax of the Sun is zero: it gives no astronomical unit."},
      {"site distance whose squares overflow",
       std::string(9, '\n') + Answers({"1e4000"}),
       {" 48.7\"", " undefined", " undefined", " undefined", "undefined"},
       "A value lies beyond the range of the numbers."},
      {"parallax so small that the astronomical unit overflows",
       Answers({"", "", "", "", "1e-4940", "1"}),
       {" 48.7\"", " 7.05 RE", " 6.97 RE", "-0.0\"", "undefined"},
       "A value lies beyond the range of the numbers.",
       false,
       "transit: warning: Distance of the Sun in AU: \"1e-4940\": outside 0.97 to 1.03 AU (a "
       "unit mistake?)\n"
       "transit: warning: rVenus/rEarth: \"1\": the planet's distance from the Sun is not below "
       "the Sun's distance, Distance of the Sun in AU: \"1e-4940\" (r >= D)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const RunResult result = Run(c.Input);
    EXPECT_EQ(result.ExitStatus, 0);
    EXPECT_EQ(result.Err, c.Err);
    const std::string& out = result.Out;
    EXPECT_NE(out.find(ResultsBlock(c.Expected, c.Reason, c.Site2AtGeocentre)), std::string::npos)
        << out;
    EXPECT_EQ(out.find("nan"), std::string::npos);
    EXPECT_EQ(out.find("inf"), std::string::npos);
  }
}

// Site 2 at 0.3 degrees of latitude, theta 177.8 degrees: the product of the
// two is below a degree and site 2 is taken at the geocentre.  Its block ends
// saying so; with the sites exchanged the rule does not apply.
TEST_F(TranscriptTest, Site2TakenAtTheGeocentreIsSaid) {
  const std::string near = Answers({"1.0", "52.374", "9.763", "1.0", "0.3", "100"});
  const std::string exchanged = Answers({"1.0", "0.3", "100", "1.0", "52.374", "9.763"});
  const std::string said = " RE" + CrLf + Line(Site2AtGeocentre) + CrLf;
  EXPECT_NE(RunToEnd(std::string(6, '\n') + near).find(said), std::string::npos);
  EXPECT_EQ(RunToEnd(std::string(6, '\n') + exchanged).find(Site2AtGeocentre), std::string::npos);
}

TEST_F(TranscriptTest, RejectedAnswerAtTheEndOfInput) {
  struct Case {
    std::string_view Name;
    std::string Input;
    std::string OutTail;
    std::string_view Err;
  };
  const Case cases[] = {
      {"a number without a line end, re-asked once, then the input is gone", "abc",
       Ask("Right ascension in deg: ", "46.59") + "\a" + Ask("Right ascension in deg: ", "abc") +
           CrLf,
       "transit: line 1: \"abc\" is not a valid answer to \"Right ascension in deg\"; the lines "
       "after it answer one question later\n"
       "transit: Right ascension in deg: no valid answer before the end of input\n"},
      {"a malformed time of a later observation", std::string(17, '\n') + "14.5\n",
       TimeQuestion("14:00:00") + Ask("Time (UT in hh:mm:ss): ", "14.5") + CrLf,
       "transit: line 18: \"14.5\" is not a valid answer to \"Time (UT in hh:mm:ss)\"; the "
       "lines after it answer one question later\n"
       "transit: Time (UT in hh:mm:ss): no valid answer before the end of input\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RunResult result = Run(c.Input);
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_EQ(result.Err, c.Err);
    ASSERT_GE(result.Out.size(), c.OutTail.size());
    EXPECT_EQ(result.Out.substr(result.Out.size() - c.OutTail.size()), c.OutTail);
  }
}

TEST_F(TranscriptTest, EndOfInputMidObservationAnswersEnter) {
  // The input ends after x1 of the second observation: the rest keeps its
  // defaults, the observation is reduced, and the run ends at the next time.
  const std::string input = std::string(17, '\n') + Answers({"", "-0,3700"});
  // x1 = -0.37: beta 43.0589", Delta 7.0535 RE, Delta·sin w 6.9663 RE,
  // parallax 7.6792", AU 26860.27 RE.
  const Results second{" 43.1\"", " 7.05 RE", " 6.97 RE", " 7.7\"", "26860 RE"};
  const std::string out = RunToEnd(input);
  const std::string tail = ResultsBlock(second) + EndAtTimeQuestion("14:00:00");
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

}  // namespace TRANSIT_TEST_FILE
