/*
 * Reads a date or a year into the ephemeris's search range, then settles a request's planet and
 * its UT second of the date. ReadTransitDate checks the shape, then the calendar, then the range,
 * and the first test that fails sets why. ResolveRequest takes the planet from ChoosePlanet, then
 * the given seconds, else the greatest transit when it falls on the date, else 0 h.
 */
#include "almanac/request_resolution.h"

namespace almanac {

namespace {

constexpr std::size_t DateLength = 10;
// Zero-based positions of the dashes in "YYYY-MM-DD".
constexpr std::size_t FirstDash = 4, SecondDash = 7;
constexpr std::size_t YearDigits = 4;

bool InSearchRange(int year, std::string& why) {
  if (year >= FirstSearchYear && year <= LastSearchYear) return true;
  why = "year outside " + std::to_string(FirstSearchYear) + " to " + std::to_string(LastSearchYear);
  return false;
}

bool IsDateForm(std::string_view text) {
  if (text.size() != DateLength) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == FirstDash || i == SecondDash;
    // "2016-5-9" fails on length and "+016-05-09" on its first character.
    if (dash ? text[i] != '-' : text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// The planet named, else the one in transit on the date.
bool ChoosePlanet(std::optional<Planet> planet, const CivilDate& date, ResolvedRequest& resolved) {
  if (planet) {
    resolved.Body = *planet;
    resolved.InTransit = TransitOnDate(*planet, date, resolved.Event);
    return true;
  }
  // Mercury is tried before Venus, and the first in transit is taken.
  for (Planet candidate : {Planet::Mercury, Planet::Venus}) {
    if (TransitOnDate(candidate, date, resolved.Event)) {
      resolved.Body = candidate;
      resolved.InTransit = true;
      return true;
    }
  }
  return false;
}

}  // namespace

bool ReadTransitDate(std::string_view text, CivilDate& date, std::string& why) {
  if (!IsDateForm(text)) {
    why = "not a date of the form YYYY-MM-DD";
  } else if (!ParseDate(text, date)) {
    why = "no such day in the calendar";
  } else {
    return InSearchRange(date.Year, why);
  }
  return false;
}

bool ReadTransitYear(std::string_view text, int& year, std::string& why) {
  if (text.empty() || text.size() > YearDigits ||
      text.find_first_not_of("0123456789") != std::string_view::npos) {
    why = "not a year";
    return false;
  }
  int value = 0;
  // At most four digits, so value stays below 10000. "0999" reads as 999 and is refused by the
  // range.
  for (char c : text) value = value * 10 + (c - '0');
  if (!InSearchRange(value, why)) return false;
  year = value;
  return true;
}

bool ResolveRequest(std::optional<Planet> planet, const CivilDate& date, std::optional<int> seconds,
                    ResolvedRequest& resolved) {
  // Cleared so that no field from an earlier call survives.
  resolved = {};
  if (!ChoosePlanet(planet, date, resolved)) return false;
  resolved.Reason = InstantReason::Midnight;
  resolved.Seconds = 0;
  if (seconds) {
    resolved.Reason = InstantReason::Given;
    resolved.Seconds = *seconds;
  } else if (resolved.InTransit) {
    CivilDate day;
    int greatest = 0;
    UtDateAndSeconds(resolved.Event.Greatest, day, greatest);
    // For Venus on 5 June 2012 the greatest transit falls on the 6th, so the instant stays at 0 h.
    if (SameDay(day, date)) {
      resolved.Reason = InstantReason::Greatest;
      resolved.Seconds = greatest;
    }
  }
  return true;
}

}  // namespace almanac
