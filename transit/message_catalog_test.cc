#include "transit/message_catalog.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageCatalogTest, LanguageSelectsTheRow) {
  TransitData data;
  LoadMessageCatalog(data);
  data.CurrentLanguage = Language::English;
  EXPECT_EQ(CatalogText(data, CatalogSlot::PlanetQuestion),
            "Evaluation of a transit of Mercury or of Venus (m/v) ? ");
  EXPECT_EQ(CatalogText(data, CatalogSlot::CoordinatesHeader),
            "Venus's rectangular coordinates on the Sun's disc");
  EXPECT_EQ(CatalogText(data, CatalogSlot::SiteDeclination), "declination in deg");
  data.CurrentLanguage = Language::German;
  EXPECT_EQ(CatalogText(data, CatalogSlot::SunHeader), "Position und Groesse der Sonne:");
  EXPECT_EQ(CatalogText(data, CatalogSlot::ResultsHeader), "Ergebnisse:");
  EXPECT_EQ(CatalogText(data, CatalogSlot::SiteDeclination), "Deklination in Grad");
}

TEST(MessageCatalogTest, EverySlotUpToTwentyIsFilledAndTheRestEmpty) {
  TransitData data;
  LoadMessageCatalog(data);
  for (Language language : {Language::German, Language::English}) {
    data.CurrentLanguage = language;
    for (int slot = 1; slot <= CatalogSlots; ++slot) {
      EXPECT_EQ(CatalogText(data, static_cast<CatalogSlot>(slot)).empty(), slot > 20) << slot;
    }
  }
}

}  // namespace
