#include "transit/message_catalog.h"

namespace {

struct CatalogEntry {
  int Slot;
  std::string_view German;
  std::string_view English;
};

// The slots marked "not shown" are kept in the catalog but never written: the
// dialogue's prompts are fixed English texts.
constexpr CatalogEntry Entries[] = {
    {1, "Soll Merkur- oder Venustransit ausgewertet werden (m/v) ? ",
     "Evaluation of a transit of Mercury or of Venus (m/v) ? "},  // not shown
    {2, "Position und Groesse der Sonne:", "Position and size of the Sun:"},
    {3, "Rektaszension ", "Right ascension "},  // not shown
    {4, "Deklination ", "Declination "},        // not shown
    {5, "Winkelradius der Sonne in Bogenminuten ",
     "Angular radius of the Sun in arcminutes "},  // not shown
    {6, "Sternzeit in Greenwich um 0.00h UT (hh.mm) ",
     "Sideral time of Greenwich at 0.00 UT (hh.mm) "},  // not shown
    {7, "rPlanet/rErde ", "rPlanet/rEarth "},           // not shown
    {8, "Beobachtungsort", "Site of observation"},
    {9, "geografische Breite ", "geographical latitude "},   // not shown
    {10, "geografische Laenge ", "gographical longitude "},  // not shown
    {11, "Uhrzeit (UT in hh.mm) ", "Time (UT in hh.mm) "},   // not shown
    {12, "Rechtwinklige Koordinaten des Planeten auf der Sonnenscheibe:",
     "Venus's rectangular coordinates on the Sun's disc"},
    {13, "Ergebnisse:", "Results:"},
    {14, "Parallaktische Verschiebung beta :", "Parallactic displacement beta :"},
    {15,
     "Linearer Abstand der beiden Beobachter :", "Linear distance of the two observers Delta :"},
    {16, "Projizierter Abstand der beiden Beobachter Delta*sin(w) :",
     "Projected distance Delta*sin(w) :"},
    {17, "Parallaxe der Sonne piS :", "Parallax of the Sun piS :"},
    {18, "Abstand vom Erdmittelpunkt in RE", "distance from geocentre in RE"},  // not shown
    {19, "Rektaszension in Grad", "right ascension in deg"},                    // not shown
    {20, "Deklination in Grad", "declination in deg"},                          // not shown
};

}  // namespace

void LoadMessageCatalog(TransitData& data) {
  for (const CatalogEntry& entry : Entries) {
    data.Catalog[static_cast<int>(Language::German)][entry.Slot - 1] = entry.German;
    data.Catalog[static_cast<int>(Language::English)][entry.Slot - 1] = entry.English;
  }
}

std::string_view CatalogText(const TransitData& data, int slot) {
  return data.Catalog[static_cast<int>(data.CurrentLanguage)][slot - 1];
}
