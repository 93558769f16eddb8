// Reading a table of comma- or semicolon-separated values (RFC 4180 quoting).
#ifndef TOOLKIT_CSV_READER_H_
#define TOOLKIT_CSV_READER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// The longest field read: a megabyte, far beyond any name or number.
constexpr std::size_t MaxFieldBytes = 1 << 20;

// One record: its fields, and the line of the text on which it starts.
struct CsvRecord {
  std::size_t Line = 0;
  std::vector<std::string> Fields;
};

struct CsvTable {
  char Separator = ',';
  std::vector<CsvRecord> Records;  // the header first
};

// ParseCsv: the records of a table.
// Given:    text, UTF-8 with or without a byte order mark, lines ended by LF
//           or CR LF.
// Returned: table, the separator and the records, the first being the
//           header; error, empty on success, else "LINE: what is wrong"
//           (table is then incomplete).
// Notes:    Blank lines and lines that start with '#' are skipped, outside
//           quotes.  The separator is ';' when the header holds one outside
//           quotes, else ','.  A field that starts with '"' (after blanks)
//           is quoted: it runs to the next lone '"', a doubled '""' stands
//           for one '"', and it may hold separators and line ends.  Blanks
//           (space, tab) around a field are trimmed, but not inside quotes.
//           A '"' within an unquoted field, text after a closing quote, an
//           unclosed quote, a field of more than MaxFieldBytes and bytes
//           that are not UTF-8 are errors; the last says how to save the
//           table from a spreadsheet as UTF-8.
bool ParseCsv(std::string_view text, CsvTable& table, std::string& error);

// ValidUtf8: true when text is well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool ValidUtf8(std::string_view text);

}  // namespace toolkit

#endif  // TOOLKIT_CSV_READER_H_
