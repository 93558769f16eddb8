/*
 * Finds the observers whose rows give more than one distinct site, and words one warning for each.
 * A first pass keeps, per observer, a pointer to the first row of each distinct site; a second
 * pass turns every list of two or more into a warning, and the warnings are then sorted by line.
 */
#include "campaign/tables/observer_sites.h"

#include <algorithm>

#include "toolkit/shown_text.h"

namespace campaign {

std::vector<RowWarning> TwoSiteWarnings(const std::vector<RowSite>& sites,
                                        const std::vector<std::string>& observers) {
  // Per observer: its sites, and the first line of each.
  std::vector<std::vector<const RowSite*>> seen(observers.size());
  // Sites compare by exact equality of all four values, so any difference, however small, counts
  // as another site; row.Observer indexes seen, so it must be below observers.size().
  for (const RowSite& row : sites) {
    std::vector<const RowSite*>& own = seen[row.Observer];
    const bool known =
        std::any_of(own.begin(), own.end(), [&](const RowSite* s) { return s->Site == row.Site; });
    // The pointers point into sites, so they stay valid only while sites is unchanged, as it is
    // within this call.
    if (!known) own.push_back(&row);
  }
  std::vector<RowWarning> warnings;
  for (std::size_t o = 0; o < observers.size(); ++o) {
    if (seen[o].size() < 2) continue;
    const std::size_t first = seen[o][0]->Line, second = seen[o][1]->Line;
    warnings.push_back({.Line = first,
                        .Text = std::to_string(first) + ": observer '" +
                                toolkit::ShownUtf8Excerpt(observers[o]) + "' gives " +
                                std::to_string(seen[o].size()) + " sites (first on lines " +
                                std::to_string(first) + " and " + std::to_string(second) +
                                "): two observers under one name, or a coordinate typed wrongly?",
                        .Summary = "observers give more than one site under one name"});
  }
  // The loop goes by observer index; sorting puts the warnings in the order of each observer's
  // first line.
  std::sort(warnings.begin(), warnings.end(),
            [](const RowWarning& a, const RowWarning& b) { return a.Line < b.Line; });
  return warnings;
}

}  // namespace campaign
