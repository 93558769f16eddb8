#include "toolkit/csv_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace toolkit {

namespace TRANSIT_TEST_FILE {

using Rows = std::vector<std::vector<std::string>>;

struct GoodCase {
  const char* Text;
  char Separator;
  Rows Records;
  std::vector<std::size_t> Lines;
};

TEST(CsvReaderTest, ReadsRecords) {
  const GoodCase cases[] = {
      {"a,b\n1,2\n", ',', {{"a", "b"}, {"1", "2"}}, {1, 2}},
      // A byte order mark, CR LF, no line end at the end.
      {"\xEF\xBB\xBF"
       "a,b\r\n1,2",
       ',',
       {{"a", "b"}, {"1", "2"}},
       {1, 2}},
      // Blank and comment lines are skipped but counted.
      {"# made by hand\n\na,b\n  \n#1,2\n3,4\n", ',', {{"a", "b"}, {"3", "4"}}, {3, 6}},
      // The separator is told by the header; decimal commas stay in the field.
      {"a;b\n0,5;-1,25\n", ';', {{"a", "b"}, {"0,5", "-1,25"}}, {1, 2}},
      // A ';' inside quotes does not make the separator.
      {"\"a;x\",b\n1,2\n", ',', {{"a;x", "b"}, {"1", "2"}}, {1, 2}},
      // Quotes: separators, doubled quotes, blanks kept inside, trimmed outside.
      {"n,v\n \"Smith, J.\" , 1\n\"say \"\"hi\"\"\",\" 2 \"\n",
       ',',
       {{"n", "v"}, {"Smith, J.", "1"}, {"say \"hi\"", " 2 "}},
       {1, 2, 3}},
      // A quoted line break; the next record's line is counted past it.
      {"n,v\n\"two\nlines\",1\nx,2\n",
       ',',
       {{"n", "v"}, {"two\nlines", "1"}, {"x", "2"}},
       {1, 2, 4}},
      // Empty fields, and a '#' that is not at the start of a line.
      {"a,b,c\n,#,\n", ',', {{"a", "b", "c"}, {"", "#", ""}}, {1, 2}},
      // Blanks and tabs around unquoted fields.
      {"a , b\n\t1\t,  2  \n", ',', {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"", ',', {}, {}},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.Text);
    CsvTable table;
    std::string error;
    ASSERT_TRUE(ParseCsv(c.Text, table, error)) << error;
    EXPECT_EQ(table.Separator, c.Separator);
    Rows records;
    std::vector<std::size_t> lines;
    for (const CsvRecord& r : table.Records) {
      records.push_back(r.Fields);
      lines.push_back(r.Line);
    }
    EXPECT_EQ(records, c.Records);
    EXPECT_EQ(lines, c.Lines);
  }
}

TEST(CsvReaderTest, RejectsMalformedText) {
  const std::pair<const char*, const char*> cases[] = {
      {"a,b\n1,\"2\n", "2: a quoted field is not closed"},
      {"a,b\n\"1\"x,2\n", "2: text after the closing quote of a field"},
      {"a,b\n1,2\"\n", "2: a '\"' inside a field that is not quoted"},
      {"a,b\n\n1,\xC3(\n", "3: not UTF-8 text: save it as CSV UTF-8"},
      {"a,b\n1,\xC0\x80\n", "2: not UTF-8 text: save it as CSV UTF-8"},          // overlong
      {"a,b\n1,\xED\xA0\x80\n", "2: not UTF-8 text: save it as CSV UTF-8"},      // a surrogate
      {"a,b\n1,\xF4\x90\x80\x80\n", "2: not UTF-8 text: save it as CSV UTF-8"},  // above U+10FFFF
      // A spreadsheet's Windows-1252 export, and its UTF-16 "Unicode text".
      {"observer\nZ\xFCrich\n", "2: not UTF-8 text: save it as CSV UTF-8"},
      {"\xFF\xFE"
       "o",
       "1: not UTF-8 text: save it as CSV UTF-8"},
  };
  for (const auto& [text, message] : cases) {
    CsvTable table;
    std::string error;
    EXPECT_FALSE(ParseCsv(text, table, error)) << text;
    EXPECT_EQ(error, message) << text;
  }
}

TEST(CsvReaderTest, AcceptsUtf8) {
  EXPECT_TRUE(ValidUtf8("Zürich \xE2\x82\xAC \xF0\x9F\x94\xAD"));
  EXPECT_FALSE(ValidUtf8("\xE2\x82"));  // cut short
}

// A field of MaxFieldBytes is read; one byte more, quoted or not, is an
// error on the line where the field starts.
TEST(CsvReaderTest, FieldsUpToTheLimit) {
  const std::string full(MaxFieldBytes, 'n');
  struct LimitCase {
    const char* Name;
    std::string Field;
    bool Read;
  };
  const LimitCase cases[] = {
      {"unquoted, at the limit", full, true},
      {"unquoted, one byte more", full + "n", false},
      {"quoted, at the limit", "\"" + full + "\"", true},
      {"quoted, one byte more", "\"" + full + "n\"", false},
      {"quoted over two lines, one byte more", "\"" + full.substr(1) + "\nnn\"", false},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.Name);
    CsvTable table;
    std::string error;
    EXPECT_EQ(ParseCsv("a,b\n1," + c.Field + "\n", table, error), c.Read);
    EXPECT_EQ(error, c.Read ? "" : "2: a field of more than 1048576 bytes");
    if (c.Read) {
      EXPECT_EQ(table.Records.at(1).Fields.at(1).size(), MaxFieldBytes);
    }
  }
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace toolkit
