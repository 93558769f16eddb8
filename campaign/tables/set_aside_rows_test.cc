#include "campaign/tables/set_aside_rows.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "campaign/common/row_warning_lines.h"

namespace campaign {

namespace TRANSIT_TEST_FILE {

// A kind of at most three warnings keeps a line for each; a fourth makes
// them one line with the count and the first three lines, where the first
// of them stood; the other kinds keep their places.
TEST(RowWarningLinesTest, ManyOfAKindBecomeOneLine) {
  const std::vector<RowWarning> warnings = {
      {.Line = 2, .Text = "2: lone", .Summary = "rows are alone"},
      {.Line = 3, .Text = "3: far", .Summary = "rows are far"},
      {.Line = 5, .Text = "5: lone", .Summary = "rows are alone"},
      {.Line = 7, .Text = "7: lone", .Summary = "rows are alone"},
      {.Line = 8, .Text = "8: far", .Summary = "rows are far"},
      {.Line = 9, .Text = "9: lone", .Summary = "rows are alone"},
  };
  EXPECT_EQ(WarningLines(warnings, "--csv"),
            (std::vector<std::string>{"4 rows are alone: lines 2, 5, 7, ... (see --csv)", "3: far",
                                      "8: far"}));
  const std::vector<RowWarning> three(warnings.begin(), warnings.begin() + 4);
  EXPECT_EQ(WarningLines(three, "--residuals"),
            (std::vector<std::string>{"2: lone", "3: far", "5: lone", "7: lone"}));
  EXPECT_TRUE(WarningLines({}, "--csv").empty());
}

TEST(SetAsideRowsTest, ConflictsAndRepeatsAreWorded) {
  EXPECT_EQ(ConflictReason("Ann", "contact II", "times", {12, 40}),
            "observer 'Ann' gave contact II twice with different times: lines 12, 40: neither "
            "used");
  EXPECT_EQ(ConflictReason("B\x01", "a place at 05:00:00", "values", {3, 4, 9, 10, 11}),
            "observer 'B\\x01' gave a place at 05:00:00 5 times with different values: lines 3, "
            "4, 9, 10, 11: none used");
  const auto aside = [](SetAsideKind kind, const std::string& name) {
    SetAsideRow row;
    row.Kind = kind;
    row.Observer = name;
    return row;
  };
  const auto repeated = [&](const std::string& name) {
    return aside(SetAsideKind::Repeated, name);
  };
  const SetAsideRow other = aside(SetAsideKind::Unreadable, "z");
  EXPECT_EQ(RepeatWarning({other}), "");
  EXPECT_EQ(RepeatWarning({repeated("a"), other}),
            "1 line repeats an earlier line and is used once: observer 'a'");
  EXPECT_EQ(RepeatWarning({repeated("a"), repeated("b"), repeated("a")}),
            "3 lines repeat an earlier line and are used once: observers 'a' and 'b'");
  EXPECT_EQ(RepeatWarning({repeated("a"), repeated("b"), repeated("c")}),
            "3 lines repeat an earlier line and are used once: observers 'a', 'b' and 'c'");
  EXPECT_EQ(RepeatWarning({repeated("a"), repeated("b"), repeated("c"), repeated("d"),
                           repeated("e"), repeated("b")}),
            "6 lines repeat an earlier line and are used once: observers 'a', 'b', 'c' "
            "and 2 more");
}

// Fields that join alike are not one record's, nor one with an empty
// field more; a repeat names the first line of its fields.
TEST(SetAsideRowsTest, OnlyTheSameFieldsRepeatALine) {
  const std::vector<toolkit::CsvRecord> records = {
      {.Line = 2, .Fields = {"a,", "b"}},     {.Line = 3, .Fields = {"a", ",b"}},
      {.Line = 7, .Fields = {"a,", "b"}},     {.Line = 8, .Fields = {"a,", "b", ""}},
      {.Line = 9, .Fields = {"a,", "b", ""}}, {.Line = 10, .Fields = {"a,", "b"}},
  };
  RepeatSearch search;
  std::vector<std::size_t> repeated;
  for (std::size_t i = 0; i < records.size(); ++i)
    repeated.push_back(RepeatedLine(records, i, search));
  EXPECT_EQ(repeated, (std::vector<std::size_t>{0, 0, 2, 0, 8, 2}));
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
