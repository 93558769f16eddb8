#include "toolkit/table_columns.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace toolkit {

namespace TRANSIT_TEST_FILE {

// Expected Places follow this order: observer, x, height.
constexpr std::array<ColumnName, 3> Known = {{
    {"observer", true},
    {"x", true},
    {"height", false},
}};

TEST(TableColumnsTest, PlacesAndUnknownNames) {
  struct Case {
    const char* Name;
    std::vector<std::string> Header;
    std::vector<int> Places;
    std::vector<std::string> Warnings;  // for a header on line 3
  };
  // In the first case, 'X' at field 0 and 'Observer' at field 1 give Places {1, 0, -1}, since
  // height is optional and absent.
  const Case cases[] = {
      {"known only, any case", {"X", "Observer"}, {1, 0, -1}, {}},
      {"a spreadsheet's notes and e-mail",
       {"observer", "Notes", "x", "E-mail", "height"},
       {0, 2, 4},
       {"3: unknown column 'Notes' ignored", "3: unknown column 'E-mail' ignored"}},
      // A name as a message shows a field: control bytes escaped, cut after 60 bytes.
      {"a terminal's escape and a long name",
       {"observer", "x", "\x1B[2J", std::string(70, 'n')},
       {0, 1, -1},
       {"3: unknown column '\\x1B[2J' ignored",
        "3: unknown column '" + std::string(60, 'n') + "...' ignored"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const CsvRecord header{.Line = 3, .Fields = c.Header};
    TableColumns columns;
    std::string error;
    // ASSERT ends this test on a failed read and shows the error.
    ASSERT_TRUE(ReadTableColumns(header, Known, columns, error)) << error;
    EXPECT_EQ(columns.Places, c.Places);
    EXPECT_EQ(UnknownColumnWarnings(header, columns), c.Warnings);
  }
}

TEST(TableColumnsTest, MissingAndTwice) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"observer", "height"}, "3: column 'x' is missing"},
      {{"observer", "x", "OBSERVER"}, "3: column 'observer' appears twice"},
  };
  for (const auto& [fields, message] : cases) {
    TableColumns columns;
    std::string error;
    // Names are lower-cased before the check, so the error says 'observer' although OBSERVER was
    // written.
    EXPECT_FALSE(ReadTableColumns({.Line = 3, .Fields = fields}, Known, columns, error));
    EXPECT_EQ(error, message);
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace toolkit
