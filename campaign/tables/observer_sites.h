// One observer's name at more than one site: most often two observers who
// chose one name, or one who typed a coordinate wrongly in some rows.
#ifndef CAMPAIGN_TABLES_OBSERVER_SITES_H_
#define CAMPAIGN_TABLES_OBSERVER_SITES_H_

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "campaign/common/row_warning_lines.h"

namespace campaign {

// A row's observer and site: latitude, longitude, height and distance as
// read (a table without one of them gives its default).
struct RowSite {
  std::size_t Observer = 0;
  std::size_t Line = 0;
  std::array<long double, 4> Site{};
};

// TwoSiteWarnings: one warning for each observer whose rows give more than
// one site, in the order of their first lines.
// Given:    sites, in the order of the file; observers, the names.
// Returned: "LINE: observer 'NAME' gives N sites (first on lines 3 and 17):
//           two observers under one name, or a coordinate typed wrongly?"
std::vector<RowWarning> TwoSiteWarnings(const std::vector<RowSite>& sites,
                                        const std::vector<std::string>& observers);

}  // namespace campaign

#endif  // CAMPAIGN_TABLES_OBSERVER_SITES_H_
