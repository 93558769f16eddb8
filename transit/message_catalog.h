// The program's messages in German and English.
//
// The catalog has a fixed layout: two rows, German and English, of thirty
// slots; slots 1 to 20 hold texts and 21 to 30 are kept free for further
// messages.  A run selects English.  The German row is complete, so that a
// run in German needs no more than another selected language, and the texts
// that no run shows keep their slots, so that every text keeps the number by
// which the dialogue and the report ask for it.
#ifndef TRANSIT_MESSAGE_CATALOG_H_
#define TRANSIT_MESSAGE_CATALOG_H_

#include <string_view>

#include "transit/transit_data.h"

namespace transit {

// The catalog's slots, numbered as the catalog numbers them.  Slots 21 to 30
// exist and stay empty.
enum class CatalogSlot : int {
  PlanetQuestion = 1,  // not shown
  SunHeader = 2,
  RightAscension = 3,  // not shown
  Declination = 4,     // not shown
  AngularRadius = 5,   // not shown
  SiderealTime = 6,    // not shown
  PlanetDistance = 7,  // not shown
  SiteHeader = 8,
  Latitude = 9,          // not shown
  Longitude = 10,        // not shown
  ObservationTime = 11,  // not shown
  CoordinatesHeader = 12,
  ResultsHeader = 13,
  BetaLabel = 14,
  DeltaLabel = 15,
  ProjectedLabel = 16,
  ParallaxLabel = 17,
  SiteDistance = 18,        // not shown
  SiteRightAscension = 19,  // not shown
  SiteDeclination = 20,     // not shown
};

// LoadMessageCatalog: gives data the catalog, slots 1 to 20 of both
// languages filled and 21 to 30 empty.  The catalog itself is a constant
// table; data refers to it.
void LoadMessageCatalog(TransitData& data);

// CatalogText: the text of a slot in the current language.
std::string_view CatalogText(const TransitData& data, CatalogSlot slot);

}  // namespace transit

#endif  // TRANSIT_MESSAGE_CATALOG_H_
