/*
 * Tests ReadSiteList on CSV text run through ParseCsv: columns in any order and case, unknown
 * columns warned about, decimal commas with ';', the default height, and the exact messages for
 * bad names, repeated names and a repeated column.
 */
#include "almanac/site_list.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace almanac {

namespace TRANSIT_TEST_FILE {

// The && stops at a parse failure, leaving ParseCsv's message in error and ReadSiteList uncalled.
bool Read(const std::string& text, std::vector<ListedSite>& sites,
          std::vector<std::string>& warnings, std::string& error) {
  toolkit::CsvTable table;
  return toolkit::ParseCsv(text, table, error) && ReadSiteList(table, sites, warnings, error);
}

// The columns in any order and case; a height left empty is 0; with ';'
// between fields a decimal comma; each unknown column named once.
TEST(SiteList, SitesInTheFilesOrder) {
  std::vector<ListedSite> sites;
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(
      Read("HEIGHT;Longitude;notes;observer;latitude;e-mail\n"
           "4205,5;-155,47;;Mauna Kea;19,82;a@b\n"
           ";18,42;x;Cape Town;-33,92;\n",
           sites, warnings, error))
      << error;
  ASSERT_EQ(sites.size(), 2u);
  EXPECT_EQ(sites[0].Line, 2u);
  EXPECT_EQ(sites[0].Observer, "Mauna Kea");
  EXPECT_EQ(sites[0].Where.LatitudeDeg, 19.82);
  EXPECT_EQ(sites[0].Where.LongitudeDeg, -155.47);
  EXPECT_EQ(sites[0].Where.HeightMetres, 4205.5);
  // DistanceRe 1.0 comes from ReadPlace's reset, as the file has no such column.
  EXPECT_EQ(sites[0].Where.DistanceRe, 1.0);
  EXPECT_EQ(sites[1].Observer, "Cape Town");
  EXPECT_EQ(sites[1].Where.HeightMetres, 0.0);
  EXPECT_EQ(warnings, (std::vector<std::string>{"1: unknown column 'notes' ignored",
                                                "1: unknown column 'e-mail' ignored"}));
}

TEST(SiteList, NamesThatAreNoNames) {
  struct Case {
    const char* Text;
    const char* Error;
  };
  // Tab and line feed show as \x09 and \x0A, while the UTF-8 ü is shown as written; the last case
  // fails on the header before any row is read.
  const Case cases[] = {
      {"observer,latitude,longitude\n\"a\tb\",1,2\n",
       "2: column 'observer': \"a\\x09b\" holds a line break or a control character"},
      {"observer,latitude,longitude\n\"a\nb\",1,2\n",
       "2: column 'observer': \"a\\x0Ab\" holds a line break or a control character"},
      {"observer,latitude,longitude\nZ\xC3\xBCrich,1,2\nZ\xC3\xBCrich,3,4\n",
       "3: observer 'Z\xC3\xBCrich' twice (first on line 2)"},
      {"observer,latitude,longitude,latitude\na,1,2,3\n", "1: column 'latitude' appears twice"},
  };
  for (const Case& c : cases) {
    std::vector<ListedSite> sites;
    std::vector<std::string> warnings;
    std::string error;
    EXPECT_FALSE(Read(c.Text, sites, warnings, error)) << c.Error;
    EXPECT_EQ(error, c.Error);
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace almanac
