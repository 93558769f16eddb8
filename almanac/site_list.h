// A file of sites for --sites: the observers' names and places, read by the
// rules of a campaign's table.
#ifndef ALMANAC_SITE_LIST_H_
#define ALMANAC_SITE_LIST_H_

#include <cstddef>
#include <string>
#include <vector>

#include "almanac/site_place.h"
#include "toolkit/csv_reader.h"

namespace almanac {

struct ListedSite {
  std::size_t Line;      // of the file, for messages
  std::string Observer;  // as written, unquoted
  Site Where;            // on the Earth, at its height
  std::string Zone;      // the zone column's time zone, empty for none
};

// ReadSiteList: the sites of a table.
// Given:    table (ParseCsv), whose header names the columns observer,
//           latitude and longitude and optionally height and zone (a time
//           zone of the tz database, or empty), in any order and case.
// Returned: true and sites, in the file's order; warnings, one message
//           "LINE: unknown column 'NAME' ignored" for each column of
//           another name, which is left out.  Or false and error, "LINE:
//           what": a column missing or twice, a row whose number of fields
//           differs from the header's, a name that is empty, holds a
//           control character or repeats an earlier one, a field that is
//           not a number (with ';' between fields, a decimal comma), a
//           latitude beyond 90 degrees, a height beyond the limits of
//           ReadHeightMetres, a zone that CheckTimeZone refuses; or no
//           sites.
bool ReadSiteList(const toolkit::CsvTable& table, std::vector<ListedSite>& sites,
                  std::vector<std::string>& warnings, std::string& error);

}  // namespace almanac

#endif  // ALMANAC_SITE_LIST_H_
