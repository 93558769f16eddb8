/*
 * Turns the six setup answers of one instant into an InstantSetup. SplitSetupAnswers cuts the
 * first six lines from a file's text. ReadSetupValues then parses each line, reading the sidereal
 * time as a clock time and the rest as numbers, and converts angles to radians while leaving
 * distances in AU.
 */
#include "campaign/positions/setup_values.h"

#include <optional>
#include <string_view>

#include "geometry/angle_units.h"
#include "toolkit/blank_text.h"
#include "toolkit/clock_time.h"
#include "toolkit/field_values.h"
#include "toolkit/shown_text.h"

namespace campaign {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// Index of the one answer that is read as hh:mm:ss rather than as a number.
constexpr std::size_t SiderealAnswer = 3;

// What each answer is, for the messages.
constexpr std::array<std::string_view, InstantAnswerCount> AnswerNames = {
    "right ascension of the Sun", "declination of the Sun", "angular radius of the Sun",
    "sidereal time at 0 h UT",    "distance of the Sun",    "distance ratio"};

}  // namespace

bool ReadSetupValues(const SetupAnswers& answers, std::size_t firstLine, InstantSetup& values,
                     std::string& error) {
  std::array<long double, InstantAnswerCount> numbers{};
  for (std::size_t i = 0; i < InstantAnswerCount; ++i) {
    const std::string_view text = toolkit::TrimBlanks(answers[i]);
    std::optional<long double> value;
    if (i == SiderealAnswer) {
      // The form is checked before parsing. Hours is decimal, so 15:08:57 gives 15 + 8/60 +
      // 57/3600 ≈ 15.149167.
      if (toolkit::ReadTimeOfDay(text)) value = toolkit::ParseClockTime(text).Hours;
    } else {
      value = toolkit::ReadFieldNumber(text, true);
    }
    if (!value) {
      error = std::to_string(firstLine + i) + ": " + std::string(AnswerNames[i]) + ": \"" +
              toolkit::ShownUtf8Excerpt(text) + "\" is not " +
              (i == SiderealAnswer ? "a time of day hh:mm:ss" : "a number");
      return false;
    }
    numbers[i] = *value;
  }
  // values is written only after all six answers parse, so a failure leaves it untouched.
  values = {.SunRa = geometry::DegreesToRadians(numbers[0]),
            .SunDec = geometry::DegreesToRadians(numbers[1]),
            .SunRadius = geometry::ArcminutesToRadians(numbers[2]),
            .Sidereal0 = geometry::HoursToRadians(numbers[3]),
            .SunDistance = numbers[4],
            .PlanetDistance = numbers[5]};
  return true;
}

bool SplitSetupAnswers(std::string_view text, SetupAnswers& answers, std::string& error) {
  // The mark is stripped once, ahead of the first line only.
  if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
  for (std::size_t i = 0; i < InstantAnswerCount; ++i) {
    const std::size_t end = text.find('\n');
    // Fails only when no text at all is left. A last line without a line end still counts, and an
    // empty line between two line ends counts as an empty answer. i is the number of lines already
    // taken.
    if (end == std::string_view::npos && text.empty()) {
      error =
          std::to_string(i) + " lines where the setup needs " + std::to_string(InstantAnswerCount);
      return false;
    }
    std::string_view line = text.substr(0, end);
    // Drops the CR of a CR LF line end.
    if (line.ends_with('\r')) line.remove_suffix(1);
    answers[i] = line;
    // At npos the rest of the text is consumed, so the next pass sees empty text and fails if more
    // answers are needed.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return true;
}

}  // namespace campaign
