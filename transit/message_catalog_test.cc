#include "transit/message_catalog.h"

#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "toolkit/console.h"
#include "transit/results_report.h"
#include "transit/transit_run.h"

namespace transit {

namespace TRANSIT_TEST_FILE {

// The results block for the row of language, as the console writes it: the
// catalog seen through the code that shows it.
std::string ResultsIn(Language language) {
  TransitData data;
  LoadMessageCatalog(data);
  data.CurrentLanguage = language;
  reduction::ReductionResult result;
  result.Beta = 20.0L;
  result.Delta = 1.5L;
  result.Projected = 1.25L;
  result.SunParallax = 8.8L;
  result.AstronomicalUnit = 23450.0L;
  result.Status = reduction::ReductionStatus{};
  int out[2];
  EXPECT_EQ(pipe(out), 0);
  const int nothing = open("/dev/null", O_RDWR);
  toolkit::OpenConsole(TransitProgramName, {.In = nothing, .Out = out[1], .Err = nothing});
  PrintResults(data, result);
  EXPECT_EQ(toolkit::CloseConsole(), 0);
  close(nothing);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  return text;
}

std::string Right(const std::string& text, std::size_t width) {
  return std::string(width - text.size(), ' ') + text;
}

// With the German row selected, every catalog text of the block comes from
// it, while the last label, which is not in the catalog, stays English.  The
// labels are the German row of the program's catalog as designed; the block
// is laid out by hand.
TEST(MessageCatalogTest, TheGermanRowIsShownWhenSelected) {
  const std::string expected =
      "\r\n"
      "Ergebnisse:\r\n"
      "===========\r\n" +
      Right("Parallaktische Verschiebung beta :", 60) + " 20.0\"\r\n" +
      Right("Linearer Abstand der beiden Beobachter :", 60) + " 1.50 RE\r\n" +
      Right("Projizierter Abstand der beiden Beobachter Delta*sin(w) :", 60) + " 1.25 RE\r\n" +
      "\r\n" + Right("Parallaxe der Sonne piS :", 60) + " 8.8\"\r\n" +
      Right("1 Astronomical Unit (AU) : ", 61) + "23450 RE\r\n" + "\r\n";
  EXPECT_EQ(ResultsIn(Language::German), expected);
}

// The two rows differ in every filled slot, so the selected language shows in
// each text; slots 21 to 30 read as empty in both.
TEST(MessageCatalogTest, EverySlotUpToTwentyIsFilledAndTheRestEmpty) {
  TransitData german, english;
  LoadMessageCatalog(german);
  LoadMessageCatalog(english);
  german.CurrentLanguage = Language::German;
  english.CurrentLanguage = Language::English;
  for (int slot = 1; slot <= CatalogSlots; ++slot) {
    const std::string_view g = CatalogText(german, static_cast<CatalogSlot>(slot));
    const std::string_view e = CatalogText(english, static_cast<CatalogSlot>(slot));
    EXPECT_EQ(g.empty(), slot > 20) << slot;
    EXPECT_EQ(e.empty(), slot > 20) << slot;
    if (slot <= 20) {
      EXPECT_NE(g, e) << slot;
    }
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace transit
