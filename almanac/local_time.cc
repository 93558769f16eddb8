/*
 * Checks IANA zone names against the system's tz database and turns a UT modified Julian date into
 * local civil time through the C library. CheckTimeZone screens the name's characters, then checks
 * that the zone's file starts with the TZif magic. LocalTimeOf points TZ at that file and calls
 * tzset only when the zone differs from the one remembered by ZoneSet. It then asks localtime_r
 * for the offset and abbreviation, and applies the offset in tenths of a second. OffsetText
 * formats an offset in seconds as a signed hours:minutes text.
 */
#include "almanac/local_time.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "almanac/transit_search.h"

namespace almanac {

namespace {

constexpr char DefaultZoneFolder[] = "/usr/share/zoneinfo";
// The modified Julian date of 1970-01-01, the day time_t counts from.
constexpr double UnixEpochMjd = 40587.0;
// 86400 seconds times ten, so a day's instants are whole counts of tenths.
constexpr long long TenthsPerDay = 864000;
constexpr int SecondsPerMinute = 60, SecondsPerHour = 3600;

// A TZDIR that is set but empty falls back to the default folder, as if it were unset.
std::string ZoneFolder() {
  const char* folder = std::getenv("TZDIR");
  return folder != nullptr && *folder != '\0' ? folder : DefaultZoneFolder;
}

// Dots and spaces are not allowed, so names such as "zone.tab" or "Europe/Vienna " are refused
// before any file is opened.
bool NameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
         c == '_' || c == '-' || c == '+';
}

// Refuses an empty name, a leading or trailing '/', "..", an empty part "//", and a leading '-' or
// '+'. The name is then always a relative path below the zone folder.
bool WellFormed(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  for (char c : name) {
    if (!NameCharacter(c)) return false;
  }
  return name.find("..") == std::string::npos && name.find("//") == std::string::npos &&
         name.front() != '-' && name.front() != '+';
}

// Whether the file begins with the TZif magic.
bool IsTzifFile(const std::string& path) {
  // A missing file, or one with fewer than four bytes to read, gives false. The test expects a
  // folder name such as Europe to be refused here as well.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char magic[4] = {};
  const bool read = std::fread(magic, 1, sizeof magic, file) == sizeof magic;
  std::fclose(file);
  return read && std::memcmp(magic, "TZif", sizeof magic) == 0;
}

// The zone of the last LocalTimeOf: TZ is set again only when it changes.
std::string& ZoneSet() {
  static std::string zone;
  return zone;
}

}  // namespace

// The name is screened before any path is built, so the opened file cannot lie outside the zone
// folder.
bool CheckTimeZone(const std::string& name, std::string& why) {
  if (!WellFormed(name)) {
    why = "not the name of a time zone (such as Europe/Vienna)";
    return false;
  }
  const std::string folder = ZoneFolder();
  if (!IsTzifFile(folder + "/" + name)) {
    why = "no such time zone in " + folder;
    return false;
  }
  return true;
}

LocalTime LocalTimeOf(const std::string& zone, double utMjd) {
  if (ZoneSet() != zone) {
    // The leading ':' makes the C library read the rest as a file path rather than as a POSIX rule
    // string.
    const std::string tz = ":" + ZoneFolder() + "/" + zone;
    setenv("TZ", tz.c_str(), 1);
    // localtime_r is not required to call tzset itself, so the new TZ must be loaded here before
    // the conversion below.
    tzset();
    ZoneSet() = zone;
  }
  // The UT rounded to the tenth, as the UT columns write it; the offset is
  // that of its whole second.
  const long long tenths = std::llround((utMjd - UnixEpochMjd) * static_cast<double>(TenthsPerDay));
  // Floor division, so instants before 1970 fall in the right second: tenths = -15 (-1.5 s) gives
  // -((15 + 9) / 10) = -2.
  const std::time_t second =
      static_cast<std::time_t>(tenths >= 0 ? tenths / 10 : -((-tenths + 9) / 10));
  std::tm local{};
  localtime_r(&second, &local);
  LocalTime result;
  // tm_gmtoff, a glibc and BSD field, counts seconds east of UT, which is the local time less UT.
  result.OffsetSeconds = static_cast<int>(local.tm_gmtoff);
  result.Abbreviation = local.tm_zone != nullptr ? local.tm_zone : "";
  // The offset is added in tenths (times 10), so the local time keeps the UT's tenth. Vienna in
  // winter adds 3600 s, which is 36000 tenths.
  const double localMjd =
      static_cast<double>(tenths + 10LL * result.OffsetSeconds) / TenthsPerDay + UnixEpochMjd;
  // Splits the local instant into its calendar date and its tenths since local midnight.
  UtDateAndParts(localMjd, TenthsPerDay, result.Date, result.Tenths);
  return result;
}

std::string OffsetText(int offsetSeconds) {
  // The sign comes from the offset and the digits from its magnitude; leftover seconds are
  // dropped. For example, -12600 gives 3 h and 1800 s, which is 30 min, so "-03:30"; zero gives
  // "+00:00".
  const int magnitude = std::abs(offsetSeconds);
  char text[32];
  std::snprintf(text, sizeof text, "%c%02d:%02d", offsetSeconds < 0 ? '-' : '+',
                magnitude / SecondsPerHour, magnitude % SecondsPerHour / SecondsPerMinute);
  return text;
}

}  // namespace almanac
