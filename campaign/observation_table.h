// The observations of a campaign: one row per observer and instant, checked
// and grouped by the instant.
#ifndef CAMPAIGN_OBSERVATION_TABLE_H_
#define CAMPAIGN_OBSERVATION_TABLE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "toolkit/csv_reader.h"

// A site's distance from the geocentre when the table gives none, Earth radii.
constexpr long double DefaultSiteDistance = 1.0L;

// One row, its numbers as typed (degrees, Earth radii, solar radii).
struct Observation {
  std::size_t Line = 0;          // where the row starts in its file
  std::size_t Observer = 0;      // index into ObservationTable::Observers
  long double Latitude = 0.0L;   // degrees north; a declination for a site in space
  long double Longitude = 0.0L;  // degrees east; a right ascension for a site in space
  long double Distance = DefaultSiteDistance;  // Earth radii
  int SecondsOfDay = 0;                        // UT
  long double Hours = 0.0L;                    // UT, decimal hours as transit reads hh:mm:ss
  long double X = 0.0L;                        // the planet on the disc, solar radii
  long double Y = 0.0L;
};

// The rows with one time, in the order of the file.
struct TimeGroup {
  int SecondsOfDay = 0;
  std::string Time;  // hh:mm:ss
  std::vector<std::size_t> Rows;
};

struct ObservationTable {
  std::vector<Observation> Rows;       // in the order of the file
  std::vector<std::string> Observers;  // every name once, in order of appearance
  std::vector<TimeGroup> Groups;       // by time of day
};

// BuildObservationTable: checks the records of a table and gathers them.
// Given:    csv, the parsed table (header first).
// Returned: table; error, empty on success, else "LINE: what is wrong" (or
//           just what is wrong when no line is to blame).
// Notes:    The header names the columns observer, latitude, longitude,
//           time, x, y and optionally distance, in any order and case.  A
//           number is read as transit reads an answer, a decimal comma
//           allowed when the separator is ';'; an empty distance is the
//           default.  A time is hh:mm:ss with two digits each, at most
//           23:59:59.  One observer may appear once at each time.  The table
//           must hold at least one pair: two rows with the same time.
bool BuildObservationTable(const CsvTable& csv, ObservationTable& table, std::string& error);

// PairCount: the number of pairs, every two rows of one time.
std::size_t PairCount(const ObservationTable& table);

#endif  // CAMPAIGN_OBSERVATION_TABLE_H_
