#include "almanac/request_resolution.h"

namespace {

constexpr std::size_t DateLength = 10;
constexpr std::size_t FirstDash = 4, SecondDash = 7;

bool IsDateForm(std::string_view text) {
  if (text.size() != DateLength) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == FirstDash || i == SecondDash;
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
  } else if (date.Year < FirstSearchYear || date.Year > LastSearchYear) {
    why =
        "year outside " + std::to_string(FirstSearchYear) + " to " + std::to_string(LastSearchYear);
  } else {
    return true;
  }
  return false;
}

bool ResolveRequest(std::optional<Planet> planet, const CivilDate& date, std::optional<int> seconds,
                    ResolvedRequest& resolved) {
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
    if (SameDay(day, date)) {
      resolved.Reason = InstantReason::Greatest;
      resolved.Seconds = greatest;
    }
  }
  return true;
}
