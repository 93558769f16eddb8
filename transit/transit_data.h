// The dialogue's record: the language and message catalog, the answer texts
// and the values the reduction reads, converted from them.
#ifndef TRANSIT_TRANSIT_DATA_H_
#define TRANSIT_TRANSIT_DATA_H_

#include <array>
#include <string>
#include <string_view>

#include "reduction/reduction.h"

namespace transit {

constexpr std::string_view IntroductionFile = "orvessa.txt";

enum class Language { German = 0, English = 1 };
constexpr int LanguageCount = 2;
constexpr int CatalogSlots = 30;  // numbered 1 to 30; slots 21 to 30 stay empty

// Texts by language and slot (slot 1 at index 0).
using MessageCatalog = std::array<std::array<std::string_view, CatalogSlots>, LanguageCount>;

struct TransitData {
  Language CurrentLanguage = Language::English;
  const MessageCatalog* Catalog = nullptr;  // set by LoadMessageCatalog

  // Answer texts, as last typed or as the defaults.
  std::string SunRaText;
  std::string SunDecText;
  std::string SunRadiusText;
  std::string SiderealText;
  std::string SunDistanceText;
  std::string PlanetDistanceText;
  std::string Site1DistanceText;
  std::string Site1LatText;
  std::string Site1LonText;
  std::string Site2DistanceText;
  std::string Site2LatText;
  std::string Site2LonText;
  std::string TimeText;
  std::string X1Text;
  std::string Y1Text;
  std::string X2Text;
  std::string Y2Text;

  // The values of the answers, in the reduction's units.
  reduction::ReductionInput Input;
};

}  // namespace transit

#endif  // TRANSIT_TRANSIT_DATA_H_
