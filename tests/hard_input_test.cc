// Bad and huge input: whatever bytes come in, the run ends as the end-of-input
// rules say (exit 0 at a later time question, exit 1 with a message naming
// the question when the last answer is malformed), and the memory it uses
// grows with the longest line, not with the whole input.

#include <cstddef>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/process.h"
#include "toolkit/line_reader.h"

namespace TRANSIT_TEST_FILE {

// Noise of the resident set between two runs of the same program.
constexpr long RssSlackKiB = 512;

const std::string CrLf = "\r\n";

// The start-up with no introduction file and the header of the Sun block.
const std::string Start =
    CrLf + CrLf + CrLf + "Position and size of the Sun:" + CrLf + std::string(29, '=') + CrLf;

std::string Ask(std::string_view label, std::string_view answer) {
  return std::string(49 - label.size(), ' ') + std::string(label) + " (" + std::string(answer) +
         ") ";
}

std::string AskRa(std::string_view answer) { return Ask("Right ascension in deg: ", answer); }

const std::string RaNeverAnswered =
    "transit: Right ascension in deg: no valid answer before the end of input\n";

// The report of a rejected answer from a file, the answer as shown there.
std::string Rejected(int line, std::string_view shown, std::string_view question) {
  return "transit: line " + std::to_string(line) + ": \"" + std::string(shown) +
         "\" is not a valid answer to \"" + std::string(question) +
         "\"; the lines after it answer one question later\n";
}
std::string RaRejected(std::string_view shown) {
  return Rejected(1, shown, "Right ascension in deg") + RaNeverAnswered;
}

// The first question rejects the answer with the bell, asks again showing it,
// and the input has ended: the line is closed and the run stops.
std::string RejectedFirstAnswer(std::string_view answer) {
  return Start + AskRa("46.59") + "\a" + AskRa(answer) + CrLf;
}

std::string Repeat(std::string_view line, std::size_t times) {
  std::string text;
  text.reserve((line.size() + 1) * times);
  for (std::size_t i = 0; i < times; ++i) text.append(line).append("\n");
  return text;
}

class HardInputTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeScratchFolder(); }
  void TearDown() override { RemoveScratchFolder(folder_); }

  RunResult Run(const std::string& input) {
    RunResult result =
        RunProgram(TRANSIT_BINARY, {.Input = input, .WorkingDirectory = folder_.Path});
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.Signal, 0);
    return result;
  }

  ScratchFolder folder_;
};

TEST_F(HardInputTest, OddBytesInTheFirstAnswer) {
  struct Case {
    std::string_view Name;
    std::string Answer;
    bool Accepted;
    std::string Shown;  // a rejected answer as its report on standard error shows it
  };
  const Case cases[] = {
      {"a NUL byte inside a number",
       std::string("4\0"
                   "6",
                   3),
       false, "4\\x006"},
      {"a NUL byte alone", std::string(1, '\0'), false, "\\x00"},
      {"Latin-1 letters, shown again unconverted", "4\xe4\xf6", false, "4\\xE4\\xF6"},
      {"UTF-8 middle dot as a decimal point", "4\302\2676", false, "4\\xC2\\xB76"},
      {"UTF-8 fullwidth digit", "\xef\xbc\x94", false, "\\xEF\\xBC\\x94"},
      {"UTF-8 no-break space after the number", "46\xc2\xa0", false, "46\\xC2\\xA0"},
      {"a tab before the number", "\t46", false, "\\x0946"},
      // Shown up to its 60th byte.
      {"an exponent of 5000 digits, beyond the range", "1e" + std::string(5000, '9'), false,
       "1e" + std::string(58, '9') + "..."},
      {"a negative exponent of 5000 digits gives zero", "1e-" + std::string(5000, '9'), true, ""},
      {"zero digits with an exponent of 5000 digits", "0e" + std::string(5000, '9'), true, ""},
      {"a mantissa of a million digits brought back by its exponent",
       "1" + std::string(1000000, '0') + "e-1000000", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const RunResult result = Run(c.Answer + "\n");
    if (c.Accepted) {
      EXPECT_EQ(result.ExitStatus, 0);
      EXPECT_EQ(result.Err, "");
      const std::string next = Start + AskRa("46.59") + Ask("Declination in deg: ", "17.48");
      EXPECT_EQ(result.Out.substr(0, next.size()), next);
    } else {
      EXPECT_EQ(result.ExitStatus, 1);
      EXPECT_EQ(result.Err, RaRejected(c.Shown));
      EXPECT_EQ(result.Out, RejectedFirstAnswer(c.Answer));
    }
  }
}

TEST_F(HardInputTest, OddBytesInAClockTime) {
  // The sidereal time is the fourth question.  A time is 8 characters with
  // ':' at the 3rd and 6th; each field counts the digits before the first
  // other character, so a NUL or a Latin-1 letter ends a field's digits.
  struct Case {
    std::string_view Name;
    std::string Answer;
    bool Accepted;
    std::string Shown;  // a rejected answer as its report shows it
  };
  const Case cases[] = {
      {"NUL in the seconds field: 15:08:50", std::string("15:08:5\0", 8), true, ""},
      {"Latin-1 letters as hours: 0 h", "\xe4\xe4:00:00", true, ""},
      {"UTF-8 letter makes it 9 bytes long", "1\xc3\xa4:00:00", false, "1\\xC3\\xA4:00:00"},
      {"NUL in place of a colon",
       std::string("15\0"
                   "08:57",
                   8),
       false, "15\\x0008:57"},
  };
  const std::string prompt = Ask("Sideral time in Greenwich at 0.00 UT (hh:mm:ss): ", "15:08:57");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const RunResult result = Run("\n\n\n" + c.Answer + "\n");
    const std::size_t at = result.Out.find(prompt);
    ASSERT_NE(at, std::string::npos);
    const std::string after = result.Out.substr(at + prompt.size());
    if (c.Accepted) {
      EXPECT_EQ(result.ExitStatus, 0);
      const std::string next = CrLf + Ask("Distance of the Sun in AU: ", "1.0097");
      EXPECT_EQ(after.substr(0, next.size()), next);
    } else {
      // Asked again without a bell, then the input has ended.
      EXPECT_EQ(result.ExitStatus, 1);
      EXPECT_EQ(after, Ask("Sideral time in Greenwich at 0.00 UT (hh:mm:ss): ", c.Answer) + CrLf);
      const std::string_view question = "Sideral time in Greenwich at 0.00 UT (hh:mm:ss)";
      EXPECT_EQ(result.Err, Rejected(4, c.Shown, question) + "transit: " + std::string(question) +
                                ": no valid answer before the end of input\n");
    }
  }
}

TEST_F(HardInputTest, AnswerLineOfTenMegabytes) {
  // Past a megabyte a line is a rejected answer, read to its end and not
  // kept: the question is asked again with its default, which the end of the
  // input then takes, and the run fails for the line rejected.
  const std::string answer(10'000'000, 'x');
  const RunResult result = Run(answer + "\n");
  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_EQ(result.Err, Rejected(1, std::string(60, 'x') + "...", "Right ascension in deg"));
  const std::string start = Start + AskRa("46.59") + "\a" + AskRa("46.59");
  EXPECT_EQ(result.Out.substr(0, start.size()), start);
  EXPECT_EQ(result.Out.find("xxx"), std::string::npos);

  if (AddressSanitized) return;
  // A few copies of the megabyte kept, whatever the length of the line.
  const RunResult shortRun = Run("x\n");
  EXPECT_LT(result.PeakRssKiB, shortRun.PeakRssKiB + 10 * toolkit::MaxLineBytes / 1024);
}

TEST_F(HardInputTest, AnswerOfAMegabyteAndOneByteMore) {
  // x1 of the example with zeros after its digits up to a megabyte: the
  // same value, so the same results; the input ends at the next time
  // question.  One zero more makes it a rejected answer, though its first
  // megabyte is a number.
  const std::string x1 = "-0.3639" + std::string(toolkit::MaxLineBytes - 7, '0');
  const RunResult result = Run(std::string(13, '\n') + x1 + "\n");
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_EQ(result.Err, "");
  EXPECT_NE(result.Out.find(std::string(35, ' ') + "Parallax of the Sun piS : 8.7\"" + CrLf),
            std::string::npos);
  const std::string end = CrLf + Ask("Time (UT in hh:mm:ss): ", "14:00:00") + CrLf;
  ASSERT_GE(result.Out.size(), end.size());
  EXPECT_EQ(result.Out.substr(result.Out.size() - end.size()), end);

  // One zero more: rejected, and x1 keeps the example's value.
  const RunResult longer = Run(std::string(13, '\n') + x1 + "0\n");
  EXPECT_EQ(longer.ExitStatus, 1);
  EXPECT_EQ(longer.Err, Rejected(14, x1.substr(0, 60) + "...", "x1"));
  EXPECT_NE(longer.Out.find("\a" + Ask("x1: ", "-0.3639")), std::string::npos);
}

TEST_F(HardInputTest, HundredThousandRejectedAnswers) {
  // Each rejected answer rings the bell, is the default of the next ask and
  // is reported on standard error with its line.
  const std::string answer(99, 'x');
  const std::size_t count = 100'000;
  const RunResult result = Run(Repeat(answer, count));
  EXPECT_EQ(result.ExitStatus, 1);
  std::string err;
  for (std::size_t i = 1; i <= count; ++i) {
    err += Rejected(static_cast<int>(i), std::string(60, 'x') + "...", "Right ascension in deg");
  }
  EXPECT_TRUE(result.Err == err + RaNeverAnswered) << result.Err.substr(0, 300);
  std::string expected = Start + AskRa("46.59") + "\a";
  const std::string again = AskRa(answer) + "\a";
  for (std::size_t i = 1; i < count; ++i) expected += again;
  expected += AskRa(answer) + CrLf;
  EXPECT_TRUE(result.Out == expected) << result.Out.size() << " bytes";

  if (AddressSanitized) return;
  const RunResult few = Run(Repeat(answer, 10));
  EXPECT_LE(result.PeakRssKiB, few.PeakRssKiB + RssSlackKiB);
}

TEST_F(HardInputTest, MemoryDoesNotGrowWithTheNumberOfObservations) {
  // Enter at the 12 setup questions and the 5 of each observation.
  const auto observations = [](std::size_t n) { return std::string(12 + 5 * n, '\n'); };
  const RunResult many = Run(observations(100'000));
  const RunResult ten = Run(observations(10));
  ASSERT_EQ(many.ExitStatus, 0);
  ASSERT_EQ(ten.ExitStatus, 0);
  const std::string parallax = std::string(35, ' ') + "Parallax of the Sun piS : 8.7\"";
  std::size_t blocks = 0;
  for (std::size_t at = many.Out.find(parallax); at != std::string::npos;
       at = many.Out.find(parallax, at + 1)) {
    ++blocks;
  }
  EXPECT_EQ(blocks, 100'000u);

  if (AddressSanitized) return;
  ASSERT_GT(ten.PeakRssKiB, 0);
  EXPECT_LE(many.PeakRssKiB, ten.PeakRssKiB + RssSlackKiB);
}

}  // namespace TRANSIT_TEST_FILE
