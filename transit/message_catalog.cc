/*
 * Holds both language rows of the messages as one table built at compile time from slot-tagged
 * pairs, so the entries may be listed in any order and each lands at its slot's index.
 * LoadMessageCatalog points a TransitData at that constant table. CatalogText then indexes it by
 * the data's current language and by the slot, so LoadMessageCatalog must come before any
 * CatalogText on the same data.
 */
#include "transit/message_catalog.h"

namespace transit {

namespace {

struct CatalogEntry {
  CatalogSlot Slot;
  std::string_view German;
  std::string_view English;
};

using enum CatalogSlot;

// The slots marked "not shown" are kept in the catalog but never written: the
// dialogue's prompts are fixed English texts.
constexpr CatalogEntry Entries[] = {
    {PlanetQuestion, "Soll Merkur- oder Venustransit ausgewertet werden (m/v) ? ",
     "Evaluation of a transit of Mercury or of Venus (m/v) ? "},
    {SunHeader, "Position und Groesse der Sonne:", "Position and size of the Sun:"},
    {RightAscension, "Rektaszension ", "Right ascension "},
    {Declination, "Deklination ", "Declination "},
    {AngularRadius, "Winkelradius der Sonne in Bogenminuten ",
     "Angular radius of the Sun in arcminutes "},
    {SiderealTime, "Sternzeit in Greenwich um 0.00h UT (hh.mm) ",
     "Sideral time of Greenwich at 0.00 UT (hh.mm) "},
    {PlanetDistance, "rPlanet/rErde ", "rPlanet/rEarth "},
    {SiteHeader, "Beobachtungsort", "Site of observation"},
    {Latitude, "geografische Breite ", "geographical latitude "},
    {Longitude, "geografische Laenge ", "gographical longitude "},
    {ObservationTime, "Uhrzeit (UT in hh.mm) ", "Time (UT in hh.mm) "},
    {CoordinatesHeader, "Rechtwinklige Koordinaten des Planeten auf der Sonnenscheibe:",
     "Venus's rectangular coordinates on the Sun's disc"},
    {ResultsHeader, "Ergebnisse:", "Results:"},
    {BetaLabel, "Parallaktische Verschiebung beta :", "Parallactic displacement beta :"},
    {DeltaLabel,
     "Linearer Abstand der beiden Beobachter :", "Linear distance of the two observers Delta :"},
    {ProjectedLabel, "Projizierter Abstand der beiden Beobachter Delta*sin(w) :",
     "Projected distance Delta*sin(w) :"},
    {ParallaxLabel, "Parallaxe der Sonne piS :", "Parallax of the Sun piS :"},
    {SiteDistance, "Abstand vom Erdmittelpunkt in RE", "distance from geocentre in RE"},
    {SiteRightAscension, "Rektaszension in Grad", "right ascension in deg"},
    {SiteDeclination, "Deklination in Grad", "declination in deg"},
};

// The table by language and slot (slot 1 at index 0), made by the compiler.
constexpr MessageCatalog BuildCatalog() {
  // Value-initialized, so every slot without an entry, 21 to 30, stays an empty view.
  MessageCatalog catalog{};
  for (const CatalogEntry& entry : Entries) {
    // Slots count from 1 and indices from 0; e.g. ResultsHeader, slot 13, lands at index 12 of
    // each row.
    const int index = static_cast<int>(entry.Slot) - 1;
    catalog[static_cast<int>(Language::German)][index] = entry.German;
    catalog[static_cast<int>(Language::English)][index] = entry.English;
  }
  return catalog;
}

// A constant with static storage, so the pointer kept in data stays valid for the whole run.
constexpr MessageCatalog Catalog = BuildCatalog();

}  // namespace

void LoadMessageCatalog(TransitData& data) { data.Catalog = &Catalog; }

std::string_view CatalogText(const TransitData& data, CatalogSlot slot) {
  // Preconditions: data.Catalog was set by LoadMessageCatalog, and slot lies within the catalog's
  // rows, since nothing here checks either.
  return (*data.Catalog)[static_cast<int>(data.CurrentLanguage)][static_cast<int>(slot) - 1];
}

}  // namespace transit
