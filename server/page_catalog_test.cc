#include "server/page_catalog.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

namespace server {
namespace TRANSIT_TEST_FILE {

const LanguageCatalog& English() { return PageCatalogs().front(); }

std::vector<std::string> SortedPlaceholders(std::string_view text) {
  std::vector<std::string> names = Placeholders(text);
  std::sort(names.begin(), names.end());
  return names;
}

// The catalogs the build embedded parse, English first; each id of each is
// English's too, with the same {names}.
TEST(PageCatalog, EveryCatalogParsesAndHasEnglishsIdsAndPlaceholders) {
  std::string error;
  ASSERT_TRUE(CheckPageCatalogs(error)) << error;
  ASSERT_GE(PageCatalogs().size(), 2u);
  EXPECT_EQ(English().Code, "en");
  for (const LanguageCatalog& catalog : PageCatalogs()) {
    EXPECT_TRUE(catalog.Texts.contains("language.name")) << catalog.Code;
    for (const auto& [id, text] : catalog.Texts) {
      const auto english = English().Texts.find(id);
      ASSERT_NE(english, English().Texts.end())
          << catalog.Code << ": " << id << " is not English's";
      EXPECT_EQ(SortedPlaceholders(text), SortedPlaceholders(english->second))
          << catalog.Code << ": " << id;
    }
  }
}

// German is there, and it and every other language has every text: none
// falls back to English.
TEST(PageCatalog, TheGermanCatalogAndEveryOtherIsComplete) {
  EXPECT_TRUE(std::any_of(PageCatalogs().begin(), PageCatalogs().end(),
                          [](const LanguageCatalog& c) { return c.Code == "de"; }));
  for (const LanguageCatalog& catalog : PageCatalogs()) {
    for (const auto& [id, text] : English().Texts) {
      EXPECT_TRUE(catalog.Texts.contains(id)) << catalog.Code << ": " << id << " has no text";
    }
  }
}

// The ids the server's sources ask for, literally, of PageText, PageHtml
// and CatalogText, outside the lines of comments.
std::set<std::string> IdsOfSources() {
  const std::regex asked(
      R"re((?:PageText|PageHtml)\(\s*"([a-z0-9.-]+)"|CatalogText\([^;"]*"([a-z0-9.-]+)")re");
  std::set<std::string> ids;
  for (const auto& file : std::filesystem::directory_iterator(SERVER_SOURCES)) {
    const std::string name = file.path().filename().string();
    if (name.ends_with("_test.cc") || !(name.ends_with(".cc") || name.ends_with(".h"))) continue;
    std::ifstream in(file.path());
    std::stringstream text;
    text << in.rdbuf();
    // A comment's line asks for nothing.
    const std::string source =
        std::regex_replace(text.str(), std::regex(R"(\n[ \t]*//[^\n]*)"), "\n");
    for (auto m = std::sregex_iterator(source.begin(), source.end(), asked);
         m != std::sregex_iterator(); ++m) {
      ids.insert((*m)[1].matched ? (*m)[1].str() : (*m)[2].str());
    }
  }
  return ids;
}

// No text is asked for that English lacks, and none is in the catalogs
// that no code asks for.
TEST(PageCatalog, EveryIdIsAskedForAndEveryAskedIdIsEnglishs) {
  const std::set<std::string> asked = IdsOfSources();
  ASSERT_FALSE(asked.empty());
  for (const std::string& id : asked) {
    EXPECT_TRUE(English().Texts.contains(id)) << id << " is asked for and not in en.txt";
  }
  for (const auto& [id, text] : English().Texts) {
    EXPECT_TRUE(asked.contains(id)) << id << " is in en.txt and no code asks for it";
  }
}

TEST(PageCatalog, ParsesLinesAndNamesTheFirstBadOne) {
  LanguageCatalog catalog;
  std::string error;
  ASSERT_TRUE(ParseCatalog("xx",
                           "# a comment\n\n  home.title  =  A = B {x}  \r\n"
                           "  # an indented comment\nmessage.a-1 = {a}link{/a}",
                           catalog, error))
      << error;
  EXPECT_EQ(catalog.Code, "xx");
  EXPECT_EQ(catalog.Texts,
            (decltype(catalog.Texts){{"home.title", "A = B {x}"}, {"message.a-1", "{a}link{/a}"}}));
  const struct {
    std::string_view Text;
    std::string_view Error;
  } bad[] = {
      {"a = b\nno separator", "2: not `id = text`"},
      {"a=b", "1: not `id = text`"},
      {"Home.Title = b", "1: not `id = text`"},
      {"home title = b", "1: not `id = text`"},
      {"a = ", "1: not `id = text`"},
      {" = b", "1: not `id = text`"},
      {"a = b\n\na = c", "3: a is there twice"},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(ParseCatalog("xx", c.Text, catalog, error)) << c.Text;
    EXPECT_EQ(error, c.Error) << c.Text;
  }
}

TEST(PageCatalog, FillsPlaceholdersAndEscapesOnlyTheText) {
  const struct {
    std::string_view Text;
    bool Escape;
    std::string_view Filled;
  } cases[] = {
      {"{a}Register{/a} & see <b>", true, "<a href=\"/r\">Register</a> &amp; see &lt;b&gt;"},
      {"{a}Register{/a} & see <b>", false, "<a href=\"/r\">Register</a> & see <b>"},
      {"{n} of {n}, {other} {", true, "3 of 3, {other} {"},
      {"no names", true, "no names"},
      {"{}{a", false, "{}{a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FillText(c.Text, {{"a", "<a href=\"/r\">"}, {"/a", "</a>"}, {"n", "3"}}, c.Escape),
              c.Filled)
        << c.Text;
  }
  EXPECT_EQ(Placeholders("{a}x{/a} {n} {not a name} {}"),
            (std::vector<std::string>{"a", "/a", "n"}));
}

// A text the language lacks comes in English and is counted, as is an id
// that no catalog has (shown as itself); one it has is not counted.
TEST(PageCatalog, FallsBackToEnglishAndCountsEachMiss) {
  std::vector<LanguageCatalog> catalogs(2);
  std::string error;
  ASSERT_TRUE(ParseCatalog("en", "a = A\nb = B", catalogs[0], error));
  ASSERT_TRUE(ParseCatalog("de", "a = Ä", catalogs[1], error));
  const long before = CatalogMisses();
  EXPECT_EQ(CatalogText(catalogs, 1, "a"), "Ä");
  EXPECT_EQ(CatalogText(catalogs, 0, "b"), "B");
  EXPECT_EQ(CatalogMisses(), before);
  EXPECT_EQ(CatalogText(catalogs, 1, "b"), "B");
  EXPECT_EQ(CatalogMisses(), before + 1);
  EXPECT_EQ(CatalogText(catalogs, 1, "c"), "c");
  EXPECT_EQ(CatalogText(catalogs, 7, "a"), "A");
  EXPECT_EQ(CatalogMisses(), before + 3);
}

}  // namespace TRANSIT_TEST_FILE
}  // namespace server
