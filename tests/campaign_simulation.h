// The pieces that simulated campaigns share: a seeded normal noise, UT dates
// and clock times as seconds, the CSV tables of tests/data, and the first
// astronomical unit of a report.  No GoogleTest here: the scorecard in
// bench/ draws the same campaigns.
#ifndef TESTS_CAMPAIGN_SIMULATION_H_
#define TESTS_CAMPAIGN_SIMULATION_H_

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace campaign_simulation {

// 149,597,870.7 km in Earth radii of 6378.137 km.
constexpr double IauAuEarthRadii = 149597870.7 / 6378.137;
constexpr double SecondsPerHour = 3600.0;
constexpr double SecondsPerDay = 86400.0;

// splitmix64 (Steele, Lea and Flood 2014): a portable generator whose
// stream depends on nothing but its seed.
struct SplitMix64 {
  std::uint64_t State;
  std::uint64_t Next() {
    std::uint64_t z = (State += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Uniform in (0, 1].
  double Uniform() { return static_cast<double>((Next() >> 11) + 1) * 0x1.0p-53; }
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
  // Normal, by Box-Muller, drawn again beyond limit (in sigma).
  double Normal(double limit) {
    for (;;) {
      const double r = std::sqrt(-2.0 * std::log(Uniform()));
      const double z = r * std::cos(2.0 * std::numbers::pi * Uniform());
      if (std::fabs(z) <= limit) return z;
    }
  }
};

// ---------------------------------------------------------------------------
// Dates and times, as seconds from 0 h UT of a campaign's date.

inline long DaysFromCivil(int y, int m, int d) {  // days since 1970-01-01, Gregorian
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

inline std::string CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1;
  const long m = mp < 10 ? mp + 3 : mp - 9;
  char text[64];
  std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", yoe + era * 400 + (m <= 2), m, d);
  return text;
}

// The days of a YYYY-MM-DD date; false when it is not of that form.
inline bool ParseDays(const std::string& date, long& days) {
  int y = 0, m = 0, d = 0;
  if (std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d) != 3) return false;
  days = DaysFromCivil(y, m, d);
  return true;
}

// The seconds of an hh:mm:ss[.s] clock time; false when it is not of that form.
inline bool ParseClock(const std::string& clock, double& seconds) {
  int h = 0, m = 0;
  double s = 0.0;
  if (std::sscanf(clock.c_str(), "%d:%d:%lf", &h, &m, &s) != 3) return false;
  seconds = h * SecondsPerHour + m * 60.0 + s;
  return true;
}

// The date and the clock time (with decimals of a second) of an instant.
struct DateAndClock {
  std::string Date, Clock;
};
inline DateAndClock ClockOf(double instant, long day0, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const long long ticks = std::llround(instant * scale);
  const long long perDay = std::llround(SecondsPerDay * scale);
  long long day = ticks / perDay, rest = ticks % perDay;
  if (rest < 0) {
    rest += perDay;
    --day;
  }
  const long long whole = rest / static_cast<long long>(scale);
  char clock[64];
  std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                whole % 60);
  std::string text = clock;
  if (decimals > 0) {
    const std::string fraction = std::to_string(rest % static_cast<long long>(scale));
    text += "." + std::string(decimals - fraction.size(), '0') + fraction;
  }
  return {CivilFromDays(day0 + static_cast<long>(day)), text};
}

// ---------------------------------------------------------------------------
// The tables.

inline std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.push_back(field);
      field.clear();
    } else if (c != '\r') {
      field += c;
    }
  }
  fields.push_back(field);
  return fields;
}

// A CSV file: its header's columns and its records, comment lines left out.
struct Table {
  std::map<std::string, std::size_t> Column;
  std::string Header;
  std::vector<std::vector<std::string>> Records;
  const std::string& At(std::size_t record, const std::string& column) const {
    return Records.at(record).at(Column.at(column));
  }
  bool Has(const std::string& column) const { return Column.count(column) != 0; }
};

inline Table ParseTable(const std::string& text) {
  Table table;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (table.Header.empty()) {
      table.Header = line;
      const std::vector<std::string> names = SplitFields(line);
      for (std::size_t i = 0; i < names.size(); ++i) table.Column[names[i]] = i;
    } else {
      table.Records.push_back(SplitFields(line));
    }
  }
  return table;
}

inline std::string FlippedSign(const std::string& number) {
  return number[0] == '-' ? number.substr(1) : "-" + number;
}

inline std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

inline std::string Joined(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& f : fields) line += (line.empty() ? "" : ",") + f;
  return line;
}

// ---------------------------------------------------------------------------
// The program's answer.

// The first line of a report that starts "Astronomical unit", as N and M of
// "Astronomical unit: N RE +/- M RE".  Returned: 1 when found in that form,
// 0 when there is no such line, -1 when the first is of another form (line
// holds it).
inline int FirstAstronomicalUnit(const std::string& report, double& au, double& error,
                                 std::string& line) {
  std::istringstream in(report);
  while (std::getline(in, line)) {
    if (line.rfind("Astronomical unit", 0) != 0) continue;
    static const std::regex form(R"(Astronomical unit: (\d+) RE \+/- (\d+) RE)");
    std::smatch m;
    if (!std::regex_match(line, m, form)) return -1;
    au = std::stod(m[1]);
    error = std::stod(m[2]);
    return 1;
  }
  return 0;
}

}  // namespace campaign_simulation

#endif  // TESTS_CAMPAIGN_SIMULATION_H_
