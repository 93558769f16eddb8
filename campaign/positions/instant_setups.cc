#include "campaign/positions/instant_setups.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "almanac/decimal_text.h"
#include "almanac/ephemeris.h"
#include "almanac/request_resolution.h"
#include "almanac/setup_answers.h"
#include "almanac/transit_search.h"
#include "toolkit/clock_time.h"
#include "toolkit/input_file.h"
#include "toolkit/shown_text.h"

namespace campaign {

namespace {

bool LoadSetupFile(const std::string& path, std::size_t groups, std::vector<InstantSetup>& setups,
                   std::string& error) {
  std::string text, reason;
  SetupAnswers answers;
  InstantSetup values;
  if (!toolkit::ReadWholeFile(path, text, reason) || !SplitSetupAnswers(text, answers, reason) ||
      !ReadSetupValues(answers, 1, values, reason)) {
    error = toolkit::LocatedMessage(toolkit::InputName(path), reason);
    return false;
  }
  setups.assign(groups, values);
  return true;
}

// The planet named by --planet, or the one in transit on the date, and its
// transit on the date, if any.
bool ChoosePlanet(const CampaignRequest& request, const almanac::CivilDate& date,
                  almanac::ResolvedRequest& resolved, std::string& error) {
  if (!almanac::ResolveRequest(request.Body, date, std::nullopt, resolved)) {
    error = almanac::DateText(date) + ": " + std::string(almanac::NoPlanetInTransit);
    return false;
  }
  return true;
}

// A contact as "YYYY-MM-DD hh:mm:ss".
std::string ContactText(double mjd) {
  almanac::CivilDate date{};
  int seconds = 0;
  almanac::UtDateAndSeconds(mjd, date, seconds);
  return almanac::DateText(date) + " " + toolkit::TimeOfDayText(seconds);
}

// ": a day off?" when the instant a day earlier or later falls within the
// transit (a date typed a day wrong, or local time across midnight), else
// nothing.
std::string DayOffHint(const ObservationTable& table, const TimeGroup& group,
                       const almanac::CivilDate& date, const almanac::ResolvedRequest& resolved) {
  if (!resolved.InTransit) return "";
  const almanac::CivilDate day = GroupDate(table, group, date);
  const int seconds = group.SecondsOfDay;
  constexpr int secondsPerDay = static_cast<int>(almanac::SecondsPerDay);
  const bool dayOff = almanac::InTransitAt(resolved.Event, day, seconds - secondsPerDay) ||
                      almanac::InTransitAt(resolved.Event, day, seconds + secondsPerDay);
  return dayOff ? ": a day off?" : "";
}

// Why the planet has no place on the disc at a group's instant.
std::string NotInTransit(const ObservationTable& table, const TimeGroup& group,
                         const almanac::CivilDate& date, const almanac::ResolvedRequest& resolved) {
  const std::string planet(almanac::PlanetName(resolved.Body));
  const std::string why = resolved.InTransit
                              ? "contacts I and IV: " + ContactText(resolved.Event.ContactI) +
                                    " and " + ContactText(resolved.Event.ContactIV) + " UT"
                              : "it has no transit on that date";
  return planet + " is not in transit on " + almanac::DateText(GroupDate(table, group, date)) +
         " at " + group.Time + " UT (" + why + ")" + DayOffHint(table, group, date, resolved);
}

bool InTransit(const ObservationTable& table, const TimeGroup& group,
               const almanac::CivilDate& date, const almanac::ResolvedRequest& resolved) {
  return resolved.InTransit &&
         almanac::InTransitAt(resolved.Event, GroupDate(table, group, date), group.SecondsOfDay);
}

// Every time of the table must fall within the transit, seen from the
// geocentre: a planet that is not in front of the Sun has no place on the
// disc to measure.  The first row of the file at such a time is named.
bool CheckInTransit(const CampaignRequest& request, const ObservationTable& table,
                    const almanac::CivilDate& date, const almanac::ResolvedRequest& resolved,
                    std::string& error) {
  const TimeGroup* outside = nullptr;
  std::size_t firstLine = 0;
  for (const TimeGroup& group : table.Groups) {
    if (InTransit(table, group, date, resolved)) continue;
    const std::size_t line = table.Rows[group.Rows.front()].Line;
    if (outside == nullptr || line < firstLine) {
      outside = &group;
      firstLine = line;
    }
  }
  if (outside == nullptr) return true;
  error = toolkit::LocatedMessage(
      toolkit::InputName(request.Observations),
      std::to_string(firstLine) + ": " + NotInTransit(table, *outside, date, resolved));
  return false;
}

// The almanac's answers for each time, read as a file of answers is read.
bool ComputeSetups(const CampaignRequest& request, const ObservationTable& table,
                   std::vector<InstantSetup>& setups, std::optional<CampaignEphemeris>& ephemeris,
                   std::string& error) {
  almanac::CivilDate date{};
  std::string why;
  if (!almanac::ReadTransitDate(request.Date, date, why)) {
    error = "--date " + toolkit::ShownUtf8Excerpt(request.Date) + ": " + why;
    return false;
  }
  almanac::ResolvedRequest resolved;
  if (!ChoosePlanet(request, date, resolved, error) ||
      !CheckInTransit(request, table, date, resolved, error)) {
    return false;
  }
  const almanac::Planet planet = resolved.Body;
  ephemeris = {.Body = planet, .Date = date};
  setups.clear();
  for (const TimeGroup& group : table.Groups) {
    bool finite = true;
    const std::array<std::string, InstantAnswerCount> lines = almanac::SetupAnswerLines(
        planet, GroupDate(table, group, date), group.SecondsOfDay, finite);
    SetupAnswers answers;
    std::copy(lines.begin(), lines.end(), answers.begin());
    InstantSetup setup;
    std::string reason = "a value is " + std::string(almanac::NotFiniteText);
    if (!finite || !ReadSetupValues(answers, 1, setup, reason)) {
      error = "the almanac at " + group.Time + ": " + reason;
      return false;
    }
    setups.push_back(setup);
  }
  return true;
}

}  // namespace

almanac::CivilDate GroupDate(const ObservationTable& table, const TimeGroup& group,
                             const almanac::CivilDate& runDate) {
  return table.HasDates ? group.Date : runDate;
}

void SetAsideOutsideTransit(const CampaignRequest& request, ObservationTable& table) {
  almanac::CivilDate date{};
  std::string why;
  almanac::ResolvedRequest resolved;
  if (!request.SetupFile.empty() || !almanac::ReadTransitDate(request.Date, date, why) ||
      !ChoosePlanet(request, date, resolved, why) || !resolved.InTransit) {
    return;  // LoadSetups refuses the run, or has no transit to check against
  }
  std::vector<std::size_t> rows;
  std::vector<std::string> reasons;
  std::size_t outside = 0;
  for (const TimeGroup& group : table.Groups) {
    if (InTransit(table, group, date, resolved)) continue;
    ++outside;
    for (std::size_t row : group.Rows) {
      rows.push_back(row);
      reasons.push_back(NotInTransit(table, group, date, resolved));
    }
  }
  // None in the transit: LoadSetups refuses the file, naming its first row.
  if (rows.empty() || outside == table.Groups.size()) return;
  SetAsideRows(table, rows, SetAsideKind::OutsideTransit, reasons);
  // A table without dates is of the run's date: its rows show it, as the
  // fitted rows of the file of residuals do.
  for (SetAsideRow& row : table.SetAside) {
    if (row.Kind == SetAsideKind::OutsideTransit && !table.HasDates) {
      row.Date = almanac::DateText(date);
    }
  }
}

bool LoadSetups(const CampaignRequest& request, const ObservationTable& table,
                std::vector<InstantSetup>& setups, std::optional<CampaignEphemeris>& ephemeris,
                std::string& error) {
  ephemeris.reset();
  if (!request.SetupFile.empty()) {
    return LoadSetupFile(request.SetupFile, table.Groups.size(), setups, error);
  }
  return ComputeSetups(request, table, setups, ephemeris, error);
}

}  // namespace campaign
